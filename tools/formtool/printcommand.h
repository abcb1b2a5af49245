#pragma once

#include <QString>

// formtool print IN [--data DATA] [--printer NAME] [--pages A-B] [--copies N]
// [--pdf OUT.pdf]: the print run of a form, standing in for the print dialog.
// Empty texts are options not given.
struct PrintArguments {
    QString in;
    QString data;
    QString printer;
    QString pages;   // "A-B"
    QString copies;  // 1 to 999
    QString pdf;
};

int printForm(const PrintArguments &arguments);
