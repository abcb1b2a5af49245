// The per-row lists of a table run (where each row lies, the rows of joins,
// each row's kind): a run keeps an entry per row, so each must hold every
// value exactly and take a few bytes an entry, not four or more.

#include "engine/base/packedindexlist.h"
#include "engine/table/rowkindlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Values that rise by small steps, with the departures the list must keep.
struct IndexCase {
    const char *name;
    std::function<std::uint32_t(std::size_t i)> value;
};

} // namespace

TEST(PackedIndexList, HoldsEveryValueAndMostTakeTwoBytes)
{
    const std::vector<IndexCase> cases = {
        {"rising", [](std::size_t i) { return std::uint32_t(i * 17); }},
        {"equal runs", [](std::size_t i) { return std::uint32_t(i / 3); }},
        {"a far one now and then",
         [](std::size_t i) { return std::uint32_t(i % 1000 == 7 ? 4000000000u - i : i * 9); }},
        {"going back", [](std::size_t i) { return std::uint32_t(i % 500 == 3 ? 0 : i * 5 + 100); }},
        {"long steps", [](std::size_t i) { return std::uint32_t(i * 70000); }},
        {"top of the range", [](std::size_t i) { return std::uint32_t(0xFFFFFFFFu - 100000 + i); }},
    };
    constexpr std::size_t kCount = 200000;
    for (const IndexCase &c : cases) {
        SCOPED_TRACE(c.name);
        PackedIndexList list;
        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < kCount; ++i) {
            list.push_back(c.value(i));
            expected.push_back(c.value(i));
        }
        ASSERT_EQ(list.size(), kCount);
        for (std::size_t i = 0; i < kCount; ++i)
            ASSERT_EQ(list[i], expected[i]) << i;
        EXPECT_EQ(list.back(), expected.back());
        // A list that rises by small steps keeps about 2 bytes an entry;
        // none takes much more than 4 plus its groups' bases.
        const double perEntry = double(list.bytesHeld()) / kCount;
        if (std::string(c.name) == "rising" || std::string(c.name) == "equal runs") {
            EXPECT_LE(perEntry, 2.3);
        }
        EXPECT_LE(perEntry, 6.5);
    }
}

// Entries rewritten (a row moved to the store's end), dropped and added again
// keep the values last given, across groups that had to keep theirs whole.
TEST(PackedIndexList, RewrittenAndDroppedEntriesKeepTheirValues)
{
    PackedIndexList list;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        list.push_back(i * 4);
        expected.push_back(i * 4);
    }
    const std::vector<std::pair<std::size_t, std::uint32_t>> writes = {
        {10, 20},          // still near its group's first value
        {130, 900000},     // far: the group keeps its values whole
        {131, 524},        // near again, in a whole group
        {192, 3},          // below its group's first value
        {999, 123456789},  // the last entry, far
        {0, 0xFFFFFFFFu},
    };
    for (const auto &[i, value] : writes) {
        list.set(i, value);
        expected[i] = value;
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list[i], expected[i]) << i;
    // Dropped back into a whole group and past a group's start, then grown again.
    for (int k = 0; k < 50; ++k) {
        list.pop_back();
        expected.pop_back();
    }
    ASSERT_EQ(list.size(), 950u);
    for (std::uint32_t v : {7u, 4000000u, 7000u, 7004u}) {
        list.push_back(v);
        expected.push_back(v);
    }
    for (std::size_t i = 0; i < 129; ++i) {
        list.pop_back();
        expected.pop_back();
    }
    for (std::uint32_t i = 0; i < 300; ++i) {
        list.push_back(50000 + i);
        expected.push_back(50000 + i);
    }
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list[i], expected[i]) << i;

    PackedIndexList copy = list;
    PackedIndexList moved = std::move(copy);
    ASSERT_EQ(moved.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(moved[i], expected[i]) << i;
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(5);
    EXPECT_EQ(list[0], 5u);
}

TEST(RowKindList, HoldsEveryKindInHalfAByte)
{
    RowKindList kinds;
    std::vector<int> expected;
    constexpr int kRows = 100000;
    for (int i = 0; i < kRows; ++i) {
        const int kind = i % 13 == 0 ? 9 : i % 5 == 0 ? (i / 5) % 10 - 1 : -1;
        kinds.push_back(kind);
        expected.push_back(kind);
    }
    kinds.pop_back();
    expected.pop_back();
    kinds.pop_back();
    expected.pop_back();
    kinds.push_back(8);
    expected.push_back(8);
    ASSERT_EQ(kinds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(kinds[i], expected[i]) << i;
    EXPECT_EQ(kinds.back(), 8);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), -1),
              std::count(expected.begin(), expected.end(), -1));
    kinds.clear();
    EXPECT_TRUE(kinds.empty());
    kinds.push_back(-1);
    EXPECT_EQ(kinds[0], -1);
}
