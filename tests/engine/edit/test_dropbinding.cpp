// Data columns dropped on the canvas: the reference each target receives in
// the distributor's column lines, the refusals that write nothing, the text
// fields made on empty paper and the header cells bound as fixed cells.
// Every drop is one step that one undo takes back to the form text.

#include "engine/edit/dropbinding.h"
#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/distsettings.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "tests/engine/edit/editcorefixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::UndoRoundTrip;

class DropBindingTest : public testsupport::EditCoreTest {
protected:
    void SetUp() override
    {
        Open("edit/drop.txt");
        // A grid is measured when it is drawn: three columns of 200, a title
        // row of 50 and four rows of 50.
        if (CDrawObj *grid = Editor().FindObjectByTag(QStringLiteral("Grid1")))
            grid->m_rect = RECT{100, -600, 700, -850};
    }
    // Makes a new binder for each call, so what carries over from one drop to the next is what the
    // form and the editor hold.
    DropBinding binder() { return DropBinding(engine.m_doc, engine.Editor(), engine); }
    // Line n belongs to data column n, and a line holds the references of its column separated by
    // "/". An empty line keeps the place of an unbound column.
    QStringList lines() { return SplitDistributeText(engine.m_doc.data.m_strDistHeader); }
    // The three lists run in parallel, one entry for each column, while a drop names its columns
    // from 1. Kind 1 is a number, 2 a digit code and 3 other text. The kind comes from this list
    // and not from the first row, so "A01" still counts as a digit code.
    DropBinding::DropData csv()
    {
        DropBinding::DropData data;
        data.titleLine = true;
        data.titles = QStringList{QStringLiteral("品番"), QStringLiteral("金額(円)"),
                                  QStringLiteral("数量"), QStringLiteral("(単位)"),
                                  QStringLiteral("備考"), QStringLiteral("Table")};
        data.firstRow = QStringList{QStringLiteral("A01"), QStringLiteral("1200"),
                                    QStringLiteral("3"), QStringLiteral("個"),
                                    QStringLiteral("一行目\r\n二行目"), QStringLiteral("x")};
        data.kinds = {2, 1, 1, 3, 3, 3};
        return data;
    }
    // Kind 1 binds the given columns. Kind 2 with an empty column list releases what the target is
    // bound to.
    DropBinding::DropResult drop(POINT at, std::vector<int> columns, int kind = 1, int keys = 0,
                                 bool dropBinding = false)
    {
        DropBinding::ColumnDrop d;
        d.point = at;
        d.kind = kind;
        d.columns = std::move(columns);
        d.keys = keys;
        d.dropBinding = dropBinding;
        return binder().DropDataColumns(d, csv());
    }
    // Gives null both when the tag is missing and when it belongs to something other than a text
    // field.
    CStrPrntObj *field(const char *tag)
    {
        return dynamic_cast<CStrPrntObj *>(Editor().FindObjectByTag(QString::fromUtf8(tag)));
    }
};

// The table's five columns span x 88 to 1213 in equal widths of 225.
constexpr POINT kTableColumn2{400, -1400};
constexpr POINT kPriceField{700, -150};
constexpr POINT kNameField{200, -150};
// No object lies here in the fixture, so a drop makes new fields instead of binding an existing
// one.
constexpr POINT kEmptyPaper{1400, -900};

TEST_F(DropBindingTest, ReferencesByTargetGoToTheColumnLines)
{
    struct Row {
        const char *name;
        POINT at;
        std::vector<int> columns;
        int keys;
        QStringList expected;  // the column lines afterwards
    } rows[] = {
        {"text field", kPriceField, {2}, 0, {"Name", "Other/Price"}},
        {"three on table column 2", kTableColumn2, {3, 4, 5}, 0,
         {"Name", "Other", "@T@(2)", "@T@(3)", "@T@(4)"}},
        {"six on table column 2: the last two get nothing", kTableColumn2, {1, 2, 3, 4, 5, 6}, 0,
         {"Name/@T@(2)", "Other/@T@(3)", "@T@(4)", "@T@(5)"}},
        {"date stamp, middle third", POINT{1700, -250}, {3}, 0, {"Name", "Other", "Seal(Date)"}},
        {"date stamp, top third", POINT{1700, -120}, {3}, 0, {"Name", "Other", "Seal(Tag)"}},
        {"grid title row", POINT{150, -620}, {3, 4}, 0,
         {"Name", "Other", "Grid1(1:0)", "Grid1(2:0)"}},
        {"grid detail row, Ctrl: rows down", POINT{150, -670}, {3, 4}, kModCtrl,
         {"Name", "Other", "Grid1(1:1)", "Grid1(1:2)"}},
        {"a bound reference moves", kNameField, {3}, 0, {"", "Other", "Name"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The expected lines start from the fixture's bindings in each row. This works because the
        // Check at the end of the previous row has undone its drop.
        UndoRoundTrip trip(engine);
        const DropBinding::DropResult result = drop(row.at, row.columns, 1, row.keys);
        EXPECT_EQ(result.refusal, 0);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(lines(), row.expected);
        EXPECT_TRUE(trip.Check());
    }
}

TEST_F(DropBindingTest, ReleaseRemovesTheTagFromEveryLine)
{
    engine.m_doc.data.m_strDistHeader = QStringLiteral("Name\r\nOther/Name/X\r\nName");
    UndoRoundTrip trip(engine);
    EXPECT_TRUE(drop(kNameField, {}, 2).changed);
    EXPECT_EQ(lines(), (QStringList{"", "Other/X"}));
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, RefusalsWriteNothing)
{
    struct Row {
        const char *name;
        POINT at;
        std::vector<int> columns;
        int code;
    } rows[] = {
        {"two columns on a text field", kPriceField, {1, 2}, 2},
        {"two columns on a stamp", POINT{1700, -250}, {1, 2}, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString before = testsupport::FormTextOf(engine);
        const size_t entries = engine.m_doc.m_undoHistory.entries.size();
        // The step counter is compared as well as the entries, so a refusal must not even open an
        // undo step that stays empty.
        const int counter = engine.m_doc.m_undoHistory.step;
        const DropBinding::DropResult result = drop(row.at, row.columns);
        EXPECT_EQ(result.refusal, row.code);
        EXPECT_EQ(result.message,
                  QStringLiteral("出力先のオブジェクトが正しくありません。変更は反映されませんでした。"));
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(testsupport::FormTextOf(engine), before);
        EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
        EXPECT_EQ(engine.m_doc.m_undoHistory.step, counter);
    }
    // These two codes are not reached by the rows above, so their messages are asked for directly.
    EXPECT_EQ(DropBinding::DropRefusalMessage(7),
              QStringLiteral("Gridに　複数CSVからの接続を設定することは出来ません。"));
    EXPECT_EQ(DropBinding::DropRefusalMessage(4),
              QStringLiteral("クロステーブルの接続情報の削除は出来ません。"));
}

TEST_F(DropBindingTest, EmptyPaperMakesOneFieldPerColumnInOneStep)
{
    UndoRoundTrip trip(engine);
    const DropBinding::DropResult result = drop(kEmptyPaper, {2, 4});
    ASSERT_EQ(result.created.size(), 2u);
    // The rectangles are normalised before they are measured. With y pointing up the top is the
    // larger value, so the height is top minus bottom.
    const RECT first = MakeNormalRect(result.created[0]->m_rect);
    const RECT second = MakeNormalRect(result.created[1]->m_rect);
    EXPECT_EQ(first.right - first.left, 200);
    EXPECT_EQ(first.top - first.bottom, 50);
    // Without Alt the fields form a staircase, each 50 to the right of and 50 below the one
    // before.
    EXPECT_EQ(second.left - first.left, 50);
    EXPECT_EQ(first.top - second.top, 50);
    // Tags from the titles: the name before a unit, a leading "(" kept out.
    EXPECT_NE(field("金額"), nullptr);
    EXPECT_NE(field("単位"), nullptr);
    // Column 3 was not dropped. Its empty line is written all the same, or the tag of column 4
    // would land on the wrong line.
    EXPECT_EQ(lines(), (QStringList{"Name", "Other/金額", "", "単位"}));
    EXPECT_EQ(Editor().Selection().size(), 2u);
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, OnALadderFormAFieldInTheDetailBandTakesTheBand)
{
    auto &layout = engine.m_doc.layout;
    // Sheet type 2 is the ladder form, whose bands are read from m_nLadderValues.
    layout.m_nSheetType = 2;
    // The band in 0.01 mm around the drop point's top (-900 units).
    layout.m_nLadderValues[ladder::kDetailTop] = -8800;
    // The band values are ten times finer than the canvas units, so -8800 and -9400 become -880
    // and -940. The drop at -900 lies between them, and the field takes both edges of the band
    // instead of the usual height of 50.
    layout.m_nLadderValues[ladder::kDetailBottom] = -9400;
    UndoRoundTrip trip(engine);
    const DropBinding::DropResult result = drop(kEmptyPaper, {2});
    ASSERT_EQ(result.created.size(), 1u);
    const RECT rect = MakeNormalRect(result.created[0]->m_rect);
    EXPECT_EQ(rect.top, -880);
    EXPECT_EQ(rect.bottom, -940);
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, EmptyPaperWithAltAddsCaptionsAndTheSwitchSetsAlignment)
{
    UndoRoundTrip trip(engine);
    // With Alt each column makes two objects, the caption before its field, which gives the
    // created list its order. The last argument turns on the alignment by kind checked below.
    const DropBinding::DropResult result = drop(kEmptyPaper, {1, 2}, 1, kModAlt, true);
    ASSERT_EQ(result.created.size(), 4u);  // caption, field, caption, field
    auto *caption = dynamic_cast<CStaticPrntObj *>(result.created[0]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->m_data.m_strText, QStringLiteral("品番"));
    // The caption is 200 wide and starts at the drop point, so the field begins at 1400 + 200 =
    // 1600.
    EXPECT_EQ(MakeNormalRect(result.created[1]->m_rect).left, kEmptyPaper.x + 200);
    // Alt: straight down.
    EXPECT_EQ(MakeNormalRect(result.created[3]->m_rect).left, kEmptyPaper.x + 200);
    ASSERT_NE(field("品番"), nullptr);
    EXPECT_EQ(field("品番")->m_data.m_nHAlign, 1);  // digits with leading zeros
    EXPECT_EQ(field("金額")->m_data.m_nHAlign, 2);  // a number
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, TagsAreUniqueAndTableIsLowered)
{
    drop(kEmptyPaper, {1});
    // The second drop goes to another free spot. On the first one it would hit the field just made
    // and bind that instead of making a new one.
    drop(POINT{1400, -1500}, {1, 6});
    EXPECT_NE(field("品番"), nullptr);
    EXPECT_NE(field("品番2"), nullptr);  // numbered as copies are
    EXPECT_NE(field("table"), nullptr);
}

TEST_F(DropBindingTest, ShiftDropRenamesTheFieldFromTheTitle)
{
    UndoRoundTrip trip(engine);
    // With Shift the field takes its tag from the title, cut before the unit, so "金額(円)" gives
    // "金額". The binding has to be written under the new tag, because "Price" no longer exists.
    drop(kPriceField, {2}, 1, kModShift);
    ASSERT_NE(field("金額"), nullptr);
    EXPECT_EQ(field("Price"), nullptr);
    EXPECT_EQ(lines(), (QStringList{"Name", "Other/金額"}));
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, StaticTakesTheFirstRowsText)
{
    UndoRoundTrip trip(engine);
    EXPECT_TRUE(drop(POINT{1200, -150}, {5}).changed);
    auto *caption = dynamic_cast<CStaticPrntObj *>(Editor().HitTest(POINT{1200, -150}));
    ASSERT_NE(caption, nullptr);
    // The carriage return and line feed together become one backslash, written here as two because
    // of the C++ escape.
    EXPECT_EQ(caption->m_data.m_strText, QStringLiteral("一行目\\二行目"));
    EXPECT_TRUE(trip.Check());
}

TEST_F(DropBindingTest, DatabaseDropsRebuildTheFieldBinding)
{
    // The target starts out bound to the first field. Dropping the second has to take it off the
    // first, so that the field has one source.
    engine.m_doc.data.m_dbFields = {DBFIELD{QStringLiteral("code"), {QStringLiteral("Price")}},
                                    DBFIELD{QStringLiteral("qty"), {}}};
    DropBinding::ColumnDrop d;
    d.point = kPriceField;
    d.columns = {2};
    DropBinding::DropData data;
    // With a database as the source, the binding is kept as tags in m_dbFields and not in the
    // column lines.
    data.database = true;
    data.titles = QStringList{QStringLiteral("code"), QStringLiteral("qty")};
    const DropBinding::DropResult result = binder().DropDataColumns(d, data);
    EXPECT_TRUE(result.changed);
    ASSERT_EQ(engine.m_doc.data.m_dbFields.size(), 2u);
    EXPECT_TRUE(engine.m_doc.data.m_dbFields[0].m_tags.isEmpty());
    EXPECT_EQ(engine.m_doc.data.m_dbFields[1].m_tags, QStringList{QStringLiteral("Price")});
    EXPECT_EQ(Editor().UndoLastStep(), 1);
    // The field list is read directly after the undo, which shows that the removal from "code" and
    // the addition to "qty" come back together.
    EXPECT_EQ(engine.m_doc.data.m_dbFields[0].m_tags, QStringList{QStringLiteral("Price")});
}

TEST_F(DropBindingTest, HeaderCellsBindAsFixedCells)
{
    UndoRoundTrip trip(engine);
    // The first number is the sheet and the third the column. A and B share the middle number, and
    // C has the next one.
    const std::vector<DropBinding::HeaderCell> cells = {{0, 1, 2, "A"}, {0, 1, 3, "B"},
                                                        {0, 2, 0, "C"}};
    const DropBinding::DropResult result =
        binder().DropHeaderCells(kEmptyPaper, 1, cells, 0, false);
    ASSERT_EQ(result.created.size(), 3u);
    const RECT a = MakeNormalRect(result.created[0]->m_rect);
    const RECT b = MakeNormalRect(result.created[1]->m_rect);
    const RECT c = MakeNormalRect(result.created[2]->m_rect);
    // Cells that share the middle number stand side by side, 200 apart. When it changes, the next
    // cell starts again at the left edge and 50 lower, whatever its column number is.
    EXPECT_EQ(b.left - a.left, 200);
    EXPECT_EQ(c.left, a.left);
    EXPECT_EQ(a.top - c.top, 50);
    // Fixed cells are stored in m_strDistSetting, one entry for each cell, apart from the column
    // lines in m_strDistHeader.
    EXPECT_EQ(SplitDistributeText(engine.m_doc.data.m_strDistSetting).size(), 3);
    EXPECT_TRUE(trip.Check());
}

// A chart takes one data column on the series under the point: its values
// ("y"), with Shift its x labels. The series areas are the chart's drawing's.
class ChartDropTest : public DropBindingTest {
protected:
    void SetUp() override
    {
        // The base SetUp opens the form and has to run before the chart can be added to it.
        DropBindingTest::SetUp();
        ASSERT_EQ(Editor().CreateObjectOfShape(kKindChart, POINT{1400, -1500}), 1);
        chart = dynamic_cast<CGraphObj *>(Editor().Selection().front());
        ASSERT_NE(chart, nullptr);
        // The chart has not been drawn, so its rectangle and series areas are filled in by hand.
        // The number in an area counts series from 0 while references count from 1, so area 1
        // leads to "(2:y)".
        chart->m_rect = RECT{1400, -1500, 2000, -2000};
        chart->HitAreas[0] = {RECT{1450, -1550, 1550, -1600}, 0};
        chart->HitAreas[1] = {RECT{1450, -1650, 1550, -1700}, 1};
        // The count has to match the areas filled above.
        chart->HitAreaCount = 2;
        // The creation left the chart selected. The selection is cleared so that the drops start
        // without one.
        Editor().Select(nullptr, 0);
        MarkAllDrawn();
    }
    CGraphObj *chart = nullptr;
};

constexpr POINT kSeries1{1500, -1575};
constexpr POINT kSeries2{1500, -1675};
// Inside the chart's rectangle but outside both series areas.
constexpr POINT kChartNoSeries{1800, -1900};

TEST_F(ChartDropTest, ASeriesTakesOneColumn)
{
    // The tag is taken from the chart, so the expected references do not depend on how new charts
    // are numbered.
    const QString tag = chart->Data.Tag;
    struct Row {
        const char *name;
        POINT at;
        std::vector<int> columns;
        int keys;
        QString expected;  // the third column line afterwards; empty: nothing written
        int refusal;
    } rows[] = {
        {"values of series 2", kSeries2, {3}, 0, tag + "(2:y)", 0},
        {"Shift: x labels of series 1", kSeries1, {3}, kModShift, tag + "(1:x)", 0},
        {"no series under the point", kChartNoSeries, {3}, 0, QString(), 0},
        {"two columns on a series", kSeries2, {3, 4}, 0, QString(), 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString before = testsupport::FormTextOf(engine);
        UndoRoundTrip trip(engine);
        const DropBinding::DropResult result = drop(row.at, row.columns, 1, row.keys);
        // A point without a series gives refusal 0 and still changes nothing. This quiet case
        // differs from two columns on a series, which is refused with code 2.
        EXPECT_EQ(result.refusal, row.refusal);
        EXPECT_EQ(result.changed, !row.expected.isEmpty());
        // The undo check is left out when nothing was written, because there would be no step of
        // this drop to take back.
        if (row.expected.isEmpty()) {
            EXPECT_EQ(testsupport::FormTextOf(engine), before);
        } else {
            // value(2) gives an empty string when there is no third line, so a missing binding
            // fails the comparison instead of reading outside the list.
            EXPECT_EQ(lines().value(2), row.expected);
            EXPECT_TRUE(trip.Check());
        }
    }
}

TEST_F(ChartDropTest, ReleaseAndRefusalsBySource)
{
    const QString y2 = chart->Data.Tag + QStringLiteral("(2:y)");
    engine.m_doc.data.m_strDistHeader = QStringLiteral("Name\r\n") + y2 + QStringLiteral("/Price");
    {
        // The inner block ends the round trip before the rows below start to change the chart
        // outside the undo list.
        UndoRoundTrip trip(engine);
        EXPECT_TRUE(drop(kSeries2, {}, 2).changed);
        EXPECT_EQ(lines(), (QStringList{"Name", "Price"}));
        EXPECT_TRUE(trip.Check());
    }
    // Each row holds a function that switches the chart to another data source just before its
    // drop. They share one chart, so the order of steps in the loop matters.
    struct Row {
        const char *name;
        std::function<void()> set;
        QString message;
    } rows[] = {
        {"fed from a grid", [&] { chart->Data.GridName = QStringLiteral("Grid1"); },
         QStringLiteral("グリッドからデータ設定しているとき、CSV連携はできません！")},
        {"fed from a sub CSV", [&] { chart->Setting().FromSubCsv = 1; },
         DropBinding::SubCsvDropMessage()},
        {"fed from an added CSV", [&] { chart->Setting().CsvAddType = 2; },
         DropBinding::AddedCsvDropMessage()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The data set is copied before the row changes the chart and put back at the end, so that
        // one source does not show up in the next row's message.
        const GRAPH_DATASET kept = chart->Data;
        row.set();
        const QString before = testsupport::FormTextOf(engine);
        const DropBinding::DropResult result = drop(kSeries1, {3});
        EXPECT_EQ(result.message, row.message);
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(testsupport::FormTextOf(engine), before);
        chart->Data = kept;
    }
}

// A grid takes its data from one CSV: fixed cells or header bindings of an
// added CSV ("n." before the tag) refuse a main-data column with code 7.
TEST_F(DropBindingTest, AGridFedFromAnotherCsvRefusesMainColumns)
{
    struct Row {
        const char *name;
        // header holds the column lines and cells the fixed cells. A number and a dot directly
        // before the tag name an added CSV: "1.Grid1(1:1)" refuses main columns, "Grid1(1:1)" does
        // not. Cells that name Grid9 have no effect on a drop on Grid1.
        QString header;
        QString cells;
        int refusal;
    } rows[] = {
        {"fixed cells of added CSV 1", "Name", "1:2:1.Grid1(1:1)", 7},
        {"a header binding of data set 2", "Name\r\nOther/2.Grid1(2:1)", "", 7},
        {"fixed cells of the main data", "Name", "1:2:Grid1(1:1)", 0},
        {"another grid's cells", "Name", "1:2:1.Grid9(1:1)", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        engine.m_doc.data.m_strDistHeader = row.header;
        engine.m_doc.data.m_strDistSetting = row.cells;
        const QString before = testsupport::FormTextOf(engine);
        UndoRoundTrip trip(engine);
        // The point lies in the first detail row of Grid1, so the refused and the accepted rows
        // differ just in the bindings set above.
        const DropBinding::DropResult result = drop(POINT{150, -670}, {3});
        EXPECT_EQ(result.refusal, row.refusal);
        EXPECT_EQ(result.changed, row.refusal == 0);
        if (row.refusal) {
            EXPECT_EQ(result.message, DropBinding::DropRefusalMessage(7));
            EXPECT_EQ(testsupport::FormTextOf(engine), before);
        } else {
            EXPECT_TRUE(trip.Check());
        }
    }
}

// A grid bound by whole columns ("Grid1(1)") goes on taking whole columns,
// Ctrl or not; its title row still takes cells of row 0.
TEST_F(DropBindingTest, AGridBoundByColumnsTakesColumns)
{
    struct Row {
        const char *name;
        POINT at;
        int keys;
        QStringList expected;
    } rows[] = {
        {"detail row", POINT{150, -670}, 0, {"Name", "Other", "Grid1(1)", "Grid1(2)"}},
        {"detail row with Ctrl", POINT{350, -720}, kModCtrl, {"Name", "Other/Grid1(1)", "Grid1(2)", "Grid1(3)"}},
        {"title row", POINT{150, -620}, 0, {"Name", "Other/Grid1(1)", "Grid1(1:0)", "Grid1(2:0)"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        engine.m_doc.data.m_strDistHeader = QStringLiteral("Name\r\nOther/Grid1(1)");
        UndoRoundTrip trip(engine);
        EXPECT_TRUE(drop(row.at, {3, 4}, 1, row.keys).changed);
        EXPECT_EQ(lines(), row.expected);
        EXPECT_TRUE(trip.Check());
    }
    // The release is made over a single detail cell, yet it removes the reference to the whole
    // column, because the grid is bound by columns.
    engine.m_doc.data.m_strDistHeader = QStringLiteral("Name\r\nOther/Grid1(1)");
    EXPECT_TRUE(drop(POINT{150, -670}, {}, 2).changed);
    EXPECT_EQ(lines(), (QStringList{"Name", "Other"}));
}

// With the drop switch on, each table column that takes a data column takes
// the alignment of its kind (a number 2, digits with leading zeros 1, other
// text 0) in the drop's step.
TEST_F(DropBindingTest, TableColumnsTakeTheAlignmentOfTheirKind)
{
    auto *table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    // 9 is an alignment that none of the three kinds gives, so a column still holding it was not
    // touched by the drop.
    table->s.appos.fill(9);
    struct Row {
        const char *name;
        std::vector<int> columns;
        bool dropBinding;
        std::vector<int> expected;  // table columns 1-5 afterwards
    } rows[] = {
        {"number and digit code", {2, 1}, true, {9, 2, 1, 9, 9}},
        {"text, then past the last column", {4, 2, 3, 5, 6}, true, {9, 0, 2, 2, 0}},
        {"switch off", {2, 1}, false, {9, 9, 9, 9, 9}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        UndoRoundTrip trip(engine);
        // The drop starts at table column 2, the second entry of the list. In the second row the
        // columns 4, 2, 3 and 5 fill entries 2 to 5 with 0, 2, 2 and 0, and column 6 falls past
        // the end.
        const DropBinding::DropResult result = drop(kTableColumn2, row.columns, 1, 0, row.dropBinding);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(std::vector<int>(table->s.appos.begin(), table->s.appos.begin() + 5), row.expected);
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(std::vector<int>(table->s.appos.begin(), table->s.appos.begin() + 5),
                  std::vector<int>(5, 9));
    }
}

// Database fields read "table.field": a new field is named "<table>_<field>",
// a Shift drop renames an object to the field alone.
TEST_F(DropBindingTest, DatabaseNamesTakeTheTableForNewFields)
{
    engine.m_doc.data.m_dbFields = {DBFIELD{QStringLiteral("orders.code"), {}},
                                    DBFIELD{QStringLiteral("orders.qty"), {}},
                                    DBFIELD{QStringLiteral("Table"), {}}};
    DropBinding::DropData data;
    data.database = true;
    // The titles are taken from the field list in its own order, so a dropped column number means
    // the same entry in both.
    for (const DBFIELD &f : engine.m_doc.data.m_dbFields)
        data.titles.push_back(f.m_strName);
    DropBinding::ColumnDrop d;
    d.point = kEmptyPaper;
    d.columns = {1, 3};
    const DropBinding::DropResult made = binder().DropDataColumns(d, data);
    ASSERT_EQ(made.created.size(), 2u);
    EXPECT_NE(field("orders_code"), nullptr);
    // A name without a dot has no table part, and it is lowered to "table" just like a CSV title.
    EXPECT_NE(field("table"), nullptr);
    EXPECT_EQ(engine.m_doc.data.m_dbFields[0].m_tags, QStringList{QStringLiteral("orders_code")});
    // The same drop object is used again, so its point, columns and keys all have to be replaced.
    d.point = kPriceField;
    d.columns = {2};
    d.keys = kModShift;
    EXPECT_TRUE(binder().DropDataColumns(d, data).changed);
    EXPECT_NE(field("qty"), nullptr);
    EXPECT_EQ(engine.m_doc.data.m_dbFields[1].m_tags, QStringList{QStringLiteral("qty")});
}

TEST(DropTags, StripAndTitleTags)
{
    // Stripping removes single characters and keeps the rest, so "A/B(1),@x" gives "AB1x". The
    // title tag also ends at the bracket, which leaves "AB". It drops "-" and "_" and the trailing
    // spaces, which stripping keeps. A title that starts with a bracket would be empty by that
    // cut, so its inner text is used.
    struct Row {
        const char *in, *stripped, *tag;
    } rows[] = {
        {"A/B(1),@x", "AB1x", "AB"},
        {"金額(円)", "金額円", "金額"},
        {"(単位)", "単位", "単位"},
        {"名前　 ", "名前　 ", "名前"},
        {"a-b_c", "a-b_c", "abc"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(DropBinding::StripTagCharacters(QString::fromUtf8(row.in)), QString::fromUtf8(row.stripped));
        EXPECT_EQ(DropBinding::TagFromColumnTitle(QString::fromUtf8(row.in)), QString::fromUtf8(row.tag));
    }
}

class DataReferencesTest : public testsupport::EditCoreTest {};

TEST_F(DataReferencesTest, TableWithoutDatabaseEntriesListsEveryColumnAndOneMore)
{
    Open("edit/drop.txt");
    // Four columns: references 1 to 5, every owner empty.
    auto *table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    // The column count is set by hand to fix the length of the list: 4 columns give the references
    // 1 to 5.
    table->s.colmCnt = 4;
    const DropBinding::DataReferenceList list =
        DropBinding(engine.m_doc, Editor(), engine).ListDataReferences();
    QStringList tableReferences;
    QStringList tableOwners;
    // references and owners run in parallel, so the owner of a reference is found under the same
    // index.
    for (qsizetype i = 0; i < list.references.size(); ++i)
        if (list.references[i].startsWith(QStringLiteral("@T@"))) {
            tableReferences.push_back(list.references[i]);
            tableOwners.push_back(list.owners[i]);
        }
    EXPECT_EQ(tableReferences,
              (QStringList{"@T@(1)", "@T@(2)", "@T@(3)", "@T@(4)", "@T@(5)"}));
    EXPECT_EQ(tableOwners, QStringList(5, QString()));
    // names holds the names of the database fields, and there are none here.
    EXPECT_TRUE(list.names.isEmpty());
    // Grid cells and the plain tags follow.
    EXPECT_TRUE(list.references.contains(QStringLiteral("Grid1(3:4)")));
    EXPECT_TRUE(list.references.contains(QStringLiteral("Name")));
}

TEST_F(DataReferencesTest, BoundReferencesNameTheirFields)
{
    Open("edit/drop.txt");
    engine.m_doc.data.m_dbFields = {
        DBFIELD{QStringLiteral("code"), {QStringLiteral("@T@(2)"), QStringLiteral("Name")}}};
    const DropBinding::DataReferenceList list =
        DropBinding(engine.m_doc, Editor(), engine).ListDataReferences();
    EXPECT_EQ(list.names, QStringList{QStringLiteral("code")});
    const qsizetype two = list.references.indexOf(QStringLiteral("@T@(2)"));
    // indexOf gives -1 for a missing reference. The fatal check stops the test before that is used
    // as an index.
    ASSERT_GE(two, 0);
    EXPECT_EQ(list.owners[two], QStringLiteral("code"));
    const qsizetype name = list.references.indexOf(QStringLiteral("Name"));
    ASSERT_GE(name, 0);
    EXPECT_EQ(list.owners[name], QStringLiteral("code"));
}

} // namespace

namespace {

TEST(DropDragTexts, ColumnsAndHeaderCellsReadBackAndRefuseWhatIsOutOfBounds)
{
    int kind = 0;
    std::vector<int> columns;
    QString error;
    // The columns come back in the order they were given and not sorted, because a drop hands them
    // out in that order.
    ASSERT_TRUE(DropBinding::ParseColumnDrag(DropBinding::ColumnDragText(1, {3, 1, 2}), &kind,
                                             &columns, &error));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(columns, (std::vector<int>{3, 1, 2}));
    // Kind 2 may have no columns after the semicolon, since a release needs none.
    ASSERT_TRUE(DropBinding::ParseColumnDrag(QStringLiteral("2;"), &kind, &columns, &error));
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(columns.empty());
    for (const char *bad : {"", "3;1", "1;0", "1;4001", "1;a", "x"}) {
        SCOPED_TRACE(bad);
        // Cleared for each string, so that a message left by the one before cannot hide a refusal
        // that gives none.
        error.clear();
        EXPECT_FALSE(DropBinding::ParseColumnDrag(QString::fromUtf8(bad), &kind, &columns, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The text of a cell is sent with tabs between its parts. A tab inside the cell's own text
    // would read as one more part, so it arrives as a space.
    const std::vector<DropBinding::HeaderCell> cells = {{0, 1, 2, "見出し"}, {1, 0, 3, "B\tC"}};
    std::vector<DropBinding::HeaderCell> back;
    ASSERT_TRUE(DropBinding::ParseHeaderDrag(DropBinding::HeaderDragText(cells), &back, &error));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].text, QStringLiteral("見出し"));
    EXPECT_EQ(back[1].sheet, 1);
    EXPECT_EQ(back[1].column, 3);
    EXPECT_EQ(back[1].text, QStringLiteral("B C"));
    // Refused for its sheet number 100, and the next string for having too few parts.
    EXPECT_FALSE(DropBinding::ParseHeaderDrag(QStringLiteral("100\t0\t0\tx"), &back, &error));
    EXPECT_FALSE(DropBinding::ParseHeaderDrag(QStringLiteral("0\t0"), &back, &error));
}

} // namespace

#include "engine/edit/dataobjectnames.h"
#include "engine/model/undo.h"

namespace {

TEST_F(DropBindingTest, ExchangedDataObjectNamesExchangeTheirReferences)
{
    engine.m_doc.data.m_strDistHeader = QStringLiteral("D1\r\nD2/Name\r\nD1(2)");
    engine.m_doc.data.m_dbFields = {DBFIELD{QStringLiteral("a"), {QStringLiteral("D2")}}};
    const QString before = testsupport::FormTextOf(engine);
    {
        // The block closes the undo step before the undo further down. The step's number is handed
        // to the renaming so that its changes belong to this step.
        UndoStep step(engine.m_doc.m_undoHistory);
        // Old and new names are paired by position, and the exchange has to be done in one pass.
        // Renaming D1 to D2 first and D2 to D1 afterwards would turn both into D1. A reference
        // with a part in brackets keeps it, so "D1(2)" becomes "D2(2)".
        EXPECT_EQ(RenameDataObjectReferences(Editor(), {"D0", "D1", "D2"}, {"D0", "D2", "D1"},
                                             step.Number()),
                  1);
    }
    EXPECT_EQ(lines(), (QStringList{"D2", "D1/Name", "D2(2)"}));
    EXPECT_EQ(Editor().UndoLastStep() > 0, true);
    // The whole form text is compared and not just the column lines, as the tags of the database
    // fields were bound to these names too.
    EXPECT_EQ(testsupport::FormTextOf(engine), before);
    EXPECT_EQ(TooManyDbFieldsMessage(), QStringLiteral("フィールド数が多すぎます。設定しなおしてください。"));
}

} // namespace

namespace {

class EdgeDropTest : public testsupport::EditCoreTest {};

TEST_F(EdgeDropTest, ShiftOnAnEdgePushesTheRowAndPlacesTheFieldsThere)
{
    Open("edit/fields.txt");
    CDrawObj *price = Editor().FindObjectByTag(QStringLiteral("Price"));
    CDrawObj *amount = Editor().FindObjectByTag(QStringLiteral("Amount"));
    ASSERT_NE(price, nullptr);
    // The rectangles are copied before the drop, because it moves these same objects.
    const RECT priceBefore = MakeNormalRect(price->m_rect);
    const RECT amountBefore = MakeNormalRect(amount->m_rect);
    DropBinding::DropData data;
    data.titleLine = true;
    data.titles = QStringList{QStringLiteral("数量"), QStringLiteral("単価")};
    DropBinding::ColumnDrop d;
    d.point = POINT{300, -130};
    d.columns = {1, 2};
    // Shift has two meanings. On the body of a field it renames the field, as tested above, and on
    // an edge between fields it inserts.
    d.keys = kModShift;
    testsupport::UndoRoundTrip trip(engine);
    const DropBinding::DropResult result =
        DropBinding(engine.m_doc, Editor(), engine).DropDataColumns(d, data);
    ASSERT_EQ(result.created.size(), 2u);
    const RECT first = MakeNormalRect(result.created[0]->m_rect);
    const RECT second = MakeNormalRect(result.created[1]->m_rect);
    // The fields stand in the row where Price stood, Price and Amount pushed
    // right by their width.
    EXPECT_EQ(first.left, priceBefore.left);
    EXPECT_EQ(first.top, priceBefore.top);
    // The new fields stand side by side without a gap, unlike the staircase on empty paper.
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.top, first.top);
    // Price now starts where the second new field ends, so it has moved by the width of both. For
    // Amount the test asks for no more than a move to the right.
    EXPECT_EQ(MakeNormalRect(price->m_rect).left, second.right);
    EXPECT_GT(MakeNormalRect(amount->m_rect).left, amountBefore.left);
    EXPECT_TRUE(trip.Check());
}

} // namespace
