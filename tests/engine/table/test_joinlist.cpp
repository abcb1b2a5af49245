#include "engine/table/joinlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

COLMKETUGO join(int row, int first, int count, int align = -1, int origin = 1)
{
    return {row, first, count, kNoColor, COLORREF(0x112233), align, origin};
}

std::vector<int> rowsOf(const JoinList::Range &range)
{
    std::vector<int> rows;
    for (const COLMKETUGO &j : range)
        rows.push_back(j.nRow);
    return rows;
}

bool same(const COLMKETUGO &a, const COLMKETUGO &b)
{
    return a.nRow == b.nRow && a.nFirst == b.nFirst && a.nCount == b.nCount
        && a.textColor == b.textColor && a.fillColor == b.fillColor && a.nAlign == b.nAlign
        && a.nOrigin == b.nOrigin;
}

} // namespace

// Joins come back as they were added, whichever shape they share, across
// the list's blocks; the joins of rows are found by a search while the rows
// keep their order.
TEST(JoinList, GivesBackEveryJoinAndFindsThemByRow)
{
    JoinList list;
    std::vector<COLMKETUGO> added;
    for (int r = 0; r < 10000; ++r) {
        added.push_back(join(2 * r + 1, r % 3 == 0 ? 0 : 1, 2 + r % 2, r % 4 - 1));
        list.push_back(added.back());
    }
    ASSERT_EQ(list.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i)
        ASSERT_TRUE(same(list[i], added[i])) << i;
    EXPECT_EQ(rowsOf(list.onRows(4000, 4004)), (std::vector<int>{4001, 4003}));
    EXPECT_TRUE(list.onRows(4000, 4001).empty());
    EXPECT_EQ(rowsOf(list.onRows(19999, 30000)), (std::vector<int>{19999}));
    EXPECT_TRUE(list.onRows(20000, 30000).empty());
    EXPECT_EQ(list.onRows(0, 20000).size(), added.size());

    // Two joins on one row, then a row out of order: the whole list answers.
    list.push_back(join(19999, 4, 2));
    EXPECT_EQ(rowsOf(list.onRows(19999, 20000)), (std::vector<int>{19999, 19999}));
    list.push_back(join(5, 4, 2));
    EXPECT_EQ(list.onRows(5, 6).size(), list.size());
    EXPECT_TRUE(same(list[list.size() - 1], join(5, 4, 2)));

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.onRows(0, 100).empty());
    list.push_back(join(3, 0, 2));
    EXPECT_EQ(rowsOf(list.onRows(3, 4)), (std::vector<int>{3}));
}
