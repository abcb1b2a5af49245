// Geometry, colour and font helpers of the drawers.

#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

// Checks the drawers' helper functions against worked values: colours, font style bits, corner and
// shape rectangles, rotated text, gradients, ruled lines and printer page areas. Most tests call a
// free function and compare its result or output arguments, often including input that must leave
// those arguments alone. The line tests go through a CFDC attached to a recording context and
// compare the logged calls. The printer test installs a query of its own and clears it when done.
TEST(Geometry, SwapRedBlueExchangesBytesAndClearsTheTop)
{
    EXPECT_EQ(SwapRedBlue(RGB(0x33, 0x22, 0x11)), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(SwapRedBlue(0xFF000000u | RGB(0x33, 0x22, 0x11)), RGB(0x11, 0x22, 0x33));
}

struct StyleCase {
    const char *name;
    LONG weightBefore;
    int bits;
    LONG weightAfter;
    // The expected return value. It covers the style bits as well as the weight: the italic row
    // keeps 400 and still reports a change.
    bool changed;
};

class FontStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FontStyle, AppliesBitsToTheDescription)
{
    const StyleCase &c = GetParam();
    LOGFONT lf;
    lf.lfWeight = c.weightBefore;
    EXPECT_EQ(ApplyFontStyleFlags(lf, c.bits), c.changed) << c.name;
    EXPECT_EQ(lf.lfWeight, c.weightAfter) << c.name;
    EXPECT_EQ(lf.lfItalic, (c.bits & 2) ? 1 : 0);
    EXPECT_EQ(lf.lfUnderline, (c.bits & 4) ? 1 : 0);
    EXPECT_EQ(lf.lfStrikeOut, (c.bits & 8) ? 1 : 0);
    // The lowest bit, bold, is masked out on both sides because it is derived from the weight,
    // which is checked above.
    EXPECT_EQ(GetFontStyleFlags(lf) & ~1, c.bits & ~1);
}

// The row names contain spaces and hyphens, which GoogleTest does not accept in parameter names,
// so they go through RowName.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontStyle,
    ::testing::Values(StyleCase{"semi-bold stays without the bold bit", 600, 0, 600, false},
                      StyleCase{"bold bit sets 700", 400, 1, 700, true},
                      StyleCase{"700 drops to 400 without the bit", 700, 0, 400, true},
                      StyleCase{"italic and strike-out", 400, 2 | 8, 400, true}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(Geometry, FontStyleBitsCountBoldOnlyAt700)
{
    LOGFONT lf;
    // Bold means a weight of exactly 700, so the heavier 800 yields underline alone.
    lf.lfWeight = 800;
    lf.lfUnderline = 1;
    EXPECT_EQ(GetFontStyleFlags(lf), kFontStyleUnderline);
    lf.lfWeight = 700;
    EXPECT_EQ(GetFontStyleFlags(lf), kFontStyleUnderline | kFontStyleBold);
    CFont font;
    font.CreateFontIndirect(&lf);
    EXPECT_EQ(GetFontStyleFlags(&font), kFontStyleUnderline | kFontStyleBold);
    // The cast selects the CFont overload, as a bare nullptr would not say which pointer type is
    // meant. A null font has no style bits.
    EXPECT_EQ(GetFontStyleFlags(static_cast<const CFont *>(nullptr)), 0);
}

TEST(Geometry, CornerRectangles)
{
    RECT r;
    // Corner 2 is the bottom-right one. With y up and a size of 10, left is 200 - 10 = 190 and top
    // is 0 + 10 = 10.
    EXPECT_TRUE(GetCornerRect(&r, 2, 0, 100, 200, 0, 10, 4));
    EXPECT_EQ(r, (RECT{190, 10, 200, 0}));
    EXPECT_FALSE(GetCornerRect(&r, 2, 0, 100, 200, 0, 10, 3));
    EXPECT_TRUE(GetCornerRect(&r, 0, 0, 100, 200, 0, 10, 1));
    EXPECT_EQ(r, (RECT{0, 100, 10, 90}));
    RECT untouched{1, 2, 3, 4};
    // A corner number of 7 still returns true but writes nothing, so true alone does not mean the
    // rectangle was filled in.
    EXPECT_TRUE(GetCornerRect(&untouched, 7, 0, 100, 200, 0, 10, 0));
    EXPECT_EQ(untouched, (RECT{1, 2, 3, 4}));
}

TEST(Geometry, RotatedTextOffsetLosesAHairBeforeTruncation)
{
    // Angles are in tenths of a degree. 100 x sin 90 is 100, and the hair taken off makes it
    // truncate to 99.
    EXPECT_EQ(RotatedTextOffset(100, 900), (POINT{99, 0}));
    EXPECT_EQ(RotatedTextOffset(100, 0), (POINT{0, 99}));
    EXPECT_EQ(RotatedTextOffset(100, 1801), (POINT{0, 0}));
    // On the negative side the hair takes the value just past -100, and truncation towards zero
    // brings it back to -100.
    EXPECT_EQ(RotatedTextOffset(100, -900), (POINT{-100, 0}));
}

TEST(Geometry, RotatedTextOriginByQuadrant)
{
    LOGFONT lf;
    lf.lfHeight = 40;
    // Upright text starts 3 units inside the top-left corner (plus the rounding of 0).
    EXPECT_EQ(RotatedTextOrigin(100, 500, 300, 200, 0, lf, false), (POINT{104, 497}));
    // Turned left by 90 degrees: sin 90 x 40 = 40, so x = 100 + 41 + 3.
    EXPECT_EQ(RotatedTextOrigin(100, 500, 300, 200, 900, lf, false), (POINT{144, 497}));
    // Upside down: from the right edge.
    EXPECT_EQ(RotatedTextOrigin(100, 500, 300, 200, 1800, lf, false), (POINT{297, 456}));
    // Vertical faces use 9/8 of the height and no margin.
    EXPECT_EQ(RotatedTextOrigin(100, 500, 300, 200, -450, lf, true).x, 100);
}

TEST(Geometry, RotatedTextBoxTurnsPointsAroundTheCorner)
{
    LOGFONT lf;
    lf.lfHeight = 80;
    POINT p{100, 500}, q{200, 500};
    RotatedTextBox(100, 500, 300, 200, &p, &q, 0, lf);
    // Angle 0: shift (e + trunc(0 + 1.99), -e) with e = 10.
    EXPECT_EQ(p, (POINT{111, 490}));
    EXPECT_EQ(q, (POINT{211, 490}));
}

TEST(Geometry, GradientSetupByDirection)
{
    TRIVERTEX v[2];
    GRADIENT_RECT g;
    // A marker value, so that a call which leaves the mode alone can be told from one that writes
    // it.
    ULONG mode = 99;
    // Code 11 runs horizontally and starts with the second colour: blue, 255 shifted up to 0xFF00,
    // lands in the first vertex. Code 13 below runs vertically and starts with the first colour.
    SetupGradientFill(v, &g, &mode, 0, 100, 200, 0, RGB(255, 0, 0), RGB(0, 0, 255), 11);
    EXPECT_EQ(mode, GRADIENT_FILL_RECT_H);
    EXPECT_EQ(v[0].Blue, 0xFF00);
    EXPECT_EQ(v[1].Red, 0xFF00);
    EXPECT_EQ(v[0].Alpha, 0);
    EXPECT_EQ(g.UpperLeft, 0u);
    EXPECT_EQ(g.LowerRight, 1u);
    SetupGradientFill(v, &g, &mode, 0, 100, 200, 0, RGB(255, 0, 0), RGB(0, 0, 255), 13);
    EXPECT_EQ(mode, GRADIENT_FILL_RECT_V);
    EXPECT_EQ(v[0].Red, 0xFF00);
    mode = 99;
    // Code 12 is no gradient direction: the mode keeps its marker, but the vertex colours are
    // cleared, since v[0].Red still held 0xFF00 from the call before.
    SetupGradientFill(v, &g, &mode, 0, 100, 200, 0, RGB(255, 0, 0), RGB(0, 0, 255), 12);
    EXPECT_EQ(mode, 99u);
    EXPECT_EQ(v[0].Red, 0);
    EXPECT_EQ(v[1].Blue, 0);
}

TEST(Geometry, HexByteAndVertexChannels)
{
    EXPECT_EQ(ParseHexByteShifted("ff"), 0xFF00);
    // A character that is no lowercase hex digit counts as 0, so "g1" is 0x01 shifted up by 8
    // bits. The same rule turns "F0" into 0.
    EXPECT_EQ(ParseHexByteShifted("g1"), 0x0100);
    EXPECT_EQ(ParseHexByteShifted("F0"), 0x0000);
    // A lone digit is taken as the high one: 8 x 16 = 0x80, shifted to 0x8000.
    EXPECT_EQ(ParseHexByteShifted("8"), 0x8000);
    COLOR16 r, g, b;
    ColorToTriVertex(RGB(1, 2, 3), &r, &g, &b);
    EXPECT_EQ(r, 256);
    EXPECT_EQ(g, 512);
    EXPECT_EQ(b, 768);
}

TEST(Geometry, ShapeBoundsOfAPolyline)
{
    const POINT line[2] = {{5, 6}, {7, 8}};
    const POINT poly[3] = {{10, 50}, {40, 90}, {25, 20}};
    POINT tl{}, br{};
    // Kind 3 takes the extremes of the point list with y up: the smallest x and largest y, then
    // the largest x and smallest y.
    GetShapeBounds(line, poly, &tl, &br, 3, 3);
    EXPECT_EQ(tl, (POINT{10, 90}));
    EXPECT_EQ(br, (POINT{40, 20}));
    // Kind 1 returns the two line ends as given, unsorted; (5,6) stays first although its y is the
    // lower one.
    GetShapeBounds(line, poly, &tl, &br, 1, 3);
    EXPECT_EQ(tl, (POINT{5, 6}));
    EXPECT_EQ(br, (POINT{7, 8}));
    POINT keep{1, 1};
    GetShapeBounds(line, poly, &keep, &br, 4, 3);
    EXPECT_EQ(keep, (POINT{1, 1}));
}

TEST(Geometry, AlignCodes)
{
    EXPECT_EQ(NormalizeAlignCode(2), 2);
    EXPECT_EQ(NormalizeAlignCode(3), 0);
    EXPECT_EQ(NormalizeAlignCode(-1), 0);
}

TEST(Geometry, DoubleRuledLineIsTwoLinesSixApart)
{
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // The pair lies 3 units to either side of y = 100.
    DrawRuledLine(&dc, 0, 100, 500, 100, kRuledLineDouble, false, 0);
    EXPECT_EQ(gdi.calls(), QStringList({"Polyline([(0,103) (500,103)])",
                                        "Polyline([(0,97) (500,97)])"}));
    gdi.clear();
    // With -1 the pair moves to one side, so that one line stays on x = 50 and the other falls at
    // 44.
    DrawRuledLine(&dc, 50, 0, 50, 300, kRuledLineDouble, true, -1);
    EXPECT_EQ(gdi.calls(), QStringList({"Polyline([(44,0) (44,300)])",
                                        "Polyline([(50,0) (50,300)])"}));
    gdi.clear();
    DrawRuledLine(&dc, 0, 10, 100, 10, 2, false, 1);
    EXPECT_EQ(gdi.calls(), QStringList({"Polyline([(0,10) (100,10)])"}));
    gdi.clear();
    DrawRectOutline(&dc, 0, 100, 200, 0);
    EXPECT_EQ(gdi.calls(), QStringList({"Polygon([(0,100) (200,100) (200,0) (0,0)])"}));
}

TEST(Geometry, PrinterPageMetrics)
{
    RECT area;
    setDefaultPrinterQuery({});
    // Without a query the area is the paper less 50 on each side; A4 is 2100 by 2970 in tenths of
    // a millimetre.
    GetPrinterPageMetrics(&area, "A4", 0, 0);
    EXPECT_EQ(area, (RECT{50, 50, 2050, 2920}));
    GetPrinterPageMetrics(&area, QStringLiteral("ユーザー"), 1000, 800);
    EXPECT_EQ(area, (RECT{50, 50, 950, 750}));
    QString asked;
    setDefaultPrinterQuery([&asked](const QString &paper, int, int, PrinterPageInfo *info) {
        asked = paper;
        *info = PrinterPageInfo{100, 120, 4800, 6800, 600, 600};
        return true;
    });
    // Dots become tenths of a millimetre by 254 / 600. Offset and extent are added before
    // truncation: (120 + 6800) x 254 / 600 gives 2929, while truncating each part first would give
    // 50 + 2878 = 2928.
    GetPrinterPageMetrics(&area, "A4", 0, 0);
    EXPECT_EQ(area, (RECT{42, 50, 2074, 2929}));
    EXPECT_EQ(asked, QStringLiteral("A4"));
    // The query captures the local variable asked by reference, so it must be removed before this
    // test returns.
    setDefaultPrinterQuery({});
}
