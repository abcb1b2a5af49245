// The chart's canvas edits: a move or a resize records the place the chart
// has, in its settings, and undo puts it back; creation, deletion and order
// changes keep only the index entry.

#include "engine/model/undo.h"
#include "tests/engine/chart/charttesting.h"

#include <gtest/gtest.h>

namespace {

// Both kinds must leave one record in the chart's own Undo and one entry in the shared history.
// RecordUndo is called while the settings still hold the old place; called after the move it would
// save the new rectangle and the undo would change nothing.
TEST(ChartEdit, AMoveOrAResizeRecordsThePlaceAndIsUndone)
{
    for (const int kind : {3, 4}) {
        CGraphObj chart;
        UndoHistory history;
        chart.Undo.SetHistory(&history);
        // Vertical coordinates run negative downwards, so the bottom is the smaller number: this
        // chart is 1000 wide and 600 high.
        const RECT place{200, -300, 1200, -900};
        chart.Data.Setting.RectSetting = place;
        chart.m_rect = place;
        history.OpenStep();
        chart.RecordUndo(kind, 0);
        EXPECT_EQ(chart.Undo.Count(), 1);
        ASSERT_EQ(history.entries.size(), 1u);
        EXPECT_EQ(history.entries.back().kind, kind);
        // The editor's move, then what the kind writes back.
        chart.m_rect = RECT{180, -320, 1180, kind == 3 ? -920 : -1000};
        // For kind 3 the rectangle is still 1000 by 600, shifted by 20 on both axes; for kind 4
        // the bottom goes to -1000 and the height grows to 680. Copying it into the settings makes
        // them differ from the recorded place, so the last check can't pass unless the undo really
        // wrote.
        chart.Data.Setting.RectSetting = chart.m_rect;
        EXPECT_GE(chart.Undo.UndoLast(), 0);
        EXPECT_EQ(chart.Data.Setting.RectSetting, place);
    }
}

// With no record in the chart's own Undo, the history entry has to carry everything, so the second
// argument of RecordUndo must arrive in it unchanged as its value.
TEST(ChartEdit, CreationDeletionAndOrderKeepOnlyTheIndexEntry)
{
    for (const int kind : {1, 2, 12}) {
        CGraphObj chart;
        UndoHistory history;
        chart.Undo.SetHistory(&history);
        history.OpenStep();
        chart.RecordUndo(kind, 5);
        EXPECT_EQ(chart.Undo.Count(), 0);
        ASSERT_EQ(history.entries.size(), 1u);
        EXPECT_EQ(history.entries.back().kind, kind);
        EXPECT_EQ(history.entries.back().value, 5);
    }
}

// Kind 7 stands for the kinds RecordUndo ignores. Neither list may grow, otherwise a later undo
// would find an entry with no matching record.
TEST(ChartEdit, OtherKindsRecordNothing)
{
    CGraphObj chart;
    UndoHistory history;
    chart.Undo.SetHistory(&history);
    chart.RecordUndo(7, 0);
    EXPECT_EQ(chart.Undo.Count(), 0);
    EXPECT_TRUE(history.entries.empty());
}

} // namespace

namespace {

// A chart with two series and two items on a form's undo list.
struct EditedChart {
    CGraphObj chart;
    UndoHistory history;
    EditedChart()
    {
        // The chart keeps the address of the history member next to it, so an EditedChart has to
        // stay where it was built; a copy would still write to the first one's list.
        chart.Undo.SetHistory(&history);
        // resize sets the count to exactly two, whatever a new chart starts with. The names are
        // written straight into Data, which records nothing, so each test begins with an empty
        // list.
        chart.Data.Series.resize(2);
        chart.Data.Series[0].Name = QStringLiteral("A");
        chart.Data.Series[1].Name = QStringLiteral("B");
        chart.Data.Items.resize(2);
        chart.Data.Items[0].Name = QStringLiteral("x");
        history.OpenStep();
    }
    // Returned by value: tests change the copy while the chart keeps its old data, which
    // ApplySettings needs to find the differences.
    GRAPH_DATASET copy() const { return chart.Data; }
    // Undoes every entry of the list, newest first, as the engine does.
    void undoAll()
    {
        while (!history.entries.empty()) {
            // The kind is read before pop_back, because the entry is gone afterwards. UndoChart
            // gets only this kind and takes the old value from the chart's own records, so entries
            // have to be undone newest first to stay in step with them.
            const int kind = history.entries.back().kind;
            history.entries.pop_back();
            chart.UndoChart(kind);
        }
    }
};

TEST(ChartSettings, AnIdenticalBlockRecordsNothing)
{
    EditedChart e;
    e.chart.ApplySettings(e.copy());
    EXPECT_TRUE(e.history.entries.empty());
    EXPECT_EQ(e.chart.Undo.Count(), 0);
}

TEST(ChartSettings, TheKindAloneIsOneShortRecordAndIsUndone)
{
    EditedChart e;
    GRAPH_DATASET edited = e.copy();
    edited.Setting.GraphType = 4;
    e.chart.ApplySettings(edited);
    EXPECT_EQ(e.chart.Data.Setting.GraphType, 4);
    ASSERT_EQ(e.history.entries.size(), 1u);
    EXPECT_EQ(e.history.entries.back().kind, 9);
    // PeekLast leaves the record in place, so undoAll can still use it.
    EXPECT_EQ(e.chart.Undo.PeekLast()->valueKind, kUndoShort);
    e.undoAll();
    EXPECT_EQ(e.chart.Data.Setting.GraphType, 0);
}

TEST(ChartSettings, FieldsTheSheetDoesNotOwnStay)
{
    EditedChart e;
    GRAPH_DATASET edited = e.copy();
    edited.Setting.KabukaType = 2;
    edited.Setting.RectSetting = RECT{1, 2, 3, 4};
    edited.Setting.DataKey = 5;
    edited.Setting.EditPage = 1;
    e.chart.ApplySettings(edited);
    // Four fields differ, yet nothing is recorded: ApplySettings passes over fields outside its
    // own set. For DataKey and EditPage this empty list is the only check.
    EXPECT_TRUE(e.history.entries.empty());
    EXPECT_EQ(e.chart.Data.Setting.KabukaType, 0);
    EXPECT_EQ(e.chart.Data.Setting.RectSetting, RECT{});
}

TEST(ChartSettings, EveryWrittenFieldAndTextIsUndone)
{
    EditedChart e;
    // Kept whole so that the comparison after the undo also catches a field that was changed by
    // mistake.
    const GRAPH_SETTING before = e.chart.Data.Setting;
    GRAPH_DATASET edited = e.copy();
    edited.Setting.YMax = 250.5;
    edited.Setting.FrameLineColor = 0x0000FF;
    edited.Setting.Disp3DType = 2;
    edited.Setting.Hanrei = 1;
    edited.Setting.TableCols[2] = 3;
    edited.Tag = QStringLiteral("売上");
    e.chart.ApplySettings(edited);
    // Five settings and the tag give one entry each. A value equal to what the chart starts with
    // would record nothing and lower the count, so a new field in this test needs a different
    // value.
    EXPECT_EQ(e.history.entries.size(), 6u);
    EXPECT_EQ(e.chart.Data.Setting.YMax, 250.5);
    EXPECT_EQ(e.chart.Data.Tag, QStringLiteral("売上"));
    e.undoAll();
    EXPECT_EQ(e.chart.Data.Setting, before);
    EXPECT_TRUE(e.chart.Data.Tag.isEmpty());
}

TEST(ChartSeries, AnEqualListRecordsNothingAChangedNameOneCopy)
{
    EditedChart e;
    EXPECT_EQ(e.chart.ApplySeries(e.chart.Data.Series), 0);
    EXPECT_TRUE(e.history.entries.empty());
    std::vector<SUBSIDI> series = e.chart.Data.Series;
    series[1].Name = QStringLiteral("C");
    EXPECT_EQ(e.chart.ApplySeries(series), 1);
    ASSERT_EQ(e.history.entries.size(), 1u);
    EXPECT_EQ(e.history.entries.back().kind, 14);
    // A single changed name saves the whole old list as one copy, and undoing kind 14 uses that
    // copy up.
    EXPECT_EQ(e.chart.SeriesUndo.size(), 1u);
    EXPECT_EQ(e.chart.Data.Series[1].Name, QStringLiteral("C"));
    e.undoAll();
    EXPECT_EQ(e.chart.Data.Series[1].Name, QStringLiteral("B"));
    EXPECT_TRUE(e.chart.SeriesUndo.empty());
    // The design view's sample values are there again, once.
    EXPECT_EQ(e.chart.Data.YValues[0].size(), 1u);
}

TEST(ChartSeries, ItemsAreReplacedAndUndoneTheSameWay)
{
    EditedChart e;
    std::vector<GRAPH_ITEM> items = e.chart.Data.Items;
    EXPECT_EQ(e.chart.ApplyItems(items), 0);
    items[0].FillColor = 0x00FF00;
    EXPECT_EQ(e.chart.ApplyItems(items), 1);
    // Here the record to look at is the newest one in the chart's Undo, marked 13, whereas the
    // series test looks for its copy in SeriesUndo.
    EXPECT_EQ(e.chart.Undo.PeekLast()->valueKind, 13);
    e.undoAll();
    EXPECT_EQ(e.chart.Data.Items[0].FillColor, chart::kNoColour);
}

TEST(ChartSeries, AllSeriesToTheLeftAxis)
{
    EditedChart e;
    // Already all on the left: nothing recorded.
    EXPECT_EQ(e.chart.MoveAllSeriesLeft(1), 2);
    EXPECT_TRUE(e.history.entries.empty());
    EXPECT_EQ(e.chart.MoveAllSeriesLeft(3), 2);
    // Written directly, without a record, so the undo below must return to 1 and not to the 0 the
    // series had at first. The call returns 2 whether or not a series moves; only the history
    // tells the difference.
    e.chart.Data.Series[1].ScaleSide = 1;
    EXPECT_EQ(e.chart.MoveAllSeriesLeft(1), 2);
    EXPECT_EQ(e.chart.Data.Series[1].ScaleSide, 0);
    e.undoAll();
    EXPECT_EQ(e.chart.Data.Series[1].ScaleSide, 1);
}

// The series under a dropped data column: the drawn hit areas in order,
// the first that holds the point; one area for the kinds that draw one
// legend for all series, and for x labels of a chart naming its series.
TEST(ChartSeries, HitTestReadsTheDrawnAreas)
{
    struct Row {
        const char *name;
        int kind;
        int seriesByName;
        bool xLabels;
        POINT at;
        int expected;
    } rows[] = {
        {"bar, second area", chart::kBar, 0, false, POINT{150, -250}, 1},
        {"bar, first area, rectangle given upside down", chart::kBar, 0, false, POINT{150, -150}, 0},
        {"bar, on the area's edge", chart::kBar, 0, false, POINT{200, -300}, 1},
        {"bar, outside every area", chart::kBar, 0, false, POINT{500, -150}, -1},
        {"line, x labels, series by name: first area only", chart::kLine, 1, true,
         POINT{150, -250}, -1},
        {"line, x labels, series by data", chart::kLine, 0, true, POINT{150, -250}, 1},
        {"pie: the first area only", chart::kPie, 0, false, POINT{150, -250}, -1},
        {"band: the first area", chart::kBand, 0, false, POINT{150, -150}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CGraphObj chart;
        chart.Data.Setting.GraphType = std::int16_t(row.kind);
        chart.Data.Setting.SeriesByName = std::int8_t(row.seriesByName);
        chart.HitAreas[0] = {RECT{100, -200, 200, -100}, 0};
        // The first area has its top below its bottom, -200 to -100, and the second covers -300 to
        // -200. The point (150, -250) is therefore in the second area alone, and a search limited
        // to the first area gives -1.
        chart.HitAreas[1] = {RECT{100, -200, 200, -300}, 1};
        chart.HitAreas[2] = {RECT{400, -100, 600, -200}, 2};
        // The point (500, -150) lies inside the third area, so its expected -1 shows that the
        // search stops at the count and not at the end of the array.
        chart.HitAreaCount = 2;  // the third is left from an older drawing
        QString refusal;
        EXPECT_EQ(chart.HitTestSeries(row.at, row.xLabels, &refusal), row.expected);
        // A plain miss gives -1 without a text; callers can tell it from a refusal by the empty
        // string.
        EXPECT_TRUE(refusal.isEmpty());
    }
}

TEST(ChartSeries, AChartFedFromAGridTakesNoDataColumn)
{
    CGraphObj chart;
    chart.Data.GridName = QStringLiteral("Grid1");
    chart.HitAreas[0] = {RECT{0, 0, 100, -100}, 0};
    chart.HitAreaCount = 1;
    QString refusal;
    // The point is inside the only area, so -1 comes from the grid name and not from a miss. The
    // name alone is enough; no grid is loaded.
    EXPECT_EQ(chart.HitTestSeries(POINT{50, -50}, false, &refusal), -1);
    EXPECT_EQ(refusal, QStringLiteral("グリッドからデータ設定しているとき、CSV連携はできません！"));
}

} // namespace
