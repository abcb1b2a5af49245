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

// One resize case. The shifts are added to the frame's edges in coordinates where y grows upward,
// so the frame's top lies at -300 and a negative shift moves an edge down.
struct ResizeCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores, as GoogleTest demands.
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
    // The frame starts out exactly as high as its rows need: 65 for what is not detail rows, plus
    // 45 a row. With 4 rows that is 245, so the bottom lies at -545. The wanted counts rest on
    // these two numbers.
    grid->DesignFrame = RECT{190, top, 1090, top - 65 - c.rows * 45};
    RECT frame = grid->DesignFrame;
    frame.top += c.topShift;
    frame.bottom += c.bottomShift;
    history.OpenStep();
    grid->ResizeTo(frame);
    // Rows and CurRows have to move together; a resize that set just one of them would leave the
    // grid with two row counts.
    EXPECT_EQ(grid->d.Rows, c.want);
    EXPECT_EQ(grid->d.CurRows, c.want);
    // Kind 8 is the row count's undo record. The loop ends only because ApplyUndo takes a record
    // off the grid's own recorder each time.
    while (grid->m_undo.Count() > 0)
        grid->ApplyUndo(8);
    EXPECT_EQ(grid->d.Rows, c.rows);
}

// Part rows are dropped. 100 down makes the height 345, and (345 - 65) / 45 is 6.2, so 6 rows; 50
// up makes it 195, and 130 / 45 is 2.9, so 2. Shifting both edges alike, or the top alone, must
// leave the 4 rows even though the second changes the height. The last case would come to 4 + 116
// = 120 rows and is cut to 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridResize,
    ::testing::Values(ResizeCase{"down_by_100", 4, 0, -100, 6},
                      ResizeCase{"up_by_50", 4, 0, 50, 2},
                      ResizeCase{"a_move_keeps_them", 4, -100, -100, 4},
                      ResizeCase{"the_top_dragged_keeps_them", 4, 100, 0, 4},
                      ResizeCase{"to_120_rows_stops_at_99", 4, 0, -116 * 45, 99}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain test beside the parameterised ones: those run under the prefix Cases/, so the shared
// suite name does not clash. What stays equal here is the row count, not the height.
TEST(GridResize, AnEqualHeightRecordsNothing)
{
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    grid->DesignFrame = RECT{190, -300, 1090, -300 - 65 - 4 * 45};
    RECT frame = grid->DesignFrame;
    frame.bottom -= 20;  // less than a row
    // The height is now 265; less 65 that leaves 200, or 4 rows with 20 over. The count does not
    // change, so no undo record may appear although the bottom edge was moved.
    grid->ResizeTo(frame);
    EXPECT_EQ(grid->d.Rows, 4);
    EXPECT_EQ(grid->m_undo.Count(), 0);
}

// The picked part is given by two numbers. In linkKind 0 is nothing, 1 a whole area and 2 one
// column; in relation 2 is the title and 3 the detail. The column is 255 where no single column is
// meant.
struct LineWidthCase {
    const char *name;
    int linkKind;
    int relation;
    int column;
    int rowLineKind;
    // The expected return value: 1 when a width was changed, 0 when the picked part takes none.
    int changed;
    // Null also covers widths that land in an array, VDOT or TytlKeisendot; the test checks those
    // by linkKind and relation instead.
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
    // A copy by value, taken after the row line kind is set up, so the comparisons at the end
    // measure the width change alone.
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
    // Kind 9 undoes a line width wherever it went, so one loop serves the frame, the row lines, a
    // column and the title.
    while (grid->m_undo.Count() > 0)
        grid->ApplyUndo(9);
    EXPECT_EQ(grid->d.Keisendot, before.Keisendot);
    EXPECT_EQ(grid->d.GYODOT, before.GYODOT);
    EXPECT_EQ(grid->d.VDOT, before.VDOT);
    EXPECT_EQ(grid->d.TytlKeisendot, before.TytlKeisendot);
}

// The two whole-detail cases differ only in the row line kind: with 0 the width goes to GYODOT,
// with 2 it is refused. A single title column is refused too, while a single detail column takes
// the width in its own VDOT slot.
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

// Builds the request in the form SetGridProperty takes, with the id stored as a plain int.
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
    // The row count is held twice, in d.Rows and in m_nGridRowCount. Both the request and its undo
    // must write the two, or they drift apart.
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
    // An ASSERT, not an EXPECT, because back() on an empty list in the next check would be
    // undefined.
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries.back().kind, 5);
    grid->ApplyUndo(5);
    // The corner size also lives in two places, d.round and m_roundness. Restoring just the first
    // would leave the frame with corners of 30.
    EXPECT_EQ(grid->d.round, 0);
    EXPECT_EQ(grid->m_roundness.cx, 0);
}

// No UndoHistory is handed to the recorder here, so the request has to work without one. The id
// must also be in the list from GridPropertyIds, so that the list and the setter agree.
TEST(GridRequests, TheGridTakesTheLineWidthRequest)
{
    auto grid = gridtest::plainGrid(4, 5);
    EXPECT_EQ(SetGridProperty(*grid, requestOf(PropertyId::LineWidth, 9)), 1);
    EXPECT_EQ(grid->d.Keisendot, 9);
    const std::vector<PropertyId> ids = GridPropertyIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), PropertyId::LineWidth), ids.end());
}

} // namespace

namespace {

// The undo of a grid's own records, newest first, each with its kind.
void undoAll(CGridObj &grid, UndoHistory &history)
{
    while (!history.entries.empty()) {
        // The kind is read before the pop, since the entry is gone afterwards. The pop is what
        // brings the loop to its end, and ApplyUndo needs nothing but the kind.
        const int kind = history.entries.back().kind;
        history.entries.pop_back();
        grid.ApplyUndo(kind);
    }
}

// Sets the picked part directly, without a mouse hit. The default column 255 fits a whole area or
// no pick; a single column needs its index.
void pick(CGridObj &grid, int linkKind, int relation, int column = 255)
{
    grid.m_nLinkKind = linkKind;
    grid.m_nLinkRelation = relation;
    grid.m_nLinkColumn = column;
}

struct ColourCase {
    const char *name;
    int linkKind, relation, column, colourKind;
    std::vector<int> indexes;   // the colour slots that change
};

class GridColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(GridColour, GoesToThePickedPartAndIsUndone)
{
    const ColourCase &c = GetParam();
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    pick(*grid, c.linkKind, c.relation, c.column);
    const GRIDDEFAULT before = grid->d;
    // The result tells whether something changed, not how many slots: the detail's lines fill both
    // V and H and still give 1.
    EXPECT_EQ(grid->SetSelectionColor(c.colourKind, 0x123456), c.indexes.empty() ? 0 : 1);
    for (int i = 0; i < GRIDDEFAULT::ColorCount; ++i) {
        const bool wanted = std::find(c.indexes.begin(), c.indexes.end(), i) != c.indexes.end();
        // Compares both ways, so a listed slot left alone and an unlisted slot painted both fail.
        // It relies on no slot starting out as 0x123456.
        EXPECT_EQ(grid->d.Color[size_t(i)] == 0x123456, wanted) << i;
    }
    undoAll(*grid, history);
    EXPECT_EQ(grid->d.Color, before.Color);
}

using G = GRIDDEFAULT;
// With nothing picked, line colours go to the frame's slot F, while back and text colours fall
// through to the detail's P and C. Colour kind 3 has no slot and must return 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridColour,
    ::testing::Values(ColourCase{"lines_nothing_picked", 0, 0, 255, 1, {G::F}},
                      ColourCase{"lines_title", 1, 2, 255, 1, {G::U}},
                      ColourCase{"lines_detail", 1, 3, 255, 1, {G::V, G::H}},
                      ColourCase{"back_title", 1, 2, 255, 2, {G::Y}},
                      ColourCase{"back_nothing_picked_the_detail", 0, 0, 255, 2, {G::P}},
                      ColourCase{"back_detail", 1, 3, 255, 2, {G::P}},
                      ColourCase{"text_nothing_picked_the_detail", 0, 0, 255, 5, {G::C}},
                      ColourCase{"text_title", 1, 2, 255, 5, {G::T}},
                      ColourCase{"text_detail", 1, 3, 255, 5, {G::C}},
                      ColourCase{"other_kind", 1, 3, 255, 3, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A column's own colour is an entry in the VerPsColor list, not a slot in Color. Adding and
// removing it are separate undo steps, and the repeated colour in between must not add one.
TEST(GridColour, AColumnsOwnColourIsAddedAndRemovedAsAWholeList)
{
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    pick(*grid, 2, 3, 1);
    history.OpenStep();
    EXPECT_EQ(grid->SetSelectionColor(2, 0x00FF00), 1);
    ASSERT_EQ(grid->d.VerPsColor.size(), 1u);
    EXPECT_EQ(grid->d.VerPsColor[0].column, 1);
    EXPECT_EQ(grid->d.VerPsColor[0].colour, 0x00FF00u);
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries.back().kind, 14);
    // The same colour again: nothing.
    EXPECT_EQ(grid->SetSelectionColor(2, 0x00FF00), 0);
    // "No colour" removes the column's entry.
    history.OpenStep();
    EXPECT_EQ(grid->SetSelectionColor(2, grid::kNoColor), 1);
    EXPECT_TRUE(grid->d.VerPsColor.empty());
    // Undoes the removal only, so the entry is back. The undoAll that follows then takes back the
    // first change and empties the list.
    grid->ApplyUndo(history.entries.back().kind);
    history.entries.pop_back();
    ASSERT_EQ(grid->d.VerPsColor.size(), 1u);
    undoAll(*grid, history);
    EXPECT_TRUE(grid->d.VerPsColor.empty());
}

TEST(GridSelection, StyleToggledPerColumnAlignAndDrawValues)
{
    auto grid = gridtest::plainGrid(4, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    const GRIDDEFAULT before = grid->d;
    // Nothing picked: nothing styled.
    EXPECT_EQ(grid->ToggleSelectionStyle(1), 0);
    pick(*grid, 2, 2, 1);
    // Written straight into d, so it has no undo record; the test must clear it by hand before
    // comparing with the snapshot.
    grid->d.tytlFontKazari[1] = 1;
    // Each bit is flipped on its own: 1 with 1 | 2 toggled gives 2, so the set style goes off and
    // the unset one comes on. Column 0 must stay untouched.
    EXPECT_EQ(grid->ToggleSelectionStyle(1 | 2), 1);
    EXPECT_EQ(grid->d.tytlFontKazari[1], 2);
    EXPECT_EQ(grid->d.tytlFontKazari[0], 0);
    EXPECT_EQ(grid->SetSelectionAlign(2), 1);
    EXPECT_EQ(grid->d.tytlappos[1], 2);
    EXPECT_EQ(grid->SetSelectionDrawValue(1, 1), 1);
    ASSERT_EQ(grid->d.TytlColmVpos.size(), 1u);
    EXPECT_EQ(grid->GetColumnVPos(0, 1), 1);
    pick(*grid, 1, 3);
    // The same call writes elsewhere for a whole area: the detail's DrawTypeDetail takes the 2,
    // where the title column above got an entry in TytlColmVpos.
    EXPECT_EQ(grid->SetSelectionDrawValue(2, 0), 1);
    EXPECT_EQ(grid->d.DrawTypeDetail, 2);
    EXPECT_EQ(grid->SetSelectionHatch(3), 1);
    EXPECT_EQ(grid->d.AMI, 3);
    // Starts the row line width at 4 to show that choosing row line kind 2 also sets it back to 1.
    grid->d.GYODOT = 4;
    EXPECT_EQ(grid->SetRowLineKind(2), 1);
    EXPECT_EQ(grid->d.GyoSenSyu, 2);
    EXPECT_EQ(grid->d.GYODOT, 1);
    // The title column's changes are undone while the whole detail is picked, so the undo must not
    // depend on what is picked at that time.
    undoAll(*grid, history);
    grid->d.tytlFontKazari[1] = 0;
    EXPECT_EQ(grid->d.tytlFontKazari, before.tytlFontKazari);
    EXPECT_EQ(grid->d.tytlappos, before.tytlappos);
    EXPECT_TRUE(grid->d.TytlColmVpos.empty());
    EXPECT_EQ(grid->d.DrawTypeDetail, before.DrawTypeDetail);
    EXPECT_EQ(grid->d.AMI, before.AMI);
    EXPECT_EQ(grid->d.GyoSenSyu, before.GyoSenSyu);
}

TEST(GridTitleCells, HitStepAndStopAtTheEnds)
{
    auto grid = gridtest::plainGrid(3, 4);
    grid->d.titles[0] = QStringLiteral("A");
    // A title stores its line break as a backslash and an n. The cell's text for editing must hold
    // a real line break instead, and saving turns it back.
    grid->d.titles[1] = QStringLiteral("B\\nC");
    // ColumnEdge(k) is the distance of boundary k from the frame's left, so ColumnEdge(3) is the
    // full width of the three columns.
    grid->DesignFrame = RECT{200, -300, 200 + grid->ColumnEdge(3), -600};
    RECT cell{};
    QString text;
    int drawType = -1;
    grid->HitTitleCell(POINT{205, -310}, &cell, &text, &drawType);
    EXPECT_EQ(grid->EditColumn, 0);
    EXPECT_EQ(text, QStringLiteral("A"));
    EXPECT_EQ(cell.left, 200);
    // Before the first: nothing, the column stays.
    EXPECT_EQ(grid->NextTitleCell(-1, &cell, &text, &drawType), nullptr);
    EXPECT_EQ(grid->EditColumn, 0);
    grid->NextTitleCell(1, &cell, &text, &drawType);
    EXPECT_EQ(grid->EditColumn, 1);
    EXPECT_EQ(text, QStringLiteral("B\nC"));
    EXPECT_EQ(cell.left, 200 + grid->ColumnEdge(1));
    grid->NextTitleCell(1, &cell, &text, &drawType);
    EXPECT_EQ(grid->EditColumn, 2);
    EXPECT_EQ(grid->NextTitleCell(1, &cell, &text, &drawType), nullptr);
    // Stepping past an end returns null and keeps the column, unlike a hit outside the title row,
    // which sets EditColumn to -1.
    EXPECT_EQ(grid->EditColumn, 2);
    // Below the title row: no cell.
    grid->HitTitleCell(POINT{205, -300 - grid->d.TytlHi - 5}, &cell, &text, &drawType);
    EXPECT_EQ(grid->EditColumn, -1);
    // A typed line break is kept as the two characters.
    grid->HitTitleCell(POINT{205, -310}, &cell, &text, &drawType);
    // SetEditedTitle takes no column and writes to the one being edited, hence the new hit on
    // column 0 just before.
    EXPECT_EQ(grid->SetEditedTitle(QStringLiteral("X\nY")), 1);
    EXPECT_EQ(grid->d.titles[0], QStringLiteral("X\\nY"));
}

struct DragCase {
    const char *name;
    int column;
    int cells;     // how far the boundary is dragged, in cells
    int want;      // the column's len afterwards
};

class GridColumnDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(GridColumnDrag, TheColumnWidthFollowsWithinItsNeighbours)
{
    const DragCase &c = GetParam();
    auto grid = gridtest::plainGrid(3, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    const int p = grid->d.CharPitch;
    // With a pitch of 0 the boundary would not move at all, and the cases would say nothing about
    // dragging.
    ASSERT_GT(p, 0);
    const GRIDDEFAULT before = grid->d;
    // Has to be a reference: the drag is read from the grid's own handle points, and moving a copy
    // would change nothing.
    TableHandlePoints &h = grid->TableHandles();
    for (int k = 0; k <= 3; ++k)
        h.rowPoints[size_t(k)] = POINT{200 + grid->ColumnEdge(k), -400};
    // A column is resized by its right boundary, point column + 1. Three columns have four
    // boundaries, 0 to 3.
    h.rowPoints[size_t(c.column + 1)].x += c.cells * p;
    history.OpenStep();
    // The handles of the right boundaries are numbered from 13, so column 0 is dragged by 13 and
    // column 2 by 15.
    grid->ApplyHandleDrag(13 + c.column);
    EXPECT_EQ(grid->d.len[size_t(c.column)], c.want);
    // The total must be worked out again after the drag, or it would no longer match the last
    // boundary.
    EXPECT_EQ(grid->d.TotalWidth, grid->ColumnEdge(3));
    undoAll(*grid, history);
    EXPECT_EQ(grid->d.len, before.len);
}

// The columns start 10 cells wide, so 2 more gives 12 and 3 less gives 7. Column 1 dragged 20 to
// the left would come to -10 and stops at 0; column 0 dragged 30 to the right would come to 40 and
// stops at 20, where the next boundary stands. The last column has no such limit and reaches 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridColumnDrag,
    ::testing::Values(DragCase{"wider_by_two", 0, 2, 12},
                      DragCase{"narrower_by_three", 1, -3, 7},
                      // Never less than a cell, nor onto the next boundary.
                      DragCase{"onto_the_previous_boundary", 1, -20, 0},
                      DragCase{"past_the_next_boundary", 0, 30, 20},
                      DragCase{"the_last_grows_freely", 2, 30, 40}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(GridSelection, AFontGoesToThePickedAreaOrColumnAndIsUndone)
{
    auto grid = gridtest::plainGrid(3, 4);
    UndoHistory history;
    grid->m_undo.SetHistory(&history);
    LOGFONT lf{};
    lf.lfHeight = -30;
    lf.lfWeight = 700;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    const GRIDDEFAULT before = grid->d;
    // Nothing picked: nothing changes.
    EXPECT_EQ(grid->SetSelectionFont(&bold), 0);
    pick(*grid, 1, 2);
    EXPECT_EQ(grid->SetSelectionFont(&bold), 1);
    // The grid holds the very CFont it was given, not a copy, so the font must live as long as the
    // grid uses it.
    EXPECT_EQ(grid->d.TitleFont.get(), &bold);
    // A font for the whole title also sets the style in each column's entry; weight 700 is
    // expected to come out as 1.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->d.tytlFontKazari[size_t(c)], 1);
    // The same font again changes nothing.
    EXPECT_EQ(grid->SetSelectionFont(&bold), 0);
    pick(*grid, 2, 3, 2);
    EXPECT_EQ(grid->SetSelectionFont(&bold), 1);
    // For one detail column the font goes into the MeiFont list under its column number, and only
    // that column's style changes.
    ASSERT_EQ(grid->d.MeiFont.size(), 1u);
    EXPECT_EQ(grid->d.MeiFont[0].column, 2);
    EXPECT_EQ(grid->d.MeiFont[0].font.get(), &bold);
    EXPECT_EQ(grid->d.FontKazari[2], 1);
    EXPECT_EQ(grid->d.FontKazari[1], 0);
    undoAll(*grid, history);
    // The column's entry must be gone altogether, not left behind with an empty font.
    EXPECT_TRUE(grid->d.MeiFont.empty());
    EXPECT_EQ(grid->d.TitleFont.get(), before.TitleFont.get());
    EXPECT_EQ(grid->d.tytlFontKazari, before.tytlFontKazari);
    EXPECT_EQ(grid->d.FontKazari, before.FontKazari);
}

} // namespace
