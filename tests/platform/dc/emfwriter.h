/*
 * Builds a metafile in memory as a byte array. Drawing calls on the writer encode their fields
 * into a small byte buffer, and one common step adds type, size and padding, then appends the
 * record to a growing list in call order. The header comes last, when the whole is assembled,
 * because it holds the total size and record count. Bitmaps are prepared beforehand as packed DIBs
 * with a 40-byte header, and the bitmap records compute their offsets from that layout. Nothing
 * checks handles or state, so a test can write sequences that make no sense.
 */
#pragma once
// Writes small enhanced metafiles record by record for the tests: a header
// (frame in 0.01 mm, reference device in pixels and millimetres, object
// table size), the records the tests ask for, and the end record. Record
// layouts are written out here from the format's description, independently
// of the reader and player under test, so that a misread field shows up as
// a failing test rather than as two matching mistakes.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace testemf {

// Record type numbers of the format.
enum Type : DWORD {
    // The enum is unscoped with DWORD as its base, so these names go straight into the DWORD type
    // parameters of the writer without a cast.
    Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6,
    PolyPolyline = 7, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
    SetViewportExtEx = 11, SetViewportOrgEx = 12, Eof = 14, SetPixelV = 15, SetMapMode = 17,
    SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20, SetStretchBltMode = 21,
    SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25, OffsetClipRgn = 26, MoveToEx = 27,
    ExcludeClipRect = 29, IntersectClipRect = 30, ScaleViewportExtEx = 31, SaveDC = 33,
    RestoreDC = 34, SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37,
    CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, AngleArc = 41, Ellipse = 42,
    Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, LineTo = 54, ArcTo = 55,
    PolyDraw = 56, SetArcDirection = 57, BeginPath = 59, EndPath = 60, CloseFigure = 61,
    FillPath = 62, StrokeAndFillPath = 63, StrokePath = 64, SelectClipPath = 67,
    AbortPath = 68, GdiComment = 70, FillRgn = 71, PaintRgn = 74, ExtSelectClipRgn = 75,
    BitBlt = 76, StretchBlt = 77, SetDIBitsToDevice = 80, StretchDIBits = 81,
    ExtCreateFontIndirectW = 82, ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86,
    Polyline16 = 87, PolyBezierTo16 = 88, PolylineTo16 = 89, PolyPolyline16 = 90,
    PolyPolygon16 = 91, PolyDraw16 = 92, CreateDibPatternBrushPt = 94, ExtCreatePen = 95,
    AlphaBlend = 114, TransparentBlt = 116, GradientFill = 118,
};

// Little-endian fields appended one after the other.
class Bytes
{
public:
    Bytes &u32(DWORD v) { return raw(&v, 4); }
    Bytes &i32(LONG v) { return raw(&v, 4); }
    Bytes &u16(WORD v) { return raw(&v, 2); }
    Bytes &i16(SHORT v) { return raw(&v, 2); }
    Bytes &u8(BYTE v) { return raw(&v, 1); }
    Bytes &f32(float v) { return raw(&v, 4); }
    Bytes &rect(RECT r) { return i32(r.left).i32(r.top).i32(r.right).i32(r.bottom); }
    Bytes &point(POINT p) { return i32(p.x).i32(p.y); }
    Bytes &bytes(const QByteArray &b)
    {
        m_data += b;
        return *this;
    }
    Bytes &zeros(int n) { return bytes(QByteArray(n, '\0')); }
    // Writes bare UTF-16 units with no terminator and no length. Callers add the count, the
    // padding or the closing zeros their record needs.
    Bytes &text(const QString &s)
    {
        return raw(s.utf16(), std::size_t(s.size()) * 2);
    }
    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }

private:
    // Copies the value as it lies in memory, so the fields are little-endian on a little-endian
    // host. The sizes passed above rely on LONG and DWORD being 4 bytes and WORD and SHORT 2.
    Bytes &raw(const void *p, std::size_t n)
    {
        m_data.append(static_cast<const char *>(p), qsizetype(n));
        return *this;
    }
    QByteArray m_data;
};

// The default is the identity. The fields stand in XFORM order, so x becomes m11 * x + m21 * y +
// dx, and y becomes m12 * x + m22 * y + dy.
struct Transform {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// A packed DIB of 24-bit pixels: header, no colour table, padded rows,
// bottom-up unless topDown.
inline QByteArray dib24(const QImage &image, bool topDown = false)
{
    const int w = image.width(), h = image.height();
    // DIB rows end on a 4-byte boundary: 5 pixels take 15 bytes and get a stride of 16, 4 pixels
    // take exactly 12.
    const int stride = (w * 3 + 3) / 4 * 4;
    Bytes b;
    // A negative height is how a DIB header marks rows stored from the top down. The sign must
    // agree with the row order chosen in the loop below, or the picture appears upside down.
    b.u32(40).i32(w).i32(topDown ? -h : h).u16(1).u16(24).u32(0).u32(DWORD(stride * h));
    b.i32(0).i32(0).u32(0).u32(0);
    for (int row = 0; row < h; ++row) {
        // Maps the stored row to the image row. With 4 rows stored bottom-up, row 0 takes image
        // row 3 and row 3 takes image row 0.
        const int y = topDown ? row : h - 1 - row;
        QByteArray line(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            // DIB pixels are stored blue, green, red. The bytes after the last pixel keep the
            // zeros the line was created with.
            line[3 * x] = char(qBlue(c));
            line[3 * x + 1] = char(qGreen(c));
            line[3 * x + 2] = char(qRed(c));
        }
        b.bytes(line);
    }
    return b.data();
}

// A packed DIB of 32-bit pixels with alpha in the fourth byte (premultiplied).
inline QByteArray dib32Alpha(const QImage &image)
{
    const QImage p = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Bytes b;
    // The negative height lets the rows be written in image order. Four bytes a pixel need no row
    // padding, and the image size may be 0 for an uncompressed DIB.
    b.u32(40).i32(p.width()).i32(-p.height()).u16(1).u16(32).u32(0).u32(0);
    b.i32(0).i32(0).u32(0).u32(0);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y);
            b.u8(BYTE(qBlue(c))).u8(BYTE(qGreen(c))).u8(BYTE(qRed(c))).u8(BYTE(qAlpha(c)));
        }
    return b.data();
}

class EmfWriter
{
public:
    // frame: 0.01 mm; devicePixels and deviceMm: the reference device.
    explicit EmfWriter(RECT frame = RECT{0, 0, 10000, 10000}, SIZE devicePixels = SIZE{1000, 1000},
                       SIZE deviceMm = SIZE{100, 100}, WORD handles = 8)
        : m_frame(frame), m_devicePixels(devicePixels), m_deviceMm(deviceMm), m_handles(handles)
    {
    }

    // Any record: its fields after type and size, padded to 4 bytes.
    EmfWriter &record(DWORD type, const Bytes &fields)
    {
        // The padding goes into a copy, so the caller's fields stay as they were and can be used
        // again.
        QByteArray body = fields.data();
        while (body.size() % 4)
            body.append('\0');
        Bytes r;
        // The size covers the padded fields and the 8 bytes of type and size. A comment with 5
        // data bytes has 9 bytes of fields, padded to 12, and a record size of 20.
        r.u32(type).u32(DWORD(8 + body.size())).bytes(body);
        m_records += r.data();
        ++m_count;
        return *this;
    }
    // Bytes exactly as given, for records that lie about themselves.
    EmfWriter &raw(const QByteArray &bytes)
    {
        // Neither padded nor counted: the bytes enter the header's total size but not its record
        // count.
        m_records += bytes;
        return *this;
    }

    EmfWriter &setMapMode(int mode) { return record(SetMapMode, Bytes().u32(DWORD(mode))); }
    EmfWriter &setWindowOrg(LONG x, LONG y)
    {
        return record(SetWindowOrgEx, Bytes().i32(x).i32(y));
    }
    EmfWriter &setWindowExt(LONG x, LONG y)
    {
        return record(SetWindowExtEx, Bytes().i32(x).i32(y));
    }
    EmfWriter &setViewportOrg(LONG x, LONG y)
    {
        return record(SetViewportOrgEx, Bytes().i32(x).i32(y));
    }
    EmfWriter &setViewportExt(LONG x, LONG y)
    {
        return record(SetViewportExtEx, Bytes().i32(x).i32(y));
    }
    EmfWriter &setWorldTransform(Transform t)
    {
        return record(SetWorldTransform, Bytes().f32(t.m11).f32(t.m12).f32(t.m21).f32(t.m22)
                                             .f32(t.dx).f32(t.dy));
    }
    EmfWriter &modifyWorldTransform(Transform t, DWORD mode)
    {
        return record(ModifyWorldTransform, Bytes().f32(t.m11).f32(t.m12).f32(t.m21).f32(t.m22)
                                                .f32(t.dx).f32(t.dy).u32(mode));
    }
    EmfWriter &saveDC() { return record(SaveDC, Bytes()); }
    // Negative values count back from the latest save, so -1 restores the most recent one.
    EmfWriter &restoreDC(LONG relative) { return record(RestoreDC, Bytes().i32(relative)); }
    // For records whose only field is one DWORD, such as the background mode, text colour or text
    // alignment.
    EmfWriter &value(DWORD type, DWORD v) { return record(type, Bytes().u32(v)); }

    EmfWriter &createPen(DWORD handle, DWORD style, LONG width, COLORREF color)
    {
        // The width of a LOGPEN is stored as a point of which only x counts, hence the 0 after it.
        return record(CreatePen, Bytes().u32(handle).u32(style).i32(width).i32(0).u32(color));
    }
    EmfWriter &extCreatePen(DWORD handle, DWORD style, DWORD width, COLORREF color,
                            std::initializer_list<DWORD> dashes = {})
    {
        Bytes b;
        b.u32(handle).u32(0).u32(0).u32(0).u32(0);               // no bitmap
        b.u32(style).u32(width).u32(BS_SOLID).u32(color).u32(0);  // EXTLOGPEN
        // The dash count is always written. Without dashes it is 0 and the record ends here.
        b.u32(DWORD(dashes.size()));
        for (DWORD d : dashes)
            b.u32(d);
        return record(ExtCreatePen, b);
    }
    EmfWriter &createBrush(DWORD handle, DWORD style, COLORREF color, DWORD hatch = 0)
    {
        return record(CreateBrushIndirect, Bytes().u32(handle).u32(style).u32(color).u32(hatch));
    }
    EmfWriter &createDibPatternBrush(DWORD handle, const QByteArray &dib)
    {
        Bytes b;
        // Offsets count from the start of the record: 8 bytes of type and size plus six fields of
        // 4 make 32, and the 40-byte header puts the pixels at 72. The DIB must hold at least its
        // header, or the unsigned size would wrap around.
        b.u32(handle).u32(DIB_RGB_COLORS).u32(32).u32(40).u32(72).u32(DWORD(dib.size() - 40));
        b.bytes(dib);
        return record(CreateDibPatternBrushPt, b);
    }
    EmfWriter &createFont(DWORD handle, LONG height, const QString &face, LONG escapement = 0,
                          BYTE charSet = 128)
    {
        Bytes b;
        // Escapement is written twice because the second field is the orientation, so the
        // characters turn with their baseline. Both are in tenths of a degree.
        b.u32(handle).i32(height).i32(0).i32(escapement).i32(escapement).i32(400);
        b.u8(0).u8(0).u8(0).u8(charSet).u8(0).u8(0).u8(0).u8(0);
        // The face field is 32 UTF-16 units, or 64 bytes. Cutting at 31 keeps a terminating zero;
        // a name of 5 letters takes 10 bytes and is followed by 54 zeros.
        QString name = face.left(31);
        b.text(name).zeros(int(64 - 2 * name.size()));
        return record(ExtCreateFontIndirectW, b);
    }
    EmfWriter &selectObject(DWORD handle) { return record(SelectObject, Bytes().u32(handle)); }
    // The top bit marks a stock object instead of an entry in the object table: index 7 is written
    // as 0x80000007.
    EmfWriter &selectStock(int index) { return selectObject(0x80000000u | DWORD(index)); }
    EmfWriter &deleteObject(DWORD handle) { return record(DeleteObject, Bytes().u32(handle)); }

    EmfWriter &moveTo(LONG x, LONG y) { return record(MoveToEx, Bytes().i32(x).i32(y)); }
    EmfWriter &lineTo(LONG x, LONG y) { return record(LineTo, Bytes().i32(x).i32(y)); }
    EmfWriter &rectangle(RECT r) { return record(Rectangle, Bytes().rect(r)); }
    EmfWriter &ellipse(RECT r) { return record(Ellipse, Bytes().rect(r)); }
    EmfWriter &roundRect(RECT r, LONG w, LONG h)
    {
        return record(RoundRect, Bytes().rect(r).i32(w).i32(h));
    }
    // Arc, Chord, Pie and ArcTo share this layout, so the type alone selects the figure.
    EmfWriter &arc(DWORD type, RECT r, POINT start, POINT end)
    {
        return record(type, Bytes().rect(r).point(start).point(end));
    }
    // Polyline, Polygon, PolyBezier and the ...To forms, 32-bit points.
    EmfWriter &poly(DWORD type, const std::vector<POINT> &points)
    {
        Bytes b;
        b.rect(bounds(points)).u32(DWORD(points.size()));
        for (POINT p : points)
            b.point(p);
        return record(type, b);
    }
    // The same with 16-bit points (the types ...16).
    EmfWriter &poly16(DWORD type, const std::vector<POINT> &points)
    {
        Bytes b;
        b.rect(bounds(points)).u32(DWORD(points.size()));
        // Coordinates have to fit -32768 to 32767, since the cast keeps only the low 16 bits:
        // 40000 would be stored as -25536. The bounds above stay 32-bit.
        for (POINT p : points)
            b.i16(SHORT(p.x)).i16(SHORT(p.y));
        return record(type, b);
    }
    EmfWriter &polyPolygon16(const std::vector<std::vector<POINT>> &polygons)
    {
        Bytes b;
        std::vector<POINT> all;
        for (const auto &p : polygons)
            all.insert(all.end(), p.begin(), p.end());
        // The number of polygons and of all points come first, then the size of each polygon, then
        // the points in one run. A triangle and a square give 2, 7, then 3, 4, then seven points.
        b.rect(bounds(all)).u32(DWORD(polygons.size())).u32(DWORD(all.size()));
        for (const auto &p : polygons)
            b.u32(DWORD(p.size()));
        for (POINT p : all)
            b.i16(SHORT(p.x)).i16(SHORT(p.y));
        return record(PolyPolygon16, b);
    }
    // Each point needs one type byte, but only the number of points is written, so both vectors
    // must have the same length. The record's own padding fills up after the bytes.
    EmfWriter &polyDraw16(const std::vector<POINT> &points, const std::vector<BYTE> &types)
    {
        Bytes b;
        b.rect(bounds(points)).u32(DWORD(points.size()));
        for (POINT p : points)
            b.i16(SHORT(p.x)).i16(SHORT(p.y));
        for (BYTE t : types)
            b.u8(t);
        return record(PolyDraw16, b);
    }

    EmfWriter &path(DWORD type) { return record(type, Bytes()); }
    // The filling and stroking records carry a bounding rectangle, written empty here. The path
    // records without fields go through path().
    EmfWriter &pathOperation(DWORD type) { return record(type, Bytes().rect(RECT{})); }
    EmfWriter &selectClipPath(DWORD mode) { return record(SelectClipPath, Bytes().u32(mode)); }
    EmfWriter &clipRect(DWORD type, RECT r) { return record(type, Bytes().rect(r)); }
    // A region of rectangles (reference-device pixels for clipping).
    static Bytes region(const std::vector<RECT> &rects)
    {
        Bytes b;
        // The region header: its own size of 32, the type for rectangles, their number, and their
        // size in bytes at 16 each.
        b.u32(32).u32(1).u32(DWORD(rects.size())).u32(DWORD(16 * rects.size()));
        b.rect(rects.empty() ? RECT{} : rects.front());
        for (RECT r : rects)
            b.rect(r);
        return b;
    }
    EmfWriter &extSelectClipRgn(const std::vector<RECT> &rects, DWORD mode)
    {
        // An empty list writes a data size of 0 and no region header at all. With RGN_COPY that
        // form resets clipping to the default, which differs from a region holding no rectangles.
        const Bytes data = rects.empty() ? Bytes() : region(rects);
        return record(ExtSelectClipRgn, Bytes().u32(DWORD(data.size())).u32(mode)
                                            .bytes(data.data()));
    }

    // StretchDIBits of a packed DIB (header without colours).
    EmfWriter &stretchDIBits(RECT dest, RECT source, const QByteArray &dib,
                             DWORD rop = SRCCOPY)
    {
        Bytes b;
        b.rect(dest).i32(dest.left).i32(dest.top);
        b.i32(source.left).i32(source.top).i32(source.right - source.left)
            .i32(source.bottom - source.top);
        // The fixed fields end at byte 80, the 40-byte header follows, and the pixels start at
        // 120. A new field ahead of the DIB would shift all these offsets.
        b.u32(80).u32(40).u32(120).u32(DWORD(dib.size() - 40));
        b.u32(DIB_RGB_COLORS).u32(rop);
        b.i32(dest.right - dest.left).i32(dest.bottom - dest.top);
        b.bytes(dib);
        return record(StretchDIBits, b);
    }
    // BitBlt (source the size of the destination) or, with a source size,
    // StretchBlt; source coordinates run from the bitmap's top row. Without a
    // DIB the record is a pattern operation.
    EmfWriter &blt(RECT dest, POINT source, DWORD rop, const QByteArray &dib,
                   SIZE sourceSize = SIZE{-1, -1})
    {
        // The default size of -1 selects BitBlt. A width of 0 or more selects StretchBlt, whose
        // two extra size fields move the DIB from byte 100 to 108.
        const bool stretch = sourceSize.cx >= 0;
        const DWORD fixed = stretch ? 108 : 100;
        const DWORD bmiSize = dib.isEmpty() ? 0 : 40;
        Bytes b;
        b.rect(dest).i32(dest.left).i32(dest.top).i32(dest.right - dest.left)
            .i32(dest.bottom - dest.top).u32(rop);
        b.i32(source.x).i32(source.y);
        b.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0);
        b.u32(0).u32(DIB_RGB_COLORS);
        // Without a DIB, offsets and sizes are all 0, which tells a reader that there is no
        // source. With one, a BitBlt has its header at 100 and its pixels at 140, a StretchBlt at
        // 108 and 148.
        b.u32(bmiSize ? fixed : 0).u32(bmiSize).u32(bmiSize ? fixed + 40 : 0)
            .u32(bmiSize ? DWORD(dib.size() - 40) : 0);
        if (stretch)
            b.i32(sourceSize.cx).i32(sourceSize.cy);
        b.bytes(dib);
        return record(stretch ? StretchBlt : BitBlt, b);
    }
    // SetDIBitsToDevice: the DIB's rows from startScan (counted from the bottom).
    EmfWriter &setDIBitsToDevice(POINT dest, RECT source, DWORD startScan, DWORD scans,
                                 const QByteArray &dib)
    {
        Bytes b;
        b.rect(RECT{}).point(dest).i32(source.left).i32(source.top)
            .i32(source.right - source.left).i32(source.bottom - source.top);
        // Here the fixed part is 76 bytes long, counting the two scan fields written after the
        // offsets, so the pixels start at 116.
        b.u32(76).u32(40).u32(116).u32(DWORD(dib.size() - 40)).u32(DIB_RGB_COLORS);
        b.u32(startScan).u32(scans);
        b.bytes(dib);
        return record(SetDIBitsToDevice, b);
    }
    // AlphaBlend (and, with the colour in place of the blend, TransparentBlt).
    EmfWriter &blend(DWORD type, RECT dest, RECT source, DWORD blendOrColour,
                     const QByteArray &dib)
    {
        Bytes b;
        b.rect(dest).i32(dest.left).i32(dest.top).i32(dest.right - dest.left)
            .i32(dest.bottom - dest.top).u32(blendOrColour);
        b.i32(source.left).i32(source.top);
        b.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0);   // source transform
        b.u32(0).u32(DIB_RGB_COLORS);
        b.u32(108).u32(40).u32(148).u32(DWORD(dib.size() - 40));
        b.i32(source.right - source.left).i32(source.bottom - source.top);
        b.bytes(dib);
        return record(type, b);
    }

    EmfWriter &textOut(POINT at, const QString &text, const std::vector<LONG> &dx = {},
                       DWORD options = 0, RECT box = RECT{})
    {
        Bytes b;
        b.rect(RECT{}).u32(1).f32(0).f32(0);        // bounds, graphics mode, scales
        b.point(at).u32(DWORD(text.size())).u32(76).u32(options).rect(box);
        // The string starts at byte 76 and the spacing follows on the next 4-byte boundary. Three
        // characters take 6 bytes, rounded up to 8, so the spacing starts at 84.
        const DWORD dxAt = 76 + DWORD((text.size() * 2 + 3) / 4 * 4);
        b.u32(dx.empty() ? 0 : dxAt);
        b.text(text);
        // Must add the same padding that dxAt assumed. The buffer lacks the 8 bytes of type and
        // size, but as 8 is a multiple of 4 the alignment comes out the same.
        while (b.size() % 4)
            b.u8(0);
        for (LONG d : dx)
            b.i32(d);
        return record(ExtTextOutW, b);
    }
    EmfWriter &comment(const QByteArray &data)
    {
        // The length field gives the data without padding, so a reader can tell the real bytes
        // from the zeros added by record().
        return record(GdiComment, Bytes().u32(DWORD(data.size())).bytes(data));
    }

    // The whole metafile; with eof false it stops after the last record.
    QByteArray bytes(bool eof = true) const
    {
        Bytes end;
        end.u32(Eof).u32(20).u32(0).u32(16).u32(20);
        // The literal keeps its embedded zeros and counts 14 characters: two names, each ended by
        // a zero, and a closing zero.
        const QString description = QStringLiteral("test\0picture\0\0");
        const int descriptionBytes = int(description.size()) * 2;
        // 108 fixed bytes and 28 of text make 136. The header does not pass through record() and
        // is not padded, so another text must also keep this a multiple of 4.
        const DWORD headerSize = 108 + DWORD(descriptionBytes);
        const DWORD total = headerSize + DWORD(m_records.size()) + (eof ? 20 : 0);
        Bytes h;
        h.u32(Header).u32(headerSize);
        h.rect(RECT{0, 0, m_devicePixels.cx - 1, m_devicePixels.cy - 1}).rect(m_frame);
        // The record count adds one for the header and one for the end record. With eof false,
        // both the count and the total size leave the end record out, so the header still agrees
        // with the bytes present.
        h.u32(0x464D4520).u32(0x10000).u32(total).u32(DWORD(m_count + 1 + (eof ? 1 : 0)));
        h.u16(m_handles).u16(0).u32(DWORD(description.size())).u32(108).u32(0);
        h.i32(m_devicePixels.cx).i32(m_devicePixels.cy).i32(m_deviceMm.cx).i32(m_deviceMm.cy);
        h.u32(0).u32(0).u32(0);
        // The device size once more in micrometres, so 100 mm becomes 100000.
        h.i32(m_deviceMm.cx * 1000).i32(m_deviceMm.cy * 1000);
        h.text(description);
        QByteArray out = h.data() + m_records;
        if (eof)
            out += end.data();
        return out;
    }

private:
    static RECT bounds(const std::vector<POINT> &points)
    {
        RECT r{};
        // Starting from the first point keeps the origin out of the result: (5,5) and (9,7) give
        // 5, 5, 9, 7 and not 0, 0, 9, 7. An empty list gives all zeros.
        if (!points.empty())
            r = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
        for (POINT p : points) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    }

    RECT m_frame;
    SIZE m_devicePixels;
    SIZE m_deviceMm;
    WORD m_handles;
    // The finished records without header and end record. bytes() only reads them, so it can be
    // called more than once and drawing can go on afterwards.
    QByteArray m_records;
    int m_count = 0;
};

} // namespace testemf
