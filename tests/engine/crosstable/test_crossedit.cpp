// The cross table's canvas edits: a move or a resize records the area of
// the page shown and undo puts it back; the wrap gap request sets
// "Taile_High", not the row-mark column.

#include "engine/crosstable/crossprops.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CrossEdit, TheWrapGapRequestSetsTheTailHeight)
{
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    // Read before the request, so that a gap value landing in the row-mark column would show up as
    // a difference from it.
    const int mark = t->s.SlideSetColm;
    PROPVALUE request;
    request.id = int(PropertyId::CrossWrapGap);
    request.value = 40;
    EXPECT_EQ(SetCrossProperty(*t, request), 1);
    EXPECT_EQ(t->s.Taile_High, 40);
    EXPECT_EQ(t->s.SlideSetColm, mark);
    // The same value again reports no change. A single undo then has to bring back -1, which it
    // could not do if the repeat had left a record of its own.
    EXPECT_EQ(SetCrossProperty(*t, request), 0);
    t->UndoEdit(9);
    EXPECT_EQ(t->s.Taile_High, -1);
}

// One canvas edit. Equal dtop and dbottom shift the frame as a whole, which is a move; different
// ones change its depth, which is a resize. Y grows upwards, so a negative value goes down the
// page.
struct FrameCase {
    const char *name;
    int page;        // the page the canvas shows
    int dx, dtop, dbottom;
};

class CrossFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(CrossFrame, TheAreaOfThePageShownFollowsAndIsUndone)
{
    const FrameCase &c = GetParam();
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    t->CellWidth = 20;
    const CrossSettings before = t->s;
    const bool first = c.page <= 1;
    // Page 1 has its own area in pnt and endline, while later pages use nextpnt and nextendline.
    // The test picks the pair by page here and again after the edit.
    const POINT origin = first ? before.pnt : before.nextpnt;
    const int end = first ? before.endline : before.nextendline;
    // The frame's left edge lies half a cell width outside the area's origin, hence 10 for the
    // CellWidth of 20. The end line is a positive depth while y runs negative down the page, so
    // the bottom is its negation. The right edge is an arbitrary 500 further on, and no check
    // depends on it.
    t->m_rect = RECT{origin.x - 10, origin.y, origin.x + 500, -end};
    history.OpenStep();
    // The record is taken before the frame moves and before SetAreaFromFrame overwrites the
    // settings, because undo needs the old area. A move is recorded as kind 3 and a resize as kind
    // 4.
    t->RecordEdit(c.dtop == c.dbottom ? 3 : 4, 0, c.page);
    t->m_rect.left += c.dx;
    t->m_rect.right += c.dx;
    t->m_rect.top += c.dtop;
    t->m_rect.bottom += c.dbottom;
    t->SetAreaFromFrame(c.page);
    const POINT &now = first ? t->s.pnt : t->s.nextpnt;
    const int nowEnd = first ? t->s.endline : t->s.nextendline;
    EXPECT_EQ(now.x, origin.x + c.dx);
    EXPECT_EQ(now.y, origin.y + c.dtop);
    // The sign turns round because the end line counts downwards: a bottom edge moved by -150
    // makes the area 150 deeper, so the end line becomes end + 150.
    EXPECT_EQ(nowEnd, end - c.dbottom);
    // The other page's area stays.
    const POINT &other = first ? t->s.nextpnt : t->s.pnt;
    EXPECT_EQ(other, first ? before.nextpnt : before.pnt);
    EXPECT_EQ(history.entries.size(), 2u);
    // The test plays the history's part: it drops the newest entry and then has the table take
    // back one of its own records. The settings are compared after both entries are gone. UndoEdit
    // gets 3 here even for the resize, which was recorded as 4.
    while (!history.entries.empty()) {
        history.entries.pop_back();
        t->UndoEdit(3);
    }
    EXPECT_EQ(t->s.pnt, before.pnt);
    EXPECT_EQ(t->s.nextpnt, before.nextpnt);
    EXPECT_EQ(t->s.endline, before.endline);
    EXPECT_EQ(t->s.nextendline, before.nextendline);
}

// The first case goes 30 right and 20 down, so its end line grows by 20. The second keeps the top
// and lowers just the bottom. The third goes 40 left and 10 up on page 2, which shortens
// nextendline by 10 and must leave pnt alone.
INSTANTIATE_TEST_SUITE_P(Cases, CrossFrame,
                         ::testing::Values(FrameCase{"moved_on_page_1", 1, 30, -20, -20},
                                           FrameCase{"resized_on_page_1", 1, 0, 0, -150},
                                           FrameCase{"moved_on_page_2", 2, -40, 10, 10}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CrossEdit, WithOneAreaForEveryPageBothFollow)
{
    auto t = crosstest::plainTable(crosstest::readLines({QStringLiteral("!\"SamePg\",1")}));
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    t->CellWidth = 20;
    const CrossSettings before = t->s;
    t->m_rect = RECT{190, -300, 700, -600};
    history.OpenStep();
    t->RecordEdit(3, 0, 1);
    t->m_rect = RECT{210, -330, 720, -630};
    t->SetAreaFromFrame(1);
    // Left edge 210 plus half the cell width of 20 gives 220. The parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(t->s.pnt, (POINT{220, -330}));
    EXPECT_EQ(t->s.nextpnt, t->s.pnt);
    EXPECT_EQ(t->s.nextendline, t->s.endline);
    // This loop runs on the table's own record count, so it holds however many records the shared
    // area takes.
    while (t->m_undo.Count() > 0)
        t->UndoEdit(3);
    EXPECT_EQ(t->s.pnt, before.pnt);
    EXPECT_EQ(t->s.nextpnt, before.nextpnt);
    EXPECT_EQ(t->s.nextendline, before.nextendline);
}

} // namespace

namespace {

// What is picked on the canvas and where a width should go. In the cases below linkKind 1 is a
// whole area and 2 a single column; relation 2 is the title and 3 the detail. Column is 255 where
// no single column is picked.
struct PickCase {
    const char *name;
    int linkKind, relation, column;
    int titleLineKind, rowLineKind;
    int changed;
    // A pointer to member lets one test body check a different setting for each case. It is also
    // null for a picked detail column, whose width goes into the VDOT array instead.
    int CrossSettings::*field;   // the field that takes the width, or null
};

class CrossLineWidth : public ::testing::TestWithParam<PickCase> {};

TEST_P(CrossLineWidth, GoesToThePickedPart)
{
    const PickCase &c = GetParam();
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    // The line kinds are set directly, ahead of the snapshot, so they are part of the starting
    // state and not something to undo. A nonzero kind makes its area refuse a width, as two of the
    // cases show.
    t->s.TytlKeisensyu = c.titleLineKind;
    t->s.GyoSenSyu = c.rowLineKind;
    t->m_nLinkKind = c.linkKind;
    t->m_nLinkRelation = c.relation;
    t->m_nLinkColumn = c.column;
    const CrossSettings before = t->s;
    PROPVALUE request;
    request.id = int(PropertyId::LineWidth);
    request.value = 8;
    EXPECT_EQ(SetCrossProperty(*t, request), c.changed);
    if (c.field) {
        EXPECT_EQ(t->s.*c.field, 8);
    }
    if (c.linkKind == 2 && c.relation == 3) {
        EXPECT_EQ(t->s.VDOT[size_t(c.column)], 8);
    }
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    // These comparisons serve the refused cases too: a width written without an undo record would
    // still differ here.
    EXPECT_EQ(t->s.Keisendot, before.Keisendot);
    EXPECT_EQ(t->s.TytlKeisendot, before.TytlKeisendot);
    EXPECT_EQ(t->s.GYODOT, before.GYODOT);
    EXPECT_EQ(t->s.VDOT, before.VDOT);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossLineWidth,
    ::testing::Values(
        PickCase{"nothing_picked_the_frame", 0, 0, 255, 0, 0, 1, &CrossSettings::Keisendot},
        PickCase{"whole_title", 1, 2, 255, 0, 0, 1, &CrossSettings::TytlKeisendot},
        PickCase{"whole_title_with_a_line_kind", 1, 2, 255, 1, 0, 0, nullptr},
        PickCase{"whole_detail", 1, 3, 255, 0, 0, 1, &CrossSettings::GYODOT},
        PickCase{"whole_detail_with_a_row_line_kind", 1, 3, 255, 0, 2, 0, nullptr},
        PickCase{"one_detail_column", 2, 3, 1, 0, 0, 1, nullptr},
        PickCase{"one_title_column_changes_nothing", 2, 2, 1, 0, 0, 0, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CrossEdit, ARowLineKindGoesToTheWholeDetailAreaOnly)
{
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    // A width other than 1, so that both the reset to 1 and its undo can be seen.
    t->s.GYODOT = 4;
    PROPVALUE request;
    request.id = int(PropertyId::LineKind);
    request.value = 2;
    EXPECT_EQ(SetCrossProperty(*t, request), 0);
    t->m_nLinkKind = 1;
    t->m_nLinkRelation = 3;
    EXPECT_EQ(SetCrossProperty(*t, request), 1);
    EXPECT_EQ(t->s.GyoSenSyu, 2);
    // Choosing a row line kind also puts the row line width back to 1. This goes with
    // CrossLineWidth above, where the detail area takes no width while it has a row line kind.
    // Undo has to restore both values.
    EXPECT_EQ(t->s.GYODOT, 1);
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(t->s.GyoSenSyu, 0);
    EXPECT_EQ(t->s.GYODOT, 4);
}

} // namespace

namespace {

struct AlignCase {
    const char *name;
    int linkKind, relation, column, columnArgument;
    int changed;
};

class CrossAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(CrossAlign, GoesToThePickedPartAndIsUndone)
{
    const AlignCase &c = GetParam();
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    // Two fixed columns and three instances of the repeated one.
    t->FieldCount = 5;
    // Inside this loop c is a column number and hides the test case of the same name.
    for (int c = 0; c < 5; ++c)
        t->ColumnPage[size_t(c)] = 1;
    t->m_nLinkKind = c.linkKind;
    t->m_nLinkRelation = c.relation;
    t->m_nLinkColumn = c.column;
    const CrossSettings before = t->s;
    PROPVALUE request;
    request.id = int(PropertyId::HAlign);
    request.subId = c.columnArgument;
    request.value = 2;
    EXPECT_EQ(SetCrossProperty(*t, request), c.changed);
    if (c.changed && c.linkKind == 2) {
        // A repeated column's instance stands for its group's first.
        const int slot = std::min(c.column, 2);
        EXPECT_EQ((c.relation == 2 ? t->s.tytlappos : t->s.appos)[size_t(slot)], 2);
    }
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(t->s.appos, before.appos);
    EXPECT_EQ(t->s.tytlappos, before.tytlappos);
    EXPECT_EQ(t->s.tytlMainappos, before.tytlMainappos);
}

// With five columns set up, column 7 is out of range and must be refused. A whole-detail pick is
// refused as well once the request names a column through subId, here 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossAlign,
    ::testing::Values(AlignCase{"nothing_picked", 0, 0, 0, -1, 0},
                      AlignCase{"whole_title_the_main_title", 1, 2, 0, -1, 1},
                      AlignCase{"whole_detail_every_column", 1, 3, 0, -1, 1},
                      AlignCase{"whole_detail_with_a_column_argument", 1, 3, 0, 4, 0},
                      AlignCase{"one_detail_column", 2, 3, 1, -1, 1},
                      AlignCase{"a_repeated_instance", 2, 3, 4, -1, 1},
                      AlignCase{"one_title_column", 2, 2, 0, -1, 1},
                      AlignCase{"past_the_columns", 2, 3, 7, -1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct DrawValueCase {
    const char *name;
    PropertyId id;
    int linkKind, relation, column;
    int CrossSettings::*field;   // the field that takes the value, or null
    // In the cases entry 0 belongs to the title and entry 1 to the detail.
    int drawTypeIndex;           // -1, or the DRAWTYPE entry that takes it
};

class CrossDrawValue : public ::testing::TestWithParam<DrawValueCase> {};

TEST_P(CrossDrawValue, GoesToThePickedArea)
{
    const DrawValueCase &c = GetParam();
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    t->m_nLinkKind = c.linkKind;
    t->m_nLinkRelation = c.relation;
    t->m_nLinkColumn = c.column;
    const CrossSettings before = t->s;
    PROPVALUE request;
    request.id = int(c.id);
    request.value = 2;
    // A case that names neither a field nor an entry expects a refusal, so the expected result
    // needs no member of its own.
    const bool wanted = c.field || c.drawTypeIndex >= 0;
    EXPECT_EQ(SetCrossProperty(*t, request), wanted ? 1 : 0);
    if (c.field) {
        EXPECT_EQ(t->s.*c.field, 2);
    }
    if (c.drawTypeIndex >= 0) {
        EXPECT_EQ(t->s.DRAWTYPE[size_t(c.drawTypeIndex)], 2);
    }
    if (wanted) {
        EXPECT_EQ(SetCrossProperty(*t, request), 0) << "the same value again";
    }
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(t->s.Vpos, before.Vpos);
    EXPECT_EQ(t->s.Tytlvpos, before.Tytlvpos);
    EXPECT_EQ(t->s.DRAWTYPE, before.DRAWTYPE);
}

// The two properties differ when nothing is picked: a vertical position falls to the detail area,
// while a display type is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossDrawValue,
    ::testing::Values(
        DrawValueCase{"position_nothing_picked_the_detail", PropertyId::VAlign, 0, 0, 255,
                      &CrossSettings::Vpos, -1},
        DrawValueCase{"position_whole_title", PropertyId::VAlign, 1, 2, 255,
                      &CrossSettings::Tytlvpos, -1},
        DrawValueCase{"position_whole_detail", PropertyId::VAlign, 1, 3, 255,
                      &CrossSettings::Vpos, -1},
        DrawValueCase{"position_one_column_nothing", PropertyId::VAlign, 2, 3, 1, nullptr, -1},
        DrawValueCase{"type_nothing_picked_nothing", PropertyId::DispType, 0, 0, 255, nullptr,
                      -1},
        DrawValueCase{"type_whole_title", PropertyId::DispType, 1, 2, 255, nullptr, 0},
        DrawValueCase{"type_whole_detail", PropertyId::DispType, 1, 3, 255, nullptr, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
