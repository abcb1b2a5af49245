#pragma once
// The device context: the one surface the engine's drawing reaches below CFDC.
// CDC keeps the drawing state (selected objects, colours, modes, the mapping
// between logical and device units, the clip region, the current position,
// saved states) and declares the output operations; implementations are
// PainterDC (pixels through QPainter on a QImage, widget or printer) and
// RecordingDC (a log of calls, for tests without pixels).
//
// Units: every drawing operation takes logical units, which the mapping mode
// turns into device units (pixels): device = (logical - window origin) *
// viewport extent / window extent + viewport origin, rounded. MM_LOMETRIC is
// 0.1 mm a unit with y growing upwards. Regions and clip regions are in device
// units. Text is always drawn upright on the device, whatever the y direction.

#include "platform/dc/gdiobjects.h"
#include "platform/dc/gditypes.h"

#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <vector>

class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC &) = delete;
    CDC &operator=(const CDC &) = delete;

    // Set while the context prints (a printer or another paged device).
    BOOL m_bPrinting = FALSE;
    BOOL IsPrinting() const { return m_bPrinting; }

    // ---- the device ---------------------------------------------------------
    virtual int GetDeviceCaps(int index) const = 0;
    // Makes this context a memory context with the resolution of `reference`;
    // a bitmap selected into it becomes its surface. Not every context can.
    virtual BOOL CreateCompatibleDC(CDC *reference);
    // A print-preview context shows a printer page on the screen: it converts
    // printer pixels to screen pixels.
    virtual bool IsPrintPreview() const { return false; }
    virtual POINT PrinterDPtoScreenDP(POINT point) const { return point; }

    // ---- objects --------------------------------------------------------------
    // Each returns the object selected before (null when `object` is null or empty).
    virtual CPen *SelectObject(CPen *pen);
    virtual CBrush *SelectObject(CBrush *brush);
    virtual CFont *SelectObject(CFont *font);
    virtual CBitmap *SelectObject(CBitmap *bitmap);
    // The previously selected object of the stock object's kind; null for a
    // palette or an unknown index.
    virtual CGdiObject *SelectStockObject(int index);
    virtual CPen *GetCurrentPen() const;
    virtual CBrush *GetCurrentBrush() const;
    virtual CFont *GetCurrentFont() const;
    virtual CBitmap *GetCurrentBitmap() const;
    // The descriptions in force (valid even when the selected object was deleted).
    const PenDescription &currentPen() const { return m_state.pen; }
    const BrushDescription &currentBrush() const { return m_state.brush; }
    const LOGFONT &currentLogFont() const { return m_state.font; }
    // An 8 x 8 black and white checkerboard pattern brush.
    virtual CBrush *GetHalftoneBrush();

    // ---- colours and modes ----------------------------------------------------
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF GetTextColor() const;
    virtual COLORREF SetBkColor(COLORREF color);
    virtual COLORREF GetBkColor() const;
    virtual int SetBkMode(int mode);
    virtual int GetBkMode() const;
    virtual int SetROP2(int mode);
    virtual int GetROP2() const;
    virtual int SetPolyFillMode(int mode);
    virtual int GetPolyFillMode() const;
    virtual int SetStretchBltMode(int mode);
    virtual int GetStretchBltMode() const;
    virtual UINT SetTextAlign(UINT flags);
    virtual UINT GetTextAlign() const;
    // Extra space after every character, logical units.
    virtual int SetTextCharacterExtra(int extra);
    virtual int GetTextCharacterExtra() const;
    // True-colour devices: the colour itself (top byte cleared).
    virtual COLORREF GetNearestColor(COLORREF color) const;

    // ---- mapping ----------------------------------------------------------------
    virtual int SetMapMode(int mode);
    virtual int GetMapMode() const;
    virtual POINT SetViewportOrg(int x, int y);
    POINT SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual POINT OffsetViewportOrg(int dx, int dy);
    virtual POINT GetViewportOrg() const;
    // Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; they return the
    // previous extent. A zero extent is refused (previous returned, nothing set).
    virtual SIZE SetViewportExt(int cx, int cy);
    SIZE SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    virtual SIZE GetViewportExt() const;
    virtual POINT SetWindowOrg(int x, int y);
    POINT SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    virtual POINT OffsetWindowOrg(int dx, int dy);
    virtual POINT GetWindowOrg() const;
    virtual SIZE SetWindowExt(int cx, int cy);
    SIZE SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    virtual SIZE GetWindowExt() const;

    virtual BOOL DPtoLP(POINT *points, int count = 1) const;
    BOOL DPtoLP(RECT *rect) const { return DPtoLP(reinterpret_cast<POINT *>(rect), 2); }
    // A size: scaled by the extents, signs kept as given.
    virtual void DPtoLP(SIZE *size) const;
    virtual BOOL LPtoDP(POINT *points, int count = 1) const;
    BOOL LPtoDP(RECT *rect) const { return LPtoDP(reinterpret_cast<POINT *>(rect), 2); }
    virtual void LPtoDP(SIZE *size) const;

    // Device units per logical unit along x and y (signed: y is negative when
    // the logical y axis points up).
    double scaleX() const;
    double scaleY() const;
    // Exact (unrounded) conversion of one point to device units.
    void logicalToDevice(double x, double y, double *dx, double *dy) const;

    // ---- clipping ------------------------------------------------------------------
    // The clip region's bounds (the whole device when there is none), logical units.
    virtual int GetClipBox(RECT *rect) const;
    // A copy of the region (device units) becomes the clip; null removes clipping.
    virtual int SelectClipRgn(CRgn *region);
    // Combines the region with the clip in force (RGN_AND, RGN_OR, RGN_XOR,
    // RGN_DIFF, RGN_COPY). Without a clip the whole device counts as the clip.
    virtual int SelectClipRgn(CRgn *region, int mode);
    virtual int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT *r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    virtual int ExcludeClipRect(int left, int top, int right, int bottom);
    // 1 with a copy of the clip in *region, 0 when there is no clip.
    virtual int GetClipRgn(CRgn *region) const;
    bool hasClip() const { return m_state.hasClip; }
    const QRegion &clipRegion() const { return m_state.clip.region(); }

    // ---- saved states ----------------------------------------------------------------
    // Returns the new save level (from 1); RestoreDC(-1) goes back one level.
    virtual int SaveDC();
    virtual BOOL RestoreDC(int savedLevel);

    // ---- lines and shapes (logical units) -----------------------------------------
    virtual POINT MoveTo(int x, int y);
    POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    virtual POINT GetCurrentPosition() const;
    virtual BOOL LineTo(int x, int y) = 0;
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    virtual BOOL Polyline(const POINT *points, int count) = 0;
    virtual BOOL Polygon(const POINT *points, int count) = 0;
    // Several closed polygons filled as one shape by the polygon fill mode (so
    // that one inside another makes a hole) and each outlined with the pen.
    // counts: the points of each polygon, at least 2 each, in order in points.
    virtual BOOL PolyPolygon(const POINT *points, const int *counts, int polygonCount) = 0;
    virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
    BOOL Rectangle(const RECT *r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    // width, height: the corner ellipse's extent.
    virtual BOOL RoundRect(int left, int top, int right, int bottom, int width, int height) = 0;
    BOOL RoundRect(const RECT *r, POINT corner)
    {
        return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y);
    }
    virtual BOOL Ellipse(int left, int top, int right, int bottom) = 0;
    BOOL Ellipse(const RECT *r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // Arcs of the ellipse in the box, counter-clockwise (as seen on the device)
    // from the ray through (x1, y1) to the ray through (x2, y2).
    virtual BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
    BOOL Arc(const RECT *r, POINT start, POINT end)
    {
        return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    virtual BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
    BOOL Pie(const RECT *r, POINT start, POINT end)
    {
        return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    virtual BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2,
                       int y2) = 0;

    // ---- fills and blits --------------------------------------------------------------
    // A null brush fills nothing.
    virtual void FillRect(const RECT *rect, CBrush *brush) = 0;
    virtual void FillSolidRect(const RECT *rect, COLORREF color) = 0;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
    {
        RECT r{x, y, x + cx, y + cy};
        FillSolidRect(&r, color);
    }
    virtual void FrameRect(const RECT *rect, CBrush *brush) = 0;
    virtual void InvertRect(const RECT *rect) = 0;
    virtual BOOL FillRgn(CRgn *region, CBrush *brush) = 0;
    virtual BOOL PaintRgn(CRgn *region) = 0;
    virtual BOOL InvertRgn(CRgn *region) = 0;
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS with the current brush.
    virtual BOOL PatBlt(int x, int y, int width, int height, DWORD rop) = 0;
    // The source is a memory context with a bitmap selected, or a context on an
    // image; source coordinates are the source's logical units.
    virtual BOOL BitBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                        DWORD rop) = 0;
    virtual BOOL StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc,
                            int ySrc, int srcWidth, int srcHeight, DWORD rop) = 0;
    // Draws part of a DIB: the source rectangle's visual top-left lands at
    // (xDest, yDest) and its bottom-right at (xDest + destWidth, yDest +
    // destHeight) in logical units, mirrored where those run backwards on the
    // device. ySrc counts from the bottom row of a bottom-up DIB, as usual for
    // DIBs. bitsSize, when not -1, is the number of bytes readable at bits; a
    // DIB whose header asks for more is refused. Returns the rows drawn, 0 on
    // failure.
    virtual int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                              int ySrc, int srcWidth, int srcHeight, const void *bits,
                              const BITMAPINFO *info, UINT usage, DWORD rop,
                              qsizetype bitsSize = -1) = 0;
    // Rectangles (GRADIENT_FILL_RECT_H, _V) of the vertices; vertex positions are
    // logical units. Triangles are not drawn (0). Indexes are checked.
    virtual BOOL GradientFill(const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                              ULONG meshCount, ULONG mode) = 0;
    virtual BOOL AlphaBlend(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, BLENDFUNCTION blend) = 0;
    // Copies the source leaving out the pixels of the transparent colour.
    virtual BOOL TransparentBlt(int x, int y, int width, int height, CDC *source, int xSrc,
                                int ySrc, int srcWidth, int srcHeight, UINT transparent) = 0;

    // ---- text ----------------------------------------------------------------------------
    virtual BOOL TextOut(int x, int y, const QString &text) = 0;
    BOOL TextOut(int x, int y, const QChar *text, int count)
    {
        return TextOut(x, y, QString(text, count < 0 ? 0 : count));
    }
    // advances: the logical distance from each character to the next (count of
    // the text), or null for the font's own advances.
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                            const int *advances) = 0;
    // Lays out text in the rectangle by the DT_* format; returns the height of the
    // text drawn in logical units (0 on failure). With DT_CALCRECT it only sets the
    // rectangle's right and bottom edges.
    virtual int DrawText(const QString &text, RECT *rect, UINT format) = 0;
    int DrawText(const QChar *text, int count, RECT *rect, UINT format)
    {
        return DrawText(QString(text, count < 0 ? 0 : count), rect, format);
    }
    // Width and height of the text in the current font, logical units.
    virtual SIZE GetTextExtent(const QString &text) const = 0;
    SIZE GetTextExtent(const QChar *text, int count) const
    {
        return GetTextExtent(QString(text, count < 0 ? 0 : count));
    }
    virtual SIZE GetOutputTextExtent(const QString &text) const { return GetTextExtent(text); }
    virtual BOOL GetTextMetrics(TEXTMETRICW *metrics) const = 0;

    // ---- documents and pages ----------------------------------------------------------
    // Results above 0 mean success, as with a printer context.
    virtual int StartDoc(const DOCINFO *info) = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    virtual int EndDoc() = 0;

    // The drawing state in force.
    struct State {
        CPen *penObject = nullptr;
        PenDescription pen;
        CBrush *brushObject = nullptr;
        BrushDescription brush;
        CFont *fontObject = nullptr;
        LOGFONT font;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int charExtra = 0;
        int mapMode = MM_TEXT;
        POINT viewportOrg;
        POINT windowOrg;
        SIZE viewportExt{1, 1};
        SIZE windowExt{1, 1};
        bool hasClip = false;
        ClipArea clip;  // device units
        POINT position;
    };

    const State &state() const { return m_state; }

protected:
    // Resolution used by the metric mapping modes (dots per inch).
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    // Size of the whole surface in device pixels (for clip boxes).
    virtual QSize deviceSize() const = 0;
    // Told after a bitmap is selected into (or out of) this context.
    virtual void bitmapChanged() {}
    // Told before the pixels of the selected bitmap are read elsewhere.
    virtual void finishPainting() {}
    // Rectangle in logical units to a normalised device rectangle.
    QRect deviceRect(int left, int top, int right, int bottom) const;

    State m_state;
    std::vector<State> m_saved;
    CBitmap *m_bitmap = nullptr;  // memory contexts: the selected bitmap

private:
    friend class CBitmap;
    void applyMetricExtents();
    void detachBitmap(CBitmap *bitmap);
};
