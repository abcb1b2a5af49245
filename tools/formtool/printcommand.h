#pragma once

#include <QString>

// formtool print IN [--data DATA] [--printer NAME] [--pages A-B] [--copies N]
// [--tray TRAY] [--sides N] [--pdf OUT.pdf]: the print run of a form on the
// form's printer, paper, tray, copies and sides, the options standing in for
// the print dialog's changes. Empty texts are options not given.
struct PrintArguments {
    QString in;
    QString data;
    QString printer;
    QString pages;   // "A-B"
    QString copies;  // 1 to 999
    QString tray;    // a bin number, or the queue's tray name
    QString sides;   // 1, 2 or 3
    QString pdf;
};

int printForm(const PrintArguments &arguments);
