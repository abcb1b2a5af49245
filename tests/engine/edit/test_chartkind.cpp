// The chart kind command on the chart fixture: the chosen picture's kind
// and 3-D type, the settings each kind needs, the right-axis warning, stock
// presets, one undo step, and Cancel or another selection changing nothing.

#include "engine/chart/graphobj.h"
#include "tests/engine/edit/editcorefixture.h"

#include <array>

namespace {

using Chooser = FormEditor::ChartKindChooser;

// Both charts of the fixture form are collected in object order, so charts[0] is the bar chart
// (GraphType 0) and charts[1] the pie (GraphType 5). A test sets the chosen chart's settings by
// hand, runs the command through choose() and then reads the same chart again.
class ChartKind : public testsupport::EditCoreTest {
protected:
    void SetUp() override
    {
        Open("chart/chart.qvf");
        for (CDrawObj *object : engine.m_doc.m_objects)
            if (auto *c = dynamic_cast<CGraphObj *>(object))
                charts.push_back(c);
        ASSERT_EQ(charts.size(), 2u);
    }
    // Chooses `choice` (and `variant`) for the chart; the dialog's opening
    // values are kept in `shown`.
    int choose(CGraphObj *chart, int choice, int variant = -1)
    {
        // A second argument of 0 makes the chart the only selected object; the command takes no
        // chart argument and works on the selection.
        Editor().Select(chart, 0);
        return Editor().ChooseChartKind([&](int &c, int &v) {
            // The chooser hands over its opening values by reference, so they must be saved before
            // the next lines overwrite them.
            shown = {c, v};
            c = choice;
            // Without a variant the value the command offered goes back unchanged.
            if (variant >= 0)
                v = variant;
            return true;
        });
    }
    // The order is RotateY, RotateX, Height3D, Depth3D; the expected arrays below rely on it.
    static std::array<int, 4> values(const CGraphObj *chart)
    {
        const GRAPH_SETTING &s = chart->Setting();
        return {s.RotateY, s.RotateX, s.Height3D, s.Depth3D};
    }
    std::vector<CGraphObj *> charts;
    std::array<int, 2> shown{-1, -1};
};

TEST_F(ChartKind, PrismAndCylinderBarsTakeTheirAnglesAndFlatBarsGiveThemUp)
{
    CGraphObj *bar = charts[0];
    ASSERT_EQ(bar->Setting().GraphType, 0);
    // Starting from zeros, the 20, 20 and 100 expected below can only come from the command.
    bar->Setting().RotateY = bar->Setting().RotateX = 0;
    bar->Setting().Height3D = bar->Setting().Depth3D = 0;
    ASSERT_EQ(choose(bar, 12), 1);
    EXPECT_EQ(shown[0], 0);
    // The picture number is not the graph type: picture 12 keeps type 0 and differs only in
    // Disp3DType.
    EXPECT_EQ(bar->Setting().GraphType, 0);
    EXPECT_EQ(bar->Setting().Disp3DType, 2);
    EXPECT_EQ(values(bar), (std::array<int, 4>{20, 20, 0, 100}));
    ASSERT_EQ(choose(bar, 0), 1);
    // On reopening, type 0 with Disp3DType 2 is turned back into picture 12.
    EXPECT_EQ(shown[0], 12);
    // Going flat clears the two angles but leaves the depth of 100 behind.
    EXPECT_EQ(values(bar), (std::array<int, 4>{0, 0, 0, 100}));
    // The same picture again records the kind but keeps the values.
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    ASSERT_EQ(choose(bar, 0), 1);
    EXPECT_GT(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(values(bar), (std::array<int, 4>{0, 0, 0, 100}));
}

TEST_F(ChartKind, APieTurnsThreeDimensional)
{
    CGraphObj *pie = charts[1];
    ASSERT_EQ(pie->Setting().GraphType, 5);
    GRAPH_SETTING &s = pie->Setting();
    // Two values are zero and two are not: RotateY goes from 0 to 30 and Height3D from 0 to 100,
    // while the 7 and the 9 must survive.
    s.Disp3DType = 0;
    s.RotateY = 0;
    s.RotateX = 7;
    s.Height3D = 0;
    s.Depth3D = 9;
    // The helper is built before the command, so that Check can compare the form after the undo
    // with the form as it was here.
    testsupport::UndoRoundTrip trip(engine);
    ASSERT_EQ(choose(pie, 19), 1);
    EXPECT_EQ(s.GraphType, 5);
    EXPECT_EQ(s.Disp3DType, 1);
    EXPECT_EQ(values(pie), (std::array<int, 4>{30, 7, 100, 9}));
    EXPECT_TRUE(trip.Check());
}

TEST_F(ChartKind, ARightAxisSeriesMovesLeftForAnAreaAndUndoBringsItBack)
{
    CGraphObj *chart = charts[0];
    chart->Setting().GraphType = 3;
    chart->Data.Series[0].ScaleSide = 1;
    testsupport::UndoRoundTrip trip(engine);
    ASSERT_EQ(choose(chart, 2), 1);
    EXPECT_EQ(chart->Setting().GraphType, 2);
    EXPECT_EQ(chart->Data.Series[0].ScaleSide, 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(trip.Check());
    // Check leaves the form undone, so these lines read the restored values.
    EXPECT_EQ(chart->Data.Series[0].ScaleSide, 1);
    EXPECT_EQ(chart->Setting().GraphType, 3);
}

TEST_F(ChartKind, ThreeDimensionalBarsWarnOnceAboutTheRightAxis)
{
    CGraphObj *chart = charts[0];
    chart->Data.Series[0].ScaleSide = 1;
    // The copied series is on the right axis too, so two series qualify and a single message shows
    // that the warning is not given per series.
    chart->Data.Series.push_back(chart->Data.Series[0]);
    ASSERT_EQ(choose(chart, 11), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("右メモリ表示の系列があります。３D表示では左メモリに変更してください"));
    // The command only warns here; unlike the change to an area, it leaves the series on the right
    // axis.
    EXPECT_EQ(chart->Data.Series[0].ScaleSide, 1);
}

TEST_F(ChartKind, StockPresetsAndOneUndoRestoresTheSeries)
{
    CGraphObj *chart = charts[0];
    chart->Data.Series.resize(3, chart->Data.Series[0]);
    // Copied after the resize, because the undo has to bring back the three series set up here and
    // not the fixture's own list.
    const std::vector<SUBSIDI> before = chart->Data.Series;
    testsupport::UndoRoundTrip trip(engine);
    // Picture 20 is the stock chart and variant 3 its preset; five preset series replace the
    // three.
    ASSERT_EQ(choose(chart, 20, 3), 1);
    EXPECT_EQ(chart->Setting().GraphType, 11);
    EXPECT_EQ(chart->Setting().KabukaType, 3);
    ASSERT_EQ(chart->Data.Series.size(), 5u);
    EXPECT_EQ(chart->Data.Series[0].Name, QStringLiteral("出来高１１"));
    EXPECT_EQ(chart->Data.Series[0].LineColor, 0xAAAAAAu);
    EXPECT_EQ(chart->Data.Series[0].ScaleSide, 1);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(chart->Data.Series[i].ScaleSide, 0) << i;
    EXPECT_EQ(chart->Setting().YAxisDisp, 2);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(chart->Data.Series, before);

    // The smaller presets are read straight from the static function, with no chart or undo step
    // involved.
    struct Row {
        int variant;
        std::vector<const char16_t *> names;
    } rows[] = {
        {0, {u"高値", u"安値", u"終値"}},
        {1, {u"始値", u"高値", u"安値", u"終値"}},
        {2, {u"出来高", u"高値", u"安値", u"終値"}},
    };
    for (const Row &r : rows) {
        const std::vector<SUBSIDI> preset = FormEditor::StockSeriesPreset(r.variant);
        ASSERT_EQ(preset.size(), r.names.size()) << r.variant;
        for (size_t i = 0; i < preset.size(); ++i)
            EXPECT_EQ(preset[i].Name, QString::fromUtf16(r.names[i])) << r.variant;
    }
}

TEST_F(ChartKind, HorizontalBarsSetTheirAxes)
{
    CGraphObj *chart = charts[0];
    GRAPH_SETTING &s = chart->Setting();
    // Each setting starts at a value other than the one expected afterwards, so an untouched
    // setting fails the test.
    s.XDataType = 0;
    s.YAxisDisp = 1;
    s.GridLineAxis = 1;
    s.XAuto = 0;
    testsupport::UndoRoundTrip trip(engine);
    ASSERT_EQ(choose(chart, 9), 1);
    EXPECT_EQ(s.GraphType, 9);
    EXPECT_EQ(s.XDataType, 1);
    EXPECT_EQ(s.YAxisDisp, 0);
    EXPECT_EQ(s.GridLineAxis, 0);
    EXPECT_EQ(s.XAuto, 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(s.YAxisDisp, 1);
}

TEST_F(ChartKind, CancelAndOtherSelectionsChangeNothing)
{
    const QString before = testsupport::FormTextOf(engine);
    const int step = engine.m_doc.m_undoHistory.step;
    // The callback changes the choice and then returns false; the 5 must be dropped and the
    // command returns 0.
    Editor().Select(charts[0], 0);
    EXPECT_EQ(Editor().ChooseChartKind([](int &c, int &) {
        c = 5;
        return false;
    }),
              0);
    // This adds the second chart to the selection; with two objects, as with none below, the
    // chooser must not be called at all. The assignment inside the callback would record a call.
    Editor().Select(charts[1], 1);
    bool asked = false;
    EXPECT_EQ(Editor().ChooseChartKind([&](int &, int &) { return asked = true; }), 0);
    Editor().Select(nullptr, 0);
    EXPECT_EQ(Editor().ChooseChartKind([&](int &, int &) { return asked = true; }), 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
    EXPECT_EQ(testsupport::FormTextOf(engine), before);
}

} // namespace
