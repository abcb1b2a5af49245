/*
 * Checks bitmap headers, converts DIB pixels to QImage, and writes images as packed 24-bit DIBs.
 * Readers go through readDibLayout, which turns the raw header into a DibLayout whose sizes and
 * offsets the rest of the code works from. For a packed DIB the layout is first checked against
 * the block, then header and pixel pointers go to dibToImage, which parses the header a second
 * time with no length given. No state is kept between calls.
 */
#include "platform/dc/dib.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

template <typename T>
T readValue(const BYTE *p)
{
    // A copy instead of a cast lets p lie at any byte offset; the caller must know that sizeof(T)
    // bytes are readable there.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Shift and width of a contiguous channel mask, for BI_BITFIELDS pixels.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;
    // Scales the channel to 0..255, rounded to nearest by adding half of max. A 5-bit value of 16
    // gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
    int value(DWORD pixel) const
    {
        if (!mask || !bits)
            return 0;
        const DWORD v = (pixel & mask) >> shift;
        const DWORD max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return int((v * 255u + max / 2) / max);
    }
};

Channel channelOf(DWORD mask)
{
    Channel c;
    c.mask = mask;
    if (mask) {
        c.shift = std::countr_zero(mask);
        c.bits = std::popcount(mask);
    }
    return c;
}

// Where the three colour masks of a BI_BITFIELDS bitmap lie depends on the
// header's layout: after a 40-byte header; at byte 40 inside the V2 (52),
// V3 (56), V4 (108) and V5 (124) headers. Other sizes have no masks there
// (the 64-byte OS/2 header gives compression 3 another meaning), so a mask
// read would run past the header: such bitmaps are refused.
bool masksFitHeader(int headerSize)
{
    switch (headerSize) {
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

} // namespace

bool readDibLayout(const void *header, qsizetype available, DibLayout *layout)
{
    // Twelve bytes cover the size field and all of the shortest header, so the core branch needs
    // no length check of its own.
    if (!header || !layout || (available >= 0 && available < 12))
        return false;
    const auto *p = static_cast<const BYTE *>(header);
    DibLayout l;
    const DWORD size = readValue<DWORD>(p);
    long long width = 0, height = 0;
    int planes = 1;
    if (size == 12) {
        l.headerSize = 12;
        width = readValue<WORD>(p + 4);
        height = readValue<WORD>(p + 6);
        planes = readValue<WORD>(p + 8);
        l.bitCount = readValue<WORD>(p + 10);
    } else if (size >= 40 && size <= 1024) {
        // The fields below reach byte 35, so the whole declared header must be there before they
        // are read.
        if (available >= 0 && available < qsizetype(size))
            return false;
        l.headerSize = int(size);
        width = readValue<LONG>(p + 4);
        height = readValue<LONG>(p + 8);
        planes = readValue<WORD>(p + 12);
        l.bitCount = readValue<WORD>(p + 14);
        l.compression = readValue<DWORD>(p + 16);
        l.xPelsPerMeter = readValue<LONG>(p + 24);
        l.yPelsPerMeter = readValue<LONG>(p + 28);
        const DWORD clrUsed = readValue<DWORD>(p + 32);
        if (clrUsed > 256)
            return false;
        l.colorCount = int(clrUsed);
    } else {
        return false;
    }
    if (planes != 1)
        return false;
    if (height < 0) {
        l.topDown = true;
        // Held in 64 bits, even -2147483648 can be negated; the size limits below then judge the
        // result.
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide
        || width * height > kMaxBitmapPixels)
        return false;
    l.width = int(width);
    l.height = int(height);
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
        if (l.compression != BI_RGB)
            return false;
        // Zero stands for a full table, and a count too big for the depth is cut: at 4 bits, 0 and
        // 200 both become 16, while 10 stays 10.
        if (l.colorCount == 0 || l.colorCount > (1 << l.bitCount))
            l.colorCount = 1 << l.bitCount;
        break;
    case 16:
    case 32:
        if (l.compression != BI_RGB && l.compression != BI_BITFIELDS)
            return false;
        if (l.compression == BI_BITFIELDS && !masksFitHeader(l.headerSize))
            return false;
        break;
    case 24:
        if (l.compression != BI_RGB)
            return false;
        break;
    default:
        return false;
    }
    // A colour count given with 16, 24 or 32 bits still takes up room here, since the pixels of a
    // packed DIB start after the table.
    l.colorTableBytes = qsizetype(l.colorCount) * (l.headerSize == 12 ? 3 : 4);
    if (l.compression == BI_BITFIELDS && l.headerSize == 40)
        l.colorTableBytes += 12;  // the three masks follow the short header
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 units, so 16 bytes with 1 of padding.
    l.stride = ((qsizetype(l.width) * l.bitCount + 31) / 32) * 4;
    l.imageBytes = l.stride * l.height;
    // Last check before the result is written, so a refused header leaves *layout untouched.
    if (available >= 0 && available < l.headerSize + l.colorTableBytes)
        return false;
    *layout = l;
    return true;
}

QImage dibToImage(const BITMAPINFO *info, const void *bits, qsizetype bitsSize)
{
    DibLayout l;
    if (!info || !bits || !readDibLayout(info, -1, &l))
        return QImage();
    // A negative bitsSize skips this test, and the caller must then hold imageBytes bytes at bits.
    if (bitsSize >= 0 && bitsSize < l.imageBytes)
        return QImage();
    const auto *header = reinterpret_cast<const BYTE *>(info);
    const BYTE *table = header + l.headerSize;
    QImage image(l.width, l.height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();

    QRgb palette[256] = {};
    // Table entries store blue first, hence the reversed indices. Deeper bitmaps skip the loop
    // even if they carry a table.
    for (int i = 0; i < l.colorCount && l.bitCount <= 8; ++i) {
        const BYTE *e = table + i * (l.headerSize == 12 ? 3 : 4);
        palette[i] = qRgb(e[2], e[1], e[0]);
    }
    Channel red, green, blue;
    if (l.compression == BI_BITFIELDS) {
        // Masks follow a 40-byte header; longer headers carry them at byte 40.
        const BYTE *masks = header + 40;
        red = channelOf(readValue<DWORD>(masks));
        green = channelOf(readValue<DWORD>(masks + 4));
        blue = channelOf(readValue<DWORD>(masks + 8));
    } else if (l.bitCount == 16) {
        red = channelOf(0x7C00);
        green = channelOf(0x03E0);
        blue = channelOf(0x001F);
    } else {
        red = channelOf(0xFF0000);
        green = channelOf(0x00FF00);
        blue = channelOf(0x0000FF);
    }

    const auto *src = static_cast<const BYTE *>(bits);
    for (int y = 0; y < l.height; ++y) {
        // Bottom-up rows are flipped: with height 3, y = 0 reads stored row 2.
        const int row = l.topDown ? y : l.height - 1 - y;
        const BYTE *line = src + qsizetype(row) * l.stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitCount) {
            // The leftmost pixel is the highest bit: x = 9 is bit 6 of byte 1.
            case 1: out[x] = palette[(line[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: out[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: {
                const int index = line[x];
                // A pixel may name an entry past a short table; it becomes black.
                out[x] = index < l.colorCount ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const DWORD v = readValue<WORD>(line + x * 2);
                out[x] = qRgb(red.value(v), green.value(v), blue.value(v));
                break;
            }
            case 24: {
                const BYTE *px = line + x * 3;
                out[x] = qRgb(px[2], px[1], px[0]);
                break;
            }
            case 32: {
                const DWORD v = readValue<DWORD>(line + x * 4);
                out[x] = qRgb(red.value(v), green.value(v), blue.value(v));
                break;
            }
            }
        }
    }
    return image;
}

bool readPackedDibLayout(const QByteArray &dib, DibLayout *layout)
{
    DibLayout l;
    if (!readDibLayout(dib.constData(), dib.size(), &l))
        return false;
    // readDibLayout has ensured that header and table fit, so the difference is not negative; it
    // must hold all rows.
    if (dib.size() - l.headerSize - l.colorTableBytes < l.imageBytes)
        return false;
    if (layout)
        *layout = l;
    return true;
}

QImage packedDibToImage(const QByteArray &dib)
{
    DibLayout l;
    if (!readPackedDibLayout(dib, &l))
        return QImage();
    const qsizetype offset = l.headerSize + l.colorTableBytes;
    return dibToImage(reinterpret_cast<const BITMAPINFO *>(dib.constData()),
                      dib.constData() + offset, dib.size() - offset);
}

QByteArray imageToPackedDib(const QImage &image, LONG xPelsPerMeter, LONG yPelsPerMeter)
{
    if (image.isNull() || image.width() > kMaxBitmapSide || image.height() > kMaxBitmapSide
        || qsizetype(image.width()) * image.height() > kMaxBitmapPixels)
        return QByteArray();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const qsizetype stride = ((qsizetype(rgb.width()) * 24 + 31) / 32) * 4;
    BITMAPINFOHEADER header;
    header.biWidth = rgb.width();
    // A negative height marks the rows as top-down, so they can be written in image order.
    header.biHeight = -rgb.height();
    header.biBitCount = 24;
    header.biSizeImage = DWORD(stride * rgb.height());
    header.biXPelsPerMeter = xPelsPerMeter;
    header.biYPelsPerMeter = yPelsPerMeter;
    // The zero fill also sets the padding bytes at row ends, which the loop leaves alone.
    QByteArray out(qsizetype(sizeof header) + stride * rgb.height(), '\0');
    std::memcpy(out.data(), &header, sizeof header);
    BYTE *rows = reinterpret_cast<BYTE *>(out.data()) + sizeof header;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        BYTE *line = rows + qsizetype(y) * stride;
        for (int x = 0; x < rgb.width(); ++x) {
            line[x * 3] = BYTE(qBlue(in[x]));
            line[x * 3 + 1] = BYTE(qGreen(in[x]));
            line[x * 3 + 2] = BYTE(qRed(in[x]));
        }
    }
    return out;
}

} // namespace platform
