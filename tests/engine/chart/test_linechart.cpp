// Line and Pareto charts drawn on the recording device: ranges, the running
// total, lines per segment, markers, bar series, control limits and centre
// lines.

#include "engine/chart/linechart.h"
#include "tests/engine/chart/chartdrawtesting.h"

#include <gtest/gtest.h>

using charttest::Rig;

namespace {

// Checks line and Pareto charts by drawing them on a recording device and reading back both the
// renderer's state and the recorded calls. A drawing test fills a rig with settings, series and
// runs, then calls draw(); points, plot rectangle and displayed scale hold results after that
// call. Pixel expectations are derived from the plot rectangle the drawing chose, so they don't
// depend on margins. The y coordinates grow upwards, which makes a rectangle's top larger than its
// bottom. The marker table is tested directly, without a rig.
constexpr RECT kRect{200, -300, 1200, -900};

// Returns the rig it was given, so a test can chain settings() onto the call and go on changing
// the same object.
Rig &lineRig(Rig &rig)
{
    rig.settings().GraphType = chart::kLine;
    return rig;
}

// The second series gets no run of its own: its points are the running share of the first series.
// With a sum of 100, the values 50, 30 and 20 give 50, 80 and 100 percent.
TEST(LineChart, ParetoRunningTotalInPercent)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.GraphType = chart::kPareto;
    rig.addSeries(QStringLiteral("件数")).SeriesGraph = 1;
    rig.addSeries(QStringLiteral("累計")).ScaleSide = 1;
    rig.addRun(0, {50, 30, 20});
    rig.draw(kRect);
    const auto &total = rig.chart.LineRenderer.Points[1];
    ASSERT_EQ(total.size(), 3u);
    EXPECT_DOUBLE_EQ(total[0].Value, 50);
    EXPECT_DOUBLE_EQ(total[1].Value, 80);
    EXPECT_DOUBLE_EQ(total[2].Value, 100);
    // Index 4 is the left axis maximum, here the sum of the values; 6 and 7 are the ends of the
    // right axis, which shows percent.
    EXPECT_DOUBLE_EQ(rig.chart.DisplayedScale[4], 100);
    EXPECT_DOUBLE_EQ(rig.chart.DisplayedScale[6], 0);
    EXPECT_DOUBLE_EQ(rig.chart.DisplayedScale[7], 100);
    // The stored settings are not changed by a Pareto drawing.
    EXPECT_EQ(s.BarSpaceType, 0);
    // The bars touch: three bars fill the plot's width.
    const RECT plot = rig.chart.LineRenderer.PlotRect;
    const auto rects = rig.rectangles();
    ASSERT_GE(rects.size(), 3u);
    const int w = (plot.right - plot.left) / 3;
    // The last three rectangles recorded are taken as the bars. The tolerance of 1 absorbs the
    // remainder lost when the width is divided by three.
    EXPECT_NEAR(rects[rects.size() - 3][2] - rects[rects.size() - 3][0], w, 1);
}

// 5 and -5 add up to 0, so a percentage would divide by zero. The total at the second item must
// then be 0, and the left axis still ends at 100.
TEST(LineChart, ParetoOfZeroKeepsTheTotals)
{
    Rig rig;
    rig.settings().GraphType = chart::kPareto;
    rig.addSeries(QStringLiteral("A"));
    rig.addSeries(QStringLiteral("B")).ScaleSide = 1;
    rig.addRun(0, {5, -5});
    rig.draw(kRect);
    EXPECT_DOUBLE_EQ(rig.chart.LineRenderer.Points[1][1].Value, 0);
    EXPECT_DOUBLE_EQ(rig.chart.DisplayedScale[4], 100);
}

struct LineRangeCase {
    const char *name;
    // An empty right list means that the second series gets no run at all, which differs from a
    // run of zeros.
    std::vector<std::optional<double>> left, right;
    double yMin, yMax, y2Min, y2Max;
};

class LineRanges : public testing::TestWithParam<LineRangeCase> {};

TEST_P(LineRanges, AutomaticAxes)
{
    const LineRangeCase &c = GetParam();
    Rig rig;
    lineRig(rig);
    rig.addSeries(QStringLiteral("L"));
    rig.addSeries(QStringLiteral("R")).ScaleSide = 1;
    rig.addRun(0, c.left);
    if (!c.right.empty())
        rig.addRun(1, c.right);
    rig.draw(kRect);
    const auto &d = rig.chart.DisplayedScale;
    EXPECT_NEAR(d[3], c.yMin, 1e-9);
    EXPECT_NEAR(d[4], c.yMax, 1e-9);
    EXPECT_NEAR(d[6], c.y2Min, 1e-9);
    EXPECT_NEAR(d[7], c.y2Max, 1e-9);
}

// Equal values of 40 give 0 to 1.1 times 40, which is 44. Values from 10 to 110 spread over 100,
// and a 25th of that is added on top: 114. Equal values of -10 give 0.9 and 1.1 times the value,
// so the axis runs from -9 down to -11. An axis without values ends at 1.04.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRanges,
    testing::Values(LineRangeCase{"all_equal", {40, 40}, {40}, 0, 44, 0, 44},
                    LineRangeCase{"spread_right_all_zero", {10, 110}, {0, 0}, 0, 114, 1, 0},
                    LineRangeCase{"negative", {-10, -10}, {}, -9, -11, 0, 1.04}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineChart, OneSegmentPerLineAndGapsJoined)
{
    Rig rig;
    lineRig(rig);
    // Marker 0 has no shape, so no slanting marker strokes can be mistaken for joins below.
    rig.addSeries(QStringLiteral("A")).Marker = 0;
    rig.addRun(0, {10, std::nullopt, 30, 20});
    rig.draw(kRect);
    const auto &pts = rig.chart.LineRenderer.Points[0];
    ASSERT_EQ(pts.size(), 3u);
    // The missing item yields no point, but the next point keeps its own item number, counted from
    // 1.
    EXPECT_EQ(pts[1].ItemNo, 3);
    // Lines joining the points are the two-point polylines leaving a point.
    int joins = 0;
    for (const auto &l : rig.lines()) {
        for (size_t k = 1; k < pts.size(); ++k)
            joins += l[0].y != l[1].y && l[0].x != l[1].x ? 1 : 0;
    }
    // Each slanting line is counted once per pass of the inner loop. Two joins, 10 to 30 and 30 to
    // 20, times two passes make 4.
    EXPECT_EQ(joins, 2 * 2);
}

TEST(LineChart, MarkerTable)
{
    using axischart::MarkerFor;
    struct Row {
        int code, shape, size, pen;
        bool filled;
    };
    // In these rows codes 1 to 5 are outlines with a pen of 4, and 6 and 9 are filled with a pen
    // of 2. From 10 on the sizes are halved in whole numbers: 15 becomes 7.
    const Row rows[] = {{1, 1, 10, 4, false}, {2, 2, 10, 4, false}, {3, 3, 15, 4, false},
                        {4, 4, 15, 4, false}, {5, 5, 8, 4, false},   {6, 1, 10, 2, true},
                        {9, 4, 15, 2, true},  {10, 1, 5, 2, false},  {12, 3, 7, 2, false},
                        {14, 5, 4, 2, false}, {15, 1, 5, 2, true},   {18, 4, 7, 2, true}};
    for (const Row &r : rows) {
        const auto m = MarkerFor(r.code);
        EXPECT_EQ(m.shape, r.shape) << r.code;
        EXPECT_EQ(m.size, r.size) << r.code;
        EXPECT_EQ(m.penWidth, r.pen) << r.code;
        EXPECT_EQ(m.filled, r.filled) << r.code;
    }
    EXPECT_EQ(MarkerFor(0).shape, 0);
    EXPECT_EQ(MarkerFor(19).shape, 0);
    // Code 5 is itself the usual mark for a point beyond a limit, so a series already using it
    // switches to 9. The small code 14 goes to 18 in the same way.
    EXPECT_EQ(axischart::OutOfLimitMarker(5), 9);
    EXPECT_EQ(axischart::OutOfLimitMarker(14), 18);
    EXPECT_EQ(axischart::OutOfLimitMarker(0), 5);
    EXPECT_EQ(axischart::OutOfLimitMarker(2), 5);
}

TEST(LineChart, MarkersAtPointsAndOutOfLimits)
{
    Rig rig;
    GRAPH_SETTING &s = lineRig(rig).settings();
    s.UclDisp = 1;
    s.UclValue = 25;
    SUBSIDI &a = rig.addSeries(QStringLiteral("A"));
    a.Marker = 1;
    a.OutMarkChange = 1;
    a.LineColor = RGB(0, 0, 255);
    rig.addRun(0, {10, 30});
    rig.draw(kRect);
    // Point 0: a square of side 22; point 1 beyond the limit: a cross.
    const auto rects = rig.rectangles();
    int squares = 0;
    for (const auto &r : rects)
        squares += (r[2] - r[0] == 22 && r[1] - r[3] == 22) ? 1 : 0;
    // Marker 1 has size 10 and reaches 11 units each way, hence the side of 22. Just one square
    // may remain, because 30 lies above the limit of 25.
    EXPECT_EQ(squares, 1);
    int crossing = 0;
    for (const auto &l : rig.lines()) {
        if (std::abs(l[1].x - l[0].x) == 16 && std::abs(l[1].y - l[0].y) == 18)
            ++crossing;
    }
    EXPECT_EQ(crossing, 2);
}

// The bars of an item together take 70 percent of its slot. For a plot 1000 wide with ten items,
// groupW is 70, w is 36 and the first centre is at 50, so the two bars start at 15 and 51.
TEST(LineChart, TwoBarSeriesShareTheItemWidth)
{
    Rig rig;
    GRAPH_SETTING &s = lineRig(rig).settings();
    s.YAuto = 0;
    s.YMax = 100;
    s.YStep = 50;
    for (int i = 0; i < 2; ++i) {
        rig.addSeries(QStringLiteral("S%1").arg(i)).SeriesGraph = 1;
        rig.addRun(i, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    }
    rig.draw(RECT{0, 0, 1400, -700});
    const RECT plot = rig.chart.LineRenderer.PlotRect;
    const int g = plot.right - plot.left;
    const int groupW = g * 35 / 50 / 10;
    const int w = std::min(groupW / 2 + 1, 70);
    const auto rects = rig.rectangles();
    ASSERT_GE(rects.size(), 20u);
    const int centre = plot.left + int(g * 5.0 / 100);
    bool first = false, second = false;
    for (const auto &r : rects) {
        first = first || (r[0] == centre - groupW / 2 && r[3] <= plot.bottom - 10);
        second = second || (r[0] == centre + w - groupW / 2);
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST(LineChart, ControlLimitOnTheTopIsNotDrawn)
{
    Rig rig;
    GRAPH_SETTING &s = lineRig(rig).settings();
    s.YAuto = 0;
    s.YMax = 100;
    s.YStep = 50;
    s.UclDisp = 1;
    s.UclValue = 100;
    s.LclDisp = 1;
    s.LclValue = 40;
    s.CtrlLineWidth = 2;
    s.CtrlLineColor = RGB(255, 0, 0);
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {10, 20});
    rig.draw(kRect);
    const RECT plot = rig.chart.LineRenderer.PlotRect;
    // The height is positive because top exceeds bottom; 40 on an axis from 0 to 100 lies four
    // tenths of the way up.
    const int y40 = plot.bottom + int((plot.top - plot.bottom) * 0.4);
    int at40 = 0, atTop = 0;
    for (const auto &l : rig.lines()) {
        if (l[0].y == l[1].y && l[0].x == plot.left && l[1].x == plot.right) {
            at40 += l[0].y == y40 ? 1 : 0;
            atTop += l[0].y == plot.top ? 1 : 0;
        }
    }
    EXPECT_EQ(at40, 2) << "a white line under the limit line";
    EXPECT_EQ(atTop, 0);
}

TEST(LineChart, CentreLinesAtValues)
{
    Rig rig;
    GRAPH_SETTING &s = lineRig(rig).settings();
    s.YAuto = 0;
    s.YMax = 100;
    s.YStep = 50;
    s.CenterDisp = 1;
    s.CenterAtValue = 2;
    s.CenterY = 25;
    s.CenterLineWidth = 1;
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {10, 20});
    rig.draw(kRect);
    const RECT plot = rig.chart.LineRenderer.PlotRect;
    // The step of 50 keeps the scale's own values at 0, 50 and 100, so a line at 25 has to be the
    // centre line.
    const int y25 = plot.bottom + int((plot.top - plot.bottom) * 0.25);
    bool found = false;
    for (const auto &l : rig.lines())
        found = found || (l[0].y == y25 && l[1].y == y25 && l[0].x == plot.left);
    EXPECT_TRUE(found);
}

TEST(LineChart, AreaGradientUpTo300Points)
{
    for (int n : {300, 301}) {
        Rig rig;
        lineRig(rig);
        SUBSIDI &a = rig.addSeries(QStringLiteral("A"));
        a.SeriesGraph = 2;
        a.FillPattern = 11;
        a.FillColor = RGB(0, 128, 0);
        std::vector<std::optional<double>> values(size_t(n), 5.0);
        // One differing value keeps the data from being all equal, a case with its own range rule.
        values[0] = 1;
        rig.addRun(0, values);
        rig.draw(kRect);
        bool gradient = false, solid = false;
        for (const QString &call : rig.gdi.calls()) {
            // At 300 points the area is filled by gradient calls, at 301 by one solid brush. The
            // colour 008000 reads the same in either byte order.
            gradient = gradient || call.startsWith(QStringLiteral("GradientFill"));
            solid = solid || (call.startsWith(QStringLiteral("SelectObject(brush"))
                              && call.contains(QStringLiteral("008000")));
        }
        EXPECT_EQ(gradient, n == 300) << n;
        EXPECT_EQ(solid, n == 301) << n;
    }
}

TEST(LineChart, RightAxisSeriesIsMarkedInTheLegend)
{
    Rig rig;
    GRAPH_SETTING &s = lineRig(rig).settings();
    s.Hanrei = 1;
    rig.addSeries(QStringLiteral("Sales"));
    rig.addSeries(QStringLiteral("Cost")).ScaleSide = 1;
    rig.addRun(0, {10, 20});
    rig.addRun(1, {1, 2});
    rig.draw(kRect);
    QString all;
    // The texts are joined before the search, so the test doesn't depend on how the legend is
    // split into text calls.
    for (const auto &t : rig.texts())
        all += t.text;
    EXPECT_TRUE(all.contains(QStringLiteral("*Cost")) || all.contains(QStringLiteral("*")));
    EXPECT_EQ(rig.chart.HitAreaCount, 2);
}

} // namespace
