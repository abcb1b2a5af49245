/*
 * Checks where text set in vertical columns breaks and where each character is drawn, on a fake
 * device that records its calls. The column table goes through LayoutVerticalText alone, while
 * most drawing tests hand a box to DrawVerticalTextBox and read the recorded positions back. Each
 * draw gets a device of its own, so the lists read from it hold that draw's calls only. The last
 * two tests take no device: they check the rewriting of characters into vertical forms and the
 * numeral test.
 */
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "faketextdevice.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

// Font height 20: pitch -19 down the column; full-width glyphs 20 wide, so C = 20.
QStringList columnsOf(const QString &text, int height, UINT flags, int address,
                      FakeTextDevice dev = FakeTextDevice())
{
    const VerticalLayout l = LayoutVerticalText(dev, text, height, flags, 0, 0, address);
    QStringList out;
    for (const TextColumn &c : l.columns)
        out.append(c.text(text));
    return out;
}

// `why` is both the failure message and the source of the test's name, so rows need texts that
// give different names: GoogleTest wants them unique within a suite.
struct ColumnCase {
    const char *why;
    const char16_t *text;
    int height;
    UINT flags;
    int address;
    QStringList columns;
};

class ColumnBreaking : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnBreaking, BreaksWhereExpected)
{
    const ColumnCase &c = GetParam();
    EXPECT_EQ(columnsOf(QString::fromUtf16(c.text), c.height, c.flags, c.address), c.columns)
        << c.why;
}

// Heights are best read in pitches of 19: 60 holds three characters, 95 five and 114 six. In
// address mode the columns after the first start a pitch lower and so hold one fewer. At 95, あ町
// breaks before the numerals, the next column has room for four of them, and 五六 goes to a third.
const ColumnCase kColumns[] = {
    {"no wrap bit: only line feeds break", u"あいうえお\nかき", 40, 0, 0,
     {u"あいうえお"_qs, u"かき"_qs}},
    {"word wrap breaks full-width text when the column is full", u"あいうえお", 60,
     DT_WORDBREAK, 0, {u"あいう"_qs, u"えお"_qs}},
    {"narrow characters take a whole pitch when upright", u"abcde", 60, kTextCharWrap, 0,
     {u"abc"_qs, u"de"_qs}},
    {"word wrap keeps half-width words and drops the blank", u"ab cd", 60, DT_WORDBREAK, 0,
     {u"ab"_qs, u"cd"_qs}},
    {"single line: the line feed is a character", u"あ\nい", 100, DT_SINGLELINE, 0,
     {u"あ\nい"_qs}},
    {"address: break after the latest marker", u"東京都港区芝公園四丁目", 114, DT_WORDBREAK, 1,
     {u"東京都港区"_qs, u"芝公園"_qs, u"四丁目"_qs}},
    {"address: a long numeral run in the lower half ends the column", u"あ一二三四いう", 114,
     DT_WORDBREAK, 1, {u"あ一二三四"_qs, u"いう"_qs}},
    {"address: a short numeral run after the marker moves down whole", u"あ町一二三四五六", 95,
     DT_WORDBREAK, 1, {u"あ町"_qs, u"一二三四"_qs, u"五六"_qs}},
    {"address: an ideographic space is a joint", u"大阪府　北区梅田", 114, DT_WORDBREAK, 1,
     {u"大阪府　北区"_qs, u"梅田"_qs}},
    {"address: a line feed ends the column", u"東京都\n港区", 200, DT_WORDBREAK, 1,
     {u"東京都"_qs, u"港区"_qs}},
    {"address without wrap bits: one column", u"東京都港区芝公園四丁目", 40, 0, 1,
     {u"東京都港区芝公園四丁目"_qs}},
};

std::string columnName(const ::testing::TestParamInfo<ColumnCase> &info)
{
    return testsupport::RowName(info.param.why);
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnBreaking, ::testing::ValuesIn(kColumns), columnName);

// The drawing tests measure down the page as negative y, so the bottom is -height;
// LayoutVerticalText is given the height as a positive number.
RECT box(int width, int height) { return RECT{0, 0, width, -height}; }

QList<int> xsOf(const FakeTextDevice &dev)
{
    QList<int> xs;
    for (const FakeCall &c : dev.texts())
        xs.append(c.x);
    return xs;
}

QList<int> ysOf(const FakeTextDevice &dev)
{
    QList<int> ys;
    for (const FakeCall &c : dev.texts())
        ys.append(c.y);
    return ys;
}

TEST(VerticalDraw, CentresEachCharacterInItsColumnRightToLeft)
{
    FakeTextDevice dev;
    RECT r = box(100, 100);
    DrawVerticalTextBox(dev, u"あa\nい"_qs, &r, 0, 0, 0, 0, 0);
    // Two columns of C = 20: the block starts at 20 * 2 * 11 / 10 = 44.
    EXPECT_EQ(dev.textStrings(), QStringList({u"あ"_qs, u"a"_qs, u"い"_qs}));
    // The first column's left edge is a cell in from the block's start, 44 - 20 = 24. The
    // half-width a is centred in that cell, 24 + (20 - 10) / 2 = 29, and the next column lies 20 *
    // 11 / 10 = 22 further left.
    EXPECT_EQ(xsOf(dev), QList<int>({24, 29, 2}));
    EXPECT_EQ(ysOf(dev), QList<int>({0, -19, 0}));
    EXPECT_EQ(dev.texts()[1].advances, QList<int>({10})) << "each character its own width";

    FakeTextDevice right;
    r = box(100, 100);
    DrawVerticalTextBox(right, u"あ\nい"_qs, &r, DT_RIGHT, 0, 0, 0, 0);
    // The first column touches the right side, 100 - 20 = 80; the second is 22 to its left.
    EXPECT_EQ(xsOf(right), QList<int>({80, 58}));
}

TEST(VerticalDraw, AlignsColumnsVertically)
{
    FakeTextDevice bottom;
    RECT r = box(100, 100);
    DrawVerticalTextBox(bottom, u"あい"_qs, &r, DT_BOTTOM, 0, 0, 0, 0);
    // Two characters take 2 * 19 = 38 of the 100, so the column starts 62 down.
    EXPECT_EQ(ysOf(bottom), QList<int>({-62, -81}));

    FakeTextDevice centre;
    r = box(100, 100);
    DrawVerticalTextBox(centre, u"あい"_qs, &r, DT_VCENTER, 0, 0, 0, 0);
    // Half of the 62 left over goes above the column.
    EXPECT_EQ(ysOf(centre), QList<int>({-31, -50}));
}

TEST(VerticalDraw, EvenSpacingCentresCharactersInEqualShares)
{
    FakeTextDevice dev;
    RECT r = box(100, 120);
    DrawVerticalTextBox(dev, u"あいう"_qs, &r, 0, 0, 0, 1, 0);
    // Each of the three gets 120 / 3 = 40, and a glyph 20 high has 10 clear above it in its share.
    EXPECT_EQ(ysOf(dev), QList<int>({-10, -50, -90}));
}

TEST(VerticalDraw, AddressModeIndentsLaterColumns)
{
    FakeTextDevice dev;
    RECT r = box(200, 114);
    DrawVerticalTextBox(dev, u"東京都港区芝公園"_qs, &r, DT_WORDBREAK, 0, 0, 0, 1);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 8);
    EXPECT_EQ(calls[0].y, 0);
    // Six characters would fit in 114, but the column ends after the marker 区, so the sixth call
    // opens the second column, one pitch down.
    EXPECT_EQ(calls[5].text, u"芝"_qs);
    EXPECT_EQ(calls[5].y, -19);
}

TEST(VerticalDraw, RotatedFontAdvancesByOwnWidth)
{
    FakeTextDevice dev;
    // Escapement counts tenths of a degree, so this is a quarter turn.
    dev.font.lfEscapement = 900;
    dev.callerFont = dev.font;
    const VerticalLayout l = LayoutVerticalText(dev, u"abあ"_qs, 100, 0, 2, 0, 0);
    EXPECT_TRUE(l.rotated);
    // On its side a character advances by its width plus the spacing of 2: 10 + 2 for a, 20 + 2
    // for あ, and 12 + 12 + 22 = 46 for the column.
    EXPECT_EQ(l.advance(0, 2), 12);
    EXPECT_EQ(l.advance(2, 2), 22);
    EXPECT_EQ(l.columnLength(0, 2), 46);
    EXPECT_EQ(l.columnWidth, 21);  // |P| = 20 + 2 - 1, no column spacing

    FakeTextDevice upright;
    const VerticalLayout u = LayoutVerticalText(upright, u"abあ"_qs, 100, 0, 2, 0, 0);
    // Upright, narrow and wide characters alike take the pitch, 19 + 2.
    EXPECT_EQ(u.advance(0, 2), 21);
    EXPECT_EQ(u.advance(2, 2), 21);
}

TEST(VerticalDraw, MeasuresBlockWidthAndLongestColumn)
{
    FakeTextDevice dev;
    RECT r = box(100, 100);
    DrawVerticalTextBox(dev, u"あいう\nえ"_qs, &r, DT_CALCRECT, 0, 3, 0, 0);
    // C = 20 + 3; two columns: 2C + C/5 - 3 = 46 + 4 - 3.
    EXPECT_EQ(r.left, 100 - 47);
    // The longest column, three characters of 19, sets the height.
    EXPECT_EQ(r.bottom, -57);
    EXPECT_TRUE(dev.texts().isEmpty());
}

TEST(VerticalDraw, ExcelGetsTheWholeTextMarkedVertical)
{
    FakeTextDevice dev;
    dev.mode = kOutputModeExcel;
    RECT r = box(100, 100);
    DrawVerticalTextBox(dev, u"あい"_qs, &r, DT_CENTER, 0, 0, 0, 0);
    ASSERT_EQ(dev.calls.size(), 1);
    EXPECT_EQ(dev.calls[0].what, u"whole"_qs);
    EXPECT_EQ(dev.calls[0].flags, DT_CENTER | kTextVerticalMark);
}

TEST(VerticalDraw, SurrogatePairsAndSelectorsAreDrawnWithTheirCharacter)
{
    FakeTextDevice dev;
    RECT r = box(100, 100);
    DrawVerticalTextBox(dev, u"𠮷葛\U000E0100あ"_qs, &r, 0, 0, 0, 0, 0);
    // One call for each visible character: a surrogate pair must not be split, and a variation
    // selector takes no pitch of its own.
    EXPECT_EQ(dev.textStrings(), QStringList({u"𠮷"_qs, u"葛\U000E0100"_qs, u"あ"_qs}));
    EXPECT_EQ(ysOf(dev), QList<int>({0, -19, -38}));
}

TEST(VerticalForms, Rewrites)
{
    EXPECT_EQ(ToVerticalFormsWithKanjiDigits(u"2-10"_qs), u"二｜一○"_qs);
    EXPECT_EQ(ToVerticalForms(u"（株）山田"_qs), u"㈱山田"_qs);
    // （有） shrinks to a single sign as （株） does, while other brackets turn into ∧ and ∨ one for
    // one.
    EXPECT_EQ(ToVerticalForms(u"（有）（注）"_qs), u"㈲∧注∨"_qs);
    EXPECT_EQ(ToVerticalForms(u"ラーメン_＜A＞"_qs), u"ラ｜メン|∧A∨"_qs);
    EXPECT_EQ(ToVerticalFormsWithKanjiDigits(u"ｶﾞ1"_qs), u"ガ一"_qs);
    // Long results are cut: 1200 digits come back as 999 characters.
    EXPECT_EQ(ToVerticalFormsWithKanjiDigits(QString(1200, QChar(u'1'))).size(), 999);
}

TEST(VerticalForms, KanjiNumerals)
{
    for (QChar c : u"○一二三四五六七八九"_qs)
        EXPECT_TRUE(IsKanjiNumeral(c, 0));
    EXPECT_FALSE(IsKanjiNumeral(u'十', 0));
    EXPECT_FALSE(IsKanjiNumeral(u'｜', 0));
    // ｜, which the rewriting above makes of a hyphen, counts as a numeral only when the second
    // argument asks for it.
    EXPECT_TRUE(IsKanjiNumeral(u'｜', 1));
}

} // namespace
