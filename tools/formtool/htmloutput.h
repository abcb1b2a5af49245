#pragma once
// formtool's HTML output: the designer's HTML run with its save dialog
// answered by the command line. Kept apart from the command-line parsing so
// that any front end can call it.

#include <QString>

// Runs the form (with a data file when `data` is not empty) and saves the page
// as OUTDIR/<name>/<name>.html; prints "html: <path>". 0 on success, else 1
// after one line on stderr.
int WriteHtmlOutput(const QString &form, const QString &outDir, const QString &name,
                    const QString &data);
