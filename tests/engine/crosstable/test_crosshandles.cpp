// The cross table's title and row handles on the canvas (10 the title
// band's bottom line, 11 the first row's bottom, 300 and 301 the tops of
// title rows 0 and 1) and its alignment to a reference rectangle: each
// change is one undo step that gives the block back as it was written.

#include "engine/crosstable/crossobj.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CClossTblObj> drawnTable(UndoHistory &history, int titleRows,
                                         std::array<int, 2> rowHeights = {-1, -1})
{
    CrossSettings s;
    s.TitleRows = titleRows;
    s.Tytl_1_Hi = rowHeights;
    return crosstest::canvasTable(history, s);
}

void redraw(CClossTblObj &t)
{
    t.Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(t, 1, gdi, false);
}

void undoAll(CClossTblObj &t)
{
    while (t.m_undo.Count() > 0)
        t.UndoEdit(t.m_undo.PeekLast()->valueKind == 12 ? 4 : 9);
}

struct ShownCase {
    const char *name;
    int titleRows;
    bool row0Top, row1Top;  // handles 300 and 301
};

class CrossHandlesShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(CrossHandlesShown, TheTitleRowTopsShowWithTheirRows)
{
    const ShownCase &c = GetParam();
    UndoHistory history;
    auto t = drawnTable(history, c.titleRows);
    EXPECT_EQ(t->HandlePoint(12).x, kHiddenHandleX) << "no summary band";
    EXPECT_NE(t->HandlePoint(9).x, kHiddenHandleX);
    EXPECT_NE(t->HandlePoint(10).x, kHiddenHandleX);
    EXPECT_NE(t->HandlePoint(11).x, kHiddenHandleX);
    EXPECT_NE(t->HandlePoint(13).x, kHiddenHandleX);
    EXPECT_EQ(t->HandlePoint(300).x != kHiddenHandleX, c.row0Top);
    EXPECT_EQ(t->HandlePoint(301).x != kHiddenHandleX, c.row1Top);
    // The title handles stand on the band's bottom line and the row tops.
    const int titleLine = t->m_rect.top - t->s.TytlHi;
    EXPECT_EQ(t->HandlePoint(10).y, titleLine);
    EXPECT_EQ(t->HandlePoint(11).y, titleLine - t->RowPitch);
    if (c.row0Top) {
        EXPECT_EQ(t->HandlePoint(300).y, titleLine + t->TitleRowTop(0));
    }
    if (c.row1Top) {
        EXPECT_EQ(t->HandlePoint(301).y, titleLine + t->TitleRowTop(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossHandlesShown,
                         ::testing::Values(ShownCase{"one_title_row", 1, false, false},
                                           ShownCase{"two_title_rows", 2, true, false},
                                           ShownCase{"three_title_rows", 3, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct DragCase {
    const char *name;
    int titleRows;
    std::array<int, 2> rowHeights;  // "Tytl_1_Hi" before
    int handle;
    int dy;                         // the handle moved up (+) or down (-)
    int changed;
    int wantTitle;                  // "TytlHi" after (100 before)
    std::array<int, 2> wantRows;    // "Tytl_1_Hi" after
    int wantSpace;                  // "SpDot" after (5 before)
    int settles = 0;                // where the handle lands past where it was let go
};

class CrossTitleHandle : public ::testing::TestWithParam<DragCase> {};

TEST_P(CrossTitleHandle, SetsTheBandAndIsUndoneInOneStep)
{
    const DragCase &c = GetParam();
    UndoHistory history;
    auto t = drawnTable(history, c.titleRows, c.rowHeights);
    const QString before = CrossBlockText(t->s);
    const POINT at = t->HandlePoint(c.handle);
    ASSERT_NE(at.x, kHiddenHandleX);
    UndoStep step(history);
    t->DragHandle(c.handle, POINT{at.x, at.y + c.dy}, nullptr);
    EXPECT_EQ(t->DragTitleHandle(c.handle), c.changed);
    EXPECT_EQ(t->s.TytlHi, c.wantTitle);
    EXPECT_EQ(t->s.Tytl_1_Hi, c.wantRows);
    EXPECT_EQ(t->s.SpDot, c.wantSpace);
    EXPECT_EQ(step.Recorded(), c.changed == 1);
    if (c.changed) {
        // Drawn again, the dragged handle stands where it was let go.
        redraw(*t);
        EXPECT_EQ(t->HandlePoint(c.handle).y, at.y + c.dy + c.settles);
    }
    undoAll(*t);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTitleHandle,
    ::testing::Values(
        // The band's bottom line lowered by 20: the title 20 higher.
        DragCase{"title_line_one_row", 1, {-1, -1}, 10, -20, 1, 120, {-1, -1}, 5},
        DragCase{"title_line_one_row_its_height_follows", 1, {100, -1}, 10, -20, 1, 120,
                 {120, -1}, 5},
        // Several rows: the lowest row follows the line, the one above keeps
        // its drawn height (50 of 100 over three rows: 33 each, then 33).
        DragCase{"title_line_three_rows", 3, {-1, -1}, 10, -20, 1, 120, {53, 33}, 5},
        DragCase{"title_line_raised", 2, {60, -1}, 10, 30, 1, 70, {30, -1}, 5},
        DragCase{"title_line_below_the_area_refused", 1, {-1, -1}, 10, -600, 0, 100,
                 {-1, -1}, 5},
        // The first row's bottom 10 lower: 5 more above and below the text.
        DragCase{"row_pitch_deeper", 1, {-1, -1}, 11, -10, 1, 100, {-1, -1}, 10},
        // The pitch cannot go below the font's height (35).
        DragCase{"row_pitch_no_space_left", 1, {-1, -1}, 11, 20, 1, 100, {-1, -1}, 0, -10},
        // The top of row 0 raised by 10: row 0 rides with it, the second
        // row and the band are 10 lower.
        DragCase{"row0_top_two_rows", 2, {60, -1}, 300, 10, 1, 90, {60, 30}, 5},
        DragCase{"row0_top_lowered_three_rows", 3, {40, -1}, 300, -10, 1, 110, {40, 40}, 5},
        DragCase{"row0_below_ten_refused", 2, {20, -1}, 300, -15, 0, 100, {20, -1}, 5},
        // The top of row 1 raised by 15: the rows above share 15 less.
        DragCase{"row1_top_three_rows", 3, {40, 30}, 301, 15, 1, 85, {40, 30}, 5},
        DragCase{"row1_top_leaves_too_little_above", 3, {40, 30}, 301, 25, 0, 100, {40, 30}, 5}),
    [](const auto &info) { return std::string(info.param.name); });

struct AlignCase {
    const char *name;
    int kind;
};

class CrossAlignArea : public ::testing::TestWithParam<AlignCase> {};

// The frame drawn after the alignment lines up with the reference by the
// alignment's edge; the area keeps its depth; one undo gives it back.
TEST_P(CrossAlignArea, TheDrawnFrameLinesUpWithTheReference)
{
    const AlignCase &c = GetParam();
    UndoHistory history;
    auto t = drawnTable(history, 1);
    const RECT frame = t->NormalRect();
    const RECT ref{700, -250, 1100, -520};  // left, top, right, bottom (y up)
    const QString before = CrossBlockText(t->s);
    UndoStep step(history);
    EXPECT_EQ(t->AlignArea(ref.left, ref.top, ref.right, ref.bottom, c.kind, 1), 1);
    EXPECT_EQ(t->s.nextpnt.x, 200) << "the later pages' area stays";
    redraw(*t);
    const RECT now = t->NormalRect();
    EXPECT_EQ(now.right - now.left, frame.right - frame.left);
    EXPECT_EQ(now.top - now.bottom, frame.top - frame.bottom);
    switch (c.kind) {
    case 1: EXPECT_EQ(now.left, ref.left); break;
    case 2: EXPECT_NEAR(now.left + now.right, ref.left + ref.right, 2); break;
    case 3: EXPECT_EQ(now.right, ref.right); break;
    case 4: EXPECT_EQ(now.top, ref.top); break;
    case 5: EXPECT_NEAR(now.top + now.bottom, ref.top + ref.bottom, 2); break;
    case 6: EXPECT_EQ(now.bottom, ref.bottom); break;
    case 10: EXPECT_EQ(now.top, ref.bottom); break;
    case 11: EXPECT_EQ(now.left, ref.right); break;
    default: break;
    }
    step.Close();
    undoAll(*t);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossAlignArea,
                         ::testing::Values(AlignCase{"left", 1}, AlignCase{"centre", 2},
                                           AlignCase{"right", 3}, AlignCase{"top", 4},
                                           AlignCase{"middle", 5}, AlignCase{"bottom", 6},
                                           AlignCase{"top_to_bottom", 10},
                                           AlignCase{"left_to_right", 11}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CrossAlignArea, LaterPagesMoveTheirOwnAreaAndSizesChangeNothing)
{
    UndoHistory history;
    auto t = drawnTable(history, 1);
    const CrossSettings before = t->s;
    EXPECT_EQ(t->AlignArea(700, -250, 1100, -520, 7, 1), 0) << "a size alignment";
    EXPECT_EQ(t->m_undo.Count(), 0);
    EXPECT_EQ(t->AlignArea(700, -250, 1100, -520, 1, 2), 1);
    EXPECT_EQ(t->s.pnt.x, before.pnt.x);
    EXPECT_EQ(t->s.nextpnt.x, 700 + t->CellWidth / 2);
    // Already in place: nothing moves, nothing is recorded.
    const int records = t->m_undo.Count();
    EXPECT_EQ(t->AlignArea(700, -250, 1100, -520, 1, 2), 0);
    EXPECT_EQ(t->m_undo.Count(), records);
}

// The corner grip (9): it stands half the corner size in from the top-right
// corner (half the smallest grip size for a square frame); a drag sets
// "round" from where it is let go, rounding all four corners of a square
// frame and keeping the bits of a rounded one; the canvas's corner record (5)
// taken before the drag gives both back in one undo step.
struct CornerCase {
    const char *name;
    const char *round;        // the "round" line read, or ""
    int inward;               // how far the grip is dragged towards the centre
    int changed;
    int wantSize, wantFlags;
    const char *written;      // the "round" line after
};

class CrossCornerGrip : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CrossCornerGrip, SetsTheRoundingAndIsUndoneInOneStep)
{
    const CornerCase &c = GetParam();
    UndoHistory history;
    CrossSettings read = *c.round ? crosstest::readLines({QString::fromUtf8(c.round)})
                                  : CrossSettings();
    read.TitleRows = 1;
    auto t = crosstest::canvasTable(history, read);
    const QString before = CrossBlockText(t->s);
    const RECT frame = t->NormalRect();
    const POINT at = t->HandlePoint(9);
    const int size = std::max(t->s.round, 80);
    EXPECT_EQ(at.x, frame.right - size / 2);
    EXPECT_EQ(at.y, frame.top - size / 2);
    UndoStep step(history);
    t->RecordEdit(kUndoCorner, 0, 1);
    t->DragHandle(9, POINT{at.x - c.inward, at.y - c.inward}, nullptr);
    EXPECT_EQ(t->DragCorner(), c.changed);
    EXPECT_EQ(t->s.round, c.wantSize);
    EXPECT_EQ(t->s.roundFlags, c.wantFlags);
    EXPECT_EQ(CrossKeyText(t->s, u"round"), QString::fromUtf8(c.written));
    if (c.changed) {
        // Drawn again, the grip stands where it was let go.
        redraw(*t);
        EXPECT_EQ(t->HandlePoint(9).x, frame.right - std::max(c.wantSize, 80) / 2);
    }
    step.Close();
    while (t->m_undo.Count() > 0)
        t->UndoEdit(kUndoCorner);
    EXPECT_EQ(CrossBlockText(t->s), before);
    EXPECT_EQ(t->m_roundness.cx, t->s.round);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossCornerGrip,
    ::testing::Values(
        CornerCase{"square_frame_rounds_its_four_corners", "", 20, 1, 120, 0x0F,
                   "!\"round\",120,ABCD\n"},
        CornerCase{"rounded_frame_keeps_its_corners", "!\"round\",100,ACF", 10, 1, 120, 0x25,
                   "!\"round\",120,ACF\n"},
        CornerCase{"side_bits_alone_gain_the_corners", "!\"round\",0,E", 0, 1, 80, 0x1F,
                   "!\"round\",80,ABCDE\n"},
        CornerCase{"let_go_where_it_was", "!\"round\",100,AB", 0, 0, 100, 0x03,
                   "!\"round\",100,AB\n"},
        CornerCase{"dragged_outwards_to_the_smallest", "!\"round\",100,AB", -200, 1, 15, 0x03,
                   "!\"round\",15,AB\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A form's place far off any paper (a hostile form) is drawn within reach of
// the paper: the frame's edges are numbers measured from there.
TEST(CrossFarPlace, IsDrawnWithinReachOfThePaper)
{
    UndoHistory history;
    auto t = crosstest::canvasTable(history);
    t->s.pnt = POINT{2147483600, -2147483600};
    redraw(*t);
    const RECT frame = t->NormalRect();
    constexpr int kReach = 2 * crosslimits::kMaxPaperDepth;
    EXPECT_EQ(frame.top, -kReach);
    EXPECT_EQ(frame.left, kReach - t->CellWidth / 2);
    EXPECT_GT(frame.right, frame.left);
    EXPECT_LT(frame.bottom, frame.top);
}

} // namespace
