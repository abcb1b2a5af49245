#pragma once
// formtool's Excel output: the designer's Excel run with its save dialog
// answered by the command line.

#include <QString>

// Runs the form (with a data file when `data` is not empty) and saves the
// workbook as `out`; prints "xlsx: <path>". 0 on success, else 1 after one
// line on stderr.
int WriteExcelOutput(const QString &form, const QString &out, const QString &data);
