// Font heights as Windows means them: a positive height is the face's
// usWinAscent + usWinDescent cell, a negative one its em.

#include "platform/dc/fontcell.h"
#include "platform/dc/painterdc.h"
#include "platform/fontinfo.h"
#include "platform/fontsubst.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

#include <cmath>

using platform::FontCell;

namespace {

// Builds a zero-filled table of the given size and writes each value as two bytes, high byte
// first, as font files store numbers. The pair {74, 1802} puts 0x07 at byte 74 and 0x0A at byte
// 75. Both bytes must fit inside the size, and a 32-bit field is set through its low half, two
// bytes after the field's start.
QByteArray table(int size, std::initializer_list<std::pair<int, unsigned>> words)
{
    QByteArray bytes(size, '\0');
    for (const auto &[at, value] : words) {
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    }
    return bytes;
}

// The expected ascent and descent are fractions of the em, and both are 0 where the tables give no
// usable cell.
struct TableCase {
    const char *name;
    QByteArray os2;
    QByteArray head;
    double ascent;
    double descent;
};

class FontCellTables : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(FontCellTables, ReadsTheWindowsCell)
{
    const TableCase &c = GetParam();
    const FontCell cell = platform::fontCellFromTables(c.os2, c.head);
    EXPECT_DOUBLE_EQ(cell.ascent, c.ascent);
    EXPECT_DOUBLE_EQ(cell.descent, c.descent);
}

// The ascent and descent words sit at bytes 74 and 76 of OS/2, so 78 bytes is the shortest table
// that holds both and 76 loses the descent. The units per em are at bytes 18 and 19 of head, so 19
// bytes hold only half of them. A zero there would be a division by zero, and a cell of no height
// is given back as zeros too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontCellTables,
    ::testing::Values(
        TableCase{"LeadingBelow", table(78, {{74, 1802}, {76, 401}}), table(54, {{18, 2048}}),
                  1802.0 / 2048, 401.0 / 2048},
        TableCase{"NoLeading", table(96, {{74, 880}, {76, 120}}), table(54, {{18, 1000}}),
                  0.88, 0.12},
        TableCase{"Os2CutShort", table(76, {{74, 880}}), table(54, {{18, 1000}}), 0, 0},
        TableCase{"HeadCutShort", table(78, {{74, 880}, {76, 120}}), table(19, {}), 0, 0},
        TableCase{"ZeroUnitsPerEm", table(78, {{74, 880}, {76, 120}}), table(54, {}), 0, 0},
        TableCase{"EmptyCell", table(78, {}), table(54, {{18, 1000}}), 0, 0}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

// A positive height is divided by ascent plus descent: 110 / (0.9 + 0.2) = 100. A negative one
// only loses its sign. A default cell has no height to divide by, so 45 stays 45.
TEST(FontCellHeights, GiveTheEm)
{
    const struct {
        const char *name;
        double height;
        FontCell cell;
        double em;
    } cases[] = {{"positive is the cell", 110, FontCell{0.9, 0.2}, 100},
                 {"negative is the em", -110, FontCell{0.9, 0.2}, 110},
                 {"unknown cell keeps the height", 45, FontCell{}, 45}};
    for (const auto &c : cases)
        EXPECT_NEAR(platform::emHeightOf(c.height, c.cell), c.em, 1e-9) << c.name;
}

// A font file of the OS/2 and head tables above, plain or as the one face
// of a collection (offsets count from the file's start in both).
QByteArray fontFile(bool collection, qsizetype cutTo = -1)
{
    // The word at byte 2 is the average character width: 1024 of 2048 units, hence the 0.5
    // expected later.
    const QByteArray os2 = table(78, {{2, 1024}, {74, 1802}, {76, 401}});
    const QByteArray head = table(54, {{18, 2048}});
    // A collection starts with a 16-byte header, so its face begins at byte 16, the offset the
    // header gives.
    const int start = collection ? 16 : 0;
    // The tables follow the 12-byte font header and two 16-byte directory records: byte 44 in a
    // plain file, 60 in a collection.
    const int data = start + 12 + 2 * 16;
    QByteArray file;
    if (collection)
        file += QByteArray("ttcf") + table(12, {{0, 1}, {6, 1}, {10, 16}});
    file += table(12, {{0, 1}, {4, 2}});
    // After the tag come a checksum, left at zero, the offset and the length, four bytes each.
    // Bytes 6 and 10 are the low halves of the last two.
    file += QByteArray("OS/2") + table(12, {{6, unsigned(data)}, {10, 78}});
    file += QByteArray("head") + table(12, {{6, unsigned(data + 78)}, {10, 54}});
    file += os2 + head;
    // A whole plain file has 176 bytes. Cutting at 30 ends it in the second directory record,
    // cutting at 100 within the OS/2 table.
    return cutTo < 0 ? file : file.left(cutTo);
}

TEST(FontCellFiles, PlainFilesAndCollectionsGiveTheirCell)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        int face;
        double ascent;
    } cases[] = {{"plain file", fontFile(false), 0, 1802.0 / 2048},
                 {"collection", fontFile(true), 0, 1802.0 / 2048},
                 {"face past the collection", fontFile(true), 1, 0},
                 {"cut inside the table directory", fontFile(false, 30), 0, 0},
                 {"cut inside the tables", fontFile(false, 100), 0, 0},
                 {"no file", QByteArray(), 0, 0}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The null array stands for the missing file: nothing is written, so the path does not
        // exist when it is read.
        if (!c.bytes.isNull()) {
            // The file object goes out of scope before the cell is read, which closes it and puts
            // the bytes on disk.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const FontCell cell = platform::fontCellOfFile(path, c.face);
        EXPECT_DOUBLE_EQ(cell.ascent, c.ascent) << c.name;
        if (c.ascent > 0) {
            EXPECT_DOUBLE_EQ(cell.descent, 401.0 / 2048) << c.name;
            EXPECT_DOUBLE_EQ(cell.averageWidth, 0.5) << c.name;
        }
    }
}

// The cell of the installed file that drawing picks for a face, read from
// the file itself.
FontCell cellOfInstalledFace(const QString &face)
{
    const platform::InstalledFontFace installed = platform::matchInstalledFont(face, 400, false);
    if (installed.file.isEmpty())
        return {};
    // The tables hold font units, so the pixel size of 100 has no effect on the result.
    QRawFont raw(installed.file, 100);
    if (!raw.isValid())
        return {};
    return platform::fontCellFromTables(raw.fontTable("OS/2"), raw.fontTable("head"));
}

TEST(FontCellOfFaces, PainterMetricsFollowTheWindowsCell)
{
    for (const char *face : {"ＭＳ ゴシック", "ＭＳ 明朝", "Arial"}) {
        SCOPED_TRACE(face);
        const FontCell cell = cellOfInstalledFace(QString::fromUtf8(face));
        // Stops the whole test when no cell was found, since the expectations below divide by this
        // height.
        ASSERT_GT(cell.height(), 0);
        QImage image(10, 10, QImage::Format_RGB32);
        platform::PainterDC dc(&image, 254, 254);
        CFont font;
        font.CreateFont(1000, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QString::fromUtf8(face));
        dc.SelectObject(&font);
        TEXTMETRICW tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        // The cell is the height asked for; the em is the cell less the
        // face's internal leading.
        EXPECT_NEAR(tm.tmHeight, 1000, 2);
        // For a cell of 1.1 em, a height of 1000 gives an em of 909 and so a leading of 91. The
        // tolerance of 2 leaves room for rounding to whole units.
        EXPECT_NEAR(tm.tmInternalLeading, 1000 - 1000 / cell.height(), 2);
        EXPECT_NEAR(tm.tmAscent, 1000 * cell.ascent / cell.height(), 2);

        CFont em;
        em.CreateFont(-1000, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      QString::fromUtf8(face));
        dc.SelectObject(&em);
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        // Here the em is 1000 and the cell grows instead: 1.1 em would give 1100.
        EXPECT_NEAR(tm.tmHeight, 1000 * cell.height(), 2);
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 1000, 2);
    }
}

// Every installed family, the Japanese faces forms name and faces that are
// not installed (Qt's fallback), in every weight and slant at several
// sizes: the cell read from the installed file is the font engine's, as
// it was read for every face before.
TEST(FontCellOfFaces, InstalledFilesGiveTheFontEnginesCell)
{
    QStringList families = QFontDatabase::families();
    for (const char *face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝",
                             "IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho",
                             "IPAexGothic", "IPAexMincho", "Arial", "Times New Roman",
                             "Courier New", "no such face", ""})
        families.append(platform::substituteFontFamily(QString::fromUtf8(face)));
    // The loop above adds fifteen names itself, so more than fifteen means that the font database
    // listed at least one family.
    ASSERT_GT(families.size(), 15);
    for (const QString &family : families) {
        for (int weight : {100, 200, 300, 400, 500, 600, 700, 800, 900}) {
            for (bool italic : {false, true}) {
                for (int pixels : {7, 13, 40, 250}) {
                    QFont font(family);
                    font.setWeight(QFont::Weight(weight));
                    font.setItalic(italic);
                    font.setPixelSize(pixels);
                    const FontCell engine = platform::fontCellOfFontEngine(font);
                    const FontCell cell = platform::fontCellOf(font);
                    const QString row = QStringLiteral("%1 %2%3 %4px").arg(family).arg(weight)
                                            .arg(italic ? QStringLiteral(" italic") : QString())
                                            .arg(pixels);
                    // Compared exactly, not within a tolerance: both ways must give the same
                    // double, at small pixel sizes as well.
                    EXPECT_EQ(cell.ascent, engine.ascent) << row.toStdString();
                    EXPECT_EQ(cell.descent, engine.descent) << row.toStdString();
                    EXPECT_EQ(cell.averageWidth, engine.averageWidth) << row.toStdString();
                }
            }
        }
    }
}

} // namespace
