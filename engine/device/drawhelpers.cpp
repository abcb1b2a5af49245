/*
 * Draws text spread over equal cells and rule boxes with square or rounded corners, and reads
 * hexadecimal colours. Text is first cut or padded to a number of columns, then placed glyph by
 * glyph, a full-width glyph taking two cells. Boxes are drawn corner by corner, clockwise from the
 * top-left, each corner followed by the straight side that leads on from it. Logical y grows
 * upwards throughout, so a rectangle's top is larger than its bottom.
 */
#include "engine/device/drawhelpers.h"

#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/base/texthelpers.h"
#include "platform/chartype.h"

#include <algorithm>

namespace {

// Largest device coordinate, in either direction, that the edge search accepts; it also bounds the
// number of its steps.
constexpr int kDeviceLimit = 32767;

// One character of a line: a code unit, or a surrogate pair.
struct Glyph {
    QString text;
    bool fullWidth = false;
};

// Splits a line into units that can be measured and drawn on their own. A surrogate pair stays
// together and counts as full width; a lone surrogate becomes a glyph by itself.
std::vector<Glyph> glyphsOf(const QString &line)
{
    std::vector<Glyph> glyphs;
    for (qsizetype i = 0; i < line.size(); ++i) {
        Glyph g;
        if (line.at(i).isHighSurrogate() && i + 1 < line.size()
            && line.at(i + 1).isLowSurrogate()) {
            g.text = line.mid(i, 2);
            g.fullWidth = true;
            ++i;
        } else {
            g.text = QString(line.at(i));
            g.fullWidth = !platform::isHalfWidth(line.at(i).unicode());
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

} // namespace

void DrawTextEvenly(CFDC *dc, const QString &text, int height, int format, int valign,
                    int columns, RECT rect)
{
    if (!dc)
        return;
    if (dc->LaysOutInCells()) {
        dc->DrawText(text, &rect, kEvenTextExcelFormat);
        return;
    }
    // The last digit of format is the alignment and the rest a counting flag: 12 means
    // right-aligned, counted by characters.
    const int align = format % 10;
    const int byChars = format / 10;
    // A negative column count asks for as many cells as the text is wide; empty text then gives 0
    // and nothing is drawn.
    if (columns < 0)
        columns = GetDisplayWidth(text);
    if (columns <= 0)
        return;

    QString line;
    if (align == 1) {
        QString b = text;
        int width = byChars ? int(b.size()) : GetDisplayWidth(b);
        if (width > columns) {
            // Too wide: drop characters in front, at least one, and keep as
            // many characters as there are cells.
            const int skip = std::max(1, (width - columns) / 2);
            b = CopyByDisplayWidth(text.mid(std::min<qsizetype>(skip, text.size())), columns, 0);
            width = int(b.size());
        }
        // Centring is done with leading blanks: text 4 wide in 10 columns gets (10 - 4) / 2 = 3 of
        // them.
        const int pad = std::max(0, (columns - width) / 2);
        line = QString(pad, u' ') + b;
    } else if (align == 2) {
        line = CopyTrailingByDisplayWidth(text, columns, byChars ? 11 : 1);
    } else {
        line = CopyByDisplayWidth(text, columns, 1);
    }

    // The exact cell width places the glyphs and the whole one only centres them inside their
    // span, so rounding does not add up. For 105 units and 10 columns the last cell starts at
    // int(9 * 10.5) = 94, not at 90.
    const double cell = double(rect.right - rect.left + 1) / columns;
    const int cellWidth = int(cell);
    int y = rect.top;
    // With top 100, bottom 0 and height 40, centring gives y = 100 - 60 / 2 = 70, and bottom
    // alignment gives 40.
    if (valign == 1)
        y = rect.top - (rect.top - rect.bottom - height) / 2;
    else if (valign == 2)
        y = rect.bottom + height;

    int used = 0;
    // The test looks at the cell where a glyph starts, so a full-width glyph beginning in the last
    // column is still drawn.
    for (const Glyph &g : glyphsOf(line)) {
        if (used >= columns)
            break;
        const SIZE extent = dc->GetTextExtent(g.text);
        const int span = g.fullWidth ? 2 * cellWidth : cellWidth;
        const int x = int(used * cell) + (span - extent.cx) / 2 + rect.left;
        dc->TextOut(x, y, g.text);
        used += g.fullWidth ? 2 : 1;
    }
}

// Returns the rectangle with its right and bottom edges moved outwards by at least one device
// unit, in logical units. An empty rectangle means that no such edge was found within the device
// range, so callers must expect one.
RECT GrowRectToDevicePixel(CFDC *dc, const RECT *rect)
{
    // Files have no device pixels to grow to.
    if (dc->GetOutputMode() != CFDC::ModeNone && !dc->HasRaster())
        return *rect;
    // The work is done in device units; left and top are only converted there and back.
    RECT r = *rect;
    dc->LPtoDPRect(&r);
    const LONG right0 = r.right, bottom0 = r.bottom;
    if (right0 < -100000)
        return RECT{};
    // Each edge moves out one device unit at a time until the round trip
    // through logical units keeps it beyond the original edge.
    auto grow = [&](LONG RECT::*edge, LONG target) {
        // Rounding between the two units can swallow a single step, so each try is converted to
        // logical units and back and must reach target + 1. If logical units are coarser than
        // pixels, several steps may be needed.
        for (int step = 0; step <= 2 * kDeviceLimit; ++step) {
            r.*edge += 1;
            RECT t = r;
            dc->DPtoLP(&t);
            dc->LPtoDPRect(&t);
            if (t.*edge > kDeviceLimit || t.*edge < -kDeviceLimit)
                return false;
            if (t.*edge >= target + 1)
                return true;
        }
        return false;
    };
    if (!grow(&RECT::right, right0) || !grow(&RECT::bottom, bottom0))
        return RECT{};
    dc->DPtoLP(&r);
    return r;
}

namespace {

// Moves the context's current position, unlike polyline below, which leaves it alone.
void line(CFDC *dc, int x1, int y1, int x2, int y2)
{
    dc->MoveToPt(POINT{x1, y1});
    dc->LineToPt(POINT{x2, y2});
}

void polyline(CFDC *dc, int x1, int y1, int x2, int y2)
{
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    dc->Polyline(points, 2);
}

// Fills a square corner with the current brush and no outline.
void fillCorner(CFDC *dc, int left, int top, int right, int bottom)
{
    // The null pen suppresses the outline; the caller's pen is selected again afterwards, so the
    // lines drawn next keep their style.
    CGdiObject *previous = dc->SelectStockObject(NULL_PEN);
    dc->RectangleXY(left, top, right, bottom);
    if (previous && previous->kind() == CGdiObject::Kind::Pen)
        dc->SelectPen(static_cast<CPen *>(previous));
}

} // namespace

void DrawStyledRuleLine(CFDC *dc, int left, int top, int right, int bottom, int radius, int,
                        int, BYTE flags)
{
    // The corner arithmetic adds and subtracts up to four of these values: kept
    // within 2^28 (26 km in form units, far beyond any paper) none of it can
    // overflow, and nothing on a page is drawn differently.
    constexpr int kReach = 1 << 28;
    left = std::clamp(left, -kReach, kReach);
    right = std::clamp(right, -kReach, kReach);
    top = std::clamp(top, -kReach, kReach);
    bottom = std::clamp(bottom, -kReach, kReach);
    radius = std::clamp(radius, 0, kReach);
    // The low four bits go to GetCornerRect to choose each corner's shape. The high four bits hide
    // sides, in the order top, right, bottom, left: flags 0x20 gives sides 0xD, everything but the
    // right.
    const int corners = flags & 0x0F;
    const int sides = (~flags >> 4) & 0x0F;
    const bool topShown = sides & 1, rightShown = sides & 2, bottomShown = sides & 4,
               leftShown = sides & 8;

    // Converting one device pixel yields its logical size: pw is its width and e its height less
    // one. The straight sides are lengthened by e at an end to meet the corners.
    RECT pixel{0, 0, 1, 1};
    dc->DPtoLP(&pixel);
    const int pw = pixel.right - pixel.left;
    const int e = pixel.top - pixel.bottom - 1;

    // Half the radius, rounded up in h and down in q, so that h + q is the radius again: 5 gives 3
    // and 2.
    const int h = radius / 2 + radius % 2;
    const int q = radius / 2;
    // The bounding square of the whole corner circle. It starts at the top-left and is shifted by
    // dx and dy to each corner in turn, so the blocks below depend on their order.
    RECT box{left, top, left + radius, top - radius};
    const int dx = right - radius - left;
    const int dy = bottom - top + radius;
    RECT k;

    // Top-left.
    if (GetCornerRect(&k, 0, left, top, right, bottom, h, corners)) {
        if (leftShown || topShown)
            dc->Arc(&box, left + h, top, left, top - h);
    } else {
        fillCorner(dc, left, top, left + h + pw, top - h);
        if (leftShown)
            line(dc, left, top - h, left, top);
        if (topShown)
            line(dc, left, top, left + h, top);
    }
    box.left += dx;
    box.right += dx;
    if (topShown)
        polyline(dc, left + h - e, top, right - h, top);

    // Top-right.
    if (GetCornerRect(&k, 1, left, top, right, bottom, h, corners)) {
        if (topShown || rightShown)
            dc->Arc(&box, right, top - h, right - h, top);
    } else {
        const RECT g = GrowRectToDevicePixel(dc, &k);
        fillCorner(dc, g.left, g.top, g.right, bottom + q);
        if (topShown)
            line(dc, right - h, top, right, top);
        if (rightShown)
            line(dc, right, top, right, top - h);
    }
    box.top += dy;
    box.bottom += dy;
    if (rightShown)
        polyline(dc, right, top - h + e, right, bottom + h);

    // Bottom-right.
    if (GetCornerRect(&k, 2, left, top, right, bottom, h, corners)) {
        if (rightShown || bottomShown)
            dc->Arc(&box, right - h, bottom, right, bottom + h);
    } else {
        const RECT g = GrowRectToDevicePixel(dc, &k);
        fillCorner(dc, g.left, g.top, g.right, g.bottom);
        if (rightShown)
            line(dc, right, bottom + h, right, bottom);
        if (bottomShown)
            line(dc, right, bottom, right - h, bottom);
    }
    box.left -= dx;
    box.right -= dx;
    if (bottomShown)
        polyline(dc, right - h, bottom, left + h - e, bottom);

    // Bottom-left.
    if (GetCornerRect(&k, 3, left, top, right, bottom, h, corners)) {
        // This is the last corner, so with both adjoining sides hidden nothing remains to draw.
        if (!bottomShown && !leftShown)
            return;
        // One shown side is enough for the arc. The left side is completed in each branch
        // separately, because the square corner draws it in one stroke from the bottom up to the
        // top-left corner.
        dc->Arc(&box, left, bottom + h, left + h, bottom);
        if (leftShown)
            polyline(dc, left, bottom + h, left, top - h + e);
    } else {
        const RECT g = GrowRectToDevicePixel(dc, &k);
        fillCorner(dc, g.left, g.top - pw, g.right, g.bottom);
        if (bottomShown)
            line(dc, left + h, bottom, left, bottom);
        if (leftShown)
            line(dc, left, bottom, left, top - h);
    }
}

// Reads up to six lower-case hexadecimal digits and stops at the first other character: "ff8000"
// gives 0xFF8000, "12,34" gives 0x12, and empty text gives 0. The digit limit keeps the result at
// or below 0xFFFFFF.
unsigned ParseHexColor(const QString &text)
{
    unsigned value = 0;
    for (qsizetype i = 0; i < text.size() && i < 6; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            value = value * 16 + unsigned(c - u'0');
        else if (c >= u'a' && c <= u'f')
            value = value * 16 + unsigned(c - u'a' + 10);
        else
            break;  // a blank, comma, semicolon, upper-case letter or anything else
    }
    return value;
}
