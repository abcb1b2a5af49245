#pragma once
// Test failures show Qt texts as UTF-8 instead of code-unit dumps. Every test
// file of this program includes it before GoogleTest, so that all of them
// print QString the same way.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
