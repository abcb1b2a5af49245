// The grid's flexible layout: request 95 switches it on (widths in 0.1 mm,
// one row height per row) and off (widths in characters again, the heights
// dropped), each undone whole; a dragged row boundary sets its row's height;
// and a frame widened past its columns by more than 150 gets one column.

#include "engine/edit/formeditor.h"
#include "engine/grid/gridprops.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"
#include "tests/engine/grid/gridtesting.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

namespace {

// Drives a grid through property requests, handle drags and frame changes, and compares its
// widths, row heights and counts before and after undo. The undo tests on a bare grid attach a
// history of their own, call OpenStep before the change and unwind it with undoAll. Those on a
// loaded form use the document's history and leave the undoing to UndoRoundTrip. Row heights live
// both in the grid's own list and in the table handles' array, so the layout and drag tests
// compare the two.
PROPVALUE flexibleRequest(int value)
{
    PROPVALUE request;
    request.id = int(PropertyId::GridType);
    request.value = value;
    return request;
}

// Takes the newest entry first, because later changes were made on top of earlier ones. The kind
// is copied before pop_back destroys the entry that holds it.
void undoAll(CGridObj &grid, UndoHistory &history)
{
    while (!history.entries.empty()) {
        const int kind = history.entries.back().kind;
        history.entries.pop_back();
        grid.ApplyUndo(kind);
    }
}

// A caller may ask for one row more than the grid has, to see that the entry behind the last row
// is 0. The count must not exceed the array's length.
std::vector<int> frameHeights(const CGridObj &grid, int rows)
{
    const auto &h = grid.TableHandles().rowHeights;
    return std::vector<int>(h.begin(), h.begin() + rows);
}

TEST(GridFlexible, SwitchedOnAndUndone)
{
    auto grid = gridtest::plainGrid(3, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    history.OpenStep();
    // Asking for the layout already in force must answer 0 and record nothing, so it is tried
    // first, while the history is still empty.
    EXPECT_EQ(SetGridProperty(*grid, flexibleRequest(0)), 0) << "already off";
    EXPECT_TRUE(history.entries.empty());
    EXPECT_EQ(SetGridProperty(*grid, flexibleRequest(1)), 1);
    EXPECT_EQ(grid->d.flexgrid, 1);
    EXPECT_EQ(grid->m_bGridRowHandles, 1);
    EXPECT_EQ(grid->m_nGridRowCount, 4);
    // A width counts the characters and one gap at a pitch of 20: (10 + 1) * 20 = 220. Three such
    // columns give the total of 660 below.
    EXPECT_EQ(grid->d.flexcolmlen[0], 220);
    EXPECT_EQ(grid->d.flexcolmlen[2], 220);
    EXPECT_EQ(grid->d.flexcolmhi, (std::vector<int>{45, 45, 45, 45}));
    EXPECT_EQ(frameHeights(*grid, 5), (std::vector<int>{45, 45, 45, 45, 0}));
    EXPECT_EQ(grid->d.TotalWidth, 660);
    undoAll(*grid, history);
    EXPECT_EQ(grid->d.flexgrid, 0);
    EXPECT_EQ(grid->m_bGridRowHandles, 0);
    EXPECT_EQ(grid->d.flexcolmlen[0], 0);
    EXPECT_TRUE(grid->d.flexcolmhi.empty());
    EXPECT_EQ(frameHeights(*grid, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(GridFlexible, SwitchedOffAndUndoneGivesTheRowHeightsBack)
{
    auto grid = gridtest::plainGrid(3, 3);
    grid->d.flexgrid = 1;
    grid->m_bGridRowHandles = 1;
    grid->d.flexcolmlen = {};
    grid->d.flexcolmlen[0] = 300;
    grid->d.flexcolmlen[1] = 100;
    grid->d.flexcolmlen[2] = 229;
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    ASSERT_EQ(grid->SetRowHeights({40, 50, 60}), 1);
    // Setting up the heights may leave undo records. The history and the grid's snapshots are
    // emptied together, so that undoAll takes back the switch alone.
    history.entries.clear();
    grid->m_listSnapshots = {};
    history.OpenStep();
    EXPECT_EQ(SetGridProperty(*grid, flexibleRequest(0)), 1);
    EXPECT_EQ(grid->d.flexgrid, 0);
    // Widths go back to characters less the gap: 300 / 20 - 1 = 14 and 100 / 20 - 1 = 4. 229 / 20
    // gives 11 with 9 left over, hence 10.
    EXPECT_EQ((std::vector<int>{grid->d.len[0], grid->d.len[1], grid->d.len[2]}),
              (std::vector<int>{14, 4, 10}));
    EXPECT_TRUE(grid->d.flexcolmhi.empty());
    EXPECT_EQ(frameHeights(*grid, 3), (std::vector<int>{0, 0, 0}));
    undoAll(*grid, history);
    EXPECT_EQ(grid->d.flexgrid, 1);
    EXPECT_EQ(grid->d.flexcolmhi, (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(frameHeights(*grid, 3), (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(grid->d.len[0], 10);
}

TEST(GridFlexible, ADraggedRowBoundarySetsItsRowsHeight)
{
    struct Row {
        const char *name;
        int flexible;
        // Handle 501 moves the height at index 1, the second row. 503 would be index 3, one past
        // the three heights, and must be refused.
        int handle;
        int changed;
        std::vector<int> heights;
    } rows[] = {
        {"row 2 dragged to 70", 1, 501, 1, {40, 70, 60}},
        {"a row past the list", 1, 503, 0, {40, 50, 60}},
        {"the fixed layout keeps its rows", 0, 501, 0, {40, 50, 60}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto grid = gridtest::plainGrid(3, 3);
        UndoHistory history;
        grid->m_undo.SetHistory(&history);
        grid->SetRowHeights({40, 50, 60});
        history.entries.clear();
        grid->m_listSnapshots = {};
        grid->d.flexgrid = row.flexible;
        // The frame computed the dragged row's height.
        grid->TableHandles().rowHeights[1] = 70;
        history.OpenStep();
        EXPECT_EQ(grid->ApplyHandleDrag(row.handle), row.changed);
        EXPECT_EQ(grid->d.flexcolmhi, row.heights);
        undoAll(*grid, history);
        EXPECT_EQ(grid->d.flexcolmhi, (std::vector<int>{40, 50, 60}));
        // A refused drag need not leave a record that could put back the 70 written by hand above,
        // so the frame's heights are compared only after a change.
        if (row.changed) {
            EXPECT_EQ(frameHeights(*grid, 3), (std::vector<int>{40, 50, 60}));
        }
    }
}

// An added row is 45 high, so half a row is 22.5: a shift of 30 passes it and one of 20 does not.
TEST(GridFlexible, AFrameDraggedPastHalfARowAddsOrRemovesTheLast)
{
    struct Row {
        const char *name;
        int bottomShift;   // down is negative
        std::vector<int> heights;
    } rows[] = {
        {"down by 30: one more", -30, {40, 50, 60, 45}},
        {"up by 30: one less", 30, {40, 50}},
        {"down by 20: as it was", -20, {40, 50, 60}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto grid = gridtest::plainGrid(3, 3);
        UndoHistory history;
        grid->m_undo.SetHistory(&history);
        grid->d.flexgrid = 1;
        grid->SetRowHeights({40, 50, 60});
        history.entries.clear();
        grid->m_listSnapshots = {};
        // The starting frame fits its rows exactly: 40 + 50 + 60 = 150, with 65 for the rest, so
        // the bottom lies at -515. A shift of -30 moves it to -545.
        grid->DesignFrame = RECT{190, -300, 900, -300 - 65 - 150};
        RECT frame = grid->DesignFrame;
        frame.bottom += row.bottomShift;
        history.OpenStep();
        grid->ResizeTo(frame);
        EXPECT_EQ(grid->d.flexcolmhi, row.heights);
        EXPECT_EQ(grid->d.Rows, int(row.heights.size()));
        EXPECT_EQ(grid->m_nGridRowCount, int(row.heights.size()));
        undoAll(*grid, history);
        EXPECT_EQ(grid->d.flexcolmhi, (std::vector<int>{40, 50, 60}));
        EXPECT_EQ(grid->d.Rows, 3);
    }
}

TEST(GridWidening, AColumnOnlyPastOneHundredAndFifty)
{
    // Four columns of 9 characters at pitch 20: 800 wide.
    auto grid = gridtest::plainGrid(4, 4, 9);
    ASSERT_EQ(grid->ColumnEdge(4), 800);
    // The limit is 800 + 150 = 950. From 100 to 1051 the frame is 951 wide and wants a column; at
    // 1050 it is exactly 950 and does not.
    EXPECT_TRUE(grid->WantsColumnFor(RECT{100, -100, 1051, -400}));
    EXPECT_FALSE(grid->WantsColumnFor(RECT{100, -100, 1050, -400}));
    grid->d.colmCnt = 50;
    EXPECT_FALSE(grid->WantsColumnFor(RECT{100, -100, 5000, -400}));
}

TEST(GridWidening, TheEditorAddsTheColumnAsAStepOfItsOwn)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/gridcolumns.txt"), 1);
    CGridObj *grid = nullptr;
    // Stops at the first grid. If the form has none, the last failed cast leaves the pointer null
    // for the assertion below.
    for (CDrawObj *object : engine.m_doc.m_objects)
        if ((grid = dynamic_cast<CGridObj *>(object)))
            break;
    ASSERT_NE(grid, nullptr);
    grid->d.CharPitch = 20;
    const int width = grid->ColumnEdge(grid->ColumnCount());
    grid->m_rect = RECT{190, -300, 190 + width + 150, -600};
    EXPECT_EQ(engine.Editor().WidenGrid(grid), 0);
    grid->m_rect.right += 1;
    // Created after the pitch and the frame were set by hand, so that the round trip covers
    // WidenGrid alone. No UndoStep is opened here, as the editor has to open its own.
    testsupport::UndoRoundTrip trip(engine);
    EXPECT_EQ(engine.Editor().WidenGrid(grid), 1);
    EXPECT_EQ(grid->d.colmCnt, 5);
    EXPECT_EQ(grid->d.titles[4], QStringLiteral("Title 5"));
    // The frame is drawn in to the new column's edge and does not keep the 151 it was dragged out.
    EXPECT_EQ(grid->m_rect.right, 190 + grid->ColumnEdge(5));
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(grid->d.colmCnt, 4);
}

TEST(GridFlexible, EachSwitchIsOneStepUndoneAgainstTheFormText)
{
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        QTemporaryDir dir;
        CShowCtrl engine;
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/gridcolumns.txt"), 1);
        CGridObj *grid = nullptr;
        for (CDrawObj *object : engine.m_doc.m_objects)
            if ((grid = dynamic_cast<CGridObj *>(object)))
                break;
        ASSERT_NE(grid, nullptr);
        grid->d.CharPitch = 20;
        grid->d.RowPitch = 45;
        // Switching off needs a flexible grid to start from. That preparation is a step of its
        // own, finished before the round trip begins.
        if (value == 0) {
            UndoStep step(engine.m_doc.m_undoHistory);
            ASSERT_EQ(SetGridProperty(*grid, flexibleRequest(1)), 1);
        }
        testsupport::UndoRoundTrip trip(engine);
        {
            UndoStep step(engine.m_doc.m_undoHistory);
            ASSERT_EQ(SetGridProperty(*grid, flexibleRequest(value)), 1);
        }
        EXPECT_TRUE(trip.Check());
    }
}

} // namespace
