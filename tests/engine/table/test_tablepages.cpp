// Rows per page and the split of the stored rows into pages.

#include "tabletesting.h"

#include "engine/table/tabledraw.h"

using namespace tabletest;

namespace {

// A table whose areas hold `first` and `later` rows of pitch 50 (no summary).
BuiltTable pagedTable(int first, int later, const QStringList &extra = {})
{
    // The table starts 100 down and its title is 50 high, so rows begin at 150 and an end line is
    // 150 plus 50 per row. With `first` = 10 it is 650, which leaves 500, or ten rows.
    QStringList block = {QStringLiteral("!\"colmCnt\",2"), QStringLiteral("!\"len\",4,4"),
                         QStringLiteral("!\"appos\",0,0"), QStringLiteral("!\"TytlHi\",50"),
                         QStringLiteral("!\"pnt\",0,-100"),
                         QStringLiteral("!\"endline\",%1").arg(150 + 50 * first),
                         QStringLiteral("!\"nextpnt\",0,-100"),
                         QStringLiteral("!\"nextendline\",%1").arg(150 + 50 * later)};
    block += extra;
    BuiltTable t = tableFromLines(block);
    // The pitch has to be set before CalcRowsPerPage, which works out both page capacities from
    // it. A test that changes the pitch or the end lines afterwards must call it again.
    t.table->m_nRowPitch = 50;
    t.table->CalcRowsPerPage({});
    return t;
}

// A one-column summary area 100 high at the foot of the table.
QStringList summaryArea()
{
    // At pitch 50 this height takes the room of two rows.
    return {QStringLiteral("!\"BottomColmCnt\",1"), QStringLiteral("!\"BottomLen\",\"4\""),
            QStringLiteral("!\"BottomPos\",\"0\""), QStringLiteral("!\"BottomHi\",100")};
}

QStringList records(int count)
{
    QStringList list;
    for (int n = 1; n <= count; ++n)
        list << QStringLiteral("a,%1").arg(n);
    return list;
}

// `first` is a row index from 0 and `group` counts from 1. `breakEnd` is 1 on the last page of a
// break group or of the table. `kind` 0 is a page of rows, 1 an extra page for the summary, 2 a
// page for a grid.
struct PageShape {
    int first;
    int rows;
    int group;
    int breakEnd;
    int kind = 0;
};

void expectPages(const CTblPrtObj &table, const std::vector<PageShape> &pages)
{
    // Returns before the loop can index past m_pages. It leaves only this helper, so the calling
    // test goes on.
    ASSERT_EQ(table.m_pages.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(table.m_pages[i].nFirstRow, pages[i].first);
        EXPECT_EQ(table.m_pages[i].nRows, pages[i].rows);
        EXPECT_EQ(table.m_pages[i].nGroup, pages[i].group);
        EXPECT_EQ(table.m_pages[i].bBreakEnd, pages[i].breakEnd);
        EXPECT_EQ(table.m_pages[i].nKind, pages[i].kind);
    }
}

TEST(TablePages, RowsPerPageFollowTheAreas)
{
    BuiltTable t = pagedTable(10, 15);
    EXPECT_EQ(t.table->m_nPage1Rows, 10);
    EXPECT_EQ(t.table->m_nPage2Rows, 15);
}

TEST(TablePages, TwentyFiveRowsMakeTwoPages)
{
    BuiltTable t = pagedTable(10, 15);
    feed(*t.table, records(25));
    EXPECT_EQ(t.table->SplitPages({}), 2);
    // 10 + 15 rows fill both areas exactly, and no empty third page follows.
    expectPages(*t.table, {{0, 10, 1, 0}, {10, 15, 1, 1}});
}

TEST(TablePages, MarkerRowEndsThePageAndStartsAGroup)
{
    BuiltTable t = pagedTable(10, 15);
    QStringList list = records(8);
    // The marker becomes row 3. Page 1 ends after rows 0 to 2 and page 2 starts at row 4, because
    // the marker row belongs to no page.
    list.insert(3, QStringLiteral("[@BREAK]"));
    feed(*t.table, list);
    EXPECT_EQ(t.table->SplitPages({}), 2);
    expectPages(*t.table, {{0, 3, 1, 1}, {4, 5, 2, 1}});
    EXPECT_EQ(t.table->IsGroupStart(2), 1);
    // "@R№" counts again from the break.
    EXPECT_EQ(t.table->RowRecordNumber(5, 1), 1);
    // Rows count from 1 here, so the fifth is "a,4", the first record after the marker. Over the
    // whole table it is number 4, as the marker takes no number.
    EXPECT_EQ(t.table->RowRecordNumber(5, 0), 4);
}

TEST(TablePages, PageOneAfterBreakUsesTheFirstArea)
{
    BuiltTable t = pagedTable(2, 15);
    QStringList list = records(30);
    // One record stands before the marker and 29 behind it. The later area would take 15 of them
    // on page 2; the option cuts that to the 2 of the first area.
    list.insert(1, QStringLiteral("[@BREAK]"));
    feed(*t.table, list);
    TableSplitOptions options;
    options.firstAreaAfterBreak = true;
    t.table->SplitPages(options);
    ASSERT_GE(t.table->m_pages.size(), 2u);
    EXPECT_EQ(t.table->m_pages[1].nRows, 2);
}

// Only the marker row reads as a page break: rows with an empty first cell,
// rows of no cells at all and places outside the rows do not.
TEST(TablePages, MarkerRowIsThePageBreakRow)
{
    BuiltTable t = pagedTable(10, 15);
    feed(*t.table, {QStringLiteral("a,1"), QStringLiteral(",2"), QStringLiteral("[@BREAK]"),
                    QStringLiteral("b,3")});
    CTblPrtObj &table = *t.table;
    table.m_rows.push_back(std::vector<QString>());
    int markers = 0;
    // Goes one place beyond each end. In `marker` the range and empty checks come first, so no
    // cell is read outside the rows.
    for (int r = -1; r <= table.RowCount(); ++r) {
        const bool marker = r >= 0 && r < table.RowCount() && !table.m_rows[size_t(r)].empty()
                            && cell(table, r, 0) == CTblPrtObj::PageBreakText();
        EXPECT_EQ(table.IsPageBreakRow(r), marker) << r;
        markers += marker;
    }
    // The loop alone would also pass if the marker had never been stored.
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(table.m_rows.back().empty());
}

TEST(TablePages, LoneMarkerRowMakesNoPage)
{
    BuiltTable t = pagedTable(10, 15);
    QStringList list = records(3);
    list << QStringLiteral("[@BREAK]");
    feed(*t.table, list);
    EXPECT_EQ(t.table->SplitPages({}), 1);
}

TEST(TablePages, NoRowsStillCountsOnePage)
{
    BuiltTable t = pagedTable(10, 15);
    t.table->ResetRunData();
    // The count is 1 while m_pages stays empty, so the returned number is no bound for indexing
    // m_pages.
    EXPECT_EQ(t.table->SplitPages({}), 1);
    EXPECT_TRUE(t.table->m_pages.empty());
}

TEST(TablePages, SummaryThatDoesNotFitGetsAnExtraPage)
{
    BuiltTable t = pagedTable(10, 15, summaryArea());
    feed(*t.table, records(25));
    // 25 rows fill both pages to the last pitch, so the summary moves to a third page that has no
    // rows.
    EXPECT_EQ(t.table->SplitPages({}), 3);
    EXPECT_EQ(t.table->m_pages.back().nKind, 1);
    EXPECT_EQ(t.table->m_pages.back().nRows, 0);
    EXPECT_EQ(t.table->m_bExtraPage, 1);
}

TEST(TablePages, SummaryStandsOnThePageBeforeAGridOnlyPage)
{
    BuiltTable t = pagedTable(10, 15, summaryArea());
    feed(*t.table, records(20));
    // A grid taller than the room left under the table goes to a page of its own.
    TableSplitOptions options;
    options.largestGrid = 5000;
    options.pageHeight = 2970;
    EXPECT_EQ(t.table->SplitPages(options), 3);
    ASSERT_EQ(t.table->m_pages.size(), 3u);
    EXPECT_EQ(t.table->m_pages[2].nKind, 2);
    // Page numbers count from 1 here. Page 2 holds 10 of its 15 rows, which leaves 250 for a
    // summary 100 high.
    const TablePageGeometry last = TablePageLayout(*t.table, 2);
    EXPECT_TRUE(last.lastTablePage);
    EXPECT_TRUE(last.summaryHere);
    EXPECT_FALSE(TablePageLayout(*t.table, 1).summaryHere);
    EXPECT_FALSE(TablePageLayout(*t.table, 3).summaryHere);
}

TEST(TablePages, SummaryOnEveryPageIsReserved)
{
    BuiltTable t = pagedTable(10, 15,
                              {QStringLiteral("!\"BottomType\",1"),
                               QStringLiteral("!\"BottomColmCnt\",1"),
                               QStringLiteral("!\"BottomLen\",\"4\""),
                               QStringLiteral("!\"BottomPos\",\"0\""),
                               QStringLiteral("!\"BottomHi\",100")});
    feed(*t.table, records(25));
    t.table->SplitPages({});
    // The summary costs two pitches on each page: 10 becomes 8 and 15 becomes 13, which leaves 25
    // - 21 = 4 rows for page 3.
    expectPages(*t.table, {{0, 8, 1, 0}, {8, 13, 1, 0}, {21, 4, 1, 1}});
}

TEST(TablePages, PageOneMayTakeNoRows)
{
    BuiltTable t = pagedTable(0, 15);
    feed(*t.table, records(5));
    EXPECT_EQ(t.table->SplitPages({}), 2);
    // The empty page 1 is still listed, so both pages start at row 0.
    expectPages(*t.table, {{0, 0, 1, 0}, {0, 5, 1, 1}});
}

TEST(TablePages, ZeroRowPitchStillEnds)
{
    BuiltTable t = pagedTable(10, 15);
    t.table->m_nRowPitch = 0;
    t.table->s.nextendline = 0;
    t.table->s.endline = 0;
    t.table->CalcRowsPerPage({});
    feed(*t.table, records(4));
    // Areas that hold no row: every later page takes one row all the same.
    EXPECT_EQ(t.table->SplitPages({}), 5);
}

TEST(TablePages, RowOfSeveralLinesTakesThatManyPitches)
{
    BuiltTable t = pagedTable(10, 15, {QStringLiteral("!\"DRAWTYPE\",0,1")});
    feed(*t.table, {QStringLiteral("a,1\n2\n3"), QStringLiteral("a,2")});
    t.table->SplitPages({});
    EXPECT_EQ(t.table->m_lineCounts[0], 3);
    EXPECT_EQ(t.table->m_lineCounts[1], 1);
}

} // namespace
