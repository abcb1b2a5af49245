// The drawing tools' engine side: the boundary drag of several objects and
// the free line built point by point.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/boundarydrag.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"

namespace {

using testsupport::EditCoreTest;

// Places in forms/tools.txt: two boxes sharing the edge x = 600.
enum Place { Left, Right };

// Rectangles read left, top, right, bottom, with y running downwards into negative numbers. Before
// each drag the left box is {200, -200, 600, -600} and the right one {600, -200, 1000, -600}, so
// both are 400 by 400.
struct BoundaryCase {
    const char *name;
    int handle;       // of the left box
    POINT press;
    POINT to;
    int modifiers;    // DragModifier bits
    RECT left, right; // afterwards
};

class Boundary : public EditCoreTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(Boundary, MovesTheSharedEdgeAndWhatLiesBeyondIt)
{
    const BoundaryCase &c = GetParam();
    Open("forms/tools.txt");
    Editor().Select(At(Left), 0);
    Editor().Select(At(Right), 1);
    // The drag start is filled in by hand before Begin, since this test does not go through
    // BeginSelectionDrag. The expected rectangles in the rows are all worked out from these
    // starting positions.
    for (CDrawObj *object : Editor().Selection())
        object->m_rcDragStart = object->m_rect;
    BoundaryDrag drag;
    ASSERT_TRUE(drag.Begin(Editor().Selection(), At(Left), c.handle, c.press, c.modifiers));
    drag.Drag(c.to, &engine);
    EXPECT_EQ(At(Left)->m_rect, c.left);
    EXPECT_EQ(At(Right)->m_rect, c.right);
}

// In the first row handle 4 goes 100 to the right: the left box stretches to 700 and the right one
// keeps its width of 400, landing at 700 to 1100. Pulled to 0 instead, the edge stops at 221,
// which leaves the left box 21 wide. With Shift the far side stays at 1000, so the edge can go no
// further than 979, again 21 short. Alt shifts both boxes by 50 and 50, Ctrl just the grabbed one.
INSTANTIATE_TEST_SUITE_P(
    Rows, Boundary,
    ::testing::Values(
        BoundaryCase{"stretches_across_and_moves_beyond", 4, {600, -400}, {700, -400}, 0,
                     {200, -200, 700, -600}, {700, -200, 1100, -600}},
        BoundaryCase{"stops_before_an_object_is_20_wide", 4, {600, -400}, {0, -400}, 0,
                     {200, -200, 221, -600}, {221, -200, 621, -600}},
        BoundaryCase{"shift_moves_only_the_shared_edge", 4, {600, -400}, {650, -400}, kModShift,
                     {200, -200, 650, -600}, {650, -200, 1000, -600}},
        BoundaryCase{"shift_stops_for_the_far_side_too", 4, {600, -400}, {990, -400}, kModShift,
                     {200, -200, 979, -600}, {979, -200, 1000, -600}},
        BoundaryCase{"alt_moves_every_object", 4, {600, -400}, {650, -350}, kModAlt,
                     {250, -150, 650, -550}, {650, -150, 1050, -550}},
        BoundaryCase{"ctrl_moves_only_the_grabbed_one", 4, {600, -400}, {650, -350}, kModCtrl,
                     {250, -150, 650, -550}, {600, -200, 1000, -600}},
        BoundaryCase{"bottom_handle_pulls_both_bottoms", 6, {400, -600}, {400, -700}, 0,
                     {200, -200, 600, -700}, {600, -200, 1000, -700}},
        BoundaryCase{"bottom_handle_stops_at_21_high", 6, {400, -600}, {400, 0}, 0,
                     {200, -200, 600, -221}, {600, -200, 1000, -221}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditCoreTest, BoundaryDragTakesOnlySideHandles)
{
    Open("forms/tools.txt");
    Editor().Select(At(Left), 0);
    Editor().Select(At(Right), 1);
    BoundaryDrag drag;
    // Handle 5 is pressed at the corner (600, -600), between side handle 4 and bottom handle 6. A
    // refused Begin must leave the drag inactive.
    EXPECT_FALSE(drag.Begin(Editor().Selection(), At(Left), 5, POINT{600, -600}, 0));
    EXPECT_FALSE(drag.Active());
}

TEST_F(EditCoreTest, AFreeLineStartsAsOneSelectedPointInItsOwnStep)
{
    Open("forms/tools.txt");
    // Created before the line exists, so that the round trip spans the start, the added points and
    // the dropped one.
    testsupport::UndoRoundTrip trip(engine);
    CDrawObj *object = Editor().StartFreeLine(POINT{300, -1800});
    auto *line = dynamic_cast<CPolyLinePrntObj *>(object);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_nObjectKind, kKindPolyLine);
    EXPECT_EQ(line->m_points, (std::vector<POINT>{{300, -1800}}));
    EXPECT_EQ(line->m_data.m_nLineWidth, 1) << "a visible stroke";
    EXPECT_EQ(Editor().Selection(), std::vector<CDrawObj *>{object});

    EXPECT_TRUE(Editor().AddFreeLinePoint(line, POINT{301, -1800}));
    EXPECT_FALSE(Editor().AddFreeLinePoint(line, POINT{301, -1800})) << "a repeated point";
    // The count returned is the number of points removed. With two points left nothing is taken
    // away, so the line keeps a drawable length.
    EXPECT_EQ(Editor().DropLastFreeLinePoint(line), 0) << "two points stay";
    EXPECT_TRUE(Editor().AddFreeLinePoint(line, POINT{800, -2000}));
    EXPECT_EQ(line->m_data.m_aPoints.size(), 3u) << "the record follows the points";
    EXPECT_EQ(Editor().DropLastFreeLinePoint(line), 1);
    EXPECT_EQ(line->m_points, (std::vector<POINT>{{300, -1800}, {301, -1800}}));
    // The bounds shrink with the dropped point. Both remaining points lie at y = -1800, so top and
    // bottom are equal and the height is zero.
    EXPECT_EQ(line->m_rect, (RECT{300, -1800, 301, -1800}));
    EXPECT_TRUE(trip.Check());
    // After the check just the two boxes of the form are left: the line has been taken back with
    // its points.
    EXPECT_EQ(engine.m_doc.m_objects.size(), 2u);
}

TEST_F(EditCoreTest, AShiftMovesInsertionJoinsTheDragsStep)
{
    // Three 200-wide boxes in a row at 0, 200 and 400; a 150-wide box below.
    Open("edit/row.txt");
    Editor().Select(At(3), 0);
    testsupport::UndoRoundTrip trip(engine);
    {
        // The step stays open until the closing brace. The move and the insertion must both happen
        // inside it, or they would need two undos.
        UndoStep drag(engine.m_doc.m_undoHistory);
        Editor().BeginSelectionDrag();
        Editor().RecordSelectionChange(kUndoRectMoved);
        // The box starts at {1000, -500, 1150, -600}; the offset brings its left side to 205 and
        // its top to -100, level with the row.
        Editor().MoveSelectionFromDragStart(-795, 400);
        ASSERT_EQ(At(3)->m_rect, (RECT{205, -100, 355, -200}));
        EXPECT_EQ(Editor().InsertMovedSelection(POINT{200, -150}, kModShift), 1);
    }
    // Inserting at 200 pushes the boxes from there on by the width of the newcomer, 150: 200
    // becomes 350 and 400 becomes 550. The dropped box itself closes up from 205 to 200.
    EXPECT_EQ(At(1)->m_rect, (RECT{350, -100, 550, -200}));
    EXPECT_EQ(At(2)->m_rect, (RECT{550, -100, 750, -200}));
    EXPECT_EQ(At(3)->m_rect, (RECT{200, -100, 350, -200})) << "the box lands at 200";
    EXPECT_TRUE(trip.Check()) << "one Undo takes back the move and the push";
}

TEST_F(EditCoreTest, WithoutShiftTheMovedSelectionStaysWhereItWasDropped)
{
    Open("edit/row.txt");
    Editor().Select(At(3), 0);
    Editor().BeginSelectionDrag();
    Editor().MoveSelectionFromDragStart(-795, 400);
    EXPECT_EQ(Editor().InsertMovedSelection(POINT{200, -150}, 0), 0);
    EXPECT_EQ(At(1)->m_rect, (RECT{200, -100, 400, -200}));
}

TEST_F(EditCoreTest, UngroupingMakesNoStepButMarksTheFormModified)
{
    Open("forms/tools.txt");
    Editor().Select(At(Left), 0);
    Editor().Select(At(Right), 1);
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // Taken after grouping, so that the increase checked below comes from ungrouping alone.
    const int modified = host.modified;
    Editor().UngroupSelection();
    EXPECT_EQ(Editor().GroupOf(At(Left)), -1);
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
    EXPECT_GT(host.modified, modified);
}

TEST_F(EditCoreTest, TheFrameGripScalesOnlyWhenItMoved)
{
    Open("forms/tools.txt");
    Editor().Select(At(Left), 0);
    Editor().Select(At(Right), 1);
    Editor().BeginFrameScale();
    EXPECT_TRUE(Editor().FrameScaling());
    EXPECT_EQ(Editor().EndFrameScale(), 0) << "let go where it was";
    EXPECT_FALSE(Editor().FrameScaling());
    testsupport::UndoRoundTrip trip(engine);
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        Editor().BeginFrameScale();
        // The grip moves from (1000, -600) to (600, -400), which halves the 800 by 400 frame about
        // its top left corner. The shared edge lands at 200 + 400 / 2 = 400.
        Editor().DragFrameGrip(POINT{600, -400});
        // The frame stays while the grip moves.
        EXPECT_EQ(Editor().SelectionFrame().m_rect, (RECT{200, -200, 1000, -600}));
        // The objects take their new size here, and the return value tells that something was
        // scaled, unlike the release above without a drag.
        EXPECT_EQ(Editor().EndFrameScale(), 1);
    }
    EXPECT_EQ(At(Left)->m_rect, (RECT{200, -200, 400, -400}));
    EXPECT_EQ(At(Right)->m_rect, (RECT{400, -200, 600, -400}));
    EXPECT_EQ(Editor().SelectionFrame().m_rect, (RECT{200, -200, 600, -400}));
    EXPECT_TRUE(trip.Check());
}

} // namespace
