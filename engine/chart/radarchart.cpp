// Radar charts: one spoke per item around a centre, rings at the value
// steps with their values, the item names at the spoke ends, each series as
// a filled area and a closed line with markers, and a legend.

#include "engine/base/numtext.h"
#include "engine/chart/axischart.h"
#include "engine/chart/chartpaint.h"
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>

namespace {

// Limits the spokes, and with them the points per series, however long the data runs are.
constexpr int kMaxSpokes = 300;
constexpr int kMaxRings = 100;

// The automatic step of a radar's value range: a fifth of it rounded to 1,
// 2 or 5 of its power of ten.
double RadarStep(double min, double max)
{
    // Example: 0 to 100 gives 20, reduced to 2 with m = 10, so the step is 20; 0 to 37 gives 7.4
    // and a step of 5. A fifth below 1 is not scaled up, so 0 to 1.5 gives a step of 1.
    double d = (max - min) / 5;
    if (!std::isfinite(d))
        return 1;
    double m = 1;
    // Bounded: a finite double falls below 10 within a few hundred divisions.
    for (int i = 0; d >= 10 && i < 400; ++i) {
        d /= 10;
        m *= 10;
    }
    return d > 4 ? 5 * m : d > 1.5 ? 2 * m : m;
}

// Does the measuring and drawing for one call of CRadarRenderer::Draw. Results that later steps
// need are kept in the renderer: square sets Radius, fillAreas sets SeriesPoints for drawSeries,
// and drawWeb sets RingValues for drawRingValues. The methods therefore depend on the order in
// which Draw calls them.
class RadarChart
{
public:
    RadarChart(CRadarRenderer &r, CFDC *dc, int key)
        : m_r(r), m_chart(*r.Owner), m_s(*r.Setting), m_p(dc, r.Host(), m_s), m_key(key)
    {
    }

    SIZE legendSize(const RECT &rect);
    RECT square(const RECT &rect);
    void fillAreas(int cx, int cy);
    void drawWeb(int cx, int cy, std::vector<POINT> &spokeEnds,
                 std::vector<POINT> &ringLabelPoints);
    void drawSpokes(int cx, int cy, const std::vector<POINT> &spokeEnds);
    void drawRingValues(const std::vector<POINT> &ringLabelPoints);
    void drawItemLabels(int cx, int cy, const std::vector<POINT> &spokeEnds);
    void drawSeries();
    void drawLegend();
    void drawMarker(int x, int y, int series);

private:
    // Decides whether a series gets a legend row. legendSize and drawLegend both ask it, so the
    // width is measured over the same series that are listed.
    bool shown(int s) const
    {
        return axischart::ListsEverySeries(m_p.host()) || !m_r.Points[size_t(s)].empty();
    }
    int seriesDefinitions() const
    {
        // The cap keeps series numbers within the kMaxSeries lists of SeriesPoints.
        return std::min(int(m_chart.Data.Series.size()), chart::kMaxSeries);
    }
    // LoadData fills Scale as minimum, maximum and step, in that order.
    double minimum() const { return m_r.Scale[0]; }
    double maximum() const { return m_r.Scale[1]; }
    double step() const { return m_r.Scale[2]; }
    POINT point(int cx, int cy, double radius, double value, int index) const
    {
        return CRadarRenderer::RadarPoint(cx, cy, radius, minimum(), maximum(), value,
                                          m_r.ItemCount, index);
    }
    void clipToWeb(axischart::ClipSaver &clip, int radius);
    void seriesPen(int s);

    CRadarRenderer &m_r;
    CGraphObj &m_chart;
    const GRAPH_SETTING &m_s;
    // Must stay declared after m_s: members are initialised in order of declaration, and the
    // constructor hands m_s to the painter.
    axischart::Painter m_p;
    int m_key;
};

SIZE RadarChart::legendSize(const RECT &rect)
{
    if (!m_s.Hanrei)
        return {0, 20};
    // The extents below depend on the font selected in the painter, so it is set before the names
    // are measured.
    m_p.font(m_s.LegendFont);
    int widest = 0, tallest = 0;
    for (int s = 0; s < seriesDefinitions(); ++s) {
        if (!shown(s))
            continue;
        const QString name = size_t(s) < m_chart.SeriesNames.size()
                                 ? m_chart.SeriesNames[size_t(s)]
                                 : m_chart.Data.Series[size_t(s)].Name;
        const axischart::Extent e = m_p.extent(name);
        widest = std::max(widest, e.width);
        tallest = std::max(tallest, e.height);
    }
    // The names get at most a fifth of the chart, plus 100 for the marks: on a width of 2000, a
    // widest name of 150 gives 252 and one of 700 gives 500.
    return {std::min(widest + 2, int(rect.right - rect.left) / 5) + 100, std::max(tallest, 20)};
}

RECT RadarChart::square(const RECT &rect)
{
    // Worked in 64 bits: a damaged form's rectangle or legend width may lie
    // anywhere in the int range, and the square is kept inside it.
    const qint64 right = qint64(rect.right) - std::max(0, m_r.LegendWidth);
    m_p.font(m_s.LegendFont);
    // One line of legend text is kept free above the web and one below, for the item names at the
    // spoke ends.
    const qint64 h = m_p.extent(QStringLiteral("岡")).height;
    const qint64 height = qint64(rect.top) - rect.bottom;
    const qint64 width = right - rect.left;
    // With centre and radius both within a quarter of the int range, their sums and the later left
    // + right still fit an int.
    constexpr qint64 kLimit = std::numeric_limits<int>::max() / 4;
    // Example: 2000 by 1200 with a legend of 300 and a text height of 40 gives min(1070, 1400) / 2
    // = 535 around (850, 600). A small rectangle gives a negative radius, which Draw tests before
    // it draws the web.
    const qint64 radius = std::clamp<qint64>(std::min(height - 2 * h - 50, width - 300) / 2,
                                             -kLimit, kLimit);
    m_r.Radius = int(radius);
    const qint64 cx = std::clamp<qint64>((rect.left + right) / 2, -kLimit, kLimit);
    const qint64 cy = std::clamp<qint64>((qint64(rect.top) + rect.bottom) / 2, -kLimit, kLimit);
    return {int(cx - radius), int(cy + radius), int(cx + radius), int(cy - radius)};
}

void RadarChart::clipToWeb(axischart::ClipSaver &clip, int radius)
{
    const int cx = (m_r.PlotRect.left + m_r.PlotRect.right) / 2;
    const int cy = (m_r.PlotRect.top + m_r.PlotRect.bottom) / 2;
    // The outline is the ring of the maximum at the radius asked for, so a radius above the web's
    // own gives the same shape with a margin.
    std::vector<POINT> web;
    for (int i = 0; i < m_r.ItemCount; ++i)
        web.push_back(point(cx, cy, radius, maximum(), i));
    clip.clipToPolygon(web.data(), int(web.size()));
}

void RadarChart::seriesPen(int s)
{
    const SUBSIDI &def = m_chart.Data.Series[size_t(s)];
    m_p.pen(def.LineWidth, def.LineStyle, def.LineColor);
}

void RadarChart::fillAreas(int cx, int cy)
{
    // The lists are made before the early return, as drawSeries indexes them by series even when
    // no point was worked out.
    m_r.SeriesPoints.assign(size_t(chart::kMaxSeries), {});
    m_r.WebPoints.clear();
    // A fixed range of no width places no points, and drawSeries then finds empty lists.
    if (!m_s.YAuto && m_s.YMin == m_s.YMax)
        return;
    CFDC *dc = m_p.dc();
    m_p.pen(0, 0, 0);
    for (int i = 0; i < m_r.ItemCount; ++i)
        m_r.WebPoints.push_back(point(cx, cy, m_r.Radius, maximum(), i));
    // The first point is repeated to close the outline, so 5 items give 6 points.
    if (!m_r.WebPoints.empty())
        m_r.WebPoints.push_back(m_r.WebPoints.front());
    if (m_s.PastColor != -1 && m_r.ItemCount > 1) {
        const int n = int(m_r.WebPoints.size());
        if (m_s.PastPattern > 9) {
            axischart::FillGradient(dc, m_r.WebPoints.data(), n, kShapePolygon, m_s.PastPattern,
                                    COLORREF(m_s.PastColor));
        } else {
            m_p.fillBrush(m_s.PastPattern, COLORREF(m_s.PastColor));
            m_p.polygon(m_r.WebPoints.data(), n);
            m_p.restoreBrush();
        }
    }
    m_p.defaultPen();
    const int spokes = std::min(m_r.ItemCount, kMaxSpokes);
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        const std::vector<LINE_DATA> &values = m_r.Points[size_t(s)];
        if (values.empty())
            continue;
        for (int i = 0; i < spokes; ++i) {
            // A series shorter than the longest is filled up with 0, so its outline has a point on
            // each spoke. A value at or below the minimum falls on the centre.
            const double v = size_t(i) < values.size() ? values[size_t(i)].Value : 0.0;
            m_r.SeriesPoints[size_t(s)].push_back(point(cx, cy, m_r.Radius, v, i));
        }
    }
    // RadarPoint does not stop at the maximum: with a range of 0 to 100 and radius 400, a value of
    // 150 lies 600 out. The clip cuts such areas off at the rim.
    axischart::ClipSaver clip(dc);
    clipToWeb(clip, m_r.Radius);
    for (int s = 0; s < seriesDefinitions(); ++s) {
        const std::vector<POINT> &poly = m_r.SeriesPoints[size_t(s)];
        if (poly.empty())
            continue;
        const SUBSIDI &def = m_chart.Data.Series[size_t(s)];
        seriesPen(s);
        if (def.FillPattern > 9) {
            // The outline is drawn with a hollow brush first, as the gradient is a separate call
            // that follows just when there is a fill colour and a real area.
            m_p.hollowBrush();
            m_p.polygon(poly.data(), int(poly.size()));
            // A colour of -1 is no fill whatever the code.
            if (poly.size() > 2 && def.FillColor != chart::kNoColour)
                axischart::FillGradient(dc, poly.data(), int(poly.size()), kShapePolygon,
                                        def.FillPattern, COLORREF(def.FillColor));
        } else {
            m_p.fillBrush(def.FillPattern, COLORREF(def.FillColor));
            m_p.polygon(poly.data(), int(poly.size()));
        }
        m_p.restoreBrush();
        m_p.defaultPen();
    }
}

void RadarChart::drawWeb(int cx, int cy, std::vector<POINT> &spokeEnds,
                         std::vector<POINT> &ringLabelPoints)
{
    CFDC *dc = m_p.dc();
    m_p.majorPen();
    m_r.RingValues.clear();
    const double min = minimum(), max = maximum(), st = step();
    const int n = m_r.ItemCount;
    // One point more than there are items, for the copy of the first that closes the ring.
    std::vector<POINT> ring(size_t(n + 1));
    auto buildRing = [&](double value) {
        for (int i = 0; i < n; ++i)
            ring[size_t(i)] = point(cx, cy, m_r.Radius, value, i);
        ring[size_t(n)] = ring[0];
    };
    // Rings stand at multiples of the step; a minimum below 0 starts them at
    // the first multiple at or above it, as a minimum above 0 does.
    double c = 0;
    if (min != 0 && st > 0) {
        // Examples with a step of 10: a minimum of 15 starts at 20, 3 starts at 10 and -25 starts
        // at -20. The test after it adds a step when rounding has left the product just below the
        // minimum. A minimum of 0 starts at 0, which is the centre.
        const double k = std::ceil(min / st);
        c = std::max(k, min > 0 ? 1.0 : k) * st;
        if (c < min)
            c += st;
    }
    // The maximum is left to the frame pen below, so the loop stops short of it. The ring limit
    // ends the loop when the step is tiny against the range.
    for (int k = 0; c < max && k < kMaxRings; ++k) {
        buildRing(c);
        dc->Polyline(ring.data(), n + 1);
        // Point 0 is on the spoke that goes straight up, so the ring values stand in a column
        // beside it.
        ringLabelPoints.push_back(ring[0]);
        m_r.RingValues.push_back(c);
        c += st;
    }
    m_p.framePen();
    buildRing(max);
    dc->Polyline(ring.data(), n + 1);
    // The rim adds a label point but no entry in RingValues, so drawRingValues, which stops at the
    // shorter list, prints no value for the maximum.
    ringLabelPoints.push_back(ring[0]);
    // The closing copy is left out, which gives one end per spoke.
    spokeEnds.assign(ring.begin(), ring.begin() + n);
    m_p.defaultPen();
}

void RadarChart::drawSpokes(int cx, int cy, const std::vector<POINT> &spokeEnds)
{
    for (const POINT &end : spokeEnds)
        m_p.polyline({{cx, cy}, end});
}

void RadarChart::drawRingValues(const std::vector<POINT> &ringLabelPoints)
{
    m_p.textColour(m_s.YFontColor);
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    for (size_t k = 0; k < m_r.RingValues.size() && k < ringLabelPoints.size(); ++k) {
        const double v = m_r.RingValues[k];
        const QString text = m_s.YComma ? FormatNumberUsing(v, QStringLiteral(","))
                                        : NumberToText(v);
        // Ten units right of the spoke and 30 above the ring, as y grows upwards.
        m_p.text(ringLabelPoints[k].x + 10, ringLabelPoints[k].y + 30, text);
    }
}

void RadarChart::drawItemLabels(int cx, int cy, const std::vector<POINT> &spokeEnds)
{
    m_p.textColour(m_s.XFontColor);
    m_p.font(m_s.XScaleFont, m_s.XFontStyle);
    const std::vector<GRAPH_ITEM> &items = m_chart.Data.Items;
    for (int i = 0; i < m_r.ItemCount && size_t(i) < spokeEnds.size(); ++i) {
        QString name;
        // A label for the key comes first, then the item's own name, then a numbered name: index 2
        // without either becomes 項目3.
        if (i < m_r.LabelCount && size_t(i) < m_r.Labels.size())
            name = m_r.Labels[size_t(i)];
        else if (size_t(i) < items.size())
            name = items[size_t(i)].Name;
        else
            name = QStringLiteral("項目%1").arg(i + 1);
        const int w = m_p.measureLabel(name, false).width;
        const int h = m_p.extent(name).height;
        const POINT end = spokeEnds[size_t(i)];
        m_p.fitted(name, m_r.PlaceItemLabel(cx, cy, end.x, end.y, w, h),
                   DT_CENTER | DT_VCENTER | kTextCharWrap);
    }
}

// Codes 1 to 9 are large and 10 to 18 are the same shapes at about half size with a thinner pen; 6
// to 9 and 15 to 18 are filled in the line colour, the others in white. The series number is
// checked here because it indexes the definitions.
void RadarChart::drawMarker(int x, int y, int s)
{
    if (s < 0 || s >= int(m_chart.Data.Series.size()))
        return;
    const SUBSIDI &def = m_chart.Data.Series[size_t(s)];
    const int code = def.Marker;
    if (code < 1 || code > 18)
        return;
    m_p.pen(code <= 9 ? 4 : 2, 0, def.LineColor);
    const bool filled = (code >= 6 && code <= 9) || code >= 15;
    m_p.fillBrush(0, filled ? def.LineColor : 0xFFFFFF);
    const int f = code >= 10 ? 2 : 1;
    CFDC *dc = m_p.dc();
    switch (code) {
    case 1: case 6: case 10: case 15:
        // A large square reaches 11 units from its centre, a small one 6.
        m_p.rectangle(x - 10 / f - 1, y + 10 / f + 1, x + 10 / f + 1, y - 10 / f - 1);
        break;
    case 2: case 7: case 11: case 16: {
        const RECT r{x - 10 / f - 1, y + 10 / f + 1, x + 10 / f + 1, y - 10 / f - 1};
        dc->Ellipse(&r);
        break;
    }
    case 3: case 8: case 12: case 17: {
        const int c = 15 / f;
        // The apex has the greater y, so this triangle points up; the next case points down.
        const POINT t[3] = {{x, y + c + 1}, {x - c + 1, y - (c + 1) / 2},
                            {x + c + 1, y - (c + 1) / 2}};
        m_p.polygon(t, 3);
        break;
    }
    case 4: case 9: case 13: case 18: {
        const int c = 15 / f;
        const POINT t[3] = {{x, y - c + 1}, {x - c + 1, y + (c + 1) / 2},
                            {x + c + 1, y + (c + 1) / 2}};
        m_p.polygon(t, 3);
        break;
    }
    // Codes 5 and 14 arrive here and are drawn as a cross of two lines.
    default: {
        const int k = 8 / f;
        m_p.polyline({{x - k + 1, y + k + 1}, {x + k + 1, y - k - 1}});
        m_p.polyline({{x - k + 1, y - k - 1}, {x + k + 1, y + k + 1}});
        break;
    }
    }
    m_p.defaultPen();
    m_p.restoreBrush();
}

void RadarChart::drawSeries()
{
    CFDC *dc = m_p.dc();
    axischart::ClipSaver clip(dc);
    clipToWeb(clip, m_r.Radius);
    for (int s = 0; s < seriesDefinitions(); ++s) {
        std::vector<POINT> line = m_r.SeriesPoints[size_t(s)];
        if (line.empty())
            continue;
        // Closes the line back to the first spoke. This works on a copy, so SeriesPoints keeps one
        // point per spoke and the first marker is not drawn twice.
        line.push_back(line.front());
        seriesPen(s);
        dc->Polyline(line.data(), int(line.size()));
        m_p.defaultPen();
    }
    // Markers at the rim stay whole.
    clipToWeb(clip, m_r.Radius + 30);
    // Markers get a loop of their own after the lines, so no series' line runs over the markers of
    // another.
    for (int s = 0; s < seriesDefinitions(); ++s) {
        seriesPen(s);
        for (const POINT &p : m_r.SeriesPoints[size_t(s)])
            drawMarker(p.x, p.y, s);
        m_p.defaultPen();
    }
}

void RadarChart::drawLegend()
{
    if (!m_s.Hanrei)
        return;
    m_p.textColour(m_s.LegendFontColor);
    m_p.font(m_s.LegendFont, m_s.LegendFontStyle);
    const std::vector<SUBSIDI> &defs = m_chart.Data.Series;
    // One row height for the whole legend, taken from the name of the first series.
    const int h = m_p.extent(defs.empty() ? QString() : defs[0].Name).height;
    const int c = m_chart.FrameRect.right - m_r.LegendWidth;
    const int x0 = c + 30;
    int i = 0;
    for (int s = 0; s < seriesDefinitions(); ++s) {
        if (!shown(s))
            continue;
        const SUBSIDI &def = defs[size_t(s)];
        m_p.pen(1, def.LineStyle, def.LineColor);
        // The row number counts listed series, so one left out makes no gap. With h = 40 and the
        // plot's top at 1000, the rows lie at 1030, 987 and so on downwards.
        const int y = m_r.PlotRect.top - (h + 3) * i - h / 2 + 50;
        m_p.line(x0, y, x0 + 60, y);
        drawMarker(x0 + 9, y, s);
        const QString name = axischart::LegendName(m_chart, s, m_key, m_s.CsvAddType >= 2);
        m_p.fitted(name, RECT{c + 100, y + h / 2, c + m_r.LegendWidth, y + h / 2 - m_r.LegendHeight},
                   DT_VCENTER | kTextCharWrap);
        // The area keeps the series number, which differs from the row number as soon as a series
        // is left out.
        if (m_key == 1 && i < chart::kMaxHitAreas)
            m_chart.HitAreas[size_t(i)] = {RECT{x0, y + h / 2, x0 + 60, y + h / 2 - h}, s};
        ++i;
    }
    // The hit test of radar charts reads the first hit area only.
    if (m_key == 1)
        m_chart.HitAreaCount = 0;
    m_p.defaultPen();
}

} // namespace

POINT CRadarRenderer::RadarPoint(int cx, int cy, double radius, double minimum, double maximum,
                                 double value, int count, int index)
{
    // An empty range, no items, or a value at or below the minimum falls on the centre. The finite
    // test also catches NaN, which passes the comparisons.
    if (maximum - minimum == 0 || value - minimum <= 0 || count <= 0
        || !std::isfinite(value - minimum))
        return {cx, cy};
    // Example: value 50 in a range of 0 to 100 with radius 400 gives a distance of 200. With 4
    // items, index 1 lies at 90 degrees, so the point is (cx + 200, cy).
    const double d = (value - minimum) * (radius / (maximum - minimum));
    double a = 0;
    for (int i = 0; i < index; ++i)
        a += 2 * std::numbers::pi / count;
    // Converting a double outside the int range is undefined, so far points are clamped before the
    // cast.
    const double x = std::clamp(std::sin(a) * d + cx, -axischart::kFarOff, axischart::kFarOff);
    const double y = std::clamp(std::cos(a) * d + cy, -axischart::kFarOff, axischart::kFarOff);
    return {int(x), int(y)};
}

// Places a box of w by h next to a spoke end, 20 units away on the side facing away from the
// centre. An end at (700, 800) with the centre at (500, 500) and a text of 120 by 40 gives left
// 720, right 840, bottom 820 and top 860.
RECT CRadarRenderer::PlaceItemLabel(int cx, int cy, int x, int y, int w, int h) const
{
    RECT r{};
    auto vertical = [&] {
        if (y > cy) {
            r.bottom = y + 20;
            r.top = y + 20 + h;
        } else {
            r.top = y - 20;
            r.bottom = y - 20 - h;
        }
    };
    // Spokes going straight up or down centre the name on the spoke.
    if (x == cx) {
        r.left = x - w / 2;
        r.right = x + w / 2;
        vertical();
    } else {
        if (x > cx) {
            r.left = x + 20;
            r.right = x + w + 20;
        } else {
            r.left = x - w - 20;
            r.right = x - 20;
        }
        // Ends level with the centre, give or take 2 units for rounding, get the name centred on
        // their height.
        if (std::abs(y - cy) <= 2) {
            r.top = y + h / 2;
            r.bottom = y - h / 2;
        } else {
            vertical();
        }
    }
    if (r.top < r.bottom)
        std::swap(r.top, r.bottom);
    // std::clamp needs its lower bound not above the upper one, so the frame is put in order
    // first. A name that crosses the frame loses width or height here and is fitted into what is
    // left.
    const RECT frame = axischart::Normalised(Owner->FrameRect);
    r.left = std::clamp(r.left, frame.left, frame.right);
    r.right = std::clamp(r.right, frame.left, frame.right);
    r.top = std::clamp(r.top, frame.bottom, frame.top);
    r.bottom = std::clamp(r.bottom, frame.bottom, frame.top);
    return r;
}

int CRadarRenderer::CollectLabels(int key)
{
    LabelCount = chart::CollectKeyLabels(Owner->Data.ItemLabels, key, Labels);
    return LabelCount;
}

int CRadarRenderer::LoadData(int key)
{
    Scale = {};
    CollectLabels(key);
    for (auto &list : Points)
        list.clear();
    const GRAPH_DATASET &data = Owner->Data;
    // This is the last index, not a count, so a negative MaxSeries or an empty series list skips
    // the loop.
    const int last = std::min({Owner->MaxSeries, int(data.Series.size()) - 1,
                               chart::kMaxSeries - 1});
    int longest = 0;
    bool any = false;
    axischart::Tracker values{0, 0};
    for (int s = 0; s <= last; ++s) {
        const GRAPHDATA_ITEM *run = axischart::FindRun(data.YValues[size_t(s)], key);
        if (!run)
            continue;
        any = true;
        const int count = axischart::RunCount(*run);
        longest = std::max(longest, count);
        for (int k = 0; k < count; ++k) {
            // A missing value counts as 0, both in the range and as a point.
            const double v = run->Values[size_t(k)].value_or(0.0);
            values.take(v);
            Points[size_t(s)].push_back(LINE_DATA{0, 0, v, k + 1});
        }
    }
    const GRAPH_SETTING &st = *Setting;
    double min = 0, max = 0, step = 0;
    // Fixed limits that are both 0 count as not set.
    const bool automatic = st.YAuto || (st.YMin == 0 && st.YMax == 0);
    if (automatic) {
        const double spread = values.max - values.min;
        if (spread != 0) {
            // Values from 20 to 100 have a spread of 80, and 20 is below half of it, so the range
            // starts at 0. Values from 60 to 100 start at 60, which puts the lowest value on the
            // centre.
            min = values.min >= 0 && values.min < spread / 2 ? 0 : values.min;
            max = values.max;
        } else if (values.max > 0) {
            // Equal values have no spread. For 50 the range becomes 0 to 55, which places the ring
            // of values just inside the rim.
            max = 1.1 * values.max;
        } else if (values.max < 0) {
            // A web must grow from its minimum: all-equal negative values
            // stand on the rim of a range from 1.1 v to 0.
            min = 1.1 * values.max;
        } else {
            max = 1;  // all zero: an empty range would draw no web at all
        }
    } else {
        min = st.YMin;
        max = st.YMax;
        step = st.YStep;
    }
    // A step that cannot walk the range (0, negative, not finite) is worked out.
    if (automatic || !(std::isfinite(step) && step > 0))
        step = RadarStep(min, max);
    Scale[0] = min;
    Scale[1] = max;
    Scale[2] = step;
    // The longest run decides the number of spokes. Without labels for the key it is also held to
    // the items defined: 7 values and 5 items give 5 spokes.
    ItemCount = longest;
    if (LabelCount == 0)
        ItemCount = std::min(ItemCount, int(data.Items.size()));
    ItemCount = std::min(ItemCount, kMaxSpokes);
    LoadedKey = key;
    // A run without values still reports 1, so Draw also tests ItemCount.
    return any ? 1 : 0;
}

void CRadarRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    const int loaded = LoadData(key);
    // drawLegend places its rows from PlotRect.top, so the full rectangle serves when no square is
    // worked out below.
    PlotRect = rect;
    RadarChart chart(*this, dc, key);
    const SIZE legend = chart.legendSize(rect);
    // Must be set before square, which takes it off the right side.
    LegendWidth = legend.cx;
    LegendHeight = legend.cy;
    // Cleared here because the paths that draw no web would otherwise keep the rings and points of
    // an earlier call.
    RingValues.clear();
    SeriesPoints.assign(size_t(chart::kMaxSeries), {});
    // Without a series, the first key still shows an outline 10 units inside the rectangle, and
    // the legend is drawn as usual.
    if (Owner->MaxSeries < 0) {
        if (key == 1)
            dc->RectangleXY(rect.left + 10, rect.top - 10, rect.right - 10, rect.bottom + 10);
        chart.drawLegend();
        return;
    }
    if (loaded && ItemCount > 0) {
        PlotRect = chart.square(rect);
        const int cx = (PlotRect.left + PlotRect.right) / 2;
        const int cy = (PlotRect.top + PlotRect.bottom) / 2;
        // A chart too small for its labels draws no web (a negative radius
        // would turn it inside out).
        if (Radius > 0) {
            std::vector<POINT> spokeEnds, ringLabelPoints;
            // The areas come first, so rings, spokes and texts stay visible over them; the series'
            // lines and markers go on top. drawWeb must run before the three calls after it, which
            // use its spoke ends or ring points.
            chart.fillAreas(cx, cy);
            chart.drawWeb(cx, cy, spokeEnds, ringLabelPoints);
            chart.drawSpokes(cx, cy, spokeEnds);
            chart.drawRingValues(ringLabelPoints);
            chart.drawItemLabels(cx, cy, spokeEnds);
            chart.drawSeries();
        }
        // The chart keeps one displayed scale, and it is taken from key 1 alone, even when the web
        // was too small to draw.
        if (key == 1)
            Owner->DisplayedScale = Scale;
    }
    chart.drawLegend();
}
