/*
 * Measures, lays out and draws the scales, grid, item labels and frame of a chart over value axes,
 * in coordinates where y grows upward, so a rectangle's top exceeds its bottom. adopt() has to
 * come first, because the measuring methods read the ranges and labels it stores. The measured
 * bands must be in their members before layoutPlot() turns them into a plot rectangle, and m_plot
 * must be set before anything is mapped or drawn. mapX(), mapY() and depthRect() then place each
 * tick and line. drawXScale() and drawYScale() serve both measuring and drawing, so label sizes
 * come from the same tick walk that paints them.
 */
#include "engine/chart/axisframe.h"

#include "engine/base/numtext.h"
#include "engine/chart/chartsteps.h"
#include "engine/chart/graphobj.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/primitives.h"
#include "engine/device/geometry.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

namespace axischart {

namespace {

// Bounds the scale walks whatever the step: a step this fine draws nothing useful.
constexpr int kMaxTicks = 10000;

} // namespace

// The frame keeps references to the chart and its data, so the chart has to outlive it. m_p is
// built from the copy m_s, not from the caller's setting; members initialise in declaration order,
// so m_s must stay declared before m_p.
AxisFrame::AxisFrame(CGraphObj &chart, const GRAPH_SETTING &setting, CFDC *dc, DrawerHost &host,
                     int key)
    : m_chart(chart), m_s(setting), m_data(chart.Data), m_p(dc, host, m_s), m_key(key)
{
}

// Points and labels are copied, so the prepared data may go away after this call. The
// automatic-step flags decide later whether a step is computed or taken from the settings.
void AxisFrame::adopt(const PreparedData &d)
{
    m_axis = d.axis;
    m_itemCount = d.itemCount;
    m_category = d.category;
    m_xAutoStep = d.xAutoStep;
    m_yAutoStep = d.yAutoStep;
    m_y2AutoStep = d.y2AutoStep;
    m_points = d.points;
    m_labels = d.labels;
}

// Gives null for a negative or too large index. onRight() relies on this to answer false, so an
// unknown series counts as belonging to the left scale.
const SUBSIDI *AxisFrame::series(int s) const
{
    return s >= 0 && size_t(s) < m_data.Series.size() ? &m_data.Series[size_t(s)] : nullptr;
}

// Shifts or shrinks a rectangle by the sines of the two rotation angles; a flat chart gets its
// rectangle back unchanged, so callers need no separate path. With bar width 100, Depth3D 50 and
// both sines 0.5, d is 50: the front plane moves 25 left and down, the back plane 75 right and up,
// and the shrunk plot loses 50 on each side.
RECT AxisFrame::depthRect(const RECT &r, int which) const
{
    if (!threeD())
        return r;
    const double w = m_barWidth;
    const double sa = SinDeg(m_s.RotateY), sb = SinDeg(m_s.RotateX);
    const double d = w * m_s.Depth3D / 100.0;
    switch (which) {
    // Front plane: the whole rectangle slides, keeping its size.
    case 0:
        return RECT{r.left - int(sa * d), r.top - int(sb * d), r.right - int(sa * d),
                    r.bottom - int(sb * d)};
    case 1:
        return RECT{r.left + int(sa * (w + d)), r.top + int(sb * (w + d)),
                    r.right + int(sa * (w + d)), r.bottom + int(sb * (w + d))};
    // Pulls all four edges inward by twice the depth share; the bar width itself is not part of
    // this margin.
    default: {
        const double t = 2 * d;
        return RECT{r.left + int(sa * t), r.top - int(sb * t), r.right - int(sa * t),
                    r.bottom + int(sb * t)};
    }
    }
}

void AxisFrame::drawBarBackground(bool floor)
{
    const RECT f = depthRect(m_plot, 0);
    RECT b = depthRect(m_plot, 1);
    // Only the back plane is grown, and before the wall corners are taken from it, so the wall and
    // the back fill share the same edge.
    b = GrowRectToDevicePixel(m_p.dc(), &b);
    if (m_s.PastColor == -1)
        return;
    const COLORREF colour = COLORREF(m_s.PastColor);
    // The left side wall of upright bars, the floor of lying ones.
    const POINT side[5] = {{f.left, f.top}, {b.left, b.top}, {b.left, b.bottom},
                           {f.left, f.bottom}, {f.left, f.top}};
    const POINT bottom[5] = {{f.left, f.bottom}, {b.left, b.bottom}, {b.right, b.bottom},
                             {f.right, f.bottom}, {f.left, f.bottom}};
    // The first corner is repeated as the fifth point to close the outline.
    const POINT *wall = floor ? bottom : side;
    // Codes under 10 go to the brush, the rest to FillGradient, which needs no brush or pen set up
    // here.
    if (m_s.PastPattern < 10) {
        m_p.pen(0, 0, 0);
        m_p.fillBrush(m_s.PastPattern, colour);
        m_p.rectangle(b.left, b.top, b.right, b.bottom);
        if (threeD())
            m_p.polygon(wall, 5);
        m_p.restoreBrush();
        m_p.defaultPen();
        return;
    }
    const POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
    FillGradient(m_p.dc(), corners, 2, kShapeRectangle, m_s.PastPattern, colour);
    if (!threeD())
        return;
    // The wall normally runs from the fill colour to white. For the codes tested below both ends
    // become equal, so the wall turns out in one even colour: white for 14 on a floor or 10 on a
    // side, the fill colour for 13 and 15 or 11 and 12.
    COLORREF c1 = colour, c2 = 0xFFFFFF;
    const int code = m_s.PastPattern;
    if (floor ? code == 14 : code == 10)
        c1 = 0xFFFFFF;
    else if (floor ? (code == 13 || code == 15) : (code == 11 || code == 12))
        c2 = colour;
    FillGradient(m_p.dc(), wall, 5, kShapePolygon, m_s.PastPattern, c1, c2);
}

// Linear mapping, cut to whole units toward zero. With a range of 0 to 50 and a rectangle from 100
// to 1100, x = 20 gives 100 + 400 = 500. A range without usable extent puts every value one unit
// inside the left edge and avoids the division.
int AxisFrame::mapX(double x, const RECT &r) const
{
    const AxisValues &a = m_axis;
    if (!RangeUsable(a.xMin, a.xMax))
        return r.left + 1;
    const double v = r.left + std::trunc((x - a.xMin) * (r.right - r.left) / (a.xMax - a.xMin));
    // The limit is applied while the value is still a double, since converting a double beyond
    // int's range is undefined. Values outside the axis still map outside the plot, and the tick
    // loops use that to skip or stop.
    return int(std::clamp(v, -kFarOff, kFarOff));
}

// h is negative for a normal plot, so subtracting the product moves upward. With bottom 100, top
// 1100 and a range of 0 to 200, y = 50 gives 100 - (-250) = 350. The flag picks the second axis
// range; both scales share the same plot height.
int AxisFrame::mapY(double y, bool right) const
{
    const AxisValues &a = m_axis;
    const double min = right ? a.y2Min : a.yMin;
    const double max = right ? a.y2Max : a.yMax;
    const int h = m_plot.bottom == m_plot.top ? 10 : m_plot.bottom - m_plot.top;
    if (!RangeUsable(min, max))
        return m_plot.bottom;  // a fixed range without extent: every value on the floor
    const double v = m_plot.bottom - std::trunc(h * (y - min) / (max - min));
    return int(std::clamp(v, -kFarOff, kFarOff));
}

// Estimates the band from the two range ends alone, without walking the ticks. The maximum is
// measured with separators and an extra "x" to leave some slack. A widest text of 80 by 30 gives a
// band of 95 by 45; without a left scale the width is a fixed 20.
Extent AxisFrame::measureLeftScale()
{
    m_p.font(m_s.YScaleFont);
    const Extent a = m_p.extent(NumberToText(m_axis.yMin));
    const Extent b = m_p.extent(FormatNumberUsing(m_axis.yMax, QStringLiteral(","))
                                + QStringLiteral("x"));
    // Height goes with the wider text, not the taller one.
    const Extent wide = a.width >= b.width ? a : b;
    const bool left = m_s.YAxisDisp == 0 || m_s.YAxisDisp == 2;
    return {left ? wide.width + 15 : 20, wide.height * 3 / 2};
}

// The band height depends on label direction: item labels are all measured, level numbers only at
// the range ends, and turned or slanted numbers by a full measuring walk of the scale.
Extent AxisFrame::measureXLabels(const RECT &r)
{
    if (m_s.XScaleHidden == 1) {
        m_p.font(m_s.YScaleFont);
        return {0, m_p.extent(QStringLiteral("1")).height};
    }
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    const AxisValues &a = m_axis;
    if (m_category && (m_s.XStrLabelDir == 0 || m_s.XStrLabelDir == 2)) {
        Extent e;
        // Without items the axis minimum stands in, with room for two lines.
        if (m_itemCount <= 0) {
            e = m_p.extent(NumberToText(a.xMin));
            e.height = 2 * e.height + 2;
        } else {
            int w = 0, h = 0;
            for (int i = 0; i < m_itemCount; ++i) {
                const Extent t = m_p.measureLabel(ItemText(m_labels, i), m_s.XStrLabelDir == 0);
                w = std::max(w, t.width);
                h = std::max(h, t.height);
            }
            if (m_s.XStrLabelDir == 2) {
                // Slanted labels take both dimensions from the widest label's rotated offset; the
                // tallest height plays no part.
                const POINT o = RotatedTextOffset(w, -450);
                e = {std::abs(int(o.x)), std::abs(int(o.y))};
            } else {
                // Keeps long labels from eating the plot: in a rectangle 900 high the labels get
                // at most 300, plus the 15 added below.
                e = {w, std::min(h, (r.top - r.bottom) / 3)};
            }
        }
        e.height += 15;
        return e;
    }
    // Also reached by a category axis with direction 1, whose labels wrap when drawn, so a height
    // of one text line is reserved.
    if (m_category || m_s.XNumLabelDir == 0) {
        const Extent lo = m_p.extent(NumberToText(a.xMin));
        const Extent hi = m_p.extent(NumberToText(a.xMax));
        return {std::max(lo.width, hi.width), std::max(lo.height, hi.height) + 15};
    }
    // The step is worked out over r, while the measuring walk that follows maps its ticks through
    // m_plot.
    const double step = m_xAutoStep ? AxisStep(a.xStep, a.xMax - a.xMin, r.right - r.left)
                                      : m_s.XStep;
    if (!chartscale::StepUsable(step))
        return {};
    const Extent e = drawXScale(a.xMin, a.xMax, step, 1, true);
    // For direction 1 the extent comes back already turned, so its height is the length of the
    // longest number.
    if (m_s.XNumLabelDir == 1)
        return {e.width, e.height + 65};
    const POINT o = RotatedTextOffset(e.width, -450);
    // A slanted text needs room for its length and for its own line height, so both vertical parts
    // are added.
    const POINT v = RotatedTextOffset(e.height, -450);
    return {std::abs(int(o.x)), std::abs(int(o.y)) + std::abs(int(v.y))};
}

// Gives an empty extent unless the right scale is shown, the same condition under which
// layoutPlot() subtracts this band.
Extent AxisFrame::measureRightScale(const RECT &r)
{
    if (m_s.YAxisDisp != 1 && m_s.YAxisDisp != 2)
        return {};
    const AxisValues &a = m_axis;
    const double step = m_y2AutoStep ? AxisStep(a.y2Step, a.y2Max - a.y2Min, r.top - r.bottom)
                                       : m_s.Y2Step;
    if (!chartscale::StepUsable(step))
        return {};
    Extent e = drawYScale(a.y2Min, a.y2Max, step, true, true);
    e.width += 20;
    return e;
}

int AxisFrame::measureRightValueWidth()
{
    m_p.font(m_s.YScaleFont);
    double v = m_axis.y2Max;
    // The fraction is dropped from 1 upward, so 12.75 is measured as 12; smaller maxima such as
    // 0.25 keep their digits, as truncating would leave just 0.
    if (v >= 1)
        v = std::trunc(v);
    const Extent a = m_p.extent(NumberToText(v));
    const Extent b = m_p.extent(FormatNumberUsing(std::trunc(m_axis.y2Max), QStringLiteral(","))
                                + QStringLiteral("x"));
    return std::max(a.width, b.width);
}

// Reads m_rect for the width limit, so m_rect has to be set before. With a widest name of 300 in a
// chart 1000 wide, the result is min(301, 200) + 100 = 300.
Extent AxisFrame::measureSeriesLegend()
{
    if (!m_s.Hanrei)
        return {0, 20};
    m_p.font(m_s.LegendFont);
    const bool every = ListsEverySeries(m_p.host());
    int widest = 0, tallest = 0;
    for (int j = 0; j < int(m_data.Series.size()) && j < chart::kMaxSeries; ++j) {
        // Series without points are passed over unless the host lists every series, so a hidden
        // name cannot widen the legend.
        if (!every && (size_t(j) >= m_points.size() || m_points[size_t(j)].empty()))
            continue;
        const QString name = size_t(j) < m_chart.SeriesNames.size()
                                 ? m_chart.SeriesNames[size_t(j)]
                                 : m_data.Series[size_t(j)].Name;
        const Extent e = m_p.extent(name + QStringLiteral("*"));
        widest = std::max(widest, e.width);
        tallest = std::max(tallest, e.height);
    }
    return {std::min(widest + 1, (m_rect.right - m_rect.left) / 5) + 100, std::max(tallest, 20)};
}

// Reads the stored bands, so all of them must be measured first. From left 0, top 1000, right
// 2000, bottom 0 with a left band of 95 by 45, value width 50, legend 300, x band height 60 and no
// right scale, the plot is left 95, top 955, right 1650, bottom 63.
RECT AxisFrame::layoutPlot(const RECT &r) const
{
    RECT p = r;
    p.left += m_leftBand.width;
    p.top -= m_leftBand.height;
    p.right -= m_rightValueWidth + m_legend.width;
    if (m_s.YAxisDisp == 1 || m_s.YAxisDisp == 2)
        p.right -= m_rightBand.width;
    p.bottom += m_xBand.height + 3;
    return p;
}

void AxisFrame::fillPlotArea()
{
    if (m_s.PastColor == -1)
        return;
    m_p.pen(0, 0, 0);
    const COLORREF colour = COLORREF(m_s.PastColor);
    if (m_s.PastPattern <= 9) {
        m_p.fillBrush(m_s.PastPattern, colour);
        m_p.rectangle(m_plot.left, m_plot.top, m_plot.right, m_plot.bottom);
        m_p.restoreBrush();
    } else {
        m_p.rectangle(m_plot.left, m_plot.top, m_plot.right, m_plot.bottom);
        const POINT corners[2] = {{m_plot.left, m_plot.top}, {m_plot.right, m_plot.bottom}};
        FillGradient(m_p.dc(), corners, 2, kShapeRectangle, m_s.PastPattern, colour);
    }
    m_p.defaultPen();
}

// A true result means the caller must draw nothing more. The legend is drawn in both empty cases,
// so the caller must not repeat it.
bool AxisFrame::drawnWithoutData(const RECT &rect, bool keyHasData)
{
    if (m_chart.MaxSeries < 0) {
        if (m_key == 1) {
            m_p.hollowBrush();
            // Top is lowered and bottom raised because y grows upward; this insets the frame by 10
            // on every side.
            m_p.dc()->RectangleXY(rect.left + 10, rect.top - 10, rect.right - 10, rect.bottom + 10);
            m_p.restoreBrush();
        }
        drawLegend();
        return true;
    }
    if (!keyHasData) {
        drawLegend();
        return true;
    }
    return false;
}

// The order sets what lies on top: minor x lines first, then the value scales, then the x ticks
// and labels. Every step used is written back to m_axis. Settings steps are taken as they are, so
// StepUsable() guards each walk.
void AxisFrame::drawAxes()
{
    AxisValues &a = m_axis;
    if (!m_category) {
        a.xStep = m_xAutoStep ? AxisStep(a.xStep, a.xMax - a.xMin, m_plot.right - m_plot.left)
                                : m_s.XStep;
        // Pass 0 paints the minor x lines; pass 1 further down paints ticks, major lines and
        // labels.
        if (chartscale::StepUsable(a.xStep))
            drawXScale(a.xMin, a.xMax, a.xStep, 0, false);
    }
    if (m_s.YAxisDisp == 0 || m_s.YAxisDisp == 2) {
        a.yStep = m_yAutoStep ? AxisStep(a.yStep, a.yMax - a.yMin, m_plot.top - m_plot.bottom)
                                : m_s.YStep;
        if (chartscale::StepUsable(a.yStep))
            drawYScale(a.yMin, a.yMax, a.yStep, false, false);
    }
    if (m_s.YAxisDisp == 1 || m_s.YAxisDisp == 2) {
        a.y2Step = m_y2AutoStep
                       ? AxisStep(a.y2Step, a.y2Max - a.y2Min, m_plot.top - m_plot.bottom)
                       : m_s.Y2Step;
        if (chartscale::StepUsable(a.y2Step))
            drawYScale(a.y2Min, a.y2Max, a.y2Step, true, false);
    }
    if (m_category) {
        if (m_s.XScaleHidden == 0) {
            drawItemTicks();
            drawItemLabels(m_itemsOnPositions);
        }
        a.xStep = 20;
    } else if (chartscale::StepUsable(a.xStep)) {
        drawXScale(a.xMin, a.xMax, a.xStep, 1, false);
    }
    drawCrossLine(false);
}

// Returns the largest label size found on the walk; with measure set nothing is painted, though
// font, text colour and pen are still selected.
Extent AxisFrame::drawYScale(double min, double max, double step, bool right, bool measure)
{
    m_p.font(m_s.YScaleFont, m_s.YFontStyle);
    m_p.textColour(m_s.YFontColor);
    const RECT f = depthRect(m_plot, 0);
    const RECT b = depthRect(m_plot, 1);
    double unit = 1;
    if (!m_s.YComma) {
        // A fixed range of 0 to 0 counts as not set, so the actual range then decides the unit.
        const bool leftAuto = m_s.YAuto || (m_s.YMin == 0 && m_s.YMax == 0);
        unit = chartscale::ScaleUnit(leftAuto ? min : m_s.YMin, leftAuto ? max : m_s.YMax, min,
                                     max);
        if (unit != 1 && !measure) {
            const QString t = chartscale::UnitText(unit);
            const Extent e = m_p.extent(t);
            m_p.text(right ? b.right + 25 : b.left - e.width - 15, b.top + e.height * 3 / 2, t);
        }
    }
    if (max - min <= 0 || !chartscale::StepUsable(step))
        return {};
    // Just one of the two scales carries the grid lines, chosen by GridLineAxis; otherwise two
    // sets with different steps would cross the plot.
    const bool follows = (m_s.GridLineAxis != 0) == right;
    // mapY() answers for the plot itself; these offsets carry a tick onto the back and front
    // planes. Both are 0 in a flat chart.
    const int dyB = b.bottom - m_plot.bottom, dyF = f.bottom - m_plot.bottom;
    const int n = chartscale::FirstTickIndex(min, max, step, b.bottom - b.top);
    const int q = chartscale::MinorDivisions(std::abs(mapY(step, right) - mapY(0, right)));
    // In 3-D the line crosses the back plane and then follows the left wall to the front plane.
    auto gridLine = [&](int yb, int yf) {
        if (threeD())
            m_p.polyline({{b.right, yb}, {b.left, yb}, {f.left, yf}});
        else
            m_p.line(b.right, yb, b.left, yb);
    };
    if (!measure && m_s.YGridLine == 1) {
        m_p.minorPen();
        for (int j = 0; j < kMaxTicks; ++j) {
            // Starts one step before the first major tick so that the part of the scale below it
            // is divided too. With step 20, n = 1 and q = 4 the values are 0, 5, 10, 15, 20 and so
            // on.
            const double v = (n - 1) * step + step * j / q;
            const int y = mapY(v, right);
            if (y + dyB < b.bottom)
                continue;
            if (y + dyB > b.top)
                break;
            // Setting 1 draws full lines, for the scale that owns the grid; setting 2 draws short
            // marks outside the front plane, for either scale.
            if (m_s.YSubScale == 1 && follows)
                gridLine(y + dyB, y + dyF);
            else if (m_s.YSubScale == 2)
                m_p.line(right ? f.right : f.left - 10, y + dyF, right ? f.right + 10 : f.left,
                         y + dyF);
        }
    }
    Extent largest;
    m_p.majorPen();
    for (int k = n; k < n + kMaxTicks; ++k) {
        // Multiplying by the index, rather than adding the step repeatedly, keeps rounding errors
        // from building up along the scale.
        const double v = step * k;
        const int y = mapY(v, right);
        if (y + dyB < b.bottom) {
            if (k >= 9999)
                return {};
            continue;
        }
        if (y + dyB > b.top)
            break;
        // Lines falling exactly on the top or bottom edge are left out; such ticks still get their
        // mark and label.
        if (!measure && m_s.YGridLine == 1 && follows && y + dyB != b.top && y + dyB != b.bottom)
            gridLine(y + dyB, y + dyF);
        // With this setting the walk yields grid lines alone, so the returned extent stays empty.
        if (m_s.YAxisDisp == 3)
            continue;
        if (!measure)
            m_p.line(right ? f.right : f.left - 17, y + dyF, right ? f.right + 17 : f.left, y + dyF);
        const QString t = chartscale::TickLabel(v, unit, m_s.YComma);
        const Extent e = m_p.extent(t);
        largest.width = std::max(largest.width, e.width);
        largest.height = std::max(largest.height, e.height);
        if (!measure)
            m_p.text(right ? f.right + 20 : f.left - e.width - 15, y + dyF + e.height / 2, t);
    }
    m_p.defaultPen();
    return largest;
}

// Both passes and the measuring call walk the same ticks. For direction 1 width and height are
// returned swapped, as the text stands upright on the page.
Extent AxisFrame::drawXScale(double min, double max, double step, int pass, bool measure)
{
    if (max - min <= 0 || m_s.XScaleHidden == 1 || !chartscale::StepUsable(step))
        return {};
    const int dir = m_s.XNumLabelDir;
    m_p.font(m_s.XScaleFont, dir == 1 ? 0 : m_s.XFontStyle, dir == 1 ? -900 : 0);
    m_p.textColour(m_s.XFontColor);
    const RECT b = depthRect(m_plot, 1);
    const int dx = b.left - m_plot.left;
    const int n = chartscale::FirstTickIndex(min, max, step, m_plot.right - m_plot.left);
    const int q = chartscale::MinorDivisions(std::abs(mapX(step) - mapX(0)));
    if (pass == 0 && !measure && m_s.XGridLine == 1) {
        m_p.minorPen();
        for (int j = 0; j < kMaxTicks; ++j) {
            const int x = mapX((n - 1) * step + step * j / q) + dx;
            if (x > m_plot.right)
                break;
            if (m_s.XSubScale == 1 && x > m_plot.left)
                m_p.line(x, m_plot.top, x, m_plot.bottom);
            else if (m_s.XSubScale == 2 && x >= m_plot.left)
                m_p.line(x, m_plot.bottom, x, m_plot.bottom - 10);
        }
    }
    Extent largest;
    m_p.majorPen();
    // On pass 0 this loop paints nothing and only collects the extent.
    for (int k = n; k < n + kMaxTicks; ++k) {
        const double v = step * k;
        const int x = mapX(v) + dx;
        if (x < m_plot.left)
            continue;
        if (x > m_plot.right)
            break;
        if (pass == 1 && !measure) {
            m_p.line(x, m_plot.bottom, x, m_plot.bottom - 15);
            if (m_s.XGridLine == 1 && x != m_plot.left && x != m_plot.right)
                m_p.line(x, m_plot.top, x, m_plot.bottom);
        }
        const QString t = m_s.XComma ? FormatNumberUsing(v, QStringLiteral(","))
                                     : NumberToText(v);
        const Extent e = m_p.extent(t);
        if (dir == 1) {
            largest.width = std::max(largest.width, e.height);
            largest.height = std::max(largest.height, e.width);
            if (pass == 1 && !measure)
                m_p.text(x - e.height / 2, m_plot.bottom - e.width - 17, t);
            continue;
        }
        largest.width = std::max(largest.width, e.width);
        largest.height = std::max(largest.height, e.height);
        if (measure || pass != 1)
            continue;
        if (dir == 2) {
            // The slanted font is selected only for this one text; the level font goes back at
            // once because the next tick's extent is measured with it.
            m_p.font(m_s.XScaleFont, m_s.XFontStyle, -450);
            const POINT o = RotatedTextOffset(e.width, -450);
            m_p.text(x + o.x, m_plot.bottom - o.y, t);
            m_p.font(m_s.XScaleFont, m_s.XFontStyle);
        } else {
            m_p.text(x - e.width / 2, m_plot.bottom - 15, t);
        }
    }
    m_p.defaultPen();
    return largest;
}

// Over a width of 900 with 4 items, slots are 225 wide. On item positions the spacing is 900 / 3 =
// 300 and the shift is -150, so item 1's box spans 150 to 450 and is centred on its position at
// 300.
void AxisFrame::drawItemLabels(bool onPositions)
{
    const int n = m_itemCount;
    if (n <= 0)
        return;
    const RECT f = depthRect(m_plot, 0);
    const int l = f.left, r = f.right, b = f.bottom;
    const bool area = onPositions;
    // A single item on positions takes the full width, which also avoids dividing by n - 1 = 0.
    const double t = area ? (n > 1 ? double(r - l) / (n - 1) : double(r - l)) : double(r - l) / n;
    const int shift = area ? -int(t / 2) : 0;
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    m_p.textColour(m_s.XFontColor);
    const int fontHeight = m_p.fontHeight();
    for (int i = 0; i < n; ++i) {
        const QString label = ItemText(m_labels, i);
        switch (m_s.XStrLabelDir) {
        case 2: {
            m_p.font(m_s.XScaleFont, m_s.XFontStyle, -450);
            const POINT o = RotatedTextOffset(m_p.extent(label).width, -450);
            m_p.text(int(i * t + l + t / 3) + o.x, b - o.y, label);
            m_p.font(m_s.XScaleFont, m_s.XFontStyle);
            break;
        }
        case 1: {
            const int x0 = int(i * t) + l + shift + 5;
            // The box reaches down to the chart's own bottom edge, so wrapped lines may use all
            // the space under the plot.
            m_p.fitted(label, RECT{x0, b - 15, x0 + int(t), m_rect.bottom},
                       kTextCharWrap | DT_CENTER);
            break;
        }
        default:
            // Plain text is turned as a whole; other labels are set vertically. One axis can mix
            // both kinds, so the level font must be restored after each turned label.
            if (chartscale::IsPlainLabelText(label)) {
                m_p.font(m_s.XScaleFont, m_s.XFontStyle, -900);
                const int w = m_p.extent(label).width;
                m_p.text(int(t / 2 + i * t) + l + shift - fontHeight / 2, b - w - 19, label);
                m_p.font(m_s.XScaleFont, m_s.XFontStyle);
            } else {
                const int x0 = int(i * t) + l + shift;
                // On Windows an "@" in a face name marks a font for vertical writing, so the label
                // is passed on unchanged.
                const QString text = m_p.fontFace().contains(QLatin1Char('@'))
                                         ? label
                                         : chartscale::VerticalLabelText(label);
                m_p.fitted(text, RECT{x0, b - 15, x0 + int(t), m_rect.bottom},
                           kTextCharWrap | DT_CENTER, true);
            }
            break;
        }
    }
}

// Types 1 and 2 leave the frame open, with the upright edge on the left or right; other values
// beyond 0 draw no frame at all.
void AxisFrame::drawFrame()
{
    m_p.framePen();
    const RECT f = depthRect(m_plot, 0), b = depthRect(m_plot, 1);
    switch (m_s.LrFlameType) {
    case 0:
        m_p.polyline({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom},
                      {b.left, b.top}});
        break;
    case 1: m_p.polyline({{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}}); break;
    case 2: m_p.polyline({{b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}); break;
    default: m_p.defaultPen(); return;
    }
    if (threeD()) {
        if (m_s.LrFlameType == 2) {
            m_p.polyline({{b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}});
            m_p.line(b.right, b.top, f.right, f.top);
            m_p.line(b.right, b.bottom, f.right, f.bottom);
            m_p.line(b.left, b.bottom, f.left, f.bottom);
        } else {
            m_p.polyline({{f.left, f.top}, {f.left, f.bottom}, {f.right, f.bottom}});
            // Joins matching corners of the front and back planes, which gives the visible edges
            // of the side wall and floor.
            m_p.line(f.left, f.top, b.left, b.top);
            m_p.line(f.left, f.bottom, b.left, b.bottom);
            m_p.line(f.right, f.bottom, b.right, b.bottom);
        }
    }
    m_p.defaultPen();
}


} // namespace axischart
