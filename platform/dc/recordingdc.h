#pragma once
// A device context that draws nothing and logs every call with its arguments,
// one text line per call ("Rectangle(10,20,30,40)"), so that drawing code can be
// tested without pixels. It keeps the full drawing state of CDC (mapping, clip,
// selected objects, saved states), so conversions and selections answer as on
// a real device.
//
// Text is measured with fixed, font-independent metrics so that tests do not
// depend on installed fonts: a half-width character (platform::isHalfWidth)
// is |lfHeight| / 2 wide (lfWidth when set), any other character |lfHeight|
// (2 x lfWidth when set); the text height is |lfHeight|,
// ascent 4/5 of it. Character extra spacing is added per character.

#include "platform/dc/devicecontext.h"

#include <QStringList>

namespace platform {

class RecordingDC : public CDC
{
public:
    // dpi: the resolution the metric mapping modes use; size: the device's size in pixels.
    explicit RecordingDC(double dpi = 254.0, QSize size = QSize(2100, 2970));

    const QStringList &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The calls whose text starts with prefix.
    QStringList callsStartingWith(const QString &prefix) const;
    // Turns logging of state queries (Get*, DPtoLP, LPtoDP, GetTextExtent) on or
    // off; they are logged by default.
    void setLogQueries(bool on) { m_logQueries = on; }

    // The convenience overloads of CDC stay visible beside the overrides.
    using CDC::Arc;
    using CDC::DrawText;
    using CDC::DPtoLP;
    using CDC::Ellipse;
    using CDC::FillSolidRect;
    using CDC::GetTextExtent;
    using CDC::IntersectClipRect;
    using CDC::LineTo;
    using CDC::LPtoDP;
    using CDC::MoveTo;
    using CDC::Pie;
    using CDC::Rectangle;
    using CDC::RoundRect;
    using CDC::SelectClipRgn;
    using CDC::SelectObject;
    using CDC::SetViewportExt;
    using CDC::SetViewportOrg;
    using CDC::SetWindowExt;
    using CDC::SetWindowOrg;
    using CDC::TextOut;

    int GetDeviceCaps(int index) const override;
    BOOL CreateCompatibleDC(CDC *reference) override;

    CPen *SelectObject(CPen *pen) override;
    CBrush *SelectObject(CBrush *brush) override;
    CFont *SelectObject(CFont *font) override;
    CBitmap *SelectObject(CBitmap *bitmap) override;
    CGdiObject *SelectStockObject(int index) override;

    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    int SetROP2(int mode) override;
    int SetPolyFillMode(int mode) override;
    int SetStretchBltMode(int mode) override;
    UINT SetTextAlign(UINT flags) override;
    int SetTextCharacterExtra(int extra) override;

    int SetMapMode(int mode) override;
    POINT SetViewportOrg(int x, int y) override;
    POINT OffsetViewportOrg(int dx, int dy) override;
    SIZE SetViewportExt(int cx, int cy) override;
    POINT SetWindowOrg(int x, int y) override;
    POINT OffsetWindowOrg(int dx, int dy) override;
    SIZE SetWindowExt(int cx, int cy) override;
    BOOL DPtoLP(POINT *points, int count = 1) const override;
    BOOL LPtoDP(POINT *points, int count = 1) const override;

    int GetClipBox(RECT *rect) const override;
    int SelectClipRgn(CRgn *region) override;
    int SelectClipRgn(CRgn *region, int mode) override;
    int IntersectClipRect(int left, int top, int right, int bottom) override;
    int ExcludeClipRect(int left, int top, int right, int bottom) override;
    int SaveDC() override;
    BOOL RestoreDC(int savedLevel) override;

    POINT MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const POINT *points, int count) override;
    BOOL Polygon(const POINT *points, int count) override;
    BOOL PolyPolygon(const POINT *points, const int *counts, int polygonCount) override;
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;

    void FillRect(const RECT *rect, CBrush *brush) override;
    void FillSolidRect(const RECT *rect, COLORREF color) override;
    void FrameRect(const RECT *rect, CBrush *brush) override;
    void InvertRect(const RECT *rect) override;
    BOOL FillRgn(CRgn *region, CBrush *brush) override;
    BOOL PaintRgn(CRgn *region) override;
    BOOL InvertRgn(CRgn *region) override;
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) override;
    BOOL BitBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                DWORD rop) override;
    BOOL StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, DWORD rop) override;
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, const void *bits, const BITMAPINFO *info,
                      UINT usage, DWORD rop, qsizetype bitsSize = -1) override;
    BOOL GradientFill(const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                      ULONG meshCount, ULONG mode) override;
    BOOL AlphaBlend(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, BLENDFUNCTION blend) override;
    BOOL TransparentBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                        int srcWidth, int srcHeight, UINT transparent) override;

    BOOL TextOut(int x, int y, const QString &text) override;
    BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                    const int *advances) override;
    int DrawText(const QString &text, RECT *rect, UINT format) override;
    SIZE GetTextExtent(const QString &text) const override;
    BOOL GetTextMetrics(TEXTMETRICW *metrics) const override;

    int StartDoc(const DOCINFO *info) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;

    // Logs a line; const so that queries can log too.
    void log(const QString &line) const;

protected:
    double dpiX() const override { return m_dpi; }
    double dpiY() const override { return m_dpi; }
    QSize deviceSize() const override { return m_size; }

private:
    double m_dpi;
    QSize m_size;
    bool m_logQueries = true;
    mutable QStringList m_calls;
};

// Text forms used in the log, shared with the recording back ends of tests.
QString describePen(const PenDescription &pen);
QString describeBrush(const BrushDescription &brush);
QString describeFont(const LOGFONT &font);
QString describeRect(const RECT *rect);
QString describePoints(const POINT *points, int count);
QString hexColor(COLORREF color);

} // namespace platform
