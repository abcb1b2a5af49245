// A table by 16-bit code: zero until written, each written code kept, the
// items where they were when the table moves.
#include "engine/base/codetable.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(CodeTable, ZeroUntilWrittenAndEveryWrittenCodeKept)
{
    CodeTable<int> table;
    EXPECT_EQ(table[u'A'], 0);
    EXPECT_EQ(table[u'\uFFFF'], 0);
    // Codes spread over the kanji, a few in one block, the ends of the range.
    const char16_t codes[] = {u'\0', u'A', u'B', u'\u4E00', u'\u4E3F', u'\u4E40',
                              u'\u8ACB', u'\u9F9C', u'\uFFFF'};
    int value = 1;
    for (char16_t c : codes)
        table.slot(c) = value++;
    value = 1;
    for (char16_t c : codes)
        EXPECT_EQ(table[c], value++) << int(c);
    // Neighbours of written codes, in and out of their blocks, stay zero.
    for (char16_t c : {u'C', u'\u4E01', u'\u4E41', u'\u4E80', u'\u8ACA', u'\uFFFE'})
        EXPECT_EQ(table[c], 0) << int(c);
}

TEST(CodeTable, ItemsStayWhereTheyWereWhenTheTableMoves)
{
    CodeTable<unsigned short> table;
    table.slot(u'\u8ACB') = 7;
    const CodeTable<unsigned short>::Items *items = &table.items();
    unsigned short *slot = &table.slot(u'\u8ACB');
    CodeTable<unsigned short> moved = std::move(table);
    EXPECT_EQ(&moved.items(), items);
    EXPECT_EQ(&moved.slot(u'\u8ACB'), slot);
    EXPECT_EQ((*items)[u'\u8ACB'], 7);
    moved.slot(u'\u8ACC') = 8;
    EXPECT_EQ((*items)[u'\u8ACC'], 8);
}

} // namespace
