// The grid's canvas edits: a frame dragged down sets the rows from its
// height (at most 99), a move keeps them, and the ribbon's line width goes to
// the picked part; every change is undone from the grid's own recorder.

#include "engine/grid/gridprops.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "tests/engine/grid/gridtesting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ResizeCase {
    const char *name;
    int rows;
    int topShift;      // how far the top moves
    int bottomShift;   // how far the bottom moves (down is negative)
    int want;
};

class GridResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(GridResize, RowsFollowTheFrame)
{
    const ResizeCase &c = GetParam();
    auto grid = gridtest::plainGrid(4, c.rows);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    const int top = -300;
    grid->DesignFrame = RECT{190, top, 1090, top - 65 - c.rows * 45};
    RECT frame = grid->DesignFrame;
    frame.top += c.topShift;
    frame.bottom += c.bottomShift;
    history.OpenStep();
    grid->ResizeTo(frame);
    EXPECT_EQ(grid->d.Rows, c.want);
    EXPECT_EQ(grid->d.CurRows, c.want);
    while (grid->m_undo.Count() > 0)
        grid->ApplyUndo(8);
    EXPECT_EQ(grid->d.Rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridResize,
    ::testing::Values(ResizeCase{"down_by_100", 4, 0, -100, 6},
                      ResizeCase{"up_by_50", 4, 0, 50, 2},
                      ResizeCase{"a_move_keeps_them", 4, -100, -100, 4},
                      ResizeCase{"the_top_dragged_keeps_them", 4, 100, 0, 4},
                      ResizeCase{"to_120_rows_stops_at_99", 4, 0, -116 * 45, 99}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GridResize, AnEqualHeightRecordsNothing)
{
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    grid->DesignFrame = RECT{190, -300, 1090, -300 - 65 - 4 * 45};
    RECT frame = grid->DesignFrame;
    frame.bottom -= 20;  // less than a row
    grid->ResizeTo(frame);
    EXPECT_EQ(grid->d.Rows, 4);
    EXPECT_EQ(grid->m_undo.Count(), 0);
}

struct LineWidthCase {
    const char *name;
    int linkKind;
    int relation;
    int column;
    int rowLineKind;
    int changed;
    int GRIDDEFAULT::*field;   // the single field that changes, or null
};

class GridLineWidth : public ::testing::TestWithParam<LineWidthCase> {};

TEST_P(GridLineWidth, GoesToThePickedPart)
{
    const LineWidthCase &c = GetParam();
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    grid->d.GyoSenSyu = c.rowLineKind;
    grid->m_nLinkKind = c.linkKind;
    grid->m_nLinkRelation = c.relation;
    grid->m_nLinkColumn = c.column;
    const GRIDDEFAULT before = grid->d;
    PROPVALUE request;
    request.id = int(PropertyId::LineWidth);
    request.value = 7;
    EXPECT_EQ(grid->SetPickedLineWidth(request.value), c.changed);
    if (c.field) {
        EXPECT_EQ(grid->d.*c.field, 7);
    }
    if (c.linkKind == 2 && c.relation == 3) {
        EXPECT_EQ(grid->d.VDOT[size_t(c.column)], 7);
    }
    if (c.linkKind == 1 && c.relation == 2) {
        EXPECT_EQ(grid->d.TytlKeisendot[0], 7);
    }
    while (grid->m_undo.Count() > 0)
        grid->ApplyUndo(9);
    EXPECT_EQ(grid->d.Keisendot, before.Keisendot);
    EXPECT_EQ(grid->d.GYODOT, before.GYODOT);
    EXPECT_EQ(grid->d.VDOT, before.VDOT);
    EXPECT_EQ(grid->d.TytlKeisendot, before.TytlKeisendot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridLineWidth,
    ::testing::Values(LineWidthCase{"nothing_picked_the_frame", 0, 0, 255, 0, 1,
                                    &GRIDDEFAULT::Keisendot},
                      LineWidthCase{"whole_title", 1, 2, 255, 0, 1, nullptr},
                      LineWidthCase{"whole_detail_row_lines", 1, 3, 255, 0, 1,
                                    &GRIDDEFAULT::GYODOT},
                      LineWidthCase{"whole_detail_with_a_row_line_kind", 1, 3, 255, 2, 0,
                                    nullptr},
                      LineWidthCase{"one_detail_column", 2, 3, 1, 0, 1, nullptr},
                      LineWidthCase{"one_title_column", 2, 2, 1, 0, 0, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

PROPVALUE requestOf(PropertyId id, int value)
{
    PROPVALUE request;
    request.id = int(id);
    request.value = value;
    return request;
}

TEST(GridRequests, RowsEqualToTheCurrentRecordNothing)
{
    auto grid = gridtest::plainGrid(4, 5);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    EXPECT_EQ(SetGridProperty(*grid, requestOf(PropertyId::GridRows, 5)), 0);
    EXPECT_EQ(grid->m_undo.Count(), 0);
    EXPECT_EQ(SetGridProperty(*grid, requestOf(PropertyId::GridRows, 7)), 1);
    EXPECT_EQ(grid->d.Rows, 7);
    EXPECT_EQ(grid->m_nGridRowCount, 7);
    while (grid->m_undo.Count() > 0)
        grid->ApplyUndo(8);
    EXPECT_EQ(grid->d.Rows, 5);
    EXPECT_EQ(grid->m_nGridRowCount, 5);
}

TEST(GridRequests, UndoingACornerSizeAlsoResetsTheFramesCorners)
{
    auto grid = gridtest::plainGrid(4, 5);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    grid->m_roundness = SIZE{0, 0};
    history.OpenStep();
    EXPECT_EQ(SetGridProperty(*grid, requestOf(PropertyId::CornerSize, 30)), 1);
    EXPECT_EQ(grid->m_roundness.cx, 30);
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries.back().kind, 5);
    grid->ApplyUndo(5);
    EXPECT_EQ(grid->d.round, 0);
    EXPECT_EQ(grid->m_roundness.cx, 0);
}

TEST(GridRequests, TheGridTakesTheLineWidthRequest)
{
    auto grid = gridtest::plainGrid(4, 5);
    EXPECT_EQ(SetGridProperty(*grid, requestOf(PropertyId::LineWidth, 9)), 1);
    EXPECT_EQ(grid->d.Keisendot, 9);
    const std::vector<PropertyId> ids = GridPropertyIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), PropertyId::LineWidth), ids.end());
}

} // namespace
