/*
 * Works out what kind of path a text is, resolves it against a base folder, finds and reads files,
 * and prepares folders for the user's data, runtime files and trash. classifyPath decides the
 * route that resolvePath takes, and readRegularFile relies on notRegularFileReason before it opens
 * anything. Failures come back as an empty string or false, with a text where the caller can pass
 * one on. ensureRuntimeFolder reports nothing and changes the environment of the process.
 */
#include "platform/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

bool isHttpUrl(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The order of the tests matters only for what is left over: whatever matches no earlier form
// counts as relative. A letter and a colon are enough for WindowsOnly, so "C:x" is one as well as
// "C:\x".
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

// An empty result means there is nothing to open here, either because the path is empty or because
// it names a Windows drive or share. URLs pass through unchanged, backslashes included.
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
        // Plain joining: a base ending in "/a" and the path "b\c" give "/a/b/c", and ".." parts
        // are left in place.
        return base + toSlashes(path);
    }
    return QDir(toSlashes(baseFolder)).filePath(toSlashes(path));
}

// Walks the path one part at a time and lists a folder only where the exact spelling is missing,
// so an exact match wins over one that differs in case. Returns the spelling found on disk, or
// nothing as soon as one part has no match.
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
    // Takes off the "./" that the walk put in front, so that a relative path comes back in the
    // form it was given.
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return current;
}

// Empty also for a path that does not exist, so callers must test for existence themselves.
QString notRegularFileReason(const QString &path, const QString &shownName)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    const QString name = shownName.isEmpty() ? path : shownName;
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file").arg(name);
    return QStringLiteral("%1 is not a regular file (a device, pipe or socket)").arg(name);
}

// `bytes` is emptied at the start and filled only on success, so a failed read never leaves
// partial data. `error` may be null, `bytes` may not.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    bytes->clear();
    const auto failWith = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return failWith(QStringLiteral("File not found: %1").arg(path));
    // Must come before the open: opening a pipe that nobody writes to would block.
    const QString notRegular = notRegularFileReason(path);
    if (!notRegular.isEmpty())
        return failWith(notRegular);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QString tooLarge = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
    if (file.size() > maxBytes)
        return failWith(tooLarge);
    // Read in steps, so that a file that grew since it was measured is
    // still bounded.
    constexpr qint64 kStep = qint64(64) << 10;
    QByteArray data;
    for (;;) {
        // The first step asks for one byte more than the measured size: a 100-byte file is read
        // with a request for 101, and the next read returns 0 and ends the loop.
        const qint64 step = data.isEmpty() ? file.size() + 1 : kStep;
        // Reaches at most one byte past the limit, which is enough to notice a file that is too
        // large. It is at least 1, because the loop goes on only while the data is within the
        // limit.
        const qint64 want = std::min(step, maxBytes + 1 - data.size());
        const qsizetype at = data.size();
        data.resize(at + qsizetype(want));
        const qint64 n = file.read(data.data() + at, want);
        if (n < 0)
            return failWith(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        data.resize(at + qsizetype(n));
        if (data.size() > maxBytes)
            return failWith(tooLarge);
        if (n == 0)
            break;
    }
    *bytes = std::move(data);
    return true;
}

// The permission bits are tested as well because root may write to a file that has no write bit
// set. A missing file counts as read-only.
bool isReadOnlyFile(const QFileInfo &info)
{
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup
        | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

QString replaceExtension(const QString &path, const QString &newExtension)
{
    QString ext = newExtension;
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must lie in the file name and not be its first character. "a.b/c" and ".profile"
    // therefore get the extension appended, while "x.tar.gz" loses only ".gz". An empty new
    // extension just removes the old one.
    if (dot > slash && dot > slash + 1)
        return path.left(dot) + ext;
    return path + ext;
}

// Creates the folder when needed; empty when there is no data location or the folder cannot be
// made.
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

void ensureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = ::geteuid();
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(uid);
    // An existing folder is accepted here and judged by the checks that follow.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat st;
    // lstat does not follow a symbolic link, so a link at this name fails the folder test. The
    // folder must belong to this user and give no rights to group or others: 0700 passes, 0750
    // does not. Otherwise the variable stays unset.
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid
        || (st.st_mode & 077) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}

QString userTrashFolder()
{
    // The freedesktop rule: $XDG_DATA_HOME/Trash; an unset, empty or relative
    // XDG_DATA_HOME counts as $HOME/.local/share.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

bool moveToTrash(const QString &path)
{
    const QFileInfo source(path);
    if (path.isEmpty() || !source.exists())
        return false;
    // Always the user's own trash, never one beside the file: a work folder
    // on another file system (or a trash that could not be made) would
    // otherwise collect a trash folder of its own.
    const QString trash = userTrashFolder();
    const QString files = trash + QStringLiteral("/files");
    const QString infos = trash + QStringLiteral("/info");
    const bool made = !QFileInfo::exists(trash);
    if (!QDir().mkpath(files) || !QDir().mkpath(infos))
        return false;
    // Only a trash made by this call is narrowed to its owner; one that was already there keeps
    // its permissions.
    if (made)
        QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ExeOwner);
    const QString absolute = source.absoluteFilePath();
    const QString name = source.fileName();
    const QString stem = source.completeBaseName();
    const QString suffix = source.suffix();
    QByteArray info = "[Trash Info]\nPath=";
    info += QUrl::toPercentEncoding(absolute, "/");
    info += "\nDeletionDate=";
    // The first 19 characters are the date and time down to the second, without any zone suffix.
    info += QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1();
    info += '\n';
    // A name no other trashed file has: the info file is made first, and
    // only by this call (it must not exist yet), which claims the name.
    constexpr int kTries = 10000;
    for (int n = 1; n <= kTries; ++n) {
        // "a.txt" is tried first, then "a 2.txt", "a 3.txt" and so on; a name without a suffix
        // gets the number at its end.
        const QString taken = n == 1 ? name
            : suffix.isEmpty()       ? QStringLiteral("%1 %2").arg(name).arg(n)
                                     : QStringLiteral("%1 %2.%3").arg(stem).arg(n).arg(suffix);
        const QString target = files + u'/' + taken;
        // exists() follows links and is false for a dangling one, so links are tested for
        // separately.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QFile infoFile(infos + u'/' + taken + QStringLiteral(".trashinfo"));
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // Flushing before the move shows a full disk while the file is still in its old place.
        const bool written = infoFile.write(info) == info.size() && infoFile.flush();
        infoFile.close();
        // A file moves, or is copied and removed across file systems.
        const bool moved = written
            && (source.isDir() ? QDir().rename(absolute, target) : QFile::rename(absolute, target));
        if (!moved) {
            // Without this, the trash would list an entry that has no file, and the name would
            // stay taken.
            infoFile.remove();
            return false;
        }
        return true;
    }
    return false;
}

} // namespace platform
