/*
 * Paints what lies under the form's objects from back to front, converting sizes measured
 * downwards from the paper's corner into form units with y up. PaperLookOf() collects the figures
 * from the engine's document and DrawPaper() paints from them. Binding holes are a separate call
 * on the same look, with their places worked out apart from the drawing. Pens and brushes are
 * locals, so the previous object is selected back before they are destroyed.
 */
#include "designer/view/paperdraw.h"

#include "engine/device/fdc.h"
#include "engine/image/imagegeometry.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

namespace designer {

PaperLook PaperLookOf(const CShowCtrl &engine, const RECT &printable, int paperWidth,
                      int paperHeight)
{
    const PaperSettings &p = engine.m_doc.paper;
    // printerFrame and printerArea keep their defaults here; a caller that wants the printer's
    // frame has to set them itself.
    PaperLook look;
    look.printable = printable;
    look.paperWidth = paperWidth;
    look.paperHeight = paperHeight;
    look.areaLeft = p.m_nLabelLeft;
    look.areaTop = p.m_nLabelTop;
    look.areaWidth = p.m_nLabelWidth;
    look.areaHeight = p.m_nLabelHeight;
    look.areaFrame = p.m_nLabelShape;
    look.furtherPages = p.m_nFoldCount;
    // These two fields are used as the x positions where the first page starts and ends, not as a
    // margin and a distance.
    look.firstPageStart = p.m_nFoldMargin;
    look.firstPageEnd = p.m_nFoldPitch;
    return look;
}

std::pair<int, int> OutlineSpan(int printableWidth, int furtherPages, int start, int end)
{
    // With a width of 2000 and one further page, 0 and 0 give the even share {0, 1000}, while 100
    // and 900 are taken as they are. Without further pages both values are ignored.
    int x1 = 0, x2 = printableWidth;
    if (furtherPages > 0) {
        if (start != 0 || end != 0) {
            x1 = start;
            x2 = end;
        } else {
            x2 = x1 + (x2 - x1) / (furtherPages + 1);
        }
    }
    return {x1, x2};
}

namespace {

// A 1-unit geometric pen with flat ends and a user dash pattern.
bool makeStyledPen(CPen &pen, COLORREF colour, DWORD on, DWORD off)
{
    LOGBRUSH brush{BS_SOLID, colour, 0};
    const DWORD style[] = {on, off};
    // A pattern without gaps is a continuous line.
    if (off == 0 && pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 1, &brush))
        return true;
    if (off != 0
        && pen.CreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &brush, 2, style))
        return true;
    // If the styled pen cannot be made, a plain solid one takes its place and the line is still
    // drawn.
    return pen.CreatePen(PS_SOLID, 1, colour);
}

void closedOutline(CFDC &device, CPen &pen, int left, int top, int right, int bottom)
{
    // Polyline does not close a figure, so the first point is repeated; it also leaves the inside
    // unfilled.
    const POINT points[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom},
                            {left, top}};
    CPen *previous = device.SelectPen(&pen);
    device.Polyline(points, 5);
    device.SelectPen(previous);
}

// The template picture's rectangle: its top-left at the paper's top-left
// moved by the offsets, its size the picture's own.
bool templateRect(const CShowCtrl &engine, const RECT &paper, RECT *rect)
{
    const UnderlaySettings &u = engine.m_doc.underlay;
    // Either flag is enough. Without a decoded image the size stays 0 and the rectangle shrinks to
    // its top-left point.
    if (!u.m_bTemplateEnabled && !u.m_bTemplateLoaded)
        return false;
    int width = 0, height = 0;
    if (!u.m_templateImage.isNull()) {
        const imageload::DecodedImage &image = u.m_templateImage;
        // The picture's own physical size wins; otherwise the size is derived from its pixel
        // count.
        width = image.hasPhysicalSize()
                    ? image.physWidth : imagegeometry::screenSizeTenthMm(image.pixels.width());
        height = image.hasPhysicalSize()
                     ? image.physHeight
                     : imagegeometry::screenSizeTenthMm(image.pixels.height());
    }
    // Since y grows upwards, a positive Y offset moves the picture up, and its bottom is top minus
    // height.
    const int left = paper.left + u.m_nTemplateOffsetX;
    const int top = paper.top + u.m_nTemplateOffsetY;
    *rect = RECT{left, top, left + width, top - height};
    return true;
}

} // namespace

namespace {

// Which way the marks run: along the top edge, the left or the right.
enum class HoleEdge { Top, Left, Right };

HoleEdge holeEdge(int edge, bool landscape)
{
    // Edge 3 means the long edge: the top in landscape, and in portrait it falls through to the
    // left.
    if (edge == 0 || (edge == 3 && landscape))
        return HoleEdge::Top;
    if (edge == 2)
        return HoleEdge::Right;
    return HoleEdge::Left;
}

constexpr int kHoleSpacing = 400;   // from the middle of the edge, each way
constexpr int kHoleInset = 70;      // beyond the printable origin
constexpr int kHoleCross = 60;      // half of a 12 mm line
constexpr int kHoleRadius = 30;     // a 6 mm circle
constexpr int kHoleTick = 30;

} // namespace

std::vector<BindingHole> BindingHolePlaces(const PaperLook &look, int edge, bool landscape)
{
    const int L = look.printable.left, T = look.printable.top;
    // The middle of the paper in form units. The default look gives 2100 / 2 - 50 = 1000 and 50 -
    // 2970 / 2 = -1435.
    const int midX = look.paperWidth / 2 - L;
    const int midY = T - look.paperHeight / 2;
    switch (holeEdge(edge, landscape)) {
    case HoleEdge::Top:
        // With the default look the centres are (600, -70) and (1400, -70). The paper's top edge
        // is at y 50, so they lie 120 units, or 12 mm, below it.
        return {{{midX - kHoleSpacing, -kHoleInset}}, {{midX + kHoleSpacing, -kHoleInset}}};
    case HoleEdge::Left:
        return {{{kHoleInset, midY + kHoleSpacing}}, {{kHoleInset, midY - kHoleSpacing}}};
    case HoleEdge::Right:
        break;
    }
    // For the default look x is 1930 and the paper's right edge 2050, again 120 units inside.
    const int x = look.paperWidth - 170;
    return {{{x, midY + kHoleSpacing}}, {{x, midY - kHoleSpacing}}};
}

void DrawBindingHoles(CFDC &device, const PaperLook &look, int edge, bool landscape)
{
    // Width 0 gives a line one pixel wide at any zoom.
    CPen pen(PS_SOLID, 0, COLORREF(0));
    CBrush brush(0xC0C0C0);
    CPen *previousPen = device.SelectPen(&pen);
    CBrush *previousBrush = device.SelectBrush(&brush);
    for (const BindingHole &hole : BindingHolePlaces(look, edge, landscape)) {
        const POINT c = hole.centre;
        // Top is the larger y here because the axis points up. The cross is drawn after the filled
        // circle, which would otherwise cover it.
        const RECT circle{c.x - kHoleRadius, c.y + kHoleRadius, c.x + kHoleRadius,
                          c.y - kHoleRadius};
        device.Ellipse(&circle);
        const POINT across[] = {{c.x - kHoleCross, c.y}, {c.x + kHoleCross, c.y}};
        const POINT down[] = {{c.x, c.y + kHoleCross}, {c.x, c.y - kHoleCross}};
        device.Polyline(across, 2);
        device.Polyline(down, 2);
    }
    const int L = look.printable.left, T = look.printable.top;
    const int midX = look.paperWidth / 2 - L;
    const int midY = T - look.paperHeight / 2;
    POINT tick[2];
    switch (holeEdge(edge, landscape)) {
    // Each tick starts on the paper's edge, not the printable area's, and runs inwards.
    case HoleEdge::Top: tick[0] = {midX, T}; tick[1] = {midX, T - kHoleTick}; break;
    case HoleEdge::Left: tick[0] = {-L, midY}; tick[1] = {-L + kHoleTick, midY}; break;
    case HoleEdge::Right:
        tick[0] = {look.paperWidth - L, midY};
        tick[1] = {look.paperWidth - L - kHoleTick, midY};
        break;
    }
    device.Polyline(tick, 2);
    device.SelectBrush(previousBrush);
    device.SelectPen(previousPen);
}

void DrawTemplateCorners(CFDC &device, const RECT &r)
{
    const int m = kTemplateMarkSize;
    // Each triangle has its right angle on a corner and its legs on the extended edges, so the
    // picture stays uncovered. For a corner at (0, 0) on the top left, the other points are (-100,
    // 0) and (0, 100). This needs top above bottom with y up.
    const POINT corners[4][3] = {
        {{r.left, r.top}, {r.left - m, r.top}, {r.left, r.top + m}},
        {{r.right, r.top}, {r.right + m, r.top}, {r.right, r.top + m}},
        {{r.right, r.bottom}, {r.right + m, r.bottom}, {r.right, r.bottom - m}},
        {{r.left, r.bottom}, {r.left - m, r.bottom}, {r.left, r.bottom - m}},
    };
    CBrush red(kTemplateMarkColour);
    CBrush *previous = device.SelectBrush(&red);
    for (const auto &triangle : corners)
        device.Polygon(triangle, 3);
    device.SelectBrush(previous);
}

void DrawPaper(CFDC &device, CShowCtrl &engine, const PaperLook &look)
{
    const int L = look.printable.left, T = look.printable.top;
    const int R = look.printable.right, B = look.printable.bottom;
    // The whole sheet around the printable origin; the default look gives {-50, 50, 2050, -2920}.
    const RECT paper{-L, T, look.paperWidth - L, T - look.paperHeight};
    CBrush paperBrush(kPaperColour);
    // A display area counts only if both its sizes are nonzero; otherwise the whole sheet gets the
    // paper colour.
    if (look.areaWidth != 0 && look.areaHeight != 0) {
        CBrush outer(kOuterAreaColour);
        device.FillRect(&paper, &outer);
        const RECT area{-L + look.areaLeft, T - look.areaTop,
                        -L + look.areaLeft + look.areaWidth, T - look.areaTop - look.areaHeight};
        CBrush framed(kStickerAreaColour);
        device.FillRect(&area, look.areaFrame == 0 ? &paperBrush : &framed);
    } else {
        device.FillRect(&paper, &paperBrush);
    }

    // From here on the printable area starts at 0, 0; by default it is {0, 0, 2000, -2870}, and
    // printer comes out the same.
    const RECT area{0, 0, R - L, T - B};
    const RECT printer{look.printerArea.left - 50, 50 - look.printerArea.top,
                       look.printerArea.right - 50, 50 - look.printerArea.bottom};
    engine.FillPageBackground(&device, engine.m_doc.paper.m_nPaperFillArea == 1 ? printer : area);

    RECT picture{};
    if (templateRect(engine, paper, &picture)) {
        // The engine places the image by itself, so templateRect() must agree with it for the
        // marks to meet the corners.
        engine.DrawTemplateImage(&device, 1);
        DrawTemplateCorners(device, picture);
    }
    // The outline and the printer frame are aids for editing and stay off a printing device.
    if (device.IsPrinting())
        return;

    const auto [x1, x2] =
        OutlineSpan(R - L, look.furtherPages, look.firstPageStart, look.firstPageEnd);
    CPen outline;
    makeStyledPen(outline, kOutlineColour, 8, 8);
    closedOutline(device, outline, x1, 0, x2, T - B);
    if (look.printerFrame) {
        CPen frame;
        // No gap is asked for, so makeStyledPen() takes its continuous branch.
        makeStyledPen(frame, kPrinterAreaColour, 16, 0);
        closedOutline(device, frame, printer.left, printer.top, printer.right, printer.bottom);
    }
}

} // namespace designer
