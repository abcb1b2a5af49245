// Band charts: one bar of 100 % divided into a segment per item in
// proportion to its share, each labelled inside or, when it does not fit,
// below the band with a leader line.

#include "engine/chart/graphobj.h"

#include "engine/chart/chartpaint.h"
#include "engine/device/fdc.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/drawers/drawerhost.h"

#include <algorithm>
#include <cmath>

namespace {

// Absolute values, so that the fit test and the height sums work whichever sign an extent comes
// with.
SIZE textSize(CFDC *dc, const QString &text)
{
    SIZE s = dc->GetTextExtent(text);
    return {std::abs(s.cx), std::abs(s.cy)};
}

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

} // namespace

int CBandRenderer::CollectLabels(int key)
{
    return chart::CollectKeyLabels(Owner->Data.ItemLabels, key, Labels);
}

// A band shows a single series, so only the first is loaded, into Points[0], where DrawSegments()
// reads it. The key is recorded even when nothing gets loaded.
int CBandRenderer::LoadData(int key)
{
    LoadedKey = key;
    return chart::LoadFirstSeries(*Owner, key, Points[0], Labels);
}

// Names 180 wide in a rectangle of 1000 give min(182, 200) + 100 = 282; longer names stop at a
// fifth of the width.
SIZE CBandRenderer::GetLegendSize(CFDC *dc, const RECT &rect)
{
    if (!Setting->Hanrei)
        return {0, 20};
    const SIZE names = chart::MeasureItemNames(*this, dc);
    return {std::min(int(names.cx) + 2, int(rect.right - rect.left) / 5) + 100,
            std::max(int(names.cy), 20)};
}

void CBandRenderer::DrawLegendMark(CFDC *dc, int index, const RECT &rect)
{
    chart::DrawItemMark(dc, Host(), *Owner, index, rect);
}

// Starts at the top of the band, so BandRect must already hold the laid-out rectangle.
void CBandRenderer::DrawLegend(CFDC *dc, int key)
{
    if (Setting->Hanrei)
        chart::DrawItemLegend(*this, dc, key, BandRect.top, 30);
}

// For left 0, top 1000, right 1000, bottom 0 and no legend, the side margin is 100 and d is -1000,
// so the band runs from 950 down to 400. The large lower share leaves space for labels that do not
// fit inside.
RECT CBandRenderer::LayoutBandRect(const RECT &rect) const
{
    RECT r = rect;
    if (LegendWidth > 0)
        r.right -= LegendWidth + 5;
    // The margin is a tenth of the width left after the legend, but at least 50.
    const int b = std::max(int(r.right - r.left) / 10, 50);
    const int d = r.bottom - r.top;
    r.left += b;
    r.right -= b;
    const int top = r.top + d / 20;
    const int bottom = r.bottom - d * 2 / 5;
    r.top = top;
    r.bottom = bottom;
    return r;
}

void CBandRenderer::DrawFrame(CFDC *dc, const RECT &r)
{
    Host().SelectPen(dc, Setting->FrameLineWidth, Setting->FrameLineStyle,
                     Setting->FrameLineColor, 1, 0);
    // Polyline does not close a shape, so the first corner is repeated.
    const POINT outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                              {r.left, r.bottom}, {r.left, r.top}};
    dc->Polyline(outline, 5);
    Host().SelectPen(dc, 1, 0, 0, 1, 0);
}

// Moves the text lines from the segment's centre to the foot of the frame, changing lineRects in
// place. Odd counters are raised by the height of the text block, so neighbouring outside labels
// alternate between two levels.
void CBandRenderer::PlaceOutsideLabel(CFDC *dc, const RECT &segment, const QString texts[3],
                                      RECT lineRects[3], int counter)
{
    const int ax = (segment.left + segment.right) / 2;
    const int ay = (segment.top + segment.bottom) / 2;
    const int filled = int(!texts[0].isEmpty()) + int(!texts[1].isEmpty())
                       + int(!texts[2].isEmpty());
    // Normally negative, thus downward. With the frame bottom at 0 and one line whose bottom is
    // 675, dy is 5 - 675 = -670 and the text ends 5 above the frame bottom. If that line is 40
    // high, an odd counter makes it -630.
    int dy = (filled >= 2 ? 100 : 5) + (Owner->FrameRect.bottom - lineRects[0].bottom);
    if (counter % 2 == 1) {
        dy += !texts[2].isEmpty() ? lineRects[0].top - lineRects[2].bottom
                                  : lineRects[0].top - lineRects[1].bottom;
    }
    const POINT leader[2] = {{ax, ay}, {ax, ay + dy + int(textSize(dc, QStringLiteral("J0")).cx) + 3}};
    dc->Polyline(leader, 2);
    for (int i = 0; i < 3; ++i) {
        lineRects[i].top += dy;
        lineRects[i].bottom += dy;
        if (!texts[i].isEmpty()) {
            RECT r = lineRects[i];
            dc->DrawText(texts[i], &r, kCentredLine);
        }
    }
}

// Builds up to three lines from StrapType and draws them inside when they fit, otherwise outside.
// The total must not be 0, which DrawSegments() checks before calling.
void CBandRenderer::DrawSegmentLabel(CFDC *dc, int left, int top, int right, int bottom,
                                     int item, double value, double total)
{
    chart::TextScope text(dc, Setting->XScaleFont, Setting->XFontStyle, Setting->XFontColor);
    QString name;
    // Key labels win over item definitions; an item with neither gets a numbered name counted from
    // 1.
    if (Labels.empty())
        name = item < int(Owner->Data.Items.size()) ? Owner->Data.Items[size_t(item)].Name
                                                    : QStringLiteral("項目%1").arg(item + 1);
    else if (item < int(Labels.size()))
        name = Labels[size_t(item)];
    else
        name = QStringLiteral("項目%1").arg(item + 1);
    const QString percent = chart::PercentText(value * 100 / total);
    const QString valueText = chart::ValueText(value);
    QString texts[3];
    switch (Setting->StrapType) {
    case 0: texts[0] = name; break;
    case 1: texts[0] = valueText; break;
    case 2: texts[0] = percent; break;
    case 3: texts[0] = name; texts[1] = valueText; break;
    case 4: texts[0] = name; texts[1] = percent; break;
    case 5: texts[0] = valueText; texts[1] = percent; break;
    case 6: texts[0] = name; texts[1] = valueText; texts[2] = percent; break;
    default: return;
    }
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    SIZE sizes[3];
    int widest = 0;
    int totalHeight = 0;
    for (int i = 0; i < 3; ++i) {
        sizes[i] = texts[i].isEmpty() ? SIZE{0, 0} : textSize(dc, texts[i]);
        widest = std::max(widest, int(sizes[i].cx));
        totalHeight += sizes[i].cy;
    }
    RECT lines[3];
    lines[0] = {cx - sizes[0].cx / 2, cy + sizes[0].cy, cx + sizes[0].cx / 2, cy};
    lines[1] = {cx - sizes[1].cx / 2, cy, cx + sizes[1].cx / 2, cy - sizes[1].cy};
    lines[2] = {cx - sizes[2].cx / 2, cy - sizes[0].cy, cx + sizes[2].cx / 2,
                cy - sizes[0].cy - sizes[2].cy};
    // Both tests are strict: a text exactly as wide as its segment already goes outside.
    if (widest < right - left && totalHeight < top - bottom) {
        const COLORREF bk = dc->SetBkColor(0xFFFFFF);
        const int mode = dc->SetBkMode(OPAQUE);
        for (int i = 0; i < 3; ++i) {
            if (!texts[i].isEmpty()) {
                RECT r = lines[i];
                dc->DrawText(texts[i], &r, kCentredLine);
            }
        }
        dc->SetBkMode(mode);
        dc->SetBkColor(bk);
        // An inside label breaks the run, so the next outside label starts again at the raised
        // level.
        OutsideLabelCount = 0;
        return;
    }
    ++OutsideLabelCount;
    PlaceOutsideLabel(dc, RECT{left, top, right, bottom}, texts, lines, OutsideLabelCount);
}

void CBandRenderer::DrawSegments(CFDC *dc, int)
{
    OutsideLabelCount = 0;
    const std::vector<LINE_DATA> &values = Points[0];
    // Without labels both the item definitions and the values limit the count; with labels the
    // larger count is taken and then cut to the values really present.
    int n = LabelCount < 1 ? std::min(ItemDefinitionCount, ValueCount)
                           : std::max(LabelCount, ValueCount);
    // Labels beyond the last value have nothing to draw: the band ends there.
    n = std::min(n, int(values.size()));
    if (n <= 0)
        return;
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += values[size_t(i)].Value;
    // Stops before the division: a zero total has no shares, and an infinite or NaN one would give
    // meaningless edges.
    if (total == 0 || !std::isfinite(total))
        return;
    const double scale = double(BandRect.right - BandRect.left) / total;
    double sum = 0;
    int x = BandRect.left;
    for (int i = 0; i < n; ++i) {
        sum += values[size_t(i)].Value;
        // Each edge comes from the running sum, so truncation does not add up. Values 1, 1 and 6
        // over a width of 100 give edges at 12, 25 and 100; cutting each width separately would
        // end at 99.
        const int next = BandRect.left + int(sum * scale);
        Host().SelectPen(dc, Setting->MainLineWidth, Setting->MainLineStyle,
                         Setting->MainLineColor, 1, 0);
        int code = 0;
        std::int32_t colour = 0;
        chart::ItemFill(*Owner, i, &code, &colour);
        const RECT segment{x, BandRect.top, next, BandRect.bottom};
        chart::FillCodedRect(dc, segment, code, colour);
        DrawSegmentLabel(dc, x, BandRect.top, next, BandRect.bottom, i, values[size_t(i)].Value,
                         total);
        x = next;
    }
    Host().SelectPen(dc, 1, 0, 0, 1, 0);
}

// The band is laid out only once BeginItemChart() has agreed to go on. The frame comes last so
// that it covers the segments' outer outlines.
void CBandRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    BandRect = rect;
    if (!chart::BeginItemChart(*this, dc, rect, key))
        return;
    BandRect = LayoutBandRect(rect);
    // A band under 5 units high or wide is dropped whole, legend included.
    if (BandRect.top - BandRect.bottom < 5 || BandRect.right - BandRect.left < 5)
        return;
    DrawLegend(dc, key);
    DrawSegments(dc, key);
    DrawFrame(dc, BandRect);
}
