// Font files are read for their cell (the OS/2 and head tables): any bytes,
// as a plain font file or a collection, give a finite cell or none.

#include "platform/dc/fontcell.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("face.ttf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    for (int face : {0, 1, -1}) {
        const platform::FontCell cell = platform::fontCellOfFile(path, face);
        if (!std::isfinite(cell.height()) || cell.ascent < 0 || cell.descent < 0
            || cell.averageWidth < 0)
            __builtin_trap();
    }
    return 0;
}
