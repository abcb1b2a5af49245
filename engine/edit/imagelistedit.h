#pragma once
// Replacing a form's image list as the image-list dialog's OK does: the
// folder, the run-time URL or folder and the entries are stored, and every
// entry is decoded again into its slot. The dialog opens no undo step for
// it; the designer marks the document changed and repaints.

#include <QString>
#include <QStringList>

#include <vector>

class FormDocument;

struct ImageListItem {
    QString id;
    QString fileName;
};

// Stores `folder` (absolute), `runFolder` and the first ten `items`, frees
// the slots of the old list and loads each entry from `folder` (a name that
// would lead out of it, or a file that does not decode, leaves its slot
// empty). Returns the file names that did not load, in list order.
QStringList ReplaceImageList(FormDocument &doc, const QString &folder, const QString &runFolder,
                             const std::vector<ImageListItem> &items);
