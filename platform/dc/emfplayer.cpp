#include "platform/dc/emfplayer.h"

#include "platform/dc/dib.h"
#include "platform/dc/painterdc.h"

#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

namespace platform {

namespace {

// ---- record types and codes ---------------------------------------------------

enum : DWORD {
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_FILLRGN = 71,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_CREATECOLORSPACE = 99,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_CREATECOLORSPACEW = 122,
};

constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

constexpr DWORD MWT_IDENTITY = 1;
constexpr DWORD MWT_LEFTMULTIPLY = 2;
constexpr DWORD MWT_RIGHTMULTIPLY = 3;
constexpr DWORD MWT_SET = 4;

constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

constexpr UINT ETO_GLYPH_INDEX = 0x0010;
constexpr UINT ETO_PDY = 0x2000;

constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// ---- limits -------------------------------------------------------------------------

// Device coordinates are kept within this distance of the origin; anything
// further lies far outside every page and would only strain the rasteriser.
constexpr double kMaxDevice = 16777216.0;
// Regions made from polygons are cut to the device (and never reach further
// than this): their cost grows with their height in pixels.
constexpr double kMaxRegionExtent = 65536.0;
constexpr LONG kMaxPenPixels = 16384;
// Letters are never larger than the device's longer side (nor this): a glyph
// is rasterised whole before it is clipped, at a cost of its area.
constexpr LONG kMaxFontPixels = 32767;
// Pixels of DIB pattern brushes made in one play, so that a file of many
// large pattern brushes cannot take unbounded memory.
constexpr qint64 kMaxPatternPixels = 16 * 1024 * 1024;
// Flattened curves: segments of about this many device pixels, within bounds.
constexpr double kCurveStep = 3.0;
constexpr int kMaxCurveSegments = 1024;
// Points that flattening may make for one record; curves beyond it are drawn
// as straight lines.
constexpr qsizetype kMaxFlattenedPoints = 1024 * 1024;

// ---- checked reading of one record ----------------------------------------------------

class Fields
{
public:
    Fields(const char *data, qsizetype size) : m_data(data), m_size(std::uint64_t(size)) {}

    std::uint64_t size() const { return m_size; }
    // True when length bytes at offset lie inside the record (64-bit sums).
    bool has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    const char *at(std::uint64_t offset) const { return m_data + offset; }
    DWORD u32(std::uint64_t offset) const { return read<DWORD>(offset); }
    LONG i32(std::uint64_t offset) const { return read<LONG>(offset); }
    SHORT i16(std::uint64_t offset) const { return read<SHORT>(offset); }
    WORD u16(std::uint64_t offset) const { return read<WORD>(offset); }
    BYTE u8(std::uint64_t offset) const { return BYTE(m_data[offset]); }
    float f32(std::uint64_t offset) const { return read<float>(offset); }
    RECT rect(std::uint64_t offset) const
    {
        return RECT{i32(offset), i32(offset + 4), i32(offset + 8), i32(offset + 12)};
    }

private:
    template <typename T>
    T read(std::uint64_t offset) const
    {
        T v;
        std::memcpy(&v, m_data + offset, sizeof v);
        return v;
    }

    const char *m_data;
    std::uint64_t m_size;
};

// ---- the metafile's objects and state ----------------------------------------------------

struct MetaPen {
    PenDescription pen;  // widths and dashes in the metafile's logical units
    int stock = -1;      // a stock pen's index instead
};

struct MetaBrush {
    long long id = 0;                // stable key of this brush; stock brushes are negative
    int stock = -1;
    std::shared_ptr<CBrush> object;  // the created brush (brushes do not scale)
};

struct MetaFont {
    LOGFONT font;  // heights in the metafile's logical units
    int stock = -1;
};

// Palettes and colour spaces: they take a slot and draw nothing.
struct OtherObject {};

using MetaObject = std::variant<MetaPen, MetaBrush, MetaFont, OtherObject>;

struct Figure {
    QPolygonF points;  // device pixels
    bool closed = false;
};

struct MetaState {
    int mapMode = MM_TEXT;
    QPointF windowOrg;
    QPointF viewportOrg;
    QSizeF windowExt{1, 1};
    QSizeF viewportExt{1, 1};
    QTransform world;
    MetaPen pen{PenDescription{}, BLACK_PEN};
    MetaBrush brush{-(WHITE_BRUSH + 1), WHITE_BRUSH, nullptr};
    MetaFont font{LOGFONT{}, SYSTEM_FONT};
    UINT textAlign = TA_LEFT | TA_TOP;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT position;                 // logical units
    std::optional<QRegion> clip;    // device pixels; none: the caller's clip alone
};

LONG clampToLong(double v, double limit)
{
    if (std::isnan(v))
        return 0;
    return LONG(std::lround(std::clamp(v, -limit, limit)));
}

POINT toPoint(QPointF p)
{
    return POINT{clampToLong(p.x(), kMaxDevice), clampToLong(p.y(), kMaxDevice)};
}

bool finite(double v)
{
    return std::isfinite(v);
}

// Units per millimetre of the fixed mapping modes.
double unitsPerMillimetre(int mapMode)
{
    switch (mapMode) {
    case MM_LOMETRIC: return 10.0;
    case MM_HIMETRIC: return 100.0;
    case MM_LOENGLISH: return 100.0 / 25.4;
    case MM_HIENGLISH: return 1000.0 / 25.4;
    case MM_TWIPS: return 1440.0 / 25.4;
    default: return 0.0;
    }
}

// 32-bit words for an aligned copy of a bitmap header and its colours, long
// enough for every field a BITMAPINFO reader may look at.
std::size_t alignedWords(DWORD bytes)
{
    return (std::max<std::size_t>(bytes, sizeof(BITMAPINFO)) + 3) / 4;
}

bool sameBrush(const BrushDescription &a, const BrushDescription &b)
{
    return a.style == b.style && a.color == b.color && a.hatch == b.hatch
        && a.pattern.cacheKey() == b.pattern.cacheKey();
}

bool sameFont(const LOGFONT &a, const LOGFONT &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The polygon cut to a box, edge by edge, as whole device pixels. The cut
// keeps every pixel inside the box under both fill rules; only what lies
// beyond it is lost.
QPolygon cutPolygon(const QPolygonF &polygon, const QRectF &box)
{
    QPolygonF out = polygon;
    for (int side = 0; side < 4 && !out.isEmpty(); ++side) {
        const auto inside = [side, &box](QPointF p) {
            switch (side) {
            case 0: return p.x() >= box.left();
            case 1: return p.x() <= box.right();
            case 2: return p.y() >= box.top();
            default: return p.y() <= box.bottom();
            }
        };
        const auto cross = [side, &box](QPointF a, QPointF b) {
            const double edge = side == 0 ? box.left() : side == 1 ? box.right()
                : side == 2 ? box.top() : box.bottom();
            const double t = side < 2 ? (edge - a.x()) / (b.x() - a.x())
                                      : (edge - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        QPolygonF in;
        in.swap(out);
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a))
                out << a;
            if (inside(a) != inside(b))
                out << cross(a, b);
        }
    }
    QPolygon result;
    result.reserve(out.size());
    for (const QPointF &p : out)
        result << QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    return result;
}

// Unions many regions pairwise, which stays fast where one growing union of
// thousands of rectangles would not.
QRegion unite(std::vector<QRegion> parts)
{
    if (parts.empty())
        return QRegion();
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            next.push_back(parts.back());
        parts.swap(next);
    }
    return parts.front();
}

// ---- the player --------------------------------------------------------------------------

class Player
{
public:
    Player(CDC &dc, const EnhMetaFile &emf) : m_dc(dc), m_emf(emf)
    {
        m_state.pen.pen = static_cast<CPen *>(stockObjectFor(BLACK_PEN))->description();
        m_state.font.font = static_cast<CFont *>(stockObjectFor(SYSTEM_FONT))->description();
    }

    BOOL play(const RECT &rect, QString *problem);

private:
    // One record; false (with m_fault set) when it fails a check.
    bool playRecord(DWORD type, const Fields &f);
    bool fail(const QString &why)
    {
        m_fault = why;
        return false;
    }
    bool need(const Fields &f, std::uint64_t bytes)
    {
        return f.has(0, bytes)
            || fail(QStringLiteral("shorter than its %1 fixed bytes").arg(bytes));
    }

    // Setup
    bool setUpPlayback(const RECT &rect);
    void resetDeviceState();
    void updateTransform();
    QTransform mappingTransform() const;

    // Coordinates
    QPointF dev(double x, double y) const { return m_toDevice.map(QPointF(x, y)); }
    QPointF dev(POINT p) const { return dev(p.x, p.y); }
    bool axisAligned() const;
    double determinant() const { return m_toDevice.m11() * m_toDevice.m22()
                                        - m_toDevice.m12() * m_toDevice.m21(); }
    QRect deviceRect(const RECT &r) const;
    QRegion deviceRegion(const RECT &r, const QTransform &t);
    QSize deviceSize();
    QPolygon regionPolygon(const QPolygonF &polygon);

    // Objects
    bool objectSlot(DWORD index, DWORD *slot);
    bool createPen(const Fields &f);
    bool createExtPen(const Fields &f);
    bool createBrush(const Fields &f);
    bool createPatternBrush(const Fields &f, bool mono);
    bool createFont(const Fields &f);
    bool createOther(const Fields &f);
    bool selectObject(const Fields &f);
    bool deleteObject(const Fields &f);
    std::shared_ptr<CBrush> makePatternBrush(const QImage &image);
    void usePen();
    void useBrush();
    void useFont();
    void useNullPen();
    CBrush *brushFor(const MetaBrush &brush) const;

    // State
    bool saveDC();
    bool restoreDC(const Fields &f);
    void setMapMode(int mode);
    void fitIsotropic();
    bool setWorldTransform(const Fields &f, bool modify);
    void applyClip();
    void combineClip(const QRegion &region, int mode);

    // Lines and shapes
    bool readPoints(const Fields &f, std::uint64_t countAt, bool small, QPolygonF *points,
                    std::vector<POINT> *logical = nullptr);
    bool polyRecord(DWORD type, const Fields &f, bool small);
    bool polyPolyRecord(const Fields &f, bool small, bool filled);
    bool polyDraw(const Fields &f, bool small);
    void moveTo(POINT p);
    void lineTo(POINT p);
    void appendFromPosition(const QPolygonF &devicePoints, POINT last);
    void strokeFigures(const std::vector<Figure> &figures);
    void fillFigures(const std::vector<Figure> &figures, bool outline);
    void addFigure(Figure figure);
    int segments(double length) const;
    QPolygonF bezierPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3) const;
    QPolygonF ellipseArc(const RECT &box, double from, double sweep) const;
    static POINT ellipsePoint(const RECT &box, double angle);
    bool arcAngles(const RECT &box, POINT start, POINT end, double *from, double *sweep) const;
    bool shapeRecord(DWORD type, const Fields &f);
    bool angleArc(const Fields &f);
    bool pathRecord(DWORD type, const Fields &f);

    // Regions, bitmaps, text
    bool readRegion(const Fields &f, std::uint64_t at, std::uint64_t bytes,
                    const QTransform &t, QRegion *region);
    bool regionRecord(DWORD type, const Fields &f);
    bool selectClipRegion(const Fields &f);
    bool blitRecord(DWORD type, const Fields &f);
    bool gradientFill(const Fields &f);
    bool textOut(const Fields &f);

    CDC &m_dc;
    const EnhMetaFile &m_emf;
    QString m_fault;

    int m_baseLevel = 0;
    std::optional<QRegion> m_callerClip;
    double m_pixelsPerMmX = 96.0 / 25.4;
    double m_pixelsPerMmY = 96.0 / 25.4;
    QTransform m_playback;  // reference-device pixels to device pixels
    QTransform m_toDevice;  // the metafile's logical units to device pixels
    std::optional<QSize> m_deviceSize;  // asked of the context when first needed

    MetaState m_state;
    std::vector<MetaState> m_saved;
    // The object table: slots 1 to m_tableSize - 1, filled as objects are made.
    DWORD m_tableSize = 1;
    std::unordered_map<DWORD, MetaObject> m_objects;
    long long m_nextBrushId = 1;
    qint64 m_patternPixels = 0;

    std::vector<Figure> m_path;
    bool m_pathOpen = false;
    bool m_pathEnded = false;
    bool m_newFigure = true;
    qsizetype m_pathPoints = 0;
    mutable qsizetype m_flattened = 0;  // points made by flattening in this record

    // What the context was last given, so that objects are made only on change.
    std::optional<PenDescription> m_appliedPen;
    long long m_appliedBrush = 0;
    std::optional<LOGFONT> m_appliedFont;
    std::unique_ptr<CPen> m_penObject;
    std::unique_ptr<CFont> m_fontObject;
};

// ---- setup --------------------------------------------------------------------------------

BOOL Player::play(const RECT &rect, QString *problem)
{
    if (m_emf.isNull())
        return FALSE;
    m_baseLevel = m_dc.SaveDC();
    if (m_dc.hasClip())
        m_callerClip = m_dc.clipRegion();
    if (!setUpPlayback(rect)) {
        m_dc.RestoreDC(m_baseLevel);
        return FALSE;
    }
    resetDeviceState();
    m_tableSize = std::max<DWORD>(1, m_emf.header().nHandles);

    const QByteArray &bytes = m_emf.bytes();
    const auto &records = m_emf.records();
    QString report;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const EmfRecord &r = records[i];
        const Fields f(bytes.constData() + r.offset, r.size);
        m_flattened = 0;
        bool sound = playRecord(r.type, f);
        if (sound && m_pathPoints > kMaxEmfPathPoints)
            sound = fail(QStringLiteral("a path of more than %1 points").arg(kMaxEmfPathPoints));
        if (!sound) {
            report = QStringLiteral("EMF: record %1 (type %2) at byte %3: %4")
                         .arg(i + 1).arg(r.type).arg(r.offset).arg(m_fault);
            break;
        }
    }
    if (report.isEmpty())
        report = m_emf.problem();
    m_dc.RestoreDC(m_baseLevel);
    if (problem)
        *problem = report;
    return report.isEmpty() ? TRUE : FALSE;
}

bool Player::setUpPlayback(const RECT &rect)
{
    const ENHMETAHEADER &h = m_emf.header();
    // Micrometres are the finer measure where the writer gave them.
    const double mmX = h.szlMicrometers.cx > 0 ? h.szlMicrometers.cx / 1000.0
                                               : double(h.szlMillimeters.cx);
    const double mmY = h.szlMicrometers.cy > 0 ? h.szlMicrometers.cy / 1000.0
                                               : double(h.szlMillimeters.cy);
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
    if (right == left || bottom == top)
        return false;

    // The frame onto the rectangle, then the context's own mapping.
    const double sx = (double(rect.right) - rect.left) / (right - left);
    const double sy = (double(rect.bottom) - rect.top) / (bottom - top);
    const QTransform frame(sx, 0, 0, sy, rect.left - left * sx, rect.top - top * sy);
    double x0, y0, x1, y1;
    m_dc.logicalToDevice(0, 0, &x0, &y0);
    m_dc.logicalToDevice(1, 1, &x1, &y1);
    const QTransform device(x1 - x0, 0, 0, y1 - y0, x0, y0);
    m_playback = frame * device;
    if (!finite(m_playback.m11()) || !finite(m_playback.m22()) || !finite(m_playback.dx())
        || !finite(m_playback.dy()))
        return false;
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

    const auto *pen = static_cast<CPen *>(stockObjectFor(BLACK_PEN));
    if (m_dc.currentPen() == pen->description())
        m_appliedPen = pen->description();
    const auto *brush = static_cast<CBrush *>(stockObjectFor(WHITE_BRUSH));
    if (sameBrush(m_dc.currentBrush(), brush->description()))
        m_appliedBrush = m_state.brush.id;
    const auto *font = static_cast<CFont *>(stockObjectFor(SYSTEM_FONT));
    if (sameFont(m_dc.currentLogFont(), font->description()))
        m_appliedFont = font->description();
}

QTransform Player::mappingTransform() const
{
    const double sx = m_state.viewportExt.width() / m_state.windowExt.width();
    const double sy = m_state.viewportExt.height() / m_state.windowExt.height();
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x() - m_state.windowOrg.x() * sx,
                      m_state.viewportOrg.y() - m_state.windowOrg.y() * sy);
}

void Player::updateTransform()
{
    m_toDevice = m_state.world * mappingTransform() * m_playback;
    // Scales that overflow a double leave nothing drawable: everything
    // collapses onto one point rather than onto coordinates that are no numbers.
    const QTransform &t = m_toDevice;
    if (!finite(t.m11()) || !finite(t.m12()) || !finite(t.m21()) || !finite(t.m22())
        || !finite(t.dx()) || !finite(t.dy()))
        m_toDevice = QTransform(0, 0, 0, 0, 0, 0);
}

bool Player::axisAligned() const
{
    const double scale = std::abs(m_toDevice.m11()) + std::abs(m_toDevice.m22());
    return std::abs(m_toDevice.m12()) <= scale * 1e-9
        && std::abs(m_toDevice.m21()) <= scale * 1e-9;
}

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
    return cutPolygon(polygon, QRectF(-16, -16, size.width() + 32.0, size.height() + 32.0));
}

// The device's size in pixels, at most kMaxRegionExtent a side.
QSize Player::deviceSize()
{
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
    if (t.type() <= QTransform::TxScale) {
        QPolygon polygon;
        for (const QPointF &p : corners) {
            const POINT q = toPoint(p);
            polygon << QPoint(q.x, q.y);
        }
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
        if (!need(f, 16))
            return false;
        const LONG cx = f.i32(8), cy = f.i32(12);
        if (cx == 0 || cy == 0
            || (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC))
            return true;  // refused, as the context would
        (type == EMR_SETWINDOWEXTEX ? m_state.windowExt : m_state.viewportExt) = QSizeF(cx, cy);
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
        ext = QSizeF(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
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
        case EMR_SETTEXTCOLOR: m_dc.SetTextColor(v & 0xFFFFFF); break;
        case EMR_SETBKCOLOR: m_dc.SetBkColor(v & 0xFFFFFF); break;
        case EMR_SETTEXTALIGN:
            // The current position is the player's; the context aligns only.
            m_state.textAlign = v;
            m_dc.SetTextAlign(v & ~TA_UPDATECP);
            break;
        case EMR_SETARCDIRECTION:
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
        const QRegion area = deviceRegion(f.rect(8), m_toDevice);
        combineClip(area, type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF);
        return true;
    }
    case EMR_OFFSETCLIPRGN: {
        if (!need(f, 16))
            return false;
        if (m_state.clip) {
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
    if (sx > sy)
        v.setWidth(std::copysign(sy * std::abs(w.width()), v.width()));
    else if (sy > sx)
        v.setHeight(std::copysign(sx * std::abs(w.height()), v.height()));
}

bool Player::setWorldTransform(const Fields &f, bool modify)
{
    if (!need(f, modify ? 36 : 32))
        return false;
    double m[6];
    for (int i = 0; i < 6; ++i) {
        m[i] = f.f32(8 + 4 * i);
        if (!finite(m[i]))
            return fail(QStringLiteral("transform value %1 is not a number").arg(m[i]));
    }
    const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
    const DWORD mode = modify ? f.u32(32) : MWT_SET;
    QTransform world = m_state.world;
    switch (mode) {
    case MWT_IDENTITY: world = QTransform(); break;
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
    pen.pen.style = kind <= UINT(PS_INSIDEFRAME) ? kind : UINT(PS_SOLID);
    pen.pen.width = std::min(std::abs(f.i32(16)), LONG(INT32_MAX / 2));
    pen.pen.color = f.u32(24) & 0xFFFFFF;
    m_objects[slot] = pen;
    return true;
}

bool Player::createExtPen(const Fields &f)
{
    DWORD slot;
    if (!need(f, 52) || !objectSlot(f.u32(8), &slot))
        return false;
    const DWORD count = f.u32(48);
    if (!f.has(52, 4 * std::uint64_t(count)))
        return fail(QStringLiteral("%1 dash entries run past the record").arg(count));
    MetaPen pen;
    pen.pen.extended = true;
    UINT style = f.u32(28);
    UINT kind = style & PS_STYLE_MASK;
    if (kind > UINT(PS_ALTERNATE) || (kind == UINT(PS_USERSTYLE) && (count == 0 || count > 16)))
        kind = PS_SOLID;
    const UINT brushStyle = f.u32(36);
    if (brushStyle == BS_NULL)
        kind = PS_NULL;  // a pen of the hollow brush draws nothing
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
    if (lb.lbStyle == BS_HATCHED && (lb.lbHatch < HS_HORIZONTAL || lb.lbHatch > HS_DIAGCROSS))
        lb.lbStyle = BS_SOLID;
    // Pattern styles need a bitmap this record cannot carry: they fill nothing.
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED)
        lb.lbStyle = BS_NULL;
    auto brush = std::make_shared<CBrush>();
    brush->CreateBrushIndirect(&lb);
    m_objects[slot] = MetaBrush{m_nextBrushId++, -1, std::move(brush)};
    return true;
}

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
        std::vector<std::uint32_t> info(alignedWords(cbBmi));
        std::memcpy(info.data(), f.at(offBmi), cbBmi);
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
    m_objects[slot] = OtherObject{};
    return true;
}

bool Player::selectObject(const Fields &f)
{
    if (!need(f, 12))
        return false;
    const DWORD index = f.u32(8);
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

void Player::usePen()
{
    PenDescription want = m_state.pen.pen;
    if (m_state.pen.stock < 0) {
        const bool cosmetic = want.extended && (want.style & PS_TYPE_MASK) == PS_COSMETIC;
        if (!cosmetic) {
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
    if (!made) {
        m_dc.SelectStockObject(BLACK_PEN);
        return;
    }
    m_dc.SelectObject(pen.get());
    // The context keeps the description; the old object may go.
    m_penObject = std::move(pen);
}

void Player::useNullPen()
{
    const auto *nullPen = static_cast<CPen *>(stockObjectFor(NULL_PEN));
    if (m_appliedPen && *m_appliedPen == nullPen->description())
        return;
    m_dc.SelectStockObject(NULL_PEN);
    m_appliedPen = nullPen->description();
}

CBrush *Player::brushFor(const MetaBrush &brush) const
{
    if (brush.stock >= 0)
        return static_cast<CBrush *>(stockObjectFor(brush.stock));
    return brush.object.get();
}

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
    if (want.lfWidth == 0 && want.lfHeight != 0 && sx > 0 && sy > 0
        && std::abs(sx / sy - 1.0) > 0.01) {
        // A picture stretched more one way than the other stretches its
        // letters too: the font's own average width, scaled by the ratio.
        TEXTMETRICW tm;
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
    m_fontObject = std::move(font);
}

// ---- lines and shapes -----------------------------------------------------------------------

bool Player::readPoints(const Fields &f, std::uint64_t countAt, bool small, QPolygonF *points,
                        std::vector<POINT> *logical)
{
    if (!need(f, countAt + 4))
        return false;
    const DWORD count = f.u32(countAt);
    const std::uint64_t step = small ? 4 : 8;
    const std::uint64_t at = countAt + 4;
    if (!f.has(at, step * count))
        return fail(QStringLiteral("%1 points run past the record").arg(count));
    points->reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const std::uint64_t p = at + step * i;
        const POINT q = small ? POINT{f.i16(p), f.i16(p + 2)} : POINT{f.i32(p), f.i32(p + 4)};
        points->append(dev(q));
        if (logical)
            logical->push_back(q);
    }
    return true;
}

void Player::addFigure(Figure figure)
{
    m_pathPoints += figure.points.size();
    m_path.push_back(std::move(figure));
}

void Player::moveTo(POINT p)
{
    m_state.position = p;
    if (m_pathOpen)
        m_newFigure = true;
}

void Player::lineTo(POINT p)
{
    const QPointF to = dev(p);
    if (m_pathOpen) {
        appendFromPosition(QPolygonF{to}, p);
        return;
    }
    usePen();
    const POINT from = toPoint(dev(m_state.position));
    const POINT end = toPoint(to);
    m_dc.MoveTo(from.x, from.y);
    m_dc.LineTo(end.x, end.y);
    m_state.position = p;
}

// Lines that run on from the current position: in a path they extend the
// figure being drawn, otherwise they are stroked at once.
void Player::appendFromPosition(const QPolygonF &devicePoints, POINT last)
{
    const QPointF from = dev(m_state.position);
    m_state.position = last;
    if (devicePoints.isEmpty())
        return;
    if (m_pathOpen) {
        if (m_newFigure || m_path.empty() || m_path.back().closed) {
            addFigure(Figure{QPolygonF{from}, false});
            m_newFigure = false;
        }
        m_path.back().points += devicePoints;
        m_pathPoints += devicePoints.size();
        return;
    }
    QPolygonF line{from};
    line += devicePoints;
    strokeFigures({Figure{line, false}});
}

void Player::strokeFigures(const std::vector<Figure> &figures)
{
    usePen();
    for (const Figure &figure : figures) {
        std::vector<POINT> points;
        points.reserve(std::size_t(figure.points.size()) + 1);
        for (const QPointF &p : figure.points)
            points.push_back(toPoint(p));
        if (figure.closed && !points.empty())
            points.push_back(points.front());
        if (points.size() >= 2)
            m_dc.Polyline(points.data(), int(points.size()));
    }
}

void Player::fillFigures(const std::vector<Figure> &figures, bool outline)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const Figure &figure : figures) {
        if (figure.points.size() < 2)
            continue;
        for (const QPointF &p : figure.points)
            points.push_back(toPoint(p));
        counts.push_back(int(figure.points.size()));
    }
    if (counts.empty())
        return;
    if (outline)
        usePen();
    else
        useNullPen();
    useBrush();
    if (counts.size() == 1)
        m_dc.Polygon(points.data(), counts.front());
    else
        m_dc.PolyPolygon(points.data(), counts.data(), int(counts.size()));
}

// Segments for a curve about `length` device pixels long, within the limits.
int Player::segments(double length) const
{
    if (!finite(length))
        length = kMaxCurveSegments * kCurveStep;
    int n = int(std::clamp(std::ceil(length / kCurveStep), 1.0, double(kMaxCurveSegments)));
    if (m_flattened + n > kMaxFlattenedPoints)
        n = 1;
    m_flattened += n;
    return n;
}

QPolygonF Player::bezierPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3) const
{
    const int n = segments(QLineF(p0, p1).length() + QLineF(p1, p2).length()
                           + QLineF(p2, p3).length());
    QPolygonF out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1.0 - t;
        out << p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    return out;
}

// Device points of the ellipse in box (logical units), from parameter angle
// `from` over `sweep` radians.
QPolygonF Player::ellipseArc(const RECT &box, double from, double sweep) const
{
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    const double radius = std::max(QLineF(dev(cx, cy), dev(cx + rx, cy)).length(),
                                   QLineF(dev(cx, cy), dev(cx, cy + ry)).length());
    const int n = std::max(segments(std::abs(sweep) * radius), 4);
    QPolygonF out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = from + sweep * i / n;
        out << dev(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return out;
}

// The point of the ellipse in box at a parameter angle, logical units.
POINT Player::ellipsePoint(const RECT &box, double angle)
{
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    return POINT{clampToLong(cx + rx * std::cos(angle), 2147483647.0),
                 clampToLong(cy + ry * std::sin(angle), 2147483647.0)};
}

// The arc of the ellipse in box between the rays through start and end, in
// the arc direction as seen on the device. False for an ellipse without area.
bool Player::arcAngles(const RECT &box, POINT start, POINT end, double *from,
                       double *sweep) const
{
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    if (rx == 0 || ry == 0)
        return false;
    const double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    const double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    // Rising parameter turns clockwise on a y-down device unless the mapping
    // (or a box given backwards) mirrors it.
    const bool mirrored = (determinant() < 0) != ((rx < 0) != (ry < 0));
    double direction = mirrored ? 1.0 : -1.0;
    if (m_state.arcDirection == AD_CLOCKWISE)
        direction = -direction;
    double d = direction * (a1 - a0);
    d = std::fmod(d, 2 * M_PI);
    if (d <= 0)
        d += 2 * M_PI;
    *from = a0;
    *sweep = direction * d;
    return true;
}

bool Player::shapeRecord(DWORD type, const Fields &f)
{
    const std::uint64_t size = type == EMR_RECTANGLE || type == EMR_ELLIPSE ? 24
        : type == EMR_ROUNDRECT ? 32 : 40;
    if (!need(f, size))
        return false;
    const RECT box = f.rect(8);
    // Only the arcs carry their end points.
    const bool arc = size == 40;
    const POINT start = arc ? POINT{f.i32(24), f.i32(28)} : POINT{};
    const POINT end = arc ? POINT{f.i32(32), f.i32(36)} : POINT{};

    if (type == EMR_ARCTO) {
        double from, sweep;
        if (!arcAngles(box, start, end, &from, &sweep))
            return true;
        appendFromPosition(ellipseArc(box, from, sweep), ellipsePoint(box, from + sweep));
        return true;
    }

    const bool upright = axisAligned();
    if (!m_pathOpen && upright) {
        const QRect r = deviceRect(box);
        const int l = r.left(), t = r.top(), rt = l + r.width(), b = t + r.height();
        usePen();
        if (type != EMR_ARC)
            useBrush();
        switch (type) {
        case EMR_RECTANGLE: m_dc.Rectangle(l, t, rt, b); break;
        case EMR_ELLIPSE: m_dc.Ellipse(l, t, rt, b); break;
        case EMR_ROUNDRECT: {
            const LONG w = clampToLong(f.i32(24) * std::abs(m_toDevice.m11()), kMaxDevice);
            const LONG h = clampToLong(f.i32(28) * std::abs(m_toDevice.m22()), kMaxDevice);
            m_dc.RoundRect(l, t, rt, b, w, h);
            break;
        }
        default: {
            POINT s = toPoint(dev(start)), e = toPoint(dev(end));
            if (m_state.arcDirection == AD_CLOCKWISE)
                std::swap(s, e);
            if (type == EMR_ARC)
                m_dc.Arc(l, t, rt, b, s.x, s.y, e.x, e.y);
            else if (type == EMR_CHORD)
                m_dc.Chord(l, t, rt, b, s.x, s.y, e.x, e.y);
            else
                m_dc.Pie(l, t, rt, b, s.x, s.y, e.x, e.y);
            break;
        }
        }
        return true;
    }

    // Turned shapes and shapes in a path become outlines of device points.
    Figure figure;
    figure.closed = type != EMR_ARC;
    switch (type) {
    case EMR_RECTANGLE:
        figure.points << dev(box.left, box.top) << dev(box.left, box.bottom)
                      << dev(box.right, box.bottom) << dev(box.right, box.top);
        break;
    case EMR_ELLIPSE:
        figure.points = ellipseArc(box, 0, 2 * M_PI);
        break;
    case EMR_ROUNDRECT: {
        const double w =
            std::min(std::abs(double(f.i32(24))), std::abs(double(box.right) - box.left));
        const double h =
            std::min(std::abs(double(f.i32(28))), std::abs(double(box.bottom) - box.top));
        const LONG l = std::min(box.left, box.right), r = std::max(box.left, box.right);
        const LONG t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
        auto corner = [&](double x, double y, double a) {
            const RECT c{LONG(x), LONG(y), LONG(x + w), LONG(y + h)};
            figure.points += ellipseArc(c, a, M_PI / 2);
        };
        corner(r - w, t, -M_PI / 2);
        corner(r - w, b - h, 0);
        corner(l, b - h, M_PI / 2);
        corner(l, t, M_PI);
        break;
    }
    default: {
        double from, sweep;
        if (!arcAngles(box, start, end, &from, &sweep))
            return true;
        figure.points = ellipseArc(box, from, sweep);
        if (type == EMR_PIE)
            figure.points << dev((double(box.left) + box.right) / 2,
                                 (double(box.top) + box.bottom) / 2);
        break;
    }
    }
    if (m_pathOpen) {
        addFigure(std::move(figure));
        m_newFigure = true;
        return true;
    }
    if (figure.closed)
        fillFigures({figure}, true);
    else
        strokeFigures({figure});
    return true;
}

bool Player::angleArc(const Fields &f)
{
    if (!need(f, 28))
        return false;
    const POINT centre{f.i32(8), f.i32(12)};
    const double radius = f.u32(16);
    const double start = f.f32(20), sweep = f.f32(24);
    if (!finite(start) || !finite(sweep))
        return fail(QStringLiteral("an angle that is not a number"));
    // Angles count counter-clockwise as seen on the device, in degrees.
    const double from = -start * M_PI / 180.0;
    const double turn = -std::clamp(sweep, -3600.0, 3600.0) * M_PI / 180.0;
    const RECT box{LONG(std::clamp(centre.x - radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.y - radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.x + radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.y + radius, -2147483647.0, 2147483647.0))};
    appendFromPosition(ellipseArc(box, from, turn), ellipsePoint(box, from + turn));
    return true;
}

bool Player::polyRecord(DWORD type, const Fields &f, bool small)
{
    QPolygonF points;
    std::vector<POINT> logical;
    if (!readPoints(f, 24, small, &points, &logical))
        return false;
    switch (type) {
    case EMR_POLYLINE:
    case EMR_POLYGON: {
        if (points.size() < 2)
            return true;
        Figure figure{points, type == EMR_POLYGON};
        if (m_pathOpen) {
            addFigure(std::move(figure));
            m_newFigure = true;
        } else if (figure.closed) {
            fillFigures({figure}, true);
        } else {
            strokeFigures({figure});
        }
        return true;
    }
    case EMR_POLYLINETO:
        if (!points.isEmpty())
            appendFromPosition(points, logical.back());
        return true;
    case EMR_POLYBEZIER: {
        if (points.size() < 4)
            return true;
        QPolygonF curve{points[0]};
        for (qsizetype i = 1; i + 2 < points.size(); i += 3)
            curve += bezierPoints(curve.back(), points[i], points[i + 1], points[i + 2]);
        Figure figure{curve, false};
        if (m_pathOpen) {
            addFigure(std::move(figure));
            m_newFigure = true;
        } else {
            strokeFigures({figure});
        }
        return true;
    }
    case EMR_POLYBEZIERTO: {
        QPolygonF curve;
        QPointF at = dev(m_state.position);
        POINT last = m_state.position;
        for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
            curve += bezierPoints(at, points[i], points[i + 1], points[i + 2]);
            at = points[i + 2];
            last = logical[std::size_t(i + 2)];
        }
        appendFromPosition(curve, last);
        return true;
    }
    }
    return true;
}

bool Player::polyPolyRecord(const Fields &f, bool small, bool filled)
{
    if (!need(f, 32))
        return false;
    const DWORD polygons = f.u32(24);
    const DWORD total = f.u32(28);
    const std::uint64_t countsAt = 32;
    const std::uint64_t pointsAt = countsAt + 4 * std::uint64_t(polygons);
    const std::uint64_t step = small ? 4 : 8;
    if (!f.has(countsAt, 4 * std::uint64_t(polygons)) || !f.has(pointsAt, step * total))
        return fail(QStringLiteral("%1 polygons of %2 points run past the record")
                        .arg(polygons).arg(total));
    std::uint64_t sum = 0;
    for (DWORD i = 0; i < polygons; ++i)
        sum += f.u32(countsAt + 4 * i);
    if (sum != total)
        return fail(QStringLiteral("polygon sizes add up to %1, not %2").arg(sum).arg(total));
    std::vector<Figure> figures;
    std::uint64_t at = pointsAt;
    for (DWORD i = 0; i < polygons; ++i) {
        const DWORD count = f.u32(countsAt + 4 * i);
        Figure figure;
        figure.closed = filled;
        figure.points.reserve(count);
        for (DWORD k = 0; k < count; ++k, at += step)
            figure.points << (small ? dev(f.i16(at), f.i16(at + 2))
                                    : dev(f.i32(at), f.i32(at + 4)));
        if (count >= 2)
            figures.push_back(std::move(figure));
    }
    if (m_pathOpen) {
        for (Figure &figure : figures)
            addFigure(std::move(figure));
        m_newFigure = true;
    } else if (filled) {
        fillFigures(figures, true);
    } else {
        strokeFigures(figures);
    }
    return true;
}

bool Player::polyDraw(const Fields &f, bool small)
{
    QPolygonF points;
    std::vector<POINT> logical;
    if (!readPoints(f, 24, small, &points, &logical))
        return false;
    const std::uint64_t typesAt = 28 + (small ? 4 : 8) * std::uint64_t(points.size());
    if (!f.has(typesAt, std::uint64_t(points.size())))
        return fail(QStringLiteral("the point types run past the record"));
    // Without a path the figures are gathered here and stroked at the end.
    const bool ownPath = !m_pathOpen;
    std::vector<Figure> saved;
    const bool savedNew = m_newFigure;
    const qsizetype savedPoints = m_pathPoints;
    if (ownPath) {
        saved.swap(m_path);
        m_pathOpen = true;
        m_newFigure = true;
        m_pathPoints = 0;
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
        const BYTE kind = f.u8(typesAt + std::uint64_t(i));
        switch (kind & ~PT_CLOSEFIGURE) {
        case PT_MOVETO: moveTo(logical[std::size_t(i)]); break;
        case PT_LINETO: appendFromPosition(QPolygonF{points[i]}, logical[std::size_t(i)]); break;
        case PT_BEZIERTO:
            if (i + 2 < points.size()) {
                appendFromPosition(bezierPoints(dev(m_state.position), points[i], points[i + 1],
                                                points[i + 2]),
                                   logical[std::size_t(i + 2)]);
                i += 2;
            }
            break;
        default: break;
        }
        if ((kind & PT_CLOSEFIGURE) && !m_path.empty() && !m_newFigure) {
            m_path.back().closed = true;
            m_newFigure = true;
        }
        if (m_pathPoints > kMaxEmfPathPoints)
            break;
    }
    if (ownPath) {
        std::vector<Figure> drawn;
        drawn.swap(m_path);
        m_path.swap(saved);
        m_pathOpen = false;
        m_newFigure = savedNew;
        m_pathPoints = savedPoints;
        strokeFigures(drawn);
    }
    return true;
}

bool Player::pathRecord(DWORD type, const Fields &f)
{
    switch (type) {
    case EMR_BEGINPATH:
        m_path.clear();
        m_pathPoints = 0;
        m_pathOpen = true;
        m_pathEnded = false;
        m_newFigure = true;
        return true;
    case EMR_ENDPATH:
        if (m_pathOpen) {
            m_pathOpen = false;
            m_pathEnded = true;
        }
        return true;
    case EMR_ABORTPATH:
        m_path.clear();
        m_pathPoints = 0;
        m_pathOpen = false;
        m_pathEnded = false;
        return true;
    case EMR_CLOSEFIGURE:
        if (m_pathOpen && !m_path.empty() && !m_newFigure) {
            m_path.back().closed = true;
            m_newFigure = true;
        }
        return true;
    case EMR_FLATTENPATH:
        return true;  // the path holds flattened curves already
    default: break;
    }
    // Filling, stroking and clipping use a finished path and use it up.
    if (type == EMR_SELECTCLIPPATH ? !need(f, 12) : !need(f, 24))
        return false;
    if (!m_pathEnded)
        return true;
    std::vector<Figure> figures;
    figures.swap(m_path);
    m_pathPoints = 0;
    m_pathEnded = false;
    switch (type) {
    case EMR_FILLPATH: fillFigures(figures, false); break;
    case EMR_STROKEANDFILLPATH: fillFigures(figures, true); break;
    case EMR_STROKEPATH: strokeFigures(figures); break;
    case EMR_SELECTCLIPPATH: {
        QPolygonF all;
        for (const Figure &figure : figures) {
            all += figure.points;
            if (!figure.points.isEmpty())
                all << figure.points.front();
        }
        // Each figure returns to its start, so joining them keeps both fill rules.
        const Qt::FillRule rule = m_dc.GetPolyFillMode() == WINDING ? Qt::WindingFill
                                                                    : Qt::OddEvenFill;
        combineClip(QRegion(regionPolygon(all), rule), int(f.u32(8)));
        break;
    }
    default: break;
    }
    return true;
}

// ---- regions ---------------------------------------------------------------------------------

bool Player::readRegion(const Fields &f, std::uint64_t at, std::uint64_t bytes,
                        const QTransform &t, QRegion *region)
{
    if (!f.has(at, bytes) || bytes < 32)
        return fail(QStringLiteral("region data of %1 bytes does not fit the record").arg(bytes));
    const DWORD headerSize = f.u32(at);
    const DWORD count = f.u32(at + 8);
    if (headerSize < 32 || headerSize > bytes
        || 16 * std::uint64_t(count) > bytes - headerSize)
        return fail(QStringLiteral("a region of %1 rectangles does not fit its data").arg(count));
    std::vector<QRegion> parts;
    parts.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const RECT r = f.rect(at + headerSize + 16 * std::uint64_t(i));
        if (r.right > r.left && r.bottom > r.top)
            parts.push_back(deviceRegion(r, t));
    }
    *region = unite(std::move(parts));
    return true;
}

bool Player::regionRecord(DWORD type, const Fields &f)
{
    const std::uint64_t dataAt = type == EMR_FILLRGN ? 32 : 28;
    if (!need(f, dataAt))
        return false;
    const DWORD bytes = f.u32(24);
    QRegion region;
    if (!readRegion(f, dataAt, bytes, m_toDevice, &region))
        return false;
    CRgn rgn;
    rgn.setRegion(region);
    switch (type) {
    case EMR_FILLRGN: {
        const DWORD index = f.u32(28);
        CBrush *brush = nullptr;
        if (index & 0x80000000u) {
            CGdiObject *object = stockObjectFor(int(index & 0x7FFFFFFF));
            if (object && object->kind() == CGdiObject::Kind::Brush)
                brush = static_cast<CBrush *>(object);
        } else {
            DWORD slot;
            if (!objectSlot(index, &slot))
                return false;
            const auto found = m_objects.find(slot);
            if (found != m_objects.end())
                if (const auto *b = std::get_if<MetaBrush>(&found->second))
                    brush = brushFor(*b);
        }
        if (brush)
            m_dc.FillRgn(&rgn, brush);
        break;
    }
    case EMR_PAINTRGN:
        useBrush();
        m_dc.PaintRgn(&rgn);
        break;
    case EMR_INVERTRGN: m_dc.InvertRgn(&rgn); break;
    }
    return true;
}

bool Player::selectClipRegion(const Fields &f)
{
    if (!need(f, 16))
        return false;
    const DWORD bytes = f.u32(8);
    const int mode = int(f.u32(12));
    if (bytes == 0) {
        // No region: back to the clip the picture started with.
        if (mode == RGN_COPY) {
            m_state.clip.reset();
            applyClip();
        }
        return true;
    }
    // Clip regions are kept in reference-device pixels.
    QRegion region;
    if (!readRegion(f, 16, bytes, m_playback, &region))
        return false;
    combineClip(region, mode);
    return true;
}

// ---- bitmaps and gradients -------------------------------------------------------------------

bool Player::blitRecord(DWORD type, const Fields &f)
{
    struct Layout {
        std::uint64_t size;
        std::uint64_t bmi;    // offBmiSrc; cbBmiSrc, offBitsSrc, cbBitsSrc follow
        std::uint64_t usage;  // iUsageSrc
    };
    Layout layout{};
    switch (type) {
    case EMR_BITBLT: layout = {100, 84, 80}; break;
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: layout = {108, 84, 80}; break;
    case EMR_STRETCHDIBITS: layout = {80, 48, 64}; break;
    case EMR_SETDIBITSTODEVICE: layout = {76, 48, 64}; break;
    default: return true;
    }
    if (!need(f, layout.size))
        return false;
    const LONG xDest = f.i32(24), yDest = f.i32(28);
    LONG xSrc, ySrc, cxSrc, cySrc;
    double cxDest, cyDest;
    if (type == EMR_STRETCHDIBITS || type == EMR_SETDIBITSTODEVICE) {
        xSrc = f.i32(32);
        ySrc = f.i32(36);
        cxSrc = f.i32(40);
        cySrc = f.i32(44);
        cxDest = type == EMR_STRETCHDIBITS ? f.i32(72) : cxSrc;
        cyDest = type == EMR_STRETCHDIBITS ? f.i32(76) : cySrc;
    } else {
        cxDest = f.i32(32);
        cyDest = f.i32(36);
        xSrc = f.i32(44);
        ySrc = f.i32(48);
        cxSrc = type == EMR_BITBLT ? LONG(cxDest) : f.i32(100);
        cySrc = type == EMR_BITBLT ? LONG(cyDest) : f.i32(104);
    }
    const DWORD offBmi = f.u32(layout.bmi), cbBmi = f.u32(layout.bmi + 4);
    const DWORD offBits = f.u32(layout.bmi + 8), cbBits = f.u32(layout.bmi + 12);
    const DWORD usage = f.u32(layout.usage);

    // Destination corners in device pixels. Bits set to the device keep their
    // size in reference-device pixels.
    QPointF a = dev(xDest, yDest), b;
    if (type == EMR_SETDIBITSTODEVICE) {
        b = a + (m_playback.map(QPointF(cxDest, cyDest)) - m_playback.map(QPointF()));
    } else {
        b = dev(xDest + cxDest, yDest + cyDest);
        if (!axisAligned()) {
            // A turned bitmap is drawn upright over the area it would cover.
            const QRectF box = m_toDevice.map(QPolygonF(QRectF(QPointF(xDest, yDest),
                QPointF(xDest + cxDest, yDest + cyDest)))).boundingRect();
            a = box.topLeft();
            b = box.bottomRight();
        }
    }
    const POINT p = toPoint(a), q = toPoint(b);
    const int x = p.x, y = p.y, w = q.x - p.x, h = q.y - p.y;

    if (cbBmi == 0) {
        // No bitmap: a pattern operation with the current brush.
        if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
            useBrush();
            m_dc.PatBlt(x, y, w, h, f.u32(40));
        }
        return true;
    }
    if (!f.has(offBmi, cbBmi) || !f.has(offBits, cbBits))
        return fail(QStringLiteral("the bitmap lies outside the record"));
    DibLayout dib;
    if (!readDibLayout(f.at(offBmi), cbBmi, &dib))
        return true;  // a bitmap the reader refuses is not drawn
    std::vector<std::uint32_t> info(alignedWords(cbBmi));
    std::memcpy(info.data(), f.at(offBmi), cbBmi);
    auto *bmi = reinterpret_cast<BITMAPINFO *>(info.data());

    if (type == EMR_STRETCHDIBITS || type == EMR_SETDIBITSTODEVICE) {
        LONG srcY = ySrc;
        if (type == EMR_SETDIBITSTODEVICE) {
            // The bits hold cScans rows from row iStartScan (counted from the
            // bottom, like the source y); the header is cut down to match.
            const DWORD startScan = f.u32(68), scans = f.u32(72);
            if (dib.headerSize >= 40 && scans > 0 && scans < DWORD(dib.height)) {
                bmi->bmiHeader.biHeight = dib.topDown ? -LONG(scans) : LONG(scans);
                srcY = LONG(std::clamp<long long>((long long)ySrc - startScan, INT32_MIN,
                                                  INT32_MAX));
            }
        }
        m_dc.StretchDIBits(x, y, w, h, xSrc, srcY, cxSrc, cySrc, f.at(offBits), bmi, usage,
                           type == EMR_STRETCHDIBITS ? f.u32(68) : SRCCOPY, cbBits);
        return true;
    }

    // The other blits read their source from the top row down and may scale
    // it by the source transform.
    const double m11 = f.f32(52), m22 = f.f32(64), dx = f.f32(68), dy = f.f32(72);
    double sx = xSrc, sy = ySrc, sw = cxSrc, sh = cySrc;
    if (finite(m11) && finite(m22) && finite(dx) && finite(dy) && m11 != 0 && m22 != 0
        && f.f32(56) == 0 && f.f32(60) == 0) {
        sx = xSrc * m11 + dx;
        sy = ySrc * m22 + dy;
        sw = cxSrc * m11;
        sh = cySrc * m22;
    }
    const LONG srcX = clampToLong(sx, kMaxDevice), srcTop = clampToLong(sy, kMaxDevice);
    const LONG srcW = clampToLong(sw, kMaxDevice), srcH = clampToLong(sh, kMaxDevice);

    if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
        const LONG srcY = dib.topDown ? srcTop : LONG(dib.height) - srcTop - srcH;
        m_dc.StretchDIBits(x, y, w, h, srcX, srcY, srcW, srcH, f.at(offBits), bmi, usage,
                           f.u32(40), cbBits);
        return true;
    }

    if (usage != DIB_RGB_COLORS)
        return true;
    QImage image = dibToImage(bmi, f.at(offBits), cbBits);
    if (image.isNull())
        return true;
    BLENDFUNCTION blend;
    const DWORD word = f.u32(40);
    if (type == EMR_ALPHABLEND) {
        blend.BlendOp = BYTE(word & 0xFF);
        blend.BlendFlags = BYTE((word >> 8) & 0xFF);
        blend.SourceConstantAlpha = BYTE((word >> 16) & 0xFF);
        blend.AlphaFormat = BYTE((word >> 24) & 0xFF);
        if (blend.AlphaFormat == AC_SRC_ALPHA && dib.bitCount == 32
            && dib.compression == BI_RGB) {
            // The fourth byte of each pixel is its (premultiplied) alpha.
            QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
            const char *rows = f.at(offBits);
            for (int row = 0; row < dib.height; ++row) {
                const int from = dib.topDown ? row : dib.height - 1 - row;
                const auto *src = reinterpret_cast<const uchar *>(rows + from * dib.stride);
                auto *out = reinterpret_cast<QRgb *>(alpha.scanLine(row));
                for (int col = 0; col < dib.width; ++col) {
                    const uchar *px = src + 4 * col;
                    const int al = px[3];
                    out[col] = qRgba(std::min<int>(px[2], al), std::min<int>(px[1], al),
                                     std::min<int>(px[0], al), al);
                }
            }
            image = alpha;
        }
    }
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image))
        return true;
    PainterDC source;
    source.SelectObject(&bitmap);
    if (type == EMR_ALPHABLEND)
        m_dc.AlphaBlend(x, y, w, h, &source, srcX, srcTop, srcW, srcH, blend);
    else
        m_dc.TransparentBlt(x, y, w, h, &source, srcX, srcTop, srcW, srcH, word & 0xFFFFFF);
    return true;
}

bool Player::gradientFill(const Fields &f)
{
    if (!need(f, 36))
        return false;
    const DWORD vertices = f.u32(24), meshes = f.u32(28), mode = f.u32(32);
    const std::uint64_t meshSize = mode == GRADIENT_FILL_TRIANGLE ? 12 : 8;
    if (!f.has(36, 16 * std::uint64_t(vertices))
        || !f.has(36 + 16 * std::uint64_t(vertices), meshSize * meshes))
        return fail(QStringLiteral("%1 vertices and %2 meshes run past the record")
                        .arg(vertices).arg(meshes));
    if (vertices == 0 || meshes == 0 || mode == GRADIENT_FILL_TRIANGLE)
        return true;
    std::vector<TRIVERTEX> v(vertices);
    for (DWORD i = 0; i < vertices; ++i) {
        const std::uint64_t at = 36 + 16 * std::uint64_t(i);
        const POINT p = toPoint(dev(f.i32(at), f.i32(at + 4)));
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].Red = f.u16(at + 8);
        v[i].Green = f.u16(at + 10);
        v[i].Blue = f.u16(at + 12);
        v[i].Alpha = f.u16(at + 14);
    }
    std::vector<GRADIENT_RECT> rects(meshes);
    const std::uint64_t meshAt = 36 + 16 * std::uint64_t(vertices);
    for (DWORD i = 0; i < meshes; ++i) {
        rects[i].UpperLeft = f.u32(meshAt + 8 * std::uint64_t(i));
        rects[i].LowerRight = f.u32(meshAt + 8 * std::uint64_t(i) + 4);
    }
    m_dc.GradientFill(v.data(), vertices, rects.data(), meshes, mode);
    return true;
}

// ---- text -------------------------------------------------------------------------------------

bool Player::textOut(const Fields &f)
{
    if (!need(f, 76))
        return false;
    POINT reference{f.i32(36), f.i32(40)};
    const DWORD chars = f.u32(44), offString = f.u32(48), options = f.u32(52), offDx = f.u32(72);
    const RECT box = f.rect(56);
    if (!f.has(offString, 2 * std::uint64_t(chars)))
        return fail(QStringLiteral("%1 characters run past the record").arg(chars));
    const std::uint64_t dxStep = (options & ETO_PDY) ? 8 : 4;
    const bool hasDx = offDx != 0 && chars > 0;
    if (hasDx && !f.has(offDx, dxStep * chars))
        return fail(QStringLiteral("the spacing of %1 characters runs past the record")
                        .arg(chars));
    if (m_pathOpen)
        return true;  // letters are not added to paths here

    QString text(qsizetype(chars), Qt::Uninitialized);
    std::memcpy(text.data(), f.at(offString), 2 * std::size_t(chars));
    if (options & ETO_GLYPH_INDEX)
        text.clear();  // glyph numbers of a font we do not have
    const UINT kept = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (text.isEmpty() && !(kept & ETO_OPAQUE))
        return true;

    const bool updateCp = m_state.textAlign & TA_UPDATECP;
    if (updateCp)
        reference = m_state.position;
    std::vector<int> advances;
    double total = 0;
    if (hasDx && !text.isEmpty()) {
        // Positions are rounded, not the single advances, so that rounding
        // does not add up along a line.
        const double along = m_state.font.font.lfEscapement == 0
            ? std::hypot(m_toDevice.m11(), m_toDevice.m12())
            : std::sqrt(std::abs(determinant()));
        advances.resize(std::size_t(chars));
        long long previous = 0;
        for (DWORD i = 0; i < chars; ++i) {
            total += f.i32(offDx + dxStep * i);
            const long long now = std::llround(std::clamp(total * along, -kMaxDevice, kMaxDevice));
            advances[i] = int(now - previous);
            previous = now;
        }
    }
    useFont();
    const POINT at = toPoint(dev(reference));
    RECT rect;
    if (kept) {
        const QRect r = deviceRegion(box, m_toDevice).boundingRect();
        rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    m_dc.ExtTextOut(at.x, at.y, kept, kept ? &rect : nullptr, text,
                    advances.empty() ? nullptr : advances.data());
    if (updateCp && hasDx)
        m_state.position.x = clampToLong(reference.x + total, 2147483647.0);
    return true;
}

} // namespace

BOOL PlayEnhMetaFile(CDC &dc, const EnhMetaFile &emf, const RECT &rect, QString *problem)
{
    if (problem)
        problem->clear();
    Player player(dc, emf);
    return player.play(rect, problem);
}

} // namespace platform
