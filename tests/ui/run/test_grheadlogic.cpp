// The ladder group dialog's logic without widgets: break-tag texts cut and
// stored (empty items, the seven-tag limit, unknown tags), the tag
// insertion's limit and the footer-first rule.

#include "engine/model/formrecords.h"
#include "ui/run/grheadlogic.h"

#include <gtest/gtest.h>

using rundialogs::GrHeadLogic;

TEST(GrHeadLogic, BreakTagTextsAreCutAtCommas)
{
    const struct {
        const char *text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"A,,B", {"A", "", "B"}},
        {"A,B,", {"A", "B"}},
        {",A", {"", "A"}},
        {" A,B ", {" A", "B "}},
        {"A、B", {"A、B"}},  // only the ASCII comma cuts
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GrHeadLogic::SplitBreakTags(QString::fromUtf8(c.text)), c.items);
    }
}

TEST(GrHeadLogic, StoringKeepsTheOldTagsOnRefusal)
{
    const auto known = [](const QString &t) { return t == "A" || t == "B" || t == " A"; };
    CRaderGroup g;
    g.m_strBreakTags[0] = "OLD";
    g.m_nBreakTagCount = 1;

    EXPECT_EQ(GrHeadLogic::StoreBreakTags(g, "A,B,A,B,A,B,A,B", known).message,
              GrHeadLogic::TooManyTags());
    EXPECT_EQ(g.m_strBreakTags[0], "OLD");
    const auto unknown = GrHeadLogic::StoreBreakTags(g, "A,X", known);
    EXPECT_EQ(unknown.field, GrHeadLogic::BreakTags);
    EXPECT_EQ(unknown.message, GrHeadLogic::UnknownTag());
    EXPECT_EQ(g.m_nBreakTagCount, 1);

    // The empty middle item is stored and not looked up; a leading blank stays.
    EXPECT_FALSE(GrHeadLogic::StoreBreakTags(g, " A,,B", known));
    EXPECT_EQ(g.m_nBreakTagCount, 3);
    EXPECT_EQ(g.m_strBreakTags[0], " A");
    EXPECT_EQ(g.m_strBreakTags[1], "");
    EXPECT_EQ(g.m_strBreakTags[2], "B");
    EXPECT_FALSE(GrHeadLogic::StoreBreakTags(g, "A,B,A,B,A,B,A", known));
    EXPECT_EQ(g.m_nBreakTagCount, 7);
    EXPECT_FALSE(GrHeadLogic::StoreBreakTags(g, "", known));
    EXPECT_EQ(g.m_nBreakTagCount, 0);
    EXPECT_EQ(g.m_strBreakTags[0], "");
}

TEST(GrHeadLogic, InsertingATagAtTheCaret)
{
    QString text;
    int caret = 0;
    EXPECT_FALSE(GrHeadLogic::InsertTag(text, caret, "A"));
    EXPECT_EQ(text, "A");
    caret = 0;
    EXPECT_FALSE(GrHeadLogic::InsertTag(text, caret, "B"));
    EXPECT_EQ(text, ",BA");
    EXPECT_EQ(caret, 2);
    QString full = "1,2,3,4,5,6,7";
    caret = 1;
    EXPECT_EQ(GrHeadLogic::InsertTag(full, caret, "X").message, GrHeadLogic::TooManyToInsert());
    EXPECT_EQ(full, "1,2,3,4,5,6,7");
    EXPECT_EQ(GrHeadLogic::RowCaption(0), "グループ1");
}

TEST(GrHeadLogic, OnlyOnePageBreakingGroupPrintsItsFooterFirst)
{
    std::vector<std::unique_ptr<CRaderGroup>> groups;
    for (int i = 0; i < 3; ++i)
        groups.push_back(std::make_unique<CRaderGroup>());
    groups[0]->m_bPageBreak = 1;
    groups[0]->m_bFooterFirst = 1;
    groups[1]->m_bPageBreak = 1;
    groups[2]->m_bFooterFirst = 1;  // no page break: loses the flag

    // Group 3 still holds the flag: group 1's box is cleared and disabled.
    auto box = GrHeadLogic::UpdateFooterFirst(groups, 0);
    EXPECT_FALSE(box.enabled);
    EXPECT_FALSE(box.checked);
    box = GrHeadLogic::UpdateFooterFirst(groups, 2);
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(groups[2]->m_bFooterFirst, 0);
    box = GrHeadLogic::UpdateFooterFirst(groups, 0);
    EXPECT_TRUE(box.enabled);
    EXPECT_TRUE(box.checked);
    box = GrHeadLogic::UpdateFooterFirst(groups, 1);
    EXPECT_FALSE(box.enabled);
    EXPECT_FALSE(box.checked);
}
