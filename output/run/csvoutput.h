#pragma once
// The report's data as a CSV file: one value prepared for its line.

#include <QString>

namespace csvout {

// The kind of a CSV column: numeric (a table or grid column marked numeric)
// or any other.
constexpr int kNumericColumn = 2;

// One value for the CSV line. Numeric columns: half-width commas, yen signs
// (backslash), half-width and ideographic spaces removed, and "▲" or "△"
// turned into "-" where no digit, minus sign or comma came before it; never
// quoted. Other columns: unchanged, enclosed in double quotes (inner quotes
// doubled) when they hold a comma, a double quote, CR or LF.
QString CleanCsvValue(const QString &text, int kind);

} // namespace csvout
