// Playing metafiles onto the recording device context: which calls each kind
// of record becomes, at which device coordinates, under the metafile's own
// mapping and world transform and the frame-to-rectangle mapping.
//
// The reference device of the test pictures has 10 pixels per millimetre and
// a frame of 100 mm, so that in MM_TEXT one metafile unit is one pixel and a
// rectangle of (0, 0, 1000, 1000) on a MM_TEXT context plays them 1:1.

#include "platform/dc/emfplayer.h"
#include "platform/dc/recordingdc.h"
#include "tests/platform/dc/emfwriter.h"

#include <gtest/gtest.h>

using namespace platform;
using testemf::Bytes;
using testemf::EmfWriter;
using testemf::Transform;

namespace {

constexpr RECT kOneToOne{0, 0, 1000, 1000};
// Plays the frame at half size: a coordinate of 100 arrives as 50 and a pen width of 10 as 5.
constexpr RECT kHalf{0, 0, 500, 500};

// The calls a metafile makes on a fresh recording context, without the
// SaveDC/RestoreDC pair that brackets every play.
QStringList play(const EmfWriter &w, RECT rect = kOneToOne, BOOL *result = nullptr,
                 QString *problem = nullptr)
{
    RecordingDC dc;
    dc.setLogQueries(false);
    const EnhMetaFile emf = SetEnhMetaFileBits(w.bytes());
    const BOOL ok = PlayEnhMetaFile(dc, emf, rect, problem);
    if (result)
        *result = ok;
    QStringList calls = dc.calls();
    // Only one call is taken off each end, so saves made by the metafile itself stay in the list.
    // The bracket is level 1 on a fresh context and the picture's own saves begin at level 2,
    // which is why comparing with RestoreDC(1) cannot remove one of theirs. The emptiness checks
    // cover a play that made no calls.
    if (!calls.isEmpty() && calls.front() == QLatin1String("SaveDC()"))
        calls.removeFirst();
    if (!calls.isEmpty() && calls.back() == QLatin1String("RestoreDC(1)"))
        calls.removeLast();
    return calls;
}

} // namespace

TEST(EmfPlayer, LinesAndAFilledPolygonScaleWithTheFrame)
{
    EmfWriter w;
    // Colours are recorded as 0x00bbggrr, so RGB(255, 0, 0) shows up as 0x0000ff and the blue
    // brush as 0xff0000.
    w.createPen(1, PS_SOLID, 10, RGB(255, 0, 0)).selectObject(1);
    w.moveTo(100, 100).lineTo(900, 100);
    w.createBrush(2, BS_SOLID, RGB(0, 0, 255)).selectObject(2);
    w.poly16(testemf::Polygon16, {{100, 200}, {500, 800}, {900, 200}});
    BOOL ok = FALSE;
    EXPECT_EQ(play(w, kHalf, &ok),
              QStringList({"SelectObject(pen:style=0x0,width=5,color=0x0000ff)", "MoveTo(50,50)",
                           "LineTo(450,50)", "SelectObject(brush:solid,color=0xff0000)",
                           "Polygon([(50,100) (250,400) (450,100)])"}));
    EXPECT_TRUE(ok);
}

TEST(EmfPlayer, PolylinesBeziersAndPolyPolygonsIn32And16BitForms)
{
    EmfWriter w;
    w.poly(testemf::Polyline, {{0, 0}, {100, 0}, {100, 100}});
    w.poly16(testemf::Polyline16, {{10, 10}, {20, 20}});
    // A "to" record begins at the current position, so (5, 5) is expected as the first point of a
    // single polyline.
    w.moveTo(5, 5).poly16(testemf::PolylineTo16, {{50, 5}, {50, 50}});
    // The two rings arrive as one flat list of points followed by the number of points in each,
    // here [4 4].
    w.polyPolygon16({{{0, 0}, {400, 0}, {400, 400}, {0, 400}},
                     {{100, 100}, {300, 100}, {300, 300}, {100, 300}}});
    // A Bézier with every control point on one line stays on it.
    w.poly16(testemf::PolyBezier16, {{0, 600}, {100, 600}, {200, 600}, {300, 600}});
    const QStringList calls = play(w);
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_GE(calls.size(), 5);
    EXPECT_EQ(calls[0], "Polyline([(0,0) (100,0) (100,100)])");
    EXPECT_EQ(calls[1], "Polyline([(10,10) (20,20)])");
    EXPECT_EQ(calls[2], "Polyline([(5,5) (50,5) (50,50)])");
    EXPECT_EQ(calls[3], "PolyPolygon([(0,0) (400,0) (400,400) (0,400) (100,100) (300,100) "
                        "(300,300) (100,300)],[4 4])");
    EXPECT_TRUE(calls[4].startsWith("Polyline([(0,600) ")) << calls[4].toStdString();
    EXPECT_TRUE(calls[4].endsWith(" (300,600)])")) << calls[4].toStdString();
    // Points are separated by single spaces and hold none themselves, so the number of pieces is
    // the number of points. More than 4 shows that the curve was flattened and not just joined
    // through its four control points.
    const QStringList points = calls[4].split(u' ');
    EXPECT_GT(points.size(), 4);
    for (const QString &point : points)
        EXPECT_TRUE(point.contains(QLatin1String(",600)"))) << point.toStdString();
}

struct EmfMappingCase {
    const char *name;
    // Writes the mapping and transform records; the test adds the rectangle after them, so the
    // shape is read under the complete setup.
    std::function<void(EmfWriter &)> setup;
    RECT shape;      // metafile logical units
    RECT playedAt;   // the rectangle given to the player
    // The last call, in device pixels. A rectangle's corners come out ordered even when an axis is
    // mirrored. Under a quarter turn a polygon is expected instead: x' = 500 - y and y' = x take
    // (0, 0), (0, 50), (100, 50), (100, 0) to (500, 0), (450, 0), (450, 100), (500, 100).
    const char *expected;
};

class EmfMapping : public ::testing::TestWithParam<EmfMappingCase> {};

// A rectangle lands on the device pixels the metafile's mapping mode, window
// and viewport, world transform and the frame-to-rectangle mapping give it.
TEST_P(EmfMapping, RectangleLandsWhereTheTransformsPutIt)
{
    const EmfMappingCase &c = GetParam();
    EmfWriter w;
    c.setup(w);
    w.rectangle(c.shape);
    BOOL ok = FALSE;
    const QStringList calls = play(w, c.playedAt, &ok);
    // Guards the call to back() below, which needs a list that is not empty.
    ASSERT_FALSE(calls.isEmpty()) << c.name;
    EXPECT_EQ(calls.back().toStdString(), c.expected) << c.name;
    EXPECT_TRUE(ok);
}

// The offset case plays 1000 units on 200 pixels, so x 100 becomes 50 + 20 = 70 and y 100 becomes
// 60 + 20 = 80. The mirrored case gives 1000 - x, so 100 and 300 become 900 and 700. In
// MM_HIMETRIC 1000 units are 10 mm or 100 pixels, and y 1000 lands at 1000 - 100 = 900. In MM_TEXT
// the extents are fixed, so setting them must leave 1, 2, 3, 4 as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmfMapping,
    ::testing::Values(
        EmfMappingCase{"Identity", [](EmfWriter &) {}, {10, 20, 110, 70}, kOneToOne,
                    "Rectangle(10,20,110,70)"},
        EmfMappingCase{"FrameOntoAnOffsetRectangle", [](EmfWriter &) {}, {100, 100, 300, 200},
                    RECT{50, 60, 250, 260}, "Rectangle(70,80,110,100)"},
        EmfMappingCase{"FrameOntoAMirroredRectangle", [](EmfWriter &) {}, {100, 100, 300, 200},
                    RECT{1000, 0, 0, 1000}, "Rectangle(700,100,900,200)"},
        EmfMappingCase{"WindowOrigin", [](EmfWriter &w) { w.setWindowOrg(100, 50); },
                    {100, 50, 200, 150}, kOneToOne, "Rectangle(0,0,100,100)"},
        EmfMappingCase{"LometricIsTenthsOfAMillimetreUpwards",
                    [](EmfWriter &w) { w.setMapMode(MM_LOMETRIC); }, {0, 0, 100, -50}, kOneToOne,
                    "Rectangle(0,0,100,50)"},
        EmfMappingCase{"HimetricIsHundredthsOfAMillimetre",
                    [](EmfWriter &w) { w.setMapMode(MM_HIMETRIC).setViewportOrg(0, 1000); },
                    {0, 1000, 1000, 0}, kOneToOne, "Rectangle(0,900,100,1000)"},
        EmfMappingCase{"AnisotropicExtents",
                    [](EmfWriter &w) {
                        // Scales of 10 across and -5 down: x 10 and 20 become 100 and 200, y 10
                        // and 30 become 500 - 50 = 450 and 500 - 150 = 350, with the smaller one
                        // reported as the top.
                        w.setMapMode(MM_ANISOTROPIC).setWindowExt(100, 100)
                            .setViewportExt(1000, -500).setViewportOrg(0, 500);
                    },
                    {10, 10, 20, 30}, kOneToOne, "Rectangle(100,350,200,450)"},
        EmfMappingCase{"IsotropicTakesTheSmallerScale",
                    [](EmfWriter &w) {
                        // The extents ask for scales of 10 and 5. The isotropic mode uses 5 on
                        // both axes, so 100 becomes 500 in width and height.
                        w.setMapMode(MM_ISOTROPIC).setWindowExt(100, 100)
                            .setViewportExt(1000, 500);
                    },
                    {0, 0, 100, 100}, kOneToOne, "Rectangle(0,0,500,500)"},
        EmfMappingCase{"ExtentsOutsideTheScalableModesAreRefused",
                    [](EmfWriter &w) { w.setWindowExt(10, 10).setViewportExt(1000, 1000); },
                    {1, 2, 3, 4}, kOneToOne, "Rectangle(1,2,3,4)"},
        EmfMappingCase{"WorldScaleAndShift",
                    [](EmfWriter &w) { w.setWorldTransform(Transform{2, 0, 0, 2, 10, 20}); },
                    {0, 0, 100, 50}, kOneToOne, "Rectangle(10,20,210,120)"},
        EmfMappingCase{"WorldBeforeTheWindowMapping",
                    [](EmfWriter &w) {
                        // The shift by 50 comes before the doubling: x 0 becomes (0 + 50) * 2 =
                        // 100 and x 10 becomes 120. In the other order x 0 would land on 50. The
                        // order of the records makes no difference to this.
                        w.setWorldTransform(Transform{1, 0, 0, 1, 50, 0})
                            .setMapMode(MM_ANISOTROPIC).setWindowExt(1, 1).setViewportExt(2, 2);
                    },
                    {0, 0, 10, 10}, kOneToOne, "Rectangle(100,0,120,20)"},
        EmfMappingCase{"ModifyLeftMultiplyAppliesTheNewPartFirst",
                    [](EmfWriter &w) {
                        // Mode 2 puts the new scale before the existing shift: x 10 becomes 10 * 3
                        // + 100 = 130.
                        w.setWorldTransform(Transform{1, 0, 0, 1, 100, 0})
                            .modifyWorldTransform(Transform{3, 0, 0, 3, 0, 0}, 2);
                    },
                    {0, 0, 10, 10}, kOneToOne, "Rectangle(100,0,130,30)"},
        EmfMappingCase{"ModifyRightMultiplyAppliesTheNewPartLast",
                    [](EmfWriter &w) {
                        // Mode 3 puts the new scale after the existing shift: x 10 becomes (10 +
                        // 100) * 3 = 330.
                        w.setWorldTransform(Transform{1, 0, 0, 1, 100, 0})
                            .modifyWorldTransform(Transform{3, 0, 0, 3, 0, 0}, 3);
                    },
                    {0, 0, 10, 10}, kOneToOne, "Rectangle(300,0,330,30)"},
        EmfMappingCase{"ModifyIdentityDropsTheTransform",
                    [](EmfWriter &w) {
                        // Mode 1 resets the world transform. Had the old one stayed, the corners
                        // would be 12, 17, 22 and 27.
                        w.setWorldTransform(Transform{5, 0, 0, 5, 7, 7})
                            .modifyWorldTransform(Transform{}, 1);
                    },
                    {1, 2, 3, 4}, kOneToOne, "Rectangle(1,2,3,4)"},
        EmfMappingCase{"AQuarterTurnMakesAPolygon",
                    [](EmfWriter &w) { w.setWorldTransform(Transform{0, 1, -1, 0, 500, 0}); },
                    {0, 0, 100, 50}, kOneToOne,
                    "Polygon([(500,0) (450,0) (450,100) (500,100)])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EmfPlayer, JapaneseTextWithItsSpacingScaledToTheDevice)
{
    EmfWriter w;
    // The font is selected first in the metafile but expected after the text settings, because an
    // object reaches the context only when something is drawn with it.
    w.createFont(1, -40, QStringLiteral("ＭＳ ゴシック")).selectObject(1);
    w.value(testemf::SetTextColor, RGB(0, 128, 0)).value(testemf::SetBkMode, TRANSPARENT);
    w.value(testemf::SetTextAlign, TA_BASELINE);
    // The advances are halved as well: 40 becomes 20, and 41 becomes 20.5, which is expected as
    // 21.
    w.textOut(POINT{100, 300}, QStringLiteral("請求書"), {40, 41, 40});
    EXPECT_EQ(play(w, kHalf),
              QStringList({"SetTextColor(0x008000)", "SetBkMode(1)", "SetTextAlign(24)",
                           "SelectObject(font:\"ＭＳ ゴシック\",height=-20,width=0,esc=0,"
                           "weight=400,italic=0,underline=0,strike=0,charset=128)",
                           "ExtTextOut(50,150,0,null,\"請求書\",[20 21 20])"}));
}

TEST(EmfPlayer, OpaqueTextBoxAndTheCurrentPosition)
{
    EmfWriter w;
    w.createFont(1, -20, QStringLiteral("Arial"), 0, 0).selectObject(1);
    // With TA_UPDATECP the text starts at the current position, not at the point in its record.
    // The player keeps that position itself, so the flag is not passed on and the context sees
    // SetTextAlign(0).
    w.value(testemf::SetTextAlign, TA_UPDATECP).moveTo(200, 100);
    // The record's point (0, 0) is ignored in favour of (200, 100) from the move. The advances 10
    // + 12 then carry the position to x 222 for the next text.
    w.textOut(POINT{0, 0}, QStringLiteral("ab"), {10, 12}, ETO_OPAQUE, RECT{200, 100, 260, 130});
    w.textOut(POINT{0, 0}, QStringLiteral("c"), {10});
    const QStringList calls = play(w);
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0], "SetTextAlign(0)");
    EXPECT_EQ(calls[2], "ExtTextOut(200,100,2,200,100,260,130,\"ab\",[10 12])");
    // The second text starts where the first one's advances ended.
    EXPECT_EQ(calls[3], "ExtTextOut(222,100,0,null,\"c\",[10])");
}

TEST(EmfPlayer, TurnedTextTurnsItsFont)
{
    EmfWriter w;
    w.setWorldTransform(Transform{0, -1, 1, 0, 0, 500});  // a quarter turn anticlockwise
    w.createFont(1, -30, QStringLiteral("Arial"), 0, 0).selectObject(1);
    // Here x' = y and y' = 500 - x, so (100, 0) lands on (0, 400). The turn is expected in the
    // font's escapement, 900 tenths of a degree, with its height unchanged. Without advances in
    // the record, null is passed on.
    w.textOut(POINT{100, 0}, QStringLiteral("x"));
    const QStringList calls = play(w);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].contains("height=-30,width=0,esc=900,")) << calls[0].toStdString();
    EXPECT_EQ(calls[1], "ExtTextOut(0,400,0,null,\"x\",null)");
}

TEST(EmfPlayer, LettersAreNoLargerThanTheDevice)
{
    // The recording context is 2100 x 2970 pixels.
    EmfWriter w;
    // At 1:1 this height would reach the context as two thousand million pixels; it is cut to
    // 2970, the longer side of the device, and keeps its negative sign.
    w.createFont(1, -2000000000, QStringLiteral("Arial"), 0, 0).selectObject(1);
    w.textOut(POINT{0, 0}, QStringLiteral("x"));
    const QStringList calls = play(w);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].contains("height=-2970,")) << calls[0].toStdString();
}

TEST(EmfPlayer, ObjectsAreScaledWhenUsedAndStockObjectsSelectedByIndex)
{
    EmfWriter w;
    // At half size the width 8 becomes 4 and the dashes 20 and 10 become 10 and 5. The style
    // 0x10207 is the three flags combined: 0x10000 geometric, 0x200 flat caps and 7 user style.
    w.extCreatePen(1, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 8, RGB(0, 0, 0), {20, 10});
    w.selectObject(1).lineTo(100, 0);
    // The same pen after the scale changed is made again at the new width.
    w.setMapMode(MM_ANISOTROPIC).setWindowExt(1, 1).setViewportExt(2, 2).lineTo(100, 100);
    // Stock objects have no size to scale and are passed on by number: 8 is the null pen and 4 the
    // black brush. The mapping's factor 2 and the frame's one half cancel out, so the rectangle
    // stays 0 to 10.
    w.selectStock(NULL_PEN).selectStock(BLACK_BRUSH).rectangle(RECT{0, 0, 10, 10});
    w.createBrush(2, BS_HATCHED, RGB(255, 0, 0), HS_CROSS).selectObject(2);
    w.rectangle(RECT{0, 0, 10, 10});
    // The position is kept in logical units, so after the scale change the second line starts at
    // (100, 0) although the first one ended on pixel (50, 0).
    EXPECT_EQ(play(w, kHalf),
              QStringList({"SelectObject(pen:style=0x10207,width=4,color=0x000000,dashes=10/5)",
                           "MoveTo(0,0)", "LineTo(50,0)",
                           "SelectObject(pen:style=0x10207,width=8,color=0x000000,dashes=20/10)",
                           "MoveTo(100,0)", "LineTo(100,100)", "SelectStockObject(8)",
                           "SelectStockObject(4)", "Rectangle(0,0,10,10)",
                           "SelectObject(brush:hatch=4,color=0x0000ff)",
                           "Rectangle(0,0,10,10)"}));
}

TEST(EmfPlayer, ADeletedObjectKeepsDrawingWhileSelected)
{
    // The last argument is the size of the handle table. Index 0 stands for the metafile itself,
    // so 2 leaves a single slot and the second pen has to reuse the first one's.
    EmfWriter w(RECT{0, 0, 10000, 10000}, SIZE{1000, 1000}, SIZE{100, 100}, 2);
    // The pen is deleted before anything is drawn with it, yet the line must still come out
    // dotted, as the selection outlives the table entry.
    w.createPen(1, PS_DOT, 0, RGB(9, 9, 9)).selectObject(1).deleteObject(1);
    w.lineTo(10, 10);
    // The slot is free again for the next object.
    w.createPen(1, PS_SOLID, 0, RGB(1, 1, 1)).selectObject(1).lineTo(20, 20);
    BOOL ok = FALSE;
    EXPECT_EQ(play(w, kOneToOne, &ok),
              QStringList({"SelectObject(pen:style=0x2,width=0,color=0x090909)", "MoveTo(0,0)",
                           "LineTo(10,10)", "SelectObject(pen:style=0x0,width=0,color=0x010101)",
                           "MoveTo(10,10)", "LineTo(20,20)"}));
    EXPECT_TRUE(ok);
}

TEST(EmfPlayer, SavedStatesBringBackObjectsAndTransforms)
{
    EmfWriter w;
    w.createPen(1, PS_SOLID, 0, RGB(255, 0, 0)).selectObject(1);
    w.saveDC().setWorldTransform(Transform{2, 0, 0, 2, 0, 0});
    // Going back two levels drops the white pen, the null pen and the doubling together. Neither
    // pen appears in the calls, as nothing is drawn while it is selected.
    w.selectStock(WHITE_PEN).saveDC().selectStock(NULL_PEN).restoreDC(-2);
    w.poly16(testemf::Polyline16, {{10, 10}, {20, 10}});
    w.restoreDC(-1);  // nothing saved any more: refused
    // The context's level 1 is the bracket around the play, so the picture's two saves are levels
    // 2 and 3 and its relative -2 becomes RestoreDC(2). The polyline stays at 10 to 20, which
    // shows that the doubling is gone.
    const QStringList calls = play(w);
    EXPECT_EQ(calls, QStringList({"SaveDC()", "SaveDC()", "RestoreDC(2)",
                                  "SelectObject(pen:style=0x0,width=0,color=0x0000ff)",
                                  "Polyline([(10,10) (20,10)])"}));
}

TEST(EmfPlayer, ClipsStayInsideTheCallersClipAndComeBackAfterwards)
{
    // Uses its own context instead of play(), because a clip must be in place before the play and
    // be checked after it.
    RecordingDC dc;
    dc.setLogQueries(false);
    CRgn caller;
    caller.CreateRectRgn(0, 0, 300, 300);
    dc.SelectClipRgn(&caller);
    // Empties the log so that the expected list starts with the play and not with the preparation
    // above.
    dc.clear();

    EmfWriter w;
    w.clipRect(testemf::IntersectClipRect, RECT{100, 100, 500, 500});
    // Cutting a corner out leaves the bounds of the region as they were. The log prints bounds, so
    // the second SelectClipRgn reads the same as the first.
    w.clipRect(testemf::ExcludeClipRect, RECT{100, 100, 150, 150});
    w.rectangle(RECT{0, 0, 10, 10});
    // RGN_COPY replaces the two clips before it: at half size 200 to 400 becomes 100 to 200,
    // outside what the exclusion and intersection alone would have allowed at the top.
    w.extSelectClipRgn({RECT{200, 0, 400, 50}}, RGN_COPY);
    w.extSelectClipRgn({}, RGN_COPY);  // back to the clip the picture started with
    ASSERT_TRUE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(w.bytes()), kHalf));
    EXPECT_EQ(dc.calls(), QStringList({"SaveDC()", "SelectClipRgn(rgn[50,50,250,250])",
                                       "SelectClipRgn(rgn[50,50,250,250])", "Rectangle(0,0,5,5)",
                                       "SelectClipRgn(rgn[100,0,200,25])",
                                       "SelectClipRgn(rgn[0,0,300,300])", "RestoreDC(1)"}));
    EXPECT_EQ(dc.clipRegion(), QRegion(0, 0, 300, 300));
}

TEST(EmfPlayer, PathsAreFilledStrokedAndClippedAsOneShape)
{
    EmfWriter w;
    w.createBrush(1, BS_SOLID, RGB(0, 255, 0)).selectObject(1);
    w.path(testemf::BeginPath);
    w.moveTo(0, 0).lineTo(100, 0).lineTo(100, 100).path(testemf::CloseFigure);
    // Inside a path the rectangle is not drawn but added as a second closed figure, hence the
    // counts [3 4]. CloseFigure adds no point to the first one.
    w.rectangle(RECT{200, 200, 300, 300});
    // A fill has no outline, so the null pen, stock object 8, is selected before the shape is
    // drawn.
    w.path(testemf::EndPath).pathOperation(testemf::FillPath);
    w.path(testemf::BeginPath).moveTo(0, 0).lineTo(50, 0).path(testemf::EndPath);
    // The metafile selected no pen of its own, so the stroke needs the default black pen, stock
    // object 7, in place of the null pen left by the fill.
    w.pathOperation(testemf::StrokePath);
    w.path(testemf::BeginPath).rectangle(RECT{10, 10, 20, 20}).path(testemf::EndPath);
    // Uses up the path just as filling and stroking do, so the operation after it finds nothing to
    // draw.
    w.selectClipPath(RGN_COPY);
    // A used-up path fills nothing.
    w.pathOperation(testemf::StrokeAndFillPath);
    EXPECT_EQ(play(w),
              QStringList({"SelectStockObject(8)", "SelectObject(brush:solid,color=0x00ff00)",
                           "PolyPolygon([(0,0) (100,0) (100,100) (200,200) (200,300) (300,300) "
                           "(300,200)],[3 4])",
                           "SelectStockObject(7)", "Polyline([(0,0) (50,0)])",
                           "SelectClipRgn(rgn[10,10,20,20])"}));
}

TEST(EmfPlayer, PolyDrawMixesMovesLinesCurvesAndClosings)
{
    EmfWriter w;
    // The types are 6 for a move, 2 for a line and an added 1 to close the figure. The third point
    // closes back to (0, 0), which therefore ends the first polyline, and the next move starts a
    // separate one.
    w.polyDraw16({{0, 0}, {10, 0}, {10, 10}, {50, 50}, {60, 50}},
                 {6, 2, 2 | 1, 6, 2});
    EXPECT_EQ(play(w), QStringList({"Polyline([(0,0) (10,0) (10,10) (0,0)])",
                                    "Polyline([(50,50) (60,50)])"}));
}

TEST(EmfPlayer, ArcsChordsAndPiesKeepTheirDirection)
{
    EmfWriter w;
    w.arc(testemf::Arc, RECT{0, 0, 100, 100}, POINT{100, 50}, POINT{50, 0});
    // Direction 2 is clockwise. The recorded calls have no direction, so the pie is expected with
    // start and end swapped: the same sweep drawn the default, anticlockwise way.
    w.value(testemf::SetArcDirection, 2);
    w.arc(testemf::Pie, RECT{0, 0, 100, 100}, POINT{100, 50}, POINT{50, 0});
    w.roundRect(RECT{0, 0, 100, 50}, 20, 10);
    // Halves are rounded up here: 5, 15 and 25 become 2.5, 7.5 and 12.5 and are expected as 3, 8
    // and 13.
    w.ellipse(RECT{5, 5, 15, 25});
    EXPECT_EQ(play(w, kHalf), QStringList({"Arc(0,0,50,50,50,25,25,0)",
                                           "Pie(0,0,50,50,25,0,50,25)",
                                           "RoundRect(0,0,50,25,10,5)", "Ellipse(3,3,8,13)"}));
}

TEST(EmfPlayer, BitmapsGoThroughTheDibCallsWithDeviceRectangles)
{
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    EmfWriter w;
    // The target turns from corners into origin and size, (50, 50) with 100 x 50. Source
    // rectangles count bitmap pixels and are not scaled.
    w.stretchDIBits(RECT{100, 100, 300, 200}, RECT{0, 0, 2, 2}, testemf::dib24(pixels));
    w.blend(testemf::AlphaBlend, RECT{0, 0, 20, 20}, RECT{0, 0, 2, 2},
            DWORD(128) << 16, testemf::dib24(pixels));
    // For this record the number is the colour to leave out, not a blend function, and it is
    // passed on unchanged.
    w.blend(testemf::TransparentBlt, RECT{0, 0, 20, 20}, RECT{0, 0, 2, 2}, RGB(255, 0, 0),
            testemf::dib24(pixels));
    EXPECT_EQ(play(w, kHalf),
              QStringList({"StretchDIBits(50,50,100,50,0,0,2,2,bits,2x2x24,0,0xcc0020)",
                           "AlphaBlend(0,0,10,10,dc,0,0,2,2,128,0)",
                           "TransparentBlt(0,0,10,10,dc,0,0,2,2,0x0000ff)"}));
}

TEST(EmfPlayer, BlitSourcesCountFromTheTopRowAndPatternBlitsUseTheBrush)
{
    QImage tall(2, 4, QImage::Format_RGB32);
    tall.fill(Qt::red);
    const QByteArray dib = testemf::dib24(tall);  // bottom-up
    EmfWriter w;
    // The top row of a bottom-up DIB is its last row: y 0 from the top is 3 from the bottom.
    w.blt(RECT{10, 20, 12, 21}, POINT{0, 0}, SRCCOPY, dib);
    // Two rows from row 1 of four: counted from the bottom they begin at 4 - 1 - 2 = 1.
    w.blt(RECT{0, 0, 100, 50}, POINT{1, 1}, SRCAND, dib, SIZE{1, 2});
    // With no bitmap in the record there is no source to stretch, and the blit becomes a PatBlt
    // with the same raster operation.
    w.blt(RECT{0, 0, 100, 50}, POINT{0, 0}, PATCOPY, QByteArray());
    // Bits set to the device keep their size in reference-device pixels.
    w.setDIBitsToDevice(POINT{200, 400}, RECT{0, 0, 2, 4}, 0, 4, dib);
    // The last call shows 2 x 4 bitmap pixels on a target of 1 x 2, since the size in reference
    // pixels is halved along with the frame.
    EXPECT_EQ(play(w, kHalf),
              QStringList({"StretchDIBits(5,10,1,1,0,3,2,1,bits,2x4x24,0,0xcc0020)",
                           "StretchDIBits(0,0,50,25,1,1,1,2,bits,2x4x24,0,0x8800c6)",
                           "PatBlt(0,0,50,25,0xf00021)",
                           "StretchDIBits(100,200,1,2,0,0,2,4,bits,2x4x24,0,0xcc0020)"}));
}

TEST(EmfPlayer, CommentsAndUnknownRecordsArePassedBySize)
{
    EmfWriter w;
    // The made-up type 250 has a valid size, so the player can step over it, draw the next line
    // and still report success.
    w.lineTo(1, 1).comment(QByteArray("EMF+ and other private data")).record(250, Bytes().u32(7));
    w.lineTo(2, 2);
    BOOL ok = FALSE;
    EXPECT_EQ(play(w, kOneToOne, &ok),
              QStringList({"MoveTo(0,0)", "LineTo(1,1)", "MoveTo(1,1)", "LineTo(2,2)"}));
    EXPECT_TRUE(ok);
}

TEST(EmfPlayer, TheCallersMappingAndStateComeBackUnchanged)
{
    RecordingDC dc(254);
    dc.setLogQueries(false);
    dc.SetMapMode(MM_LOMETRIC);
    // At 254 dpi a form unit is one pixel, and y lands on 2970 - y. The target's top 2000 is
    // therefore pixel row 970, and half the frame by a quarter of it covers 100 to 600 by 970 to
    // 1220.
    dc.SetViewportOrg(0, 2970);
    CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
    dc.SelectObject(&pen);
    dc.SetTextColor(RGB(9, 9, 9));
    dc.clear();
    // In form units (0.1 mm, y up) a rectangle's top has the larger y; the
    // picture stays upright on the device.
    EmfWriter w;
    w.rectangle(RECT{0, 0, 500, 250});
    ASSERT_TRUE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(w.bytes()), RECT{100, 2000, 1100, 1000}));
    // The play first moves the context to MM_TEXT and the default colour and pen, so that the
    // caller's settings do not show in the picture. The checks after this one confirm that
    // RestoreDC brings them back.
    EXPECT_EQ(dc.calls(), QStringList({"SaveDC()", "SetMapMode(1)", "SetViewportOrg(0,0)",
                                       "SetTextColor(0x000000)", "SelectStockObject(7)",
                                       "Rectangle(100,970,600,1220)", "RestoreDC(1)"}));
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(dc.GetViewportOrg(), (POINT{0, 2970}));
    EXPECT_EQ(dc.currentPen(), pen.description());
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
}

TEST(EmfPlayer, AnEmptyFrameOrANullMetafileDrawsNothing)
{
    RecordingDC dc;
    EXPECT_FALSE(PlayEnhMetaFile(dc, EnhMetaFile(), kOneToOne));
    EXPECT_TRUE(dc.calls().isEmpty());
    // A frame with no width gives no scale onto the target rectangle, as that would divide by
    // zero, so the play has to report failure.
    EmfWriter flat(RECT{0, 0, 0, 500}, SIZE{1, 1000}, SIZE{100, 100});
    flat.lineTo(1, 1);
    EXPECT_FALSE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(flat.bytes()), kOneToOne));
    // Only drawing calls are ruled out here, so the player may touch the context before it gives
    // up, as long as the mapping mode is back to what it was.
    EXPECT_TRUE(dc.callsStartingWith("LineTo").isEmpty());
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}
