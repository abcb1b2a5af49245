#pragma once
// The metafile player's own parts, shared by its two source files
// (emfplayer.cpp: setup, state, mapping and objects; emfdraw.cpp: what the
// drawing records become). Not for use outside the player.

#include "platform/dc/emfplayer.h"

#include <QImage>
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
#include <vector>

namespace platform::emfplay {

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

inline LONG clampToLong(double v, double limit)
{
    if (std::isnan(v))
        return 0;
    return LONG(std::lround(std::clamp(v, -limit, limit)));
}

inline POINT toPoint(QPointF p)
{
    return POINT{clampToLong(p.x(), kMaxDevice), clampToLong(p.y(), kMaxDevice)};
}

inline bool finite(double v)
{
    return std::isfinite(v);
}

// Units per millimetre of the fixed mapping modes.
inline double unitsPerMillimetre(int mapMode)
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
inline std::size_t alignedWords(DWORD bytes)
{
    return (std::max<std::size_t>(bytes, sizeof(BITMAPINFO)) + 3) / 4;
}

inline bool sameBrush(const BrushDescription &a, const BrushDescription &b)
{
    return a.style == b.style && a.color == b.color && a.hatch == b.hatch
        && a.pattern.cacheKey() == b.pattern.cacheKey();
}

inline bool sameFont(const LOGFONT &a, const LOGFONT &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The polygon cut to a box, edge by edge, as whole device pixels. The cut
// keeps every pixel inside the box under both fill rules; only what lies
// beyond it is lost.
inline QPolygon cutPolygon(const QPolygonF &polygon, const QRectF &box)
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
inline QRegion unite(std::vector<QRegion> parts)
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

} // namespace platform::emfplay
