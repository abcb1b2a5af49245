// Snapping, alignment and distribution, and the property commands on the
// selection: tables of cases over small fixtures, every change undone as
// one step.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/crosstable/crossobj.h"
#include "engine/edit/arrange.h"
#include "engine/edit/placement.h"
#include "engine/edit/snapping.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;

// Places in forms/arrange.txt, bottom first.
enum Place { Small, Middle, Wide, Line, Static, Text };

// Checks read edges from the normalised rectangle, so they do not depend on which corner an object
// stores first. The y axis points up: a height is top minus bottom, and an edge further down has
// the smaller value.
RECT rectOf(const CDrawObj *object)
{
    return MakeNormalRect(object->m_rect);
}

// ---------------------------------------------------------------- placement

struct LabelCase {
    int mode;
    RECT expected;
};

// The first rectangle is placed against the second by a code, and the same codes serve
// AlignSelection, DistributeSelection and CentreOnPage in the tests below. A code therefore cannot
// change its meaning here without changing those commands too.
TEST(ComputeLabelRect, PlacesByEveryCode)
{
    const RECT r{100, -100, 140, -120};  // 40 wide, 20 high
    const RECT q{300, -200, 400, -260};  // 100 wide, 60 high
    // Codes 2 and 5 centre within the second rectangle: x is 350 - 20 = 330, y is -230 + 10 =
    // -220. Codes 14 and 15 centre by size alone, measured from 0: (100 - 40) / 2 = 30 and -(60 -
    // 20) / 2 = -20. Codes 10 and 11 start at the far edge, and 0 and 16 return the first
    // rectangle unchanged.
    const LabelCase cases[] = {
        {0, r},
        {1, {300, -100, 340, -120}},
        {2, {330, -100, 370, -120}},
        {3, {360, -100, 400, -120}},
        {4, {100, -200, 140, -220}},
        {5, {100, -220, 140, -240}},
        {6, {100, -240, 140, -260}},
        {7, {100, -100, 200, -120}},
        {8, {100, -100, 140, -160}},
        {9, {100, -100, 200, -160}},
        {10, {100, -260, 140, -280}},
        {11, {400, -100, 440, -120}},
        {12, q},
        {13, q},
        {14, {30, -100, 70, -120}},
        {15, {100, -20, 140, -40}},
        {16, r},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(ComputeLabelRect(r, q, c.mode), c.expected) << "mode " << c.mode;
}

struct SectionCase {
    int from;
    int to;
    int shift;
};

// Going back undoes going there, so the shifts for 0 to 1 and 1 to 0 are -501 and 501. A move from
// 1 to 2 equals the way through 0: 501 - 299 = 202, which is a - b + 2.
TEST(ShiftRectBySection, MovesBetweenEveryPairOfTypes)
{
    const int a = 500;  // table end
    const int b = 300;  // table start
    const SectionCase cases[] = {
        {0, 0, 0},          {0, 1, -a - 1},     {0, 2, 1 - b},
        {1, 0, a + 1},      {1, 1, 0},          {1, 2, a - b + 2},
        {2, 0, b - 1},      {2, 1, b - a - 2},  {2, 2, 0},
    };
    const RECT r{10, -20, 30, -40};
    for (const SectionCase &c : cases) {
        // Only top and bottom take the shift, so a change of section must leave left and right as
        // they were.
        RECT expected = r;
        expected.top += c.shift;
        expected.bottom += c.shift;
        EXPECT_EQ(ShiftRectBySection(r, c.from, c.to, a, b), expected)
            << c.from << " to " << c.to;
    }
    // Repeats one case with the sum written out, giving -521, so that a slip in the table's own
    // formulas would not go unnoticed.
    EXPECT_EQ(ShiftRectBySection(r, 0, 1, a, b).top, -20 - 501);
}

// ---------------------------------------------------------------- snapping

class Snapping : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/arrange.txt"); }
    // Builds a new arranger at each call with the address of the fixture's settings, so a test can
    // change snap between two calls and the next call works with the new values.
    FormArranger Arranger() { return FormArranger(engine.m_doc, Editor(), &snap); }
    SnapSettings snap;
};

struct PitchCase {
    int pitch;
    int value;
    int expected;
};

// A value is pulled to a line only when it is close to it, and between the two zones it stays as
// it is. At pitch 20, 105 falls back to 100 and 114 goes on to 120, while 106 and 113 are kept.
// Negative values mirror the positive ones.
TEST_F(Snapping, PitchZonesFollowThePitch)
{
    const PitchCase cases[] = {
        {50, 109, 100}, {50, 111, 111}, {50, 136, 150}, {50, -109, -100}, {50, -136, -150},
        {20, 105, 100}, {20, 106, 106}, {20, 113, 113}, {20, 114, 120},
    };
    for (const PitchCase &c : cases) {
        // Both axes get the same pitch and the same value, so one expected number checks x and y.
        snap.pitchX = snap.pitchY = c.pitch;
        const POINT p = Arranger().SnapToPitch(POINT{c.value, c.value});
        EXPECT_EQ(p.x, c.expected) << c.pitch << " " << c.value;
        EXPECT_EQ(p.y, c.expected) << c.pitch << " " << c.value;
    }
}

// The second argument picks the unit: 0 takes millimetres at ten units each, 1 takes tenths of an
// inch at 2.54 mm each. A tenth of an inch is thus 25.4 units and gives 25, as 2.54 mm does.
TEST(GridUnits, InchTenthsAreTwentyFiveUnits)
{
    EXPECT_EQ(GridValueToUnits(1, 1), 25);
    EXPECT_EQ(GridValueToUnits(5, 0), 50);
    EXPECT_EQ(GridValueToUnits(2.54, 0), 25);
}

// The two axes follow different rules. In x, 70 is 20 from the line at 50 and 30 from the one at
// 100, so it goes to 50, while 80 goes to 100.
TEST_F(Snapping, GridLinesPullThePressPoint)
{
    snap.pitchX = snap.pitchY = 50;
    snap.xs = {0, 50, 100, 150};
    // These values are positive although the page runs into negative y: 50 and 100 here match the
    // lines at -50 and -100 in the checks.
    snap.ys = {0, 50, 100, 150};
    // The reference stays the same in all four calls, so the differing results come from the press
    // point alone.
    const POINT reference{-1000, 1000};
    // x: the nearer of the lines around it.
    EXPECT_EQ(Arranger().SnapPointToGrid(POINT{70, -10}, reference).x, 50);
    EXPECT_EQ(Arranger().SnapPointToGrid(POINT{80, -10}, reference).x, 100);
    // y: within half a pitch above the line below, onto it.
    EXPECT_EQ(Arranger().SnapPointToGrid(POINT{70, -80}, reference).y, -100);
    // -60 is 40 above the line at -100, more than half the pitch of 50, so it goes up to -50. The
    // -80 before it is only 20 above and is pulled down.
    EXPECT_EQ(Arranger().SnapPointToGrid(POINT{70, -60}, reference).y, -50);
}

// Both x edges, 98 and 101, are nearest to the line at 100, and both y edges to -50, so plain
// rounding would leave a rectangle without area. The result must be one whole cell, in x the one
// left of the shared line.
TEST_F(Snapping, FitWidensACollapsedObjectToACell)
{
    snap.xs = {0, 50, 100, 150};
    snap.ys = {0, 50, 100, 150};
    const RECT fitted = Arranger().FitRectToGrid(RECT{98, -48, 101, -52});
    EXPECT_EQ(fitted.left, 50);
    EXPECT_EQ(fitted.right, 100);
    // Only the height is fixed here, not whether the cell lies above or below -50.
    EXPECT_EQ(fitted.top - fitted.bottom, 50);
}

TEST_F(Snapping, FitSelectionToGridIsOneStep)
{
    snap.xs = {0, 50, 100, 150, 200, 250};
    snap.ys = {0, 50, 100, 150, 200, 250};
    Editor().Select(At(Small), 0);
    // Created before the first call, which must change nothing, so the check at the end covers
    // just the step that the second call makes.
    UndoRoundTrip trip(engine);
    // 100..200 x -100..-200 already lies on lines: nothing to do.
    EXPECT_EQ(Arranger().FitSelectionToGrid(), 0);
    Editor().Select(At(Middle), 0);  // 400..450: beyond the last line keeps x
    // The extra line puts x 400..450 into a cell from 250 to 1000, with a line on either side.
    // Nothing is added for y.
    snap.xs.push_back(1000);
    EXPECT_EQ(Arranger().FitSelectionToGrid(), 1);
    EXPECT_TRUE(trip.Check());
}

// The moving left edge at 210 is 10 from the small rectangle's right edge at 200 and is pulled
// onto it, while the top already matches. Holding shift returns the rectangle untouched.
TEST_F(Snapping, MovingBesideAnObjectPullsTheEdgesTogether)
{
    snap.snapMode = 0;
    // The middle rectangle (400..450) moved to 10 units right of the small one.
    Editor().Select(At(Middle), 0);
    const RECT moving{210, -100, 260, -200};
    const RECT snapped = Arranger().SnapMovingRect(moving, 0, At(Middle));
    EXPECT_EQ(snapped.left, 200);
    EXPECT_EQ(snapped.top, -100);
    host.modifiers.shift = true;
    EXPECT_EQ(Arranger().SnapMovingRect(moving, 0, At(Middle)), moving);
    // Shift has to be released before the axis lock is tried: with it held, x would stay at 210
    // anyway and the last check would prove nothing.
    host.modifiers.shift = false;
    // The axis lock keeps x.
    EXPECT_EQ(Arranger().SnapMovingRect(moving, 1, At(Middle)).left, 210);
}

TEST(SnapEdges, TiesGoToTheLaterPair)
{
    // The moving rectangle 10 wide, 5 from the other's right edge on both
    // sides of it: right-left and left-right tie at 5; left-right is later.
    POINT offset{0, 0};
    const RECT other{0, 0, 100, -100};
    // The left edge is 5 short of 100 and the right edge 5 past it, so offsets of +5 and -5 are
    // equally near and the order of comparison decides.
    const RECT moving{95, -20, 105, -30};
    SnapEdgesToRect(offset, other, moving, 0, &offset);
    EXPECT_EQ(offset.x, 5);  // the left edge onto the other's right edge
    // The offset is handed in as well as written out, so it is cleared to keep the 5 of the first
    // call out of the second.
    offset = {0, 0};
    // The nearest vertical edges are now 200 apart, and the offset must stay at zero.
    SnapEdgesToRect(offset, other, RECT{300, -20, 310, -30}, 0, &offset);
    EXPECT_EQ(offset.x, 0);  // nothing within reach
}

// The point is 5 from the small rectangle's right edge at 200 and 5 from its top edge at -100, so
// both coordinates are pulled, each to its own edge. With object snapping off, x keeps its 205.
TEST_F(Snapping, PointSnapsToNearbyEdges)
{
    snap.snapMode = 0;
    const POINT p = Arranger().SnapPointToObjects(POINT{205, -95}, 0);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, -100);
    snap.objectSnapOff = true;
    const POINT off = Arranger().SnapPointToObjects(POINT{205, -95}, 0);
    EXPECT_EQ(off.x, 205);
}

// ---------------------------------------------------------------- alignment

class Alignment : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/arrange.txt"); }
    // Alignment and distribution are run without snap settings.
    FormArranger Arranger() { return FormArranger(engine.m_doc, Editor()); }
    // Clears the selection, then adds the places one by one. The order matters: the first one
    // selected is the reference that the others are aligned to.
    void SelectPlaces(std::initializer_list<int> places)
    {
        Editor().Select(nullptr, 0);
        for (int place : places)
            Editor().Select(At(place), 1);
    }
};

// The middle rectangle is selected first, so its left edge at 400 is the target. The small one
// moves from 100..200 to 400..500 and keeps its width of 100.
TEST_F(Alignment, LeftMovesOnlyTheOthers)
{
    SelectPlaces({Middle, Small});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().AlignSelection(1), 1);
    EXPECT_EQ(rectOf(At(Middle)).left, 400);
    EXPECT_EQ(rectOf(At(Small)).left, 400);
    EXPECT_EQ(rectOf(At(Small)).right, 500);
    EXPECT_TRUE(trip.Check());
}

TEST_F(Alignment, GroupFirstIsTheReferenceAndKeepsItsMembers)
{
    SelectPlaces({Small, Middle});
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // The selection is built anew after grouping, with the group's members ahead of the wide
    // rectangle, which makes the whole group the reference.
    SelectPlaces({Small, Middle, Wide});
    UndoRoundTrip trip(engine);
    // The group's box is 100..450 x -100..-400; the same size gives the
    // wide rectangle that size, while the members keep theirs.
    EXPECT_EQ(Arranger().AlignSelection(9), 1);
    EXPECT_EQ(rectOf(At(Wide)).right - rectOf(At(Wide)).left, 350);
    EXPECT_EQ(rectOf(At(Wide)).top - rectOf(At(Wide)).bottom, 300);
    EXPECT_EQ(rectOf(At(Small)).right - rectOf(At(Small)).left, 100);
    EXPECT_TRUE(trip.Check());
}

// The group's box starts at 100 and must start at 600, so both members move by 500. The middle one
// goes from 400 to 900 and the distance between them is kept.
TEST_F(Alignment, GroupMovesAsABlock)
{
    SelectPlaces({Small, Middle});
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    SelectPlaces({Wide, Small, Middle});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().AlignSelection(1), 1);  // the wide one's left, 600
    EXPECT_EQ(rectOf(At(Small)).left, 600);
    EXPECT_EQ(rectOf(At(Middle)).left, 900);
    EXPECT_TRUE(trip.Check());
}

// One edge of one object after a distribution.
struct EdgeCheck {
    int place;
    // A pointer to a RECT member lets a row name the edge it checks, so one loop can test left,
    // top, right and bottom alike.
    LONG RECT::*edge;
    int value;
};

// Direction 10 lays the objects out downwards and 11 to the right, while the mode chooses what is
// made equal. Only the edges listed in checks are compared.
struct DistributeCase {
    const char *name;
    std::vector<int> places;
    int direction;
    int mode;
    std::vector<EdgeCheck> checks;
};

TEST_F(Alignment, DistributesByEveryMode)
{
    // In the equal gaps row the gap is 175, so the middle one starts at 200 + 175 = 375 and the
    // wide one at 425 + 175 = 600. For equal sizes 700 / 3 gives 233, which puts the edges at 333
    // and 566. The last object still ends at 800 and so takes the unit left over.
    const DistributeCase cases[] = {
        // The second stacked directly under the first, touching.
        {"below touching", {Small, Middle}, 10, 0, {{Middle, &RECT::top, -200},
                                                    {Middle, &RECT::bottom, -300}}},
        // Widths 100, 50, 200 between 100 and 800: gaps of (700 - 350) / 2.
        {"equal gaps", {Small, Middle, Wide}, 11, 1, {{Middle, &RECT::left, 375},
                                                      {Wide, &RECT::left, 600}}},
        // Starts 100 and 600: a pitch of 250, sizes kept.
        {"equal starts", {Small, Middle, Wide}, 11, 2, {{Middle, &RECT::left, 350},
                                                        {Middle, &RECT::right, 400}}},
        // From 100 to 800: 700 / 3 each, the first one included.
        {"equal sizes", {Small, Middle, Wide}, 11, 3, {{Small, &RECT::right, 333},
                                                       {Middle, &RECT::left, 333},
                                                       {Middle, &RECT::right, 566},
                                                       {Wide, &RECT::right, 800}}},
    };
    for (const DistributeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a freshly loaded form, because the positions in the table are
        // worked out from the fixture and not from the previous row's result.
        Open("forms/arrange.txt");
        Editor().Select(nullptr, 0);
        for (int place : c.places)
            Editor().Select(At(place), 1);
        UndoRoundTrip trip(engine);
        EXPECT_EQ(Arranger().DistributeSelection(c.direction, c.mode, 0), 1);
        for (const EdgeCheck &check : c.checks)
            EXPECT_EQ(rectOf(At(check.place)).*check.edge, check.value) << check.place;
        EXPECT_TRUE(trip.Check());
    }
}

// Code 14 centres across the page only: (2000 - 100) / 2 = 950, the same sum as in the
// ComputeLabelRect cases.
TEST_F(Alignment, CentreOnThePage)
{
    SelectPlaces({Small});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().CentreOnPage(RECT{0, 0, 2000, -2000}, 14), 1);
    EXPECT_EQ(rectOf(At(Small)).left, 950);
    EXPECT_TRUE(trip.Check());
}

// Two ways to have nothing to do: a single object with no other to follow it, and two that already
// share their left edge. Both must return 0 and leave the history's step as it was.
TEST_F(Alignment, NothingToAlignLeavesTheCounter)
{
    SelectPlaces({Small});
    const int step = engine.m_doc.m_undoHistory.step;
    EXPECT_EQ(Arranger().AlignSelection(1), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
    // Two objects already left-aligned: the step is given back.
    SelectPlaces({Static, Text});
    EXPECT_EQ(Arranger().AlignSelection(1), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

TEST_F(Alignment, DisplayTypeIsKept)
{
    // A text field placed after the table's end keeps its type and its
    // distance from the band; only its page position follows.
    auto *text = dynamic_cast<CStrPrntObj *>(At(Text));
    ASSERT_TRUE(text);
    text->m_data.m_nTablePos = 1;
    SelectPlaces({Static, Text});
    EXPECT_EQ(Arranger().AlignSelection(3), 1);
    EXPECT_EQ(text->m_data.m_nTablePos, 1);
    // The static text is selected first, and its right edge at 900 is where the field has to end.
    EXPECT_EQ(rectOf(At(Text)).right, 900);
}

// ---------------------------------------------------------------- tables

// A table takes part in alignment by its area on the page shown: it moves
// to the reference and keeps the size its columns and rows give it.
class TableAlignment : public EditCoreTest {
protected:
    // Tests also call this directly to reload the form, since it looks up both pointers again in
    // the newly opened document. Without a break in the loop, the last table and the last chart
    // found are kept.
    void SetUp() override
    {
        Open("forms/objects.txt");
        for (CDrawObj *object : engine.m_doc.m_objects) {
            if (object->m_nPrintType == kPrintTable)
                table = dynamic_cast<CTblPrtObj *>(object);
            if (object->m_nPrintType == kPrintChart)
                chart = object;
        }
    }
    FormArranger Arranger() { return FormArranger(engine.m_doc, Editor()); }
    // The first object given becomes the reference, so {chart, table} moves the table and {table,
    // chart} moves the chart.
    void SelectInOrder(std::initializer_list<CDrawObj *> objects)
    {
        Editor().Select(nullptr, 0);
        for (CDrawObj *object : objects)
            Editor().Select(object, 1);
    }
    // Both point into the open document, so they have to be fetched again after each Open; SetUp
    // does so.
    CTblPrtObj *table = nullptr;
    CDrawObj *chart = nullptr;
};

TEST_F(TableAlignment, MovesToTheReferenceAtItsOwnSize)
{
    ASSERT_TRUE(table && chart);
    // Reference and frame are copied before the loop reloads the form, so the expected edges stay
    // valid for every case.
    const RECT ref = rectOf(chart);
    const RECT frame = rectOf(table);
    ASSERT_NE(frame.left, frame.right);
    const int width = frame.right - frame.left;
    const int height = frame.top - frame.bottom;
    const int p = table->m_nCharPitch;
    struct Case {
        const char *name;
        int code;
        LONG left;  // the frame's left and top edges afterwards
        LONG top;
    };
    // For the bottom case the top is ref.bottom + height, which sets the frame's lower edge on the
    // reference's. The two size codes expect the old position, because a table's size comes from
    // its columns and rows.
    const Case cases[] = {
        {"left", 1, ref.left, frame.top},
        {"top", 4, frame.left, ref.top},
        {"bottom", 6, frame.left, ref.bottom + height},
        {"same width leaves it", 7, frame.left, frame.top},
        {"same size leaves it", 9, frame.left, frame.top},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SelectInOrder({chart, table});
        const int step = engine.m_doc.m_undoHistory.step;
        UndoRoundTrip trip(engine);
        // Whether a step is expected follows from the row itself: a case whose target equals the
        // present frame must return 0 and leave the step number alone.
        const bool moves = c.left != frame.left || c.top != frame.top;
        EXPECT_EQ(Arranger().AlignSelection(c.code), moves ? 1 : 0);
        const RECT after = rectOf(table);
        EXPECT_EQ(after.left, c.left);
        EXPECT_EQ(after.top, c.top);
        EXPECT_EQ(after.right - after.left, width);
        EXPECT_EQ(after.top - after.bottom, height);
        // The frame begins half a character pitch left of the stored point, so the point is the
        // frame's left edge plus p / 2 in whole units. Vertically the two agree.
        EXPECT_EQ(table->s.pnt.x, c.left + p / 2);
        EXPECT_EQ(table->s.pnt.y, c.top);
        if (moves)
            EXPECT_TRUE(trip.Check());
        else
            EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
    }
}

TEST_F(TableAlignment, DistributedBelowTheChartAndAsTheReference)
{
    ASSERT_TRUE(table && chart);
    const RECT ref = rectOf(chart);
    SelectInOrder({chart, table});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().DistributeSelection(10, 0, 0), 1);
    // Direction 10 with mode 0 stacks the table directly under the chart, so the table's top meets
    // the chart's bottom.
    EXPECT_EQ(rectOf(table).top, ref.bottom);
    EXPECT_TRUE(trip.Check());
    // The table first: the chart lines up with the table's frame.
    SetUp();
    // Read again after the reload, as the undo check and SetUp come between this and the first
    // half.
    const RECT frame = rectOf(table);
    SelectInOrder({table, chart});
    EXPECT_EQ(Arranger().AlignSelection(1), 1);
    EXPECT_EQ(rectOf(chart).left, frame.left);
}

TEST_F(TableAlignment, OneAreaForEveryPageMovesBothAreas)
{
    ASSERT_TRUE(table && chart);
    // The later pages' area starts as an exact copy of the first page's, the state that SamePg
    // stands for. The command must move both, so that they are still equal afterwards.
    table->s.SamePg = 1;
    table->s.nextpnt = table->s.pnt;
    table->s.nextendline = table->s.endline;
    const RECT ref = rectOf(chart);
    SelectInOrder({chart, table});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().AlignSelection(4), 1);
    EXPECT_EQ(table->s.pnt.y, ref.top);
    EXPECT_EQ(table->s.nextpnt, table->s.pnt);
    EXPECT_EQ(table->s.nextendline, table->s.endline);
    EXPECT_TRUE(trip.Check());
}

TEST_F(TableAlignment, TheAreaOfThePageShownMoves)
{
    ASSERT_TRUE(table && chart);
    ASSERT_EQ(table->s.SamePg, 0);
    const POINT first = table->s.pnt;
    const int firstEnd = table->s.endline;
    const POINT later = table->s.nextpnt;
    const RECT ref = rectOf(chart);
    // From the second page on, the table is placed by nextpnt, so the page has to be set before
    // the objects are selected and aligned.
    engine.pInfo.nPage = 2;
    SelectInOrder({chart, table});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().AlignSelection(4), 1);
    EXPECT_EQ(table->s.nextpnt.y, ref.top);
    // Aligning tops changes y only, and the first page's point and end line must not move at all.
    EXPECT_EQ(table->s.nextpnt.x, later.x);
    EXPECT_EQ(table->s.pnt, first);
    EXPECT_EQ(table->s.endline, firstEnd);
    EXPECT_TRUE(trip.Check());
}

// The ribbon's format states follow the column picked in the table.
TEST_F(TableAlignment, FormatQueriesAnswerForThePickedColumn)
{
    ASSERT_TRUE(table);
    SelectInOrder({table});
    // With the table selected but no column picked, the answers are those of an empty selection:
    // -1, 255 and no fill.
    EXPECT_EQ(Arranger().GetSelectionAlignment(), -1);
    EXPECT_EQ(Arranger().GetSelectionFontStyle(), 255);
    EXPECT_FALSE(Arranger().CanFillSelection());
    table->s.appos[1] = 2;
    table->s.FontKazari[1] = 1;
    table->m_nLinkKind = 2;  // detail column 1 picked
    table->m_nLinkRelation = 3;
    table->m_nLinkColumn = 1;
    EXPECT_EQ(Arranger().GetSelectionAlignment(), 2);
    EXPECT_EQ(Arranger().GetSelectionFontStyle(), 1);
    // Position and fold mode are compared with the table's own answers, so this fixes that the
    // arranger passes them on, not what they are.
    EXPECT_EQ(Arranger().GetSelectionVerticalPosition(), table->GetSelectedVpos());
    EXPECT_EQ(Arranger().GetSelectionFoldMode(0), table->GetSelectedDrawType());
    EXPECT_TRUE(Arranger().CanFillSelection());
    EXPECT_TRUE(Arranger().CanColorSelectionText());
    // 32806 "左揃え" on the picked column: one step, the ribbon follows.
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().SetSelectionAlignment(0), 1);
    EXPECT_EQ(table->s.appos[1], 0);
    EXPECT_EQ(Arranger().GetSelectionAlignment(), 0);
    EXPECT_TRUE(trip.Check());
}

TEST_F(TableAlignment, AGroupHoldingTheTableMovesAsABlock)
{
    ASSERT_TRUE(table && chart);
    SelectInOrder({table, chart});
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    const RECT tableBefore = rectOf(table);
    const RECT chartBefore = rectOf(chart);
    // A rectangle of the fixture is the reference, the group follows.
    CDrawObj *other = nullptr;
    // There is no break, so the last object that is neither the table, the chart nor of type
    // kPrintData becomes the reference.
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (object != table && object != chart && object->m_nPrintType != kPrintData)
            other = object;
    }
    ASSERT_TRUE(other);
    const RECT ref = rectOf(other);
    SelectInOrder({other, table, chart});
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().AlignSelection(1), 1);
    // The group's left edge is the smaller of its two members' left edges, and the whole group
    // shifts by the distance from there to the reference.
    const int box = std::min(tableBefore.left, chartBefore.left);
    const int dx = ref.left - box;
    // If the group already stood at the reference, the checks below would hold without any
    // movement.
    ASSERT_NE(dx, 0);
    EXPECT_EQ(rectOf(table).left, tableBefore.left + dx);
    EXPECT_EQ(rectOf(chart).left, chartBefore.left + dx);
    EXPECT_EQ(rectOf(table).right - rectOf(table).left, tableBefore.right - tableBefore.left);
    EXPECT_TRUE(trip.Check());
}

// ---------------------------------------------------------------- property commands

class PropertyCommands : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/arrange.txt"); }
    FormArranger Arranger() { return FormArranger(engine.m_doc, Editor()); }
};

TEST_F(PropertyCommands, NothingSelectedLeavesTheCounter)
{
    Editor().Select(nullptr, 0);
    const int step = engine.m_doc.m_undoHistory.step;
    EXPECT_EQ(Arranger().SetSelectionFillColor(0xFF), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

TEST_F(PropertyCommands, AWidthEveryObjectHasMakesNoStep)
{
    Editor().Select(At(Small), 0);
    Editor().Select(At(Middle), 1);
    // This first change has to succeed, or the second call would not meet objects that already
    // have width 3. The history is measured only after it.
    ASSERT_EQ(Arranger().SetSelectionLineWidth(3), 1);
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    const int step = engine.m_doc.m_undoHistory.step;
    EXPECT_EQ(Arranger().SetSelectionLineWidth(3), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

TEST_F(PropertyCommands, BoldOnATextFieldAndAStatic)
{
    Editor().Select(At(Text), 0);
    Editor().Select(At(Static), 1);
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().SetSelectionFontStyle(1), 1);
    EXPECT_EQ(dynamic_cast<CStrPrntObj *>(At(Text))->m_data.m_nStyle & 1, 1);
    EXPECT_EQ(dynamic_cast<CStaticPrntObj *>(At(Static))->m_data.m_nStyle & 1, 1);
    // With several objects selected the answer is 0 even though both are now bold, so it cannot be
    // used to read a shared style.
    EXPECT_EQ(Arranger().GetSelectionFontStyle(), 0);  // several
    EXPECT_TRUE(trip.Check());
}

TEST_F(PropertyCommands, TopOfAStaticStoresZero)
{
    auto *label = dynamic_cast<CStaticPrntObj *>(At(Static));
    // Starts from a value other than 0, so that storing the top position is a real change and
    // makes a step.
    label->m_data.m_nVAlign = 1;
    Editor().Select(label, 0);
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().SetSelectionVerticalPosition(2), 1);  // 32815 "枠上側表示"
    EXPECT_EQ(label->m_data.m_nVAlign, 0);
    EXPECT_EQ(Arranger().GetSelectionVerticalPosition(), 2);
    EXPECT_TRUE(trip.Check());
}

struct VerticalCase {
    int check;
    int stored;
};

// The ribbon's codes are one place off the stored ones: stored is (check + 1) % 3, so 2 becomes 0,
// 0 becomes 1 and 1 becomes 2. Reading has to apply the reverse.
TEST_F(PropertyCommands, VerticalCheckCodesMapToStoredCodes)
{
    auto *field = dynamic_cast<CStrPrntObj *>(At(Text));
    Editor().Select(field, 0);
    for (const VerticalCase c : {VerticalCase{2, 0}, VerticalCase{0, 1}, VerticalCase{1, 2}}) {
        Arranger().SetSelectionVerticalPosition(c.check);
        EXPECT_EQ(field->m_data.m_nVAlign, c.stored) << c.check;
        EXPECT_EQ(Arranger().GetSelectionVerticalPosition(), c.check);
    }
}

// The first object has no frame and the second has one. The state of the first decides, so the
// command turns frames on for both: the label gets kind 1 and line width 1, and the field keeps
// its frame instead of losing it.
TEST_F(PropertyCommands, FrameOnForTwoStaticsUsesTheFirst)
{
    auto *label = dynamic_cast<CStaticPrntObj *>(At(Static));
    auto *field = dynamic_cast<CStrPrntObj *>(At(Text));
    label->m_data.m_nFrameKind = 0;
    field->m_data.m_nFrameKind = 1;
    Editor().Select(label, 0);
    Editor().Select(field, 1);
    EXPECT_EQ(Arranger().GetSelectionFrameState(), 0);
    UndoRoundTrip trip(engine);
    EXPECT_EQ(Arranger().ToggleSelectionFrame(0), 1);
    EXPECT_EQ(label->m_data.m_nFrameKind, 1);
    EXPECT_EQ(label->m_data.m_nLineWidth, 1);
    EXPECT_EQ(field->m_data.m_nFrameKind, 1);
    EXPECT_TRUE(trip.Check());
}

TEST_F(PropertyCommands, QueriesByKind)
{
    Editor().Select(nullptr, 0);
    EXPECT_EQ(Arranger().GetSelectionAlignment(), -1);
    EXPECT_EQ(Arranger().GetSelectionFontStyle(), 255);
    EXPECT_FALSE(Arranger().CanFillSelection());
    Editor().Select(At(Line), 0);
    EXPECT_FALSE(Arranger().CanFillSelection());  // a plain line has no fill
    EXPECT_TRUE(Arranger().CanColorSelectionFrame());
    EXPECT_EQ(Arranger().GetSelectionAlignment(), -1);
    Editor().Select(At(Small), 0);
    EXPECT_TRUE(Arranger().CanFillSelection());
    Editor().Select(At(Text), 0);
    EXPECT_EQ(Arranger().GetSelectionAlignment(), 0);
    EXPECT_EQ(Arranger().GetSelectionFoldMode(0), 0);
    // Adding a rectangle to the text field makes the alignment query answer 99, which differs from
    // the -1 for a selection without alignment.
    Editor().Select(At(Small), 1);
    EXPECT_EQ(Arranger().GetSelectionAlignment(), 99);
}

// ---------------------------------------------------------------- cross tables

// The ribbon's states for the part picked in a cross table: its vertical
// position and draw type (the area's own, or the column's list entry), and
// whether the fill and text colours apply.
struct CrossQueryCase {
    const char *name;
    // Kind 1 means a whole part is picked and 2 a single column; relation 2 is the title and 3 the
    // detail. The column counts from 0, and the rows for no column or a whole part carry 255.
    int linkKind, relation, column;
    int vpos, drawType;   // GetSelectionVerticalPosition, GetSelectionFoldMode(0)
    bool colours;
};

class CrossFormatQuery : public EditCoreTest, public ::testing::WithParamInterface<CrossQueryCase> {
protected:
    void SetUp() override { Open("crosstable/cross.qvf"); }
};

TEST_P(CrossFormatQuery, AnswersForThePickedPart)
{
    const CrossQueryCase &c = GetParam();
    auto *cross = dynamic_cast<CClossTblObj *>(engine.m_doc.m_pCrossTables[0]);
    ASSERT_NE(cross, nullptr);
    CrossSettings &s = cross->s;
    // All values differ between the area and its column entries within each setting, so the answer
    // shows its source. Title column 1 has a position entry (0) but no draw type entry, so it
    // takes 3 from the title area. Title column 0 is the other way round: position 1 from the area
    // and draw type 5 from its entry.
    s.Tytlvpos = 1;
    s.Vpos = 2;
    s.DRAWTYPE = {3, 4};
    s.TytlColmVpos = {{1, 0}};
    s.ColmVpos = {{0, 1}};
    s.TytlDrawColmTyp = {{0, 5}};
    s.DrawColmTyp = {{1, 6}};
    // The column count is filled in by hand and sets the limit for a picked column: with column 9
    // past it, both queries answer -1 and the colours are off.
    cross->FieldCount = s.Columns();
    cross->ColumnPage.fill(1);
    cross->m_nLinkKind = c.linkKind;
    cross->m_nLinkRelation = c.relation;
    cross->m_nLinkColumn = c.column;
    Editor().Select(cross, 0);
    const FormArranger arranger(engine.m_doc, Editor());
    EXPECT_EQ(arranger.GetSelectionVerticalPosition(), c.vpos);
    EXPECT_EQ(arranger.GetSelectionFoldMode(0), c.drawType);
    EXPECT_EQ(arranger.CanFillSelection(), c.colours);
    EXPECT_EQ(arranger.CanColorSelectionText(), c.colours);
}

// The last argument names each test after its row, so the row names must be unique and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossFormatQuery,
    ::testing::Values(CrossQueryCase{"nothing_picked", 0, 0, 255, -1, -1, false},
                      CrossQueryCase{"whole_title", 1, 2, 255, 1, 3, true},
                      CrossQueryCase{"whole_detail", 1, 3, 255, 2, 4, true},
                      CrossQueryCase{"title_column_with_entries", 2, 2, 1, 0, 3, true},
                      CrossQueryCase{"title_column_drawn_its_own_way", 2, 2, 0, 1, 5, true},
                      CrossQueryCase{"detail_column_placed_its_own_way", 2, 3, 0, 1, 4, true},
                      CrossQueryCase{"detail_column_drawn_its_own_way", 2, 3, 1, 2, 6, true},
                      CrossQueryCase{"a_column_past_the_table", 2, 3, 9, -1, -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
