// Pie and doughnut charts: the values of series 0 as slices clockwise from 12
// o'clock, flat or as a tilted disc with side walls, with a legend of the
// items and a label per slice.

#include "engine/chart/graphobj.h"

#include "engine/chart/chartpaint.h"
#include "engine/chart/chartsteps.h"
#include "engine/device/fdc.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Extents are taken without their sign, so callers can compare and halve them whichever way the
// mapping runs.
SIZE textSize(CFDC *dc, const QString &text)
{
    SIZE s = dc->GetTextExtent(text);
    s.cx = std::abs(s.cx);
    s.cy = std::abs(s.cy);
    return s;
}

// Regions are built in device units, while the chart works in logical units with y growing
// upwards. The flip swaps top and bottom, so the corners are sorted before they are returned.
RECT deviceRect(CFDC *dc, RECT r)
{
    dc->LPtoDPRect(&r);
    if (dc->IsPreview())
        PreviewRectToScreen(dc, &r);
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

} // namespace


int CPieRenderer::CollectLabels(int key)
{
    return chart::CollectKeyLabels(Owner->Data.ItemLabels, key, Labels);
}

int CPieRenderer::LoadData(int key)
{
    // The key is noted before loading, so it stands even when the series yields nothing.
    LoadedKey = key;
    return chart::LoadFirstSeries(*Owner, key, Points[0], Labels);
}

SIZE CPieRenderer::GetLegendSize(CFDC *dc, const RECT &rect)
{
    // A width of 0 makes GetSquare leave the full width to the disc.
    if (!Setting->Hanrei)
        return {0, 20};
    // The names' room is capped at a fifth of the chart, as for the other
    // kinds' legends; the 100 units of the marks come on top. Capping the
    // marks' room too left the longer names less than their width, and
    // each was shrunk on its own: one legend in two sizes.
    const SIZE names = chart::MeasureItemNames(*this, dc);
    // In a chart 2000 wide, names 250 wide give min(252, 400) + 100 = 352, while names 600 wide
    // are held to 400 + 100 = 500.
    return {std::min(int(names.cx) + 2, int(rect.right - rect.left) / 5) + 100,
            std::max(int(names.cy), 20)};
}

RECT CPieRenderer::GetSquare(CFDC *, const RECT &rect)
{
    int right = rect.right;
    if (LegendWidth > 0)
        right = rect.right - LegendWidth;
    // Example: a rectangle 2000 by 1000 with a legend of 350 has right = 1650, so the radius is
    // min(840, 1350) / 2 = 420 and the centre (825, 500). A rectangle smaller than the margins
    // gives a negative radius and an inverted square, which Draw rejects by its size test.
    Radius = std::min(int(rect.top - rect.bottom) - 160, right - int(rect.left) - 300) / 2;
    const int cx = (int(rect.left) + right) / 2;
    const int cy = (int(rect.top) + int(rect.bottom)) / 2;
    return RECT{cx - Radius, cy + Radius, cx + Radius, cy - Radius};
}

void CPieRenderer::DrawLegendMark(CFDC *dc, int index, const RECT &rect)
{
    chart::DrawItemMark(dc, Host(), *Owner, index, rect);
}

void CPieRenderer::DrawLegend(CFDC *dc, int key)
{
    // The height passed lies midway between the frame's top and the square's top, so PlotRect must
    // already hold the result of GetSquare.
    if (Setting->Hanrei)
        chart::DrawItemLegend(*this, dc, key, (Owner->FrameRect.top + PlotRect.top) / 2, 20);
}

// Sets PointX and PointY from the angle, measured clockwise from 12 o'clock, hence sine for x and
// cosine for y. Rim points use the full radius, label points 0.7 of it: radius 400 at 90 degrees
// puts a label 280 to the right of the centre.
void CPieRenderer::AnglePoint(SlicePoint &p, int forLabel)
{
    const double a = p.Angle * kDegree;
    const double dx = p.SliceRadius * std::sin(a);
    double dy = p.SliceRadius * std::cos(a);
    // Seen at a tilt the circle becomes an ellipse, so just the vertical part shrinks; a tilt of
    // 30 halves it.
    if (p.Is3D)
        dy *= std::sin(p.Tilt * kDegree);
    const double factor = forLabel ? 0.7 : 1.0;
    p.PointX = p.OriginX + int((dx + 0.5) * factor);
    p.PointY = p.OriginY + int((dy + 0.5) * factor);
}

int CPieRenderer::SliceCount(bool is3D) const
{
    // Item labels decide the number of slices when there are some, else the item definitions. With
    // 4 labels and 6 values, a flat chart draws 4 slices at CsvAddType 0 and 6 at CsvAddType 1; a
    // 3D chart draws 4 in both cases.
    int n = LabelCount >= 1 ? LabelCount : ItemDefinitionCount;
    if (is3D || Setting->CsvAddType < 1)
        n = std::min(n, ValueCount);
    else
        n = ValueCount;
    // The callers index Points[0] with numbers below this result, so it may not exceed the points
    // loaded.
    return std::max(0, std::min(n, int(Points[0].size())));
}

bool CPieRenderer::SliceLayout(bool is3D, int *n, double *total, int *r) const
{
    *n = SliceCount(is3D);
    *total = 0;
    for (int i = 0; i < *n; ++i)
        *total += Points[0][size_t(i)].Value;
    // The callers divide by the total, so they must stop on false. The radius has not been set at
    // this point.
    if (*n == 0 || *total == 0 || !std::isfinite(*total))
        return false;
    int small = 0;
    for (int i = 0; i < *n; ++i)
        small += Points[0][size_t(i)].Value / *total < 0.05;
    // The division by 1.08 leaves a margin around the disc: in a square of radius 400 the result
    // is 370.
    const int hh = (PlotRect.top - PlotRect.bottom) / 2;
    const int hw = (PlotRect.right - PlotRect.left) / 2;
    *r = std::min({hw, hh, int(hh / 1.08)});
    // Room for labels of several lines beside small slices.
    if (small > 0) {
        // Labels of two parts shrink a radius of 370 to 344, labels of three parts to 318.
        if (Setting->StrapType >= 3 && Setting->StrapType <= 5)
            *r = *r * 93 / 100;
        else if (Setting->StrapType == 6)
            *r = *r * 86 / 100;
    }
    return true;
}

// Spreads the labels of neighbouring small slices over different distances from the centre. The
// result is a shift from the label point already in the slice, and leaderDrawn tells DrawLabels
// whether a line now joins the label to the rim.
POINT CPieRenderer::OutsideLabelOffset(CFDC *dc, const SlicePoint &point, int extraLines,
                                       int counter, int *leaderDrawn)
{
    *leaderDrawn = 0;
    // The counter starts at 1 and repeats after 6: counts 1, 2, 4 and 5 go outside the rim, 3 goes
    // to 0.6 of the radius, and 6 stays at the usual 0.7.
    if (counter % 6 == 0)
        return {0, 0};
    const int k = counter % 3;
    // Extra text lines push the label further out just in the angle ranges that use the factor
    // 1.2; elsewhere the addition is dropped.
    int add = 35 * extraLines;
    const double a = point.Angle;
    double factor;
    if (k == 1) {
        if (a < 45 || (a >= 180 && a < 225)) {
            factor = 1.2;
        } else {
            factor = 1.15;
            add = 0;
        }
    } else if (k == 2) {
        if ((a >= 135 && a < 180) || a >= 315) {
            factor = 1.2;
        } else {
            factor = 1.15;
            add = 0;
        }
    } else {
        factor = 0.6;
        add = 0;
    }
    // With a radius of 400 and one line of text, 1.15 becomes 1.0925 and the label centre lies 437
    // out; 1.2 becomes 1.14, which gives 456.
    if (k != 0 && point.SliceRadius > 20)
        factor *= 0.95;
    const double R = point.SliceRadius + add;
    const double tilt = point.Is3D ? std::sin(point.Tilt * kDegree) : 1.0;
    const int nx = point.OriginX + int(factor * R * std::sin(a * kDegree));
    const int ny = point.OriginY + int(factor * R * std::cos(a * kDegree) * tilt);
    // The leader uses the pen DrawLabels has selected, and it is drawn before the text box that
    // covers its outer end.
    if (k != 0 && Setting->StrapType <= 6) {
        dc->MoveTo(nx, ny);
        dc->LineTo(point.OriginX + int(std::sin(a * kDegree) * point.SliceRadius),
                   point.OriginY + int(std::cos(a * kDegree) * point.SliceRadius * tilt));
        *leaderDrawn = 1;
    }
    // The caller's box is centred on PointX and PointY, so the new centre is returned relative to
    // them.
    return {nx - point.PointX, ny - point.PointY};
}

// Walks the slices again with the same running angle as the drawing loops and centres each label
// on the middle angle of its slice. The centre, radius and tilt must be those the disc was drawn
// with, or labels and leaders miss their slices.
void CPieRenderer::DrawLabels(CFDC *dc, int n, double total, int cx, int cy, int r, double tilt,
                              int is3D)
{
    const COLORREF previousBk = dc->SetBkColor(0xFFFFFF);
    const int previousMode = dc->SetBkMode(OPAQUE);
    Host().SelectPen(dc, Setting->SubLineWidth, Setting->SubLineStyle, Setting->SubLineColor, 1,
                     0);
    const RECT &frame = Owner->FrameRect;
    double angle = 0;
    // Counts small slices in a row; a large one sets it back to 0. Slices without a label are
    // skipped before this is touched, so they neither advance nor end the run.
    int stagger = 0;
    for (int e = 0; e < n; ++e) {
        const double value = Points[0][size_t(e)].Value;
        const double share = value / total;
        const double end = angle + share * 360;
        SlicePoint p;
        p.OriginX = cx;
        p.OriginY = cy;
        p.SliceRadius = r;
        p.Tilt = tilt;
        p.Is3D = is3D;
        p.Angle = (angle + end) / 2;
        AnglePoint(p, 1);
        // The angle moves on before the skip below, so a slice without a label still takes up its
        // share of the circle.
        angle = end;
        QString name;
        if (LabelCount >= 1)
            name = e < int(Labels.size()) ? Labels[size_t(e)] : QString();
        else if (e < int(Owner->Data.Items.size()))
            name = Owner->Data.Items[size_t(e)].Name;
        // Just an index past the end of the list in use gets the numbered name, so index 4 becomes
        // 項目5. An empty name within the list stays empty.
        const bool beyond = LabelCount >= 1 ? e >= int(Labels.size())
                                            : e >= int(Owner->Data.Items.size());
        if (beyond)
            name = QStringLiteral("項目%1").arg(e + 1);
        const QString valueText = chart::ValueText(value);
        const QString percent = chart::PercentText(share * 100);
        QStringList parts;
        // Values outside 0 to 6 leave the parts empty, and the chart then has no slice labels.
        switch (Setting->StrapType) {
        case 0: parts << name; break;
        case 1: parts << valueText; break;
        case 2: parts << percent; break;
        case 3: parts << name << valueText; break;
        case 4: parts << name << percent; break;
        case 5: parts << valueText << percent; break;
        case 6: parts << name << valueText << percent; break;
        default: break;
        }
        if (parts.isEmpty() || value == 0)
            continue;
        int W = 0;
        int h = 0;
        for (const QString &part : parts) {
            const SIZE s = textSize(dc, part);
            W = std::max(W, int(s.cx));
            h = std::max(h, int(s.cy));
        }
        const int lines = int(parts.size());
        RECT box{p.PointX - W / 2 - 2, p.PointY + h * lines / 2 + 1, p.PointX + W / 2 + 2,
                 p.PointY - h * lines / 2 - 2};
        // Near the top and from 90 to 225 degrees a slice needs more than 5% to keep its label
        // inside, elsewhere more than 3%. A slice of 4% ending at 60 degrees keeps it; one ending
        // at 120 degrees goes through the stagger.
        const bool wideAngle = end < 45 || end > 315 || (end > 90 && end < 225);
        const double threshold = wideAngle ? 0.05 : 0.03;
        int leader = 0;
        if (share > threshold) {
            stagger = 0;
        } else {
            ++stagger;
            const POINT d = OutsideLabelOffset(dc, p, lines - 1, stagger, &leader);
            box = RECT{box.left + d.x, box.top + d.y, box.right + d.x, box.bottom + d.y};
        }
        // A label with a leader moves sideways away from the disc by 3/10 of its width. On the
        // right the move stops near the legend and is not allowed to turn back: a box 200 wide
        // wants 60, but with its right edge at 980 and the limit at 1020 it gets 40.
        if (leader) {
            const int width = box.right - box.left;
            if (p.Angle > 30 && p.Angle < 150) {
                int shift = width * 3 / 10;
                shift = std::min(shift, int(frame.right - LegendWidth + 20 - box.right));
                shift = std::max(shift, 0);
                box.left += shift;
                box.right += shift;
            } else if (p.Angle > 210 && p.Angle < 330) {
                box.left -= width * 3 / 10;
                box.right -= width * 3 / 10;
            }
        }
        // The move to the left has no limit of its own, so a box that crosses the frame is pushed
        // back here.
        if (box.left < frame.left) {
            const int shift = frame.left - box.left;
            box.left += shift;
            box.right += shift;
        }
        // The parts are lines of their own, broken by a LF alone: a CR before
        // it would stay at the end of each line as a character of its own.
        QString text = parts.join(u'\n');
        DrawTextBox(dc, text, &box, DT_CENTER, 0, 0, 0, 0, 0);
    }
    Host().SelectPen(dc, 1, 0, 0, 1, 0);
    dc->SetBkMode(previousMode);
    dc->SetBkColor(previousBk);
}

void CPieRenderer::DrawSlices(CFDC *dc, const RECT &rect)
{
    // The 3D form has no doughnut variant: this test comes before the graph type is looked at.
    if (Setting->Disp3DType != 0) {
        Draw3DSlices(dc, rect);
        return;
    }
    int n = 0;
    double total = 0;
    int r = 0;
    if (!SliceLayout(false, &n, &total, &r))
        return;
    const int cx = (PlotRect.left + PlotRect.right) / 2;
    const int cy = (PlotRect.top + PlotRect.bottom) / 2;
    const RECT pie{cx - r, cy + r, cx + r, cy - r};
    const bool doughnut = Setting->GraphType == chart::kDoughnut;
    // A radius of 370 leaves a hole of radius 155.
    const int hole = int(r * 0.42);
    const RECT holeRect{cx - hole, cy + hole, cx + hole, cy - hole};
    CRgn plotRegion;
    CRgn holeRegion;
    CRgn clip;
    // The hole lies inside the plot rectangle, so the XOR of the two regions is the rectangle
    // without the hole, and full pies drawn under this clip come out as ring pieces.
    if (doughnut) {
        const RECT p = deviceRect(dc, PlotRect);
        const RECT h = deviceRect(dc, holeRect);
        plotRegion.CreateRectRgn(p.left, p.top, p.right, p.bottom);
        holeRegion.CreateEllipticRgn(h.left, h.top, h.right, h.bottom);
        // CombineRgn needs a destination region that already exists, hence the empty one.
        clip.CreateRectRgn(0, 0, 0, 0);
        clip.CombineRgn(&plotRegion, &holeRegion, RGN_XOR);
        dc->SelectClipRgn(&clip);
    }
    chart::TextScope text(dc, Setting->XScaleFont, Setting->XFontStyle, Setting->XFontColor);
    Host().SelectPen(dc, Setting->MainLineWidth, Setting->MainLineStyle, Setting->MainLineColor,
                     1, 0);
    // The first slice starts at 12 o'clock. After that, the end point of one slice is kept in p as
    // the start of the next, including for slices too small to be drawn.
    SlicePoint p;
    p.OriginX = cx;
    p.OriginY = cy;
    p.SliceRadius = r;
    p.PointX = cx;
    p.PointY = cy + r;
    double angle = 0;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        std::int32_t colour = 0;
        chart::ItemFill(*Owner, i, &code, &colour);
        CBrush brush;
        // With no colour, or with a code above 9, the brush stays uncreated.
        if (colour != chart::kNoColour && code <= 9)
            CreateFillBrush(dc, code, COLORREF(colour), &brush);
        BrushScope scope(dc, &brush);
        const double share = Points[0][size_t(i)].Value / total;
        const int previousX = p.PointX;
        const int previousY = p.PointY;
        angle += share * 360;
        p.Angle = angle;
        AnglePoint(p, 0);
        // A slice of more than half the disc whose end rounds onto its start
        // is still drawn (the device then draws the whole ellipse).
        const bool moved = p.PointX != previousX || p.PointY != previousY || share > 0.5;
        // A pie whose two points coincide is drawn as the whole ellipse, so a tiny slice that has
        // not moved a unit must be left out or it would cover the others. The end point is passed
        // first because a GDI pie runs counter-clockwise from its first radial to its second.
        if ((moved || angle == 360) && share >= 0.001)
            dc->Pie(&pie, p.PointX, p.PointY, previousX, previousY);
    }
    if (doughnut) {
        // The clip shuts out the hole and would cut the inner outline and the labels there, so it
        // goes before they are drawn.
        dc->SelectClipRgn(nullptr);
        Host().SelectPen(dc, Setting->FrameLineWidth, Setting->FrameLineStyle,
                         Setting->FrameLineColor, 1, 0);
        CBrush none;
        BrushScope scope(dc, &none);
        dc->Ellipse(&pie);
        dc->Ellipse(&holeRect);
    }
    DrawLabels(dc, n, total, cx, cy, r, 0, 0);
}

// Builds the area where the side wall shows: the lower ellipse joined with the band between the
// two centres, less the top face. The result is in device units, and clip must arrive without a
// region, as it is created here.
void CPieRenderer::MakeSideWallClip(CFDC *dc, const RECT &topRect, const RECT &bottomRect,
                                    CRgn &clip)
{
    const int topCentre = (topRect.top + topRect.bottom) / 2;
    const int bottomCentre = (bottomRect.top + bottomRect.bottom) / 2;
    const RECT b = deviceRect(dc, RECT{bottomRect.left - 1, bottomRect.top + 1,
                                       bottomRect.right + 1, bottomRect.bottom - 1});
    const RECT band = deviceRect(dc, RECT{topRect.left, topCentre, topRect.right, bottomCentre});
    const RECT t = deviceRect(dc, topRect);
    CRgn bottomRegion, bandRegion, topRegion;
    bottomRegion.CreateEllipticRgn(b.left, b.top, b.right + 1, b.bottom + 1);
    bandRegion.CreateRectRgn(band.left, band.top, band.right, band.bottom);
    // The top face is taken out one pixel higher than it lies, so the wall reaches a pixel under
    // its front edge and leaves no gap there.
    topRegion.CreateEllipticRgn(t.left, t.top - 1, t.right, t.bottom - 1);
    CRgn joined;
    joined.CreateRectRgn(0, 0, 0, 0);
    joined.CombineRgn(&bottomRegion, &bandRegion, RGN_OR);
    clip.CreateRectRgn(0, 0, 0, 0);
    clip.CombineRgn(&joined, &topRegion, RGN_DIFF);
}

void CPieRenderer::DrawSideWall(CFDC *dc, int code, std::int32_t colour, const RECT &topRect,
                                const RECT &bottomRect, POINT start, POINT end, int s, int e,
                                CRgn &clip)
{
    // Angles run clockwise from the top, so the front of the disc is 90 to 270. A wall shows when
    // the slice starts or ends there, when it is the full circle, or when it spans the whole
    // front, as from 45 to 300.
    const bool visible = (s > 89 && s < 271) || (e > 89 && e < 271) || (e == 360 && s == 0)
                         || (s <= 90 && e > 269);
    if (!visible)
        return;
    const int topCentre = (topRect.top + topRect.bottom) / 2;
    dc->SelectClipRgn(&clip);
    // The wall is a plain rectangle that the clip cuts to the curve. Clockwise across the front
    // means right to left, so the end gives the left side and the start the right. From 120 to 300
    // degrees the left side is the rim and the right side start.x.
    RECT wall{e < 271 ? end.x : bottomRect.left, topCentre, s > 89 ? start.x : bottomRect.right,
              bottomRect.bottom};
    wall = GrowRectToDevicePixel(dc, &wall);
    wall.bottom += 2;
    // Hatched fills are shaded over white first, and the hatch in the item's colour is laid on top
    // below.
    const COLORREF baseColour = (code >= 1 && code <= 9) || colour == chart::kNoColour
                                    ? 0xFFFFFF : COLORREF(colour);
    const COLORREF c1 = DarkenByAngle(baseColour, s);
    const COLORREF c2 = DarkenByAngle(baseColour, e);
    const POINT corners[2] = {{wall.left, wall.top}, {wall.right, wall.bottom}};
    FillShape(dc, corners, c1, c2, kShapeRectangle, 10, 2, 0, 0);
    // Selected again so that the hatch and the edge lines stay within the wall whatever clip
    // FillShape leaves behind.
    dc->SelectClipRgn(&clip);
    if (code >= 1 && code <= 9 && colour != chart::kNoColour) {
        CBrush hatch;
        CreateFillBrush(dc, code, COLORREF(colour), &hatch);
        Host().SelectPen(dc, 0, 0, 0, 1, 0);
        BrushScope scope(dc, &hatch);
        DrawRectOutline(dc, wall.left, topCentre, wall.right, bottomRect.bottom);
    }
    Host().SelectPen(dc, Setting->SubLineWidth, Setting->SubLineStyle, Setting->SubLineColor, 1,
                     0);
    if (Setting->SubLineWidth > 0) {
        // A start before 90 degrees has its edge at the back, so there is no line to draw on the
        // right.
        if (s > 89) {
            dc->MoveTo(wall.right, topCentre);
            dc->LineTo(wall.right, bottomRect.bottom);
        }
        if (e == 270) {
            dc->MoveTo(wall.left, topCentre);
            dc->LineTo(wall.left, bottomRect.bottom);
        }
    }
    // The caller draws the top face next, which lies outside this clip.
    dc->SelectClipRgn(nullptr);
}

void CPieRenderer::Draw3DSlices(CFDC *dc, const RECT &rect)
{
    int n = 0;
    double total = 0;
    int r = 0;
    if (!SliceLayout(true, &n, &total, &r))
        return;
    const int cx = (PlotRect.left + PlotRect.right) / 2;
    const int cy = (PlotRect.top + PlotRect.bottom) / 2;
    // RotateY 0 gives 90, a view from straight above: the ellipse is a full circle and the wall
    // has no depth.
    const double t = 90 - Setting->RotateY;
    // Example: Height3D 20, width 2000 and RotateY 60 give a thickness of 120, a depth of 51 and
    // an offset of 22. The top face then lies 22 above the centre and the bottom face 22 below,
    // and a radius of 370 is flattened to a half height of 185.
    const int thick = int(Setting->Height3D * double(rect.right - rect.left) / 100 / 3.33);
    const int depth = int(thick * std::cos(t * kDegree) * 0.5);
    const int offset = int(std::cos(t * kDegree) * 0.5 * depth);
    const int cyT = cy + offset;
    const int cyB = cy - offset;
    const int b = int(r * std::sin(t * kDegree) + 0.5);
    const RECT top{cx - r, cyT + b, cx + r, cyT - b};
    const RECT bottom{cx - r, cyB + b, cx + r, cyB - b};
    chart::TextScope text(dc, Setting->XScaleFont, Setting->XFontStyle, Setting->XFontColor);
    SlicePoint p;
    p.OriginX = cx;
    p.OriginY = cyT;
    p.SliceRadius = r;
    p.Tilt = t;
    p.Is3D = Setting->Disp3DType;
    p.PointX = cx;
    p.PointY = cyT + r;
    // Moves the starting point from the circle onto the flattened ellipse, where the other slice
    // ends lie.
    AnglePoint(p, 0);
    // Every wall has the same clip; a region of two ellipses is costly at
    // printer resolution, so it is made once per chart.
    CRgn wallClip;
    MakeSideWallClip(dc, top, bottom, wallClip);
    double angle = 0;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        std::int32_t colour = 0;
        chart::ItemFill(*Owner, i, &code, &colour);
        const double share = Points[0][size_t(i)].Value / total;
        const POINT previous{p.PointX, p.PointY};
        const double start = angle;
        angle += share * 360;
        p.Angle = angle;
        AnglePoint(p, 0);
        const bool moved = p.PointX != previous.x || p.PointY != previous.y || share > 0.5;
        if ((moved || angle == 360) && share >= 0.001) {
            Host().SelectPen(dc, Setting->MainLineWidth, Setting->MainLineStyle,
                             Setting->MainLineColor, 1, 0);
            // The wall comes before the top face of the same slice, so the face's outline is drawn
            // over the wall's upper edge.
            DrawSideWall(dc, code, colour, top, bottom, previous, {p.PointX, p.PointY},
                         int(start), int(angle), wallClip);
            // DrawSideWall may leave the sub line pen selected, so the main pen is set again for
            // the top face.
            Host().SelectPen(dc, Setting->MainLineWidth, Setting->MainLineStyle,
                             Setting->MainLineColor, 1, 0);
            CBrush brush;
            if (colour != chart::kNoColour && code <= 9)
                CreateFillBrush(dc, code, COLORREF(colour), &brush);
            BrushScope scope(dc, &brush);
            dc->Pie(&top, p.PointX, p.PointY, previous.x, previous.y);
        }
    }
    // Runs counter-clockwise from the left end to the right one, which is the front half of the
    // lower edge.
    dc->Arc(&bottom, cx - r, cyB, cx + r, cyB);
    DrawLabels(dc, n, total, cx, cyT, r, t, Setting->Disp3DType);
}

void CPieRenderer::Draw(CFDC *dc, const RECT &rect, int key)
{
    PlotRect = rect;
    if (!chart::BeginItemChart(*this, dc, rect, key))
        return;
    // GetSquare reads LegendWidth and sets Radius, so the legend's size has to be known by now.
    // The checks that follow also drop the legend when the disc has no room.
    PlotRect = GetSquare(dc, rect);
    if (PlotRect.top - PlotRect.bottom < 5 || PlotRect.right - PlotRect.left < 5)
        return;
    DrawLegend(dc, key);
    // The full rectangle is passed on, not the square, because the 3D thickness is a share of the
    // chart's whole width.
    DrawSlices(dc, rect);
}
