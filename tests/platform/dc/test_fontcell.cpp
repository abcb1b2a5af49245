// Font heights as Windows means them: a positive height is the face's
// usWinAscent + usWinDescent cell, a negative one its em.

#include "platform/dc/fontcell.h"
#include "platform/dc/painterdc.h"
#include "platform/fontinfo.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRawFont>

#include <cmath>

using platform::FontCell;

namespace {

QByteArray table(int size, std::initializer_list<std::pair<int, unsigned>> words)
{
    QByteArray bytes(size, '\0');
    for (const auto &[at, value] : words) {
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    }
    return bytes;
}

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

// The cell of the installed file that drawing picks for a face, read from
// the file itself.
FontCell cellOfInstalledFace(const QString &face)
{
    const platform::InstalledFontFace installed = platform::matchInstalledFont(face, 400, false);
    if (installed.file.isEmpty())
        return {};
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
        EXPECT_NEAR(tm.tmInternalLeading, 1000 - 1000 / cell.height(), 2);
        EXPECT_NEAR(tm.tmAscent, 1000 * cell.ascent / cell.height(), 2);

        CFont em;
        em.CreateFont(-1000, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      QString::fromUtf8(face));
        dc.SelectObject(&em);
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_NEAR(tm.tmHeight, 1000 * cell.height(), 2);
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 1000, 2);
    }
}

} // namespace
