/*
 * Checks how a text is cut into lines, measured, placed and drawn, on a fake device that gives
 * fixed character widths and records what is drawn. LayoutTextBox turns text, width and flags into
 * lines plus one advance for each UTF-16 unit; DrawTextBox places those lines in a rectangle and
 * hands them to the device. The first tests compare both with numbers worked out by hand. The
 * parameterised tests at the end carry no expected numbers: they take one text by a short route
 * and by the general one and require the same result. In the boxes made by box(), y grows upward,
 * so a lower line has a smaller y.
 */
#include "engine/device/textlayout.h"
#include "engine/device/textlayoutwalk.h"
#include "faketextdevice.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Font height 20: half-width characters advance 10, full-width 20; line pitch -19.
constexpr UINT kWord = DT_WORDBREAK;

// The optional arguments are not in LayoutTextBox's order: kinsoku comes first here because the
// break table sets it, while LayoutTextBox takes it last. Only the line texts come back, so a
// wrong advance goes unnoticed here and needs a test of its own.
QStringList linesOf(FakeTextDevice &dev, const QString &text, int width, UINT flags,
                    int kinsoku = 0, int tags = 0, int charSpacing = 0)
{
    const TextBoxLayout layout =
        LayoutTextBox(dev, text, width, flags, tags, charSpacing, 0, kinsoku);
    QStringList lines;
    for (const TextLine &l : layout.lines)
        lines.append(l.text);
    return lines;
}

// One row of the break table. The text is read up to its terminating null, so a row cannot hold a
// null character, and width is in the fake device's units, where 55 holds five half-width
// characters.
struct BreakCase {
    const char *why;
    const char16_t *text;
    int width;
    UINT flags;
    int kinsoku;
    QStringList lines;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereExpected)
{
    const BreakCase &c = GetParam();
    FakeTextDevice dev;
    EXPECT_EQ(linesOf(dev, QString::fromUtf16(c.text), c.width, c.flags, c.kinsoku), c.lines)
        << c.why;
}

// Example for the rows: "abc def" in 55 reaches 50 with the "d", and the "e" would make 60, so the
// line goes back to the blank, drops it and starts again at "def". With kTextCharWrap the same
// text is cut right at the overflow, giving "abc d" and "ef".
const BreakCase kBreaks[] = {
    {"single line keeps the line feed as a character", u"AB\nCD", 20, DT_SINGLELINE, 0,
     {u"AB\nCD"_qs}},
    {"no wrap bit: a long line stays one line", u"abcdefghij", 30, 0, 0, {u"abcdefghij"_qs}},
    {"line feeds end lines", u"ab\ncd", 100, 0, 0, {u"ab"_qs, u"cd"_qs}},
    {"final line feed adds no empty line", u"ab\n", 100, 0, 0, {u"ab"_qs}},
    {"two line feeds then a character give three lines", u"\n\nA", 100, 0, 0,
     {u""_qs, u""_qs, u"A"_qs}},
    {"word wrap breaks at the blank and drops it", u"abc def", 55, kWord, 0,
     {u"abc"_qs, u"def"_qs}},
    {"word wrap without a blank breaks at the overflowing character", u"abcdefgh", 55, kWord, 0,
     {u"abcde"_qs, u"fgh"_qs}},
    {"an overflowing blank is dropped", u"abcde fg", 50, kWord, 0, {u"abcde"_qs, u"fg"_qs}},
    {"full-width text breaks before the character that does not fit", u"あいうえお", 50, kWord,
     0, {u"あい"_qs, u"うえ"_qs, u"お"_qs}},
    {"full-width text breaks anywhere, blanks or not", u"ab あいう", 70, kWord, 0,
     {u"ab あい"_qs, u"う"_qs}},
    {"a word after full-width text breaks after the full-width character", u"あいabcd", 60,
     kWord, 0, {u"あい"_qs, u"abcd"_qs}},
    {"character wrap breaks inside words", u"abc def", 55, kTextCharWrap, 0,
     {u"abc d"_qs, u"ef"_qs}},
    {"kinsoku: a full stop that does not fit hangs", u"あいう。え", 60, kWord, 1,
     {u"あいう。"_qs, u"え"_qs}},
    {"kinsoku: an opening bracket moves with the character after it", u"あい「う」", 60, kWord, 1,
     {u"あい"_qs, u"「う」"_qs}},
    {"kinsoku off: the full stop breaks like any character", u"あいう。え", 60, kWord, 0,
     {u"あいう"_qs, u"。え"_qs}},
    {"kinsoku off: the bracket stays at the line end", u"あい「う」", 60, kWord, 0,
     {u"あい「"_qs, u"う」"_qs}},
    {"kinsoku without a wrap bit still moves the bracket", u"あい「う」", 60, 0, 1,
     {u"あい"_qs, u"「う」"_qs}},
    {"kinsoku without a wrap bit: a half-width bracket starts the line", u"abc(d", 45, 0, 1,
     {u"abc"_qs, u"(d"_qs}},
    {"kinsoku on a single-line field keeps it whole", u"あい「う」", 60, DT_SINGLELINE, 1,
     {u"あい「う」"_qs}},
    {"kinsoku: a half-width bracket moves with the word", u"ab (cd", 55, kWord, 1,
     {u"ab"_qs, u"(cd"_qs}},
};

// GoogleTest takes only letters, digits and underscores in a test name and refuses duplicates, so
// the why texts of two rows must still differ once RowName has converted them.
std::string breakName(const ::testing::TestParamInfo<BreakCase> &info)
{
    return testsupport::RowName(info.param.why);
}

INSTANTIATE_TEST_SUITE_P(Table, LineBreaking, ::testing::ValuesIn(kBreaks), breakName);

// The line feed takes an advance of 10 like a half-width letter, which makes five entries for five
// units. The text is 50 wide in a box of 20 and still stays one line.
TEST(TextLayout, SingleLineMeasuresTheLineFeed)
{
    FakeTextDevice dev;
    const TextBoxLayout l = LayoutTextBox(dev, u"AB\nCD", 20, DT_SINGLELINE, 0, 0, 0, 0);
    ASSERT_EQ(l.lines.size(), 1);
    EXPECT_EQ(l.advances, QList<int>({10, 10, 10, 10, 10}));
}

// The text is 80 wide in a box of 60. After one step of 7 the remaining excess is 13, and 13 / 7
// gives 1 in whole numbers, which is no more than the steps already taken, so squeezing stops and
// the line still ends at 73.
TEST(TextLayout, HangingFullStopSqueezesAboutHalfTheExcess)
{
    FakeTextDevice dev;
    const TextBoxLayout l = LayoutTextBox(dev, u"あいう。", 60, kWord, 0, 0, 0, 1);
    ASSERT_EQ(l.lines.size(), 1);
    // excess 20 over 3 characters: step 7, one step taken from the full stop itself.
    EXPECT_EQ(l.advances, QList<int>({20, 20, 20, 13}));
}

// With n steps of 2 taken, the excess left is 20 - 2n and the walk goes on while n < 10 - n, so it
// ends at n = 5. The steps go to the last five characters, the hanging one included: 120 - 10 =
// 110.
TEST(TextLayout, HangingCompressionWalksBackOverSeveralCharacters)
{
    FakeTextDevice dev;
    // Ten half-width characters fill 100; "、" (20) overflows by 20: step 2, and
    // steps are taken while fewer than (remaining excess / step) were: five.
    const TextBoxLayout l = LayoutTextBox(dev, u"abcdefghij、", 100, kWord, 0, 0, 0, 1);
    ASSERT_EQ(l.lines.size(), 1);
    EXPECT_EQ(l.advances, QList<int>({10, 10, 10, 10, 10, 10, 8, 8, 8, 8, 18}));
    EXPECT_EQ(l.lineWidth(0), 110);
}

// With charset 0 the Latin "a" keeps the caller's font and its width of 10; the two Japanese
// characters are measured in the other font. Half-width katakana counts as Japanese here but still
// gets half the width.
TEST(TextLayout, AnsiFontMeasuresJapaneseInTheSubstitute)
{
    FakeTextDevice dev(20, 0);
    const TextBoxLayout l = LayoutTextBox(dev, u"漢ｶa", 100, 0, 0, 0, 0, 0);
    // Substitute height 20 - internal leading 2 = 18: "漢" 18, "ｶ" 9.
    EXPECT_EQ(l.advances, QList<int>({18, 9, 10}));
    EXPECT_TRUE(l.hasJapanese);
}

// The advances run parallel to the UTF-16 units of the text, not to the visible characters. A
// surrogate pair has its whole width on the first unit and 0 on the second, and a variation
// selector, itself a pair, has 0 on both; dropping the zeros would shift every later index.
TEST(TextLayout, VariationSelectorsAndSurrogatePairsTakeNoExtraRoom)
{
    FakeTextDevice dev;
    const TextBoxLayout ivs = LayoutTextBox(dev, u"葛\U000E0100x", 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(ivs.advances, QList<int>({20, 0, 0, 10}));
    const TextBoxLayout pair = LayoutTextBox(dev, u"𠮷a", 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(pair.advances, QList<int>({20, 0, 10}));
}

// With a spacing of 5, "a" takes 10 + 5 = 15 and the full-width character 20 + 2 * 5 = 30.
TEST(TextLayout, CharacterSpacingCountsTwiceForFullWidth)
{
    FakeTextDevice dev;
    const TextBoxLayout l = LayoutTextBox(dev, u"aあ", 100, 0, 0, 5, 0, 0);
    EXPECT_EQ(l.advances, QList<int>({15, 30}));
}

// Unlimited, the first text would give 1501 lines and the second 12000 advances. If either limit
// is raised beyond that, the input here has to grow with it.
TEST(TextLayout, LimitsLinesAndCharacters)
{
    FakeTextDevice dev;
    const TextBoxLayout many = LayoutTextBox(dev, QString(1500, QChar(u'\n')) + u"x"_qs, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(many.lines.size(), kMaxLayoutLines);
    const TextBoxLayout longText = LayoutTextBox(dev, QString(12000, QChar(u'a')), 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(longText.advances.size(), kMaxLayoutChars);
}

// ---- drawing and measuring through DrawTextBox ----

RECT box(int width, int height) { return RECT{0, 0, width, -height}; }

// DT_CALCRECT writes the result back into the rectangle and draws nothing: right becomes the width
// of "cde", the wider line, and bottom the block height, negative because y grows upward.
TEST(DrawTextBox, MeasuresWidestLineAndHeight)
{
    FakeTextDevice dev;
    QString text = u"ab\ncde"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, DT_CALCRECT, 0, 0, 0, 0, 0);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, -38);  // two lines of pitch 19
    EXPECT_TRUE(dev.texts().isEmpty());
}

// The spacing after the last character is not part of the measured width, and how much is taken
// off depends on that character. Both texts add up to 45; ending in a full-width character loses
// 10, ending in a half-width one loses 5.
TEST(DrawTextBox, MeasureTakesBackTheLastSpacing)
{
    FakeTextDevice dev;
    QString text = u"aあ"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, DT_CALCRECT, 0, 5, 0, 0, 0);
    EXPECT_EQ(r.right, 45 - 10);
    QString half = u"あa"_qs;
    // The first measurement has overwritten the rectangle, so the second starts from a fresh one.
    r = box(100, 100);
    DrawTextBox(dev, half, &r, DT_CALCRECT, 0, 5, 0, 0, 0);
    EXPECT_EQ(r.right, 45 - 5);
}

// Without any line the bottom is the line spacing itself, 7, with its sign unchanged, unlike the
// negative height of a measured block.
TEST(DrawTextBox, EmptyTextMeasuresToLineSpacing)
{
    FakeTextDevice dev;
    QString text;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, DT_CALCRECT, 0, 0, 7, 0, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 7);
}

// Only right is written for a single-line text; the caller's bottom of -100 stays, so the measured
// height cannot be read from the rectangle.
TEST(DrawTextBox, SingleLineMeasureLeavesBottomAlone)
{
    FakeTextDevice dev;
    QString text = u"abc"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, DT_CALCRECT | DT_SINGLELINE, 0, 0, 0, 0, 0);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, -100);
}

// The box of 55 breaks the text at its blank, and the second line lies one pitch lower. Each line
// gets its own advances, but the rectangle passed along is the caller's whole box, not the strip
// of that line. A measuringDepth of 0 at the end means that what the draw opened for measuring was
// closed again.
TEST(DrawTextBox, DrawsEachLineWithItsAdvances)
{
    FakeTextDevice dev;
    QString text = u"abc def"_qs;
    RECT r = box(55, 100);
    DrawTextBox(dev, text, &r, kWord, 0, 0, 0, 0, 0);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].text, u"abc"_qs);
    EXPECT_EQ(calls[0].advances, QList<int>({10, 10, 10}));
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[1].text, u"def"_qs);
    EXPECT_EQ(calls[1].y, -19);
    EXPECT_EQ(calls[1].rect, r);
    EXPECT_EQ(dev.measuringDepth, 0);
}

// A device that draws a text of its own while the first is drawn (as a
// device drawing texts through another layer would): each draw keeps its
// own lines.
class NestingTextDevice : public FakeTextDevice
{
public:
    // The outer line is recorded before the inner draw starts, which fixes the order the test
    // expects.
    void drawChars(int x, int y, const RECT &clip, QStringView text, const int *adv) override
    {
        FakeTextDevice::drawChars(x, y, clip, text, adv);
        if (nested)
            return;
        // Set before the inner draw, since that draw comes back into this method for each of its
        // lines and would otherwise nest without end.
        nested = true;
        QString inner = u"uvw xyz"_qs;
        RECT r = box(55, 100);
        DrawTextBox(*this, inner, &r, kWord, 0, 0, 0, 0, 0);
    }
    // Not reset after the inner draw, so a device nests once in its life and later draws on it are
    // plain.
    bool nested = false;
};

// "abc" is drawn first, and from within that call the inner text is laid out and drawn as "uvw"
// and "xyz"; only then does the outer draw go on to "def". If both draws shared one layout, the
// inner one would have replaced the lines the outer one still needs.
TEST(DrawTextBox, DrawInsideADrawKeepsEachLayout)
{
    NestingTextDevice dev;
    QString text = u"abc def"_qs;
    RECT r = box(55, 100);
    DrawTextBox(dev, text, &r, kWord, 0, 0, 0, 0, 0);
    QStringList drawn;
    for (const auto &call : dev.texts())
        drawn.append(call.text);
    EXPECT_EQ(drawn, (QStringList{u"abc"_qs, u"uvw"_qs, u"xyz"_qs, u"def"_qs}));
    // Nothing of a draw holds on to the caller's text once it returns.
    QString one = QString::fromLatin1("one line");  // its own data, not a literal's
    RECT wide = box(500, 100);
    DrawTextBox(dev, one, &wide, 0, 0, 0, 0, 0, 0);
    // isDetached is true only while no other QString shares the data, so a layout kept for reuse
    // that still held a copy of the text would make this fail.
    EXPECT_TRUE(one.isDetached());
}

// xs and ys hold one expected start point a line, in drawing order.
struct PlaceCase {
    const char *why;
    UINT flags;
    int charSpacing;
    QList<int> xs, ys;
};

// The lines are 20 and 40 wide, so centring gives (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30.
// With a spacing of 5 they are 30 and 60 wide, but the last 5 is left out: 100 - 25 = 75 and 100 -
// 55 = 45. The block is 2 * 19 = 38 high, which leaves 62 for the bottom and 31 for the middle.
TEST(DrawTextBox, PlacesLinesByAlignment)
{
    // Lines "ab" and "cdef" in a box 100 wide and 100 high.
    const PlaceCase cases[] = {
        {"top left", 0, 0, {0, 0}, {0, -19}},
        {"centre", DT_CENTER, 0, {40, 30}, {0, -19}},
        {"right", DT_RIGHT, 0, {80, 60}, {0, -19}},
        {"right with spacing ends the glyphs at the edge", DT_RIGHT, 5, {75, 45}, {0, -19}},
        {"bottom", DT_BOTTOM, 0, {0, 0}, {-62, -81}},
        {"vertical centre", DT_VCENTER, 0, {0, 0}, {-31, -50}},
        {"bottom wins over vertical centre", DT_BOTTOM | DT_VCENTER, 0, {0, 0}, {-62, -81}},
    };
    for (const PlaceCase &c : cases) {
        FakeTextDevice dev;
        QString text = u"ab\ncdef"_qs;
        RECT r = box(100, 100);
        DrawTextBox(dev, text, &r, c.flags, 0, c.charSpacing, 0, 0, 0);
        QList<int> xs, ys;
        for (const FakeCall &call : dev.texts()) {
            xs.append(call.x);
            ys.append(call.y);
        }
        EXPECT_EQ(xs, c.xs) << c.why;
        EXPECT_EQ(ys, c.ys) << c.why;
    }
}

// Three lines need 57 in a box of 40. Aligned to the bottom, the block would start 17 above the
// box; it is held at the top instead, and the last line, which runs past the bottom edge, is still
// drawn.
TEST(DrawTextBox, BlockTallerThanTheBoxStartsAtTheTop)
{
    FakeTextDevice dev;
    QString text = u"a\nb\nc"_qs;
    RECT r = box(100, 40);
    DrawTextBox(dev, text, &r, DT_BOTTOM, 0, 0, 0, 0, 0);
    QList<int> ys;
    for (const FakeCall &call : dev.texts())
        ys.append(call.y);
    EXPECT_EQ(ys, QList<int>({0, -19, -38}));
}

// Either side being zero is enough. The check covers calls of every kind, not only texts.
TEST(DrawTextBox, EmptyRectangleDrawsNothing)
{
    FakeTextDevice dev;
    QString text = u"abc"_qs;
    RECT r{0, 0, 0, -100};
    DrawTextBox(dev, text, &r, 0, 0, 0, 0, 0, 0);
    RECT flat{0, 0, 100, 0};
    DrawTextBox(dev, text, &flat, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(dev.calls.isEmpty());
}

// The line reaches one unit beyond the text on both sides: "ab" is 20 wide and is struck from -1
// to 21. It lies 10 below the top of its line, so the second one is at -19 - 10 = -29.
TEST(DrawTextBox, StrikeLineSpansEachLine)
{
    FakeTextDevice dev;
    QString text = u"ab\nc"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, 0, 0, 0, 0, 1, 0);
    const QList<FakeCall> lines = dev.callsOf(u"line"_qs);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].x, -1);
    EXPECT_EQ(lines[0].x2, 21);
    EXPECT_EQ(lines[0].y, -10);
    EXPECT_EQ(lines[1].x2, 11);
    EXPECT_EQ(lines[1].y, -29);
}

// In this mode the lines are not laid out one by one: the device gets a single call with the
// complete text and the flags. The tags are stripped in the caller's own string, so a caller that
// still needs them must keep a copy.
TEST(DrawTextBox, ExcelOutputGetsTheWholeTextWithoutTags)
{
    FakeTextDevice dev;
    dev.mode = kOutputModeExcel;
    QString text = u"a<b>c"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, kWord, 1, 0, 0, 0, 0);
    ASSERT_EQ(dev.calls.size(), 1);
    EXPECT_EQ(dev.calls[0].what, u"whole"_qs);
    EXPECT_EQ(dev.calls[0].text, u"ac"_qs);
    EXPECT_EQ(text, u"ac"_qs);
    EXPECT_EQ(dev.calls[0].flags, kWord);
}

// The device is told the alignment and spacing, and the text is drawn through the usual path as
// well.
TEST(DrawTextBox, HtmlOutputIsToldFlagsAndSpacing)
{
    FakeTextDevice dev;
    dev.mode = kOutputModeHtml;
    QString text = u"ab"_qs;
    RECT r = box(100, 100);
    DrawTextBox(dev, text, &r, DT_CENTER, 0, 3, 0, 0, 0);
    EXPECT_EQ(dev.htmlFlags, DT_CENTER);
    EXPECT_EQ(dev.htmlSpacing, 3);
    EXPECT_EQ(dev.texts().size(), 1);
}

// The line is split into runs wherever the font changes. "ab" takes 20, then the two Japanese
// characters take 18 each, so "c" starts at 20 + 36 = 56.
TEST(DrawTextBox, AnsiFontDrawsJapaneseRunsInTheSubstituteOnTheSameBaseline)
{
    FakeTextDevice dev(20, 0);
    QString text = u"ab漢字c"_qs;
    RECT r = box(200, 100);
    DrawTextBox(dev, text, &r, 0, 0, 0, 0, 0, 0);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].text, u"ab"_qs);
    EXPECT_EQ(calls[1].text, u"漢字"_qs);
    EXPECT_EQ(faceOf(calls[1].font), QString::fromUtf16(kJapaneseSubstituteFace));
    EXPECT_EQ(calls[1].font.lfHeight, 18);
    EXPECT_EQ(calls[1].x, 20);
    // Ascent 16 against the substitute's 14: the run is lowered by 2.
    EXPECT_EQ(calls[1].y, -2);
    EXPECT_EQ(calls[2].text, u"c"_qs);
    EXPECT_EQ(calls[2].x, 56);
    EXPECT_TRUE(SameFont(calls[2].font, dev.callerFont));
    EXPECT_TRUE(SameFont(dev.font, dev.callerFont)) << "the caller's font is selected again";
}

// The last argument picks the position: 0 the middle, 1 the bottom, 2 the top. One line of 19
// leaves 81 of the 100, so the bottom gives -81 and the middle -40, the half cut to a whole
// number.
TEST(TextBlockTop, PlacesTheMeasuredBlock)
{
    FakeTextDevice dev;
    // One line, pitch 19, in a box from 0 down to -100.
    EXPECT_EQ(GetTextBlockTop(dev, 0, 0, 100, -100, u"ab"_qs, 0, 0), -40);
    EXPECT_EQ(GetTextBlockTop(dev, 0, 0, 100, -100, u"ab"_qs, 0, 1), -81);
    EXPECT_EQ(GetTextBlockTop(dev, 0, 0, 100, -100, u"ab"_qs, 0, 2), 0);
    // Three lines need 57 in a box of 30, so the three positions all fall back to the top edge.
    for (int valign : {0, 1, 2})
        EXPECT_EQ(GetTextBlockTop(dev, 0, 0, 100, -30, u"a\nb\nc"_qs, 0, valign), 0);
}

// The second argument selects a set and is not the on/off kinsoku argument of the layout. Set 1
// holds characters such as the full stop, which hangs rather than starts a line; set 0 holds
// characters such as the opening bracket, which moves on rather than ends one.
TEST(Kinsoku, SetsHoldTheStoredCharacters)
{
    EXPECT_TRUE(IsKinsokuChar(u'。', 1));
    EXPECT_TRUE(IsKinsokuChar(u'ﾟ', 1));
    EXPECT_TRUE(IsKinsokuChar(u'\\', 0)) << "the reverse solidus shows as a yen sign";
    EXPECT_TRUE(IsKinsokuChar(u'「', 0));
    EXPECT_FALSE(IsKinsokuChar(u'「', 1));
    EXPECT_FALSE(IsKinsokuChar(u'あ', 1));
    EXPECT_EQ(std::u16string_view(u"!%),.:;?]}￠°’”‰′″℃、。々〉》」』】〕゛゜ゝゞ・ヽヾ！％），．：；？］｝｡｣､･ﾞﾟ￠").size(), 51u);
}

TEST(Charsets, FarEastAndChoice)
{
    // 0x180 has 128 in its low byte and is expected to count like 128.
    for (int cs : {128, 129, 134, 136, 222, 0x180})
        EXPECT_TRUE(IsFarEastCharset(cs)) << cs;
    for (int cs : {0, 1, 2, 238})
        EXPECT_FALSE(IsFarEastCharset(cs)) << cs;

    EXPECT_EQ(ChooseFontCharset(u"ＭＳ 明朝"_qs, {128, 0, 238}), 128);
    EXPECT_EQ(ChooseFontCharset(u"SimSun"_qs, {0, 134}), 134);
    // A known Chinese face name decides even when the list does not offer its charset.
    EXPECT_EQ(ChooseFontCharset(u"SimSun"_qs, {0}), 134);
    EXPECT_EQ(ChooseFontCharset(u"@SimHEI"_qs, {0}), 134) << "equal ignoring case";
    // A listed 128 goes before the charset that belongs to the name.
    EXPECT_EQ(ChooseFontCharset(u"SimSun"_qs, {128, 134}), 128);
    // The order of the list matters: the same three charsets give 136 here and 1 in the next line,
    // where 136 stands last and is passed over.
    EXPECT_EQ(ChooseFontCharset(u"PMingLiu"_qs, {0, 136, 1}), 136);
    EXPECT_EQ(ChooseFontCharset(u"PMingLiu"_qs, {0, 1, 136}), 1) << "the last set does not count";
    EXPECT_EQ(ChooseFontCharset(u"Arial"_qs, {0, 238, 204}), 238);
    EXPECT_EQ(ChooseFontCharset(u"Arial"_qs, {0}), 0);
    // A single 0 stays 0, but two entries of 0 give 1, a charset that is not in the list at all.
    EXPECT_EQ(ChooseFontCharset(u"Arial"_qs, {0, 0}), 1);
    EXPECT_EQ(ChooseFontCharset(u"Arial"_qs, {}), 0);
}

TEST(Charsets, InstalledFaces)
{
    EXPECT_EQ(GetFontCharset(u"ＭＳ 明朝"_qs), 128);
    EXPECT_EQ(GetFontCharset(u"IPAexGothic"_qs), 128);
    // An unknown face gives 0, the same value ChooseFontCharset returns for an empty list.
    EXPECT_EQ(GetFontCharset(u"No Such Face Installed"_qs), 0);
}

} // namespace

namespace {

// One-line texts take a short way around the line-breaking walk: the layout
// must be the walk's in every field.
struct OneLineCase {
    const char *why;
    const char16_t *text;
    UINT flags;
    int charSpacing;
    int kinsoku;
    BYTE charset;
    int height;
};

class OneLineLayout : public ::testing::TestWithParam<OneLineCase> {};

// A device that keeps widths as the drawing device does: every other code
// known, the rest measured when asked, so a line reads both.
class KnowingTextDevice : public FakeTextDevice
{
public:
    using FakeTextDevice::FakeTextDevice;
    // Kept as the device keeps them: width + 1, 0 where not measured.
    const CodeTable<int>::Items *knownCharWidths(const LOGFONT &lf) override
    {
        // Odd codes are stored and even ones stay 0, so in "ab" the "a" (0x61) is read from the
        // table and the "b" (0x62) is asked for. The counter must be wider than 16 bits: a
        // char16_t would wrap after 0xFFFF and the loop would not end.
        for (char32_t c = 1; c < 0x10000; c += 2)
            if (!QChar::isSurrogate(c)) {
                const char16_t unit = char16_t(c);
                // The added 1 lets a character of width 0 be told apart from one not yet measured;
                // a width of 10 is stored as 11.
                m_known.slot(unit) = FakeTextDevice::charWidth(lf, QStringView(&unit, 1)) + 1;
            }
        return &m_known.items();
    }

private:
    // A member because knownCharWidths returns a pointer into it, which has to outlive that call.
    CodeTable<int> m_known;
};

// Each route gets a device of its own, so nothing measured by one can help the other. The
// comparison covers the whole layout, not just the texts, because drawing also depends on fields
// such as the overhang and the first advance of a line.
TEST_P(OneLineLayout, EqualsTheWalk)
{
    const OneLineCase &c = GetParam();
    FakeTextDevice fast(c.height, c.charset), walk(c.height, c.charset);
    // A height of 33 doubles as the switch for italic, so a row using it tests an italic font.
    fast.font.lfItalic = walk.font.lfItalic = c.height == 33 ? 1 : 0;
    const QString text = QString::fromUtf16(c.text);
    const TextBoxLayout a = LayoutTextBox(fast, text, 40, c.flags, 0, c.charSpacing, 3, c.kinsoku);
    const TextBoxLayout b =
        LayoutTextBoxByWalk(walk, text, 40, c.flags, 0, c.charSpacing, 3, c.kinsoku);
    EXPECT_EQ(a.valid, b.valid) << c.why;
    EXPECT_EQ(a.lineHeight, b.lineHeight) << c.why;
    EXPECT_EQ(a.italicOverhang, b.italicOverhang) << c.why;
    EXPECT_EQ(a.finalHeight, b.finalHeight) << c.why;
    EXPECT_EQ(a.hasJapanese, b.hasJapanese) << c.why;
    EXPECT_EQ(a.lastCharType, b.lastCharType) << c.why;
    EXPECT_EQ(a.backgroundOpen, b.backgroundOpen) << c.why;
    EXPECT_EQ(a.advances, b.advances) << c.why;
    // Has to stop the test on a mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(a.lines.size(), b.lines.size()) << c.why;
    for (qsizetype i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].text, b.lines[i].text) << c.why;
        EXPECT_EQ(a.lines[i].firstAdvance, b.lines[i].firstAdvance) << c.why;
        EXPECT_EQ(a.lines[i].subscriptDrop, b.lines[i].subscriptDrop) << c.why;
        EXPECT_EQ(a.lines[i].extraHeight, b.lines[i].extraHeight) << c.why;
        EXPECT_EQ(a.lines[i].runs.size(), b.lines[i].runs.size()) << c.why;
    }
    // With widths known on the device the line reads them instead of asking.
    KnowingTextDevice knowing(c.height, c.charset);
    // The constructor takes only height and charset, so the italic flag has to be copied or the
    // two layouts would differ for that reason alone.
    knowing.font.lfItalic = fast.font.lfItalic;
    knowing.mode = fast.mode;
    const TextBoxLayout k =
        LayoutTextBox(knowing, text, 40, c.flags, 0, c.charSpacing, 3, c.kinsoku);
    EXPECT_EQ(k.advances, b.advances) << c.why;
    EXPECT_EQ(k.hasJapanese, b.hasJapanese) << c.why;
    EXPECT_EQ(k.lastCharType, b.lastCharType) << c.why;
    ASSERT_EQ(k.lines.size(), b.lines.size()) << c.why;
    // DrawTextBox places and draws from the layout alone.
}

// No row sets a wrap bit, so a text far wider than the 40 of the box, such as the first with 15 *
// 10 = 150, is not wrapped for its width.
const OneLineCase kOneLine[] = {
    {"plain half-width, longer than the box", u"A-000123 abcdef", 0, 0, 0, 128, 20},
    {"Japanese item name", u"ボールペン（黒）", DT_SINGLELINE | DT_VCENTER, 0, 0, 128, 20},
    {"right-aligned amount", u"1,234,567", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, 0, 0, 128,
     20},
    {"centred heading", u"品番", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0, 128, 20},
    {"a line feed kept by a single-line field", u"AB\nCD", DT_SINGLELINE, 0, 0, 128, 20},
    {"half-width katakana", u"ｶﾀｶﾅ abc", 0, 0, 0, 128, 20},
    {"character spacing on mixed widths", u"aあbい", DT_SINGLELINE, 3, 0, 128, 20},
    {"kinsoku without wrapping", u"あい「う」。", 0, 0, 1, 128, 20},
    {"surrogate pair and variation selector", u"𠮷葛\U000E0100x", 0, 0, 0, 128, 20},
    {"ANSI font measures Japanese in the substitute", u"漢ｶa", DT_SINGLELINE, 0, 0, 0, 20},
    {"Thai charset", u"\u0E01\u0E33\u0E31a", 0, 0, 0, 222, 20},
    {"blanks only", u"   ", DT_SINGLELINE, 0, 0, 128, 20},
    {"empty text", u"", DT_SINGLELINE, 0, 0, 128, 20},
    {"negative height", u"abc あ", DT_SINGLELINE, 0, 0, 128, -24},
    {"italic font", u"abc", DT_SINGLELINE, 0, 0, 128, 33},
    {"tag-like text without tags on", u"<b>x</b>", DT_SINGLELINE, 0, 0, 128, 20},
    {"a European charset measures Japanese in the substitute", u"aあ b", DT_SINGLELINE, 2, 0,
     238, 20},
    {"Chinese charset with spacing", u"汉字 ab", DT_SINGLELINE, 4, 0, 134, 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, OneLineLayout, ::testing::ValuesIn(kOneLine),
                         [](const ::testing::TestParamInfo<OneLineCase> &info) {
                             return testsupport::RowName(info.param.why);
                         });

// A line whose every width the device knows is laid out and placed in one
// pass: it must land where the layout would put it, with the same advances,
// and measure nothing.
class AllKnowingTextDevice : public FakeTextDevice
{
public:
    using FakeTextDevice::FakeTextDevice;
    const CodeTable<int>::Items *knownCharWidths(const LOGFONT &lf) override
    {
        for (char32_t c = 1; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c)) {
                const char16_t unit = char16_t(c);
                m_known.slot(unit) = FakeTextDevice::charWidth(lf, QStringView(&unit, 1)) + 1;
            }
        // Filling the table goes through charWidth, which counts as measuring. Clearing the count
        // afterwards leaves only what the draw itself asks for.
        measured = 0;
        return &m_known.items();
    }

private:
    CodeTable<int> m_known;
};

// The rectangle is given in full instead of through box(), so rows can have a bottom on either
// side of the top.
struct PlacedLineCase {
    const char *why;
    const char16_t *text;
    UINT flags;
    int height;
    int lineSpacing;
    RECT rect;
    BYTE italic;
};

class KnownLinePlacement : public ::testing::TestWithParam<PlacedLineCase> {};

// Both devices draw the same line and their recorded calls are compared one by one. Strings and
// rectangles are separate for each draw because DrawTextBox may write to both.
TEST_P(KnownLinePlacement, LandsWhereTheLayoutPutsIt)
{
    const PlacedLineCase &c = GetParam();
    FakeTextDevice walk(c.height);
    AllKnowingTextDevice known(c.height);
    walk.font.lfItalic = known.font.lfItalic = c.italic;
    QString a = QString::fromUtf16(c.text), b = a;
    RECT ra = c.rect, rb = c.rect;
    DrawTextBox(walk, a, &ra, c.flags, 0, 0, c.lineSpacing, 0, 0);
    DrawTextBox(known, b, &rb, c.flags, 0, 0, c.lineSpacing, 0, 0);
    // A surrogate pair is measured whole: that line takes the general way.
    const bool pairs = std::any_of(a.cbegin(), a.cend(), [](QChar ch) { return ch.isSurrogate(); });
    // Works in both directions: a line without surrogates must measure nothing, and one with a
    // pair must measure something, so the pair row also fails if it slips into the short way.
    EXPECT_EQ(known.measured == 0, !pairs) << c.why;
    ASSERT_EQ(walk.calls.size(), known.calls.size()) << c.why;
    for (qsizetype i = 0; i < walk.calls.size(); ++i) {
        const FakeCall &w = walk.calls[i], &k = known.calls[i];
        EXPECT_EQ(w.what, k.what) << c.why;
        EXPECT_EQ(w.x, k.x) << c.why;
        EXPECT_EQ(w.y, k.y) << c.why;
        EXPECT_EQ(w.text, k.text) << c.why;
        EXPECT_EQ(w.advances, k.advances) << c.why;
    }
}

// The rows aim at the edges of placement: a box 10 high for a line of pitch 19, a centred text of
// 290 in a box of 50, and a line without DT_SINGLELINE that is still one line because it has
// neither a line feed nor a wrap bit.
const PlacedLineCase kPlacedLines[] = {
    {"left, top", u"A-000123", DT_SINGLELINE, 20, 0, {0, 0, 300, 60}, 0},
    {"centred, middle", u"品番", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20, 0, {0, 0, 300, 60},
     0},
    {"right, middle, italic", u"1,234,567", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, 20, 0,
     {0, 0, 300, 60}, 1},
    {"bottom with line spacing", u"ボールペン（黒）", DT_SINGLELINE | DT_BOTTOM, 20, 4,
     {0, 0, 300, 60}, 0},
    {"middle of a box lower than the line", u"abc", DT_SINGLELINE | DT_VCENTER, 20, 0,
     {0, 0, 300, 10}, 0},
    {"bottom of a box lower than the line", u"abc", DT_SINGLELINE | DT_BOTTOM, 20, 0,
     {0, 0, 300, 10}, 0},
    {"y growing downward", u"あいう", DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 20, 2,
     {10, 0, 400, -50}, 0},
    {"negative height", u"abc あ", DT_SINGLELINE | DT_CENTER, -24, 0, {0, 0, 200, 40}, 0},
    {"wider than the box", u"ノート A4 方眼 ノート A4 方眼", DT_SINGLELINE | DT_CENTER, 20, 0,
     {0, 0, 50, 40}, 0},
    {"a line feed kept by a single line", u"AB\nCD", DT_SINGLELINE, 20, 0, {0, 0, 300, 60}, 0},
    {"no line feed, not single-line", u"ABCD", DT_VCENTER, 20, 0, {0, 0, 300, 60}, 0},
    {"blanks only", u"   ", DT_SINGLELINE, 20, 0, {0, 0, 300, 60}, 0},
    {"surrogate pair", u"𠮷野家", DT_SINGLELINE, 20, 0, {0, 0, 300, 60}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, KnownLinePlacement, ::testing::ValuesIn(kPlacedLines),
                         [](const ::testing::TestParamInfo<PlacedLineCase> &info) {
                             return testsupport::RowName(info.param.why);
                         });

} // namespace
