// The ladder group dialog's logic without widgets: break-tag texts cut and
// stored (empty items, the seven-tag limit, unknown tags), the tag
// insertion's limit and the footer-first rule.

#include "engine/model/formrecords.h"
#include "ui/run/grheadlogic.h"

#include <gtest/gtest.h>

using rundialogs::GrHeadLogic;

// An empty text gives no items, not one empty item. Empty items at the front or in the middle are
// kept, but a comma at the end adds none: "A,B," is two items.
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

// A result that tests false means the tags were stored. The group starts with one old tag, so a
// partly done store would show.
TEST(GrHeadLogic, StoringKeepsTheOldTagsOnRefusal)
{
    // " A" is known apart from "A", so the later text with a leading blank passes only if the
    // blank survives the look-up.
    const auto known = [](const QString &t) { return t == "A" || t == "B" || t == " A"; };
    CRaderGroup g;
    g.m_strBreakTags[0] = "OLD";
    g.m_nBreakTagCount = 1;

    // All eight items are known tags, so only their number can be the reason for the refusal.
    EXPECT_EQ(GrHeadLogic::StoreBreakTags(g, "A,B,A,B,A,B,A,B", known).message,
              GrHeadLogic::TooManyTags());
    EXPECT_EQ(g.m_strBreakTags[0], "OLD");
    // The first item is known and the second is not. The count staying at 1 shows that a single
    // bad item refuses the whole text.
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
    // An empty text is a valid one and clears the group: the count falls to 0 and the first slot
    // is emptied as well, so no old tag lingers there.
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
    // InsertTag takes the caret by reference and may move it, so it is set again before each call
    // that depends on it.
    caret = 0;
    EXPECT_FALSE(GrHeadLogic::InsertTag(text, caret, "B"));
    EXPECT_EQ(text, ",BA");
    EXPECT_EQ(caret, 2);
    // Seven items are already the limit, so another insertion is refused and the text stays as it
    // was.
    QString full = "1,2,3,4,5,6,7";
    caret = 1;
    EXPECT_EQ(GrHeadLogic::InsertTag(full, caret, "X").message, GrHeadLogic::TooManyToInsert());
    EXPECT_EQ(full, "1,2,3,4,5,6,7");
    EXPECT_EQ(GrHeadLogic::RowCaption(0), "グループ1");
}

// The calls work on the same groups and their order matters. The first only reports on group 1's
// box and leaves its stored flag alone. The call for group 3 clears the flag there, as that group
// has no page break. Only then does group 1, asked again, come out enabled and checked. Group 2
// has a page break but stays disabled, because group 1 now holds the flag.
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

namespace {

// Heights are stored negative and differ per group, so a mixed-up index shows: the second group
// has -801 and -601, which the dialog shows as 801 and 601.
std::vector<CRaderGroup> Groups(int n)
{
    std::vector<CRaderGroup> groups(static_cast<size_t>(n), CRaderGroup{});
    for (int i = 0; i < n; ++i) {
        groups[size_t(i)].m_nHeaderHeight = -800 - i;
        groups[size_t(i)].m_nFooterHeight = -600 - i;
    }
    return groups;
}

} // namespace

// Runs each change on a fresh state. Kind is 1 for an added group, -1 for a removed one and 0 for
// none, and index is the place where it happened. Eight groups are the most allowed. After a
// delete the first remaining group is selected, or -1 when none remains.
TEST(GrHeadState, OneStructuralChangePerOpening)
{
    using rundialogs::GrHeadState;
    const struct {
        const char *name;
        int groups;
        int select;
        // A pointer to a member function, so each row names the method it tries and one loop
        // serves all three.
        bool (GrHeadState::*change)();
        bool done;
        int kind, index, countAfter, selectedAfter;
    } cases[] = {
        {"append to none", 0, -1, &GrHeadState::AppendGroup, true, 1, 0, 1, 0},
        {"append after two", 2, -1, &GrHeadState::AppendGroup, true, 1, 2, 3, 2},
        {"insert before the second", 2, 1, &GrHeadState::InsertGroup, true, 1, 1, 3, 1},
        {"insert needs a selection", 2, -1, &GrHeadState::InsertGroup, false, 0, 0, 2, -1},
        {"delete the first", 2, 0, &GrHeadState::DeleteGroup, true, -1, 0, 1, 0},
        {"delete the last", 2, 1, &GrHeadState::DeleteGroup, true, -1, 1, 1, 0},
        {"delete the only", 1, 0, &GrHeadState::DeleteGroup, true, -1, 0, 0, -1},
        {"delete needs a selection", 2, -1, &GrHeadState::DeleteGroup, false, 0, 0, 2, -1},
        {"no ninth group appended", 8, 0, &GrHeadState::AppendGroup, false, 0, 0, 8, 0},
        {"no ninth group inserted", 8, 0, &GrHeadState::InsertGroup, false, 0, 0, 8, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GrHeadState s;
        s.LoadGroups(Groups(c.groups), false);
        // Selecting comes after loading, and -1 stands for no selection. Append works without one,
        // while insert and delete refuse.
        s.Select(c.select);
        EXPECT_EQ((s.*c.change)(), c.done);
        EXPECT_EQ(s.changed(), c.done);
        EXPECT_EQ(s.changeKind(), c.kind);
        EXPECT_EQ(s.changeIndex(), c.index);
        EXPECT_EQ(s.count(), c.countAfter);
        EXPECT_EQ(s.selected(), c.selectedAfter);
        const GrHeadState::Shown shown = s.Show();
        if (c.done) {
            // After one change the three buttons stay off, and nothing more happens.
            EXPECT_FALSE(shown.insertOn || shown.appendOn || shown.deleteOn);
            EXPECT_FALSE(s.AppendGroup());
            // Selecting a group first makes sure that, where groups remain, the refusal comes from
            // the earlier change and not from a missing selection.
            s.Select(0);
            EXPECT_FALSE(s.DeleteGroup());
            EXPECT_EQ(s.count(), c.countAfter);
        }
    }
}

TEST(GrHeadState, WhatTheControlsShow)
{
    using rundialogs::GrHeadState;
    GrHeadState s;
    std::vector<CRaderGroup> groups = Groups(2);
    // The count, not the filled slots, decides what is shown: with 3 the fourth slot stays out,
    // and the empty second one gives "A,,B".
    groups[1].m_nBreakTagCount = 3;
    groups[1].m_strBreakTags = {"A", "", "B", "hidden"};
    groups[1].m_bPageBreak = 1;
    groups[1].m_bHeaderEachPage = 1;
    s.LoadGroups(groups, false);

    // With no group selected, only appending makes sense, so it is the one button left on.
    GrHeadState::Shown none = s.Show();
    EXPECT_FALSE(none.tagsOn || none.flagsOn || none.insertOn || none.deleteOn);
    EXPECT_TRUE(none.appendOn);
    EXPECT_TRUE(none.tags.isEmpty());

    s.Select(1);
    GrHeadState::Shown g = s.Show();
    EXPECT_EQ(g.header, "801");
    EXPECT_EQ(g.footer, "601");
    EXPECT_EQ(g.tags, "A,,B");
    EXPECT_TRUE(g.pageBreak && g.eachPage && g.pageBreakOn && g.footerFirst.enabled);
    EXPECT_TRUE(g.insertOn && g.appendOn && g.deleteOn);

    // A new group shows 500 for both bands.
    ASSERT_TRUE(s.AppendGroup());
    // The appended group is now the selected one, so Show describes it and no longer the group
    // with the three tags.
    g = s.Show();
    EXPECT_EQ(g.header, "500");
    EXPECT_EQ(g.footer, "500");
    EXPECT_TRUE(g.tags.isEmpty());

    // A form breaking on data columns: no page break box for any group.
    GrHeadState d;
    // The second argument turns the page break box off even for the second group, whose own page
    // break flag is set. The other flags stay usable.
    d.LoadGroups(groups, true);
    for (int row = 0; row < 2; ++row) {
        d.Select(row);
        EXPECT_FALSE(d.Show().pageBreakOn) << row;
        EXPECT_TRUE(d.Show().flagsOn) << row;
    }
}

TEST(GrHeadState, KeysBoxesAndTags)
{
    using rundialogs::GrHeadState;
    GrHeadState s;
    s.LoadGroups(Groups(3), false);
    s.MoveSelection(1);  // nothing selected: the keys do nothing
    EXPECT_EQ(s.selected(), -1);
    s.Select(0);
    s.MoveSelection(-1);
    EXPECT_EQ(s.selected(), 0);
    // Three steps down from the first of three groups stop at the last, without wrapping round.
    s.MoveSelection(1);
    s.MoveSelection(1);
    s.MoveSelection(1);
    EXPECT_EQ(s.selected(), 2);
    // Moving the selection is not an edit, so OK would have nothing to store yet.
    EXPECT_FALSE(s.changed());

    // Footer first needs the page break, and only one group holds it.
    s.SetFooterFirst(true);
    EXPECT_EQ(s.Groups()[2].m_bFooterFirst, 0);
    // The order counts: the same SetFooterFirst call was ignored a moment ago and takes effect
    // only once the page break is set.
    s.SetPageBreak(true);
    s.SetFooterFirst(true);
    EXPECT_EQ(s.Groups()[2].m_bFooterFirst, 1);
    // The first group gets its page break, yet its footer-first call is ignored because the third
    // group still holds the flag.
    s.Select(0);
    s.SetPageBreak(true);
    EXPECT_FALSE(s.Show().footerFirst.enabled);
    s.SetFooterFirst(true);
    EXPECT_EQ(s.Groups()[0].m_bFooterFirst, 0);
    s.Select(2);
    // Taking the page break away takes the footer-first flag with it, so a group never keeps the
    // flag without its page break here.
    s.SetPageBreak(false);
    EXPECT_EQ(s.Groups()[2].m_bFooterFirst, 0);
    s.SetHeaderEachPage(true);
    EXPECT_EQ(s.Groups()[2].m_bHeaderEachPage, 1);
    EXPECT_TRUE(s.changed());

    // An unknown tag holds OK back until a later text passes.
    const auto known = [](const QString &t) { return t == "K"; };
    EXPECT_FALSE(s.StoreTags("K,,K", known));
    EXPECT_EQ(s.Groups()[2].m_nBreakTagCount, 3);
    // The refused text leaves the three stored tags alone but sets the tag error, which Accept
    // then reports against the tags field.
    EXPECT_EQ(s.StoreTags("K,X", known).message, GrHeadLogic::UnknownTag());
    EXPECT_TRUE(s.tagError());
    EXPECT_EQ(s.Accept().field, GrHeadLogic::BreakTags);
    EXPECT_EQ(s.Groups()[2].m_nBreakTagCount, 3);
    // Too many tags is refused without counting as a tag error. It even clears the one from
    // before, so Accept passes, and the group keeps the three tags stored first.
    EXPECT_EQ(s.StoreTags("1,2,3,4,5,6,7,8", known).message, GrHeadLogic::TooManyTags());
    EXPECT_FALSE(s.tagError());
    EXPECT_FALSE(s.Accept());
    EXPECT_EQ(s.Groups()[2].m_nBreakTagCount, 3);
}
