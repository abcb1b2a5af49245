// The object drawing frame, the shape drawer and the free-line drawer, drawn
// onto the recording device.
#include "drawertesting.h"

#include "engine/drawers/drawframe.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/model/printobjs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands for "no colour" in the line, fill and pattern fields. A real COLORREF has a zero top
// byte, so no colour can collide with it.
constexpr COLORREF kNone = 0xFFFFFFFFu;

// A plain rectangle: black line of width 1, no fill. The y axis points up, so a rectangle below
// the origin has a bottom smaller than its top. The page code keeps the record's default, which
// shows the shape on page 1.
LINE_PRNT_DATA rectRecord(RECT r)
{
    LINE_PRNT_DATA d;
    d.m_nShape = 1;
    d.m_rcPrint = r;
    d.m_nLineWidth = 1;
    d.m_crLine = 0;
    d.m_crFill = kNone;
    d.m_crPattern = kNone;
    return d;
}

// Layout 0 is a normal form, 1 a sticker sheet, 2 a ladder form and 4 a cross table; the tests
// below pass these numbers directly.
PrintInfo page(int n, int total = 3, int layout = 0)
{
    PrintInfo info;
    info.nPage = n;
    info.nTotalPages = total;
    info.nLayout = std::uint8_t(layout);
    return info;
}

int countPrefix(const QStringList &calls, const QString &prefix)
{
    int n = 0;
    for (const QString &c : calls)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

// ---- the frame ----------------------------------------------------------------------------

struct PageTestCase {
    const char *name;
    // As the cases show, 0 is the first page, 1 from page 2 on, 3 the last page, 4 every page and
    // 5 all but the last.
    int pageDisp;
    int page;
    int total;
    int layout;
    // On ladder forms band 1 is tested against the page code when printing, while band 2 is not.
    int band;
    bool printing;
    bool shown;
};

class FramePageTest : public ::testing::TestWithParam<PageTestCase>
{
};

TEST_P(FramePageTest, ShowsOrHidesByPageCode)
{
    const PageTestCase &c = GetParam();
    TestHost host;
    host.m_bPrinting = c.printing;
    // The two flags are kept opposite here, so a case that isn't printing runs as the designer.
    host.m_bDesignCanvas = !c.printing;
    const FrameObject object{c.pageDisp, 0, 0, RECT{}, c.band};
    PrintInfo info = page(c.page, c.total, c.layout);
    EXPECT_EQ(FramePageShown(object, info, host), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FramePageTest,
    ::testing::Values(
        PageTestCase{"top page only, on page 1", 0, 1, 3, 0, 0, true, true},
        PageTestCase{"top page only, on page 2", 0, 2, 3, 0, 0, true, false},
        PageTestCase{"from page 2, on page 1", 1, 1, 3, 0, 0, true, false},
        PageTestCase{"last page only, on the last", 3, 3, 3, 0, 0, true, true},
        PageTestCase{"last page only, before it", 3, 2, 3, 0, 0, true, false},
        PageTestCase{"all but the last, on the last", 5, 3, 3, 0, 0, true, false},
        PageTestCase{"every page", 4, 2, 3, 0, 0, true, true},
        PageTestCase{"sticker sheets ignore the page code", 0, 2, 3, 1, 2, true, true},
        PageTestCase{"ladder designer draws what the page hides", 0, 2, 3, 2, 1, false, true},
        PageTestCase{"ladder print hides it", 0, 2, 3, 2, 1, true, false},
        PageTestCase{"ladder detail band has no page test", 0, 2, 3, 2, 2, true, true},
        PageTestCase{"one per sheet with no sheets", 9, 1, 3, 0, 0, true, false}),
    [](const auto &info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, and names must
        // differ within the suite. "top page only, on page 1" becomes "top_page_only__on_page_1".
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// The edit flag swaps the two groups rather than adding one: with it off the footer object is
// hidden and the plain one shown, with it on the other way round. Both objects are in band 4, so
// the page code alone tells them apart.
TEST(DrawFrame, ReportFooterObjectsShowOnlyWhileTheFooterIsEdited)
{
    TestHost host;
    host.m_bDesignCanvas = 1;
    PrintInfo info = page(1, 1, 2);
    const FrameObject footer{kPageDispReportFooter, 0, 0, RECT{}, 4};
    const FrameObject plain{4, 0, 0, RECT{}, 4};
    EXPECT_FALSE(FramePageShown(footer, info, host));
    EXPECT_TRUE(FramePageShown(plain, info, host));
    host.m_bReportFooterEdit = 1;
    EXPECT_TRUE(FramePageShown(footer, info, host));
    EXPECT_FALSE(FramePageShown(plain, info, host));
}

TEST(DrawFrame, LadderBandFilterAndMissingPages)
{
    TestHost host;
    PrintInfo info = page(1, 1, 2);
    // Each row starts with its band and ends with its row number. Band 2 occurs twice, hence two
    // copies for the detail object, the first of them for row 1.
    host.m_ladderPages.push_back(CLaderPage{1, {{2, -500, 1}, {2, -600, 2}, {1, -100, 0}}});
    FrameCopies copies;
    const FrameObject detail{4, 0, 0, RECT{}, 2};
    const FrameObject header{4, 0, 0, RECT{}, 1};
    ASSERT_TRUE(FramePlanCopies(detail, info, host, &copies));
    EXPECT_EQ(copies.count, 2);
    EXPECT_EQ(copies.firstRow, 1);
    // A non-zero filter lets through the objects of that band and refuses the others; 0 switches
    // it off, so the last check fails for the missing page alone.
    host.m_nLadderBandFilter = 2;
    EXPECT_TRUE(FramePlanCopies(detail, info, host, &copies));
    EXPECT_FALSE(FramePlanCopies(header, info, host, &copies));
    host.m_nLadderBandFilter = 1;
    EXPECT_FALSE(FramePlanCopies(detail, info, host, &copies));
    EXPECT_TRUE(FramePlanCopies(header, info, host, &copies));
    host.m_nLadderBandFilter = 0;
    info.nPage = 2;  // no such page in the list
    EXPECT_FALSE(FramePlanCopies(header, info, host, &copies));
}

TEST(DrawFrame, ReportHeaderBandOnlyOnTheFirstLadderPage)
{
    TestHost host;
    // The third member, 1 here and 0 in the other frame tests, puts the object in the report
    // header. The page code is 4, so it can't be what hides the object on page 2.
    const FrameObject object{4, 0, 1, RECT{0, -100, 100, -200}, 0};
    RECT base;
    PrintInfo info = page(1, 2, 2);
    info.nTableEndShift = -300;
    ASSERT_TRUE(FrameBaseRect(object, info, host, &base));
    EXPECT_EQ(base.top, -100);  // no table shift on ladder forms
    info.nPage = 2;
    EXPECT_FALSE(FrameBaseRect(object, info, host, &base));
}

// Copy 1 lands on cell 2, counted from 0. By rows with 2 columns that is 2 / 2 = row 1, column 0;
// by columns with 3 rows it is row 2, column 0. The pitch is in hundredths of a millimetre and the
// offset in tenths, so one row down is -3000 / 10 = -300.
TEST(DrawFrame, StickerCellsByRowOrColumn)
{
    TestHost host;
    PrintInfo info = page(1, 1, 1);
    info.nStickerCols = 2;
    info.nStickerRows = 3;
    info.nStickerPitchX = 5000;   // 50 mm
    info.nStickerPitchY = -3000;  // 30 mm down
    host.m_sheets.push_back(SEELPAGEINFO{0, 4, 1});
    const FrameObject object{0, 0, 0, RECT{}, 2};
    FrameCopies copies;
    ASSERT_TRUE(FramePlanCopies(object, info, host, &copies));
    EXPECT_EQ(copies.count, 4);
    POINT offset;
    ASSERT_TRUE(FrameCopyOffset(object, info, host, copies, 1, copies.rowOf(1), &offset));
    EXPECT_EQ(offset.x, 0);  // cell 2: row 1, column 0
    EXPECT_EQ(offset.y, -300);
    host.m_nStickerDirection = 1;
    ASSERT_TRUE(FrameCopyOffset(object, info, host, copies, 1, copies.rowOf(1), &offset));
    EXPECT_EQ(offset.x, 0);  // cell 2 column by column: column 0, row 2
    EXPECT_EQ(offset.y, -600);
}

// ---- shapes -------------------------------------------------------------------------------

TEST(DrawFrame, RowValueOfACopy)
{
    // The row numbers have gaps, so a value must be found by its number and not by its position:
    // row 3 has none although the table holds four entries. A single value ignores the row, which
    // is why row 7 gives "a".
    const RowVector<STR_ITEM> values{{1, QStringLiteral("a")}, {2, QStringLiteral("b")},
                                     {5, QStringLiteral("e")}, {9, QStringLiteral("i")}};
    struct Case {
        bool single;
        int row;
        const char *expected;  // null: no value
    };
    const Case cases[] = {{false, 1, "a"}, {false, 5, "e"}, {false, 9, "i"}, {false, 3, nullptr},
                          {false, 0, nullptr}, {false, 10, nullptr}, {true, 7, "a"}};
    for (const Case &c : cases) {
        const STR_ITEM *item = FrameRowValue(values, c.single, c.row);
        if (!c.expected) {
            EXPECT_EQ(item, nullptr) << c.row;
        } else {
            // The null test turns a missing value into a failed comparison instead of a crash.
            EXPECT_EQ(item ? item->strValue : QString(), QString::fromLatin1(c.expected)) << c.row;
        }
    }
    // Even a single value needs an entry to return.
    EXPECT_EQ(FrameRowValue(RowVector<STR_ITEM>(), true, 1), nullptr);
}

// The return value is the smallest y reached, here the bottom edge at -300, so a caller can tell
// how far down the page the object went.
TEST(ShapeDrawer, ResultIsTheLowestYAndRectangleIsOnePolygon)
{
    RecordedPage p;
    TestHost host;
    CLinePrntObj shape(rectRecord(RECT{100, -100, 400, -300}), nullptr);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, page(1), host), -300);
    EXPECT_TRUE(host.Marks().Drawn(shape));
    EXPECT_EQ(p.drawing(), QStringList{"Polygon([(100,-100) (400,-100) (400,-300) (100,-300)])"});
    EXPECT_EQ(p.brushAt("Polygon("), "stock5");  // no fill colour: the null brush
}

// The extent is still reported, as for a drawn shape: -80, the bottom of the rectangle.
TEST(ShapeDrawer, UnknownShapeDrawsNothingButLowersTheResult)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, -50, 10, -80});
    d.m_nShape = 3;
    CLinePrntObj shape(d, nullptr);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, page(1), host), -80);
    EXPECT_TRUE(p.drawing().isEmpty());
}

TEST(ShapeDrawer, HiddenObjectReturnsZeroAndLeavesTheDeviceAlone)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, -50, 10, -80});
    d.m_nPageDisp = 0;  // top page only
    CLinePrntObj shape(d, nullptr);
    // Set beforehand, so that the check below proves the draw clears an old mark and doesn't
    // merely leave it unset.
    host.Marks().SetDrawn(shape, true);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, page(2), host), 0);
    EXPECT_FALSE(host.Marks().Drawn(shape));
    // Looks at the complete record of calls rather than the drawing calls, so even selecting a pen
    // or brush would fail here.
    EXPECT_TRUE(p.rec.calls().isEmpty());
}

TEST(ShapeDrawer, PensComeFromTheCacheByWidthKindAndColour)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    d.m_nShape = 2;
    d.m_nLineWidth = 5;
    d.m_nLineKind = 2;
    d.m_crLine = 0x0000FF;
    // Adds the mitre join: 0x12007 is 0x10000 geometric, 0x2000 mitre and 7 for a caller-defined
    // dash pattern. Solid pens without this flag show 0x10000 in the other tests.
    d.m_bSharpCorner = 1;
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    // Geometric, dashed 32 on 8 off, round ends, mitred joins.
    EXPECT_EQ(p.penAt("Ellipse("),
              "pen:style=0x12007,width=5,color=0x0000ff,dashes=32/8");
    // The default pen is back afterwards.
    EXPECT_EQ(p.rec.calls().last(), "SelectStockObject(7)");
}

TEST(ShapeDrawer, SolidFillBrushAndHatch)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    // With the pattern colour left at kNone, the hatch lines take this colour.
    d.m_crFill = 0x00FF00;
    d.m_nPattern = 2;  // cross hatch
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    EXPECT_EQ(p.brushAt("Polygon("), "brush:hatch=4,color=0x00ff00");
}

// The record has neither line nor fill colour, so both must come from the statements. A COLORREF
// keeps red in its low byte: '赤' is 0x0000ff and '青' is 0xff0000.
TEST(ShapeDrawer, ConditionStatementsOverrideTheCopy)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    d.m_crLine = kNone;
    d.m_nLineWidth = 1;
    d.m_strCondition = QStringLiteral("if 1 = 1 then LineColor('赤') PastColor('青')");
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    EXPECT_EQ(p.penAt("Polygon("), "pen:style=0x10000,width=1,color=0x0000ff");
    EXPECT_EQ(p.brushAt("Polygon("), "brush:solid,color=0xff0000");
}

// The width statement has nothing to act on without a line colour, and the stock pen stays
// selected. Free lines differ: there the width takes effect by itself.
TEST(ShapeDrawer, LineWidthAloneDoesNotChangeAShapeWithoutLineColour)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    d.m_crLine = kNone;
    d.m_nLineWidth = 1;
    d.m_strCondition = QStringLiteral("if 1 = 1 then LineWidth(8)");
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    EXPECT_EQ(p.penAt("Polygon("), "stock7");
}

// The macro puts 3 in place of [数量], and 3 > 10 is false. Printing then returns 0 and draws
// nothing, while the designer keeps the shape in view so that it can still be edited.
TEST(ShapeDrawer, PlainConditionHidesOnlyWhenPrinting)
{
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    d.m_strCondition = QStringLiteral("[数量] > 10");
    for (bool printing : {false, true}) {
        RecordedPage p;
        TestHost host;
        host.macros.items.insert(QStringLiteral(u"数量"), QStringLiteral("3"));
        host.m_bPrinting = printing;
        host.m_bDesignCanvas = !printing;
        CLinePrntObj shape(d, nullptr);
        EXPECT_EQ(DrawLineObject(shape, &p.dc, page(1), host), printing ? 0 : -100);
        EXPECT_EQ(p.drawing().size(), printing ? 0 : 1);
    }
    // An "if " statement never hides by its value.
    RecordedPage p;
    TestHost host;
    host.m_bPrinting = 1;
    d.m_strCondition = QStringLiteral("if 1 = 2 then LineColor('赤')");
    CLinePrntObj shape(d, nullptr);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, page(1), host), -100);
}

// The condition holds, but [x] is no statement that can be carried out. Even when printing, the
// shape is drawn and its extent returned.
TEST(ShapeDrawer, ConditionErrorDrawsTheCopyUnchanged)
{
    RecordedPage p;
    TestHost host;
    host.m_bPrinting = 1;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    d.m_strCondition = QStringLiteral("if 1 = 1 then [x]");
    CLinePrntObj shape(d, nullptr);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, page(1), host), -100);
    EXPECT_EQ(p.drawing().size(), 1);
}

// Each arrow head draws the line again along with its own two barbs, so two ends give 2 * (1 + 2)
// = 6 LineTo calls, two of them to the end point.
TEST(ShapeDrawer, ArrowsBothEndsDrawTheLineTwiceAndFourBarbs)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 0, -1000});  // straight down
    d.m_nShape = 0;
    d.m_nArrow = 3;
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    const QStringList lines = p.calls("LineTo(");
    EXPECT_EQ(countPrefix(lines, "LineTo(0,-1000)"), 2);
    EXPECT_EQ(lines.size(), 6);
}

struct BarbCase {
    int width;
    // The cases fit 30 times the square root of the width, held at 50: width 2 gives 42.4, while
    // width 3 would give 52 and is cut.
    double length;
};

class ArrowBarbTest : public ::testing::TestWithParam<BarbCase>
{
};

TEST_P(ArrowBarbTest, BarbLengthGrowsWithTheLineWidthUpTo50)
{
    POINT barbs[2];
    // The tip comes first and the start of the line second, so the line runs straight up to (0,
    // 1000).
    ASSERT_TRUE(ArrowBarbs(POINT{0, 1000}, POINT{0, 0}, GetParam().width, barbs));
    for (const POINT &b : barbs) {
        const double length = std::hypot(double(b.x), double(b.y - 1000));
        // The barb ends are whole units, so the measured length can be off by a rounding step in x
        // and y.
        EXPECT_NEAR(length, GetParam().length, 1.5);
        EXPECT_LT(b.y, 1000);  // the barbs point back along the line
    }
    // One barb on each side of the line.
    EXPECT_NE(barbs[0].x > 0, barbs[1].x > 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, ArrowBarbTest,
                         ::testing::Values(BarbCase{1, 30}, BarbCase{2, 42.4}, BarbCase{3, 50},
                                           BarbCase{9, 50}),
                         [](const auto &info) {
                             return "lineWidth" + std::to_string(info.param.width);
                         });

// Two equal points give no direction to lay the barbs along, so the call reports false.
TEST(ShapeDrawer, ArrowOfAPointHasNoHead)
{
    POINT barbs[2];
    EXPECT_FALSE(ArrowBarbs(POINT{5, 5}, POINT{5, 5}, 1, barbs));
}

TEST(ShapeDrawer, RoundedCornersWithoutTopLine)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 400, -200});
    d.m_nCornerSize = 40;
    // The low four bits round one corner each, and 0x10 leaves out the top line.
    d.m_nCornerFlags = 0x1F;
    d.m_crFill = 0xCCCCCC;
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    const QStringList drawn = p.drawing();
    ASSERT_FALSE(drawn.isEmpty());
    // The fill: a round rectangle with no pen.
    EXPECT_TRUE(drawn.first().startsWith("RoundRect(0,0,"));
    // Stock object 8 is the null pen. The fill must not draw its own outline, or the top edge that
    // is left out would reappear; the arcs and side lines are drawn separately.
    EXPECT_EQ(p.penAt("RoundRect("), "stock8");
    EXPECT_EQ(p.brushAt("RoundRect("), "brush:solid,color=0xcccccc");
    // Four arcs, and no line along the top edge.
    EXPECT_EQ(p.calls("Arc(").size(), 4);
    // A top edge would show as a polyline starting and ending at y 0. The sides touch y 0 at one
    // end at most, so they pass.
    for (const QString &c : p.calls("Polyline("))
        EXPECT_FALSE(c.contains(",0) (") && c.endsWith(",0)])")) << c.toStdString();
}

// The frame is built from separate lines, so the polygon call can come from the fill alone: none
// without a fill colour, one with it.
TEST(ShapeDrawer, SquareFrameWithoutTopLineFillsOnlyWithAStoredFill)
{
    for (COLORREF fill : {kNone, COLORREF(0x00FFFF)}) {
        RecordedPage p;
        TestHost host;
        LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 400, -200});
        d.m_nCornerFlags = 0x10;
        d.m_crFill = fill;
        CLinePrntObj shape(d, nullptr);
        DrawLineObject(shape, &p.dc, page(1), host);
        EXPECT_EQ(p.calls("Polygon(").size(), fill == kNone ? 0 : 1);
        EXPECT_TRUE(p.calls("Arc(").isEmpty());
        // Left, bottom and right sides; the top stays open.
        const QStringList polylines = p.calls("Polyline(");
        for (const QString &c : polylines)
            EXPECT_FALSE(c.contains(",0) (") && c.endsWith(",0)])")) << c.toStdString();
        // Keeps the loop above from passing merely because there was no line to look at.
        EXPECT_FALSE(polylines.isEmpty());
    }
}

TEST(ShapeDrawer, EllipseGradientUsesTheStoredFillColour)
{
    RecordedPage p;
    TestHost host;
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 200, -100});
    d.m_nShape = 2;
    d.m_crFill = 0x0000FF;
    d.m_crPattern = 0xFF0000;
    d.m_nPattern = 12;
    // Green must have no effect: the gradient reads the record's own red fill, not the colour set
    // by the statement.
    d.m_strCondition = QStringLiteral("if 1 = 1 then PastColor('緑')");
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    const QStringList gradients = p.calls("GradientFill(");
    ASSERT_FALSE(gradients.isEmpty());
    // Red (the stored fill) at the sides, blue (the second colour) inside.
    EXPECT_TRUE(gradients.join(' ').contains("255/0/0")) << gradients.join('\n').toStdString();
    EXPECT_TRUE(gradients.join(' ').contains("0/0/255"));
    // The null brush, so that drawing the outline doesn't paint over the gradient.
    EXPECT_EQ(p.brushAt("Ellipse("), "stock5");
}

// Each block lies crossRowTop = 500 below the one before: the tops are -100, -600 and -1100. The
// result is the bottom of the last block, -200 - 2 * 500 = -1200. With the host's default block
// count no copy is drawn and the result is 0.
TEST(ShapeDrawer, CrossTabBlocksDrawOneCopyPerBlockEachLower)
{
    TestHost host;
    host.crossTable = true;
    host.crossRowTop = 500;
    LINE_PRNT_DATA d = rectRecord(RECT{0, -100, 100, -200});
    d.m_nCrossDisp = 2;
    PrintInfo info = page(1, 1, 4);
    {
        RecordedPage p;
        CLinePrntObj shape(d, nullptr);
        EXPECT_EQ(DrawLineObject(shape, &p.dc, info, host), 0);
        EXPECT_TRUE(p.drawing().isEmpty());
    }
    host.m_nCrossBlockCount = 3;
    RecordedPage p;
    CLinePrntObj shape(d, nullptr);
    EXPECT_EQ(DrawLineObject(shape, &p.dc, info, host), -1200);
    EXPECT_EQ(p.drawing(),
              (QStringList{"Polygon([(0,-100) (100,-100) (100,-200) (0,-200)])",
                           "Polygon([(0,-600) (100,-600) (100,-700) (0,-700)])",
                           "Polygon([(0,-1100) (100,-1100) (100,-1200) (0,-1200)])"}));
}

TEST(ShapeDrawer, ObjectFrameOnTheDesignCanvasOnly)
{
    LINE_PRNT_DATA d = rectRecord(RECT{0, 0, 100, -100});
    for (bool printing : {false, true}) {
        RecordedPage p;
        TestHost host;
        host.m_bObjectFrame = 1;
        host.m_bPrinting = printing;
        CLinePrntObj shape(d, nullptr);
        DrawLineObject(shape, &p.dc, page(1), host);
        // The second polygon on the canvas is the frame around the object, drawn with its own
        // light pen; a printed page must not show it.
        EXPECT_EQ(p.calls("Polygon(").size(), printing ? 1 : 2);
        if (!printing) {
            EXPECT_EQ(p.penAt("Polygon("), "pen:style=0x10000,width=1,color=0xaaaaff");
        }
    }
}

// ---- free lines ---------------------------------------------------------------------------

namespace {

// Builds a zigzag: x grows by 10 a point, and y runs from -10 down to -70 and starts again every
// seven points. Open kind 1 is drawn as a polyline and 0 as a closed polygon. Page code 4 shows
// the line on every page.
POLYLINE_PRNT_DATA polyRecord(int points, int open = 1)
{
    POLYLINE_PRNT_DATA d;
    d.m_bOpen = std::int8_t(open);
    d.m_nPageDisp = 4;
    d.m_nLineWidth = 1;
    d.m_crFill = kNone;
    d.m_crPattern = kNone;
    for (int i = 0; i < points; ++i)
        d.m_aPoints.push_back(POINT{i * 10, -(i % 7) * 10 - 10});
    return d;
}

} // namespace

TEST(PolylineDrawer, DrawsAtMost300PointsAndClosesTheFigure)
{
    RecordedPage p;
    TestHost host;
    CPolyLinePrntObj line(polyRecord(350, 0), nullptr);
    DrawPolylineObject(line, &p.dc, page(1), host);
    const QStringList polygons = p.calls("Polygon(");
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].count('('), 301);  // the call's own bracket and 300 points
    // The last point kept is index 299: x is 2990, and 299 % 7 = 5 gives y = -60. This shows that
    // the first 300 are kept and the tail is dropped.
    EXPECT_TRUE(polygons[0].endsWith("(2990,-60)])"));
}

// The result still comes from the points: of the eight, index 6 is the lowest at -70.
TEST(PolylineDrawer, UnknownOpenKindDrawsNothingButLowersTheResult)
{
    RecordedPage p;
    TestHost host;
    CPolyLinePrntObj line(polyRecord(8, 2), nullptr);
    EXPECT_EQ(DrawPolylineObject(line, &p.dc, page(1), host), -70);
    EXPECT_TRUE(p.drawing().isEmpty());
    EXPECT_TRUE(host.Marks().Drawn(line));
}

TEST(PolylineDrawer, ClosedFigureWithoutFillIsOnlyOutlined)
{
    RecordedPage p;
    TestHost host;
    POLYLINE_PRNT_DATA d = polyRecord(4, 0);
    // A pattern without a fill colour must not bring in a hatch brush; the figure keeps the null
    // brush.
    d.m_nPattern = 3;
    CPolyLinePrntObj line(d, nullptr);
    DrawPolylineObject(line, &p.dc, page(1), host);
    EXPECT_EQ(p.brushAt("Polygon("), "stock5");
}

// The first block has a solid fill, which takes the statement's red. Pattern 10 in the second is a
// gradient, which keeps the stored green as one of its colours while the outline is drawn with the
// null brush.
TEST(PolylineDrawer, PastColorChangesTheBrushNotTheGradient)
{
    POLYLINE_PRNT_DATA d = polyRecord(4, 0);
    d.m_crFill = 0x00FF00;
    d.m_strCondition = QStringLiteral("if 1 = 1 then PastColor('赤')");
    {
        RecordedPage p;
        TestHost host;
        CPolyLinePrntObj line(d, nullptr);
        DrawPolylineObject(line, &p.dc, page(1), host);
        EXPECT_EQ(p.brushAt("Polygon("), "brush:solid,color=0x0000ff");
    }
    d.m_nPattern = 10;
    d.m_crPattern = 0xFFFFFF;
    RecordedPage p;
    TestHost host;
    CPolyLinePrntObj line(d, nullptr);
    DrawPolylineObject(line, &p.dc, page(1), host);
    EXPECT_EQ(p.brushAt("Polygon("), "stock5");
    EXPECT_TRUE(p.calls("GradientFill(").join(' ').contains("0/255/0"));
}

TEST(PolylineDrawer, LineWidthStatementTakesEffectWithoutLineColour)
{
    RecordedPage p;
    TestHost host;
    POLYLINE_PRNT_DATA d = polyRecord(3);
    // With no line colour stored, the statement still makes a pen of its width, in black. A shape
    // in the same state keeps the stock pen.
    d.m_crLine = kNone;
    d.m_strCondition = QStringLiteral("if 1 = 1 then LineWidth(6)");
    CPolyLinePrntObj line(d, nullptr);
    DrawPolylineObject(line, &p.dc, page(1), host);
    EXPECT_EQ(p.penAt("Polyline("), "pen:style=0x10000,width=6,color=0x000000");
}

// Looking up [r] makes the host note the row it was asked for. On the normal form that is page 3,
// although the object is in band 2; on the ladder form the condition is evaluated once per row of
// the band, with 7 and then 8.
TEST(PolylineDrawer, MacroRowIsThePageOnNormalFormsAndTheRowOnLadderForms)
{
    POLYLINE_PRNT_DATA d = polyRecord(3);
    d.m_strCondition = QStringLiteral("if [r] = 0 then LineWidth(2)");
    {
        RecordedPage p;
        TestHost host;
        host.macros.items.insert("r", "{row}");
        CPolyLinePrntObj line(d, nullptr);
        line.m_nBand = 2;
        DrawPolylineObject(line, &p.dc, page(3, 5), host);
        EXPECT_EQ(host.macros.rows, std::vector<int>{3});
    }
    RecordedPage p;
    TestHost host;
    host.macros.items.insert("r", "{row}");
    host.m_ladderPages.push_back(CLaderPage{1, {{2, -500, 7}, {2, -600, 8}}});
    CPolyLinePrntObj line(d, nullptr);
    line.m_nBand = 2;
    DrawPolylineObject(line, &p.dc, page(1, 1, 2), host);
    EXPECT_EQ(host.macros.rows, (std::vector<int>{7, 8}));
}

// The record's points at y -10 and -20 move by the -200 shift to -210 and -220. The moved copies
// go into the object's own points and rectangle, where the designer finds the line as drawn.
TEST(PolylineDrawer, TableShiftMovesThePointsAndTheDesignersRectangle)
{
    RecordedPage p;
    TestHost host;
    POLYLINE_PRNT_DATA d = polyRecord(2);
    d.m_nTablePos = 1;
    CPolyLinePrntObj line(d, nullptr);
    PrintInfo info = page(1);
    info.nTableEndShift = -200;
    EXPECT_EQ(DrawPolylineObject(line, &p.dc, info, host), -220);
    EXPECT_EQ(p.calls("Polyline("), QStringList{"Polyline([(0,-210) (10,-220)])"});
    EXPECT_EQ(line.m_points[1].y, -220);
    EXPECT_EQ(line.m_rect.top, -210);
    EXPECT_EQ(line.m_rect.bottom, -220);
    // Drawn again: the shift is not added twice, and the record stays.
    DrawPolylineObject(line, &p.dc, info, host);
    // Works because each draw starts again from the record; shifting the moved points a second
    // time would give -420.
    EXPECT_EQ(line.m_points[1].y, -220);
    EXPECT_EQ(line.m_data.m_aPoints[1].y, -20);
}

TEST(PolylineDrawer, LadderRowWithoutElementIsSkippedButMarkedDrawn)
{
    RecordedPage p;
    TestHost host;
    // The page has one row, of band 1, so a band 3 object gets no copy at all. Unlike a shape
    // hidden by its page code, the line still counts as drawn.
    host.m_ladderPages.push_back(CLaderPage{1, {{1, -100, 0}}});
    CPolyLinePrntObj line(polyRecord(2), nullptr);
    line.m_nBand = 3;  // a detail footer the page has no row of
    EXPECT_EQ(DrawPolylineObject(line, &p.dc, page(1, 1, 2), host), 0);
    EXPECT_TRUE(p.drawing().isEmpty());
    EXPECT_TRUE(host.Marks().Drawn(line));
}

// Mode 7 marks an object that has a condition with a circle. The label's box is 50 units square
// from the object's top-left corner, (100,-100) to (150,-150), as high as its font.
TEST(ShapeDrawer, ItemLabelMarksAConditionOnTheCanvas)
{
    LINE_PRNT_DATA d = rectRecord(RECT{100, -100, 400, -300});
    d.m_strCondition = QStringLiteral("if 1 = 1 then LineWidth(2)");
    RecordedPage p;
    TestHost host;
    host.m_nItemLabelOption = 5;
    host.m_nItemLabelMode = 7;
    CLinePrntObj shape(d, nullptr);
    DrawLineObject(shape, &p.dc, page(1), host);
    // Drawn on copy 0 and once more after the copies, at the top-left corner.
    const QStringList labels = p.calls("ExtTextOut(");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[0].startsWith(
        QStringLiteral(u"ExtTextOut(100,-100,4,100,-100,150,-150,\"○\"")));
    // The second drawing must land exactly on the first, or the label would look doubled.
    EXPECT_EQ(labels[0], labels[1]);
    EXPECT_TRUE(p.fontAt("ExtTextOut(").contains(QStringLiteral(u"\"MS ゴシック\",height=50")));
    // Mode 8 of an object that is not hidden gives "-": no label.
    RecordedPage q;
    host.m_nItemLabelMode = 8;
    DrawLineObject(shape, &q.dc, page(1), host);
    EXPECT_TRUE(q.calls("ExtTextOut(").isEmpty());
    // Never while printing.
    RecordedPage r;
    host.m_nItemLabelMode = 7;
    host.m_bPrinting = 1;
    DrawLineObject(shape, &r.dc, page(1), host);
    EXPECT_TRUE(r.calls("ExtTextOut(").isEmpty());
}
