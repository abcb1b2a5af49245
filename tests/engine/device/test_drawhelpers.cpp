// Drawing helpers on the device: even text, pixel growth, styled rule lines,
// hexadecimal colours.

#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

using platform::RecordingDC;

// Text and expected colour; 0 is also the answer when no digit could be read, so it can't be told
// apart from black.
struct HexCase {
    const char *text;
    unsigned value;
};

class HexColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColor, ReadsLowerCaseDigitsOnly)
{
    // Reading stops at the first character that isn't a lower-case hex digit, or after six digits:
    // "12;34" gives 0x12, "1234567" loses its 7, and "FF8000" stops at once and gives 0.
    EXPECT_EQ(ParseHexColor(QString::fromUtf8(GetParam().text)), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, HexColor,
                         ::testing::Values(HexCase{"ff8000", 0xFF8000}, HexCase{"FF8000", 0},
                                           HexCase{"12;34", 0x12}, HexCase{"1234567", 0x123456},
                                           HexCase{"a b", 0xA}, HexCase{"", 0},
                                           HexCase{"0000ff,", 0xFF}),
                         [](const auto &info) {
                             // The prefix keeps the generated name from being empty for the row
                             // whose text is empty, as the test framework needs a name for each
                             // row.
                             return "text_" + testsupport::RowName(info.param.text);
                         });

namespace {

// A device over the recording context with a 40-unit font: half-width
// characters measure 20, full-width ones 40.
struct EvenText {
    // Declared before the device that draws on it, so it is destroyed after it.
    RecordingDC gdi;
    CFDC dc;
    CFont font;
    EvenText()
    {
        LOGFONT lf;
        lf.lfHeight = 40;
        font.CreateFontIndirect(&lf);
        // Attached before the font is selected, so that the selection reaches the recording
        // context and sets the widths measured later.
        dc.AttachDC(&gdi);
        dc.SelectFont(&font);
        // Measuring calls stay out of the log and the set-up calls are wiped, so a test sees only
        // what its own drawing produced.
        gdi.setLogQueries(false);
        gdi.clear();
    }
    QStringList textOuts() const { return gdi.callsStartingWith("TextOut"); }
};

} // namespace

// One layout and the TextOut calls it must give, in order. Format 0 is left, 1 centre and 2 right;
// columns of -1 takes the number of cells from the text.
struct EvenCase {
    const char *name;
    const char *text;
    int format;
    int columns;
    QStringList expected;
};

class DrawTextEvenlyCells : public ::testing::TestWithParam<EvenCase> {};

// Five cells of 100 units across (0..499): a half-width character of width 20
// sits at the cell's left + 40.
TEST_P(DrawTextEvenlyCells, PlacesEveryCharacterInItsCells)
{
    const EvenCase &c = GetParam();
    EvenText t;
    DrawTextEvenly(&t.dc, QString::fromUtf8(c.text), 40, c.format, 0, c.columns,
                   RECT{0, 100, 499, 0});
    EXPECT_EQ(t.textOuts(), c.expected) << c.name;
}

// Left and right alignment fill unused cells with spaces, while centring writes only the leading
// ones: (5 - 3) / 2 = 1 blank for "ABC", and nothing after the C. Where the count comes from the
// text, "AB" gets two cells of 250 units, so the characters stand at (250 - 20) / 2 = 115 and 250
// + 115 = 365. The "A" after the full-width character is a separate literal because the hex escape
// would otherwise swallow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextEvenlyCells,
    ::testing::Values(
        EvenCase{"left", "ABC", 0, 5,
                 {"TextOut(40,100,\"A\")", "TextOut(140,100,\"B\")", "TextOut(240,100,\"C\")",
                  "TextOut(340,100,\" \")", "TextOut(440,100,\" \")"}},
        EvenCase{"centre", "ABC", 1, 5,
                 {"TextOut(40,100,\" \")", "TextOut(140,100,\"A\")", "TextOut(240,100,\"B\")",
                  "TextOut(340,100,\"C\")"}},
        EvenCase{"right", "ABC", 2, 5,
                 {"TextOut(40,100,\" \")", "TextOut(140,100,\" \")", "TextOut(240,100,\"A\")",
                  "TextOut(340,100,\"B\")", "TextOut(440,100,\"C\")"}},
        EvenCase{"centre, one column too wide, drops the first character", "ABCDEF", 1, 5,
                 {"TextOut(40,100,\"B\")", "TextOut(140,100,\"C\")", "TextOut(240,100,\"D\")",
                  "TextOut(340,100,\"E\")", "TextOut(440,100,\"F\")"}},
        // A full-width character of width 40 is centred across two cells (200).
        EvenCase{"full width takes two cells", "\xe3\x81\x82" "A", 0, 5,
                 {"TextOut(80,100,\"\xe3\x81\x82\")", "TextOut(240,100,\"A\")",
                  "TextOut(340,100,\" \")", "TextOut(440,100,\" \")"}},
        EvenCase{"columns from the text", "AB", 0, -1,
                 {"TextOut(115,100,\"A\")", "TextOut(365,100,\"B\")"}},
        EvenCase{"no columns draws nothing", "", 0, -1, {}}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(DrawTextEvenly, VerticalAlignment)
{
    EvenText t;
    // The text is 40 high in a box of 200 with y up. Alignment 1 leaves (200 - 40) / 2 = 80 above
    // it, so its top is at 120; alignment 2 rests it on the bottom edge, with its top at 40.
    DrawTextEvenly(&t.dc, "A", 40, 0, 1, 1, RECT{0, 200, 99, 0});
    DrawTextEvenly(&t.dc, "A", 40, 0, 2, 1, RECT{0, 200, 99, 0});
    EXPECT_EQ(t.textOuts(), QStringList({"TextOut(40,120,\"A\")", "TextOut(40,40,\"A\")"}));
}

TEST(DrawTextEvenly, ExcelOutputHandsTheWholeTextOver)
{
    auto log = std::make_shared<CallLog>();
    CFDC dc;
    dc.setExcelFactory([log] { return std::make_unique<RecordingExcel>(log); });
    dc.BeginExcel(EXCELOUTINFO{});
    log->calls.clear();
    DrawTextEvenly(&dc, "ABC", 40, 1, 0, 5, RECT{0, 100, 499, 0});
    // The same arguments on a drawing context give four separate TextOut calls; here the text and
    // its box go over in one call, with no cells worked out.
    EXPECT_EQ(log->calls, QStringList({"excel:DrawText(ABC,0,100,499,0,0xf00000)"}));
}

TEST(GrowRectToDevicePixel, EdgesEndAtLeastOnePixelFurtherOut)
{
    // 96 dpi in 0.1 mm: a pixel is about 2.6 units, so growth needs rounding care.
    QImage image(400, 400, QImage::Format_RGB32);
    platform::PainterDC gdi(&image, 96, 96);
    gdi.SetMapMode(MM_LOMETRIC);
    // Puts the logical origin at the bottom edge of the image, so that positive y values, which
    // run upwards in this mode, land inside it.
    gdi.SetViewportOrg(0, 400);
    CFDC dc;
    dc.AttachDC(&gdi);
    // An ordinary rectangle and two of a single unit, which is less than half a pixel and can
    // round to nothing on the device.
    for (const RECT r : {RECT{10, 500, 300, 100}, RECT{0, 1000, 1, 999}, RECT{33, 77, 34, 76}}) {
        // LPtoDPRect converts in place, so the original is copied first and both results are
        // compared in device pixels, where rounding has already happened.
        RECT before = r;
        dc.LPtoDPRect(&before);
        RECT grown = GrowRectToDevicePixel(&dc, &r);
        dc.LPtoDPRect(&grown);
        // At least one pixel, because the step back to logical units may round up to more. The
        // left and top edges must not move at all.
        EXPECT_GE(grown.right, before.right + 1);
        EXPECT_GE(grown.bottom, before.bottom + 1);
        EXPECT_EQ(grown.left, before.left);
        EXPECT_EQ(grown.top, before.top);
    }
}

TEST(GrowRectToDevicePixel, FileOutputsAndFarLeftRectangles)
{
    auto log = std::make_shared<CallLog>();
    CFDC dc;
    dc.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
    dc.BeginHtml(HTMLOUTINFO{});
    const RECT r{10, 500, 300, 100};
    // HTML output has no device pixels to grow by, so the rectangle comes back unchanged.
    EXPECT_EQ(GrowRectToDevicePixel(&dc, &r), r);

    RecordingDC gdi(254);
    CFDC screen;
    screen.AttachDC(&gdi);
    const RECT farLeft{-200000, 10, -199000, 0};
    // On a real device a rectangle out of range gives an all-zero RECT, not the input as above, so
    // a caller can tell that nothing should be drawn.
    EXPECT_EQ(GrowRectToDevicePixel(&screen, &farLeft), (RECT{}));
    const RECT offDevice{0, 10, 32767, 0};
    EXPECT_EQ(GrowRectToDevicePixel(&screen, &offDevice), (RECT{}));
}

namespace {

// Runs one DrawStyledRuleLine on a fresh context and returns only its own calls. At 254 dpi in
// tenths of a millimetre one unit is exactly one pixel, so the expected coordinates need no
// rounding. In the flags, the low four bits round the corners and the high four hide the sides.
QStringList shapeCalls(BYTE flags, RECT r = RECT{0, 400, 600, 0}, int radius = 100)
{
    RecordingDC gdi(254);
    gdi.SetMapMode(MM_LOMETRIC);
    gdi.setLogQueries(false);
    CFDC dc;
    dc.AttachDC(&gdi);
    // Drops what attaching and setting the map mode have logged.
    gdi.clear();
    DrawStyledRuleLine(&dc, r.left, r.top, r.right, r.bottom, radius, 0, 0, flags);
    return gdi.calls();
}

// Callers pass the opening bracket as part of the prefix, so a call whose name merely starts the
// same way isn't counted.
int countPrefix(const QStringList &calls, const QString &prefix)
{
    int n = 0;
    for (const QString &c : calls)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

TEST(DrawStyledRuleLine, SquareCornersAllSidesShown)
{
    const QStringList calls = shapeCalls(0x00);
    EXPECT_EQ(countPrefix(calls, "Arc("), 0);
    EXPECT_EQ(countPrefix(calls, "Rectangle("), 4);  // the four corner fills
    // The top, right and bottom sides; the left one is two strokes of the corners.
    EXPECT_EQ(countPrefix(calls, "Polyline("), 3);
    EXPECT_EQ(countPrefix(calls, "LineTo("), 8);     // two strokes per corner
    // Fills go with the null pen and the caller's pen comes back after each.
    EXPECT_EQ(countPrefix(calls, "SelectStockObject(8)"), 4);
    // The radius of 100 is the full width of a corner's box, so the side begins 50 units in and
    // ends 50 units before 600.
    EXPECT_TRUE(calls.contains("Polyline([(50,400) (550,400)])"));
    // The top-left fill reaches one device pixel (1 unit) beyond the corner.
    EXPECT_TRUE(calls.contains("Rectangle(0,400,51,350)"));
}

TEST(DrawStyledRuleLine, RoundedCornersAreArcs)
{
    const QStringList calls = shapeCalls(0x0F);
    EXPECT_EQ(countPrefix(calls, "Arc("), 4);
    EXPECT_EQ(countPrefix(calls, "Rectangle("), 0);
    // With rounded corners the left side is one line like the others, which makes four here
    // instead of three.
    EXPECT_EQ(countPrefix(calls, "Polyline("), 4);
    // Each arc runs counter-clockwise through its own corner of the box.
    EXPECT_TRUE(calls.contains("Arc(0,400,100,300,50,400,0,350)"));
    // The box comes first, then the start and end points: from (600,350), halfway down the right
    // edge, to (550,400), the middle of the top edge.
    EXPECT_TRUE(calls.contains("Arc(500,400,600,300,600,350,550,400)"));
    EXPECT_TRUE(calls.contains("Arc(500,100,600,0,550,0,600,50)"));
    EXPECT_TRUE(calls.contains("Arc(0,100,100,0,0,50,50,0)"));
}

TEST(DrawStyledRuleLine, HiddenSidesLeaveOnlyTheCornerFills)
{
    // The low bits are clear, so the corners are square. Hiding the sides also removes the corner
    // strokes, while the fills stay.
    const QStringList calls = shapeCalls(0xF0);
    EXPECT_EQ(countPrefix(calls, "Rectangle("), 4);
    EXPECT_EQ(countPrefix(calls, "Polyline("), 0);
    EXPECT_EQ(countPrefix(calls, "LineTo("), 0);
    EXPECT_EQ(countPrefix(calls, "Arc("), 0);
}

TEST(DrawStyledRuleLine, CornersFarOutKeepTheirShape)
{
    // Corner sums beyond an int must not wrap round: every arc's box keeps
    // its left below its right and its top above its bottom (y up).
    struct Case {
        const char *what;
        RECT rect;
    };
    // The corner box is 100 units. In the second case the top less 100 is -2147483700, below the
    // smallest int; in the third the bottom plus 100 is 2147483700, above the largest. In the
    // first only the width, 4e9, is too big.
    const Case cases[] = {
        {"4e9 units wide", RECT{-2000000000, 400, 2000000000, 0}},
        {"at the bottom of the int range", RECT{0, -2147483600, 600, -2147483640}},
        {"at the top of the int range", RECT{0, 2147483640, 600, 2147483600}},
    };
    for (const Case &c : cases) {
        int arcs = 0;
        for (const QString &call : shapeCalls(0x0F, c.rect, 100)) {
            if (!call.startsWith(QLatin1String("Arc(")))
                continue;
            ++arcs;
            // Cuts off the four characters of "Arc(" and the closing bracket, hence the length
            // less 5.
            const QStringList values = call.mid(4, call.size() - 5).split(u',');
            ASSERT_EQ(values.size(), 8) << call.toStdString();
            // Parsed as 64-bit numbers, so the check itself can't overflow. Values 0 and 2 are
            // left and right, 1 and 3 top and bottom.
            EXPECT_LT(values[0].toLongLong(), values[2].toLongLong())
                << c.what << ": " << call.toStdString();
            EXPECT_GT(values[1].toLongLong(), values[3].toLongLong())
                << c.what << ": " << call.toStdString();
        }
        // Without this count the loop would pass when no arc was drawn at all.
        EXPECT_EQ(arcs, 4) << c.what;
    }
}
