// The select tool's hit tests and selections on a form of overlapping shapes.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"

namespace {

using testsupport::EditCoreTest;

// Places in forms/editcore.txt, bottom first.
enum Place { RectA, RectB, Filled1, Filled2, Filled3, Line, Static, Text };

struct HitCase {
    const char *name;
    POINT point;
    int selectedFirst;  // a place selected before the click, or -1
    int expected;       // the place hit, or -1
};

class HitTests : public EditCoreTest, public ::testing::WithParamInterface<HitCase> {};

// An earlier selection is made before the hit test because it changes the answer: (400, -400)
// gives -1 with nothing selected and RectA once RectA is. A null hit is turned into -1, so misses
// and hits share one comparison.
TEST_P(HitTests, FindTheTopmostSelectableObject)
{
    const HitCase &c = GetParam();
    Open("forms/editcore.txt");
    if (c.selectedFirst >= 0)
        Editor().Select(At(c.selectedFirst), 0);
    CDrawObj *hit = Editor().HitTest(c.point);
    EXPECT_EQ(hit ? PlaceOf(hit) : -1, c.expected);
}

// Points are in form units with y negative down the page. Three filled rectangles are stacked at
// (1200, -300), and the last in form order has to answer.
const HitCase kHitCases[] = {
    // Inside both unfilled rectangles, away from their outlines.
    {"overlap_of_unfilled_rectangles_selects_nothing", {400, -400}, -1, -1},
    {"inside_a_single_rectangle_selects_it", {200, -200}, -1, RectA},
    {"outline_of_the_upper_rectangle", {699, -600}, -1, RectB},
    {"a_selected_rectangle_is_hit_inside_the_overlap", {400, -400}, RectA, RectA},
    {"filled_rectangles_answer_with_the_top_one", {1200, -300}, -1, Filled3},
    {"a_thin_line_is_hit_near_it", {500, -1004}, -1, Line},
    {"empty_paper", {1800, -2500}, -1, -1},
};

// googletest accepts letters, digits and underscores in these names and wants them unique within
// the suite, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Rows, HitTests, ::testing::ValuesIn(kHitCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditCoreTest, CtrlClickCyclesDownwardsAndRestartsAtTheTop)
{
    Open("forms/editcore.txt");
    const POINT point{1200, -300};
    std::vector<int> order;
    Editor().Select(Editor().HitTest(point), 0);
    // Each turn notes the current selection first and moves on afterwards, because HitTestBelow
    // starts from the selected object. Three rectangles lie under the point, so the fourth turn is
    // needed to see the step from Filled1 back to Filled3.
    for (int i = 0; i < 4; ++i) {
        order.push_back(PlaceOf(Editor().Selection().front()));
        Editor().Select(Editor().HitTestBelow(point), 0);
    }
    EXPECT_EQ(order, (std::vector<int>{Filled3, Filled2, Filled1, Filled3}));
    Editor().Select(nullptr, 0);
    EXPECT_EQ(PlaceOf(Editor().HitTestBelow(point)), Filled3) << "nothing selected: the top";
}

// The hit test is more than a query: a miss also sets m_bRubberBand back to 0, so calling it
// changes the editor's state.
TEST_F(EditCoreTest, AClickOnEmptyPaperClearsTheRubberBandFlag)
{
    Open("forms/editcore.txt");
    Editor().SelectInRect(RECT{0, 0, 10, 10}, 0);
    EXPECT_EQ(Editor().State().m_bRubberBand, 1);
    EXPECT_EQ(Editor().HitTest(POINT{1800, -2500}), nullptr);
    EXPECT_EQ(Editor().State().m_bRubberBand, 0);
}

struct BandCase {
    const char *name;
    std::vector<int> lockList;          // places in the lock list
    // Indexed by KindLock, 1 meaning locked; an empty initializer in a row sets every slot to 0.
    std::array<int, kKindLockCount> kindLocks;
    std::vector<int> expected;
};

class RubberBand : public EditCoreTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RubberBand, LeavesLockedObjectsAndLockedKindsUnselected)
{
    const BandCase &c = GetParam();
    Open("forms/editcore.txt");
    // The list holds object pointers, so it has to be filled after Open has loaded the form.
    for (int place : c.lockList)
        engine.m_doc.locks.m_lockedObjects.push_back(At(place));
    Editor().State().m_kindLocks = c.kindLocks;
    // View pixels: the neutral mapping turns form (x, y) into (x, -y).
    Editor().SelectInRect(RECT{50, 50, 950, 1550}, 0);
    EXPECT_EQ(SelectedPlaces(), c.expected);
}

// Slot 1 takes out the line alone; slots 0, 3 and 4 together take out both rectangles, the static
// and the text. The filled rectangles are absent even with nothing locked: the band ends at x =
// 950, and they were hit at 1200.
const BandCase kBandCases[] = {
    {"nothing_locked", {}, {}, {RectA, RectB, Line, Static, Text}},
    {"a_locked_rectangle", {RectA}, {}, {RectB, Line, Static, Text}},
    {"lines_switched_off", {}, {0, 1, 0, 0, 0, 0}, {RectA, RectB, Static, Text}},
    {"rectangles_and_texts_switched_off", {}, {1, 0, 0, 1, 1, 0}, {Line}},
};

INSTANTIATE_TEST_SUITE_P(Rows, RubberBand, ::testing::ValuesIn(kBandCases),
                         [](const auto &info) { return std::string(info.param.name); });

// SelectAll and the rubber band treat kind locks differently: here the line's kind is switched off
// and the line is still selected, whereas the band leaves it out. Objects locked one by one are
// skipped by both.
TEST_F(EditCoreTest, SelectAllSkipsLockedObjectsButNotLockedKinds)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectB), 0);
    Editor().Select(At(Static), 1);
    Editor().LockSelection();
    EXPECT_TRUE(Editor().Selection().empty()) << "locked objects leave the selection";
    Editor().State().m_kindLocks[size_t(KindLock::Line)] = 1;
    Editor().SelectAll();
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectA, Filled1, Filled2, Filled3, Line, Text}));
    EXPECT_GT(host.repaints, 0);
}

// The answer is a code: 0 for shown, 1 when the object's kind is switched off, 2 when the object
// itself is in the lock list.
TEST_F(EditCoreTest, IsObjectHiddenTellsLockedKindsFromLockedObjects)
{
    Open("forms/editcore.txt");
    struct Row {
        int place;
        KindLock lock;
    };
    const Row rows[] = {{RectA, KindLock::Rect}, {Line, KindLock::Line},
                        {Static, KindLock::Static}, {Text, KindLock::Text}};
    for (const Row &row : rows) {
        Editor().State().m_kindLocks.fill(0);
        EXPECT_EQ(Editor().IsObjectHidden(At(row.place)), 0) << row.place;
        Editor().State().m_kindLocks[size_t(row.lock)] = 1;
        EXPECT_EQ(Editor().IsObjectHidden(At(row.place)), 1) << row.place;
        // The inverse case: with every kind locked but its own, the object must stay visible,
        // which would fail if it read another kind's slot.
        Editor().State().m_kindLocks.fill(1);
        Editor().State().m_kindLocks[size_t(row.lock)] = 0;
        EXPECT_EQ(Editor().IsObjectHidden(At(row.place)), 0) << "other kinds " << row.place;
    }
    // After the last row every switch but Text's is still on; clearing them leaves the lock list
    // as the sole reason for the 2.
    Editor().State().m_kindLocks.fill(0);
    engine.m_doc.locks.m_lockedObjects.push_back(At(Text));
    EXPECT_EQ(Editor().IsObjectHidden(At(Text)), 2);
}

TEST_F(EditCoreTest, TheDrawersSeeTheSameLocksAsTheSelection)
{
    Open("forms/editcore.txt");
    Editor().State().m_kindLocks[size_t(KindLock::Static)] = 1;
    engine.m_doc.locks.m_lockedObjects.push_back(At(Text));
    // A separate host on the same engine has to give the same codes as the editor, or drawing and
    // selecting would disagree about what is locked.
    ShowCtrlDrawerHost drawers(engine);
    EXPECT_EQ(drawers.IsObjectHidden(At(Static)), 1);
    EXPECT_EQ(drawers.IsObjectHidden(At(Text)), 2);
    EXPECT_EQ(drawers.IsObjectHidden(At(RectA)), 0);
}

// A modifier set on host shows through the document's m_pView. A bare DesignHost covers the case
// without a view: no key held, and a question answered with no, so nothing that waits for a yes
// goes ahead.
TEST_F(EditCoreTest, TheCaptureAndTheModifiersComeFromTheView)
{
    Open("forms/editcore.txt");
    EXPECT_FALSE(Editor().HasMouseCapture());
    Editor().CaptureMouse();
    EXPECT_TRUE(Editor().HasMouseCapture());
    host.modifiers.shift = true;
    EXPECT_TRUE(engine.m_doc.m_pView->Modifiers().shift);
    EXPECT_FALSE(DesignHost().Modifiers().ctrl) << "no view: nothing held";
    EXPECT_FALSE(DesignHost().AskQuestion(QStringLiteral("UNDO"), QStringLiteral("?"),
                                          QuestionButtons::YesNo))
        << "no view: nobody says yes";
}

// The argument is the direction: 0 goes up the form order, 1 goes down, and both wrap. Each call
// starts from the selection the one before it left. With Line added there is no single starting
// object, and the selection stays as it is.
TEST_F(EditCoreTest, TabMovesTheSingleSelectionAndWraps)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().SelectNextObject(1);
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{Text})) << "Shift+Tab on the bottom: the top";
    Editor().SelectNextObject(0);
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectA})) << "Tab on the top: the bottom";
    Editor().SelectNextObject(0);
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectB}));
    Editor().Select(At(Line), 1);
    Editor().SelectNextObject(0);
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectB, Line})) << "two selected: nothing";
}

TEST_F(EditCoreTest, DeselectTakesOneObjectOutAndRepaintsIt)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(RectB), 1);
    // Taken after both selects, which may repaint too, so that the increase belongs to Deselect.
    const int before = host.objectRepaints;
    Editor().Deselect(At(RectA));
    EXPECT_EQ(SelectedPlaces(), (std::vector<int>{RectB}));
    EXPECT_GT(host.objectRepaints, before);
}

// The frame is the union of both rectangles. Since y is negative down the page, top (-100) is the
// larger number and bottom (-1500) the smaller.
TEST_F(EditCoreTest, RefreshSelectionFrameSpansTheSelection)
{
    Open("forms/editcore.txt");
    Editor().Select(At(RectA), 0);
    Editor().Select(At(Text), 1);
    Editor().RefreshSelectionFrame();
    const RECT frame = Editor().SelectionFrame().m_rect;
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, -100);
    EXPECT_EQ(frame.right, 500);
    EXPECT_EQ(frame.bottom, -1500);
}

struct SecondTableCase {
    const char *name;
    const char *form;
    int drawShape;
    bool refused;
};

class SecondTable : public EditCoreTest,
                    public ::testing::WithParamInterface<SecondTableCase> {};

// ToolMouseDown changes both arguments in place, hence the local copies. A refusal returns false,
// posts one error message and puts the tool back to selecting.
TEST_P(SecondTable, IsRefusedWhileTheFormHoldsATable)
{
    const SecondTableCase &c = GetParam();
    Open(c.form);
    int shape = c.drawShape;
    POINT point{500, -500};
    EXPECT_EQ(Editor().ToolMouseDown(shape, point), !c.refused);
    if (c.refused) {
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, QStringLiteral("テーブルは複数登録できません"));
        EXPECT_TRUE(host.messages[0].error);
        EXPECT_EQ(shape, FormEditor::kDrawShapeSelect);
    } else {
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(shape, c.drawShape);
        // The cross-table tool shifts the start point by 2, from -500 to -502; the other accepted
        // tools leave y alone.
        EXPECT_EQ(point.y, c.drawShape == FormEditor::kDrawShapeCrossTable ? -502 : -500);
    }
}

// Tool 14 is refused on a form with a table and on one with a cross table, but taken on
// forms/editcore.txt. Tool 4 is accepted on forms/objects.txt, where 14 is not, so tool and form
// decide together.
INSTANTIATE_TEST_SUITE_P(Rows, SecondTable,
                         ::testing::Values(
                             SecondTableCase{"table", "forms/objects.txt", 14, true},
                             SecondTableCase{"cross_table", "crosstable/cross.qvf", 14, true},
                             SecondTableCase{"no_table", "forms/editcore.txt", 14, false},
                             SecondTableCase{"cross_table_tool", "forms/editcore.txt", 16, false},
                             SecondTableCase{"rectangle_tool", "forms/objects.txt", 4, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct TestDataCase {
    const char *name;
    bool testData;
    int sheetType;
    int lineBand;      // the band code of the line
    int stickerCols;   // labels shown across
    std::vector<int> expected;
};

class RubberBandOverTestData : public testsupport::EditCoreTest,
                               public ::testing::WithParamInterface<TestDataCase> {};

// With test data shown, repeated ladder bands and the labels of a sticker
// sheet are drawn many times; the rubber band leaves them alone.
TEST_P(RubberBandOverTestData, LeavesRepeatedCopiesAlone)
{
    const TestDataCase &c = GetParam();
    Open("forms/editcore.txt");
    engine.m_bHasData = c.testData ? 1 : 0;
    engine.m_doc.layout.m_nSheetType = std::uint8_t(c.sheetType);
    engine.m_doc.layout.m_nStickerCols = std::int16_t(c.stickerCols);
    // With one row the number of labels equals stickerCols: 3 means several, 1 a single one.
    engine.m_doc.layout.m_nStickerRows = 1;
    // The line alone changes band; the static keeps the one from the form and so stays selected in
    // the ladder rows.
    At(Line)->m_nBand = c.lineBand;
    // Around the line and the static text only.
    Editor().SelectInRect(RECT{50, 950, 950, 1350}, 0);
    EXPECT_EQ(SelectedPlaces(), c.expected);
}

// On a ladder the line is left alone when three things meet: test data on, sheet type 2, and band
// 2 or 501. Band 1 is selected as usual, and so is band 2 on sheet type 0. On sheet type 1 the
// label count decides instead, and then both objects drop out.
INSTANTIATE_TEST_SUITE_P(
    Rows, RubberBandOverTestData,
    ::testing::Values(TestDataCase{"ladder_detail_band", true, 2, 2, 1, {Static}},
                      TestDataCase{"ladder_group_band", true, 2, 501, 1, {Static}},
                      TestDataCase{"ladder_header_band", true, 2, 1, 1, {Line, Static}},
                      TestDataCase{"ladder_without_test_data", false, 2, 2, 1, {Line, Static}},
                      TestDataCase{"several_labels", true, 1, 0, 3, {}},
                      TestDataCase{"one_label", true, 1, 0, 1, {Line, Static}},
                      TestDataCase{"normal_form", true, 0, 2, 1, {Line, Static}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
