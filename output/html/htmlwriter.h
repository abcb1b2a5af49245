#pragma once
// The HTML back end of the drawing device (output mode 4). While the engine
// draws, the page is collected as three arrays of lines (head, body, tail)
// and side tables (canvas elements, canvas drawing calls, image files, hatch
// images, SVG clip paths); nothing touches the disk but the temporary image
// files. SaveHtml writes one UTF-8 page with every image inlined as base64.
//
// Two drawing modes, fixed per document: SVG (0) writes every shape as an
// inline svg element and every text as glyph outlines; canvas (1) gives every
// object a canvas element and turns drawing into calls of the CanvasDraw_*
// functions of the support script canvas.js, with texts as positioned spans.
//
// Coordinates arrive in 0.1 mm with y up (page points have y <= 0); elements
// sit 5 mm right of and below their form position.

#include "engine/base/sinks/atomicfilesink.h"
#include "engine/device/backends.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <memory>
#include <vector>

class CHtmlFontCache;
struct FT_LibraryRec_;
struct FT_FaceRec_;

// The line of the current pen, for one primitive.
struct HTMLLINESTYLE {
    int nStyle = 5;      // 0 solid, 1 dot, 2 dash, 5 none
    float fWidth = 0;    // whole pixels, at least 1 (0 without a line)
    COLORREF crColor = CLR_INVALID;
};

// The fill of the next shape.
struct HTMLFILLSTYLE {
    int nFillKind = -1;  // -1 none, 0 solid, 1 hatch or pattern, 2 gradient
    int nHatch = -1;     // SVG: hatch style 0-5 or pattern kind 7-9
    int bVertical = 0;
    int bThreeColor = 0;
    COLORREF crHatch = CLR_INVALID;
    QString strImageId;  // canvas: the hidden image of the hatch
    COLORREF crFill = CLR_INVALID;
    COLORREF crStart = CLR_INVALID;
    COLORREF crMiddle = CLR_INVALID;
    POINT ptStart{0, 0};
    POINT ptEnd{0, 0};
};

// One recorded rectangle or triangle gradient of the current object.
struct HTMLGRADIENT {
    TRIVERTEX vtx[3];
    int nTriangle[3] = {0, 0, 0};
    int nUpperLeft = 0;
    int nLowerRight = 0;
    int nMode = 0;
};

class HtmlDocumentWriter : public CHtmlDC
{
public:
    // One glyph outline segment in font units: 'M', 'L', 'Q' or 'C' and its points.
    struct OutlineSegment {
        char command;
        int count;
        long x[3];
        long y[3];
    };

    HtmlDocumentWriter();
    ~HtmlDocumentWriter() override;

    // ---- document (htmlwriter.cpp)
    void Destroy() override;
    int WriteDocumentHead(const HTMLOUTINFO &info) override;
    void NextPage(const HTMLOUTINFO &info) override { SetOutputInfo(info); }
    void SetOutputInfo(const HTMLOUTINFO &info);
    void BeginBody() override;
    int StartPage() override;
    int EndPage() override;
    void EndBody(int contentBottom) override;
    void EndDocument() override;
    int Save(const QString &name) override { return SaveHtml(name); }
    int SaveHtml(const QString &name);
    QString GetFileName() const override { return m_strFileName; }
    // 0 written, -1 not written (after showing why).
    int SaveFile(const QString &path);

    // ---- drawing state
    void BeginObject(int openPath) override;
    void SelectStockObject(int index) override;
    COLORREF SetTextColor(COLORREF colour) override;
    COLORREF SetBkColor(COLORREF colour) override;
    int SetBkMode(int mode) override;
    POINT MoveTo(int x, int y) override;
    void GradientFill(const TRIVERTEX *vertices, ULONG count, const void *mesh, ULONG meshCount,
                      ULONG mode) override;
    int SetObjectId(const QString &name) override { m_strImageName = name; return 1; }
    void SetTextFlags(UINT flags) override { m_nFlags = flags; }
    void SetCharSpacing(int spacing) override { m_nCharSpacing = spacing; }
    void SetPatternFill(int code, COLORREF colour) override;
    void WidenForPen(int width);

    // ---- shapes (htmlshapes.cpp)
    void SelectPen(CPen *pen) override;
    void SelectBrush(CBrush *brush) override;
    void SelectFont(CFont *font) override;
    void AddCanvasElement(int x1, int y1, int x2, int y2) override;
    void CanvasForPoints(const POINT *points, int count) override;
    int LineTo(int x, int y) override;
    int Arc(const RECT *box, int x3, int y3, int x4, int y4) override;
    int PolylineShape(const POINT *points, int count) override;
    int PolygonShape(const POINT *points, int count) override;
    int Rectangle(int l, int t, int r, int b) override;
    int RoundRect(const RECT *rect, int cornerWidth, int cornerHeight) override;
    int Ellipse(int l, int t, int r, int b) override;
    int GetLineStyle(HTMLLINESTYLE *style) const;
    static QString LineStyleArgs(const HTMLLINESTYLE &style);

    // ---- fills and clipping (htmlfills.cpp)
    int BuildFillStyle(HTMLFILLSTYLE *fill);
    QString BuildHatchPattern(const HTMLFILLSTYLE &fill, const QString &id) const;
    QString BuildGradientDefs(const HTMLFILLSTYLE &fill, const QString &id) const;
    QString GradientArgs(const HTMLFILLSTYLE &fill) const;
    QString WriteHatchImage(COLORREF colour, int hatch);
    QString WritePatternImage(COLORREF colour, int kind);
    int SelectClipRgn(const CRgn *region, int combined) override;

    // ---- images (htmlimages.cpp)
    int WriteImage(CBitmap *bitmap, const RECT &dest, const QString &name,
                   const RECT &size) override;
    int DrawImageFile(const QString &path, const QString &name, const RECT *rect) override;
    void WriteImageFile(const QString &path, const RECT &dest);

    // ---- texts (htmltext.cpp)
    int TextOut(int x, int y, const QString &text) override;
    int ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                   const int *widths) override;
    int DrawText(const QString &text, RECT *rect, UINT format) override;
    void WriteTextAsPath(const QString &text, int width, int height);

    // ---- what tests and the run read
    const HTMLOUTINFO &info() const { return m_Info; }
    const QStringList &headLines() const { return m_arHead; }
    const QStringList &bodyLines() const { return m_arBody; }
    const QStringList &canvasCalls() const { return m_arCanvasCall; }
    const QStringList &tailLines() const { return m_arTail; }
    // The page as SaveFile writes it.
    QString DocumentText() const;
    // Once the pages held in memory pass this many UTF-16 units, those before
    // the page being begun are written to the page's file and leave memory;
    // the save writes the rest and names the file. 0 keeps every page in
    // memory until the save.
    void SetSpoolThreshold(qsizetype units) { m_spoolThreshold = units; }
    // Lines of the body and canvas calls written to the spool so far.
    qsizetype spooledLines() const { return m_spooledLines; }
    QString GetImageFilePath();
    const QString &styleText() const { return m_strStyle; }

    // Style helpers (public for the text and image parts).
    void AddStyle(const QString &name, const QString &value);
    // AddStyle of the name with the points of a 0.1 mm value ("%.5fpt").
    void AddPtStyle(QLatin1StringView name, int value);
    void AddBoxStyle(int left, int top, int right, int bottom);
    void AddPositionStyle(int x, int y);
    void AddColorStyle(COLORREF colour);

private:
    struct CanvasRecord {
        int drawn = 0;
        QString markup;
    };
    struct ImageRecord {
        QString fileName;
        QString path;
    };
    struct HatchRecord {
        QString imageId;
        QString fileName;
    };
    struct SvgClip {
        QString id;
        QString markup;
    };

    // Where the placeholders of the body stand: the next canvas element,
    // clip and image each one stands for.
    struct PlaceholderCounts {
        qsizetype canvas = 0;
        qsizetype clip = 0;
        qsizetype image = 0;
    };
    // Appends the body line as the page shows it, its placeholder replaced.
    void AppendBodyLine(const QString &line, PlaceholderCounts &at, QString &out) const;
    // Hands the whole page to `write` in UTF-8 pieces; false once it fails.
    bool WriteDocument(const std::function<bool(QByteArrayView)> &write) const;
    // What follows the spooled start of the page: the body held in memory,
    // the canvas calls and the tail.
    bool WriteDocumentRest(const std::function<bool(QByteArrayView)> &write) const;
    // Writes the finished pages held in memory to the spool files.
    void SpoolFinishedPages();
    void ResetSpool();

    void WriteHead();
    void WritePrintStyle();
    void WriteScreenStyle();
    void WriteToolbar();
    void WriteCanvasScript();
    void SetPageHeight(int contentBottom);
    QString LogoBase64() const;
    void ShowMessage(const QString &text) const;
    int CheckCreateFile(const QString &path) const;
    void DeleteTemporaryFiles();

    // Point texts relative to the current object box.
    QString X(int x) const;
    QString Y(int y) const;
    QString PositionStyle() const;
    void OpenSvg();
    void MarkDrawn();
    void AppendCanvasCall(const QString &line);
    QString SvgStyle(const HTMLLINESTYLE &line) const;
    QString FillAttribute(const HTMLFILLSTYLE &fill, bool leadingBlank, QString *before,
                          QString *after);
    static void BlankFill(HTMLFILLSTYLE *fill);
    // The line and fill of a shape; false when it has neither.
    bool ShapeStyles(HTMLLINESTYLE *line, HTMLFILLSTYLE *fill);
    // The shape line with its fill definition before or after it, and the svg's end.
    void WriteSvgShape(const QString &before, const QString &shape, const QString &after);
    // "var NAME=[[x,y],...];" of points relative to the object box.
    QString PointListText(const QString &name, const QList<POINT> &points) const;
    // The span of a canvas-mode text; withAlign adds the text-align item.
    void WriteSpan(const QString &text, bool withAlign);
    void Polyline(const HTMLLINESTYLE &line, HTMLFILLSTYLE fill, const POINT *points, int count);
    // A line drawn outside the element of the object announced last (a
    // table's rules announce none) gets an element of its own over its points.
    void PlaceLooseLine(const POINT *points, int count, float penWidth);
    QString OpenSvgClip();
    void RegionToClipPoints();
    void WriteClip(int combined);

    void AddFontStyle(const LOGFONT &font);
    void AddFontDecorationStyle(const LOGFONT &font);
    void AddTextAlignStyle(UINT flags);

    HTMLOUTINFO m_Info;
    int m_bCanvas = 0;
    QString m_strFileName;
    QString m_strUuid;
    QString m_imageFolder;   // made on first use, unique per document

    LOGFONT m_logFont;
    LOGBRUSH m_logBrush;
    LOGPEN m_logPen;
    LOGBRUSH m_logBrushSave;
    LOGPEN m_logPenSave;
    int m_bStockBrush = 0;
    int m_bStockPen = 0;

    COLORREF m_crText = 0;
    int m_nBkMode = 0;
    POINT m_ptCurrent{0, 0};
    int m_nPatternKind = 0;
    COLORREF m_crPattern = 0;
    int m_nCharSpacing = 0;
    UINT m_nFlags = 0;
    int m_nGradient = 0;
    HTMLGRADIENT m_Gradient[2];

    int m_nObjectKind = 0;
    RECT m_rcObject{0, 0, 0, 0};
    QString m_strCanvasId;
    int m_nCanvasIndex = -1;
    QString m_strStyle;
    QString m_strImageName;

    int m_nPageNo = 0;
    int m_nPageHeightLine = -1;
    int m_nCanvasNo = 0;
    int m_nPolyNo = 1;
    int m_nClipNo = 1;
    int m_nFillNo = 0;

    CRgn m_rgnClip;
    QList<POINT> m_arClip;
    int m_nClipPending = 0;
    int m_nClipInsertAt = -1;
    int m_bClipOpen = 0;
    QStringList m_arSvgClipRef;
    QList<SvgClip> m_arSvgClip;

    // Finished pages out of memory. The page itself, from its head on, is
    // written once into the file that the save names (m_page: renamed into
    // place, copied only where the page's folder lies in another file
    // system); the canvas calls, which follow the body, wait in a temporary
    // file of their own.
    std::unique_ptr<output::AtomicFileSink> m_page;
    QString m_savedPage;  // the file the spooled page became at its save
    std::unique_ptr<QTemporaryFile> m_callSpool;
    PlaceholderCounts m_spooledCounts;
    qsizetype m_spooledLines = 0;
    qsizetype m_spoolThreshold = 4 * 1024 * 1024;
    bool m_spoolFailed = false;

    QStringList m_arHead;
    QStringList m_arBody;
    QStringList m_arCanvasCall;
    QStringList m_arTail;
    QList<CanvasRecord> m_arCanvas;
    QList<ImageRecord> m_arImage;
    QList<HatchRecord> m_arHatch;
    std::array<std::pair<QString, QString>, 9> m_Pattern;

    struct GlyphOutline {
        bool loaded = false;
        long width = 0;
        long bearingX = 0;
        std::vector<OutlineSegment> segments;
    };
    FT_FaceRec_ *OpenFace(const QString &path, int faceIndex);
    const GlyphOutline &Outline(FT_FaceRec_ *face, unsigned glyph, bool italic, bool bold);
    void ReleaseFaces();

    FT_LibraryRec_ *m_ftLibrary = nullptr;
    std::unique_ptr<CHtmlFontCache> m_pFontCache;
    // Faces stay open for the document: opening a large CJK file per text
    // costs more than writing its outlines.
    std::map<std::pair<QString, int>, FT_FaceRec_ *> m_faces;
    std::map<std::tuple<FT_FaceRec_ *, unsigned, bool, bool>, GlyphOutline> m_outlines;
    // The path line of a glyph at a pen position, size and colour, kept so
    // that a table's recurring texts (same column, same characters) share one
    // line instead of formatting every point again. Bounded: emptied when its
    // lines pass kPathLineUnits.
    struct PathLineKey {
        const GlyphOutline *outline;
        double scale;
        int penX;
        COLORREF colour;
        bool operator==(const PathLineKey &) const = default;
    };
    struct PathLineKeyHash {
        size_t operator()(const PathLineKey &key) const;
    };
    static constexpr qsizetype kPathLineUnits = 4 * 1024 * 1024;
    // The face, scale and path opening of the last font and colour a text
    // was written in.
    struct TextLook {
        bool valid = false;
        LOGFONT font{};
        COLORREF colour = 0;
        FT_FaceRec_ *face = nullptr;
        double scale = 0;
        QString fill, stroke, pathStart;
    };
    TextLook m_textLook;
    // The ",y " texts of a glyph's points at one size, in order (a path line
    // made anew for another pen position writes only its x texts).
    struct GlyphYTexts {
        std::string text;
        std::vector<std::uint32_t> ends;
    };
    const GlyphYTexts &YTexts(const GlyphOutline &outline, double scale, int ascender);
    std::map<std::pair<const GlyphOutline *, double>, GlyphYTexts> m_yTexts;
    std::string m_pathText;
    std::unordered_map<PathLineKey, QString, PathLineKeyHash> m_pathLines;
    qsizetype m_pathLineHeld = 0;
};

namespace html {
// Makes HtmlDocumentWriter the HTML back end of every drawing device of the program.
void RegisterHtmlWriter();
} // namespace html
