/*
 * Carries out GDI-style drawing calls with a QPainter whose target is a selected bitmap, a paint
 * device or a caller's painter. An operation maps its logical coordinates to device pixels, gets
 * the painter from beginPainting and works inside a PaintScope that sets a known state and puts
 * the old one back. The context's own painter starts on first use and stays active between calls
 * until flush ends it, which must happen before its target changes or goes away. Lines and shapes
 * become paths for drawPaths or drawFromSprite, blits meet in blitImage, and text goes through
 * currentFont and drawTextAt. Realised fonts and small shape pictures are kept in lists shared by
 * the contexts of a thread.
 */
#include "platform/dc/painterdc.h"

#include "platform/dc/dib.h"
#include "platform/dc/drawtextlayout.h"
#include "platform/dc/fontcell.h"
#include "platform/dc/gdiobjects.h"
#include "platform/fontsubst.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QHash>
#include <QLinearGradient>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

// 8 x 8 hatch of GDI's hatch styles; lines in the brush colour, the rest in
// the background colour or transparent.
QImage hatchImage(int hatch, QColor line, std::optional<QColor> background)
{
    // The picture is used as a brush texture and repeats every 8 pixels, so the pattern must join
    // up at its edges: the falling diagonal leaves at (7,7) and goes on at (0,0) of the next tile.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    // Without a background the gaps are fully transparent and what lies below shows between the
    // lines.
    image.fill(background ? background->rgba() : qRgba(0, 0, 0, 0));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 0; break;
            case HS_VERTICAL: on = x == 0; break;
            case HS_FDIAGONAL: on = x == y; break;
            // Rising to the right, since y counts downwards: the pixels run from (0,7) at the
            // bottom left to (7,0) at the top right.
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 0 || y == 0; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            default: break;
            }
            if (on)
                image.setPixel(x, y, line.rgba());
        }
    }
    return image;
}

// Maps a pen mix mode to Qt's matching raster operation. R2_COPYPEN and unlisted codes fall to
// plain painting; applyRop2 deals with R2_NOP, R2_BLACK and R2_WHITE before it asks here.
QPainter::CompositionMode rop2Mode(int rop2)
{
    switch (rop2) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Qt's enumeration lists the bitwise raster operations after all the blending modes, with this one
// first, so a single comparison tells the two groups apart.
bool isRasterMode(QPainter::CompositionMode mode)
{
    return mode >= QPainter::RasterOp_SourceOrDestination;
}

// Maps a ternary raster code to a mode that combines source and destination. SRCCOPY and unknown
// codes become plain painting; StretchBlt sends the pattern and constant codes to PatBlt before it
// gets this far.
QPainter::CompositionMode blitMode(DWORD rop)
{
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    case DSTINVERT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Outlines run through the centres of the edge pixels, a hair before them so
// that a line or dash that starts on a pixel boundary covers that first pixel.
constexpr double kPixelCentre = 0.49;

// A box of 10 pixels starting at x = 5 gives a line from 5.49 to 14.49, through its first and last
// pixel columns. The size is one less than the box because it is measured between pixel centres,
// and it stops at zero for an empty box.
QRectF centreline(const QRect &r)
{
    return QRectF(r.x() + kPixelCentre, r.y() + kPixelCentre, std::max(0, r.width() - 1),
                  std::max(0, r.height() - 1));
}

// Degrees as Qt's arc functions count them: zero to the right, growing counter-clockwise. The y
// difference is negated because device y runs downwards, so a point straight above the centre
// gives 90.
double angleOf(QPointF centre, QPointF p)
{
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}

} // namespace

// One realised font. The LOGFONT, scales, resolution and character spacing identify it in
// currentFont; everything else is derived from them or filled in on demand, so a new input that
// changes the font has to join that comparison too.
struct PainterDC::FontEntry {
    LOGFONT key;
    double scaleX = 0, scaleY = 0;
    double dpiX = 0, dpiY = 0;  // the metrics name the resolution
    // Belongs to the key because the spacing is built into the font as letter spacing.
    int extra = 0;
    QFont font;
    // A bold face the family lacks: the regular glyphs are drawn with an
    // outline two device pixels wide, as the PDF device draws them.
    bool syntheticBold = false;
    // The font text is measured in: `font` with hinting off. Under the
    // desktop's light hinting Qt takes a glyph's unhinted advance anyway, but
    // it first loads and hints the glyph's outline: without hinting the same
    // advance costs a fraction of that (see measuringFontOf).
    QFont measuring;
    // Filled by GetTextExtent until it holds kCachedAdvances entries; characters beyond that are
    // measured each time.
    QHash<QString, double> charAdvance;  // device pixels
    // The Windows cell of the face at this size, in device pixels: where
    // the baseline lies below a text's top and what a line takes.
    double ascent = 0, descent = 0;
    // Empty until GetTextMetrics is first asked for this font.
    std::optional<TEXTMETRICW> metrics;
    // The glyphs of single characters drawn with their own advances, as
    // QPainter::drawText places them with their baseline at 0 (a character
    // the font lacks comes from a fallback font).
    QHash<QString, QList<QGlyphRun>> charGlyphs;
    QRawFont raw;  // the face's own glyphs, once asked for
};

namespace {

const QList<QGlyphRun> &glyphsOfCharacter(PainterDC::FontEntry &entry, const QString &character,
                                          qsizetype kept)
{
    // The character must not be empty, as its first unit is read below. The result refers into the
    // cache, so it holds until a later call inserts an entry or clears the table.
    auto found = entry.charGlyphs.constFind(character);
    if (found != entry.charGlyphs.constEnd())
        return *found;
    // A full table is emptied as a whole rather than entry by entry; the characters still in use
    // come back as they are drawn.
    if (entry.charGlyphs.size() >= kept)
        entry.charGlyphs.clear();
    // A character the face has is its one glyph at the pen, read from the
    // face's character map. Shaping it alone gives the same glyph at the same
    // place, but first loads and hints its outline for an advance that is
    // not used here (the caller places each character).
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character[0].unicode());
    // Control characters, combining marks and format characters are left to the text layout below,
    // since their look or place is more than one glyph at the pen.
    if (code >= 0x20 && QChar::category(code) != QChar::Mark_NonSpacing
        && QChar::category(code) != QChar::Mark_Enclosing
        && QChar::category(code) != QChar::Mark_SpacingCombining
        && QChar::category(code) != QChar::Other_Format) {
        // The raw font is made once per entry, when the first character needs it, and shared by
        // the runs built from it.
        if (!entry.raw.isValid())
            entry.raw = QRawFont::fromFont(entry.font);
        const QList<quint32> glyphs =
            entry.raw.isValid() ? entry.raw.glyphIndexesForString(character) : QList<quint32>();
        // Glyph 0 is the font's missing-glyph box. Getting it means the face lacks the character,
        // so the layout below is asked instead and can take a fallback font.
        if (glyphs.size() == 1 && glyphs.front() != 0) {
            QGlyphRun run;
            run.setRawFont(entry.raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions({QPointF(0, 0)});
            return *entry.charGlyphs.insert(character, {run});
        }
    }
    // The slow way: a one-line layout of this character, which can yield several glyphs or runs in
    // different fonts.
    QTextLayout layout(character, entry.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        // The layout measures from the top of the line. Taking the ascent off moves the baseline
        // to 0: with an ascent of 12, a glyph at y = 12 ends up at y = 0.
        for (QPointF &p : positions)
            p.ry() -= line.ascent();
        run.setPositions(positions);
    }
    return *entry.charGlyphs.insert(character, std::move(runs));
}

// Draws characters at their own advances: each one's glyphs at its place,
// gathered into one run per font.
void drawGlyphsAt(QPainter *painter, PainterDC::FontEntry &entry, double left, double baseline,
                  const QString &text, const int *advances, double scale, qsizetype kept)
{
    // Glyph indices mean something only within their own font, so characters from a fallback font
    // must be kept apart from those of the face.
    struct Gathered {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // Searched from the front for each run; a text rarely mixes more than a few fonts.
    std::vector<Gathered> gathered;
    double pos = left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character in two UTF-16 units and must stay together to find its
        // glyph.
        qsizetype n = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            n = 2;
        for (const QGlyphRun &run : glyphsOfCharacter(entry, text.mid(i, n), kept)) {
            const QRawFont font = run.rawFont();
            auto into = std::find_if(gathered.begin(), gathered.end(),
                                     [&](const Gathered &g) { return g.font == font; });
            if (into == gathered.end())
                into = gathered.insert(gathered.end(), Gathered{font, {}, {}});
            into->glyphs += run.glyphIndexes();
            // Positions are absolute device pixels, which is why the runs are drawn from the
            // origin at the end.
            for (const QPointF &p : run.positions())
                into->positions.append(QPointF(pos + p.x(), baseline + p.y()));
        }
        // There is one advance per UTF-16 unit, so a pair moves the pen by the sum of its two.
        // With left = 100, scale 0.5 and advances 10 and 12, the characters start at 100 and 105
        // and the pen ends at 111.
        for (qsizetype k = 0; k < n; ++k)
            pos += advances[i + k] * scale;
        i += n - 1;
    }
    for (const Gathered &g : gathered) {
        QGlyphRun run;
        run.setRawFont(g.font);
        run.setGlyphIndexes(g.glyphs);
        run.setPositions(g.positions);
        painter->drawGlyphRun(QPointF(0, 0), run);
    }
}

// The glyphs of a face without a bold face of its own, made bold: filled
// and stroked two pixels wide, each stem one pixel wider on either side.
void drawOutlined(QPainter *painter, const QPainterPath &outline, const QColor &colour)
{
    // The pen straddles the outline, which puts half of its two pixels outside the glyph. Pen,
    // brush and smoothing stay changed afterwards; the caller's PaintScope restores them.
    painter->setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(colour);
    painter->setRenderHint(QPainter::Antialiasing, true);  // smoothed as text is
    painter->drawPath(outline);
}

// A vertical face ("@" before its name) writes down a column as wide as the
// font's cell whose left edge is the text's point: each character upright,
// the next one its advance lower (its own width without advances); half-width
// characters lie turned a quarter clockwise, their tops to the right.
void drawColumn(QPainter *painter, const PainterDC::FontEntry &entry, const QString &text,
                const int *advances, double scale, const QFontMetricsF &fm,
                const std::optional<QColor> &background, const QColor &colour)
{
    // All glyphs are collected first, because the background must be painted beneath them and its
    // length is known only after the last advance.
    QPainterPath outline;
    double down = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        const char16_t c = text.at(i).unicode();
        QPainterPath glyph;
        // The glyph is first placed along the x axis and then turned, which takes (x, y) to (-y,
        // x). With a descent of 3 and the pen at 40, the origin (40, -3) lands at (3, 40): the
        // baseline stands 3 pixels from the column's left edge and the tops point right.
        if (turnsInVerticalFace(c)) {
            glyph.addText(QPointF(down, -entry.descent), entry.font, character);
            glyph = QTransform().rotate(90).map(glyph);
        } else {
            // The face's own vertical form, or a fallback face's where the
            // face has none (IPA Mincho has none; IPAex Mincho has them).
            const char16_t form = n == 1 ? verticalFormOf(c) : c;
            // The baseline lies one ascent below the pen, so the top of the character's cell meets
            // the end of the one before.
            glyph.addText(QPointF(0, down + entry.ascent), entry.font,
                          form != c ? QString(QChar(form)) : character);
        }
        outline.addPath(glyph);
        // As in horizontal text, both units of a surrogate pair add their advance.
        double advance = 0;
        for (qsizetype k = 0; k < n; ++k)
            advance += advances ? advances[i + k] * scale : 0;
        down += advances ? advance : fm.horizontalAdvance(character);
        i += n;
    }
    if (background)
        painter->fillRect(QRectF(0, 0, entry.ascent + entry.descent, down), *background);
    // A synthetic bold column needs the stroked outline; the plain one below is filled without a
    // pen so that its stems keep their width.
    if (entry.syntheticBold) {
        drawOutlined(painter, outline, colour);
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->setRenderHint(QPainter::Antialiasing, true);  // smoothed as text is
    painter->drawPath(outline);
}

} // namespace

// The surface, page state and shared caches behind a context. At most one of device and external
// is set, by the constructors; with neither, the context draws on the bitmap selected into it.
class PainterDC::Impl
{
public:
    QPaintDevice *device = nullptr;   // own surface (null for memory contexts)
    QPainter *external = nullptr;     // a caller's painter
    // Begun by beginPainting and ended by flush. While it is active it is tied to the surface it
    // was begun on.
    QPainter own;
    double dpiX = 96.0;
    double dpiY = 96.0;
    // Set by setPhysicalPage. Without it the paper is reported as large as the surface, with no
    // offset.
    bool hasPhysical = false;
    QSize physical;
    QPoint offset;
    bool paged = false;
    // StartPage needs this to tell the first page, which is there from the start, from later ones
    // that must be requested.
    int pagesEnded = 0;
    bool pageOpen = false;

    // Fonts realised for a LOGFONT at a scale, the latest first, shared by
    // the contexts of a thread: pages switch between a few fonts (cell,
    // title, measuring) many times, and each page or chart drawn on a
    // context of its own would otherwise realise and measure them afresh.
    // Each keeps the advances of the single characters text layout asks for.
    static constexpr size_t kRealizedFonts = 32;
    // Limits the stored advances and also the stored glyphs of each font.
    static constexpr qsizetype kCachedAdvances = 4096;  // per font
    static std::vector<std::shared_ptr<FontEntry>> &fonts()
    {
        // Each thread has its own list, so no locking is needed, and an entry must not be handed
        // to another thread.
        thread_local std::vector<std::shared_ptr<FontEntry>> realized;
        // Fonts must not outlive the application: the main thread's go with it.
        static const bool cleared = [] {
            // Registered once for the whole process, since the flag is an ordinary static while
            // the list is per thread. The routine empties the list of the thread it runs on.
            qAddPostRoutine([] { fonts().clear(); });
            return true;
        }();
        (void)cleared;
        return realized;
    }
    // The font in use, kept while other contexts push it out of the list.
    std::shared_ptr<FontEntry> current;

    // Small shapes drawn on an image (chart markers, legend marks), each
    // once on a transparent picture of its own, the latest first; shared by
    // the contexts of a thread, as pages draw the same marks again.
    struct ShapeSprite {
        // Starts with the fill rule, then holds each path as an element count followed by its
        // elements, which makes a plain comparison of the numbers enough.
        std::vector<double> shape;  // the outlines, relative to the picture's corner
        QPen pen;
        QBrush brush;
        // Transparent border on each side of the shape's bounds, to be taken off again when the
        // picture is placed.
        int margin = 0;
        QImage image;
    };
    static constexpr size_t kSprites = 32;
    static constexpr int kMaxSpriteSide = 128;  // device pixels
    static std::vector<ShapeSprite> &sprites()
    {
        // Per thread for the same reason as the fonts, and likewise emptied before the application
        // object is gone.
        thread_local std::vector<ShapeSprite> made;
        static const bool cleared = [] {
            qAddPostRoutine([] { sprites().clear(); });
            return true;
        }();
        (void)cleared;
        return made;
    }
};

// One drawing operation on the surface: the painter with the context's clip,
// no transform and aliased edges; everything restored afterwards.
class PaintScope
{
public:
    // The region is in device pixels. It replaces the clip the painter had instead of being
    // intersected with it, until the scope ends.
    PaintScope(QPainter *painter, const QRegion *clip) : m_painter(painter)
    {
        // With no painter the scope stays empty and tests false. Callers check that before
        // drawing.
        if (!begin())
            return;
        if (clip)
            m_painter->setClipRegion(*clip);
        else
            m_painter->setClipping(false);
    }
    // An outline clips as its path: the same area at any resolution without
    // scan converting it.
    PaintScope(QPainter *painter, const ClipArea *clip) : m_painter(painter)
    {
        if (!begin())
            return;
        if (clip && clip->isOutline()) {
            QPainterPath path;
            path.addPolygon(QPolygonF(clip->outline()));
            path.closeSubpath();
            path.setFillRule(clip->fillRule());
            // Set after begin has dropped the transform, so the outline is read as device pixels
            // too.
            m_painter->setClipPath(path);
        } else if (clip) {
            m_painter->setClipRegion(clip->region());
        } else {
            m_painter->setClipping(false);
        }
    }
    // Undoes the one save made in begin; an empty scope saved nothing and restores nothing.
    ~PaintScope()
    {
        if (m_painter)
            m_painter->restore();
    }
    QPainter *operator->() const { return m_painter; }
    explicit operator bool() const { return m_painter != nullptr; }
    QPainter *get() const { return m_painter; }

private:
    bool begin()
    {
        if (!m_painter)
            return false;
        // The save must come before the settings below, or the destructor would put back this
        // state rather than the painter's earlier one. FillSolidRect repeats these settings
        // without a save, so a change here belongs there as well.
        m_painter->save();
        // Coordinates are mapped to device pixels before drawing; a transform left on a caller's
        // painter would map them a second time.
        m_painter->resetTransform();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setOpacity(1.0);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }

    QPainter *m_painter;
};

// A memory context: it has nothing to draw on until a bitmap is selected, and counts 96 dots per
// inch until CreateCompatibleDC copies another resolution.
PainterDC::PainterDC() : d(std::make_unique<Impl>()) {}

// A resolution of zero or less means the device's own logical one. The device is not owned and
// must outlive the painting, as the painter opened on it is ended in flush.
PainterDC::PainterDC(QPaintDevice *device, double dpiX, double dpiY) : d(std::make_unique<Impl>())
{
    d->device = device;
    if (device) {
        d->dpiX = dpiX > 0 ? dpiX : device->logicalDpiX();
        d->dpiY = dpiY > 0 ? dpiY : device->logicalDpiY();
        // A paged device makes the context a printing one, which GetDeviceCaps reports as a
        // printer and StartPage needs for its page breaks.
        d->paged = dynamic_cast<QPagedPaintDevice *>(device) != nullptr;
        m_bPrinting = d->paged;
    }
}

PainterDC::PainterDC(QPainter *painter, double dpiX, double dpiY) : d(std::make_unique<Impl>())
{
    // The painter stays the caller's: it must already be active when drawing starts, and flush
    // leaves it running.
    d->external = painter;
    QPaintDevice *device = painter ? painter->device() : nullptr;
    if (device) {
        d->dpiX = dpiX > 0 ? dpiX : device->logicalDpiX();
        d->dpiY = dpiY > 0 ? dpiY : device->logicalDpiY();
        d->paged = dynamic_cast<QPagedPaintDevice *>(device) != nullptr;
        m_bPrinting = d->paged;
    }
}

// Ends the context's own painter while the members it works with still exist.
PainterDC::~PainterDC()
{
    flush();
}

// Changes what GetDeviceCaps reports for the paper and its offset; drawing itself is not moved.
void PainterDC::setPhysicalPage(QSize paperPixels, QPoint printableOffset)
{
    d->hasPhysical = true;
    d->physical = paperPixels;
    d->offset = printableOffset;
}

void PainterDC::flush()
{
    // Ending the painter completes the output on its surface. The next operation begins it again,
    // so this can be called at any time, also twice in a row.
    if (d->own.isActive())
        d->own.end();
}

void PainterDC::finishPainting()
{
    flush();
}

// The painter may still be bound to the previous bitmap's image. Ending it makes the next
// operation begin on the one selected now.
void PainterDC::bitmapChanged()
{
    flush();
}

// The image that drawing lands on, or null where the surface is something else, such as a printer.
// Sprites and the fast glyph drawing depend on this answer.
QImage *PainterDC::targetImage() const
{
    if (m_bitmap)
        return m_bitmap->imageForPainting();
    QPaintDevice *device = d->external ? d->external->device() : d->device;
    // The device type is tested first because the cast itself checks nothing.
    if (device && device->devType() == QInternal::Image)
        return static_cast<QImage *>(device);
    return nullptr;
}

// The pixels for a blit that reads from this context; a null image means there is nothing to read,
// as on a printer.
QImage PainterDC::sourceImage() const
{
    if (m_bitmap)
        return m_bitmap->image();
    if (QImage *image = targetImage()) {
        // The painter is ended so that everything drawn so far is in the image, and the copy is
        // separate from it: a blit of a context onto itself then reads the picture as it was
        // before.
        const_cast<PainterDC *>(this)->flush();
        return image->copy();
    }
    return QImage();
}

double PainterDC::dpiX() const { return d->dpiX; }
double PainterDC::dpiY() const { return d->dpiY; }

// Whole device pixels. With no surface at all it gives 1 x 1, so callers get no zero size to
// divide by.
QSize PainterDC::deviceSize() const
{
    if (m_bitmap)
        return m_bitmap->imageForPainting()->size();
    QPaintDevice *device = d->external ? d->external->device() : d->device;
    if (!device)
        return QSize(1, 1);
    return QSize(device->width(), device->height());
}

bool PainterDC::supportsRasterOps() const
{
    // Raster operations depend on the paint engine, and an external painter has one only while it
    // is active. Without them the callers here fall back to plain painting or, for inversions,
    // draw nothing.
    if (d->external)
        return d->external->paintEngine()
            && d->external->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // A bitmap is painted as a QImage, whose raster engine has these operations.
    if (m_bitmap)
        return true;
    QPaintDevice *device = d->device;
    return device && device->paintEngine()
        && device->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

// Answers from the surface and the resolution; an index not listed gives 0.
int PainterDC::GetDeviceCaps(int index) const
{
    const QSize size = deviceSize();
    switch (index) {
    case LOGPIXELSX: return int(std::lround(d->dpiX));
    case LOGPIXELSY: return int(std::lround(d->dpiY));
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    // Pixels to millimetres through the inch: 960 pixels at 96 dots per inch are 10 inches, or 254
    // mm.
    case HORZSIZE: return int(std::lround(size.width() * 25.4 / d->dpiX));
    case VERTSIZE: return int(std::lround(size.height() * 25.4 / d->dpiY));
    case PHYSICALWIDTH: return d->hasPhysical ? d->physical.width() : size.width();
    case PHYSICALHEIGHT: return d->hasPhysical ? d->physical.height() : size.height();
    case PHYSICALOFFSETX: return d->hasPhysical ? d->offset.x() : 0;
    case PHYSICALOFFSETY: return d->hasPhysical ? d->offset.y() : 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // GDI's own answer for devices with more than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return m_bPrinting ? DT_RASPRINTER : DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
    }
}

// Turns a default-made context into one with the reference's resolution. The surface is not
// shared, and a null reference keeps the default.
BOOL PainterDC::CreateCompatibleDC(CDC *reference)
{
    if (d->device || d->external)
        return FALSE;  // already bound to a surface
    // Between two contexts of this class the exact resolution is copied; GetDeviceCaps would round
    // it to a whole number, and fonts are matched on the exact value.
    if (auto *painter = dynamic_cast<PainterDC *>(reference)) {
        d->dpiX = painter->d->dpiX;
        d->dpiY = painter->d->dpiY;
    } else if (reference) {
        d->dpiX = reference->GetDeviceCaps(LOGPIXELSX);
        d->dpiY = reference->GetDeviceCaps(LOGPIXELSY);
    }
    // A reference may answer 0 here, and the resolution is a divisor in GetDeviceCaps.
    if (d->dpiX <= 0)
        d->dpiX = 96.0;
    if (d->dpiY <= 0)
        d->dpiY = 96.0;
    return TRUE;
}

// ---- painting helpers -------------------------------------------------------------------------

namespace {

// A pen ready for stroking, together with what the QPen alone does not say plainly: whether there
// is a line at all, and its width after the one-pixel minimum.
struct PenSetup {
    QPen pen;
    bool visible = true;
    double width = 1.0;  // device pixels
};

} // namespace

// Gives the painter for the next operation, or null when there is nothing to draw on. A caller's
// painter comes first, then the selected bitmap, then the context's device.
static QPainter *beginPainting(PainterDC::Impl *d, CBitmap *bitmap)
{
    if (d->external)
        return d->external->isActive() ? d->external : nullptr;
    QPaintDevice *target = bitmap ? static_cast<QPaintDevice *>(bitmap->imageForPainting())
                                  : d->device;
    if (!target)
        return nullptr;
    // Begun only when idle, which saves a begin and end per operation. While it is active the
    // target worked out above is not looked at again, which is why a change of bitmap has to flush
    // first.
    if (!d->own.isActive() && !d->own.begin(target))
        return nullptr;
    return &d->own;
}

// Turns a GDI pen into a Qt pen with its width in device pixels. scale converts logical units to
// pixels and can be negative where an axis is mirrored, so its absolute value counts.
static PenSetup makePen(const PenDescription &desc, double scale, COLORREF color)
{
    PenSetup setup;
    const int kind = int(desc.style & PS_STYLE_MASK);
    if (kind == PS_NULL) {
        setup.visible = false;
        setup.pen = QPen(Qt::NoPen);
        return setup;
    }
    // Cosmetic pens are one pixel wide at any scale.
    const bool cosmetic = desc.extended && (desc.style & PS_TYPE_MASK) == PS_COSMETIC;
    // A width of 3 at scale 0.5 gives 1.5 pixels. A width of 1 at scale 0.2 would give 0.2 and is
    // raised to 1, so thin lines do not fade away when zoomed out.
    double width = desc.width == 0 || cosmetic ? 1.0 : std::abs(desc.width * scale);
    if (width < 1.0)
        width = 1.0;
    setup.width = width;
    QPen pen(ToQColor(color));
    pen.setWidthF(width);
    // Simple pens have round ends and joins; extended pens say which they want.
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    if (desc.extended) {
        const UINT capBits = desc.style & PS_ENDCAP_MASK;
        cap = capBits == PS_ENDCAP_FLAT ? Qt::FlatCap
            : capBits == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap;
        const UINT joinBits = desc.style & PS_JOIN_MASK;
        join = joinBits == PS_JOIN_MITER ? Qt::MiterJoin
            : joinBits == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin;
    }
    // This overrides what an extended pen asked for: round or square ends would reach beyond the
    // end points of so thin a line.
    if (width <= 1.0) {
        cap = Qt::FlatCap;  // one-pixel lines end where they end
        join = Qt::MiterJoin;
    }
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);

    // Dash patterns in Qt count in pen widths.
    QList<qreal> dashes;
    // A dash of 18 pixels with a pen 3 pixels wide becomes 6. The small minimum keeps a zero entry
    // from reaching Qt as a dash of no length.
    auto pixels = [&](double devicePixels) { return std::max(0.01, devicePixels / width); };
    // A simple pen wider than one pixel loses its dash style and is drawn solid, as in GDI.
    const bool styled = desc.extended || width <= 1.0;
    if (kind == PS_USERSTYLE) {
        // A cosmetic pen's own entries count in pixels, those of a geometric pen in logical units
        // that scale with the drawing.
        for (DWORD entry : desc.styleEntries)
            dashes << pixels(cosmetic ? entry : entry * std::abs(scale));
    } else if (kind == PS_ALTERNATE) {
        dashes << pixels(1) << pixels(1);
    } else if (styled) {
        // For geometric extended pens the pattern grows with the width: a dash is 18 widths long
        // whatever the scale. Other pens count in pixels.
        const double unit = desc.extended && !cosmetic ? width : 1.0;
        switch (kind) {
        case PS_DASH: dashes << pixels(18 * unit) << pixels(6 * unit); break;
        case PS_DOT: dashes << pixels(3 * unit) << pixels(3 * unit); break;
        case PS_DASHDOT:
            dashes << pixels(9 * unit) << pixels(6 * unit) << pixels(3 * unit)
                   << pixels(6 * unit);
            break;
        case PS_DASHDOTDOT:
            dashes << pixels(9 * unit) << pixels(3 * unit) << pixels(3 * unit)
                   << pixels(3 * unit) << pixels(3 * unit) << pixels(3 * unit);
            break;
        default: break;
        }
    }
    // Qt wants an even number of entries, dash and gap by turns. An odd pattern a b c is written
    // twice, as a b c a b c, so each length serves once as a dash and once as a gap.
    if (dashes.size() % 2)
        dashes << dashes;
    // Setting a pattern changes the pen's style from solid, which is also how drawFromSprite
    // recognises a dashed pen.
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    setup.pen = pen;
    return setup;
}

// Turns a brush description into a Qt brush. The background colour and mode matter just for
// hatches, whose gaps are painted when the mode is OPAQUE.
static QBrush makeBrush(const BrushDescription &desc, COLORREF bkColor, int bkMode)
{
    switch (desc.style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        std::optional<QColor> background;
        if (bkMode == OPAQUE)
            background = ToQColor(bkColor);
        return QBrush(hatchImage(desc.hatch, ToQColor(desc.color), background));
    }
    case BS_PATTERN:
        // A pattern brush without a picture paints nothing; styles not listed here are painted in
        // their plain colour.
        return desc.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(desc.pattern);
    default: return QBrush(ToQColor(desc.color));
    }
}

// Applies the mix mode of lines and fills. False when nothing is to be drawn.
static bool applyRop2(QPainter *p, int rop2, bool rasterOps, QPen *pen, QBrush *brush)
{
    // Checked before anything else is set. The callers then leave the surface untouched.
    if (rop2 == R2_NOP)
        return false;
    // These two do not depend on what is already there, so a constant colour painted normally
    // gives the result on surfaces without raster operations as well. A null pen or brush stays
    // null.
    if (rop2 == R2_BLACK || rop2 == R2_WHITE) {
        const QColor c = rop2 == R2_BLACK ? Qt::black : Qt::white;
        if (pen->style() != Qt::NoPen)
            pen->setColor(c);
        if (brush->style() != Qt::NoBrush)
            *brush = QBrush(c);
        return true;
    }
    const QPainter::CompositionMode mode = rop2Mode(rop2);
    if (isRasterMode(mode)) {
        if (!rasterOps)
            return rop2 != R2_NOT;  // drawn as a plain copy; an inversion cannot be
        // The mode stays on the painter for both the fill and the stroke that follow, until the
        // caller's scope ends.
        p->setCompositionMode(mode);
    }
    return true;
}

// ---- lines and shapes -----------------------------------------------------------------------

namespace {

enum class Shape { Outline, Filled };

} // namespace

// Common last step of lines and shapes. The fill path runs along pixel edges and the stroke path
// through pixel centres, so the two are passed separately; open lines pass no fill. scale is used
// for the pen width alone.
static void drawPaths(PainterDC *dc, PainterDC::Impl *d, CBitmap *bitmap, const CDC::State &st,
                      double scale, bool rasterOps, const ClipArea *clip,
                      const QPainterPath *fill, const QPainterPath &stroke)
{
    PaintScope p(beginPainting(d, bitmap), clip);
    if (!p)
        return;
    (void)dc;
    PenSetup pen = makePen(st.pen, scale, st.pen.color);
    QBrush brush = fill ? makeBrush(st.brush, st.bkColor, st.bkMode) : QBrush(Qt::NoBrush);
    // May recolour pen and brush or set the painter's mode, so it has to come before both drawing
    // steps.
    if (!applyRop2(p.get(), st.rop2, rasterOps, &pen.pen, &brush))
        return;
    if (fill && brush.style() != Qt::NoBrush) {
        QPainterPath filled = *fill;
        // ALTERNATE leaves areas enclosed an even number of times empty, WINDING fills nested
        // areas that run the same way round.
        filled.setFillRule(st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        p->fillPath(filled, brush);
    }
    // Stroked after the fill, so the outline covers the edge pixels that the two share.
    if (pen.visible)
        p->strokePath(stroke, pen.pen);
}

// Draws a small filled shape on an image from a picture of it made once.
// Charts draw hundreds of equal markers, and filling and stroking each
// outline anew is most of their drawing. Edges are aliased, so the picture
// copied at a whole-pixel offset covers exactly the pixels drawing the
// outlines there covers. False when the shape is to be drawn as outlines:
// another surface, a large shape, a mix mode, a brush or pen whose look
// depends on the position.
static bool drawFromSprite(PainterDC *dc, PainterDC::Impl *d, CBitmap *bitmap,
                           const CDC::State &st, const QPainterPath &fill,
                           const QPainterPath &stroke)
{
    using Impl = PainterDC::Impl;
    if (d->external || st.rop2 != R2_COPYPEN
        || (st.brush.style != BS_SOLID && st.brush.style != BS_NULL))
        return false;
    // Copying leaves the pixels around the shape as they were only on
    // images of opaque or premultiplied pixels.
    const QImage *target = dc->targetImage();
    if (!target
        || (target->format() != QImage::Format_RGB32
            && target->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    // Widened to whole pixels. The picture can then be placed at a whole-pixel offset while the
    // fractions inside the shape stay the same.
    const QRect bounds = fill.boundingRect().united(stroke.boundingRect()).toAlignedRect();
    if (bounds.isEmpty() || bounds.width() > Impl::kMaxSpriteSide
        || bounds.height() > Impl::kMaxSpriteSide)
        return false;
    const PenSetup pen = makePen(st.pen, dc->scaleX(), st.pen.color);
    // Dashed and very wide pens are left to drawPaths.
    if (pen.visible && (pen.pen.style() != Qt::SolidLine || pen.width > 32))
        return false;
    const QBrush brush = makeBrush(st.brush, st.bkColor, st.bkMode);
    std::vector<double> shape;
    shape.reserve(size_t(3 * (fill.elementCount() + stroke.elementCount()) + 4));
    // The same outlines can fill differently under the two rules, so the rule is part of the key.
    shape.push_back(st.polyFillMode == WINDING ? 1 : 0);
    for (const QPainterPath *path : {&fill, &stroke}) {
        // The count marks where one path stops and the next begins.
        shape.push_back(path->elementCount());
        for (int i = 0; i < path->elementCount(); ++i) {
            const QPainterPath::Element e = path->elementAt(i);
            shape.push_back(e.type);
            // Relative to the bounds, so that a marker drawn at x = 100 and an equal one at x =
            // 240 give the same key and share a picture.
            shape.push_back(e.x - bounds.left());
            shape.push_back(e.y - bounds.top());
        }
    }
    auto &sprites = Impl::sprites();
    auto found = std::find_if(sprites.begin(), sprites.end(), [&](const Impl::ShapeSprite &k) {
        return k.shape == shape && k.pen == pen.pen && k.brush == brush;
    });
    if (found == sprites.end()) {
        Impl::ShapeSprite made;
        made.shape = std::move(shape);
        made.pen = pen.pen;
        made.brush = brush;
        // Room for the part of the stroke outside the bounds: a pen of 1 pixel gives a margin of
        // 3, a pen of 2.5 gives 5.
        made.margin = int(std::ceil(pen.width)) + 2;
        const int m = made.margin;
        made.image = QImage(bounds.width() + 2 * m, bounds.height() + 2 * m,
                            QImage::Format_ARGB32_Premultiplied);
        // Pixels the shape does not touch must stay transparent, or the copy would overwrite the
        // surroundings.
        made.image.fill(Qt::transparent);
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Moves the corner of the bounds to (margin, margin). Both numbers are whole, so the
        // aliased edges fall as they would at the final place.
        const double dx = m - bounds.left(), dy = m - bounds.top();
        if (brush.style() != Qt::NoBrush) {
            QPainterPath filled = fill.translated(dx, dy);
            filled.setFillRule(st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            painter.fillPath(filled, brush);
        }
        if (pen.visible)
            painter.strokePath(stroke.translated(dx, dy), pen.pen);
        // Ended before the image is moved into the list, since a painter must not outlast the
        // image it was begun on.
        painter.end();
        // The list is ordered by last use, so the picture at the back is the one longest unused.
        if (sprites.size() >= Impl::kSprites)
            sprites.pop_back();
        sprites.insert(sprites.begin(), std::move(made));
        found = sprites.begin();
    } else if (found != sprites.begin()) {
        // Brings the picture to the front and keeps the order of the others; the iterator then has
        // to follow it.
        std::rotate(sprites.begin(), found, found + 1);
        found = sprites.begin();
    }
    // The context's painter is requested only now, with the picture ready. The scope leaves plain
    // painting switched on, which lays the picture over the target by its alpha.
    PaintScope p(beginPainting(d, bitmap), st.hasClip ? &st.clip : nullptr);
    if (p)
        p->drawImage(QPoint(bounds.left() - found->margin, bounds.top() - found->margin),
                     found->image);
    // True even if no painter could be had: drawing the outlines would fail for the same reason.
    return true;
}

// Draws from the current position and makes the end point the new position, so calls in a row form
// a connected line.
BOOL PainterDC::LineTo(int x, int y)
{
    double x0, y0, x1, y1;
    // The old position has to be mapped before it is overwritten two lines further down.
    logicalToDevice(m_state.position.x, m_state.position.y, &x0, &y0);
    logicalToDevice(x, y, &x1, &y1);
    m_state.position = POINT{x, y};
    QPainterPath path;
    // Rounded to a whole pixel first and then moved to its centre, so equal logical points meet at
    // the same pixel whatever their fraction was.
    path.moveTo(std::round(x0) + kPixelCentre, std::round(y0) + kPixelCentre);
    path.lineTo(std::round(x1) + kPixelCentre, std::round(y1) + kPixelCentre);
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, nullptr, path);
    return TRUE;
}

static QPainterPath devicePolyline(const CDC *dc, const POINT *points, int count, double shift,
                                   bool close)
{
    // A shift of 0 puts the corners on pixel edges, for fills; kPixelCentre puts them on pixel
    // centres, for strokes. Each point is rounded before the shift.
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        double x, y;
        dc->logicalToDevice(points[i].x, points[i].y, &x, &y);
        const QPointF p(std::round(x) + shift, std::round(y) + shift);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // Closing the path joins the last corner to the first, where separate line ends would leave
    // the corner without a join.
    if (close && count > 0)
        path.closeSubpath();
    return path;
}

BOOL PainterDC::Polyline(const POINT *points, int count)
{
    // Fewer than two points make no line. The current position is neither used nor moved.
    if (!points || count < 2)
        return FALSE;
    const QPainterPath path = devicePolyline(this, points, count, kPixelCentre, false);
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, nullptr, path);
    return TRUE;
}

BOOL PainterDC::Polygon(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    const QPainterPath fill = devicePolyline(this, points, count, 0.0, true);
    const QPainterPath stroke = devicePolyline(this, points, count, kPixelCentre, true);
    // Markers are mostly small polygons, so the ready picture is tried first; a false answer means
    // that nothing has been drawn yet.
    if (drawFromSprite(this, d.get(), m_bitmap, m_state, fill, stroke))
        return TRUE;
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, &fill, stroke);
    return TRUE;
}

BOOL PainterDC::PolyPolygon(const POINT *points, const int *counts, int polygonCount)
{
    if (!points || !counts || polygonCount < 1)
        return FALSE;
    // All counts are checked before anything is drawn, so a bad one leaves the surface unchanged.
    for (int i = 0; i < polygonCount; ++i)
        if (counts[i] < 2)
            return FALSE;
    QPainterPath fill, stroke;
    const POINT *polygon = points;
    for (int i = 0; i < polygonCount; ++i) {
        // One path takes all polygons, so the fill mode decides about overlaps: with ALTERNATE, a
        // polygon inside another becomes a hole.
        fill.addPath(devicePolyline(this, polygon, counts[i], 0.0, true));
        stroke.addPath(devicePolyline(this, polygon, counts[i], kPixelCentre, true));
        // The polygons lie one after the other in the array: with counts 4 and 3 the second starts
        // at points[4].
        polygon += counts[i];
    }
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, &fill, stroke);
    return TRUE;
}

namespace {

// The outline rectangle of a shape; an inside-frame pen keeps its whole width
// within the shape's box.
QRectF outlineRect(const QRect &box, const PenDescription &pen, double scale)
{
    // A pen 5 pixels wide is inset by (5 - 1) / 2 = 2, as the centreline is already half a pixel
    // inside. On a box from 0 to 10 the line then runs from 2.49 to 7.49 and covers the box from
    // edge to edge.
    QRectF r = centreline(box);
    if ((pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && pen.width > 0) {
        const double inset = (std::abs(pen.width * scale) - 1.0) / 2.0;
        // A pen of one pixel or less needs no inset; a negative one would push the line outwards.
        if (inset > 0)
            r = r.adjusted(inset, inset, -inset, -inset);
    }
    return r;
}

} // namespace

BOOL PainterDC::Rectangle(int left, int top, int right, int bottom)
{
    const QRect box = deviceRect(left, top, right, bottom);
    QPainterPath fill, stroke;
    // The fill takes the whole box and the stroke its edge pixels, so a rectangle without a pen
    // still covers the full box.
    fill.addRect(QRectF(box));
    stroke.addRect(outlineRect(box, m_state.pen, scaleX()));
    if (drawFromSprite(this, d.get(), m_bitmap, m_state, fill, stroke))
        return TRUE;
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, &fill, stroke);
    return TRUE;
}

BOOL PainterDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    const QRect box = deviceRect(left, top, right, bottom);
    // width and height describe the whole corner ellipse, while Qt wants its radii: a width of 20
    // at scale 1 gives a radius of 10.
    const double rx = std::abs(width * scaleX()) / 2.0;
    const double ry = std::abs(height * scaleY()) / 2.0;
    QPainterPath fill, stroke;
    fill.addRoundedRect(QRectF(box), rx, ry);
    stroke.addRoundedRect(outlineRect(box, m_state.pen, scaleX()), rx, ry);
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, &fill, stroke);
    return TRUE;
}

BOOL PainterDC::Ellipse(int left, int top, int right, int bottom)
{
    const QRect box = deviceRect(left, top, right, bottom);
    QPainterPath fill, stroke;
    // Fill and stroke are two ellipses, one touching the box's edges and one running through the
    // centres of its edge pixels.
    fill.addEllipse(QRectF(box));
    stroke.addEllipse(outlineRect(box, m_state.pen, scaleX()));
    if (drawFromSprite(this, d.get(), m_bitmap, m_state, fill, stroke))
        return TRUE;
    drawPaths(this, d.get(), m_bitmap, m_state, scaleX(), supportsRasterOps(),
              m_state.hasClip ? &m_state.clip : nullptr, &fill, stroke);
    return TRUE;
}

namespace {

enum class ArcKind { Arc, Pie, Chord };

// Builds the arc from start to end counter-clockwise. The two points need not lie on the ellipse,
// as only their direction from the centre is used.
QPainterPath arcPath(const QRectF &box, QPointF start, QPointF end, ArcKind kind)
{
    const QPointF centre = box.center();
    const double a1 = angleOf(centre, start);
    double sweep = angleOf(centre, end) - a1;
    // Keeps the sweep counter-clockwise: from 90 degrees to 0 the difference is -90 and becomes
    // 270. Equal directions give 0 and become the full 360.
    if (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius, and closing the path adds the
        // second.
        path.moveTo(centre);
        path.arcTo(box, a1, sweep);
        path.closeSubpath();
    } else {
        // Goes straight to the arc's first point; without it arcTo would draw a line there from
        // the origin.
        path.arcMoveTo(box, a1);
        path.arcTo(box, a1, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

} // namespace

// Shared by Arc, Pie and Chord. The stroke's arc is built on the outline rectangle and the fill's
// on the whole box, each from the same two mapped points.
static BOOL drawArc(PainterDC *dc, PainterDC::Impl *d, CBitmap *bitmap, const CDC::State &st,
                    ArcKind kind, int left, int top, int right, int bottom, int x1, int y1,
                    int x2, int y2)
{
    const QRect box = dc->deviceRectOf(left, top, right, bottom);
    double sx, sy, ex, ey;
    dc->logicalToDevice(x1, y1, &sx, &sy);
    dc->logicalToDevice(x2, y2, &ex, &ey);
    const QRectF outline = outlineRect(box, st.pen, dc->scaleX());
    const QPainterPath stroke = arcPath(outline, QPointF(sx, sy), QPointF(ex, ey), kind);
    // An open arc encloses nothing, so the context's brush plays no part.
    if (kind == ArcKind::Arc) {
        drawPaths(dc, d, bitmap, st, dc->scaleX(), dc->supportsRasterOps(),
                  st.hasClip ? &st.clip : nullptr, nullptr, stroke);
    } else {
        const QPainterPath fill = arcPath(QRectF(box), QPointF(sx, sy), QPointF(ex, ey), kind);
        drawPaths(dc, d, bitmap, st, dc->scaleX(), dc->supportsRasterOps(),
                  st.hasClip ? &st.clip : nullptr, &fill, stroke);
    }
    return TRUE;
}

BOOL PainterDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return drawArc(this, d.get(), m_bitmap, m_state, ArcKind::Arc, left, top, right, bottom, x1,
                   y1, x2, y2);
}

BOOL PainterDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return drawArc(this, d.get(), m_bitmap, m_state, ArcKind::Pie, left, top, right, bottom, x1,
                   y1, x2, y2);
}

BOOL PainterDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return drawArc(this, d.get(), m_bitmap, m_state, ArcKind::Chord, left, top, right, bottom, x1,
                   y1, x2, y2);
}

// ---- fills and blits --------------------------------------------------------------------------

void PainterDC::FillRect(const RECT *rect, CBrush *brush)
{
    // A brush that was not created paints nothing. The rectangle has no outline, and the context's
    // own pen and brush are not used.
    if (!rect || !brush || !brush->isCreated())
        return;
    PaintScope p(beginPainting(d.get(), m_bitmap), m_state.hasClip ? &m_state.clip : nullptr);
    if (!p)
        return;
    p->fillRect(deviceRectOf(rect->left, rect->top, rect->right, rect->bottom),
                makeBrush(brush->description(), m_state.bkColor, m_state.bkMode));
}

void PainterDC::FillSolidRect(const RECT *rect, COLORREF color)
{
    if (!rect)
        return;
    // Symbols are filled as many small rectangles: on a painter of its own
    // with no clip, the state a scope would set is set without saving it,
    // as every scope sets it afresh.
    if (!d->external && !m_state.hasClip) {
        QPainter *own = beginPainting(d.get(), m_bitmap);
        if (!own)
            return;
        // The same settings as in PaintScope::begin, and they have to stay the same: leftovers of
        // an earlier direct fill would otherwise show here.
        own->resetTransform();
        own->setRenderHint(QPainter::Antialiasing, false);
        own->setRenderHint(QPainter::TextAntialiasing, true);
        own->setOpacity(1.0);
        own->setCompositionMode(QPainter::CompositionMode_SourceOver);
        own->setClipping(false);
        own->fillRect(deviceRectOf(rect->left, rect->top, rect->right, rect->bottom),
                      ToQColor(color));
        return;
    }
    PaintScope p(beginPainting(d.get(), m_bitmap), m_state.hasClip ? &m_state.clip : nullptr);
    if (!p)
        return;
    p->fillRect(deviceRectOf(rect->left, rect->top, rect->right, rect->bottom), ToQColor(color));
}

void PainterDC::FrameRect(const RECT *rect, CBrush *brush)
{
    if (!rect || !brush || !brush->isCreated())
        return;
    const QRect box = deviceRectOf(rect->left, rect->top, rect->right, rect->bottom);
    // The box less the box one pixel smaller on each side: a frame one device pixel thick at any
    // scale. A box at most two pixels wide or high has no inside and is filled completely.
    const QRegion frame = QRegion(box).subtracted(QRegion(box.adjusted(1, 1, -1, -1)));
    const QRegion area = m_state.hasClip ? frame.intersected(m_state.clip.region()) : frame;
    // The frame's shape lies in the clip, so a single fill of the box paints all four sides and a
    // patterned brush runs on around the corners.
    PaintScope p(beginPainting(d.get(), m_bitmap), &area);
    if (!p)
        return;
    p->fillRect(box, makeBrush(brush->description(), m_state.bkColor, m_state.bkMode));
}

static void invertArea(QPainter *painter, const QRegion &area, bool rasterOps)
{
    // Inverting needs the pixels already there; on a surface that cannot combine with them nothing
    // is drawn, as any plain fill would hide the content.
    if (!rasterOps)
        return;
    PaintScope p(painter, &area);
    if (!p)
        return;
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    // The operation ignores the source, so the colour is just something to fill with. The clip
    // limits the fill to the area within its bounding rectangle.
    p->fillRect(area.boundingRect(), Qt::black);
}

void PainterDC::InvertRect(const RECT *rect)
{
    if (!rect)
        return;
    QRegion area(deviceRectOf(rect->left, rect->top, rect->right, rect->bottom));
    if (m_state.hasClip)
        area = area.intersected(m_state.clip.region());
    invertArea(beginPainting(d.get(), m_bitmap), area, supportsRasterOps());
}

BOOL PainterDC::FillRgn(CRgn *region, CBrush *brush)
{
    if (!region || !brush || !brush->isCreated())
        return FALSE;
    const QRegion area = m_state.hasClip ? region->region().intersected(m_state.clip.region())
                                         : region->region();
    PaintScope p(beginPainting(d.get(), m_bitmap), &area);
    if (!p)
        return FALSE;
    // The bounding rectangle is filled and the clip cuts it to the region. With an empty region
    // nothing is painted and the call still succeeds.
    p->fillRect(area.boundingRect(), makeBrush(brush->description(), m_state.bkColor,
                                               m_state.bkMode));
    return TRUE;
}

BOOL PainterDC::PaintRgn(CRgn *region)
{
    if (!region)
        return FALSE;
    const QRegion area = m_state.hasClip ? region->region().intersected(m_state.clip.region())
                                         : region->region();
    PaintScope p(beginPainting(d.get(), m_bitmap), &area);
    if (!p)
        return FALSE;
    // Like FillRgn, but with the brush selected into the context.
    p->fillRect(area.boundingRect(), makeBrush(m_state.brush, m_state.bkColor, m_state.bkMode));
    return TRUE;
}

BOOL PainterDC::InvertRgn(CRgn *region)
{
    if (!region)
        return FALSE;
    const QRegion area = m_state.hasClip ? region->region().intersected(m_state.clip.region())
                                         : region->region();
    invertArea(beginPainting(d.get(), m_bitmap), area, supportsRasterOps());
    return TRUE;
}

BOOL PainterDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    // The far corner is worked out in logical units and mapped with the near one, so the box
    // follows the context's scale.
    const QRect box = deviceRectOf(x, y, x + width, y + height);
    QRegion area(box);
    if (m_state.hasClip)
        area = area.intersected(m_state.clip.region());
    const bool rasterOps = supportsRasterOps();
    // Handled before the scope below is opened, because invertArea opens one of its own on the
    // same painter.
    if (rop == DSTINVERT) {
        invertArea(beginPainting(d.get(), m_bitmap), area, rasterOps);
        return TRUE;
    }
    PaintScope p(beginPainting(d.get(), m_bitmap), &area);
    if (!p)
        return FALSE;
    switch (rop) {
    case BLACKNESS: p->fillRect(box, Qt::black); return TRUE;
    case WHITENESS: p->fillRect(box, Qt::white); return TRUE;
    case PATCOPY:
        p->fillRect(box, makeBrush(m_state.brush, m_state.bkColor, m_state.bkMode));
        return TRUE;
    case PATINVERT:
        // Where raster operations are missing, the brush is painted over the area instead.
        if (rasterOps)
            p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(box, makeBrush(m_state.brush, m_state.bkColor, m_state.bkMode));
        return TRUE;
    // Codes that need a source, and unknown ones, are refused with the surface unchanged.
    default: return FALSE;
    }
}

// Common last step of all blits: draws the source rectangle of the image between two destination
// corners in device pixels. The source extents must be positive; mirroring is expressed by the
// order of the corners.
static BOOL blitImage(PainterDC *dc, PainterDC::Impl *d, CBitmap *bitmap, const CDC::State &st,
                      const QImage &image, QRectF source, double x1, double y1, double x2,
                      double y2, QPainter::CompositionMode mode, double opacity)
{
    if (image.isNull() || source.width() <= 0 || source.height() <= 0)
        return FALSE;
    // An empty destination counts as done. It also keeps a scale of zero, which cannot be
    // inverted, out of the transform below.
    if (x1 == x2 || y1 == y2)
        return TRUE;
    PaintScope p(beginPainting(d, bitmap), st.hasClip ? &st.clip : nullptr);
    if (!p)
        return FALSE;
    if (isRasterMode(mode)) {
        // Without raster operations the picture is simply painted, so it still appears although it
        // is not combined with the background.
        if (!dc->supportsRasterOps())
            mode = QPainter::CompositionMode_SourceOver;
        p->setCompositionMode(mode);
    }
    p->setOpacity(opacity);
    // Only HALFTONE smooths; the other stretch modes keep hard pixels.
    p->setRenderHint(QPainter::SmoothPixmapTransform, st.stretchMode == HALFTONE);
    // Maps the source rectangle onto the destination corners; reversed corners mirror.
    QTransform t;
    // Qt applies the step written last first. For source x 10 to 30 onto 100 to 140 the scale is
    // 2, and source 15 goes to 5, then 10, then 110. With the corners reversed the scale is -2 and
    // it lands at 130.
    t.translate(x1, y1);
    t.scale((x2 - x1) / source.width(), (y2 - y1) / source.height());
    t.translate(-source.x(), -source.y());
    // The clip was set before this, so it stays in device pixels while the image is drawn in its
    // own coordinates.
    p->setTransform(t);
    p->drawImage(source, image, source);
    return TRUE;
}

static QImage sourceOf(CDC *source)
{
    // A context of another class has no readable image here. The null result makes the blits
    // return FALSE.
    auto *painter = dynamic_cast<PainterDC *>(source);
    return painter ? painter->sourceImage() : QImage();
}

BOOL PainterDC::BitBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                       DWORD rop)
{
    if (!source)
        return PatBlt(x, y, width, height, rop);
    // The same extent in the source's logical units, as a stretch of both.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

namespace {

// Source pixels and destination corners of a blit between two contexts, in
// device units; a source that runs backwards swaps the destination's corners.
struct BlitGeometry {
    // Whole pixels with positive width and height, unless the requested source is empty.
    QRectF source;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

BlitGeometry blitGeometry(const CDC *dest, int x, int y, int width, int height,
                          const CDC *source, int xSrc, int ySrc, int srcWidth, int srcHeight)
{
    double sx1, sy1, sx2, sy2;
    // Each side is mapped by its own context, so source and destination can have different scales
    // and axis directions.
    source->logicalToDevice(xSrc, ySrc, &sx1, &sy1);
    source->logicalToDevice(xSrc + srcWidth, ySrc + srcHeight, &sx2, &sy2);
    BlitGeometry g;
    dest->logicalToDevice(x, y, &g.x1, &g.y1);
    dest->logicalToDevice(x + width, y + height, &g.x2, &g.y2);
    // Swapping both sides keeps each source edge paired with its destination edge. When both
    // contexts run y upwards, source and destination are both turned and the picture comes out
    // upright; when just one does, it is mirrored.
    if (sx2 < sx1) {
        std::swap(sx1, sx2);
        std::swap(g.x1, g.x2);
    }
    if (sy2 < sy1) {
        std::swap(sy1, sy2);
        std::swap(g.y1, g.y2);
    }
    // Rounded after the swap, so the blit starts and ends on whole pixels on both sides and
    // neighbouring blits meet without a gap.
    g.source = QRectF(QPointF(std::round(sx1), std::round(sy1)),
                      QPointF(std::round(sx2), std::round(sy2)));
    g.x1 = std::round(g.x1);
    g.y1 = std::round(g.y1);
    g.x2 = std::round(g.x2);
    g.y2 = std::round(g.y2);
    return g;
}

} // namespace

BOOL PainterDC::StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                           int srcWidth, int srcHeight, DWORD rop)
{
    // These codes take no source pixels, so the source and its rectangle are ignored.
    if (!source || rop == PATCOPY || rop == PATINVERT || rop == BLACKNESS || rop == WHITENESS
        || rop == DSTINVERT)
        return PatBlt(x, y, width, height, rop);
    // The pixels are fetched before painting begins. Reading an image context ends its painter,
    // and the source may be this very context.
    const QImage image = sourceOf(source);
    if (image.isNull())
        return FALSE;
    const BlitGeometry g =
        blitGeometry(this, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight);
    return blitImage(this, d.get(), m_bitmap, m_state, image, g.source, g.x1, g.y1, g.x2, g.y2,
                     blitMode(rop), 1.0);
}

int PainterDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                             int ySrc, int srcWidth, int srcHeight, const void *bits,
                             const BITMAPINFO *info, UINT usage, DWORD rop, qsizetype bitsSize)
{
    // Colour tables holding palette indices are not supported; 0 tells the caller that no rows
    // were drawn.
    if (usage != DIB_RGB_COLORS)
        return 0;
    DibLayout layout;
    if (!info || !readDibLayout(info, -1, &layout))
        return 0;
    const QImage image = dibToImage(info, bits, bitsSize);
    if (image.isNull() || srcWidth == 0 || srcHeight == 0)
        return 0;
    // Source rows count from the bottom of a bottom-up DIB. Sums in doubles:
    // the values may come from files.
    const double top = layout.topDown ? double(ySrc) : double(layout.height) - ySrc - srcHeight;
    // For a bottom-up DIB 100 rows high, ySrc 10 and srcHeight 20 give a top of 100 - 10 - 20 = 70
    // in the image, which runs from the top down.
    QRectF src(xSrc, top, srcWidth, srcHeight);
    double dx1, dy1, dx2, dy2;
    logicalToDevice(xDest, yDest, &dx1, &dy1);
    logicalToDevice(double(xDest) + destWidth, double(yDest) + destHeight, &dx2, &dy2);
    // A negative width runs backwards from xSrc: from 30 with width -20 the pixels 10 to 30 are
    // meant. The rectangle is turned round and the destination corners swapped, which mirrors the
    // picture.
    if (src.width() < 0) {
        src = QRectF(src.x() + src.width(), src.y(), -src.width(), src.height());
        std::swap(dx1, dx2);
    }
    if (src.height() < 0) {
        src = QRectF(src.x(), src.y() + src.height(), src.width(), -src.height());
        std::swap(dy1, dy2);
    }
    if (!blitImage(this, d.get(), m_bitmap, m_state, image, src, std::round(dx1),
                   std::round(dy1), std::round(dx2), std::round(dy2), blitMode(rop), 1.0))
        return 0;
    // The number of source rows used, positive even when srcHeight was negative; 0 is kept for
    // failure.
    return int(src.height());
}

// Fills a rectangle of whole pixels, on an image a few rows at a time. The
// raster engine hands a fill of many rows with a brush other than a plain
// colour to its thread pool and waits for it; for the bands and walls forms
// draw, starting the threads costs more than the fill, and on a busy machine
// far more. Every row is filled as one fill would fill it. Printers and PDF
// files get one rectangle (strips would show their seams).
static void fillInBands(QPainter *painter, const QRectF &box, const QBrush &brush)
{
    if (painter->device()->devType() != QInternal::Image) {
        painter->fillRect(box, brush);
        return;
    }
    constexpr double kRows = 16;
    // A box 40 rows high is filled as 16, 16 and 8 rows. The gradient is fixed to the painter's
    // coordinates and not to each strip, so the colours run on across the joins.
    for (double top = box.top(); top < box.bottom(); top += kRows)
        painter->fillRect(QRectF(box.left(), top, box.width(), std::min(kRows, box.bottom() - top)),
                          brush);
}

BOOL PainterDC::GradientFill(const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                             ULONG meshCount, ULONG mode)
{
    if (!vertices || !mesh || vertexCount == 0 || meshCount == 0)
        return FALSE;
    // Triangle meshes are refused here, since the mesh is read as pairs of corners below.
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)
        return FALSE;
    PaintScope p(beginPainting(d.get(), m_bitmap), m_state.hasClip ? &m_state.clip : nullptr);
    if (!p)
        return FALSE;
    const auto *rects = static_cast<const GRADIENT_RECT *>(mesh);
    auto colour = [](const TRIVERTEX &v) {
        // Keeps the high byte of each channel: 0xFF00 becomes 255. The vertex's alpha is not used.
        return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8);
    };
    for (ULONG i = 0; i < meshCount; ++i) {
        // The indices come from the caller and are checked before the vertices are read;
        // rectangles earlier in the mesh are already drawn by then.
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return FALSE;
        const TRIVERTEX &a = vertices[rects[i].UpperLeft];
        const TRIVERTEX &b = vertices[rects[i].LowerRight];
        double ax, ay, bx, by;
        logicalToDevice(a.x, a.y, &ax, &ay);
        logicalToDevice(b.x, b.y, &bx, &by);
        ax = std::round(ax);
        ay = std::round(ay);
        bx = std::round(bx);
        by = std::round(by);
        // The two corners may come in any order. The box is put right for filling, while the
        // gradient below keeps the given order, so each colour stays on its own vertex's side.
        const QRectF box = QRectF(QPointF(ax, ay), QPointF(bx, by)).normalized();
        // Only the running axis matters: the gradient goes from one vertex's x to the other's, or
        // from y to y, and is constant across.
        QLinearGradient gradient = mode == GRADIENT_FILL_RECT_H
            ? QLinearGradient(ax, 0, bx, 0)
            : QLinearGradient(0, ay, 0, by);
        gradient.setColorAt(0, colour(a));
        gradient.setColorAt(1, colour(b));
        fillInBands(p.get(), box, QBrush(gradient));
    }
    return TRUE;
}

BOOL PainterDC::AlphaBlend(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                           int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    QImage image = sourceOf(source);
    if (image.isNull())
        return FALSE;
    // With AC_SRC_ALPHA each pixel brings its own transparency. Otherwise the conversion drops the
    // alpha channel and the picture counts as opaque, whatever its alpha bytes hold.
    image = blend.AlphaFormat == AC_SRC_ALPHA
        ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : image.convertToFormat(QImage::Format_RGB32);
    const BlitGeometry g =
        blitGeometry(this, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight);
    // The constant alpha becomes the painter's opacity and multiplies with the alpha of the
    // pixels: 255 gives 1.0 and 51 gives 0.2.
    return blitImage(this, d.get(), m_bitmap, m_state, image, g.source, g.x1, g.y1, g.x2, g.y2,
                     QPainter::CompositionMode_SourceOver, blend.SourceConstantAlpha / 255.0);
}

BOOL PainterDC::TransparentBlt(int x, int y, int width, int height, CDC *source, int xSrc,
                               int ySrc, int srcWidth, int srcHeight, UINT transparent)
{
    // Converted to plain ARGB so that single pixels can be cleared. The result is this call's own
    // picture, and the source context keeps its pixels.
    QImage image = sourceOf(source).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return FALSE;
    // rgb() returns the colour with a full alpha byte, which is why the comparison below sets that
    // byte in the pixel too: the match is on colour alone.
    const QRgb key = ToQColor(transparent).rgb();
    for (int row = 0; row < image.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        // The key is removed before scaling, so a smoothed stretch cannot first blend it into its
        // neighbours and hide it from the comparison.
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] | 0xFF000000u) == key)
                line[col] = 0;
    }
    const BlitGeometry g =
        blitGeometry(this, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight);
    return blitImage(this, d.get(), m_bitmap, m_state, image, g.source, g.x1, g.y1, g.x2, g.y2,
                     QPainter::CompositionMode_SourceOver, 1.0);
}

// ---- text -----------------------------------------------------------------------------------------

PainterDC::FontEntry &PainterDC::currentFont() const
{
    // Finds or realises the font for the context's present state and moves it to the front of the
    // thread's list. The entry stays valid while this context holds it, that is, until a later
    // call here selects another one.
    const LOGFONT &lf = m_state.font;
    // Sizes need the length of a unit, not its direction, so contexts with y up and y down share
    // their fonts.
    const double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    auto &fonts = Impl::fonts();
    for (size_t i = 0; i < fonts.size(); ++i) {
        FontEntry &f = *fonts[i];
        // The whole LOGFONT is compared byte by byte, so fields that do not change the glyphs,
        // such as the escapement, also make a separate entry.
        if (std::memcmp(&f.key, &lf, sizeof lf) == 0 && f.scaleX == sx && f.scaleY == sy
            && f.extra == m_state.charExtra && f.dpiX == d->dpiX && f.dpiY == d->dpiY) {
            if (i != 0)
                std::rotate(fonts.begin(), fonts.begin() + qsizetype(i), fonts.begin() + qsizetype(i) + 1);
            // Holding the entry here keeps it alive if other contexts push it off the list.
            d->current = fonts.front();
            return *fonts.front();
        }
    }
    QFont font = faceFontOf(lf);
    // Weights from 600 count as bold. Where the family has no bold face, the regular one is chosen
    // and drawTextAt thickens it, so Qt must not embolden it as well.
    const bool syntheticBold = lf.lfWeight >= 600 && !hasBoldFace(font);
    if (syntheticBold)
        font.setWeight(QFont::Normal);
    // A height of 0 asks for the default, taken as 16 logical units. The sign is kept and passed
    // on to emHeightOf.
    const double height = (lf.lfHeight == 0 ? 16.0 : double(lf.lfHeight)) * sy;
    // The face's Windows cell, not the ascent and descent Qt reports: they
    // differ for many faces, and the PDF device, the HTML writer and the text
    // layout all size glyphs by the Windows cell.
    const FontCell cell = fontCellOf(font);
    const double em = emHeightOf(height, cell);
    // QFont takes whole pixel sizes above zero, so tiny text is held at 1 pixel.
    font.setPixelSize(std::max(1, int(std::lround(em))));
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth != 0) {
        // The stretch is the face's average width against the width asked
        // for, both at the same em: the PDF device scales its glyphs alike.
        const double scale = widthScaleOf(lf.lfWidth * sx, height, cell);
        // QFont counts the stretch in percent and accepts 1 to 4000: a scale of 0.5 becomes 50.
        font.setStretch(std::clamp(int(std::lround(scale * 100.0)), 1, 4000));
    }
    if (m_state.charExtra != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_state.charExtra * sx);
    // Makes room first, dropping the font unused the longest. A context still using it has its own
    // hold on it.
    if (fonts.size() >= Impl::kRealizedFonts)
        fonts.pop_back();
    auto made = std::make_shared<FontEntry>();
    made->key = lf;
    made->scaleX = sx;
    made->scaleY = sy;
    made->dpiX = d->dpiX;
    made->dpiY = d->dpiY;
    made->extra = m_state.charExtra;
    made->font = font;
    // Made when all settings are in place, so that measuring sees the same size, stretch and
    // spacing as drawing.
    made->measuring = measuringFontOf(font);
    made->syntheticBold = syntheticBold;
    // The cell's parts are fractions of the em and are multiplied by the rounded pixel size, which
    // is what the glyphs are drawn at: 0.88 at 20 pixels gives 17.6.
    made->ascent = cell.ascent * font.pixelSize();
    made->descent = cell.descent * font.pixelSize();
    fonts.insert(fonts.begin(), std::move(made));
    d->current = fonts.front();
    return *fonts.front();
}

const QFont &PainterDC::realizedFont() const
{
    return currentFont().font;
}

void PainterDC::drawTextAt(QPainter *painter, double x, double y, const QString &text,
                           const int *advances)
{
    // x and y are device pixels. The painter's transform, font, pen and brush are changed and not
    // put back, so each call needs its own scope or save.
    const QFont &font = realizedFont();
    const QFontMetricsF fm(font);
    const double width = advances ? 0 : fm.horizontalAdvance(text);
    double left = 0;
    double totalAdvance = width;
    if (advances) {
        // With advances given, the caller decides the width: the font's own widths are not used,
        // and the sum is scaled to device pixels.
        for (qsizetype i = 0; i < text.size(); ++i)
            totalAdvance += advances[i] * std::abs(scaleX());
    }
    const UINT align = m_state.textAlign;
    // TA_CENTER is 6 and contains the bit of TA_RIGHT, which is 2. The full value has to be tested
    // first, or centred text would be set to the right; TA_BASELINE and TA_BOTTOM below are tested
    // in the same order.
    if ((align & TA_CENTER) == TA_CENTER)
        left = -totalAdvance / 2;
    else if (align & TA_RIGHT)
        left = -totalAdvance;
    const FontEntry &entry = currentFont();
    // How far the baseline lies below the reference point: a full ascent for top alignment, 0 on
    // the baseline, and minus the descent when the point is the bottom of the cell.
    double baseline = entry.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -entry.descent;

    // The origin moves to the reference point before the turn, so the text, its background and its
    // alignment offset all rotate about that point.
    painter->translate(x, y);
    // The escapement turns the text from the logical x axis towards the
    // logical -y axis: with y up (form units) a positive angle turns it
    // clockwise on the page, with y down (MM_TEXT) counter-clockwise.
    const double escapement = m_state.font.lfEscapement / 10.0;
    painter->rotate(scaleX() * scaleY() < 0 ? escapement : -escapement);
    // Vertical faces ignore the horizontal offsets worked out above and paint their own
    // background.
    if (isVerticalFaceName(faceName(m_state.font))) {
        drawColumn(painter, entry, text, advances, std::abs(scaleY()), fm,
                   m_state.bkMode == OPAQUE ? std::optional<QColor>(ToQColor(m_state.bkColor))
                                            : std::nullopt,
                   ToQColor(m_state.textColor));
        return;
    }
    // The background covers the font's full cell over the text's whole advance, not just the inked
    // part, and must be painted before the glyphs.
    if (m_state.bkMode == OPAQUE)
        painter->fillRect(QRectF(left, baseline - entry.ascent, totalAdvance,
                                 entry.ascent + entry.descent),
                          ToQColor(m_state.bkColor));
    painter->setFont(font);
    painter->setPen(ToQColor(m_state.textColor));
    if (entry.syntheticBold) {
        // The outlines, filled and stroked two pixels wide: each stem one
        // pixel wider on either side.
        QPainterPath outline;
        // Without advances the text is shaped as a whole; with them each character is placed
        // separately, as in the plain drawing further down.
        if (!advances) {
            outline.addText(QPointF(left, baseline), font, text);
        } else {
            double pos = left;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                outline.addText(QPointF(pos, baseline), font, text.mid(i, n));
                for (qsizetype k = 0; k < n; ++k)
                    pos += advances[i + k] * std::abs(scaleX());
                i += n - 1;
            }
        }
        drawOutlined(painter, outline, ToQColor(m_state.textColor));
        return;
    }
    // The font's own spacing: one call, so kerning and joined forms are kept.
    if (!advances) {
        painter->drawText(QPointF(left, baseline), text);
        return;
    }
    // Upright text without lines through or under it on an image of our
    // own: the glyphs of each character are looked up once and the whole
    // text drawn in one go (drawing character by character shapes every one
    // anew). Printers and callers' painters get the characters one by one.
    if (m_state.font.lfEscapement == 0 && !font.underline() && !font.strikeOut()
        && !d->external && targetImage()) {
        // The glyph runs carry no underline, strike-out or rotation, so such text goes through the
        // loop below instead.
        drawGlyphsAt(painter, currentFont(), left, baseline, text, advances, std::abs(scaleX()),
                     Impl::kCachedAdvances);
        return;
    }
    // The same walk over the advances as in drawGlyphsAt, here with a drawText call for each
    // character.
    double pos = left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            n = 2;
        painter->drawText(QPointF(pos, baseline), text.mid(i, n));
        for (qsizetype k = 0; k < n; ++k)
            pos += advances[i + k] * std::abs(scaleX());
        i += n - 1;
    }
}

BOOL PainterDC::TextOut(int x, int y, const QString &text)
{
    PaintScope p(beginPainting(d.get(), m_bitmap), m_state.hasClip ? &m_state.clip : nullptr);
    if (!p)
        return FALSE;
    double dx, dy;
    logicalToDevice(x, y, &dx, &dy);
    // Text starts on a whole pixel, so the same string looks alike wherever it is placed.
    drawTextAt(p.get(), std::round(dx), std::round(dy), text, nullptr);
    return TRUE;
}

BOOL PainterDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                           const int *advances)
{
    // The clip is needed as a region here, since the rectangle may narrow it; without a clip it
    // starts as the whole surface.
    QRegion clip = m_state.hasClip ? m_state.clip.region()
                                   : QRegion(QRect(QPoint(0, 0), deviceSize()));
    QRect box;
    if (rect) {
        // Without a rectangle the options have no effect.
        box = deviceRectOf(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_CLIPPED)
            clip = clip.intersected(box);
    }
    PaintScope p(beginPainting(d.get(), m_bitmap), &clip);
    if (!p)
        return FALSE;
    // Painted before the text and under the same clip. It covers the box even where the text is
    // shorter.
    if (rect && (options & ETO_OPAQUE))
        p->fillRect(box, ToQColor(m_state.bkColor));
    double dx, dy;
    logicalToDevice(x, y, &dx, &dy);
    // The mode is context state that outlives the call, so it is put back after the text has been
    // drawn.
    const int saved = m_state.bkMode;
    if (rect && (options & ETO_OPAQUE))
        m_state.bkMode = TRANSPARENT;  // the box is the background
    drawTextAt(p.get(), std::round(dx), std::round(dy), text, advances);
    m_state.bkMode = saved;
    return TRUE;
}

int PainterDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    if (!rect)
        return 0;
    // The text is laid out in device pixels, with the same font metrics it is later drawn with, so
    // the line breaks suit the surface.
    const QRect box = deviceRectOf(rect->left, rect->top, rect->right, rect->bottom);
    const FontEntry &entry = currentFont();
    const QFontMetricsF fm(entry.font);
    const DrawTextLayout layout = layoutDrawText(
        text, box.width(), box.height(), format, entry.ascent + entry.descent,
        [&fm](const QString &t) { return fm.horizontalAdvance(t); });
    const double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    // Measures without drawing: only the far edges of the rectangle move. Where y runs up, the
    // bottom is the smaller number: with top 100, a layout of 40 pixels and a scale of -2, it
    // becomes 80.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + (scaleX() < 0 ? -1 : 1) * LONG(std::lround(layout.width / sx));
        rect->bottom = rect->top + (scaleY() < 0 ? -1 : 1) * LONG(std::lround(layout.height / sy));
        return int(std::lround(layout.height / sy));
    }
    QRegion clip = m_state.hasClip ? m_state.clip.region()
                                   : QRegion(QRect(QPoint(0, 0), deviceSize()));
    // The rectangle cuts off text that does not fit, unless the caller asked for no clipping.
    if (!(format & DT_NOCLIP))
        clip = clip.intersected(box);
    PaintScope p(beginPainting(d.get(), m_bitmap), &clip);
    if (!p)
        return 0;
    const UINT savedAlign = m_state.textAlign;
    // The layout has already placed each line from its top left corner; the context's own
    // alignment would shift the lines a second time.
    m_state.textAlign = TA_LEFT | TA_TOP;
    const LONG savedEscapement = m_state.font.lfEscapement;
    for (const DrawTextLine &line : layout.lines) {
        // drawTextAt moves the painter's origin, so without this pair every line would start from
        // the place of the line before.
        p->save();
        drawTextAt(p.get(), box.x() + line.x, box.y() + line.y, line.text, nullptr);
        p->restore();
    }
    m_state.textAlign = savedAlign;
    m_state.font.lfEscapement = savedEscapement;
    // The height in logical units, the same number the measuring branch returns.
    return int(std::lround(layout.height / sy));
}

SIZE PainterDC::GetTextExtent(const QString &text) const
{
    FontEntry &current = currentFont();
    // Measured with the unhinted twin of the drawing font. The key of the entry covers the scale,
    // so a kept advance cannot be reused at another zoom.
    const QFontMetricsF fm(current.measuring);
    double width = 0;
    // Text layout measures character by character: a single character's
    // advance is kept with its font instead of being shaped again.
    const bool single = text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate());
    // A single character is one UTF-16 unit or a surrogate pair. Longer strings are measured as a
    // whole each time, as shaping can make them differ from the sum of their characters.
    if (single) {
        const auto found = current.charAdvance.constFind(text);
        if (found != current.charAdvance.constEnd()) {
            width = *found;
        } else {
            width = fm.horizontalAdvance(text);
            // A full table takes no more entries but keeps those it has; further characters are
            // still measured correctly, just not remembered.
            if (current.charAdvance.size() < Impl::kCachedAdvances)
                current.charAdvance.insert(text, width);
        }
    } else {
        width = fm.horizontalAdvance(text);
    }
    // Device pixels go back to whole logical units. The height is that of the font's cell, the
    // same for any text, also for an empty one.
    return SIZE{LONG(std::lround(width / std::abs(scaleX()))),
                LONG(std::lround((current.ascent + current.descent) / std::abs(scaleY())))};
}

BOOL PainterDC::GetTextMetrics(TEXTMETRICW *metrics) const
{
    if (!metrics)
        return FALSE;
    FontEntry &current = currentFont();
    // The numbers depend on nothing beyond the entry's key, so the first answer serves for as long
    // as the font is kept.
    if (current.metrics) {
        *metrics = *current.metrics;
        return TRUE;
    }
    const QFont &font = current.font;
    const QFontMetricsF fm(font);
    const double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    const LOGFONT &lf = m_state.font;
    *metrics = TEXTMETRICW{};
    metrics->tmAscent = LONG(std::lround(current.ascent / sy));
    metrics->tmDescent = LONG(std::lround(current.descent / sy));
    // Added up from the rounded parts, so that height equals ascent plus descent exactly; rounding
    // the sum could differ by one.
    metrics->tmHeight = metrics->tmAscent + metrics->tmDescent;
    // The part of the cell beyond the em: a cell of 17.6 + 4.4 at 20 pixels leaves 2. A face whose
    // cell is smaller than its em gives 0 instead of a negative value.
    metrics->tmInternalLeading = std::max<LONG>(
        0, LONG(std::lround((current.ascent + current.descent - font.pixelSize()) / sy)));
    metrics->tmExternalLeading = std::max<LONG>(0, LONG(std::lround(fm.leading() / sy)));
    metrics->tmAveCharWidth = LONG(std::lround(fm.averageCharWidth() / sx));
    metrics->tmMaxCharWidth = LONG(std::lround(fm.maxWidth() / sx));
    // A weight of 0 means that none was asked for and is reported as normal.
    metrics->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    metrics->tmItalic = lf.lfItalic;
    metrics->tmUnderlined = lf.lfUnderline;
    metrics->tmStruckOut = lf.lfStrikeOut;
    metrics->tmCharSet = lf.lfCharSet;
    metrics->tmDigitizedAspectX = LONG(std::lround(d->dpiX));
    metrics->tmDigitizedAspectY = LONG(std::lround(d->dpiY));
    // These character codes are fixed answers and are not read from the face.
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFFFC;
    metrics->tmDefaultChar = 0x30FB;
    metrics->tmBreakChar = 0x20;
    current.metrics = *metrics;
    return TRUE;
}

// ---- documents and pages -----------------------------------------------------------------------

int PainterDC::StartDoc(const DOCINFO *info)
{
    (void)info;
    // The count starts again, so the first page of this document is not preceded by a page break.
    d->pagesEnded = 0;
    d->pageOpen = false;
    // Begins the painter at once, so that a device that cannot be opened is reported here and not
    // at the first line drawn.
    return beginPainting(d.get(), m_bitmap) ? 1 : 0;
}

QPagedPaintDevice *PainterDC::pagedDevice() const
{
    // Null for images and widgets; an external painter must still have a device to give a paged
    // one.
    return dynamic_cast<QPagedPaintDevice *>(d->external ? d->external->device() : d->device);
}

int PainterDC::StartPage()
{
    // A paged device starts out with its first page ready, so a new page is requested from the
    // second on. An open page is not broken again, and surfaces without pages just count.
    if (d->paged && d->pagesEnded > 0 && !d->pageOpen) {
        QPagedPaintDevice *paged = pagedDevice();
        if (!paged || !paged->newPage())
            return 0;
    }
    d->pageOpen = true;
    return 1;
}

int PainterDC::EndPage()
{
    // No page break is made here: it waits for the next StartPage, so a document does not end with
    // an empty page.
    d->pageOpen = false;
    ++d->pagesEnded;
    return 1;
}

int PainterDC::EndDoc()
{
    // Ending the context's painter is what finishes the document on its device. A caller's painter
    // is left for the caller to end.
    flush();
    return 1;
}

} // namespace platform
