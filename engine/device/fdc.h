#pragma once
// CFDC: the one drawing interface of the form engine. Every object, ruled line,
// text, image and selection mark is drawn through it. It offers the operations
// of a device context and sends each to the back end of its output mode:
//   0 none (after construction: every operation returns its neutral result),
//   1 a device context (screen, preview, printer, memory bitmap; AttachDC),
//   2 the PDF device (BeginPdf), 3 the Excel device (BeginExcel),
//   4 the HTML writer (BeginHtml).
// The device never converts units: callers draw in 0.1 mm with y up and set the
// mapping through the device in mode 1; the file back ends take the engine's
// units as they are.
//
// In modes 2 to 4 a screen measuring context (m_pScreenDC) receives every pen,
// brush and font selected as well, so that text measured through the device
// uses the current font, and selections return what a device context would.

#include "engine/base/codetable.h"
#include "engine/device/backends.h"
#include "engine/device/outputinfo.h"
#include "platform/dc/devicecontext.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CFDC
{
public:
    enum OutputMode { ModeNone = 0, ModeGdi = 1, ModePdf = 2, ModeExcel = 3, ModeHtml = 4 };

    // One registered 8 x 8 pattern brush (for the PDF device).
    struct PATTANBRUSHINFO {
        BITMAPINFOHEADER header{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        RGBQUAD colour;
        QByteArray bits;  // at most 256 bytes
        const CBrush *key = nullptr;
    };

    // Makers of the file-output back ends. Each output library (output/pdf,
    // output/excel, output/html) registers its maker here, once per process;
    // a program that links none of them still draws on screens, printers and
    // images, and file output then draws nothing. A device may carry its own
    // makers (tests).
    using PdfFactory = std::function<std::unique_ptr<CPdfDC>()>;
    using ExcelFactory = std::function<std::unique_ptr<CExcellDC>()>;
    using HtmlFactory = std::function<std::unique_ptr<CHtmlDC>()>;
    static void RegisterPdfBackend(PdfFactory factory);
    static void RegisterExcelBackend(ExcelFactory factory);
    static void RegisterHtmlBackend(HtmlFactory factory);
    // Whether this program has a back end for a file-output mode (2 to 4).
    static bool HasBackend(OutputMode mode);
    void setExcelFactory(ExcelFactory factory) { m_excelFactory = std::move(factory); }
    void setHtmlFactory(HtmlFactory factory) { m_htmlFactory = std::move(factory); }

    CFDC();
    virtual ~CFDC();
    CFDC(const CFDC &) = delete;
    CFDC &operator=(const CFDC &) = delete;

    // The drawing and measuring context: the attached context in mode 1, the
    // screen context in modes 2 to 4, null before a mode is entered.
    HDC m_hDC = nullptr;

    // The cached advance of one character (one or two UTF-16 units) in `font`,
    // measured on the screen context (modes 2 to 4, whose measuring context
    // never changes): the slot to fill with width + 1, 0 while it is not
    // measured (so that a table's unused pages are never touched); null in
    // mode 1, where the attached context may change its resolution.
    int *MeasuredCharWidth(const LOGFONT &font, QStringView character);
    // The table of those widths by UTF-16 unit (width + 1, 0: not measured),
    // which stays where it is while this context lives; null where
    // MeasuredCharWidth keeps none.
    const CodeTable<int>::Items *MeasuredCharWidths(const LOGFONT &font);

    // ---- modes -----------------------------------------------------------------
    HDC AttachDC(CDC *dc);
    CDC *GetAttachedDC() const { return m_pDC; }
    // Mode 1: hands the attached context back (the caller may delete it); else null.
    HDC DetachDC();
    // Enters mode 2 with the PDF device; the device owns it and the resolver.
    void BeginPdf(std::unique_ptr<CPdfDC> pdf, const PDFDOCINFO &info,
                  std::unique_ptr<FontFaceResolver> resolver = nullptr);
    // Enters mode 2 with the registered PDF back end; false when none is linked.
    bool BeginPdf(const PDFDOCINFO &info, std::unique_ptr<FontFaceResolver> resolver = nullptr);
    // Mode 2 as a PDF run drives it: makes the registered PDF device (and a
    // font resolver over the installed fonts) when this device has none yet,
    // enters mode 2 and starts the document. False when no PDF back end is linked.
    bool StartPdf(const PDFDOCINFO &info);
    // Paper of the following pages, 0.1 mm (portrait sense) and 0/1 orientation.
    void SetPdfPageSize(int width, int height, int orientation);
    void StartPdfPage();
    void EndPdfPage();
    // Writes the document to the record's path, beside it first and then
    // renamed over it: 1 when written, 0 otherwise (the old file stays;
    // PdfSaveError() says why).
    int SavePdf();
    const QString &PdfSaveError() const { return m_pdfSaveError; }
    int GetOutputMode() const { return m_nOutputMode; }
    CPdfDC *GetPdfDevice() const { return m_pPdfDC.get(); }
    CExcellDC *GetExcelDevice() const { return m_pExcelDC.get(); }
    CHtmlDC *GetHtmlWriter() const { return m_pHtmlDC.get(); }
    CDC *GetScreenDC() const { return m_pScreenDC.get(); }
    const PDFDOCINFO &pdfInfo() const { return m_pdfInfo; }
    const EXCELOUTINFO &excelInfo() const { return m_excelInfo; }
    const HTMLOUTINFO &htmlInfo() const { return m_htmlInfo; }

    // ---- what this device can do: callers ask these, never the output mode ----
    // Device pixels, raster operations and keyed blits (screens, printers, images).
    bool HasRaster() const { return m_nOutputMode == ModeGdi; }
    // A print preview: printer points shown on a screen.
    bool IsPreview() const;
    // Lays drawings out on a cell grid: texts whole in cells, pictures as cell
    // pictures, filled shapes as plain rectangles (workbooks).
    bool LaysOutInCells() const { return m_nOutputMode == ModeExcel; }
    // Wants each object wrapped in markup of its own, with fill hints (pages).
    bool WantsObjectMarkup() const { return m_nOutputMode == ModeHtml; }
    // Takes images as files it refers to rather than as pixels (pages).
    bool WantsImageFiles() const { return m_nOutputMode == ModeHtml; }
    // Takes pixels as device-independent bitmaps (all but pages).
    bool TakesDibs() const
    {
        return m_nOutputMode == ModeGdi || m_nOutputMode == ModePdf || m_nOutputMode == ModeExcel;
    }
    // Takes composite drawings (seals) as one picture of their rectangle,
    // having no clipping of its own (workbooks and pages).
    bool DrawsCompositesAsPictures() const
    {
        return m_nOutputMode == ModeExcel || m_nOutputMode == ModeHtml;
    }
    // Draws fills and module patterns itself, square by square (screens,
    // printers, images and PDF pages; workbooks and web pages take pictures).
    bool DrawsShapes() const { return m_nOutputMode == ModeGdi || m_nOutputMode == ModePdf; }
    // A vector page (PDF): an outlined rectangle covers its right and bottom
    // edges too, y runs up in every mapping, and the page has no printer
    // margins of its own.
    bool IsVectorPage() const { return m_nOutputMode == ModePdf; }

    // The context compatible bitmaps are made from: attached (1), screen (3, 4), else null.
    CDC *GetDC() const;
    BOOL IsPrinting() const;
    int GetDeviceCaps(int index) const;

    // ---- documents and pages ----------------------------------------------------
    int StartDoc(const DOCINFO *info);
    int StartPage();
    int EndPage();
    int EndDoc();

    // ---- objects ---------------------------------------------------------------------
    CGdiObject *SelectStockObject(int index);
    CPen *SelectPen(CPen *pen);
    CBrush *SelectBrush(CBrush *brush);
    CFont *SelectFont(CFont *font);
    // Mode 2: keeps the 8 x 8 pattern of a pattern brush for the PDF device.
    void RegisterPatternBrush(CBrush *brush, CBitmap *pattern);
    const std::vector<PATTANBRUSHINFO> &patternBrushes() const { return m_arrPatternBrush; }
    CBrush *GetCurrentBrush() const;
    CFont *GetCurrentFont() const;
    CBrush *GetHalftoneBrush() const;

    // ---- colours and modes ----------------------------------------------------------
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    COLORREF GetNearestColor(COLORREF color) const;

    // ---- mapping ---------------------------------------------------------------------
    int SetMapMode(int mode);
    int GetMapMode() const;
    SIZE GetViewportExt() const;
    SIZE SetViewportExt(int cx, int cy);
    SIZE SetViewportExtSize(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    POINT GetWindowOrg() const;
    POINT SetWindowOrg(int x, int y);
    POINT SetWindowOrgPt(POINT p);
    SIZE GetWindowExt() const;
    SIZE SetWindowExt(SIZE size) { return SetWindowExtXY(size.cx, size.cy); }
    SIZE SetWindowExtXY(int cx, int cy);
    BOOL DPtoLP(RECT *rect) const;
    void DPtoLPSize(SIZE *size) const;
    BOOL LPtoDP(POINT *points, int count) const;
    BOOL LPtoDPRect(RECT *rect) const;
    // Puts the device into MM_TEXT with the page kept where it was: `rect`
    // (logical units) comes back in the pixels MM_TEXT then draws in, and the
    // answer is their resolution in dots per inch (0: the device has none).
    // The caller gives the map mode and the window origin back.
    int EnterDevicePixels(RECT *rect);

    // ---- clipping ----------------------------------------------------------------------
    int GetClipBox(RECT *rect) const;
    int SelectClipRgn(CRgn *region);
    int SelectClipRgnMode(CRgn *region, int mode);

    // ---- lines and shapes -----------------------------------------------------------
    POINT MoveTo(int x, int y);
    POINT MoveToPt(POINT p);
    BOOL LineTo(int x, int y);
    BOOL LineToPt(POINT p);
    BOOL Polyline(const POINT *points, int count);
    BOOL Polygon(const POINT *points, int count);
    BOOL RectangleXY(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT *rect);
    BOOL RoundRect(const RECT *rect, int width, int height);
    BOOL Ellipse(const RECT *rect);
    BOOL Arc(const RECT *rect, int x1, int y1, int x2, int y2);
    BOOL Pie(const RECT *rect, int x1, int y1, int x2, int y2);

    // ---- fills, blits, pictures -------------------------------------------------------
    void FillRect(const RECT *rect, CBrush *brush);
    void FillSolidRect(const RECT *rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, DWORD rop);
    // key below 0x1000000: the colour the PDF and Excel devices make transparent.
    // bitsSize: bytes readable at bits, or -1 when the caller made the DIB itself.
    int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                      const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                      COLORREF key, qsizetype bitsSize = -1);
    // dib: a packed DIB; mode 3 only.
    int ExcelStretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source,
                               const QByteArray &dib, COLORREF key);
    BOOL GradientFill(HDC hdc, const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                      ULONG meshCount, ULONG mode);

    // ---- text ----------------------------------------------------------------------------
    BOOL TextOut(int x, int y, const QString &text);
    BOOL TextOutChars(int x, int y, const QChar *text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT *clip, const QString &text,
                    const int *advances);
    int DrawText(const QString &text, RECT *rect, UINT format);
    int DrawTextChars(const QChar *text, int count, RECT *rect, UINT format);
    SIZE GetTextExtent(const QString &text) const;
    SIZE GetTextExtentChars(const QChar *text, int count) const;
    SIZE GetOutputTextExtent(const QString &text) const;
    BOOL GetTextMetrics(TEXTMETRICW *metrics) const;

    // ---- Excel output -------------------------------------------------------------------
    int BeginExcel(const EXCELDEVINFO &info);
    void SelectExcelSheet(const EXCELDEVINFO &info);
    int ExcelAddGridRect(const RECT *rect, int kind, int ignored, int value,
                         const QString &format, int locked, const QString &name);
    int ExcelBuildColumnGrid();
    void ExcelSetTableBand(int top, int bottom, int pitch, int ignored, int count,
                           const int *positions);
    int ExcelFinishWorkbook();
    int SaveExcel(const QString &name);
    QString GetExcelFileName() const;
    void EndExcel();
    void BeginExcelChart(const QString &name, const QStringList &headers);
    void PutExcelChartData(const QString &name, const QStringList &categories);
    void PutExcelChartSeries(int block, int series, const QString &name, int value,
                             const QStringList &values);
    void AddExcelChartData(int block, int series, const GRAPHEXCELINF &description,
                           const QString &name, const RECT &rect);
    int ExcelPassItems(const QString &templatePath);
    QString ExcelGetTemplateSheetNames() const;
    int ExcelSelectTemplateSheet(int index);
    int ExcelSetTemplateSheetName(const QString &name);
    int ExcelPutRowValues(int row, const QStringList &values);
    int ExcelTemplateEndRows();
    int ExcelTemplateCommit();
    int ExcelSaveTemplate(const QString &name);
    int ExcelQueryReady();

    // ---- HTML output ----------------------------------------------------------------------
    int BeginHtml(const HTMLOUTINFO &info);
    void HtmlBeginBody();
    void HtmlNextPage(const HTMLOUTINFO &info);
    void HtmlEndBody(int value);
    void HtmlEndDocument();
    int SaveHtml(const QString &name);
    QString GetHtmlFileName() const;
    void EndHtml();
    // These act in mode 4 only and return 0 elsewhere.
    int HtmlBeginObject(int kind);
    int HtmlCanvasForPoints(const POINT *points, int count);
    int HtmlCanvasForRect(int left, int top, int right, int bottom);
    int HtmlSetPatternFill(int code, COLORREF color);
    int HtmlDrawImageFile(const QString &path, const QString &name, const RECT *rect);
    int SetHtmlTextFlags(UINT flags);
    int SetHtmlCharSpacing(int spacing);
    int HtmlSetObjectId(const QString &id);
    int DrawHtmlImage(CBitmap *bitmap, const RECT &rect, const QString &name, const RECT &rect2);

private:
    // The back end of the current mode, or null when the mode has none (left).
    CPdfDC *pdf() const { return m_nOutputMode == ModePdf ? m_pPdfDC.get() : nullptr; }
    CExcellDC *excel() const { return m_nOutputMode == ModeExcel ? m_pExcelDC.get() : nullptr; }
    CHtmlDC *html() const { return m_nOutputMode == ModeHtml ? m_pHtmlDC.get() : nullptr; }
    CDC *gdi() const { return m_nOutputMode == ModeGdi ? m_pDC : nullptr; }
    CDC *measuring() const;
    GDIOBJINFO objectInfo(CGdiObject *object) const;

    int m_nOutputMode = ModeNone;
    std::unique_ptr<FontFaceResolver> m_pFontAnalyze;
    std::unique_ptr<CDC> m_pScreenDC;
    CRgn m_rgnPdfClip;   // empty: no clip handed to the PDF device
    CRgn m_rgnHtmlClip;  // empty: no clip handed to the HTML writer
    // Whether a clip is in force at each back end; an intersection that came out
    // empty is still a clip, not "no clip".
    bool m_pdfClipSet = false;
    bool m_htmlClipSet = false;
    CDC *m_pDC = nullptr;
    std::unique_ptr<CPdfDC> m_pPdfDC;
    PDFDOCINFO m_pdfInfo;
    QString m_pdfSaveError;
    std::unique_ptr<CExcellDC> m_pExcelDC;
    EXCELOUTINFO m_excelInfo;
    std::unique_ptr<CHtmlDC> m_pHtmlDC;
    HTMLOUTINFO m_htmlInfo;
    std::vector<PATTANBRUSHINFO> m_arrPatternBrush;
    ExcelFactory m_excelFactory;
    HtmlFactory m_htmlFactory;
    // MeasuredCharWidth's tables: a text layout measures every character of
    // every text, each time through the screen context.
    struct MeasuredWidths {
        LOGFONT font;
        // By UTF-16 unit, width + 1, 0: not measured, in blocks made for the
        // codes measured (a table filled with -1 cost 64 page faults at the
        // first text of each font).
        CodeTable<int> basic;
        QHash<char32_t, int> supplementary;  // surrogate pairs, width + 1
    };
    std::vector<MeasuredWidths> m_measuredWidths;
    size_t m_lastMeasuredWidths = 0;
    // The table of `font`, made when first asked for; null outside modes 2 to 4.
    MeasuredWidths *measuredWidthsFor(const LOGFONT &font);
    // The PDF device's places of the fonts selected on it (round robin): a
    // table with fonts of its own for its columns selects a few fonts at
    // every cell, and a font described before is chosen again by its place,
    // without describing its face and searching the device's table again.
    struct PdfFontPick {
        LOGFONT font;
        int index = -1;
        const CFont *object = nullptr;  // the font object that described it
    };
    std::array<PdfFontPick, 8> m_pdfFontPicks{};
    size_t m_nextPdfFontPick = 0;
    const CPdfDC *m_pdfFontPicksOf = nullptr;
    const void *m_pdfFontPicksFaces = nullptr;  // the face resolver they were described by
    void selectPdfFont(CPdfDC &pdf, CFont *font);
};
