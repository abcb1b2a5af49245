/*
 * Reads sizes, resolution and colour tables out of packed DIB blocks, and turns pictures and
 * bitmaps into the 24-bit top-down DIB used for image drawing. The header readers work on a raw
 * header at fixed byte offsets and build on one another: the colour count gives the table size,
 * which gives the pixel address. Picture and bitmap pixels are first brought into red-first order,
 * and MakeRgbDib then writes them blue-first. Off-screen drawing needs a fixed order:
 * BeginOffscreenBitmap, the drawing itself, then EndOffscreenBitmap with the bitmap that the first
 * call returned.
 */
#include "engine/device/dibhelpers.h"

#include "engine/device/fdc.h"
#include "platform/dc/devicecontext.h"
#include "platform/dc/dib.h"

#include <QBuffer>

#include <cstring>
#include <cstdlib>

namespace {

// Copies the bytes instead of casting the pointer, because a header inside a byte block need not
// be aligned for T. No bounds are checked here, so the caller must know that offset + sizeof(T)
// lies within the block.
template <typename T>
T readValue(const void *header, int offset)
{
    T v;
    std::memcpy(&v, static_cast<const BYTE *>(header) + offset, sizeof(T));
    return v;
}

bool isCoreHeader(const void *header)
{
    // The first field of either header is its own size, and 12 is that of BITMAPCOREHEADER. The
    // distinction decides every later offset: a core header holds 16-bit width, height and bit
    // count at 4, 6 and 10, an info header 32-bit sizes at 4 and 8 and the bit count at 14.
    return readValue<DWORD>(header, 0) == 12;
}

bool sizeAllowed(long long width, long long height)
{
    // Both sides are tested before the product, so the multiplication only sees values already
    // within the side limit.
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide
        && width * height <= kMaxBitmapPixels;
}

// Exchanges the first and third byte of every pixel (blue-first to red-first).
void swapRedBlue(QByteArray &pixels, int bytesPerPixel)
{
    // Pixels of one or two bytes have no separate red and blue bytes to exchange, so they stay as
    // they are.
    if (bytesPerPixel < 3)
        return;
    char *p = pixels.data();
    for (qsizetype i = 0; i + 2 < pixels.size(); i += bytesPerPixel)
        std::swap(p[i], p[i + 2]);
}

} // namespace

int DibPixelWidth(const void *header)
{
    return isCoreHeader(header) ? readValue<WORD>(header, 4) : readValue<LONG>(header, 4);
}

int DibPixelHeight(const void *header)
{
    // The info header's height is signed: a top-down DIB gives a negative result here, and callers
    // that need a row count must take the absolute value.
    return isCoreHeader(header) ? readValue<WORD>(header, 6) : readValue<LONG>(header, 8);
}

int DibWidthTenthMm(const void *header)
{
    if (isCoreHeader(header))
        return 0;
    // Pixels divided by pixels per metre give metres, and 10000 turns those into 0.1 mm. 300
    // pixels at 11811 per metre give 3000000 / 11811 = 254, that is 25.4 mm. The product is formed
    // in 64 bits because a large width times 10000 exceeds an int.
    const long long width = readValue<LONG>(header, 4);
    const long long ppm = readValue<LONG>(header, 24);
    return width == 0 || ppm == 0 ? 0 : int(width * 10000 / ppm);
}

int DibHeightTenthMm(const void *header)
{
    if (isCoreHeader(header))
        return 0;
    // The sign of the height carries through, so a top-down DIB with a positive resolution yields
    // a negative size.
    const long long height = readValue<LONG>(header, 8);
    const long long ppm = readValue<LONG>(header, 28);
    return height == 0 || ppm == 0 ? 0 : int(height * 10000 / ppm);
}

int DibColorCount(const void *header)
{
    int bits = 0;
    if (isCoreHeader(header)) {
        bits = readValue<WORD>(header, 10);
    } else {
        const DWORD used = readValue<DWORD>(header, 32);
        // The field is unsigned 32-bit; the cap keeps a huge value from turning negative in the
        // int result.
        if (used != 0)
            return int(std::min<DWORD>(used, 0x7FFFFFFF));
        bits = readValue<WORD>(header, 14);
    }
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int DibColorTableSize(const void *header)
{
    // Multiplied in 64 bits and capped afterwards, since a capped colour count of 0x7FFFFFFF times
    // 4 would overflow an int.
    const long long size = (long long)DibColorCount(header) * (isCoreHeader(header) ? 3 : 4);
    return int(std::min<long long>(size, 0x7FFFFFFF));
}

const BYTE *DibBitsPointer(const void *header)
{
    // The header's own size field is used rather than a fixed 40, so longer info headers work too.
    // With a 40-byte header, 8 bits and no explicit colour count, the rows start at 40 + 256 * 4 =
    // 1064.
    const DWORD headerSize = readValue<DWORD>(header, 0);
    return static_cast<const BYTE *>(header) + headerSize + DibColorTableSize(header);
}

int GetDibSizeTenthMm(const QByteArray &dib, int *width, int *height)
{
    platform::DibLayout layout;
    if (!platform::readPackedDibLayout(dib, &layout))
        return 0;
    // Rejects a zero resolution before it becomes a divisor. On each failure path width and height
    // keep their old values; on success either pointer may be null if that size is not wanted.
    if (layout.xPelsPerMeter <= 0 || layout.yPelsPerMeter <= 0)
        return 0;
    if (width)
        *width = int((long long)layout.width * 10000 / layout.xPelsPerMeter);
    if (height)
        *height = int((long long)layout.height * 10000 / layout.yPelsPerMeter);
    return 1;
}

QByteArray CopyDibToGlobal(const QByteArray &block)
{
    // Constructing from pointer and size makes a deep copy. A plain QByteArray copy would share
    // the data, which for an array made over raw memory still points into the caller's buffer.
    return QByteArray(block.constData(), block.size());
}

void PaintDibToDc(CDC *dc, RECT dest, const QByteArray &dib, RECT source)
{
    platform::DibLayout layout;
    if (!dc || !platform::readPackedDibLayout(dib, &layout))
        return;
    // The pixel rows begin after the header and the colour table; the same offset is subtracted
    // from the block size below to tell StretchDIBits how many bytes are left.
    const qsizetype offset = layout.headerSize + layout.colorTableBytes;
    const int previous = dc->SetStretchBltMode(COLORONCOLOR);
    // For a bottom-up DIB of 100 rows, the top-down source rows 10 to 30 start at 100 - 30 = 70 in
    // the DIB's own count.
    const int sourceHeight = source.bottom - source.top;
    // Source rows of a bottom-up DIB count from its last row.
    const int ySource = layout.topDown ? source.top : layout.height - source.bottom;
    dc->StretchDIBits(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                      source.left, ySource, source.right - source.left, sourceHeight,
                      dib.constData() + offset,
                      reinterpret_cast<const BITMAPINFO *>(dib.constData()), DIB_RGB_COLORS,
                      SRCCOPY, dib.size() - offset);
    // A previous mode of 0 means that setting the mode failed, so there is nothing to restore.
    if (previous)
        dc->SetStretchBltMode(previous);
}

int MakeRgbDib(QByteArray *dib, int width, int height, const BYTE *pixels, int srcWidth,
               int srcHeight, int channels, int scale, qsizetype pixelsSize)
{
    if (!dib)
        return 0;
    // Cleared before the checks, so a refused call leaves an empty DIB and not an old one. For the
    // same reason pixels must not point into *dib.
    dib->clear();
    if (!pixels || !sizeAllowed(width, height) || !sizeAllowed(srcWidth, srcHeight)
        || (channels != 3 && channels != 4))
        return 0;
    // Source rows are taken as tightly packed, without padding. A negative pixelsSize means the
    // length is unknown and skips the check, leaving the caller to vouch for srcRow * srcHeight
    // bytes.
    const qsizetype srcRow = qsizetype(srcWidth) * channels;
    if (pixelsSize >= 0 && pixelsSize < srcRow * srcHeight)
        return 0;
    // DIB rows end on a 4-byte boundary: a width of 5 needs 15 bytes and takes (15 + 3) / 4 * 4 =
    // 16.
    const qsizetype row = (qsizetype(width) * 3 + 3) / 4 * 4;
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = 24;
    QByteArray block;
    block.resize(qsizetype(sizeof header) + row * height);
    if (block.isNull())
        return 0;
    std::memcpy(block.data(), &header, sizeof header);
    BYTE *rows = reinterpret_cast<BYTE *>(block.data()) + sizeof header;
    std::memset(rows, 0xFF, size_t(row * height));  // white

    // Copies one pixel from source (sx, sy) to target (x, y), turning red-first into blue-first. A
    // fourth source channel is ignored.
    auto put = [&](int x, int y, int sx, int sy) {
        const BYTE *in = pixels + qsizetype(sy) * srcRow + qsizetype(sx) * channels;
        BYTE *out = rows + qsizetype(y) * row + qsizetype(x) * 3;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    };
    // Nearest-pixel resampling: shrinking 4 source columns to 2 reads columns 0 and 2. With equal
    // sizes every pixel maps to itself, which is how BitmapToRgbDib uses it.
    if (scale == 1) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                put(x, y, int((long long)x * srcWidth / width),
                    int((long long)y * srcHeight / height));
    } else {
        // A 4-pixel source in a width of 10 starts at (10 - 4) / 2 = 3. A source larger than the
        // target gets offset 0, so its top-left part is kept and the loops cut off the rest.
        const int dx = std::max(0, (width - srcWidth) / 2);
        const int dy = std::max(0, (height - srcHeight) / 2);
        for (int sy = 0; sy < srcHeight && sy + dy < height; ++sy)
            for (int sx = 0; sx < srcWidth && sx + dx < width; ++sx)
                put(sx + dx, sy + dy, sx, sy);
    }
    *dib = block;
    return 1;
}

const BITMAPINFO *RgbDibInfo(const QByteArray &dib)
{
    return dib.size() >= qsizetype(sizeof(BITMAPINFOHEADER))
        ? reinterpret_cast<const BITMAPINFO *>(dib.constData())
        : nullptr;
}

const BYTE *RgbDibBits(const QByteArray &dib)
{
    // Assumes the rows directly follow a 40-byte header with no colour table, as MakeRgbDib lays
    // them out; for other DIBs use DibBitsPointer.
    return dib.size() >= qsizetype(sizeof(BITMAPINFOHEADER))
        ? reinterpret_cast<const BYTE *>(dib.constData()) + sizeof(BITMAPINFOHEADER)
        : nullptr;
}

int GetPictureBits(const QImage &picture, QByteArray *pixels, int *width, int *height,
                   int *bytesPerPixel)
{
    if (picture.isNull() || !pixels || !sizeAllowed(picture.width(), picture.height()))
        return 0;
    // On a little-endian machine RGB32 lies in memory as blue, green, red and a filler byte, hence
    // the exchange after the copy.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(qsizetype(image.width()) * image.height() * 4, '\0');
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bytes.data() + qsizetype(y) * image.width() * 4, image.constScanLine(y),
                    size_t(image.width()) * 4);
    swapRedBlue(bytes, 4);
    *pixels = bytes;
    *width = image.width();
    *height = image.height();
    *bytesPerPixel = 4;
    return 1;
}

int BitmapToRgbDib(const CBitmap *bitmap, QByteArray *dib, int *width, int *height,
                   int *bytesPerPixel)
{
    BITMAP bm;
    if (!bitmap || !bitmap->GetBitmap(&bm) || !sizeAllowed(bm.bmWidth, bm.bmHeight))
        return 0;
    QByteArray pixels(qsizetype(bm.bmWidthBytes) * bm.bmHeight, '\0');
    bitmap->GetBitmapBits(DWORD(pixels.size()), pixels.data());
    // Whole bytes per pixel. Depths that do not give 3 or 4 are refused by MakeRgbDib, though the
    // three output values have been written by then.
    const int bpp = bm.bmBitsPixel / 8;
    swapRedBlue(pixels, bpp);
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    *bytesPerPixel = bpp;
    return MakeRgbDib(dib, bm.bmWidth, bm.bmHeight, reinterpret_cast<const BYTE *>(pixels.constData()),
                      bm.bmWidth, bm.bmHeight, bpp, 1, pixels.size());
}

QImage MakeDibSection(const QImage &bitmap, int bitCount, int maskCode)
{
    if (bitmap.isNull())
        return QImage();
    switch (bitCount) {
    case 1: return bitmap.convertToFormat(QImage::Format_Mono);
    case 4:
    case 8: return bitmap.convertToFormat(QImage::Format_Indexed8);
    case 16:
        // Any code other than 5-6-5, including the 0 that ClassifyBitFields returns for unknown
        // masks, falls back to 5-5-5.
        return bitmap.convertToFormat(maskCode == 0xF87E1F ? QImage::Format_RGB16
                                                            : QImage::Format_RGB555);
    case 24: return bitmap.convertToFormat(QImage::Format_RGB888);
    case 32: {
        if (maskCode != -1)
            return bitmap.convertToFormat(QImage::Format_RGB32);
        QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
        // A picture whose pixels all have alpha 0 carries no alpha: make it opaque.
        bool anyAlpha = false;
        for (int y = 0; y < image.height() && !anyAlpha; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 0) {
                    anyAlpha = true;
                    break;
                }
        }
        if (!anyAlpha) {
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] |= 0xFF000000u;
            }
        }
        return image;
    }
    default: return QImage();
    }
}

int ClassifyBitFields(DWORD red, DWORD green, DWORD blue, const DWORD *alpha)
{
    if (red == 0x7C00 && green == 0x3E0 && blue == 0x1F)
        return 0x7C3E1F;
    if (red == 0xF800 && green == 0x7E0 && blue == 0x1F)
        return 0xF87E1F;
    if (red == 0xFF0000 && green == 0xFF00 && blue == 0xFF) {
        // Without an alpha mask the layout is plain 8-8-8; a mask over the top byte gives -1, the
        // code for which MakeDibSection keeps alpha.
        if (!alpha)
            return 0xFFFFFF;
        return *alpha == 0xFF000000u ? -1 : 0;
    }
    return 0;
}

QByteArray EncodeDibToPngStream(const QByteArray &dib, int key)
{
    QImage image = platform::packedDibToImage(dib).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return QByteArray();
    // A key outside this range, such as -1, means no transparency. The comparison includes alpha,
    // so only fully opaque pixels of the key colour are replaced.
    if (key >= 0 && key < 0x1000000) {
        // The key is 0x00RRGGBB; its pixels become transparent white.
        const QRgb opaqueKey = 0xFF000000u | QRgb(key);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == opaqueKey)
                    line[x] = 0x00FFFFFFu;
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

CBitmap *BeginOffscreenBitmap(CFDC *out, int x1, int y1, int x2, int y2, CFDC *offscreen,
                              CDC *memoryDc, CBitmap *bitmap)
{
    // Widened before subtracting, because the difference of two extreme int coordinates does not
    // fit an int.
    const long long width = std::llabs((long long)x2 - x1);
    const long long height = std::llabs((long long)y2 - y1);
    if (!out || !offscreen || !memoryDc || !bitmap || !sizeAllowed(width, height))
        return nullptr;
    CDC *reference = out->GetDC();
    if (!memoryDc->CreateCompatibleDC(reference))
        return nullptr;
    // The bitmap is made to match the reference context, not memoryDc: a new memory context holds
    // a 1 x 1 monochrome bitmap, and matching that would give a monochrome result.
    if (!bitmap->CreateCompatibleBitmap(reference, int(width), int(height)))
        return nullptr;
    CBitmap *previous = memoryDc->SelectObject(bitmap);
    if (!previous)
        return nullptr;
    // A new bitmap has undefined content. The fill comes before the mapping is changed, so its
    // coordinates are still pixels counted from the top-left.
    memoryDc->FillSolidRect(0, 0, int(width), int(height), 0xFFFFFF);
    offscreen->AttachDC(memoryDc);
    // One pixel per 0.1 mm with y up; the origin at the bitmap's top-left corner.
    offscreen->SetMapMode(MM_ISOTROPIC);
    // Extents are ignored in the fixed mapping modes, so they must follow SetMapMode, with the
    // window extent before the viewport extent. The -1 turns y upwards.
    offscreen->SetWindowExtXY(1, 1);
    offscreen->SetViewportExt(1, -1);
    return previous;
}

void DrawOffscreenBitmap(CFDC *out, CBitmap *bitmap, int x1, int y1, int x2, int y2, int key)
{
    // For other outputs the function returns here without touching the bitmap, which then stays
    // with the caller.
    if (!out || !bitmap || !out->LaysOutInCells())
        return;
    QByteArray pixels;
    int width = 0, height = 0, bpp = 0;
    QByteArray dib;
    const int made = BitmapToRgbDib(bitmap, &dib, &width, &height, &bpp);
    // The pixels are already copied into dib, so the bitmap can go now, whether or not the
    // conversion succeeded.
    bitmap->DeleteObject();
    if (!made)
        return;
    out->SetStretchBltMode(COLORONCOLOR);
    const COLORREF colourKey = key >= 0 && key < 0x1000000 ? COLORREF(key) : CLR_INVALID;
    out->StretchDIBits(out->m_hDC, x1, y1, std::abs(x2 - x1), std::abs(y2 - y1), 0, 0, width,
                       height, RgbDibBits(dib), RgbDibInfo(dib), DIB_RGB_COLORS, SRCCOPY,
                       colourKey, dib.size() - qsizetype(sizeof(BITMAPINFOHEADER)));
}

void EndOffscreenBitmap(CDC *memoryDc, CBitmap *bitmap, CBitmap *previous)
{
    // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
    // selected into a context.
    if (memoryDc && previous)
        memoryDc->SelectObject(previous);
    if (bitmap)
        bitmap->DeleteObject();
}
