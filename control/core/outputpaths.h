#pragma once
// Output file names of the control. Names the host's caller gives are the
// user's own and are used as given; names a data file gives are confined to
// the output folder the host allows.

#include <QString>

namespace control {

// True when the final extension of `path` is `extension` (".pdf"), any case.
bool HasExtension(const QString &path, const QString &extension);

// A name from a data file reduced to a base name that stays inside a folder:
// folders, "..", drive letters and control characters removed. Empty when
// nothing usable is left.
QString ConfinedBaseName(const QString &name);

// Creates every missing folder of `path`; false when one cannot be made or
// the path has 1024 characters or more.
bool CreateFolderTree(const QString &path);

} // namespace control
