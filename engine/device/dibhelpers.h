#pragma once
// Picture plumbing under image drawing and picture output: sizes and colour
// tables of packed DIBs, painting them, the 24-bit DIB every decoded picture
// becomes before it goes to CFDC::StretchDIBits, conversions of pictures and
// bitmaps into such DIBs, PNG encoding for workbooks, and the off-screen
// bitmaps into which charts, stamps and barcodes are drawn for Excel and HTML
// output.
//
// A packed DIB is one block: a BITMAPINFOHEADER (or BITMAPCOREHEADER), its
// colour table and its rows. Blocks that come from files are checked with
// platform::readDibLayout before any size in them is trusted.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QImage>

class CBitmap;
class CDC;
class CFDC;

// ---- header readers (the header must have been checked) ----------------------------
int DibPixelWidth(const void *header);
int DibPixelHeight(const void *header);
// Size in 0.1 mm from the pixels per metre; 0 when the size or the resolution is 0.
int DibWidthTenthMm(const void *header);
int DibHeightTenthMm(const void *header);
// Info header: biClrUsed, else 2, 16 or 256 for 1, 4 and 8 bits; 0 otherwise.
int DibColorCount(const void *header);
// Colour-table bytes: 4 per entry after an info header, 3 after a core header.
int DibColorTableSize(const void *header);
// Address of the pixel rows: after the header and the colour table.
const BYTE *DibBitsPointer(const void *header);

// 1 with the size of a packed DIB in 0.1 mm; 0 for a block that is not a valid
// DIB or has no size or resolution.
int GetDibSizeTenthMm(const QByteArray &dib, int *width, int *height);
// A copy of a block (the Excel device keeps pictures beyond the caller's call).
QByteArray CopyDibToGlobal(const QByteArray &block);
// Draws a packed DIB's source rectangle (pixels, top-down) into the destination
// rectangle (logical units) of a device context.
void PaintDibToDc(CDC *dc, RECT dest, const QByteArray &dib, RECT source);

// ---- the 24-bit DIB ----------------------------------------------------------------------
// A 40-byte header (biWidth = width, biHeight = -height: rows top-down, 24
// bits) followed by rows of width x 3 bytes rounded up to 4, blue, green, red.
// The source pixels are srcWidth x srcHeight, `channels` (3 or 4) bytes each,
// red first; scale 1 resamples them to the DIB's size by nearest pixel, scale
// 0 centres them unscaled on white. Returns 1, or 0 (dib emptied) for sizes
// that are not positive or exceed the bitmap limits, or a short source.
int MakeRgbDib(QByteArray *dib, int width, int height, const BYTE *pixels, int srcWidth,
               int srcHeight, int channels, int scale, qsizetype pixelsSize = -1);
const BITMAPINFO *RgbDibInfo(const QByteArray &dib);
const BYTE *RgbDibBits(const QByteArray &dib);

// The pixels of a picture, 32 bits each, red first: 1, or 0 for a null picture.
int GetPictureBits(const QImage &picture, QByteArray *pixels, int *width, int *height,
                   int *bytesPerPixel);
// A bitmap's pixels as a 24-bit DIB (MakeRgbDib's result).
int BitmapToRgbDib(const CBitmap *bitmap, QByteArray *dib, int *width, int *height,
                   int *bytesPerPixel);
// A copy of a picture at the given depth (1, 4, 8, 16, 24 or 32 bits); for 16
// and 32 bits the mask code chooses the layout (0x7C3E1F 5-5-5, 0xF87E1F 5-6-5,
// -1 with alpha). A null image for an invalid depth.
QImage MakeDibSection(const QImage &bitmap, int bitCount, int maskCode);
// The layout code of three colour masks and an optional alpha mask.
int ClassifyBitFields(DWORD red, DWORD green, DWORD blue, const DWORD *alpha = nullptr);

// PNG data of a packed DIB; with a key below 0x1000000 the pixels of that
// colour become transparent. Empty when the DIB is refused.
QByteArray EncodeDibToPngStream(const QByteArray &dib, int key);

// ---- off-screen bitmaps ----------------------------------------------------------------------
// Makes memoryDc a memory context compatible with out's context, a white
// bitmap of |x2 - x1| x |y2 - y1| pixels selected into it, and attaches
// offscreen to it with one pixel per 0.1 mm, y up, the origin at the bitmap's
// top-left corner. Returns the bitmap selected before (for
// EndOffscreenBitmap), or null when the size is refused or no context can be made.
CBitmap *BeginOffscreenBitmap(CFDC *out, int x1, int y1, int x2, int y2, CFDC *offscreen,
                              CDC *memoryDc, CBitmap *bitmap);
// Excel output only: the bitmap as a picture over the rectangle (key below
// 0x1000000: its transparent colour). The bitmap is released.
void DrawOffscreenBitmap(CFDC *out, CBitmap *bitmap, int x1, int y1, int x2, int y2, int key);
void EndOffscreenBitmap(CDC *memoryDc, CBitmap *bitmap, CBitmap *previous);
