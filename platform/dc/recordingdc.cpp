/*
 * Turns device context calls into lines of text in m_calls instead of pixels, so that a caller can
 * compare what was drawn with what was expected. Calls that change state, such as selections,
 * colours, mapping, clipping and SaveDC, are logged and then passed to CDC, whose results are
 * returned. Drawing calls are logged and end here with a plausible return value; LineTo also moves
 * the current position. Queries are logged only while m_logQueries is set. Text is measured by
 * simple arithmetic on the selected LOGFONT, so results don't depend on installed fonts, and
 * DrawText builds its layout on that same measurement.
 */
#include "platform/dc/recordingdc.h"

#include "platform/chartype.h"
#include "platform/dc/drawtextlayout.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Taking long long lets int, LONG and DWORD values all pass through without loss or a sign change.
QString num(long long v) { return QString::number(v); }

QString pointText(POINT p) { return num(p.x) + u',' + num(p.y); }

// Keeps a text on one log line and its end recognisable: a"b becomes "a\"b". Of the control
// characters only the newline is escaped; others, such as a tab, go through unchanged.
QString quoted(const QString &text)
{
    QString t = text;
    // Backslashes have to be doubled first. Done later, this step would also double the ones that
    // the next two replacements insert.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'"', QStringLiteral("\\\""));
    t.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + t + u'"';
}

// Only the bounding box is written, so two regions of different shape with the same box give the
// same text.
QString regionText(const CRgn *region)
{
    if (!region)
        return QStringLiteral("null");
    RECT box;
    region->GetRgnBox(&box);
    return QStringLiteral("rgn[") + describeRect(&box) + u']';
}

// The casts rely on kind() matching the real class of the object, so a new kind needs a case of
// its own here. Bitmaps are told apart by size alone, not by content.
QString objectText(CGdiObject *object)
{
    if (!object)
        return QStringLiteral("null");
    switch (object->kind()) {
    case CGdiObject::Kind::Pen: return describePen(static_cast<CPen *>(object)->description());
    case CGdiObject::Kind::Brush:
        return describeBrush(static_cast<CBrush *>(object)->description());
    case CGdiObject::Kind::Font: return describeFont(static_cast<CFont *>(object)->description());
    case CGdiObject::Kind::Bitmap: {
        BITMAP bm;
        static_cast<CBitmap *>(object)->GetBitmap(&bm);
        return QStringLiteral("bitmap:") + num(bm.bmWidth) + u'x' + num(bm.bmHeight);
    }
    case CGdiObject::Kind::Region: return regionText(static_cast<CRgn *>(object));
    }
    return QString();
}

} // namespace

// A COLORREF has red in the low byte, so pure red reads 0x0000ff and pure blue 0xff0000. Zeros pad
// it to six digits.
QString hexColor(COLORREF color)
{
    // CLR_INVALID has bits set above the 24 colour bits and would otherwise print as an
    // eight-digit number.
    if (color == CLR_INVALID)
        return QStringLiteral("invalid");
    return QStringLiteral("0x%1").arg(color, 6, 16, QLatin1Char('0'));
}

// The style is written in hexadecimal because it combines flag bits; the width is decimal.
QString describePen(const PenDescription &pen)
{
    QString s = QStringLiteral("pen:style=0x%1,width=%2,color=%3")
                    .arg(pen.style, 0, 16)
                    .arg(pen.width)
                    .arg(hexColor(pen.color));
    // The dash part appears only for pens with entries of their own. Entries 4 and 2 give
    // ",dashes=4/2", and other pens keep the shorter text.
    if (!pen.styleEntries.empty()) {
        QStringList entries;
        for (DWORD e : pen.styleEntries)
            entries << num(e);
        s += QStringLiteral(",dashes=") + entries.join(u'/');
    }
    return s;
}

// A pattern brush is described by its size only, so patterns of equal size look alike in the log.
// Any style without a case here reads as solid.
QString describeBrush(const BrushDescription &brush)
{
    switch (brush.style) {
    case BS_NULL: return QStringLiteral("brush:null");
    case BS_HATCHED:
        return QStringLiteral("brush:hatch=%1,color=%2").arg(brush.hatch).arg(hexColor(brush.color));
    case BS_PATTERN:
        return QStringLiteral("brush:pattern=%1x%2")
            .arg(brush.pattern.width())
            .arg(brush.pattern.height());
    default: return QStringLiteral("brush:solid,color=%1").arg(hexColor(brush.color));
    }
}

QString describeFont(const LOGFONT &font)
{
    return QStringLiteral("font:\"%1\",height=%2,width=%3,esc=%4,weight=%5,italic=%6,"
                          "underline=%7,strike=%8,charset=%9")
        .arg(faceName(font))
        .arg(font.lfHeight)
        .arg(font.lfWidth)
        .arg(font.lfEscapement)
        .arg(font.lfWeight)
        .arg(font.lfItalic)
        .arg(font.lfUnderline)
        .arg(font.lfStrikeOut)
        .arg(font.lfCharSet);
}

// The corners are written as given, without swapping, so a rectangle with right less than left
// stays visible as such in the log.
QString describeRect(const RECT *rect)
{
    if (!rect)
        return QStringLiteral("null");
    return num(rect->left) + u',' + num(rect->top) + u',' + num(rect->right) + u','
        + num(rect->bottom);
}

// Writes points as "[(0,0) (10,5)]". A null array and a count of zero or less both give "[]", so
// the log doesn't tell them apart. Otherwise the array must hold count points.
QString describePoints(const POINT *points, int count)
{
    if (!points || count <= 0)
        return QStringLiteral("[]");
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("(") + pointText(points[i]) + u')';
    return u'[' + list.join(u' ') + u']';
}

// A resolution that isn't positive becomes 254, which is exactly 10 pixels per millimetre. This
// also keeps the divisions by m_dpi in GetDeviceCaps away from zero.
RecordingDC::RecordingDC(double dpi, QSize size) : m_dpi(dpi > 0 ? dpi : 254.0), m_size(size) {}

// Returns the matching lines in call order, with case respected. A short prefix can catch more
// than one method: "Poly" matches Polyline, Polygon and PolyPolygon, while "Polygon(" matches just
// the one. An empty prefix returns the complete list.
QStringList RecordingDC::callsStartingWith(const QString &prefix) const
{
    QStringList out;
    for (const QString &call : m_calls)
        if (call.startsWith(prefix))
            out << call;
    return out;
}

// It is const because the const queries log too, so m_calls has to be changeable from a const
// method.
void RecordingDC::log(const QString &line) const
{
    m_calls << line;
}

// Answers from m_dpi and m_size alone. An index without a case yields 0, and is still logged when
// queries are.
int RecordingDC::GetDeviceCaps(int index) const
{
    int value = 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: value = int(std::lround(m_dpi)); break;
    case HORZRES:
    // The physical page equals the drawable area, and the physical offsets fall to the default of
    // 0, so the imaginary paper has no margins.
    case PHYSICALWIDTH: value = m_size.width(); break;
    case VERTRES:
    case PHYSICALHEIGHT: value = m_size.height(); break;
    // Pixels to millimetres: 2100 pixels at 254 dpi give 2100 * 25.4 / 254 = 210.
    case HORZSIZE: value = int(std::lround(m_size.width() * 25.4 / m_dpi)); break;
    case VERTSIZE: value = int(std::lround(m_size.height() * 25.4 / m_dpi)); break;
    case BITSPIXEL: value = 32; break;
    case PLANES: value = 1; break;
    case NUMCOLORS: value = -1; break;
    case TECHNOLOGY: value = m_bPrinting ? DT_RASPRINTER : DT_RASDISPLAY; break;
    case RASTERCAPS: value = RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB; break;
    default: value = 0; break;
    }
    if (m_logQueries)
        log(QStringLiteral("GetDeviceCaps(%1)").arg(index));
    return value;
}

// The reference is only noted as present or null. Nothing is taken from it, CDC isn't called, and
// the result is TRUE even for null.
BOOL RecordingDC::CreateCompatibleDC(CDC *reference)
{
    log(QStringLiteral("CreateCompatibleDC(%1)").arg(reference ? "dc" : "null"));
    return TRUE;
}

// The line describes the pen being selected, not the one it replaces; the replaced one is whatever
// CDC returns. A null pen is logged as "null" and still passed on. The brush, font and bitmap
// overloads work the same way.
CPen *RecordingDC::SelectObject(CPen *pen)
{
    log(QStringLiteral("SelectObject(") + objectText(pen) + u')');
    return CDC::SelectObject(pen);
}

CBrush *RecordingDC::SelectObject(CBrush *brush)
{
    log(QStringLiteral("SelectObject(") + objectText(brush) + u')');
    return CDC::SelectObject(brush);
}

// Passing the font on matters for more than the return value: GetTextExtent and GetTextMetrics
// take their sizes from the font held in m_state.
CFont *RecordingDC::SelectObject(CFont *font)
{
    log(QStringLiteral("SelectObject(") + objectText(font) + u')');
    return CDC::SelectObject(font);
}

CBitmap *RecordingDC::SelectObject(CBitmap *bitmap)
{
    log(QStringLiteral("SelectObject(") + objectText(bitmap) + u')');
    return CDC::SelectObject(bitmap);
}

CGdiObject *RecordingDC::SelectStockObject(int index)
{
    log(QStringLiteral("SelectStockObject(%1)").arg(index));
    return CDC::SelectStockObject(index);
}

COLORREF RecordingDC::SetTextColor(COLORREF color)
{
    log(QStringLiteral("SetTextColor(") + hexColor(color) + u')');
    return CDC::SetTextColor(color);
}

COLORREF RecordingDC::SetBkColor(COLORREF color)
{
    log(QStringLiteral("SetBkColor(") + hexColor(color) + u')');
    return CDC::SetBkColor(color);
}

int RecordingDC::SetBkMode(int mode)
{
    log(QStringLiteral("SetBkMode(%1)").arg(mode));
    return CDC::SetBkMode(mode);
}

int RecordingDC::SetROP2(int mode)
{
    log(QStringLiteral("SetROP2(%1)").arg(mode));
    return CDC::SetROP2(mode);
}

int RecordingDC::SetPolyFillMode(int mode)
{
    log(QStringLiteral("SetPolyFillMode(%1)").arg(mode));
    return CDC::SetPolyFillMode(mode);
}

int RecordingDC::SetStretchBltMode(int mode)
{
    log(QStringLiteral("SetStretchBltMode(%1)").arg(mode));
    return CDC::SetStretchBltMode(mode);
}

UINT RecordingDC::SetTextAlign(UINT flags)
{
    log(QStringLiteral("SetTextAlign(%1)").arg(flags));
    return CDC::SetTextAlign(flags);
}

// The extra spacing must reach CDC as well, since GetTextExtent adds m_state.charExtra for every
// character.
int RecordingDC::SetTextCharacterExtra(int extra)
{
    log(QStringLiteral("SetTextCharacterExtra(%1)").arg(extra));
    return CDC::SetTextCharacterExtra(extra);
}

// CDC keeps the mapping, and DrawText later asks scaleX and scaleY for the direction of the axes.
// The origin and extent setters below are forwarded likewise.
int RecordingDC::SetMapMode(int mode)
{
    log(QStringLiteral("SetMapMode(%1)").arg(mode));
    return CDC::SetMapMode(mode);
}

POINT RecordingDC::SetViewportOrg(int x, int y)
{
    log(QStringLiteral("SetViewportOrg(%1,%2)").arg(x).arg(y));
    return CDC::SetViewportOrg(x, y);
}

POINT RecordingDC::OffsetViewportOrg(int dx, int dy)
{
    log(QStringLiteral("OffsetViewportOrg(%1,%2)").arg(dx).arg(dy));
    return CDC::OffsetViewportOrg(dx, dy);
}

SIZE RecordingDC::SetViewportExt(int cx, int cy)
{
    log(QStringLiteral("SetViewportExt(%1,%2)").arg(cx).arg(cy));
    return CDC::SetViewportExt(cx, cy);
}

POINT RecordingDC::SetWindowOrg(int x, int y)
{
    log(QStringLiteral("SetWindowOrg(%1,%2)").arg(x).arg(y));
    return CDC::SetWindowOrg(x, y);
}

POINT RecordingDC::OffsetWindowOrg(int dx, int dy)
{
    log(QStringLiteral("OffsetWindowOrg(%1,%2)").arg(dx).arg(dy));
    return CDC::OffsetWindowOrg(dx, dy);
}

SIZE RecordingDC::SetWindowExt(int cx, int cy)
{
    log(QStringLiteral("SetWindowExt(%1,%2)").arg(cx).arg(cy));
    return CDC::SetWindowExt(cx, cy);
}

BOOL RecordingDC::DPtoLP(POINT *points, int count) const
{
    // Logged before the conversion, because CDC rewrites the array in place; afterwards the line
    // would show the results instead of the input.
    if (m_logQueries)
        log(QStringLiteral("DPtoLP(") + describePoints(points, count) + u')');
    return CDC::DPtoLP(points, count);
}

BOOL RecordingDC::LPtoDP(POINT *points, int count) const
{
    if (m_logQueries)
        log(QStringLiteral("LPtoDP(") + describePoints(points, count) + u')');
    return CDC::LPtoDP(points, count);
}

int RecordingDC::GetClipBox(RECT *rect) const
{
    // Only the fact of the query is logged, not the box that comes back.
    if (m_logQueries)
        log(QStringLiteral("GetClipBox()"));
    return CDC::GetClipBox(rect);
}

int RecordingDC::SelectClipRgn(CRgn *region)
{
    log(QStringLiteral("SelectClipRgn(") + regionText(region) + u')');
    return CDC::SelectClipRgn(region);
}

int RecordingDC::SelectClipRgn(CRgn *region, int mode)
{
    // The mode makes this line differ from that of the overload without one. The arg call applies
    // to the last literal alone, not to the joined text.
    log(QStringLiteral("SelectClipRgn(") + regionText(region) + QStringLiteral(",%1)").arg(mode));
    return CDC::SelectClipRgn(region, mode);
}

int RecordingDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    log(QStringLiteral("IntersectClipRect(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom));
    return CDC::IntersectClipRect(left, top, right, bottom);
}

int RecordingDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    log(QStringLiteral("ExcludeClipRect(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom));
    return CDC::ExcludeClipRect(left, top, right, bottom);
}

int RecordingDC::SaveDC()
{
    log(QStringLiteral("SaveDC()"));
    return CDC::SaveDC();
}

// The level is logged as the caller gave it, so a relative level such as -1 appears as -1 and not
// as the level it leads to.
BOOL RecordingDC::RestoreDC(int savedLevel)
{
    log(QStringLiteral("RestoreDC(%1)").arg(savedLevel));
    return CDC::RestoreDC(savedLevel);
}

POINT RecordingDC::MoveTo(int x, int y)
{
    log(QStringLiteral("MoveTo(%1,%2)").arg(x).arg(y));
    return CDC::MoveTo(x, y);
}

BOOL RecordingDC::LineTo(int x, int y)
{
    log(QStringLiteral("LineTo(%1,%2)").arg(x).arg(y));
    // CDC isn't called here, so the position is moved by hand. Without this, code reading the
    // current position would still see the point before the line.
    m_state.position = POINT{x, y};
    return TRUE;
}

BOOL RecordingDC::Polyline(const POINT *points, int count)
{
    log(QStringLiteral("Polyline(") + describePoints(points, count) + u')');
    // Fewer than two points make no line, so the result is false, but the call has been logged all
    // the same. The current position stays as it was.
    return points && count >= 2;
}

BOOL RecordingDC::Polygon(const POINT *points, int count)
{
    log(QStringLiteral("Polygon(") + describePoints(points, count) + u')');
    return points && count >= 2;
}

// Writes the points of all polygons as one list, followed by the sizes that divide it. Counts of 3
// and 4 give seven points and "[3 4]".
BOOL RecordingDC::PolyPolygon(const POINT *points, const int *counts, int polygonCount)
{
    QStringList sizes;
    int total = 0;
    bool valid = points && counts && polygonCount >= 1;
    // Stops at the first count below 2, after adding that count to the list. Counts 3, 1, 4 end
    // with sizes "3 1" and valid false.
    for (int i = 0; valid && i < polygonCount; ++i) {
        sizes << num(counts[i]);
        valid = counts[i] >= 2;
        total += counts[i];
    }
    // The total can be relied on only when every count was valid, so otherwise null is passed and
    // the points read "[]". The sizes still show which count was refused.
    log(QStringLiteral("PolyPolygon(") + describePoints(valid ? points : nullptr, total) + u','
        + u'[' + sizes.join(u' ') + QStringLiteral("])"));
    return valid;
}

BOOL RecordingDC::Rectangle(int left, int top, int right, int bottom)
{
    log(QStringLiteral("Rectangle(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom));
    return TRUE;
}

BOOL RecordingDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    log(QStringLiteral("RoundRect(%1,%2,%3,%4,%5,%6)")
            .arg(left).arg(top).arg(right).arg(bottom).arg(width).arg(height));
    return TRUE;
}

BOOL RecordingDC::Ellipse(int left, int top, int right, int bottom)
{
    log(QStringLiteral("Ellipse(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom));
    return TRUE;
}

BOOL RecordingDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    log(QStringLiteral("Arc(%1,%2,%3,%4,%5,%6,%7,%8)")
            .arg(left).arg(top).arg(right).arg(bottom).arg(x1).arg(y1).arg(x2).arg(y2));
    return TRUE;
}

BOOL RecordingDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    log(QStringLiteral("Pie(%1,%2,%3,%4,%5,%6,%7,%8)")
            .arg(left).arg(top).arg(right).arg(bottom).arg(x1).arg(y1).arg(x2).arg(y2));
    return TRUE;
}

BOOL RecordingDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    log(QStringLiteral("Chord(%1,%2,%3,%4,%5,%6,%7,%8)")
            .arg(left).arg(top).arg(right).arg(bottom).arg(x1).arg(y1).arg(x2).arg(y2));
    return TRUE;
}

void RecordingDC::FillRect(const RECT *rect, CBrush *brush)
{
    log(QStringLiteral("FillRect(") + describeRect(rect) + u',' + objectText(brush) + u')');
}

void RecordingDC::FillSolidRect(const RECT *rect, COLORREF color)
{
    log(QStringLiteral("FillSolidRect(") + describeRect(rect) + u',' + hexColor(color) + u')');
}

void RecordingDC::FrameRect(const RECT *rect, CBrush *brush)
{
    log(QStringLiteral("FrameRect(") + describeRect(rect) + u',' + objectText(brush) + u')');
}

void RecordingDC::InvertRect(const RECT *rect)
{
    log(QStringLiteral("InvertRect(") + describeRect(rect) + u')');
}

BOOL RecordingDC::FillRgn(CRgn *region, CBrush *brush)
{
    log(QStringLiteral("FillRgn(") + regionText(region) + u',' + objectText(brush) + u')');
    // Only a missing region makes the call fail; a null brush is logged as "null" and doesn't
    // change the result. PaintRgn and InvertRgn judge the region in the same way.
    return region != nullptr;
}

BOOL RecordingDC::PaintRgn(CRgn *region)
{
    log(QStringLiteral("PaintRgn(") + regionText(region) + u')');
    return region != nullptr;
}

BOOL RecordingDC::InvertRgn(CRgn *region)
{
    log(QStringLiteral("InvertRgn(") + regionText(region) + u')');
    return region != nullptr;
}

BOOL RecordingDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    // The raster operation is hexadecimal without leading zeros, so PATINVERT reads 0x5a0049.
    // Expected strings must be written that way, in lower case.
    log(QStringLiteral("PatBlt(%1,%2,%3,%4,0x%5)").arg(x).arg(y).arg(width).arg(height)
            .arg(rop, 0, 16));
    return TRUE;
}

BOOL RecordingDC::BitBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                         DWORD rop)
{
    // The source is recorded only as "dc" or "null", so blits from two different contexts read
    // alike. The result is TRUE even without a source, unlike AlphaBlend and TransparentBlt.
    log(QStringLiteral("BitBlt(%1,%2,%3,%4,%5,%6,%7,0x%8)").arg(x).arg(y).arg(width).arg(height)
            .arg(source ? "dc" : "null").arg(xSrc).arg(ySrc).arg(rop, 0, 16));
    return TRUE;
}

BOOL RecordingDC::StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc,
                             int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    // Qt reads up to two digits after the percent sign, so %10 is the tenth marker and not the
    // first followed by a zero.
    log(QStringLiteral("StretchBlt(%1,%2,%3,%4,%5,%6,%7,%8,%9,0x%10)").arg(x).arg(y).arg(width)
            .arg(height).arg(source ? "dc" : "null").arg(xSrc).arg(ySrc).arg(srcWidth)
            .arg(srcHeight).arg(rop, 0, 16));
    return TRUE;
}

int RecordingDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                               int ySrc, int srcWidth, int srcHeight, const void *bits,
                               const BITMAPINFO *info, UINT usage, DWORD rop, qsizetype bitsSize)
{
    (void)bitsSize;
    // Width, height and bit depth, as in "4x-2x32". The sign of the height is kept, so a top-down
    // bitmap can be recognised in the log.
    const QString header = info ? QStringLiteral("%1x%2x%3").arg(info->bmiHeader.biWidth)
                                      .arg(info->bmiHeader.biHeight)
                                      .arg(info->bmiHeader.biBitCount)
                                : QStringLiteral("null");
    log(QStringLiteral("StretchDIBits(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,0x%12)")
            .arg(xDest).arg(yDest).arg(destWidth).arg(destHeight).arg(xSrc).arg(ySrc)
            .arg(srcWidth).arg(srcHeight).arg(bits ? "bits" : "null").arg(header).arg(usage)
            .arg(rop, 0, 16));
    // Reports the source height as the number of lines copied, or 0 if the header or the bits are
    // null. Widening to long long first matters for INT_MIN, whose absolute value doesn't fit an
    // int: 2147483648 is capped to 2147483647.
    return info && bits ? int(std::min<long long>(std::llabs(srcHeight), INT_MAX)) : 0;
}

BOOL RecordingDC::GradientFill(const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                               ULONG meshCount, ULONG mode)
{
    QStringList vs;
    // At most 64 vertices are written, which bounds the length of the line. The return value still
    // judges the full vertexCount.
    for (ULONG i = 0; vertices && i < vertexCount && i < 64; ++i) {
        const TRIVERTEX &v = vertices[i];
        // Colour channels of a TRIVERTEX have 16 bits; the shift keeps the upper 8, so 0xff00
        // reads 255. Values differing only in the low byte look equal, and alpha isn't written.
        vs << QStringLiteral("(%1,%2,%3/%4/%5)").arg(v.x).arg(v.y)
                  .arg(v.Red >> 8).arg(v.Green >> 8).arg(v.Blue >> 8);
    }
    log(QStringLiteral("GradientFill([%1],%2,%3)").arg(vs.join(u' ')).arg(meshCount).arg(mode));
    return vertices && mesh && vertexCount > 0 && meshCount > 0;
}

BOOL RecordingDC::AlphaBlend(int x, int y, int width, int height, CDC *source, int xSrc,
                             int ySrc, int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    log(QStringLiteral("AlphaBlend(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11)").arg(x).arg(y).arg(width)
            .arg(height).arg(source ? "dc" : "null").arg(xSrc).arg(ySrc).arg(srcWidth)
            .arg(srcHeight).arg(blend.SourceConstantAlpha).arg(blend.AlphaFormat));
    return source != nullptr;
}

BOOL RecordingDC::TransparentBlt(int x, int y, int width, int height, CDC *source, int xSrc,
                                 int ySrc, int srcWidth, int srcHeight, UINT transparent)
{
    log(QStringLiteral("TransparentBlt(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10)").arg(x).arg(y).arg(width)
            .arg(height).arg(source ? "dc" : "null").arg(xSrc).arg(ySrc).arg(srcWidth)
            .arg(srcHeight).arg(hexColor(transparent)));
    return source != nullptr;
}

BOOL RecordingDC::TextOut(int x, int y, const QString &text)
{
    // The text is joined on after the numbers are filled in, so a "%1" inside it is not mistaken
    // for a marker.
    log(QStringLiteral("TextOut(%1,%2,").arg(x).arg(y) + quoted(text) + u')');
    return TRUE;
}

BOOL RecordingDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                             const int *advances)
{
    QString dx = QStringLiteral("null");
    if (advances) {
        QStringList list;
        // The array needs one entry per UTF-16 unit of the text, so a character outside the basic
        // plane takes two.
        for (qsizetype i = 0; i < text.size(); ++i)
            list << num(advances[i]);
        dx = u'[' + list.join(u' ') + u']';
    }
    log(QStringLiteral("ExtTextOut(%1,%2,%3,").arg(x).arg(y).arg(options) + describeRect(rect)
        + u',' + quoted(text) + u',' + dx + u')');
    return TRUE;
}

// Logs the call, then computes a real layout so that callers get a usable height and, with
// DT_CALCRECT, a rectangle that fits the text. A null rectangle is logged and returns 0.
int RecordingDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    // This comes before the layout because DT_CALCRECT overwrites the rectangle; the log shows the
    // one passed in.
    log(QStringLiteral("DrawText(") + quoted(text) + u',' + describeRect(rect)
        + QStringLiteral(",0x%1)").arg(format, 0, 16));
    if (!rect)
        return 0;
    const bool logQueries = m_logQueries;
    // The layout measures through GetTextExtent, which would fill the log with queries the caller
    // never made. The earlier setting is put back once measuring is done.
    m_logQueries = false;
    const SIZE line = GetTextExtent(QStringLiteral("X"));
    const DrawTextLayout layout = layoutDrawText(
        text, std::abs(rect->right - rect->left), std::abs(rect->top - rect->bottom), format,
        line.cy, [this](const QString &t) { return double(GetTextExtent(t).cx); });
    m_logQueries = logQueries;
    if (format & DT_CALCRECT) {
        // Left and top stay fixed and the other two sides are moved in the direction of the axes.
        // With top 0, a layout height of 32 and a negative y scale, bottom becomes -32, which is
        // below the top on the device.
        const int xSign = scaleX() < 0 ? -1 : 1;
        const int ySign = scaleY() < 0 ? -1 : 1;
        rect->right = rect->left + xSign * int(std::lround(layout.width));
        rect->bottom = rect->top + ySign * int(std::lround(layout.height));
    }
    // The height is positive whatever the axis direction, and is returned with or without
    // DT_CALCRECT.
    return int(std::lround(layout.height));
}

// A half-width character takes lfWidth, or half the height if that is 0; any other takes twice as
// much, or the full height. With height 20, width 0 and 1 extra, two half-width characters and one
// other give 11 + 11 + 21 = 43. Line breaks get no special treatment, and an empty text has width
// 0 but the full height.
SIZE RecordingDC::GetTextExtent(const QString &text) const
{
    const LOGFONT &font = m_state.font;
    // A font height of 0 means a default, taken as 16 here. Negative heights count by their size.
    // GetTextMetrics uses the same rule, and the two must stay in step.
    const int height = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
    long long width = 0;
    for (QChar c : text) {
        if (platform::isHalfWidth(c.unicode()))
            width += font.lfWidth ? std::abs(font.lfWidth) : height / 2;
        else
            width += font.lfWidth ? 2 * std::abs(font.lfWidth) : height;
        width += m_state.charExtra;
    }
    if (m_logQueries)
        log(QStringLiteral("GetTextExtent(") + quoted(text) + u')');
    return SIZE{LONG(width), LONG(height)};
}

// Derives the metrics from the same font as GetTextExtent, so both agree on height and half-width
// advance. Fields not set below remain zero. A null pointer returns FALSE and leaves no line in
// the log.
BOOL RecordingDC::GetTextMetrics(TEXTMETRICW *metrics) const
{
    if (!metrics)
        return FALSE;
    const LOGFONT &font = m_state.font;
    const int height = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = height;
    metrics->tmAscent = height * 4 / 5;
    // Taken as the remainder, so that ascent and descent add up to the height despite the integer
    // division: a height of 16 gives 12 and 4.
    metrics->tmDescent = height - metrics->tmAscent;
    metrics->tmAveCharWidth = font.lfWidth ? std::abs(font.lfWidth) : height / 2;
    metrics->tmMaxCharWidth = 2 * metrics->tmAveCharWidth;
    // A LOGFONT weight of 0 leaves the choice open, so a concrete weight is reported instead.
    metrics->tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    metrics->tmItalic = font.lfItalic;
    metrics->tmUnderlined = font.lfUnderline;
    metrics->tmStruckOut = font.lfStrikeOut;
    metrics->tmCharSet = font.lfCharSet;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = int(std::lround(m_dpi));
    if (m_logQueries)
        log(QStringLiteral("GetTextMetrics()"));
    return TRUE;
}

int RecordingDC::StartDoc(const DOCINFO *info)
{
    // A missing name is written as null without quotes, which sets it apart from a document really
    // called "null".
    log(QStringLiteral("StartDoc(") + (info && info->lpszDocName
                                           ? quoted(QString::fromUtf16(info->lpszDocName))
                                           : QStringLiteral("null")) + u')');
    // The same positive job number is returned each time. The order of the four document calls
    // isn't checked; it can only be read from the log.
    return 1;
}

int RecordingDC::StartPage()
{
    log(QStringLiteral("StartPage()"));
    return 1;
}

int RecordingDC::EndPage()
{
    log(QStringLiteral("EndPage()"));
    return 1;
}

int RecordingDC::EndDoc()
{
    log(QStringLiteral("EndDoc()"));
    return 1;
}

} // namespace platform
