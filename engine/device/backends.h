#pragma once
// The file-output back ends of the drawing device CFDC, as interfaces: the PDF
// device (output mode 2), the Excel device (mode 3) and the HTML writer (mode
// 4). CFDC hands every drawing call of those modes to one of them; the writers
// themselves live under output/ and implement these classes. Every operation
// has a neutral default (nothing drawn, 0 or the value passed), so a back end
// implements only what it draws.

#include "engine/device/outputinfo.h"
#include "platform/dc/devicecontext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class CFDC;

// One selected pen, brush or font as handed to the PDF device.
struct GDIOBJINFO {
    int used = 1;
    int kind = 0;  // 1 brush, 2 pen, 3 font, 0 none of these
    int spare = 0;
    LOGBRUSH brush;  // kind 1
    struct Pattern {
        BITMAPINFOHEADER header{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        RGBQUAD colour;
        QByteArray bits;  // 8 x 8 pixels, 32 bits each (0x00RRGGBB)
    } pattern;           // kind 1 with BS_PATTERN, else empty
    LOGPEN pen;          // kind 2: style, width (x), colour
    std::vector<DWORD> styleEntries;  // kind 2: user style entries of an extended pen
    LOGFONTW font;       // kind 3
    // kind 3: the installed face that renders the font, from the font resolver.
    struct FontFace {
        QString filePath;
        QString eudcPath;
        WORD faceIndex = 0;  // position in a collection file (0xFFFF: a plain font file)
        WORD ascent = 0;
        WORD descent = 0;
        int unitsPerEm = 0;
        BYTE scripts = 0;  // 2 Japanese, 4 simplified Chinese, 8 Korean, 16 traditional Chinese
    } face;
};

// Finds the font file of a face for the PDF device; built on the installed-font
// analysis. CFDC owns it once given.
class FontFaceResolver
{
public:
    virtual ~FontFaceResolver() = default;
    // Fills *face for the font; leaves it alone when no installed face matches.
    virtual void describeFace(const LOGFONTW &font, GDIOBJINFO::FontFace *face) = 0;
};

// Output mode 2.
class CPdfDC
{
public:
    virtual ~CPdfDC() = default;

    // ---- document and pages (the run calls these through CFDC) ----
    // Takes its own copy of the record and starts the document.
    virtual void BeginDocument(const PDFDOCINFO &info) { (void)info; }
    virtual void AddPage() {}
    // dmOrientation 1 portrait, 2 landscape; paper in 0.1 mm; quality in dpi.
    virtual void SetupPage(int dmOrientation, int paperWidth, int paperLength, int quality)
    {
        (void)dmOrientation; (void)paperWidth; (void)paperLength; (void)quality;
    }
    virtual void SetResolution(float x, float y) { (void)x; (void)y; }
    virtual int EndPage() { return 0; }
    // Finishes the document and writes it to the file named when it began,
    // replaced only when complete; its size in bytes, 0 when nothing sound.
    virtual qint64 SaveToStream() { return 0; }
    // The background template image goes between these two (optional layer).
    virtual void BeginTemplateLayer() {}
    virtual void EndTemplateLayer() {}
    // What went wrong in the document so far, once per kind, for the run to report.
    virtual QStringList Problems() const { return {}; }

    virtual void SelectObject(const GDIOBJINFO &info) { (void)info; }
    // The place in the device's table of the object of a kind in use (-1:
    // none or not told), and the object at a place made current again: a
    // caller that selects the same few objects over and over names them by
    // their places. False where the place holds no object of the kind.
    virtual int SelectedObject(int kind) const { (void)kind; return -1; }
    virtual bool SelectObjectAt(int kind, int index) { (void)kind; (void)index; return false; }
    // Fills the record of a stock object (brushes 0-5, pens 6-8).
    virtual void StockObjectInfo(int index, GDIOBJINFO *info);

    virtual COLORREF SetTextColor(COLORREF c) { (void)c; return 0; }
    virtual COLORREF SetBkColor(COLORREF c) { (void)c; return 0; }
    virtual int SetMapMode(int mode) { (void)mode; return 0; }
    virtual int SetBkMode(int mode) { (void)mode; return 0; }
    virtual int SetROP2(int mode) { (void)mode; return 0; }
    virtual int SetPolyFillMode(int mode) { (void)mode; return 0; }
    virtual int SetStretchBltMode(int mode) { (void)mode; return 0; }
    virtual COLORREF GetBkColor() const { return 0; }
    virtual int GetBkMode() const { return 0; }
    virtual int GetMapMode() const { return 0; }
    virtual int GetDeviceCaps(int index) const { (void)index; return 0; }

    virtual SIZE GetExtent() const { return {}; }
    virtual SIZE SetViewportExt(int cx, int cy) { (void)cx; (void)cy; return {}; }
    virtual SIZE SetWindowExt(int cx, int cy) { (void)cx; (void)cy; return {}; }
    virtual POINT GetWindowOrg() const { return {}; }
    virtual POINT SetWindowOrg(int x, int y) { (void)x; (void)y; return {}; }
    virtual POINT SetWindowOrgPoint(POINT p) { return SetWindowOrg(p.x, p.y); }
    virtual BOOL DPtoLP(RECT *rect) const { (void)rect; return 0; }
    virtual void DPtoLPSize(SIZE *size) const { (void)size; }
    virtual BOOL LPtoDP(POINT *points, int count) const { (void)points; (void)count; return 0; }
    virtual BOOL LPtoDPRect(RECT *rect) const { (void)rect; return 0; }

    virtual int GetClipBox(RECT *rect) const { (void)rect; return 0; }
    // null ends clipping.
    virtual int SelectClipRgn(const CRgn *region) { (void)region; return 0; }

    virtual POINT MoveTo(int x, int y) { (void)x; (void)y; return {}; }
    virtual POINT MoveToPoint(POINT p) { return MoveTo(p.x, p.y); }
    virtual BOOL LineTo(int x, int y) { (void)x; (void)y; return 0; }
    virtual BOOL LineToPoint(POINT p) { return LineTo(p.x, p.y); }
    virtual BOOL Polyline(const POINT *points, int count) { (void)points; (void)count; return 0; }
    virtual BOOL Polygon(const POINT *points, int count) { (void)points; (void)count; return 0; }
    virtual BOOL Rectangle(int l, int t, int r, int b) { (void)l; (void)t; (void)r; (void)b; return 0; }
    virtual BOOL RectangleRect(const RECT *r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    virtual BOOL RoundRect(const RECT *r, int w, int h) { (void)r; (void)w; (void)h; return 0; }
    virtual BOOL Ellipse(const RECT *r) { (void)r; return 0; }
    virtual BOOL Arc(const RECT *r, int x1, int y1, int x2, int y2);
    virtual BOOL Pie(const RECT *r, int x1, int y1, int x2, int y2);

    virtual void FillRect(const RECT *rect, const CBrush *brush) { (void)rect; (void)brush; }
    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);

    virtual BOOL TextOut(int x, int y, const QString &text) { (void)x; (void)y; (void)text; return 0; }
    virtual BOOL CallTextOut(int x, int y, const QString &text) { return TextOut(x, y, text); }
    virtual BOOL CallExtTextOut(int x, int y, UINT options, const RECT *rect,
                                const QString &text, const int *advances);
    virtual int DrawText(const QString &text, RECT *rect, UINT format);

    // key below 0x1000000: the colour drawn transparent; CLR_INVALID: none.
    virtual int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws,
                              int hs, const void *bits, const BITMAPINFO *info, UINT usage,
                              DWORD rop, COLORREF key);
    virtual BOOL GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh,
                              ULONG mode);
};

// Output mode 3.
struct GRAPHEXCELINF;  // a chart's description for the workbook, made by the chart object

class CExcellDC
{
public:
    virtual ~CExcellDC() = default;

    virtual int OpenWorkbook(const EXCELDEVINFO &info) { (void)info; return 0; }
    // The next sheet of a sheet-per-page output; empties the cell grid.
    virtual void BeginSheet(const EXCELDEVINFO &info) { (void)info; }

    virtual void SelectStockObject(int index) { (void)index; }
    virtual void SelectPen(CPen *pen) { (void)pen; }
    virtual void SelectBrush(CBrush *brush) { (void)brush; }
    virtual void SelectFont(CFont *font) { (void)font; }
    virtual COLORREF SetTextColor(COLORREF c) { (void)c; return 0; }

    virtual POINT MoveTo(int x, int y) { (void)x; (void)y; return {}; }
    virtual POINT MoveToPoint(POINT p) { return MoveTo(p.x, p.y); }
    // kind: always 2 from CFDC (the device tells horizontal from vertical itself).
    virtual int LineTo(int x, int y, int kind) { (void)x; (void)y; (void)kind; return 0; }
    virtual int LineToPoint(int x, int y, int kind) { return LineTo(x, y, kind); }
    virtual int Polyline(const POINT *points, int count) { (void)points; (void)count; return 0; }
    virtual int FillRectCells(const POINT *points, int count) { (void)points; (void)count; return 0; }
    virtual int RectangleRect(const RECT *r) { (void)r; return 0; }
    virtual int EllipseRect(const RECT *r) { (void)r; return 0; }
    // format 0xF00000 marks a text in equal character cells.
    virtual int DrawText(const QString &text, RECT *rect, UINT format);
    virtual int DrawBitmap(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                           const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                           COLORREF key);
    // dib: a packed DIB (header, colour table, bits).
    virtual int StretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source,
                                  const QByteArray &dib, COLORREF key);

    virtual int StartPage() { return 0; }           // sizes the page's columns and rows
    virtual int FinishSheetLayout() { return 0; }   // reached from CFDC::EndPage
    // rect in 0.1 mm, y up; kind 10-19 columns only, 20-29 rows only; value bit 0:
    // shrink to fit; format: the item's display format; name: a defined name.
    virtual int AddGridRect(const RECT *rect, int kind, int ignored, int value,
                            const QString &format, int locked, const QString &name);
    // The list band of a ladder form or table: top, bottom and row pitch in 0.1 mm
    // and the table's column x positions (read until BuildColumnGrid).
    virtual void SetTableBand(int top, int bottom, int pitch, int ignored, int count,
                              const int *positions);
    virtual int BuildColumnGrid() { return 0; }
    virtual int FinishWorkbook() { return 0; }
    virtual int SaveXlsx(const QString &name) { (void)name; return 0; }
    virtual QString GetFileName() const { return {}; }

    virtual void BeginChart(const QString &name, const QStringList &headers);
    virtual void PutChartData(const QString &name, const QStringList &categories);
    virtual void PutChartSeries(int block, int series, const QString &name, int value,
                                const QStringList &values);
    virtual void AddChartData(int block, int series, const GRAPHEXCELINF &description,
                              const QString &name, const RECT &rect);

    virtual int OpenTemplate(const QString &path) { (void)path; return 0; }
    virtual QString GetTemplateSheetNames() const { return {}; }
    virtual int SelectTemplateSheet(int index) { (void)index; return 1; }
    virtual int SetTemplateSheetName(const QString &name) { (void)name; return 0; }
    virtual int PutRowValues(int row, const QStringList &values) { (void)row; (void)values; return 0; }
    virtual int TemplateEndRows() { return 0; }
    virtual int TemplateCommit() { return 0; }
    virtual int SaveTemplate(const QString &name) { (void)name; return 0; }
    virtual int TemplateReady() { return 1; }
};

// Output mode 4.
class CHtmlDC
{
public:
    virtual ~CHtmlDC() = default;

    // Releases what the writer holds; called before it is deleted.
    virtual void Destroy() {}
    virtual int WriteDocumentHead(const HTMLOUTINFO &info) { (void)info; return 0; }
    virtual void NextPage(const HTMLOUTINFO &info) { (void)info; }
    virtual void BeginBody() {}
    virtual int StartPage() { return 0; }
    virtual int EndPage() { return 0; }
    virtual void EndBody(int value) { (void)value; }
    virtual void EndDocument() {}
    virtual int Save(const QString &name) { (void)name; return 0; }
    virtual QString GetFileName() const { return {}; }

    virtual void SelectStockObject(int index) { (void)index; }
    virtual void SelectPen(CPen *pen) { (void)pen; }
    virtual void SelectBrush(CBrush *brush) { (void)brush; }
    virtual void SelectFont(CFont *font) { (void)font; }
    // CLR_INVALID is kept as black; returns the colour held before.
    virtual COLORREF SetTextColor(COLORREF c) { (void)c; return 0; }
    virtual COLORREF SetBkColor(COLORREF c) { (void)c; return 0; }
    virtual int SetBkMode(int mode) { (void)mode; return 0; }

    virtual POINT MoveTo(int x, int y) { (void)x; (void)y; return {}; }
    virtual POINT MoveToPoint(POINT p) { return MoveTo(p.x, p.y); }
    virtual int LineTo(int x, int y) { (void)x; (void)y; return 0; }
    virtual int LineToPoint(POINT p) { return LineTo(p.x, p.y); }
    virtual int PolylineShape(const POINT *points, int count) { (void)points; (void)count; return 1; }
    virtual int PolygonShape(const POINT *points, int count) { (void)points; (void)count; return 1; }
    virtual int Rectangle(int l, int t, int r, int b) { (void)l; (void)t; (void)r; (void)b; return 0; }
    virtual int RectangleRect(const RECT *r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    virtual int RoundRect(const RECT *r, int w, int h) { (void)r; (void)w; (void)h; return 0; }
    virtual int Ellipse(int l, int t, int r, int b) { (void)l; (void)t; (void)r; (void)b; return 0; }
    virtual int Arc(const RECT *r, int x1, int y1, int x2, int y2);
    virtual void GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh,
                              ULONG mode);
    // combined: 0 from the one-region form, 1 from the combining form.
    virtual int SelectClipRgn(const CRgn *region, int combined) { (void)region; (void)combined; return 0; }

    virtual int TextOut(int x, int y, const QString &text) { (void)x; (void)y; (void)text; return 0; }
    virtual int ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                           const int *advances);
    virtual int DrawText(const QString &text, RECT *rect, UINT format);
    virtual void SetTextFlags(UINT flags) { (void)flags; }
    virtual void SetCharSpacing(int spacing) { (void)spacing; }

    virtual void BeginObject(int kind) { (void)kind; }
    virtual void AddCanvasElement(int l, int t, int r, int b) { (void)l; (void)t; (void)r; (void)b; }
    virtual void CanvasForPoints(const POINT *points, int count) { (void)points; (void)count; }
    virtual void SetPatternFill(int code, COLORREF c) { (void)code; (void)c; }
    virtual int SetObjectId(const QString &id) { (void)id; return 1; }
    virtual int DrawImageFile(const QString &path, const QString &name, const RECT *rect);
    virtual int WriteImage(CBitmap *bitmap, const RECT &rect, const QString &name,
                           const RECT &rect2);
};
