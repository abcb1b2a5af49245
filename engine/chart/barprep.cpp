/*
 * Turns the stored runs of one data key into what a bar or area chart is drawn from: points per
 * series, item count, labels and axis ranges. PrepareBarData does this in one pass over the
 * series, building the value ranges as it goes and, for stacked and area charts, replacing them
 * with the highest column sums. Points keep their one-based item position in ItemNo, since empty
 * values are dropped from the lists; FindItem and ItemSum rely on that number. ComputeBarWidths is
 * independent of the points and needs just the counts and the length of the axis.
 */
#include "engine/chart/barchart.h"

#include "engine/chart/graphobj.h"

#include <algorithm>
#include <cmath>

namespace axischart {

namespace {

// Cumulative sums per item position; the designer limits a chart to 300
// items, positions past this bound are not summed.
constexpr int kSumPositions = 5000;


} // namespace

// Adds the values at zero-based position m for series 0 through lastSeries. A series without a
// point there adds nothing, and a lastSeries of -1 gives 0.
double ItemSum(const std::vector<std::vector<LINE_DATA>> &points, int m, int lastSeries)
{
    double sum = 0;
    for (int t = 0; t <= lastSeries && size_t(t) < points.size(); ++t) {
        const int o = FindItem(points[size_t(t)], m);
        if (o >= 0)
            sum += points[size_t(t)][size_t(o)].Value;
    }
    return sum;
}

// Position and list index differ once a value is missing: the run 5, empty, 7 yields points with
// ItemNo 1 and 3, so m = 2 returns index 1 and m = 1 returns -1.
int FindItem(const std::vector<LINE_DATA> &points, int m)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].ItemNo == m + 1)
            return int(i);
    }
    return -1;
}

BarData PrepareBarData(const CGraphObj &chart, int key, bool horizontal)
{
    const GRAPH_DATASET &data = chart.Data;
    const GRAPH_SETTING &s = data.Setting;
    BarData d;
    d.points.assign(size_t(chart::kMaxSeries), {});
    d.cumulative = horizontal ? s.GraphType == chart::kStackedHBar
                              : (s.GraphType == chart::kStackedBar || s.GraphType == chart::kArea);
    d.category = horizontal || s.XDataType == 1;
    const bool area = !horizontal && s.GraphType == chart::kArea;

    bool labelsFed = false;
    int nLabels = 0;
    if (d.category) {
        d.labels = CollectItemLabels(data, key, &labelsFed);
        nLabels = int(d.labels.size());
    }

    // The last series index is bounded by the series that received data, the series defined and
    // the fixed array size. It is -1 for a chart without series, and the loops below then do
    // nothing.
    const int last = std::min({chart.MaxSeries, int(data.Series.size()) - 1,
                               chart::kMaxSeries - 1});
    int nMax = 0;
    for (int i = 0; i <= last; ++i) {
        if (const GRAPHDATA_ITEM *run = FindRun(data.YValues[size_t(i)], key))
            nMax = std::max(nMax, RunCount(*run));
    }
    const int fixedN = s.ValueLimit;
    const bool fixedFlag = s.DataDirection != 0;
    // The order of these tests decides the item count. With three values in the longest run, no
    // fed labels, ValueLimit 12 and a nonzero DataDirection, twelve positions are laid out and
    // nine stay empty; with CsvAddType 2 or more a horizontal chart takes 3 instead.
    if (s.CsvAddType >= 2 && (horizontal ? nMax >= 1 : (fixedN == 0 && nMax > 0)))
        d.itemCount = nMax;
    else if (d.category && labelsFed)
        d.itemCount = nLabels;
    else if (fixedFlag && fixedN > nMax)
        d.itemCount = fixedN;
    else
        d.itemCount = nMax;
    d.itemCount = std::clamp(d.itemCount, 0, kSumPositions);

    std::vector<double> leftSum(kSumPositions, 0.0), rightSum(kSumPositions, 0.0);
    Tracker x{1, 0}, left{0, 1}, right{0, 1};
    bool usesLeft = false, usesRight = false;
    int vMax = 0;
    for (int i = 0; i <= last; ++i) {
        const GRAPHDATA_ITEM *run = FindRun(data.YValues[size_t(i)], key);
        if (!run)
            continue;
        const GRAPHDATA_ITEM *xList = d.category ? nullptr : FindXList(data, i, key);
        if (xList)
            d.hasXLists = 1;
        const bool onRight = data.Series[size_t(i)].ScaleSide != 0;
        const int count = RunCount(*run);
        for (int k = 0; k < count; ++k) {
            const auto &slot = run->Values[size_t(k)];
            if (!slot)
                continue;
            const double y = *slot;
            const std::optional<double> at = PointX(d, xList, k, count, area);
            // A value without an x position is left out of the points, the ranges and the sums
            // alike.
            if (!at)
                continue;
            const double px = *at;
            x.take(px);
            if (onRight) {
                right.take(y);
                usesRight = true;
                // Sums are kept by slot position k, not by index in the point list, so values of
                // one item add up even where another series has a gap.
                if (d.cumulative && k < kSumPositions)
                    rightSum[size_t(k)] += y;
            } else {
                left.take(y);
                usesLeft = true;
                if (d.cumulative && k < kSumPositions)
                    leftSum[size_t(k)] += y;
            }
            d.points[size_t(i)].push_back(LINE_DATA{0, px, y, k + 1});
        }
        vMax = std::max(vMax, count);
        d.any = true;
    }

    double iLeft = left.max, jLeft = left.min, iRight = right.max, jRight = right.min;
    // A stack needs room for its total, not its largest part: series 3, 5 and 2, 4 on one axis
    // give sums 5 and 9, so the range runs from 0 to 9.
    if (d.cumulative) {
        const int n = std::min(vMax, kSumPositions);
        iLeft = n > 0 ? *std::max_element(leftSum.begin(), leftSum.begin() + n) : 0.0;
        iRight = n > 0 ? *std::max_element(rightSum.begin(), rightSum.begin() + n) : 0.0;
        jLeft = jRight = 0.0;
    }

    AxisValues &a = d.axis;
    if (d.category) {
        a.xMin = 0;
        a.xMax = 100;
    } else if (x.max - x.min == 0.0) {
        // Equal x values would leave a range of zero width, so it is opened by 1 on both sides.
        a.xMin = x.min - 1;
        a.xMax = x.max + 1;
    } else if (area) {
        a.xMin = x.min;
        a.xMax = x.max;
    } else {
        // Half a slot is added at either end so that the outer bars have room: x from 0 to 10 with
        // five slots gives h = 1 and an axis from -1 to 11.
        const double h = (x.max - x.min) / std::max(1, vMax) / 2;
        a.xMin = x.min - h;
        a.xMax = x.max + h;
    }
    ApplyValueAxis(a.yMin, a.yMax, a.yStep, s.YAuto, s.YMinFixed, s.YMin, s.YMax, s.YStep, iLeft,
              jLeft, false);
    ApplyValueAxis(a.y2Min, a.y2Max, a.y2Step, s.Y2Auto, s.Y2MinFixed, s.Y2Min, s.Y2Max, s.Y2Step,
              iRight, jRight, true);

    // 0 stands for the left axis alone or no values, 1 for the right axis alone, 2 for both.
    d.axisUse = usesLeft && usesRight ? 2 : (usesRight ? 1 : 0);
    for (int i = 0; i <= last; ++i) {
        if (!d.points[size_t(i)].empty())
            ++d.seriesWithPoints;
    }
    // A step of 0 counts as automatic, even when the user fixed the axis.
    d.xAutoStep = s.XAuto || s.XStep == 0;
    d.yAutoStep = s.YAuto || s.YStep == 0;
    d.y2AutoStep = s.Y2Auto || s.Y2Step == 0;
    if (!d.xAutoStep)
        a.xStep = s.XStep;
    return d;
}

// Counts below 1 are raised to 1, so the divisions hold for an empty chart. In the default case
// groups fill 70 percent of the span: 1000 units, ten items and two series give a group of 70 and
// bars of 36, or 35 when horizontal.
BarWidths ComputeBarWidths(const GRAPH_SETTING &s, int span, int itemCount, int seriesWithPoints,
                           bool stacked, bool horizontal)
{
    BarWidths w;
    const int n = std::max(1, itemCount);
    const int series = std::max(1, seriesWithPoints);
    switch (s.BarSpaceType) {
    case 2:
        w.bar = s.BarSpace;
        w.group = w.bar * series;
        break;
    case 1:
        w.group = span / n;
        w.bar = stacked ? w.group : w.group / series;
        break;
    default:
        w.group = span * 35 / 50 / n;
        w.bar = stacked ? w.group : w.group / series + (horizontal ? 0 : 1);
        // The group is recomputed along with the capped bar, so that the two widths stay in step.
        if (w.bar > 70) {
            w.bar = 70;
            w.group = 70 * series;
        }
        break;
    }
    return w;
}

} // namespace axischart
