#pragma once
// The PDF output of a run: the device's registration with CFDC and the loop
// that draws every page of an engine into one PDF file through CFDC mode 2,
// with the document security a data file's "[@Security]" asked for.

#include "engine/device/outputinfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class CShowCtrl;

namespace output::pdf {

// Makes CFDC::StartPdf use this library's device. Idempotent.
void RegisterPdfOutput();

struct PdfRunOptions {
    int dpi = 600;
    bool embedFonts = false;
    // Asked before each page after the first: the path of a new document
    // that begins at that page, or empty to go on in the current one.
    std::function<QString(int page)> documentStartingAt;
    // The pages written, from 1 (lastPage 0: to the run's last page).
    int firstPage = 1;
    int lastPage = 0;
};

struct PdfRunResult {
    bool written = false;
    int pages = 0;
    QString error;          // why nothing was written, one line
    QStringList problems;   // what the document lacks, once per kind
    QStringList files;      // the documents saved, in page order
};

// The "Term=" value of "[@Security]" ("30Day", "12Hour", "5Min", "90Sec")
// as a window from `start`: dates "YYYY/MM/DD", times "HH:MM:SS". False
// when the term holds no unit.
bool FormatDateTimeText(const QString &term, const QDateTime &start, QString *fromDate,
                        QString *fromTime, QString *untilDate, QString *untilTime);

// The document record of a run: the form's paper, the options, and the
// security and template choices the data made.
PDFDOCINFO MakePdfDocInfo(CShowCtrl &engine, const QString &path, const PdfRunOptions &options);

// The path of the `number`-th document (from 2) of a run split at break
// groups: "out.pdf" gives "out_2.pdf", "out_3.pdf" ... beside the first. The
// one rule for every split output, printed to PDF or written by the device.
QString SplitDocumentPath(const QString &first, int number);

// Draws every page of the engine's counted run (or, with no run, the form's
// first page as designed) into `path`, replacing it only when complete.
PdfRunResult WriteRunPdf(CShowCtrl &engine, const QString &path, const PdfRunOptions &options,
                         bool withRun);

} // namespace output::pdf
