// Insert-and-push placement: the edge probe, the chain behind the insertion
// line, alignment across it, drops of data fields, moves through free space
// and Shift-pastes; every push with the caller's records undone in one step.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

namespace {

// Drives the editor's insert-and-push on a small form and reads back where the boxes land. A test
// opens a fixture, stages a drag, a field drop or a copy, may ask ProbeInsertEdge for an edge near
// a point, and hands the answer to InsertAndPush. Tests that undo a move or a drop call
// openCallersStep before the check. The y values are negative and fall towards the bottom of the
// page, so a rectangle's bottom is the smaller number.
class PushTest : public ::testing::Test {
protected:
    void open(const char *fixture)
    {
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, fixture), 1);
    }

    CDrawObj *object(size_t i) { return engine.m_doc.m_objects[i]; }
    RECT rectOf(size_t i) { return *PrintRectOf(object(i)); }

    // The select tool's drag: the object moves without a record; the press
    // noted the selection where it started.
    void dragSelection(CDrawObj *moved, RECT to)
    {
        // The press rectangle is taken from m_rect before it is overwritten below. Taken
        // afterwards it would equal the new rectangle, which the probe treats as no move and
        // answers with 0.
        engine.Editor().Select(moved, 0);
        engine.Editor().State().m_rcPressSelection = MakeNormalRect(moved->m_rect);
        moved->m_rect = to;
        *PrintRectOf(moved) = to;
    }

    // The caller's part after InsertAndPush: it opens the step the push
    // recorded under.
    void openCallersStep() { ++engine.m_doc.m_undoHistory.step; }

    // Declared ahead of the engine so that it outlives it: members are destroyed in reverse order.
    QTemporaryDir dir;
    CShowCtrl engine;
};

// The row has boxes at 0, 200 and 400, each 200 wide, and the dragged object is 150 wide. Dropped
// at 205, it snaps back to the edge at 200, and the two boxes from that edge on move right by 150:
// 200 to 350 and 400 to 550.
TEST_F(PushTest, AShiftMoveOntoTheSecondBoxPushesTheRestOfTheRow)
{
    open("edit/row.txt");
    dragSelection(object(3), RECT{205, -100, 355, -200});
    // Taken after the drag, which leaves no record: the state that one Undo can give back is the
    // one with the object already moved.
    testsupport::UndoRoundTrip trip(engine);
    CDrawObj *edge = nullptr;
    const POINT point{200, -150};
    const int probe = engine.Editor().ProbeInsertEdge(1, &edge, point, kModShift);
    ASSERT_EQ(probe, 2);
    // Two edges lie at x 200, the first box's right and the second box's left, so either box is a
    // valid answer.
    EXPECT_TRUE(edge == object(0) || edge == object(1));
    // The first argument tells the kinds of placement apart: -1 for a dragged selection, -2 for a
    // move through free space, -3 for a paste, and a positive number for that many dropped fields.
    engine.Editor().InsertAndPush(-1, point, probe, nullptr, edge);
    openCallersStep();
    EXPECT_EQ(rectOf(0), (RECT{0, -100, 200, -200})) << "the first box stays";
    EXPECT_EQ(rectOf(1), (RECT{350, -100, 550, -200}));
    EXPECT_EQ(rectOf(2), (RECT{550, -100, 750, -200}));
    EXPECT_EQ(rectOf(3), (RECT{200, -100, 350, -200})) << "the object lands at 200";
    EXPECT_TRUE(trip.Check()) << "one Undo restores the insertion";
}

// The probe needs both conditions. The first call has a moved object but no Shift; the second has
// Shift, but the press rectangle was set to the object's present place, so nothing counts as
// moved.
TEST_F(PushTest, WithoutShiftOrWithoutAMoveTheProbeAnswersNothing)
{
    open("edit/row.txt");
    CDrawObj *edge = nullptr;
    dragSelection(object(3), RECT{205, -100, 355, -200});
    EXPECT_EQ(engine.Editor().ProbeInsertEdge(1, &edge, POINT{200, -150}, 0), 0);
    engine.Editor().State().m_rcPressSelection = MakeNormalRect(object(3)->m_rect);
    EXPECT_EQ(engine.Editor().ProbeInsertEdge(1, &edge, POINT{200, -150}, kModShift), 0);
}

struct LineCase {
    const char *name;
    int x;          // the insertion point's x
    bool pushed;
};

class InsertionLine : public PushTest, public ::testing::WithParamInterface<LineCase> {};

// The edge stands at 200. A line at 191 is 9 away and the box is pushed; a line at 188 is 12 away
// and it stays. The push adds the object's width to the box's own position, 200 + 150 = 350, and
// not to the line, which would give 341.
TEST_P(InsertionLine, AnEdgeWithinTenUnitsIsOnTheLine)
{
    open("edit/row.txt");
    // Box 1 leaves the row so that only box 2's left edge is near the line.
    *PrintRectOf(object(0)) = object(0)->m_rect = RECT{0, -1000, 100, -1100};
    const int x = GetParam().x;
    dragSelection(object(3), RECT{x, -100, x + 150, -200});
    // The probe's answer 2 is passed by hand and without an edge object, so the chain has to be
    // found from the point alone.
    engine.Editor().InsertAndPush(-1, POINT{x, -150}, 2, nullptr, nullptr);
    openCallersStep();
    EXPECT_EQ(rectOf(1).left, GetParam().pushed ? 350 : 200);
}

const LineCase kLineCases[] = {
    {"distance_9_is_on_the_line", 191, true},
    {"distance_12_is_not", 188, false},
};

INSTANTIATE_TEST_SUITE_P(Edit, InsertionLine, ::testing::ValuesIn(kLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The extra box lies directly under the row: its top, -200, is the row's bottom, so it shares no
// height with the boxes that move.
TEST_F(PushTest, ABoxTouchingTheChainOnlyAtACornerIsNotPushed)
{
    open("edit/row.txt");
    auto *corner = new CLinePrntObj(&engine);
    corner->m_data.m_nShape = 1;
    corner->m_data.m_rcPrint = corner->m_rect = RECT{400, -200, 600, -300};
    engine.m_doc.m_objects.push_back(corner);
    dragSelection(object(3), RECT{200, -100, 350, -200});
    engine.Editor().InsertAndPush(-1, POINT{200, -150}, 2, nullptr, nullptr);
    openCallersStep();
    EXPECT_EQ(rectOf(2).left, 550) << "the chain moves";
    EXPECT_EQ(corner->m_data.m_rcPrint, (RECT{400, -200, 600, -300})) << "the corner does not";
}

struct HiddenCase {
    const char *name;
    int kindLock;      // a KindLock switched on, or -1
    int lockedObject;  // an object in the selection lock list, or -1
    int secondLeft;    // where the second and third boxes end up
    int thirdLeft;
};

class HiddenObjects : public PushTest, public ::testing::WithParamInterface<HiddenCase> {};

// A hidden box stays put and also breaks the chain. With the second box locked, the third stays at
// 400 because nothing pushed reaches it; with the third locked, the second still moves to 350 and
// ends up overlapping it.
TEST_P(HiddenObjects, AreNeitherPushedNorCarryTheChain)
{
    const HiddenCase &c = GetParam();
    open("edit/row.txt");
    // The test for -1 has to come before the cast, since size_t(-1) would be a huge index.
    if (c.kindLock >= 0)
        engine.Editor().State().m_kindLocks[size_t(c.kindLock)] = 1;
    if (c.lockedObject >= 0)
        engine.m_doc.locks.m_lockedObjects.push_back(object(size_t(c.lockedObject)));
    dragSelection(object(3), RECT{200, -100, 350, -200});
    engine.Editor().InsertAndPush(-1, POINT{200, -150}, 2, nullptr, nullptr);
    openCallersStep();
    EXPECT_EQ(rectOf(0).left, 0);
    EXPECT_EQ(rectOf(1).left, c.secondLeft);
    EXPECT_EQ(rectOf(2).left, c.thirdLeft);
}

const HiddenCase kHiddenCases[] = {
    {"nothing_hidden", -1, -1, 350, 550},
    {"boxes_switched_off", int(KindLock::Rect), -1, 200, 400},
    {"third_box_locked", -1, 2, 350, 400},
    {"second_box_locked", -1, 1, 200, 400},
};
INSTANTIATE_TEST_SUITE_P(Edit, HiddenObjects, ::testing::ValuesIn(kHiddenCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct AlignCase {
    const char *name;
    int bottom;     // the dropped block's bottom; the block is 20 high
    int alignedTop;
};

class Alignment : public PushTest, public ::testing::WithParamInterface<AlignCase> {};

// The row runs from -100 down to -200. A bottom at -171 is 29 above the row's, so the bottoms are
// joined and the top becomes -200 + 20 = -180. At -170 the distance is 30 and the block takes the
// row's top, -100.
TEST_P(Alignment, BottomsWithin29AlignAt30TheTops)
{
    open("edit/row.txt");
    const int bottom = GetParam().bottom;
    dragSelection(object(3), RECT{200, bottom + 20, 350, bottom});
    engine.Editor().InsertAndPush(-1, POINT{200, bottom + 10}, 2, nullptr, nullptr);
    openCallersStep();
    EXPECT_EQ(rectOf(3).top, GetParam().alignedTop);
    EXPECT_EQ(rectOf(3).left, 200);
}

const AlignCase kAlignCases[] = {
    {"bottom_29_above_aligns_bottoms", -171, -180},
    {"bottom_30_above_aligns_tops", -170, -100},
};

INSTANTIATE_TEST_SUITE_P(Edit, Alignment, ::testing::ValuesIn(kAlignCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Three fields of width 200 need 600 units, so the fields at 300 and 600 go to 900 and 1200, while
// the one whose right edge was hit stays.
TEST_F(PushTest, ThreeFieldsDroppedOnARowPushItBy600)
{
    open("edit/fields.txt");
    testsupport::UndoRoundTrip trip(engine);
    CDrawObj *edge = nullptr;
    const POINT point{300, -130};
    // Probe kind 0 answers for a drop with Shift alone; no object was dragged first, as kind 1
    // requires.
    const int probe = engine.Editor().ProbeInsertEdge(0, &edge, point, kModShift);
    ASSERT_EQ(probe, 2);
    ASSERT_EQ(edge, object(0)) << "the right edge of the first field";
    SIZE size{200, 50};
    // The size is read and written: the height comes back as 60, that of the row, instead of 50.
    // The returned point is the edge's x with the row's top.
    const POINT at = engine.Editor().InsertAndPush(3, point, probe, &size, edge);
    openCallersStep();
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, -100);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 60);
    EXPECT_EQ(rectOf(0), (RECT{100, -100, 300, -160}));
    EXPECT_EQ(rectOf(1), (RECT{900, -100, 1200, -160}));
    EXPECT_EQ(rectOf(2), (RECT{1200, -100, 1500, -160}));
    EXPECT_TRUE(trip.Check());
}

// The box that leaves is 200 wide, so the two it passes move left by 200, from 200 to 0 and from
// 400 to 200.
TEST_F(PushTest, AMoveThroughFreeSpaceClosesTheGapBehindIt)
{
    open("edit/row.txt");
    // The first box moves right past the other two: they close the gap.
    dragSelection(object(0), RECT{500, -100, 700, -200});
    CDrawObj *edge = nullptr;
    engine.Editor().InsertAndPush(-2, POINT{600, -150}, 20, nullptr, edge);
    openCallersStep();
    EXPECT_EQ(rectOf(1).left, 0);
    EXPECT_EQ(rectOf(2).left, 200);
}

// The new top, -201, is 101 units below the old one at -100, just past the limit, so the gap stays
// open.
TEST_F(PushTest, AMoveThatStraysOver100UnitsLeavesTheNeighbours)
{
    open("edit/row.txt");
    dragSelection(object(0), RECT{500, -201, 700, -301});
    engine.Editor().InsertAndPush(-2, POINT{600, -250}, 20, nullptr, nullptr);
    EXPECT_EQ(rectOf(1).left, 200);
    EXPECT_EQ(rectOf(2).left, 400);
}

TEST_F(PushTest, AShiftPasteOnAnEdgePushesAndPastesInOneStep)
{
    open("edit/row.txt");
    engine.Editor().Select(object(3), 0);
    engine.Editor().CopySelection();
    const size_t before = engine.m_doc.m_objects.size();
    testsupport::UndoRoundTrip trip(engine);
    CDrawObj *edge = nullptr;
    const int probe = engine.Editor().ProbeInsertEdge(2, &edge, POINT{400, -150}, kModShift);
    ASSERT_EQ(probe, 2);
    // No step is opened by the test here, unlike after a move: the push and the new object are
    // already undone together.
    engine.Editor().InsertAndPush(-3, POINT{400, -150}, probe, nullptr, edge);
    ASSERT_EQ(engine.m_doc.m_objects.size(), before + 1);
    EXPECT_EQ(rectOf(2).left, 550);
    EXPECT_EQ(*PrintRectOf(engine.m_doc.m_objects.back()), (RECT{400, -100, 550, -200}));
    EXPECT_TRUE(trip.Check());
}

// With no edge near, a paste probe answers 10 or more. The copy then has its top left corner on
// the point, and the returned x is 0, so it must not be read as the place of the paste.
TEST_F(PushTest, AShiftPasteWithoutAnEdgePastesAtThePoint)
{
    open("edit/row.txt");
    engine.Editor().Select(object(3), 0);
    engine.Editor().CopySelection();
    CDrawObj *edge = nullptr;
    const int probe = engine.Editor().ProbeInsertEdge(2, &edge, POINT{2000, -2000}, kModShift);
    EXPECT_GE(probe, 10);
    const POINT at = engine.Editor().InsertAndPush(-3, POINT{2000, -2000}, probe, nullptr, edge);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(*PrintRectOf(engine.m_doc.m_objects.back()), (RECT{2000, -2000, 2150, -2100}));
    EXPECT_EQ(rectOf(2).left, 400);
}

} // namespace

namespace {

// The group joins a box of the row with one below it, between -300 and -400. The lower member is
// off the insertion line, yet it moves by the same 150, from 200 to 350, so the group keeps its
// shape.
TEST_F(PushTest, AGroupOnTheLineIsPushedWholeWithMembersOffTheLine)
{
    open("edit/rowgroup.txt");
    FormEditor &editor = engine.Editor();
    editor.Select(object(1), 0);
    editor.Select(object(3), 1);
    ASSERT_EQ(editor.GroupSelection(-1) != 0, true);
    dragSelection(object(4), RECT{205, -100, 355, -200});
    // Started after the grouping, so that the one Undo has to take back the insertion and leave
    // the group.
    testsupport::UndoRoundTrip trip(engine);
    CDrawObj *edge = nullptr;
    const POINT point{200, -150};
    const int probe = editor.ProbeInsertEdge(1, &edge, point, kModShift);
    ASSERT_EQ(probe, 2);
    editor.InsertAndPush(-1, point, probe, nullptr, edge);
    openCallersStep();
    EXPECT_EQ(rectOf(0), (RECT{0, -100, 200, -200})) << "the first box stays";
    EXPECT_EQ(rectOf(1), (RECT{350, -100, 550, -200}));
    EXPECT_EQ(rectOf(3), (RECT{350, -300, 450, -400})) << "the member under the row goes along";
    EXPECT_EQ(rectOf(2), (RECT{550, -100, 750, -200})) << "the chain behind the group";
    EXPECT_EQ(rectOf(4), (RECT{200, -100, 350, -200}));
    EXPECT_TRUE(trip.Check()) << "one Undo restores the insertion";
}

} // namespace
