#pragma once
// Output file names of the control. Names the host's caller gives are the
// user's own and are used as given; names a data file gives are confined to
// the output folder the host allows.

#include <QString>
#include <QStringList>

namespace control {

// True when the final extension of `path` is `extension` (".pdf"), any case.
bool HasExtension(const QString &path, const QString &extension);

// True when the file name of `path` holds ".pdf" or ".PDF" anywhere: a name
// given for a PDF ("my.pdf.backup", "a.PDF") is then taken as it is and gets
// no ".pdf" of its own. Folders do not count.
bool NamesPdf(const QString &path);

// A name from a data file reduced to a base name that stays inside a folder:
// folders, "..", drive letters and control characters removed. Empty when
// nothing usable is left.
QString ConfinedBaseName(const QString &name);

// `path` when no file has that name yet, else the first free numbered name
// beside it ("out.pdf", "out_2.pdf", "out_3.pdf" ...): a name the caller did
// not give must never replace a file, nor one of `taken` (names this run
// gives to documents it has not saved yet). Empty when no number up to 9999
// is free.
QString FreeFileName(const QString &path, const QStringList &taken = {});

// Creates every missing folder of `path`; false when one cannot be made or
// the path has 1024 characters or more.
bool CreateFolderTree(const QString &path);

} // namespace control
