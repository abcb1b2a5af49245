// Radar and stock-price charts drawn on the recording device: their value
// ranges, webs, spokes, series polygons and markers; candles, volume bars,
// item ticks and legends; empty, negative and missing values.

#include "tests/engine/chart/chartdrawtesting.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using charttest::Rig;

// Checks radar and stock charts on three levels: the range a renderer computes from its data, the
// geometry helpers called directly, and the shapes and texts recorded while drawing. LoadData()
// alone is enough to read a scale, whereas plot rectangle, rings and points are read after a draw.
// Runs belong to a key, 1 unless stated, and a chart draws the key it is asked for. The y
// coordinates grow upwards. The last test takes the longer path of opening a form, loading its
// data file, counting pages and drawing one.
constexpr RECT kRect{0, 0, 2000, -1600};

// A radar rig with item definitions so that items show without labels.
Rig &radarRig(Rig &rig, int items = 5)
{
    rig.settings().GraphType = chart::kRadar;
    // With items set to 0 the definitions stay empty, so a test can let item labels alone supply
    // the spokes.
    for (int i = 0; i < items; ++i) {
        GRAPH_ITEM item;
        item.Name = QStringLiteral("I%1").arg(i + 1);
        rig.chart.Data.Items.push_back(item);
    }
    return rig;
}

// ---- radar value ranges ---------------------------------------------------------------

struct RadarRange {
    const char *name;
    // One inner list per series; a missing value is a nullopt, not a shorter list.
    std::vector<std::vector<std::optional<double>>> runs;
    int fixed = 0;  // 1: YAuto off with the range below
    double userMin = 0, userMax = 0, userStep = 0;
    // The expected range and step, as opposed to the user values above that go in when fixed is
    // set.
    double min, max, step;
};

class RadarRanges : public ::testing::TestWithParam<RadarRange> {};

TEST_P(RadarRanges, LoadGivesRangeAndStep)
{
    const RadarRange &c = GetParam();
    Rig rig;
    radarRig(rig);
    GRAPH_SETTING &s = rig.settings();
    if (c.fixed) {
        s.YAuto = 0;
        s.YMin = c.userMin;
        s.YMax = c.userMax;
        s.YStep = c.userStep;
    }
    for (size_t i = 0; i < c.runs.size(); ++i) {
        rig.addSeries(QStringLiteral("S%1").arg(i));
        rig.addRun(int(i), c.runs[i]);
    }
    // Loading computes the scale without drawing anything. The 1 passed in is the key under which
    // addRun() files a run by default, and the result 1 reports that data was found.
    EXPECT_EQ(rig.chart.RadarRenderer.LoadData(1), 1);
    EXPECT_DOUBLE_EQ(rig.chart.RadarRenderer.Scale[0], c.min);
    // The maximum can be a product such as 7 times 1.1, which isn't exact in binary, hence the
    // tolerance.
    EXPECT_NEAR(rig.chart.RadarRenderer.Scale[1], c.max, 1e-9);
    EXPECT_DOUBLE_EQ(rig.chart.RadarRenderer.Scale[2], c.step);
}

// A minimum of 5 under a maximum of 30 is pulled to 0, but 10 under 30 stays. Equal values reach
// from 0 to 1.1 times the value, on the negative side too: -4 gives -4.4 to 0. All series share
// one range, so 1 and 400 in different series give 0 to 400. A fixed range keeps its ends, and a
// step of zero or less is replaced, here by 10 for 0 to 50.
INSTANTIATE_TEST_SUITE_P(
    Radar, RadarRanges,
    ::testing::Values(
        RadarRange{"FromZero", {{5, 20, 30}}, 0, 0, 0, 0, 0, 30, 5},
        RadarRange{"FromTheMinimum", {{10, 20, 30}}, 0, 0, 0, 0, 10, 30, 2},
        RadarRange{"AllEqual", {{7, 7, 7}}, 0, 0, 0, 0, 0, 7.7, 2},
        RadarRange{"AllEqualNegative", {{-4, -4}}, 0, 0, 0, 0, -4.4, 0, 1},
        RadarRange{"AllZero", {{0, 0, 0}}, 0, 0, 0, 0, 0, 1, 1},
        RadarRange{"MissingCountsAsZero", {{std::nullopt, 50, 100}}, 0, 0, 0, 0, 0, 100, 20},
        RadarRange{"OverSeries", {{1, 2}, {400, 3}}, 0, 0, 0, 0, 0, 400, 50},
        RadarRange{"NegativeValues", {{-30, 10, 20}}, 0, 0, 0, 0, -30, 20, 10},
        RadarRange{"FixedKeepsStep", {{5}}, 1, 0, 50, 25, 0, 50, 25},
        RadarRange{"FixedWithoutStep", {{5}}, 1, 0, 50, 0, 0, 50, 10},
        RadarRange{"FixedNegativeStep", {{5}}, 1, 0, 50, -5, 0, 50, 10}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

// ---- radar geometry ---------------------------------------------------------------------

TEST(RadarChart, SpokesStartUpAndTurnClockwise)
{
    // The arguments are centre x and y, radius, minimum, maximum, value, number of spokes and
    // spoke index. The value 10 equals the maximum, so the point lies at the full radius of 100.
    const POINT up = CRadarRenderer::RadarPoint(0, 0, 100, 0, 10, 10, 4, 0);
    const POINT right = CRadarRenderer::RadarPoint(0, 0, 100, 0, 10, 10, 4, 1);
    const POINT down = CRadarRenderer::RadarPoint(0, 0, 100, 0, 10, 10, 4, 2);
    const POINT left = CRadarRenderer::RadarPoint(0, 0, 100, 0, 10, 10, 4, 3);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, 100);
    EXPECT_EQ(right.x, 100);
    EXPECT_EQ(std::abs(right.y), 0);
    EXPECT_EQ(std::abs(down.x), 0);
    EXPECT_EQ(down.y, -100);
    EXPECT_EQ(left.x, -100);
    // At or below the minimum, in an empty range and without spokes: the centre.
    for (const POINT p : {CRadarRenderer::RadarPoint(5, 7, 100, 10, 20, 10, 4, 1),
                          CRadarRenderer::RadarPoint(5, 7, 100, 10, 20, -3, 4, 1),
                          CRadarRenderer::RadarPoint(5, 7, 100, 10, 10, 30, 4, 1),
                          CRadarRenderer::RadarPoint(5, 7, 100, 0, 10, 5, 0, 0)}) {
        // Were a value below the minimum not held at the centre, its point would appear on the
        // opposite side. The empty range and the zero spoke count would otherwise lead to
        // divisions by zero.
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.y, 7);
    }
}

TEST(RadarChart, RingsAtTheStepsAndTheOuterRingWithoutAValue)
{
    Rig rig;
    radarRig(rig, 4);
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {5, 20, 30, 10});
    rig.draw(kRect);
    const CRadarRenderer &r = rig.chart.RadarRenderer;
    // The maximum of 30 is missing from the list because the outer ring stands for it and carries
    // no label.
    EXPECT_EQ(r.RingValues, (std::vector<double>{0, 5, 10, 15, 20, 25}));
    for (const char *v : {"5", "10", "15", "20", "25"})
        EXPECT_TRUE(rig.drewText(QString::fromLatin1(v))) << v;
    EXPECT_FALSE(rig.drewText(QStringLiteral("30")));
    // Six inner rings, the outer one and the series' line: closed, 5 points.
    int rings = 0;
    // A web of four spokes closes with a fifth point equal to the first. The ring at 0 shrinks to
    // the centre but still counts, as its five points coincide.
    for (const auto &p : rig.shapes(QStringLiteral("Polyline")))
        rings += p.size() == 5 && p.front().x == p.back().x && p.front().y == p.back().y;
    EXPECT_EQ(rings, 8);
    // Four spokes from the centre to the rim: up, right, down, left.
    const int cx = (r.PlotRect.left + r.PlotRect.right) / 2;
    const int cy = (r.PlotRect.top + r.PlotRect.bottom) / 2;
    std::vector<POINT> ends;
    // Spokes are recognised by starting exactly at the centre. They are collected in drawing
    // order, so the index in ends is the spoke number.
    for (const auto &line : rig.lines()) {
        if (line[0].x == cx && line[0].y == cy)
            ends.push_back(line[1]);
    }
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[0].x, cx);
    EXPECT_EQ(ends[0].y, cy + r.Radius);
    EXPECT_EQ(ends[1].x, cx + r.Radius);
    EXPECT_EQ(ends[2].y, cy - r.Radius);
    EXPECT_EQ(ends[3].x, cx - r.Radius);
    // The series polygon: 30 on the rim of spoke 2, 5 at a sixth of the radius up.
    ASSERT_EQ(r.SeriesPoints[0].size(), 4u);
    EXPECT_EQ(r.SeriesPoints[0][2].y, cy - r.Radius);
    EXPECT_NEAR(r.SeriesPoints[0][0].y, cy + r.Radius / 6.0, 1);
}

// Rings stand on multiples of the step, not on the minimum plus steps: from 12 with step 5 they
// are 15, 20, 25, 30 and 35 rather than 17, 22 and so on. The maximum of 40 is left to the outer
// ring.
TEST(RadarChart, FirstRingAboveAMinimumIsTheNextMultiple)
{
    Rig rig;
    radarRig(rig, 3);
    GRAPH_SETTING &s = rig.settings();
    s.YAuto = 0;
    s.YMin = 12;
    s.YMax = 40;
    s.YStep = 5;
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {20, 30, 40});
    rig.draw(kRect);
    const auto &rings = rig.chart.RadarRenderer.RingValues;
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ(rings.front(), 15);
    EXPECT_EQ(rings.back(), 35);
}

TEST(RadarChart, RingsSpokesAndSeriesAreBounded)
{
    Rig rig;
    // No item definitions here, so the number of spokes has to come from the 400 labels.
    radarRig(rig, 0);
    GRAPH_SETTING &s = rig.settings();
    s.YAuto = 0;
    s.YMin = 0;
    s.YMax = 1000;
    s.YStep = 1;
    std::vector<std::optional<double>> values;
    for (int i = 0; i < 400; ++i)
        values.push_back(i);
    // 400 labelled items: 300 spokes.
    for (int i = 0; i < 400; ++i)
        rig.chart.Data.ItemLabels.push_back({1, QStringLiteral("L%1").arg(i)});
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, values);
    rig.draw(kRect);
    const CRadarRenderer &r = rig.chart.RadarRenderer;
    EXPECT_EQ(r.ItemCount, 300);
    // A step of 1 up to 1000 would ask for about a thousand rings; the list stops at 100.
    EXPECT_EQ(r.RingValues.size(), 100u);
    EXPECT_EQ(r.SeriesPoints[0].size(), 300u);
}

// Series counts, fills and missing values: one filled polygon per series
// with a fill, as many corners as spokes whatever the series holds.
struct RadarSeries {
    const char *name;
    int series;
    int values;        // values per series (fewer than the 6 spokes: zeros)
    int fillColour;    // -1: no fill
    int polygons;      // filled series polygons expected
};

class RadarSeriesCases : public ::testing::TestWithParam<RadarSeries> {};

TEST_P(RadarSeriesCases, OnePolygonPerFilledSeries)
{
    const RadarSeries &c = GetParam();
    Rig rig;
    radarRig(rig, 6);
    for (int s = 0; s < c.series; ++s) {
        rig.addSeries(QStringLiteral("S%1").arg(s), c.fillColour);
        std::vector<std::optional<double>> v;
        // The first series spans the six spokes.
        for (int i = 0; i < (s == 0 ? 6 : c.values); ++i)
            v.push_back(10 + s + i);
        rig.addRun(s, v);
    }
    rig.draw(kRect);
    int filled = 0;
    // Polygons are picked by their six corners and not by their brush, so a series with fill -1
    // counts as well. That is why the unfilled case expects 2.
    for (const auto &p : rig.polygons())
        filled += p.size() == 6;
    EXPECT_EQ(filled, c.polygons);
    // In the case with three values per series the points must still number six, with the missing
    // ones taken as zero.
    for (int s = 0; s < c.series; ++s)
        EXPECT_EQ(rig.chart.RadarRenderer.SeriesPoints[size_t(s)].size(), 6u) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Radar, RadarSeriesCases,
    ::testing::Values(RadarSeries{"OneSeries", 1, 6, 0xFF, 1},
                      RadarSeries{"ThreeSeriesShort", 3, 3, 0xFF00, 3},
                      RadarSeries{"ThirtySeries", 30, 6, 0xFF, 30},
                      RadarSeries{"UnfilledStillOutlined", 2, 6, -1, 2}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(RadarChart, MarkersBySizeAndFill)
{
    Rig rig;
    radarRig(rig, 4);
    rig.addSeries(QStringLiteral("A")).Marker = 7;
    rig.addSeries(QStringLiteral("B")).Marker = 16;
    // The two series hold different values so that their markers lie apart and can be told from
    // each other by position.
    rig.addRun(0, {10, 10, 10, 10});
    rig.addRun(1, {5, 5, 5, 5});
    rig.draw(kRect);
    const CRadarRenderer &r = rig.chart.RadarRenderer;
    const POINT a = r.SeriesPoints[0][0];
    const POINT b = r.SeriesPoints[1][0];
    const QStringList ellipses = rig.gdi.callsStartingWith(QStringLiteral("Ellipse("));
    // Marker 7 reaches 11 units from its point in each direction and marker 16 reaches 6. The top
    // comes second in the call and is the larger y.
    EXPECT_TRUE(ellipses.contains(QStringLiteral("Ellipse(%1,%2,%3,%4)")
                                      .arg(a.x - 11).arg(a.y + 11).arg(a.x + 11).arg(a.y - 11)));
    EXPECT_TRUE(ellipses.contains(QStringLiteral("Ellipse(%1,%2,%3,%4)")
                                      .arg(b.x - 6).arg(b.y + 6).arg(b.x + 6).arg(b.y - 6)));
}

TEST(RadarChart, ItemLabelsStandBeyondTheSpokeEndsInsideTheFrame)
{
    Rig rig;
    radarRig(rig);
    // The label is placed without a prior draw, so the frame it is kept inside has to be set by
    // hand.
    rig.chart.FrameRect = {0, 0, 1000, -1000};
    const CRadarRenderer &r = rig.chart.RadarRenderer;
    // Level with the centre: centred on the spoke end.
    RECT box = r.PlaceItemLabel(500, -500, 700, -501, 100, 40);
    EXPECT_EQ(box.left, 720);
    EXPECT_EQ(box.top, -481);
    EXPECT_EQ(box.bottom, -521);
    // Up: above the end; left, below: under it.
    box = r.PlaceItemLabel(500, -500, 500, -200, 100, 40);
    EXPECT_EQ(box.bottom, -180);
    EXPECT_EQ(box.top, -140);
    box = r.PlaceItemLabel(500, -500, 300, -700, 100, 40);
    EXPECT_EQ(box.right, 280);
    EXPECT_EQ(box.top, -720);
    // Near the edge: pushed inside the frame.
    box = r.PlaceItemLabel(500, -500, 980, -500, 100, 40);
    EXPECT_EQ(box.right, 1000);
    box = r.PlaceItemLabel(500, -500, 500, -20, 100, 40);
    EXPECT_EQ(box.top, 0);
}

TEST(RadarChart, WithoutDataOnlyTheLegendOrTheEmptyFrame)
{
    Rig rig;
    radarRig(rig);
    rig.settings().Hanrei = 1;
    rig.addSeries(QStringLiteral("A"));
    // No data at all: the frame inset by 10 for key 1.
    rig.draw(kRect);
    EXPECT_EQ(rig.rectangles().size(), 1u);
    EXPECT_TRUE(rig.shapes(QStringLiteral("Polyline")).empty());
    // Data for key 2 only: key 1 draws no web.
    rig.addRun(0, {1, 2, 3}, 2);
    // The same rig is drawn with key 1 and then key 2, which shows that the choice of key decides
    // whether rings are computed, not the presence of data in general.
    rig.draw(kRect, 1);
    EXPECT_TRUE(rig.polygons().empty());
    EXPECT_TRUE(rig.chart.RadarRenderer.RingValues.empty());
    rig.draw(kRect, 2);
    EXPECT_FALSE(rig.chart.RadarRenderer.RingValues.empty());
    // The legend is switched on, yet the radar leaves no hit areas behind, unlike the stock chart
    // further down.
    EXPECT_EQ(rig.chart.HitAreaCount, 0);
    EXPECT_EQ(rig.chart.HitAreas[0].value, 0);
}

TEST(RadarChart, TooSmallForItsLabelsDrawsNoWeb)
{
    Rig rig;
    radarRig(rig);
    rig.addSeries(QStringLiteral("A"));
    rig.addRun(0, {1, 2, 3});
    // In a frame 250 by 100 the labels leave no room, so the radius comes out at zero or less.
    // Neither web nor series may then be drawn.
    rig.draw(RECT{0, 0, 250, -100});
    EXPECT_LE(rig.chart.RadarRenderer.Radius, 0);
    EXPECT_TRUE(rig.polygons().empty());
    EXPECT_TRUE(rig.shapes(QStringLiteral("Polyline")).empty());
}

// ---- stock charts -----------------------------------------------------------------------

// A stock rig: the series of a KabukaType with item labels.
Rig &stockRig(Rig &rig, int type, const std::vector<std::vector<std::optional<double>>> &runs)
{
    GRAPH_SETTING &s = rig.settings();
    s.GraphType = chart::kStock;
    s.KabukaType = std::int16_t(type);
    // Types 2 and 3 expect the volume as their first series, on the right axis. The prices follow
    // as high, low and close, with the open before them in types 1 and 3.
    const bool volume = type == 2 || type == 3;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Each series gets its own fill, 0x100 for the first and 0x400 for the fourth, which lets
        // a test tell the open's colour from the close's.
        SUBSIDI &def = rig.addSeries(QStringLiteral("S%1").arg(i), int(0x100 * (i + 1)));
        if (volume && i == 0) {
            def.ScaleSide = 1;
            def.FillColor = 0x808080;
        }
        rig.addRun(int(i), runs[i]);
    }
    return rig;
}

int countRectangles(const Rig &rig, const RECT &plot)
{
    int n = 0;
    // Both edges must lie strictly inside the plot's width, so a frame around the plot or marks in
    // a legend beside it don't count.
    for (const auto &r : rig.rectangles())
        n += r[0] > plot.left && r[2] < plot.right;
    return n;
}

struct StockCase {
    const char *name;
    int type;
    std::vector<std::vector<std::optional<double>>> runs;
    int bodies;         // rectangles inside the plot (bodies and volume bars)
    int closeMarks;     // horizontal close marks
};

class StockCases : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockCases, CandlesByType)
{
    const StockCase &c = GetParam();
    Rig rig;
    stockRig(rig, c.type, c.runs);
    rig.draw(kRect);
    const RECT plot = rig.chart.StockRenderer.PlotRect;
    ASSERT_LT(plot.left, plot.right);
    EXPECT_EQ(countRectangles(rig, plot), c.bodies);
    // High-low lines: vertical lines inside the plot, one per candle.
    int highLow = 0, marks = 0;
    for (const auto &l : rig.lines()) {
        // Dropping lines that start on or outside the plot's sides keeps full-width horizontals
        // from being taken for close marks.
        if (l[0].x <= plot.left || l[0].x >= plot.right)
            continue;
        // Both ends must lie above the plot's bottom. Item ticks start on the bottom and go down,
        // so they are left out.
        if (l[0].x == l[1].x && l[0].y > plot.bottom - 5 && l[1].y > plot.bottom - 5
            && l[0].y != l[1].y && std::min(l[0].y, l[1].y) > plot.bottom)
            ++highLow;
        if (l[0].y == l[1].y && l[0].y > plot.bottom && l[0].y < plot.top)
            ++marks;
    }
    EXPECT_EQ(highLow, 4);
    EXPECT_EQ(marks, c.closeMarks);
}

// The runs follow the order set by the type, with four items in each case. Type 2 has four volume
// bars and four close marks; type 3 has four volume bars and four bodies, hence 8 and no marks.
INSTANTIATE_TEST_SUITE_P(
    Stock, StockCases,
    ::testing::Values(
        StockCase{"HighLowClose", 0, {{130, 140, 135, 125}, {90, 100, 105, 95}, {110, 105, 130, 100}},
                  0, 4},
        StockCase{"OpenHighLowClose", 1,
                  {{100, 110, 120, 115}, {130, 140, 135, 125}, {90, 100, 105, 95},
                   {110, 105, 130, 100}},
                  4, 0},
        StockCase{"VolumeHighLowClose", 2,
                  {{500, 800, 300, 900}, {130, 140, 135, 125}, {90, 100, 105, 95},
                   {110, 105, 130, 100}},
                  4, 4},
        StockCase{"VolumeOpenHighLowClose", 3,
                  {{500, 800, 300, 900}, {100, 110, 120, 115}, {130, 140, 135, 125},
                   {90, 100, 105, 95}, {110, 105, 130, 100}},
                  8, 0},
        StockCase{"NegativePrices", 0, {{-10, -20, -5, -1}, {-30, -40, -25, -11}, {-20, -30, -6, -9}},
                  0, 4}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(StockChart, RisingBodiesTakeTheOpenFillFallingTheClose)
{
    Rig rig;
    // The first item opens at 100 and closes at 120, the second opens at 110 and closes at 105.
    stockRig(rig, 1, {{100, 110}, {130, 140}, {90, 100}, {120, 105}});
    rig.draw(kRect);
    // Item 1 rises (open fill 0x100), item 2 falls (close fill 0x400): the
    // brushes selected for the two bodies differ.
    QStringList bodyBrushes;
    QString lastBrush;
    // A rectangle is filled with the brush selected at that moment, so the last brush selection
    // before each Rectangle call tells the body's fill.
    for (const QString &call : rig.gdi.calls()) {
        if (call.startsWith(QStringLiteral("SelectObject(")) && call.contains(QStringLiteral("brush")))
            lastBrush = call;
        if (call.startsWith(QStringLiteral("Rectangle(")))
            bodyBrushes << lastBrush;
    }
    ASSERT_EQ(bodyBrushes.size(), 2);
    EXPECT_FALSE(bodyBrushes[0].isEmpty());
    EXPECT_NE(bodyBrushes[0], bodyBrushes[1]);
}

TEST(StockChart, RangesFromTheData)
{
    struct Case {
        const char *name;
        int type;
        std::vector<std::vector<std::optional<double>>> runs;
        double leftMin, leftMax, rightMin, rightMax;
    };
    // A single price of 120 gives 0 to 132, and volumes of 50 give 0 to 55, both 1.1 times the
    // value. Volumes that are all zero give -1 to 1.
    const Case cases[] = {
        // An axis without values spans 0 to 1 and its margin of a 25th.
        {"OnePrice", 0, {{120}, {120}, {120}}, 0, 132, 0, 1.04},
        // Prices 5-12: a minimum far from 0 is lowered by a 25th of the spread.
        {"VolumeAllZero", 2, {{0, 0}, {10, 12}, {5, 6}, {8, 9}}, 5 - 7 / 25.0, 12 + 7 / 25.0, -1, 1},
        {"VolumeAllFifty", 2, {{50, 50}, {10, 12}, {5, 6}, {8, 9}}, 5 - 7 / 25.0, 12 + 7 / 25.0, 0,
         55},
        // One negative price: 0.9 and 1.1 times it, a range that runs downwards.
        {"NegativeOnePrice", 0, {{-10}, {-10}, {-10}}, -9, -11, 0, 1.04},
    };
    for (const Case &c : cases) {
        Rig rig;
        stockRig(rig, c.type, c.runs);
        ASSERT_EQ(rig.chart.StockRenderer.LoadData(1), 1) << c.name;
        const auto &scale = rig.chart.StockRenderer.Scale;
        // Indices 3 and 4 are the left axis, 6 and 7 the right one. The first two entries are the
        // same in all cases, whatever the data.
        EXPECT_NEAR(scale[3], c.leftMin, 1e-9) << c.name;
        EXPECT_NEAR(scale[4], c.leftMax, 1e-9) << c.name;
        EXPECT_NEAR(scale[6], c.rightMin, 1e-9) << c.name;
        EXPECT_NEAR(scale[7], c.rightMax, 1e-9) << c.name;
        EXPECT_EQ(scale[0], 0) << c.name;
        EXPECT_EQ(scale[1], 100) << c.name;
    }
}

// Five items divide the plot into five slots. Four boundaries lie between them, and the ticks also
// mark both outer edges, which makes six.
TEST(StockChart, FiveItemsGiveFourInnerGridLinesAndSixTicks)
{
    Rig rig;
    stockRig(rig, 0, {{5, 6, 7, 8, 9}, {1, 2, 3, 4, 5}, {3, 4, 5, 6, 7}});
    rig.settings().XGridLine = 1;
    rig.draw(kRect);
    const RECT plot = rig.chart.StockRenderer.PlotRect;
    int inner = 0, ticks = 0;
    for (const auto &l : rig.lines()) {
        if (l[0].x != l[1].x)
            continue;
        if (l[0].y == plot.top && l[1].y == plot.bottom && l[0].x > plot.left && l[0].x < plot.right)
            ++inner;
        // A tick hangs 10 units down from the plot's bottom edge. Its x isn't restricted, so the
        // ticks at the plot's sides count too.
        if (l[0].y == plot.bottom && l[1].y == plot.bottom - 10)
            ++ticks;
    }
    EXPECT_EQ(inner, 4);
    EXPECT_EQ(ticks, 6);
}

TEST(StockChart, FewCandlesAreThreeTenthsOfTheSlotEachSide)
{
    Rig rig;
    stockRig(rig, 1, {{100, 110}, {130, 140}, {90, 100}, {120, 105}});
    rig.draw(kRect);
    const RECT plot = rig.chart.StockRenderer.PlotRect;
    const int slot = (plot.right - plot.left) / 2;
    // The width rule tested here is for wide slots, so the test makes sure the slot exceeds 90
    // before it relies on it.
    ASSERT_GT(slot, 90);
    const auto rects = rig.rectangles();
    ASSERT_FALSE(rects.empty());
    const auto &body = rects.back();
    // Each half is cut to a whole number before doubling. A slot of 905 gives 271 for each side
    // and 542 in all, not 543.
    EXPECT_EQ(body[2] - body[0], 2 * int(0.3 * slot));
}

TEST(StockChart, LegendNotesTheRightAxisAndMarksTheVolume)
{
    Rig rig;
    stockRig(rig, 2, {{500, 800}, {130, 140}, {90, 100}, {110, 105}});
    rig.settings().Hanrei = 1;
    rig.settings().YAxisDisp = 2;
    rig.draw(kRect);
    QString all;
    for (const auto &t : rig.texts())
        all += t.text;
    // Either the star before the volume's name or the note for the right axis is accepted as the
    // hint. All texts are joined first, since a legend entry may be drawn in parts.
    EXPECT_TRUE(all.contains(QStringLiteral("*S0")) || all.contains(QStringLiteral("右軸")))
        << all.toStdString();
    EXPECT_EQ(rig.chart.HitAreaCount, 4);
    // The volume's bar mark stands in the legend, right of the plot.
    const RECT plot = rig.chart.StockRenderer.PlotRect;
    int marks = 0;
    for (const auto &r : rig.rectangles())
        marks += r[0] > plot.right;
    EXPECT_EQ(marks, 1);
}

TEST(StockChart, EmptyOrMissingDataDrawsNoCandles)
{
    Rig rig;
    stockRig(rig, 0, {});
    rig.addSeries(QStringLiteral("H"));
    rig.draw(kRect);
    EXPECT_EQ(rig.rectangles().size(), 1u);  // the frame of a chart without data
    // A fresh rig for each situation keeps the calls recorded for one drawing out of the checks on
    // the next.
    Rig other;
    stockRig(other, 0, {{10, 20}, {5, 6}, {7, 8}});
    other.draw(kRect, 3);  // a key without data
    EXPECT_TRUE(other.lines().empty());
    // Missing values count as 0 and stay inside the plot.
    Rig gaps;
    // The second item gets a high of 0 below its low of 6, and the third a low of 0, so the range
    // has to reach down to 0.
    stockRig(gaps, 0, {{10, std::nullopt, 30}, {5, 6, std::nullopt}, {7, 8, 9}});
    gaps.draw(kRect);
    const RECT plot = gaps.chart.StockRenderer.PlotRect;
    for (const auto &l : gaps.lines()) {
        for (const POINT &p : l) {
            // The bounds are the bottom and top of kRect.
            EXPECT_GE(p.y, -1600);
            EXPECT_LE(p.y, 0);
        }
    }
    EXPECT_LT(plot.bottom, plot.top);
}

} // namespace

#include "tests/engine/chart/charttesting.h"

namespace {

// The fixture form through the engine: the radar's two pupils and the four
// days of the stock chart as fed by the data file.
TEST(RadarStockForm, FixtureDrawsBothChartsFromTheirData)
{
    auto engine = charttest::openForm(QStringLiteral("radarstock.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(charttest::dataPath(QStringLiteral("radarstock.csv"))));
    // The pages are counted after the data is loaded and before the count is read or a page is
    // drawn.
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(engine->GetPageCount(0), 1);
    CGraphObj *radar = charttest::chartTagged(*engine, QStringLiteral("評価"));
    CGraphObj *stock = charttest::chartTagged(*engine, QStringLiteral("株価"));
    ASSERT_TRUE(radar && stock);
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // In this mapping mode a unit is a tenth of a millimetre and y grows upwards, as the chart
    // coordinates assume.
    dc.SetMapMode(MM_LOMETRIC);
    engine->DrawPage(&dc, 100, 1, 0);
    const CRadarRenderer &r = radar->RadarRenderer;
    EXPECT_EQ(r.ItemCount, 5);
    EXPECT_EQ(r.Scale[0], 40);
    EXPECT_EQ(r.Scale[1], 90);
    EXPECT_EQ(r.Scale[2], 10);
    EXPECT_EQ(r.SeriesPoints[0].size(), 5u);
    EXPECT_EQ(r.SeriesPoints[1].size(), 5u);
    // Two series with five points each account for ten circles; two more are drawn besides them.
    EXPECT_EQ(gdi.callsStartingWith(QStringLiteral("Ellipse(")).size(), 5 + 5 + 2);
    const CStockRenderer &s = stock->StockRenderer;
    EXPECT_EQ(s.ItemCount, 4);
    ASSERT_EQ(s.Labels.size(), 4u);
    EXPECT_EQ(s.Labels[0], QStringLiteral("1日"));
    int bodies = 0;
    // The pattern captures a rectangle's left edge. The page holds both charts, so a body is
    // recognised by that edge lying within the stock chart's plot.
    static const QRegularExpression rect(QStringLiteral(R"(^Rectangle\((-?\d+),)"));
    for (const QString &call : gdi.callsStartingWith(QStringLiteral("Rectangle("))) {
        const auto m = rect.match(call);
        bodies += m.hasMatch() && m.captured(1).toInt() > s.PlotRect.left
                  && m.captured(1).toInt() < s.PlotRect.right;
    }
    EXPECT_EQ(bodies, 4);
}

} // namespace
