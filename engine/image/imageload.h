#pragma once
// Image decoders: file bytes in, one in-memory bitmap out (QImage, ARGB32),
// with the physical size the file states and, for palette GIFs, the
// transparent colour. Every size read from a file is checked in 64 bits
// against the limits below before anything is allocated; a file beyond them
// is refused, never truncated.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace imageload {

// Every decoded image is drawn through the device's bitmaps, so it is held to
// their limits: sides up to 32767 pixels, 64 Mi pixels in all (256 MiB as
// ARGB32). Larger images are refused.
constexpr std::int64_t kMaxImageSide = kMaxBitmapSide;
constexpr std::int64_t kMaxImagePixels = kMaxBitmapPixels;
// Image files are read whole; larger files are refused before reading.
constexpr std::int64_t kMaxImageFileBytes = std::int64_t(256) * 1024 * 1024;
// A physical size (0.1 mm) beyond 100 m is a broken resolution, not a page
// object: it is treated as unknown.
constexpr std::int64_t kMaxPhysicalSize = 1000000;

enum class ImageFormat {
    Unknown,
    Bmp,
    Png,
    Jpeg,
    Gif,
    Tiff,
    Emf,
};

enum class ImageError {
    None,
    CannotOpen,    // missing, unreadable, or refused by the path rules
    Corrupt,       // the bytes do not decode, or headers disagree with the data
    TooLarge,      // beyond kMaxImageSide / kMaxImagePixels / kMaxImageFileBytes
    Unsupported,   // a format with no decoder here (EMF, unknown content)
    OutOfMemory,
};

struct DecodedImage {
    QImage pixels;          // Format_ARGB32; alpha is 255 where the file has none
    int physWidth = 0;      // 0.1 mm; 0 when the file states no resolution
    int physHeight = 0;
    int transparent = -1;   // 0x00RRGGBB of a GIF's transparent entry; -1 none

    bool isNull() const { return pixels.isNull(); }
    bool hasPhysicalSize() const { return physWidth > 0 && physHeight > 0; }
};

// 1 when the text of `path` from its last "." begins with `extension`
// (given with its dot), ignoring case: ".tiff" matches ".tif". A path without
// "." (in its file name) does not match.
int HasFileExtension(const QString &path, const QString &extension);

// The decoder a file name selects, by extension in the order .bmp, .png, .emf,
// .tif; any other name gives Unknown (the general picture loader).
ImageFormat formatForFileName(const QString &path);

// The format the bytes carry, from their signature.
ImageFormat sniffImageFormat(const QByteArray &bytes);

// Checks a width and height (64-bit) against the limits above.
ImageError checkImageSize(std::int64_t width, std::int64_t height);

// Physical size in 0.1 mm from pixels and a resolution in pixels per
// `unitTenthMm` tenths of a millimetre (254 for inches, 100 for centimetres,
// 10000 for metres); 0 when the resolution is not positive or the result is
// out of range.
int physicalSizeTenthMm(std::int64_t pixels, double pixelsPerUnit, int unitTenthMm);

// Device-independent bitmap file ("BM" header). Every header field is checked
// against the bytes it describes (the device's DIB reader does the header,
// colour table and rows); the file header's pixel offset is used when it
// lies inside the file, else the rows follow the colour table. Run-length
// bitmaps (8 and 4 bits) are decoded here, clipped to the image.
ImageError ReadDibFile(const QByteArray &fileBytes, DecodedImage *out);

// PNG through libpng: 16-bit samples stripped to 8, palettes and low bit depths
// expanded, tRNS to alpha, grey to RGB, bKGD composited, gAMA corrected to
// 2.2. The pHYs chunk (unit metre) gives the physical size. `background`,
// when given, receives the bKGD colour as 0x00RRGGBB or -1.
ImageError LoadPngToDib(const QByteArray &bytes, DecodedImage *out, int *background = nullptr);

// JPEG through libjpeg; the JFIF density gives the physical size when its
// unit is dots per inch (1) or per centimetre (2).
ImageError ReadJpegImage(const QByteArray &bytes, DecodedImage *out);

// GIF through giflib: the first image on its logical screen. Pixels of the
// transparent palette entry have alpha 0 and keep that entry's colour, which
// also becomes `transparent`.
ImageError ReadGifImage(const QByteArray &bytes, DecodedImage *out);

// The transparent colour of a palette GIF (0x00RRGGBB), -1 when none.
// Returns 0 when the bytes are not a GIF that decodes, else 1.
int FindGifTransparentColor(const QByteArray &bytes, int *transparent);

// TIFF through libtiff (first directory, read as RGBA top-left). XResolution
// and YResolution give the physical size in the unit ResolutionUnit names
// (inch when absent; none when it says no unit).
ImageError ReadTiffImage(const QByteArray &bytes, DecodedImage *out);

// The general picture loader, for names whose extension picks no decoder of
// its own: BMP, JPEG and GIF content, recognised by signature. Anything else
// gives Unsupported.
ImageError ReadPictureImage(const QByteArray &bytes, DecodedImage *out);

// Reads a whole local file, refusing files above kMaxImageFileBytes. A file
// whose first bytes are no image signature is never read whole: `bytes`
// receives only its header (at most 64 bytes), which no decoder takes.
ImageError readImageFile(const QString &path, QByteArray *bytes);

} // namespace imageload
