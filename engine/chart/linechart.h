#pragma once
// The data of one key as the line and Pareto charts plot it: the points of
// each series (a Pareto chart's second series replaced by the running total
// of the first), the item count and labels, the axis values with their
// automatic ranges and the counters the layout reads. The line renderer and
// the workbook chart output prepare through PrepareLineData.

#include "engine/chart/axischart.h"

#include <vector>

class CGraphObj;

namespace axischart {

using LineData = PreparedData;

// The settings a Pareto chart is drawn with: bars touching and both value
// axes automatic. The chart's stored settings are not changed.
GRAPH_SETTING ParetoSettings(const GRAPH_SETTING &s);

LineData PrepareLineData(const CGraphObj &chart, const GRAPH_SETTING &s, int key, bool pareto);

// The points of the first `seriesLists` series of a key over value axes (the
// line rules; stock charts keep five lists). With namesCountAsLabels the item
// definitions' names, shown when no label was fed, also set the item count.
PreparedData PrepareSeriesPoints(const CGraphObj &chart, const GRAPH_SETTING &s, int key,
                                 bool pareto, int seriesLists, bool namesCountAsLabels);

// Marker geometry: the kind drawn for a code (0 none, 1 square, 2 circle,
// 3 triangle up, 4 triangle down, 5 cross), whether it is filled, its size
// r and pen width. Codes above 18 draw nothing.
struct MarkerShape {
    int shape = 0;
    bool filled = false;
    int size = 0;
    int penWidth = 0;
};
// The code used at a point beyond a control limit when the series marks such points.
int OutOfLimitMarker(int code);
MarkerShape MarkerFor(int code);

} // namespace axischart
