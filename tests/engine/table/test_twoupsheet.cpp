// Two pages a sheet ("T1:0:0") on A4 portrait, start and pitch 0: the pitch
// is (2100 - 100) / 2 = 1000 units, and the second page of a sheet, its table
// included, is drawn 1000 units to the right of the first. The first sheet
// is drawn by formtool into a PNG and a PDF and read at 254 dpi (one pixel a
// form unit).

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 254;
constexpr int kInset = 50;  // the form origin, 5 mm inside the paper

// The first dark column of a page row from x on.
int firstInkFrom(const QImage &page, int y, int x)
{
    const auto runs = testsupport::darkRunsOnRow(page, y, x);
    return runs.empty() ? -1 : runs.front().first;
}

} // namespace

TEST(TwoPagesASheet, TheSecondPageAndItsTableStandAPitchToTheRight)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(
        testsupport::DataPath("/table/twoup.qvf"), kDpi,
        {QStringLiteral("--data"), testsupport::DataPath("/table/twoup.csv")}, &pages));
    int tableLeft[2] = {};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        // The static box (left edge 100) and a row through the table's title
        // (the table's top at -300, its title 80 high).
        const int boxRow = kInset + 150;
        const int tableRow = kInset + 340;
        const int firstBox = firstInkFrom(page, boxRow, 0);
        const int firstTable = firstInkFrom(page, tableRow, 0);
        EXPECT_NEAR(firstBox, kInset + 100, 2);
        ASSERT_GT(firstTable, 0);
        const int half = kInset + 1000 - 20;
        EXPECT_NEAR(firstInkFrom(page, boxRow, half), firstBox + 1000, 2);
        EXPECT_NEAR(firstInkFrom(page, tableRow, half), firstTable + 1000, 2);
        // Each page's table holds its own rows: the two tables do not overlap,
        // the first ends before the second begins.
        const auto runs = testsupport::darkRunsOnRow(page, tableRow, firstTable, half);
        ASSERT_FALSE(runs.empty());
        EXPECT_LT(runs.back().last, firstTable + 1000);
        tableLeft[k] = firstTable;
    }
    EXPECT_NEAR(tableLeft[0], tableLeft[1], 2);
}
