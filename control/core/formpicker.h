#pragma once
// A form path whose last component is a pattern ("*.qvf"): the one file it
// matches, or the user's choice among several.

#include <QString>
#include <QStringList>

#include <functional>

namespace control {

// The file names a chooser is offered; it answers the index chosen, or -1
// when the user cancels.
using FileChooser = std::function<int(const QStringList &names)>;

// `path` unchanged when it holds no "*" or no folder separator ("/" or "\")
// beyond its second character; else the folder before the last separator is
// listed (QDir: the process's current folder never changes) for names that
// match the pattern after it. No match, or a folder that cannot be listed:
// empty. One match: that file. Several: `choose` picks one (none given: the
// first); cancel returns `path` as given.
QString PickFormByWildcard(const QString &path, const FileChooser &choose);

} // namespace control
