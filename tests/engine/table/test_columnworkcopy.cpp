// The column working copy as the engine holds it: the widths of the title
// row and the summary kept in step with a detail column's width.

#include "engine/table/design/columnworkcopy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Detail 10 20 10 (right edges 11, 32, 43).
std::unique_ptr<ColumnWorkCopy> threeColumns()
{
    auto copy = std::make_unique<ColumnWorkCopy>();
    // Each column takes one unit beyond its width, so the right edges fall at 10 + 1 = 11, 11 + 20
    // + 1 = 32 and 32 + 10 + 1 = 43.
    copy->detailCount = 3;
    copy->details[0].width = 10;
    copy->details[1].width = 20;
    copy->details[2].width = 10;
    return copy;
}

TEST(ColumnWorkCopy, WidthsFollowAtTheFirstColumnReachingTheEdge)
{
    // In the first row column 1 ends at 32; the first title ends there too (31 + 1) and takes the
    // whole change of 5, giving 36. In the second, column 0 ends at 11: the first summary ends at
    // 6, short of it, so the next, ending at 37, shrinks by 6 to 24.
    struct Row {
        const char *name;
        int column, oldWidth, newWidth;
        std::vector<int> titles, summaries;
        std::vector<int> titlesAfter, summariesAfter;
    } rows[] = {
        {"spanning title, one-to-one summary", 1, 20, 25, {31, 10}, {10, 20, 10}, {36, 10}, {10, 25, 10}},
        {"an edge inside a column", 0, 10, 4, {40}, {5, 30}, {34}, {5, 24}},
        {"rows that never reach the edge stay", 2, 10, 12, {5}, {}, {5}, {}},
        {"a column out of range changes nothing", 3, 10, 12, {43}, {43}, {43}, {43}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto copy = threeColumns();
        copy->titleCount = int(row.titles.size());
        for (size_t i = 0; i < row.titles.size(); ++i)
            copy->titles[i].width = row.titles[i];
        copy->summaryCount = int(row.summaries.size());
        for (size_t i = 0; i < row.summaries.size(); ++i)
            copy->summaries[i].width = std::int16_t(row.summaries[i]);
        // The details still hold their old widths here, so the expected results rest on the edges
        // from before the change.
        copy->PropagateColumnWidth(row.column, row.oldWidth, row.newWidth);
        for (size_t i = 0; i < row.titlesAfter.size(); ++i)
            EXPECT_EQ(copy->titles[i].width, row.titlesAfter[i]) << "title " << i;
        for (size_t i = 0; i < row.summariesAfter.size(); ++i)
            EXPECT_EQ(copy->summaries[i].width, row.summariesAfter[i]) << "summary " << i;
    }
}

} // namespace
