// The horizontal bar renderer: the items run up the vertical axis, the values
// along the horizontal one; bars side by side or stacked, flat or as lying
// prisms and cylinders. The x settings govern the item axis and the y
// settings the value axis; there is no area kind, no numeric item axis, no
// second value scale and no unit label.

#include "engine/chart/axisframe.h"
#include "engine/chart/chartsteps.h"
#include "engine/chart/barchart.h"
#include "engine/chart/barfaces.h"
#include "engine/chart/graphobj.h"
#include "engine/base/numtext.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

using namespace axischart;

namespace {

// Upper bound on the tick loops of drawValueScale, so that they end even when a tiny step would
// yield a huge number of ticks.
constexpr int kMaxTicks = 10000;

// Holds the state of one drawing of one data key. draw loads the points, measures the label bands
// against the whole rectangle, fixes m_plot and then paints from back to front. mapItem(x),
// mapValue and widths read m_axis and m_plot, so their results change once draw narrows m_plot;
// nothing computed from them during measuring may be reused for painting.
class HorizontalBars : public AxisFrame
{
public:
    HorizontalBars(CGraphObj &graph, CFDC *dc, DrawerHost &host, int key)
        : AxisFrame(graph, graph.Data.Setting, dc, host, key)
    {
        m_bars = true;
    }

    void draw(const RECT &rect, CHBarRenderer &out);

private:
    bool stacked() const { return m_s.GraphType == chart::kStackedHBar; }
    // Takes the rectangle as an argument because barWidth needs the mapping before the final
    // m_plot exists.
    int mapItem(double x, const RECT &r) const;
    int mapItem(double x) const { return mapItem(x, m_plot); }
    int mapValue(double v) const;
    int barWidth(RECT &r) const;
    Extent measureItemLabels(const RECT &r);
    Extent measureValueLabels(const RECT &r);
    Extent drawValueScale(double min, double max, double step, bool measure);
    void drawHAxes();
    void drawItemTicks() override;
    void drawHItemLabels();
    void drawCrossLine(bool front) override;
    void drawBars();
    void drawBar(int s, int m, int sLast, bool threeDBar, bool endFace);
    void drawValueLabels();
    // Depends on the current m_plot, so it is recomputed for each bar and for the value labels
    // instead of being kept from the measuring phase.
    BarWidths widths() const
    {
        return ComputeBarWidths(m_s, mapItem(m_axis.xMax) - mapItem(m_axis.xMin), m_itemCount,
                                m_d.seriesWithPoints, stacked(), true);
    }

    BarData m_d;
    // Result of the last prism or cylinder drawn by drawBar, 0 on a flat chart. drawValueLabels
    // shifts its texts right by this amount, so it has to run after drawBars.
    int m_endFace = 0;
    // Room taken from the plot: the width of m_itemBand at the left and its height at the top, the
    // height of m_valueBand at the bottom.
    Extent m_itemBand, m_valueBand;
};

// Maps xMin to the bottom edge and xMax to the top edge; y grows upwards, so the first item is the
// lowest. With an axis of 0 to 100, bottom -2000 and top -1000, x = 25 gives -2000 + 250 = -1750.
// An unusable range puts everything on the bottom edge.
int HorizontalBars::mapItem(double x, const RECT &r) const
{
    if (!RangeUsable(m_axis.xMin, m_axis.xMax))
        return r.bottom;
    const double f = (x - m_axis.xMin) / (m_axis.xMax - m_axis.xMin);
    const double y = r.top == r.bottom ? r.bottom - std::trunc(10 * f)
                                       : r.bottom + std::trunc((r.top - r.bottom) * f);
    // The clamp comes before the conversion, because converting a double beyond the range of int
    // is undefined.
    return int(std::clamp(y, -kFarOff, kFarOff));
}

// Maps yMin to the left edge and yMax to the right edge: with left 200, right 1200 and a range of
// 0 to 50, the value 20 lands at 200 + 400 = 600. Values outside the range land outside the plot,
// which drawBar uses to detect a bar that must be cut.
int HorizontalBars::mapValue(double v) const
{
    if (!RangeUsable(m_axis.yMin, m_axis.yMax))
        return m_plot.left + 1;
    const double x = m_plot.left
                     + std::trunc((m_plot.right - m_plot.left) * (v - m_axis.yMin)
                                  / (m_axis.yMax - m_axis.yMin));
    return int(std::clamp(x, -kFarOff, kFarOff));
}


// Returns the bar width for the measuring phase and may also lower r.top, so the caller must go on
// with the changed rectangle. Without a series that has points it returns 0 and leaves r alone.
int HorizontalBars::barWidth(RECT &r) const
{
    if (m_d.seriesWithPoints == 0)
        return 0;
    const int span = mapItem(m_axis.xMax, r) - mapItem(m_axis.xMin, r);
    const int n = std::max(1, m_itemCount);
    const int series = std::max(1, m_d.seriesWithPoints);
    switch (m_s.BarSpaceType) {
    case 2: return m_s.BarSpace;
    case 1: {
        int w = span / n;
        if (!stacked())
            w /= series;
        if (threeD()) {
            // Reserves height above the topmost bar for the tilted depth. With a span of 1000, 5
            // items, 2 series and RotateX 30, 200 * 0.5 / 2 = 50 units come off the top.
            int lower = int(span / n * SinDeg(m_s.RotateX));
            if (!stacked())
                lower /= series;
            r.top -= lower;
        }
        return w;
    }
    default: {
        // The bars of an item fill 70 % of its share, and no bar is wider than 70 units. A span of
        // 1000 with 5 items gives 140; two series side by side get 70 each, while a stacked bar is
        // cut from 140 to 70.
        int w = span * 35 / 50 / n;
        if (!stacked())
            w /= series;
        return std::min(w, 70);
    }
    }
}

// Returns the room for the item labels: the width is used left of the plot, the height above it.
// Side 1 and a hidden item scale need only a narrow margin, so the labels are not measured for
// them.
Extent HorizontalBars::measureItemLabels(const RECT &r)
{
    if (m_s.YAxisDisp == 1) {
        m_p.font(m_s.YScaleFont);
        return {m_p.extent(QStringLiteral("1")).width, 10};
    }
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    const int h = m_p.extent(QStringLiteral("通")).height;
    if (m_s.XScaleHidden == 1)
        return {h, h};
    int widest = 0;
    for (int i = 0; i < m_itemCount; ++i)
        widest = std::max(widest, m_p.measureLabel(ItemText(m_labels, i), false).width);
    // Long labels may take at most a third of the width left beside the legend: 1500 wide with a
    // legend of 300 caps them at 400, and the band becomes 430. drawHItemLabels fits longer texts
    // into its box.
    widest = std::min(widest, (r.right - r.left - m_legend.width) / 3);
    return {widest + 30, h};
}

// Runs drawValueScale in measuring mode, so the reserved height follows the same tick labels and
// turning as the painted scale. It relies on m_plot still being the whole rectangle.
Extent HorizontalBars::measureValueLabels(const RECT &r)
{
    m_p.font(m_s.YScaleFont);
    Extent e;
    const double step = m_d.yAutoStep
                            ? AxisStep(m_axis.yStep, m_axis.yMax - m_axis.yMin, r.right - r.left)
                            : m_s.YStep;
    if (chartscale::StepUsable(step)) {
        e = drawValueScale(m_axis.yMin, m_axis.yMax, step, true);
        e.height += 20;
    }
    // With side 3 no value scale is painted, so the height of one line of text replaces the
    // measured one as the margin.
    if (m_s.YAxisDisp == 3) {
        m_p.font(m_s.YScaleFont);
        e.height = m_p.extent(NumberToText(m_axis.xMin)).height;
    }
    return e;
}

void HorizontalBars::draw(const RECT &rect, CHBarRenderer &out)
{
    // Loading and adopting come first, since all measuring below reads the axis, labels and
    // points. StoreLoaded precedes the early returns, so the renderer receives the loaded data
    // even when nothing is plotted.
    m_d = PrepareBarData(m_chart, m_key, true);
    adopt(m_d);
    StoreLoaded(out, m_d);
    m_rect = rect;
    // Provisional plot area for the measuring calls; the final one is set after the bands are
    // known.
    m_plot = rect;
    m_legend = MeasureBarLegend(m_p, m_chart, m_d, m_key);
    const BarLegendPlace place{m_key, m_rect, m_plot, m_legend, m_points, stacked()};
    if (m_chart.MaxSeries < 0) {
        // Several keys may be drawn into the same rectangle, so the empty box is drawn for the
        // first key alone.
        if (m_key == 1) {
            m_p.hollowBrush();
            m_p.dc()->RectangleXY(rect.left + 10, rect.top - 10, rect.right - 10, rect.bottom + 10);
            m_p.restoreBrush();
        }
        DrawBarLegend(m_p, m_chart, place);
        return;
    }
    if (!m_d.any) {
        DrawBarLegend(m_p, m_chart, place);
        return;
    }
    if (m_axis.xMax == 0 && m_axis.yMax == 0)
        return;
    // barWidth may lower the top edge; the copy keeps the caller's rectangle and m_rect unchanged.
    RECT copy = rect;
    m_barWidth = barWidth(copy);
    m_itemBand = measureItemLabels(copy);
    m_valueBand = measureValueLabels(copy);
    m_rightValueWidth = m_d.axisUse == 1 || m_d.axisUse == 2 ? measureRightValueWidth() : 50;
    RECT p = copy;
    p.left += m_itemBand.width;
    p.top -= m_itemBand.height;
    p.right -= m_rightValueWidth + m_legend.width;
    // With y up, adding to bottom raises it, which frees the strip below the plot for the value
    // labels.
    p.bottom += m_valueBand.height + 3;
    m_plot = depthRect(p, 2);
    out.PlotRect = m_plot;
    // bottom - top is negative in a proper rectangle, so this gives up on plots not more than 5
    // units high, or less than 5 wide. PlotRect has been stored by then.
    if (m_plot.bottom - m_plot.top > -5 || m_plot.right - m_plot.left < 5)
        return;
    DrawBarLegend(m_p, m_chart, {m_key, m_rect, m_plot, m_legend, m_points, stacked()});
    drawBarBackground(true);
    drawHAxes();
    drawFrame();
    drawBars();
    drawValueLabels();
    // Has to follow drawHAxes, which settles the steps of m_axis.
    if (m_key == 1)
        m_chart.DisplayedScale = m_axis.toArray();
}

// ---- scales ----------------------------------------------------------------------------

void HorizontalBars::drawHAxes()
{
    // Sides 1 and 3 get no value scale. The step is computed again because the plot is now
    // narrower than the rectangle used for measuring.
    if (m_s.YAxisDisp == 0 || m_s.YAxisDisp == 2) {
        m_axis.yStep = m_d.yAutoStep ? AxisStep(m_axis.yStep, m_axis.yMax - m_axis.yMin,
                                                m_plot.right - m_plot.left)
                                     : m_s.YStep;
        if (chartscale::StepUsable(m_axis.yStep))
            drawValueScale(m_axis.yMin, m_axis.yMax, m_axis.yStep, false);
    }
    drawCrossLine(false);
    if (m_s.XScaleHidden == 0) {
        drawItemTicks();
        drawHItemLabels();
    }
    m_axis.xStep = 20;
}

// Paints the value scale, or with measure set only finds its largest label. In the returned extent
// width and height are swapped for turned text, so height is always the room needed below the
// plot.
Extent HorizontalBars::drawValueScale(double min, double max, double step, bool measure)
{
    if (max <= min || m_s.YAxisDisp == 1 || !chartscale::StepUsable(step))
        return {};
    const bool turned = m_s.XNumLabelDir == 1;
    m_p.font(m_s.YScaleFont, m_s.YFontStyle, turned ? -900 : 0);
    m_p.textColour(m_s.YFontColor);
    const RECT b = depthRect(m_plot, 1);
    const int dx = b.left - m_plot.left;
    const int n = chartscale::FirstTickIndex(min, max, step, m_plot.right - m_plot.left);
    const int q = chartscale::MinorDivisions(std::abs(mapValue(step) - mapValue(0)));
    if (!measure && m_s.YGridLine == 1) {
        m_p.minorPen();
        for (int j = 0; j < kMaxTicks; ++j) {
            // Starts one major step before the first tick, so that subdivisions left of it are
            // covered. With step 10, q = 5 and n = 0 the positions are -10, -8, -6 and so on;
            // those left of the plot are skipped below.
            const int x = mapValue((n - 1) * step + step * j / q) + dx;
            if (x > m_plot.right)
                break;
            if (m_s.YSubScale == 1 && x > m_plot.left)
                m_p.line(x, m_plot.top, x, m_plot.bottom);
            else if (m_s.YSubScale == 2 && x >= m_plot.left)
                m_p.line(x, m_plot.bottom, x, m_plot.bottom - 10);
        }
    }
    Extent largest;
    m_p.majorPen();
    for (int k = n; k < n + kMaxTicks; ++k) {
        // Multiplying by the index instead of adding the step up keeps rounding errors from
        // growing along the scale.
        const double v = step * k;
        const int x = mapValue(v) + dx;
        if (x < m_plot.left)
            continue;
        if (x > m_plot.right)
            break;
        if (!measure) {
            m_p.line(x, m_plot.bottom, x, m_plot.bottom - 15);
            // Grid lines on the plot's own edges are left out, so they do not paint over the
            // frame.
            if (m_s.YGridLine == 1 && x != m_plot.left && x != m_plot.right)
                m_p.line(x, m_plot.top, x, m_plot.bottom);
        }
        const QString t = chartscale::TickLabel(v, 1, m_s.YComma);
        const Extent e = m_p.extent(t);
        largest.width = std::max(largest.width, turned ? e.height : e.width);
        largest.height = std::max(largest.height, turned ? e.width : e.height);
        if (measure)
            continue;
        if (m_s.XNumLabelDir != 0)
            m_p.text(x - e.height / 2, m_plot.bottom - e.width - 17, t);
        else
            m_p.text(x - e.width / 2, m_plot.bottom - 15, t);
    }
    m_p.defaultPen();
    return largest;
}

// Marks the borders between items, not their centres: n items give n + 1 ticks, for 4 items at 0,
// 25, 50, 75 and 100 on the item axis. In 3-D each grid line runs along the back wall and then
// forward to the front edge.
void HorizontalBars::drawItemTicks()
{
    if (m_s.XScaleHidden == 1 || m_itemCount <= 0)
        return;
    const int n = m_itemCount;
    const RECT f = depthRect(m_plot, 0), b = depthRect(m_plot, 1);
    const int dyB = b.bottom - m_plot.bottom, dyF = f.bottom - m_plot.bottom;
    m_p.majorPen();
    for (int k = 0; k <= n; ++k) {
        const int y = mapItem(k * 100.0 / n);
        if (m_s.XGridLine == 1) {
            if (threeD())
                m_p.polyline({{b.right, y + dyB}, {b.left, y + dyB}, {f.left, y + dyF}});
            else
                m_p.line(b.right, y + dyB, b.left, y + dyB);
        }
        m_p.line(f.left - 15, y + dyF, f.left, y + dyF);
    }
    m_p.defaultPen();
}

void HorizontalBars::drawHItemLabels()
{
    const int n = m_itemCount;
    if (n <= 0)
        return;
    const RECT f = depthRect(m_plot, 0);
    // Kept as a double so that rounding does not add up over many items. With a height of 1000 and
    // 4 items, the box of i = 1 reaches from 250 to 500 above the bottom.
    const double t = double(f.top - f.bottom) / n;
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    m_p.textColour(m_s.XFontColor);
    for (int i = 0; i < n; ++i) {
        // The right edge stays 17 units off the axis, clear of the 15 unit ticks.
        const RECT box{m_rect.left + 1, f.bottom + int((i + 1) * t), f.left - 17,
                       f.bottom + int(i * t)};
        m_p.fitted(ItemText(m_labels, i), box, kTextCharWrap | DT_RIGHT | DT_VCENTER);
    }
}

// Draws half of a loop around the plot at the crossing value. The back half goes in before the
// bars, which may cover it, the front half after them. A value on or outside the ends of the range
// draws nothing.
void HorizontalBars::drawCrossLine(bool front)
{
    const double v = m_s.IntersectValue;
    if (!m_s.IntersectType || !(v > m_axis.yMin && v < m_axis.yMax))
        return;
    m_p.pen(m_s.MainLineWidth, 0, RGB(119, 119, 119));
    const RECT f = depthRect(m_plot, 0), b = depthRect(m_plot, 1);
    const int x = mapValue(v);
    const int xb = x + b.left - m_plot.left, xf = x + f.left - m_plot.left;
    if (front)
        m_p.polyline({{xb, b.top}, {xf, f.top}, {xf, f.bottom}});
    else
        m_p.polyline({{xf, f.bottom}, {xb, b.bottom}, {xb, b.top}});
    m_p.defaultPen();
}


// ---- bars ------------------------------------------------------------------------------


void HorizontalBars::drawBars()
{
    {
        // The enclosing block ends the life of the ClipSaver before the front crossing line is
        // drawn.
        ClipSaver clip(m_p.dc());
        if (threeD()) {
            const RECT b = depthRect(m_plot, 1);
            clip.clipTo(RECT{m_plot.left, b.top, b.right, m_plot.bottom}, 1, 0);
        } else {
            clip.clipTo(m_plot, 1, 0);
        }
        int mMax = 0, sLast = -1;
        for (int s = 0; s < chart::kMaxSeries; ++s) {
            const auto &pts = m_points[size_t(s)];
            if (pts.empty())
                continue;
            // Takes the last point as the one with the highest item number, so the points of a
            // series must be in item order.
            mMax = std::max(mMax, pts.back().ItemNo);
            sLast = s;
        }
        for (int m = 0; m < mMax; ++m) {
            // Finds the outermost segment with a positive value, the one stacked segment that is
            // asked to show its end face. Values 5, 3, 0 give series 1; without a positive value
            // it stays -1.
            int sTop = -1;
            for (int s = sLast; s >= 0; --s) {
                const int o = FindItem(m_points[size_t(s)], m);
                if (o >= 0 && m_points[size_t(s)][size_t(o)].Value > 0) {
                    sTop = s;
                    break;
                }
            }
            if (stacked()) {
                // Stacked segments are drawn from the axis outwards. Bars side by side go from the
                // last series to the first, which is from the lowest bar to the highest, so a 3-D
                // bar overlaps the one below it.
                for (int s = 0; s <= sLast; ++s)
                    drawBar(s, m, sLast, threeD(), s == sTop);
            } else {
                for (int s = sLast; s >= 0; --s)
                    drawBar(s, m, sLast, threeD(), true);
            }
        }
    }
    drawCrossLine(true);
}

// Draws the bar of series s for the 0-based item m, with its joining line; a series without a
// definition or an item without a point draws nothing.
void HorizontalBars::drawBar(int s, int m, int sLast, bool threeDBar, bool endFace)
{
    const SUBSIDI *def = series(s);
    if (!def || m_itemCount == 0 || m_points[size_t(s)].empty())
        return;
    const auto &pts = m_points[size_t(s)];
    const int o = FindItem(pts, m);
    if (o < 0)
        return;
    const LINE_DATA &pt = pts[size_t(o)];
    const BarWidths bw = widths();
    const int w = bw.bar, g = bw.group;
    int left = 0, right = 0, bottom = 0;
    if (stacked()) {
        // A segment starts at the sum of the series before it: after 30, a value of 20 reaches
        // from 30 to 50.
        const double base = ItemSum(m_points, m, s - 1);
        left = mapValue(base);
        right = mapValue(base + pt.Value);
        bottom = mapItem(pt.X) - w / 2;
    } else {
        right = mapValue(pt.Value);
        left = m_plot.left;
        if (m_s.IntersectType) {
            const int c = mapValue(m_s.IntersectValue);
            // The bar grows from the crossing value to either side. left must be computed first,
            // since the next line overwrites right: a value at 300 with the crossing at 400 gives
            // left 300 and right 400.
            left = std::min(right, c);
            right = std::max(right, c);
        }
        if (!threeDBar && pt.Value > 0 && left < m_plot.left)
            left = m_plot.left;
        // Centres the group on the item with series 0 on top. With three series, w = 40 and g =
        // 120, series 0 starts 20 above the centre and series 2 starts 60 below it.
        bottom = mapItem(pt.X) + (sLast - s) * w - g / 2;
    }
    const int top = bottom + w;
    m_p.pen(def->LineWidth, def->LineStyle, def->LineColor);
    // An item without a definition falls back to the series' fill, even when item colours are
    // chosen.
    const GRAPH_ITEM *item = m_s.BarColorType == 1 && size_t(m) < m_data.Items.size()
                                 ? &m_data.Items[size_t(m)]
                                 : nullptr;
    const int code = item ? item->FillPattern : def->FillPattern;
    const int colour = item ? item->FillColor : def->FillColor;
    if (def->JoinLine && o > 0) {
        // Looks back for the nearest earlier item that has a point, so the line bridges missing
        // values.
        for (int mp = m - 1; mp >= 0; --mp) {
            const int op = FindItem(pts, mp);
            if (op < 0)
                continue;
            const LINE_DATA &prev = pts[size_t(op)];
            const int px = stacked() ? mapValue(ItemSum(m_points, mp, s)) : mapValue(prev.Value);
            const int py = stacked() ? mapItem(prev.X) + w / 2
                                     : mapItem(prev.X) + (sLast - s) * w - g / 2 + w;
            m_p.line(px, py, right, top);
            break;
        }
    }
    if (!threeDBar) {
        const RECT raw{left, top, right, bottom};
        const RECT r = GrowRectToDevicePixel(m_p.dc(), &raw);
        SelectBarFill(m_p, code, colour, r);
        m_p.rectPolygon(r);
    } else if (left != right) {
        bool cut = false, face = endFace;
        // A bar beyond the scale is shortened to the plot edge and gets an end face there, even if
        // it is an inner stacked segment.
        if (right > m_plot.right) {
            right = m_plot.right;
            cut = true;
            face = true;
        } else if (right == m_plot.right) {
            face = true;
        }
        BarFaces faces(m_p, m_s, m_plot);
        const RECT bar{left, top, right, bottom};
        m_endFace = m_s.Disp3DType == 2
                        ? faces.lyingCylinder(bar, cut, face, code, colour, def->LineWidth > 0)
                        : faces.lyingPrism(bar, cut, face, code, colour);
    }
    m_p.defaultPen();
    m_p.restoreBrush();
}

void HorizontalBars::drawValueLabels()
{
    if (m_itemCount == 0)
        return;
    m_p.font(m_s.YScaleFont);
    const BarWidths bw = widths();
    const int w = bw.bar, g = bw.group;
    const int span = mapItem(m_axis.xMax) - mapItem(m_axis.xMin);
    // Approximate height available to an item's bars, used only to nudge the labels vertically.
    int gap = 0;
    switch (m_s.BarSpaceType) {
    case 2: gap = m_s.BarSpace; break;
    case 1: gap = span / std::max(1, m_itemCount); break;
    default: gap = span * 35 / 50 / std::max(1, m_itemCount); break;
    }
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        const SUBSIDI *def = series(s);
        const auto &pts = m_points[size_t(s)];
        if (!def || pts.empty() || def->ValueDisp == 0 || def->ValueDisp > 3)
            continue;
        for (size_t o = 0; o < pts.size(); ++o) {
            const LINE_DATA &pt = pts[o];
            int ax = 0, ay = 0;
            if (stacked()) {
                double sum = 0;
                for (int t = 0; t <= s; ++t) {
                    if (o < m_points[size_t(t)].size())
                        sum += m_points[size_t(t)][o].Value;
                }
                ax = mapValue(sum) + 7;
                ay = mapItem(pt.X) + gap / 4;
            } else {
                ax = mapValue(pt.Value) + 10;
                // Puts the label just under the upper edge of its bar. With three series, w = 40
                // and g = 120, the bar of series 1 ends 20 above the item's centre and its label
                // is placed at 15.
                ay = mapItem(pt.X) - w * s - w / 8 + g / 2;
            }
            const QString label = o < m_labels.size() ? m_labels[o] : QString();
            const QString value = m_s.YComma ? FormatNumberUsing(pt.Value, QStringLiteral(","))
                                             : NumberToText(pt.Value);
            QString text;
            switch (def->ValueDisp) {
            case 1: text = value; break;
            case 2: text = label; break;
            default:
                // The pair is built with the plain number; YComma affects only the label that
                // shows the value alone.
                text = QStringLiteral("(%1 %2)").arg(label, NumberToText(pt.Value));
                break;
            }
            const Extent e = m_p.extent(text);
            // A label that would leave the plot is pulled back to end 5 units inside it and
            // lowered slightly.
            if (ax + m_endFace + e.width > m_plot.right) {
                ax = m_plot.right - e.width - 5;
                ay -= gap / 10;
            } else {
                ax += m_endFace;
            }
            if (ay > m_plot.top)
                ay -= 6;
            m_p.textOnWhite(ax, ay, text);
        }
    }
}

} // namespace

// Clears the item count and plot area as well, so results of a previously bound chart do not
// linger.
void CHBarRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                         RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
    ItemCount = 0;
    PlotRect = {};
}

// Loads the points of a key and stores them in the renderer without drawing; returns 0 when no
// chart is bound.
int CHBarRenderer::LoadData(int key)
{
    if (!Owner)
        return 0;
    return StoreLoaded(*this, PrepareBarData(*Owner, key, true));
}

void CHBarRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    if (!Owner || !dc)
        return;
    // A fresh object for each call keeps axis, points and plot area of one key from leaking into
    // the next drawing.
    HorizontalBars bars(*Owner, dc, Host(), key);
    bars.draw(rect, *this);
}
