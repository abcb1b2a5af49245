// Data files from outside: any bytes read as a data file, under any of the
// reader's passes and dialects, must give a clean result. The first byte
// chooses the form settings (see settingsFor); the rest is the file.

#include "engine/data/datafilereader.h"
#include "engine/data/nulldataengine.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Byte b: pass b % 5 (plain, sort, swap, pack, unpack); then the bits of
// b / 5: doubled quotes, keep blanks, tab-separated name, blank lines kept.
DataReadSettings settingsFor(std::uint8_t b, bool *tsv)
{
    DataReadSettings s;
    const int flags = b / 5;
    s.doubledQuotes = flags & 1;
    s.keepBlanks = flags & 2;
    *tsv = flags & 4;
    s.skipSpace = (flags & 8) ? 1 : 0;
    s.headingLineCount = (flags & 16) ? 1 : 0;
    s.stickerColumns = 3;
    s.stickerRows = 4;
    switch (b % 5) {
    case 1:
        s.sortKeys = {2, 1, 0, 1, 0, 1};
        break;
    case 2:
        s.axisSwap = true;
        break;
    case 3:
        s.reshapeMode = 1;
        s.groupStart = 2;
        s.groupEnd = 3;
        s.maxRepetitions = 3;
        s.reshapeBreaks = {1, 0, 0, 0};
        break;
    case 4:
        s.reshapeMode = 2;
        s.groupStart = 2;
        s.groupEnd = 3;
        s.maxRepetitions = 4;
        break;
    default:
        break;
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    bool tsv = false;
    NullDataEngine engine;
    engine.settings = settingsFor(data[0], &tsv);
    const QString path = dir.filePath(tsv ? QStringLiteral("fuzz.tsv")
                                          : QStringLiteral("fuzz.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    file.close();
    CTestDataDlg reader(engine);
    reader.ReadDataFile(0, path);
    return 0;
}
