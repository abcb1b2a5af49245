/*
 * Holds the longer neutral defaults of the PDF, Excel and HTML back ends, which a writer overrides
 * for what it draws. Apart from StockObjectInfo and DrawImageFile, the bodies here ignore their
 * arguments and return 0 or nothing: they keep no state and leave the rectangles and buffers
 * passed in unchanged. A 0 from them therefore means that nothing was drawn. The void casts only
 * silence warnings about unused parameters.
 */
#include "engine/device/backends.h"

// Writes only the brush or the pen part. The kind and the other fields keep what the caller put
// there, and an index outside the brushes and pens below, such as a stock font, changes nothing at
// all.
void CPdfDC::StockObjectInfo(int index, GDIOBJINFO *info)
{
    if (!info)
        return;
    // In the order of the stock indices 0 (WHITE_BRUSH) to 4 (BLACK_BRUSH), so the index picks the
    // colour directly: 1 gives 0xC0C0C0. The three colour bytes are equal in each entry, so the
    // blue-green-red order of COLORREF makes no difference.
    static const COLORREF brushes[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) {
        info->brush.lbStyle = BS_SOLID;
        info->brush.lbColor = brushes[index];
    } else if (index == NULL_BRUSH) {
        info->brush.lbStyle = BS_NULL;
    } else if (index == WHITE_PEN || index == BLACK_PEN) {
        info->pen.lopnStyle = PS_SOLID;
        // Width 0 is GDI's pen of one pixel at any scale.
        info->pen.lopnWidth = POINT{0, 0};
        info->pen.lopnColor = index == WHITE_PEN ? 0xFFFFFF : 0;
    } else if (index == NULL_PEN) {
        info->pen.lopnStyle = PS_NULL;
    }
}

BOOL CPdfDC::Arc(const RECT *r, int x1, int y1, int x2, int y2)
{
    (void)r; (void)x1; (void)y1; (void)x2; (void)y2;
    return 0;
}

BOOL CPdfDC::Pie(const RECT *r, int x1, int y1, int x2, int y2)
{
    (void)r; (void)x1; (void)y1; (void)x2; (void)y2;
    return 0;
}

void CPdfDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    (void)x; (void)y; (void)cx; (void)cy; (void)c;
}

// Does not pass the text on to TextOut, as the default CallTextOut does: a back end that overrides
// TextOut alone draws nothing for calls that arrive here.
BOOL CPdfDC::CallExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                            const int *advances)
{
    (void)x; (void)y; (void)options; (void)rect; (void)text; (void)advances;
    return 0;
}

// The rectangle is not adjusted, so a DT_CALCRECT call gets it back unmeasured.
int CPdfDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    (void)text; (void)rect; (void)format;
    return 0;
}

int CPdfDC::StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                          const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                          COLORREF key)
{
    (void)hdc; (void)xd; (void)yd; (void)wd; (void)hd; (void)xs; (void)ys; (void)ws; (void)hs;
    (void)bits; (void)info; (void)usage; (void)rop; (void)key;
    return 0;
}

BOOL CPdfDC::GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh, ULONG mode)
{
    (void)v; (void)nv; (void)mesh; (void)nmesh; (void)mode;
    return 0;
}

int CExcellDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    (void)text; (void)rect; (void)format;
    return 0;
}

int CExcellDC::DrawBitmap(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                          const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                          COLORREF key)
{
    (void)hdc; (void)xd; (void)yd; (void)wd; (void)hd; (void)xs; (void)ys; (void)ws; (void)hs;
    (void)bits; (void)info; (void)usage; (void)rop; (void)key;
    return 0;
}

int CExcellDC::StretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source,
                                 const QByteArray &dib, COLORREF key)
{
    (void)hdc; (void)dest; (void)source; (void)dib; (void)key;
    return 0;
}

int CExcellDC::AddGridRect(const RECT *rect, int kind, int ignored, int value,
                           const QString &format, int locked, const QString &name)
{
    (void)rect; (void)kind; (void)ignored; (void)value; (void)format; (void)locked; (void)name;
    return 0;
}

void CExcellDC::SetTableBand(int top, int bottom, int pitch, int ignored, int count,
                             const int *positions)
{
    (void)top; (void)bottom; (void)pitch; (void)ignored; (void)count; (void)positions;
}

// The four chart calls return nothing, so a caller cannot tell from these defaults that no chart
// was stored.
void CExcellDC::BeginChart(const QString &name, const QStringList &headers)
{
    (void)name; (void)headers;
}

void CExcellDC::PutChartData(const QString &name, const QStringList &categories)
{
    (void)name; (void)categories;
}

void CExcellDC::PutChartSeries(int block, int series, const QString &name, int value,
                               const QStringList &values)
{
    (void)block; (void)series; (void)name; (void)value; (void)values;
}

// The header only declares GRAPHEXCELINF. Ignoring the reference works without its definition; a
// body that reads its fields needs it.
void CExcellDC::AddChartData(int block, int series, const GRAPHEXCELINF &description,
                             const QString &name, const RECT &rect)
{
    (void)block; (void)series; (void)description; (void)name; (void)rect;
}

int CHtmlDC::Arc(const RECT *r, int x1, int y1, int x2, int y2)
{
    (void)r; (void)x1; (void)y1; (void)x2; (void)y2;
    return 0;
}

void CHtmlDC::GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh,
                           ULONG mode)
{
    (void)v; (void)nv; (void)mesh; (void)nmesh; (void)mode;
}

// Independent of TextOut, so overriding one does not cover the other.
int CHtmlDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                        const int *advances)
{
    (void)x; (void)y; (void)options; (void)rect; (void)text; (void)advances;
    return 0;
}

int CHtmlDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    (void)text; (void)rect; (void)format;
    return 0;
}

int CHtmlDC::DrawImageFile(const QString &path, const QString &name, const RECT *rect)
{
    (void)path; (void)name;
    // Only equality is tested, so a reversed rectangle counts as well: left 10, right 5, top 0,
    // bottom 8 gives 1. Zero width, zero height or a null rectangle gives 0.
    return rect && rect->left != rect->right && rect->top != rect->bottom ? 1 : 0;
}

// Unlike DrawImageFile, answers 0 whatever the rectangles are.
int CHtmlDC::WriteImage(CBitmap *bitmap, const RECT &rect, const QString &name, const RECT &rect2)
{
    (void)bitmap; (void)rect; (void)name; (void)rect2;
    return 0;
}
