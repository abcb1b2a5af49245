/*
 * Checks the rich text tags at four levels: parsing one tag into a run, drawing tagged text,
 * stripping tags and the stack of saved fonts. The drawing tests run DrawTextBox on a fake device
 * that records its calls, then compare the text pieces, fonts and positions in order. Their
 * numbers follow from the device's font of height 20, in which a Latin letter is 10 wide and lines
 * are 19 apart. Y grows upwards, so lower lines have more negative values.
 */
#include "engine/device/richtext.h"
#include "engine/device/textlayout.h"
#include "faketextdevice.h"

#include <gtest/gtest.h>

namespace {

// The bottom is negative because y decreases down the page: box(200, 100) is {0, 0, 200, -100}.
RECT box(int width, int height) { return RECT{0, 0, width, -height}; }

// Returns the device itself, so the caller can read the recorded calls and the state left after
// drawing. The default width of 200 holds 20 Latin letters, so short samples do not wrap.
FakeTextDevice drawn(const QString &source, int width = 200, UINT flags = 0, int strike = 0)
{
    FakeTextDevice dev;
    QString text = source;
    RECT r = box(width, 100);
    DrawTextBox(dev, text, &r, flags, 1, 0, 0, strike, 0);
    return dev;
}

// Parses the tag at the start of the text but passes 3 as the line position, so a test can tell
// the position stored in a run from the index in the source. Zero characters used would mean that
// no tag was recognised.
QList<ATTRI> runsOf(const QString &text)
{
    TagLayoutState state(makeFont(20));
    QList<ATTRI> runs;
    qsizetype used = ParseRichTextTag(text, 0, 3, state, runs);
    EXPECT_GT(used, 0) << text.toStdString();
    return runs;
}

// The style values are bits: 1 for b, 2 for i, 4 for u and 8 for s. A script run holds 0 for sup
// and 1 for sub. Tag and attribute names ignore case and allow spaces around the equals sign, but
// colour digits must be lower case: FF0000 gives 0.
TEST(RichTextParse, RecordsRunsAtTheLinePosition)
{
    struct Case {
        const char16_t *tag;
        int close;
        WORD kind;
        int value;
        COLORREF color;
        const char16_t *face;
    };
    const Case cases[] = {
        {u"<b>", 0, kRunStyle, 1, 0, u""},
        {u"<I>", 0, kRunStyle, 2, 0, u""},
        {u"<u>", 0, kRunStyle, 4, 0, u""},
        {u"<S>", 0, kRunStyle, 8, 0, u""},
        {u"</b>", 1, kRunStyle, 1, 0, u""},
        {u"</s>", 1, kRunStyle, 8, 0, u""},
        {u"<sup>", 0, kRunScript, 0, 0, u""},
        {u"<SUB>", 0, kRunScript, 1, 0, u""},
        {u"</Sub>", 1, kRunScript, 1, 0, u""},
        {u"<Font Size=12>", 0, kRunSize, 12, 0, u""},
        {u"<font size = 9 >", 0, kRunSize, 9, 0, u""},
        {u"</Font Size>", 1, kRunSize, 0, 0, u""},
        {u"<Font Color=ff0000>", 0, kRunTextColor, 0, RGB(255, 0, 0), u""},
        {u"<Font Color=FF0000>", 0, kRunTextColor, 0, 0, u""},
        {u"<Font Color=12ab34>", 0, kRunTextColor, 0, RGB(0x12, 0xab, 0x34), u""},
        {u"<Font BackGround=00ff00>", 0, kRunBackground, 0, RGB(0, 255, 0), u""},
        {u"</Font BackGround>", 1, kRunBackground, 0, 0, u""},
        {u"<Font Face = \"ＭＳ 明朝\" >", 0, kRunFace, 0, 0, u"ＭＳ 明朝"},
        {u"</Font>", 1, kRunFontClose, 0, 0, u""},
    };
    for (const Case &c : cases) {
        const QList<ATTRI> runs = runsOf(QString::fromUtf16(c.tag) + u"x"_qs);
        ASSERT_EQ(runs.size(), 1) << QString::fromUtf16(c.tag).toStdString();
        const ATTRI &r = runs.first();
        EXPECT_EQ(r.nPos, 3);
        EXPECT_EQ(r.nClose, c.close) << QString::fromUtf16(c.tag).toStdString();
        EXPECT_EQ(r.wKind, c.kind) << QString::fromUtf16(c.tag).toStdString();
        EXPECT_EQ(r.nValue, c.value) << QString::fromUtf16(c.tag).toStdString();
        EXPECT_EQ(r.crColor, c.color) << QString::fromUtf16(c.tag).toStdString();
        EXPECT_EQ(r.szFace, QString::fromUtf16(c.face)) << QString::fromUtf16(c.tag).toStdString();
    }
}

// The return value is how far the caller has to advance. "<Font Size=12>" is 14 characters counted
// from index 2, and 0 means that the character is ordinary text. A tag without its closing bracket
// uses up the rest, here all 18 characters.
TEST(RichTextParse, ConsumesExactlyTheTag)
{
    TagLayoutState state(makeFont(20));
    QList<ATTRI> runs;
    const QString text = u"ab<Font Size=12>cd"_qs;
    EXPECT_EQ(ParseRichTextTag(text, 2, 2, state, runs), 14);
    EXPECT_EQ(ParseRichTextTag(text, 0, 0, state, runs), 0) << "no tag at a plain character";
    const QString open = u"<Font Color=ff0000"_qs;
    EXPECT_EQ(ParseRichTextTag(open, 0, 0, state, runs), open.size()) << "runs to the end";
}

// The whole source comes back as a single piece, brackets included, so a tag that is not
// recognised is neither dropped nor split. "<Bold>" shows that a known letter at the start is not
// enough.
TEST(RichTextParse, UnknownFormsAreOrdinaryText)
{
    for (const char16_t *t : {u"<x>a", u"<Font Color ff>a", u"</Q>a", u"<Font>a", u"<Bold>a"}) {
        FakeTextDevice dev = drawn(QString::fromUtf16(t));
        EXPECT_EQ(dev.textStrings(), QStringList({QString::fromUtf16(t)}));
    }
}

// A face name that is too long still makes a run, holding its first kMaxTagFaceLength characters.
TEST(RichTextParse, LongFaceIsCut)
{
    const QString face(40, QChar(u'F'));
    const QList<ATTRI> runs = runsOf(u"<Font Face="_qs + face + u">x"_qs);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().szFace, QString(kMaxTagFaceLength, QChar(u'F')));
}

TEST(RichTextDraw, StyleTagsDrawInTheStyledFontWithRegularAdvances)
{
    FakeTextDevice dev = drawn(u"a<b>bc</B>d"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].text, u"bc"_qs);
    // The weight is combined bit by bit and not replaced, which gives 956 instead of 700.
    EXPECT_EQ(calls[1].font.lfWeight, 956);  // 400 | 700
    EXPECT_EQ(calls[1].advances, QList<int>({10, 10})) << "laid out with the regular font";
    // The advances stay those of the regular font, so bold text takes no extra room: "bc" starts
    // at 10 and "d" at 10 + 2 * 10 = 30.
    EXPECT_EQ(calls[1].x, 10);
    EXPECT_EQ(calls[2].font.lfWeight, 400);
    EXPECT_EQ(calls[2].x, 30);
    EXPECT_TRUE(SameFont(dev.font, dev.callerFont));
}

TEST(RichTextDraw, ColourValuesAreLowerCaseHex)
{
    FakeTextDevice upper = drawn(u"<Font Color=FF0000>a"_qs);
    FakeTextDevice lower = drawn(u"<Font Color=ff0000>a"_qs);
    // Returns -1 when no colour was set, which keeps that case apart from black, whose value is 0.
    auto firstColor = [](const FakeTextDevice &d) {
        for (const FakeCall &c : d.calls) {
            if (c.what == u"color"_qs)
                return c.value;
        }
        return -1;
    };
    EXPECT_EQ(firstColor(upper), 0);
    EXPECT_EQ(firstColor(lower), int(RGB(255, 0, 0)));
}

TEST(RichTextDraw, OpenColourAndBackgroundDoNotLeakPastTheCall)
{
    FakeTextDevice dev;
    // An unusual colour is set beforehand, so that restoring it cannot be confused with resetting
    // to black. The text leaves two colours and a background open, and the draw call has to undo
    // them all by itself.
    dev.textColor = RGB(1, 2, 3);
    QString text = u"<Font Color=ff0000><Font Color=0000ff>a<Font BackGround=00ff00>b"_qs;
    RECT r = box(200, 100);
    DrawTextBox(dev, text, &r, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(dev.textColor, RGB(1, 2, 3));
    EXPECT_EQ(dev.bkMode, 1);
    EXPECT_EQ(dev.bkColor, COLORREF(0xFFFFFF));
}

// The first close goes back to the colour in force before the tag, 0 here. The second finds
// nothing open and makes no colour call, so only two are recorded.
TEST(RichTextDraw, ClosedColourRestoresThePrevious)
{
    FakeTextDevice dev = drawn(u"<Font Color=ff0000>a</Font Color>b</Font Color>c"_qs);
    QList<int> colors;
    for (const FakeCall &c : dev.calls) {
        if (c.what == u"color"_qs)
            colors.append(c.value);
    }
    EXPECT_EQ(colors, QList<int>({int(RGB(255, 0, 0)), 0})) << "an extra close changes nothing";
}

TEST(RichTextDraw, FaceTagSelectsTheFace)
{
    FakeTextDevice dev = drawn(u"a<Font Face = \"ＭＳ 明朝\" >b</Font Face>c"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(faceOf(calls[1].font), u"ＭＳ 明朝"_qs);
    EXPECT_EQ(faceOf(calls[2].font), u"ＭＳ ゴシック"_qs);
}

// Each opening tag saves the font in force before it: <B> saves the regular one, the size tag the
// bold one. Closing a kind selects the font its entry saved, even when that entry is not the
// newest.
TEST(RichTextDraw, TagsNestByKindNotByPosition)
{
    FakeTextDevice dev = drawn(u"<B><Font Size=10>a</B>b</Font>c"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].font.lfWeight, 956);
    // Points become tenths of a millimetre: 10 * 254 / 72 is 35.3, rounded to 35.
    EXPECT_EQ(calls[0].font.lfHeight, 35);  // 10 pt
    EXPECT_EQ(calls[1].font.lfWeight, 400) << "</B> selects the font saved before <B>";
    EXPECT_EQ(calls[1].font.lfHeight, 20);
    EXPECT_EQ(calls[2].font.lfWeight, 956) << "the size entry brings the bold font back";
    EXPECT_EQ(calls[2].font.lfHeight, 20);
}

// </Font> carries no kind, so the first one ends the <Sup> and returns to height 35; the second
// ends the size tag and returns to 20.
TEST(RichTextDraw, FontCloseEndsTheNewestSizeFaceOrScript)
{
    FakeTextDevice dev = drawn(u"<Font Size=10><Sup>a</Font>b</Font>c"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].font.lfHeight, 21);  // 3/5 of 35
    EXPECT_EQ(calls[1].font.lfHeight, 35);
    EXPECT_EQ(calls[2].font.lfHeight, 20);
}

TEST(RichTextDraw, SuperscriptRaisesRunAndLine)
{
    FakeTextDevice dev = drawn(u"a<Sup>b</Sup>c"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].y, -2) << "the line is lowered by a tenth of the height";
    EXPECT_EQ(calls[1].y, 0) << "the run is raised by a tenth of the height";
    // Script text is 3/5 of the current height, 12 for 20, and its letter is half of that wide, 6.
    EXPECT_EQ(calls[1].font.lfHeight, 12);
    EXPECT_EQ(calls[1].advances, QList<int>({6})) << "measured in the small font";
    EXPECT_EQ(calls[2].y, -2);

    FakeTextDevice measure;
    QString text = u"a<Sup>b</Sup>c"_qs;
    RECT r = box(200, 100);
    DrawTextBox(measure, text, &r, DT_CALCRECT, 1, 0, 0, 0, 0);
    // With DT_CALCRECT the rectangle receives the measured size: 19 for the line plus 2 for the
    // raised run, and 10 + 6 + 10 = 26 across.
    EXPECT_EQ(r.bottom, -21);
    EXPECT_EQ(r.right, 26);
}

TEST(RichTextDraw, SubscriptDropsHalfAFontHeight)
{
    FakeTextDevice dev = drawn(u"a<Sub>b</Sub>"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[1].y, -10);

    // Bottom-aligned, the last line's subscript drop lifts the block.
    FakeTextDevice bottom = drawn(u"a<Sub>b</Sub>"_qs, 200, DT_BOTTOM);
    // Counted up from the bottom edge at -100: 19 for the line and 2 for the drop put the text at
    // -79.
    EXPECT_EQ(bottom.texts()[0].y, -100 + 2 + 19);
}

TEST(RichTextDraw, SizeTagLowersTheLineAndRaisesTheRun)
{
    FakeTextDevice dev = drawn(u"<Font Size=10>a</Font>b"_qs);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].font.lfHeight, 35);
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[0].advances, QList<int>({17}));
    // The line makes room for the taller run, so the normal text starts 35 - 20 = 15 lower. The
    // tall letter advances 35 / 2, cut to 17.
    EXPECT_EQ(calls[1].y, -15);
    EXPECT_EQ(calls[1].x, 17);
}

// The extra height is not reset at the wrap: the second line has only normal text but keeps the 51
// that the first one needed. 20 points are 70.6, rounded to 71.
TEST(RichTextDraw, WrappedLinesKeepTheLargerExtraHeight)
{
    FakeTextDevice dev;
    const TextBoxLayout l =
        LayoutTextBox(dev, u"<Font Size=20>ああ</Font>いいい", 150, DT_WORDBREAK, 1, 0, 0, 0);
    ASSERT_EQ(l.lines.size(), 2);
    EXPECT_EQ(l.lines[0].text, u"ああ"_qs);
    EXPECT_EQ(l.lines[0].extraHeight, 51);  // 71 - 20
    EXPECT_EQ(l.lines[1].extraHeight, 51);
    EXPECT_EQ(l.finalHeight, 71);
}

// The letters and the space need 70, more than the width of 55, so the line breaks at the space.
// The bold run has to move with "cd" to the second line and end before "ef"; the space is not
// drawn with "ab".
TEST(RichTextDraw, RunsTravelWithWrappedCharacters)
{
    FakeTextDevice dev = drawn(u"ab <b>cd</b>ef"_qs, 55, DT_WORDBREAK);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].text, u"ab"_qs);
    EXPECT_EQ(calls[1].text, u"cd"_qs);
    EXPECT_EQ(calls[1].font.lfWeight, 956);
    EXPECT_EQ(calls[1].y, -19);
    EXPECT_EQ(calls[2].text, u"ef"_qs);
    EXPECT_EQ(calls[2].font.lfWeight, 400);
}

// The three pieces share one line instead of getting one each. The text is 30 wide and the line
// goes 1 beyond it at both ends, from -1 to 31, at half the font height.
TEST(RichTextDraw, StrikeLineSpansTheWholeLineFromItsStart)
{
    FakeTextDevice dev = drawn(u"a<b>b</b>c"_qs, 200, 0, 1);
    const QList<FakeCall> lines = dev.callsOf(u"line"_qs);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].x, -1);
    EXPECT_EQ(lines[0].x2, 31);
    EXPECT_EQ(lines[0].y, -10);
}

// Stripping does not check whether a tag is known: text from "<" to the next ">" goes, or to the
// end if there is none, as in "x<y". A ">" with no "<" before it stays.
TEST(RichTextStrip, RemovesSpans)
{
    const struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"a<b>c", u"ac"}, {u"x<y", u"x"}, {u"a>b<c>d", u"a>bd"}, {u"<Font Color=ff0000>赤</Font>", u"赤"},
        {u"", u""},
    };
    for (const auto &c : cases) {
        QString t = QString::fromUtf16(c.in);
        StripRichTextTags(t);
        EXPECT_EQ(t, QString::fromUtf16(c.out));
    }
}

// Each push saves the current font, so the entries hold 20, 21 and 22 while 23 is selected. The
// close for any kind takes the newest, giving 22. Popping kind 1 then reaches past the size entry
// to 20 and leaves that entry in place. Unwinding drops what is left and selects the font it is
// given.
TEST(RichTextStack, PopFindsTheNewestOfAKind)
{
    TagFontStack stack(makeFont(20));
    stack.push(1, makeFont(21));
    stack.push(kTagFontSize, makeFont(22));
    stack.push(kTagFontFace, makeFont(23));
    EXPECT_FALSE(stack.pop(4));
    EXPECT_TRUE(stack.pop(kTagFontAnyClose));
    EXPECT_EQ(stack.current().lfHeight, 22);
    EXPECT_TRUE(stack.pop(1));
    EXPECT_EQ(stack.current().lfHeight, 20);
    EXPECT_EQ(stack.entries().size(), 1);
    stack.unwind(makeFont(20));
    EXPECT_TRUE(stack.entries().isEmpty());
    EXPECT_EQ(stack.current().lfHeight, 20);
}

} // namespace
