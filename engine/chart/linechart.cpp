// The line and Pareto renderer: series as lines with markers, bars, areas or
// markers alone over one or two value axes, with control limits, centre
// lines, scales, item labels, value labels and a legend.

#include "engine/chart/linechart.h"

#include "engine/base/numtext.h"
#include "engine/chart/axisframe.h"
#include "engine/chart/graphobj.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

namespace axischart {

GRAPH_SETTING ParetoSettings(const GRAPH_SETTING &s)
{
    GRAPH_SETTING p = s;
    // A non-zero value makes drawSeriesBars divide the whole item width among the bar series, so
    // no gap is left between neighbouring items.
    p.BarSpaceType = 1;
    // The Pareto branch of PrepareSeriesPoints sets both value ranges itself. These two flags make
    // yAutoStep and y2AutoStep come out true even when the chart stores a fixed step.
    p.YAuto = 1;
    p.Y2Auto = 1;
    return p;
}

// The final false means that item names standing in for missing labels do not set the item count;
// only labels that were really fed do.
LineData PrepareLineData(const CGraphObj &chart, const GRAPH_SETTING &s, int key, bool pareto)
{
    return PrepareSeriesPoints(chart, s, key, pareto, chart::kMaxSeries, false);
}

// Works in three passes: settle the item count, collect the points while tracking the extremes of
// each axis, then derive the axis ranges from those extremes. The result has exactly seriesLists
// point lists, empty ones included, so a list can be indexed by series number without checking
// whether the series has data.
PreparedData PrepareSeriesPoints(const CGraphObj &chart, const GRAPH_SETTING &s, int key,
                                 bool pareto, int seriesLists, bool namesCountAsLabels)
{
    const GRAPH_DATASET &data = chart.Data;
    LineData d;
    d.points.assign(size_t(seriesLists), {});
    d.category = s.XDataType == 1;
    bool labelsFed = false;
    if (d.category)
        d.labels = CollectItemLabels(data, key, &labelsFed);

    // An inclusive index, not a count. MaxSeries 2 with two defined series gives 1, and a chart
    // without series gives -1, so the loops below do not run.
    const int last = std::min({chart.MaxSeries, int(data.Series.size()) - 1, seriesLists - 1});
    for (int i = 0; i <= last; ++i) {
        if (const GRAPHDATA_ITEM *run = FindRun(data.YValues[size_t(i)], key))
            d.itemCount = std::max(d.itemCount, RunCount(*run));
    }
    // The label count replaces the longest run, even when it is smaller: four labels over a run of
    // six give 4. ValueLimit can only raise the count: a longest run of 3 with a limit of 10 gives
    // 10.
    if (s.CsvAddType < 2 || d.itemCount < 1) {
        if (d.category && (namesCountAsLabels ? !d.labels.empty() : labelsFed))
            d.itemCount = int(d.labels.size());
        else if (s.DataDirection != 0)
            d.itemCount = std::max(d.itemCount, int(s.ValueLimit));
    }
    // The count may still be 0 after this, which is why the code that divides by it tests it or
    // raises it to 1 first.
    d.itemCount = std::clamp(d.itemCount, 0, 5000);

    Tracker x{0, 0}, left{0, 1}, right{0, 1};
    bool usesLeft = false, usesRight = false, hasBars = false;
    int barItemCount = 0;
    for (int i = 0; i <= last; ++i) {
        const SUBSIDI &def = data.Series[size_t(i)];
        if (def.SeriesGraph == 1)
            hasBars = true;
        const GRAPHDATA_ITEM *run = FindRun(data.YValues[size_t(i)], key);
        if (!run)
            continue;
        const GRAPHDATA_ITEM *xList = d.category ? nullptr : FindXList(data, i, key);
        if (xList)
            d.hasXLists = 1;
        const int count = RunCount(*run);
        for (int k = 0; k < count; ++k) {
            const auto &slot = run->Values[size_t(k)];
            if (!slot)
                continue;
            // A value for which no x position can be found is dropped before it reaches the
            // trackers, so it does not stretch either axis.
            const std::optional<double> at = PointX(d, xList, k, count, false);
            if (!at)
                continue;
            const double px = *at;
            x.take(px);
            if (def.ScaleSide != 0) {
                right.take(*slot);
                usesRight = true;
            } else {
                left.take(*slot);
                usesLeft = true;
            }
            // ItemNo keeps the 1-based slot position, so empty slots do not renumber later points:
            // slots 5, empty, 7 give items 1 and 3, although the points stand at indexes 0 and 1
            // of the list.
            d.points[size_t(i)].push_back(LINE_DATA{0, px, *slot, k + 1});
            d.any = true;
        }
        if (hasBars)
            barItemCount = count;
        // Counts a series as soon as it has a run for the key, even if all of its slots were
        // skipped above.
        ++d.seriesWithPoints;
    }

    AxisValues &a = d.axis;
    if (d.category) {
        // A category axis runs over 0 to 100 whatever the data, and each item takes an equal share
        // of it. drawItemTicks relies on this range.
        a.xMin = 0;
        a.xMax = 100;
    } else if (s.XAuto || (s.XMin == 0 && s.XMax == 0)) {
        const double range = x.max - x.min;
        if (range == 0) {
            // A single x value would give an axis of zero width, so it is widened by one on each
            // side: x = 7 gives 6 to 8.
            a.xMin = x.min - 1;
            a.xMax = x.max + 1;
        } else if (hasBars) {
            // One bar per series at a single item: half the range on each side.
            const double m = barItemCount > 1 ? range / (barItemCount - 1) / 2 : range / 2;
            // The margin leaves room for the outer halves of the first and last bar groups. Five
            // items from 10 to 50 give m = 40 / 4 / 2 = 5 and an axis from 5 to 55.
            a.xMin = x.min - m;
            a.xMax = x.max + m;
        } else {
            a.xMin = x.min;
            a.xMax = x.max;
        }
    } else {
        a.xMin = s.XMin;
        a.xMax = s.XMax;
        a.xStep = s.XStep;
    }

    if (pareto && d.points.size() >= 2) {
        auto &total = d.points[1];
        // Points fed for the second series are discarded here. Its new points copy X and ItemNo
        // from the first series and are summed in list order; nothing is sorted, so the shape of
        // the curve depends on the order of the data.
        total.clear();
        double t = 0;
        for (const LINE_DATA &p : d.points[0]) {
            t += p.Value;
            total.push_back(LINE_DATA{0, p.X, t, p.ItemNo});
        }
        if (t != 0) {
            // With the left axis ending at the grand total, the bars and a running total kept in
            // value units share one scale, and the last total reaches the top.
            a.yMax = t;
            if (data.Series.size() >= 2 && data.Series[1].ScaleSide != 0 && !total.empty()) {
                // On the right axis the totals become percentages, rounded to two decimals by
                // adding 0.005 and truncating. Values 5, 3, 2 give 50, 80, 100; a share of one
                // third gives 33.338, cut to 33.33.
                for (LINE_DATA &p : total)
                    p.Value = std::trunc((p.Value * 100 / t + 0.005) * 100) / 100;
            }
        } else {
            // A zero total would leave the axis without height and make the percentage divide by
            // zero, so a range of 0 to 100 is used instead.
            a.yMax = 100;
        }
        a.yMin = 0;
        a.y2Min = 0;
        a.y2Max = 100;
    } else {
        ApplyValueAxis(a.yMin, a.yMax, a.yStep, s.YAuto, s.YMinFixed, s.YMin, s.YMax, s.YStep,
                       left.max, left.min, false);
        // In the line chart an all-zero right axis runs from 1 down to 0; the
        // stock chart's volume axis, prepared here too, spans -1 to 1.
        ApplyValueAxis(a.y2Min, a.y2Max, a.y2Step, s.Y2Auto, s.Y2MinFixed, s.Y2Min, s.Y2Max,
                       s.Y2Step, right.max, right.min, true, s.GraphType != chart::kStock);
    }
    // 0 means the left axis alone, or no points at all; 1 the right axis alone; 2 both.
    d.axisUse = usesLeft && usesRight ? 2 : (usesRight ? 1 : 0);
    // Counts bar series that have points, after the Pareto step has replaced the second list.
    // drawSeries skips the same empty series when it numbers the bars, so a bar's number stays
    // below this count.
    for (int i = 0; i <= last; ++i) {
        if (!d.points[size_t(i)].empty() && data.Series[size_t(i)].SeriesGraph == 1)
            ++d.barSeriesCount;
    }
    // A stored step of 0 counts as automatic even when the range itself is fixed.
    d.xAutoStep = s.XAuto || s.XStep == 0;
    d.yAutoStep = s.YAuto || s.YStep == 0;
    d.y2AutoStep = s.Y2Auto || s.Y2Step == 0;
    return d;
}

// A cross cannot stand out as a cross, so code 5 becomes 9 and its half-size form 14 becomes 18,
// both filled downward triangles. Any other code turns into the full-size cross, including 0,
// which otherwise draws nothing.
int OutOfLimitMarker(int code)
{
    if (code == 5)
        return 9;
    if (code == 14)
        return 18;
    return 5;
}

// Codes 1 to 5 are open shapes with a thick pen and 6 to 9 filled ones; 10 to 14 and 15 to 18
// repeat them at half size. Code 12, for example, is an open upward triangle of size 15 / 2 = 7
// with pen width 2. A code outside 1 to 18 keeps shape 0, which drawMarker treats as nothing to
// draw.
MarkerShape MarkerFor(int code)
{
    MarkerShape m;
    if (code < 1 || code > 18)
        return m;
    static const int kShapes[19] = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    m.shape = kShapes[code];
    m.penWidth = code <= 5 ? 4 : 2;
    m.filled = (code >= 6 && code <= 9) || code >= 15;
    const int k = code >= 10 ? 2 : 1;
    m.size = (m.shape == 5 ? 8 : (m.shape >= 3 ? 15 : 10)) / k;
    return m;
}

namespace {

// Lives for a single CLineRenderer::Draw call. Results that must outlast it are written to the
// renderer passed to draw or to the chart object.
class LineChart : public AxisFrame
{
public:
    LineChart(CGraphObj &chart, const GRAPH_SETTING &s, CFDC *dc, DrawerHost &host, int key,
              bool pareto)
        : AxisFrame(chart, s, dc, host, key), m_pareto(pareto)
    {
    }

    void draw(const RECT &rect, CLineRenderer &out);

private:
    void drawLegend() override;
    void drawAreaLegendSample(int s, const RECT &r);
    void drawControlLimits(int pass);
    void drawCentreLines();
    void drawItemTicks() override;
    void drawSeries();
    void drawSeriesLine(int s);
    void drawSeriesMarkers(int s);
    void drawMarker(int x, int y, int s, bool always, bool outOfLimits);
    void drawSeriesBars(int s, int b);
    void drawSeriesArea(int s);
    void drawValueLabels();
    // Half an item's width in axis units, which moves a line point from the middle of its item to
    // the item's right edge. With an axis of 0 to 100 and five items it is 10, so the last point
    // goes from 90 to 100. Outside Pareto charts, or without items, it is 0.
    double paretoShift() const
    {
        return m_pareto && m_itemCount > 0 ? (m_axis.xMax - m_axis.xMin) / m_itemCount / 2 : 0;
    }

    bool m_pareto;
    // Kept beside the data handed over by adopt because the layout reads axisUse and the bar and
    // label code reads barSeriesCount from it.
    LineData m_d;
};


// The order matters: data is prepared and adopted before anything is measured, the measurements
// precede layoutPlot, and nothing that maps values is drawn until m_plot is final. Drawing then
// runs from back to front: fill, control band, axes, centre lines, limit lines, frame, series,
// value labels.
void LineChart::draw(const RECT &rect, CLineRenderer &out)
{
    m_d = PrepareLineData(m_chart, m_s, m_key, m_pareto);
    adopt(m_d);
    // Stored before the early returns, so the renderer holds this key's data even when no plot is
    // drawn.
    StoreLoaded(out, m_d);
    m_rect = rect;
    // A provisional plot area. drawLegend places its rows relative to m_plot, and the path without
    // data calls it before any layout has been made.
    m_plot = rect;
    m_legend = measureSeriesLegend();
    if (m_chart.MaxSeries < 0) {
        // Only key 1 draws the empty frame, so further keys do not repeat it. Y grows upward here,
        // so subtracting from top and adding to bottom moves the frame inward by 10.
        if (m_key == 1)
            m_p.dc()->RectangleXY(rect.left + 10, rect.top - 10, rect.right - 10, rect.bottom + 10);
        return;
    }
    if (!m_d.any || (m_axis.xMax == 0 && m_axis.yMax == 0)) {
        drawLegend();
        return;
    }
    m_leftBand = measureLeftScale();
    m_xBand = measureXLabels(rect);
    m_rightBand = measureRightScale(rect);
    m_rightValueWidth = m_d.axisUse == 1 || m_d.axisUse == 2 ? measureRightValueWidth() : 50;
    m_legend = measureSeriesLegend();
    m_plot = layoutPlot(rect);
    out.PlotRect = m_plot;
    // Top is the larger y, so the first test means a height below 5: top 100 and bottom 97 give
    // -3, and drawing stops.
    if (m_plot.bottom - m_plot.top > -5 || m_plot.right - m_plot.left < 5)
        return;
    drawLegend();
    fillPlotArea();
    // Pass 0 paints the band under the axes; pass 1 draws the limit lines over the axes and centre
    // lines but still beneath the series.
    drawControlLimits(0);
    drawAxes();
    drawCentreLines();
    drawControlLimits(1);
    drawFrame();
    drawSeries();
    drawValueLabels();
    // The chart has one place for the displayed scale, and key 1 fills it, just as it alone fills
    // the hit areas in drawLegend.
    if (m_key == 1)
        m_chart.DisplayedScale = m_axis.toArray();
}

// ---- legend ----------------------------------------------------------------------------

void LineChart::drawAreaLegendSample(int s, const RECT &r)
{
    const SUBSIDI *def = series(s);
    if (!def)
        return;
    const int x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
    // A box whose upper edge zigzags like a small area curve: from the top corners it dips 20 and
    // 15 units near the sides and rises to 2 below the top in the middle.
    const POINT poly[7] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x2 - 10, y1 - 20},
                           {(x1 + x2) / 2, y1 - 2}, {x1 + 10, y1 - 15}};
    m_p.pen(def->LineWidth, def->LineStyle, def->LineColor);
    if (def->FillPattern > 9 && def->FillColor != -1)
        FillGradient(m_p.dc(), poly, 7, kShapePolygon, def->FillPattern, COLORREF(def->FillColor));
    m_p.fillBrush(def->FillPattern, COLORREF(def->FillColor));
    m_p.polygon(poly, 7);
    m_p.defaultPen();
    m_p.restoreBrush();
}

void LineChart::drawLegend()
{
    if (!m_s.Hanrei)
        return;
    m_p.font(m_s.LegendFont, m_s.LegendFontStyle);
    m_p.textColour(m_s.LegendFontColor);
    // All rows share the height of the first series' name, which keeps their spacing even.
    const int h = m_p.extent(m_data.Series.empty() ? QString() : m_data.Series[0].Name).height;
    const bool every = ListsEverySeries(m_p.host());
    const int x0 = m_rect.right - m_legend.width + 30;
    // The first row starts a twentieth of the plot height below its top. The difference is
    // negative because y grows upward: top 2000 and bottom 0 give 1900.
    const int top = m_plot.top + (m_plot.bottom - m_plot.top) / 20;
    int row = 0;
    for (int j = 0; j < int(m_data.Series.size()) && j < chart::kMaxSeries; ++j) {
        if (!every && m_points[size_t(j)].empty())
            continue;
        const SUBSIDI &def = m_data.Series[size_t(j)];
        const int y = top - row * (h + 3);
        const int middle = y - h / 2;
        const RECT sample{x0, y, x0 + 60, y - h + 4};
        // Hit areas are indexed by visible row and carry the series number, because skipped series
        // leave no gap in the legend. Rows beyond the array's limit are drawn but get no hit area.
        if (m_key == 1 && row < chart::kMaxHitAreas)
            m_chart.HitAreas[size_t(row)] = {sample, j};
        switch (def.SeriesGraph) {
        case 0:
            m_p.pen(1, def.LineStyle, def.LineColor);
            // The line goes first so that the marker covers it. The marker is forced with always,
            // since the sample need not lie within the plot.
            m_p.line(x0, middle, x0 + 60, middle);
            drawMarker(x0 + 9, middle, j, true, false);
            break;
        case 1: DrawLegendSample(m_p, m_data, j, sample); break;
        case 2: drawAreaLegendSample(j, sample); break;
        case 3: drawMarker(x0 + 9, middle, j, true, false); break;
        default: break;
        }
        QString name = LegendName(m_chart, j, m_key, m_s.CsvAddType >= 2);
        if (def.ScaleSide != 0) {
            name = QStringLiteral("*") + name;
            // The note explaining the asterisk stands above the first row at a place independent
            // of row, so several right-axis series write the same text over itself.
            m_p.fitted(QStringLiteral("(*：右軸)"), RECT{x0, top + h, m_rect.right, top},
                       kTextCharWrap | DT_VCENTER);
        }
        m_p.fitted(name,
                   RECT{m_rect.right - m_legend.width + 100, middle + h / 2, m_rect.right,
                        middle + h / 2 - m_legend.height},
                   kTextCharWrap | DT_VCENTER);
        ++row;
    }
    if (m_key == 1)
        m_chart.HitAreaCount = std::min(row, chart::kMaxHitAreas);
    m_p.defaultPen();
}

// ---- plot, limits and centre lines -----------------------------------------------------

void LineChart::drawControlLimits(int pass)
{
    if (!m_s.UclDisp && !m_s.LclDisp)
        return;
    ClipSaver clip(m_p.dc());
    clip.clipTo(GrowRectToDevicePixel(m_p.dc(), &m_plot));
    // A limit that is switched off leaves the band open to the plot edge: with the upper limit
    // alone it reaches from that limit to the bottom. Both limits are read on the left axis.
    const int upper = m_s.UclDisp ? mapY(m_s.UclValue, false) : m_plot.top;
    const int lower = m_s.LclDisp ? mapY(m_s.LclValue, false) : m_plot.bottom;
    if (pass == 0) {
        if (!m_s.CtrlFill || m_s.CtrlFillColor == COLORREF(-1))
            return;
        m_p.pen(0, 0, 0);
        const RECT raw{m_plot.left, upper, m_plot.right, lower};
        const RECT band = GrowRectToDevicePixel(m_p.dc(), &raw);
        if (m_s.CtrlFillPattern <= 9) {
            m_p.fillBrush(m_s.CtrlFillPattern, m_s.CtrlFillColor);
            m_p.rectangle(band.left, band.top, band.right, band.bottom);
            m_p.restoreBrush();
        } else {
            m_p.rectangle(band.left, band.top, band.right, band.bottom);
            const POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
            FillGradient(m_p.dc(), corners, 2, kShapeRectangle, m_s.CtrlFillPattern,
                         m_s.CtrlFillColor);
        }
        m_p.defaultPen();
        return;
    }
    auto limit = [&](bool on, double value) {
        if (!on)
            return;
        const int y = mapY(value, false);
        // The comparison is strict, so a limit lying exactly on the plot's edge is not drawn over
        // the frame.
        if (!(y > m_plot.bottom && y < m_plot.top))
            return;
        // A solid white line goes under the styled one, so the gaps of a dashed limit show white
        // rather than the grid or band behind it.
        m_p.pen(m_s.CtrlLineWidth, 0, 0xFFFFFF);
        m_p.line(m_plot.left, y, m_plot.right, y);
        m_p.pen(m_s.CtrlLineWidth, m_s.CtrlLineStyle, m_s.CtrlLineColor);
        m_p.line(m_plot.left, y, m_plot.right, y);
        m_p.defaultPen();
    };
    limit(m_s.UclDisp, m_s.UclValue);
    limit(m_s.LclDisp, m_s.LclValue);
}

void LineChart::drawCentreLines()
{
    if (!m_s.CenterDisp)
        return;
    // Any non-zero "at values" setting places the lines at the stored values.
    const bool atValues = m_s.CenterAtValue != 0;
    m_p.pen(m_s.CenterLineWidth, m_s.CenterLineStyle, m_s.CenterLineColor);
    // Stored values are placed on the left axis; otherwise the lines cross in the middle of the
    // plot whatever the scales are.
    const int y = atValues ? mapY(m_s.CenterY, false) : (m_plot.top + m_plot.bottom) / 2;
    m_p.line(m_plot.left, y, m_plot.right, y);
    const int x = atValues ? mapX(m_s.CenterX) : (m_plot.left + m_plot.right) / 2;
    m_p.line(x, m_plot.top, x, m_plot.bottom);
    m_p.defaultPen();
}

void LineChart::drawItemTicks()
{
    const int n = m_itemCount;
    if (n <= 0 || m_s.XScaleHidden == 1)
        return;
    m_p.majorPen();
    for (int i = 0; i < n; ++i) {
        // Ticks stand at the item centres: four items give 12.5, 37.5, 62.5 and 87.5 on the 0 to
        // 100 axis.
        const int x = mapX(100.0 / n * i + 50.0 / n);
        // Each tick ends 10 units below the plot; with grid lines on it starts at the top edge and
        // so crosses the whole plot.
        m_p.line(x, m_s.XGridLine == 1 ? m_plot.top : m_plot.bottom, x, m_plot.bottom - 10);
    }
    m_p.defaultPen();
}

// ---- series ----------------------------------------------------------------------------

void LineChart::drawSeries()
{
    CFDC *dc = m_p.dc();
    ClipSaver clip(dc);
    RECT markerArea{m_plot.left - 5, m_plot.top - 5, m_plot.right + 5, m_plot.bottom + 5};
    // Advances only for bar series that have points, giving each its place within the group.
    int barIndex = 0;
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        const SUBSIDI *def = series(s);
        if (!def || m_points[size_t(s)].empty())
            continue;
        switch (def->SeriesGraph) {
        case 0:
            // The clip is set again for each part because lines, bars and areas use the plot while
            // markers use a different area, and the previous series may have left either in force.
            clip.clipTo(m_plot);
            drawSeriesLine(s);
            clip.clipTo(markerArea, 10, 10);
            drawSeriesMarkers(s);
            break;
        case 1:
            clip.clipTo(m_plot);
            drawSeriesBars(s, barIndex++);
            break;
        case 2:
            clip.clipTo(m_plot);
            drawSeriesArea(s);
            break;
        case 3:
            clip.clipTo(markerArea, 10, 10);
            drawSeriesMarkers(s);
            break;
        default: break;
        }
    }
}

void LineChart::drawSeriesLine(int s)
{
    const SUBSIDI &def = *series(s);
    const auto &pts = m_points[size_t(s)];
    const double shift = paretoShift();
    m_p.pen(def.LineWidth, def.LineStyle, def.LineColor);
    const bool right = def.ScaleSide != 0;
    // One polyline per segment, so that every device receives each as a line.
    for (size_t k = 1; k < pts.size(); ++k) {
        m_p.line(mapX(pts[k - 1].X + shift), mapY(pts[k - 1].Value, right),
                 mapX(pts[k].X + shift), mapY(pts[k].Value, right));
    }
    m_p.defaultPen();
}

void LineChart::drawSeriesMarkers(int s)
{
    const SUBSIDI &def = *series(s);
    const double shift = paretoShift();
    const bool right = def.ScaleSide != 0;
    for (const LINE_DATA &pt : m_points[size_t(s)]) {
        // A limit counts only while it is displayed, and a value equal to it is still inside: with
        // an upper limit of 10, 10 keeps its marker and 10.1 changes it.
        const bool out = def.OutMarkChange && ((m_s.UclDisp && pt.Value > m_s.UclValue)
                                               || (m_s.LclDisp && pt.Value < m_s.LclValue));
        drawMarker(mapX(pt.X + shift), mapY(pt.Value, right), s, false, out);
    }
}

void LineChart::drawMarker(int x, int y, int s, bool always, bool outOfLimits)
{
    const SUBSIDI *def = series(s);
    if (!def)
        return;
    int code = def->Marker;
    if (def->OutMarkChange && outOfLimits)
        code = OutOfLimitMarker(code);
    const MarkerShape m = MarkerFor(code);
    if (m.shape == 0)
        return;
    const int r = m.size;
    const RECT &p = m_plot;
    bool meets = true;
    // Skips markers whose extent does not touch the plot. A square of size 10 reaches 11 units
    // each way, so it still passes with its centre 11 units left of the plot.
    if (!always) {
        switch (m.shape) {
        case 3:
            meets = y + r + 1 >= p.bottom && y - (r + 1) / 2 <= p.top && x + r + 1 >= p.left
                    && x - r + 1 <= p.right;
            break;
        case 4:
            meets = y - r + 1 >= p.bottom && y + (r + 1) / 2 <= p.top && x + r + 1 >= p.left
                    && x - r + 1 <= p.right;
            break;
        default:
            meets = y + r + 1 >= p.bottom && y - r - 1 <= p.top && x + r + 1 >= p.left
                    && x - r - 1 <= p.right;
            break;
        }
    }
    if (!meets)
        return;
    m_p.pen(m.penWidth, 0, def->LineColor);
    if (m.filled)
        m_p.fillBrush(0, def->LineColor);
    else
        m_p.fillBrush(0, 0xFFFFFF);
    const RECT box{x - r - 1, y + r + 1, x + r + 1, y - r - 1};
    switch (m.shape) {
    case 1: m_p.rectangle(box.left, box.top, box.right, box.bottom); break;
    case 2: m_p.dc()->Ellipse(&box); break;
    case 3: {
        // The tip lies r + 1 above the point and the base half as far below, so the triangle
        // balances on the value: size 15 gives 16 up and 8 down.
        const POINT t[3] = {{x, y + r + 1}, {x - r + 1, y - (r + 1) / 2}, {x + r + 1, y - (r + 1) / 2}};
        m_p.polygon(t, 3);
        break;
    }
    case 4: {
        const POINT t[3] = {{x, y - r + 1}, {x - r + 1, y + (r + 1) / 2}, {x + r + 1, y + (r + 1) / 2}};
        m_p.polygon(t, 3);
        break;
    }
    default:
        m_p.line(x - r + 1, y + r + 1, x + r + 1, y - r - 1);
        m_p.line(x - r + 1, y - r - 1, x + r + 1, y + r + 1);
        break;
    }
    m_p.defaultPen();
    m_p.restoreBrush();
}

// b is the bar's place within its item group, from 0. The bars rely on the plot clip set by
// drawSeries, because their rectangles run past its lower edge.
void LineChart::drawSeriesBars(int s, int b)
{
    const int n = m_itemCount;
    if (n <= 0)
        return;
    const SUBSIDI &def = *series(s);
    const int g = mapX(m_axis.xMax) - mapX(m_axis.xMin);
    const int nb = std::max(1, m_d.barSeriesCount);
    int groupW = 0, w = 0;
    if (m_s.BarSpaceType != 0) {
        groupW = g / n;
        w = groupW / nb;
    } else {
        // Without touching bars a group takes 70 percent of the item width, and a bar is at most
        // 70 units wide. A plot 1000 wide with five items and two series gives a group of 140 and
        // bars of 71, cut to 70, and the group is then recomputed as 140.
        groupW = g * 35 / 50 / n;
        w = groupW / nb + 1;
        if (w > 70) {
            w = 70;
            groupW = nb * 70;
        }
    }
    const bool right = def.ScaleSide != 0;
    m_p.pen(def.LineWidth, def.LineStyle, def.LineColor);
    const auto &pts = m_points[size_t(s)];
    for (size_t k = 0; k < pts.size(); ++k) {
        // Centres the group on the item: with a group of 140 and bars of 70, the first bar starts
        // 70 left of the point and the second at the point.
        const int left = mapX(pts[k].X) + w * b - groupW / 2;
        // Bars stand on the plot's bottom edge rather than on the value zero. The extra 10 units
        // push the lower outline outside the clip, so it does not show.
        const RECT raw{left, mapY(pts[k].Value, right), left + w, m_plot.bottom - 10};
        const RECT r = GrowRectToDevicePixel(m_p.dc(), &raw);
        const POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        int code = def.FillPattern, colour = def.FillColor;
        bool keepBrush = false;
        if (m_s.BarColorType) {
            if (k < m_data.Items.size()) {
                code = m_data.Items[k].FillPattern;
                colour = m_data.Items[k].FillColor;
            } else {
                // With colouring by item, bars beyond the defined items keep the brush already
                // selected, normally that of the bar before.
                keepBrush = true;
            }
        }
        if (!keepBrush) {
            // A gradient is painted before the outline rectangle, so that rectangle needs a hollow
            // brush or it would cover the gradient.
            if (code > 9 || colour == -1)
                m_p.hollowBrush();
            else
                m_p.fillBrush(code, COLORREF(colour));
            if (code > 9 && colour != -1)
                FillGradient(m_p.dc(), corners, 2, kShapeRectangle, code, COLORREF(colour));
        }
        m_p.rectangle(r.left, r.top, r.right, r.bottom);
    }
    m_p.defaultPen();
    m_p.restoreBrush();
}

void LineChart::drawSeriesArea(int s)
{
    const SUBSIDI &def = *series(s);
    const auto &pts = m_points[size_t(s)];
    const int n = int(pts.size());
    if (n == 0)
        return;
    const bool right = def.ScaleSide != 0;
    const int base = mapY(m_axis.yMin, right);
    std::vector<POINT> poly;
    poly.reserve(size_t(n) + 2);
    // The outline drops to the base at the first and last x, which adds two points to the n data
    // points and closes the area.
    poly.push_back({mapX(pts.front().X), base});
    for (const LINE_DATA &pt : pts)
        poly.push_back({mapX(pt.X), mapY(pt.Value, right)});
    poly.push_back({mapX(pts.back().X), base});
    m_p.pen(def.LineWidth, def.LineStyle, def.LineColor);
    // Gradients are kept up to 300 points; longer areas are filled solid.
    if (def.FillColor == -1) {
        m_p.hollowBrush();
    } else if (def.FillPattern <= 9) {
        m_p.fillBrush(n <= 300 ? def.FillPattern : 0, COLORREF(def.FillColor));
    } else if (n <= 300) {
        // The polygon drawn below must add just the outline here, so the brush is hollow and the
        // gradient stays visible.
        m_p.hollowBrush();
        FillGradient(m_p.dc(), poly.data(), int(poly.size()), kShapePolygon, def.FillPattern,
                     COLORREF(def.FillColor));
    } else {
        m_p.fillBrush(0, COLORREF(def.FillColor));
    }
    m_p.polygon(poly.data(), int(poly.size()));
    m_p.defaultPen();
    m_p.restoreBrush();
}

void LineChart::drawValueLabels()
{
    m_p.font(m_s.YScaleFont);
    RECT area = Normalised(m_plot);
    // The area is widened by one unit on each side so that points lying exactly on the plot's edge
    // keep their labels.
    area.left -= 1;
    area.right += 1;
    area.top += 1;
    area.bottom -= 1;
    const int oneHeight = m_p.extent(QStringLiteral("1")).height;
    // Guards the divisions below when no items were counted.
    const int n = std::max(1, m_itemCount);
    const int groupW = (mapX(m_axis.xMax) - mapX(m_axis.xMin)) * 3 / 5 / n;
    const int barW = m_d.barSeriesCount > 0 ? groupW / m_d.barSeriesCount + 1 : groupW;
    const double pitch = (m_axis.xMax - m_axis.xMin) / n;
    int barPlaced = 0;
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        const SUBSIDI *def = series(s);
        const auto &pts = m_points[size_t(s)];
        if (!def || pts.empty() || def->ValueDisp == 0 || def->ValueDisp > 3)
            continue;
        const bool right = def->ScaleSide != 0;
        const bool placedAsBar = def->SeriesGraph != 0 && def->SeriesGraph != 2;
        for (size_t k = 0; k < pts.size(); ++k) {
            const LINE_DATA &pt = pts[k];
            int y = mapY(pt.Value, right);
            // Lowers the running total's labels by one text height. On the left axis the first
            // total equals the first bar's value, so the two labels would otherwise stand at the
            // same height.
            if (m_pareto && s == 1)
                y -= oneHeight;
            int x = 0;
            if (!placedAsBar) {
                // Applies the same half-item shift as drawSeriesLine, so the label follows the
                // point as drawn.
                const double shift = m_pareto && s == 1 && def->SeriesGraph == 0 ? paretoShift() : 0;
                x = mapX(pt.X + shift) + 10;
            } else {
                const int c = mapX(m_axis.xMin + pitch * double(k) + pitch / 2);
                x = c + barW * barPlaced + barW / 2 - groupW / 2 + 15;
            }
            const int px = mapX(pt.X);
            // Tests the data point before the Pareto shift rather than the label's position, so a
            // label is judged by its point and not by whether its text would fit.
            if (px < area.left || px > area.right || y > area.top || y < area.bottom)
                continue;
            const QString yText = m_s.YComma ? FormatNumberUsing(pt.Value, QStringLiteral(","))
                                             : NumberToText(pt.Value);
            const QString xText = m_category ? (k < m_labels.size() ? m_labels[k] : QString()) : NumberToText(pt.X);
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
            // Pulls a label back inside the right edge: with the edge at 1000, a width of 80 and x
            // at 950, it moves to 915.
            if (x + e.width > m_plot.right)
                x = m_plot.right - e.width - 5;
            // The text stands above the point but is held 2 units under the plot's top: y 980 with
            // height 40 would give 1025 and becomes 998 when the top is 1000.
            const int top = std::min(y + e.height + 5, int(m_plot.top) - 2);
            m_p.textOnWhite(x, top, text);
        }
        if (placedAsBar)
            ++barPlaced;
    }
}

} // namespace

} // namespace axischart

// ---- the renderer's entries ------------------------------------------------------------

using namespace axischart;

void CLineRenderer::Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                         RENDERERTABLE *table)
{
    BindRendererLinks(owner, setting, engine, table);
    // Clears the results of an earlier binding, so a renderer that has not yet loaded anything
    // reports no items and an empty plot.
    NumericX = 0;
    ItemCount = 0;
    PlotRect = {};
}

int CLineRenderer::LoadData(int key)
{
    if (!Owner)
        return 0;
    // Uses the same settings and the same Pareto flag as Draw, so data loaded without drawing
    // matches what a draw would plot. Without an owner the result is 0.
    const GRAPH_SETTING s = ParetoMode ? ParetoSettings(Owner->Data.Setting) : Owner->Data.Setting;
    return StoreLoaded(*this, PrepareLineData(*Owner, s, key, ParetoMode != 0));
}

void CLineRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    if (!Owner || !dc)
        return;
    const GRAPH_SETTING s = ParetoMode ? ParetoSettings(Owner->Data.Setting) : Owner->Data.Setting;
    // s is a local copy declared before the chart object, so it outlives the object that is given
    // it.
    LineChart chart(*Owner, s, dc, Host(), key, ParetoMode != 0);
    chart.draw(rect, *this);
}

void CLineRenderer::BuildSamplePoints()
{
    if (!Owner)
        return;
    const GRAPH_SETTING &s = Owner->Data.Setting;
    // The old points and labels are cleared before the range test below, so a chart with a stored
    // Y range ends up with empty lists rather than stale ones.
    Points.assign(size_t(chart::kMaxSeries), {});
    Labels.clear();
    if (s.YMin != 0 || s.YMax != 0)
        return;
    static const double kY[2][10] = {{100, 60, 80, 20, 40, 50, 60, 55, 45, 70},
                                     {90, 70, 90, 20, 50, 30, 10, 15, 25, 30}};
    static const double kX[2][10] = {{-10, 20, 30, 40, 35, 50, 60, 70, 80, 190},
                                     {-15, 25, 35, 45, 35, 55, 65, 75, 85, 95}};
    const bool category = s.XDataType == 1;
    // The sample tables hold ten columns, so at most ten items are used; a category chart without
    // item definitions gets no sample points.
    const int n = category ? std::min<int>(10, int(Owner->Data.Items.size())) : 10;
    if (category) {
        for (int i = 0; i < n; ++i)
            Labels.push_back(Owner->Data.Items[size_t(i)].Name);
    }
    for (int series = 0; series < 2; ++series) {
        for (int i = 0; i < n; ++i) {
            // Category samples sit at the item centres cut to whole numbers: with eight items the
            // first centre, 6.25, becomes 6.
            const double x = category ? int(100.0 / n * i + 50.0 / n) : kX[series][i];
            Points[size_t(series)].push_back(LINE_DATA{0, x, kY[series][i], i + 1});
        }
    }
    ItemCount = n;
}
