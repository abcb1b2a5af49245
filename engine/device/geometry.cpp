/*
 * Turns form coordinates, angles, colours and font styles into the values that drawing calls take,
 * and draws outlines and ruled lines with whatever pen and brush are selected. Rectangles reach
 * the device in two steps, logical to device units and then printer to screen pixels on a preview;
 * LogicalToClipRect runs both and sorts the edges. The rotated-text functions work in radians but
 * choose their box corner by quarter turns of the angle. The one state kept between calls is the
 * printer query, which must be set before page metrics can come from a printer.
 */
#include "engine/device/geometry.h"

#include "engine/device/fdc.h"
#include "engine/base/papertable.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Added to a length before truncation, this gives the next whole number up plus one: 3.0 becomes 4
// and 3.2 becomes 5. Subtracted from a negative length it does the same away from zero.
constexpr double kAlmostTwo = 1.9999999999999;

double radians(int tenthsOfDegree)
{
    return tenthsOfDegree / 10.0 * M_PI / 180.0;
}

int truncInt(double v)
{
    return int(std::trunc(v));
}

// MulDiv: a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c)
{
    // The Windows MulDiv also answers -1 for a zero divisor.
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, so two large int factors don't overflow before the
    // division.
    const long long n = (long long)a * b;
    const long long half = std::llabs(c) / 2;
    // Works on absolute values and puts the sign back last, so negatives round like positives: -5
    // * 1 / 2 is (5 + 1) / 2 = 3, returned as -3.
    const long long q = (n >= 0) == (c > 0) ? (std::llabs(n) + half) / std::llabs(c)
                                            : -((std::llabs(n) + half) / std::llabs(c));
    return int(q);
}

double screenDpi(bool x)
{
    // Without a GUI application or a screen the 96 dpi below applies, which leaves
    // ScaleFrom96Dpi's input unchanged.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    }
    return 96.0;
}

DefaultPrinterQuery &printerQuery()
{
    // Built on first use, so a query can be set even during static initialisation of another
    // module. It starts empty.
    static DefaultPrinterQuery query;
    return query;
}

} // namespace

void DrawRectOutline(CFDC *dc, int x1, int y1, int x2, int y2)
{
    const POINT points[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    dc->Polygon(points, 4);
}

void DrawRuledLine(CFDC *dc, int x1, int y1, int x2, int y2, int style, bool vertical,
                   int side)
{
    if (style != kRuledLineDouble) {
        const POINT line[2] = {{x1, y1}, {x2, y2}};
        dc->Polyline(line, 2);
        return;
    }
    // Toward the side: left of a vertical line, up (y grows) of a horizontal one.
    const int shift = side < 0 ? -3 : side > 0 ? 3 : 0;
    // One of the pair stays on the original line when side isn't 0: a vertical line at x = 100
    // with side 1 is centred on 103 and drawn at 100 and 106.
    if (vertical) {
        x1 += shift;
        x2 += shift;
        const POINT a[2] = {{x1 - 3, y1}, {x2 - 3, y2}};
        const POINT b[2] = {{x1 + 3, y1}, {x2 + 3, y2}};
        dc->Polyline(a, 2);
        dc->Polyline(b, 2);
    } else {
        // The shift is subtracted because y grows upwards: side -1 gives shift -3, which raises y
        // = 100 to 103, with lines at 106 and 100.
        y1 -= shift;
        y2 -= shift;
        const POINT a[2] = {{x1, y1 + 3}, {x2, y2 + 3}};
        const POINT b[2] = {{x1, y1 - 3}, {x2, y2 - 3}};
        dc->Polyline(a, 2);
        dc->Polyline(b, 2);
    }
}

COLORREF SwapRedBlue(COLORREF color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

bool ApplyFontStyleFlags(LOGFONT &font, int styleBits)
{
    // Kept to report a change; the comparison below covers just the four fields this function
    // writes.
    const LOGFONT before = font;
    if (styleBits & kFontStyleBold)
        font.lfWeight = FW_BOLD;
    else if (font.lfWeight == FW_BOLD)
        font.lfWeight = FW_NORMAL;
    font.lfItalic = (styleBits & kFontStyleItalic) ? 1 : 0;
    font.lfUnderline = (styleBits & kFontStyleUnderline) ? 1 : 0;
    font.lfStrikeOut = (styleBits & kFontStyleStrikeOut) ? 1 : 0;
    return before.lfWeight != font.lfWeight || before.lfItalic != font.lfItalic
        || before.lfUnderline != font.lfUnderline || before.lfStrikeOut != font.lfStrikeOut;
}

int GetFontStyleFlags(const LOGFONT &font)
{
    int bits = 0;
    if (font.lfWeight == FW_BOLD)
        bits |= kFontStyleBold;
    if (font.lfItalic)
        bits |= kFontStyleItalic;
    if (font.lfUnderline)
        bits |= kFontStyleUnderline;
    if (font.lfStrikeOut)
        bits |= kFontStyleStrikeOut;
    return bits;
}

int GetFontStyleFlags(const CFont *font)
{
    LOGFONT lf;
    // A null font or a failed query reads as 0, the same as a plain font.
    if (!font || !font->GetLogFont(&lf))
        return 0;
    return GetFontStyleFlags(lf);
}

void GetShapeBounds(const POINT linePoints[2], const POINT *polyPoints, POINT *topLeft,
                    POINT *bottomRight, int kind, int count)
{
    // The two line points are passed on unsorted, so the first may lie right of or below the
    // second.
    if (kind < 3) {
        *topLeft = linePoints[0];
        *bottomRight = linePoints[1];
        return;
    }
    if (kind != 3 || !polyPoints || count <= 0)
        return;
    // With y upwards the top is the largest y: points (10, 50), (40, 20), (25, 80) give (10, 80)
    // and (40, 20).
    POINT tl = polyPoints[0], br = polyPoints[0];
    for (int i = 1; i < count; ++i) {
        tl.x = std::min(tl.x, polyPoints[i].x);
        tl.y = std::max(tl.y, polyPoints[i].y);
        br.x = std::max(br.x, polyPoints[i].x);
        br.y = std::min(br.y, polyPoints[i].y);
    }
    *topLeft = tl;
    *bottomRight = br;
}

COLOR16 ParseHexByteShifted(const QString &text)
{
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        // A missing character counts as a zero on the right, so "f" reads as f0, 240, and returns
        // 61440.
        const char16_t c = i < text.size() ? text.at(i).unicode() : u'0';
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        value = value * 16 + digit;
    }
    // The largest value, 255 * 256 = 65280, still fits the 16 bits of COLOR16.
    return COLOR16(value * 256);
}

void ColorToTriVertex(COLORREF color, COLOR16 *red, COLOR16 *green, COLOR16 *blue)
{
    *red = COLOR16(GetRValue(color) * 256);
    *green = COLOR16(GetGValue(color) * 256);
    *blue = COLOR16(GetBValue(color) * 256);
}

void SetupGradientFill(TRIVERTEX vertices[2], GRADIENT_RECT *rect, ULONG *mode, int x1, int y1,
                       int x2, int y2, COLORREF a, COLORREF b, int direction)
{
    // Clearing both vertices sets alpha to 0 and gives the black that remains when the direction
    // is unknown.
    vertices[0] = TRIVERTEX{};
    vertices[1] = TRIVERTEX{};
    vertices[0].x = x1;
    vertices[0].y = y1;
    vertices[1].x = x2;
    vertices[1].y = y2;
    rect->UpperLeft = 0;
    rect->LowerRight = 1;
    switch (direction) {
    case kGradientHorizontal:
    case kGradientHorizontalSwapped: *mode = GRADIENT_FILL_RECT_H; break;
    case kGradientVertical:
    case kGradientVerticalSwapped: *mode = GRADIENT_FILL_RECT_V; break;
    // Positions and indices are already filled here but *mode is untouched, so a caller that may
    // pass another direction has to set it beforehand.
    default: return;
    }
    // The colours are exchanged rather than the corners, so vertex 0 stays at (x1, y1) in each
    // direction.
    if (direction == kGradientHorizontalSwapped || direction == kGradientVerticalSwapped)
        std::swap(a, b);
    ColorToTriVertex(a, &vertices[0].Red, &vertices[0].Green, &vertices[0].Blue);
    ColorToTriVertex(b, &vertices[1].Red, &vertices[1].Green, &vertices[1].Blue);
}

POINT ScaleFrom96Dpi(int x, int y)
{
    // The resolution is rounded to a whole number first. At 120 dpi a coordinate of 10 becomes
    // 12.5 and is rounded to 13.
    return POINT{mulDiv(x, int(std::lround(screenDpi(true))), 96),
                 mulDiv(y, int(std::lround(screenDpi(false))), 96)};
}

void ScaleRectFrom96Dpi(RECT *rect)
{
    // Each edge is scaled by itself, not as a width, so rectangles that share an edge still share
    // it afterwards.
    const POINT a = ScaleFrom96Dpi(rect->left, rect->top);
    const POINT b = ScaleFrom96Dpi(rect->right, rect->bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

RECT LogicalToClipRect(CFDC *dc, RECT r)
{
    // The order matters: the preview step expects printer device units, which LPtoDPRect produces.
    // Sorting comes last because the change from y up to y down can exchange top and bottom.
    dc->LPtoDPRect(&r);
    PreviewRectToScreen(dc, &r);
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

void PreviewRectToScreen(CFDC *dc, RECT *rect, POINT *pair)
{
    // A missing context or one that isn't a preview leaves both rect and pair in the units they
    // came in.
    CDC *attached = dc ? dc->GetAttachedDC() : nullptr;
    if (!attached || !attached->IsPrintPreview() || !rect)
        return;
    const POINT origin = attached->GetViewportOrg();
    POINT a = attached->PrinterDPtoScreenDP(POINT{rect->left, rect->top});
    POINT b = attached->PrinterDPtoScreenDP(POINT{rect->right, rect->bottom});
    *rect = RECT{a.x + origin.x, a.y + origin.y, b.x + origin.x, b.y + origin.y};
    // The pair serves to measure sizes, where only differences count, so the origin is left out.
    if (pair) {
        pair[0] = attached->PrinterDPtoScreenDP(pair[0]);
        pair[1] = attached->PrinterDPtoScreenDP(pair[1]);
    }
}

bool GetCornerRect(RECT *square, int corner, int left, int top, int right, int bottom, int size,
                   int mask)
{
    // Sides are laid inwards with top above bottom: for right 100, bottom 20 and size 10, corner 2
    // gives (90, 30, 100, 20).
    switch (corner) {
    case 0: *square = RECT{left, top, left + size, top - size}; break;
    case 1: *square = RECT{right - size, top, right, top - size}; break;
    case 2: *square = RECT{right - size, bottom + size, right, bottom}; break;
    case 3: *square = RECT{left, bottom + size, left + size, bottom}; break;
    // True reads as "rounded" to callers, who then skip the square that was never filled in.
    default: return true;
    }
    return (mask & (1 << corner)) != 0;
}

int NormalizeAlignCode(int code)
{
    return code >= 0 && code <= 2 ? code : 0;
}

POINT RotatedTextOrigin(int left, int top, int right, int bottom, int angle,
                        const LOGFONT &font, bool vertical)
{
    angle = std::clamp(angle, -1800, 1800);
    int h = font.lfHeight;
    int m = 3;
    // Vertical text takes 9/8 of the font height, in whole numbers (80 becomes 90), and no margin
    // of 3.
    if (vertical) {
        h = 9 * h / 8;
        m = 0;
    }
    const double s = std::sin(radians(angle)) * h;
    const double c = std::cos(radians(angle)) * h;
    // Each quarter turn starts from another box corner: bottom right up to -900, bottom left below
    // 0, top left up to 900, then top right. For height 80 and angle 0, the start is (left + 1 +
    // 3, top - 3).
    if (angle <= -900)
        return POINT{right + truncInt(s - kAlmostTwo) - m, bottom + m};
    if (angle < 0)
        return POINT{left + m, bottom + truncInt(c + kAlmostTwo) + m};
    if (angle <= 900)
        return POINT{left + truncInt(s + kAlmostTwo) + m, top - m};
    return POINT{right - m, top + truncInt(c - kAlmostTwo) - m};
}

POINT RotatedTextOffset(int length, int angle)
{
    if (angle < -1800 || angle > 1800)
        return POINT{};
    const double a = radians(angle);
    // The tiny subtraction pulls an exact whole result just below itself before truncation: length
    // 100 at angle 0 gives (0, 99).
    return POINT{truncInt(std::sin(a) * length - 1e-13), truncInt(std::cos(a) * length - 1e-13)};
}

void RotatedTextBox(int left, int top, int right, int bottom, POINT *p, POINT *q, int angle,
                    const LOGFONT &font)
{
    angle = std::clamp(angle, -1800, 1800);
    const int h = font.lfHeight;
    // The height is split into an eighth used as a gap and seven eighths that turn with the angle.
    const int e = h / 8;
    const double a = radians(angle);
    const double t = 7.0 / 8.0 * h * std::sin(a);
    const double u = 7.0 / 8.0 * h * std::cos(a);
    int dx, dy;
    // Uses the same quarter turns as RotatedTextOrigin, but as offsets from the top-left. Since y
    // grows upwards, bottom - top is negative and moves the text down.
    if (angle <= -900) {
        dx = right - left + truncInt(t - kAlmostTwo) - e;
        dy = bottom - top + e;
    } else if (angle < 0) {
        dx = e;
        dy = bottom - top + truncInt(u + kAlmostTwo) + e;
    } else if (angle <= 900) {
        dx = e + truncInt(t + kAlmostTwo);
        dy = -e;
    } else {
        dx = right - left - e;
        dy = truncInt(u - kAlmostTwo) - e;
    }
    const double ca = std::cos(a), sa = std::sin(a);
    // Either pointer may be null. With y upwards a positive angle turns clockwise: (10, 0) at 900
    // becomes (0, -10) before the offset.
    for (POINT *pt : {p, q}) {
        if (!pt)
            continue;
        const double x = pt->x - left;
        const double y = pt->y - top;
        *pt = POINT{left + dx + truncInt(x * ca + y * sa), top + dy + truncInt(y * ca - x * sa)};
    }
}

void setDefaultPrinterQuery(DefaultPrinterQuery query)
{
    printerQuery() = std::move(query);
}

void GetPrinterPageMetrics(RECT *area, const QString &paperName, int width, int height)
{
    PrinterPageInfo info;
    // The empty-function test comes first, because calling an unset std::function throws; the dpi
    // tests guard the divisions below.
    if (printerQuery() && printerQuery()(paperName, width, height, &info) && info.dpiX > 0
        && info.dpiY > 0) {
        // An inch is 254 tenths of a millimetre: an offset of 100 pixels at 600 dpi is 42.33, cut
        // to 42. Here top is smaller than bottom, unlike the form's rectangles.
        area->left = truncInt(info.offsetX * 254.0 / info.dpiX);
        area->top = truncInt(info.offsetY * 254.0 / info.dpiY);
        area->right = truncInt((info.offsetX + info.width) * 254.0 / info.dpiX);
        area->bottom = truncInt((info.offsetY + info.height) * 254.0 / info.dpiY);
        return;
    }
    const PaperSize paper = GetPaperSizeByName(paperName, width, height);
    *area = RECT{50, 50, paper.width - 50, paper.length - 50};
}
