// CMap files are read from the installed CMap package, or from the folder
// NORVALE_CMAP_DIR names: any bytes must parse into a bounded table or a
// one-line error.

#include "output/pdf/ucs2cmaps.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UniJIS-UCS2-H"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    QString error;
    const auto map = output::pdf::parseCMapFile(path, &error);
    if (!map && error.contains(u'\n'))
        __builtin_trap();
    return 0;
}
