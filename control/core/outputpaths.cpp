/*
 * Tests, cleans and numbers output file names and makes their folders. The first three functions
 * work on the text alone and take both slash and backslash as separators on every platform;
 * FreeFileName and CreateFolderTree look at the disk. A name that FreeFileName returns is not
 * reserved, so a caller that saves later must pass it in `taken` the next time.
 */
#include "control/core/outputpaths.h"

#include <QDir>
#include <QFileInfo>

namespace control {

namespace {
constexpr int kMaxFolderPath = 1024;
constexpr int kMaxNumberedName = 9999;
}

bool HasExtension(const QString &path, const QString &extension)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that is nothing but an extension does not count: ".pdf" has its dot at 0 and gives
    // false.
    return dot > 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0;
}

bool NamesPdf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView name = QStringView(path).mid(slash + 1);
    return name.contains(u".pdf") || name.contains(u".PDF");
}

QString ConfinedBaseName(const QString &name)
{
    QString base = name;
    // Either separator ends a folder; only the last part can name a file.
    const qsizetype slash = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    base = base.mid(slash + 1);
    if (base.size() >= 2 && base.at(1) == u':' && base.at(0).isLetter())
        base = base.mid(2);
    QString clean;
    for (const QChar c : base) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u':')
            continue;
        clean += c;
    }
    // Spaces go before the dots, so that " .." also ends up empty.
    clean = clean.trimmed();
    while (clean.startsWith(u'.'))
        clean.remove(0, 1);
    return clean;
}

QString FreeFileName(const QString &path, const QStringList &taken)
{
    const auto free = [&taken](const QString &candidate) {
        if (QFileInfo::exists(candidate))
            return false;
        // Absolute paths are compared, so that a relative and a full spelling of one file match.
        const QString absolute = QFileInfo(candidate).absoluteFilePath();
        for (const QString &t : taken) {
            if (QFileInfo(t).absoluteFilePath() == absolute)
                return false;
        }
        return true;
    };
    if (free(path))
        return path;
    const QFileInfo base(path);
    // Only the last suffix goes behind the number: "a.b.pdf" becomes "a.b_2.pdf".
    const QString suffix = base.suffix().isEmpty() ? QString() : u'.' + base.suffix();
    for (int number = 2; number <= kMaxNumberedName; ++number) {
        const QString next = QDir(base.path()).filePath(
            base.completeBaseName() + QStringLiteral("_%1").arg(number) + suffix);
        if (free(next))
            return next;
    }
    return QString();
}

bool CreateFolderTree(const QString &path)
{
    if (path.isEmpty() || path.size() >= kMaxFolderPath)
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}

} // namespace control
