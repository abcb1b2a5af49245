/*
 * Plays a parsed enhanced metafile into a device context, record by record, mapping coordinates to
 * device pixels itself. PlayEnhMetaFile builds a Player for one call; play() saves the context,
 * derives the picture-to-device transform, resets the context to defaults, then passes the records
 * to playRecord(). State records change m_state, and updateTransform() must follow any change to
 * its world transform or mapping. Created objects wait in m_objects; selecting one only copies it
 * into m_state, and usePen(), useBrush() and useFont() later bring the context in line. Save and
 * restore records keep m_saved and the context's own stack in step.
 */
#include "platform/dc/emfplayer.h"

#include "platform/dc/dib.h"
#include "platform/dc/emfplayer_p.h"

namespace platform {

namespace emfplay {

// ---- setup --------------------------------------------------------------------------------

BOOL Player::play(const RECT &rect, QString *problem)
{
    if (m_emf.isNull())
        return FALSE;
    // Saved before anything is changed, so that restoring this level gives the caller's context
    // back. Levels saved by the picture's own records stack on top of it, and restoring it drops
    // those the picture left open.
    m_baseLevel = m_dc.SaveDC();
    // The caller's clip is kept apart because the picture's clip records replace the context's
    // clip region; applyClip() intersects the two each time.
    if (m_dc.hasClip())
        m_callerClip = m_dc.clipRegion();
    if (!setUpPlayback(rect)) {
        m_dc.RestoreDC(m_baseLevel);
        return FALSE;
    }
    // This has to come after setUpPlayback(), which reads the caller's mapping through
    // logicalToDevice(); the reset to MM_TEXT would wipe that mapping out.
    resetDeviceState();
    // Slot 0 is reserved, so a header with 5 handles allows indexes 1 to 4. The minimum of 1 means
    // that a header with no handles allows none.
    m_tableSize = std::max<DWORD>(1, m_emf.header().nHandles);

    const QByteArray &bytes = m_emf.bytes();
    const auto &records = m_emf.records();
    QString report;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const EmfRecord &r = records[i];
        const Fields f(bytes.constData() + r.offset, r.size);
        m_flattened = 0;
        bool sound = playRecord(r.type, f);
        // Checked here once for all record types, after the record has run, so a single record can
        // pass the limit before the play stops.
        if (sound && m_pathPoints > kMaxEmfPathPoints)
            sound = fail(QStringLiteral("a path of more than %1 points").arg(kMaxEmfPathPoints));
        if (!sound) {
            // The record number in the report counts from 1, while the byte offset is the record's
            // place in the metafile's bytes.
            report = QStringLiteral("EMF: record %1 (type %2) at byte %3: %4")
                         .arg(i + 1).arg(r.type).arg(r.offset).arg(m_fault);
            break;
        }
    }
    // A failing record takes precedence; the metafile's own problem is reported only when all the
    // records played.
    if (report.isEmpty())
        report = m_emf.problem();
    m_dc.RestoreDC(m_baseLevel);
    if (problem)
        *problem = report;
    return report.isEmpty() ? TRUE : FALSE;
}

// Works out m_playback, which takes reference-device pixels to the target's pixels. Returns false
// when the picture has no extent on an axis or the scales are not finite, and play() then restores
// the context and gives up.
bool Player::setUpPlayback(const RECT &rect)
{
    const ENHMETAHEADER &h = m_emf.header();
    // Micrometres are the finer measure where the writer gave them.
    const double mmX = h.szlMicrometers.cx > 0 ? h.szlMicrometers.cx / 1000.0
                                               : double(h.szlMillimeters.cx);
    const double mmY = h.szlMicrometers.cy > 0 ? h.szlMicrometers.cy / 1000.0
                                               : double(h.szlMillimeters.cy);
    // An axis whose device size or millimetres are missing keeps the value m_pixelsPerMmX or
    // m_pixelsPerMmY already had. A device 1920 pixels and 480 mm wide gives 4 pixels per mm.
    if (h.szlDevice.cx > 0 && mmX > 0)
        m_pixelsPerMmX = h.szlDevice.cx / mmX;
    if (h.szlDevice.cy > 0 && mmY > 0)
        m_pixelsPerMmY = h.szlDevice.cy / mmY;

    // The frame in reference-device pixels; the bounds stand in for a frame
    // without width or height.
    double left = h.rclFrame.left * m_pixelsPerMmX / 100.0;
    double right = h.rclFrame.right * m_pixelsPerMmX / 100.0;
    double top = h.rclFrame.top * m_pixelsPerMmY / 100.0;
    double bottom = h.rclFrame.bottom * m_pixelsPerMmY / 100.0;
    if (right == left || bottom == top) {
        left = h.rclBounds.left;
        right = h.rclBounds.right;
        top = h.rclBounds.top;
        bottom = h.rclBounds.bottom;
    }
    // The bounds can be empty as well, and the scales below divide by these differences.
    if (right == left || bottom == top)
        return false;

    // The frame onto the rectangle, then the context's own mapping.
    const double sx = (double(rect.right) - rect.left) / (right - left);
    const double sy = (double(rect.bottom) - rect.top) / (bottom - top);
    // The offset makes the frame's corner land on the rectangle's corner. With a frame from 40 to
    // 840 and a rectangle from 0 to 400, sx is 0.5 and the offset -20, so 40 goes to 0 and 840 to
    // 400.
    const QTransform frame(sx, 0, 0, sy, rect.left - left * sx, rect.top - top * sy);
    double x0, y0, x1, y1;
    // Two points are enough for a mapping that only scales and shifts: if 0 maps to 10 and 1 maps
    // to 12, the scale is 2 and the offset 10. Both are taken as doubles, so a fractional scale
    // survives.
    m_dc.logicalToDevice(0, 0, &x0, &y0);
    m_dc.logicalToDevice(1, 1, &x1, &y1);
    const QTransform device(x1 - x0, 0, 0, y1 - y0, x0, y0);
    m_playback = frame * device;
    if (!finite(m_playback.m11()) || !finite(m_playback.m22()) || !finite(m_playback.dx())
        || !finite(m_playback.dy()))
        return false;
    // m_toDevice must be valid before the first record, since a picture may draw without ever
    // setting a mapping.
    updateTransform();
    return true;
}

// The context draws in device pixels for the time of the play, from the
// defaults a new context has; only what differs is set, so a fresh context
// hears nothing.
void Player::resetDeviceState()
{
    if (m_dc.GetMapMode() != MM_TEXT)
        m_dc.SetMapMode(MM_TEXT);
    if (m_dc.GetWindowOrg() != POINT{})
        m_dc.SetWindowOrg(0, 0);
    if (m_dc.GetViewportOrg() != POINT{})
        m_dc.SetViewportOrg(0, 0);
    if (m_dc.GetTextColor() != 0)
        m_dc.SetTextColor(0);
    if (m_dc.GetBkColor() != 0xFFFFFF)
        m_dc.SetBkColor(0xFFFFFF);
    if (m_dc.GetBkMode() != OPAQUE)
        m_dc.SetBkMode(OPAQUE);
    if (m_dc.GetROP2() != R2_COPYPEN)
        m_dc.SetROP2(R2_COPYPEN);
    if (m_dc.GetPolyFillMode() != ALTERNATE)
        m_dc.SetPolyFillMode(ALTERNATE);
    if (m_dc.GetStretchBltMode() != BLACKONWHITE)
        m_dc.SetStretchBltMode(BLACKONWHITE);
    if (m_dc.GetTextAlign() != (TA_LEFT | TA_TOP))
        m_dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (m_dc.GetTextCharacterExtra() != 0)
        m_dc.SetTextCharacterExtra(0);

    // Where the context already holds the default object, it is noted as applied, and the first
    // draw need not select it again. Otherwise the applied marker is left as it was, and the use
    // functions select what the state asks for.
    const auto *pen = static_cast<CPen *>(stockObjectFor(BLACK_PEN));
    if (m_dc.currentPen() == pen->description())
        m_appliedPen = pen->description();
    const auto *brush = static_cast<CBrush *>(stockObjectFor(WHITE_BRUSH));
    // This holds only as long as m_state starts out with the same white stock brush that the
    // context is compared with.
    if (sameBrush(m_dc.currentBrush(), brush->description()))
        m_appliedBrush = m_state.brush.id;
    const auto *font = static_cast<CFont *>(stockObjectFor(SYSTEM_FONT));
    if (sameFont(m_dc.currentLogFont(), font->description()))
        m_appliedFont = font->description();
}

// Turns window coordinates into viewport coordinates. With a window extent of 1000, a viewport
// extent of 500, a window origin of 100 and a viewport origin of 0, x = 300 becomes (300 - 100) *
// 0.5 = 100. It divides by the window extent, so the records that set or scale extents must never
// leave a zero there.
QTransform Player::mappingTransform() const
{
    const double sx = m_state.viewportExt.width() / m_state.windowExt.width();
    const double sy = m_state.viewportExt.height() / m_state.windowExt.height();
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x() - m_state.windowOrg.x() * sx,
                      m_state.viewportOrg.y() - m_state.windowOrg.y() * sy);
}

void Player::updateTransform()
{
    // QTransform products apply the left factor first: world, then window to viewport, then the
    // playback onto the target. Another order would scale the offsets wrongly.
    m_toDevice = m_state.world * mappingTransform() * m_playback;
    // Scales that overflow a double leave nothing drawable: everything
    // collapses onto one point rather than onto coordinates that are no numbers.
    const QTransform &t = m_toDevice;
    if (!finite(t.m11()) || !finite(t.m12()) || !finite(t.m21()) || !finite(t.m22())
        || !finite(t.dx()) || !finite(t.dy()))
        m_toDevice = QTransform(0, 0, 0, 0, 0, 0);
}

// The tolerance is relative to the scale, so tiny remainders from multiplying matrices do not
// count as a turn. A quarter turn has m11 and m22 at 0, which leaves no tolerance and gives false;
// the collapsed all-zero transform gives true.
bool Player::axisAligned() const
{
    const double scale = std::abs(m_toDevice.m11()) + std::abs(m_toDevice.m22());
    return std::abs(m_toDevice.m12()) <= scale * 1e-9
        && std::abs(m_toDevice.m21()) <= scale * 1e-9;
}

// Only two opposite corners are mapped, so the result describes the whole rectangle only while
// axisAligned() holds. Sorting the edges keeps width and height from going negative under a flip:
// a top mapped to 90 and a bottom mapped to 70 give y = 70 and height 20.
QRect Player::deviceRect(const RECT &r) const
{
    const POINT a = toPoint(dev(r.left, r.top));
    const POINT b = toPoint(dev(r.right, r.bottom));
    const LONG l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const LONG w = std::max(a.x, b.x) - l, h = std::max(a.y, b.y) - t;
    return QRect(l, t, w, h);
}

// A rectangle of logical (or reference-device) units as the device pixels it
// covers: the rectangle itself when the transform keeps it upright, else the
// turned quadrilateral.
// A polygon region only matters on the device: it is cut to the device's
// pixels with a margin.
QPolygon Player::regionPolygon(const QPolygonF &polygon)
{
    const QSize size = deviceSize();
    // The cut keeps coordinates small however far the picture reaches: on an 800 by 600 device
    // they stay within -16 to 816 and -16 to 616.
    return cutPolygon(polygon, QRectF(-16, -16, size.width() + 32.0, size.height() + 32.0));
}

// The device's size in pixels, at most kMaxRegionExtent a side.
QSize Player::deviceSize()
{
    // Asked of the context once and then kept. A context that reports no size gets the limit on
    // both sides, so that cutting to the device still leaves room to draw.
    if (!m_deviceSize) {
        const int width = m_dc.GetDeviceCaps(HORZRES), height = m_dc.GetDeviceCaps(VERTRES);
        const int limit = int(kMaxRegionExtent);
        m_deviceSize = width > 0 && height > 0
            ? QSize(std::min(width, limit), std::min(height, limit))
            : QSize(limit, limit);
    }
    return *m_deviceSize;
}

QRegion Player::deviceRegion(const RECT &r, const QTransform &t)
{
    const QPolygonF corners = t.map(QPolygonF(QRectF(QPointF(r.left, r.top),
                                                     QPointF(r.right, r.bottom))));
    // TxScale and the simpler types keep edges upright, so a plain rectangle region is exact;
    // rotation and shear need the polygon.
    if (t.type() <= QTransform::TxScale) {
        QPolygon polygon;
        for (const QPointF &p : corners) {
            const POINT q = toPoint(p);
            polygon << QPoint(q.x, q.y);
        }
        // QPolygon's bounding rectangle includes its last row and column, while a region rectangle
        // leaves out its right and bottom edges. Corners at 10 and 20 give a width of 11, cut back
        // here to the 10 pixels from 10 to 19.
        return QRegion(polygon.boundingRect().adjusted(0, 0, -1, -1));
    }
    return QRegion(regionPolygon(corners));
}

// ---- the records ----------------------------------------------------------------------------

bool Player::playRecord(DWORD type, const Fields &f)
{
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        return polyRecord(type, f, false);
    // The 16-bit records share the code of their 32-bit counterparts; the type is translated and
    // the flag tells how wide the points are.
    case EMR_POLYBEZIER16: return polyRecord(EMR_POLYBEZIER, f, true);
    case EMR_POLYGON16: return polyRecord(EMR_POLYGON, f, true);
    case EMR_POLYLINE16: return polyRecord(EMR_POLYLINE, f, true);
    case EMR_POLYBEZIERTO16: return polyRecord(EMR_POLYBEZIERTO, f, true);
    case EMR_POLYLINETO16: return polyRecord(EMR_POLYLINETO, f, true);
    case EMR_POLYPOLYLINE: return polyPolyRecord(f, false, false);
    case EMR_POLYPOLYGON: return polyPolyRecord(f, false, true);
    case EMR_POLYPOLYLINE16: return polyPolyRecord(f, true, false);
    case EMR_POLYPOLYGON16: return polyPolyRecord(f, true, true);
    case EMR_POLYDRAW: return polyDraw(f, false);
    case EMR_POLYDRAW16: return polyDraw(f, true);

    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
        // Field offsets count from the start of the record, whose first 8 bytes hold its type and
        // size. Two 32-bit values at 8 and 12 therefore need 16 bytes.
        if (!need(f, 16))
            return false;
        const LONG cx = f.i32(8), cy = f.i32(12);
        if (cx == 0 || cy == 0
            || (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC))
            return true;  // refused, as the context would
        (type == EMR_SETWINDOWEXTEX ? m_state.windowExt : m_state.viewportExt) = QSizeF(cx, cy);
        // The extents have to be fitted before the transform is built from them, or an isotropic
        // picture would be drawn with unequal scales.
        fitIsotropic();
        updateTransform();
        return true;
    }
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX:
        if (!need(f, 16))
            return false;
        (type == EMR_SETWINDOWORGEX ? m_state.windowOrg : m_state.viewportOrg) =
            QPointF(f.i32(8), f.i32(12));
        updateTransform();
        return true;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        if (!need(f, 24))
            return false;
        const LONG xNum = f.i32(8), xDenom = f.i32(12), yNum = f.i32(16), yDenom = f.i32(20);
        if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0
            || (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC))
            return true;
        QSizeF &ext = type == EMR_SCALEWINDOWEXTEX ? m_state.windowExt : m_state.viewportExt;
        // The extents are doubles, so the product cannot overflow a LONG and a fraction is kept:
        // 1000 * 1 / 3 stays 333.33 for the next scaling.
        ext = QSizeF(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
        // Repeated scaling can underflow to zero, which mappingTransform() could not divide by.
        if (ext.width() == 0 || ext.height() == 0)
            ext = QSizeF(1, 1);
        fitIsotropic();
        updateTransform();
        return true;
    }
    case EMR_SETMAPMODE:
        if (!need(f, 12))
            return false;
        setMapMode(int(f.u32(8)));
        return true;
    case EMR_SETWORLDTRANSFORM: return setWorldTransform(f, false);
    case EMR_MODIFYWORLDTRANSFORM: return setWorldTransform(f, true);
    case EMR_SAVEDC: return saveDC();
    case EMR_RESTOREDC: return restoreDC(f);

    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_SETARCDIRECTION: {
        if (!need(f, 12))
            return false;
        const DWORD v = f.u32(8);
        switch (type) {
        case EMR_SETBKMODE: m_dc.SetBkMode(int(v)); break;
        case EMR_SETPOLYFILLMODE: m_dc.SetPolyFillMode(int(v)); break;
        case EMR_SETROP2: m_dc.SetROP2(int(v)); break;
        case EMR_SETSTRETCHBLTMODE: m_dc.SetStretchBltMode(int(v)); break;
        // A colour takes the low 24 bits; the top byte of the field is dropped.
        case EMR_SETTEXTCOLOR: m_dc.SetTextColor(v & 0xFFFFFF); break;
        case EMR_SETBKCOLOR: m_dc.SetBkColor(v & 0xFFFFFF); break;
        case EMR_SETTEXTALIGN:
            // The current position is the player's; the context aligns only.
            m_state.textAlign = v;
            m_dc.SetTextAlign(v & ~TA_UPDATECP);
            break;
        case EMR_SETARCDIRECTION:
            // Other values leave the earlier direction in force.
            if (v == AD_COUNTERCLOCKWISE || v == AD_CLOCKWISE)
                m_state.arcDirection = int(v);
            break;
        }
        return true;
    }

    case EMR_CREATEPEN: return createPen(f);
    case EMR_EXTCREATEPEN: return createExtPen(f);
    case EMR_CREATEBRUSHINDIRECT: return createBrush(f);
    case EMR_CREATEDIBPATTERNBRUSHPT: return createPatternBrush(f, false);
    case EMR_CREATEMONOBRUSH: return createPatternBrush(f, true);
    case EMR_EXTCREATEFONTINDIRECTW: return createFont(f);
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
        return createOther(f);
    case EMR_SELECTOBJECT: return selectObject(f);
    case EMR_DELETEOBJECT: return deleteObject(f);

    case EMR_MOVETOEX:
        if (!need(f, 16))
            return false;
        moveTo(POINT{f.i32(8), f.i32(12)});
        return true;
    case EMR_LINETO:
        if (!need(f, 16))
            return false;
        lineTo(POINT{f.i32(8), f.i32(12)});
        return true;
    case EMR_SETPIXELV: {
        if (!need(f, 20))
            return false;
        const POINT p = toPoint(dev(f.i32(8), f.i32(12)));
        m_dc.FillSolidRect(p.x, p.y, 1, 1, f.u32(16) & 0xFFFFFF);
        return true;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
        return shapeRecord(type, f);
    case EMR_ANGLEARC: return angleArc(f);

    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
    case EMR_FLATTENPATH:
    case EMR_SELECTCLIPPATH:
    case EMR_ABORTPATH:
        return pathRecord(type, f);

    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!need(f, 24))
            return false;
        // The rectangle is turned into device pixels with the transform in force now, so later
        // mapping changes do not move the clip.
        const QRegion area = deviceRegion(f.rect(8), m_toDevice);
        combineClip(area, type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF);
        return true;
    }
    case EMR_OFFSETCLIPRGN: {
        if (!need(f, 16))
            return false;
        if (m_state.clip) {
            // An offset is a distance, not a place, so the image of the origin is subtracted to
            // remove the translation. With a scale of 2 and a shift of 100, an offset of 5 maps to
            // 110 - 100 = 10 pixels. Without a clip of the picture's own there is nothing to move,
            // and the caller's clip stays put.
            const POINT shift = toPoint(m_toDevice.map(QPointF(f.i32(8), f.i32(12)))
                                        - m_toDevice.map(QPointF()));
            m_state.clip->translate(shift.x, shift.y);
            applyClip();
        }
        return true;
    }
    case EMR_EXTSELECTCLIPRGN: return selectClipRegion(f);
    case EMR_FILLRGN:
    case EMR_PAINTRGN:
    case EMR_INVERTRGN:
        return regionRecord(type, f);

    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        return blitRecord(type, f);
    case EMR_GRADIENTFILL: return gradientFill(f);
    case EMR_EXTTEXTOUTW: return textOut(f);

    default:
        // Comments (EMF+ among them), palettes, colour management, escapes
        // and records of no use here are passed by their size.
        return true;
    }
}

// ---- mapping and state ------------------------------------------------------------------------

void Player::setMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    m_state.mapMode = mode;
    const double units = unitsPerMillimetre(mode);
    if (mode == MM_TEXT) {
        m_state.windowExt = QSizeF(1, 1);
        m_state.viewportExt = QSizeF(1, 1);
    } else if (units > 0) {
        // Fixed scales come from the reference device's pixels per millimetre.
        m_state.windowExt = QSizeF(units, units);
        m_state.viewportExt = QSizeF(m_pixelsPerMmX, -m_pixelsPerMmY);
    } else if (mode == MM_ISOTROPIC) {
        fitIsotropic();
    }
    updateTransform();
}

// Equal scales on both axes in MM_ISOTROPIC: the larger shrinks to the smaller.
void Player::fitIsotropic()
{
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    QSizeF &v = m_state.viewportExt;
    const QSizeF &w = m_state.windowExt;
    const double sx = std::abs(v.width() / w.width());
    const double sy = std::abs(v.height() / w.height());
    // Only the viewport is adjusted, and its signs are kept so that a flipped axis stays flipped.
    // A window of 100 by 100 with a viewport of 200 by 50 has scales 2 and 0.5, so the viewport
    // width becomes 50.
    if (sx > sy)
        v.setWidth(std::copysign(sy * std::abs(w.width()), v.width()));
    else if (sy > sx)
        v.setHeight(std::copysign(sx * std::abs(w.height()), v.height()));
}

bool Player::setWorldTransform(const Fields &f, bool modify)
{
    // Six floats from offset 8 end at byte 32; the modifying record carries its mode in the four
    // bytes after them.
    if (!need(f, modify ? 36 : 32))
        return false;
    double m[6];
    for (int i = 0; i < 6; ++i) {
        m[i] = f.f32(8 + 4 * i);
        // One infinity or NaN would spread through every later product, so the record fails
        // instead of being ignored.
        if (!finite(m[i]))
            return fail(QStringLiteral("transform value %1 is not a number").arg(m[i]));
    }
    const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
    const DWORD mode = modify ? f.u32(32) : MWT_SET;
    QTransform world = m_state.world;
    switch (mode) {
    case MWT_IDENTITY: world = QTransform(); break;
    // The left factor acts first: a left multiply applies the new transform before the existing
    // world transform, a right multiply after it.
    case MWT_LEFTMULTIPLY: world = x * world; break;
    case MWT_RIGHTMULTIPLY: world = world * x; break;
    case MWT_SET: world = x; break;
    default: return true;
    }
    // A transform that squashes the plane flat is refused, as GDI refuses it.
    const double det = world.m11() * world.m22() - world.m12() * world.m21();
    if (det == 0 || !finite(det))
        return true;
    m_state.world = world;
    updateTransform();
    return true;
}

// Pushes the player's state and saves the context in the same step, so that m_saved[k] always
// belongs to context level m_baseLevel + k + 1. restoreDC() counts on this pairing.
bool Player::saveDC()
{
    if (int(m_saved.size()) >= kMaxEmfSaveDepth)
        return fail(QStringLiteral("more than %1 saved states").arg(kMaxEmfSaveDepth));
    m_saved.push_back(m_state);
    m_dc.SaveDC();
    return true;
}

bool Player::restoreDC(const Fields &f)
{
    if (!need(f, 12))
        return false;
    const LONG relative = f.i32(8);
    // The count is relative to the top of the stack. With three states saved, -2 gives target 1:
    // m_saved[1] comes back, one entry remains, and the context returns to level m_baseLevel + 2.
    const long long target = (long long)(m_saved.size()) + relative;
    if (relative >= 0 || target < 0)
        return true;  // nothing saved that far back: refused, as the context would
    m_state = m_saved[std::size_t(target)];
    m_saved.resize(std::size_t(target));
    m_dc.RestoreDC(m_baseLevel + int(target) + 1);
    // The context's objects came back with its state.
    m_appliedPen.reset();
    m_appliedBrush = 0;
    m_appliedFont.reset();
    updateTransform();
    return true;
}

// Sets the context's clip to the picture's clip within the caller's. Selecting a region replaces
// the old one, so the caller's clip has to be put back in every time, or the picture could draw
// outside it.
void Player::applyClip()
{
    if (!m_state.clip) {
        if (m_callerClip) {
            CRgn rgn;
            rgn.setRegion(*m_callerClip);
            m_dc.SelectClipRgn(&rgn);
        } else {
            m_dc.SelectClipRgn(nullptr);
        }
        return;
    }
    CRgn rgn;
    rgn.setRegion(m_callerClip ? m_state.clip->intersected(*m_callerClip) : *m_state.clip);
    m_dc.SelectClipRgn(&rgn);
}

void Player::combineClip(const QRegion &region, int mode)
{
    // Having no clip means everything is visible, so the first combination starts from a rectangle
    // covering the device range. Intersecting it yields the new region, and excluding from it
    // leaves all the rest.
    const QRegion everything(QRect(QPoint(-int(kMaxDevice), -int(kMaxDevice)),
                                   QPoint(int(kMaxDevice), int(kMaxDevice))));
    const QRegion current = m_state.clip ? *m_state.clip : everything;
    switch (mode) {
    case RGN_AND: m_state.clip = current.intersected(region); break;
    case RGN_OR: m_state.clip = current.united(region); break;
    case RGN_XOR: m_state.clip = current.xored(region); break;
    case RGN_DIFF: m_state.clip = current.subtracted(region); break;
    case RGN_COPY: m_state.clip = region; break;
    default: return;
    }
    applyClip();
}

// ---- objects ----------------------------------------------------------------------------------

bool Player::objectSlot(DWORD index, DWORD *slot)
{
    // Slot 0 stands for the metafile itself.
    if (index == 0 || index >= m_tableSize)
        return fail(QStringLiteral("object %1 outside the table of %2")
                        .arg(index).arg(m_tableSize));
    *slot = index;
    return true;
}

bool Player::createPen(const Fields &f)
{
    DWORD slot;
    if (!need(f, 28) || !objectSlot(f.u32(8), &slot))
        return false;
    MetaPen pen;
    const UINT kind = f.u32(12) & PS_STYLE_MASK;
    // Styles past PS_INSIDEFRAME, user dashes among them, become solid, since this record has no
    // room for dash entries.
    pen.pen.style = kind <= UINT(PS_INSIDEFRAME) ? kind : UINT(PS_SOLID);
    pen.pen.width = std::min(std::abs(f.i32(16)), LONG(INT32_MAX / 2));
    pen.pen.color = f.u32(24) & 0xFFFFFF;
    // Creating into an occupied slot replaces its object. What was selected from that slot is
    // unaffected, because m_state has its own copy.
    m_objects[slot] = pen;
    return true;
}

bool Player::createExtPen(const Fields &f)
{
    DWORD slot;
    if (!need(f, 52) || !objectSlot(f.u32(8), &slot))
        return false;
    const DWORD count = f.u32(48);
    // The byte count is computed in 64 bits: in 32 bits, 0x40000000 entries times 4 would wrap to
    // 0 and pass the check.
    if (!f.has(52, 4 * std::uint64_t(count)))
        return fail(QStringLiteral("%1 dash entries run past the record").arg(count));
    MetaPen pen;
    pen.pen.extended = true;
    UINT style = f.u32(28);
    UINT kind = style & PS_STYLE_MASK;
    // A user style needs between 1 and 16 dash entries; with none or more than that, the pen is
    // drawn solid.
    if (kind > UINT(PS_ALTERNATE) || (kind == UINT(PS_USERSTYLE) && (count == 0 || count > 16)))
        kind = PS_SOLID;
    const UINT brushStyle = f.u32(36);
    if (brushStyle == BS_NULL)
        kind = PS_NULL;  // a pen of the hollow brush draws nothing
    // End cap, join and the cosmetic or geometric type are kept from the record, and only the line
    // style is replaced by the one settled above.
    style = (style & (PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK)) | kind;
    pen.pen.style = style;
    pen.pen.width = LONG(std::min<DWORD>(f.u32(32), INT32_MAX / 2));
    pen.pen.color = f.u32(40) & 0xFFFFFF;
    if (kind == UINT(PS_USERSTYLE))
        for (DWORD i = 0; i < count; ++i)
            pen.pen.styleEntries.push_back(std::min<DWORD>(f.u32(52 + 4 * i), 1u << 24));
    m_objects[slot] = pen;
    return true;
}

bool Player::createBrush(const Fields &f)
{
    DWORD slot;
    if (!need(f, 24) || !objectSlot(f.u32(8), &slot))
        return false;
    LOGBRUSH lb;
    lb.lbStyle = f.u32(12);
    lb.lbColor = f.u32(16) & 0xFFFFFF;
    lb.lbHatch = f.u32(20);
    // An unknown hatch falls back to a solid fill in the same colour.
    if (lb.lbStyle == BS_HATCHED && (lb.lbHatch < HS_HORIZONTAL || lb.lbHatch > HS_DIAGCROSS))
        lb.lbStyle = BS_SOLID;
    // Pattern styles need a bitmap this record cannot carry: they fill nothing.
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED)
        lb.lbStyle = BS_NULL;
    auto brush = std::make_shared<CBrush>();
    brush->CreateBrushIndirect(&lb);
    // Each created brush gets a fresh id, by which useBrush() tells brushes apart, even when a new
    // one takes over an old slot. The -1 marks it as not being a stock object.
    m_objects[slot] = MetaBrush{m_nextBrushId++, -1, std::move(brush)};
    return true;
}

// Always returns a usable brush: an empty image, an exhausted pixel budget or a failed creation
// gives a hollow one, and the play goes on. The budget covers the whole play, and deleteObject()
// gives nothing back to it.
std::shared_ptr<CBrush> Player::makePatternBrush(const QImage &image)
{
    auto brush = std::make_shared<CBrush>();
    const qint64 pixels = qint64(image.width()) * image.height();
    CBitmap bitmap;
    if (image.isNull() || m_patternPixels + pixels > kMaxPatternPixels
        || !bitmap.CreateFromImage(image) || !brush->CreatePatternBrush(&bitmap)) {
        LOGBRUSH hollow;
        hollow.lbStyle = BS_NULL;
        brush->CreateBrushIndirect(&hollow);
        return brush;
    }
    m_patternPixels += pixels;
    return brush;
}

bool Player::createPatternBrush(const Fields &f, bool mono)
{
    DWORD slot;
    if (!need(f, 32) || !objectSlot(f.u32(8), &slot))
        return false;
    const DWORD usage = f.u32(12);
    const DWORD offBmi = f.u32(16), cbBmi = f.u32(20), offBits = f.u32(24), cbBits = f.u32(28);
    if (!f.has(offBmi, cbBmi) || !f.has(offBits, cbBits))
        return fail(QStringLiteral("the pattern bitmap lies outside the record"));
    QImage image;
    DibLayout layout;
    if (readDibLayout(f.at(offBmi), cbBmi, &layout)) {
        // The header is copied into word-sized storage because a record may place it at an offset
        // that does not suit a BITMAPINFO.
        std::vector<std::uint32_t> info(alignedWords(cbBmi));
        std::memcpy(info.data(), f.at(offBmi), cbBmi);
        // Other colour usages are not converted for a non-mono brush. The image then stays null
        // and makePatternBrush() returns a hollow brush.
        if (usage == DIB_RGB_COLORS || mono)
            image = dibToImage(reinterpret_cast<const BITMAPINFO *>(info.data()), f.at(offBits),
                               cbBits);
    }
    m_objects[slot] = MetaBrush{m_nextBrushId++, -1, makePatternBrush(image)};
    return true;
}

bool Player::createFont(const Fields &f)
{
    DWORD slot;
    // 92 bytes is the size of a wide LOGFONT: 28 bytes of numbers and flags, then 32 UTF-16 units
    // of face name.
    if (!need(f, 12 + 92) || !objectSlot(f.u32(8), &slot))
        return false;
    MetaFont font;
    LOGFONT &lf = font.font;
    lf.lfHeight = f.i32(12);
    lf.lfWidth = f.i32(16);
    lf.lfEscapement = f.i32(20);
    lf.lfOrientation = f.i32(24);
    lf.lfWeight = f.i32(28);
    lf.lfItalic = f.u8(32);
    lf.lfUnderline = f.u8(33);
    lf.lfStrikeOut = f.u8(34);
    lf.lfCharSet = f.u8(35);
    lf.lfOutPrecision = f.u8(36);
    lf.lfClipPrecision = f.u8(37);
    lf.lfQuality = f.u8(38);
    lf.lfPitchAndFamily = f.u8(39);
    // Reads at most 31 units, so a name without a terminator never fills the last element.
    for (int i = 0; i < LF_FACESIZE - 1; ++i) {
        lf.lfFaceName[i] = char16_t(f.u16(40 + 2 * i));
        if (lf.lfFaceName[i] == 0)
            break;
    }
    m_objects[slot] = font;
    return true;
}

bool Player::createOther(const Fields &f)
{
    DWORD slot;
    if (!need(f, 12) || !objectSlot(f.u32(8), &slot))
        return false;
    // The placeholder keeps the slot taken and replaces whatever was there; selecting it changes
    // nothing.
    m_objects[slot] = OtherObject{};
    return true;
}

// Changes m_state only. The context sees the new object when a drawing record calls the matching
// use function, so objects selected but not drawn with cost no context calls.
bool Player::selectObject(const Fields &f)
{
    if (!need(f, 12))
        return false;
    const DWORD index = f.u32(8);
    // The top bit marks a stock object, with its number in the remaining bits: 0x80000007 is stock
    // object 7, BLACK_PEN.
    if (index & 0x80000000u) {
        int stock = int(index & 0x7FFFFFFF);
        // The context's own pen and brush colours are the defaults here.
        if (stock == DC_BRUSH)
            stock = WHITE_BRUSH;
        else if (stock == DC_PEN)
            stock = BLACK_PEN;
        CGdiObject *object = stockObjectFor(stock);
        if (!object)
            return true;
        switch (object->kind()) {
        case CGdiObject::Kind::Pen:
            m_state.pen = MetaPen{static_cast<CPen *>(object)->description(), stock};
            break;
        case CGdiObject::Kind::Brush:
            // Stock brushes get negative ids, WHITE_BRUSH (0) becoming -1, so none of them can
            // equal the 0 that stands for nothing applied.
            m_state.brush = MetaBrush{-(stock + 1), stock, nullptr};
            break;
        case CGdiObject::Kind::Font:
            m_state.font = MetaFont{static_cast<CFont *>(object)->description(), stock};
            break;
        default: break;
        }
        return true;
    }
    DWORD slot;
    if (!objectSlot(index, &slot))
        return false;
    const auto found = m_objects.find(slot);
    if (found == m_objects.end())
        return true;  // an empty slot selects nothing, as a stale handle would
    const MetaObject &object = found->second;
    if (const auto *pen = std::get_if<MetaPen>(&object))
        m_state.pen = *pen;
    else if (const auto *brush = std::get_if<MetaBrush>(&object))
        m_state.brush = *brush;
    else if (const auto *font = std::get_if<MetaFont>(&object))
        m_state.font = *font;
    return true;
}

bool Player::deleteObject(const Fields &f)
{
    if (!need(f, 12))
        return false;
    const DWORD index = f.u32(8);
    if (index & 0x80000000u)
        return true;  // stock objects are never deleted
    DWORD slot;
    if (!objectSlot(index, &slot))
        return false;
    // What is selected keeps drawing: the state holds its own copy.
    m_objects.erase(slot);
    return true;
}

// Selects the state's pen into the context, scaled to device pixels, unless an equal pen is
// already there. Descriptions are compared after scaling, so a changed transform leads to a new
// pen.
void Player::usePen()
{
    PenDescription want = m_state.pen.pen;
    if (m_state.pen.stock < 0) {
        const bool cosmetic = want.extended && (want.style & PS_TYPE_MASK) == PS_COSMETIC;
        if (!cosmetic) {
            // A pen has one width for both axes, so the scale is the square root of the area
            // factor. Scales of 2 and 8 give 4, and a width of 3 becomes 12 pixels. Stock and
            // cosmetic pens keep their width.
            const double scale = std::sqrt(std::abs(determinant()));
            want.width = clampToLong(want.width * scale, kMaxPenPixels);
            for (DWORD &entry : want.styleEntries)
                entry = DWORD(clampToLong(entry * scale, kMaxDevice));
        }
    }
    if (m_appliedPen && *m_appliedPen == want)
        return;
    m_appliedPen = want;
    if (m_state.pen.stock >= 0) {
        m_dc.SelectStockObject(m_state.pen.stock);
        return;
    }
    auto pen = std::make_unique<CPen>();
    bool made;
    if (want.extended) {
        LOGBRUSH lb;
        lb.lbColor = want.color;
        made = pen->CreatePen(int(want.style), want.width, &lb, int(want.styleEntries.size()),
                              want.styleEntries.empty() ? nullptr : want.styleEntries.data());
    } else {
        made = pen->CreatePen(int(want.style), want.width, want.color);
    }
    // A pen that cannot be made is replaced by the black one. m_appliedPen still holds the wanted
    // description, so the attempt is not repeated for each shape.
    if (!made) {
        m_dc.SelectStockObject(BLACK_PEN);
        return;
    }
    m_dc.SelectObject(pen.get());
    // The context keeps the description; the old object may go.
    m_penObject = std::move(pen);
}

// For drawing without an outline. Recording the null pen as applied makes the next usePen() select
// the state's own pen again.
void Player::useNullPen()
{
    const auto *nullPen = static_cast<CPen *>(stockObjectFor(NULL_PEN));
    if (m_appliedPen && *m_appliedPen == nullPen->description())
        return;
    m_dc.SelectStockObject(NULL_PEN);
    m_appliedPen = nullPen->description();
}

// The pointer is borrowed: a stock brush is not the caller's to delete, and a created one lives as
// long as a copy of its MetaBrush does. It is null when a non-stock brush carries no object.
CBrush *Player::brushFor(const MetaBrush &brush) const
{
    if (brush.stock >= 0)
        return static_cast<CBrush *>(stockObjectFor(brush.stock));
    return brush.object.get();
}

// Brushes are compared by id rather than by content, which spares comparing pattern images. Unlike
// pens, they are not scaled with the transform.
void Player::useBrush()
{
    if (m_appliedBrush == m_state.brush.id)
        return;
    m_appliedBrush = m_state.brush.id;
    if (m_state.brush.stock >= 0)
        m_dc.SelectStockObject(m_state.brush.stock);
    else if (m_state.brush.object)
        m_dc.SelectObject(m_state.brush.object.get());
}

void Player::useFont()
{
    LOGFONT want = m_state.font.font;
    const bool stock = m_state.font.stock >= 0;
    // These are the lengths of the transformed unit vectors, so they measure the scale along each
    // axis even when the picture is turned.
    const double sx = std::hypot(m_toDevice.m11(), m_toDevice.m12());
    const double sy = std::hypot(m_toDevice.m21(), m_toDevice.m22());
    if (!stock) {
        const QSize device = deviceSize();
        const double largest = std::min<double>(kMaxFontPixels,
                                                std::max(device.width(), device.height()));
        auto scaled = [largest](LONG v, double s) {
            if (v == 0)
                return LONG(0);
            const LONG r = clampToLong(v * s, largest);
            // Zero has a meaning of its own in a LOGFONT, the default size, so a tiny font is held
            // at 1 instead. The sign is kept because it tells character height from cell height.
            return r != 0 ? r : (v < 0 ? LONG(-1) : LONG(1));
        };
        want.lfHeight = scaled(want.lfHeight, sy);
        want.lfWidth = std::abs(scaled(want.lfWidth, sx));
        if (!axisAligned()) {
            // A turned picture turns its text with it.
            const LONG turn =
                LONG(std::lround(std::atan2(-m_toDevice.m12(), m_toDevice.m11()) * 1800.0 / M_PI));
            want.lfEscapement = (want.lfEscapement % 3600 + turn + 7200) % 3600;
            want.lfOrientation = (want.lfOrientation % 3600 + turn + 7200) % 3600;
        }
    }
    if (m_appliedFont && sameFont(*m_appliedFont, want))
        return;
    m_appliedFont = want;
    if (stock) {
        m_dc.SelectStockObject(m_state.font.stock);
        return;
    }
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&want);
    m_dc.SelectObject(font.get());
    // A width of 0 asks for the font's natural proportions, which follow the height alone and
    // would lose the horizontal stretch. Scales within one percent of each other are left as they
    // are.
    if (want.lfWidth == 0 && want.lfHeight != 0 && sx > 0 && sy > 0
        && std::abs(sx / sy - 1.0) > 0.01) {
        // A picture stretched more one way than the other stretches its
        // letters too: the font's own average width, scaled by the ratio.
        TEXTMETRICW tm;
        // The metrics are those of the font just selected, which is why the unstretched one must
        // be in the context first. An average width of 7 with sx = 2 and sy = 1 becomes 14, capped
        // at eight times the height.
        if (m_dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 0) {
            LOGFONT wide = want;
            wide.lfWidth = std::max<LONG>(1, clampToLong(tm.tmAveCharWidth * sx / sy,
                                                         std::abs(want.lfHeight) * 8.0));
            auto stretched = std::make_unique<CFont>();
            stretched->CreateFontIndirect(&wide);
            m_dc.SelectObject(stretched.get());
            font = std::move(stretched);
        }
    }
    // The previous font object is released only here, once the context has been given its
    // successor.
    m_fontObject = std::move(font);
}

} // namespace emfplay

// The problem text is optional and is cleared first, so FALSE with an empty text means that
// nothing was played: the metafile was null or could not be placed on the rectangle.
BOOL PlayEnhMetaFile(CDC &dc, const EnhMetaFile &emf, const RECT &rect, QString *problem)
{
    if (problem)
        problem->clear();
    emfplay::Player player(dc, emf);
    return player.play(rect, problem);
}

} // namespace platform
