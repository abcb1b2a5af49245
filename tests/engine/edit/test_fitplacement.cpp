// Fitting objects to what lies around them: ruled lines, grid cells and the
// ladder's detail band, and the canvas's display switches and move lock.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/arrange.h"
#include "engine/edit/fitplacement.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;

// ---------------------------------------------------------------- ruled lines

RuledCandidate box(RECT r)
{
    return RuledCandidate{r, RuledCandidate::Box};
}

RuledCandidate vertical(int x, int top, int bottom)
{
    // One unit wide, so an object to its right meets x + 1 and an object to its left meets x: a
    // line at 450 gives a left edge of 451, one at 760 a right edge of 760.
    return RuledCandidate{RECT{x, top, x + 1, bottom}, RuledCandidate::Vertical};
}

RuledCandidate horizontal(int y, int left, int right)
{
    // Heights are negative downwards, so y + 1 is the upper side. An object below the line takes y
    // itself: a line at -470 gives a top of -470.
    return RuledCandidate{RECT{left, y + 1, right, y}, RuledCandidate::Horizontal};
}

struct RuledCase {
    const char *name;
    std::vector<RuledCandidate> candidates;
    RECT expected;
};

TEST(FitToRuledLines, EachEdgeTakesTheNearestEdgeOutsideIt)
{
    // Units are tenths of a millimetre. The sideways reach of 20 mm is thus 200 units and the
    // upward reach of 5 mm is 50, which is why a line at -449, 51 units above the top at -500, is
    // left alone.
    const RECT o{500, -500, 700, -560};
    const RuledCase cases[] = {
        {"nothing", {}, o},
        {"a box to the left gives its right edge", {box({300, -480, 420, -600})},
         {420, -500, 700, -560}},
        {"the nearer of two boxes", {box({300, -480, 420, -600}), box({430, -510, 470, -520})},
         {470, -500, 700, -560}},
        {"a box 20 mm away still counts", {box({750, -500, 900, -560})}, {500, -500, 750, -560}},
        {"beyond 20 mm it does not", {box({901, -500, 950, -560})}, o},
        {"a vertical line counts one unit wide", {vertical(760, -450, -650)},
         {500, -500, 760, -560}},
        {"a vertical line on the left gives its far side", {vertical(450, -450, -650)},
         {451, -500, 700, -560}},
        {"a horizontal line above", {horizontal(-470, 450, 750)}, {500, -470, 700, -560}},
        {"above by more than 5 mm is out of reach", {horizontal(-449, 450, 750)}, o},
        {"a horizontal line gives no sides", {horizontal(-530, 300, 900)},
         {500, -500, 700, -560}},
        {"a box below gives its top", {box({480, -590, 720, -650})}, {500, -500, 700, -590}},
        {"a box around gives all four", {box({400, -400, 800, -700})}, {400, -400, 800, -700}},
        {"an equal box is the object itself", {box(o)}, o},
        {"edges are compared before the fit",
         {box({300, -480, 420, -600}), vertical(760, -450, -650), horizontal(-470, 450, 750),
          box({480, -590, 720, -650})},
         {420, -470, 760, -590}},
    };
    // In the last row four candidates give one edge apiece: 420 from the box on the left, 760 from
    // the vertical line, -470 from the line above and -590 from the box below.
    for (const RuledCase &c : cases)
        EXPECT_EQ(FitToRuledLines(o, c.candidates), c.expected) << c.name;
}

class RuledLines : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/ruledlines.txt"); }
    // The values are the positions handed to At, so their order must match the order of the
    // objects in the fixture.
    enum Place { LeftBox, VerticalLine, HorizontalLine, Diagonal, FarBox, Below, Field, Alone };
};

TEST_F(RuledLines, ObjectsOfTheFormOfferTheirEdges)
{
    struct Row {
        int place;
        bool offered;
        RuledCandidate::Shape shape;
    };
    const Row rows[] = {
        {LeftBox, true, RuledCandidate::Box},
        {VerticalLine, true, RuledCandidate::Vertical},
        {HorizontalLine, true, RuledCandidate::Horizontal},
        {Diagonal, false, RuledCandidate::Box},
        {Below, true, RuledCandidate::Box},
        {Field, true, RuledCandidate::Box},
    };
    for (const Row &row : rows) {
        RuledCandidate c;
        EXPECT_EQ(RuledCandidateOf(*At(row.place), &c), row.offered) << row.place;
        // The shape means something only for an object that is offered; the Box in the Diagonal
        // row is a filler that is never compared.
        if (row.offered) {
            EXPECT_EQ(c.shape, row.shape) << row.place;
        }
    }
}

TEST_F(RuledLines, SelectionFitsInOneStepAndTheDiagonalIsIgnored)
{
    Editor().Select(At(Field), 0);
    // The second object has nothing in reach. It is selected too, to show that the call still
    // returns 1 when only one of the objects changes.
    Editor().Select(At(Alone), 1);
    UndoRoundTrip trip(engine);
    FormArranger arranger(engine.m_doc, Editor());
    ASSERT_EQ(arranger.FitSelectionToRuledLines(), 1);
    // Left from the box (the diagonal line nearer to it is no candidate),
    // right from the vertical line, top from the horizontal line, bottom
    // from the static below.
    EXPECT_EQ(MakeNormalRect(At(Field)->m_rect), (RECT{420, -470, 760, -590}));
    EXPECT_EQ(MakeNormalRect(At(Alone)->m_rect), (RECT{1500, -1500, 1600, -1560}));
    EXPECT_TRUE(trip.Check());
    // Check has undone the step by now, so the field is back at the rectangle it had before the
    // fit.
    EXPECT_EQ(MakeNormalRect(At(Field)->m_rect), (RECT{500, -500, 700, -560}));
}

TEST_F(RuledLines, NothingInReachMakesNoStep)
{
    Editor().Select(At(Alone), 0);
    // Taken before the call, so that an empty step left behind by a fit that changed nothing would
    // show as a different number.
    const int step = engine.m_doc.m_undoHistory.LastStep();
    EXPECT_EQ(FormArranger(engine.m_doc, Editor()).FitSelectionToRuledLines(), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.LastStep(), step);
}

TEST_F(RuledLines, AStraightLineMovesOnlyItsEnds)
{
    // The horizontal line's right end reaches the vertical line; the static
    // and the field below would pull a box's bottom, not the line's.
    Editor().Select(At(HorizontalLine), 0);
    ASSERT_EQ(FormArranger(engine.m_doc, Editor()).FitSelectionToRuledLines(), 1);
    // Top and bottom both stay at -470: the line is stretched along its length and gains no
    // height.
    EXPECT_EQ(MakeNormalRect(At(HorizontalLine)->m_rect), (RECT{450, -470, 760, -470}));
}

// ---------------------------------------------------------------- grid cells

struct CellCase {
    int x;
    int y;
    RECT expected;
};

TEST(SnapRectToGridCell, ThreeColumnsByOneRow)
{
    const std::vector<int> xs{0, 50, 100, 150, 200, 250, 300};
    // The line lists hold positive distances while the point and the result use negative heights,
    // so the entry 50 stands for y = -50.
    const std::vector<int> ys{0, 50, 100, 150};
    const CellCase cases[] = {
        {70, -80, {50, -50, 200, -100}},    // inside a cell
        {50, -50, {50, -50, 200, -100}},    // on the lines
        {230, -10, {200, 0, 300, -50}},     // the lists end: the last line
        {-10, -80, {0, -50, 0, -100}},      // left of the page: x edges 0
        {70, 20, {50, 0, 200, 0}},          // above the page: y edges 0
        {310, -200, {0, 0, 0, 0}},          // beyond every line
    };
    for (const CellCase &c : cases)
        EXPECT_EQ(SnapRectToGridCell(c.x, c.y, xs, ys, 50, 50), c.expected)
            << c.x << ", " << c.y;
}

TEST(SnapRectToGridCell, ATableBoundaryBetweenLinesDoesNotNarrowTheCell)
{
    // A column boundary at 120 among the pitch lines.
    const std::vector<int> xs{0, 50, 100, 120, 150, 200, 250};
    const std::vector<int> ys{0, 50};
    // The right edge is found by distance, 50 + 3 * 50 = 200. Counting three entries on from 50
    // would stop at 150, because the boundary at 120 would use up one of them.
    EXPECT_EQ(SnapRectToGridCell(60, -10, xs, ys, 50, 50), (RECT{50, 0, 200, -50}));
}

// ---------------------------------------------------------------- ladder detail

struct LadderCase {
    const char *name;
    RECT rect;
    // Band edges are ten times finer than the rectangles: -60000 here is the same height as -6000
    // in a RECT.
    int bandTop;
    int bandBottom;
    RECT expected;
    // On success the function hands back its last argument, 7 in these rows; 0 means that the
    // rectangle was left as it was.
    int result;
};

TEST(FitRectToLadderDetail, TakesTheBandAndFollowsTheFieldBeside)
{
    // A detail field 100..300; the band 6 mm from -600 mm down.
    const std::vector<LadderDetailField> fields{{RECT{100, -6000, 300, -6060}, "Code"}};
    const LadderCase cases[] = {
        {"band height and the field beside", {330, -6010, 400, -6050}, -60000, -60600,
         {300, -6000, 500, -6060}, 7},
        {"touching the field", {300, -6010, 400, -6050}, -60000, -60600,
         {300, -6000, 500, -6060}, 7},
        {"more than 5 mm right of it: the band only", {351, -6010, 400, -6050}, -60000,
         -60600, {351, -6000, 400, -6060}, 7},
        {"left of the field's edge: the band only", {290, -6010, 400, -6050}, -60000, -60600,
         {290, -6000, 400, -6060}, 7},
        {"an 8 mm band still fits", {330, -6010, 400, -6050}, -60000, -60800,
         {300, -6000, 500, -6080}, 7},
        {"a higher band leaves it", {330, -6010, 400, -6050}, -60000, -60801,
         {330, -6010, 400, -6050}, 0},
        {"top outside the band leaves it", {330, -5990, 400, -6050}, -60000, -60600,
         {330, -5990, 400, -6050}, 0},
    };
    for (const LadderCase &c : cases) {
        // The function changes the rectangle in place, so it works on a copy and the table row
        // keeps its input.
        RECT r = c.rect;
        EXPECT_EQ(FitRectToLadderDetail(&r, "Amount", c.bandTop, c.bandBottom, fields, 7),
                  c.result)
            << c.name;
        EXPECT_EQ(r, c.expected) << c.name;
    }
    // The item's own tag is never followed.
    RECT same{330, -6010, 400, -6050};
    FitRectToLadderDetail(&same, "Code", -60000, -60600, fields, 1);
    // The rectangle would qualify by position, as in the first row, but the equal tag rules the
    // field out: left and right stay at 330 and 400, and only the height follows the band.
    EXPECT_EQ(same, (RECT{330, -6000, 400, -6060}));
}

class LadderFit : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/ladder.txt"); }
};

TEST_F(LadderFit, ADroppedFieldTakesTheDetailBand)
{
    auto &values = engine.m_doc.layout.m_nLadderValues;
    // Layout values are also ten times finer than object rectangles, so this band runs from -600
    // to -660 in the field's units.
    values[ladder::kDetailTop] = -6000;
    values[ladder::kDetailBottom] = -6600;
    CDrawObj *field = At(0);
    // The top at -610 has to lie inside the band, or the fit would leave the field alone.
    field->m_rect = RECT{100, -610, 600, -650};
    ASSERT_NE(dynamic_cast<CStrPrntObj *>(field), nullptr);
    // The print rectangle is kept equal to m_rect, and both are set before the round trip starts,
    // so this preparation is not part of what undo must restore.
    dynamic_cast<CStrPrntObj *>(field)->m_data.m_rcPrint = field->m_rect;
    UndoRoundTrip trip(engine);
    {
        // The inner block closes the step before Check undoes it.
        UndoStep step(engine.m_doc.m_undoHistory);
        EXPECT_EQ(FitToLadderDetail(engine.m_doc, Editor(), *field, 3), 3);
    }
    EXPECT_EQ(MakeNormalRect(field->m_rect), (RECT{100, -600, 600, -660}));
    EXPECT_TRUE(trip.Check());
    // Not a ladder form: nothing applies.
    engine.m_doc.layout.m_nSheetType = 0;
    EXPECT_EQ(FitToLadderDetail(engine.m_doc, Editor(), *field, 3), 0);
}

// ---------------------------------------------------------------- switches

TEST_F(RuledLines, DisplaySwitchesTakeAnyFlagButZeroAsOn)
{
    struct Row {
        int flag;
        bool on;
    };
    for (const Row row : {Row{0, false}, Row{1, true}, Row{2, true}, Row{-1, true}}) {
        Editor().ShowDrawingOrder(row.flag);
        EXPECT_EQ(Editor().DrawingOrderShown(), row.on) << row.flag;
        Editor().SetObjectFrameDisplay(row.flag);
        EXPECT_EQ(Editor().ObjectFramesShown(), row.on) << row.flag;
        Editor().SetMoveLock(row.flag);
        // The lock is stored as 0 or 1, whatever flag was passed: 2 and -1 both end up as 1.
        EXPECT_EQ(engine.m_doc.locks.m_bFormLock, row.on ? 1 : 0) << row.flag;
    }
}

TEST_F(RuledLines, MoveLockSelectsTheSelectionTool)
{
    // A drawing tool is chosen first, so that the two calls can be told apart: unlocking leaves
    // the tool as it is, while locking replaces it with selection.
    Editor().SetDrawShape(kKindRect);
    Editor().SetMoveLock(0);
    EXPECT_EQ(Editor().State().m_nDrawShape, kKindRect);
    Editor().SetMoveLock(1);
    EXPECT_EQ(Editor().State().m_nDrawShape, FormEditor::kDrawShapeSelect);
    EXPECT_TRUE(Editor().MoveLocked());
}

} // namespace
