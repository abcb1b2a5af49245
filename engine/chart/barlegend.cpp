// The legend column of the bar charts: a sample and a name per listed
// series, the right-axis note, and on the first data key the hit rectangles.

#include "engine/chart/barchart.h"

#include "engine/chart/graphobj.h"
#include "engine/device/textlayout.h"

#include <algorithm>

namespace axischart {

// The width is the widest listed name plus 100 units, the same offset at which DrawBarLegend
// starts its text, so sample and name both fit. With the legend off the width is 0, but the height
// stays 20.
Extent MeasureBarLegend(Painter &p, const CGraphObj &graph, const BarData &d, int key)
{
    const GRAPH_SETTING &s = graph.Data.Setting;
    const GRAPH_DATASET &data = graph.Data;
    if (!s.Hanrei)
        return {0, 20};
    p.font(s.LegendFont);
    const bool every = ListsEverySeries(p.host());
    Extent e{0, 20};
    for (int j = 0; j < int(data.Series.size()) && j < chart::kMaxSeries; ++j) {
        if (!every && d.points[size_t(j)].empty())
            continue;
        // The star is measured for every listed series, so a name that gets the right-axis star
        // when drawn still fits.
        const Extent t = p.extent(LegendName(graph, j, key, s.CsvAddType >= 2)
                                    + QStringLiteral("*"));
        e.width = std::max(e.width, t.width);
        e.height = std::max(e.height, t.height);
    }
    e.width += 100;
    return e;
}

void DrawBarLegend(Painter &p, CGraphObj &graph, const BarLegendPlace &place)
{
    const GRAPH_SETTING &s = graph.Data.Setting;
    const GRAPH_DATASET &data = graph.Data;
    if (!s.Hanrei)
        return;
    p.font(s.LegendFont, s.LegendFontStyle);
    p.textColour(s.LegendFontColor);
    // The first series' name sets the row height for the whole legend.
    const int h = p.extent(data.Series.empty() ? QString() : data.Series[0].Name).height;
    const bool every = ListsEverySeries(p.host());
    std::vector<int> listed;
    for (int j = 0; j < int(data.Series.size()) && j < chart::kMaxSeries; ++j) {
        if (every || !place.points[size_t(j)].empty())
            listed.push_back(j);
    }
    const int n = int(listed.size());
    const int x0 = place.rect.right - place.legend.width;
    const int y0 = place.plot.top + (place.plot.bottom - place.plot.top) / 20;
    const bool reversed = place.reversed;
    int rows = 0;
    for (int k = 0; k < n; ++k) {
        const int j = listed[size_t(k)];
        // Smaller y is lower on the page. With h = 20 and three rows, the normal order puts them
        // at y0, y0 - 23 and y0 - 46; reversed, the first series stands at y0 - 46 and the last at
        // y0.
        const int y = reversed ? y0 + (k + 1 - n) * (h + 3) : y0 - (h + 3) * k;
        const RECT sample{x0 + 30, y, x0 + 90, y - h + 4};
        // A sampleSeries other than -1 limits the samples to that series; the names are still
        // written for all rows.
        if (place.sampleSeries == -1 || place.sampleSeries == j)
            DrawLegendSample(p, data, j, sample);
        QString name = LegendName(graph, j, place.key, s.CsvAddType >= 2);
        if ((data.Series[size_t(j)].ScaleSide != 0)) {
            name = QStringLiteral("*") + name;
            p.fitted(QStringLiteral("(*：右軸)"), RECT{x0 + 30, y0 + 5 + h, x0 + place.legend.width, y0 + 5},
                       kTextCharWrap | DT_VCENTER);
        }
        p.fitted(name, RECT{x0 + 100, y, x0 + place.legend.width, y - place.legend.height},
                   kTextCharWrap | DT_VCENTER);
        // Hit areas are indexed by legend row, not by series, because unlisted series take no row;
        // each entry therefore carries its series number j.
        if (place.key == 1 && k < chart::kMaxHitAreas)
            graph.HitAreas[size_t(k)] = {sample, j};
        ++rows;
    }
    if (place.key == 1)
        graph.HitAreaCount = std::min(rows, chart::kMaxHitAreas);
    p.defaultPen();
}

} // namespace axischart
