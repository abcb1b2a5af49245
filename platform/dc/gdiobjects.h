#pragma once
// Drawing objects that callers make, select into a device context and delete:
// pens, brushes, fonts, bitmaps and regions. Each object holds only its logical
// description (regions and bitmaps their pixels); a device context copies the
// description when the object is selected, so a context never reads a deleted
// object. An object that was never created (or was deleted) is "empty": selecting
// it changes nothing and returns null, as with a null handle.

#include "platform/dc/gditypes.h"

#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QString>

#include <vector>

class CDC;

class CGdiObject
{
public:
    enum class Kind { Pen, Brush, Font, Bitmap, Region };

    virtual ~CGdiObject();
    CGdiObject(const CGdiObject &) = delete;
    CGdiObject &operator=(const CGdiObject &) = delete;

    Kind kind() const { return m_kind; }
    // Non-null while the object holds a created description.
    const void *GetSafeHandle() const { return m_created ? this : nullptr; }
    bool isCreated() const { return m_created; }
    // Forgets the description; stock objects cannot be deleted.
    virtual BOOL DeleteObject();
    bool isStock() const { return m_stock; }

protected:
    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    void markCreated() { m_created = true; }
    bool m_created = false;

private:
    friend CGdiObject *stockObjectFor(int index);
    Kind m_kind;
    bool m_stock = false;
};

// Everything a device context needs to draw with a pen.
struct PenDescription {
    UINT style = PS_SOLID;        // PS_* style, end cap, join and type bits
    int width = 0;                // logical units; 0 = one device pixel
    COLORREF color = 0;
    bool extended = false;        // made by the extended form (end caps, joins, user styles)
    std::vector<DWORD> styleEntries;  // PS_USERSTYLE dash and gap lengths, logical units
    bool operator==(const PenDescription &) const = default;
};

class CPen : public CGdiObject
{
public:
    CPen() : CGdiObject(Kind::Pen) {}
    CPen(int style, int width, COLORREF color);
    CPen(int style, int width, const LOGBRUSH *brush, int styleCount = 0,
         const DWORD *styles = nullptr);

    // The simple form: style PS_SOLID..PS_INSIDEFRAME, width in logical units.
    BOOL CreatePen(int style, int width, COLORREF color);
    // The extended form: geometric or cosmetic, end cap and join bits, user
    // styles. A style count above 16 or a missing style array is refused.
    BOOL CreatePen(int style, int width, const LOGBRUSH *brush, int styleCount = 0,
                   const DWORD *styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN *pen);
    // Fails (0) for an extended pen, as callers expect.
    int GetLogPen(LOGPEN *pen) const;
    // The extended description; style entries go to *styles when asked.
    int GetExtLogPen(EXTLOGPEN *pen, std::vector<DWORD> *styles = nullptr) const;

    const PenDescription &description() const { return m_desc; }

private:
    PenDescription m_desc;
};

struct BrushDescription {
    UINT style = BS_SOLID;   // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
    COLORREF color = 0;
    int hatch = 0;           // HS_* of a hatched brush
    QImage pattern;          // BS_PATTERN: the pattern bitmap, copied at creation
};

class CBrush : public CGdiObject
{
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    explicit CBrush(COLORREF color);
    CBrush(int hatchStyle, COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatchStyle, COLORREF color);
    // Copies the bitmap's pixels; the bitmap may be deleted afterwards.
    BOOL CreatePatternBrush(const class CBitmap *bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH *brush);
    int GetLogBrush(LOGBRUSH *brush) const;

    const BrushDescription &description() const { return m_desc; }

private:
    BrushDescription m_desc;
};

class CFont : public CGdiObject
{
public:
    CFont() : CGdiObject(Kind::Font) {}

    BOOL CreateFontIndirect(const LOGFONT *font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                    const QString &faceName);
    int GetLogFont(LOGFONT *font) const;

    const LOGFONT &description() const { return m_desc; }

private:
    LOGFONT m_desc;
};

// A device-dependent bitmap: 32 bits a pixel, rows top-down, bytes blue, green,
// red and an unused fourth byte (read back as 0). A bitmap made from a picture
// with alpha keeps the alpha (premultiplied) for AlphaBlend.
class CBitmap : public CGdiObject
{
public:
    CBitmap() : CGdiObject(Kind::Bitmap) {}
    ~CBitmap() override;

    // Sizes outside 1..kMaxBitmapSide or above kMaxBitmapPixels are refused.
    BOOL CreateCompatibleBitmap(CDC *dc, int width, int height);
    // bits: rows of the given depth (1 or 32 bits a pixel), word-aligned rows
    // for 1 bit, or null for a white bitmap.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
    BOOL CreateFromImage(const QImage &image);
    BOOL DeleteObject() override;

    int GetBitmap(BITMAP *info) const;
    // Copies at most count bytes of the pixels; returns the bytes copied.
    DWORD GetBitmapBits(DWORD count, void *bits) const;
    DWORD SetBitmapBits(DWORD count, const void *bits);

    // The pixels (Format_RGB32, or premultiplied ARGB32 with alpha). Any painting still pending on them is finished first.
    QImage image() const;
    // The pixels for painting; used by the memory context the bitmap is selected into.
    QImage *imageForPainting() { return &m_image; }

private:
    friend class CDC;
    QImage m_image;
    CDC *m_selectedInto = nullptr;  // the memory context that paints on it, if any
};

// A set of device pixels. Coordinates are device units, as with the clip regions
// that a device context takes.
// An area in device pixels: a region of rectangles, or a polygon's outline
// kept as it was given. A painter or a PDF page clips with the outline as a
// path, at any resolution and whatever its size; the outline's region (its
// scan conversion, one rectangle per row it spans) is made only when an
// operation asks for it.
class ClipArea
{
public:
    ClipArea() = default;
    explicit ClipArea(QRegion region) : m_region(std::move(region)) {}
    // `polygon`: at least 3 points, already bounded (see CRgn::CreatePolygonRgn).
    ClipArea(QPolygon polygon, Qt::FillRule rule);

    bool isOutline() const { return !m_outline.isEmpty(); }
    const QPolygon &outline() const { return m_outline; }
    Qt::FillRule fillRule() const { return m_rule; }
    // The area as a region; an outline's is made on the first call.
    const QRegion &region() const;
    bool isEmpty() const { return isOutline() ? false : m_region.isEmpty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION; an outline is complex.
    int type() const;
    void translate(int dx, int dy);

private:
    mutable QRegion m_region;
    mutable bool m_regionMade = true;
    QPolygon m_outline;
    Qt::FillRule m_rule = Qt::OddEvenFill;
};

class CRgn : public CGdiObject
{
public:
    CRgn() : CGdiObject(Kind::Region) {}

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT *rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT *rect);
    // width, height: the corner ellipse's extent.
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
    // fillMode ALTERNATE or WINDING; fewer than 3 points give an empty region.
    BOOL CreatePolygonRgn(const POINT *points, int count, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);
    // this = a `mode` b (b unused for RGN_COPY); returns the region type.
    int CombineRgn(const CRgn *a, const CRgn *b, int mode);
    int CopyRgn(const CRgn *source);
    BOOL EqualRgn(const CRgn *other) const;
    int GetRgnBox(RECT *rect) const;
    BOOL PtInRegion(int x, int y) const;
    int OffsetRgn(int dx, int dy);

    const QRegion &region() const { return m_area.region(); }
    const ClipArea &area() const { return m_area; }
    void setRegion(const QRegion &region);
    void setArea(const ClipArea &area);

private:
    ClipArea m_area;
};

// The process-wide stock objects (WHITE_BRUSH ... DEFAULT_GUI_FONT); null for
// an index that names none.
CGdiObject *stockObjectFor(int index);

namespace platform {
// Face name of a LOGFONT and back; names longer than 31 UTF-16 units are cut.
QString faceName(const LOGFONT &font);
void setFaceName(LOGFONT &font, const QString &name);
} // namespace platform
