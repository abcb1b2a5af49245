// The cell grid: column and row boundaries from registered corners, and
// snapping onto them.

#include "output/excel/cellgrid.h"

#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using excel::CellGrid;
using excel::GridSettings;

namespace {

// Settings go in before the corners, and both builds run after the last corner. The default kind 0
// registers a rectangle on both axes.
CellGrid gridWith(const GridSettings &settings, const std::vector<RECT> &rects, int kind = 0)
{
    CellGrid grid;
    grid.setSettings(settings);
    for (const RECT &r : rects)
        grid.addCorners(r, kind);
    grid.buildColumns();
    grid.buildRows();
    return grid;
}

// y runs downwards into the negative, so the grid's row heights are negative; they are turned
// positive to read as sizes.
std::vector<int> heights(const CellGrid &grid)
{
    std::vector<int> out;
    for (int j = 0; j < grid.rowCount(); ++j)
        out.push_back(-grid.rowHeight(j));
    return out;
}

// A depth and the rows it must be split into, both in 0.1 mm.
struct RowCase {
    const char *name;
    int depth;  // 0.1 mm below the page top
    std::vector<int> rows;
};

class RowsBelowTop : public ::testing::TestWithParam<RowCase> {};

// A rest shorter than a standard row joins the last row. Depth 120 gives 50 and then 70, since the
// 20 left over is too small, and 80 stays one row for the same reason. Depth 5 is below the
// minimum height of 10 and gives no row.
TEST_P(RowsBelowTop, FillsGapsWithStandardRows)
{
    GridSettings s;
    s.cellStdHeight = 50;
    s.cellMinHeight = 10;
    // A zero-width box from the top edge down to the depth: its corners are
    // the only row positions.
    const CellGrid grid = gridWith(s, {RECT{0, 0, 0, -GetParam().depth}});
    EXPECT_EQ(heights(grid), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RowsBelowTop,
    ::testing::Values(RowCase{"12 mm gives 5 and 7 mm", 120, {50, 70}},
                      RowCase{"8 mm gives one row", 80, {80}},
                      RowCase{"10 mm gives two standard rows", 100, {50, 50}},
                      RowCase{"half a mm gives none", 5, {}},
                      RowCase{"30 mm is six standard rows", 300, {50, 50, 50, 50, 50, 50}}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

// 35 lies only 15 past the boundary at 20, less than the minimum of 20, so it is dropped. 20 is
// exactly the minimum away from 0 and stays.
TEST(Grid, CloseRightEdgesMergeIntoOneColumnBoundary)
{
    GridSettings s;
    s.cellMinWidth = 20;
    const CellGrid grid = gridWith(s, {RECT{0, 0, 20, -50}, RECT{0, 0, 35, -50}});
    EXPECT_EQ(grid.columnBounds(), (std::vector<int>{0, 20}));
}

// 10 and 11 stay apart although they are one unit from each other, and the repeated rectangle adds
// nothing. The boundary 0 is there without a corner on it.
TEST(Grid, MinimumWidthZeroMergesOnlyEqualPositions)
{
    GridSettings s;
    s.cellMinWidth = 0;
    const CellGrid grid = gridWith(s, {RECT{10, 0, 11, -50}, RECT{10, 0, 11, -50}});
    EXPECT_EQ(grid.columnBounds(), (std::vector<int>{0, 10, 11}));
}

// The second argument is the last index, not the count: 2 for three boundaries. 50 is as near to 0
// as to 100 and takes index 1, and the tie rule also holds for boundaries that run downwards. A
// position very far off gives -1, which callers must not use as an index.
TEST(Grid, NearestBoundaryTakesTheLaterOfTwoEquallyNearOnes)
{
    const int b[] = {0, 100, 200};
    EXPECT_EQ(CellGrid::NearestBoundary(50, 2, b), 1);
    EXPECT_EQ(CellGrid::NearestBoundary(49, 2, b), 0);
    EXPECT_EQ(CellGrid::NearestBoundary(260, 2, b), 2);
    EXPECT_EQ(CellGrid::NearestBoundary(-4000001, 2, b), -1);
    const int down[] = {0, -100, -200};
    EXPECT_EQ(CellGrid::NearestBoundary(-150, 2, down), 2);
    int snapped = 7;
    EXPECT_EQ(CellGrid::SnapToBoundary(-90, 2, down, &snapped), 1);
    EXPECT_EQ(snapped, -100);
}

// 254 tenths of a millimetre are one inch, so 72 points, and 100 are 28.35, cut to 28. A width of
// 1 is held at the floor of 0.1. Zero scales and a zero row height are replaced when the settings
// are stored.
TEST(Grid, ConversionsKeepTheirFloorsAndScales)
{
    EXPECT_DOUBLE_EQ(CellGrid::ColumnWidthFromTenthMm(1, 100), 0.1);
    EXPECT_DOUBLE_EQ(CellGrid::ColumnWidthFromTenthMm(198, 100), 10.0);
    EXPECT_DOUBLE_EQ(CellGrid::ColumnWidthFromTenthMm(198, 50), 5.0);
    EXPECT_DOUBLE_EQ(CellGrid::RowHeightFromPoints(20, 100), 21.0);
    EXPECT_EQ(CellGrid::TenthMmToPoints(254), 72);
    EXPECT_EQ(CellGrid::TenthMmToPoints(-254), -72);
    EXPECT_EQ(CellGrid::TenthMmToPoints(100), 28);
    CellGrid grid;
    GridSettings zero;
    zero.scaleX = 0;
    zero.scaleY = 0;
    zero.cellStdHeight = 0;
    grid.setSettings(zero);
    EXPECT_EQ(grid.settings().scaleX, 100);
    EXPECT_EQ(grid.settings().scaleY, 100);
    EXPECT_EQ(grid.settings().cellStdHeight, 50);
}

// Kind 12 registers columns only and kind 22 rows only. With columns only, the 400 down to the
// lowest bottom are not split into standard rows.
TEST(Grid, ColumnOnlyAndRowOnlyKindsRegisterOneAxis)
{
    GridSettings s;
    CellGrid columns = gridWith(s, {RECT{100, -100, 300, -400}}, 12);
    EXPECT_EQ(columns.columnBounds(), (std::vector<int>{0, 100, 300}));
    // The lowest bottom still closes the rows, in one row.
    EXPECT_EQ(heights(columns), (std::vector<int>{400}));
    CellGrid rows = gridWith(s, {RECT{100, -100, 300, -200}}, 22);
    EXPECT_EQ(rows.columnCount(), 0);
    EXPECT_EQ(heights(rows), (std::vector<int>{50, 50, 50, 50}));
}

// The rows run in standard steps to the last registered position at -100, and the lowest bottom
// then adds a closing row of 30.
TEST(Grid, ClosingRowReachesTheLowestBottom)
{
    GridSettings s;
    CellGrid grid;
    grid.setSettings(s);
    grid.addCorners(RECT{0, -100, 100, -100}, 0);
    grid.addCorners(RECT{0, 0, 0, -130}, 10);  // columns only, but lowest y -130
    grid.buildColumns();
    grid.buildRows();
    EXPECT_EQ(grid.rowBounds(), (std::vector<int>{0, -50, -100, -130}));
}

// The boundaries fall at -50, -100, -150, -190 and -250. The row that starts on the band's top
// edge still has the standard height; from -150 the pitch of 40 applies, and the last 20 join the
// final row.
TEST(Grid, BandRowsUseTheBandPitch)
{
    GridSettings s;
    excel::ListBand band;
    band.top = -100;
    band.bottom = -400;
    band.pitch = 40;
    CellGrid grid;
    grid.setSettings(s);
    grid.setBand(band);
    grid.addCorners(RECT{0, -100, 10, -100}, 0);
    grid.addCorners(RECT{0, -250, 10, -250}, 0);
    grid.buildColumns();
    grid.buildRows();
    // Standard rows close the wide gap; inside the band the pitch takes over.
    EXPECT_EQ(heights(grid), (std::vector<int>{50, 50, 50, 40, 60}));
}

// 295 and 650 must vanish, as they come from a rectangle inside the band, while 100 and 1000 from
// above it stay beside the three table positions.
TEST(Grid, TableColumnsReplaceTheWalkInsideTheTable)
{
    GridSettings s;
    s.vertGridAsRules = 1;
    excel::ListBand band;
    band.top = -200;
    band.bottom = -600;
    band.positions = {300, 500, 800};
    CellGrid grid;
    grid.setSettings(s);
    grid.setBand(band);
    grid.addCorners(RECT{100, -50, 1000, -150}, 0);  // above the band: its edges count
    grid.addCorners(RECT{295, -300, 650, -350}, 0);  // inside: gives way to the table's columns
    grid.buildColumns();
    EXPECT_EQ(grid.columnBounds(), (std::vector<int>{0, 100, 300, 500, 800, 1000}));
}

// At one unit a row this depth would ask for 3,000,000 rows; the limit has to end the filling.
TEST(Grid, HugeGapsStopAtTheRowLimit)
{
    GridSettings s;
    s.cellStdHeight = 1;
    s.cellMinHeight = 1;
    const CellGrid grid = gridWith(s, {RECT{0, 0, 10, -3000000}});
    EXPECT_LE(grid.rowCount(), CellGrid::kMaxRows);
}

} // namespace
