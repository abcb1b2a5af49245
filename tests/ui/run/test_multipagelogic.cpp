// The multi-page form dialog's logic without widgets: rows from the
// engine's entries, the multi-row flag, the one-page box's rule and the
// entries OK builds.

#include "ui/run/multipagelogic.h"

#include <gtest/gtest.h>

using rundialogs::MultiPageLogic;
using rundialogs::MultiPageRow;

TEST(MultiPageLogic, RowsFlagsAndTheEntriesOkBuilds)
{
    std::vector<CTRLFORM> engine(3);
    engine[0] = {2, "1", "cover.qvf  "};
    engine[1] = {-1, "2", "list"};
    engine[2] = {0, "3", "detail.QVF"};
    auto rows = MultiPageLogic::RowsOf(engine);
    EXPECT_EQ(rows[0].name, "cover.qvf");
    EXPECT_TRUE(rows[0].onePage);
    EXPECT_TRUE(rows[1].single);  // an unknown kind shows as single sheet
    EXPECT_FALSE(rows[2].single);
    EXPECT_TRUE(rows[9].name.isEmpty());
    EXPECT_EQ(MultiPageLogic::MultiRowFlag(rows), 1);

    EXPECT_TRUE(MultiPageLogic::OnePageEnabled(rows[1], 1, false));
    EXPECT_TRUE(MultiPageLogic::OnePageEnabled(rows[1], 0, true));
    EXPECT_FALSE(MultiPageLogic::OnePageEnabled(rows[1], 0, false));
    EXPECT_FALSE(MultiPageLogic::OnePageEnabled(rows[2], 1, true));

    rows[1] = MultiPageRow{};  // an empty row in the middle takes no number
    rows[4] = {"last.v2", false, false};
    const auto entries = MultiPageLogic::Entries(rows);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, 2);
    EXPECT_EQ(entries[0].data, "1");
    EXPECT_EQ(entries[1].formFile, "detail.QVF");
    EXPECT_EQ(entries[1].kind, 0);
    EXPECT_EQ(entries[1].data, "2");
    EXPECT_EQ(entries[2].formFile, "last.v2");
    EXPECT_EQ(entries[2].data, "3");

    rows[2].single = true;
    rows[4].single = true;
    EXPECT_EQ(MultiPageLogic::MultiRowFlag(rows), 0);
    rows[3].name = "plain";
    EXPECT_EQ(MultiPageLogic::Entries(rows)[2].formFile, "plain.qvf");
}
