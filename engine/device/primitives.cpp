/*
 * Turns fill codes, shapes and shape texts into GDI calls on a CFDC. FillShape notes the clip box,
 * lets BuildShapeClipRegion narrow the clip to the shape, paints rectangular gradients through it
 * and puts the clip back. Drawing takes logical units while regions take device pixels, so shape
 * points pass through toDevice before a region is made. DrawItemShape works apart from this: it
 * parses text into lines, rectangles, ellipses and pictures and gets its pens from the host. HTML
 * output skips the clipping and is told about objects and patterns instead.
 */
#include "engine/device/primitives.h"

#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Hatch style of fill codes 1-6.
int hatchOf(int code)
{
    static const int styles[6] = {HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS,
                                  HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};
    // The code must be 1 to 6, which CreateFillBrush checks before calling; code 1 reads index 0.
    return styles[code - 1];
}

// Whether pixel (x, y) of the 8 x 8 pattern of fill code 7, 8 or 9 takes the colour.
bool patternPixel(int code, int x, int y)
{
    // Traced at the left edge, code 7 sets (0,0) and (0,1) but not (0,2), as y / 2 has become 1.
    // Code 9 sets (0,0) and (1,0) but not (2,0).
    switch (code) {
    case 7: return ((y / 2) % 2 == 0) == (x % 2 == 0);  // two-row checker
    case 8: return (x + y) % 2 == 0;                    // one-pixel checkerboard
    default: return ((x / 2) % 2 == 0) == (y % 2 == 0); // pairs of pixels
    }
}

// Device points of the shape; on a print-preview context moved from printer
// to screen pixels as the preview shows them.
void toDevice(CFDC *dc, POINT *points, int count)
{
    // The points are overwritten in place, so a caller that still needs the logical ones must pass
    // a copy.
    dc->LPtoDP(points, count);
    if (!dc->IsPreview())
        return;
    CDC *attached = dc->GetAttachedDC();
    const POINT origin = attached->GetViewportOrg();
    for (int i = 0; i < count; ++i) {
        const POINT p = attached->PrinterDPtoScreenDP(points[i]);
        points[i] = POINT{p.x + origin.x, p.y + origin.y};
    }
}

RECT toDeviceRect(CFDC *dc, RECT r)
{
    // A RECT is four LONGs in the order left, top, right, bottom, which reads as two POINTs. The
    // corners are not sorted afterwards.
    toDevice(dc, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

void gradient(CFDC *dc, int x1, int y1, int x2, int y2, COLORREF fill, COLORREF second,
              int code)
{
    TRIVERTEX vertices[2];
    GRADIENT_RECT rect;
    // A starting value; the setup call receives its address together with the code and can replace
    // it.
    ULONG mode = GRADIENT_FILL_RECT_H;
    // The second colour sits at vertex 0 for codes 10 and 13; 11 and 14 exchange them.
    SetupGradientFill(vertices, &rect, &mode, x1, y1, x2, y2, second, fill, code);
    dc->GradientFill(dc->m_hDC, vertices, 2, &rect, 1, mode);
}

} // namespace

void CreateFillBrush(CFDC *dc, int code, COLORREF colour, CBrush *brush)
{
    if (!brush)
        return;
    // The old object goes first, so a code outside 0 to 9 or a failed bitmap leaves an empty
    // brush.
    brush->DeleteObject();
    // The writer is told in addition: the pattern brush is still made below.
    if (code >= 7 && code <= 9 && dc && dc->WantsObjectMarkup())
        dc->HtmlSetPatternFill(code, colour);
    if (code == 0) {
        brush->CreateSolidBrush(colour);
    } else if (code >= 1 && code <= 6) {
        COLORREF nearest = dc ? dc->GetNearestColor(colour) : colour;
        if (nearest == 0)
            nearest = colour;  // black, and always on the PDF device
        brush->CreateHatchBrush(hatchOf(code), nearest);
    } else if (code >= 7 && code <= 9) {
        // 32-bit pixels 0x00RRGGBB: the colour where the pattern is set, white elsewhere.
        const DWORD on = SwapRedBlue(colour);
        DWORD pixels[64];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[y * 8 + x] = patternPixel(code, x, y) ? on : kWhite;
        CBitmap bitmap;
        if (!bitmap.CreateBitmap(8, 8, 1, 32, pixels))
            return;
        brush->CreatePatternBrush(&bitmap);
        // The bitmap is local to this branch, so it has to be registered before the branch ends.
        if (dc)
            dc->RegisterPatternBrush(brush, &bitmap);
    }
}

void BuildShapeClipRegion(CFDC *dc, CRgn *shapeRegion, CRgn corners[4], const POINT *rectPoints,
                          const POINT *polygon, int shape, int count, WORD cornerSize,
                          int cornerMask)
{
    CRgn made;
    bool haveRegion = false;
    if (shape == kShapeRoundRect || shape == kShapeEllipse) {
        const RECT logical{rectPoints[0].x, rectPoints[0].y, rectPoints[1].x, rectPoints[1].y};
        // Clip regions are in device pixels, unlike the shape's logical corners, which are kept
        // for the corner squares below.
        const RECT device = toDeviceRect(dc, logical);
        if (shape == kShapeEllipse) {
            made.CreateEllipticRgn(device.left, device.top, device.right, device.bottom);
        } else {
            // The corner size is converted as a rectangle from the origin. Its width can come out
            // negative on a mirrored axis, hence the absolute value, which serves as both width
            // and height of the corner ellipse.
            const RECT c = toDeviceRect(dc, RECT{0, 0, cornerSize, cornerSize});
            const int cornerWidth = std::abs(c.right - c.left);
            made.CreateRoundRectRgn(device.left, device.top, device.right, device.bottom,
                                    cornerWidth, cornerWidth);
            // Square corners: their squares join the rounded rectangle. The union
            // is narrowed into the clip in one step, so that it never reaches
            // outside the clip already in force.
            if (cornerSize != 0) {
                for (int corner = 0; corner < 4; ++corner) {
                    RECT square;
                    // The region call takes the full width of the corner ellipse, so a corner
                    // covers half of it: cornerSize 20 gives squares of side 10. A true result
                    // means that this corner gets no square and stays round.
                    if (GetCornerRect(&square, corner, logical.left, logical.top, logical.right,
                                      logical.bottom, cornerSize / 2, cornerMask))
                        continue;
                    const RECT d = toDeviceRect(dc, square);
                    corners[corner].CreateRectRgn(d.left, d.top, d.right, d.bottom);
                    CRgn joined;
                    joined.CombineRgn(&made, &corners[corner], RGN_OR);
                    made.CopyRgn(&joined);
                }
            }
        }
        haveRegion = true;
    } else if (shape == kShapePolygon && polygon && count > 0) {
        // A copy is converted, because FillShape still needs the caller's polygon in logical units
        // for the bounds.
        std::vector<POINT> points(polygon, polygon + count);
        toDevice(dc, points.data(), count);
        made.CreatePolygonRgn(points.data(), count, ALTERNATE);
        haveRegion = true;
    }
    // For a rectangle or a polygon without points both the clip and shapeRegion stay as they were.
    if (!haveRegion)
        return;
    // RGN_AND intersects with the clip in force, so the shape can shrink the drawable area but not
    // extend it.
    dc->SelectClipRgnMode(&made, RGN_AND);
    if (shapeRegion)
        shapeRegion->CopyRgn(&made);
}

void FillShape(CFDC *dc, const POINT *points, COLORREF fillColour, COLORREF secondColour,
               int shape, int code, int count, WORD cornerSize, int cornerMask)
{
    // Two points are read below for every shape, which is why a polygon with fewer is turned away
    // here.
    if (!dc || !points || (shape == kShapePolygon && count < 2))
        return;
    if (dc->LaysOutInCells()) {
        // A workbook receives a plain rectangle in the fill colour.
        CBrush brush;
        CreateFillBrush(dc, 0, fillColour, &brush);
        CBrush *previous = dc->SelectBrush(&brush);
        const RECT r{points[0].x, points[0].y, points[1].x, points[1].y};
        dc->Rectangle(&r);
        // The local brush is destroyed at the end of this block and must not be selected in the
        // device by then.
        if (previous)
            dc->SelectBrush(previous);
        return;
    }
    if (fillColour == CLR_INVALID)
        fillColour = kWhite;
    if (secondColour == CLR_INVALID)
        secondColour = kWhite;

    // The box has to be read before the clip is narrowed. It is turned into device pixels because
    // the regions made from it later are in those units.
    RECT savedClip{};
    dc->GetClipBox(&savedClip);
    dc->LPtoDPRect(&savedClip);

    const bool html = dc->WantsObjectMarkup();
    CRgn shapeRegion;
    CRgn corners[4];
    // Without this call shapeRegion stays empty, so HTML output also has to keep out of the
    // polygon branch below, which cuts that region up.
    if (!html)
        BuildShapeClipRegion(dc, &shapeRegion, corners, points, points, shape, count,
                             cornerSize, cornerMask);

    // The first two points are the starting bounds, and GetShapeBounds receives them for
    // adjustment to the shape.
    POINT tl = points[0], br = points[1];
    GetShapeBounds(points, points, &tl, &br, shape, count);

    const bool split = code == 12 || code == 15;
    if (!split) {
        gradient(dc, tl.x, tl.y, br.x, br.y, fillColour, secondColour, code);
    } else if (shape != kShapePolygon || html) {
        // Both halves run from the fill colour at the outer edge to the second
        // colour at the middle line.
        if (code == 12) {
            // From 100 to 300 the middle is 200: code 11 paints 100 to 200 and code 10 paints 200
            // to 300.
            const int mid = tl.x + (br.x - tl.x) / 2;
            gradient(dc, tl.x, tl.y, mid, br.y, fillColour, secondColour, 11);
            gradient(dc, mid, tl.y, br.x, br.y, fillColour, secondColour, 10);
        } else {
            // The y axis points up, so the difference is negative: from 500 down to 300 the middle
            // is 500 + (-200) / 2 = 400.
            const int mid = tl.y + (br.y - tl.y) / 2;
            gradient(dc, tl.x, tl.y, br.x, mid, fillColour, secondColour, 14);
            gradient(dc, tl.x, mid, br.x, br.y, fillColour, secondColour, 13);
        }
    } else {
        // A polygon: its region cut in two at the middle of its box, each half
        // filled with the gradient over the whole box.
        RECT box;
        // This box is in device pixels and serves to cut the region; the gradients below keep
        // using the logical bounds tl and br.
        shapeRegion.GetRgnBox(&box);
        CRgn firstHalf, secondHalf;
        if (code == 12) {
            const int mid = box.left + (box.right - box.left) / 2;
            firstHalf.CreateRectRgn(box.left, box.top, mid, box.bottom);
            secondHalf.CreateRectRgn(mid, box.top, box.right, box.bottom);
        } else {
            const int mid = box.top + (box.bottom - box.top) / 2;
            firstHalf.CreateRectRgn(box.left, box.top, box.right, mid);
            secondHalf.CreateRectRgn(box.left, mid, box.right, box.bottom);
        }
        CRgn first, second;
        // Taking the second half away from the shape leaves its first half, and the other way
        // round below.
        first.CombineRgn(&shapeRegion, &secondHalf, RGN_DIFF);
        second.CombineRgn(&shapeRegion, &firstHalf, RGN_DIFF);
        dc->SelectClipRgnMode(&first, RGN_AND);
        gradient(dc, tl.x, tl.y, br.x, br.y, fillColour, secondColour, code == 12 ? 11 : 14);
        // The clip now holds the first half alone, and intersecting that with the second would
        // leave nothing. The saved box is therefore selected before the clip is narrowed again.
        CRgn saved;
        saved.CreateRectRgn(savedClip.left, savedClip.top, savedClip.right, savedClip.bottom);
        dc->SelectClipRgn(&saved);
        dc->SelectClipRgnMode(&second, RGN_AND);
        gradient(dc, tl.x, tl.y, br.x, br.y, fillColour, secondColour, code == 12 ? 10 : 13);
    }

    // In these two cases the clip was never narrowed, so there is nothing to put back.
    if (html || shape == kShapeRectangle)
        return;
    const bool emptyClip = savedClip.left == savedClip.right || savedClip.top == savedClip.bottom;
    if (emptyClip) {
        // A saved box without width or height is not rebuilt as a region; null removes the clip
        // region from the device.
        dc->SelectClipRgn(nullptr);
    } else {
        RECT r = savedClip;
        if (dc->IsPreview())
            PreviewRectToScreen(dc, &r);
        CRgn restore;
        restore.CreateRectRgn(r.left, r.top, r.right, r.bottom);
        dc->SelectClipRgn(&restore);
    }
}

int DrawItemShape(CFDC *dc, int left, int top, int right, int bottom, int pitch,
                  const QString &text, ItemShapeHost *engine)
{
    if (!dc || !engine || text.size() > kMaxItemShapeText)
        return 0;
    int result = 1;
    const QStringList segments = text.split(u';');
    for (const QString &segment : segments) {
        // Doubled or trailing semicolons give empty segments, which do not count as unknown
        // shapes.
        if (segment.isEmpty())
            continue;
        enum { Line, Rect, Ellipse, Image, Unknown } kind = Unknown;
        qsizetype prefix = 0;
        if (segment.startsWith(QStringLiteral("@Line:"), Qt::CaseInsensitive)) {
            kind = Line;
            prefix = 6;
        } else if (segment.startsWith(QStringLiteral("@Rect:"), Qt::CaseInsensitive)) {
            kind = Rect;
            prefix = 6;
        } else if (segment.startsWith(QStringLiteral("@Ellipse:"), Qt::CaseInsensitive)) {
            kind = Ellipse;
            prefix = 9;
        } else if (segment.startsWith(QStringLiteral("@Image:"), Qt::CaseInsensitive)) {
            kind = Image;
            prefix = 7;
        }
        // Segments are drawn as they are read, so shapes before the unknown one are already on the
        // device when 0 is returned.
        if (kind == Unknown) {
            result = 0;
            break;
        }
        const QString body = segment.mid(prefix);
        if (kind == Image) {
            engine->drawImage(dc, body, RECT{left, top, right, bottom});
            continue;
        }
        const QStringList fields = body.split(u',');
        // A short segment is passed over without changing the result, so the text still counts as
        // a shape text.
        if (fields.size() < 7)
            continue;  // a field up to the colour is missing
        int v[6];
        // A number that cannot be read becomes 0.
        for (int i = 0; i < 6; ++i)
            v[i] = fields[i].trimmed().toInt();
        const COLORREF colour = SwapRedBlue(ParseHexColor(fields[6]));
        // Offsets start at the cell's top-left corner and x moves back half a pitch. With left
        // 100, top 1000, pitch 10 and offsets 50 and 30 the point is (145, 970). An end offset of
        // 80 gives x2 = 175 with the flag and 185 without it.
        const int x1 = left + v[0] - pitch / 2;
        const int y1 = top - v[1];
        const int x2 = engine->drawLineNew() ? left + v[2] - pitch / 2 : left + v[2] + pitch / 2;
        const int y2 = top - v[3];

        CBrush brush;
        CBrush *previous = nullptr;
        // Filling needs an eighth field that does not begin with NULL in capitals; lines are never
        // filled.
        const bool filled = kind != Line && fields.size() >= 8
            && !fields[7].startsWith(QStringLiteral("NULL"));
        if (filled) {
            brush.CreateSolidBrush(SwapRedBlue(ParseHexColor(fields[7])));
            previous = dc->SelectBrush(&brush);
        } else {
            CGdiObject *old = dc->SelectStockObject(NULL_BRUSH);
            if (old && old->kind() == CGdiObject::Kind::Brush)
                previous = static_cast<CBrush *>(old);
        }
        // The text gives the type before the width, while the pen takes the width first, hence
        // index 5 before 4.
        engine->SelectPen(dc, v[5], v[4], colour, 1, 0);
        if (kind == Line) {
            const POINT points[2] = {{x1, y1}, {x2, y2}};
            dc->Polyline(points, 2);
        } else if (kind == Rect) {
            // GDI leaves out the right and bottom edges of a rectangle, so both move one unit
            // outwards; with y up, the bottom moves by subtraction.
            const RECT r{x1, y1, x2 + 1, y2 - 1};
            dc->Rectangle(&r);
        } else {
            const RECT r{x1, y1, x2 + 1, y2 + 1};
            dc->Ellipse(&r);
        }
        // The solid brush lives for one segment only, so the former brush returns before it is
        // destroyed.
        if (previous)
            dc->SelectBrush(previous);
    }
    // The engine's default pen (the stock black pen) again.
    engine->SelectPen(dc, 1, 0, 0, 1, 0);
    return result;
}

void BeginHtmlObject(CFDC *dc, int printType, int left, int top, int right, int bottom,
                     const POINT *points, int count, int index, int outlineKind,
                     const QString &tag)
{
    if (!dc)
        return;
    // Types outside these cases announce nothing. Type 4 sets just an id from tag and row index,
    // such as Logo_2 for tag Logo and index 2.
    switch (printType) {
    case 1:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
        dc->HtmlBeginObject(0);
        dc->HtmlCanvasForRect(left, top, right, bottom);
        break;
    case 2:
        dc->HtmlBeginObject(outlineKind);
        dc->HtmlCanvasForPoints(points, count);
        break;
    case 4: dc->HtmlSetObjectId(QStringLiteral("%1_%2").arg(tag).arg(index)); break;
    default: break;
    }
}
