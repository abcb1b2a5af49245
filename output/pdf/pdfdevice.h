#pragma once
// The PDF device: the back end of output mode 2 of CFDC. Every drawing call
// of a page becomes PDF content in dots of the document's resolution (each
// page starts with a 72/dpi scale), written through libharu and the objects
// of pdfadditions.h. Texts use CID fonts under the UCS-2 CMaps, from the
// face's TrueType file (embedded when asked) or the built-in "MS-Mincyo".
//
// Library errors never stop a run: the operator concerned is left out and
// the error is listed once in Problems(); one that spoils the document (a
// failed serialisation, memory) makes SaveToStream() answer 0. The file is
// written once, as the run goes (pdffile.h).

#include "engine/base/sinks/deflatesink.h"
#include "engine/device/backends.h"
#include "output/pdf/contentbuffer.h"
#include "output/pdf/pdfadditions.h"
#include "output/pdf/pdffile.h"
#include "engine/base/codetable.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <hpdf.h>


#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace output::pdf {

class PdfDevice : public CPdfDC
{
public:
    PdfDevice();
    ~PdfDevice() override;
    PdfDevice(const PdfDevice &) = delete;
    PdfDevice &operator=(const PdfDevice &) = delete;

    // ---- document and pages ----
    void BeginDocument(const PDFDOCINFO &info) override;
    void AddPage() override;
    void SetupPage(int dmOrientation, int paperWidth, int paperLength, int quality) override;
    void SetResolution(float x, float y) override;
    int EndPage() override;
    qint64 SaveToStream() override;
    void BeginTemplateLayer() override { m_templateLayer = true; }
    void EndTemplateLayer() override { m_templateLayer = false; }
    QStringList Problems() const override { return m_problems; }

    // ---- state ----
    void SelectObject(const GDIOBJINFO &info) override;
    int SelectedObject(int kind) const override;
    bool SelectObjectAt(int kind, int index) override;
    COLORREF SetTextColor(COLORREF c) override;
    COLORREF SetBkColor(COLORREF c) override;
    COLORREF GetBkColor() const override { return m_bkColor; }
    int SetBkMode(int mode) override;
    int GetBkMode() const override { return m_bkMode; }
    int SetMapMode(int mode) override;
    int GetMapMode() const override { return m_mapMode; }
    // LOGPIXELSX and LOGPIXELSY: the page's resolution, the unit LPtoDP gives; 0 otherwise.
    int GetDeviceCaps(int index) const override;
    int SetROP2(int mode) override;
    // Stored as COLORONCOLOR whatever is asked: the file has no stretching modes.
    int SetStretchBltMode(int mode) override;
    int SaveDC();
    // -1: the last saved state; else the n-th (from 1). 0 when out of range.
    int RestoreDC(int index);
    POINT GetWindowOrg() const override { return m_origin; }
    POINT SetWindowOrg(int x, int y) override;
    BOOL DPtoLP(RECT *rect) const override;
    void DPtoLPSize(SIZE *size) const override;
    BOOL LPtoDP(POINT *points, int count) const override;
    BOOL LPtoDPRect(RECT *rect) const override;
    int GetClipBox(RECT *rect) const override;
    int SelectClipRgn(const CRgn *region) override;

    // ---- drawing ----
    POINT MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const POINT *points, int count) override;
    BOOL Polygon(const POINT *points, int count) override;
    BOOL Rectangle(int l, int t, int r, int b) override;
    BOOL RoundRect(const RECT *r, int w, int h) override;
    BOOL Ellipse(const RECT *r) override;
    BOOL Arc(const RECT *r, int x1, int y1, int x2, int y2) override;
    BOOL Pie(const RECT *r, int x1, int y1, int x2, int y2) override;
    void FillRect(const RECT *rect, const CBrush *brush) override;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) override;
    BOOL TextOut(int x, int y, const QString &text) override;
    BOOL CallExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                        const int *advances) override;
    int DrawText(const QString &text, RECT *rect, UINT format) override;
    int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                      const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                      COLORREF key) override;
    BOOL GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh,
                      ULONG mode) override;

    // ---- for tests ----
    // Off: every text takes the general way (the one-pass way must write the
    // same content).
    void setPlainTextPath(bool on) { m_plainTextPath = on; }
    // The content written so far on the current page (uncompressed).
    QByteArray pageContent() const { return m_content.toByteArray(); }
    int objectCount() const { return int(m_objects.size()); }
    int currentIndex(int kind) const { return m_current[kind]; }
    // Page coordinates (dots) of a logical point. Every number a page's
    // drawing writes comes here: the map mode of forms, 0.1 mm, inline.
    [[gnu::always_inline]] double pageX(double x) const
    {
        if (m_mapMode == MM_LOMETRIC)
            return lometric(std::trunc(m_info.fOffsetX)) + lometric(x) + lometric(m_origin.x);
        return otherPageX(x);
    }
    [[gnu::always_inline]] double pageY(double y) const
    {
        if (m_mapMode == MM_LOMETRIC)
            return lometric(m_origin.y) + pageHeightDots() + lometric(y)
                   - lometric(std::trunc(m_info.fOffsetY));
        return otherPageY(y);
    }
    HPDF_Doc document() const { return m_doc; }
    // Whether finished pages went to the file ahead of the open objects;
    // `bytes` 0 sends every page ahead.
    bool pagesWrittenAhead() const { return m_file && m_file->pagesAhead(); }
    void setHeldPageBytes(qint64 bytes)
    {
        if (m_file)
            m_file->setHeldBytes(bytes);
    }

    // Per-character advance widths (logical units) of a text in the current font.
    double MeasureText(const QString &text, std::vector<double> *advances);

private:
    struct Face {
        QByteArray fontName;  // the library's font definition name
        std::array<HPDF_Font, 8> handles{};
    };
    struct FontState {
        HPDF_Font font = nullptr;
        // A vertical face's font under the horizontal CMap: the characters
        // its column lays on their side are written with it, turned.
        HPDF_Font sideways = nullptr;
        double size = 0;      // dots
        // The size and one and two dots in logical units, for the map mode
        // and resolution the state is kept for.
        double sizeLogical = 0;
        double oneDot = 0, twoDots = 0;
        double ascent = 0;    // shares of the cell, logical units
        double descent = 0;
        double widthScale = 1;  // horizontal text: the stretch a font width asks for
        double angle = 0;     // degrees
        bool italic = false, underline = false, strike = false, vertical = false;
        bool bold = false;    // from semi-bold up: the outline stroked too
        // The face's own underline and strike-out, logical units: centre
        // below and above the baseline, thickness; 0 when unknown.
        double underlineAt = 0, strikeOutAt = 0, decorationWidth = 0;
    };
    struct CachedImage {
        QByteArray rgb;
        QByteArray alpha;
        int width = 0, height = 0;
        COLORREF key = CLR_INVALID;
        size_t hash = 0;
        HPDF_Image image = nullptr;
    };
    struct Gradient {
        TRIVERTEX v[2];
        ULONG mode = 0;
    };
    struct SavedState {
        int mapMode;
        COLORREF textColor;
    };

    // The text state last written on the page; unknown at a page start and
    // after a restored state it was not saved with.
    struct TextGraphicsState {
        HPDF_Font font = nullptr;
        double size = -1;           // dots, as written
        int render = -1;            // Tr
        double charSpacing = std::numeric_limits<double>::quiet_NaN();  // Tc, dots
        double horizontalScale = std::numeric_limits<double>::quiet_NaN();  // stretch of Tz
    };
    // The colours and line state last written on the page, shared by paths
    // and texts: each is written only when what is asked differs from it.
    struct PaintState {
        COLORREF fill = CLR_INVALID;    // rg (DeviceRGB) in force; invalid: unknown or a pattern
        COLORREF stroke = CLR_INVALID;  // RG
        double width = std::numeric_limits<double>::quiet_NaN();  // w, dots
        bool capsAndJoins = false;      // "1 J" and "1 j" in force
        int dash = -1;                  // the dash in force: its place in m_dashes, -1 unknown
        bool darken = false;            // the blend mode Darken in force (else Normal)
    };

    static void onLibraryError(HPDF_STATUS error, HPDF_STATUS detail, void *self);
    void noteProblem(const QString &text);
    // An operator of a path, fill, clip or image.
    // It leaves the colours, the line state and the text state as they were:
    // what changes them says so (setFill, setStroke, restoreState).
    void op(const QByteArray &text)
    {
        m_content += text;
        m_content += '\n';
    }
    // The same for an operator written as it stands ("S", "f"): no array made for it.
    void op(const char *text)
    {
        m_content += text;
        m_content += '\n';
    }
    // "q" and "Q" with what they keep: the state written before a group is in
    // force again after it.
    void saveState();
    void restoreState();
    // rg, RG and w, written when they differ from what is in force.
    bool setColour(COLORREF &inForce, COLORREF c, const char *name);
    void setFill(COLORREF c);
    void setStroke(COLORREF c);
    void setLineWidth(double dots);
    // A text operator line, appended as it is built.
    void put(const char *text) { m_content += text; }
    void putNumber(double v);         // n() appended, then a blank
    void putColour(COLORREF c, const char *name);
    QByteArray n(double v) const;
    double scale(double v) const;     // s(): logical length to dots
    double unscale(double v) const;   // dots back to logical units
    double mapFactor() const;         // logical to device units (LPtoDP)
    [[gnu::always_inline]] double pageHeightDots() const
    {
        const double points = m_page ? m_pageHeight : 841.0;
        return points * m_fDpi / 72.0;
    }
    // scale() in MM_LOMETRIC.
    [[gnu::always_inline]] double lometric(double v) const { return v * m_fDpi / 254.0; }
    double otherPageX(double x) const;
    double otherPageY(double y) const;

    const GDIOBJINFO *current(int kind) const;
    int applyPen();
    int applyBrush();
    // The painting operator of the rule, or null when nothing is painted.
    static const char *paintOp(int penStyle, int brushStyle, bool evenOdd);
    bool paint(int penStyle, int brushStyle, bool evenOdd = false);
    // m and l through the points (page coordinates), back to the first when
    // closed, appended to the page's content.
    void putPointPath(const POINT *points, int count, bool close);
    struct ArcShape {
        double cx, cy, rx, ry;  // dots
        double a0, a1;          // radians, a1 > a0
    };
    ArcShape arcShape(const RECT *r, int x1, int y1, int x2, int y2) const;
    void appendArc(double cx, double cy, double rx, double ry, double a0, double a1, bool move,
                   double pi);
    void endClip();
    void clipRects(const QList<QRect> &rects, bool fill);
    // Clips to a polygon's outline as a path (the rule: winding or even-odd).
    void clipOutline(const QPolygon &outline, Qt::FillRule rule);
    QRectF deviceRectToPage(const QRect &r) const;
    QPointF devicePointToPage(const QPoint &p) const;
    bool writePendingGradient();

    void registerDefaultMincho();
    // Whether a face's file is a bold style of its family (head macStyle bit 0).
    bool isBoldFile(const GDIOBJINFO::FontFace &face);
    Face *findFace(const GDIOBJINFO *font);
    HPDF_Font handleFor(Face &face, int cmap);
    FontState prepareFont();
    // The current font's state, worked out once per font, map mode and
    // resolution: kept by the font's index in m_objects (slot 0: no font),
    // which never changes what it holds.
    const FontState &fontState()
    {
        if (m_fontStateMapMode != m_mapMode || m_fontStateDpi != m_fDpi)
            return newFontState();
        const size_t slot = size_t(m_current[3] + 1);
        if (slot < m_fontStates.size() && m_fontStates[slot])
            return *m_fontStates[slot];
        return newFontState();
    }
    const FontState &newFontState();
    // Writes the font, colours, rendering mode and width of text that differ
    // from what is in force. Most texts of a page are drawn in the state in
    // force: that is told here, inline, without a call.
    void writeTextState(const FontState &font)
    {
        const COLORREF fill = m_textColor >= 0x1000000 ? 0 : m_textColor;
        if (font.font == m_textState.font && font.size == m_textState.size && !font.bold
            && m_textState.render == 0 && m_paint.fill == fill)
            return;
        writeTextStateChanges(font);
    }
    void writeTextStateChanges(const FontState &font);
    // Writes the character spacing (Tc, dots) when another is in force.
    void writeCharSpacing(double spacing)
    {
        if (!(std::fabs(m_textState.charSpacing - spacing) < 1e-9))
            writeCharSpacingLine(spacing);
    }
    void writeCharSpacingLine(double spacing);
    // Writes the horizontal scaling (Tz) of a stretch, to the four places a
    // text matrix gives it, when another is in force.
    void writeHorizontalScale(double stretch);
    // A font's name on the current page, asked of the library (which also
    // puts it in the page's resources) once per page and font, with the
    // font's Tf line at the size it was last selected: a table with fonts of
    // its own for its columns selects them again at nearly every cell.
    struct LocalFont {
        HPDF_Font font = nullptr;
        const char *name = nullptr;
        double size = -1;     // dots, of the line kept; -1: none yet
        std::uint8_t length = 0;
        char line[2 * kMaxPdfNumberLength];
    };
    LocalFont *localFont(HPDF_Font font);
    DocumentFile::Page *m_localFontsPage = nullptr;
    std::vector<LocalFont> m_localFonts;
    // A glyph's width in the font, asked of the library once per code (which
    // also marks the glyph used): the measuring reads known ones from the table.
    int charWidthAsked(HPDF_Font font, char16_t code);
    // The text with the vertical forms of its punctuation that the current
    // (embedded) face has.
    QString verticalForms(const QString &text);
    int libraryCharWidth(HPDF_Font font, char16_t code) const;
    // `ownWidths`: the glyphs' widths in the font, thousandths of an em.
    void drawTextRun(double x, double y, QStringView text, const double *advances,
                     const int *ownWidths, const FontState &first);
    int textOut(int x, int y, UINT options, const RECT *clip, const QString &text,
                const int *advances);
    // The blend mode for what is drawn next: Darken for lines and fills of
    // the mask-pen mix mode, else Normal; written when it changes.
    void applyBlend(bool darken);
    // textOut for a text without line-break characters; `hasBar`: it holds
    // a vertical line or a broken bar.
    int textOutOf(int x, int y, UINT options, const RECT *clip, const QString &text,
                  const int *advances, bool hasBar);
    // The way of every text that the plain way does not take.
    [[gnu::noinline]] int generalTextOut(int x, int y, UINT options, const RECT *clip,
                                         const QString &text, const int *advances);
    // textOut for an upright, unturned text without slant, bars or a
    // background, every glyph's box known: the same content, worked out in
    // one pass. False, with nothing written, for a text that takes the
    // general way.
    bool plainTextOut(int x, int y, const RECT *clip, QStringView text, const int *advances,
                      const FontState &font, bool hasBar);
    // What plainTextOut's pass over a text's glyphs finds: the heights
    // (thousandths) and the least left and greatest right of the outlines
    // drawn, for the bounds; the advances before the last glyph, and whether
    // one was negative; whether every glyph moves by the same adjustment.
    struct PlainScan {
        bool ok = true;  // false: the text takes the general way
        bool inked = false;
        bool evenRun = true;
        double even = 0;
        int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
        int leastLeft = std::numeric_limits<int>::max();
        int mostRight = std::numeric_limits<int>::min();
        qint64 run = 0;
        int signs = 0;
        bool escaped = false;  // a code has a byte escaped in a literal string
    };
    // The texts of a form repeat (a column's item names, its headings, small
    // numbers): a short text met a second time is kept with its pass and the
    // text of its codes (up to "ET"), which depend only on what is kept with
    // them, and written from there when met again.
    struct KeptTextKey {
        HPDF_Font font;
        double size, stretch;  // logical size and width scale
        const char16_t *chars;
        const int *advances;  // null: the font's widths
        qsizetype count;
        bool clipped;
        // The font's and the codes', from three codes up: the first, middle
        // and last four read as words, which cover a text of up to twelve;
        // a longer one, and the advances, are told apart when it is found.
        [[gnu::always_inline]] std::uint64_t hash() const
        {
            constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
            std::uint64_t head = 0, middle = 0, tail = 0;
            if (count >= 4) {
                std::memcpy(&head, chars, sizeof head);
                std::memcpy(&middle, chars + (count - 4) / 2, sizeof middle);
                std::memcpy(&tail, chars + count - 4, sizeof tail);
            } else {
                std::uint32_t first, last;
                std::memcpy(&first, chars, sizeof first);
                std::memcpy(&last, chars + count - 2, sizeof last);
                head = first;
                tail = last;
            }
            auto h = (std::uint64_t(reinterpret_cast<quintptr>(font)) ^ std::uint64_t(count)) * k;
            h = (h ^ head) * k;
            h = (h ^ middle) * k;
            h = (h ^ tail) * k;
            return h ^ (h >> 31);
        }
    };
    struct KeptText {
        static constexpr qsizetype kChars = 16;
        std::uint64_t hash = 0;
        HPDF_Font font = nullptr;
        double size = 0, stretch = 0;
        bool clipped = false, hasAdvances = false;
        std::uint8_t count = 0;  // 0: nothing kept here
        std::uint16_t bodyLength = 0;
        char16_t chars[kChars];
        int advances[kChars];
        PlainScan scan;
        char body[224];
    };
    // Two places a hash, the one kept last first.
    static constexpr size_t kKeptTexts = 512;
    static constexpr size_t kMetTexts = 4096;
    // The kept text of the key, or null; `keep` then tells whether the text
    // was met once before, to be kept this time.
    [[gnu::always_inline]] KeptText *keptText(const KeptTextKey &key, std::uint64_t hash,
                                              bool &keep)
    {
        if (m_keptTexts.empty())
            makeKeptTexts();
        KeptText *const pair = &m_keptTexts[size_t(hash >> 55) & (kKeptTexts - 2)];
        if (pair[0].hash == hash && sameKeptText(pair[0], key))
            return &pair[0];
        if (pair[1].hash == hash && sameKeptText(pair[1], key))
            return &pair[1];
        // Kept the second time it is met: most texts of a page are met once.
        std::uint32_t &met = m_metTexts[size_t(hash) & (kMetTexts - 1)];
        const auto tag = std::uint32_t(hash >> 32) | 1;
        keep = met == tag;
        met = tag;
        return nullptr;
    }
    // Whether the kept text is the key's (its hash told already).
    static bool sameKeptText(const KeptText &entry, const KeptTextKey &key);
    void makeKeptTexts();
    void keepText(const KeptTextKey &key, std::uint64_t hash, const PlainScan &scan,
                  const char *codes, size_t length);
    std::vector<KeptText> m_keptTexts;
    std::vector<std::uint32_t> m_metTexts;  // the hashes' tags of texts met once
    // A text's clip group: q and the rectangle's clip, closed by restoreState.
    void beginTextClip(const RECT &clip);
    // Where a text's ink lies against its clip rectangle.
    struct InkFit {
        bool inside = false;  // wholly: the text needs no clip group
        bool across = false;  // between its left and right: cut, if at all, above or below
    };
    // How the box from x0 to x1 and y0 to y1 (logical units, either way round
    // vertically) lies in a rectangle given either way round.
    static InkFit fitIn(const RECT &r, double x0, double x1, double y0, double y1)
    {
        const bool across = std::min(r.left, r.right) <= x0 && x1 <= std::max(r.left, r.right);
        return InkFit{across && std::min(r.top, r.bottom) <= std::min(y0, y1)
                          && std::max(y0, y1) <= std::max(r.top, r.bottom),
                      across};
    }
    // The texts of a table row share one clip group where the rectangle
    // cuts their ink only above or below: a band as high as the row and as
    // wide as the page clips each of them as its own cell would. A text that
    // finds the band's Q last in the content, with the same top and height,
    // takes the Q back and is written inside.
    enum TextGroup { NoGroup, CellGroup, BandGroup };
    // Reopens the band for a text clipped at `clip` whose ink fits across:
    // only where the band's Q is the last thing written, told inline.
    bool reopenTextBand(const RECT *clip, InkFit fit)
    {
        return m_band.endAt == m_content.size() && reopenBandAgain(clip, fit);
    }
    bool reopenBandAgain(const RECT *clip, InkFit fit);
    // The group of a text that the rectangle cuts (opened after its state).
    TextGroup openTextGroup(const RECT &clip, InkFit fit);
    void closeTextGroup(TextGroup group);
    // Whether a text's glyph cells at (x, y), `total` across in the advances
    // now in m_advances, lie inside its clip rectangle, which then needs no
    // clip group.
    InkFit textInside(const RECT &clip, int x, int y, const FontState &font, double total,
                      double naturalLast, bool opaque, QStringView text);
    // The same answer from the glyphs' own outline boxes, which lie well
    // inside the font's cell; nullopt when a box is not known.
    std::optional<InkFit> inkInside(const RECT &clip, int x, int y, const FontState &font,
                                    QStringView text);
    struct GlyphBox {
        qint16 left = 0, bottom = 0, right = 0, top = 0;  // thousandths of an em
    };
    // A glyph's outline box from the font file, asked once per code;
    // nullopt for fonts without outlines at hand and for missing glyphs.
    std::optional<GlyphBox> glyphBox(HPDF_Font font, char16_t code);
    // The width table of a font: most often the one asked for last.
    size_t widthTableFor(HPDF_Font font)
    {
        if (m_lastWidths < m_widthTables.size() && m_widthTables[m_lastWidths].font == font)
            return m_lastWidths;
        return findWidthTable(font);
    }
    size_t findWidthTable(HPDF_Font font);

    HPDF_Image imageFor(const QByteArray &rgb, const QByteArray &alpha, int w, int h,
                        COLORREF key);
    bool finishDocument();
    // The passwords and permissions of the document, before its first object
    // is written: every object is encrypted as it is written. False when
    // they are refused.
    bool startEncryption();
    // The page's content (m_content) compressed into `out` as a zlib stream.
    bool compressContent(QByteArray &out, QString *error);

    HPDF_Doc m_doc = nullptr;
    // The page being drawn, made by the file, not by the library.
    DocumentFile::Page *m_page = nullptr;
    bool m_saving = false;
    bool m_spoiled = false;
    // The document's file; made with the document.
    std::unique_ptr<DocumentFile> m_file;
    QStringList m_problems;
    QList<HPDF_STATUS> m_errorCodes;
    PDFDOCINFO m_info;
    DocumentAdditions m_additions;
    ContentBuffer m_content;
    QByteArray m_compressed;  // a page's compressed content, the room kept
    output::WholeBufferDeflater m_compressor;
    float m_fDpi = 600.0f;
    double m_pageHeight = 841.0;  // points, of the current page
    double m_pageWidth = 595.0;   // points, of the current page

    std::vector<GDIOBJINFO> m_objects;
    int m_current[4] = {-1, -1, -1, -1};  // by kind: 1 brush, 2 pen, 3 font
    std::array<std::vector<int>, 4> m_objectsOfKind;  // indices in m_objects by kind
    // The pen applied last and what it asks of the page: its line width,
    // dash entries and colour, worked out when the pen changes.
    std::optional<GDIOBJINFO> m_lastPen;
    double m_lastPenWidth = 0;
    int m_lastPenDash = 0;
    // The dash arrays' entries met, "" (solid) first: a state records its
    // dash by place, so that saving a state copies no text.
    std::vector<QByteArray> m_dashes{QByteArray()};
    COLORREF m_lastPenColour = 0;
    // The hatched or pattern brush whose pattern is the fill in force.
    std::optional<GDIOBJINFO> m_writtenPattern;
    PaintState m_paint;
    std::vector<std::pair<PaintState, TextGraphicsState>> m_savedStates;  // by q
    // The last text band written on the page (see reopenTextBand).
    struct TextBand {
        qsizetype endAt = -1;  // the content's size just after its Q
        // Its rectangle's top and bottom, and what maps them to the page.
        LONG top = 0, bottom = 0;
        int mapMode = 0;
        LONG originY = 0;
        float dpi = 0;
        PaintState paint;  // in force inside it when it was closed
        TextGraphicsState text;
    } m_band;

    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = 2;
    int m_arcDirection = 1;
    int m_mapMode = 1;
    int m_rop2 = 13;
    int m_stretchMode = 1;
    POINT m_origin{0, 0};
    POINT m_currentPoint{0, 0};
    // Where the last segment's painting operator stands, to continue its path.
    qsizetype m_lastPaintAt = -1;
    POINT m_lastPaintEnd{0, 0};
    int m_clipDepth = 0;
    std::vector<SavedState> m_saved;
    std::vector<Gradient> m_gradients;
    struct CachedFunction {
        float c[6];
        HPDF_Dict function;
    };
    std::vector<CachedFunction> m_functions;
    std::vector<CachedImage> m_images;
    QHash<QString, Face> m_faces;
    QHash<QString, QByteArray> m_loadedFiles;  // path|index|embed -> font name
    QHash<QString, bool> m_boldFiles;          // path|index -> the file is a bold style
    QHash<QByteArray, QString> m_fontFiles;     // font name -> its file
    // The files of the embedded faces, mapped while the document lives: the
    // library reads glyphs from them as codes are first drawn, and the save
    // cuts each face from its file.
    struct EmbeddedFontFile;
    std::vector<std::unique_ptr<EmbeddedFontFile>> m_embeddedFontFiles;
    const char *loadEmbeddedTrueType(const QString &path, int index);
    bool m_templateLayer = false;
    bool m_jpFontsLoaded = false;

    TextGraphicsState m_textState;
    // The lines that set a text state value ("-1.1387 Tc", "86.05 Tz"), kept
    // by the value they were made from: a table with fonts of its own for its
    // columns sets them again at nearly every cell, from a few values a page.
    struct StateLine {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;  // 0: nothing kept here
        char text[23] = {};
    };
    std::array<StateLine, 8> m_charSpacingLines{};
    std::array<StateLine, 8> m_horizontalScaleLines{};
    // TJ's, three places: a few values a font, but more fonts than eight
    // places keep apart, each value's place found by a hash.
    std::array<StateLine, 64> m_adjustmentTexts{};
    // fontState()'s cache: the font index, map mode and resolution it is for.
    std::vector<std::optional<FontState>> m_fontStates;
    int m_fontStateMapMode = 0;
    float m_fontStateDpi = 0;
    // Advances (thousandths of an em) by 16-bit code, per font handle, each
    // asked of the library once: its lookup searches the cmap linearly.
    // Held plus one, 0 for a code not asked yet.
    struct WidthTable {
        HPDF_Font font = nullptr;
        CodeTable<quint16> widths;
        // The blocks of 256 codes with a width asked: only these are read
        // when the document is saved.
        std::bitset<256> askedBlocks;
        // The boxes of the codes drawn, by code: a text asks for every
        // glyph's box, so the lookup is an index, in blocks made for the
        // codes drawn.
        struct KnownBox {
            qint16 left, bottom, right, top;  // as GlyphBox
            // The glyph's width (as the widths hold it, less one), kept here
            // for the plain text way once `plain` is set: one look-up a glyph.
            quint16 own;
            std::uint8_t known;  // 0 not asked yet, 1 no box, 2 box
            // For the plain text way: 0 not looked at yet (and always for a
            // private-use code, which may be a run of its own); else the width
            // and box are known: 1 no box, 2 an empty outline, 3 an outline
            // (the low two bits), and kEscaped where a byte of the code is
            // escaped in a literal string.
            std::uint8_t plain;
        };
        static constexpr std::uint8_t kEscaped = 4;
        CodeTable<KnownBox> boxes;
        std::unique_ptr<QFile> file;  // the font's file, mapped for the boxes
        const uchar *bytes = nullptr;
        qint64 size = 0;
        bool fileTried = false;
    };
    std::vector<WidthTable> m_widthTables;
    // A code's width and box for the plain text way, asked of the library and
    // the font file the first time and kept with its box (a private-use code
    // is asked again each time: it may be a run of its own).
    WidthTable::KnownBox plainGlyph(HPDF_Font font, char16_t code);
    // The library's font for a face under a CMap, made with a CID table of
    // one code (see the definition), and the fonts so made.
    HPDF_Font sparseFont(const char *fontName, int cmap);
    struct SparseFont {
        HPDF_Font font;
        int cmap;
    };
    std::vector<SparseFont> m_sparseFonts;
    // Their widths and, for embedded faces, their glyph maps, for the codes
    // the document used: at the save.
    void completeSparseFonts();
    // The embedded faces' programs, cut to the glyphs drawn: at the save,
    // before the library would copy each face whole but for its outlines.
    void embedFaceSubsets();
    size_t m_lastWidths = 0;  // the table asked for last
    bool m_plainTextPath = true;
    std::vector<double> m_advances;  // textOut's, kept for its capacity
    qsizetype m_advanceCount = 0;    // the advances of the text being drawn
    std::vector<int> m_ownWidths;    // the same text's widths in the font
    // The last text matrix's first four numbers and their text.
    std::array<double, 4> m_turn{};
    QByteArray m_turnText;
};

} // namespace output::pdf
