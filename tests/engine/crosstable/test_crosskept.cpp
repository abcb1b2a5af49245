// Requests on the drawing lines a cross table keeps as read: the rounded
// frame, shading, the single merge column, decorations, the per-column
// draw types and positions, fonts and the title row count. Each request
// rewrites only its line and one undo gives the block back as written.

#include "engine/crosstable/crossprops.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/crosstable/design/crosskept.h"
#include "platform/dc/gdiobjects.h"
#include "engine/model/formdocument.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The table of crosstest::plainTable (two fixed columns, one repeated)
// with its three columns shown, read with `lines`.
std::unique_ptr<CClossTblObj> shownTable(const QStringList &lines, UndoHistory &history)
{
    // The lines go through the test reader first, so the table starts with the settings a form
    // holding these lines would give it.
    auto t = crosstest::plainTable(crosstest::readLines(lines));
    // The table is given the caller's history by address, so each test declares its history before
    // the table and the history outlives it.
    t->m_undo.SetHistory(&history);
    t->FieldCount = 3;
    // A column page of 1 for each of the three fields is what makes them count as shown; a request
    // on a column picks one of the indexes 0 to 2.
    for (int c = 0; c < 3; ++c)
        t->ColumnPage[size_t(c)] = 1;
    return t;
}

// Joins the values with commas so that a case can state them as one string. A line that is gone
// has no values and reads as the empty string, which is how the cases expect a removal.
QString keptText(const CClossTblObj &t, const char *key)
{
    return crossdesign::KeptValues(t.s, QString::fromLatin1(key)).join(u',');
}

// A row gives the lines read, the request with its pick, and the outcome. The colour members come
// last and have defaults, so rows for other properties end after the expected values.
struct KeptCase {
    const char *name;
    const char *lines;          // the block lines the table is read with, or ""
    PropertyId id;
    // The pick as the table stores it. In the rows below 0,0,255 is nothing picked, kind 1 a whole
    // area and kind 2 one column; relation 2 is the title and 3 the detail, and 255 stands where
    // no column is meant.
    int linkKind, relation, column;
    int value;
    // The value SetCrossProperty has to return: 1 when the request took effect, 0 when it left the
    // table alone.
    int changed;
    const char *key;            // the kept line the request rewrites
    const char *expected;       // its values afterwards
    int colourType = 0;         // a colour request's type (1 lines, 2 fill, 5 text)
    COLORREF colour = 0;
};

class CrossKept : public ::testing::TestWithParam<KeptCase> {};

// Reads the table, sets the pick, sends one request, then checks the kept line and the block text.
// A request that changed something is undone to the last record and the text compared with the one
// taken before it.
TEST_P(CrossKept, RewritesItsLineAndIsUndone)
{
    const KeptCase &c = GetParam();
    UndoHistory history;
    QStringList lines;
    // Splitting an empty string gives a list with one empty entry in Qt, not an empty list, so a
    // case without lines skips the split.
    if (*c.lines)
        lines = QString::fromUtf8(c.lines).split(u'\n');
    auto t = shownTable(lines, history);
    t->m_nLinkKind = c.linkKind;
    t->m_nLinkRelation = c.relation;
    t->m_nLinkColumn = c.column;
    // Taken after the pick is set and before the step opens, so the request alone can account for
    // a difference.
    const QString before = CrossBlockText(t->s);
    history.OpenStep();
    PROPVALUE request;
    request.id = int(c.id);
    request.value = c.value;
    // A colour request carries its type in subId and its colour in a member of its own; the value
    // of such rows is 0 and says nothing.
    if (c.id == PropertyId::Color) {
        request.subId = c.colourType;
        request.colour = int(c.colour);
    }
    EXPECT_EQ(SetCrossProperty(*t, request), c.changed);
    EXPECT_EQ(keptText(*t, c.key), QString::fromUtf8(c.expected));
    // A request without effect must leave the whole block untouched, not just its own line. The
    // test ends here because there is nothing to undo.
    if (!c.changed) {
        EXPECT_EQ(CrossBlockText(t->s), before);
        return;
    }
    // The block holds the line exactly when it has values.
    EXPECT_EQ(CrossBlockText(t->s).contains(QString::fromUtf8(c.key)), *c.expected != 0);
    // One request may leave several records, so the loop runs until none is left. It ends only if
    // each UndoEdit call takes a record off.
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

// Corner flags are bits written as letters from A up: 0x13 has bits 0, 1 and 4 and gives ABE, 0x05
// gives AC. Decorations toggle per column: bytes 0,3,0 with request 1 become 1,2,1, and a 4 on a
// column holding 4 leaves 0. Column lists hold pairs of column and value, so 0,3,1,2 is column 0
// with 3 and column 1 with 2. Shading without its colour still returns 1, though its line is not
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossKept,
    ::testing::Values(
        KeptCase{"corner_size_new_line", "", PropertyId::CornerSize, 0, 0, 255, 40, 1, "round",
                 "40"},
        KeptCase{"corner_size_keeps_the_flags", "!\"round\",30,AC", PropertyId::CornerSize, 0, 0,
                 255, 50, 1, "round", "50,AC"},
        KeptCase{"corner_size_unchanged", "!\"round\",30,AC", PropertyId::CornerSize, 0, 0, 255,
                 30, 0, "round", "30,AC"},
        KeptCase{"corner_flags_as_letters", "!\"round\",30,AC", PropertyId::CornerFlags, 0, 0,
                 255, 0x13, 1, "round", "30,ABE"},
        KeptCase{"corner_flags_unchanged", "!\"round\",30,AC", PropertyId::CornerFlags, 0, 0,
                 255, 0x05, 0, "round", "30,AC"},
        // A pattern is written with the colour it fills with.
        KeptCase{"shading_whole_title", "!\"Color\",Yff", PropertyId::Pattern, 1, 2, 255, 12, 1,
                 "TYTLAMI", "12"},
        KeptCase{"shading_whole_title_without_its_colour", "", PropertyId::Pattern, 1, 2, 255,
                 12, 1, "TYTLAMI", ""},
        KeptCase{"shading_one_detail_column", "!\"Color\",Pff00\n!\"AMI\",14",
                 PropertyId::Pattern, 2, 3, 1, 3, 1, "AMI", "3"},
        KeptCase{"shading_nothing_picked", "", PropertyId::Pattern, 0, 0, 255, 12, 0, "AMI", ""},
        KeptCase{"single_merge_new", "", PropertyId::MergeStart2, 0, 0, 255, 3, 1, "SinglMarg",
                 "3"},
        KeptCase{"single_merge_second_value", "!\"SinglMarg\",2,3", PropertyId::MergeEnd2, 0, 0,
                 255, 5, 1, "SinglMarg", "2,5"},
        KeptCase{"single_merge_off_removes_the_line", "!\"SinglMarg\",2", PropertyId::MergeStart2,
                 0, 0, 255, 0, 1, "SinglMarg", ""},
        // The decoration toggles: bits that are on go, others come on.
        KeptCase{"decoration_whole_detail", "!\"FontKazari\",0,3,0", PropertyId::Style, 1, 3, 255,
                 1, 1, "FontKazari", "1,2,1"},
        KeptCase{"decoration_one_detail_column", "", PropertyId::Style, 2, 3, 1, 2, 1,
                 "FontKazari", "0,2,0"},
        KeptCase{"decoration_one_title_column", "!\"tytlFontKazari\",1,2,4",
                 PropertyId::Style, 2, 2, 2, 4, 1, "tytlFontKazari", "1,2,0"},
        KeptCase{"decoration_whole_title_main", "", PropertyId::Style, 1, 2, 255, 2, 1,
                 "TytlMainFontKazari", "2"},
        KeptCase{"decoration_nothing_picked", "", PropertyId::Style, 0, 0, 255, 1, 0,
                 "FontKazari", ""},
        // A picked column's draw type and position go into its column list.
        KeptCase{"draw_type_one_detail_column", "!\"DRAWCOLMTYP\",0,3", PropertyId::DispType, 2,
                 3, 1, 2, 1, "DRAWCOLMTYP", "0,3,1,2"},
        KeptCase{"draw_type_column_entry_replaced", "!\"DRAWCOLMTYP\",0,3,1,6",
                 PropertyId::DispType, 2, 3, 1, 2, 1, "DRAWCOLMTYP", "0,3,1,2"},
        KeptCase{"position_one_title_column", "", PropertyId::VAlign, 2, 2, 0, 1, 1,
                 "TYTLCOLMVPOS", "0,1"},
        KeptCase{"position_column_unchanged", "!\"COLMVPOS\",2,1", PropertyId::VAlign, 2, 3, 2,
                 1, 0, "COLMVPOS", "2,1"},
        // The colour request: the type and the pick choose the colour or the
        // column list; no colour removes a column's fill and title text entries
        // and stays as a detail text entry.
        KeptCase{"lines_nothing_picked_the_table", "", PropertyId::Color, 0, 0, 255, 0, 1, "Color",
                 "F123456", 1, 0x123456},
        KeptCase{"lines_of_the_whole_detail", "", PropertyId::Color, 1, 3, 255, 0, 1, "Color",
                 "Vff,Hff", 1, 0xff},
        KeptCase{"lines_of_the_title_none", "", PropertyId::Color, 1, 2, 255, 0, 0, "Color", "", 1,
                 0xff},
        KeptCase{"fill_of_the_whole_title", "", PropertyId::Color, 1, 2, 255, 0, 1, "Color",
                 "Yff00", 2, 0xff00},
        KeptCase{"text_of_the_whole_title", "", PropertyId::Color, 1, 2, 255, 0, 1, "Color", "Tff",
                 5, 0xff},
        KeptCase{"fill_of_the_whole_detail", "", PropertyId::Color, 1, 3, 255, 0, 1, "Color",
                 "Pff", 2, 0xff},
        KeptCase{"text_nothing_picked_the_detail", "", PropertyId::Color, 0, 0, 255, 0, 1, "Color",
                 "Cff", 5, 0xff},
        KeptCase{"fill_of_a_detail_column", "!\"VerPsColor\",0,ff", PropertyId::Color, 2, 3, 1, 0,
                 1, "VerPsColor", "0,ff,1,cc", 2, 0xcc},
        KeptCase{"no_fill_removes_the_column", "!\"VerPsColor\",0,ff,1,cc", PropertyId::Color, 2,
                 3, 1, 0, 1, "VerPsColor", "0,ff", 2, kNoColor},
        KeptCase{"no_text_colour_stays_on_a_detail_column", "!\"VerTxColor\",1,cc",
                 PropertyId::Color, 2, 3, 1, 0, 1, "VerTxColor", "1,ffffffff", 5, kNoColor},
        KeptCase{"no_text_colour_removes_a_title_column", "!\"TytlClmTxColor\",0,cc",
                 PropertyId::Color, 2, 2, 0, 0, 1, "TytlClmTxColor", "", 5, kNoColor},
        KeptCase{"fill_of_a_title_column", "", PropertyId::Color, 2, 2, 2, 0, 1, "TytlClmPsColor",
                 "2,ee", 2, 0xee},
        KeptCase{"another_type_nothing", "", PropertyId::Color, 1, 3, 255, 0, 0, "Color", "", 3,
                 0xff}),
    [](const auto &info) { return std::string(info.param.name); });

// The row count before and after, the heights the table starts with and the two that must result.
// A height of -1 means that none is set.
struct TitleRowsCase {
    const char *name;
    int from, to;
    int height;             // "TytlHi"
    int first, second;      // "Tytl_1_Hi"
    int wantHeight, wantSecond;
};

class CrossTitleRowRequest : public ::testing::TestWithParam<TitleRowsCase> {};

// Changing the row count has to adjust the height of the title band and the second row's height
// along with it, and undo has to bring back all three.
TEST_P(CrossTitleRowRequest, TheTitleBandFollowsAndIsUndone)
{
    const TitleRowsCase &c = GetParam();
    UndoHistory history;
    auto t = shownTable({}, history);
    t->s.TitleRows = c.from;
    t->s.TytlHi = c.height;
    t->s.Tytl_1_Hi = {c.first, c.second};
    // The whole settings are copied because the checks after the undo compare fields directly, not
    // the block text.
    const CrossSettings before = t->s;
    history.OpenStep();
    PROPVALUE request;
    request.id = int(PropertyId::CrossTitleRows);
    request.value = c.to;
    EXPECT_EQ(SetCrossProperty(*t, request), 1);
    EXPECT_EQ(t->s.TitleRows, c.to);
    EXPECT_EQ(t->s.TytlHi, c.wantHeight);
    EXPECT_EQ(t->s.Tytl_1_Hi[1], c.wantSecond);
    // Sent while the first change is in force, so the count already matches and the request has to
    // report no change.
    EXPECT_EQ(SetCrossProperty(*t, request), 0) << "the same count again";
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(t->s.TitleRows, before.TitleRows);
    EXPECT_EQ(t->s.TytlHi, before.TytlHi);
    EXPECT_EQ(t->s.Tytl_1_Hi, before.Tytl_1_Hi);
}

// Added rows deepen the band: from 65, two rows of 13 give 91, and from 80 one row of 16 gives 96
// while the set second height of 20 stays. Fewer rows leave the sum of the remaining heights: 40
// for one row, 40 + 30 = 70 for two. With no first height set, the band keeps its 91. Going down
// to one row clears the second height to -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTitleRowRequest,
    ::testing::Values(TitleRowsCase{"one_to_three", 1, 3, 65, -1, -1, 91, 13},
                      TitleRowsCase{"two_to_three", 2, 3, 80, 40, 20, 96, 20},
                      TitleRowsCase{"three_to_one", 3, 1, 91, 40, 13, 40, -1},
                      TitleRowsCase{"three_to_one_without_a_first_height", 3, 1, 91, -1, 13, 91,
                                    -1},
                      TitleRowsCase{"three_to_two", 3, 2, 120, 40, 30, 70, 30}),
    [](const auto &info) { return std::string(info.param.name); });

// The request hands over a font object, and the table has to store that font's number in the
// form's font table. Both picks are made in one step and undone together.
TEST(CrossKeptFont, APickedPartTakesTheFontByItsNumber)
{
    FormDocument doc;
    int bold = -1;
    // Three fonts of different heights are added and only the last is bold, so after the loop the
    // variable holds the number of the bold one.
    for (int i = 0; i < 3; ++i) {
        auto *font = new CFont;
        font->CreateFont(30 + i, 0, 0, 0, i == 2 ? 700 : 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                         0, 0, QStringLiteral("ＭＳ 明朝"));
        bold = doc.AppendFont(font, 0);
    }
    UndoHistory history;
    auto t = shownTable({}, history);
    t->Form = &doc;
    const QString before = CrossBlockText(t->s);
    PROPVALUE request;
    request.id = int(PropertyId::Font);
    // The number is used as an index on the next line, where -1 turned into size_t would lie far
    // outside the table.
    ASSERT_GE(bold, 0);
    request.font = doc.m_fontTable[size_t(bold)].get();
    // Nothing picked: nothing to take the font.
    EXPECT_EQ(SetCrossProperty(*t, request), 0);
    // Opened only after the request that found nothing picked, so the step holds just the two
    // requests that take effect.
    history.OpenStep();
    // One detail column: its entry in the detail font list, its decoration bold.
    t->m_nLinkKind = 2;
    t->m_nLinkRelation = 3;
    t->m_nLinkColumn = 1;
    EXPECT_EQ(SetCrossProperty(*t, request), 1);
    EXPECT_EQ(keptText(*t, "MeiFont"), QStringLiteral("1,%1").arg(bold));
    // The decoration list has a byte for each of the three columns, and only the picked column 1
    // gets the bold bit.
    EXPECT_EQ(keptText(*t, "FontKazari"), QStringLiteral("0,1,0"));
    // The whole title area: the title font.
    t->m_nLinkKind = 1;
    // The column is still 1 from the pick before, yet kind 1 addresses the whole area, so the
    // title font changes and not a column entry.
    t->m_nLinkRelation = 2;
    EXPECT_EQ(SetCrossProperty(*t, request), 1);
    EXPECT_EQ(t->s.font[0], bold);
    EXPECT_EQ(t->m_nLinkKind, 0) << "the pick is cleared";
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

// The form writes decoration bytes against its own fonts: bytes that only
// repeat the bold table font are no line; a plain column among them is, and
// missing bytes are written as the font's own.
TEST(CrossKeptFont, DecorationsAreWrittenAgainstTheFormsFonts)
{
    FormDocument doc;
    // The order matters: the plain font becomes number 0 and the bold one number 1, the numbers
    // the font line below refers to.
    for (int weight : {400, 700}) {
        auto *font = new CFont;
        font->CreateFont(30, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                         QStringLiteral("ＭＳ 明朝"));
        doc.AppendFont(font, 0);
    }
    UndoHistory history;
    auto t = shownTable({QStringLiteral("!\"font\",0,1,-1")}, history);
    const CrossFontStyles fonts = CrossFontStylesOf(t->s, &doc);
    EXPECT_EQ(fonts.title, 0);
    EXPECT_EQ(fonts.body, 1);
    // The body font is bold, so its own byte is 1; three columns of 1 add nothing to it and no
    // line is written.
    t->s.FontKazari = {1, 1, 1};
    EXPECT_EQ(CrossKeyText(t->s, u"FontKazari", fonts), QString());
    // Column 0 differs from the bold font, so the line is needed. The two missing bytes are filled
    // with the font's own 1, which gives 0,1,1.
    t->s.FontKazari = {0};
    EXPECT_EQ(CrossKeyText(t->s, u"FontKazari", fonts), QStringLiteral("!\"FontKazari\",0,1,1\n"));
    EXPECT_EQ(CrossFontStylesOf(t->s, nullptr).body, 0) << "no form: plain";
}

} // namespace

namespace {

struct EdgeCase {
    const char *name;
    int shownColumn;     // the handle's column among those the canvas shows
    int cells;           // how far the handle moves, in character cells
    int changed;
};

class CrossColumnEdge : public ::testing::TestWithParam<EdgeCase> {};

// Drags a column's edge handle by whole character cells and lets the table turn the new place into
// a width. The width changes by exactly that many cells or, when refused, not at all.
TEST_P(CrossColumnEdge, ADraggedHandleSetsTheColumnWidth)
{
    const EdgeCase &c = GetParam();
    UndoHistory history;
    auto t = crosstest::canvasTable(history);
    const std::vector<int> shown = t->CanvasColumns();
    // The size is cast to int so that a shown column of -1 is compared as a signed number.
    ASSERT_GT(int(shown.size()), c.shownColumn);
    // The edge handles are numbered from 13 in the order of the shown columns. A shown column of
    // -1 picks the last one, whatever their number.
    const int handle = 13 + (c.shownColumn < 0 ? int(shown.size()) - 1 : c.shownColumn);
    const POINT at = t->HandlePoint(handle);
    ASSERT_NE(at.x, kHiddenHandleX);
    const int column = shown[size_t(handle - 13)];
    // Widths are kept by slot, and a repeated column folds onto the slot it shares, so the column
    // number itself must not index the width list.
    const int slot = t->FoldColumn(column);
    const CrossSettings before = t->s;
    history.OpenStep();
    // The move is a whole multiple of the cell width, so no rounding enters the expected width.
    t->DragHandle(handle, POINT{at.x + c.cells * t->CellWidth, at.y}, nullptr);
    // DragHandle only moves the handle; this call turns its place into the width and reports
    // whether it was taken.
    EXPECT_EQ(t->DragColumnEdge(handle), c.changed);
    if (c.changed) {
        EXPECT_EQ(t->s.len[size_t(slot)], before.len[size_t(slot)] + c.cells);
    } else {
        EXPECT_EQ(t->s.len, before.len);
    }
    while (t->m_undo.Count() > 0)
        t->UndoEdit(9);
    EXPECT_EQ(t->s.len, before.len);
}

// Column 1 may lose two cells but not five. With a minimum of two characters, its width in the
// canvas table therefore has to stay between four and six for both rows to hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossColumnEdge,
    ::testing::Values(EdgeCase{"a_fixed_column_widened", 0, 3, 1},
                      EdgeCase{"a_fixed_column_narrowed", 1, -2, 1},
                      EdgeCase{"below_two_characters_refused", 1, -5, 0},
                      EdgeCase{"a_repeated_column_sets_its_slot", -1, 2, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Each request records what it changes, a list as one whole-list record, a
// value as itself; nothing else of the table is saved.
struct RecordCase {
    const char *name;
    PropertyId id;
    int linkKind, relation, column;
    int value;
    int kind;  // the undo kind of the one record
};

class CrossDrawLineRecords : public ::testing::TestWithParam<RecordCase> {};

// Sends one request and looks at the history itself: exactly one record, of the expected kind and
// belonging to this table, and a single undo of that kind restores the block text.
TEST_P(CrossDrawLineRecords, OneRecordOfItsKindAndBackInOneStep)
{
    const RecordCase &c = GetParam();
    UndoHistory history;
    auto t = shownTable({QStringLiteral("!\"DRAWCOLMTYP\",0,3"),
                         QStringLiteral("!\"round\",30,AC")},
                        history);
    t->m_nLinkKind = c.linkKind;
    t->m_nLinkRelation = c.relation;
    t->m_nLinkColumn = c.column;
    const QString before = CrossBlockText(t->s);
    // The step object lives until the test returns, so the undo below runs while it is still in
    // scope.
    UndoStep step(history);
    PROPVALUE request;
    request.id = int(c.id);
    request.value = c.value;
    ASSERT_EQ(SetCrossProperty(*t, request), 1);
    // A hard stop, because the next checks read the last entry and an empty list has none.
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries.back().kind, c.kind);
    EXPECT_EQ(history.entries.back().object, t.get());
    t->UndoEdit(history.entries.back().kind);
    EXPECT_EQ(t->m_undo.Count(), 0);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

// The kind follows where the value is kept, not the property: Style on a detail column edits a
// list and records 14, while Style on the whole title edits a single value and records 9. Size and
// flags of the corner share kind 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossDrawLineRecords,
    ::testing::Values(
        RecordCase{"column_draw_type_is_a_list", PropertyId::DispType, 2, 3, 1, 2, 14},
        RecordCase{"column_decoration_is_a_list", PropertyId::Style, 2, 3, 1, 2, 14},
        RecordCase{"merge_column_is_a_list", PropertyId::MergeStart2, 0, 0, 255, 3, 14},
        RecordCase{"corner_size_is_the_rounding", PropertyId::CornerSize, 0, 0, 255, 40, 5},
        RecordCase{"corner_flags_are_the_rounding", PropertyId::CornerFlags, 0, 0, 255, 1, 5},
        RecordCase{"shading_is_a_value", PropertyId::Pattern, 1, 3, 255, 7, 9},
        RecordCase{"main_title_decoration_is_a_value", PropertyId::Style, 1, 2, 255, 1, 9}),
    [](const auto &info) { return std::string(info.param.name); });

// Lines read from a form stay as written, whatever their spelling, until
// their value changes; the drawing reads the fields.
TEST(CrossDrawLines, LinesAsReadStayUntilTheirValueChanges)
{
    const QStringList odd{QStringLiteral("!\"round\",80,ABCDEFGHZ"),
                          QStringLiteral("!\"MojiTate\",2,11,1,1,0,-10"),
                          QStringLiteral("!\"NGyoCnt\",2,,"),
                          QStringLiteral("!\"tytlFontKazari\",!,2,4,8")};
    UndoHistory history;
    auto t = shownTable(odd, history);
    const QString before = CrossBlockText(t->s);
    // The line break is part of the search, so a line written back with anything added at its end
    // would not match.
    for (const QString &line : odd)
        EXPECT_TRUE(before.contains(line + u'\n')) << line.toStdString();
    const CrossStyle style = CrossStyleOf(t->s);
    EXPECT_EQ(style.round, 80);
    // The letters A to H set the eight bits of 0xFF; the Z after them adds nothing.
    EXPECT_EQ(style.roundFlags, 0xFF);
    ASSERT_EQ(style.vertical.size(), 2u) << "multiples of 10 draw upright";
    // The values are pairs of column and angle: column 2 with 11, column 1 with 1 and column 0
    // with -10. The last pair is dropped, which leaves column 1 as the second entry.
    EXPECT_EQ(style.vertical[1].column, 1);
    EXPECT_EQ(style.everyN, 2);
    // The line gives the count 2 and leaves its next value empty, which reads as 255.
    EXPECT_EQ(style.everyNWidth, 255);
    // The exclamation mark in the first place is no number and reads as 0, without shifting the
    // values after it.
    EXPECT_EQ(style.titleStyles[0], 0);
    EXPECT_EQ(style.titleStyles[3], 8);

    UndoStep step(history);
    PROPVALUE request;
    request.id = int(PropertyId::CornerSize);
    request.value = 60;
    ASSERT_EQ(SetCrossProperty(*t, request), 1);
    const QString changed = CrossBlockText(t->s);
    // Once its value changes the line is written anew from the fields, so the Z is gone although
    // the request touched only the size.
    EXPECT_TRUE(changed.contains(QStringLiteral("!\"round\",60,ABCDEFGH\n")));
    EXPECT_EQ(CrossStyleOf(t->s).round, 60);
    EXPECT_TRUE(changed.contains(odd[1] + u'\n')) << "the other lines stay as read";
    while (t->m_undo.Count() > 0)
        t->UndoEdit(5);
    // The undo has to bring back the line as it was read, with its Z, and not one written from the
    // restored fields.
    EXPECT_EQ(CrossBlockText(t->s), before);
}

} // namespace
