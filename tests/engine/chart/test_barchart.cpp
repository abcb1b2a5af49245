// Bar, stacked bar, area and horizontal bar charts drawn on the recording
// device: ranges, bar geometry, 3-D faces, value labels and legends.

#include "engine/chart/barchart.h"
#include "tests/engine/chart/chartdrawtesting.h"

#include <gtest/gtest.h>

using charttest::Rig;

namespace {

// The rectangle is 1000 wide and 600 high. Y grows upwards, so top is the larger number and
// heights are taken as top minus bottom throughout these tests.
constexpr RECT kRect{200, -300, 1200, -900};

// The bars of a flat chart: four-point polygons (left top, right top, right
// bottom, left bottom).
std::vector<RECT> bars(const Rig &rig)
{
    std::vector<RECT> out;
    for (const auto &p : rig.polygons()) {
        // A polygon counts as a bar when its top edge is level and its right edge upright. Any
        // other four-cornered box drawn that way would be taken as a bar too, so callers check the
        // count before they index the result.
        if (p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x)
            out.push_back(RECT{p[0].x, p[0].y, p[1].x, p[2].y});
    }
    return out;
}

// With a fixed scale of 0 to 100 a value is also its percentage of the plot height, so the
// expected tops follow straight from the data.
TEST(BarChart, CategoryBarsStandAtTheirItemsAndRiseByValue)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.YAuto = 0;
    s.YMax = 100;
    s.YStep = 20;
    rig.addSeries(QStringLiteral("売上"));
    rig.addRun(0, {20, 40, 60, 80});
    rig.draw(kRect);
    const RECT plot = rig.chart.BarRenderer.PlotRect;
    ASSERT_LT(plot.left, plot.right);
    const int width = plot.right - plot.left, height = plot.top - plot.bottom;
    // The order of the polygons is the drawing order, which here is the item order. The size check
    // must stop the test before the loop indexes four bars.
    const std::vector<RECT> drawn = bars(rig);
    ASSERT_EQ(drawn.size(), 4u);
    // Four items share the width in slots of 25 percent, and each bar stands in the middle of its
    // slot: 25 * i + 12.5.
    const double centres[4] = {12.5, 37.5, 62.5, 87.5};
    for (int i = 0; i < 4; ++i) {
        const RECT &b = drawn[size_t(i)];
        EXPECT_NEAR(b.right - b.left, 70, 1) << i;
        // The centre is cut to a whole unit before half of the 70 unit bar is taken off, so the
        // left edge can be compared exactly although the width has a tolerance.
        EXPECT_EQ(b.left, plot.left + int(centres[i] * width / 100) - 35) << i;
        EXPECT_NEAR(b.bottom, plot.bottom, 1) << i << ": grown to whole device pixels";
        // The height is measured from the plot's bottom and not from the bar's own, which may
        // differ from it by one unit. The third bar, of value 60, is 60 percent of the height, cut
        // to a whole number.
        EXPECT_EQ(b.top - plot.bottom, int(height * (20.0 * (i + 1)) / 100)) << i;
    }
    EXPECT_EQ(rig.chart.BarRenderer.ItemCount, 4);
    // The scale walks 0 to 100 in steps of 20, labelled at the left.
    for (const char *label : {"0", "20", "40", "60", "80", "100"})
        EXPECT_TRUE(rig.drewText(QString::fromLatin1(label))) << label;
}

// One automatic scaling case: the outer vector has one entry per series, the inner one a value per
// item, and kind goes into GraphType unchanged. yMin and yMax are the expected ends of the scale,
// and yMin may be the larger of the two.
struct RangeCase {
    const char *name;
    int kind;
    std::vector<std::vector<std::optional<double>>> series;
    double yMin, yMax;
};

class BarRanges : public testing::TestWithParam<RangeCase> {};

// Nothing fixes the scale here, so the limits come from the data alone. They are read back from
// DisplayedScale, where entry 3 is the lower end and entry 4 the upper.
TEST_P(BarRanges, SavedForTheFirstKey)
{
    const RangeCase &c = GetParam();
    Rig rig;
    rig.settings().GraphType = std::int16_t(c.kind);
    for (size_t i = 0; i < c.series.size(); ++i) {
        rig.addSeries(QStringLiteral("S%1").arg(i));
        rig.addRun(int(i), c.series[i]);
    }
    rig.draw(kRect);
    EXPECT_NEAR(rig.chart.DisplayedScale[3], c.yMin, 1e-9);
    EXPECT_NEAR(rig.chart.DisplayedScale[4], c.yMax, 1e-9);
}

// The upper limits leave a margin of a 25th of the span. For 10 to 110 that is 110 + 100 / 25 =
// 114, with the lower end at 0. Stacked items sum to 40 and 60, giving 60 + 60 / 25 = 62.4. The
// horizontal case has the margin at both ends: 70 / 25 = 2.8, so 27.2 and 102.8. Equal values have
// no span: -10 gets a tenth on either side, with the ends reversed, and zeros get -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarRanges,
    testing::Values(RangeCase{"spread", 0, {{10, 60, 110}}, 0, 114},
                    RangeCase{"stacked_sums", 1, {{10, 20}, {30, 40}}, 0, 62.4},
                    RangeCase{"equal_negative", 0, {{-10, -10}}, -9, -11},
                    RangeCase{"all_zero", 0, {{0, 0}}, -1, 1},
                    RangeCase{"horizontal", 9, {{30, 100}}, 27.2, 102.8}),
    [](const auto &info) { return std::string(info.param.name); });

// Points hold X as a percentage of the axis. Four values leave three gaps, so point i lies at i *
// 100 / 3. A single value has no gap to divide by and needs a place of its own.
TEST(BarChart, AreaPointsSpanTheAxisAndStack)
{
    Rig rig;
    rig.settings().GraphType = chart::kArea;
    rig.addSeries(QStringLiteral("A"));
    rig.addSeries(QStringLiteral("B"));
    rig.addRun(0, {10, 20, 30, 40});
    rig.addRun(1, {5});
    rig.draw(kRect);
    const auto &pts = rig.chart.BarRenderer.Points;
    ASSERT_EQ(pts[0].size(), 4u);
    EXPECT_NEAR(pts[0][1].X, 100.0 / 3, 1e-9);
    EXPECT_NEAR(pts[0][3].X, 100, 1e-9);
    ASSERT_EQ(pts[1].size(), 1u);
    EXPECT_EQ(pts[1][0].X, 100) << "a single value sits at the right end";
    // Two area polygons: series B (drawn first) stacks on A's first point.
    std::vector<std::vector<POINT>> areas;
    for (const auto &p : rig.polygons()) {
        // Four-point polygons are left out because plain boxes have that shape too. The series
        // have four values and one so that neither area has four corners itself.
        if (p.size() >= 3 && p.size() != 4)
            areas.push_back(p);
    }
    ASSERT_EQ(areas.size(), 2u);
    // An area has one corner per value and two more that close it along its base: 1 + 2 = 3 for B
    // and 4 + 2 = 6 for A.
    EXPECT_EQ(areas[0].size(), 3u);
    EXPECT_EQ(areas[1].size(), 6u);
    // Index 1 is the first data point, after the opening base corner. B's 5 on top of A's 10
    // reaches 15, so its point must be the higher one.
    EXPECT_GT(areas[0][1].y, areas[1][1].y) << "B's point stands on A's";
    EXPECT_EQ(areas[1].front().y, areas[1].back().y);
}

// The cross line is set at 0, between the two values, so one bar has to go down from it and the
// other up.
TEST(BarChart, NegativeBarHangsFromTheCrossLine)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.IntersectType = 1;
    s.IntersectValue = 0;
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {-20, 40});
    rig.draw(kRect);
    const std::vector<RECT> drawn = bars(rig);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].top, drawn[1].bottom, 1) << "both bars meet the zero line";
    // The corners keep their top-first order for a negative value as well: the top is the cross
    // line and the bottom is the end that shows the value.
    EXPECT_LT(drawn[0].bottom, drawn[0].top);
    // The grey cross line is drawn behind and before the bars.
    int grey = 0;
    // The colour is looked for in the whole record, so this shows that something grey was drawn
    // but not where in the order.
    for (const QString &call : rig.gdi.calls())
        grey += call.contains(QStringLiteral("color=0x777777")) ? 1 : 0;
    EXPECT_GE(grey, 1);
}

// The faces of a turned bar share edges, so the top and side faces can be checked as the front's
// corners moved by one common offset.
TEST(BarChart, PrismFacesFollowTheRotation)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.Disp3DType = 1;
    s.RotateX = 30;
    s.RotateY = 30;
    s.Depth3D = 50;
    rig.addSeries(QStringLiteral("A")).FillPattern = 13;
    rig.addRun(0, {50});
    rig.draw(kRect);
    // Front, top and side face of the one bar.
    std::vector<std::vector<POINT>> quads;
    for (const auto &p : rig.polygons()) {
        if (p.size() == 4)
            quads.push_back(p);
    }
    ASSERT_GE(quads.size(), 3u);
    // The bar's three faces are taken from the end of the list, so four-cornered shapes drawn
    // before them do not matter. Nothing with four corners may follow them.
    const auto &front = quads[quads.size() - 3];
    const auto &top = quads[quads.size() - 2];
    const auto &side = quads[quads.size() - 1];
    // The front face starts at the right top, unlike a flat bar: corner 0 is right top, 1 right
    // bottom and 3 left top. The width is therefore corner 0 minus corner 3.
    const int w = front[0].x - front[3].x;
    ASSERT_GT(w, 0);
    // At these angles and this depth the back edge lies half a bar width to the right and half a
    // bar width up, cut to whole units.
    const int dx = int(w * 0.5), dy = int(w * 0.5);
    EXPECT_EQ(top[2].x, front[3].x + dx);
    EXPECT_EQ(top[2].y, front[0].y + dy);
    // The side face's last corner is the front's right bottom corner moved back, so it takes x
    // from corner 0 and y from corner 1.
    EXPECT_EQ(side[3].x, front[0].x + dx);
    EXPECT_EQ(side[3].y, front[1].y + dy);
    // Code 13: the top face is solid grey 205.
    bool grey205 = false;
    for (const QString &call : rig.gdi.calls())
        grey205 = grey205 || (call.startsWith(QStringLiteral("SelectObject(brush"))
                              && call.contains(QStringLiteral("cdcdcd")));
    EXPECT_TRUE(grey205);
}

TEST(BarChart, ShadesClampEachPart)
{
    using axischart::ShadeColour;
    // Each colour part is moved by 34 on its own and held within 0 to 255. Here 250 + 34 = 284
    // stops at 255, while 10 and 100 become 44 and 134.
    EXPECT_EQ(ShadeColour(RGB(250, 10, 100), 34, true), RGB(255, 44, 134));
    // The other way 20 and 10 would fall below zero and stop at 0, and 100 becomes 66. Without the
    // stop a part would wrap round or spill into its neighbour.
    EXPECT_EQ(ShadeColour(RGB(20, 10, 100), 34, false), RGB(0, 0, 66));
}

TEST(BarChart, BarWidthsByItemsAndSeries)
{
    GRAPH_SETTING s;
    // Each of the four items has 1000 / 4 = 250. Seventy percent of that would give two bars 87.5
    // each, but the width stays at 70, so the group is 140.
    const auto automatic = axischart::ComputeBarWidths(s, 1000, 4, 2, false, false);
    EXPECT_EQ(automatic.group, 70 * 2);
    EXPECT_EQ(automatic.bar, 70);
    // Here an item has only 500 / 4 = 125. Seventy percent is 87.5, cut to 87 for the group, and
    // half of it rounds to a bar of 44, so two bars can be a unit wider than their group.
    const auto narrow = axischart::ComputeBarWidths(s, 500, 4, 2, false, false);
    EXPECT_EQ(narrow.group, 87);
    EXPECT_EQ(narrow.bar, 44);
    // For lying bars an item has 600 / 5 = 120, of which 70 percent is 84, or 42 for each of the
    // two series.
    const auto lying = axischart::ComputeBarWidths(s, 600, 5, 2, false, true);
    EXPECT_EQ(lying.bar, 42);
    // With this spacing the group fills the item's whole 250 and neither the 70 percent share nor
    // the limit of 70 applies.
    s.BarSpaceType = 1;
    const auto touching = axischart::ComputeBarWidths(s, 1000, 4, 2, false, false);
    EXPECT_EQ(touching.group, 250);
    EXPECT_EQ(touching.bar, 125);
}

TEST(BarChart, ValueLabelsStayInsideThePlot)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.YComma = 1;
    s.YAuto = 0;
    s.YMax = 2000;
    s.YStep = 500;
    rig.addSeries(QStringLiteral("A")).ValueDisp = 1;
    rig.addRun(0, {1234.5, 2000});
    rig.draw(kRect);
    // The scale steps by 500, so this text can only come from the first bar's label. It shows the
    // digit grouping and the kept decimal together.
    EXPECT_TRUE(rig.drewText(QStringLiteral("1,234.5")));
    const RECT plot = rig.chart.BarRenderer.PlotRect;
    for (const auto &t : rig.texts()) {
        // Only texts to the right of the plot's left edge are judged, which leaves out a scale
        // label with the same wording.
        if (t.text == QStringLiteral("2,000") && t.x > plot.left) {
            EXPECT_EQ(t.y, plot.top - 6) << "a bar reaching the top is labelled inside";
        }
    }
}

// Stacked bars grow upwards from the first series, and the legend follows the same order. With y
// growing upwards, the lowest entry has the smallest top.
TEST(BarChart, StackedLegendListsTheFirstSeriesLowest)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.GraphType = chart::kStackedBar;
    s.Hanrei = 1;
    for (int i = 0; i < 3; ++i) {
        rig.addSeries(QStringLiteral("S%1").arg(i));
        rig.addRun(i, {10, 20});
    }
    rig.draw(kRect);
    ASSERT_EQ(rig.chart.HitAreaCount, 3);
    EXPECT_LT(rig.chart.HitAreas[0].rect.top, rig.chart.HitAreas[2].rect.top);
    EXPECT_EQ(rig.chart.HitAreas[0].value, 0);
    // A second key stores no hit rectangles.
    rig.chart.HitAreaCount = 0;
    rig.addRun(0, {1}, 2);
    rig.draw(kRect, 2);
    EXPECT_EQ(rig.chart.HitAreaCount, 0);
}

TEST(BarChart, NoDataDrawsTheEmptyFrameOnTheFirstKeyOnly)
{
    Rig rig;
    rig.addSeries(QStringLiteral("A"));
    rig.draw(kRect);
    const auto rects = rig.rectangles();
    ASSERT_EQ(rects.size(), 1u);
    // The frame is the chart's rectangle drawn in by 10 on each side: 200 becomes 210 and -900
    // becomes -890.
    EXPECT_EQ(rects[0], (std::array<int, 4>{210, -310, 1190, -890}));
    rig.draw(kRect, 2);
    EXPECT_TRUE(rig.rectangles().empty());
}

// Steps of 25000 up to 50000 are labelled 25 and 50, and the factor is written once beside the
// scale.
TEST(BarChart, LargeValuesAreShownInThousands)
{
    Rig rig;
    GRAPH_SETTING &s = rig.settings();
    s.YAuto = 0;
    s.YMax = 50000;
    s.YStep = 25000;
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {30000});
    rig.draw(kRect);
    EXPECT_TRUE(rig.drewText(QStringLiteral("x1,000")));
    EXPECT_TRUE(rig.drewText(QStringLiteral("25")));
    EXPECT_FALSE(rig.drewText(QStringLiteral("25000")));
}

TEST(HorizontalBars, FirstSeriesIsTheTopBarOfItsGroup)
{
    Rig rig;
    rig.settings().GraphType = chart::kHBar;
    for (int i = 0; i < 3; ++i) {
        rig.addSeries(QStringLiteral("S%1").arg(i));
        rig.addRun(i, {10.0 * (i + 1), 5});
    }
    rig.draw(kRect);
    // Three series of two items give six bars: entries 0 to 2 are item 0 and 3 to 5 item 1, each
    // group running from series 2 to series 0.
    const std::vector<RECT> drawn = bars(rig);
    ASSERT_EQ(drawn.size(), 6u);
    // Item 0 is drawn first (lowest row), series 2 down to 0.
    EXPECT_LT(drawn[0].top, drawn[1].top);
    EXPECT_LT(drawn[1].top, drawn[2].top);
    EXPECT_GT(drawn[3].bottom, drawn[2].top) << "item 1 lies above item 0";
    const RECT plot = rig.chart.HBarRenderer.PlotRect;
    for (const RECT &b : drawn)
        EXPECT_EQ(b.left, plot.left);
    // Within item 0, entry 0 is series 2 with the value 30 and entry 2 is series 0 with 10, so the
    // lower bar must reach further right.
    EXPECT_GT(drawn[0].right, drawn[2].right) << "series 2 holds the largest value";
}

TEST(HorizontalBars, RightAxisSeriesDoesNotWidenTheScale)
{
    Rig rig;
    rig.settings().GraphType = chart::kHBar;
    rig.addSeries(QStringLiteral("A"));
    rig.addSeries(QStringLiteral("B")).ScaleSide = 1;
    rig.addRun(0, {10, 20});
    rig.addRun(1, {1000, 2000});
    rig.draw(kRect);
    // Only A counts: its span of 10 adds 10 / 25 to 20, giving 20.4. Were B included, the end
    // would lie near 2080.
    EXPECT_NEAR(rig.chart.DisplayedScale[4], 20 + 10 / 25.0, 1e-9);
}

} // namespace

namespace {

TEST(BarChart, UprightItemLabelsTurnOrWriteVertically)
{
    Rig rig;
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {1, 2});
    rig.chart.Data.ItemLabels = {{1, QStringLiteral("(株)テスト")}, {1, QStringLiteral("ABC-1")}};
    rig.draw(kRect);
    // The plain label is one turned run; the other is written upright with
    // its company mark joined into one character.
    EXPECT_TRUE(rig.drewText(QStringLiteral("ABC-1")));
    // Upright text may be drawn a character at a time, so the pieces are joined before they are
    // searched.
    QString all;
    for (const auto &t : rig.texts())
        all += t.text;
    EXPECT_TRUE(all.contains(QStringLiteral("㈱"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("株")));
    // Font angles are in tenths of a degree, counted anticlockwise, so -900 is a quarter turn
    // clockwise.
    bool turned = false;
    for (const QString &call : rig.gdi.calls())
        turned = turned || (call.startsWith(QStringLiteral("SelectObject(font"))
                            && call.contains(QStringLiteral("-900")));
    EXPECT_TRUE(turned);
}

// Two upright cylinders of 40 and 60 in the given fill pattern, drawn.
void drawTwoCylinders(Rig &rig, int pattern)
{
    // The run is fed to series 0, so the rig must be a fresh one without series. The chart is
    // drawn here already, and callers only read the record.
    GRAPH_SETTING &s = rig.settings();
    s.Disp3DType = 2;
    s.RotateX = 20;
    s.RotateY = 20;
    s.Depth3D = 20;
    rig.addSeries(QStringLiteral("A")).FillPattern = pattern;
    rig.addRun(0, {40, 60});
    rig.draw(kRect);
}

TEST(BarChart, CylindersHaveBodiesAndTopEllipses)
{
    Rig rig;
    drawTwoCylinders(rig, 1);
    int ellipses = 0;
    for (const QString &call : rig.gdi.calls())
        ellipses += call.startsWith(QStringLiteral("Ellipse(")) ? 1 : 0;
    // Per bar: the bottom end and the top face.
    EXPECT_EQ(ellipses, 4);
}

TEST(BarChart, CylinderBodiesAreClippedToTheirOwnShape)
{
    // Solid cylinders are shaded by a band that runs past both ends of the
    // body; the body's rectangle and round bottom clip it, narrowing the
    // plot's clip, which comes back afterwards.
    for (const int pattern : {0, 1}) {
        SCOPED_TRACE(pattern);
        Rig rig;
        drawTwoCylinders(rig, pattern);
        const QStringList calls = rig.gdi.calls();
        int narrowed = 0;
        for (int i = 0; i < calls.size(); ++i) {
            // The trailing 1 is the combine mode RGN_AND, which intersects the new region with the
            // clip in force. Other modes replace the clip and are passed over.
            if (!calls[i].startsWith(QStringLiteral("SelectClipRgn(rgn[")) || !calls[i].endsWith(u",1)"))
                continue;
            ++narrowed;
            // The body's fill is drawn inside the narrowed clip, which is
            // then given back as a copy of the saved box.
            int j = i + 1;
            bool filled = false;
            // Choosing pens, brushes or fonts paints nothing, so only a call that does not begin
            // with Select counts as the fill.
            for (; j < calls.size() && !calls[j].startsWith(QStringLiteral("SelectClipRgn(")); ++j)
                filled = filled || !calls[j].startsWith(QStringLiteral("Select"));
            EXPECT_TRUE(filled);
            // If no later clip call exists, j is past the end of the list, and the next check must
            // not read it.
            ASSERT_LT(j, calls.size());
            EXPECT_FALSE(calls[j].endsWith(u",1)")) << calls[j].toStdString();
        }
        EXPECT_EQ(narrowed, 2);
    }
}

} // namespace

namespace {

TEST(BarChart, UnusableRangesAndValuesDrawWithinBounds)
{
    struct Row {
        const char *name;
        double yMin, yMax, yStep;
        double value;
    };
    // The rows are a scale with no span to divide by, a step that leads away from the maximum, and
    // a value far beyond what a whole number can hold.
    const Row rows[] = {{"empty_fixed_range", 50, 50, 10, 40},
                        {"negative_step", 0, 100, -20, 40},
                        {"value_far_outside", 0, 100, 20, 1e300}};
    for (const Row &r : rows) {
        Rig rig;
        GRAPH_SETTING &s = rig.settings();
        s.YAuto = 0;
        s.YMin = r.yMin;
        s.YMax = r.yMax;
        s.YStep = r.yStep;
        rig.addSeries(QStringLiteral("A"));
        rig.addRun(0, {r.value});
        rig.draw(kRect);
        for (const auto &p : rig.polygons()) {
            for (const POINT &pt : p) {
                EXPECT_LE(std::abs(pt.x), 1000000) << r.name;
                EXPECT_LE(std::abs(pt.y), 1000000) << r.name;
            }
        }
        // A scale loop that never gets to its end would show up as a flood of drawing calls, so
        // the record's length is limited as well as the coordinates.
        EXPECT_LT(rig.gdi.calls().size(), 2000) << r.name << ": no runaway scale walk";
    }
}

} // namespace

#include "tests/engine/chart/charttesting.h"

namespace {

// The fixture form through the engine: the page draw hands the bar chart's
// copy to the bar renderer, which draws the four months' bars rising 1:2:3:4.
TEST(BarChartForm, FixtureBarsRiseWithTheirData)
{
    auto engine = charttest::openForm(QStringLiteral("chart.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(charttest::dataPath(QStringLiteral("chart.csv"))));
    engine->CountPages(nullptr, 1);
    CGraphObj *bar = charttest::chartTagged(*engine, QStringLiteral("売上"));
    ASSERT_TRUE(bar);
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // In this mapping mode a unit is a tenth of a millimetre and y grows upwards, so the tops are
    // again the larger numbers.
    dc.SetMapMode(MM_LOMETRIC);
    engine->DrawPage(&dc, 100, 1, 0);
    const RECT plot = bar->BarRenderer.PlotRect;
    ASSERT_LT(plot.left, plot.right);
    std::vector<RECT> found;
    for (const QString &call : gdi.callsStartingWith(QStringLiteral("Polygon("))) {
        // The first 8 characters are the call's name and its opening bracket, and the points
        // follow.
        const auto p = charttest::parsePoints(call.mid(8));
        // The page holds other drawings too, so a bar must also stand on the plot's bottom line,
        // within one unit, and lie between its sides.
        if (p.size() == 4 && p[0].y == p[1].y && std::abs(p[3].y - plot.bottom) <= 1
            && p[0].x >= plot.left && p[1].x <= plot.right)
            found.push_back(RECT{p[0].x, p[0].y, p[1].x, p[3].y});
    }
    ASSERT_EQ(found.size(), 4u);
    const int h = plot.top - plot.bottom;
    const double centres[4] = {12.5, 37.5, 62.5, 87.5};
    for (int i = 0; i < 4; ++i) {
        // The bars reach 20, 40, 60 and 80 percent of the plot's height, each cut to a whole unit.
        EXPECT_EQ(found[size_t(i)].top - plot.bottom, int(h * 20.0 * (i + 1) / 100)) << i;
        const int centre = plot.left + int(centres[i] * (plot.right - plot.left) / 100);
        EXPECT_NEAR((found[size_t(i)].left + found[size_t(i)].right) / 2.0, centre, 1.0) << i;
        EXPECT_NEAR(found[size_t(i)].right - found[size_t(i)].left, 70, 1) << i;
    }
    EXPECT_EQ(bar->BarRenderer.Labels.size(), 4u);
}

} // namespace
