#pragma once
// The data of one key as the bar and horizontal-bar charts plot it: the
// points of each series, the item count and labels, the axis values with
// their automatic ranges, and the counters the layout reads. Both bar
// renderers and the workbook chart output prepare through PrepareBarData.

#include "engine/chart/axischart.h"

#include <vector>

class CGraphObj;

namespace axischart {

using BarData = PreparedData;

// Prepares the key's data of a bar chart (kinds 0-2) or, with horizontal,
// of a horizontal-bar chart (kinds 9 and 10).
BarData PrepareBarData(const CGraphObj &chart, int key, bool horizontal);

// The position in a series' points of the point of item m (0-based), or -1.
int FindItem(const std::vector<LINE_DATA> &points, int m);
// The sum of item m's values in the series 0 to lastSeries that have one.
double ItemSum(const std::vector<std::vector<LINE_DATA>> &points, int m, int lastSeries);

// Bar width w and group width G of one item's bars over a span of the plot.
struct BarWidths {
    int bar = 0;
    int group = 0;
};
// horizontal: no +1 in automatic spacing.
BarWidths ComputeBarWidths(const GRAPH_SETTING &s, int span, int itemCount, int seriesWithPoints,
                           bool stacked, bool horizontal);

// Where a bar chart's legend goes: the key drawn, the chart rectangle (the
// legend stands against its right edge), the plot, the measured legend, the
// points (series without points are listed only in the design view) and
// whether the first series is the lowest row (stacked kinds).
struct BarLegendPlace {
    int key = 1;
    RECT rect{};
    RECT plot{};
    Extent legend;
    const std::vector<std::vector<LINE_DATA>> &points;
    bool reversed = false;
    // -1: every series gets its bar sample; otherwise only this series (the
    // volume of a stock chart; -2 none).
    int sampleSeries = -1;
};

// The legend's width (widest name + 100; 0 without a legend) and row height (at least 20).
Extent MeasureBarLegend(Painter &p, const CGraphObj &graph, const BarData &d, int key);
void DrawBarLegend(Painter &p, CGraphObj &graph, const BarLegendPlace &place);

} // namespace axischart
