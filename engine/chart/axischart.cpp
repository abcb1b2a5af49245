/*
 * Gives chart renderers their shared data lookup, axis, drawing and clipping steps. The data
 * functions pick the run and labels of a key, place points along x and settle each axis range.
 * Painter changes pen, font, brush and text colour on the device, notes the old font, brush and
 * colour at the first change only, and puts them back when destroyed. ClipSaver does the same for
 * the clip: its constructor records the box, its methods set regions, its destructor restores the
 * box. Both keep a bare device pointer, so the device must outlive them.
 */
#include "engine/chart/axischart.h"

#include "engine/base/numtext.h"
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/fittext.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace axischart {

// The result points into the vector, so it is valid only while the vector is neither resized nor
// destroyed.
const GRAPHDATA_ITEM *FindRun(const std::vector<GRAPHDATA_ITEM> &runs, int key)
{
    for (const GRAPHDATA_ITEM &run : runs) {
        if (run.Key == key)
            return &run;
    }
    return nullptr;
}

int RunCount(const GRAPHDATA_ITEM &run)
{
    // A negative count becomes 0 and one above the slots becomes the capacity, so positions below
    // the result can index Values.
    return std::clamp(int(run.Count), 0, run.Capacity());
}

const GRAPHDATA_ITEM *FindXList(const GRAPH_DATASET &data, int series, int key)
{
    // The series index is not checked here: XValues needs an entry for it and one for series 0. An
    // own run wins even when it holds no values.
    if (const GRAPHDATA_ITEM *own = FindRun(data.XValues[size_t(series)], key))
        return own;
    return FindRun(data.XValues[0], key);
}

double SinDeg(double degrees)
{
    return std::sin(degrees * 3.14159265358979 / 180.0);
}

void Tracker::take(double v)
{
    // The first value replaces both start values; otherwise the initial 0 would count as data.
    // Taking 5 and then 3 gives 3 to 5, not 0 to 5.
    if (!seen) {
        min = max = v;
        seen = true;
        return;
    }
    min = std::min(min, v);
    max = std::max(max, v);
}

std::optional<double> PointX(const PreparedData &d, const GRAPHDATA_ITEM *xList, int k, int count,
                             bool area)
{
    // At least 1, so that the divisions below are defined for a chart without items.
    const double items = std::max(1, d.itemCount);
    // Area charts reach both edges: 5 items lie 25 apart, at 0, 25, 50, 75 and 100. A run of fewer
    // than two values is put at 100.
    if (d.category && area)
        return count < 2 ? 100.0 : (d.itemCount > 1 ? 100.0 / (d.itemCount - 1) * k : 100.0);
    // Each item owns an equal slot and its point sits in the middle: with 4 items the slots are 25
    // wide and the points at 12.5, 37.5, 62.5 and 87.5.
    if (d.category)
        return 100.0 / items * k + 50.0 / items;
    if (!xList)
        return k + 1;
    if (k >= RunCount(*xList))
        return 0.0;
    return xList->Values[size_t(k)];
}

QString ValueLabelText(int kind, bool category, const std::vector<QString> &labels, size_t o,
                       double x, double y, bool xGrouping, bool yGrouping)
{
    const QString comma = QStringLiteral(",");
    const QString yText = yGrouping ? FormatNumberUsing(y, comma) : NumberToText(y);
    // An item index past the labels gives an empty text instead of reading beyond the list.
    const QString xText = category ? (o < labels.size() ? labels[o] : QString())
                                   : (xGrouping ? FormatNumberUsing(x, comma) : NumberToText(x));
    switch (kind) {
    case 1: return yText;
    case 2: return xText;
    // Any kind other than 1 and 2 shows both parts. The two-argument arg() substitutes in one
    // pass, so a label that itself contains "%2" stays as it is.
    default:
        return category ? QStringLiteral("(%1 %2)").arg(xText, yText)
                        : QStringLiteral("(x:%1,y:%2)").arg(xText, yText);
    }
}

// Fixed range of a value axis, or the automatic one from the data.
void ApplyValueAxis(double &min, double &max, double &step, bool autoFlag, bool keepMin,
               double userMin, double userMax, double userStep, double dataMax, double dataMin,
               bool strictBelow, bool zeroRunsDown)
{
    // A minimum and maximum that are both 0 count as not given, so even a non-automatic axis then
    // gets the range of its data.
    if (!autoFlag && (userMin != 0.0 || userMax != 0.0)) {
        min = userMin;
        max = userMax;
        step = userStep;
        return;
    }
    const chartscale::ValueRange r =
        chartscale::AutoValueRange(dataMax, dataMin, strictBelow, zeroRunsDown);
    // Only the range is taken over; step keeps the value the caller passed in.
    min = r.min;
    max = r.max;
    // The user's minimum replaces the computed one on automatic axes only, and the maximum is not
    // computed again for it.
    if (autoFlag && keepMin)
        min = userMin;
}

std::vector<QString> CollectItemLabels(const GRAPH_DATASET &data, int key, bool *fed)
{
    std::vector<QString> labels;
    const auto &all = data.ItemLabels;
    // Looks at all labels whatever their key, so fed can be true although the names of the items
    // are returned.
    if (fed)
        *fed = std::any_of(all.begin(), all.end(), [](const LABEL_ITEM &l) { return l.Key != -1; });
    // The scan runs from the end and stops at the first key not above the wanted one, so it finds
    // the nearest key only if labels are stored in ascending key order. With keys 0, 0, 2, 2 and
    // key 1, both 2s are skipped and the two labels of key 0 are returned.
    for (qsizetype i = qsizetype(all.size()) - 1; i >= 0; --i) {
        const int k = all[size_t(i)].Key;
        if (k == -1 || k > key)
            continue;
        qsizetype first = i;
        // Walks back to the start of the run, so that the labels come out in stored order.
        while (first > 0 && all[size_t(first - 1)].Key == k)
            --first;
        for (qsizetype j = first; j <= i; ++j)
            labels.push_back(all[size_t(j)].Text);
        return labels;
    }
    for (const GRAPH_ITEM &item : data.Items)
        labels.push_back(item.Name);
    return labels;
}

QString ItemText(const std::vector<QString> &labels, int i)
{
    // A label that exists but is empty is returned empty; the numbered text is only for positions
    // without a label. With two labels, i = 2 gives "項目3".
    if (i >= 0 && size_t(i) < labels.size())
        return labels[size_t(i)];
    return QStringLiteral("項目%1").arg(i + 1);
}

RECT Normalised(const RECT &r)
{
    return RECT{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                std::min(r.top, r.bottom)};
}

bool RangeUsable(double min, double max)
{
    // A reversed range, with max below min, passes; only an empty or non-finite one is refused.
    return std::isfinite(min) && std::isfinite(max) && max != min;
}

// ---- Painter ---------------------------------------------------------------------------

Painter::Painter(CFDC *dc, DrawerHost &host, const GRAPH_SETTING &setting)
    : m_dc(dc), m_host(host), m_setting(setting)
{
}

Painter::~Painter()
{
    // The old objects go back to the device here, before the members are destroyed, so the fonts
    // and brushes made by this object are no longer selected when they are deleted.
    defaultPen();
    restoreBrush();
    if (m_fontChanged)
        m_dc->SelectFont(m_oldFont);
    if (m_textColourChanged)
        m_dc->SetTextColor(m_oldTextColour);
}

void Painter::pen(int width, int style, COLORREF colour)
{
    m_host.SelectPen(m_dc, width, style, colour, 0, 0);
}

void Painter::majorPen()
{
    pen(m_setting.MainLineWidth, m_setting.MainLineStyle, m_setting.MainLineColor);
}

void Painter::minorPen()
{
    pen(m_setting.SubLineWidth, m_setting.SubLineStyle, m_setting.SubLineColor);
}

void Painter::framePen()
{
    pen(m_setting.FrameLineWidth, m_setting.FrameLineStyle, m_setting.FrameLineColor);
}

void Painter::font(CFont *font, int styleBits, int escapement)
{
    // Stays all zero when no font is given and the device has none selected.
    LOGFONT lf{};
    if (font)
        font->GetLogFont(&lf);
    else if (CFont *current = m_dc->GetCurrentFont())
        current->GetLogFont(&lf);
    if (styleBits)
        ApplyFontStyleFlags(lf, styleBits);
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    auto made = std::make_unique<CFont>();
    made->CreateFontIndirect(&lf);
    // The new font is selected before m_font is overwritten below, because that assignment deletes
    // the previous font, which must not be in use by then.
    CFont *old = m_dc->SelectFont(made.get());
    // Only the first replaced font belongs to the caller; later ones are this object's own and
    // must not be restored.
    if (!m_fontChanged) {
        m_oldFont = old;
        m_fontChanged = true;
    }
    m_font = std::move(made);
}

void Painter::textColour(COLORREF colour)
{
    if (colour == COLORREF(-1))
        return;
    const COLORREF old = m_dc->SetTextColor(colour);
    if (!m_textColourChanged) {
        m_oldTextColour = old;
        m_textColourChanged = true;
    }
}

Extent Painter::extent(const QString &text) const
{
    const SIZE s = m_dc->GetTextExtent(text);
    return {int(s.cx), int(s.cy)};
}

int Painter::fontHeight() const
{
    CFont *f = m_dc->GetCurrentFont();
    if (!f)
        return extent(QStringLiteral("1")).height;
    LOGFONT lf{};
    f->GetLogFont(&lf);
    // lfHeight is negative when it states the character height rather than the cell height, so the
    // sign is dropped.
    return std::abs(int(lf.lfHeight));
}

QString Painter::fontFace() const
{
    CFont *f = m_dc->GetCurrentFont();
    if (!f)
        return QString();
    LOGFONT lf{};
    f->GetLogFont(&lf);
    return QString::fromUtf16(lf.lfFaceName);
}

void Painter::text(int x, int y, const QString &text)
{
    m_dc->TextOut(x, y, text);
}

void Painter::textOnWhite(int x, int y, const QString &text)
{
    // Background colour and mode are put back right after the text, since the destructor does not
    // restore them.
    const COLORREF oldColour = m_dc->SetBkColor(0xFFFFFF);
    const int oldMode = m_dc->SetBkMode(OPAQUE);
    m_dc->TextOut(x, y, text);
    m_dc->SetBkMode(oldMode);
    m_dc->SetBkColor(oldColour);
}

void Painter::fitted(const QString &text, RECT box, UINT flags, bool vertical)
{
    // The helper gets copies of text and box, so the caller's values stay unchanged.
    QString copy = text;
    DrawTextFitted(vertical ? 1 : 0, m_dc, copy, &box, flags, 0, 0, 0, 0);
}

Extent Painter::measureLabel(const QString &text, bool vertical)
{
    // The box starts as one cell of a full-width character.
    const Extent cell = extent(QStringLiteral("通"));
    // With y up, the bottom of the box lies below zero. DT_CALCRECT asks for the box to be resized
    // to the text rather than drawn, and the absolute values below remove the sign.
    RECT r{0, 0, cell.width, -cell.height};
    QString copy = text;
    const UINT flags = DT_CALCRECT | DT_SINGLELINE;
    if (vertical)
        DrawVerticalTextBox(m_dc, copy, &r, flags, 0, 0, 0, 0);
    else
        DrawTextBox(m_dc, copy, &r, flags, 0, 0, 0, 0, 0);
    return {std::abs(int(r.right - r.left)), std::abs(int(r.top - r.bottom))};
}

void Painter::hollowBrush()
{
    stockBrush(NULL_BRUSH);
}

void Painter::stockBrush(int index)
{
    CGdiObject *old = m_dc->SelectStockObject(index);
    if (!m_brushChanged) {
        // Null when the replaced object is not a CBrush; restoreBrush then selects the stock white
        // brush.
        m_oldBrush = dynamic_cast<CBrush *>(old);
        m_brushChanged = true;
    }
}

void Painter::fillBrush(int code, COLORREF colour)
{
    // Gradient codes end up hollow, so an outline drawn after FillGradient does not paint over the
    // gradient.
    if (colour == COLORREF(-1) || code < 0 || code > 9) {
        hollowBrush();
        return;
    }
    auto brush = std::make_unique<CBrush>();
    CreateFillBrush(m_dc, code, colour, brush.get());
    CBrush *old = m_dc->SelectBrush(brush.get());
    if (!m_brushChanged) {
        m_oldBrush = old;
        m_brushChanged = true;
    }
    m_brush = std::move(brush);
}

void Painter::restoreBrush()
{
    // The own brush is deselected first and deleted after. Clearing the flag lets the next change
    // record the device's brush afresh and makes a second call harmless.
    if (m_brushChanged) {
        if (m_oldBrush)
            m_dc->SelectBrush(m_oldBrush);
        else
            m_dc->SelectStockObject(WHITE_BRUSH);
        m_brushChanged = false;
    }
    m_brush.reset();
}

void Painter::line(int x1, int y1, int x2, int y2)
{
    const POINT p[2] = {{x1, y1}, {x2, y2}};
    m_dc->Polyline(p, 2);
}

void Painter::polyline(std::initializer_list<POINT> points)
{
    m_dc->Polyline(points.begin(), int(points.size()));
}

void Painter::polygon(const POINT *points, int count)
{
    m_dc->Polygon(points, count);
}

void Painter::rectangle(int left, int top, int right, int bottom)
{
    m_dc->RectangleXY(left, top, right, bottom);
}

void Painter::rectPolygon(const RECT &r)
{
    const POINT p[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    m_dc->Polygon(p, 4);
}

// ---- legend ----------------------------------------------------------------------------

QString LegendName(const CGraphObj &chart, int series, int key, bool keysByAddition)
{
    // The first match wins, and a keyed name is returned even if empty, whereas an empty name fed
    // by index falls through to the definition.
    for (const LINE_NAME &n : chart.KeyedSeriesNames) {
        if (n.Series == series && (keysByAddition || n.Key == key))
            return n.Name;
    }
    if (series >= 0 && size_t(series) < chart.SeriesNames.size()
        && !chart.SeriesNames[size_t(series)].isEmpty())
        return chart.SeriesNames[size_t(series)];
    if (series >= 0 && size_t(series) < chart.Data.Series.size())
        return chart.Data.Series[size_t(series)].Name;
    return QString();
}

bool ListsEverySeries(const DrawerHost &host)
{
    return host.m_bDesignCanvas && !host.m_bPrinting;
}

void FillGradient(CFDC *dc, const POINT *points, int count, int shape, int code,
                  COLORREF colour, COLORREF second)
{
    FillShape(dc, points, colour, second, shape, code, count, 0, 0);
}

void DrawLegendSample(Painter &p, const GRAPH_DATASET &data, int series, const RECT &rect)
{
    if (series < 0 || size_t(series) >= data.Series.size())
        return;
    const SUBSIDI &s = data.Series[size_t(series)];
    p.pen(s.LineWidth, s.LineStyle, s.LineColor);
    // The gradient needs just two opposite corners. For these codes fillBrush then selects a
    // hollow brush, and the rectangle adds only the outline.
    if (s.FillPattern > 9 && s.FillColor != -1) {
        const POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        FillGradient(p.dc(), corners, 2, kShapeRectangle, s.FillPattern, COLORREF(s.FillColor));
    }
    p.fillBrush(s.FillPattern, COLORREF(s.FillColor));
    p.rectangle(rect.left, rect.top, rect.right, rect.bottom);
    p.defaultPen();
    p.restoreBrush();
}

// ---- colours ---------------------------------------------------------------------------

COLORREF ShadeColour(COLORREF colour, int n, bool lighten)
{
    auto part = [&](int shift) {
        // Clamping keeps a channel from spilling into its neighbour: 240 lightened by 32 would be
        // 272 and becomes 255.
        const int v = int((colour >> shift) & 0xFF) + (lighten ? n : -n);
        return COLORREF(std::clamp(v, 0, 255)) << shift;
    };
    return part(0) | part(8) | part(16);
}


// ---- clipping --------------------------------------------------------------------------

ClipSaver::ClipSaver(CFDC *dc) : m_dc(dc)
{
    // Only the bounding box is kept, in logical units, so the mapping must be the same again when
    // the destructor converts it.
    m_kind = m_dc->GetClipBox(&m_saved);
}

ClipSaver::~ClipSaver()
{
    RECT box = m_saved;
    // With an empty, failed or zero-sized box there is no rectangle to restore, and clipping is
    // removed altogether.
    if (m_kind == NULLREGION || m_kind == 0 || (box.left == box.right && box.top == box.bottom)) {
        m_dc->SelectClipRgn(nullptr);
        return;
    }
    m_dc->LPtoDPRect(&box);
    CRgn region;
    // Conversion may swap top and bottom, as y runs up in logical units and down on the device, so
    // the corners are sorted.
    region.CreateRectRgn(std::min(box.left, box.right), std::min(box.top, box.bottom),
                         std::max(box.left, box.right), std::max(box.top, box.bottom));
    m_dc->SelectClipRgn(&region);
}

void ClipSaver::clipTo(const RECT &logical, int growX, int growY)
{
    // The growth is added after the conversion and therefore counts device units, not 0.1 mm.
    const RECT r = LogicalToClipRect(m_dc, logical);
    CRgn region;
    region.CreateRectRgn(r.left - growX, r.top - growY, r.right + growX, r.bottom + growY);
    m_dc->SelectClipRgn(&region);
}


namespace {

// The part of a polygon inside a box (edges included), cut one side at a
// time: inside a convex box every point keeps the polygon's winding.
std::vector<POINT> polygonInside(std::vector<POINT> polygon, const RECT &box)
{
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
        const bool vertical = side >= 2;  // a top or bottom side: y is compared
        const double limit = side == 0 ? box.left : side == 1 ? box.right
                             : side == 2 ? box.top : box.bottom;
        const bool below = side == 1 || side == 3;  // keep values up to the limit
        const auto along = [vertical](const POINT &p) { return double(vertical ? p.y : p.x); };
        const auto inside = [&](const POINT &p) {
            return below ? along(p) <= limit : along(p) >= limit;
        };
        std::vector<POINT> kept;
        kept.reserve(polygon.size() + 4);
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The point before the first is the last, so the closing edge is cut too.
            const POINT &from = polygon[(i + polygon.size() - 1) % polygon.size()];
            const POINT &to = polygon[i];
            // The ends lie on different sides of the limit, so the divisor is not zero. For an
            // edge from (0,0) to (10,20) and a right limit of 5, t is 0.5 and the point added is
            // (5,10).
            if (inside(from) != inside(to)) {
                const double t = (limit - along(from)) / (along(to) - along(from));
                const LONG across = LONG(std::llround(
                    vertical ? from.x + t * (double(to.x) - from.x)
                             : from.y + t * (double(to.y) - from.y)));
                kept.push_back(vertical ? POINT{across, LONG(limit)}
                                        : POINT{LONG(limit), across});
            }
            if (inside(to))
                kept.push_back(to);
        }
        polygon.swap(kept);
    }
    return polygon;
}

} // namespace

void ClipSaver::clipToPolygon(const POINT *logical, int count)
{
    std::vector<POINT> points(logical, logical + std::max(count, 0));
    if (!points.empty())
        m_dc->LPtoDP(points.data(), int(points.size()));
    for (POINT &p : points) {
        // Each point travels as a rectangle of no size, so that it gets the same preview shift as
        // a rectangle would.
        RECT r{p.x, p.y, p.x, p.y};
        PreviewRectToScreen(m_dc, &r);
        p = {r.left, r.top};
    }
    // Nothing outside the clip in force and the device's surface is drawn:
    // the polygon is cut to both first, so that a web far larger than the
    // page (a chart rectangle of any size the form gives, which may also be
    // the clip in force) makes a region of the page's size, not one of tens
    // of thousands of rows.
    const int width = m_dc->GetDeviceCaps(HORZRES);
    const int height = m_dc->GetDeviceCaps(VERTRES);
    std::optional<RECT> bound;
    // A device that reports no size sets no bound; the clip in force may still give one.
    if (width > 0 && height > 0)
        bound = RECT{0, 0, width, height};
    if (m_kind == SIMPLEREGION || m_kind == COMPLEXREGION) {
        const RECT box = LogicalToClipRect(m_dc, m_saved);
        if (bound) {
            bound = RECT{std::max(bound->left, box.left), std::max(bound->top, box.top),
                         std::min(bound->right, box.right), std::min(bound->bottom, box.bottom)};
        } else {
            bound = box;
        }
    }
    if (bound) {
        // The bound is widened by one unit on each side, which puts the cut edges just outside the
        // area that can show.
        points = polygonInside(std::move(points), RECT{bound->left - 1, bound->top - 1,
                                                       bound->right + 1, bound->bottom + 1});
    }
    CRgn region;
    // With fewer than three points left nothing may be drawn, so an empty region is selected; a
    // null region would lift the clip instead.
    if (points.size() >= 3)
        region.CreatePolygonRgn(points.data(), int(points.size()), WINDING);
    else
        region.CreateRectRgn(0, 0, 0, 0);
    m_dc->SelectClipRgn(&region);
}

void ClipSaver::narrowToRectAndEllipse(const RECT &rect, const RECT *ellipse)
{
    const RECT body = LogicalToClipRect(m_dc, rect);
    CRgn region;
    region.CreateRectRgn(body.left, body.top, body.right, body.bottom);
    if (ellipse) {
        const RECT end = LogicalToClipRect(m_dc, *ellipse);
        CRgn round, joined;
        // A region leaves out its right and bottom edges, hence the extra unit on both.
        round.CreateEllipticRgn(end.left, end.top, end.right + 1, end.bottom + 1);
        // CombineRgn needs a destination region that already exists, so an empty one is created
        // first.
        joined.CreateRectRgn(0, 0, 0, 0);
        joined.CombineRgn(&region, &round, RGN_OR);
        m_dc->SelectClipRgnMode(&joined, RGN_AND);
        return;
    }
    // RGN_AND intersects with the clip in force, unlike clipTo, which replaces it.
    m_dc->SelectClipRgnMode(&region, RGN_AND);
}

} // namespace axischart
