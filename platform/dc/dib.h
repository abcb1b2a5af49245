#pragma once
// Device-independent bitmaps (DIBs): reading their headers safely and turning
// them into images. A DIB is a BITMAPINFOHEADER (40 bytes or longer) or a
// BITMAPCOREHEADER (12 bytes), a colour table (or three BI_BITFIELDS masks),
// and rows of pixels padded to 4 bytes, bottom-up unless the height is negative.
// Headers that come from files are checked before anything is allocated or read:
// sizes are limited (kMaxBitmapSide, kMaxBitmapPixels), counts must fit the
// depth, and every byte the header asks for must lie inside the block.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QImage>

namespace platform {

struct DibLayout {
    int headerSize = 0;        // 12 (core) or 40 and above
    int width = 0;
    int height = 0;            // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    int colorCount = 0;        // colour-table entries
    qsizetype colorTableBytes = 0;  // entries (4 bytes, 3 after a core header) or masks
    qsizetype stride = 0;      // bytes per row
    qsizetype imageBytes = 0;  // stride x height
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
};

// Reads and checks a header. available: the bytes readable at header, or -1
// when the caller vouches for the header and its colour table. False for a
// header that is malformed, too large or runs past available.
bool readDibLayout(const void *header, qsizetype available, DibLayout *layout);

// The same for a packed DIB, which must also hold all its rows.
bool readPackedDibLayout(const QByteArray &dib, DibLayout *layout);

// The pixels of a DIB as an image (Format_RGB32, upright), or a null image when
// the header is refused or bitsSize (when not -1) is smaller than the rows
// need. usage DIB_PAL_COLORS is not supported (null image). RLE is refused.
QImage dibToImage(const BITMAPINFO *info, const void *bits, qsizetype bitsSize = -1);

// The same for a packed DIB: header, colour table and bits in one block.
QImage packedDibToImage(const QByteArray &dib);

// A packed 24-bit top-down DIB of an image (header, no colour table, rows of
// blue, green, red); empty for a null or too large image.
QByteArray imageToPackedDib(const QImage &image, LONG xPelsPerMeter = 0,
                            LONG yPelsPerMeter = 0);

} // namespace platform
