// The shape drawer (lines, rectangles, rounded rectangles, ellipses) and the
// free-line drawer: both run the object drawing frame and take the same four
// condition overrides (fill, line colour, line kind, line width).
#include "engine/drawers/drawframe.h"
#include "engine/drawers/objectdrawers.h"

#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/printobjs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// A real colour has a zero high byte, so this value cannot be mistaken for one, not even for
// white.
constexpr COLORREF kNotSet = 0xFFFFFFFFu;

// The values a condition may replace for one copy.
struct CopyStyle {
    COLORREF fill = kNotSet;
    COLORREF line = kNotSet;
    int kind = 0;
    int width = 0;

    // Runs the display condition of a copy (shape rules: no tag, band -1, an
    // error leaves the copy as it is); false when a plain condition skips it.
    bool runCondition(const QString &condition, int macroRow, bool plainActive,
                      DrawerHost &host)
    {
        if (condition.isEmpty())
            return true;
        ConditionOverrides overrides;
        const ConditionOutcome outcome =
            RunDisplayCondition(condition, ShapeConditionPrefixes(), QString(), -1, macroRow,
                                plainActive, host, &overrides);
        // Only a plain condition that gave 0 drops the copy. After an error the style stays as the
        // object has it and the copy is still drawn.
        if (outcome == ConditionOutcome::Skip)
            return false;
        if (outcome == ConditionOutcome::Draw)
            apply(overrides);
        return true;
    }

    void apply(const ConditionOverrides &o)
    {
        // Each value is taken over only when its flag is set; the others hold the zero defaults of
        // the overrides, and copying them unasked would turn the copy black or its line width to
        // 0.
        if (o.flags & CMacroInterp::PastColorSet)
            fill = o.pastColor;
        if (o.flags & CMacroInterp::LineColorSet)
            line = o.lineColor;
        if (o.flags & CMacroInterp::LineStyleSet)
            kind = o.lineStyle;
        if (o.flags & CMacroInterp::LineWidthSet)
            width = o.lineWidth;
    }
};

// The brush of a fill code below 10 in the copy's fill colour, selected for
// the scope; the null brush without a fill colour, for a gradient, or when the
// brush cannot be made (the shape is then only outlined).
class FillBrushScope
{
public:
    FillBrushScope(CFDC *dc, int pattern, COLORREF fill)
    {
        // Without a brush made here m_brush stays empty, and BrushScope then selects the null
        // brush.
        if (fill != kNotSet && pattern < 10)
            CreateFillBrush(dc, pattern, fill, &m_brush);
        // The scope is built only now because the brush has to be ready when it is selected; the
        // optional allows that delay.
        m_scope.emplace(dc, &m_brush);
    }

private:
    // The order of these two members matters: they are destroyed in reverse, so the scope selects
    // the previous brush back before m_brush goes away. Swapped, a destroyed brush would still be
    // selected.
    CBrush m_brush;
    std::optional<BrushScope> m_scope;
};

FrameObject frameOf(const LINE_PRNT_DATA &d, int band)
{
    // The values are matched by position, so they must follow the field order of FrameObject.
    return FrameObject{d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint, band};
}

// The macro row of a shape's display condition.
int shapeMacroRow(const FrameObject &object, const PrintInfo &info, const FrameCopies &copies,
                  int k)
{
    // Only band 2 and the bands from 500 up follow the data; an object in another band is
    // evaluated on row 1.
    if (object.band != 2 && object.band < 500)
        return 1;
    if (info.nLayout == 0 || info.nLayout == 4)
        return info.nDataRow == 0 ? 1 : info.nDataRow;
    // A listed row of 0 or less is no usable macro row, so the running number takes its place:
    // with firstRow 1 and a 0 in the list at k = 1, the condition runs on row 2.
    const int row = copies.rowOf(k);
    return row > 0 ? row : copies.firstRow + k;
}

void drawArrowHeads(CFDC *dc, const RECT &r, int arrow, int lineWidth)
{
    // The start is the left/top corner and the end the right/bottom one, in the same order as the
    // line itself is drawn. Arrow 1 puts a head on the start, 2 on the end and 3 on both; a line
    // without length gets none.
    const POINT start{r.left, r.top}, end{r.right, r.bottom};
    auto head = [&](POINT tip, POINT tail) {
        POINT barbs[2];
        if (!ArrowBarbs(tip, tail, lineWidth, barbs))
            return;
        for (const POINT &barb : barbs) {
            dc->MoveToPt(tip);
            dc->LineToPt(barb);
        }
    };
    if (arrow == 1 || arrow == 3)
        head(start, end);
    if (arrow == 2 || arrow == 3)
        head(end, start);
}

void fillGradient(CFDC *dc, const LINE_PRNT_DATA &d, const RECT &g, int shape, int cornerMask)
{
    // The gradient is given by two opposite corners, with both colours taken from the object. A
    // corner size is passed for the rounded rectangle only, and cornerMask chooses which corners
    // it rounds.
    const POINT corners[2] = {{g.left, g.top}, {g.right, g.bottom}};
    FillShape(dc, corners, d.m_crFill, d.m_crPattern, shape, d.m_nPattern, 0,
              shape == kShapeRoundRect ? d.m_nCornerSize : WORD(0), cornerMask);
}

// Draws one copy of the shape in R with the copy's pen selected.
void drawShape(CFDC *dc, DrawerHost &host, const LINE_PRNT_DATA &d, const RECT &r,
               const std::function<void()> &selectCopyPen)
{
    // The flags are read as an unsigned byte in which 15 means all four. For a rounded box they
    // choose the corners and sides, for a square one the sides.
    const int flags = std::uint8_t(d.m_nCornerFlags);
    const int corner = d.m_nCornerSize;
    const bool gradient = d.m_nPattern >= 10;
    switch (d.m_nShape) {
    case 0:
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.bottom);
        if (d.m_nArrow > 0) {
            dc->MoveTo(r.left, r.top);
            dc->LineTo(r.right, r.bottom);
            drawArrowHeads(dc, r, d.m_nArrow, d.m_nLineWidth);
        }
        break;
    case 1:
        // Rounding needs both a corner size and at least one flag; with either at 0 the box is
        // drawn with square corners in the branch below.
        if (corner != 0 && flags != 0) {
            const RECT g = GrowRectToDevicePixel(dc, &r);
            if (flags == 15) {
                if (gradient)
                    fillGradient(dc, d, g, kShapeRoundRect, 15);
                dc->RoundRect(&g, corner, corner);
            } else {
                // The round rectangle paints the fill only; the outline with
                // its square corners and hidden sides is drawn over it.
                host.SelectPen(dc, 0, 0, 0, 1, 0);
                if (gradient)
                    fillGradient(dc, d, g, kShapeRoundRect, flags);
                dc->RoundRect(&g, corner, corner);
                // The pen was taken away for the fill, so the copy's own must be back before the
                // sides are drawn.
                selectCopyPen();
                DrawStyledRuleLine(dc, r.left, r.top, r.right, r.bottom, corner, corner,
                                   d.m_nLineWidth, BYTE(flags));
            }
        } else {
            if (gradient) {
                const RECT g = GrowRectToDevicePixel(dc, &r);
                // Mask 0 rounds no corner, so the same gradient shape also serves the square box.
                fillGradient(dc, d, g, kShapeRoundRect, 0);
            }
            // No flags and all flags both mean a complete outline, which one call draws together
            // with the fill. Any other value has hidden sides, so the fill is painted first
            // without a pen and only the flagged sides are ruled over it.
            if (flags == 0 || flags == 15) {
                DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
            } else {
                if (d.m_crFill != kNotSet) {
                    host.SelectPen(dc, 0, 0, 0, 1, 0);
                    DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
                    selectCopyPen();
                }
                DrawStyledRuleLine(dc, r.left, r.top, r.right, r.bottom, 0, 0, d.m_nLineWidth,
                                   BYTE(flags));
            }
        }
        break;
    case 2:
        // The gradient goes first and the ellipse over it. The brush is the null brush for a
        // gradient, so the ellipse adds just the outline and does not cover the gradient.
        if (gradient) {
            const RECT g = GrowRectToDevicePixel(dc, &r);
            fillGradient(dc, d, g, kShapeEllipse, 0);
        }
        dc->Ellipse(&r);
        break;
    default: break;
    }
}

} // namespace

bool ArrowBarbs(POINT tip, POINT tail, int lineWidth, POINT barbs[2])
{
    const int dx = tip.x - tail.x;
    const int dy = tip.y - tail.y;
    // A line without length has no direction, and 0 / 0 below would give no number at all.
    if (dx == 0 && dy == 0)
        return false;
    // The barbs grow with the root of the line width up to 50: width 1 gives 30, width 2 about 42,
    // and from width 3 on the limit holds. A width of 0 or less gives barbs of no length, lying on
    // the tip.
    const double length = std::min(std::sqrt(double(std::max(lineWidth, 0))) * 30.0, 50.0);
    // atan of an infinite quotient is a right angle, as for a level line.
    const double a = std::atan(double(dx) / double(dy));
    // The atan covers only half a turn, so the sign of dy chooses the side; 4.34 is 1.2 plus half
    // a turn. For a line straight up a is 0, the angles are 1.2 and -4.34, and at width 1 the
    // barbs end 10 to the right and left of the tip and 27 below it.
    const double angles[2] = {dy >= 0 ? a + 1.2 : a + 4.34, dy >= 0 ? a - 4.34 : a - 1.2};
    for (int i = 0; i < 2; ++i) {
        // Truncation goes towards zero on both sides, which keeps the two barbs of an upright
        // arrow symmetrical.
        barbs[i].x = tip.x + LONG(std::trunc(length * std::cos(angles[i])));
        barbs[i].y = tip.y - LONG(std::trunc(length * std::sin(angles[i])));
    }
    return true;
}

int DrawLineObject(CLinePrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host)
{
    const LINE_PRNT_DATA &d = object.m_data;
    const FrameObject frame = frameOf(d, object.m_nBand);
    // The corner size and pen width are kept on the object before the page test, so they are up to
    // date even when this page does not show it. The lambda returns nothing, so it cannot stop the
    // drawing.
    if (!OpenFrameDrawing(object, frame, dc, info, host, [&] {
            object.m_roundness = SIZE{d.m_nCornerSize, d.m_nCornerSize};
            object.m_penWidth.x = d.m_nLineWidth;
        }))
        return 0;
    FrameCopies copies;
    if (!FramePlanCopies(frame, info, host, &copies))
        return 0;
    RECT base;
    if (!FrameBaseRect(frame, info, host, &base))
        return 0;

    // The object's own pen is selected only after the last early return, so none of those returns
    // has a pen to put back.
    host.SelectPen(dc, d.m_nLineWidth, d.m_nLineKind, d.m_crLine, 1, d.m_bSharpCorner);
    // In the designer a plain condition is normally not evaluated, so an object that its condition
    // would hide stays visible for editing. Statement conditions run in either case.
    const bool plainActive = host.m_bPrinting || host.m_bAlwaysEvaluate || host.m_bControl;
    int result = 0;
    for (int k = 0; k < copies.count; ++k) {
        const int row = copies.rowOf(k);
        // The style starts from the object's values for each copy, so an override from one row's
        // condition is not carried over to the style of the next.
        CopyStyle style{d.m_crFill, d.m_crLine, d.m_nLineKind, d.m_nLineWidth};
        if (!style.runCondition(d.m_strCondition, shapeMacroRow(frame, info, copies, k),
                                plainActive, host))
            continue;
        POINT offset;
        if (!FrameCopyOffset(frame, info, host, copies, k, row, &offset))
            continue;
        const RECT r = OffsetFrameRect(base, offset);

        if (dc->WantsObjectMarkup())
            BeginHtmlObject(dc, kPrintLine, r.left, r.top, r.right, r.bottom, nullptr, -1, -1, 0,
                            QString());
        host.Marks().SetDrawn(object, true);
        if (k == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);

        // The pen is chosen in a function because drawShape takes it away while filling a box with
        // hidden sides and needs it again for the sides.
        auto selectCopyPen = [&] {
            // Without a line colour of its own the copy keeps the object's pen:
            // a kind or width from the condition alone changes nothing.
            if (style.line != kNotSet)
                host.SelectPen(dc, style.width, style.kind, style.line, 1, d.m_bSharpCorner);
            else
                host.SelectPen(dc, d.m_nLineWidth, d.m_nLineKind, d.m_crLine, 1,
                               d.m_bSharpCorner);
        };
        {
            FillBrushScope brush(dc, d.m_nPattern, style.fill);
            if (style.line != kNotSet)
                selectCopyPen();
            drawShape(dc, host, d, r, selectCopyPen);
        }
        // Both edges are compared because a line may run upwards, with its top below its bottom.
        // The start value 0 keeps the result from rising above 0.
        result = std::min({result, int(r.top), int(r.bottom)});
        if (k == 0 && !host.m_bPrinting) {
            // The designer keeps the base rectangle, which holds the table and page array moves
            // but not the copy's own offset.
            object.m_rect = base;
            DrawItemLabel(dc, host, base.left, base.top, base.right, base.bottom, &object,
                          d.m_strCondition);
        }
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    // The label is drawn again outside the loop so that an object whose first copy was skipped by
    // its condition still shows its mark, at the rectangle it last kept.
    DrawItemLabel(dc, host, object.m_rect.left, object.m_rect.top, object.m_rect.right,
                  object.m_rect.bottom, &object, d.m_strCondition);
    return result;
}

// ---- free lines -------------------------------------------------------------------------------

namespace {

int polylineMacroRow(int band, const PrintInfo &info, const FrameCopies &copies, int k)
{
    // This differs from shapeMacroRow in two ways: only band 2 follows the data, and layouts 0 and
    // 4 give the page number instead of the data row.
    if (band != 2)
        return 1;
    if (info.nLayout == 0 || info.nLayout == 4)
        return info.nPage;
    const int row = copies.rowOf(k);
    return row > 0 ? row : copies.firstRow + k;
}

} // namespace

int DrawPolylineObject(CPolyLinePrntObj &object, CFDC *dc, const PrintInfo &info,
                       DrawerHost &host)
{
    const POLYLINE_PRNT_DATA &d = object.m_data;
    // A free line has its place in its points, not in a print rectangle, so the frame's rectangle
    // stays empty and the table and page array moves are fetched one by one instead of through
    // FrameBaseRect.
    const FrameObject frame{d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, RECT{},
                            object.m_nBand};
    if (!OpenFrameDrawing(object, frame, dc, info, host))
        return 0;
    FrameCopies copies;
    if (!FramePlanCopies(frame, info, host, &copies))
        return 0;

    int shift = 0;
    if (!FrameTableShift(frame, info, &shift))
        return 0;
    if (shift != 0) {
        // The designer's points and selection rectangle follow the table; they
        // are made again from the stored points at every drawing.
        const size_t n = std::min(object.m_points.size(), d.m_aPoints.size());
        for (size_t i = 0; i < n; ++i)
            object.m_points[i] = POINT{d.m_aPoints[i].x, d.m_aPoints[i].y + shift};
        if (!object.m_points.empty()) {
            // With y up, the top of the bounds is the largest y and the bottom the smallest.
            RECT bounds{object.m_points[0].x, object.m_points[0].y, object.m_points[0].x,
                        object.m_points[0].y};
            for (const POINT &p : object.m_points) {
                bounds.left = std::min(bounds.left, p.x);
                bounds.right = std::max(bounds.right, p.x);
                bounds.top = std::max(bounds.top, p.y);
                bounds.bottom = std::min(bounds.bottom, p.y);
            }
            object.m_rect = bounds;
        }
    }
    // The page array's move is added to dx and dy, so dy must start with the table shift. The
    // designer's points above get the table shift alone.
    int dx = 0, dy = shift;
    FramePageArrayShift(info, host, &dx, &dy);

    host.SelectPen(dc, d.m_nLineWidth, d.m_nLineKind, d.m_crLine, 0, d.m_bSharpCorner);
    const bool plainActive = host.m_bPrinting || host.m_bControl;
    // The points go into an array of fixed size on the stack, so the count is cut to its length
    // and points beyond it are not drawn.
    const int n = std::min(int(d.m_aPoints.size()), kMaxPolylineDrawPoints);
    POINT points[kMaxPolylineDrawPoints];
    int result = 0;
    for (int k = 0; k < copies.count; ++k) {
        const int row = copies.rowOf(k);
        CopyStyle style{d.m_crFill, d.m_crLine, d.m_nLineKind, d.m_nLineWidth};
        if (!style.runCondition(d.m_strCondition,
                                polylineMacroRow(object.m_nBand, info, copies, k), plainActive,
                                host))
            continue;
        host.Marks().SetDrawn(object, true);
        if (k == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);

        POINT offset;
        if (!FrameCopyOffset(frame, info, host, copies, k, row, &offset))
            continue;
        // Each copy is worked out from the stored points, so offsets do not add up: y -200 with dy
        // -30 and a copy offset of -500 gives -730.
        for (int i = 0; i < n; ++i)
            points[i] = POINT{d.m_aPoints[size_t(i)].x + dx + offset.x,
                              d.m_aPoints[size_t(i)].y + dy + offset.y};

        // The pen is selected anew for each copy with the whole style, so a kind or width from the
        // condition takes effect here even without a line colour.
        host.SelectPen(dc, style.width, style.kind, style.line, 1, d.m_bSharpCorner);
        if (dc->WantsObjectMarkup())
            BeginHtmlObject(dc, kPrintPolyLine, 0, 0, 0, 0, points, n, -1, d.m_bOpen, QString());
        // A value of 0 closes the line into a filled polygon, with a gradient painted before its
        // outline; 1 draws it open and unfilled. Another value draws neither, though its points
        // still count in the result.
        if (d.m_bOpen == 0) {
            FillBrushScope brush(dc, d.m_nPattern, style.fill);
            if (d.m_nPattern >= 10)
                FillShape(dc, points, d.m_crFill, d.m_crPattern, kShapePolygon, d.m_nPattern, n,
                          0, 0);
            dc->Polygon(points, n);
        } else if (d.m_bOpen == 1) {
            dc->Polyline(points, n);
        }
        for (int i = 0; i < n; ++i)
            result = std::min(result, int(points[i].y));
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    return result;
}
