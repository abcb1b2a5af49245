#pragma once
// The folder pane's file work without widgets: which forms a work folder
// holds, the files that belong to a form (its connection and column-order
// files, its test data, numbered extra data, object list and Excel template)
// and deleting, copying and renaming a form together with them.
//
// Names typed by the user are file names inside the folder: no separators,
// no "." or "..". Companion files are found ignoring case but never through
// a link that leads out of the work folder. A copy or rename never replaces
// a file the user has not been asked about, and a form's files move together
// or not at all: when one step fails, the steps already made are undone.

#include <QString>
#include <QStringList>

#include <functional>

namespace designer {

inline constexpr int kMaxListedForms = 500;
inline constexpr int kMaxFormNameLength = 200;

// True when the file name ends with ".qvf" in any case.
bool IsFormFileName(const QString &fileName);
// The form's name: the file name without a final ".qvf" (any case), so
// "x.y.qvf" is "x.y".
QString FormNameOfFile(const QString &fileName);
// Why a typed name cannot be a form's name (one line), or empty. A final
// ".qvf" is allowed and dropped by the caller.
QString FormNameError(const QString &name);

struct FormListing {
    bool ok = true;          // false: the folder cannot be read
    bool truncated = false;  // more forms than the limit: the first ones found
    QStringList names;       // without ".qvf", in the order found
};

// The files of form N in folder F that exist (empty when missing).
struct FormCompanions {
    QString qva;                  // F/N.qva
    QString rmk;                  // F/N.rmk
    QString data;                 // F/TestData/N.csv, else N.tsv
    QString inf;                  // F/TestData/N.inf
    QString wrk;                  // F/TestData/N.wrk
    QStringList numbered;         // F/TestData/N_@* with a '.' in the name
    QString excelTemplate;        // the first of F/TestData/ExcelTemplate/N.xlsx, .xlsm, .xltx, .xltm
};

// What an operation did: ok, or the one-line error that stopped it (the
// disk is as it was before the operation). `notes` are the messages the
// user is shown about companions left alone.
struct FolderResult {
    bool ok = true;
    QString error;
    QStringList notes;
};

class FormFolder
{
public:
    explicit FormFolder(const QString &folder);
    const QString &folder() const { return m_folder; }
    bool exists() const;

    // The forms of the folder, at most `limit` names.
    FormListing List(int limit = kMaxListedForms) const;
    // "<folder>/<name>.qvf"
    QString formPath(const QString &name) const;
    QString testDataFolder() const;
    // The existing form file of the name, matched ignoring case, or empty.
    QString findForm(const QString &name) const;
    // 0 free, 1 no work folder, -1 a form of that name (ignoring case) exists.
    int CheckNewName(const QString &name) const;

    FormCompanions FindCompanions(const QString &name) const;

    enum class DeleteResult { Deleted, ReadOnly, TrashFailed };
    // The form to the trash first (a refusal stops everything), then its
    // companions; companions that are missing or read-only are skipped.
    DeleteResult Delete(const QString &name) const;

    // Renames the form's file, then its companions. A companion whose new
    // name exists stays, with a note; a step that fails undoes the earlier
    // ones. The new name must have been checked.
    FolderResult Rename(const QString &oldName, const QString &newName) const;

    // Copies the form file (never over an existing file).
    FolderResult CopyFormFile(const QString &name, const FormFolder &target,
                              const QString &newName) const;
    // Copies the companions to the target form's place. Asking (the copy
    // command): targets that exist stay, with the notes of the data and
    // ".inf" files. Not asking (save under another name): the connection,
    // data, ".inf" files and the Excel template replace the target's.
    FolderResult CopyCompanions(const QString &name, const FormFolder &target,
                                const QString &newName, bool asking) const;

    // The display-data choice as the first line "0,<choice>" of the form's
    // ".inf" (Shift-JIS), the other lines kept. A missing file is made (and
    // the TestData folder with it); a read-only one is left alone.
    bool WriteDisplayChoice(const QString &name, int choice) const;

    // The file of `fileName` in `dir` ignoring case, when it is a regular
    // file inside the work folder (a link out of it is not followed).
    QString findInside(const QString &dir, const QString &fileName) const;

private:
    bool inside(const QString &path) const;

    QString m_folder;
};

// Copies `source` to `target` never replacing an existing target.
bool CopyNoReplace(const QString &source, const QString &target);
// Copies `source` over `target` through a temporary file beside it.
bool CopyReplacing(const QString &source, const QString &target);

} // namespace designer
