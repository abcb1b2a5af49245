#include "engine/image/imagepath.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace imagepath {

namespace {

// Characters no path of a form may hold (the set Windows paths refuse), and
// control characters. A URL holds no backslash unless it is a relative name,
// whose backslashes are separators.
bool hasForbiddenCharacter(const QString &text, bool local, bool relative = false)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            return true;
        switch (u) {
        case u'*':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return true;
        case u'?':
        case u':':
            if (local)
                return true;
            break;
        case u'\\':
            if (!local && !relative)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// The kernel's pseudo file systems hold "regular" files that are no images.
bool isPseudoFileSystem(const QString &absolutePath)
{
    static const char *const roots[] = {"/proc", "/sys", "/dev"};
    for (const char *root : roots) {
        const QString r = QString::fromLatin1(root);
        if (absolutePath == r || absolutePath.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Checks an existing-or-not local path: regular file, not a pseudo file.
ResolvedImagePath checkLocalFile(const QString &candidate)
{
    QString path = candidate;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        path = platform::findFileCaseInsensitive(candidate);
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return {ImagePathStatus::NotFound, QString()};
    }
    if (!S_ISREG(st.st_mode))
        return {ImagePathStatus::Refused, QString()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || isPseudoFileSystem(canonical) || isPseudoFileSystem(path))
        return {ImagePathStatus::Refused, QString()};
    return {ImagePathStatus::Local, path};
}

// The segments of a relative name with "." and ".." applied; false when a
// ".." would climb above the start.
bool normaliseSegments(const QString &name, QStringList *segments)
{
    segments->clear();
    const QStringList parts = platform::toSlashes(name).split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (segments->isEmpty())
                return false;
            segments->removeLast();
            continue;
        }
        segments->append(part);
    }
    return !segments->isEmpty();
}

// True when the real path of `file` lies in the real path of `folder`.
bool liesIn(const QString &file, const QString &folder)
{
    if (folder.isEmpty() || platform::classifyPath(folder) != platform::PathKind::Absolute)
        return false;
    const QString realFolder = QFileInfo(QDir::cleanPath(platform::toSlashes(folder)))
                                   .canonicalFilePath();
    const QString realFile = QFileInfo(file).canonicalFilePath();
    return !realFolder.isEmpty() && !realFile.isEmpty()
           && (realFolder == QLatin1String("/")
                   ? realFile.startsWith(realFolder)
                   : realFile.startsWith(realFolder + QLatin1Char('/')));
}

} // namespace

QString activeImageFolder(const ImageFolders &folders)
{
    return folders.useFolder2 ? folders.folder2 : folders.folder;
}

ResolvedImagePath resolveImagePath(const ImageFolders &folders, const QString &name)
{
    if (name.isEmpty() || name.size() >= kMaxImageNameLength)
        return {ImagePathStatus::NotFound, QString()};

    switch (platform::classifyPath(name)) {
    case platform::PathKind::Empty:
    case platform::PathKind::WindowsOnly:
        return {ImagePathStatus::NotFound, QString()};
    case platform::PathKind::HttpUrl:
        if (!folders.allowUrls || hasForbiddenCharacter(name, false))
            return {ImagePathStatus::Refused, QString()};
        return {ImagePathStatus::Url, name};
    case platform::PathKind::Absolute: {
        if (folders.webOnly || hasForbiddenCharacter(name, true))
            return {ImagePathStatus::Refused, QString()};
        const QString clean = QDir::cleanPath(platform::toSlashes(name));
        if (isPseudoFileSystem(clean))
            return {ImagePathStatus::Refused, QString()};
        ResolvedImagePath local = checkLocalFile(clean);
        if (local.status != ImagePathStatus::Local || !folders.confineAbsolute)
            return local;
        // Links count by where they lead: the real path decides. The image
        // folders are named by the form itself, so they widen nothing.
        if (liesIn(local.path, folders.formFolder))
            return local;
        return {ImagePathStatus::Refused, QString()};
    }
    case platform::PathKind::Relative:
        break;
    }

    const QString base = activeImageFolder(folders);
    const bool urlBase = platform::isHttpUrl(base);
    if (hasForbiddenCharacter(name, !urlBase, true))
        return {ImagePathStatus::Refused, QString()};
    QStringList segments;
    if (!normaliseSegments(name, &segments))
        return {ImagePathStatus::Refused, QString()};
    if (urlBase) {
        if (!folders.allowUrls)
            return {ImagePathStatus::Refused, QString()};
        QString url = base;
        if (!url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        return {ImagePathStatus::Url, url + segments.join(QLatin1Char('/'))};
    }
    if (folders.webOnly)
        return {ImagePathStatus::Refused, QString()};
    if (platform::classifyPath(base) != platform::PathKind::Absolute)
        return {ImagePathStatus::NotFound, QString()};
    const QString folder = QDir::cleanPath(platform::toSlashes(base));
    ResolvedImagePath local =
        checkLocalFile(folder + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    if (local.status != ImagePathStatus::Local)
        return local;
    // A link inside the folder must not lead out of it: the real path of the
    // file lies under the real path of the folder.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realFile = QFileInfo(local.path).canonicalFilePath();
    if (realFolder.isEmpty() || !realFile.startsWith(realFolder + QLatin1Char('/')))
        return {ImagePathStatus::Refused, QString()};
    // The folder itself is the form's text: "/etc" with the name "shadow"
    // reads nothing outside the form's folder.
    if (folders.confineAbsolute && !liesIn(local.path, folders.formFolder))
        return {ImagePathStatus::Refused, QString()};
    return local;
}

int CheckImageDirectory(const QString &folder, QString *message)
{
    if (message)
        message->clear();
    if (platform::isHttpUrl(folder))
        return 0;
    if (platform::classifyPath(folder) == platform::PathKind::Absolute
        && QFileInfo(platform::toSlashes(folder)).isDir())
        return 0;
    if (folder.startsWith(QLatin1String("\\\\"))) {
        if (message)
            *message = QStringLiteral(
                "指定したネットワークディレクトリが有りません。[ホーム]→[イメージリスト編集]から"
                "正しいディレクトリ名を指定してください。");
        return 1;
    }
    if (message)
        *message = QStringLiteral(
            "イメージファイルのディレクトリが見つかりません。[ホーム]→[イメージリスト編集]から"
            "正しいディレクトリ名を指定してください。");
    return 2;
}

} // namespace imagepath
