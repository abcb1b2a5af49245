// Z-order, groups, range selection and the keyboard moves and scaling of the
// selection: each row that changes the form makes one undo step that gives
// the form's text back.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/model/printobjs.h"

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;

// Places in forms/editcore.txt, bottom first.
enum Place { RectA, RectB, Filled1, Filled2, Filled3, Line, Static, Text };
// Places in forms/objects.txt: the table is kept at the bottom.
enum TablePlace { Table, Grid, Chart1, Chart2 };

enum class Order { Front, Back, Forward, Backward };

// One row of the table: a form, the object to select, the command, and what should come of it. A
// null message means that the host must not have been shown any.
struct OrderCase {
    const char *name;
    const char *form;
    int place;       // the object selected first
    Order command;
    int expected;    // its place afterwards; -1: the command changes nothing
    const char *message;
};

class ZOrder : public EditCoreTest, public ::testing::WithParamInterface<OrderCase> {};

// Runs one command on one selected object. Rows that change the order are checked for the new
// place and for the undo, the others for leaving place, history and form text alone.
TEST_P(ZOrder, MovesTheFirstSelectedObjectInOneStep)
{
    const OrderCase &c = GetParam();
    Open(c.form);
    // The pointer is kept because the command shifts places. Afterwards the test asks where this
    // same object went, not what now stands at the old place.
    CDrawObj *object = At(c.place);
    ASSERT_TRUE(object);
    Editor().Select(object, 0);
    UndoRoundTrip trip(engine);
    const QString before = testsupport::FormTextOf(engine);
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    switch (c.command) {
    case Order::Front: Editor().BringToFront(); break;
    case Order::Back: Editor().SendToBack(); break;
    case Order::Forward: Editor().BringForward(); break;
    case Order::Backward: Editor().SendBackward(); break;
    }
    if (c.message) {
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, QString::fromUtf8(c.message));
    } else {
        EXPECT_TRUE(host.messages.empty());
    }
    // All three are compared, since a refused command could keep the place and still leave an undo
    // entry. The row ends here because there is no step to take back.
    if (c.expected < 0) {
        EXPECT_EQ(PlaceOf(object), c.place);
        EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries) << "no undo entry";
        EXPECT_EQ(testsupport::FormTextOf(engine), before);
        return;
    }
    EXPECT_EQ(PlaceOf(object), c.expected);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(PlaceOf(object), c.place) << "the undo puts it back";
}

// Expected values are places counted from the bottom. RectA sent to the front goes from 0 to 7,
// the place Text had, while Chart2 sent to the back goes from 3 to 1, since the table keeps 0.
const OrderCase kOrderCases[] = {
    {"to_front", "forms/editcore.txt", RectA, Order::Front, Text, nullptr},
    {"to_back", "forms/editcore.txt", Text, Order::Back, RectA, nullptr},
    {"forward_one", "forms/editcore.txt", RectA, Order::Forward, RectB, nullptr},
    {"backward_one", "forms/editcore.txt", Text, Order::Backward, Static, nullptr},
    {"forward_at_the_top", "forms/editcore.txt", Text, Order::Forward, -1, nullptr},
    {"to_front_at_the_top", "forms/editcore.txt", Text, Order::Front, -1, nullptr},
    {"backward_at_the_bottom", "forms/editcore.txt", RectA, Order::Backward, -1, nullptr},
    {"to_back_stops_above_the_table", "forms/objects.txt", Chart2, Order::Back, Grid, nullptr},
    {"backward_above_the_table", "forms/objects.txt", Grid, Order::Backward, -1, nullptr},
    {"table_to_front", "forms/objects.txt", Table, Order::Front, -1, "テーブルは前に移動できません"},
    {"table_forward", "forms/objects.txt", Table, Order::Forward, -1,
     "テーブルは前に移動できません"},
    {"table_to_back_stays", "forms/objects.txt", Table, Order::Back, -1, nullptr},
};

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ZOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Confirms the layout that the TablePlace rows above take for granted. If the form is edited, this
// test tells a changed order apart from a broken command.
TEST_F(EditCoreTest, TheTableIsAtTheBottomOfTheTableForm)
{
    Open("forms/objects.txt");
    ASSERT_EQ(engine.m_doc.m_objects.size(), 4u);
    EXPECT_EQ(At(Table)->m_nObjectKind, kKindTable);
    EXPECT_EQ(At(Grid)->m_nObjectKind, kKindGrid);
}

// ---------------------------------------------------------------- groups

TEST_F(EditCoreTest, GroupingIsRefusedForAGroupedObjectAndWhenNoSlotIsFree)
{
    Open("forms/editcore.txt");
    // With 0 the object becomes the whole selection; with 1 it joins what is already selected.
    Editor().Select(At(RectA), 0);
    Editor().Select(At(RectB), 1);
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // Slots count from 0, so the first group gets 0, and GroupOf gives -1 for an object in no
    // group.
    EXPECT_EQ(Editor().GroupOf(At(RectB)), 0);
    EXPECT_EQ(engine.m_doc.groups.m_nGroupSelectCount, 1);
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty()) << "grouping is not undoable";
    EXPECT_GT(host.modified, 0);

    Editor().Select(At(RectB), 0);
    Editor().Select(At(Line), 1);
    // One grouped member is enough for the refusal. Line, which was free, must not have been put
    // into a group on the way.
    EXPECT_EQ(Editor().GroupSelection(-1), 0);
    ASSERT_EQ(host.MessageTexts(),
              std::vector<QString>{
                  QStringLiteral("すでにグループ設定されているｵﾌﾞｼﾞｪｸﾄがあるので、設定できません")});
    EXPECT_EQ(Editor().GroupOf(At(Line)), -1);

    // Puts a member into each empty slot, because a slot counts as free only while its list is
    // empty.
    for (auto &group : engine.m_doc.groups.m_groupSelect) {
        if (group.empty())
            group.push_back(At(Static));
    }
    // Text belongs to no group, so this refusal can only come from the lack of a slot.
    Editor().Select(At(Text), 0);
    EXPECT_EQ(Editor().GroupSelection(-1), 0);
    EXPECT_EQ(host.MessageTexts().back(), QStringLiteral("グループ設定が多すぎて設定できません。"));
    EXPECT_EQ(Editor().GroupOf(At(Text)), -1);
}

TEST_F(EditCoreTest, ShiftClickDeselectsTheWholeGroupAndUngroupLeavesItIntact)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(Line), 1);
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // A press on a member selects the group.
    Editor().Select(nullptr, 0);
    Editor().Select(At(Line), 0);
    EXPECT_EQ(Editor().SelectGroupMembers(At(Line), 1), 1);
    // The list follows the order of selection, not of place: Line was pressed first, and RectA
    // came in through the group.
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{Line, RectA}));
    EXPECT_EQ(Editor().State().m_selectedGroups[0], 1);
    // Shift+click on the member: the group, then the object itself.
    Editor().SelectGroupMembers(At(Line), 0);
    Editor().RemoveFromSelection(At(Line));
    EXPECT_TRUE(Editor().Selection().empty());
    EXPECT_EQ(Editor().State().m_selectedGroups[0], 0);
    // Nothing is selected and the flag of group 0 is down, so this call has no group to dissolve.
    Editor().UngroupSelection();
    EXPECT_EQ(Editor().GroupOf(At(RectA)), 0) << "the deselected group stays";
}

TEST_F(EditCoreTest, AltClickSelectsEverythingInsideTheSpannedBoxOnce)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    // The box spans the selected object and the one clicked. Both ends lie in it themselves, yet
    // each may appear only once in the selection.
    EXPECT_EQ(Editor().SelectRange(At(Static)), 1);
    // The box (100, -100)-(900, -1300) holds B and the line; the filled
    // rectangles and the text lie outside it.
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectA, RectB, Line, Static}));
}

TEST_F(EditCoreTest, AltClickNeedsOneObjectOrOneWholeGroup)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(RectB), 1);
    // Two loose objects are no valid start for a range, so the call returns 0 and leaves both
    // selected for the grouping that follows.
    EXPECT_EQ(Editor().SelectRange(At(Text)), 0);
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // The same two objects now count as one start, because together they are a whole group.
    EXPECT_EQ(Editor().SelectRange(At(Static)), 1);
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectA, RectB, Line, Static}));
}

TEST_F(EditCoreTest, GroupFramesSpanTheirMembers)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(Text), 1);
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    // The rectangle is changed directly, without telling the group. The frame can only reach -1600
    // if it is worked out from the members' present rectangles.
    At(Text)->m_rect.bottom = -1600;  // a member moved
    const std::vector<RECT> frames = Editor().GroupFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (RECT{100, -100, 500, -1600}));
}

// ---------------------------------------------------------- move and scale

TEST_F(EditCoreTest, AHeldArrowKeyMovesThreeObjectsInOneStepThatUndoRestores)
{
    Open("forms/editcore.txt");
    for (int place : {RectA, Line, Text})
        Editor().Select(At(place), 1);
    UndoRoundTrip trip(engine);
    {
        // The open step gathers all four moves into one. It has to close at the end of this block,
        // before Check undoes it.
        UndoStep step(engine.m_doc.m_undoHistory);
        for (int repeat = 0; repeat < 3; ++repeat)
            Editor().MoveSelectionBy(25, 0);  // Shift+Right held
        Editor().MoveSelectionBy(0, -1);
    }
    // Three moves of 25 add 75 to left and right, so 100 becomes 175. The last one takes 1 from
    // top and bottom, which is downwards because y falls towards the foot of the page.
    EXPECT_EQ(At(RectA)->m_rect, (RECT{175, -101, 575, -501}));
    EXPECT_EQ(At(Text)->m_rect, (RECT{175, -1401, 575, -1501}));
    EXPECT_TRUE(trip.Check());
}

TEST_F(EditCoreTest, CtrlZAfterMovingThreeObjectsRestoresAllThree)
{
    Open("forms/editcore.txt");
    for (int place : {RectB, Static, Text})
        Editor().Select(At(place), 1);
    const QString before = testsupport::FormTextOf(engine);
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        Editor().MoveSelectionBy(1, 0);
    }
    // Without this, a move that did nothing would let the comparison after the undo pass.
    ASSERT_NE(testsupport::FormTextOf(engine), before);
    DesignHostUndoAsker asker(host);
    // The result is 3 for the three objects moved, all within one step.
    EXPECT_EQ(Editor().UndoCommand(FormEditor::kDrawShapeSelect, &asker), 3);
    EXPECT_EQ(testsupport::FormTextOf(engine), before);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(Editor().CanUndo());
}

struct ScaleCase {
    const char *name;
    POINT corner;
    RECT expected;  // RectA afterwards
};

class Scale : public EditCoreTest, public ::testing::WithParamInterface<ScaleCase> {};

// The factors are the corner's distance from the frame's left top divided by the frame's size. For
// the corner (300, -800) they are 200/400 and 700/1400, both one half, so the 400 by 400 RectA
// shrinks to 200 by 200 and ends at (300, -300).
TEST_P(Scale, ScalesAboutTheFramesLeftTopCorner)
{
    const ScaleCase &c = GetParam();
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(Text), 1);
    // Spans RectA and Text as they stand in the form. Scaling measures against this frame and not
    // against each object's own rectangle.
    const RECT frame{100, -100, 500, -1500};
    const RECT unchanged = At(RectA)->m_rect;
    UndoRoundTrip trip(engine);
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        // Recorded before the scaling, while the rectangles still hold the values that the undo
        // has to bring back.
        Editor().RecordSelectionChange(kUndoRectResized);
        Editor().ScaleSelection(c.corner, frame);
    }
    EXPECT_EQ(At(RectA)->m_rect, c.expected);
    // A corner on the left or top edge would give a factor of zero, and the objects keep their
    // size instead. Those rows have no change to undo.
    if (c.expected == unchanged)
        return;
    EXPECT_TRUE(trip.Check());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Scale,
    ::testing::Values(
        ScaleCase{"half", {300, -800}, {100, -100, 300, -300}},
        // fy = 500 / 1400: the bottom moves by -142.86, truncated towards zero.
        ScaleCase{"truncated_towards_zero", {300, -600}, {100, -100, 300, -242}},
        ScaleCase{"on_the_left_edge", {100, -800}, {100, -100, 500, -500}},
        ScaleCase{"on_the_top_edge", {300, -100}, {100, -100, 500, -500}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditCoreTest, ScalingKeepsTheSizeOfAGrid)
{
    Open("forms/objects.txt");
    CDrawObj *grid = At(Grid);
    CDrawObj *chart = At(Chart1);
    Editor().Select(grid, 0);
    Editor().Select(chart, 1);
    const RECT gridBefore = grid->m_rect;
    const RECT chartBefore = MakeNormalRect(chart->m_rect);
    const RECT frame{chartBefore.left, chartBefore.top, chartBefore.right, chartBefore.bottom};
    // The middle of the frame asks for half the size in both directions, which the chart follows
    // and the grid ignores.
    Editor().ScaleSelection(POINT{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2},
                            frame);
    EXPECT_EQ(grid->m_rect, gridBefore);
    EXPECT_NE(chart->m_rect, chartBefore);
}

} // namespace
