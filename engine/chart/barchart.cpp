// The vertical bar renderer: bars side by side, stacked bars and stacked
// areas, flat or as prisms and cylinders, with their scales, item labels,
// frame, cross line, value labels and legend.

#include "engine/chart/barchart.h"

#include "engine/chart/axisframe.h"
#include "engine/chart/chartsteps.h"
#include "engine/chart/barfaces.h"
#include "engine/chart/graphobj.h"
#include "engine/base/numtext.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

using namespace axischart;

namespace {

// Holds the state of one drawing of one key: draw() fills the members in a fixed order and the
// drawing methods read them, so a method moved ahead of its step would work on unset values. Y
// grows upwards, so a plot's top is the larger number and a bar's height is top minus bottom. The
// bool given to mapY is true for the right axis; drawJoinLine takes the opposite sense.
class VerticalBars : public AxisFrame
{
public:
    VerticalBars(CGraphObj &chart, CFDC *dc, DrawerHost &host, int key)
        : AxisFrame(chart, chart.Data.Setting, dc, host, key)
    {
        m_bars = true;
        // Area points stand on the tick positions, from one end of the item axis to the other,
        // while bars stand in slots between ticks. drawItemTicks makes the same distinction, so
        // the two have to agree.
        m_itemsOnPositions = chart.Data.Setting.GraphType == chart::kArea;
    }

    void draw(const RECT &rect, CBarRenderer &out);

private:
    int kind() const { return m_s.GraphType; }
    int barWidth(RECT &r) const;
    RECT computePlotRect(const RECT &r) const;

    void drawLegend() override
    {
        // The last value reverses the rows for the stacked kinds, so that the legend reads in the
        // order in which the layers lie, first series at the bottom.
        DrawBarLegend(m_p, m_chart, {m_key, m_rect, m_plot, m_legend, m_points,
                                     kind() == chart::kStackedBar || kind() == chart::kArea});
    }
    void drawItemTicks() override;
    void drawCrossLine(bool front) override;
    void drawBars();
    void drawBar(int s, int m, bool threeDBar, bool topFace);
    void drawJoinLine(int left, int top, int m, int s, int group, int w, bool leftAxis);
    void drawArea(int s);
    POINT stackedPoint(int s, int i, bool right) const;
    void drawValueLabels();

    // Measures on the final m_plot, so it is valid only after draw() has set that. barWidth() is
    // the earlier figure, taken from a trial rectangle while the plot is still being laid out, and
    // the two can differ.
    BarWidths widths() const
    {
        return ComputeBarWidths(m_s, mapX(m_axis.xMax) - mapX(m_axis.xMin), m_itemCount,
                                m_d.seriesWithPoints, kind() == chart::kStackedBar, false);
    }

    BarData m_d;
    // Height of the last 3-D bar's top face as BarFaces returned it; it stays 0 for flat charts.
    // drawValueLabels adds it to lift the text clear of the face, which is why the labels come
    // after the bars.
    int m_topFace = 0;
};


// Returns the bar width for the trial rectangle r and also lowers r.top by the height that a bar
// of this width gains in depth. Without points it returns 0 and leaves r alone.
int VerticalBars::barWidth(RECT &r) const
{
    if (m_d.seriesWithPoints == 0)
        return 0;
    const int span = mapX(m_axis.xMax, r) - mapX(m_axis.xMin, r);
    const int n = std::max(1, m_itemCount);
    const int series = std::max(1, m_d.seriesWithPoints);
    int w = 0;
    switch (m_s.BarSpaceType) {
    case 2: w = m_s.BarSpace; break;
    case 1:
        w = span / n;
        if (kind() != chart::kStackedBar)
            w /= series;
        break;
    default:
        // Automatic spacing gives the bars 70 percent of the span. With a span of 1000, 10 items
        // and 2 series this is 700 / 10 / 2 + 1 = 36; stacked bars share one slot and get 700 / 10
        // = 70, which is also the upper limit.
        w = span * 35 / 50;
        w = kind() == chart::kStackedBar ? w / n : w / n / series + 1;
        w = std::min(w, 70);
        break;
    }
    r.top -= int(SinDeg(m_s.RotateX) * w);
    return w;
}


RECT VerticalBars::computePlotRect(const RECT &r) const
{
    return depthRect(layoutPlot(r), 2);
}

// Loads, measures, lays out, then paints. The results are stored in the renderer before the early
// returns, so the caller gets the loaded values even when nothing is painted.
void VerticalBars::draw(const RECT &rect, CBarRenderer &out)
{
    m_d = PrepareBarData(m_chart, m_key, false);
    adopt(m_d);
    StoreLoaded(out, m_d);
    m_rect = rect;
    // The whole rectangle stands in for the plot until the real one is computed below.
    m_plot = rect;
    m_legend = MeasureBarLegend(m_p, m_chart, m_d, m_key);
    if (drawnWithoutData(rect, m_d.any))
        return;
    if (m_axis.xMax == 0 && m_axis.yMax == 0)
        return;
    // The measuring works on a copy because barWidth() changes its rectangle; the labels, the
    // right scale and the plot are then all laid out in what is left of it.
    RECT copy = rect;
    m_barWidth = barWidth(copy);
    m_leftBand = measureLeftScale();
    m_xBand = measureXLabels(copy);
    m_rightBand = measureRightScale(copy);
    m_rightValueWidth = m_d.axisUse == 1 || m_d.axisUse == 2 ? measureRightValueWidth() : 50;
    m_plot = computePlotRect(copy);
    out.PlotRect = m_plot;
    // With y upwards, bottom minus top is negative: -4 means a plot 4 units high, which is too
    // small to draw, while -5 still passes.
    if (m_plot.bottom - m_plot.top > -5 || m_plot.right - m_plot.left < 5)
        return;
    // Painting order is stacking order: background, axes and frame lie under the bars, and the
    // value labels go on last so that no bar covers them.
    drawLegend();
    drawBarBackground(false);
    drawAxes();
    drawFrame();
    drawBars();
    drawValueLabels();
    if (m_key == 1)
        m_chart.DisplayedScale = m_axis.toArray();
}

// ---- legend and background -------------------------------------------------------------



// ---- scales ----------------------------------------------------------------------------

void VerticalBars::drawItemTicks()
{
    if (m_s.XScaleHidden == 1)
        return;
    const int n = m_itemCount;
    if (n <= 0)
        return;
    m_p.majorPen();
    // The front and back planes of the plot; dxF and dxB carry an x mapped on m_plot over to them.
    const RECT f = depthRect(m_plot, 0), b = depthRect(m_plot, 1);
    const int dxB = b.left - m_plot.left, dxF = f.left - m_plot.left;
    const bool area = kind() == chart::kArea;
    if (m_s.XGridLine == 1) {
        // An area with 5 items has them at 0, 25, 50, 75 and 100, and the loop leaves out the line
        // at 100. Four bar slots end at 25, 50, 75 and 100, and the line at 0 is left out instead.
        // The max() keeps a single item from dividing by zero.
        const int lines = area ? n - 1 : n;
        for (int k = 0; k < lines; ++k) {
            const double v = area ? k * 100.0 / std::max(1, n - 1) : (k + 1) * 100.0 / n;
            const int x = mapX(v);
            // In 3-D the line runs down the back wall and then along the floor to the front edge.
            if (threeD() && !area)
                m_p.polyline({{x + dxB, b.top}, {x + dxB, b.bottom}, {x + dxF, f.bottom}});
            else
                m_p.line(x + dxB, b.top, x + dxB, b.bottom);
        }
    }
    // Bars need one tick more than items, since the ticks bound the slots; area ticks mark the
    // items themselves.
    const int ticks = area ? n : n + 1;
    for (int k = 0; k < ticks; ++k) {
        const double v = area ? k * 100.0 / std::max(1, n - 1) : k * 100.0 / n;
        const int x = mapX(v) + dxF;
        m_p.line(x, f.bottom, x, f.bottom - 10);
    }
    m_p.defaultPen();
}

void VerticalBars::drawCrossLine(bool front)
{
    const double v = m_s.IntersectValue;
    // A value exactly on either end of the scale draws no line, as both comparisons are strict.
    if (!m_s.IntersectType || !(v > m_axis.yMin && v < m_axis.yMax))
        return;
    m_p.pen(m_s.MainLineWidth, 0, RGB(119, 119, 119));
    const RECT f = depthRect(m_plot, 0), b = depthRect(m_plot, 1);
    const int y = mapY(v, false);
    const int yb = y + b.bottom - m_plot.bottom, yf = y + f.bottom - m_plot.bottom;
    // The front part runs along the right side and the front, the other part along the left side
    // and the back wall. drawBars() draws the front part after the bars, so that it passes over
    // them.
    if (front)
        m_p.polyline({{b.right, yb}, {f.right, yf}, {f.left, yf}});
    else
        m_p.polyline({{f.left, yf}, {b.left, yb}, {b.right, yb}});
    m_p.defaultPen();
}

// ---- bars and areas --------------------------------------------------------------------


void VerticalBars::drawBars()
{
    {
        // The clip lives in this inner block, so it ends before the cross line is drawn. In 3-D it
        // reaches to the right and top edges of the back plane, leaving room for the side and top
        // faces.
        ClipSaver clip(m_p.dc());
        if (threeD()) {
            const RECT b = depthRect(m_plot, 1);
            clip.clipTo(RECT{m_plot.left, b.top, b.right, m_plot.bottom}, 0, 1);
        } else {
            clip.clipTo(m_plot, 0, 1);
        }
        if (kind() == chart::kArea) {
            // Each area reaches from the base line up to the running total of its series, so the
            // highest total is painted first and the lower ones then cover its lower part.
            for (int s = chart::kMaxSeries - 1; s >= 0; --s) {
                if (!m_points[size_t(s)].empty() && series(s))
                    drawArea(s);
            }
        } else {
            int mMax = 0, sLast = -1;
            for (int s = 0; s < chart::kMaxSeries; ++s) {
                const auto &pts = m_points[size_t(s)];
                if (pts.empty())
                    continue;
                // Takes the last point's ItemNo as the highest of the series, which relies on the
                // points being in item order.
                mMax = std::max(mMax, pts.back().ItemNo);
                sLast = s;
            }
            mMax = std::min(mMax, chart::kMaxItems * 20);
            for (int m = 0; m < mMax; ++m) {
                // In a stack, only the highest series with a positive value shows its top face:
                // for the values 5, 3 and 0 that is the second one, since nothing visible lies on
                // it.
                int sTop = -1;
                if (kind() == chart::kStackedBar) {
                    for (int s = sLast; s >= 0; --s) {
                        const int o = FindItem(m_points[size_t(s)], m);
                        if (o >= 0 && m_points[size_t(s)][size_t(o)].Value > 0) {
                            sTop = s;
                            break;
                        }
                    }
                }
                // Items go from left to right and series upwards in the index, so a later bar
                // paints over the side face of the one before it.
                for (int s = 0; s <= sLast; ++s) {
                    if (m_points[size_t(s)].empty() || !series(s))
                        continue;
                    drawBar(s, m, threeD(), kind() == chart::kStackedBar ? s == sTop : true);
                }
            }
        }
    }
    drawCrossLine(true);
}



// Joins the right edge of this series' nearest earlier bar to the left edge of the current one,
// given by left and top. Items without a point are passed over, so the line can span a gap.
void VerticalBars::drawJoinLine(int left, int top, int m, int s, int g, int w, bool leftAxis)
{
    const auto &pts = m_points[size_t(s)];
    for (int mp = m - 1; mp >= 0; --mp) {
        const int o = FindItem(pts, mp);
        if (o < 0)
            continue;
        const LINE_DATA &pt = pts[size_t(o)];
        const bool stacked = kind() == chart::kStackedBar;
        const double y = stacked ? ItemSum(m_points, mp, s) : pt.Value;
        // Must match the left edges in drawBar plus w. For a stacked bar of width 41, w - w / 2 is
        // 21 and the left edge lies 20 before the item, so odd widths still come out at 41.
        int x = stacked ? mapX(pt.X) + w - w / 2 : mapX(pt.X) + w * (s + 1) - g / 2;
        int y1 = mapY(y, !leftAxis);
        int x2 = left, y2 = top;
        // A cylinder's body is shifted by half its depth, so both ends of the line move with it.
        if (m_s.Disp3DType == 2) {
            const int ex = int(SinDeg(m_s.RotateY) * w / 2), ey = int(SinDeg(m_s.RotateX) * w / 2);
            x += ex;
            y1 += ey;
            x2 += ex;
            y2 += ey;
        }
        m_p.line(x, y1, x2, y2);
        return;
    }
}

void VerticalBars::drawBar(int s, int m, bool threeDBar, bool topFace)
{
    const SUBSIDI *def = series(s);
    if (!def || m_itemCount == 0)
        return;
    const auto &pts = m_points[size_t(s)];
    const int o = FindItem(pts, m);
    if (o < 0)
        return;
    const LINE_DATA &pt = pts[size_t(o)];
    // 3-D bars side by side stand on the left axis (the designer asks for
    // right-axis series to be moved there when a chart turns 3-D).
    const bool right = onRight(s) && !(threeDBar && kind() != chart::kStackedBar);
    m_p.pen(def->LineWidth, def->LineStyle, def->LineColor);
    m_p.fillBrush(def->FillPattern, COLORREF(def->FillColor));
    const BarWidths bw = widths();
    const int w = bw.bar, g = bw.group;
    int top = 0, bottom = 0, left = 0;
    if (kind() == chart::kStackedBar) {
        // A stacked bar starts at the sum of the series below it: with 10, 20 and 5, the third
        // runs from 30 to 35. For series 0 the sum is empty and the bar starts at 0.
        const double base = ItemSum(m_points, m, s - 1);
        bottom = mapY(base, right);
        top = mapY(base + pt.Value, right);
        left = mapX(pt.X) - w / 2;
    } else {
        top = mapY(pt.Value, right);
        // With a cross line the bar runs between the line and the value. At a line of 50, a value
        // of 30 gives a bar from 30 to 50, so the ends are sorted to keep top above bottom.
        if (m_s.IntersectType) {
            const int c = mapY(m_s.IntersectValue, right);
            bottom = std::min(top, c);
            top = std::max(top, c);
        } else {
            bottom = m_plot.bottom;
        }
        if (!threeDBar && pt.Value > 0 && bottom < m_plot.bottom)
            bottom = m_plot.bottom;
        // The group is centred on the item: with w 30 and g 60, series 0 starts 30 units before it
        // and series 1 right at it.
        left = mapX(pt.X) + w * s - g / 2;
    }
    // Colouring by item replaces the fill but not the outline, which keeps the series' pen. Items
    // beyond the end of the list fall back to the series' fill.
    const GRAPH_ITEM *item = m_s.BarColorType == 1 && size_t(m) < m_data.Items.size()
                                 ? &m_data.Items[size_t(m)]
                                 : nullptr;
    const int code = item ? item->FillPattern : def->FillPattern;
    const int colour = item ? item->FillColor : def->FillColor;
    // Drawn before the bar, so that the bar covers whatever part of the line it overlaps.
    if (def->JoinLine && o > 0)
        drawJoinLine(left, top, m, s, g, w, !right);
    if (!threeDBar) {
        const RECT raw{left, top, left + w, bottom};
        const RECT r = GrowRectToDevicePixel(m_p.dc(), &raw);
        SelectBarFill(m_p, code, colour, r);
        // Leaves out bars without height and those lying wholly above the plot.
        m_p.rectPolygon(r);
    } else if (top != bottom && bottom < m_plot.top) {
        // A bar that reaches the plot's top gets a top face even inside a stack, because the bars
        // above it start at or over the edge and are skipped. If it was shortened, cut makes that
        // face white.
        bool cut = false, face = topFace;
        if (top > m_plot.top) {
            top = m_plot.top;
            cut = true;
            face = true;
        } else if (top == m_plot.top) {
            face = true;
        }
        BarFaces faces(m_p, m_s, m_plot);
        const RECT bar{left, top, left + w, bottom};
        m_topFace = m_s.Disp3DType == 2
                        ? faces.cylinder(bar, cut, face, code, colour, def->LineWidth > 0)
                        : faces.prism(bar, cut, face, code, colour);
    }
    m_p.defaultPen();
    m_p.restoreBrush();
}

// Here i is an index into the point lists, not an item number. The x comes from the first series
// that has a point at i, and shorter series add nothing to the sum.
POINT VerticalBars::stackedPoint(int s, int i, bool right) const
{
    double sum = 0;
    bool haveX = false;
    double x = 0;
    for (int t = 0; t <= s; ++t) {
        const auto &pts = m_points[size_t(t)];
        if (size_t(i) >= pts.size())
            continue;
        if (!haveX) {
            x = pts[size_t(i)].X;
            haveX = true;
        }
        sum += pts[size_t(i)].Value;
    }
    return POINT{mapX(x), mapY(sum, right)};
}

void VerticalBars::drawArea(int s)
{
    const SUBSIDI *def = series(s);
    const auto &pts = m_points[size_t(s)];
    const int n = std::min(int(pts.size()), 300);
    if (!def || n == 0)
        return;
    const bool right = onRight(s);
    // The outline starts and ends on the lower end of the scale, hence the two points more than
    // the n values.
    const int base = mapY(m_axis.yMin, right);
    std::vector<POINT> poly;
    poly.reserve(size_t(n) + 2);
    poly.push_back({mapX(pts[0].X), base});
    for (int i = 0; i < n; ++i)
        poly.push_back(stackedPoint(s, i, right));
    poly.push_back({mapX(pts[size_t(n - 1)].X), base});
    m_p.pen(def->LineWidth, def->LineStyle, def->LineColor);
    if (def->FillColor == -1) {
        m_p.hollowBrush();
    } else if (def->FillPattern >= 10) {
        // The gradient is painted first and the hollow brush then lets polygon() add the outline
        // without covering it.
        m_p.hollowBrush();
        FillGradient(m_p.dc(), poly.data(), int(poly.size()), kShapePolygon, def->FillPattern,
                     COLORREF(def->FillColor));
    } else {
        m_p.fillBrush(def->FillPattern, COLORREF(def->FillColor));
    }
    m_p.polygon(poly.data(), int(poly.size()));
    m_p.defaultPen();
    m_p.restoreBrush();
}

// ---- value labels ----------------------------------------------------------------------

void VerticalBars::drawValueLabels()
{
    if (m_itemCount == 0)
        return;
    m_p.font(m_s.YScaleFont);
    RECT area = Normalised(m_plot);
    // Widens the plot by one unit on all sides, so that a point exactly on the edge keeps its
    // label in spite of rounding.
    area.left -= 1;
    area.right += 1;
    area.top += 1;
    area.bottom -= 1;
    const BarWidths bw = widths();
    const int w = bw.bar, g = bw.group;
    const bool cumulative = kind() == chart::kStackedBar || kind() == chart::kArea;
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        const SUBSIDI *def = series(s);
        const auto &pts = m_points[size_t(s)];
        if (!def || pts.empty() || def->ValueDisp == 0 || def->ValueDisp > 3)
            continue;
        const bool right = onRight(s);
        for (size_t o = 0; o < pts.size(); ++o) {
            const LINE_DATA &pt = pts[o];
            int ax = 0, ay = 0;
            // Labels of stacked kinds sit at the running total but show the series' own value.
            // Side by side, the text starts an eighth of the width inside its bar.
            if (cumulative) {
                ay = stackedPoint(s, int(o), right).y;
                ax = mapX(pt.X) - w / 4;
            } else {
                ay = mapY(pt.Value, right);
                ax = mapX(pt.X) + w * s + w / 8 - g / 2;
            }
            if (ax < area.left || ax > area.right || ay > area.top || ay < area.bottom)
                continue;
            const QString yText = m_s.YComma ? FormatNumberUsing(pt.Value, QStringLiteral(","))
                                             : NumberToText(pt.Value);
            const QString xText = m_category
                                      ? (o < m_labels.size() ? m_labels[o] : QString())
                                      : (m_s.XComma ? FormatNumberUsing(pt.X, QStringLiteral(","))
                                                    : NumberToText(pt.X));
            QString text;
            switch (def->ValueDisp) {
            case 1: text = yText; break;
            case 2: text = xText; break;
            default:
                text = m_category ? QStringLiteral("(%1 %2)").arg(xText, yText)
                                    : QStringLiteral("(x:%1,y:%2)").arg(xText, yText);
                break;
            }
            const Extent e = m_p.extent(text);
            if (ax + e.width > m_plot.right)
                ax = m_plot.right - e.width - 5;
            // The text hangs down from top. For a point at 500, a height of 30 and a top face of
            // 11, top is 546 and the text ends 5 units above the face. If 541 would pass the
            // plot's top, the text goes below the point, at 494.
            const int top = ay + e.height + m_topFace > m_plot.top ? ay - 6
                                                                   : ay + e.height + m_topFace + 5;
            m_p.textOnWhite(ax, top, text);
        }
    }
}

} // namespace

// ---- the renderer's entries ------------------------------------------------------------

void CBarRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                        RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
    // Clears the results of an earlier binding, so that nobody reads them as belonging to the new
    // owner.
    NumericX = 0;
    ItemCount = 0;
    PlotRect = {};
}

int CBarRenderer::LoadData(int key)
{
    if (!Owner)
        return 0;
    return StoreLoaded(*this, PrepareBarData(*Owner, key, false));
}

void CBarRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    if (!Owner || !dc)
        return;
    // The drawing object lives for this call only and loads the data itself, so LoadData() need
    // not come first; what outlasts it is stored through the renderer reference and the chart.
    VerticalBars bars(*Owner, dc, Host(), key);
    bars.draw(rect, *this);
}

void CBarRenderer::DrawLegendMark(CFDC *dc, int series, const RECT &rect)
{
    if (!Owner || !dc)
        return;
    Painter p(dc, Host(), Owner->Data.Setting);
    DrawLegendSample(p, Owner->Data, series, rect);
}
