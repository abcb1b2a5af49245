// Stored connection strings and test-data kind files come from form files and
// folders beside them: any text must parse into a driver choice (or none),
// lose its password without losing anything else, and read as a kind or -1.

#include "engine/data/testdatafiles.h"
#include "fuzzinput.h"
#include "platform/rds.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const RdsConnection parsed = ParseRdsConnection(text);
    const QString stripped = StripConnectionPassword(text);
    // No password survives stripping.
    if (!ParseRdsConnection(stripped).password.isEmpty())
        __builtin_trap();
    (void)parsed;
    static QTemporaryDir dir;
    const TestDataFiles files{dir.path(), QStringLiteral("f")};
    QDir().mkpath(files.dataFolder());
    QFile kind(files.kindPath());
    if (kind.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        kind.write(reinterpret_cast<const char *>(data), qint64(size));
        kind.close();
        ReadLoaderSourceKind(files);
        ReadSourceKind(files, 0);
    }
    return 0;
}
