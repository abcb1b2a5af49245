/*
 * Draws and measures what the pie and band renderers have in common, and supplies the fills and
 * text scopes for chart drawing. BeginItemChart loads a key's data through the renderer and stores
 * its counts and legend size there; MeasureItemNames and DrawItemLegend work from those stored
 * values. Fill codes split at 10: lower ones become a brush, the others a gradient painted by
 * FillShape. Pens, fonts and colours are state of the device context, so the order of selecting,
 * drawing and restoring matters throughout.
 */
#include "engine/chart/chartpaint.h"

#include "engine/base/numtext.h"
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace chart {

COLORREF DefaultItemColour(int i)
{
    static const COLORREF kColours[16] = {0xff8080, 0xff80ff, 0x80ffff, 0xff9400,
                                          0xff0080, 0x8080ff, 0xff8000, 0x9effff,
                                          0x9e0076, 0xff009e, 0x9eff,   0xff9e00,
                                          0x9e00ff, 0x400080, 0x808040, 0xff0000};
    // The remainder of a negative number is negative in C++, so 16 is added before the second
    // remainder: -1 gives entry 15, and 17 gives entry 1.
    return kColours[((i % 16) + 16) % 16];
}

void ItemFill(const CGraphObj &g, int i, int *code, std::int32_t *colour)
{
    // The empty list is handled first because the remainder by n below would divide by zero.
    const int n = int(g.Data.Items.size());
    if (n == 0) {
        *code = 0;
        *colour = std::int32_t(DefaultItemColour(i));
        return;
    }
    // Wraps in both directions: with 3 definitions, item 4 uses definition 1 and item -1 uses
    // definition 2.
    const GRAPH_ITEM &item = g.Data.Items[size_t(((i % n) + n) % n)];
    *code = item.FillPattern;
    *colour = item.FillColor;
}

void FillCodedRect(CFDC *dc, const RECT &r, int code, std::int32_t colour)
{
    // Declared outside the inner block so that the brush still exists when BrushScope ends.
    CBrush brush;
    if (code < 10 && colour != kNoColour)
        CreateFillBrush(dc, code, COLORREF(colour), &brush);
    {
        BrushScope scope(dc, &brush);
        dc->Rectangle(&r);
    }
    // The gradient is painted after the rectangle, once the brush scope has closed. Two opposite
    // corners describe the area here, where SelectBarFill passes four.
    if (code >= 10 && colour != kNoColour) {
        const POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        FillShape(dc, corners, COLORREF(colour), 0xFFFFFF, 0, code, 2, 0, 0);
    }
}

// The labels of the nearest key at or below `key`: the run of labels with the
// same key that ends at the last such label.
int CollectKeyLabels(const std::vector<LABEL_ITEM> &labels, int key, std::vector<QString> &out)
{
    out.clear();
    int found = -1;
    // Searching from the end finds the nearest key only if the labels are stored by ascending key;
    // labels with key -1 are passed over. With keys 1, 1, 3 and key 2 the search stops at index 1,
    // and the walk back to index 0 returns both labels of key 1.
    for (int i = int(labels.size()) - 1; i >= 0; --i) {
        const int k = labels[size_t(i)].Key;
        if (k != -1 && k <= key) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return 0;
    const int k = labels[size_t(found)].Key;
    int start = found;
    while (start > 0 && labels[size_t(start - 1)].Key == k)
        --start;
    for (int i = start; i <= found; ++i)
        out.push_back(labels[size_t(i)].Text);
    return int(out.size());
}

// The pen is selected before the fill because FillCodedRect draws its outline with the current
// one. Afterwards a pen of width 1 is selected, not the one the caller had.
void DrawItemMark(CFDC *dc, DrawerHost &host, const CGraphObj &g, int index, const RECT &rect)
{
    int code = 0;
    std::int32_t colour = 0;
    ItemFill(g, index, &code, &colour);
    host.SelectPen(dc, g.Data.Setting.MainLineWidth, g.Data.Setting.MainLineStyle, 0, 1, 0);
    FillCodedRect(dc, rect, code, colour);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// Labels are collected before the series check, so a chart without series still gets them. Only
// the first run with exactly this key is read; unlike labels, values do not fall back to a lower
// key.
int LoadFirstSeries(const CGraphObj &g, int key, std::vector<LINE_DATA> &values,
                    std::vector<QString> &labels)
{
    values.clear();
    CollectKeyLabels(g.Data.ItemLabels, key, labels);
    if (g.Data.Series.empty())
        return 0;
    for (const GRAPHDATA_ITEM &run : g.Data.YValues[0]) {
        if (run.Key != key)
            continue;
        // Bounded by the run's count and its capacity, so a count larger than the storage reads
        // nothing beyond it. A missing value becomes 0.0, and the points are numbered from 1.
        for (int i = 0; i < run.Count && i < run.Capacity(); ++i)
            values.push_back({0, 0, run.Values[size_t(i)].value_or(0.0), i + 1});
        return run.Count > 0 ? 1 : 0;
    }
    return 0;
}

// Returns true when there is data to draw. On false the legend has already been drawn, so the
// caller must not draw it again.
template <class Renderer>
bool BeginItemChart(Renderer &r, CFDC *dc, const RECT &rect, int key)
{
    const int hasData = r.LoadData(key);
    r.ItemDefinitionCount = int(r.Owner->Data.Items.size());
    SIZE legend = r.GetLegendSize(dc, rect);
    r.LegendWidth = legend.cx;
    r.LegendHeight = legend.cy;
    if (r.Owner->MaxSeries < 0 && key == 1) {
        // The top is lowered by subtracting and the bottom raised by adding, since y grows upwards
        // here; the frame lies 10 units inside the rectangle.
        const RECT inset{rect.left + 10, rect.top - 10, rect.right - 10, rect.bottom + 10};
        dc->Rectangle(&inset);
    }
    if (r.Owner->MaxSeries < 0 || !hasData) {
        r.DrawLegend(dc, key);
        return false;
    }
    r.ValueCount = int(r.Points[0].size());
    r.LabelCount = int(r.Labels.size());
    // Measured again because the counts are only now those of the loaded key, and MeasureItemNames
    // picks labels or definition names by LabelCount.
    legend = r.GetLegendSize(dc, rect);
    r.LegendWidth = legend.cx;
    r.LegendHeight = legend.cy;
    return true;
}

template <class Renderer>
SIZE MeasureItemNames(Renderer &r, CFDC *dc)
{
    const GRAPH_SETTING &s = *r.Setting;
    CFont *previous = s.LegendFont ? dc->SelectFont(s.LegendFont.get()) : nullptr;
    int width = 0;
    int height = 0;
    auto measure = [&](const QString &name) {
        // Extents are taken as absolute values. The widest and the tallest name may be different
        // ones, so the result is a box that holds each of them.
        const SIZE size = dc->GetTextExtent(name);
        width = std::max(width, int(std::abs(size.cx)));
        height = std::max(height, int(std::abs(size.cy)));
    };
    if (r.LabelCount >= 1) {
        for (const QString &label : r.Labels)
            measure(label);
    } else {
        const std::vector<GRAPH_ITEM> &items = r.Owner->Data.Items;
        for (int i = 0; i < r.ItemDefinitionCount && i < int(items.size()); ++i)
            measure(items[size_t(i)].Name);
    }
    if (s.LegendFont)
        dc->SelectFont(previous);
    return {width, height};
}

template <class Renderer>
void DrawItemLegend(Renderer &r, CFDC *dc, int key, int topY, int markLeft)
{
    const GRAPH_SETTING &s = *r.Setting;
    CGraphObj &g = *r.Owner;
    const int c = g.FrameRect.right - r.LegendWidth;
    // With labels, the larger count decides, so values beyond the last label still get a row: 2
    // labels and 4 values give rows 3 and 4 the names 項目3 and 項目4.
    const int n = r.LabelCount < 1 ? r.ItemDefinitionCount : std::max(r.LabelCount, r.ValueCount);
    if (n <= 0)
        return;
    TextScope text(dc, s.LegendFont, s.LegendFontStyle, s.LegendFontColor);
    int recorded = 0;
    for (int i = 0; i < n; ++i) {
        QString name;
        if (r.LabelCount < 1)
            name = i < int(g.Data.Items.size()) ? g.Data.Items[size_t(i)].Name : QString();
        else if (i < r.LabelCount && i < int(r.Labels.size()))
            name = r.Labels[size_t(i)];
        else
            name = QStringLiteral("項目%1").arg(i + 1);
        const int h = int(std::abs(dc->GetTextExtent(name).cy));
        // Selected anew for each row, because a mark drawn by DrawItemMark ends with the pen of
        // width 1.
        r.Host().SelectPen(dc, s.MainLineWidth, s.MainLineStyle, s.MainLineColor, 1, 0);
        // Rows run downwards by text height plus 3: with topY 0 and height 20, y is -10, -33 and
        // -56.
        const int y = topY - (h + 3) * i - h / 2;
        const RECT mark{c + markLeft, y, c + 90, y - h};
        r.DrawLegendMark(dc, i, mark);
        RECT box{c + 100, y, c + r.LegendWidth, y - r.LegendHeight};
        DrawTextFitted(0, dc, name, &box, DT_VCENTER | DT_SINGLELINE, 0, 0, 0, 0);
        // Only the copy for key 1 records hit areas. Rows beyond kMaxHitAreas are still drawn but
        // not recorded.
        if (key == 1 && recorded < kMaxHitAreas)
            g.HitAreas[size_t(recorded++)] = {mark, 0};
    }
    if (key == 1)
        g.HitAreaCount = recorded;
    r.Host().SelectPen(dc, 1, 0, 0, 1, 0);
}

// The template bodies are in this source file, so other sources can link only to the
// instantiations listed here; a further renderer type needs its own lines.
template SIZE MeasureItemNames<CPieRenderer>(CPieRenderer &, CFDC *);
template SIZE MeasureItemNames<CBandRenderer>(CBandRenderer &, CFDC *);
template void DrawItemLegend<CPieRenderer>(CPieRenderer &, CFDC *, int, int, int);
template void DrawItemLegend<CBandRenderer>(CBandRenderer &, CFDC *, int, int, int);

template bool BeginItemChart<CPieRenderer>(CPieRenderer &, CFDC *, const RECT &, int);
template bool BeginItemChart<CBandRenderer>(CBandRenderer &, CFDC *, const RECT &, int);

QString PercentText(double percent)
{
    // Expects a value already in percent and keeps one decimal: 12.34 becomes 12.3％.
    return QString::asprintf("%3.1f", percent) + QStringLiteral("％");
}

QString ValueText(double value)
{
    return FormatNumberUsing(value, QStringLiteral(","));
}

TextScope::TextScope(CFDC *dc, const FontRef &font, int styleBits, COLORREF colour) : m_dc(dc)
{
    if (font) {
        CFont *use = font.get();
        LOGFONT lf;
        // The style bits are applied to a copy of the font's description, so the shared font stays
        // unchanged. If the description cannot be read or the styled font not created, the plain
        // font is used.
        if (styleBits != 0 && font->GetLogFont(&lf)) {
            ApplyFontStyleFlags(lf, styleBits);
            if (m_styled.CreateFontIndirect(&lf))
                use = &m_styled;
        }
        m_previousFont = dc->SelectFont(use);
        m_fontSelected = true;
    }
    if (colour != kColorNotSet) {
        m_previousColour = dc->SetTextColor(colour);
        m_colourSet = true;
    }
}

// Runs before the members are destroyed, so m_styled is no longer selected when its font is
// released.
TextScope::~TextScope()
{
    if (m_fontSelected)
        m_dc->SelectFont(m_previousFont);
    if (m_colourSet)
        m_dc->SetTextColor(m_previousColour);
}

} // namespace chart

// The caller keeps the brush alive while it is selected and puts the returned object back
// afterwards.
CGdiObject *SelectBarFill(CFDC *dc, int fillCode, std::int32_t colour, CBrush *brush,
                          const POINT corners[4])
{
    // Colour -1 is no fill whatever the code: a gradient from "none" to white
    // would paint a white bar the user never asked for.
    if (colour == chart::kNoColour)
        return dc->SelectStockObject(NULL_BRUSH);
    if (fillCode < 10) {
        CreateFillBrush(dc, fillCode, COLORREF(colour), brush);
        // A brush that could not be created falls back to no fill.
        if (!brush->isCreated())
            return dc->SelectStockObject(NULL_BRUSH);
        return dc->SelectBrush(brush);
    }
    // The null brush stays selected after the gradient, so an outline the caller then draws does
    // not paint over it.
    CGdiObject *previous = dc->SelectStockObject(NULL_BRUSH);
    FillShape(dc, corners, COLORREF(colour), 0xFFFFFF, kShapePolygon, fillCode, 4, 0, 0);
    return previous;
}
