/*
 * Resolves a file pattern at the end of a form path to one file by splitting the path, listing the
 * folder and, if several names match, asking the caller's chooser.
 */
#include "control/core/formpicker.h"

#include <QDir>

#include <algorithm>

namespace control {

QString PickFormByWildcard(const QString &path, const FileChooser &choose)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (!path.contains(u'*') || slash < 2)
        return path;
    const QString folder = path.left(slash);
    const QString pattern = path.mid(slash + 1);
    // A pattern in a folder name is not a pattern of file names.
    if (folder.contains(u'*') || pattern.isEmpty())
        return path;
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    const QStringList names =
        dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name);
    if (names.isEmpty())
        return QString();
    // The caller's own separator is reused, so the result keeps the style of the path given.
    const QChar separator = path.at(slash);
    if (names.size() == 1)
        return folder + separator + names.front();
    const int chosen = choose ? choose(names) : 0;
    // An index past the list counts as a cancel too.
    if (chosen < 0 || chosen >= names.size())
        return path;
    return folder + separator + names.at(chosen);
}

} // namespace control
