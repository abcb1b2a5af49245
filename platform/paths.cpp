#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

bool isHttpUrl(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

PathKind classifyPath(const QString &path)
{
    if (path.isEmpty())
        return PathKind::Empty;
    if (isHttpUrl(path))
        return PathKind::HttpUrl;
    if (path.startsWith(QLatin1String("\\\\")))
        return PathKind::WindowsOnly;
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return PathKind::WindowsOnly;
    if (path.startsWith(QLatin1Char('/')))
        return PathKind::Absolute;
    return PathKind::Relative;
}

QString toSlashes(const QString &path)
{
    QString s = path;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString resolvePath(const QString &baseFolder, const QString &path)
{
    switch (classifyPath(path)) {
    case PathKind::Empty:
    case PathKind::WindowsOnly:
        return QString();
    case PathKind::HttpUrl:
        return path;
    case PathKind::Absolute:
        return toSlashes(path);
    case PathKind::Relative:
        break;
    }
    if (baseFolder.isEmpty())
        return toSlashes(path);
    if (isHttpUrl(baseFolder)) {
        QString base = baseFolder;
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        return base + toSlashes(path);
    }
    return QDir(toSlashes(baseFolder)).filePath(toSlashes(path));
}

QString findFileCaseInsensitive(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString p = toSlashes(path);
    if (QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &part : parts) {
        QString candidate = QDir(current).filePath(part);
        if (!QFileInfo::exists(candidate)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot);
            candidate.clear();
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = QDir(current).filePath(e);
                    break;
                }
            }
            if (candidate.isEmpty())
                return QString();
        }
        current = candidate;
    }
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return current;
}

QString replaceExtension(const QString &path, const QString &newExtension)
{
    QString ext = newExtension;
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash && dot > slash + 1)
        return path.left(dot) + ext;
    return path + ext;
}

QString userDataFolder(const QString &subFolder)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    QString folder = QDir(base).filePath(QStringLiteral("Norvale/") + subFolder);
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

bool moveToTrash(const QString &path)
{
    return QFile::moveToTrash(path);
}

} // namespace platform
