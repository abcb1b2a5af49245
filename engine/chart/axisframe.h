#pragma once
// One drawing of a chart over value axes, the part the vertical bar and the
// line renderers share: mapping values to positions, measuring the bands
// around the plot, the value scales with their unit, grid lines and labels,
// the numeric x scale, the item labels of a category axis and the frame. A
// flat chart's front and back planes are its plot; the bar renderer moves
// them apart for 3-D bars.

#include "engine/chart/axischart.h"

#include <vector>

class CFDC;
class CGraphObj;
class DrawerHost;

namespace axischart {

// Hands the prepared points, labels and item count of a key to a renderer
// (the workbook chart output reads them there); 1 when the key had values.
template <class Renderer>
int StoreLoaded(Renderer &renderer, const PreparedData &d)
{
    renderer.Points = d.points;
    renderer.Labels = d.labels;
    renderer.ItemCount = d.itemCount;
    if constexpr (requires { renderer.NumericX; })
        renderer.NumericX = d.hasXLists;
    return d.any ? 1 : 0;
}

class AxisFrame
{
public:
    AxisFrame(CGraphObj &chart, const GRAPH_SETTING &setting, CFDC *dc, DrawerHost &host,
              int key);
    virtual ~AxisFrame() = default;
    AxisFrame(const AxisFrame &) = delete;
    AxisFrame &operator=(const AxisFrame &) = delete;

protected:
    // Takes the axis values, items, labels and points of a prepared key.
    void adopt(const PreparedData &d);
    const SUBSIDI *series(int s) const;
    bool onRight(int s) const { return series(s) && series(s)->ScaleSide != 0; }

    int mapX(double x, const RECT &r) const;
    int mapX(double x) const { return mapX(x, m_plot); }
    int mapY(double y, bool right) const;
    // 0 front plane, 1 back plane, 2 the plot shrunk to leave room for
    // depth; the depth is the bar width plus twice its depth percentage.
    RECT depthRect(const RECT &r, int which) const;
    // The plot's fill over the back plane and, in 3-D, the left side wall
    // (upright bars) or the floor (lying bars).
    void drawBarBackground(bool floor);
    bool threeD() const { return m_s.Disp3DType != 0 && m_bars; }

    // The left scale band, the x label band, the right scale band (before the
    // layout: over the given rectangle), the widest right-axis value.
    Extent measureLeftScale();
    Extent measureXLabels(const RECT &r);
    Extent measureRightScale(const RECT &r);
    int measureRightValueWidth();
    // The series legend's width (the widest name with a mark "*" plus 1, at
    // most a fifth of the chart, then 100 for the samples; 0 without a legend)
    // and its row height (at least 20).
    Extent measureSeriesLegend();
    // The plot inside the chart's rectangle from the measured bands and legend.
    RECT layoutPlot(const RECT &r) const;
    // The plot area's fill (PastColor, PastPattern) without an outline.
    void fillPlotArea();
    // The opening of a draw with nothing to plot: a chart without any data
    // draws its empty frame (for key 1) and the legend, a key without data
    // only the legend. True when the draw ends here.
    bool drawnWithoutData(const RECT &rect, bool keyHasData);
    virtual void drawLegend() {}

    // Steps of the scales (computed ones replace the automatic steps), then
    // the scales, item ticks and labels.
    void drawAxes();
    virtual void drawItemTicks() = 0;
    virtual void drawCrossLine(bool) {}
    Extent drawYScale(double min, double max, double step, bool right, bool measure);
    Extent drawXScale(double min, double max, double step, int pass, bool measure);
    // shift: labels centred on item positions (area charts) rather than in slots.
    void drawItemLabels(bool onPositions);
    void drawFrame();

    CGraphObj &m_chart;
    GRAPH_SETTING m_s;  // a copy: a Pareto chart forces some of its values
    const GRAPH_DATASET &m_data;
    Painter m_p;
    int m_key;
    bool m_bars = false;  // 3-D planes apply (bar kinds)
    int m_barWidth = 0;  // the unit of the 3-D depth
    bool m_itemsOnPositions = false;  // area charts: labels centred on the item positions

    AxisValues m_axis;
    int m_itemCount = 0;
    bool m_category = true;
    bool m_xAutoStep = false, m_yAutoStep = false, m_y2AutoStep = false;
    std::vector<std::vector<LINE_DATA>> m_points;
    std::vector<QString> m_labels;

    RECT m_rect{};
    RECT m_plot{};
    Extent m_legend;
    Extent m_leftBand, m_xBand, m_rightBand;
    int m_rightValueWidth = 50;
};

} // namespace axischart
