/*
 * Checks what callers ask for and stores it as pen, brush and font descriptions, bitmap pixels or
 * device areas, then marks the object created so that the getters will answer. The pen and brush
 * creators test their arguments before touching the stored description, so a refused call leaves
 * the previous one in force. A bitmap shares its pixels with the context it is selected into, so
 * the methods that read, write or replace them first have that context finish its painting. Region
 * shapes are normalised and, where they are curved or polygonal, held within a bounded square
 * before Qt scan converts them. Stock objects are built once, on the first request, and kept for
 * the life of the process.
 */
#include "platform/dc/gdiobjects.h"

#include "platform/dc/devicecontext.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The parameters are long long so that the product of two int sides cannot overflow before it is
// compared with the pixel limit. Zero and negative sides are refused.
bool bitmapSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide
        && width * height <= kMaxBitmapPixels;
}

int regionType(const QRegion &region)
{
    // Emptiness is tested first because an empty region has a rectangle count of 0 and would
    // otherwise be reported as complex.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the corners in either order. The right and bottom edges are exclusive while QRect's
// corner points are inclusive, hence the 1 taken off: (10, 20, 30, 5) becomes columns 10 to 29 and
// rows 5 to 19. Two equal edges give a rectangle whose isValid() is false, which callers test for.
QRect normalRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// Device coordinates beyond any device (1.2 m at 1200 dpi). A polygon is
// cut to this square before it becomes a region: the region's scan
// conversion loses memory on polygons taller than 65,535 device rows (huge
// coordinates from a damaged form reach it). Cutting by a convex box, one
// side at a time, leaves every point inside the box on the same side of the
// outline, for either fill rule.
constexpr LONG kClipLow = -4096;
// Together with the low bound this allows 57343 + 4096 + 1 = 61,440 rows, which stays under the
// 65,535 limit.
constexpr LONG kClipHigh = 57343;

// Each pass cuts the whole outline by one side and hands its result to the next pass, so the order
// of the points is kept. A polygon wholly outside one side comes out empty, and the later passes
// then have nothing to loop over.
std::vector<POINT> cutToBound(std::vector<POINT> polygon)
{
    // The four sides as (axis, sign): x >= low, x <= high, y >= low, y <= high.
    static constexpr std::pair<bool, int> kSides[] = {
        {false, -1}, {false, 1}, {true, -1}, {true, 1}};
    for (const auto &side : kSides) {
        const bool vertical = side.first;
        const int sign = side.second;
        const auto along = [vertical](const POINT &p) { return double(vertical ? p.y : p.x); };
        const double limit = sign < 0 ? kClipLow : kClipHigh;
        // A point exactly on the side counts as inside, so outlines that only touch the bound keep
        // their points.
        const auto inside = [&](const POINT &p) {
            return sign < 0 ? along(p) >= limit : along(p) <= limit;
        };
        // Where the edge a-b meets the side; the other coordinate rounded.
        const auto meet = [&](const POINT &a, const POINT &b) {
            // Called only when one end is inside and the other is not, so the two coordinates
            // differ and the divisor is not zero. For (0, 0) to (114686, 100) against the high x
            // side, t is 0.5 and the crossing is (57343, 50). Doubles keep the difference of two
            // extreme coordinates from overflowing.
            const double t = (limit - along(a)) / (along(b) - along(a));
            const auto at = [&](LONG from, LONG to) {
                return LONG(std::llround(double(from) + t * (double(to) - double(from))));
            };
            return vertical ? POINT{at(a.x, b.x), LONG(limit)} : POINT{LONG(limit), at(a.y, b.y)};
        };
        std::vector<POINT> cut;
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The point before the first is the last one, so the closing edge is cut too and
            // callers need not repeat the first point.
            const POINT &previous = polygon[(i + polygon.size() - 1) % polygon.size()];
            const POINT &current = polygon[i];
            // The crossing goes in before the current point: an edge coming in adds the crossing
            // and the point, an edge going out only the crossing, and an edge wholly outside
            // nothing.
            if (inside(current) != inside(previous))
                cut.push_back(meet(previous, current));
            if (inside(current))
                cut.push_back(current);
        }
        polygon.swap(cut);
    }
    return polygon;
}

// A curved outline far outside the bound square is flattened and cut the
// same way; inside it the exact region is made as before.
QRegion boundedPathRegion(const QPainterPath &path, Qt::FillRule rule)
{
    // The curves become straight edges with integer corners here, because the cut works only on
    // points.
    const QPolygon flat = path.toFillPolygon().toPolygon();
    std::vector<POINT> points;
    points.reserve(size_t(flat.size()));
    for (const QPoint &p : flat)
        points.push_back(POINT{p.x(), p.y()});
    points = cutToBound(std::move(points));
    QPolygon polygon;
    polygon.reserve(int(points.size()));
    for (const POINT &p : points)
        polygon << QPoint(p.x, p.y);
    // Fewer than 3 points enclose no area, which is what remains when the shape lies outside the
    // bound.
    return polygon.size() >= 3 ? QRegion(polygon, rule) : QRegion();
}

// The rectangle's exact extent: a huge one's width overflows int.
QRectF wideRect(const QRect &r)
{
    // right() and bottom() are inclusive, so adding 1.0 restores the exclusive edges the caller
    // gave. The sum is made in double because it could overflow as an int at the largest
    // coordinate.
    return QRectF(QPointF(r.left(), r.top()),
                  QPointF(double(r.right()) + 1.0, double(r.bottom()) + 1.0));
}

// Compares only the edges, so the rectangle must already be valid; callers test isValid() first.
bool insideBound(const QRect &r)
{
    return r.left() >= kClipLow && r.top() >= kClipLow && r.right() <= kClipHigh
        && r.bottom() <= kClipHigh;
}

// The region of an ellipse. At printer resolution one takes thousands of
// rectangles and long to make, and a page drawn again (the next page of a
// form, a chart's clip made per chart) asks for the same ellipses: the last
// few made are kept per thread, keyed by their exact rectangle.
QRegion ellipseRegion(const QRect &r)
{
    struct Made {
        QRect rect;
        QRegion region;
    };
    // The list is ordered from the most to the least recently used, so the last entry is the one
    // to drop.
    constexpr size_t kKept = 8;
    thread_local std::vector<Made> kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].rect == r) {
            // Moves entry i to the front and shifts those before it back by one: with i = 2, A B C
            // becomes C A B.
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i),
                        kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().region;
        }
    }
    QRegion region(r, QRegion::Ellipse);
    // Room is made before the insertion, so the list never holds more than kKept entries.
    if (kept.size() >= kKept)
        kept.pop_back();
    kept.insert(kept.begin(), Made{r, region});
    return region;
}

} // namespace

// ---- CGdiObject -------------------------------------------------------------------

CGdiObject::~CGdiObject() = default;

// Clears only the created flag, which is what the getters check; bitmaps override this to release
// their pixels as well. Deleting twice returns FALSE the second time.
BOOL CGdiObject::DeleteObject()
{
    if (m_stock || !m_created)
        return FALSE;
    m_created = false;
    return TRUE;
}

// ---- CPen -------------------------------------------------------------------------

CPen::CPen(int style, int width, COLORREF color) : CGdiObject(Kind::Pen)
{
    // The result is dropped, so a refused style leaves the pen empty; callers who need to know
    // must ask isCreated().
    CreatePen(style, width, color);
}

CPen::CPen(int style, int width, const LOGBRUSH *brush, int styleCount, const DWORD *styles)
    : CGdiObject(Kind::Pen)
{
    CreatePen(style, width, brush, styleCount, styles);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    const int kind = style & PS_STYLE_MASK;
    // User-defined and alternate styles come after PS_INSIDEFRAME and need the extended form.
    if (kind > PS_INSIDEFRAME)
        return FALSE;
    m_desc = PenDescription{};
    // Keeps the line style only; end cap, join and type bits passed to the simple form are
    // dropped.
    m_desc.style = UINT(kind);
    // A negative width becomes 0, the one-pixel pen.
    m_desc.width = width < 0 ? 0 : width;
    // A colour uses the low 24 bits; the top byte is cleared so that equal colours compare equal
    // in PenDescription.
    m_desc.color = color & 0xFFFFFF;
    markCreated();
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH *brush, int styleCount,
                     const DWORD *styles)
{
    const int kind = style & PS_STYLE_MASK;
    if (kind > PS_ALTERNATE || styleCount < 0 || styleCount > 16)
        return FALSE;
    // A user style without entries has no dashes to draw with, so it is refused before the old
    // description is lost.
    if (kind == PS_USERSTYLE && (styleCount == 0 || !styles))
        return FALSE;
    m_desc = PenDescription{};
    // Unlike the simple form this keeps the whole style word, since the end cap, join and type
    // bits matter here.
    m_desc.style = UINT(style);
    m_desc.width = width < 0 ? 0 : width;
    m_desc.color = brush ? (brush->lbColor & 0xFFFFFF) : 0;
    // A null brush paints nothing, so the line style is replaced by PS_NULL while the other bits
    // stay as given.
    if (brush && brush->lbStyle == BS_NULL)
        m_desc.style = (m_desc.style & ~UINT(PS_STYLE_MASK)) | PS_NULL;
    // Makes GetLogPen answer 0 for this pen, because a LOGPEN has no room for the extended
    // attributes.
    m_desc.extended = true;
    if (kind == PS_USERSTYLE)
        m_desc.styleEntries.assign(styles, styles + styleCount);
    markCreated();
    return TRUE;
}

// Only the x member of the width point is used; GetLogPen writes 0 into y.
BOOL CPen::CreatePenIndirect(const LOGPEN *pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}

int CPen::GetLogPen(LOGPEN *pen) const
{
    if (!m_created || m_desc.extended || !pen)
        return 0;
    pen->lopnStyle = m_desc.style;
    pen->lopnWidth = POINT{m_desc.width, 0};
    pen->lopnColor = m_desc.color;
    return int(sizeof(LOGPEN));
}

int CPen::GetExtLogPen(EXTLOGPEN *pen, std::vector<DWORD> *styles) const
{
    if (!m_created || !pen)
        return 0;
    pen->elpPenStyle = m_desc.style;
    pen->elpWidth = DWORD(m_desc.width);
    pen->elpBrushStyle = BS_SOLID;
    pen->elpColor = m_desc.color;
    pen->elpHatch = 0;
    pen->elpNumEntries = DWORD(m_desc.styleEntries.size());
    if (styles)
        *styles = m_desc.styleEntries;
    return int(sizeof(EXTLOGPEN));
}

// ---- CBrush -----------------------------------------------------------------------

CBrush::CBrush(COLORREF color) : CGdiObject(Kind::Brush)
{
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatchStyle, COLORREF color) : CGdiObject(Kind::Brush)
{
    CreateHatchBrush(hatchStyle, color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_desc = BrushDescription{};
    m_desc.style = BS_SOLID;
    m_desc.color = color & 0xFFFFFF;
    markCreated();
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatchStyle, COLORREF color)
{
    // The hatch styles are consecutive numbers, so one range test covers them.
    if (hatchStyle < HS_HORIZONTAL || hatchStyle > HS_DIAGCROSS)
        return FALSE;
    m_desc = BrushDescription{};
    m_desc.style = BS_HATCHED;
    m_desc.color = color & 0xFFFFFF;
    m_desc.hatch = hatchStyle;
    markCreated();
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(const CBitmap *bitmap)
{
    if (!bitmap || !bitmap->isCreated())
        return FALSE;
    m_desc = BrushDescription{};
    m_desc.style = BS_PATTERN;
    // image() finishes pending painting first, and the deep copy then separates the brush from
    // later drawing on the bitmap.
    m_desc.pattern = bitmap->image().copy();
    markCreated();
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH *brush)
{
    if (!brush)
        return FALSE;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        m_desc = BrushDescription{};
        m_desc.style = BS_NULL;
        markCreated();
        return TRUE;
    case BS_HATCHED:
        return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    // A pattern brush ends up here as well: it is made from a bitmap through CreatePatternBrush,
    // not from this description.
    default:
        return FALSE;
    }
}

int CBrush::GetLogBrush(LOGBRUSH *brush) const
{
    if (!m_created || !brush)
        return 0;
    brush->lbStyle = m_desc.style;
    brush->lbColor = m_desc.color;
    // Only a hatched brush has a meaningful hatch; other styles report 0.
    brush->lbHatch = m_desc.style == BS_HATCHED ? m_desc.hatch : 0;
    return int(sizeof(LOGBRUSH));
}

// ---- CFont ------------------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT *font)
{
    if (!font)
        return FALSE;
    m_desc = *font;
    // The caller's name may fill the whole array, so the last unit is forced to zero to keep the
    // stored name terminated.
    m_desc.lfFaceName[LF_FACESIZE - 1] = 0;
    markCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const QString &faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Fills the fixed-size name array, cutting long names, before the description goes through the
    // same path as CreateFontIndirect.
    platform::setFaceName(lf, faceName);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT *font) const
{
    if (!m_created || !font)
        return 0;
    *font = m_desc;
    return int(sizeof(LOGFONT));
}

// ---- CBitmap ----------------------------------------------------------------------

CBitmap::~CBitmap()
{
    // The context holds a pointer to this bitmap and may be painting on its pixels, so it must let
    // go before they are destroyed.
    if (m_selectedInto)
        m_selectedInto->detachBitmap(this);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC *dc, int width, int height)
{
    (void)dc;  // every surface here is true colour
    if (!bitmapSizeAllowed(width, height))
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    // A new QImage has undefined contents, so it is filled to give a known start.
    image.fill(Qt::black);
    return CreateFromImage(image);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void *bits)
{
    // Only single-plane data of 1 or 32 bits is understood. This is tested before the bits are
    // read, as the row layout below depends on it.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)
        || !bitmapSizeAllowed(width, height))
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    image.fill(Qt::white);
    if (bits) {
        const auto *src = static_cast<const BYTE *>(bits);
        if (bitsPerPixel == 32) {
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // 32-bit rows are packed with no padding, in the order blue, green, red; the
                    // fourth byte is ignored. The offset is computed in qsizetype so that large
                    // bitmaps do not overflow int.
                    const BYTE *p = src + (qsizetype(y) * width + x) * 4;
                    row[x] = qRgb(p[2], p[1], p[0]);
                }
            }
        } else {
            // Rounds up to whole 16-bit words: a width of 17 gives (32 / 16) * 2 = 4 bytes, a
            // width of 10 gives 2.
            const int rowBytes = ((width + 15) / 16) * 2;  // word-aligned rows
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x80 >>
                    // 2 = 0x20. A set bit is white, a clear one black.
                    const bool set = src[qsizetype(y) * rowBytes + x / 8] & (0x80 >> (x % 8));
                    row[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                }
            }
        }
    }
    return CreateFromImage(image);
}

BOOL CBitmap::CreateFromImage(const QImage &image)
{
    if (image.isNull() || !bitmapSizeAllowed(image.width(), image.height()))
        return FALSE;
    // Painting must end before m_image is replaced, since the context paints straight on that
    // image through imageForPainting().
    if (m_selectedInto)
        m_selectedInto->finishPainting();
    // Pictures with alpha keep it for AlphaBlend; all others are plain 32-bit pixels.
    m_image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    if (m_image.isNull())
        return FALSE;
    markCreated();
    // Told only after the new image is in place, because its size and format may differ from the
    // old one.
    if (m_selectedInto)
        m_selectedInto->bitmapChanged();
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (!m_created)
        return FALSE;
    // Detaching comes before the pixels are released, or the context would go on painting on an
    // image that has been emptied.
    if (m_selectedInto)
        m_selectedInto->detachBitmap(this);
    m_image = QImage();
    m_created = false;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP *info) const
{
    if (!m_created || !info)
        return 0;
    info->bmType = 0;
    info->bmWidth = m_image.width();
    info->bmHeight = m_image.height();
    // Pixels are stored at 32 bits whatever depth the bitmap was made from, so a 1-bit bitmap also
    // reports 4 bytes a pixel. No pointer to them is handed out; callers go through GetBitmapBits.
    info->bmWidthBytes = m_image.width() * 4;
    info->bmPlanes = 1;
    info->bmBitsPixel = 32;
    info->bmBits = nullptr;
    return int(sizeof(BITMAP));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void *bits) const
{
    if (!m_created || !bits)
        return 0;
    if (m_selectedInto)
        m_selectedInto->finishPainting();
    const qsizetype total = qsizetype(m_image.width()) * m_image.height() * 4;
    const qsizetype n = std::min<qsizetype>(total, count);
    auto *out = static_cast<BYTE *>(bits);
    qsizetype done = 0;
    for (int y = 0; y < m_image.height() && done < n; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        for (int x = 0; x < m_image.width() && done < n; ++x) {
            const BYTE px[4] = {BYTE(qBlue(row[x])), BYTE(qGreen(row[x])), BYTE(qRed(row[x])), 0};
            // The count may end inside a pixel: 6 bytes give one whole pixel and then the blue and
            // green of the next.
            const qsizetype take = std::min<qsizetype>(4, n - done);
            std::memcpy(out + done, px, size_t(take));
            done += take;
        }
    }
    return DWORD(done);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void *bits)
{
    if (!m_created || !bits)
        return 0;
    if (m_selectedInto)
        m_selectedInto->finishPainting();
    const qsizetype total = qsizetype(m_image.width()) * m_image.height() * 4;
    // Writes whole pixels only, so the count is rounded down to a multiple of 4: 10 bytes set two
    // pixels and the function returns 8.
    const qsizetype n = std::min<qsizetype>(total, count) / 4 * 4;
    const auto *in = static_cast<const BYTE *>(bits);
    for (qsizetype i = 0; i < n; i += 4) {
        const qsizetype pixel = i / 4;
        // Turns the running pixel number into a row and a column: at a width of 3, pixel 7 is row
        // 2, column 1.
        auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(int(pixel / m_image.width())));
        // qRgb sets full opacity, so pixels written this way become opaque even in a bitmap that
        // carries alpha.
        row[pixel % m_image.width()] = qRgb(in[i + 2], in[i + 1], in[i]);
    }
    return DWORD(n);
}

QImage CBitmap::image() const
{
    if (m_selectedInto)
        m_selectedInto->finishPainting();
    return m_image;
}

// ---- CRgn -------------------------------------------------------------------------

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    SetRectRgn(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT *rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect r = normalRect(left, top, right, bottom);
    // A rectangle without area gives a created but empty region, not a failure.
    if (!r.isValid()) {
        m_area = ClipArea();
    } else if (insideBound(r)) {
        m_area = ClipArea(ellipseRegion(r));
    } else {
        // Outside the bound the ellipse goes through doubles and is cut as a polygon; these shapes
        // do not enter the ellipse cache.
        QPainterPath path;
        path.addEllipse(wideRect(r));
        m_area = ClipArea(boundedPathRegion(path, Qt::WindingFill));
    }
    markCreated();
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT *rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    const QRect r = normalRect(left, top, right, bottom);
    if (!r.isValid()) {
        m_area = ClipArea();
    } else {
        QPainterPath path;
        // The arguments are the full extent of the corner ellipse while Qt wants radii, so a width
        // of 20 becomes 10. The sign is ignored.
        path.addRoundedRect(wideRect(r), std::abs(width) / 2.0, std::abs(height) / 2.0);
        m_area = ClipArea(insideBound(r)
                              ? QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill)
                              : boundedPathRegion(path, Qt::WindingFill));
    }
    markCreated();
    return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT *points, int count, int fillMode)
{
    if (!points || count < 0)
        return FALSE;
    // The cut comes before the outline is stored, because ClipArea may later scan convert it and
    // relies on the points being bounded.
    const std::vector<POINT> cut = cutToBound(std::vector<POINT>(points, points + count));
    QPolygon polygon;
    polygon.reserve(int(cut.size()));
    for (const POINT &p : cut)
        polygon << QPoint(p.x, p.y);
    // Kept as its outline: scan converting it at a printer's or a PDF page's
    // resolution makes one rectangle per row, for every clip that uses it.
    m_area = polygon.size() >= 3
        ? ClipArea(std::move(polygon), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill)
        : ClipArea();
    markCreated();
    return TRUE;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    const QRect r = normalRect(left, top, right, bottom);
    m_area = ClipArea(r.isValid() ? QRegion(r) : QRegion());
    markCreated();
}

// Both operands are read before m_area is assigned, so this region may itself be a or b. An error
// leaves it unchanged.
int CRgn::CombineRgn(const CRgn *a, const CRgn *b, int mode)
{
    if (!a || (mode != RGN_COPY && !b))
        return RGN_ERROR;
    switch (mode) {
    // The set operations need rectangles, so an outline operand is scan converted here and the
    // result is no longer an outline.
    case RGN_AND: m_area = ClipArea(a->region().intersected(b->region())); break;
    case RGN_OR: m_area = ClipArea(a->region().united(b->region())); break;
    case RGN_XOR: m_area = ClipArea(a->region().xored(b->region())); break;
    case RGN_DIFF: m_area = ClipArea(a->region().subtracted(b->region())); break;
    // Copies the area as it is, so an outline stays an outline and is not scan converted.
    case RGN_COPY: m_area = a->m_area; break;
    default: return RGN_ERROR;
    }
    markCreated();
    return m_area.type();
}

int CRgn::CopyRgn(const CRgn *source)
{
    return CombineRgn(source, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn *other) const
{
    // Compares the pixels covered, not the outlines, so differently described shapes can be equal;
    // outlines are scan converted for it.
    return other && region() == other->region();
}

int CRgn::GetRgnBox(RECT *rect) const
{
    if (!rect)
        return RGN_ERROR;
    const QRegion &area = region();
    const QRect box = area.boundingRect();
    if (area.isEmpty())
        *rect = RECT{};
    else
        *rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // Classifies the scan-converted region, so an outline that covers a plain rectangle can be
    // simple here although ClipArea::type() calls it complex.
    return regionType(area);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return region().contains(QPoint(x, y));
}

int CRgn::OffsetRgn(int dx, int dy)
{
    m_area.translate(dx, dy);
    return m_area.type();
}

void CRgn::setRegion(const QRegion &region)
{
    m_area = ClipArea(region);
    markCreated();
}

void CRgn::setArea(const ClipArea &area)
{
    m_area = area;
    markCreated();
}

// ---- ClipArea ---------------------------------------------------------------------

ClipArea::ClipArea(QPolygon polygon, Qt::FillRule rule)
    : m_regionMade(false), m_outline(std::move(polygon)), m_rule(rule)
{
}

// The region is made once and then kept, with the outline still in place so that isOutline() does
// not change. This const method writes mutable members, so threads sharing one area need their own
// locking.
const QRegion &ClipArea::region() const
{
    if (!m_regionMade) {
        m_region = QRegion(m_outline, m_rule);
        m_regionMade = true;
    }
    return m_region;
}

int ClipArea::type() const
{
    // Answers for an outline without scan converting it. Without an outline m_region is the area
    // itself, so it can be read directly.
    return isOutline() ? COMPLEXREGION : regionType(m_region);
}

void ClipArea::translate(int dx, int dy)
{
    // The outline always moves, but the region only if it exists already; one made later is built
    // from the moved outline.
    m_outline.translate(dx, dy);
    if (m_regionMade)
        m_region.translate(dx, dy);
}

// ---- stock objects ----------------------------------------------------------------

CGdiObject *stockObjectFor(int index)
{
    struct Stock {
        // The position in the array is the stock index, and indices given no object below stay
        // null.
        std::array<std::unique_ptr<CGdiObject>, 18> objects;
        Stock()
        {
            const COLORREF greys[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            // The greys run from white to black in the order of the stock indices 0 to 4, so the
            // loop counter serves as the index.
            for (int i = 0; i < 5; ++i)
                objects[size_t(i)] = std::make_unique<CBrush>(greys[i]);
            auto nullBrush = std::make_unique<CBrush>();
            LOGBRUSH lb;
            lb.lbStyle = BS_NULL;
            nullBrush->CreateBrushIndirect(&lb);
            objects[NULL_BRUSH] = std::move(nullBrush);
            objects[WHITE_PEN] = std::make_unique<CPen>(PS_SOLID, 0, COLORREF(0xFFFFFF));
            objects[BLACK_PEN] = std::make_unique<CPen>(PS_SOLID, 0, COLORREF(0));
            objects[NULL_PEN] = std::make_unique<CPen>(PS_NULL, 0, COLORREF(0));
            const int fonts[] = {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                                 DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
            for (int f : fonts) {
                auto font = std::make_unique<CFont>();
                LOGFONT lf;
                // A positive height, so it asks for a character cell of 16 and not an em of 16.
                lf.lfHeight = 16;
                lf.lfWeight = f == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
                lf.lfCharSet = SHIFTJIS_CHARSET;
                const bool fixed = f == OEM_FIXED_FONT || f == ANSI_FIXED_FONT
                    || f == SYSTEM_FIXED_FONT;
                platform::setFaceName(lf, fixed ? QStringLiteral("MS Gothic")
                                                : QStringLiteral("MS UI Gothic"));
                font->CreateFontIndirect(&lf);
                objects[size_t(f)] = std::move(font);
            }
        }
    };
    static Stock stock;
    static bool marked = false;
    if (!marked) {
        // The flag makes CGdiObject::DeleteObject refuse these shared objects. Slots without an
        // object are skipped.
        for (auto &object : stock.objects)
            if (object)
                object->m_stock = true;
        marked = true;
    }
    // Out-of-range indices give null, the same answer as an index whose slot is empty.
    if (index < 0 || index >= int(stock.objects.size()))
        return nullptr;
    return stock.objects[size_t(index)].get();
}

namespace platform {

QString faceName(const LOGFONT &font)
{
    int n = 0;
    // Stops at the end of the array too, so a name that fills it without a terminator is still
    // read within bounds.
    while (n < LF_FACESIZE && font.lfFaceName[n])
        ++n;
    return QString::fromUtf16(font.lfFaceName, n);
}

void setFaceName(LOGFONT &font, const QString &name)
{
    // Clearing the whole array first terminates the name and removes the rest of a longer earlier
    // one.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), char16_t(0));
    const int n = std::min<int>(int(name.size()), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        font.lfFaceName[i] = name.at(i).unicode();
}

} // namespace platform
