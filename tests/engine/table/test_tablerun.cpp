// Records fed into the table: detail rows, total rows of break levels,
// ratios, category rows, the stores of data commands and the values that
// macros and texts read.

#include "tabletesting.h"

using namespace tabletest;

namespace {

// Record n has the count n and the amount 100 * n, so sums are easy to check. The integer division
// starts a new branch after `perBranch` records: with 25, record 25 is in branch 1 and record 26
// in branch 2.
QStringList salesRecords(int count, int perBranch)
{
    QStringList records;
    for (int n = 1; n <= count; ++n)
        records << QStringLiteral("支店%1,品名%2,%3,%4")
                       .arg((n - 1) / perBranch + 1)
                       .arg(n)
                       .arg(n)
                       .arg(100 * n);
    return records;
}

TEST(TableRun, TotalRowsComeBeforeTheRecordThatBreaks)
{
    BuiltTable t = tableFromLines(salesBlock());
    CTblPrtObj &table = *t.table;
    feed(table, salesRecords(100, 25));
    // 100 detail rows, four branch totals and one grand total.
    ASSERT_EQ(table.RowCount(), 105);
    struct Expected {
        int row;
        const char16_t *caption;
        const char16_t *count;
        const char16_t *amount;
    };
    // Each branch takes 26 rows with its total, so the totals stand at 25, 51, 77 and 103. The
    // first adds 1 to 25 = 325, the second 26 to 50 = 950, and the amounts are a hundred times
    // that. Total cells begin with a full-width space, which detail cells lack.
    const Expected totals[] = {
        {25, u"支店1 小計", u"\u3000325", u"\u300032,500"},
        {51, u"支店2 小計", u"\u3000950", u"\u300095,000"},
        {77, u"支店3 小計", u"\u30001575", u"\u3000157,500"},
        {103, u"支店4 小計", u"\u30002200", u"\u3000220,000"},
        {104, u"総合計", u"\u30005050", u"\u3000505,000"},
    };
    for (const Expected &e : totals) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cell(table, e.row, 0), QString::fromUtf16(e.caption));
        EXPECT_EQ(cell(table, e.row, 2), QString::fromUtf16(e.count));
        EXPECT_EQ(cell(table, e.row, 3), QString::fromUtf16(e.amount));
    }
    // Detail rows take the picture of their column.
    EXPECT_EQ(cell(table, 0, 3), QStringLiteral("100"));
    EXPECT_EQ(cell(table, 24, 3), QStringLiteral("2,500"));
    // A total row's kind is the index of its level: 0 for the branch totals, 1 for the grand
    // total.
    EXPECT_EQ(table.m_rowKinds[25], 0);
    EXPECT_EQ(table.m_rowKinds[104], 1);
    // A level without break columns gives one total row, at the end.
    EXPECT_EQ(std::count(table.m_rowKinds.begin(), table.m_rowKinds.end(), 1), 1);
}

TEST(TableRun, MarkerRowStoredBeforeABreakMovesBehindTheTotals)
{
    BuiltTable t = tableFromLines(salesBlock());
    QStringList records = salesRecords(4, 2);
    // The marker is stored right after the second record of branch 1, before the next record shows
    // that the branch has changed. The total must still go in ahead of it, or it would be printed
    // on the page after the break.
    records.insert(2, QStringLiteral("[@BREAK]"));
    feed(*t.table, records);
    const CTblPrtObj &table = *t.table;
    // Four records, the marker, two branch totals and the grand total.
    ASSERT_EQ(table.RowCount(), 8);
    EXPECT_EQ(cell(table, 2, 0), QStringLiteral("支店1 小計"));
    EXPECT_TRUE(table.IsPageBreakRow(3));
    EXPECT_EQ(cell(table, 4, 0), QStringLiteral("支店2"));
}

TEST(TableRun, SecondFinalCallDoesNothing)
{
    BuiltTable t = tableFromLines(salesBlock());
    feed(*t.table, salesRecords(3, 3));
    const int rows = t.table->RowCount();
    // A null record with 1 as the last argument closes the table. feed() has done so already, as
    // its total rows show, and a repeat must not append them again.
    t.table->AddRecord(nullptr, 4, 1);
    EXPECT_EQ(t.table->RowCount(), rows);
}

TEST(TableRun, HiddenDetailRowsKeepTheTotals)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"HSHIDE\",1");
    BuiltTable t = tableFromLines(block);
    feed(*t.table, salesRecords(4, 2));
    const CTblPrtObj &table = *t.table;
    // Only the two branch totals and the grand total are stored; the detail rows are left out, not
    // just hidden when drawing.
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(cell(table, 0, 0), QStringLiteral("支店1 小計"));
    EXPECT_EQ(cell(table, 1, 0), QStringLiteral("支店2 小計"));
    EXPECT_EQ(cell(table, 2, 0), QStringLiteral("総合計"));
}

TEST(TableRun, GroupOfOneRecordIsSkippedWhenAsked)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"KEISKIPSAME\",0,1");
    BuiltTable t = tableFromLines(block);
    // A has one record and B two, so the rows are three details, B's total and the grand total.
    // Row 1 is then "B,y", where A's total would otherwise stand.
    feed(*t.table, {QStringLiteral("A,x,1,1"), QStringLiteral("B,y,2,2"),
                    QStringLiteral("B,z,3,3")});
    const CTblPrtObj &table = *t.table;
    // A's total (one record) is left out; B's and the grand total stay.
    ASSERT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.m_rowKinds[0], CTblPrtObj::kRowDetail);
    EXPECT_EQ(table.m_rowKinds[1], CTblPrtObj::kRowDetail);
    EXPECT_EQ(cell(table, 3, 0), QStringLiteral("B 小計"));
}

// `rule` is put into the level line as the digit that chooses where the rounding difference goes.
// `expected` holds column 2 of the three detail rows in order.
struct RatioCase {
    const char *name;
    int rule;
    const char16_t *expected[3];
};

class TableRatios : public ::testing::TestWithParam<RatioCase> {};

// Three columns, the third an amount in the control line, one level.
BuiltTable amountTable(const QString &control, const QString &level)
{
    return tableFromLines({
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"len\",4,4,6"),
        QStringLiteral("!\"appos\",0,0,0"),
        control,
        level,
    });
}

TEST_P(TableRatios, ThreeEqualValues)
{
    const RatioCase &c = GetParam();
    BuiltTable t = amountTable(QStringLiteral("!\"CNTROL\",2,1,22,\".2\""),
                               QStringLiteral("!\"SYOUKEI\",0,\"計\",\"1\",01,0,1,0,R02030%1****")
                                   .arg(c.rule));
    // The amount field is left empty because the ratio fills it. Each 1 is a third of the group's
    // 3, or 33.333...
    feed(*t.table, {QStringLiteral("A,1,"), QStringLiteral("A,1,"), QStringLiteral("A,1,")});
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(cell(*t.table, r, 2).trimmed(), QString::fromUtf16(c.expected[r])) << r;
}

// Three times 33.33 gives 99.99. Rule 0 leaves it so, rule 2 adds the missing 0.01 to the last
// row, and rule 1 adds it to the largest value, which among equal ones is the first.
INSTANTIATE_TEST_SUITE_P(Rules, TableRatios,
                         ::testing::Values(RatioCase{"none", 0, {u"33.33", u"33.33", u"33.33"}},
                                           RatioCase{"last", 2, {u"33.33", u"33.33", u"33.34"}},
                                           RatioCase{"largest", 1,
                                                     {u"33.34", u"33.33", u"33.33"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TableRun, CategoryRowsFollowTheLevelTotal)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"KUBUNSYUKEI\",1,0,1,0,\"2,3\"");
    BuiltTable t = tableFromLines(block);
    // For A, the two x records make 1 + 3 = 4 and 10 + 30 = 40. The x record of B must stay out of
    // these sums, or they would read 8 and 80.
    feed(*t.table, {QStringLiteral("A,x,1,10"), QStringLiteral("A,y,2,20"),
                    QStringLiteral("A,x,3,30"), QStringLiteral("B,x,4,40")});
    const CTblPrtObj &table = *t.table;
    // Only the rows up to 5 are read below, so the check asks for no exact count.
    ASSERT_GE(table.RowCount(), 6);
    // Rows 0 to 2 are A's details, row 3 its total, and the rows of its categories x and y come
    // next.
    EXPECT_EQ(cell(table, 3, 0), QStringLiteral("A 小計"));
    EXPECT_EQ(cell(table, 4, 1), QStringLiteral(" 【 x 】"));
    EXPECT_EQ(cell(table, 4, 2), QStringLiteral("\u30004"));
    EXPECT_EQ(cell(table, 4, 3), QStringLiteral("\u300040"));
    EXPECT_EQ(cell(table, 5, 1), QStringLiteral(" 【 y 】"));
    EXPECT_EQ(table.m_rowKinds[4], CTblPrtObj::kRowCategory);
}

TEST(TableRun, RunningTotalReplacesTheField)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"CNTROL\",2,10,0,\"\"");
    BuiltTable t = tableFromLines(block);
    feed(*t.table, {QStringLiteral("A,x,1,1"), QStringLiteral("A,y,2,2"),
                    QStringLiteral("A,z,3,3")});
    // The third detail cell shows 1 + 2 + 3 = 6 instead of its own 3.
    EXPECT_EQ(cell(*t.table, 2, 2), QStringLiteral("6"));
}

// `text` is the name to look up and `expected` the text it yields.
struct ValueCase {
    const char *name;
    const char16_t *text;
    const char16_t *expected;
};

class TableValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TableValues, Text)
{
    BuiltTable t = tableFromLines(salesBlock());
    // The four records give the counts 1 to 4 and the amounts 100 to 400. Columns in the names
    // count from 1, so column 3 is the count, with sum 10, and column 4 the amount, with average
    // 1000 / 4 = 250.
    feed(*t.table, salesRecords(4, 2));
    EXPECT_EQ(t.table->TableValueText(QString::fromUtf16(GetParam().text), 1, false),
              QString::fromUtf16(GetParam().expected));
}

// An unused segment answers "0", while a segment or column out of range or an unknown kind answers
// an empty text. The two results must be kept apart.
INSTANTIATE_TEST_SUITE_P(
    Names, TableValues,
    ::testing::Values(ValueCase{"sum", u"Table.sum(3)", u"10"},
                      ValueCase{"average", u"Table.ave(4)", u"250"},
                      ValueCase{"count", u"Table.cnt(3)", u"4"},
                      ValueCase{"maximum", u"Table.max(4)", u"400"},
                      ValueCase{"minimum", u"Table.min(3)", u"1"},
                      ValueCase{"segment 2 of none", u"Table.sum(3:2)", u"0"},
                      ValueCase{"segment 5", u"Table.sum(3:5)", u""},
                      ValueCase{"column 71", u"Table.sum(71)", u""},
                      ValueCase{"no kind", u"Table.xyz(3)", u""},
                      ValueCase{"record number", u"@№", u"1"}),
    [](const auto &info) {
        // GoogleTest takes only letters, digits and underscores in parameter names, so the spaces
        // of the readable names are replaced.
        std::string name = info.param.name;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(TableRun, AverageBeforeAnyRecordIsZero)
{
    BuiltTable t = tableFromLines(salesBlock());
    // With no record counted the divisor would be zero; the answer expected is a plain "0".
    t.table->ResetRunData();
    EXPECT_EQ(t.table->TableValueText(QStringLiteral("Table.ave(3)"), 1, false),
              QStringLiteral("0"));
}

TEST(TableRun, ResetLeavesPlaceholdersAndKeepsSettings)
{
    BuiltTable t = tableFromLines(salesBlock());
    feed(*t.table, salesRecords(4, 2));
    // The reset drops the rows and the page count of the run. The column count and the two total
    // levels come from the control lines and must outlast it, since the same table can be fed
    // again.
    t.table->ResetRunData();
    EXPECT_EQ(t.table->RowCount(), 0);
    EXPECT_EQ(t.table->m_nPageCount, 0);
    EXPECT_EQ(t.table->s.colmCnt, 4);
    EXPECT_EQ(t.table->s.Syoukei.size(), 2u);
}

// The stores of data commands: what each takes and what it refuses.
TEST(TableRun, DataCommandStoresRefuseOutsideValues)
{
    BuiltTable t = tableFromLines(salesBlock());
    CTblPrtObj &table = *t.table;
    // Starts with no row at all, so the first two calls have nothing to attach to and return 0.
    table.ResetRunData();
    EXPECT_EQ(table.AddCellFont(0, 1), 0);  // before the first record
    EXPECT_EQ(table.AddRowLineThick(2), 0);
    std::vector<QString> record{QStringLiteral("A"), QStringLiteral("x")};
    // Only two of the four cells are given. The row is still open to text in cell 3, as the
    // SetCellText call below shows.
    table.ImportRecord(record.data(), 2);
    EXPECT_EQ(table.AddCellFont(0, 1), 1);
    EXPECT_EQ(table.AddCellFont(5, 1), 0);
    EXPECT_EQ(table.AddCellColor(0, 3, 0xff, -1), 1);
    // Columns count from 0, so 4 is one past the last of the four.
    EXPECT_EQ(table.AddCellColor(0, 4, 0xff, -1), 0);
    EXPECT_EQ(table.AddColumnJoin(2, 2, 0, kNoColor, kNoColor, 0), 1);
    EXPECT_EQ(table.AddColumnJoin(3, 2, 0, kNoColor, kNoColor, 0), 0);
    EXPECT_EQ(table.SetCellText(0, 3, QStringLiteral("z")), 1);
    // Row 0 is the only row, so both the row behind it and a negative row are refused.
    EXPECT_EQ(table.SetCellText(1, 0, QStringLiteral("z")), 0);
    EXPECT_EQ(table.SetCellText(-1, 0, QStringLiteral("z")), 0);
    EXPECT_EQ(table.SetTitleText(4, QStringLiteral("z")), 0);
    EXPECT_EQ(table.SetSummaryText(0, QStringLiteral("z")), 0);
    EXPECT_EQ(table.AddRowLineStyle(9, 1), 1);
    // After a single imported row the line style is kept under row number 1, but the erased
    // vertical line below under 0. Code that compares the two stores has to allow for that.
    EXPECT_EQ(table.m_rowLineStyles.back().nRow, 1);
    EXPECT_EQ(table.AddErasedVertLineRow(), 1);
    EXPECT_EQ(table.m_erasedVertLineRows.back(), 0);
}

TEST(TableRun, SummarySumsSkipTotalCells)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"BottomColmCnt\",1") << QStringLiteral("!\"BottomLen\",\"10\"")
          << QStringLiteral("!\"BottomPos\",\"2\"") << QStringLiteral("!\"BottomSum\",0,3,\"\",0");
    BuiltTable t = tableFromLines(block);
    feed(*t.table, salesRecords(4, 2));
    t.table->InitBottomSums();
    // The four amounts give 100 + 200 + 300 + 400 = 1000. The same column also holds the branch
    // totals 300 and 700 and the grand total 1000; adding those as well would give 3000.
    EXPECT_EQ(t.table->s.BottomSum[0].totalSum, 1000.0);
}

TEST(TableRun, SummarySumsFollowRewrittenCellsAndNewData)
{
    QStringList block = salesBlock();
    block << QStringLiteral("!\"BottomColmCnt\",1") << QStringLiteral("!\"BottomLen\",\"10\"")
          << QStringLiteral("!\"BottomPos\",\"2\"") << QStringLiteral("!\"BottomSum\",0,3,\"\",0");
    BuiltTable t = tableFromLines(block);
    CTblPrtObj &table = *t.table;
    feed(table, salesRecords(4, 2));
    table.InitBottomSums();
    ASSERT_EQ(table.s.BottomSum[0].totalSum, 1000.0);
    // Every page asks for the same total; the sums kept answer it.
    table.ComputeSummarySums(0, 0);
    EXPECT_EQ(table.s.BottomSum[0].totalSum, 1000.0);
    // A cell rewritten after the first sums counts at once.
    ASSERT_EQ(cell(table, 0, 3), QStringLiteral("100"));
    // Rewriting 100 as 150 has to make the kept sums stale; otherwise the next call would still
    // answer 1000 instead of 1050.
    ASSERT_EQ(table.SetCellText(0, 3, QStringLiteral("150")), 1);
    table.ComputeSummarySums(0, 0);
    EXPECT_EQ(table.s.BottomSum[0].totalSum, 1050.0);
    // New data of as many rows is summed anew.
    QStringList tenfold;
    // Same branches and same number of records as before, so the row count cannot reveal the
    // change. The first %2 and the second are both replaced by n, which serves as product number
    // and as count.
    for (int n = 1; n <= 4; ++n)
        tenfold << QStringLiteral("支店%1,品名%2,%2,%3").arg((n - 1) / 2 + 1).arg(n).arg(1000 * n);
    // Feeding the table again replaces the earlier rows. The sum is 1000 + 2000 + 3000 + 4000 =
    // 10000, with nothing left of the 1050.
    feed(table, tenfold);
    table.ComputeSummarySums(0, 0);
    EXPECT_EQ(table.s.BottomSum[0].totalSum, 10000.0);
}

TEST(TableRun, PagesOfARowAndOfABreakGroupAreFound)
{
    BuiltTable t = tableFromLines(salesBlock());
    CTblPrtObj &table = *t.table;
    // Five pages of five rows in two break groups, then a summary page.
    table.m_pages = {{0, 5, 0, 1, 0}, {5, 5, 0, 1, 1}, {10, 5, 0, 2, 0},
                     {15, 5, 0, 2, 0}, {20, 5, 0, 2, 1}, {25, 0, 1, 3, 1}};
    // Pages are asked for by numbers from 1, but the range comes back as indexes from 0 into
    // m_pages. Page 3 lies in the second group, whose pages 3 to 5 are the indexes 2 to 4. Numbers
    // outside the pages give -1 twice.
    const struct {
        int page;
        std::pair<int, int> group;
    } groups[] = {{0, {-1, -1}}, {1, {0, 1}}, {2, {0, 1}}, {3, {2, 4}},
                  {4, {2, 4}},  {5, {2, 4}}, {6, {5, 5}}, {7, {-1, -1}}};
    for (const auto &g : groups)
        EXPECT_EQ(table.GroupPageRange(g.page), g.group) << "page " << g.page;
    // Row 12 lies on page 3, which starts at row 10, so its position is 2. Row 25 is the first row
    // number of the summary page, but that page has no rows, so no page is found.
    const struct {
        int row;
        int page;      // from 1; -1 none
        int position;  // from 0
    } rows[] = {{0, 1, 0}, {4, 1, 4}, {5, 2, 0}, {12, 3, 2}, {24, 5, 4}, {25, -1, 0}, {-1, -1, 0}};
    for (const auto &r : rows) {
        int position = 0;
        EXPECT_EQ(table.RowPositionInPage(position, r.row), r.page) << "row " << r.row;
        EXPECT_EQ(position, r.position) << "row " << r.row;
    }
    // Row 13 is on the page of rows 10 to 14, in group 2. No page holds row 26, which gives -1.
    EXPECT_EQ(table.GroupNumberOfRow(13), 2);
    EXPECT_EQ(table.GroupNumberOfRow(26), -1);
}

TEST(TableRun, SampleRowsNumberTheirCells)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",3"),
                                   QStringLiteral("!\"len\",4,4,4"),
                                   QStringLiteral("!\"appos\",0,0,0")});
    t.table->FillSampleRows();
    ASSERT_EQ(t.table->RowCount(), 100);
    // In the first row the number grows by one from cell to cell, so each sample cell can be told
    // from its neighbours.
    EXPECT_EQ(cell(*t.table, 0, 0), QStringLiteral("1000000"));
    EXPECT_EQ(cell(*t.table, 0, 1), QStringLiteral("1000001"));
    EXPECT_EQ(cell(*t.table, 0, 2), QStringLiteral("1000002"));
}

// A barcode column's sample is as long as its barcode takes its data (the
// entry's number, 13 for a JAN code), not as wide as the column.
TEST(TableRun, SampleBarcodeCellsTakeTheBarcodesLength)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",2"),
                                   QStringLiteral("!\"len\",20,20"),
                                   QStringLiteral("!\"appos\",0,0"),
                                   QStringLiteral("!\"CNTROL\",1,3,13,\"JAN13\"")});
    t.table->FillSampleRows();
    ASSERT_EQ(t.table->RowCount(), 100);
    // The column is 20 wide, yet the sample has 13 digits, the number given in the CNTROL line.
    // The first and last rows are both checked.
    EXPECT_EQ(cell(*t.table, 0, 1), QStringLiteral("1234567890123"));
    EXPECT_EQ(cell(*t.table, 99, 1), QStringLiteral("1234567890123"));
}

TEST(TableRun, SampleRowsOfTheMergeRangeChangeRegularly)
{
    BuiltTable t = tableFromLines({QStringLiteral("!\"colmCnt\",3"),
                                   QStringLiteral("!\"len\",4,4,4"),
                                   QStringLiteral("!\"appos\",0,0,0"),
                                   QStringLiteral("!\"Marg\",0,1,0,0,0")});
    t.table->FillSampleRows();
    // Column 0 changes its text between rows 7 and 8, and column 1 between rows 3 and 4. The runs
    // of the second merged column are thus shorter than those of the first.
    EXPECT_EQ(cell(*t.table, 7, 0), QStringLiteral("国語"));
    EXPECT_EQ(cell(*t.table, 8, 0), QStringLiteral("算数"));
    EXPECT_EQ(cell(*t.table, 3, 1), QStringLiteral("100"));
    EXPECT_EQ(cell(*t.table, 4, 1), QStringLiteral("200"));
}

} // namespace

TEST(TableRun, SegmentRowsAreNamedByTheirRecordsAndKeepEveryValue)
{
    // Two segments named in column 1; group A holds three records (one too
    // few for its segments), group B two.
    BuiltTable t = tableFromLines({
        QStringLiteral("!\"colmCnt\",3"),
        QStringLiteral("!\"len\",8,8,8"),
        QStringLiteral("!\"pnt\",100,-300"),
        QStringLiteral("!\"endline\",1350"),
        QStringLiteral("!\"nextpnt\",100,-100"),
        QStringLiteral("!\"nextendline\",1650"),
        QStringLiteral("!\"TytlHi\",50"),
        QStringLiteral("!\"SYOUKEI\",0,\"%s計\",\"2\",1,0,0,0,S102"),
    });
    CTblPrtObj &table = *t.table;
    feed(table, {QStringLiteral("A,x,1"), QStringLiteral("A,y,2"), QStringLiteral("A,x,3"),
                 QStringLiteral("B,x,10"), QStringLiteral("B,y,20")});
    // Five records, and for each of the two groups one total row per segment.
    ASSERT_EQ(table.RowCount(), 9);
    // The caption is repeated on each segment row with the group's name in place of %s. For A, x
    // adds 1 + 3 = 4 although its second value comes in the third record, and y keeps its 2.
    const QStringList expected[] = {
        {"A計", "x", "\u30004"}, {"A計", "y", "\u30002"},
        {"B計", "x", "\u300010"}, {"B計", "y", "\u300020"},
    };
    // A's totals follow its three records at rows 3 and 4; B's two records take rows 5 and 6, and
    // its totals 7 and 8.
    const int totalRows[] = {3, 4, 7, 8};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(totalRows[i]);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(table, totalRows[i], c), expected[i][c]);
    }
}

namespace {

// A detail amount read with its column's rounding: the row shows the number
// the totals add, whether the total reads it from the record or again.
struct RoundedAmountCase {
    const char *name;
    const char *control;  // the amount column's CNTROL line
    QStringList records;
    QStringList rows;     // column 2 of the detail rows
    QString total;        // column 2 of the level's total row
};

// Has no state of its own; each case builds a new table.
class TableRoundedAmounts : public ::testing::TestWithParam<RoundedAmountCase> {};

TEST_P(TableRoundedAmounts, RowsShowWhatTheTotalAdds)
{
    const RoundedAmountCase &c = GetParam();
    BuiltTable t = amountTable(QString::fromUtf8(c.control),
                               QStringLiteral("!\"SYOUKEI\",0,\"計\",\"2\",01,0,1,0"));
    feed(*t.table, c.records);
    const CTblPrtObj &table = *t.table;
    // One total row follows the details. The check also keeps the cell reads below within the
    // stored rows.
    ASSERT_EQ(table.RowCount(), c.rows.size() + 1) << c.name;
    for (int r = 0; r < int(c.rows.size()); ++r)
        EXPECT_EQ(cell(table, r, 2).trimmed(), c.rows[r]) << c.name << " row " << r;
    EXPECT_EQ(cell(table, int(c.rows.size()), 2).trimmed(), c.total) << c.name;
}

// 1.005 has no exact binary form and is stored slightly lower, yet it must round up to 1.01; with
// 2.00 the total is 3.01. In the second case the empty amount stays empty instead of turning into
// 0, and 1234 - 5 gives 1,229. In the third "abc" is shown as it came and adds nothing, so the
// total is the 1.50 of the other row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRoundedAmounts,
    ::testing::Values(
        RoundedAmountCase{"two decimals rounded",
                          "!\"CNTROL\",2,1,22,\".2\"",
                          {QStringLiteral("A,x,1.005"), QStringLiteral("A,y,2.004")},
                          {QStringLiteral("1.01"), QStringLiteral("2.00")},
                          QStringLiteral("3.01")},
        RoundedAmountCase{"whole numbers with thousands",
                          "!\"CNTROL\",2,1,0,\",\"",
                          {QStringLiteral("A,x,1234"), QStringLiteral("A,y,"),
                           QStringLiteral("A,z,-5")},
                          {QStringLiteral("1,234"), QString(), QStringLiteral("-5")},
                          QStringLiteral("1,229")},
        RoundedAmountCase{"text in an amount column stays text",
                          "!\"CNTROL\",2,1,22,\".2\"",
                          {QStringLiteral("A,x,abc"), QStringLiteral("A,y,1.5")},
                          {QStringLiteral("abc"), QStringLiteral("1.50")},
                          QStringLiteral("1.50")}),
    [](const auto &info) {
        // The names contain spaces, which GoogleTest does not accept in a test name.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

} // namespace
