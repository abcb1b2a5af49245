/*
 * Keeps the drawing state of a context and does the work on it that needs no pixels. The setters
 * replace a field of the state and return the old value, so that a caller can put it back. Points
 * pass from logical to device units through the window origin, the scale and the viewport origin,
 * and the clip code uses the same conversions. The clip is held in device units, so a later change
 * of mapping does not move it. Saving and restoring copy the state as a whole; the selected bitmap
 * stands outside it and is linked with its context in both directions.
 */
#include "platform/dc/devicecontext.h"

#include <cmath>
#include <cstdlib>

namespace {

// Logical units per inch of the metric and English mapping modes.
double unitsPerInch(int mapMode)
{
    // An inch is 25.4 mm, so 0.1 mm units give 254 and 0.01 mm units 2540; a twip is a twentieth
    // of a point, 72 * 20 = 1440 to the inch. Zero marks a mode without a fixed scale, which
    // isFixedScale relies on.
    switch (mapMode) {
    case MM_LOMETRIC: return 254.0;
    case MM_HIMETRIC: return 2540.0;
    case MM_LOENGLISH: return 100.0;
    case MM_HIENGLISH: return 1000.0;
    case MM_TWIPS: return 1440.0;
    default: return 0.0;
    }
}

bool isFixedScale(int mapMode)
{
    return unitsPerInch(mapMode) > 0.0;
}

LONG roundToLong(double v)
{
    // Values beyond the 32-bit range stop at its ends, because converting them would not give a
    // usable number. Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (v > 2147483647.0)
        return 2147483647;
    if (v < -2147483648.0)
        return -2147483647 - 1;
    return LONG(std::lround(v));
}

int regionType(const QRegion &region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

CBrush *halftoneBrush()
{
    // Made on the first call and then shared by every context that asks, so a caller must not
    // delete it.
    static CBrush *brush = [] {
        QImage pattern(8, 8, QImage::Format_RGB32);
        // The parity of x + y makes the checkerboard: (0, 0) is black, (1, 0) and (0, 1) are
        // white.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        CBitmap bitmap;
        bitmap.CreateFromImage(pattern);
        auto *b = new CBrush;
        b->CreatePatternBrush(&bitmap);
        return b;
    }();
    return brush;
}

} // namespace

CDC::CDC()
{
    // Each selection is kept twice, as the object to hand back to callers and as its description
    // to draw with, so both must be set together.
    m_state.penObject = static_cast<CPen *>(stockObjectFor(BLACK_PEN));
    m_state.pen = m_state.penObject->description();
    m_state.brushObject = static_cast<CBrush *>(stockObjectFor(WHITE_BRUSH));
    m_state.brush = m_state.brushObject->description();
    m_state.fontObject = static_cast<CFont *>(stockObjectFor(SYSTEM_FONT));
    m_state.font = m_state.fontObject->description();
}

CDC::~CDC()
{
    // The bitmap may outlive the context; without this it would keep pointing at a destroyed one
    // and be refused by every other context.
    if (m_bitmap)
        m_bitmap->m_selectedInto = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC *reference)
{
    (void)reference;
    // A context that can become a memory context overrides this; the base class refuses.
    return FALSE;
}

// ---- objects ------------------------------------------------------------------------

CPen *CDC::SelectObject(CPen *pen)
{
    // A refused pen leaves the selection as it was, so a null result means that nothing changed.
    if (!pen || !pen->isCreated())
        return nullptr;
    CPen *previous = m_state.penObject;
    m_state.penObject = pen;
    // The description is taken at the moment of selection; a pen given new contents later has to
    // be selected again for them to count here.
    m_state.pen = pen->description();
    return previous;
}

CBrush *CDC::SelectObject(CBrush *brush)
{
    if (!brush || !brush->isCreated())
        return nullptr;
    CBrush *previous = m_state.brushObject;
    m_state.brushObject = brush;
    m_state.brush = brush->description();
    return previous;
}

CFont *CDC::SelectObject(CFont *font)
{
    if (!font || !font->isCreated())
        return nullptr;
    CFont *previous = m_state.fontObject;
    m_state.fontObject = font;
    m_state.font = font->description();
    return previous;
}

// Links the bitmap and this context both ways. The result is never null on success: without a real
// bitmap the shared placeholder is returned, and selecting that placeholder later takes the real
// bitmap out again.
CBitmap *CDC::SelectObject(CBitmap *bitmap)
{
    if (!bitmap || !bitmap->isCreated())
        return nullptr;
    if (bitmap->m_selectedInto && bitmap->m_selectedInto != this)
        return nullptr;  // a bitmap paints in one context at a time
    // Memory contexts start with a 1 x 1 bitmap that callers select back at the end.
    static CBitmap *initial = [] {
        auto *b = new CBitmap;
        b->CreateCompatibleBitmap(nullptr, 1, 1);
        return b;
    }();
    CBitmap *previous = m_bitmap ? m_bitmap : initial;
    // Selecting the bitmap already in place neither ends the painting nor reports a change.
    if (m_bitmap == bitmap)
        return previous;
    if (m_bitmap) {
        // Painting has to end while the old bitmap is still linked, before its pixels can be used
        // elsewhere.
        finishPainting();
        m_bitmap->m_selectedInto = nullptr;
    }
    // The placeholder is stored as null and never marked as selected, so any number of contexts
    // can hold it at once.
    m_bitmap = bitmap == initial ? nullptr : bitmap;
    if (m_bitmap)
        m_bitmap->m_selectedInto = this;
    // Called last, so that an override already finds the new m_bitmap.
    bitmapChanged();
    return previous;
}

void CDC::detachBitmap(CBitmap *bitmap)
{
    // A bitmap that is not the one selected here is ignored. Otherwise the steps are those of
    // selecting the placeholder: end the painting, break both links, then report the change.
    if (m_bitmap != bitmap)
        return;
    finishPainting();
    m_bitmap->m_selectedInto = nullptr;
    m_bitmap = nullptr;
    bitmapChanged();
}

CGdiObject *CDC::SelectStockObject(int index)
{
    CGdiObject *object = stockObjectFor(index);
    if (!object)
        return nullptr;
    // The kind decides which cast is valid. The calls name CDC so that a derived context's
    // overrides of SelectObject are not entered from here.
    switch (object->kind()) {
    case CGdiObject::Kind::Pen: return CDC::SelectObject(static_cast<CPen *>(object));
    case CGdiObject::Kind::Brush: return CDC::SelectObject(static_cast<CBrush *>(object));
    case CGdiObject::Kind::Font: return CDC::SelectObject(static_cast<CFont *>(object));
    default: return nullptr;
    }
}

CPen *CDC::GetCurrentPen() const { return m_state.penObject; }
CBrush *CDC::GetCurrentBrush() const { return m_state.brushObject; }
CFont *CDC::GetCurrentFont() const { return m_state.fontObject; }
// Null while the placeholder stands in, although SelectObject returns the placeholder itself in
// that case.
CBitmap *CDC::GetCurrentBitmap() const { return m_bitmap; }
CBrush *CDC::GetHalftoneBrush() { return halftoneBrush(); }

// ---- colours and modes --------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_state.textColor;
    // Only the three colour bytes are kept: 0x01FF8040 is stored as 0xFF8040.
    m_state.textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF CDC::GetTextColor() const { return m_state.textColor; }

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_state.bkColor;
    m_state.bkColor = color & 0xFFFFFF;
    return previous;
}

COLORREF CDC::GetBkColor() const { return m_state.bkColor; }

int CDC::SetBkMode(int mode)
{
    // Zero reports a refused mode; it is not itself a valid mode, so it cannot be mistaken for a
    // previous value. The other mode setters answer the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = m_state.bkMode;
    m_state.bkMode = mode;
    return previous;
}

int CDC::GetBkMode() const { return m_state.bkMode; }

int CDC::SetROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    const int previous = m_state.rop2;
    m_state.rop2 = mode;
    return previous;
}

int CDC::GetROP2() const { return m_state.rop2; }

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    const int previous = m_state.polyFillMode;
    m_state.polyFillMode = mode;
    return previous;
}

int CDC::GetPolyFillMode() const { return m_state.polyFillMode; }

int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = m_state.stretchMode;
    m_state.stretchMode = mode;
    return previous;
}

int CDC::GetStretchBltMode() const { return m_state.stretchMode; }

UINT CDC::SetTextAlign(UINT flags)
{
    const UINT previous = m_state.textAlign;
    // The flags are stored unchecked, so whatever draws the text has to cope with any combination.
    m_state.textAlign = flags;
    return previous;
}

UINT CDC::GetTextAlign() const { return m_state.textAlign; }

int CDC::SetTextCharacterExtra(int extra)
{
    const int previous = m_state.charExtra;
    m_state.charExtra = extra;
    return previous;
}

int CDC::GetTextCharacterExtra() const { return m_state.charExtra; }

COLORREF CDC::GetNearestColor(COLORREF color) const
{
    // CLR_INVALID has to be tested before the mask, which would turn it into white.
    return color == CLR_INVALID ? CLR_INVALID : (color & 0xFFFFFF);
}

// ---- mapping --------------------------------------------------------------------------

void CDC::applyMetricExtents()
{
    const double units = unitsPerInch(m_state.mapMode);
    if (units > 0.0) {
        // For MM_LOMETRIC at 96 dpi the window extent is 254 x 254 and the viewport extent 96 x
        // -96. These are the values the getters report; scaleX and scaleY use the unrounded
        // resolution in the fixed modes.
        m_state.windowExt = SIZE{LONG(units), LONG(units)};
        m_state.viewportExt = SIZE{roundToLong(dpiX()), -roundToLong(dpiY())};
    } else if (m_state.mapMode == MM_TEXT) {
        m_state.windowExt = SIZE{1, 1};
        m_state.viewportExt = SIZE{1, 1};
    }
}

int CDC::SetMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = m_state.mapMode;
    m_state.mapMode = mode;
    // MM_ANISOTROPIC has no branch of its own: it keeps the extents in force, so the picture holds
    // its scale until the caller sets new ones. The origins are kept in every mode.
    if (mode == MM_ISOTROPIC) {
        // Starts from the 0.1 mm scale, as the metric modes would.
        m_state.windowExt = SIZE{254, 254};
        m_state.viewportExt = SIZE{roundToLong(dpiX()), -roundToLong(dpiY())};
    } else if (mode != MM_ANISOTROPIC) {
        applyMetricExtents();
    }
    return previous;
}

int CDC::GetMapMode() const { return m_state.mapMode; }

POINT CDC::SetViewportOrg(int x, int y)
{
    const POINT previous = m_state.viewportOrg;
    m_state.viewportOrg = POINT{x, y};
    return previous;
}

POINT CDC::OffsetViewportOrg(int dx, int dy)
{
    const POINT previous = m_state.viewportOrg;
    m_state.viewportOrg.x += dx;
    m_state.viewportOrg.y += dy;
    return previous;
}

POINT CDC::GetViewportOrg() const { return m_state.viewportOrg; }

SIZE CDC::SetViewportExt(int cx, int cy)
{
    const SIZE previous = m_state.viewportExt;
    if (cx == 0 || cy == 0)
        return previous;
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC)
        return previous;
    m_state.viewportExt = SIZE{cx, cy};
    if (m_state.mapMode == MM_ISOTROPIC) {
        // Equal scales on both axes: the larger one shrinks to the smaller.
        const double sx = std::abs(double(cx) / m_state.windowExt.cx);
        const double sy = std::abs(double(cy) / m_state.windowExt.cy);
        if (sx > sy)
            m_state.viewportExt.cx = (cx < 0 ? -1 : 1)
                * roundToLong(sy * std::abs(m_state.windowExt.cx));
        else if (sy > sx)
            m_state.viewportExt.cy = (cy < 0 ? -1 : 1)
                * roundToLong(sx * std::abs(m_state.windowExt.cy));
        // Shrinking can round to zero: a window of 1 x 1000 and a request for 100 x 100 give a
        // width of 0.1. One pixel with the requested sign is kept instead, since DPtoLP divides by
        // the scale.
        if (m_state.viewportExt.cx == 0)
            m_state.viewportExt.cx = cx < 0 ? -1 : 1;
        if (m_state.viewportExt.cy == 0)
            m_state.viewportExt.cy = cy < 0 ? -1 : 1;
    }
    return previous;
}

SIZE CDC::GetViewportExt() const { return m_state.viewportExt; }

POINT CDC::SetWindowOrg(int x, int y)
{
    const POINT previous = m_state.windowOrg;
    m_state.windowOrg = POINT{x, y};
    return previous;
}

POINT CDC::OffsetWindowOrg(int dx, int dy)
{
    const POINT previous = m_state.windowOrg;
    m_state.windowOrg.x += dx;
    m_state.windowOrg.y += dy;
    return previous;
}

POINT CDC::GetWindowOrg() const { return m_state.windowOrg; }

SIZE CDC::SetWindowExt(int cx, int cy)
{
    const SIZE previous = m_state.windowExt;
    // The scales divide by the window extent, so a zero must never be stored.
    if (cx == 0 || cy == 0)
        return previous;
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC)
        return previous;
    m_state.windowExt = SIZE{cx, cy};
    // A new window extent changes the scales, so the viewport is fitted again: a 200 x 200
    // viewport with a new window of 100 x 200 becomes 100 x 200. The fit starts from the viewport
    // in force and can only shrink it, so set the window extent before the viewport extent.
    if (m_state.mapMode == MM_ISOTROPIC)
        SetViewportExt(m_state.viewportExt.cx, m_state.viewportExt.cy);
    return previous;
}

SIZE CDC::GetWindowExt() const { return m_state.windowExt; }

double CDC::scaleX() const
{
    // The exact resolution is used rather than the rounded extents: MM_LOMETRIC at 96 dpi gives 96
    // / 254, about 0.378 pixels a unit.
    if (isFixedScale(m_state.mapMode))
        return dpiX() / unitsPerInch(m_state.mapMode);
    return double(m_state.viewportExt.cx) / double(m_state.windowExt.cx);
}

double CDC::scaleY() const
{
    // Negative because logical y grows upwards in these modes while device rows grow downwards.
    if (isFixedScale(m_state.mapMode))
        return -dpiY() / unitsPerInch(m_state.mapMode);
    return double(m_state.viewportExt.cy) / double(m_state.windowExt.cy);
}

void CDC::logicalToDevice(double x, double y, double *dx, double *dy) const
{
    *dx = (x - m_state.windowOrg.x) * scaleX() + m_state.viewportOrg.x;
    *dy = (y - m_state.windowOrg.y) * scaleY() + m_state.viewportOrg.y;
}

BOOL CDC::LPtoDP(POINT *points, int count) const
{
    // The points are converted in place; a count of zero succeeds and changes nothing.
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        double dx, dy;
        logicalToDevice(points[i].x, points[i].y, &dx, &dy);
        points[i] = POINT{roundToLong(dx), roundToLong(dy)};
    }
    return TRUE;
}

BOOL CDC::DPtoLP(POINT *points, int count) const
{
    if (!points || count < 0)
        return FALSE;
    const double sx = scaleX(), sy = scaleY();
    for (int i = 0; i < count; ++i) {
        // The steps of logicalToDevice undone in reverse order. Rounding makes the round trip
        // inexact: at 0.378 pixels a unit, logical 1 becomes device 0 and comes back as 0.
        const double lx = (points[i].x - m_state.viewportOrg.x) / sx + m_state.windowOrg.x;
        const double ly = (points[i].y - m_state.viewportOrg.y) / sy + m_state.windowOrg.y;
        points[i] = POINT{roundToLong(lx), roundToLong(ly)};
    }
    return TRUE;
}

void CDC::LPtoDP(SIZE *size) const
{
    if (!size)
        return;
    // Only the size of the scale counts, and the origins play no part because a size has no
    // position. In a mode with y upwards a height of 254 at 96 dpi therefore stays positive and
    // becomes 96.
    size->cx = roundToLong(size->cx * std::abs(scaleX()));
    size->cy = roundToLong(size->cy * std::abs(scaleY()));
}

void CDC::DPtoLP(SIZE *size) const
{
    if (!size)
        return;
    size->cx = roundToLong(size->cx / std::abs(scaleX()));
    size->cy = roundToLong(size->cy / std::abs(scaleY()));
}

QRect CDC::deviceRect(int left, int top, int right, int bottom) const
{
    POINT p[2] = {{left, top}, {right, bottom}};
    LPtoDP(p, 2);
    // The corners can change sides where an axis is reversed: in MM_LOMETRIC at 96 dpi, (0, 0) to
    // (254, 254) becomes (0, 0) to (96, -96), which is put in order as a 96 x 96 rectangle with
    // its top at -96.
    const LONG l = std::min(p[0].x, p[1].x), r = std::max(p[0].x, p[1].x);
    const LONG t = std::min(p[0].y, p[1].y), b = std::max(p[0].y, p[1].y);
    return QRect(l, t, r - l, b - t);
}

// ---- clipping -------------------------------------------------------------------------

int CDC::GetClipBox(RECT *rect) const
{
    if (!rect)
        return RGN_ERROR;
    const QSize size = deviceSize();
    const QRegion region = m_state.hasClip
        ? m_state.clip.region()
        : QRegion(QRect(QPoint(0, 0), size));
    const QRect box = region.boundingRect();
    // QRect's right() and bottom() name the last pixel inside, while a RECT's edges lie one past
    // it; a box 100 wide from 0 has right() 99 and gives 100.
    if (region.isEmpty())
        *rect = RECT{};
    else
        *rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // The corners are converted but not put in order again, so where y grows upwards the top comes
    // out greater than the bottom.
    DPtoLP(rect);
    return regionType(region);
}

int CDC::SelectClipRgn(CRgn *region)
{
    if (!region) {
        // Without a clip the whole device counts, a single rectangle, hence the simple type.
        m_state.hasClip = false;
        m_state.clip = ClipArea();
        return SIMPLEREGION;
    }
    m_state.hasClip = true;
    // A polygon stays its outline: painters clip with it as a path.
    m_state.clip = region->area();
    return m_state.clip.type();
}

int CDC::SelectClipRgn(CRgn *region, int mode)
{
    if (mode == RGN_COPY)
        return CDC::SelectClipRgn(region);
    // Null has a meaning only for RGN_COPY, where it removes the clip.
    if (!region)
        return RGN_ERROR;
    const QRegion current = m_state.hasClip
        ? m_state.clip.region()
        : QRegion(QRect(QPoint(0, 0), deviceSize()));
    const QRegion &other = region->region();
    QRegion combined;
    switch (mode) {
    case RGN_AND: combined = current.intersected(other); break;
    case RGN_OR: combined = current.united(other); break;
    case RGN_XOR: combined = current.xored(other); break;
    case RGN_DIFF: combined = current.subtracted(other); break;
    // An unknown mode leaves before the state is touched, so the clip in force stays.
    default: return RGN_ERROR;
    }
    // The result is built from plain regions, so a polygon clip no longer carries its outline
    // after being combined.
    m_state.clip = ClipArea(combined);
    m_state.hasClip = true;
    return regionType(combined);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    CRgn rgn;
    // The rectangle is turned into device units with the mapping of this moment, then combined
    // like any other region.
    rgn.setRegion(QRegion(deviceRect(left, top, right, bottom)));
    return CDC::SelectClipRgn(&rgn, RGN_AND);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    CRgn rgn;
    rgn.setRegion(QRegion(deviceRect(left, top, right, bottom)));
    return CDC::SelectClipRgn(&rgn, RGN_DIFF);
}

int CDC::GetClipRgn(CRgn *region) const
{
    // When there is no clip the caller's region is left unchanged.
    if (!region || !m_state.hasClip)
        return 0;
    region->setArea(m_state.clip);
    return 1;
}

// ---- saved states -------------------------------------------------------------------------

int CDC::SaveDC()
{
    // The copy takes in selections, modes, mapping, clip and position, but not the selected bitmap
    // or m_bPrinting, which are outside State.
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int savedLevel)
{
    const int depth = int(m_saved.size());
    // Negative levels count back from the newest: with three saved, -1 gives level 3 and -3 gives
    // level 1, while -4 gives 0 and is refused, as 0 itself is.
    const int level = savedLevel < 0 ? depth + savedLevel + 1 : savedLevel;
    if (level < 1 || level > depth)
        return FALSE;
    m_state = m_saved[size_t(level - 1)];
    // The restored level is removed together with all above it, so each saved state can be
    // restored once; going back to level 2 of 3 leaves one.
    m_saved.resize(size_t(level - 1));
    return TRUE;
}

// ---- position -------------------------------------------------------------------------------

POINT CDC::MoveTo(int x, int y)
{
    const POINT previous = m_state.position;
    // Kept in logical units as given, so a later change of mapping also changes where the position
    // falls on the device.
    m_state.position = POINT{x, y};
    return previous;
}

POINT CDC::GetCurrentPosition() const { return m_state.position; }
