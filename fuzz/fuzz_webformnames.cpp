// The names inside a form that an untrusted page's control reads (image
// objects, the image list, data-file image commands, the page's relative
// names): the input is split at NUL bytes into a folder (the form's image
// folder, or the page's home) and names (UTF-8). Asked of the resolvers the
// control reads with, under a web folder and a local one, with and without
// the form's own confinement: a control that may not read local files never
// gets a local file (nothing is even looked for on the disk), an address it
// gets is an http(s) one, and a form path it reads from an address under a
// web home stays under that home.

#include "engine/base/textfile.h"
#include "engine/image/imagepath.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

QString webHome(const QString &folder)
{
    if (!platform::isHttpUrl(folder))
        return QString();
    const QUrl url(folder);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveQuery | QUrl::RemoveFragment
                        | QUrl::RemoveFilename)
        .toString(QUrl::FullyEncoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    if (parts.size() > 64)
        return 0;
    const QString given = QString::fromUtf8(parts.value(0));
    const QString folders[] = {given, QStringLiteral("https://example.com/forms/img"),
                               QStringLiteral("/tmp"), QString()};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString name = QString::fromUtf8(parts.at(i));
        for (const QString &folder : folders) {
            for (bool confine : {false, true}) {
                imagepath::ImageFolders image;
                image.folder = folder;
                image.folder2 = folder;
                image.useFolder2 = confine;
                image.formFolder = confine ? QStringLiteral("/tmp") : QString();
                image.confineAbsolute = confine;
                image.allowUrls = true;
                image.webOnly = true;
                const imagepath::ResolvedImagePath resolved =
                    imagepath::resolveImagePath(image, name);
                if (resolved.status == imagepath::ImagePathStatus::Local)
                    std::abort();
                if (resolved.status == imagepath::ImagePathStatus::Url
                    && !platform::isHttpUrl(resolved.path))
                    std::abort();
            }
            // A page's relative name under a web home: an address on it (or
            // the home itself, as "." names it). The home is a page's folder
            // as the browser gives it: with a host and its dot segments
            // already resolved.
            const QString home = webHome(folder);
            if (home.isEmpty())
                continue;
            QString at, file;
            if (ResolveFormPath(at, file, name, home) == 1 && !platform::isHttpUrl(name)
                && !at.startsWith(home) && at + u'/' != home)
                std::abort();
        }
    }
    return 0;
}
