// The sheet's column working copy and the small set-up helpers.

#include "designer/props/sheetworkcopy.h"

#include "engine/chart/graphrecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The changed detail column ends at 100 + 200 + 100 = 400. In each row the column whose right edge
// first reaches 400 grows by 20: the second title, ending at 401, goes from 100 to 120, and the
// summary from 500 to 520. The first title ends at 301 and stays.
TEST(SheetColumnCopy, WiderDetailColumnWidensTheTitleAndSummaryColumnsAtItsEdge)
{
    auto copy = std::make_unique<SheetColumnCopy>();
    const std::int16_t details[] = {100, 200, 100};
    copy->SetSheetColumnFlags(3, nullptr, details, nullptr);
    const QString titles[] = {QStringLiteral("A"), QStringLiteral("B")};
    const std::int16_t titleWidths[] = {301, 100};
    copy->SetSheetColumnTitles(2, titles, nullptr, nullptr, titleWidths);
    copy->summaryCount = 1;
    copy->summaries[0].width = 500;
    copy->PropagateColumnWidth(2, 100, 120);
    EXPECT_EQ(copy->titles[0].width, 301);
    EXPECT_EQ(copy->titles[1].width, 120);
    EXPECT_EQ(copy->summaries[0].width, 520);
}

// The title row ends at 50, well short of the edge at 400, so there is no column to widen.
TEST(SheetColumnCopy, RowsThatNeverReachTheEdgeStayAsTheyAre)
{
    auto copy = std::make_unique<SheetColumnCopy>();
    const std::int16_t details[] = {100, 200, 100};
    copy->SetSheetColumnFlags(3, nullptr, details, nullptr);
    const std::int16_t titleWidths[] = {50};
    copy->SetSheetColumnTitles(1, nullptr, nullptr, nullptr, titleWidths);
    copy->PropagateColumnWidth(2, 100, 120);
    EXPECT_EQ(copy->titles[0].width, 50);
}

TEST(SheetColumnCopy, SetUpOperationsKeepToTheirLimits)
{
    auto copy = std::make_unique<SheetColumnCopy>();
    const std::uint8_t bytes[] = {1, 2, 3};
    // List number 3 is out of range: the call still returns the length 3, but nothing is written,
    // not even to list 0.
    EXPECT_EQ(copy->SetSheetByteArray(3, 3, bytes), 3);
    EXPECT_EQ(copy->byteLists[0][0], 0);
    EXPECT_EQ(copy->SetSheetByteArray(1, 3, bytes), 3);
    EXPECT_EQ(copy->byteLists[1][2], 3);
    // A count above the array size is cut to kColumns; null arrays are accepted.
    copy->SetSheetColumnFlags(500, nullptr, nullptr, nullptr);
    EXPECT_EQ(copy->detailCount, SheetColumnCopy::kColumns);
    // The texts have different limits: 600 characters are cut to 500 in the first, 60 to 50 in the
    // third.
    copy->SetColumnTexts(0, QString(600, u'x'), QString(), QString(60, u'y'), QString(), 4);
    EXPECT_EQ(copy->texts[0].first.size(), 500);
    EXPECT_EQ(copy->texts[0].third.size(), 50);
    copy->SetColumnTexts(70, QStringLiteral("ignored"), {}, {}, {}, 0);
    // A width of -1 means no value and leaves the text empty, while 4 is stored as text.
    copy->SetSheetMergeData(1, 3, 0, 9, -1, 0, 0);
    EXPECT_TRUE(copy->merge.width.isEmpty());
    copy->SetSheetMergeData(1, 3, 0, 9, 4, 0, 0);
    EXPECT_EQ(copy->merge.width, QStringLiteral("4"));
}

struct Pdf417Case {
    // Becomes part of the test's name. The next three values go in, and the shown ones are
    // expected out.
    const char *name;
    int rows, columns, level;
    int shownRows, shownColumns, shownLevel;
};

class Pdf417Values : public ::testing::TestWithParam<Pdf417Case> {};

TEST_P(Pdf417Values, ComeIntoRangeOnThePage)
{
    const Pdf417Case &c = GetParam();
    int rows = c.rows, columns = c.columns, level = c.level;
    // The values are changed in place, so the test passes copies of the constant case.
    ClampPdf417Values(&rows, &columns, &level);
    EXPECT_EQ(rows, c.shownRows);
    EXPECT_EQ(columns, c.shownColumns);
    EXPECT_EQ(level, c.shownLevel);
}

// A value out of range goes to the lowest allowed one, not to the nearest: 91 rows become 3, 31
// columns become 1 and level 9 becomes 0. The limits 90, 30 and 8 themselves pass, and -1 is kept
// as it is.
const Pdf417Case kPdf417[] = {
    {"rows_40_columns_0", 40, 0, 9, 40, 1, 0},
    {"columns_90_refused", 30, 90, 8, 30, 1, 8},
    {"in_range", 90, 30, 8, 90, 30, 8},
    {"too_many_rows", 91, 31, 0, 3, 1, 0},
    {"unchanged", -1, -1, -1, -1, -1, -1},
    {"too_few_rows", 2, 91, 12, 3, 1, 0},
};

// googletest requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sheets, Pdf417Values, ::testing::ValuesIn(kPdf417),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SheetHelpers, SeriesFirstFlag)
{
    std::vector<SUBSIDI> series(2);
    EXPECT_EQ(HasSeriesFirstFlag(series), 0);
    // The flag sits in the second series, so a check of the first one alone would fail.
    series[1].Marker = 1;
    EXPECT_EQ(HasSeriesFirstFlag(series), 1);
    EXPECT_EQ(HasSeriesFirstFlag({}), 0);
}

TEST(SheetHelpers, LabelRectModes)
{
    const RECT r{10, -10, 30, -20};
    const RECT q{100, -100, 200, -150};
    EXPECT_EQ(ComputeLabelRect(r, q, 0), r);
    EXPECT_EQ(ComputeLabelRect(r, q, 16), r);
    EXPECT_EQ(ComputeLabelRect(r, q, 12), q);
    EXPECT_EQ(ComputeLabelRect(r, q, 13), q);
    // Modes 1, 3 and 11 keep r's width of 20 and place it at q's left edge, inside q's right edge
    // (200 - 20 = 180) and beyond that edge. Mode 7 keeps r's left and takes q's width, 10 + 100 =
    // 110. The y values stay r's in these four.
    EXPECT_EQ(ComputeLabelRect(r, q, 1), (RECT{100, -10, 120, -20}));
    EXPECT_EQ(ComputeLabelRect(r, q, 3), (RECT{180, -10, 200, -20}));
    EXPECT_EQ(ComputeLabelRect(r, q, 11), (RECT{200, -10, 220, -20}));
    EXPECT_EQ(ComputeLabelRect(r, q, 7), (RECT{10, -10, 110, -20}));
}

} // namespace
