// The tables of one output page and the cells of the detail rows: hidden
// columns, erased slots, grouped display of equal values, padding, the
// carry-forward texts, barcode and image boxes, digit marks and shapes.

#include "tabletesting.h"

#include "engine/table/tabledraw.h"
#include "engine/table/tablerowdraw.h"
#include "tests/engine/drawers/drawertesting.h"

using namespace tabletest;

namespace {

// A table whose stored rows are given directly, on one page.
BuiltTable tableWithRows(const QStringList &extraLines, const std::vector<std::vector<QString>> &rows)
{
    // Later expectations rest on these widths: a column spans one character more than its width,
    // so 4, 6 and 8 span 5, 7 and 9.
    QStringList lines = {
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"len\",4,6,8"),
        QStringLiteral("!\"appos\",0,2,1"),
    };
    // The extra lines come after the column count, widths and alignments, so they can refer to
    // columns that are already defined.
    lines << extraLines;
    BuiltTable built = tableFromLines(lines);
    storeRowsOnOnePage(*built.table, rows);
    return built;
}

struct MergeCase {
    int row;
    int column;
    const char16_t *text;
    // When true, the text is expected to be empty and the box is not checked, so rowsCovered is
    // given as 0.
    bool duplicate;
    int rowsCovered;  // rows the cell's box reaches over
};

// The parameter is the whole list of cells, not one cell, so that a single table answers all the
// calls in their drawing order.
class EqualValueMerging : public ::testing::TestWithParam<std::vector<MergeCase>> {};

TEST_P(EqualValueMerging, SuppressesRepeatsAndStretchesTheFirst)
{
    BuiltTable built = tableWithRows({QStringLiteral("!\"Marg\",0,1,0")},
                                     {{"A", "x"}, {"A", "x"}, {"A", "y"}, {"B", "y"}});
    CTblPrtObj &t = *built.table;
    // Rows are asked in drawing order: top to bottom, left to right.
    for (const MergeCase &c : GetParam()) {
        // Each cell needs a new box, since GetCellText may stretch its bottom. Heights run
        // downwards as negative numbers: one row is -60, three merged rows are -180.
        RECT box{0, 0, 100, -60};
        bool duplicate = false;
        const QString text = t.GetCellText(duplicate, box, c.row, c.row, c.column, 1, true);
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.row << "," << c.column;
        EXPECT_EQ(duplicate, c.duplicate) << c.row << "," << c.column;
        if (!c.duplicate) {
            EXPECT_EQ(box.bottom, -60 * c.rowsCovered) << c.row << "," << c.column;
        }
    }
}

// Column 0 holds A, A, A, B, so the first A reaches over 3 rows and the next two come back empty.
// Column 1 holds x, x, y, y: x covers 2 rows, but the y of row 2 covers only its own, because the
// change from A to B in row 3 ends the group.
INSTANTIATE_TEST_SUITE_P(
    Tables, EqualValueMerging,
    ::testing::Values(std::vector<MergeCase>{{0, 0, u"A", false, 3},
                                             {0, 1, u"x", false, 2},
                                             {1, 0, u"", true, 0},
                                             {1, 1, u"", true, 0},
                                             {2, 0, u"", true, 0},
                                             {2, 1, u"y", false, 1},
                                             {3, 0, u"B", false, 1},
                                             // column 0 differs: column 1 is kept
                                             {3, 1, u"y", false, 1}}));

// Row 1 repeats the "A" of row 0 and would come back empty if it were merged. Here it keeps its
// text and a box one row high.
TEST(EqualValueMerging, FixedModeAndPageZeroKeepEveryCell)
{
    for (const char *marg : {"!\"Marg\",0,1,1", "!\"Marg\",0,1,0"}) {
        BuiltTable built = tableWithRows({QString::fromLatin1(marg)}, {{"A", "x"}, {"A", "x"}});
        // Each line is tried with just one of the two reasons not to merge: the line ending in 1
        // sets the fixed mode and is asked on page 1, the line ending in 0 allows merging but is
        // asked on page 0.
        const int page = QByteArray(marg).endsWith('1') ? 1 : 0;
        RECT box{0, 0, 100, -60};
        bool duplicate = false;
        EXPECT_EQ(built.table->GetCellText(duplicate, box, 1, 1, 0, page, true), u"A");
        EXPECT_FALSE(duplicate);
        EXPECT_EQ(box.bottom, -60);
    }
}

// Taken as a range, "0,1" would cover column 0 and blank the second "A". A start of 0 switches the
// range off instead, so the repeat keeps its text.
TEST(EqualValueMerging, SecondRangeStartingAtColumnZeroIsInactive)
{
    BuiltTable built = tableWithRows({QStringLiteral("!\"SinglMarg\",0,1")}, {{"A"}, {"A"}});
    RECT box{0, 0, 100, -60};
    bool duplicate = false;
    EXPECT_EQ(built.table->GetCellText(duplicate, box, 1, 1, 0, 1, true), u"A");
    EXPECT_FALSE(duplicate);
}

// Unlike the "Marg" range, this one merges column 1 by its own values: x covers rows 0 and 1, down
// to -120, although column 0 changes from A to B between them.
TEST(EqualValueMerging, SecondRangeSuppressesItsRepeats)
{
    BuiltTable built =
        tableWithRows({QStringLiteral("!\"SinglMarg\",1,2")}, {{"A", "x"}, {"B", "x"}, {"B", "z"}});
    CTblPrtObj &t = *built.table;
    RECT box{0, 0, 100, -60};
    bool duplicate = false;
    EXPECT_EQ(t.GetCellText(duplicate, box, 0, 0, 1, 1, true), u"x");
    EXPECT_EQ(box.bottom, -120);
    // The call before stretched the box, so it is set back to one row for the next cell.
    box = {0, 0, 100, -60};
    EXPECT_EQ(t.GetCellText(duplicate, box, 1, 1, 1, 1, true), u"");
    EXPECT_TRUE(duplicate);
    // Outside the range nothing is merged.
    EXPECT_EQ(t.GetCellText(duplicate, box, 2, 2, 0, 1, true), u"B");
    // The flag was still true from the cell before, so this also shows that GetCellText writes
    // false for a cell it keeps and does not only set true.
    EXPECT_FALSE(duplicate);
}

struct PadCase {
    int align;
    bool image;
    const char16_t *expected;
};

class AddSpacePadding : public ::testing::TestWithParam<PadCase> {};

// Three blanks are added after the text for alignment 0 and before it for alignment 2; alignment 1
// gets none. A column of control kind 4 holds an image, and its data stays as it is even with
// alignment 2.
TEST_P(AddSpacePadding, PadsOnTheSideAwayFromTheAlignment)
{
    const PadCase &c = GetParam();
    QStringList lines = {QStringLiteral("!\"colmCnt\",1"), QStringLiteral("!\"len\",10"),
                         QStringLiteral("!\"appos\",%1").arg(c.align),
                         QStringLiteral("!\"AddSpace\",3")};
    if (c.image)
        lines << QStringLiteral("!\"CNTROL\",0,4,0,\"\"");
    BuiltTable built = tableFromLines(lines);
    built.table->BuildColumnFlags();
    EXPECT_EQ(built.table->ApplyAddSpace(0, QStringLiteral("ab")), QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Tables, AddSpacePadding,
                         ::testing::Values(PadCase{0, false, u"ab   "}, PadCase{2, false, u"   ab"},
                                           PadCase{1, false, u"ab"}, PadCase{2, true, u"ab"}));

struct HiddenCase {
    std::vector<int> hidden;   // detail columns hidden
    std::vector<int> title;    // title widths
    std::vector<int> expected; // widths on the page
};

class HiddenColumnWidths : public ::testing::TestWithParam<HiddenCase> {};

// A title column loses the spans of the hidden detail columns under it. The title of width 11 lies
// over spans 5 and 7: hiding column 1 takes 7 and leaves 4, hiding both takes 12 and leaves -1. A
// width of -1 thus means a span of 0, a title column that is gone along with its separator.
TEST_P(HiddenColumnWidths, TitleColumnsLoseWhatTheHiddenColumnsTook)
{
    const HiddenCase &c = GetParam();
    BuiltTable built = tableWithRows({}, {{"a"}});
    CTblPrtObj &t = *built.table;
    // The flags are set by hand here; CalcTableWidth sets them when a page is measured.
    for (int column : c.hidden)
        t.m_pageHidden[size_t(column)] = 1;
    TBLSETTING::Cols<int> source{};
    for (size_t i = 0; i < c.title.size(); ++i)
        source[i] = c.title[i];
    TBLSETTING::Cols<int> out{};
    t.MapHiddenColumnWidths(int(c.title.size()), out, source);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(out[i], c.expected[i]) << i;
    // Shown hidden columns keep every width.
    t.m_bShowHidden = 1;
    // The same array is filled again, so the narrowed widths of the first call must be
    // overwritten, not kept.
    t.MapHiddenColumnWidths(int(c.title.size()), out, source);
    for (size_t i = 0; i < c.title.size(); ++i)
        EXPECT_EQ(out[i], c.title[i]) << i;
}

// Detail widths 4, 6, 8 (spans 5, 7, 9).
INSTANTIATE_TEST_SUITE_P(
    Tables, HiddenColumnWidths,
    ::testing::Values(HiddenCase{{1}, {4, 6, 8}, {4, -1, 8}},
                      // a title over columns 0 and 1: hiding 1 leaves column 0's width
                      HiddenCase{{1}, {11, 8}, {4, 8}},
                      HiddenCase{{0, 1}, {11, 8}, {-1, 8}},
                      // a hidden run starting inside the last title column narrows it
                      HiddenCase{{2}, {4, 15}, {4, 6}},
                      HiddenCase{{1, 2}, {4, 15}, {4, -1}}));

// The records do not add up: the last one that starts no later than the group's end decides alone.
// Page 1 ends at row 1, so only the record from row 0 counts and column 1 is hidden. Page 2 ends
// at row 3, so the record from row 2 replaces it: column 2 is hidden and column 1 is back.
TEST(PageTables, HiddenColumnsComeFromTheLastRecordBeforeTheGroupEnds)
{
    BuiltTable built = tableWithRows({}, {{"a"}, {"b"}, {"c"}, {"d"}});
    CTblPrtObj &t = *built.table;
    t.m_pages = {{0, 2, 0, 1, 1}, {2, 2, 0, 2, 1}};
    HIDECOLM first;
    first.nFirstRow = 0;
    first.flags[1] = 1;
    HIDECOLM later;
    later.nFirstRow = 2;  // made after the first group's last row
    later.flags[2] = 1;
    t.m_hiddenCells = {first, later};
    const int width1 = t.CalcTableWidth(1, 0);
    EXPECT_EQ(t.m_pageHidden[1], 1);
    EXPECT_EQ(t.m_pageHidden[2], 0);
    // 20 is the character pitch, multiplied by the spans of the shown columns: 5 and 9, which
    // gives 280.
    EXPECT_EQ(width1, 20 * (5 + 9));
    EXPECT_EQ(t.CalcTableWidth(2, 0), 20 * (5 + 7));
    EXPECT_EQ(t.m_pageHidden[2], 1);
    // With 1 as the second argument the hidden columns count too, so the width is that of all
    // three, 420.
    EXPECT_EQ(t.CalcTableWidth(2, 1), 20 * (5 + 7 + 9));
    t.m_nCharPitch = 0;
    EXPECT_EQ(t.CalcTableWidth(1, 0), 0);
    // A pitch of 0 makes the call return 0 but leaves m_nTableWidth at the 420 of the call before
    // it.
    EXPECT_EQ(t.m_nTableWidth, 20 * (5 + 7 + 9));
}

// Pages are counted from 1, rows and slots from 0. Row 5 is the second row of page 3, which starts
// at row 4, so it marks slot 1 there and nothing on pages 1 and 2.
TEST(PageTables, ErasedRowsMarkOnlyTheirPagesSlots)
{
    BuiltTable built = tableWithRows({}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}});
    CTblPrtObj &t = *built.table;
    t.m_pages = {{0, 2, 0, 1, 0}, {2, 2, 0, 1, 0}, {4, 2, 0, 1, 1}};
    t.m_erasedVertLineRows = {5};
    for (int page = 1; page <= 3; ++page) {
        t.LoadPageErasedRows(page);
        EXPECT_EQ(t.m_bAnyErased, page == 3) << page;
        EXPECT_EQ(t.SlotErased(1), page == 3) << page;
        EXPECT_FALSE(t.SlotErased(0));
        EXPECT_FALSE(t.SlotErased(100000));  // slots past the array read as kept
    }
}

struct CarryCase {
    const char *caption;
    // The row from which the search for a total goes upwards; -1 means that no row lies before the
    // page, and the total is then "0".
    int previousRow;
    int column;
    int page;
    int restart;
    const char16_t *expected;
};

class CarryForward : public ::testing::TestWithParam<CarryCase> {};

// Only column 2, of control kind 10, carries a running total; column 0 shows the caption and
// column 1 stays empty. The ideographic space at the front of row 2's "300" marks it as a total
// cell.
TEST_P(CarryForward, CaptionAndRunningTotals)
{
    const CarryCase &c = GetParam();
    BuiltTable built = tableWithRows(
        {QStringLiteral("!\"Kurikosi\",1,0,\"%1\"").arg(QString::fromUtf8(c.caption)),
         QStringLiteral("!\"CNTROL\",2,10,0,\"\"")},
        {{"a", "1", "100"}, {"b", "2", "300"}, {"x", "", QString(QChar(0x3000)) + "300"},
         {"c", "", ""}});
    EXPECT_EQ(built.table->GetCarryForwardText(c.previousRow, c.column, c.page, c.restart),
              QString::fromUtf16(c.expected));
}

// From row 3, column 2 passes the empty cell and the marked total of row 2 and finds the "300" of
// row 1. A restart of 1 gives "0" whatever the rows hold. A caption in two parts uses the first on
// page 1 and the second on later pages; an empty one falls back to a built-in word.
INSTANTIATE_TEST_SUITE_P(
    Tables, CarryForward,
    ::testing::Values(CarryCase{"", 3, 0, 2, 0, u"繰越"},
                      CarryCase{"前頁より,前頁から", 3, 0, 1, 0, u"前頁より"},
                      CarryCase{"前頁より,前頁から", 3, 0, 2, 0, u"前頁から"},
                      // passes over empty cells and total cells
                      CarryCase{"", 3, 2, 2, 0, u"300"},
                      CarryCase{"", 0, 2, 2, 0, u"100"},
                      CarryCase{"", 3, 2, 2, 1, u"0"},
                      CarryCase{"", -1, 2, 1, 0, u"0"},
                      CarryCase{"", 3, 1, 2, 0, u""}));

// The last argument chooses what happens to short data: true fills it with blanks up to the
// length, false leaves it short. Data that is too long is cut even with false.
TEST(CellObjects, BarcodeDataIsCutOrPaddedToItsLength)
{
    EXPECT_EQ(TableBarcodeData(QStringLiteral("12345678901234567890"), 13, false),
              QStringLiteral("1234567890123"));
    EXPECT_EQ(TableBarcodeData(QStringLiteral("1234567890"), 13, true),
              QStringLiteral("1234567890   "));
    EXPECT_EQ(TableBarcodeData(QStringLiteral("1234567890"), 13, false),
              QStringLiteral("1234567890"));
    // A length above 100 counts as 100.
    EXPECT_EQ(TableBarcodeData(QString(150, u'1'), 200, false).size(), 100);
}

TEST(CellObjects, QrCodeInATallCellKeepsThreeQuartersOfItsHeight)
{
    const RECT cell{0, 0, 400, -200};
    RECT object = TableObjectBox(cell, 200);
    EXPECT_EQ(object.bottom, -200);
    const BarcodePlace qr = TableBarcodePlace(object, false, QStringLiteral("QR-Model2"));
    // 200 shrinks to 184 by the 8-unit insets, then to 138, 23 lower.
    EXPECT_EQ(qr.h, -138);
    EXPECT_EQ(qr.y, -8 - 23);
    EXPECT_EQ(qr.x, 42);
    // The inset of 42 applies on both sides: 42 + 316 + 42 makes the cell's 400.
    EXPECT_EQ(qr.w, 400 - 84);
    const BarcodePlace bars = TableBarcodePlace(object, false, QStringLiteral("CODE128B"));
    EXPECT_EQ(bars.h, -184);
    const BarcodePlace offset = TableBarcodePlace(object, true, QStringLiteral("QR-Model2"));
    // With the second argument true the object's box is used whole, without insets or the
    // three-quarter height.
    EXPECT_EQ(offset.h, -200);
    EXPECT_EQ(offset.x, 0);
}

// A box merged over three rows is cut to one line of 60, while a box of a single line comes back
// unchanged.
TEST(CellObjects, ObjectsOfMergedCellsSitInTheTopLine)
{
    const RECT merged{0, 0, 100, -180};
    EXPECT_EQ(TableObjectBox(merged, 60).bottom, -60);
    const RECT single{0, 0, 100, -60};
    EXPECT_EQ(TableObjectBox(single, 60).bottom, -60);
}

// The result tells whether the cell has been dealt with as an object: 1 when something was drawn,
// 0 when its content is still to be treated as text.
TEST(CellObjects, ShapeTextsAreDrawnFromTheDataAndFromMacros)
{
    BuiltTable built = tableWithRows({QStringLiteral("!\"CNTROL\",1,5,0,\"\"")}, {{"a"}});
    CTblPrtObj &t = *built.table;
    TestHost host;
    const RECT box{0, 0, 200, -60};
    const QString shape = QStringLiteral("@Line:0,0,100,50,0,1,000000");
    // From the cell's top-left corner, half a pitch (20) left of the text:
    // 100 right and 50 down, and half a pitch more.
    for (bool fromMacro : {false, true}) {
        // A new page for each round keeps the first round's line out of the second round's list of
        // calls.
        RecordedPage page;
        EXPECT_EQ(DrawTableCellObject(t, 0, &page.dc, host, box, 60, 20, shape, false, fromMacro),
                  1);
        EXPECT_EQ(page.calls(QStringLiteral("Polyline(")),
                  QStringList{QStringLiteral("Polyline([(-10,0) (110,-50)])")});
    }
    // A text that names no shape is a text.
    RecordedPage page;
    EXPECT_EQ(DrawTableCellObject(t, 0, &page.dc, host, box, 60, 20, QStringLiteral("@home"),
                                  false, false),
              0);
    EXPECT_TRUE(page.drawing().isEmpty());
    // An empty cell of a diagonal column gets its line; a filled one does not.
    page.rec.clear();
    EXPECT_EQ(DrawTableCellObject(t, 1, &page.dc, host, box, 60, 20, QString(), false, false), 1);
    EXPECT_FALSE(page.calls(QStringLiteral("LineTo")).isEmpty());
    // Only the result is checked here, as the page still holds the line drawn for the empty cell.
    EXPECT_EQ(DrawTableCellObject(t, 1, &page.dc, host, box, 60, 20, QStringLiteral("9"), false,
                                  false),
              0);
}

// Distances are measured from the right edge. Two decimals of 20 put the solid mark at 40, and
// each dotted one lies 3 digits, or 60, further: 100, 160, 220. The next would be at 280, outside
// the column's 240, so the list ends there.
TEST(DigitMarks, SolidAtTheDecimalsThenDottedEveryThreeDigits)
{
    // A 12-character column of pitch 20 with a digit pitch of 20: two
    // decimals, no offset.
    const std::vector<DigitMark> marks = TableDigitMarks(240.0, 0.0, 20.0, 2, 0);
    std::vector<std::pair<int, bool>> got;
    for (const DigitMark &m : marks)
        got.emplace_back(int(240 - m.x), m.solid);
    const std::vector<std::pair<int, bool>> expected = {
        {40, true}, {100, false}, {160, false}, {220, false}};
    // Positions are 2, 5, 8 and 11 digits from the right edge (x = c - 0.5 truncated).
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // The marks lie at fractions of a unit and are truncated to int, hence the tolerance of 1.
        EXPECT_NEAR(got[i].first, expected[i].first, 1) << i;
        EXPECT_EQ(got[i].second, expected[i].second) << i;
    }
    // A digit pitch of 0 gives no marks, since steps of 0 would never reach the column's edge.
    EXPECT_TRUE(TableDigitMarks(240.0, 0.0, 0.0, 2, 0).empty());
}

} // namespace
