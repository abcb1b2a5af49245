// Import and totals of a cross table, and its layout over column pages, row
// pages, folds and sheets, as tables of cases.

#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>

using crosstest::feed;
using crosstest::plainTable;
using crosstest::rowTexts;
using crosstest::totalLine;

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Both keys stand in unbroken runs, 東 twice and then 西 twice, because a group closes when its key
// changes from one record to the next; mixing the order would give more total rows than the tests
// expect.
std::vector<std::vector<QString>> fixtureRecords()
{
    return {{q(u"東"), q(u"A"), q(u"10"), q(u"20"), q(u"30")},
            {q(u"東"), q(u"B"), q(u"1"), q(u"2"), q(u"3")},
            {q(u"西"), q(u"C"), q(u"1000"), q(u"2000"), q(u"3000")},
            {q(u"西"), q(u"D"), q(u"500"), q(u"500"), q(u"500")}};
}

// One subtotal level over the key and one grand total. The level rises outward: 0 is the inner
// line, 1 the line around it.
CrossSettings fixtureSettings()
{
    CrossSettings s;
    s.FixColumnMode = 1;
    // Break fields count from 1 while totalled columns count from 0: {1} is the key in cells[0],
    // {2, 3, 4} are the cells of the three values. The grand total has no break field, so no
    // change of record closes it, only the end of the data. The argument after the label is the
    // column that takes it: 1 for the subtotal, 0 for the grand total.
    s.Syoukei = {totalLine(0, {1}, {2, 3, 4}, q(u"%s 計"), 1),
                 totalLine(1, {}, {2, 3, 4}, q(u"総合計"), 0)};
    // The format is entered for column 2 alone, but the rows expected below show it in columns 3
    // and 4 too (2,000 and 3,000).
    CNTROL number;
    number.nColumn = 2;
    number.nKind = 1;
    number.text = QStringLiteral("#,###");
    s.Cntrol = {number};
    return s;
}

} // namespace

TEST(CrossRows, ANewTableStartsEmptyWithItsSentinels)
{
    auto t = plainTable();
    EXPECT_TRUE(t->Rows.empty());
    EXPECT_EQ(t->m_nPrintType, 11);
    EXPECT_EQ(t->m_nObjectKind, 16);
    // The first record stores its break fields and closes nothing.
    CrossSettings s = fixtureSettings();
    auto fed = plainTable(s);
    const std::vector<QString> first = fixtureRecords()[0];
    fed->ImportData(first.data(), int(first.size()));
    EXPECT_EQ(fed->Rows.size(), 1u);
    // After the reset the same record must give one row again, not a second one behind the first.
    fed->ResetWork();
    EXPECT_TRUE(fed->Rows.empty());
    fed->ImportData(first.data(), int(first.size()));
    EXPECT_EQ(fed->Rows.size(), 1u);
}

// Subtotals are 10+1=11 and 1000+500=1500 in the first value column, and the grand total is
// 11+1500=1511. The grand total adds the records once and does not count the subtotal rows again.
// Total cells begin with a full-width space that detail cells lack, so the texts must match to
// that space.
TEST(CrossRows, LevelTotalsStandBetweenTheirGroupsAndTheGrandTotalLast)
{
    auto t = plainTable(fixtureSettings());
    feed(*t, fixtureRecords());
    const QStringList expected = {
        q(u"東|A|10|20|30"),
        q(u"東|B|1|2|3"),
        q(u"|東 計|　11|　22|　33"),
        q(u"西|C|1,000|2,000|3,000"),
        q(u"西|D|500|500|500"),
        q(u"|西 計|　1,500|　2,500|　3,500"),
        q(u"総合計||　1,511|　2,522|　3,533"),
    };
    EXPECT_EQ(rowTexts(*t), expected);
    // Row 2 is the first subtotal and row 6 the grand total; the level kept on the row is that of
    // its total line.
    EXPECT_EQ(t->Rows[2].level, 0);
    EXPECT_EQ(t->Rows[6].level, 1);
}

struct TotalCase {
    const char *name;
    int kind;              // the line's total kind
    QStringList expected;  // the total row of the group 1, 2, 6
};

class CrossTotalKinds : public ::testing::TestWithParam<TotalCase>
{
};

// Three records under one key make three detail rows, so the total is the fourth row, at index 3.
// The values 1, 2 and 6 give the sum 9, the average 9/3=3, the count 3, the maximum 6 and the
// minimum 1. Only the first entry of the expected list is compared.
TEST_P(CrossTotalKinds, GiveTheGroupsValue)
{
    CrossSettings s;
    s.Syoukei = {totalLine(0, {1}, {2}, QStringLiteral("T"), 1, GetParam().kind)};
    auto t = plainTable(s);
    feed(*t, {{QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("1")},
              {QStringLiteral("k"), QStringLiteral("b"), QStringLiteral("2")},
              {QStringLiteral("k"), QStringLiteral("c"), QStringLiteral("6")}});
    ASSERT_EQ(t->Rows.size(), 4u);
    EXPECT_EQ(t->Rows[3].cells[2], GetParam().expected.front());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CrossTotalKinds,
    ::testing::Values(TotalCase{"Sum", 0, {q(u"　9")}}, TotalCase{"Average", 1, {q(u"　3")}},
                      TotalCase{"Count", 2, {q(u"　3")}}, TotalCase{"Maximum", 3, {q(u"　6")}},
                      TotalCase{"Minimum", 4, {q(u"　1")}}),
    [](const ::testing::TestParamInfo<TotalCase> &info) { return std::string(info.param.name); });

// The second record changes field 2 alone, so L0 closes with 1 while L1 stays open. The third
// changes field 1: L0 closes with 2 although its y is the same, since field 1 is in its list as
// well, and then L1 closes with 1+2=3. The inner level must close before the outer one, and the
// end of the data closes both once more with 4.
TEST(CrossRows, ALowerLevelAloneClosesWhenOnlyItsFieldChanges)
{
    CrossSettings s;
    s.Syoukei = {totalLine(0, {1, 2}, {2}, QStringLiteral("L0"), 1),
                 totalLine(1, {1}, {2}, QStringLiteral("L1"), 0)};
    auto t = plainTable(s);
    feed(*t, {{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1")},
              {QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("2")},
              {QStringLiteral("b"), QStringLiteral("y"), QStringLiteral("4")}});
    EXPECT_EQ(rowTexts(*t),
              (QStringList{QStringLiteral("a|x|1"), QStringLiteral("|L0|　1"),
                           QStringLiteral("a|y|2"), QStringLiteral("|L0|　2"),
                           QStringLiteral("L1||　3"), QStringLiteral("b|y|4"),
                           QStringLiteral("|L0|　4"), QStringLiteral("L1||　4")}));
}

TEST(CrossRows, SameCountsWithSkipSameShowTheUpperTotalOnly)
{
    CrossSettings s;
    // Without this setting the change to b/y would give two rows of the same sum, 1+2=3, one for
    // L0 and one for L1.
    s.KEISKIPSAME = 1;
    s.Syoukei = {totalLine(0, {2}, {2}, QStringLiteral("L0"), 1),
                 totalLine(1, {1}, {2}, QStringLiteral("L1"), 0)};
    auto t = plainTable(s);
    feed(*t, {{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1")},
              {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("2")},
              {QStringLiteral("b"), QStringLiteral("y"), QStringLiteral("4")}});
    // Group a/x holds every record of group a: its lower total is left out.
    EXPECT_EQ(rowTexts(*t).mid(0, 3),
              (QStringList{QStringLiteral("a|x|1"), QStringLiteral("a|x|2"),
                           QStringLiteral("L1||　3")}));
}

TEST(CrossRows, SegmentsTotalTheirOwnRows)
{
    CrossSettings s;
    SYOUKEI line = totalLine(0, {1}, {2}, QStringLiteral("S"), 1);
    // The group's rows are dealt in turn to three totals, so one total line gives three rows:
    // 1+4+7=12, 2+5=7 and 3+6=9. With the seven detail rows that makes ten.
    line.nSegmentCount = 3;
    s.Syoukei = {line};
    auto t = plainTable(s);
    std::vector<std::vector<QString>> records;
    for (int i = 1; i <= 7; ++i)
        records.push_back({QStringLiteral("g"), QString::number(i), QString::number(i)});
    feed(*t, records);
    ASSERT_EQ(t->Rows.size(), 10u);
    // Rows 1, 4, 7 / 2, 5 / 3, 6.
    EXPECT_EQ(t->Rows[7].cells[2], q(u"　12"));
    EXPECT_EQ(t->Rows[8].cells[2], q(u"　7"));
    EXPECT_EQ(t->Rows[9].cells[2], q(u"　9"));
}

namespace {

// Fields key, name, value and share (one place, rounded half up) under one
// total line of the key with a share of the value.
std::unique_ptr<CClossTblObj> shareTable(const SYOUKEI &line)
{
    CrossSettings s;
    s.Syoukei = {line};
    CNTROL share;
    share.nColumn = 3;
    share.nKind = 1;
    share.nNumber = 12;
    share.text = QStringLiteral("##.#");
    s.Cntrol = {share};
    s.RepeatColumns = 2;
    return plainTable(s);
}

} // namespace

// Each share is 5/15, or 33.33..., which rounds to 33.3. Three of these give only 99.9, so the
// last row of the group takes the missing 0.1 and shows 33.4.
TEST(CrossRows, SharesOfEqualValuesAddUpToAHundredOnTheLastRow)
{
    SYOUKEI line = totalLine(0, {1}, {2}, QStringLiteral("S"), 1);
    line.ratios[0] = RATIOENTRY{3, 4, 0, 2};
    auto t = shareTable(line);
    feed(*t, {{QStringLiteral("g"), QStringLiteral("a"), QStringLiteral("5"), QString()},
              {QStringLiteral("g"), QStringLiteral("b"), QStringLiteral("5"), QString()},
              {QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("5"), QString()}});
    // At least three, since the group's total row follows the detail rows and is not looked at
    // here.
    ASSERT_GE(t->Rows.size(), 3u);
    EXPECT_EQ(t->Rows[0].cells[3], QStringLiteral("33.3"));
    EXPECT_EQ(t->Rows[1].cells[3], QStringLiteral("33.3"));
    EXPECT_EQ(t->Rows[2].cells[3], QStringLiteral("33.4"));
}

// The base is 1+1+2=4 over both keys, so the shares are 25.0, 25.0 and 50.0; by group, Y alone
// would have 100. Column 3 is itself among the totalled columns, yet its cells in the total rows
// stay blank and do not add up the shares.
TEST(CrossRows, SharesOfTheWholeDataLeaveTheTotalRowsBlank)
{
    SYOUKEI line = totalLine(0, {1}, {2, 3}, QStringLiteral("%s T"), 1);
    line.ratios[0] = RATIOENTRY{3, 4, 1, 0};  // of the whole data
    auto t = shareTable(line);
    feed(*t, {{QStringLiteral("X"), QStringLiteral("a"), QStringLiteral("1"), QString()},
              {QStringLiteral("X"), QStringLiteral("b"), QStringLiteral("1"), QString()},
              {QStringLiteral("Y"), QStringLiteral("c"), QStringLiteral("2"), QString()}});
    const QStringList shares{QStringLiteral("25.0"), QStringLiteral("25.0"), QStringLiteral(" "),
                             QStringLiteral("50.0"), QString()};
    ASSERT_EQ(t->Rows.size(), size_t(shares.size()));
    for (size_t r = 0; r < t->Rows.size(); ++r)
        EXPECT_EQ(t->Rows[r].cells[3], shares[qsizetype(r)])
            << rowTexts(*t).join(u'\n').toStdString();
}

TEST(CrossRows, AMarkerBeforeTheTotalsMovesBehindThem)
{
    CrossSettings s;
    s.Syoukei = {totalLine(0, {1}, {2}, QStringLiteral("T"), 1)};
    auto t = plainTable(s);
    const std::vector<QString> a{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1")};
    const std::vector<QString> b{QStringLiteral("b"), QStringLiteral("y"), QStringLiteral("2")};
    t->ImportData(a.data(), 3);
    // This puts the marker row behind a's row while a's group is still open. The total can only be
    // made when b arrives, by which time the marker already stands in its place.
    t->LoadRows();
    t->ImportData(b.data(), 3);
    // Ends the data and so closes b's group. The five rows are a, its total, the marker, b and its
    // total; a total left behind the marker would start the next page, cut off from its group.
    t->ComputeCross(nullptr, 0, 1);
    ASSERT_EQ(t->Rows.size(), 5u);
    EXPECT_EQ(t->Rows[1].cells[1], QStringLiteral("T"));
    EXPECT_TRUE(t->Rows[2].marker);
}

TEST(CrossRows, LoadMacrosOperateOnTheirOwnCell)
{
    CrossSettings s;
    CNTROL times;
    times.nColumn = 3;
    times.nKind = 8;
    times.text = QStringLiteral("*1.08");
    s.Cntrol = {times};
    s.RepeatColumns = 2;
    auto t = plainTable(s);
    feed(*t, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("100")}});
    ASSERT_EQ(t->Rows.size(), 1u);
    EXPECT_EQ(t->Rows[0].cells[3], QStringLiteral("108"));
}

// With no fixed columns and a repeat count of -3 there is no group to fold into, so column 7 must
// come back as 7. The macro on column 0 still runs once on its own cell, 1+1=2.
TEST(CrossRows, ARepeatingGroupOfNoColumnsRepeatsNothing)
{
    CrossSettings s;
    CNTROL macro;
    macro.nColumn = 0;
    macro.nKind = 8;
    macro.text = QStringLiteral("+1");
    s.Cntrol = {macro};
    s.FixedColumns = 0;
    s.RepeatColumns = -3;
    CClossTblObj t(s);
    const std::vector<QString> r{QStringLiteral("1"), QStringLiteral("2")};
    t.ImportData(r.data(), 2);
    EXPECT_EQ(t.FoldColumn(7), 7);
    EXPECT_EQ(t.Rows[0].cells[0], QStringLiteral("2"));
}

TEST(CrossRows, SampleRowsFollowTheCarryColumns)
{
    CrossSettings s;
    s.Marg = {0, 1, 0, 0, -1};
    s.FixedColumns = 2;
    s.RepeatColumns = 1;
    CClossTblObj t(s);
    // Set by hand, as no record is fed that could tell the number of fields.
    t.FieldCount = 3;
    t.MakeSampleRows();
    ASSERT_EQ(t.Rows.size(), 100u);
    EXPECT_EQ(t.Rows[17].cells[0], q(u"理科"));
    EXPECT_EQ(t.Rows[17].cells[1], QStringLiteral("500"));
    EXPECT_EQ(t.Rows[99].cells[0], q(u"体育"));
    EXPECT_EQ(t.Rows[0].cells[2], QStringLiteral("1000002"));
    // Sample rows fill the row store, but the table must not report them as data.
    EXPECT_FALSE(t.HoldsData);
}

// ---- layout

TEST(CrossLayout, TheFixtureRunsOnTwoRowPagesAndTwoColumnPages)
{
    auto t = plainTable(fixtureSettings());
    feed(*t, fixtureRecords());
    EXPECT_EQ(t->Layout(8000), 4);
    ASSERT_EQ(t->PageList.size(), 2u);
    EXPECT_EQ(t->PageList[0].FirstRow, 0);
    EXPECT_EQ(t->PageList[0].RowCount, 4);
    EXPECT_EQ(t->PageList[1].RowCount, 3);
    EXPECT_EQ(t->PageList[1].BreakAfter, 1);
    EXPECT_EQ(t->ColumnPage[0], 0);
    EXPECT_EQ(t->ColumnPage[2], 1);
    EXPECT_EQ(t->ColumnPage[3], 1);
    EXPECT_EQ(t->ColumnPage[4], 2);
    EXPECT_EQ(t->RowPitch, 45);
    // The area of page 1 is 600-300=300 deep; less the title of 100 it leaves 200, which holds
    // four rows of 45.
    EXPECT_EQ(t->Page1Rows, 4);
    EXPECT_EQ(t->NextPageRows, 8);
}

TEST(CrossLayout, SplitColumnsEndTheirColumnPages)
{
    CrossSettings s;
    s.FixedColumns = 0;
    s.RepeatColumns = 1;
    // A split column counts from 1 and is the last of its page: 5 ends page 1 at index 4, and 9
    // ends page 2 at index 8.
    s.PageSepaClm[0] = 5;
    s.PageSepaClm[1] = 9;
    auto t = plainTable(s);
    t->s.FixedColumns = 0;
    std::vector<QString> record(12, QStringLiteral("1"));
    feed(*t, {record});
    // A width of 0 puts no limit on the columns, so the split columns alone make the pages.
    t->Layout(0);
    const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(t->ColumnPage[size_t(c)], expected[size_t(c)]) << c;
    EXPECT_EQ(t->ColumnPageCount, 3);
}

// Columns a and b share the upper title 東京, c and d share 大阪. The column page ends between the two
// titles, so c moves to page 2 together with d and its title is not cut in half.
TEST(CrossLayout, ASplitTitleGroupEndsTheColumnPageAtItsLastBoundary)
{
    CrossSettings s;
    s.FixedColumns = 0;
    s.RepeatColumns = 1;
    s.SplitTitleRow = 2;
    s.TitleRows = 2;
    auto t = plainTable(s);
    t->s.FixedColumns = 0;
    t->HeaderLines = {{q(u"東京"), q(u"東京"), q(u"大阪"), q(u"大阪")},
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d")}};
    feed(*t, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}});
    // Room for three columns of 140 from x 190.
    t->Layout(6000);
    EXPECT_EQ(t->ColumnPage[1], 1);
    EXPECT_EQ(t->ColumnPage[2], 2);
}

// Every column page is fitted from the x of "pnt", where row page 1 draws
// all of them: with "nextpnt" far to the right the later column pages still
// take three columns of 140 each beside the fixed columns (280) from x 190
// in a width of 900.
TEST(CrossLayout, LaterColumnPagesFitFromTheFirstPagesPlace)
{
    CrossSettings s;
    s.FixColumnMode = 1;
    auto t = plainTable(s);
    // This x lies beyond the page width of 900, so a fit that started here would find no room for
    // the later column pages.
    t->s.nextpnt = POINT{1000, -100};
    for (int i = 3; i < 8; ++i)
        t->s.len[size_t(i)] = 6;
    std::vector<QString> record(8, QStringLiteral("1"));
    record[0] = QStringLiteral("a");
    record[1] = QStringLiteral("b");
    feed(*t, {record});
    t->Layout(9000);
    // 190+280+3*140=890 fits into 900, and a fourth column would end at 1030. The six value
    // columns therefore make two pages of three.
    const std::vector<int> expected = {0, 0, 1, 1, 1, 2, 2, 2};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(t->ColumnPage[size_t(c)], expected[size_t(c)]) << c;
    EXPECT_EQ(t->ColumnPageCount, 2);
}

// A column that fits on no page must still be placed: it takes a column page to itself, and the
// next column starts another.
TEST(CrossLayout, AColumnWiderThanThePageStandsAlone)
{
    CrossSettings s;
    auto t = plainTable(s);
    t->s.len[2] = 200;
    feed(*t, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2")}});
    t->Layout(8000);
    EXPECT_EQ(t->ColumnPage[2], 1);
    EXPECT_EQ(t->ColumnPage[3], 2);
}

TEST(CrossLayout, FoldsStackColumnPagesOnASheet)
{
    CrossSettings s;
    s.Orikaesi = 1;
    auto t = plainTable(s);
    t->s.endline = 2300;   // area 2000 below "pnt"
    t->s.Taile_High = 60;
    t->ColumnPageCount = 6;
    t->PageList = {CClossTblObj::PAGEINF{0, 0, 0, 1, 1}};
    t->RowPitch = 45;
    // 2000/500 gives four blocks, one below the other, on a sheet.
    EXPECT_EQ(t->RowsPerPage(1, 500), 4);
    t->s.TytlHi = 440;  // a block of 500 with the tail
    // The block is now 440+60=500 high, again four to a sheet, so six column pages need two
    // sheets; the part-filled second sheet counts in full.
    EXPECT_EQ(t->SheetsForPage(1), 2);
    // A block of no height is one fold.
    EXPECT_EQ(t->RowsPerPage(1, 0), 1);
}

// 売上合計 ends with the label and counts as a total title; 合計売上 only begins with it and does not.
TEST(CrossLayout, TotalTitlesAreFoundByTheirEnding)
{
    CrossSettings s;
    s.SumLabel = q(u"合計");
    s.RepeatColumns = 1;
    auto t = plainTable(s);
    t->s.txt[2].clear();
    t->HeaderLines = {{QStringLiteral("k"), QStringLiteral("n"), q(u"売上合計"), q(u"合計売上")}};
    feed(*t, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2")}});
    t->Layout(0);
    EXPECT_EQ(t->TotalTitleDepth[2], 1);
    EXPECT_EQ(t->TotalTitleDepth[3], 0);
}

struct PageCase {
    const char *name;
    std::vector<int> lines;     // row heights in lines; 0 = a marker row
    std::vector<int> pageRows;  // rows of each page
    // Group number of each page, from 1; it rises after a marker row, not at an ordinary page
    // change.
    std::vector<int> groups;
};

class CrossPagination : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(CrossPagination, SplitsTheRows)
{
    // Column 0 wraps its texts at any character (six cells a line), so a
    // text sets its row's height.
    CrossSettings s;
    CNTROL wrap;
    wrap.nColumn = 0;
    wrap.nKind = 7;
    s.Cntrol = {wrap};
    s.DRAWTYPE[1] = 3;
    auto t = plainTable(s);
    t->CalcVisibleRange();
    for (int lines : GetParam().lines) {
        CClossTblObj::Row row;
        // Six characters fill one line, so lines * 6 gives exactly that many lines: 2 makes 12
        // characters and a row two lines high.
        row.cells = {QString(std::max(lines, 1) * 6, u'x')};
        row.marker = lines == 0;
        if (row.marker)
            row.cells = {QString::fromUtf8(CClossTblObj::kMarkerText)};
        t->Rows.push_back(row);
    }
    // The rows went into the store directly and not through ImportData, so the field count has to
    // be given before paging.
    t->FieldCount = 1;
    t->ShiftRepeatColumns(0);
    t->Paginate();
    std::vector<int> rows, groups;
    for (const auto &p : t->PageList) {
        rows.push_back(p.RowCount);
        groups.push_back(p.GroupNo);
    }
    EXPECT_EQ(rows, GetParam().pageRows);
    EXPECT_EQ(groups, GetParam().groups);
}

// Page 1 has room for four lines, whether as four single rows or as two rows of two. A marker is
// not counted in any page's rows. After a page that is already full it adds no empty page but
// still raises the group, and at the very end it adds nothing. A row of nine lines fits nowhere,
// so it is placed alone and paging goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossPagination,
    ::testing::Values(PageCase{"NoRowsMakeOneEmptyPage", {}, {0}, {1}},
                      PageCase{"PageOneTakesFourRows", {1, 1, 1, 1, 1, 1}, {4, 2}, {1, 1}},
                      PageCase{"AMarkerStartsANewGroup", {1, 0, 1}, {1, 1}, {1, 2}},
                      PageCase{"AFinalMarkerAddsNoPage", {1, 1, 0}, {2}, {1}},
                      PageCase{"AMarkerAfterAFullPageEndsItsGroup", {1, 1, 1, 1, 0, 1}, {4, 1},
                               {1, 2}},
                      PageCase{"AMarkerAfterAFullPageByHeight", {2, 2, 0, 1}, {2, 1}, {1, 2}},
                      PageCase{"AFirstRowTooHighStaysAlone", {9, 1}, {1, 1}, {1, 1}}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

// The cross table's row store keeps a record in about twice the bytes of its
// line in the data file (a vector of texts per row took far more, a block of
// UTF-16 per row about three times).
TEST(CrossRows, ARecordTakesAboutItsSizeInTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory of its own";
#endif
    CrossSettings s;
    s.FixedColumns = 2;
    CClossTblObj t(s);
    constexpr int kRecords = 20000;
    // Reserved before the first reading, so that the growth of the row vector itself stays out of
    // the measured bytes.
    t.Rows.reserve(size_t(kRecords) + 16);
    size_t fileBytes = 0;
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kRecords; ++i) {
        // These texts are freed at the end of each turn, so the difference of the two readings
        // holds what the table itself keeps.
        const std::vector<QString> fields = {QStringLiteral("支店1"), QStringLiteral("品名%1").arg(i),
                                             QString::number(i % 9 + 1),
                                             QString::number((i % 9 + 1) * 100)};
        // The size of the record as a line of UTF-8 text with commas and a line end. The first
        // record counts 7+7+1+3 bytes of text, three commas and the line end, 22 in all.
        fileBytes += QStringList(fields.begin(), fields.end()).join(u',').toUtf8().size() + 1;
        t.ImportData(fields.data(), int(fields.size()));
    }
    const size_t after = mallinfo2().uordblks;
    ASSERT_GE(int(t.Rows.size()), kRecords);
    const double perFileByte = double(after - before) / double(fileBytes);
    std::printf("cross row store: %.1f bytes per record, %.2f per byte of the file\n",
                double(after - before) / kRecords, perFileByte);
    // At 22 bytes in the file this allows 49.5 bytes in memory, including the allocator's own
    // overhead per block.
    EXPECT_LE(perFileByte, 2.25);
}
