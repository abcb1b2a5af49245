#pragma once
// The device context that puts pixels on a Qt paint device: a QImage (off-screen
// drawing, tests, PNG), a widget (the screen) or a printer. It paints with
// QPainter in device coordinates, aliased, so that a rectangle covers exactly
// the device pixels its corners name.
//
// Raster operations (R2_NOT, R2_XORPEN, PATINVERT, DSTINVERT, SRCINVERT...)
// need a raster target; QImage and widget targets have one. On a target without
// (printers, PDF) those operations draw as plain copies, and R2_NOT draws nothing.

#include "platform/dc/devicecontext.h"

#include <QPainter>

#include <memory>

class QPaintDevice;
class QPagedPaintDevice;

namespace platform {

// A COLORREF (red in the low byte) as a Qt colour, and back.
inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

class PainterDC : public CDC
{
public:
    // A context without a surface yet: a memory context after CreateCompatibleDC,
    // painting on the bitmap selected into it.
    PainterDC();
    // Paints on `device` with a painter of its own, begun at the first drawing
    // and ended by EndDoc or destruction. dpiX/dpiY of 0 take the device's
    // logical resolution. A paged device (printer, PDF writer) sets m_bPrinting.
    explicit PainterDC(QPaintDevice *device, double dpiX = 0, double dpiY = 0);
    // Paints through a painter the caller has begun (a widget's paint event, a
    // print job that owns its painter). The painter's own state is saved and
    // restored around every operation.
    explicit PainterDC(QPainter *painter, double dpiX = 0, double dpiY = 0);
    ~PainterDC() override;

    // Printer geometry for GetDeviceCaps: the whole paper in device pixels and
    // the offset of the printable area on it.
    void setPhysicalPage(QSize paperPixels, QPoint printableOffset);
    // The printer or PDF writer painted on; null for other surfaces.
    QPagedPaintDevice *pagedDevice() const;
    // Finishes painting (ends an own painter); later drawing begins a new one.
    void flush();
    // The image painted on, when the surface is a QImage or a selected bitmap.
    QImage *targetImage() const;
    bool supportsRasterOps() const;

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

    // The pixels a source context offers to blits (its bitmap or image); null if none.
    QImage sourceImage() const;
    // A rectangle in logical units as a normalised device rectangle.
    QRect deviceRectOf(int left, int top, int right, int bottom) const
    {
        return deviceRect(left, top, right, bottom);
    }

    class Impl;
    // A font realised for a LOGFONT at a scale, with what was measured in it.
    struct FontEntry;

protected:
    double dpiX() const override;
    double dpiY() const override;
    QSize deviceSize() const override;
    void bitmapChanged() override;
    void finishPainting() override;

private:
    FontEntry &currentFont() const;
    const QFont &realizedFont() const;
    void drawTextAt(QPainter *painter, double x, double y, const QString &text,
                    const int *advances);

    std::unique_ptr<Impl> d;
};

} // namespace platform
