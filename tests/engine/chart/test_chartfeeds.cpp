// The chart's model and feeds: a new chart, sample data, clearing, the value
// runs of AddDataRecord, series names and "[@GraphData]" lines.

#include "charttesting.h"

#include "engine/model/printinfo.h"

#include <gtest/gtest.h>

namespace {

// The texts are decoded as UTF-8 because some of them are Japanese series names.
std::vector<QString> fields(std::initializer_list<const char *> texts)
{
    std::vector<QString> out;
    for (const char *t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

// Sends one line through SetItemLabels under the chart's own tag, so that it is addressed to this
// chart, and returns that method's result. The array behind f.data() lives only until the return.
int feedLine(CGraphObj &g, PrintInfo &info, std::initializer_list<const char *> texts,
             bool tickLabels = false, int axisMode = 0, bool vertical = false)
{
    const std::vector<QString> f = fields(texts);
    return g.SetItemLabels(g.Data.Tag, vertical, false, tickLabels, axisMode, int(f.size()),
                           f.data(), &info);
}

std::vector<double> values(const GRAPHDATA_ITEM &run)
{
    std::vector<double> out;
    // Runs to Count and not to the size of Values, since a run can hold spare slots. A position
    // without a value shows up as -999, which none of the feeds here uses.
    for (int i = 0; i < run.Count; ++i)
        out.push_back(run.Values[size_t(i)].value_or(-999));
    return out;
}

} // namespace

TEST(ChartModel, ANewChartHasTheDefaultsOfTheDesigner)
{
    CGraphObj g(nullptr);
    const GRAPH_SETTING &s = g.Data.Setting;
    EXPECT_EQ(s.GraphType, 0);
    ASSERT_EQ(g.Data.Series.size(), 2u);
    EXPECT_EQ(g.Data.Series[0].Name, QStringLiteral("系列１"));
    EXPECT_EQ(g.Data.Series[1].FillColor, std::int32_t(RGB(0, 255, 0)));
    ASSERT_EQ(g.Data.Items.size(), 10u);
    EXPECT_EQ(g.Data.Items[9].Name, QStringLiteral("項目10"));
    EXPECT_EQ(g.Data.Items[5].FillColor, std::int32_t(RGB(255, 0, 0)));
    EXPECT_EQ(s.YMax, 100.0);
    EXPECT_EQ(s.YStep, 1.0);
    EXPECT_EQ(s.Hanrei, 1);
    EXPECT_EQ(s.PastColor, -1);
    // MaxSeries is the highest series index that has data, so -1 means none and 1 means two
    // series.
    EXPECT_EQ(g.MaxSeries, -1);

    g.SetDefaultSampleData();
    ASSERT_EQ(g.Data.YValues[0].size(), 1u);
    // One run with ten values, one for each of the ten default items.
    EXPECT_EQ(values(g.Data.YValues[0][0]),
              (std::vector<double>{100, 60, 80, 20, 40, 50, 60, 55, 45, 70}));
    EXPECT_EQ(g.MaxSeries, 1);

    // Clearing drops the values and resets MaxSeries but keeps the series definitions.
    g.ClearData();
    EXPECT_EQ(g.MaxSeries, -1);
    EXPECT_TRUE(g.Data.YValues[0].empty());
    EXPECT_EQ(g.Data.Series.size(), 2u);

    // Once data has been received the sample values must stay away, even though the chart is empty
    // at this point.
    g.m_bDataReceived = 1;
    g.SetDefaultSampleData();
    EXPECT_TRUE(g.Data.YValues[0].empty());
}

TEST(ChartModel, CopySettingsKeepsTheTargetsTagAndCsvName)
{
    CGraphObj a(nullptr), b(nullptr);
    a.Data.Tag = "A";
    a.Data.AddCsvName = "a.csv";
    a.Data.Setting.GraphType = 5;
    b.Data.Tag = "B";
    b.Data.AddCsvName = "b.csv";
    // b takes over a's settings, but its tag and additional CSV name stay its own, so the copy is
    // still fed under its old tag.
    b.CopySettings(a);
    EXPECT_EQ(b.Data.Setting.GraphType, 5);
    EXPECT_EQ(b.Data.Tag, QStringLiteral("B"));
    EXPECT_EQ(b.Data.AddCsvName, QStringLiteral("b.csv"));
}

TEST(ChartModel, SetPropertyChangesOnlyWhatDiffers)
{
    CGraphObj g(nullptr);
    PROPVALUE same;
    same.id = 1;
    same.value = 0;
    EXPECT_EQ(g.SetProperty(same), 0);
    PROPVALUE other = same;
    other.value = 3;
    EXPECT_EQ(g.SetProperty(other), 1);
    EXPECT_EQ(g.Data.Setting.PageDisplayMode, 3);
    PROPVALUE unknown;
    unknown.id = 77;
    // An unknown id returns 0 just as an unchanged value does; the result only says whether
    // something was written.
    EXPECT_EQ(g.SetProperty(unknown), 0);
}

// The second argument picks the axis, 1 for Y and 0 for X. With 2 as the last argument, each call
// appends one value to the run of its key instead of replacing it.
TEST(ChartFeeds, SingleValuesMakeRunsOf500SlotsAndKeepEmptyPositions)
{
    CGraphObj g(nullptr);
    PrintInfo info;
    const QString empty;
    const QString five = QStringLiteral("5");
    ASSERT_EQ(g.AddDataRecord(0, 1, 0, 0, &five, 1, &info, 2), 1);
    ASSERT_EQ(g.AddDataRecord(0, 1, 0, 0, &empty, 1, &info, 2), 1);
    ASSERT_EQ(g.AddDataRecord(0, 0, 0, 0, &five, 1, &info, 2), 1);
    ASSERT_EQ(g.AddDataRecord(0, 0, 0, 0, &empty, 1, &info, 2), 1);
    const GRAPHDATA_ITEM &y = g.Data.YValues[0][0];
    EXPECT_EQ(y.Capacity(), 500);
    EXPECT_EQ(y.Count, 2);
    // An empty Y text takes up a position without a value, so later values keep their place; an
    // empty X text is stored as 0.
    EXPECT_FALSE(y.Values[1].has_value());
    const GRAPHDATA_ITEM &x = g.Data.XValues[0][0];
    EXPECT_EQ(x.Values[1].value_or(-1), 0.0);
    // Two values are there already and the loop adds 499, which makes 501, one more than a block
    // of 500 holds, so the capacity grows to 1000. Each number lands in the slot of the same
    // index, which shows that growing keeps both the old values and their order.
    for (int i = 2; i <= 500; ++i) {
        const QString v = QString::number(i);
        g.AddDataRecord(0, 1, 0, 0, &v, 1, &info, 2);
    }
    EXPECT_EQ(y.Count, 501);
    EXPECT_EQ(y.Capacity(), 1000);
    EXPECT_EQ(y.Values[500].value_or(-1), 500.0);
    EXPECT_EQ(y.Values[2].value_or(-1), 2.0);
}

// With 1 as the last argument the call brings a complete line: the second replaces the first under
// the same key, and the capacity is exactly its two values, not a block of 500.
TEST(ChartFeeds, AWholeLineReplacesTheRunOfItsKey)
{
    CGraphObj g(nullptr);
    PrintInfo info;
    const auto a = fields({"1", "2", "3"});
    const auto b = fields({"7", "8"});
    ASSERT_EQ(g.AddDataRecord(0, 1, 0, 0, a.data(), 3, &info, 1), 1);
    ASSERT_EQ(g.AddDataRecord(0, 1, 0, 0, b.data(), 2, &info, 1), 1);
    ASSERT_EQ(g.Data.YValues[0].size(), 1u);
    EXPECT_EQ(values(g.Data.YValues[0][0]), (std::vector<double>{7, 8}));
    EXPECT_EQ(g.Data.YValues[0][0].Capacity(), 2);
}

TEST(ChartFeeds, RefusedFeedsStoreNothing)
{
    CGraphObj g(nullptr);
    PrintInfo info;
    const auto f = fields({"1"});
    // The pie setting stays in force for the next three feeds. A refusal must come before
    // MaxSeries is raised, or the chart would count a series without data.
    g.Data.Setting.GraphType = chart::kPie;
    EXPECT_EQ(g.AddDataRecord(1, 1, 0, 0, f.data(), 1, &info, 2), 0);
    EXPECT_EQ(g.MaxSeries, -1);
    EXPECT_EQ(g.AddDataRecord(30, 1, 0, 0, f.data(), 1, &info, 2), 0);
    EXPECT_EQ(g.AddDataRecord(0, 1, 1, 0, f.data(), 1, &info, 2), 0);
    g.Data.Setting.GraphType = chart::kBar;
    g.Data.GridName = "G";
    // Series 0 of a bar chart would be accepted; the grid name alone makes the feed fail.
    EXPECT_EQ(g.AddDataRecord(0, 1, 0, 0, f.data(), 1, &info, 1), 0);
    g.Data.GridName.clear();
    g.Data.Setting.SeriesByName = 1;
    g.Data.Setting.SeriesNameColumn = 0;
    const auto named = fields({"系列２", "4"});
    // With series chosen by name, column 0 is looked up among the series names and overrules the
    // first argument: 系列２ is the second default series, so the value goes to index 1 although 0
    // was passed.
    EXPECT_EQ(g.AddDataRecord(0, 1, 1, 0, named.data(), 2, &info, 2), 1);
    EXPECT_EQ(g.Data.YValues[1].size(), 1u);
    const auto unknown = fields({"なし", "4"});
    EXPECT_EQ(g.AddDataRecord(0, 1, 1, 0, unknown.data(), 2, &info, 2), 0);
}

TEST(ChartFeeds, GraphDataLinesFollowTheirCommandOptions)
{
    struct Case {
        const char *what;
        bool tickLabels;
        int axisMode;
        std::function<void(CGraphObj &)> check;
    };
    const Case cases[] = {
        {"TickLabels: labels, then series 0", true, 0,
         [](CGraphObj &g) {
             ASSERT_EQ(g.Data.ItemLabels.size(), 3u);
             EXPECT_EQ(g.Data.ItemLabels[2].Text, QStringLiteral("c"));
             ASSERT_EQ(g.Data.YValues[0].size(), 1u);
             EXPECT_EQ(values(g.Data.YValues[0][0]), (std::vector<double>{1, 2, 3}));
         }},
        {"AxisSets: X and Y of series 0, then of series 1", false, 2,
         [](CGraphObj &g) {
             // The three filled lines go to X of series 0, Y of series 0 and X of series 1, in
             // that order, so MaxSeries reaches 1 although series 1 has no Y run yet.
             EXPECT_EQ(g.Data.XValues[0].size(), 1u);
             EXPECT_EQ(g.Data.YValues[0].size(), 1u);
             EXPECT_EQ(g.Data.XValues[1].size(), 1u);
             EXPECT_EQ(g.MaxSeries, 1);
         }},
        {"AxisDatas: X of series 0, then Y series", false, 1,
         [](CGraphObj &g) {
             // Only the first line is X here; 1,2,3 and 4,5,6 become the Y runs of series 0 and 1.
             EXPECT_EQ(g.Data.XValues[0].size(), 1u);
             EXPECT_EQ(g.Data.YValues[0].size(), 1u);
             EXPECT_EQ(g.Data.YValues[1].size(), 1u);
         }},
    };
    for (const Case &c : cases) {
        CGraphObj g(nullptr);
        g.Data.Setting.DataDirection = 1;
        PrintInfo info;
        EXPECT_EQ(feedLine(g, info, {"a", "b", "c"}, c.tickLabels, c.axisMode), 1) << c.what;
        // A line of empty cells returns 0 and must not use up a turn. In the TickLabels case it
        // would otherwise become series 0 in place of 1,2,3.
        EXPECT_EQ(feedLine(g, info, {"", "", ""}, c.tickLabels, c.axisMode), 0) << c.what;
        feedLine(g, info, {"1", "2", "3"}, c.tickLabels, c.axisMode);
        feedLine(g, info, {"4", "5", "6"}, c.tickLabels, c.axisMode);
        SCOPED_TRACE(c.what);
        c.check(g);
    }
}

TEST(ChartFeeds, PerRecordChartsKeyTheirDataByRecord)
{
    CGraphObj g(nullptr);
    g.Data.Setting.PerRecordData = 1;
    g.Data.Setting.DataDirection = 1;
    PrintInfo info;
    for (int record = 0; record < 3; ++record) {
        // The record number makes the key, counted from one: record 2 is stored under key 3. Each
        // record sends its labels again before its values.
        info.nDataRow = record;
        feedLine(g, info, {"x", "y"}, true);
        // The pointer from constData is valid only until this statement ends; feedLine has copied
        // the text into QStrings by then.
        feedLine(g, info, {"1", QByteArray::number(record).constData()}, true);
    }
    ASSERT_EQ(g.Data.YValues[0].size(), 3u);
    EXPECT_EQ(g.Data.YValues[0][2].Key, 3);
    EXPECT_EQ(values(g.Data.YValues[0][2]), (std::vector<double>{1, 2}));
}

TEST(ChartFeeds, SeriesNamesFillGapsWithPlaceholders)
{
    CGraphObj g(nullptr);
    g.SetSeriesName(0, "a", 1);
    g.SetSeriesName(0, "b", 1);
    g.SetSeriesName(3, "d", 1);
    // The second name for index 0 replaces the first. Index 3 leaves 1 and 2 open, and they are
    // filled with placeholders numbered from one, 系列_2 and 系列_3.
    EXPECT_EQ(g.SeriesNames, (std::vector<QString>{"b", "系列_2", "系列_3", "d"}));
    EXPECT_EQ(g.KeyedSeriesNames.size(), 1u);
}

TEST(ChartFeeds, TheGridLinkIsRefilledPerKeyAndCutAt50Cells)
{
    CGraphObj g(nullptr);
    g.Data.GridName = "G";
    g.Data.Setting.DataDirection = 1;
    g.Data.Setting.ValueLimit = 0;
    ChartPageContext page;
    page.gridSource = [](const QString &name, int key, ChartGridSource &out) {
        if (name != "G" || key != 2)
            return false;
        out.columnCount = 60;
        out.rows.assign(2, std::vector<QString>(60, QStringLiteral("3")));
        // This cell yields no value but still takes its position, so the run counts 50 of the 60
        // columns with a gap at index 1.
        out.rows[0][1] = QString(25, u'9');  // too long to be a value
        return true;
    };
    g.LoadGridData(page, 2);
    ASSERT_EQ(g.Data.YValues[0].size(), 1u);
    EXPECT_EQ(g.Data.YValues[0][0].Key, 2);
    EXPECT_EQ(g.Data.YValues[0][0].Count, 50);
    EXPECT_FALSE(g.Data.YValues[0][0].Values[1].has_value());
    EXPECT_EQ(g.Data.YValues[1].size(), 1u);
    // The source returns false for key 1. The values of key 2 must be gone all the same, or one
    // page would show the data of another.
    g.LoadGridData(page, 1);
    EXPECT_EQ(g.MaxSeries, -1);
}
