// The chart pages' logic without widgets: what each page shows of a chart,
// what it stores, its rules and the effects of its buttons, from tables of
// cases.

#include "designer/props/pages/chart/chartpagelogic.h"
#include "designer/props/pages/grid/gridimport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace chartpages;

// Stands in for the message box: a logic object given teller() as its `tell` adds its messages
// here in order, so a test can check both the texts and how many there were.
struct Told {
    QStringList said;
    Teller teller()
    {
        // The function keeps a pointer to this object, so a Told must stay in place and outlive
        // the logic that calls it. The tests declare it before the logic for that reason.
        return [this](const QString &text) { said << text; };
    }
};

// ------------------------------------------------------------ data source

TEST(ChartSourcePage, TheSourceFollowsGridTableAndAddedCsvInThatOrder)
{
    // The first row has all three set and the grid wins. Each of the next three rows drops the
    // setting that won before, and the last shows that a CSV number of -1 counts as none, like 0.
    struct Row {
        const char *grid;
        int tableSelect, csvNumber, source;
    } rows[] = {
        {"G1", 1, 3, GraphSourceLogic::Grid},
        {"", 1, 3, GraphSourceLogic::TableTotals},
        {"", 0, 3, GraphSourceLogic::AddedCsv},
        {"", 0, 0, GraphSourceLogic::MainCsv},
        {"", 0, -1, GraphSourceLogic::MainCsv},
    };
    for (const Row &r : rows) {
        GRAPH_DATASET d;
        d.GridName = QString::fromUtf8(r.grid);
        d.Setting.TableSelect = std::int8_t(r.tableSelect);
        d.Setting.CsvAddType = std::int16_t(r.csvNumber);
        GraphSourceLogic logic;
        logic.Load(d);
        EXPECT_EQ(logic.f.source, r.source) << r.grid << r.tableSelect << r.csvNumber;
    }
}

TEST(ChartSourcePage, KindNames)
{
    // The third argument adds the solid wording to the bar kinds 1 and 9, while kind 3 below
    // ignores a 1 there.
    EXPECT_EQ(GraphSourceLogic::KindName(1, 0, 1), QStringLiteral("縦棒_3D角柱(積上げ)"));
    EXPECT_EQ(GraphSourceLogic::KindName(9, 0, 2), QStringLiteral("横棒_3D丸棒"));
    // For the stock kind the second argument picks the price order in brackets. A value without a
    // text, such as 7, falls back to the plain name.
    EXPECT_EQ(GraphSourceLogic::KindName(11, 2, 0), QStringLiteral("株価 (出来,高,安,終値)"));
    EXPECT_EQ(GraphSourceLogic::KindName(11, 7, 0), QStringLiteral("株価"));
    EXPECT_EQ(GraphSourceLogic::KindName(3, 0, 1), QStringLiteral("縦折れ線"));
    EXPECT_EQ(GraphSourceLogic::KindName(8, 0, 0), QStringLiteral("パレート図"));
}

TEST(ChartSourcePage, TotalColumnsAndTheSeriesColumnAreStored)
{
    // A missing second number stores 0, and an empty first one drops the second too, so ",5" gives
    // 0 and 0. The series column is typed from 1 and stored from 0: "4" becomes 3, while an empty
    // or unreadable text becomes -1.
    struct Row {
        const char *totals;
        int first, second;
        const char *seriesColumn;
        int stored;
    } rows[] = {
        {"3,5", 3, 5, "", -1},
        {"3", 3, 0, "1", 0},
        {",5", 0, 0, "x", -1},
        {"12,", 12, 0, "4", 3},
    };
    for (const Row &r : rows) {
        GraphSourceLogic logic;
        GRAPH_DATASET d;
        // Starting from values other than 0 shows that the first two columns are really
        // overwritten, even with 0, and that the third is left alone.
        d.Setting.TableCols = {7, 8, 9};
        logic.Load(d);
        logic.f.source = GraphSourceLogic::TableTotals;
        logic.f.totalColumns = QString::fromUtf8(r.totals);
        logic.f.seriesColumn = QString::fromUtf8(r.seriesColumn);
        logic.Store(d);
        EXPECT_EQ(d.Setting.TableSelect, 1);
        EXPECT_EQ(d.Setting.TableCols[0], r.first) << r.totals;
        EXPECT_EQ(d.Setting.TableCols[1], r.second) << r.totals;
        // The third column is the chart's own.
        EXPECT_EQ(d.Setting.TableCols[2], 9);
        EXPECT_EQ(d.Setting.SeriesNameColumn, r.stored) << r.seriesColumn;
    }
}

TEST(ChartSourcePage, LoadingShowsTheTotalColumnsAndTheSeriesColumn)
{
    GRAPH_DATASET d;
    d.Setting.TableSelect = 1;
    // The reverse of storing: columns 3 and 5 join to "3,5", and the stored series column 0 is
    // shown as "1".
    d.Setting.TableCols = {3, 5, 0};
    d.Setting.SeriesNameColumn = 0;
    GraphSourceLogic logic;
    logic.Load(d);
    EXPECT_EQ(logic.f.totalColumns, QStringLiteral("3,5"));
    EXPECT_EQ(logic.f.seriesColumn, QStringLiteral("1"));
    // Loads into the same logic again, so the old texts must be cleared and not just left. With no
    // first column the second is not shown, which matches how ",5" is stored.
    d.Setting.SeriesNameColumn = -1;
    d.Setting.TableCols = {0, 5, 0};
    logic.Load(d);
    EXPECT_EQ(logic.f.totalColumns, QString());
    EXPECT_EQ(logic.f.seriesColumn, QString());
}

TEST(ChartSourcePage, EachSourceStoresItsOwnSettings)
{
    // The chart starts with settings of several sources at once, so a store that fails to clear or
    // to keep one of them shows up below.
    GRAPH_DATASET chart;
    chart.GridName = QStringLiteral("G");
    chart.AddCsvName = QStringLiteral("old");
    chart.Setting.TakeSeriesNames = 1;
    chart.Setting.AddCsvSkipFirst = 1;
    chart.Setting.TableRank = 4;
    GraphSourceLogic logic;
    logic.Load(chart);
    // These values are entered for all the sources together and stay the same through the loop.
    // What reaches the chart then depends on `source` alone.
    logic.f.skipFirstColumn = 1;
    logic.f.xNames = 1;
    logic.f.csvNumber = 3;
    logic.f.csvName = QStringLiteral("abc");
    logic.f.subtotalLevel = 2;
    logic.f.yNames = 0;
    for (int source = 0; source < 4; ++source) {
        // A new copy for each source keeps one store from building on the result of the one
        // before.
        GRAPH_DATASET d = chart;
        logic.f.source = source;
        logic.Store(d);
        EXPECT_EQ(d.GridName, source == 1 ? QStringLiteral("G") : QString()) << source;
        EXPECT_EQ(d.Setting.SkipFirstColumn, source == 1 ? 1 : 0) << source;
        EXPECT_EQ(d.Setting.HeaderMode, source == 1 ? 1 : 0) << source;
        EXPECT_EQ(d.Setting.TableSelect, source == 2 ? 1 : 0) << source;
        // Two ways to handle a setting of another source: TableRank and AddCsvName keep the
        // chart's old value, while CsvAddType and GridName are cleared, since those decide the
        // source on the next load.
        EXPECT_EQ(d.Setting.TableRank, source == 2 ? 2 : 4) << source;
        EXPECT_EQ(d.Setting.CsvAddType, source == 3 ? 3 : 0) << source;
        EXPECT_EQ(d.AddCsvName, source == 3 ? QStringLiteral("abc") : QStringLiteral("old"));
        // Outside the grid the grid's name flags keep the chart's values.
        EXPECT_EQ(d.Setting.TakeSeriesNames, source == 1 ? 0 : 1) << source;
    }
}

TEST(ChartSourcePage, RowDataAndTheCountArrows)
{
    GraphSourceLogic logic;
    logic.f.source = GraphSourceLogic::MainCsv;
    logic.f.count = 0;
    logic.f.severalSeries = 1;
    // Choosing layout 1 replaces a count of 0 by 3 and switches several series off, so the two
    // settings do not stand side by side.
    logic.ChooseLayout(1);
    EXPECT_EQ(logic.f.count, 3);
    EXPECT_EQ(logic.f.severalSeries, 0);
    EXPECT_TRUE(logic.c.count);
    // The arrows hold the count between 0 and 50. From -1, the value that stands for the sub CSV,
    // one step up lands on 0.
    struct Row {
        int from, steps, to;
    } rows[] = {{0, 1, 1}, {0, -1, 0}, {50, 1, 50}, {-1, 1, 0}};
    for (const Row &r : rows) {
        logic.f.count = r.from;
        logic.StepCount(r.steps);
        EXPECT_EQ(logic.f.count, r.to) << r.from << " " << r.steps;
    }
    // An arrow steps the first number and drops the second, so "3,5" becomes "4". An empty text
    // counts as 0, and the lowest column is 1.
    struct Text {
        const char *from;
        int steps;
        const char *to;
    } texts[] = {{"1", -1, "1"}, {"3,5", 1, "4"}, {"", 1, "1"}, {"7", -1, "6"}};
    for (const Text &t : texts) {
        logic.f.totalColumns = QString::fromUtf8(t.from);
        logic.StepTotalColumns(t.steps);
        EXPECT_EQ(logic.f.totalColumns, QString::fromUtf8(t.to)) << t.from;
    }
}

TEST(ChartSourcePage, RulesShowTheControlsOfTheSource)
{
    // One logic goes through the whole test, so each choice starts from the state the last one
    // left, and the order of the calls matters.
    GraphSourceLogic logic;
    logic.ctx.hasTable = true;
    logic.ctx.gridTags = {QStringLiteral("G1")};
    logic.f.layout = 0;
    logic.ChooseSource(GraphSourceLogic::MainCsv);
    EXPECT_TRUE(logic.c.several);
    EXPECT_TRUE(logic.c.directNote);
    EXPECT_FALSE(logic.c.gridCombo);
    // Choosing the grid source shows the combo but not yet the options, which wait until a tag
    // from ctx.gridTags is chosen.
    logic.ChooseSource(GraphSourceLogic::Grid);
    EXPECT_TRUE(logic.c.gridCombo);
    EXPECT_FALSE(logic.c.gridOptions);
    logic.GridChosen(QStringLiteral("G1"));
    EXPECT_TRUE(logic.c.gridOptions);
    // Moving on to the table also empties the grid name chosen above. A name left behind would
    // make the grid win again on the next load.
    logic.ChooseSource(GraphSourceLogic::TableTotals);
    EXPECT_TRUE(logic.c.tableColumns);
    EXPECT_TRUE(logic.c.subtotalLevel);
    EXPECT_EQ(logic.c.tableColumnsLabel, QStringLiteral("ﾃｰﾌﾞﾙ　　\n集計設定列"));
    EXPECT_EQ(logic.f.gridName, QString());
    // The kinds of total belong to the table source together with layout 1, and the note about
    // them follows from kind 1.
    logic.ChooseLayout(1);
    EXPECT_TRUE(logic.c.totalKinds);
    logic.ChooseTotalKind(1);
    EXPECT_TRUE(logic.c.perTotalNote);
    logic.ChooseSource(GraphSourceLogic::AddedCsv);
    EXPECT_TRUE(logic.c.csvGroup);
    // Being shown and being enabled are two separate flags: the group is visible here while its
    // controls are still off.
    EXPECT_FALSE(logic.c.csvEnabled);
    EXPECT_FALSE(logic.c.tableColumns);
    // A pie never takes several series from one column.
    logic.kind = 5;
    // The same layout and source allowed several series at the top of the test, so the kind makes
    // the difference here.
    logic.f.layout = 0;
    logic.ChooseSource(GraphSourceLogic::MainCsv);
    EXPECT_FALSE(logic.c.several);
}

TEST(ChartSourcePage, MessagesOfTheSubCsvAndTheSeveralSeries)
{
    Told told;
    GraphSourceLogic logic;
    logic.tell = told.teller();
    // Switching the sub CSV on stores -1 as the count and locks the field. Switching it off puts 3
    // there, not the count from before.
    logic.SubCsvToggled(true);
    EXPECT_EQ(logic.f.count, -1);
    EXPECT_FALSE(logic.c.countEnabled);
    logic.SubCsvToggled(false);
    EXPECT_EQ(logic.f.count, 3);
    logic.storedTag = QStringLiteral("C");
    // The stored tag is found twice among the three tags, which is the case of two links that the
    // second message speaks of.
    logic.ctx.distributorTags = {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("D")};
    // Several series need a column for the series name, so switching them on fills in "1" and
    // switching them off empties the text again.
    logic.SeveralToggled(true);
    EXPECT_EQ(logic.f.seriesColumn, QStringLiteral("1"));
    logic.SeveralToggled(false);
    EXPECT_EQ(logic.f.seriesColumn, QString());
    ASSERT_EQ(told.said.size(), 2);
    EXPECT_EQ(told.said[0], QStringLiteral("読み込むCSVの系列数を予定値まで増やしておいてください。\n"
                                           "プロパティー：「系列設定」->「追加」"));
    EXPECT_EQ(told.said[1], QStringLiteral("CSVとグラフへのつなぎが　2系列あります。\n"
                                           "ﾌﾟﾛﾊﾟﾃｨ設定後　系列１のみに減らしてください！"));
}

TEST(ChartSourcePage, ColumnDataInStickerAndLadderFormsAsksForAShiftColumn)
{
    // The warning needs three things together: layout mode 1 or 2, no shift column and no grid
    // name. The last four rows each take away one of them.
    struct Row {
        int layoutMode;
        bool shift;
        const char *grid;
        bool warned;
    } rows[] = {{1, false, "", true}, {2, false, "", true}, {2, true, "", false},
                {1, false, "G", false}, {0, false, "", false}, {4, false, "", false}};
    for (const Row &r : rows) {
        Told told;
        GraphSourceLogic logic;
        logic.tell = told.teller();
        logic.ctx.layoutMode = r.layoutMode;
        logic.ctx.distributorShift = r.shift;
        logic.f.gridName = QString::fromUtf8(r.grid);
        logic.ChooseLayout(0);
        EXPECT_EQ(told.said.size(), r.warned ? 1 : 0) << r.layoutMode << r.shift << r.grid;
    }
    // Typing a grid name hides the grid's options and drops the added CSV.
    GraphSourceLogic logic;
    logic.ctx.gridTags = {QStringLiteral("G1")};
    logic.f.csvNumber = 4;
    logic.GridEdited(QStringLiteral("G"));
    EXPECT_EQ(logic.f.csvNumber, 0);
    EXPECT_FALSE(logic.c.gridCombo);
    // A cross-tab form without an offered sub CSV turns a count of -1 into 3.
    logic.ctx.layoutMode = 4;
    logic.f.count = -1;
    logic.f.source = GraphSourceLogic::Grid;
    logic.RuleD();
    EXPECT_FALSE(logic.c.subCsv);
    EXPECT_EQ(logic.f.count, 3);
}

TEST(ChartSourcePage, TheImportStopsWhenEveryNumberIsTakenOrTheChartIsLinked)
{
    GraphSourceLogic logic;
    // An empty list of numbers gives the limit message. An empty text, as in the next case, means
    // that the import may go on.
    EXPECT_EQ(logic.ImportProblem({}, -1), QStringLiteral("最大CSV数を超えています。"));
    EXPECT_EQ(logic.ImportProblem({2, 3}, 2), QString());
    // A number is on offer here, yet the import is refused because the chart's own tag is among
    // the linked ones.
    logic.f.tag = QStringLiteral("C");
    logic.ctx.distributorTags = {QStringLiteral("C")};
    EXPECT_EQ(logic.ImportProblem({2}, 1),
              QStringLiteral("CSVの追加設定は CSVデータの繋がりがあるとできません。"));
}

TEST(ChartSourcePage, AddedCsvFilesLieInTestData)
{
    // The chart's page names its files as the grid's does (one function).
    using gridpages::AddedCsvPath;
    // A name goes before the number. The number is used when the name is empty or, as in the third
    // case, just blanks.
    EXPECT_EQ(AddedCsvPath(QStringLiteral("/f/Sample.qvf"), QStringLiteral("abc"), 0, nullptr),
              QStringLiteral("/f/TestData/Sample_@abc@.csv"));
    EXPECT_EQ(AddedCsvPath(QStringLiteral("/f/Sample.qvf"), QString(), 3, nullptr),
              QStringLiteral("/f/TestData/Sample_@3@.csv"));
    // Only the final extension goes: "a.b.qvf" and "a.qvf" have files of their own.
    EXPECT_EQ(AddedCsvPath(QStringLiteral("/f/a.b.qvf"), QStringLiteral("  "), 2, nullptr),
              QStringLiteral("/f/TestData/a.b_@2@.csv"));
    // A name with a slash or a backslash gives an empty path, since it could otherwise lead to a
    // file outside TestData.
    for (const char *name : {"../x", "a/b", "a\\b"})
        EXPECT_EQ(AddedCsvPath(QStringLiteral("/f/S.qvf"), QString::fromUtf8(name), 0, nullptr),
                  QString())
            << name;
}

TEST(ChartSourcePage, LeavingWithoutAGridWarnsAndATakenTagStays)
{
    Told told;
    GraphSourceLogic logic;
    logic.tell = told.teller();
    logic.f.source = GraphSourceLogic::Grid;
    // A missing grid is a warning and does not hold the user on the page. The function passed in
    // refuses all tags, but no tag was entered, so that does not matter either.
    EXPECT_TRUE(logic.Leave([](const QString &) { return false; }));
    EXPECT_EQ(told.said, QStringList{QStringLiteral("グリッドの指定がありません。")});
    logic.f.source = GraphSourceLogic::MainCsv;
    logic.f.tag = QStringLiteral("used");
    // The function answers whether a tag is free. False for the entered tag makes Leave return
    // false, so the page stays open until the tag is changed.
    EXPECT_FALSE(logic.Leave([](const QString &tag) { return tag != QStringLiteral("used"); }));
    logic.f.tag = QStringLiteral("free");
    EXPECT_TRUE(logic.Leave([](const QString &tag) { return tag != QStringLiteral("used"); }));
}

// ------------------------------------------------------------ plot area

TEST(ChartPlotPage, RulesByKind)
{
    // Bar colours and bar spacing part ways at kind 8: with bars present it gets the colours but
    // not the spacing. Kind 0 has both even when anyBars is 0, and kind 3 needs anyBars for
    // either.
    struct Row {
        int kind, anyBars;
        bool yText, fillRadios, legendItem, barColours, barSpacing;
        const char *yLabel;
    } rows[] = {
        {5, 0, false, false, true, false, false, "目盛"},
        {8, 0, true, true, false, false, false, "Y軸目盛"},
        {8, 1, true, true, false, true, false, "Y軸目盛"},
        {3, 0, true, true, false, false, false, "Y軸目盛"},
        {3, 1, true, true, false, true, true, "Y軸目盛"},
        {0, 0, true, true, false, true, true, "Y軸目盛"},
        {4, 0, true, true, false, false, false, "目盛"},
        {11, 0, true, false, false, false, false, "Y軸目盛"},
    };
    for (const Row &r : rows) {
        GraphPastLogic logic;
        logic.kind = r.kind;
        ChartShared shared;
        // The series page writes this flag when it is left, so these rules follow the last state
        // of that page.
        shared.anyBars = r.anyBars;
        const GraphPastLogic::Controls c = logic.Rules(shared);
        EXPECT_EQ(c.yTextEnabled, r.yText) << r.kind;
        EXPECT_EQ(c.fillRadiosEnabled, r.fillRadios) << r.kind;
        EXPECT_EQ(c.legendItem, r.legendItem) << r.kind;
        EXPECT_EQ(c.barColours, r.barColours) << r.kind << r.anyBars;
        EXPECT_EQ(c.barSpacing, r.barSpacing) << r.kind << r.anyBars;
        EXPECT_EQ(c.yLabel, QString::fromUtf8(r.yLabel)) << r.kind;
    }
}

TEST(ChartPlotPage, FillStylesAndBarWidth)
{
    GRAPH_SETTING s;
    // -1 stands for no fill and a bar space of 0 for none given, so they load as a switched-off
    // fill and an empty text.
    s.PastColor = -1;
    s.YFontStyle = 10;
    s.BarSpace = 0;
    GraphPastLogic logic;
    logic.Load(s);
    EXPECT_EQ(logic.f.fillOn, 0);
    EXPECT_EQ(logic.f.barWidth, QString());
    // The style is a sum of bits, lowest first: 10 is 2 + 8, so the second and fourth checks are
    // set. Place 0 holds the Y font and place 1 the X font, where checks one and three store 1 + 4
    // = 5.
    EXPECT_EQ(StyleChecks(logic.f.style[0]), (std::array<bool, 4>{false, true, false, true}));
    // Switching the fill on needs a real colour in place of -1, and white is the one given.
    logic.FillChosen(true);
    logic.f.style[1] = StyleFromChecks({true, false, true, false});
    logic.Store(s);
    EXPECT_EQ(s.PastColor, 0xFFFFFF);
    EXPECT_EQ(s.XFontStyle, 5);
    EXPECT_EQ(s.BarSpace, 0);
    logic.FillChosen(false);
    logic.f.barWidth = QStringLiteral("12");
    logic.Store(s);
    EXPECT_EQ(s.PastColor, -1);
    EXPECT_EQ(s.BarSpace, 12);
    logic.SpacingChosen(1);
    EXPECT_EQ(logic.f.barWidth, QString());
    ChartShared shared;
    logic.f.barColours = 1;
    // Leaving hands the colour mode to the shared state, where the series and item pages read it
    // to decide which of them may edit the fill.
    logic.Leave(shared);
    EXPECT_EQ(shared.barColorType, 1);
}

// ------------------------------------------------------------ series and items

TEST(ChartSeriesPage, AddingInsertingAndDeleting)
{
    Told told;
    ChartShared shared;
    GraphSeriesLogic logic;
    logic.tell = told.teller();
    EXPECT_FALSE(logic.Insert(shared));  // no selection
    EXPECT_TRUE(logic.series.empty());
    ASSERT_TRUE(logic.Append(shared));
    ASSERT_TRUE(logic.Append(shared));
    // This reference points into the series vector, so it must not be used after the next Append,
    // which may move the elements.
    const SUBSIDI &second = logic.series[1];
    EXPECT_EQ(second.Name, QStringLiteral("系列2"));
    EXPECT_EQ(second.FillColor, 0x80FFFF);
    EXPECT_EQ(second.FillPattern, 0);
    EXPECT_EQ(second.Marker, 2);
    EXPECT_EQ(second.LineWidth, 1);
    ASSERT_TRUE(logic.Append(shared));
    // The last of three is removed, so the selection must move back from 2 to 1 to stay on an
    // existing series.
    logic.selected = 2;
    logic.Remove();
    EXPECT_EQ(logic.series.size(), 2u);
    EXPECT_EQ(logic.selected, 1);
    shared.colourType = 1;
    logic.selected = 0;
    // The new series goes in at place 0 but takes its name from the new total, so it is 系列3 even
    // though it stands first.
    ASSERT_TRUE(logic.Insert(shared));
    EXPECT_EQ(logic.selected, 0);
    EXPECT_EQ(logic.series[0].Name, QStringLiteral("系列3"));
    EXPECT_EQ(logic.series[0].FillColor, 0xFF00FF);  // entry 3 mod 4
    EXPECT_EQ(logic.series[0].FillPattern, 3);
    logic.series.resize(chart::kMaxSeries);
    EXPECT_FALSE(logic.Append(shared));
    // The list has just this one message, which also shows that the Insert without a selection at
    // the start failed silently.
    EXPECT_EQ(told.said, QStringList{QStringLiteral("系列をこれ以上追加できません")});
}

TEST(ChartSeriesPage, StockRoles)
{
    ChartShared shared;
    shared.kind = chart::kStock;
    shared.stockVariant = 3;
    GraphSeriesLogic logic;
    // The controls depend on both the stock variant and the selected place. Under variant 3 the
    // first series can be edited, while the fourth has no role and everything is off.
    logic.series.resize(5);
    logic.selected = 0;
    GraphSeriesLogic::Controls c = logic.Rules(shared);
    EXPECT_TRUE(c.lineKind && c.fillRadios && c.scale);
    EXPECT_FALSE(c.marker || c.style || c.joinLine || c.append);
    logic.selected = 3;
    c = logic.Rules(shared);
    EXPECT_FALSE(c.lineKind || c.fillRadios || c.scale);
    EXPECT_EQ(c.role, QStringLiteral("設定なし"));
    // Under variant 0 the second series is locked as well, but its role text is a single space and
    // not 設定なし.
    shared.stockVariant = 0;
    logic.selected = 1;
    c = logic.Rules(shared);
    EXPECT_FALSE(c.lineKind || c.fillRadios || c.scale);
    EXPECT_EQ(c.role, QStringLiteral(" "));
}

TEST(ChartSeriesPage, StylesAndRulesByKind)
{
    GraphSeriesLogic logic;
    ChartShared shared;
    shared.kind = chart::kLine;
    logic.series.resize(1);
    logic.selected = 0;
    // Style 3 also sets Marker to 1. It shows the marker choice and takes the fill away; style 1
    // below does the reverse.
    logic.StyleChosen(3);
    EXPECT_EQ(logic.series[0].Marker, 1);
    GraphSeriesLogic::Controls c = logic.Rules(shared);
    EXPECT_TRUE(c.marker);
    EXPECT_FALSE(c.fillRadios);  // markers only: no fill
    EXPECT_TRUE(c.styleShown);
    logic.StyleChosen(1);
    c = logic.Rules(shared);
    EXPECT_FALSE(c.marker);
    EXPECT_TRUE(c.fillRadios);
    // Style 1 on a line chart counts as bars, so leaving the page sets anyBars, which the plot and
    // item pages go by.
    logic.Leave(shared);
    EXPECT_EQ(shared.anyBars, 1);
    // With this mode the fill belongs to the items, so the series page gives it up. FillEditable
    // in the item test gives the matching answer for a line chart with bars.
    shared.barColorType = 1;
    EXPECT_FALSE(logic.Rules(shared).fillRadios);
    shared.kind = chart::kBar;
    c = logic.Rules(shared);
    EXPECT_TRUE(c.joinLine);
    EXPECT_FALSE(c.styleShown);
    EXPECT_FALSE(c.marker);
    EXPECT_FALSE(c.outMark);
    // The mark for values outside depends on the upper control line, a flag that comes from the
    // control line page through the shared state.
    shared.upperLine = 1;
    EXPECT_TRUE(logic.Rules(shared).outMark);
    shared.kind = chart::kLine;
    EXPECT_FALSE(logic.Rules(shared).joinLine);
    logic.FillChosen(false);
    EXPECT_EQ(logic.series[0].FillColor, -1);
    // The cast makes the check hold whether the field is signed or not: -1 read as an unsigned
    // byte is 255.
    EXPECT_EQ(std::uint8_t(logic.series[0].FillPattern), 255);
}

TEST(ChartItemPage, LimitsFillsAndPies)
{
    Told told;
    ChartShared shared;
    GraphItemLogic logic;
    logic.tell = told.teller();
    logic.items.resize(chart::kMaxItems);
    EXPECT_FALSE(logic.Append(shared));
    logic.items.resize(2);
    logic.selected = 1;
    shared.kind = chart::kPie;
    // CodeChosen returns the code that stands. A pie refuses 12 as a gradient, reports it and
    // falls back to 0, while 9 is accepted without a message.
    EXPECT_EQ(logic.CodeChosen(12, shared), 0);
    EXPECT_EQ(logic.items[1].FillPattern, 0);
    EXPECT_EQ(logic.CodeChosen(9, shared), 9);
    EXPECT_EQ(told.said, (QStringList{QStringLiteral("項目をこれ以上追加できません"),
                                      QStringLiteral("円グラフはグラデーションの塗りつぶしが設定ができません")}));
    // Kind 0 goes by the mode alone and kind 3 needs the mode and bars together. Kind 8 in mode 0
    // can be edited until there are bars, and kinds 5 and 11 can be edited in mode 0 without bars.
    struct Row {
        int kind, mode, bars;
        bool editable;
    } rows[] = {{0, 0, 0, false}, {0, 1, 0, true}, {5, 0, 0, true},  {3, 1, 0, false},
                {3, 1, 1, true},  {8, 0, 0, true}, {8, 0, 1, false}, {11, 0, 0, true}};
    for (const Row &r : rows) {
        ChartShared s;
        s.kind = r.kind;
        s.barColorType = r.mode;
        s.anyBars = r.bars;
        EXPECT_EQ(GraphItemLogic::FillEditable(s), r.editable) << r.kind << r.mode << r.bars;
    }
    shared.kind = 0;
    ASSERT_TRUE(logic.Append(shared));
    EXPECT_EQ(logic.items[2].Name, QStringLiteral("項目3"));
    // The fill lands on the item just added, so Append has moved the selection from 1 to 2.
    logic.FillChosen(true);
    EXPECT_EQ(logic.items[2].FillColor, 0xFFFFFF);
}

// ------------------------------------------------------------ axes

TEST(ChartAxisPage, TheStepFloor)
{
    // A step too fine for its range is raised: 10 over 100000 becomes 100, and 0.2 over 500
    // becomes 1. A step of 5 over 10 stands, and a minimum above the maximum leaves the step as it
    // was.
    struct Row {
        double minimum, maximum, step, stored;
    } rows[] = {{0, 100000, 10, 100}, {0, 500, 0.2, 1}, {100, 0, 0.1, 0.1}, {0, 10, 5, 5}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(RangeLogic::StepFloor(r.minimum, r.maximum, r.step), r.stored)
            << r.minimum << " " << r.maximum << " " << r.step;
    GRAPH_SETTING s;
    RangeLogic logic;
    logic.Load(s);
    // The nine texts are minimum, maximum and step for X, then Y, then Y2. Storing applies the
    // floor to each Y axis by its own range, so 50 over 100 stands and 10 over 100000 becomes 100.
    logic.f.range = {QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("100"),
                     QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("100000"),
                     QStringLiteral("10")};
    logic.Store(s);
    EXPECT_EQ(s.YStep, 50);
    EXPECT_EQ(s.Y2Step, 100);
}

TEST(ChartAxisPage, LabelSidesAndKinds)
{
    // Two flags share one stored number: 0 for the left labels alone, 1 for the right alone, 2 for
    // both and 3 for neither.
    struct Row {
        int y, y2, side;
    } rows[] = {{1, 1, 2}, {1, 0, 0}, {0, 1, 1}, {0, 0, 3}};
    for (const Row &r : rows) {
        GRAPH_SETTING s;
        RangeLogic logic;
        logic.Load(s);
        logic.f.yLabels = r.y;
        logic.f.y2Labels = r.y2;
        logic.Store(s);
        EXPECT_EQ(s.YAxisDisp, r.side);
        // A new logic reads the setting back, so the flags must come from the stored number and
        // not from what was typed.
        RangeLogic back;
        back.Load(s);
        EXPECT_EQ(back.f.yLabels, r.y);
        EXPECT_EQ(back.f.y2Labels, r.y2);
    }
    GRAPH_SETTING pareto;
    pareto.GraphType = chart::kPareto;
    RangeLogic logic;
    logic.Load(pareto);
    EXPECT_EQ(logic.f.xDataType, 1);
    RangeLogic::Controls c = logic.Rules();
    EXPECT_FALSE(c.range[3] || c.autoEnabled[1] || c.numericChoice);
    GRAPH_SETTING hbar;
    hbar.GraphType = chart::kHBar;
    // The setting says 1 and the page still shows 0: for horizontal bars the kind decides the data
    // type, not the stored value.
    hbar.XDataType = 1;
    logic.Load(hbar);
    EXPECT_EQ(logic.f.xDataType, 0);
    c = logic.Rules();
    EXPECT_EQ(c.dataTypeLabel, QStringLiteral("Y座標ﾃﾞｰﾀﾀｲﾌﾟ"));
    EXPECT_TRUE(c.hbarNote);
    // Going through all the kinds from 0 to 11 shows that the crossing choice is there for 0 and 9
    // and for no other.
    for (int kind = 0; kind <= 11; ++kind) {
        GRAPH_SETTING s;
        s.GraphType = std::int16_t(kind);
        logic.Load(s);
        EXPECT_EQ(logic.Rules().cross, kind == 0 || kind == 9) << kind;
    }
}

TEST(ChartAxisPage, ClearingAutomaticFillsTheLastDrawing)
{
    ChartShared shared;
    // The values of the last drawing, in the same order as the range texts: X runs from 0 to 12 by
    // 2, Y from 0 to 5000 by 500, Y2 from 0 to 1 by 0.25.
    shared.autoScale = {0, 12, 2, 0, 5000, 500, 0, 1, 0.25};
    GRAPH_SETTING s;
    s.XAuto = 1;
    s.YAuto = 1;
    s.YMax = 40;
    s.YStep = 10;
    RangeLogic logic;
    logic.Load(s);
    // The flag passed in is the state before the click: true clears automatic to 0, and false, as
    // for Y2 below, sets it to 1.
    logic.AutoClicked(RangeLogic::X, true, shared);
    EXPECT_EQ(logic.f.autoScale[0], 0);
    EXPECT_EQ(logic.f.range[1], QStringLiteral("12"));
    EXPECT_EQ(logic.f.range[2], QStringLiteral("2"));
    // Ranges of its own stay.
    logic.AutoClicked(RangeLogic::Y, true, shared);
    // Y has a maximum of 40 and a step of 10 set, so the 5000 of the last drawing must not replace
    // them.
    EXPECT_EQ(logic.f.range[4], QStringLiteral("40"));
    logic.AutoClicked(RangeLogic::Y2, false, shared);
    EXPECT_EQ(logic.f.autoScale[2], 1);
    // Switching automatic on copies nothing: the maximum stays "0" although the last drawing had
    // 1.
    EXPECT_EQ(logic.f.range[7], QStringLiteral("0"));
}

// ------------------------------------------------------------ control lines and 3-D

TEST(ChartControlLinePage, TextsAndFlags)
{
    GRAPH_SETTING s;
    s.UclValue = 12.5;
    ControlLineLogic logic;
    logic.Load(s);
    EXPECT_EQ(logic.f.upperValue, QStringLiteral("12.5"));
    // A text that is not a number is stored as 0 and does not stop the store.
    logic.f.lowerValue = QStringLiteral("abc");
    logic.f.upper = 1;
    logic.f.centreAtValues = 1;
    logic.Store(s);
    EXPECT_EQ(s.LclValue, 0);
    EXPECT_EQ(s.CenterAtValue, 1);
    ChartShared shared;
    logic.Leave(shared);
    EXPECT_EQ(shared.upperLine, 1);
    // The second page gets nothing but the shared state, so this checks the whole way from the
    // upper line's box to the series control.
    GraphSeriesLogic series;
    EXPECT_TRUE(series.Rules(shared).outMark);
}

TEST(Chart3DPage, LimitsAndArrows)
{
    Graph3DLogic bars;
    bars.kind = 0;
    Graph3DLogic pie;
    pie.kind = 5;
    // Bars turn between 0 and 45 while a pie may go to 60. An arrow moves by 5 and stops at the
    // limit, so 45 stays 45 and 10 becomes 15.
    EXPECT_EQ(bars.LimitRotation(60), 45);
    EXPECT_EQ(pie.LimitRotation(60), 60);
    EXPECT_EQ(bars.LimitRotation(-5), 0);
    EXPECT_EQ(bars.StepRotation(45, 1), 45);
    EXPECT_EQ(bars.StepRotation(10, 1), 15);
    EXPECT_EQ(Graph3DLogic::StepDepth(20, -1), 20);
    EXPECT_EQ(Graph3DLogic::StepDepth(500, 1), 500);
    // LimitSize cuts at 500 but lets 10 pass, although the depth arrow stops at 20. The lower ends
    // belong to the arrows: 20 for the depth and 5 for the height.
    EXPECT_EQ(Graph3DLogic::LimitSize(10), 10);
    EXPECT_EQ(Graph3DLogic::StepHeight(5, -1), 5);
    EXPECT_EQ(Graph3DLogic::LimitSize(900), 500);
    EXPECT_EQ(Graph3DLogic::TextNumber(QStringLiteral("ab")), 0);
    // The two kinds take opposite sizes: bars have no height to set, and a pie has a height but no
    // depth and no X rotation.
    EXPECT_FALSE(bars.HeightEnabled());
    EXPECT_TRUE(pie.HeightEnabled());
    EXPECT_FALSE(pie.DepthEnabled());
    EXPECT_FALSE(pie.RotateXEnabled());
    GRAPH_SETTING s;
    s.Disp3DType = 2;
    bars.Load(s);
    bars.rotateY = 30;
    bars.Store(s);
    EXPECT_EQ(s.RotateY, 30);
    // Storing the angles must leave the solid type of the chart as it was loaded.
    EXPECT_EQ(s.Disp3DType, 2);
}

} // namespace
