// Stock-price charts: per item a high-low line with an open-close body or a
// close mark over the price axis, and optionally volume bars on the right
// value axis, with the scales, item labels, frame and legend of the charts
// over value axes.

#include "engine/chart/axisframe.h"
#include "engine/chart/barchart.h"
#include "engine/chart/barfaces.h"
#include "engine/chart/graphobj.h"
#include "engine/chart/linechart.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

namespace axischart {
namespace {

// The values are column indices into the rows of kRoles, so the enumerators and the table columns
// must keep the same order.
enum Role { kVolume = 0, kOpen = 1, kHigh = 2, kLow = 3, kClose = 4 };

// Series index per role (volume, open, high, low, close) for KabukaType 0-3.
constexpr int kRoles[4][5] = {
    {-1, -1, 0, 1, 2},
    {-1, 0, 1, 2, 3},
    {0, -1, 1, 2, 3},
    {0, 1, 2, 3, 4},
};

// One object serves one draw() call: it prepares the points, measures the bands, lays out the plot
// and paints, passing results to the renderer through `out`. The overrides supply what differs
// from the other axis charts.
class StockChart : public AxisFrame
{
public:
    StockChart(CGraphObj &chart, CFDC *dc, DrawerHost &host, int key)
        : AxisFrame(chart, chart.Data.Setting, dc, host, key)
    {
    }

    void draw(const RECT &rect, CStockRenderer &out);

private:
    // Gives -1 for a role the type lacks, such as the volume of type 0, so test the result before
    // using it as an index.
    int role(int r) const { return CStockRenderer::SeriesOfRole(m_s.KabukaType, r); }
    // The value of point i of a role's series; 0 when it has none.
    double valueAt(int r, size_t i) const;
    void drawLegend() override;
    void drawItemTicks() override;
    void drawCandles();
    // Fills a rectangle with a series' fill (null brush for -1, gradients
    // under the null brush) and outlines it with the current pen.
    void filledRect(int series, int left, int top, int right, int bottom);

    PreparedData m_d;
};

double StockChart::valueAt(int r, size_t i) const
{
    // A missing role, series or point gives 0, so a series shorter than the others puts its mark
    // at the value 0 instead of ending the chart early.
    const int s = role(r);
    if (s < 0 || size_t(s) >= m_points.size() || i >= m_points[size_t(s)].size())
        return 0;
    return m_points[size_t(s)][i].Value;
}

void StockChart::draw(const RECT &rect, CStockRenderer &out)
{
    // The arguments match those in CStockRenderer::LoadData, so loading and drawing arrive at the
    // same labels and scale.
    m_d = PrepareSeriesPoints(m_chart, m_s, m_key, false, 5, true);
    adopt(m_d);
    StoreLoaded(out, m_d);
    // The results are stored before the early returns below, so the renderer has them even when
    // nothing is painted.
    out.LabelCount = int(m_d.labels.size());
    out.AxisUse = m_d.axisUse;
    out.Scale = m_d.axis.toArray();
    m_rect = rect;
    // The whole rectangle stands in as the plot until the layout is known; an early return leaves
    // PlotRect at this value.
    m_plot = rect;
    out.PlotRect = rect;
    m_legend = measureSeriesLegend();
    if (drawnWithoutData(rect, m_d.any))
        return;
    if (m_axis.xMax == 0 && m_axis.yMax == 0)
        return;
    m_leftBand = measureLeftScale();
    m_xBand = measureXLabels(rect);
    m_rightBand = measureRightScale(rect);
    m_rightValueWidth = m_d.axisUse != 0 ? measureRightValueWidth() : 50;
    m_plot = layoutPlot(rect);
    out.PlotRect = m_plot;
    // Y grows upwards here, so the height is top minus bottom: top 100 and bottom 97 give 3, too
    // little to draw in.
    if (m_plot.top - m_plot.bottom < 5 || m_plot.right - m_plot.left < 5)
        return;
    drawLegend();
    fillPlotArea();
    drawAxes();
    drawFrame();
    // The candles come last so that they lie over the plot fill, the axes and the frame.
    drawCandles();
    // Replaces the scale stored at the start with m_axis as it stands after layout and drawing.
    out.Scale = m_axis.toArray();
    if (m_key == 1)
        m_chart.DisplayedScale = m_axis.toArray();
}

void StockChart::drawLegend()
{
    BarLegendPlace place{m_key, m_rect, m_plot, m_legend, m_points, false};
    // Without volume the place gets -2, not the -1 that role() returns.
    place.sampleSeries = role(kVolume) >= 0 ? role(kVolume) : -2;
    DrawBarLegend(m_p, m_chart, place);
}

void StockChart::drawItemTicks()
{
    const int n = m_itemCount;
    if (n <= 0 || m_s.XScaleHidden == 1)
        return;
    m_p.majorPen();
    if (m_s.XGridLine == 1) {
        // Positions are percentages of the axis: 4 items give grid lines at 25, 50, 75 and 100,
        // while the ticks below also include 0.
        for (int i = 1; i <= n; ++i) {
            const int x = mapX(100.0 * i / n);
            m_p.line(x, m_plot.top, x, m_plot.bottom);
        }
    }
    for (int i = 0; i <= n; ++i) {
        const int x = mapX(100.0 * i / n);
        m_p.line(x, m_plot.bottom, x, m_plot.bottom - 10);
    }
    m_p.defaultPen();
}

void StockChart::filledRect(int s, int left, int top, int right, int bottom)
{
    // A series without a definition is filled with pattern 0 and no colour. The outline uses
    // whatever pen the caller selected, so set the pen first.
    const SUBSIDI *def = series(s);
    const int colour = def ? def->FillColor : chart::kNoColour;
    const int code = def ? def->FillPattern : 0;
    SelectBarFill(m_p, code, colour, RECT{left, top, right, bottom});
    m_p.rectangle(left, top, right, bottom);
    m_p.restoreBrush();
}

void StockChart::drawCandles()
{
    CFDC *dc = m_p.dc();
    ClipSaver clip(dc);
    clip.clipTo(m_plot);
    // In OPAQUE mode GDI paints the gaps of hatches and dashed pens in the background colour, here
    // white. Both old settings are put back at the end.
    const COLORREF oldBk = dc->SetBkColor(0xFFFFFF);
    const int oldMode = dc->SetBkMode(OPAQUE);

    size_t n = 0;
    // The longest price series sets the number of candles; volume is left out because its bars
    // have a loop of their own.
    for (int r : {kOpen, kHigh, kLow, kClose}) {
        const int s = role(r);
        if (s >= 0 && size_t(s) < m_points.size())
            n = std::max(n, m_points[size_t(s)].size());
    }
    const int width = m_plot.right - m_plot.left;
    const int slot = m_itemCount > 0 ? width / m_itemCount : width;
    // The half-width share of a slot falls evenly from 0.495 at 3 units to 0.3 at 90. A slot of 50
    // gives about 0.39, so body is 19 and half is 12. Staying below 0.5 keeps neighbours from
    // overlapping.
    const double f = slot < 3 ? 0.495 : slot > 90 ? 0.3 : 0.495 - (slot - 3) * 0.0022413793103448275;
    const int body = std::max(1, int(f * slot));
    const int half = std::max(1, int(f * slot / 1.5));

    const SUBSIDI *close = series(role(kClose));
    auto rolePen = [&](const SUBSIDI *def) {
        if (def)
            m_p.pen(def->LineWidth, def->LineStyle, def->LineColor);
        else
            m_p.defaultPen();
    };

    // Volume bars are painted before the candles, which therefore stay visible on top. They run
    // from their value to the zero of the right axis and take the outline of the close series.
    if (const int v = role(kVolume); v >= 0 && size_t(v) < m_points.size()) {
        rolePen(close);
        const int zero = mapY(0, true);
        for (const LINE_DATA &p : m_points[size_t(v)]) {
            const int x = mapX(p.X);
            filledRect(v, x - half, mapY(p.Value, true), x + half, zero);
        }
    }

    const int high = role(kHigh);
    const bool hasOpen = role(kOpen) >= 0;
    for (size_t i = 0; i < n; ++i) {
        // The high series sets the x position for the whole candle; the points of the other price
        // series add just their values.
        const std::vector<LINE_DATA> &highs = m_points[size_t(high)];
        const int x = mapX(i < highs.size() ? highs[i].X : 0.0);
        rolePen(series(high));
        m_p.line(x, mapY(valueAt(kHigh, i), false), x, mapY(valueAt(kLow, i), false));
        const int yClose = mapY(valueAt(kClose, i), false);
        rolePen(close);
        if (hasOpen) {
            const double openValue = valueAt(kOpen, i);
            // Open 100 and close 105 take the fill of the open series; a falling or unchanged
            // price takes that of the close series.
            const bool rising = valueAt(kClose, i) > openValue;
            filledRect(role(rising ? kOpen : kClose), x - body, mapY(openValue, false), x + body,
                       yClose);
        } else {
            m_p.line(x - body, yClose, x + body, yClose);
        }
    }
    m_p.defaultPen();
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBk);
}

} // namespace
} // namespace axischart

int CStockRenderer::SeriesOfRole(int kabukaType, int role)
{
    if (role < 0 || role > 4)
        return -1;
    // Types beyond the table draw as the plainest one (high, low, close).
    const int type = kabukaType >= 0 && kabukaType <= 3 ? kabukaType : 0;
    return axischart::kRoles[type][role];
}

int CStockRenderer::CollectLabels(int key)
{
    // Refreshes the labels alone; the scale and LoadedKey stay as they were.
    Labels = axischart::CollectItemLabels(Owner->Data, key);
    LabelCount = int(Labels.size());
    return LabelCount;
}

int CStockRenderer::LoadData(int key)
{
    const axischart::PreparedData d = axischart::PrepareSeriesPoints(
        *Owner, *Setting, key, false, 5, true);
    LoadedKey = key;
    LabelCount = int(d.labels.size());
    AxisUse = d.axisUse;
    Scale = d.axis.toArray();
    return axischart::StoreLoaded(*this, d);
}

void CStockRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    LoadedKey = key;
    axischart::StockChart chart(*Owner, dc, Host(), key);
    chart.draw(rect, *this);
}
