// The static-text and data-text-field drawers and the field's macro steps,
// drawn onto the recording device (fixed font metrics: a half-width
// character is half the font height wide, any other the full height).
#include "drawertesting.h"

#include "engine/drawers/objectdrawers.h"
#include "engine/model/printobjs.h"

#include <gtest/gtest.h>

namespace {

// Marks a colour as not set. Text then has no colour of its own, and a box or text has no
// background.
constexpr COLORREF kNone = 0xFFFFFFFFu;

// Owns the font for the length of a test. The records refer to it without owning it, so a Fonts
// object is declared before the objects that use it and is destroyed after them.
struct Fonts {
    CFont mincho;
    Fonts()
    {
        // At a height of 40 a half-width character advances 20 units and a full-width one 40; the
        // expected positions in the tests below rest on these two numbers.
        mincho.CreateFont(40, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                          QStringLiteral(u"ＭＳ 明朝"));
    }
};

// A record with text and font but no frame, background or colour, so a test adds just the setting
// it looks at.
STATIC_PRNT_DATA staticRecord(CFont *font, const QString &text, RECT r)
{
    STATIC_PRNT_DATA d;
    d.m_pFont = FontRef::Unowned(font);
    d.m_strText = text;
    d.m_rcPrint = r;
    d.m_nPageDisp = 4;
    d.m_crText = kNone;
    d.m_crFrame = kNone;
    d.m_crBack = kNone;
    return d;
}

// The counterpart for data fields. It carries a tag instead of text: the value comes from the
// rows, and macros and error messages refer to the field by that tag.
STR_PRNT_DATA fieldRecord(CFont *font, const QString &tag, RECT r)
{
    STR_PRNT_DATA d;
    d.m_pFont = FontRef::Unowned(font);
    d.m_strTag = tag;
    d.m_rcPrint = r;
    d.m_nPageDisp = 4;
    d.m_crText = kNone;
    d.m_crFrame = kNone;
    d.m_crBack = kNone;
    return d;
}

PrintInfo firstPage()
{
    PrintInfo info;
    info.nPage = 1;
    info.nTotalPages = 1;
    return info;
}

// A field with one stored value for row 1.
void storeValue(const DrawerHost &host, CStrPrntObj &field, const QString &value)
{
    // Cleared empties the field's entry and returns it, so an earlier value cannot remain beside
    // the new one.
    host.Rows().Cleared(field).texts = {STR_ITEM{1, value}};
    // A load macro sets this flag itself when it stores a value; here the value is put in by hand,
    // so the flag has to be set by hand too.
    field.m_bDataReceived = 1;
}

// Returns the text between the outermost quotes, or a null string when the call does not have two
// of them.
QString textOf(const QString &call)
{
    const int open = call.indexOf('"');
    const int close = call.lastIndexOf('"');
    return open >= 0 && close > open ? call.mid(open + 1, close - open - 1) : QString();
}

// Collects from both text calls, in drawing order, since the drawers use ExtTextOut for ordinary
// text and TextOut for rotated or evenly spaced text.
QStringList texts(const RecordedPage &p)
{
    QStringList out;
    for (const QString &c : p.drawing())
        if (c.startsWith("ExtTextOut(") || c.startsWith("TextOut("))
            out << textOf(c);
    return out;
}

} // namespace

TEST(StaticDrawer, DrawsItsTextInItsFontAndReturnsTheBottom)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    CStaticPrntObj text(staticRecord(&fonts.mincho, QStringLiteral(u"御見積書"),
                                     RECT{100, -100, 900, -200}),
                        nullptr);
    EXPECT_EQ(DrawStaticObject(text, &p.dc, firstPage(), host, 0), -200);
    EXPECT_EQ(texts(p), QStringList{QStringLiteral(u"御見積書")});
    // One-line text at the top-left of its rectangle, 40 units a character.
    const QString call = p.calls("ExtTextOut(").first();
    // The call is checked by its start and end, which leaves the quoted text in the middle to the
    // comparison above.
    EXPECT_TRUE(call.startsWith("ExtTextOut(100,-100,4,100,-100,900,-200,")) << call.toStdString();
    EXPECT_TRUE(call.endsWith(",[40 40 40 40])"));
    EXPECT_TRUE(p.fontAt("ExtTextOut(").contains(QStringLiteral(u"\"ＭＳ 明朝\",height=40")));
    // Drawing also marks the object in the host.
    EXPECT_TRUE(host.Marks().Drawn(text));
}

TEST(StaticDrawer, TodaysDateAsTwoDigitYearMonthDay)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, QString(), RECT{0, 0, 800, -100});
    // Value 1 asks for the date and 2 for the time. Both come from the test host's fixed clock, so
    // the expected texts hold on whatever day the test runs.
    d.m_nDateTime = 1;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(texts(p), QStringList{"24/03/09"});
    d.m_nDateTime = 2;
    CStaticPrntObj time(d, nullptr);
    RecordedPage q;
    DrawStaticObject(time, &q.dc, firstPage(), host, 0);
    EXPECT_EQ(texts(q), QStringList{"14:05:06"});
}

TEST(StaticDrawer, BackslashNBreaksLinesOnlyWhenNotOneLine)
{
    Fonts fonts;
    TestHost host;
    // The stored text holds a backslash followed by the letter n, two characters, and not a real
    // line break.
    const QString stored = QStringLiteral("AB\\nCD");
    for (int dispType : {0, 1}) {
        RecordedPage p;
        STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, stored, RECT{0, 0, 800, -300});
        d.m_nDispType = std::int8_t(dispType);
        CStaticPrntObj text(d, nullptr);
        DrawStaticObject(text, &p.dc, firstPage(), host, 0);
        if (dispType == 0) {
            // In one-line mode the two characters are kept as text. The recorded call shows the
            // backslash doubled, so the literal here needs four.
            EXPECT_EQ(texts(p), QStringList{"AB\\\\nCD"});
        } else {
            // In the other mode the pair is taken as a line break and the two lines go out as
            // separate calls.
            EXPECT_EQ(texts(p), (QStringList{"AB", "CD"}));
        }
    }
}

TEST(StaticDrawer, BoxWithoutBackgroundIsOnlyOutlined)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, "A", RECT{0, 0, 600, -120});
    d.m_nFrameKind = 1;
    d.m_nLineWidth = 3;
    d.m_crFrame = 0x0000FF;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(p.calls("Polygon("), QStringList{"Polygon([(0,0) (600,0) (600,-120) (0,-120)])"});
    // Stock object 5 is the null brush: with no background colour set, the box is an outline and
    // what lies beneath it stays visible.
    EXPECT_EQ(p.brushAt("Polygon("), "stock5");
    EXPECT_EQ(p.penAt("Polygon("), "pen:style=0x10000,width=3,color=0x0000ff");
    // Inside the box the text is inset by a sixth and a third of the font height.
    EXPECT_TRUE(p.calls("ExtTextOut(").first().startsWith("ExtTextOut(13,-6,"));
}

TEST(StaticDrawer, BoxWithBackgroundFillsItAndDrawsTheTextTransparent)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, "A", RECT{0, 0, 600, -120});
    d.m_nFrameKind = 1;
    d.m_crBack = 0xE0F0F8;
    d.m_nPattern = 5;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(p.brushAt("Polygon("), "brush:hatch=0,color=0xe0f0f8");  // horizontal
    // Mode 2 is OPAQUE. The box has already painted the background, and opaque text would cover
    // the hatch lines behind its characters.
    EXPECT_TRUE(p.calls("SetBkMode(2)").isEmpty());
}

// With no box there is nothing to fill, so the background colour reaches the page through the text
// call itself, which paints it in opaque mode.
TEST(StaticDrawer, BackgroundWithoutBoxMakesTheTextOpaque)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, "A", RECT{0, 0, 600, -120});
    d.m_crBack = 0x00FFFF;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    const QStringList calls = p.rec.calls();
    const int opaque = int(calls.indexOf("SetBkMode(2)"));
    const int drawn = int(calls.indexOf(p.calls("ExtTextOut(").first()));
    // indexOf gives -1 for a missing call, and -1 would pass the comparison below, so its presence
    // is checked first. The mode must be set before the text is drawn to have an effect on it.
    ASSERT_GE(opaque, 0);
    EXPECT_LT(opaque, drawn);
    EXPECT_TRUE(calls.contains("SetBkColor(0x00ffff)"));
}

TEST(StaticDrawer, RotatedTextInABoxIsOneTextOut)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, QStringLiteral("ROTATED TEXT"),
                                      RECT{0, 0, 300, -300});
    d.m_nFrameKind = 1;
    // Angles are in tenths of a degree, so 450 is 45 degrees; the font carries the same number as
    // its escapement.
    d.m_nAngle = 450;
    d.m_nDispType = 2;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    // The whole text goes out in one call, since the font does the turning. The assertion also
    // protects the later use of first(), which needs a list that is not empty.
    ASSERT_EQ(p.calls("TextOut(").size(), 1);
    EXPECT_TRUE(p.calls("ExtTextOut(").isEmpty());
    // For the start point below, 40 * sin 45 is 28.28; with 1.99 added and the fraction cut off
    // this is 30, and 3 more gives x = 33.
    EXPECT_TRUE(p.fontAt("TextOut(").contains("esc=450"));
    // At its box's start point for 45 degrees: (left + trunc(40 sin 45 +
    // 1.99) + 3, top - 3). Where the turned text then lies on a page is
    // read from the pixels in test_rotatedtext.cpp.
    EXPECT_TRUE(p.calls("TextOut(").first().startsWith("TextOut(33,-3,"))
        << p.calls("TextOut(").first().toStdString();
    // Clipped to the box, and the clip goes again afterwards.
    EXPECT_FALSE(p.calls("SelectClipRgn(rgn[").isEmpty());
    EXPECT_EQ(p.calls("SelectClipRgn(null)").size(), 1);
}

TEST(StaticDrawer, EvenSpacingOverTheDisplayWidth)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d =
        staticRecord(&fonts.mincho, QStringLiteral(u"AB漢"), RECT{0, 0, 800, -100});
    // With -1 the number of cells follows from the text: one each for A and B and two for the
    // full-width character, so 800 / 4 = 200 a cell. A starts at (200 - 20) / 2 = 90, B at 200 +
    // 90 = 290 and the last at 400 + (400 - 40) / 2 = 580.
    d.m_nEvenCount = -1;
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    // Four half-width cells of 200 units: A, B, then 漢 over two cells, each
    // character centred in its cells.
    EXPECT_EQ(p.calls("TextOut("), (QStringList{"TextOut(90,0,\"A\")", "TextOut(290,0,\"B\")",
                                               QStringLiteral(u"TextOut(580,0,\"漢\")")}));
    // Clipped to the rectangle while it is drawn.
    EXPECT_FALSE(p.calls("SelectClipRgn(rgn[").isEmpty());
}

TEST(StaticDrawer, PlainMacroConditionSkipsWhenPrinting)
{
    Fonts fonts;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, "X", RECT{0, 0, 800, -100});
    // A bare condition with no if or return decides whether the text is shown, and this one is
    // false.
    d.m_strMacro = QStringLiteral("1 = 2");
    for (bool printing : {false, true}) {
        RecordedPage p;
        TestHost host;
        host.m_bPrinting = printing;
        CStaticPrntObj text(d, nullptr);
        // The condition takes effect when printing, where the result is 0. On the canvas the
        // object stays and reports its bottom, so it can still be seen while a form is edited.
        EXPECT_EQ(DrawStaticObject(text, &p.dc, firstPage(), host, 0), printing ? 0 : -100);
    }
}

TEST(StaticDrawer, TextColourOfTheObjectAndOfItsMacro)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STATIC_PRNT_DATA d = staticRecord(&fonts.mincho, "X", RECT{0, 0, 800, -100});
    d.m_crText = 0x00FF00;
    // The macro changes the colour but supplies no new text. It names the colour in Japanese; the
    // word is red.
    d.m_strMacro = QStringLiteral("if 1 = 1 then TextColor('赤')");
    CStaticPrntObj text(d, nullptr);
    DrawStaticObject(text, &p.dc, firstPage(), host, 0);
    const QStringList colours = p.calls("SetTextColor(");
    // Guards the two indexed reads below. The object's green is set first and the macro's red
    // after it, so the macro's colour is the one in force when the text is drawn.
    ASSERT_GE(colours.size(), 2);
    EXPECT_EQ(colours[0], "SetTextColor(0x00ff00)");
    EXPECT_EQ(colours[1], "SetTextColor(0x0000ff)");
    EXPECT_EQ(colours.last(), "SetTextColor(0x000000)");  // put back
}

// ---- data text fields ---------------------------------------------------------------------

TEST(FieldDrawer, ShowsTheStoredValueOfTheRow)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    CStrPrntObj field(fieldRecord(&fonts.mincho, "Price", RECT{0, 0, 800, -100}), nullptr);
    storeValue(host, field, "1234");
    // The value is the one stored for row 1, the row shown on the first page; the tag "Price"
    // itself is not drawn.
    EXPECT_EQ(DrawDataTextObject(field, &p.dc, firstPage(), host, 0), -100);
    EXPECT_EQ(texts(p), QStringList{"1234"});
}

TEST(FieldDrawer, WithoutValueItIsSkippedUnlessTheFrameIsAlwaysDrawn)
{
    Fonts fonts;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Price", RECT{0, 0, 800, -100});
    d.m_nFrameKind = 1;
    {
        RecordedPage p;
        CStrPrntObj field(d, nullptr);
        // The field has an entry in the rows but no value in it. Its frame is then left out as
        // well, and the result of 0 says that it takes no room.
        host.Rows().Cleared(field);
        EXPECT_EQ(DrawDataTextObject(field, &p.dc, firstPage(), host, 0), 0);
        EXPECT_TRUE(p.drawing().isEmpty());
    }
    // This flag keeps the frame for a field without a value, and the result is the rectangle's
    // bottom again.
    d.m_bFrameAlways = 1;
    d.m_nOptX = 1;
    RecordedPage p;
    CStrPrntObj field(d, nullptr);
    host.Rows().Cleared(field);
    EXPECT_EQ(DrawDataTextObject(field, &p.dc, firstPage(), host, 0), -100);
    // The box comes first, followed by one diagonal from the bottom left to the top right corner,
    // which is what m_nOptX = 1 adds here. No text call follows.
    EXPECT_EQ(p.drawing(), (QStringList{"Polygon([(0,0) (800,0) (800,-100) (0,-100)])",
                                        "MoveTo(0,-100)", "LineTo(800,0)"}));
}

TEST(FieldDrawer, OperatorMacroAppliesToTheFieldsValue)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Qty", RECT{0, 0, 800, -100});
    // A macro that begins with an operator takes the field's own value as its left side, so 21
    // becomes 21 * 2 = 42.
    d.m_strMacro = QStringLiteral("*2");
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "21");
    // The value is given twice: the stored row supplies the field, and this entry answers the
    // macro's request for the tag.
    host.macros.items.insert("Qty", "21");
    DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(texts(p), QStringList{"42"});
}

TEST(FieldDrawer, CaseMacroSwitchesOnTheFieldsOwnTag)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Kind", RECT{0, 0, 800, -100});
    // The case has no subject written in front of it, so the field's own tag is used. A value of 2
    // picks the second branch, and other values than 1 and 2 would fall to the default.
    d.m_strMacro = QStringLiteral("case 1: 'one' case 2: 'two' default: 'many'");
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "2");
    host.macros.items.insert("Kind", "2");
    DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(texts(p), QStringList{"two"});
}

TEST(FieldDrawer, MacroErrorEmptiesTheTextAndIsReported)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Qty", RECT{0, 0, 800, -100});
    d.m_strMacro = QStringLiteral("if 1 = 1 then [x]");
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "5");
    // The field still returns its bottom after the error, so what follows keeps its place. A stamp
    // whose condition fails returns 0 instead.
    EXPECT_EQ(DrawDataTextObject(field, &p.dc, firstPage(), host, 0), -100);
    EXPECT_TRUE(texts(p).isEmpty());
    // One drawing gives one report, and the field's tag in the message tells which macro failed.
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith("6:Qty:"));
}

TEST(FieldDrawer, NumberFormatAndDateFormat)
{
    Fonts fonts;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Amount", RECT{0, 0, 800, -100});
    // Conversion 1 treats the value as a number and 2 as a date; the format string is read
    // accordingly.
    d.m_nConvert = 1;
    d.m_strFormat = QStringLiteral("##,###");
    {
        RecordedPage p;
        CStrPrntObj field(d, nullptr);
        storeValue(host, field, "12345");
        DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
        EXPECT_EQ(texts(p), QStringList{"12,345"});
    }
    d.m_nConvert = 2;
    // The digits of 20240309 are split into year, month and day and put in place of the letters,
    // while the other characters of the format are copied as they are.
    d.m_strFormat = QStringLiteral("yyyy年mm月dd日");
    RecordedPage p;
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "20240309");
    DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
    EXPECT_EQ(texts(p), QStringList{QStringLiteral(u"2024年03月09日")});
}

TEST(FieldDrawer, HiddenFieldIsCrossedOutOnTheCanvasAndAbsentInPrint)
{
    Fonts fonts;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Secret", RECT{0, 0, 400, -100});
    d.m_bHidden = 1;
    {
        RecordedPage p;
        TestHost host;
        // In print a hidden field draws nothing and returns 0, even though it has a value.
        host.m_bPrinting = 1;
        CStrPrntObj field(d, nullptr);
        storeValue(host, field, "x");
        EXPECT_EQ(DrawDataTextObject(field, &p.dc, firstPage(), host, 0), 0);
        EXPECT_TRUE(p.drawing().isEmpty());
    }
    RecordedPage p;
    TestHost host;
    host.m_bDesignCanvas = 1;
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "x");
    DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
    // On the design canvas two thin red diagonals cross the field, one ending at the bottom right
    // corner and the other at the top right, so that it can still be found and edited.
    EXPECT_EQ(p.penAt("LineTo(400,-100)"), "pen:style=0x10000,width=1,color=0x0000ff");
    EXPECT_FALSE(p.calls("LineTo(400,0)").isEmpty());
}

TEST(FieldDrawer, UnderlineFollowsTheTextWidth)
{
    Fonts fonts;
    RecordedPage p;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Name", RECT{0, 0, 800, -100});
    // Frame kind 2 is a line under the text instead of a box. It is as wide as the text and not
    // the field: right-aligned, 80 units run from 800 - 80 = 720 to 800.
    d.m_nFrameKind = 2;
    d.m_nHAlign = 2;  // right
    d.m_nLineWidth = 1;
    CStrPrntObj field(d, nullptr);
    storeValue(host, field, "ABCD");  // four half-width characters: 80 units
    DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
    // y: top - h/8 - h = 0 - 5 - 40.
    EXPECT_EQ(p.calls("Polyline("), QStringList{"Polyline([(720,-45) (800,-45)])"});
}

// Builds a loop on purpose: the field's macro asks for the field's own value, and the host answers
// by evaluating that same macro. The evaluation has to notice that it is already running and give
// "error", or the two would call each other without end.
TEST(FieldMacros, DisplayMacroThatRefersToItselfGivesError)
{
    Fonts fonts;
    TestHost host;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Self", RECT{0, 0, 800, -100});
    d.m_strMacro = QStringLiteral("[this] + 1");
    CStrPrntObj field(d, nullptr);
    QString inner;
    // The engine answers a reference to the field by evaluating its display macro.
    struct SelfHost : ItemMacroHost {
        CStrPrntObj *field = nullptr;
        TestHost *host = nullptr;
        QString *inner = nullptr;
        int ExpandSystemVariables(MacroVariableRequest &request) override
        {
            // Returning 0 says the name is not handled here. Since the macro was written with
            // [this], a request for "Self" also shows that the word was replaced by the field's
            // tag.
            if (request.name != "Self")
                return 0;
            request.result = EvaluateObjectDisplayMacro(*field, 1, 0, *host);
            *inner = request.result;
            return 1;
        }
    } self;
    self.field = &field;
    self.host = &host;
    self.inner = &inner;
    // Makes the evaluation use SelfHost for its macro variables; a plain TestHost would answer
    // with its own.
    struct Forward : TestHost {
        MacroHost *target = nullptr;
        MacroHost *macroHost() override { return target; }
    } forward;
    forward.target = &self;
    // Replaces the plain host set above, so the nested evaluation runs through the same forwarding
    // host as the outer one. The two objects point at each other, which is why this can be set
    // only after both exist.
    self.host = &forward;
    EvaluateObjectDisplayMacro(field, 1, 0, forward);
    EXPECT_EQ(inner, "error");
}

TEST(FieldMacros, StoredValueWithoutMacroAndSingleValue)
{
    Fonts fonts;
    TestHost host;
    CStrPrntObj field(fieldRecord(&fonts.mincho, "T", RECT{}), nullptr);
    host.Rows().Of(field).texts = {STR_ITEM{1, "a"}, STR_ITEM{2, "b"}};
    EXPECT_EQ(EvaluateObjectDisplayMacro(field, 2, 0, host), "b");
    // Row -1 stands for no particular row and gives the first stored value. A row without an
    // entry, such as 3, gives an empty string and not the nearest value.
    EXPECT_EQ(EvaluateObjectDisplayMacro(field, -1, 0, host), "a");
    EXPECT_EQ(EvaluateObjectDisplayMacro(field, 3, 0, host), "");
    // With this set the one value serves all rows, so row 2 now shows the first entry although it
    // has one of its own.
    host.Rows().Of(field).single = 1;
    EXPECT_EQ(EvaluateObjectDisplayMacro(field, 2, 0, host), "a");
}

TEST(FieldMacros, LoadMacroStoresRoundedValuesPerRow)
{
    Fonts fonts;
    STR_PRNT_DATA d = fieldRecord(&fonts.mincho, "Tax", RECT{});
    d.m_strLoadMacro = QStringLiteral("[Price] * 0.1");
    d.m_nConvert = 1;
    // Truncation shows in the results below: 1234 * 0.1 = 123.4 becomes 123, and 99 * 0.1 = 9.9
    // becomes 9, where rounding to the nearest would give 10.
    d.m_nRoundMode = 1;  // truncate
    d.m_nDataSet = 1;
    CStrPrntObj field(d, nullptr);
    RowValues values;
    values.Cleared(field);
    ItemMacroHost macros;
    macros.items.insert("Price", "1234");
    PrintInfo state;
    state.nLayout = 0;
    // Data rows count from 0 here but are stored from 1, so row 0 ends up under number 1 and row 1
    // under number 2.
    state.nDataRow = 0;
    RunObjectLoadMacro(field, values, state, 0, &macros);
    state.nDataRow = 1;
    macros.items.insert("Price", "99");
    RunObjectLoadMacro(field, values, state, 0, &macros);
    ASSERT_EQ(ShownRows(values, field).size(), 2u);
    EXPECT_EQ(ShownRows(values, field)[0], (STR_ITEM{1, "123"}));
    EXPECT_EQ(ShownRows(values, field)[1], (STR_ITEM{2, "9"}));
    // The load macro reports the highest stored row number back through the state and marks the
    // field as having data, which storeValue does by hand for the drawing tests.
    EXPECT_EQ(state.nLastAppendedRow, 2);
    EXPECT_EQ(field.m_bDataReceived, 1);
    // The same row again replaces its value.
    macros.items.insert("Price", "50");
    // The data row is still 1, so 50 * 0.1 = 5 overwrites the 9 under number 2 and the count stays
    // at two.
    RunObjectLoadMacro(field, values, state, 0, &macros);
    EXPECT_EQ(ShownRows(values, field).size(), 2u);
    EXPECT_EQ(ShownRows(values, field)[1].strValue, "5");
}

// A bold palette font ("@Font" flagged "B") and the object's own style bits:
// the style bits decide, as for every text object (bit 1 makes the weight
// 700; without it a weight of exactly 700 becomes 400). Forms keep the two in
// step, since choosing a font in the designer sets the object's style.
TEST(TextDrawers, TheObjectsStyleBitsDecideTheWeightOverTheFont)
{
    struct Row {
        const char *what;
        int fontWeight;
        int style;
        int drawnWeight;
    };
    // The bold font on a plain object is the telling case: it drops from 700 to 400. The weight of
    // 600 is kept, because just the exact value 700 is reset.
    const Row rows[] = {
        {"plain font, plain object", 400, 0, 400},
        {"plain font, bold object", 400, 1, 700},
        {"bold font, plain object", 700, 0, 400},
        {"bold font, bold object", 700, 1, 700},
        {"semibold font, plain object", 600, 0, 600},
    };
    for (const Row &row : rows) {
        // Made anew for each row and declared outside the two blocks, because both objects refer
        // to it without owning it.
        CFont font;
        font.CreateFont(40, 0, 0, 0, row.fontWeight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QStringLiteral(u"ＭＳ 明朝"));
        // The comma closes the number, so a longer one that merely starts with the same digits
        // does not match.
        const QString weight = QStringLiteral("weight=%1,").arg(row.drawnWeight);
        {
            RecordedPage p;
            TestHost host;
            STATIC_PRNT_DATA d = staticRecord(&font, QStringLiteral("A"), RECT{0, 0, 400, -100});
            d.m_nStyle = std::int8_t(row.style);
            CStaticPrntObj text(d, nullptr);
            DrawStaticObject(text, &p.dc, firstPage(), host, 0);
            EXPECT_TRUE(p.fontAt("ExtTextOut(").contains(weight))
                << "static, " << row.what << ": " << p.fontAt("ExtTextOut(").toStdString();
        }
        {
            RecordedPage p;
            TestHost host;
            // The same weight is expected from the field drawer, so the two kinds of text cannot
            // drift apart in how they treat the style.
            STR_PRNT_DATA d = fieldRecord(&font, QStringLiteral("Name"), RECT{0, 0, 400, -100});
            d.m_nStyle = std::int8_t(row.style);
            CStrPrntObj field(d, nullptr);
            storeValue(host, field, QStringLiteral("A"));
            DrawDataTextObject(field, &p.dc, firstPage(), host, 0);
            EXPECT_TRUE(p.fontAt("ExtTextOut(").contains(weight))
                << "field, " << row.what << ": " << p.fontAt("ExtTextOut(").toStdString();
        }
    }
}
