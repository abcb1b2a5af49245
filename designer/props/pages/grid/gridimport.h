#pragma once
// The added CSV of a grid: the import of a data file into the form's test
// data ("ｲﾝﾎﾟｰﾄ") and the name of the file the "CSV" button opens. Plain
// functions, tested without widgets; the page runs the dialogs.
//
// The copy is named "<form>_@<name>@.csv", or "<form>_@<number>@.csv" when
// the name is blank, in the "TestData" folder beside the form. A name must
// be a plain file name (no folder, no "..", no drive or scheme), without
// control characters and at most 50 characters; the target must lie in that
// folder. The copy goes through a partial file and a rename, so that a
// failed copy leaves any earlier file whole.

#include <QString>

#include <functional>
#include <vector>

class CShowCtrl;

namespace gridpages {

constexpr int kMaxCsvNameLength = 50;

// Import step 1: the tag names a grid group of the distributor that holds
// entries (the grid is fed from the main data).
bool GridFedByDistributor(const CShowCtrl &engine, const QString &tag);
QString FedByDistributorMessage();
QString NoFreeSourceMessage();

// A name holding only blanks, ideographic blanks and control characters.
bool IsBlankCsvName(const QString &name);

// The file of an added CSV: by its name, else (blank name) by its number.
// Empty with a one-line reason in `error` when the name may not be used or
// the form has no file yet.
QString AddedCsvPath(const QString &formPath, const QString &name, int number,
                     QString *error);

// The import's file steps after the choice of number and name: the TestData
// folder made, the target built, the question when it exists (ask returns
// true for Yes), the copy. What happened, the message to show and, on
// success, the name the grid keeps (cleared for a blank name).
struct ImportResult {
    enum Outcome { Copied, Declined, Refused, Failed } outcome = Failed;
    QString message;     // empty for Declined
    QString target;
    QString keptName;
};
ImportResult ImportAddedCsv(const QString &formPath, const QString &source,
                            const QString &name, int number,
                            const std::function<bool(const QString &)> &ask);

QString OverwriteQuestion();
QString CopyFailedMessage();
QString ImportedMessage(const QString &target);

// Copies `source` onto `target` through "<target>.part" and a rename over
// the target: false leaves the target as it was.
bool CopyThroughPartialFile(const QString &source, const QString &target);

} // namespace gridpages
