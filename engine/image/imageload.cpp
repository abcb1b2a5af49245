/*
 * Decodes BMP, PNG, JPEG, GIF and TIFF bytes into 32-bit ARGB images, with a physical size where
 * the file states one. Bytes come from readImageFile or the caller; ReadPictureImage chooses among
 * BMP, JPEG and GIF by signature, while PNG and TIFF are reached through their own functions. The
 * decoders clear the result first and fill it as their last step, so a failure leaves it empty.
 * Errors inside libpng and libjpeg come back by longjmp, which dictates where C++ objects may
 * live; giflib and libtiff report through return values. libjpeg and libtiff are opened on first
 * use.
 */
#include "engine/image/imageload.h"

#include "platform/dc/dib.h"
#include "platform/paths.h"
#include "platform/sharedlibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace imageload {

namespace {

// Little-endian readers over a byte array whose bounds the caller checked.
quint32 le32(const uchar *p)
{
    // Put together byte by byte, so neither alignment nor the machine's byte order matters.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
// Signed, because a DIB height below zero marks a top-down bitmap.
qint32 le32s(const uchar *p) { return qint32(le32(p)); }
// Overwrites four bytes in place; the array must already reach to at + 4.
void putLe32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// QImage answers a failed allocation with a null image, which callers turn into OutOfMemory. The
// sizes are narrowed to int here, so they must have been limited before.
bool makeImage(std::int64_t width, std::int64_t height, QImage *image)
{
    *image = QImage(int(width), int(height), QImage::Format_ARGB32);
    return !image->isNull();
}

} // namespace

// The extension is matched as the beginning of the tail, ignoring case, so ".tif" also accepts
// "scan.tiff". The extension passed in includes its dot.
int HasFileExtension(const QString &path, const QString &extension)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || extension.isEmpty())
        return 0;
    // A dot in a folder name is no extension.
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')),
                                   path.lastIndexOf(QLatin1Char('\\')));
    // Without any separator sep is -1 and the test passes.
    if (dot < sep)
        return 0;
    const QStringView tail = QStringView(path).mid(dot);
    return tail.startsWith(extension, Qt::CaseInsensitive) ? 1 : 0;
}

// JPEG and GIF names come out as Unknown on purpose of the callers' default branch, which lets the
// content decide.
ImageFormat formatForFileName(const QString &path)
{
    if (HasFileExtension(path, QStringLiteral(".bmp")))
        return ImageFormat::Bmp;
    if (HasFileExtension(path, QStringLiteral(".png")))
        return ImageFormat::Png;
    if (HasFileExtension(path, QStringLiteral(".emf")))
        return ImageFormat::Emf;
    if (HasFileExtension(path, QStringLiteral(".tif")))
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

// Enough bytes to tell every format sniffImageFormat knows.
constexpr qint64 kImageHeaderBytes = 64;

// Goes by the leading bytes alone. The lengths are passed explicitly because the TIFF signatures
// contain a zero byte, at which a string comparison would stop.
ImageFormat sniffImageFormat(const QByteArray &bytes)
{
    const auto starts = [&bytes](const char *sig, int n) {
        return bytes.size() >= n && std::memcmp(bytes.constData(), sig, size_t(n)) == 0;
    };
    if (starts("BM", 2))
        return ImageFormat::Bmp;
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return ImageFormat::Png;
    if (starts("\xff\xd8\xff", 3))
        return ImageFormat::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return ImageFormat::Gif;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return ImageFormat::Tiff;
    // A metafile needs two marks: record type 1 at the start and " EMF" at offset 40. Hence at
    // least 44 bytes, which the 64-byte header read by readImageFile covers.
    if (bytes.size() >= 44 && le32(reinterpret_cast<const uchar *>(bytes.constData())) == 1
        && std::memcmp(bytes.constData() + 40, " EMF", 4) == 0)
        return ImageFormat::Emf;
    return ImageFormat::Unknown;
}

// The sides are tested before the product, so width * height is computed just for sides within
// kMaxImageSide and cannot overflow 64 bits.
ImageError checkImageSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return ImageError::Corrupt;
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return ImageError::TooLarge;
    return ImageError::None;
}

// Divides pixels by resolution and scales to 0.1 mm, cutting fractions off: 600 pixels at 300 per
// inch (unit 254) give 508, or 50.8 mm. Zero means that no usable size is known.
int physicalSizeTenthMm(std::int64_t pixels, double pixelsPerUnit, int unitTenthMm)
{
    // Written as a negated comparison so that a NaN resolution is refused too.
    if (pixels <= 0 || !(pixelsPerUnit > 0.0) || unitTenthMm <= 0)
        return 0;
    // Exact for integral inputs: a non-integral quotient lies at least
    // 1/pixelsPerUnit away from any integer, far above the double's error.
    const double size = double(pixels) * double(unitTenthMm) / pixelsPerUnit;
    if (!(size >= 1.0) || size > double(kMaxPhysicalSize))
        return 0;
    return int(size);
}

// ---------------------------------------------------------------- BMP

namespace {

// Values of the compression field in the bitmap's info header.
enum : quint32 { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

// Run-length bitmaps: each escape and run is checked against the row and the
// image; runs beyond the edge are cut off, as a GDI device clips them.
bool decodeRle(const uchar *data, std::int64_t size, int bits, int width, int height,
               const std::vector<QRgb> &table, QImage *image)
{
    // Pixels that a delta or an early end of line skips keep this fill, the first colour of the
    // table.
    const QRgb background = table.empty() ? qRgb(0, 0, 0) : table[0];
    image->fill(background);
    const auto colour = [&table](int index) {
        return index < int(table.size()) ? table[size_t(index)] : qRgb(0, 0, 0);
    };
    std::int64_t pos = 0;
    // 64 bits: runs and deltas of a long file push the column past any int.
    std::int64_t x = 0;
    std::int64_t y = 0; // counted from the bottom row
    // The column advances even when the pixel falls outside the image, so the rest of a run is
    // still counted correctly. Rows are stored bottom first, hence height - 1 - y.
    const auto put = [&](int index) {
        if (x < width && y < height)
            reinterpret_cast<QRgb *>(image->scanLine(int(height - 1 - y)))[x] = colour(index);
        ++x;
    };
    while (pos + 1 < size) {
        const int count = data[pos];
        const int value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two halves of the byte alternate, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1. In 8-bit data the value is repeated.
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? value : ((i & 1) ? (value & 0x0F) : (value >> 4)));
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++y;
        } else if (value == 1) {   // end of bitmap
            return true;
        } else if (value == 2) {   // delta
            // A delta carries two more bytes, the steps right and up; data that ends before them
            // is an error.
            if (pos + 1 >= size)
                return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {                   // absolute run of `value` pixels
            const std::int64_t bytes =
                bits == 8 ? value : (std::int64_t(value) + 1) / 2;
            // Absolute runs are padded to an even number of bytes: 5 pixels of 4 bits take 3 bytes
            // and occupy 4. Skipping the padding is what keeps the next pair aligned.
            const std::int64_t padded = (bytes + 1) & ~std::int64_t(1);
            if (pos + padded > size)
                return false;
            for (int i = 0; i < value; ++i) {
                if (bits == 8) {
                    put(data[pos + i]);
                } else {
                    const int b = data[pos + i / 2];
                    put((i & 1) ? (b & 0x0F) : (b >> 4));
                }
            }
            pos += padded;
        }
        // Once past the top row nothing more can be drawn, so the remaining data is not read.
        if (y >= height)
            return true;
    }
    // A bitmap without its end marker keeps what was decoded.
    return true;
}

} // namespace

// Checks the header through readDibLayout, finds where the pixels start, then decodes run-length
// data here and hands other bitmaps to dibToImage.
ImageError ReadDibFile(const QByteArray &fileBytes, DecodedImage *out)
{
    *out = DecodedImage();
    const std::int64_t fileSize = fileBytes.size();
    const auto *data = reinterpret_cast<const uchar *>(fileBytes.constData());
    // 14 bytes of file header and 12 of the smallest info header are the least a bitmap can have;
    // the fixed reads just below rely on it.
    if (fileSize < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return ImageError::Corrupt;
    const std::int64_t offBits = le32(data + 10);
    const uchar *h = data + 14;
    const std::int64_t available = fileSize - 14;

    // What the shared DIB reader does not tell apart: sizes beyond the limits,
    // compressions that are no pixels of ours, and run-length bitmaps.
    quint32 compression = kBiRgb;
    // Compression exists from the 40-byte header on; for shorter headers it stays kBiRgb.
    if (le32(h) >= 40 && available >= 40) {
        const std::int64_t width = le32s(h + 4);
        const std::int64_t height = le32s(h + 8);
        compression = le32(h + 16);
        if (compression == 4 || compression == 5) // embedded JPEG or PNG
            return ImageError::Unsupported;
        // Other verdicts, such as a zero side, are left to readDibLayout. The height is negated in
        // 64 bits, so the smallest 32-bit value does not overflow.
        if (checkImageSize(width, height < 0 ? -height : height) == ImageError::TooLarge)
            return ImageError::TooLarge;
    }
    const bool rle = compression == kBiRle8 || compression == kBiRle4;

    platform::DibLayout layout;
    if (rle) {
        // The shared reader refuses run-length data; give it the header with
        // the compression cleared to check everything else.
        QByteArray header(reinterpret_cast<const char *>(h),
                          qsizetype(std::min<std::int64_t>(available, 1024 + 256 * 4 + 12)));
        // Offset 16 is the compression field. The copy has at least 40 bytes, because a run-length
        // value can be found only when that many were available.
        putLe32(header, 16, kBiRgb);
        // The real compression was hidden from the reader, so its match with the bit depth is
        // checked here: RLE8 needs 8 bits, RLE4 needs 4, and both must be bottom-up.
        if (!platform::readDibLayout(header.constData(), header.size(), &layout)
            || layout.topDown || layout.bitCount != (compression == kBiRle8 ? 8 : 4))
            return ImageError::Corrupt;
    } else if (!platform::readDibLayout(h, available, &layout)) {
        return ImageError::Corrupt;
    }

    const std::int64_t tableEnd = 14 + std::int64_t(layout.headerSize) + layout.colorTableBytes;
    // The length of run-length data is not known in advance, so one byte pair is enough to start.
    const std::int64_t needed = rle ? 2 : std::int64_t(layout.imageBytes);
    std::int64_t bitsStart = -1;
    // The stated offset counts when it lies behind the colour table and leaves room for the
    // pixels. Otherwise they are taken to follow the table: a 40-byte header with 1024 table bytes
    // gives 14 + 40 + 1024 = 1078.
    if (offBits >= tableEnd && offBits + needed <= fileSize)
        bitsStart = offBits;
    else if (tableEnd + needed <= fileSize)
        bitsStart = tableEnd;
    if (bitsStart < 0)
        return ImageError::Corrupt;

    DecodedImage result;
    if (rle) {
        std::vector<QRgb> table;
        const int entrySize = layout.headerSize == 12 ? 3 : 4;
        const uchar *entries = h + layout.headerSize;
        for (int i = 0; i < layout.colorCount; ++i) {
            // Table entries are stored as blue, green, red.
            const uchar *e = entries + i * entrySize;
            table.push_back(qRgb(e[2], e[1], e[0]));
        }
        if (!makeImage(layout.width, layout.height, &result.pixels))
            return ImageError::OutOfMemory;
        if (!decodeRle(data + bitsStart, fileSize - bitsStart, layout.bitCount, layout.width,
                       layout.height, table, &result.pixels))
            return ImageError::Corrupt;
    } else {
        result.pixels = platform::dibToImage(reinterpret_cast<const BITMAPINFO *>(h),
                                             data + bitsStart, qsizetype(fileSize - bitsStart));
        if (result.pixels.isNull())
            return ImageError::Corrupt;
        // dibToImage may return another format; callers of this module get ARGB32.
        result.pixels.convertTo(QImage::Format_ARGB32);
    }
    if (layout.xPelsPerMeter > 0 && layout.yPelsPerMeter > 0) {
        result.physWidth = physicalSizeTenthMm(layout.width, double(layout.xPelsPerMeter), 10000);
        result.physHeight =
            physicalSizeTenthMm(layout.height, double(layout.yPelsPerMeter), 10000);
        // A size known in one direction alone is dropped, so both values are set or both are 0.
        if (!result.physWidth || !result.physHeight)
            result.physWidth = result.physHeight = 0;
    }
    *out = std::move(result);
    return ImageError::None;
}

// ---------------------------------------------------------------- PNG

namespace {

// Everything the libpng calls touch lives here, allocated before setjmp, so
// that a longjmp out of libpng leaves no C++ object half-made on the stack.
struct PngState {
    const uchar *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    // The error handler carries no reason, so this field does: whatever libpng itself raises is
    // Corrupt, and our own checks set another value before they call png_error.
    ImageError error = ImageError::Corrupt;
    std::vector<uchar> rows;
    std::vector<png_bytep> rowPointers;
};

// Serves libpng from memory. The length is compared with what remains, not added to pos, so a huge
// length cannot wrap. png_error does not return, so the copy is reached with enough bytes.
void pngRead(png_structp png, png_bytep out, size_t length)
{
    auto *state = static_cast<PngState *>(png_get_io_ptr(png));
    if (length > state->size - state->pos)
        png_error(png, "read past end");
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

// libpng requires its error function not to return. This one drops the message and jumps back to
// the setjmp in LoadPngToDib.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Catches the allocation failure itself, so that the caller can still destroy the libpng
// structures.
bool pngAllocateRows(PngState *state, size_t rowBytes, std::uint32_t height)
{
    try {
        state->rows.assign(rowBytes * height, 0);
        state->rowPointers.resize(height);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // The pointers lead into rows, which must not be resized while they are in use.
    for (std::uint32_t y = 0; y < height; ++y)
        state->rowPointers[y] = state->rows.data() + size_t(y) * rowBytes;
    return true;
}

} // namespace

// Reads the whole image through libpng as 8-bit RGB or RGBA rows, then copies them into a QImage.
// When asked for, background receives the file's background colour as 0x00RRGGBB, or -1 if it has
// none.
ImageError LoadPngToDib(const QByteArray &bytes, DecodedImage *out, int *background)
{
    *out = DecodedImage();
    if (background)
        *background = -1;
    if (bytes.size() < 8
        || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0)
        return ImageError::Corrupt;

    const auto state = std::make_unique<PngState>();
    state->data = reinterpret_cast<const uchar *>(bytes.constData());
    state->size = size_t(bytes.size());

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError,
                                             pngWarning);
    if (!png)
        return ImageError::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ImageError::OutOfMemory;
    }
    // Only pointers and PODs set before this point are used after a longjmp.
    PngState *const st = state.get();
    // These are assigned after setjmp; volatile keeps their values defined across a jump. The jump
    // path itself uses just png, info and st.
    volatile int bkgdColour = -1;
    volatile int physW = 0;
    volatile int physH = 0;
    volatile int channels = 0;
    volatile std::uint32_t outW = 0;
    volatile std::uint32_t outH = 0;
    // Errors raised by libpng from here on, and our own png_error calls, arrive in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return st->error;
    }
    png_set_read_fn(png, st, pngRead);
    // Our own size check below refuses what is too large; libpng is only
    // kept from refusing first so that the reason stays "too large".
    png_set_user_limits(png, 0x7fffffffu, 0x7fffffffu);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    // The size is checked right after the header, before memory for the rows is requested.
    if (const ImageError e = checkImageSize(width, height); e != ImageError::None) {
        st->error = e;
        png_error(png, "size");
    }

    // The calls down to the gamma setting bring the colour types to 8-bit RGB or RGBA. A 1-bit
    // grey image, for example, is expanded to 8 bits and then tripled to three channels.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_color_16p bkgd = nullptr;
    // With a background chunk libpng blends the image over that colour, so transparency is
    // resolved here and does not reach the result.
    if (png_get_bKGD(png, info, &bkgd) && bkgd) {
        png_set_background(png, bkgd, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        bkgdColour = ((bkgd->red & 0xFF) << 16) | ((bkgd->green & 0xFF) << 8)
            | (bkgd->blue & 0xFF);
    }
    double fileGamma = 0.0;
    // Gamma is corrected for a 2.2 screen when the file states its own; otherwise the samples stay
    // as stored.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    // Lets png_read_image run the passes of an interlaced file and deliver complete rows.
    png_set_interlace_handling(png);
    // Must come after the transformations are requested: it works out the channel count and row
    // size that the next lines read.
    png_read_update_info(png, info);

    outW = png_get_image_width(png, info);
    outH = png_get_image_height(png, info);
    channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // The copy loop below reads three or four bytes per pixel, so another layout must stop here.
    if ((channels != 3 && channels != 4) || rowBytes < size_t(outW) * size_t(channels)) {
        st->error = ImageError::Corrupt;
        png_error(png, "layout");
    }
    if (!pngAllocateRows(st, rowBytes, outH)) {
        st->error = ImageError::OutOfMemory;
        png_error(png, "Visual PNG: out of memory");
    }
    png_read_image(png, st->rowPointers.data());
    // Reads to the end of the file so that chunks behind the pixels are known before the
    // resolution is asked for.
    png_read_end(png, nullptr);

    png_uint_32 xppm = 0;
    png_uint_32 yppm = 0;
    int unit = 0;
    // With an unknown unit the two numbers give just the pixel's shape, so a size is derived for
    // metres alone.
    if (png_get_pHYs(png, info, &xppm, &yppm, &unit) && unit == PNG_RESOLUTION_METER && xppm
        && yppm) {
        physW = physicalSizeTenthMm(outW, double(xppm), 10000);
        physH = physicalSizeTenthMm(outH, double(yppm), 10000);
    }
    // The last libpng call. Objects with destructors are created from here on, since no longjmp
    // can pass over them any more; the rows live on in the state.
    png_destroy_read_struct(&png, &info, nullptr);

    DecodedImage result;
    if (!makeImage(outW, outH, &result.pixels))
        return ImageError::OutOfMemory;
    // rows holds rowBytes for each line, so dividing by the height gives the row size back.
    const size_t stride = outH ? st->rows.size() / outH : 0;
    for (std::uint32_t y = 0; y < outH; ++y) {
        const uchar *src = st->rows.data() + size_t(y) * stride;
        auto *dst = reinterpret_cast<QRgb *>(result.pixels.scanLine(int(y)));
        for (std::uint32_t x = 0; x < outW; ++x) {
            const uchar *p = src + size_t(x) * size_t(channels);
            // Three-channel rows have no alpha and become opaque.
            dst[x] = qRgba(p[0], p[1], p[2], channels == 4 ? p[3] : 255);
        }
    }
    if (physW && physH) {
        result.physWidth = physW;
        result.physHeight = physH;
    }
    if (background)
        *background = bkgdColour;
    *out = std::move(result);
    return ImageError::None;
}

// ---------------------------------------------------------------- JPEG

namespace {

// The library behind `Api`, opened on first use by Api::open (which answers
// an empty string, or one line naming what is missing): null, with that line
// on the error output once, when it cannot be loaded.
template <class Api>
const Api *OpenedOnce()
{
    // The static is initialised once for each Api, so a failure is remembered too: the library is
    // not tried again and the warning appears once.
    static const Api *const api = [] {
        // Static as well, so the pointer handed out stays valid after this lambda returns.
        static Api library;
        const QString error = library.open();
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return static_cast<const Api *>(nullptr);
        }
        return static_cast<const Api *>(&library);
    }();
    return api;
}

// Holds what must survive a jump out of libjpeg: the error table, the jump target, the reason, the
// image and the CMYK row. Kept on the heap, it is freed by its owner after the jump has landed.
struct JpegState {
    jpeg_error_mgr errors {};
    std::jmp_buf jump {};
    ImageError error = ImageError::Corrupt;
    QImage image;
    std::vector<uchar> cmykRow;
};

struct JpegDecompress {
    // Must stay the first member: jpegErrorExit receives a pointer to it and casts that back to
    // JpegDecompress.
    jpeg_decompress_struct info {};
    JpegState *state = nullptr;
};

// libjpeg requires error_exit not to return; the reason is the one left in the state, Corrupt
// unless set otherwise.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto *state = reinterpret_cast<JpegDecompress *>(cinfo)->state;
    std::longjmp(state->jump, 1);
}

// Replaces the default, which would print to the error output.
void jpegOutputMessage(j_common_ptr) {}

#ifndef NORVALE_JPEG_SONAME
// The build may define another library name.
#define NORVALE_JPEG_SONAME "libjpeg.so.62"
#endif

// libjpeg, opened on the first JPEG picture: most runs draw none, and a
// library loaded at start costs every start its mapping and a place in each
// symbol look-up after it.
struct Jpeg {
    // The pointer types are taken from the header's declarations, so calls are checked like direct
    // ones. The pointers are null until open has filled them.
    decltype(&::jpeg_std_error) stdError = nullptr;
    // The documented jpeg_create_decompress is a macro over this function, so the version and
    // struct size are passed by hand where it is called.
    decltype(&::jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroyDecompress = nullptr;
    decltype(&::jpeg_mem_src) memSrc = nullptr;
    decltype(&::jpeg_read_header) readHeader = nullptr;
    decltype(&::jpeg_start_decompress) startDecompress = nullptr;
    decltype(&::jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finishDecompress = nullptr;

    QString open()
    {
        return platform::OpenSharedLibrary(
            NORVALE_JPEG_SONAME,
            {{"jpeg_std_error", stdError},
             {"jpeg_CreateDecompress", createDecompress},
             {"jpeg_destroy_decompress", destroyDecompress},
             {"jpeg_mem_src", memSrc},
             {"jpeg_read_header", readHeader},
             {"jpeg_start_decompress", startDecompress},
             {"jpeg_read_scanlines", readScanlines},
             {"jpeg_finish_decompress", finishDecompress}});
    }
};

} // namespace

// Reads the header, derives the physical size, chooses an output format, then decodes row by row.
// Colour and grey images are written straight into the QImage; CMYK goes through a row buffer and
// is converted here.
ImageError ReadJpegImage(const QByteArray &bytes, DecodedImage *out)
{
    *out = DecodedImage();
    if (sniffImageFormat(bytes) != ImageFormat::Jpeg)
        return ImageError::Corrupt;
    // A missing library gives Unsupported, so a JPEG is treated like a format that is not decoded.
    const Jpeg *const j = OpenedOnce<Jpeg>();
    if (!j)
        return ImageError::Unsupported;
    const auto state = std::make_unique<JpegState>();
    const auto decompress = std::make_unique<JpegDecompress>();
    JpegState *const st = state.get();
    JpegDecompress *const dc = decompress.get();
    dc->state = st;
    // jpeg_std_error fills the whole table with defaults, so our two handlers must be set after
    // it.
    dc->info.err = j->stdError(&st->errors);
    st->errors.error_exit = jpegErrorExit;
    st->errors.output_message = jpegOutputMessage;
    // Creating the decompressor can itself fail and jump; the flag keeps the error branch from
    // destroying something that was not created. It changes after setjmp and is read after the
    // jump, hence volatile.
    volatile bool created = false;
    volatile int physW = 0;
    volatile int physH = 0;
    if (setjmp(st->jump)) {
        if (created)
            j->destroyDecompress(&dc->info);
        return st->error;
    }
    j->createDecompress(&dc->info, JPEG_LIB_VERSION, sizeof dc->info);
    created = true;
    j->memSrc(&dc->info, reinterpret_cast<const unsigned char *>(bytes.constData()),
              static_cast<unsigned long>(bytes.size()));
    // TRUE demands an image: a stream that holds just tables is an error.
    j->readHeader(&dc->info, TRUE);
    if (const ImageError e = checkImageSize(dc->info.image_width, dc->info.image_height);
        e != ImageError::None) {
        // The reason goes into the state first, then the same exit is taken as for libjpeg's own
        // errors, so that the decompressor is destroyed.
        st->error = e;
        std::longjmp(st->jump, 1);
    }
    if (dc->info.saw_JFIF_marker && dc->info.X_density && dc->info.Y_density) {
        // Unit 0 gives only the pixel aspect ratio: no physical size.
        const int unit = dc->info.density_unit == 1 ? 254 : dc->info.density_unit == 2 ? 100 : 0;
        if (unit) {
            // 300 pixels at 72 per inch give 300 * 254 / 72 = 1058, or 105.8 mm.
            physW = physicalSizeTenthMm(dc->info.image_width, dc->info.X_density, unit);
            physH = physicalSizeTenthMm(dc->info.image_height, dc->info.Y_density, unit);
        }
    }
    const bool cmyk = dc->info.jpeg_color_space == JCS_CMYK
        || dc->info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so such images are requested as CMYK.
    // For the others the byte order is chosen to equal QRgb in memory on this machine, with alpha
    // filled in by the library.
    if (cmyk)
        dc->info.out_color_space = JCS_CMYK;
    else
        dc->info.out_color_space =
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    // Must be set before decompression starts, because that is when the working buffers are
    // allocated.
    dc->info.mem->max_memory_to_use = long(kMaxImagePixels) * 8;
    j->startDecompress(&dc->info);
    const int w = int(dc->info.output_width);
    const int h = int(dc->info.output_height);
    // The image lives in the state and not on the stack, since the calls that follow can still
    // jump.
    if (checkImageSize(w, h) != ImageError::None || !makeImage(w, h, &st->image)) {
        st->error = ImageError::OutOfMemory;
        std::longjmp(st->jump, 1);
    }
    if (cmyk) {
        try {
            st->cmykRow.assign(size_t(w) * 4, 0);
        } catch (const std::bad_alloc &) {
            st->error = ImageError::OutOfMemory;
            std::longjmp(st->jump, 1);
        }
    }
    // Adobe writes CMYK inverted; the marker tells.
    const bool inverted = dc->info.saw_Adobe_marker;
    while (dc->info.output_scanline < dc->info.output_height) {
        // libjpeg advances output_scanline while reading, so the row number is taken before the
        // read.
        const int y = int(dc->info.output_scanline);
        if (cmyk) {
            JSAMPROW row = st->cmykRow.data();
            j->readScanlines(&dc->info, &row, 1);
            auto *dst = reinterpret_cast<QRgb *>(st->image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int c = row[4 * x], m = row[4 * x + 1], yy = row[4 * x + 2], k = row[4 * x + 3];
                // Brings both conventions to 255 for no ink, after which black scales each
                // channel. Plain C 0, M 255, Y 255, K 0 becomes 255, 0, 0, 255 and so pure red.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dst[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
            }
        } else {
            // Points at the image's own row, so no copy is needed.
            JSAMPROW row = st->image.scanLine(y);
            j->readScanlines(&dc->info, &row, 1);
        }
    }
    j->finishDecompress(&dc->info);
    j->destroyDecompress(&dc->info);
    // Declared after the last libjpeg call, so that no jump can pass over its destructor.
    DecodedImage result;
    result.pixels = std::move(st->image);
    if (physW && physH) {
        result.physWidth = physW;
        result.physHeight = physH;
    }
    *out = std::move(result);
    return ImageError::None;
}

// ---------------------------------------------------------------- GIF

namespace {

// The caller's bytes and a read position; the bytes are borrowed and must stay alive until the GIF
// is closed.
struct GifSource {
    const uchar *data = nullptr;
    std::int64_t size = 0;
    std::int64_t pos = 0;
};

// Returns fewer bytes than asked near the end and 0 at the end, which giflib takes as a read
// error.
int gifRead(GifFileType *gif, GifByteType *out, int length)
{
    auto *src = static_cast<GifSource *>(gif->UserData);
    const std::int64_t n = std::min<std::int64_t>(length, src->size - src->pos);
    if (n <= 0)
        return 0;
    std::memcpy(out, src->data + src->pos, size_t(n));
    src->pos += n;
    return int(n);
}

// Lets unique_ptr close the file on the many early returns below.
struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

// Decodes the first image of the file and places it on the logical screen; later frames are not
// read. Extensions in front of that image are searched for the transparent colour.
ImageError ReadGifImage(const QByteArray &bytes, DecodedImage *out)
{
    *out = DecodedImage();
    if (sniffImageFormat(bytes) != ImageFormat::Gif)
        return ImageError::Corrupt;
    GifSource source {reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, gifRead, &error));
    if (!gif)
        return ImageError::Corrupt;

    int transparentIndex = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return ImageError::Corrupt;
        if (record == TERMINATE_RECORD_TYPE)
            return ImageError::Corrupt; // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR)
                return ImageError::Corrupt;
            // ext[0] is the block's length and the data follows it; a graphics control block needs
            // 4 bytes. Without a transparent colour giflib stores -1, the same value as the start
            // value here.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparentIndex = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be read until ext is null before the next record can
            // be asked for.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    return ImageError::Corrupt;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return ImageError::Corrupt;
        break;
    }

    const GifImageDesc &desc = gif->Image;
    const std::int64_t frameW = desc.Width;
    const std::int64_t frameH = desc.Height;
    if (const ImageError e = checkImageSize(frameW, frameH); e != ImageError::None)
        return e;
    // A screen smaller than its first image is widened to hold it.
    const std::int64_t canvasW = std::max<std::int64_t>(gif->SWidth, desc.Left + frameW);
    // A screen 10 high with a 20-high image at top 5 gives a canvas of 25. The copy loop relies on
    // this to stay inside the image.
    const std::int64_t canvasH = std::max<std::int64_t>(gif->SHeight, desc.Top + frameH);
    if (const ImageError e = checkImageSize(canvasW, canvasH); e != ImageError::None)
        return e;
    // An image's own colour map takes precedence over the one of the whole file.
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors)
        return ImageError::Corrupt;
    // Pixels may name colours beyond the map; those are drawn black.
    const auto colour = [map](int index) {
        if (index < 0 || index >= map->ColorCount)
            return qRgb(0, 0, 0);
        const GifColorType &c = map->Colors[index];
        return qRgb(c.Red, c.Green, c.Blue);
    };
    // An index outside the map names no colour, so the image then counts as having no
    // transparency.
    if (transparentIndex >= map->ColorCount)
        transparentIndex = -1;

    std::vector<GifPixelType> frame;
    try {
        frame.assign(size_t(frameW * frameH), 0);
    } catch (const std::bad_alloc &) {
        return ImageError::OutOfMemory;
    }
    if (desc.Interlace) {
        // Interlaced rows arrive in four passes. For a height of 8 the order is 0, 4, 2, 6, 1, 3,
        // 5, 7.
        static const int start[] = {0, 4, 2, 1};
        static const int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (std::int64_t y = start[pass]; y < frameH; y += step[pass]) {
                if (DGifGetLine(gif.get(), frame.data() + y * frameW, int(frameW)) == GIF_ERROR)
                    return ImageError::Corrupt;
            }
        }
    } else {
        for (std::int64_t y = 0; y < frameH; ++y) {
            if (DGifGetLine(gif.get(), frame.data() + y * frameW, int(frameW)) == GIF_ERROR)
                return ImageError::Corrupt;
        }
    }

    DecodedImage result;
    if (!makeImage(canvasW, canvasH, &result.pixels))
        return ImageError::OutOfMemory;
    // The canvas around the image gets the transparent colour with alpha 0 if there is one, else
    // the file's background colour, else white.
    QRgb fill = qRgb(255, 255, 255);
    if (transparentIndex >= 0) {
        const QRgb key = colour(transparentIndex);
        fill = qRgba(qRed(key), qGreen(key), qBlue(key), 0);
        // The key is kept as 0x00RRGGBB without alpha, for callers that draw by colour key.
        result.transparent = int(key & 0xFFFFFFu);
    } else if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType &c = gif->SColorMap->Colors[gif->SBackGroundColor];
        fill = qRgb(c.Red, c.Green, c.Blue);
    }
    result.pixels.fill(fill);
    for (std::int64_t y = 0; y < frameH; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(result.pixels.scanLine(int(desc.Top + y)));
        const GifPixelType *src = frame.data() + y * frameW;
        for (std::int64_t x = 0; x < frameW; ++x) {
            const int index = src[x];
            // Transparent pixels take the same value as the canvas, so the image's edge does not
            // show.
            dst[desc.Left + x] = index == transparentIndex ? fill : colour(index);
        }
    }
    *out = std::move(result);
    return ImageError::None;
}

// Decodes the complete image to get the key. A result of 1 means that it decoded; transparent may
// still be -1 then.
int FindGifTransparentColor(const QByteArray &bytes, int *transparent)
{
    *transparent = -1;
    DecodedImage image;
    if (ReadGifImage(bytes, &image) != ImageError::None)
        return 0;
    *transparent = image.transparent;
    return 1;
}

// ---------------------------------------------------------------- TIFF

namespace {

// The bytes being read and the position in them; tiffSeek and tiffRead keep pos at or below size.
struct TiffSource {
    const char *data = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
};

// Copies at most what is left, and returns 0 at the end.
tmsize_t tiffRead(thandle_t handle, void *out, tmsize_t length)
{
    auto *src = static_cast<TiffSource *>(handle);
    if (length <= 0 || src->pos >= src->size)
        return 0;
    const toff_t n = std::min<toff_t>(toff_t(length), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, size_t(n));
    src->pos += n;
    return tmsize_t(n);
}

// The file is opened for reading, so a write reports failure.
tmsize_t tiffWrite(thandle_t, void *, tmsize_t) { return -1; }

// An offset relative to neither the current position nor the end counts from the start. Seeking
// exactly to the end is allowed, and a refused seek leaves the position as it was.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto *src = static_cast<TiffSource *>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = src->pos;
    else if (whence == SEEK_END)
        base = src->size;
    // Offsets are unsigned; a seek before the start wraps and is refused.
    const toff_t target = base + offset;
    if (target > src->size)
        return toff_t(-1);
    src->pos = target;
    return target;
}

// Nothing to release: the source belongs to ReadTiffImage.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource *>(handle)->size; }
// Zero says that mapping is not available, so libtiff reads through tiffRead.
int tiffMap(thandle_t, void **, toff_t *) { return 0; }
void tiffUnmap(thandle_t, void *, toff_t) {}
// Returning 1 marks the message as handled, which keeps libtiff from passing it on to its global
// handler.
int tiffQuiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

#ifndef NORVALE_TIFF_SONAME
// The build may define another library name.
#define NORVALE_TIFF_SONAME "libtiff.so.6"
#endif

// libtiff, opened on the first TIFF picture: it brings the WebP, LERC and
// JBIG decoders with it, which no other picture needs.
struct Tiff {
    // As for Jpeg, the types come from the header and the pointers are null until open has
    // succeeded.
    decltype(&::TIFFOpenOptionsAlloc) openOptionsAlloc = nullptr;
    decltype(&::TIFFOpenOptionsFree) openOptionsFree = nullptr;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler = nullptr;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler = nullptr;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) setMaxSingleMemAlloc = nullptr;
    decltype(&::TIFFClientOpenExt) clientOpen = nullptr;
    decltype(&::TIFFClose) close = nullptr;
    decltype(&::TIFFGetField) getField = nullptr;
    decltype(&::TIFFGetFieldDefaulted) getFieldDefaulted = nullptr;
    decltype(&::TIFFReadRGBAImageOriented) readRGBAImageOriented = nullptr;

    QString open()
    {
        return platform::OpenSharedLibrary(
            NORVALE_TIFF_SONAME,
            {{"TIFFOpenOptionsAlloc", openOptionsAlloc},
             {"TIFFOpenOptionsFree", openOptionsFree},
             {"TIFFOpenOptionsSetErrorHandlerExtR", setErrorHandler},
             {"TIFFOpenOptionsSetWarningHandlerExtR", setWarningHandler},
             {"TIFFOpenOptionsSetMaxSingleMemAlloc", setMaxSingleMemAlloc},
             {"TIFFClientOpenExt", clientOpen},
             {"TIFFClose", close},
             {"TIFFGetField", getField},
             {"TIFFGetFieldDefaulted", getFieldDefaulted},
             {"TIFFReadRGBAImageOriented", readRGBAImageOriented}});
    }
};

// The functions are reached through the loaded library. unique_ptr calls this just for a non-null
// pointer, which can exist only after the library was opened.
struct TiffCloser {
    void operator()(TIFF *tif) const { OpenedOnce<Tiff>()->close(tif); }
};
struct TiffOptionsFree {
    void operator()(TIFFOpenOptions *o) const { OpenedOnce<Tiff>()->openOptionsFree(o); }
};

} // namespace

// Lets libtiff convert the first image of the file to RGBA in a raster, then reorders the channels
// into a QImage.
ImageError ReadTiffImage(const QByteArray &bytes, DecodedImage *out)
{
    *out = DecodedImage();
    if (sniffImageFormat(bytes) != ImageFormat::Tiff)
        return ImageError::Corrupt;
    const Tiff *t = OpenedOnce<Tiff>();
    if (!t)
        return ImageError::Unsupported;
    // Declared before options and tif, so it is destroyed after them; closing the TIFF may still
    // call back into the source.
    TiffSource source {bytes.constData(), toff_t(bytes.size()), 0};
    std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(t->openOptionsAlloc());
    if (!options)
        return ImageError::OutOfMemory;
    // The handlers belong to this one open call and do not change libtiff's settings for the rest
    // of the process.
    t->setErrorHandler(options.get(), tiffQuiet, nullptr);
    t->setWarningHandler(options.get(), tiffQuiet, nullptr);
    // Limits a single allocation to four bytes for each pixel of the largest image accepted.
    t->setMaxSingleMemAlloc(options.get(), tmsize_t(kMaxImagePixels) * 4);
    // "m": no memory mapping; the bytes are already in memory.
    std::unique_ptr<TIFF, TiffCloser> tif(
        t->clientOpen("image", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                      tiffSize, tiffMap, tiffUnmap, options.get()));
    if (!tif)
        return ImageError::Corrupt;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Both dimensions are required, since the raster and the image are sized by them.
    if (!t->getField(tif.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !t->getField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        return ImageError::Corrupt;
    if (const ImageError e = checkImageSize(width, height); e != ImageError::None)
        return e;

    DecodedImage result;
    float xres = 0.0f;
    float yres = 0.0f;
    std::uint16_t unit = RESUNIT_INCH;
    // A file without the unit tag gets the standard's default, inches. A unit of "none" gives 0
    // below and so no physical size.
    t->getFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    const int unitTenthMm = unit == RESUNIT_INCH ? 254 : unit == RESUNIT_CENTIMETER ? 100 : 0;
    if (unitTenthMm && t->getField(tif.get(), TIFFTAG_XRESOLUTION, &xres)
        && t->getField(tif.get(), TIFFTAG_YRESOLUTION, &yres) && xres > 0 && yres > 0) {
        const int pw = physicalSizeTenthMm(width, xres, unitTenthMm);
        const int ph = physicalSizeTenthMm(height, yres, unitTenthMm);
        // Taken just as a pair, so a size that is out of range in one direction leaves both at 0.
        if (pw && ph) {
            result.physWidth = pw;
            result.physHeight = ph;
        }
    }

    std::vector<std::uint32_t> raster;
    try {
        raster.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return ImageError::OutOfMemory;
    }
    // The top-left orientation makes row 0 the top row, which the copy below relies on. The final
    // 0 tells libtiff to go on after a read error, so a damaged file can still give a partial
    // picture.
    if (!t->readRGBAImageOriented(tif.get(), width, height, raster.data(),
                                    ORIENTATION_TOPLEFT, 0))
        return ImageError::Corrupt;
    if (!makeImage(width, height, &result.pixels))
        return ImageError::OutOfMemory;
    for (std::uint32_t y = 0; y < height; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(result.pixels.scanLine(int(y)));
        const std::uint32_t *src = raster.data() + size_t(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];
            // libtiff packs red into the lowest byte while QRgb has blue there, so the channels
            // are taken apart and not copied as a word.
            dst[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)),
                           int(TIFFGetA(p)));
        }
    }
    *out = std::move(result);
    return ImageError::None;
}

// ---------------------------------------------------------------- general

ImageError ReadPictureImage(const QByteArray &bytes, DecodedImage *out)
{
    *out = DecodedImage();
    // Goes by content, whatever the file is called. PNG, TIFF and metafile bytes are recognised
    // but end in Unsupported here; callers reach those formats by file name.
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Bmp:
        return ReadDibFile(bytes, out);
    case ImageFormat::Jpeg:
        return ReadJpegImage(bytes, out);
    case ImageFormat::Gif:
        return ReadGifImage(bytes, out);
    default:
        return ImageError::Unsupported;
    }
}

// Checks in steps, from cheap to costly: the kind and size of the file, then its first 64 bytes,
// and the full content last. A result of None therefore means that the file was readable, not that
// it is an image.
ImageError readImageFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return ImageError::CannotOpen;
    if (info.size() > kMaxImageFileBytes)
        return ImageError::TooLarge;
    // A file that does not begin like an image is not read past its header:
    // a name from a form or from data may point at any file of this machine.
    // Callers still see that the file is there (its header, which no
    // decoder takes), as they did for any file that does not decode.
    {
        QFile file(path);
        // Unbuffered: a buffered file would read its buffer's worth (16 kB)
        // to hand back the header's 64 bytes.
        if (!platform::notRegularFileReason(path).isEmpty()
            || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return ImageError::CannotOpen;
        // A shorter file gives fewer bytes; sniffImageFormat checks the length before each
        // comparison.
        QByteArray header = file.read(kImageHeaderBytes);
        if (sniffImageFormat(header) == ImageFormat::Unknown) {
            *bytes = std::move(header);
            return ImageError::None;
        }
    }
    // Read as large as the file is, not as large as the limit: a small image
    // must not need the limit's worth of memory.
    QByteArray data;
    // Reads anew by path with the limit applied again, as the file may have grown since the first
    // check. The size is then looked up once more to tell the two reasons apart.
    if (!platform::readRegularFile(path, kMaxImageFileBytes, &data))
        return QFileInfo(path).size() > kMaxImageFileBytes ? ImageError::TooLarge
                                                           : ImageError::CannotOpen;
    *bytes = std::move(data);
    return ImageError::None;
}

} // namespace imageload
