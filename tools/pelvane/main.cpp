// pelvane: writes the browser sample pages into the current folder. Each page
// embeds the control and opens a form of ./qvf with data of ./Data. The
// program takes no arguments; a page that cannot be written is reported on
// its own line and the others are still written.

#include "platform/commandhelp.h"
#include "tools/pelvane/samplepages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] = "Usage: pelvane (pelvane --help says more)\n";

QString helpText()
{
    return platform::CommandHelp(
        {QStringLiteral("pelvane")},
        QStringLiteral("Writes the browser sample pages (25 Shift-JIS pages) into the current "
                       "folder, which holds the sample set's qvf/ and Data/."),
        {{QStringLiteral("Options"),
          {{QStringLiteral("-h, --help"), QStringLiteral("Print this help and exit.")}}}});
}

// The current folder as the kernel has it; empty with *error when it cannot
// be read or when its name does not come back exactly from text (the pages
// would then name another folder).
QString currentFolder(QString *error)
{
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        if (errno != ERANGE || buffer.size() > (1 << 24)) {
            *error = QStringLiteral("cannot read the current folder: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return QString();
        }
        buffer.resize(buffer.size() * 2);
    }
    const QByteArray bytes(buffer.constData());
    const QString folder = QFile::decodeName(bytes);
    if (QFile::encodeName(folder) != bytes) {
        *error = QStringLiteral("the current folder's name is not valid text: %1").arg(folder);
        return QString();
    }
    return folder;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments == QStringList{QStringLiteral("--help")}
        || arguments == QStringList{QStringLiteral("-h")}) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "pelvane: unexpected argument %s\n%s",
                     arguments.first().toUtf8().constData(), kUsage);
        return kExitUsage;
    }
    QString error;
    const QString folder = currentFolder(&error);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "pelvane: %s\n", error.toUtf8().constData());
        return kExitFailed;
    }
    const QStringList failures = pelvane::WriteSamplePages(folder);
    for (const QString &failure : failures)
        std::fprintf(stderr, "pelvane: %s\n", failure.toUtf8().constData());
    return failures.isEmpty() ? 0 : kExitFailed;
}
