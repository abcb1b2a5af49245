// Number formats of text cells: guessed from the text, taken from the item's
// display format, and the text made storable as a number.

#include "output/excel/cellformats.h"
#include "output/excel/sheetstyle.h"

#include "tests/support/rowname.h"

#include <gtest/gtest.h>

using namespace excel;

namespace {

// One text with the number format expected for it and the text expected to be left for storing.
struct RawCase {
    const char *name;
    const char16_t *text;
    const char16_t *format;  // empty: no format (a string cell)
    const char16_t *stored;
};

class RawMode : public ::testing::TestWithParam<RawCase> {};

// RawNumberFormat returns the format and rewrites the text through the pointer, so the second
// check must come after the call. Where the format is empty or @, the rows expect the text back
// unchanged.
TEST_P(RawMode, GuessesTheFormatAndCleansTheText)
{
    QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(RawNumberFormat(&text), QString::fromUtf16(GetParam().format));
    EXPECT_EQ(text, QString::fromUtf16(GetParam().stored));
}

// The rows pin where a number ends and a text begins. 12.5% is divided by 100 to 0.125, and a
// leading ▲ becomes a minus in the stored text while the format's negative section keeps showing
// the triangle. The row names hold spaces, which GoogleTest does not accept in test names, hence
// RowName.
INSTANTIATE_TEST_SUITE_P(
    Cells, RawMode,
    ::testing::Values(
        RawCase{"thousands", u"1,234", u"#,##0;-#,##0", u"1234"},
        RawCase{"decimals", u"-12.50", u"0.00;-0.00", u"-12.50"},
        // The point is kept where the text shows one without decimals.
        RawCase{"point without decimals", u"1.", u"0.;-0.", u"1."},
        RawCase{"percent", u"12.5%", u"0.0%", u"0.125"},
        RawCase{"leading zero stays text", u"0123", u"@", u"0123"},
        RawCase{"date stays text", u"10/10", u"@", u"10/10"},
        RawCase{"filled triangle", u"▲1,000", u"#,##0;▲#,##0", u"-1000"},
        RawCase{"triangle", u"▲500", u"0;▲0", u"-500"},
        RawCase{"yen", u"\\1,000", u"\"\\\"#,##0;\"\\\"-#,##0", u"1000"},
        RawCase{"era date stays text", u"3年", u"@", u"3年"},
        RawCase{"word", u"ABC", u"", u"ABC"},
        RawCase{"minus alone is text", u"-", u"", u"-"},
        RawCase{"signed fraction is text", u"-1/2", u"", u"-1/2"},
        RawCase{"two points", u"1.2.3", u"", u"1.2.3"},
        RawCase{"percent inside", u"1%2", u"", u"1%2"},
        RawCase{"too long", u"123456789012345678901", u"", u"123456789012345678901"}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

// One record is parsed into again and again. The later formats show neither the yen sign nor the 円
// of the earlier ones, so a parse must clear what the one before it set.
TEST(Cells, FormattedModeUsesTheItemsDisplayFormat)
{
    EXCLUSING record;
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("\\#,###,###")), 1);
    EXPECT_EQ(record.yenFlag, 1);
    EXPECT_EQ(record.commaFlag, 1);
    EXPECT_EQ(FormatFromDisplayFormat(record), QStringLiteral("¥#,##0;¥-#,##0"));
    QString text = QStringLiteral("\\12,345");
    QString format;
    // Here the backslash of the display format comes out as a bare ¥, while the guess without a
    // record quotes the backslash itself.
    EXPECT_EQ(FormatNumberCell(&record, &text, &format), 2);
    EXPECT_EQ(text, QStringLiteral("12345"));
    EXPECT_EQ(format, QStringLiteral("¥#,##0;¥-#,##0"));

    // The two places after the point become 00 and the suffix is quoted in both sections. The
    // suffix has to leave the stored text too, or 1234.50 would not be a number.
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("#,###.##円")), 1);
    EXPECT_EQ(record.decimals, 2);
    EXPECT_EQ(record.suffix, QStringLiteral("円"));
    text = QStringLiteral("1,234.50円");
    EXPECT_EQ(FormatNumberCell(&record, &text, &format), 3);
    EXPECT_EQ(text, QStringLiteral("1234.50"));
    EXPECT_EQ(format, QStringLiteral("#,##0.00\"円\";-#,##0.00\"円\""));

    // The triangle stands only in the negative section, and the text's own triangle turns into a
    // minus.
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("△#,###")), 1);
    EXPECT_EQ(FormatFromDisplayFormat(record), QStringLiteral("#,##0;△#,##0"));
    text = QStringLiteral("△1,000");
    EXPECT_EQ(FormatNumberCell(&record, &text, &format), 2);
    EXPECT_EQ(text, QStringLiteral("-1000"));

    // A text that is no number after all is written as text.
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("#,###")), 1);
    text = QStringLiteral("未定");
    EXPECT_EQ(FormatNumberCell(&record, &text, &format), 1);
    EXPECT_EQ(format, QStringLiteral("@"));
}

// Covers a format that is refused with 0 and formats that parse but mean text. For the latter
// FormatFromDisplayFormat gives the marker STR, and the cell itself ends up with @, which keeps
// zeros such as those of 007.
TEST(Cells, DisplayFormatsThatAreTextOrRefused)
{
    EXCLUSING record;
    EXPECT_EQ(ParseDisplayFormat(&record, QStringLiteral("0123")), 0);
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("ZZZ.B")), 1);
    EXPECT_EQ(FormatFromDisplayFormat(record), QStringLiteral("STR"));
    QString text = QStringLiteral("007");
    QString format;
    EXPECT_EQ(FormatNumberCell(&record, &text, &format), 1);
    EXPECT_EQ(format, QStringLiteral("@"));
    // A prefix followed by digit places makes a code, not a number.
    ASSERT_EQ(ParseDisplayFormat(&record, QStringLiteral("No.###")), 1);
    EXPECT_EQ(record.textFlag, 1);
    // Without a record the guess decides; percent texts are stored divided.
    text = QStringLiteral("12.5%");
    EXPECT_EQ(FormatNumberCell(nullptr, &text, &format), 2);
    EXPECT_EQ(format, QStringLiteral("0.0%"));
    EXPECT_EQ(text, QStringLiteral("0.125"));
}

// The class is 0 for no number, 1 for a number without decimals and 2 for one with them. Leading
// spaces, a yen sign and a minus may come first, but a sign or spaces without digits are no
// number. IsNumericText also takes a minus at the end.
TEST(Cells, NumberTextClasses)
{
    EXPECT_EQ(ClassifyNumberText(QStringLiteral("1,234")), 1);
    EXPECT_EQ(ClassifyNumberText(QStringLiteral(" \\-12.5")), 2);
    EXPECT_EQ(ClassifyNumberText(QStringLiteral("1.2.3")), 0);
    EXPECT_EQ(ClassifyNumberText(QStringLiteral("-")), 0);
    EXPECT_EQ(ClassifyNumberText(QStringLiteral("   ")), 0);
    EXPECT_TRUE(IsNumericText(QStringLiteral("1,234.5 -")));
    EXPECT_FALSE(IsNumericText(QStringLiteral("12円")));
}

// Weight grows with pen width, but by line style: a solid pen has weight 2 at width 5 and 3 at
// width 6, while a dash-dot pen of width 8 still has 2. A dotted pen keeps its dots at width 3 and
// turns into dashes at 4.
TEST(SheetStyle, PensBrushesAndPageCodes)
{
    struct PenCase {
        int style, width, line, weight;
    } pens[] = {{PS_SOLID, 1, kContinuous, 1}, {PS_SOLID, 5, kContinuous, 2},
                {PS_SOLID, 6, kContinuous, 3}, {PS_DASH, 3, kDash, 1},
                {PS_DOT, 3, kDot, 1},          {PS_DOT, 4, kDash, 2},
                {PS_DASHDOT, 8, kDashDot, 2},  {0x10007, 1, kDash, 1}};
    for (const PenCase &c : pens) {
        LOGPEN pen;
        pen.lopnStyle = UINT(c.style);
        pen.lopnWidth.x = c.width;
        const BorderStyle b = BorderFromPen(pen);
        EXPECT_TRUE(b.draw);
        EXPECT_EQ(b.lineStyle, c.line) << c.style << " " << c.width;
        EXPECT_EQ(b.weight, c.weight) << c.style << " " << c.width;
    }
    LOGPEN none;
    none.lopnStyle = PS_NULL;
    EXPECT_FALSE(BorderFromPen(none).draw);

    // Hollow must stay apart from solid: -1 means no fill at all, 0 is the solid pattern.
    LOGBRUSH brush;
    brush.lbStyle = BS_HOLLOW;
    EXPECT_EQ(FillPatternFromBrush(brush), -1);
    brush.lbStyle = BS_HATCHED;
    brush.lbHatch = 3;
    EXPECT_EQ(FillPatternFromBrush(brush), 4);
    brush.lbStyle = BS_SOLID;
    EXPECT_EQ(FillPatternFromBrush(brush), 0);

    EXPECT_EQ(ConvertHeaderFooterCodes(QStringLiteral("&[ページ番号]/&[総ページ数]")),
              QStringLiteral("&P/&N"));
    EXPECT_EQ(PaperKindFromName(QStringLiteral("A3")), 0);
    EXPECT_EQ(PaperKindFromName(QStringLiteral("Letter")), 5);
    EXPECT_EQ(PaperKindFromName(QStringLiteral("はがき")), 1);
}

TEST(SheetStyle, MarginsAreReadInMillimetres)
{
    // 5 (0.5 cm) below a header is raised to 1 cm; unset margins take the defaults.
    const PageMargins m = MarginsInPoints(5, -0.1, -0.1, 10, 8, 0, true, false);
    EXPECT_EQ(m.top, 28);
    EXPECT_EQ(m.bottom, 17);  // 6 mm
    EXPECT_EQ(m.left, 12);    // 4.5 mm
    EXPECT_EQ(m.right, 28);   // 1 cm
    EXPECT_EQ(m.header, 22);  // 8 mm
    EXPECT_EQ(m.footer, 0);
    // Without a header text 0.5 cm stays 0.5 cm: 14 points.
    EXPECT_EQ(MarginsInPoints(5, 5, 5, 5, 0, 0, false, false).top, 14);
}

} // namespace
