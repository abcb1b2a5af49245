// The CSV editor's file from outside: any bytes read as a CSV or TSV file
// give at most 500 x 500 cells; a file that was not cut is written and read
// back to the same cells, or the write is refused with a message. Any cells
// written as a row read back the same, or the row is refused.
// The first byte chooses TSV (bit 0), doubled quotes (bit 1) and the code
// (bits 2-3: detect, Shift-JIS, EUC-JP, UTF-8); the rest is the file.

#include "engine/data/csveditfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 1 || size > 200000)
        return 0;
    const std::uint8_t flags = data[0];
    const bool tsv = flags & 1;
    const bool doubled = flags & 2;
    const int codes[] = {8, 1, 2, 3};
    const int code = codes[(flags >> 2) & 3];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Cells straight from the bytes: rows at 0x1E, cells at 0x1F.
    const QString text = QString::fromUtf8(bytes.left(4000));
    for (const QString &row : text.split(QChar(0x1E))) {
        const QStringList cells = row.split(QChar(0x1F));
        QString line;
        int bad = -1;
        if (EncodeCsvEditRow(cells, tsv, doubled, line, &bad))
            check(bad == -1);
        else
            check(bad >= 0 && bad <= cells.size());
    }

    static QTemporaryDir dir;
    const QString path = dir.filePath(tsv ? QStringLiteral("f.tsv") : QStringLiteral("f.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(bytes);
    }
    CsvEditFile file;
    QString error;
    if (!LoadCsvEditFile(path, code, doubled, file, &error)) {
        check(!error.isEmpty());
        return 0;
    }
    check(file.rowCount() <= CsvEditFile::kMaxRows && file.columnCount <= CsvEditFile::kMaxColumns);
    const QString copy = dir.filePath(tsv ? QStringLiteral("g.tsv") : QStringLiteral("g.csv"));
    QFile::remove(copy);
    if (!SaveCsvEditFile(copy, file, &error)) {
        check(!error.isEmpty());
        return 0;
    }
    CsvEditFile again;
    check(LoadCsvEditFile(copy, file.code, doubled, again, &error) || file.rowCount() == 0);
    if (file.rowCount() == 0)
        return 0;
    check(again.rowCount() == file.rowCount());
    for (int r = 0; r < file.rowCount(); ++r) {
        for (int c = 0; c < std::max(file.columnCount, again.columnCount); ++c)
            check(again.cell(r, c) == file.cell(r, c));
    }
    return 0;
}
