// Cell evaluation of grids: groups by layout, the row limits, load-time
// macros, formats, blanks, sums, the references that read a grid, packing
// of empty rows, the fitting of the pitch and the sample rows.

#include "engine/grid/design/gridsample.h"
#include "engine/grid/gridkind.h"
#include "tests/engine/grid/gridtesting.h"

#include <gtest/gtest.h>

using gridtest::plainGrid;

namespace {

// Turns UTF-16 literals into the field texts of one record, so that a row can be written as a
// plain list. An empty literal stands for a blank field and still takes its place in the row.
std::vector<QString> fields(std::initializer_list<const char16_t *> texts)
{
    std::vector<QString> out;
    for (const char16_t *t : texts)
        out.emplace_back(QString::fromUtf16(t));
    return out;
}

// Feeds rows of one record (record position `record`, from 0).
void feed(CGridObj &grid, int record, const std::vector<std::vector<QString>> &rows,
          int layout = 0, bool design = false)
{
    // One state serves all the rows of a call, and each call starts a fresh one. A second call
    // with the same record position therefore adds its rows to those already held, while a later
    // position in layout 0 replaces them.
    GridFeedState run;
    run.layout = layout;
    run.recordPosition = record;
    run.designDisplay = design;
    for (const auto &row : rows)
        grid.EvaluateCells(row, run, 0, 0, -1, nullptr);
}

// Both indexes count from 0 and go through at(), so a row or group that was not stored throws and
// fails the test instead of reading past the end. The reference points into the grid's own
// storage; take it again after feeding more rows.
const std::vector<QString> &cells(const CGridObj &grid, int row, int group = 0)
{
    return grid.DataGroups.at(size_t(group)).rows.at(size_t(row));
}

} // namespace

// The first row has its last filled field in column 3, so UsedColumns is 3 although field 2 is
// blank. The second row has six fields for four columns: the row is cut to four cells and
// UsedColumns stops at 4.
TEST(GridCells, RecordsStoreTheGridsColumnsAndRaiseTheUsedColumns)
{
    auto grid = plainGrid(4, 5);
    feed(*grid, 0, {fields({u"a", u"", u"c", u""})});
    ASSERT_EQ(grid->DataGroups.size(), 1u);
    EXPECT_EQ(cells(*grid, 0).size(), 4u);
    EXPECT_EQ(grid->UsedColumns, 3);
    feed(*grid, 0, {fields({u"1", u"2", u"3", u"4", u"5", u"6"})});
    EXPECT_EQ(cells(*grid, 1).size(), 4u) << "fields past the columns are not stored";
    EXPECT_EQ(grid->UsedColumns, 4);
}

TEST(GridCells, RowLimits)
{
    // Stored rows and summed rows have separate limits. The grid has Rows = 3 in each case, and
    // the sum is 1 + 2 + 3 = 6 even where 5 or 100 rows are kept.
    struct Case {
        const char *name;
        int rowExp;
        bool design;
        int fed;
        int stored;
        double sum;  // of column 1
    };
    const Case cases[] = {
        {"fixed rows keep the extra rows, summing the first three", 0, false, 5, 5, 6},
        {"rows that follow the data stop at Rows", 1, false, 5, 3, 6},
        {"the design display keeps them", 1, true, 5, 5, 6},
        {"a group holds at most 100 rows", 0, false, 101, 100, 6},
    };
    for (const Case &c : cases) {
        auto grid = plainGrid(2, 3);
        grid->d.RowExpFG = c.rowExp;
        std::vector<std::vector<QString>> rows;
        // Column 1 holds 1, 2, 3 and so on, so the sum tells how many rows were added: five rows
        // would give 15 and not 6.
        for (int i = 0; i < c.fed; ++i)
            rows.push_back({QString::number(i + 1), QString()});
        feed(*grid, 0, rows, 0, c.design);
        EXPECT_EQ(grid->DataGroups.at(0).rowCount(), c.stored) << c.name;
        EXPECT_EQ(grid->DataGroups.at(0).sums[0], c.sum) << c.name;
    }
}

// Controls name their column from 0 while a macro's [n] counts from 1, so the "/2" stored for
// column 1 reads [2]. With the record below, 10 / 2 gives 5, and the case macro finds 1 in [4] and
// answers 'one'.
TEST(GridCells, LoadTimeMacrosStartFromTheirCellAndSurviveErrors)
{
    auto grid = plainGrid(4, 5);
    grid->d.Cntrol = {
        {1, 8, 0, 0, 0, QStringLiteral("/2")},
        {2, 8, 0, 0, 0, QStringLiteral("round(1)")},
        {3, 8, 0, 0, 0, QStringLiteral("case 1: 'one' default: 'other'")},
    };
    // The per-column attributes are derived from the control list, so this call has to follow any
    // change of Cntrol and come before the rows are fed.
    grid->PrepareColumnAttributes();
    feed(*grid, 0, {fields({u"1", u"10", u"keep", u"1"})});
    const auto &row = cells(*grid, 0);
    EXPECT_EQ(row[1], QStringLiteral("5")) << "/2 on column 2 runs as [2]/2";
    EXPECT_EQ(row[2], QStringLiteral("keep")) << "a macro that throws leaves the cell";
    EXPECT_EQ(row[3], QStringLiteral("one")) << "case runs as switch [4]";
    EXPECT_EQ(grid->ColumnHasValue[1], 1);
}

TEST(GridCells, FormatsBlanksAndSums)
{
    auto grid = plainGrid(5, 5);
    grid->d.AddSpace = 2;
    // One alignment per column: the checks below show 0 as left, 1 as centred and 2 as right.
    // AddSpace puts its two blanks on the side the text is aligned to, and a centred cell gets
    // none.
    grid->d.appos = {0, 2, 1, 0, 2};
    // Column 3 carries two controls at once, the date format and the kind-5 mark, and both bear on
    // the same empty cell.
    grid->d.Cntrol = {
        {1, 1, 12, 0, 0, QStringLiteral("####.#")},
        {3, 2, 0, 0, 0, QStringLiteral("yyyy/mm/dd")},
        {3, 5, 0, 0, 0, QString()},
    };
    grid->PrepareColumnAttributes();
    feed(*grid, 0, {fields({u"abc", u"1234.56", u"abc", u"", u"x"})});
    const auto &row = cells(*grid, 0);
    EXPECT_EQ(row[0], QStringLiteral("  abc")) << "left-aligned: blanks in front";
    EXPECT_EQ(row[1].trimmed(), QStringLiteral("1234.6")) << "code 12: one place, half up";
    EXPECT_TRUE(row[1].endsWith(QStringLiteral("  "))) << "right-aligned: blanks after";
    EXPECT_EQ(row[2], QStringLiteral("abc")) << "centred: unchanged";
    EXPECT_EQ(row[3], QString()) << "an empty date cell with the empty mark stays empty";
    // The sum takes the rounded cell value 1234.6, not the 1234.56 that was fed, so a printed
    // total agrees with the printed cells.
    EXPECT_DOUBLE_EQ(grid->DataGroups[0].sums[1], 1234.6);
    // The column in G.sum(n) and the group argument both count from 1. Column 0, column 99 and
    // group 7 do not exist and give an empty text, not "0".
    EXPECT_EQ(grid->GetColumnSum(QStringLiteral("G.sum(2)"), 1), QStringLiteral("1234.6"));
    EXPECT_EQ(grid->GetColumnSum(QStringLiteral("G.sum(0)"), 1), QString());
    EXPECT_EQ(grid->GetColumnSum(QStringLiteral("G.sum(99)"), 1), QString());
    EXPECT_EQ(grid->GetColumnSum(QStringLiteral("G.sum(2)"), 7), QString()) << "no such group";
}

TEST(GridCells, GroupsByLayout)
{
    // The accumulating path: each record replaces the rows of the one before.
    auto normal = plainGrid(2, 5);
    feed(*normal, 0, {fields({u"a", u"1"})});
    feed(*normal, 1, {fields({u"b", u"2"}), fields({u"c", u"3"})});
    ASSERT_EQ(normal->DataGroups.size(), 1u);
    EXPECT_EQ(normal->DataGroups[0].rowCount(), 2);
    EXPECT_EQ(cells(*normal, 0)[0], QStringLiteral("b"));

    // A detail-band grid of a ladder form keeps one group per record.
    auto ladder = plainGrid(2, 5);
    // Band 2 together with layout 2 selects one group per record. The group's key is the record
    // position plus 1, so position 2 gets key 3, and GetCellText is given that key and not the
    // index in DataGroups.
    ladder->m_nBand = 2;
    for (int r = 0; r < 3; ++r)
        feed(*ladder, r, {fields({u"x", u"1"}), fields({u"y", u"2"})}, 2);
    ASSERT_EQ(ladder->DataGroups.size(), 3u);
    EXPECT_EQ(ladder->DataGroups[2].key, 3);
    EXPECT_EQ(ladder->DataGroups[2].rowCount(), 2);
    // The reference reads column:row, both from 1: G(1:2) is the first cell of the second row. A
    // third row and a third column are outside this group and give an empty text.
    EXPECT_EQ(ladder->GetCellText(QStringLiteral("G(1:2)"), 3), QStringLiteral("y"));
    EXPECT_EQ(ladder->GetCellText(QStringLiteral("G(1:3)"), 3), QString());
    EXPECT_EQ(ladder->GetCellText(QStringLiteral("G(3:1)"), 3), QString());

    // Fed from a sub-data file: every record goes to the one group of key 1.
    auto sub = plainGrid(2, 5);
    sub->m_nBand = 2;
    // A sub-data number overrides the split by record: the same band and layout now collect the
    // single rows of three records in one group.
    sub->d.AddCsvNo = 2;
    for (int r = 0; r < 3; ++r)
        feed(*sub, r, {fields({u"x", u"1"})}, 2);
    ASSERT_EQ(sub->DataGroups.size(), 1u);
    EXPECT_EQ(sub->DataGroups[0].key, 1);
    EXPECT_EQ(sub->DataGroups[0].rowCount(), 3);
}

// Columns 1 and 2 each compute from the other, so following the references without a stop would
// never end. The test fixes the value at which the chain is cut, and that a macro reading its own
// column gets the stored 8, which makes 8 / 2 = 4.
TEST(GridCells, CellMacrosThatReferToEachOtherEnd)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.m_bCheckMacrosOnOpen = 0;
    engine.OpenForm(nullptr, QString());
    engine.m_doc.options.m_bMacroRecursion = 1;
    auto grid = plainGrid(3, 5);
    grid->d.Cntrol = {
        {0, 8, 0, 0, 0, QStringLiteral("[2]+1")},
        {1, 8, 0, 0, 0, QStringLiteral("[1]+1")},
        {2, 8, 0, 0, 0, QStringLiteral("/2")},
    };
    grid->PrepareColumnAttributes();
    // The grid leaves its smart pointer before the document lists it, so the pointer cannot delete
    // an object that the document still refers to. The raw pointer g stays for the checks.
    CGridObj *g = grid.release();
    engine.m_doc.m_objects.push_back(g);
    const std::vector<QString> record = fields({u"", u"", u"8"});
    ASSERT_EQ(engine.PutGridRecordByTag(QStringLiteral("G"), record), 1);
    const auto &row = cells(*g, 0);
    EXPECT_EQ(row[0], QStringLiteral("3")) << "column 2 asked column 1 again, which answered ''";
    EXPECT_EQ(row[2], QStringLiteral("4")) << "a reference to itself reads the stored cell";
    EXPECT_EQ(g->m_bDataReceived, 1);
}

// Only the first Rows = 3 rows take part. Their first cells 1, blank, 3 become 1, 3, blank; rows 4
// and 5 keep their places, and the row count stays 5 because the blank row is moved and not
// removed.
TEST(GridCells, PackingMovesRowsUpWithinRows)
{
    auto grid = plainGrid(2, 3);
    grid->d.packLine = 1;
    feed(*grid, 0, {fields({u"1", u"a"}), fields({u"", u""}), fields({u"3", u"c"}),
                    fields({u"4", u"d"}), fields({u"5", u"e"})});
    grid->PackEmptyRows();
    EXPECT_EQ(cells(*grid, 0)[0], QStringLiteral("1"));
    EXPECT_EQ(cells(*grid, 1)[0], QStringLiteral("3"));
    EXPECT_EQ(cells(*grid, 2)[0], QString());
    EXPECT_EQ(cells(*grid, 3)[0], QStringLiteral("4")) << "rows past Rows stay";
    EXPECT_EQ(grid->DataGroups[0].rowCount(), 5);
}

TEST(GridModel, ANewGridAndItsAttributes)
{
    CGridObj grid(NewGridDefinition(nullptr), nullptr);
    EXPECT_EQ(grid.d.colmCnt, 4);
    EXPECT_EQ(grid.d.titles[3], QStringLiteral("Title 4"));
    EXPECT_EQ(grid.d.len[0], 10);
    EXPECT_EQ(grid.d.len[2], 0);
    EXPECT_EQ(grid.d.Rows, 4);
    EXPECT_EQ(grid.d.TytlHi, 65);
    // Title indexes count from 0, so with four columns 3 is the last one accepted and 4 is refused
    // with 0.
    EXPECT_EQ(grid.SetRunTitle(4, QStringLiteral("x")), 0);
    EXPECT_EQ(grid.SetRunTitle(3, QStringLiteral("x")), 1);

    // Of the three kinds only 9 sets a column flag, 0x100, and raises HasKind9Column; kinds 7 and
    // 10 leave their columns at 0.
    grid.d.Cntrol = {{0, 7, 0, 0, 0, {}}, {1, 10, 0, 0, 0, {}}, {2, 9, 0, 0, 0, {}}};
    grid.d.colmOffset = {{1, 1, 5, 6}, {1, 1, 7, 8}};
    grid.PrepareColumnAttributes();
    EXPECT_EQ(grid.ColumnFlags[0], 0);
    EXPECT_EQ(grid.ColumnFlags[1], 0);
    EXPECT_EQ(grid.ColumnFlags[2], 0x100);
    EXPECT_EQ(grid.HasKind9Column, 1);
    EXPECT_EQ(grid.ColumnOffsets[1], (std::array<int, 2>{7, 8})) << "the later entry wins";
}

TEST(GridModel, FittingThePitch)
{
    auto fixed = plainGrid(3, 2);
    fixed->d.WIDTH = 12;
    fixed->FitFontToPitch(nullptr);
    EXPECT_EQ(fixed->d.CharPitch, 12);
    // Each column takes its 10 characters plus one more, at pitch 12: 3 x 11 x 12 = 396.
    EXPECT_EQ(fixed->d.TotalWidth, 3 * 11 * 12);

    auto measured = plainGrid(3, 2);
    // A WIDTH of 0 asks for the pitch to be measured. A full-width character counts as two
    // pitches, so 595 / (17 x 2) = 17.5, which becomes 18; the result is written back to WIDTH as
    // well.
    measured->d.WIDTH = 0;
    measured->FitFontToPitch(nullptr);
    // Without a device the 17 full-width characters of a 35-unit font measure 595.
    EXPECT_EQ(measured->d.WIDTH, 18);
    EXPECT_EQ(measured->d.CharPitch, 18);

    auto flexible = plainGrid(3, 2);
    flexible->d.flexgrid = 1;
    // With flexgrid set the columns bring their own widths, and the total is their plain sum: 100
    // + 150 + 75 = 325.
    flexible->d.flexcolmlen = {100, 150, 75};
    flexible->FitFontToPitch(nullptr);
    EXPECT_EQ(flexible->d.TotalWidth, 325);
}

TEST(GridSample, RecordsByLayoutAndControl)
{
    auto grid = plainGrid(3, 2);
    // The result is indexed by record, row and column. A sample number starts at 100000 for the
    // first record and 200000 for the second, and goes up by 1 per column.
    auto records = BuildGridSampleRecords(*grid, 0, 1);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0][0], std::vector<QString>({"100000", "100001", "100002"}));
    EXPECT_EQ(records[1][0][0], QStringLiteral("200000"));
    EXPECT_EQ(BuildGridSampleRecords(*grid, 2, 1).size(), 10u);
    EXPECT_EQ(BuildGridSampleRecords(*grid, 1, 12).size(), 12u);

    auto grouped = plainGrid(2, 16);
    grouped->d.Marg = {0, 1, 0, -1, 1};
    records = BuildGridSampleRecords(*grouped, 0, 1);
    // The checks stand on both sides of a change of group: the first column changes between rows 7
    // and 8, the second already between rows 3 and 4.
    EXPECT_EQ(records[0][7][0], QStringLiteral(u"国語"));
    EXPECT_EQ(records[0][8][0], QStringLiteral(u"算数"));
    EXPECT_EQ(records[0][3][1], QStringLiteral("100"));
    EXPECT_EQ(records[0][4][1], QStringLiteral("200"));

    auto controls = plainGrid(3, 4);
    // The third value of a kind-3 control is the number of digits: 8 gives "12345678", and 99 is
    // cut to 30. The kind-5 column is blank in rows 0 and 3 but filled in row 1.
    controls->d.Cntrol = {{0, 3, 8, 0, 0, QStringLiteral("JAN")},
                          {1, 5, 0, 0, 0, {}},
                          {2, 3, 99, 0, 0, QStringLiteral("JAN")}};
    records = BuildGridSampleRecords(*controls, 0, 1);
    EXPECT_EQ(records[0][0][0], QStringLiteral("12345678"));
    EXPECT_EQ(records[0][0][1], QString());
    EXPECT_EQ(records[0][3][1], QString());
    EXPECT_FALSE(records[0][1][1].isEmpty());
    EXPECT_EQ(records[0][0][2].size(), 30) << "at most 30 digits";

    auto variable = plainGrid(2, 0);
    records = BuildGridSampleRecords(*variable, 0, 1);
    ASSERT_EQ(records[0].size(), 1u);
    EXPECT_EQ(records[0][0][1], QStringLiteral(u"可変長ﾓｰﾄﾞ"));
}

TEST(GridCells, FixedCellsOfASubDataSetFillTheGrid)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.m_bCheckMacrosOnOpen = 0;
    engine.OpenForm(nullptr, QString());
    CGridObj *grid = plainGrid(2, 5).release();
    engine.m_doc.m_objects.push_back(grid);
    // Each line gives column:row of the data, then the data set and the target cell.
    // "1:2:1.G(1:2)" takes "c", column 1 of row 2 in set 1, to the first cell of the grid's second
    // row. No line names "d", so that cell stays empty.
    ASSERT_EQ(engine.SetDistributeSettingText(
                  QStringLiteral("1:1:1.G(1:1)\r\n2:1:1.G(2:1)\r\n1:2:1.G(1:2)")),
              1);
    engine.m_fixedRows[1].rows = {{QStringLiteral("a"), QStringLiteral("b")},
                                  {QStringLiteral("c"), QStringLiteral("d")}};
    engine.ApplySubCsvCellTags();
    ASSERT_EQ(grid->DataGroups.size(), 1u);
    ASSERT_EQ(grid->DataGroups[0].rowCount(), 2);
    EXPECT_EQ(cells(*grid, 0), std::vector<QString>({"a", "b"}));
    EXPECT_EQ(cells(*grid, 1), std::vector<QString>({"c", ""}));
    EXPECT_EQ(grid->SingleGroupFeed, 1);

    // Applied again, the rows the grid holds are overwritten, not added.
    engine.m_fixedRows[1].rows[0][0] = QStringLiteral("z");
    engine.ApplySubCsvCellTags();
    EXPECT_EQ(grid->DataGroups[0].rowCount(), 2);
    EXPECT_EQ(cells(*grid, 0)[0], QStringLiteral("z"));
}

TEST(GridCells, ASubDataGridNamesItsDataSet)
{
    CShowCtrl engine;
    CGridObj *grid = plainGrid(2, 5).release();
    grid->d.AddCsvNo = 3;
    grid->d.AddCsvFile = QStringLiteral("items");
    grid->d.AddCsvTitleRow = 1;
    grid->d.AddCsvStartColumn = 2;
    engine.m_doc.m_objects.push_back(grid);
    // The answer is the larger of the argument and the highest number a grid asks for: 1 gives 3,
    // 5 stays 5.
    EXPECT_EQ(engine.GetMaxDataSourceNumber(1), 3);
    EXPECT_EQ(engine.GetMaxDataSourceNumber(5), 5);
    // The argument here is one less than the grid's AddCsvNo: number 3 is found with 2, and 1
    // finds nothing.
    EXPECT_FALSE(engine.FindSubDataTarget(1));
    const auto target = engine.FindSubDataTarget(2);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->tag, QStringLiteral("G"));
    EXPECT_EQ(target->dataName, QStringLiteral("items"));
    EXPECT_TRUE(target->firstLineTitles);
    EXPECT_FALSE(target->skipFirstLine);
    EXPECT_EQ(target->firstDataColumn, 2);
}
