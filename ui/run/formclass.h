#pragma once
// The forms a control form can list: the ".qvf" files of one folder, each
// classed as a one-sticker form (0), a form of several pages or stickers
// (1), or a control form (-1, never offered).

#include <QString>

#include <vector>

namespace rundialogs {

// Classes one form file: the first "@SeetType" line followed by a non-empty
// line gives 0 when its columns times rows (its first two numbers) is at
// most 1, else 1; "@CtrlForm" gives -1; "@ClossType", "@Table" and
// "@LadderType" give 1; so does the end of the file, and a file that cannot
// be read (damaged, too large, not a form).
int ClassifyForm(const QString &path);

struct ListedForm {
    QString name;  // cut at its first "."
    int formClass = 1;
};

struct FormFolderScan {
    std::vector<ListedForm> forms;
    QString error;    // the folder cannot be listed: nothing else is set
    QString warning;  // more forms than the limit: the first ones are listed
};

constexpr int kMaxListedForms = 1000;

// Lists "*.qvf" of `folder` (the extension in any case, in name order),
// without changing the current directory and without following a link out
// of the folder; control forms are left out unless `controlFormsToo`, which
// lists every form unread (class 1).
FormFolderScan ScanFormFolder(const QString &folder, int limit = kMaxListedForms,
                              bool controlFormsToo = false);

}  // namespace rundialogs
