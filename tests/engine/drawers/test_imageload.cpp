/*
 * Feeds the image decoders small files built in memory and checks pixels, physical size in tenths
 * of a millimetre, transparency and the error returned. The sections follow the formats BMP, PNG,
 * JPEG, GIF and TIFF, then recognition by content and reading from disk. Refusal tests mostly
 * start from a valid file and damage one property, so the expected error can be tied to that
 * property. Corrupt stands for data that contradicts itself or ends early, TooLarge for dimensions
 * beyond the limits, and Unsupported for content the called reader does not decode.
 */
#include "engine/image/imageload.h"

#include "imagefixtures.h"
#include "tests/support/memorylimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using imageload::DecodedImage;
using imageload::ImageError;
using imageload::ImageFormat;

namespace {

// Lets EXPECT_STREQ report an error by name instead of by number. The switch has no default, so
// compilers can warn when an enumerator is added without a name; a value outside the list falls
// through to "?".
const char *errorName(ImageError e)
{
    switch (e) {
    case ImageError::None: return "None";
    case ImageError::CannotOpen: return "CannotOpen";
    case ImageError::Corrupt: return "Corrupt";
    case ImageError::TooLarge: return "TooLarge";
    case ImageError::Unsupported: return "Unsupported";
    case ImageError::OutOfMemory: return "OutOfMemory";
    }
    return "?";
}

} // namespace

// In "dir.bmp/file" the last dot starts ".bmp/file", whose first four characters do equal ".bmp".
// A plain prefix comparison would accept it, so a separator after the dot has to rule the match
// out, for both slash and backslash.
TEST(HasFileExtension, ComparesFromTheLastDotOverTheExtensionsLength)
{
    struct Case {
        const char *path;
        const char *ext;
        int expected;
    } cases[] = {
        {"a.bmp", ".bmp", 1},
        {"A.BMP", ".bmp", 1},
        {"scan.TIFF", ".tif", 1},  // longer extension beginning with ".tif"
        {"scan.tif", ".tiff", 0},
        {"photo.jpeg", ".jpg", 0},
        {"noext", ".bmp", 0},
        {"dir.bmp/file", ".bmp", 0}, // a dot in a folder is no extension
        {"dir.png\\file", ".png", 0},
        {"a.png.bmp", ".png", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(imageload::HasFileExtension(QString::fromUtf8(c.path),
                                              QString::fromUtf8(c.ext)),
                  c.expected)
            << c.path << " " << c.ext;
}

TEST(FormatForFileName, PicksTheDecoderByExtension)
{
    EXPECT_EQ(imageload::formatForFileName("x.BMP"), ImageFormat::Bmp);
    EXPECT_EQ(imageload::formatForFileName("x.png"), ImageFormat::Png);
    EXPECT_EQ(imageload::formatForFileName("x.emf"), ImageFormat::Emf);
    EXPECT_EQ(imageload::formatForFileName("x.tiff"), ImageFormat::Tiff);
    // JPEG and GIF have decoders too, but the name does not select them: Unknown leaves the choice
    // to the content, which ReadPictureImage examines.
    EXPECT_EQ(imageload::formatForFileName("x.jpg"), ImageFormat::Unknown);
    EXPECT_EQ(imageload::formatForFileName("x.gif"), ImageFormat::Unknown);
}

// ---------------------------------------------------------------- BMP

TEST(ReadDibFile, DecodesPixelsUprightWithPhysicalSize)
{
    const QByteArray bmp = fixtures::makeBmp24(100, 100, 3937);
    DecodedImage image;
    ASSERT_EQ(imageload::ReadDibFile(bmp, &image), ImageError::None);
    EXPECT_EQ(image.pixels.size(), QSize(100, 100));
    // 100 pixels at 3937 pixels per metre (100 dpi) are 25.4 mm.
    EXPECT_EQ(image.physWidth, 254);
    EXPECT_EQ(image.physHeight, 254);
    // Rows are stored bottom-up; the colour formula gives x * 16 + y.
    EXPECT_EQ(image.pixels.pixel(3, 0) & 0xFFFFFF, quint32(3 * 16 + 0));
    // The expected values are 48 at (3, 0) and 37 at (2, 5). If the rows were left upside down,
    // (3, 0) would show row 99 and give 48 + 99 = 147.
    EXPECT_EQ(image.pixels.pixel(2, 5) & 0xFFFFFF, quint32(2 * 16 + 5));
}

// With 0 pixels per metre there is nothing to divide by, so the size has to stay unknown while the
// pixels still decode.
TEST(ReadDibFile, ZeroResolutionMeansNoPhysicalSize)
{
    DecodedImage image;
    ASSERT_EQ(imageload::ReadDibFile(fixtures::makeBmp24(10, 10, 0), &image), ImageError::None);
    EXPECT_FALSE(image.hasPhysicalSize());
}

TEST(ReadDibFile, PaletteBitmapWithOffsetPastAGap)
{
    // 1-bit, 8 × 2, two-entry palette, pixel data 8 bytes after the table.
    QByteArray b("BM");
    fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, 0);
    // Pixel data offset: 14 bytes of file header, 40 of info header, 8 of palette and 8 of gap, 70
    // in all. The decoder must take the position from this field; computing it from the header and
    // palette would give 62 and land in the gap.
    fixtures::appendLe32(b, 14 + 40 + 8 + 8);
    fixtures::appendLe32(b, 40);
    fixtures::appendLe32(b, 8);
    fixtures::appendLe32(b, 2);
    fixtures::appendLe16(b, 1);
    fixtures::appendLe16(b, 1);
    // Compression, image size, both resolutions and both colour counts. A colours-used count of 0
    // means the full table for the bit depth, here two entries.
    for (int i = 0; i < 6; ++i)
        fixtures::appendLe32(b, 0);
    // Palette entries are stored as blue, green, red, reserved, so the lowest byte of the
    // little-endian value is blue.
    fixtures::appendLe32(b, 0x000000FF); // entry 0: blue
    fixtures::appendLe32(b, 0x00FF0000); // entry 1: red
    b.append(QByteArray(8, char(0x55)));  // gap that must not be read as pixels
    // Eight 1-bit pixels fill one byte, and the row is padded to four. Written little-endian, 0xF0
    // comes first and the three zero bytes are the padding.
    fixtures::appendLe32(b, 0x000000F0);  // bottom row: 1111 0000
    fixtures::appendLe32(b, 0x0000000F);  // top row:    0000 1111
    DecodedImage image;
    ASSERT_EQ(imageload::ReadDibFile(b, &image), ImageError::None);
    // The highest bit is the leftmost pixel: 1111 0000 gives entry 1, red, at x = 0 and entry 0,
    // blue, at x = 7. Had the 0x55 gap bytes been used, the first bit would be 0 and this pixel
    // blue.
    EXPECT_EQ(image.pixels.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixels.pixel(7, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixels.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixels.pixel(7, 0), qRgb(255, 0, 0));
}

struct BmpBreak {
    const char *what;
    // Damages the valid bitmap in place; it may overwrite header fields or shorten the data.
    std::function<void(QByteArray &)> change;
    ImageError expected;
};

class ReadDibFileRefuses : public ::testing::TestWithParam<BmpBreak> {};

// The undamaged file has 4 rows of 8 * 3 = 24 bytes, so no row padding is needed and losing 5
// bytes already cuts into the pixels.
TEST_P(ReadDibFileRefuses, HeadersThatDisagreeWithTheData)
{
    QByteArray bmp = fixtures::makeBmp24(8, 4, 2835);
    GetParam().change(bmp);
    DecodedImage image;
    EXPECT_STREQ(errorName(imageload::ReadDibFile(bmp, &image)), errorName(GetParam().expected))
        << GetParam().what;
    // A refusal must leave no partly decoded picture behind, whichever check caused it.
    EXPECT_TRUE(image.isNull());
}

using fixtures::putLe16;
using fixtures::putLe32;

// The expected errors also fix an order of checks. A width of 70000 is TooLarge although the file
// lacks that data too, so the limits are tested before the data length. 5000 rows are within the
// limits but need 5000 * 24 = 120,000 bytes, hence Corrupt. A negative height marks a top-down
// bitmap, and INT_MIN is the one value whose negation does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDibFileRefuses,
    ::testing::Values(
        BmpBreak {"not BM", [](QByteArray &b) { b[0] = 'X'; }, ImageError::Corrupt},
        BmpBreak {"truncated pixels", [](QByteArray &b) { b.chop(5); }, ImageError::Corrupt},
        BmpBreak {"header only", [](QByteArray &b) { b.truncate(30); }, ImageError::Corrupt},
        BmpBreak {"header size beyond any header",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpHeaderSize, 2000); },
                  ImageError::Corrupt},
        BmpBreak {"header larger than file",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpHeaderSize, 124); b.truncate(100); },
                  ImageError::Corrupt},
        BmpBreak {"two planes", [](QByteArray &b) { putLe16(b, fixtures::kBmpPlanes, 2); },
                  ImageError::Corrupt},
        BmpBreak {"bit count 7", [](QByteArray &b) { putLe16(b, fixtures::kBmpBitCount, 7); },
                  ImageError::Corrupt},
        BmpBreak {"embedded JPEG",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpCompression, 4); },
                  ImageError::Unsupported},
        BmpBreak {"bit fields on 24 bits",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpCompression, 3); },
                  ImageError::Corrupt},
        BmpBreak {"run length on 24 bits",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpCompression, 1); },
                  ImageError::Corrupt},
        BmpBreak {"huge colour count",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpClrUsed, 0xFFFFFFFFu); },
                  ImageError::Corrupt},
        BmpBreak {"zero width", [](QByteArray &b) { putLe32(b, fixtures::kBmpWidth, 0); },
                  ImageError::Corrupt},
        BmpBreak {"negative width",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpWidth, quint32(-8)); },
                  ImageError::Corrupt},
        BmpBreak {"height INT_MIN",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpHeight, 0x80000000u); },
                  ImageError::TooLarge},
        BmpBreak {"width beyond the device's bitmaps",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpWidth, 70000); },
                  ImageError::TooLarge},
        BmpBreak {"pixel count beyond the maximum",
                  [](QByteArray &b) {
                      // Each side is below the 70000 refused above, but the product is
                      // 3,600,000,000, which exceeds a signed 32-bit integer. The count has to be
                      // formed in a wider type before it is compared.
                      putLe32(b, fixtures::kBmpWidth, 60000);
                      putLe32(b, fixtures::kBmpHeight, 60000);
                  },
                  ImageError::TooLarge},
        BmpBreak {"rows claimed beyond the file",
                  [](QByteArray &b) { putLe32(b, fixtures::kBmpHeight, 5000); },
                  ImageError::Corrupt}),
    [](const ::testing::TestParamInfo<BmpBreak> &info) {
        // GoogleTest needs unique test names, so two descriptions must still differ once their
        // spaces and punctuation have become underscores.
        std::string name = info.param.what;
        for (char &c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A 16-bit BI_BITFIELDS bitmap of one pixel 0x7C00 (red in 5-5-5 masks)
// with a header of headerSize bytes; the masks are written after a 40-byte
// header and inside longer ones, as their layouts place them.
namespace {
QByteArray bitfieldsBmp(int headerSize)
{
    const bool masksAfter = headerSize == 40;
    // Where the pixel starts: 14 + 40 + 12 = 66 for the 40-byte header, and also 14 + 52 = 66 for
    // the 52-byte one, which contains the masks. For 41 bytes it is 55.
    const int tableEnd = 14 + headerSize + (masksAfter ? 12 : 0);
    QByteArray b("BM");
    fixtures::appendLe32(b, quint32(tableEnd + 4));
    fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, quint32(tableEnd));
    fixtures::appendLe32(b, quint32(headerSize));
    fixtures::appendLe32(b, 1);
    fixtures::appendLe32(b, 1);
    fixtures::appendLe16(b, 1);
    fixtures::appendLe16(b, 16);
    fixtures::appendLe32(b, 3);  // BI_BITFIELDS
    // Image size, both resolutions and both colour counts, which complete the first 40 header
    // bytes. The buffer is now 54 bytes long.
    for (int i = 0; i < 5; ++i)
        fixtures::appendLe32(b, 0);
    // Bytes 40 on: the masks (inside the header or after it), then the rest.
    fixtures::appendLe32(b, 0x7C00);
    fixtures::appendLe32(b, 0x03E0);
    fixtures::appendLe32(b, 0x001F);
    // Longer headers are filled up with zeros: the 124-byte one grows from 66 to 138 bytes. In
    // headers of 56 bytes or more this also leaves the fourth mask, alpha, at 0, and the pixel is
    // still expected to be opaque.
    if (b.size() < tableEnd)
        b.append(QByteArray(tableEnd - b.size(), '\0'));
    b.truncate(tableEnd);  // a header of 41-51 bytes ends inside the masks
    fixtures::appendLe32(b, 0x7C00);  // the pixel, padded to 4 bytes
    return b;
}
} // namespace

TEST(ReadDibFile, BitFieldMasksAreReadOnlyWhereTheHeaderLayoutPutsThem)
{
    struct Case {
        int headerSize;
        ImageError expected;
    };
    // 41-51 bytes: the masks would straddle the header's end; 64: the OS/2
    // header, where compression 3 is no bit-field layout.
    const Case cases[] = {{40, ImageError::None},    {52, ImageError::None},
                          {56, ImageError::None},    {108, ImageError::None},
                          {124, ImageError::None},   {41, ImageError::Corrupt},
                          {44, ImageError::Corrupt}, {51, ImageError::Corrupt},
                          {64, ImageError::Corrupt}};
    for (const Case &c : cases) {
        const QByteArray bmp = bitfieldsBmp(c.headerSize);
        DecodedImage image;
        EXPECT_STREQ(errorName(imageload::ReadDibFile(bmp, &image)), errorName(c.expected))
            << "header of " << c.headerSize << " bytes";
        // Pixels are only looked at after an expected success, since a refused file leaves no
        // image to read from. Full red shows that the 5-bit value 31 is scaled up to 255.
        if (c.expected == ImageError::None) {
            EXPECT_EQ(image.pixels.pixel(0, 0), qRgb(255, 0, 0)) << c.headerSize;
        }
    }
}

TEST(ReadDibFile, WidthTimesStrideIsComputedWithoutOverflow)
{
    // 32767 × 2048 fits the pixel maximum; its 24-bit rows (98,304 bytes
    // each) are far beyond this small file and must be refused, not wrapped.
    QByteArray bmp = fixtures::makeBmp24(8, 4, 0);
    // 32767 * 2048 is 67,106,816 pixels, just inside the maximum, so the answer is Corrupt and not
    // TooLarge. The rows would need 98,304 * 2048 = 201,326,592 bytes.
    putLe32(bmp, fixtures::kBmpWidth, 32767);
    putLe32(bmp, fixtures::kBmpHeight, 2048);
    DecodedImage image;
    EXPECT_EQ(imageload::ReadDibFile(bmp, &image), ImageError::Corrupt);
}

// File and info headers of an 8-bit RLE bitmap with a black and a white
// entry; the run-length data is appended by the caller.
namespace {
// Writes exactly 14 + 40 + 8 = 62 bytes, the pixel offset it declares, so whatever the caller
// appends next is read as the first run-length code. The file size and image size fields stay 0.
QByteArray rle8Header(int width, int height)
{
    QByteArray b("BM");
    fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, 14 + 40 + 8);
    fixtures::appendLe32(b, 40);
    fixtures::appendLe32(b, quint32(width));
    fixtures::appendLe32(b, quint32(height));
    fixtures::appendLe16(b, 1);
    fixtures::appendLe16(b, 8);
    fixtures::appendLe32(b, 1); // BI_RLE8
    for (int i = 0; i < 3; ++i)
        fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, 2);  // two colours used
    fixtures::appendLe32(b, 0);
    fixtures::appendLe32(b, 0x00000000);
    fixtures::appendLe32(b, 0x00FFFFFF);
    return b;
}
} // namespace

TEST(ReadDibFile, RunLengthBitmapsStayInsideTheImage)
{
    // 8-bit RLE, 4 × 2: a run of 200 pixels and a delta far outside must be
    // clipped, not written past the rows.
    QByteArray b = rle8Header(4, 2);
    // In order: 200 pixels of entry 1, end of line, a delta of 250 right and 250 up, 2 pixels of
    // entry 1, end of bitmap. Only the first 4 pixels of the long run lie in the row, and the last
    // run starts far outside.
    const char rle[] = {char(200), 1, 0, 0, 0, 2, char(250), char(250), 2, 1, 0, 1};
    // The explicit length matters because the codes contain zero bytes, at which a C string would
    // end.
    b.append(rle, sizeof rle);
    DecodedImage image;
    ASSERT_EQ(imageload::ReadDibFile(b, &image), ImageError::None);
    EXPECT_EQ(image.pixels.pixel(0, 1), qRgb(255, 255, 255)); // bottom row, the run
    EXPECT_EQ(image.pixels.pixel(3, 1), qRgb(255, 255, 255));
    // Nothing visible was drawn in the top row, so its pixels keep entry 0, black.
    EXPECT_EQ(image.pixels.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(ReadDibFile, RunLengthPositionBeyondTheIntRangeStaysOutside)
{
    // 1 x 1 RLE8 whose deltas push the column past 2^31 before a run: the run
    // lies outside the image and must not wrap round to a write before it.
    QByteArray b = rle8Header(1, 1);
    // 2^31 / 255 is 8,421,504 after truncation; two more deltas bring the column to 8,421,506 *
    // 255 = 2,147,484,030, which is 382 past 2^31. Held in 32 bits it would become negative and
    // pass a check against the right edge alone.
    const qsizetype deltas = (qsizetype(1) << 31) / 255 + 2;
    // Delta code: 255 columns to the right and 0 rows up, so the position stays in the only row.
    const char delta[] = {0, 2, char(255), 0};
    // The deltas take about 34 MB; reserving once avoids repeated regrowth, and the last 4 bytes
    // are for the closing run.
    b.reserve(b.size() + deltas * 4 + 4);
    for (qsizetype i = 0; i < deltas; ++i)
        b.append(delta, sizeof delta);
    const char run[] = {char(255), 1, 0, 1};
    b.append(run, sizeof run);
    DecodedImage image;
    ASSERT_EQ(imageload::ReadDibFile(b, &image), ImageError::None);
    EXPECT_EQ(image.pixels.pixel(0, 0), qRgb(0, 0, 0));
}

// ---------------------------------------------------------------- PNG

TEST(LoadPngToDib, PhysicalSizeFromPhys)
{
    DecodedImage image;
    ASSERT_EQ(imageload::LoadPngToDib(fixtures::makePng(378, 189, 3780), &image),
              ImageError::None);
    EXPECT_EQ(image.pixels.size(), QSize(378, 189));
    // 378 pixels at 3780 per metre are 0.1 m, or 1000 tenths of a millimetre; half as many rows
    // give 500.
    EXPECT_EQ(image.physWidth, 1000);
    EXPECT_EQ(image.physHeight, 500);
    EXPECT_EQ(image.pixels.pixel(5, 5), qRgb(10, 20, 30));
}

TEST(LoadPngToDib, NoPhysMeansNoPhysicalSize)
{
    // Qt writes pHYs from its default resolution; remove the chunk by hand.
    QByteArray png = fixtures::makePng(6, 3, 3780);
    const qsizetype at = png.indexOf("pHYs");
    // indexOf returns -1 when the chunk is absent; stopping here keeps the removal below from
    // working on a wrong position.
    ASSERT_GT(at, 4);
    // The found position is that of the chunk type, and the length field stands 4 bytes before it.
    // The whole chunk goes: length 4, type 4, data 9, CRC 4. The other chunks stay valid because
    // each CRC covers only its own chunk.
    png.remove(at - 4, 4 + 4 + 9 + 4);
    DecodedImage image;
    ASSERT_EQ(imageload::LoadPngToDib(png, &image), ImageError::None);
    EXPECT_FALSE(image.hasPhysicalSize());
}

TEST(LoadPngToDib, PaletteTransparencyBecomesAlpha)
{
    QImage indexed(2, 1, QImage::Format_Indexed8);
    // The table has to be set before the pixels, because setPixel takes an index that must exist
    // in it. Entry 0 has alpha 0 and entry 1 is opaque, so the decoded alpha must differ between
    // the two pixels.
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 255, 0)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    DecodedImage image;
    ASSERT_EQ(imageload::LoadPngToDib(fixtures::encodeQImage(indexed, "PNG"), &image),
              ImageError::None);
    EXPECT_EQ(qAlpha(image.pixels.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixels.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(LoadPngToDib, RefusesCorruptAndOversizedFiles)
{
    DecodedImage image;
    EXPECT_EQ(imageload::LoadPngToDib(QByteArray("not a png at all"), &image),
              ImageError::Corrupt);
    QByteArray cut = fixtures::makePng(40, 40, 0);
    cut.truncate(cut.size() / 2);
    EXPECT_EQ(imageload::LoadPngToDib(cut, &image), ImageError::Corrupt);
    QByteArray badCrc = fixtures::makePng(4, 4, 0);
    // IHDR data starts at byte 16, after the 8-byte signature and the chunk's length and type, so
    // byte 20 is the top byte of the height. The flip turns 4 into 0x40000004, yet Corrupt is
    // expected: the CRC must be judged before the size.
    badCrc[20] = char(badCrc[20] ^ 0x40); // inside IHDR: its CRC no longer matches
    EXPECT_EQ(imageload::LoadPngToDib(badCrc, &image), ImageError::Corrupt);
    // 70000 × 4 is only 280,000 pixels, so this is the limit on a single side, while the next case
    // exceeds the pixel count. The header alone has to be enough to refuse both.
    EXPECT_EQ(imageload::LoadPngToDib(fixtures::makePngHeaderOnly(70000, 4), &image),
              ImageError::TooLarge);
    EXPECT_EQ(imageload::LoadPngToDib(fixtures::makePngHeaderOnly(60000, 60000), &image),
              ImageError::TooLarge);
    // The same object went through all the refusals above, so none of them may have filled it.
    EXPECT_TRUE(image.isNull());
}

// ---------------------------------------------------------------- JPEG

TEST(ReadJpegImage, DensityUnitsGiveThePhysicalSize)
{
    struct Case {
        const char *what;
        int unit;
        int density;
        // 200 pixels at 200 per inch are one inch, 254; at 40 per centimetre they are 5 cm, 500.
        // Unit 0 gives only a pixel ratio and a density of 0 cannot be divided by, so both mean
        // unknown.
        int expectedWidth; // 0.1 mm for 200 pixels
    } cases[] = {
        {"dots per inch", 1, 200, 254},
        {"dots per centimetre", 2, 40, 500},
        {"aspect ratio only", 0, 1, 0},
        {"zero density", 1, 0, 0},
    };
    for (const Case &c : cases) {
        DecodedImage image;
        ASSERT_EQ(imageload::ReadJpegImage(fixtures::makeJpeg(200, 100, c.unit, c.density,
                                                              c.density),
                                           &image),
                  ImageError::None)
            << c.what;
        EXPECT_EQ(image.pixels.size(), QSize(200, 100)) << c.what;
        EXPECT_EQ(image.physWidth, c.expectedWidth) << c.what;
        // The picture is half as high as wide with equal densities, so half the width is exact,
        // and an unknown size stays 0.
        EXPECT_EQ(image.physHeight, c.expectedWidth / 2) << c.what;
    }
}

TEST(ReadJpegImage, DecodesColours)
{
    DecodedImage image;
    ASSERT_EQ(imageload::ReadJpegImage(fixtures::makeJpeg(16, 16, 1, 96, 96), &image),
              ImageError::None);
    const QRgb p = image.pixels.pixel(8, 8);
    // JPEG is lossy, so the colour is compared with a tolerance; alpha has no such loss and must
    // be exactly opaque.
    EXPECT_NEAR(qRed(p), 200, 4);
    EXPECT_NEAR(qGreen(p), 100, 4);
    EXPECT_NEAR(qBlue(p), 50, 4);
    EXPECT_EQ(qAlpha(p), 255);
}

TEST(ReadJpegImage, RefusesCorruptAndOversizedFiles)
{
    DecodedImage image;
    QByteArray cut = fixtures::makeJpeg(64, 64, 1, 72, 72);
    cut.truncate(cut.size() / 3);
    // A cut JPEG stops with an error or gives a partial image; either way it
    // must not crash. Garbage after the signature is an error.
    imageload::ReadJpegImage(cut, &image);
    EXPECT_EQ(imageload::ReadJpegImage(QByteArray("\xff\xd8\xff garbage", 12), &image),
              ImageError::Corrupt);

    // SOF0 claims 65000 × 65000.
    QByteArray big = fixtures::makeJpeg(8, 8, 1, 72, 72);
    // After the two marker bytes come a 2-byte segment length and 1 byte of precision, so the
    // height is at offsets 5 and 6 and the width at 7 and 8, high byte first. 0xFDE8 is 65000.
    const qsizetype sof = big.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    big[sof + 5] = char(0xFD);
    big[sof + 6] = char(0xE8);
    big[sof + 7] = char(0xFD);
    big[sof + 8] = char(0xE8);
    EXPECT_EQ(imageload::ReadJpegImage(big, &image), ImageError::TooLarge);
}

// ---------------------------------------------------------------- GIF

TEST(ReadGifImage, PaletteTransparency)
{
    const QRgb palette[4] = {qRgb(255, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 255)};
    // The last argument is the transparent palette index, here 0. Pixel (0, 0) uses it, so
    // palette[0] becomes the key colour.
    const QByteArray gif = fixtures::makeGif(2, 2, {0, 1, 2, 3}, palette, 0);
    DecodedImage image;
    ASSERT_EQ(imageload::ReadGifImage(gif, &image), ImageError::None);
    // The field holds the colour itself, not its palette index.
    EXPECT_EQ(image.transparent, 0xFF00FF);
    EXPECT_EQ(qAlpha(image.pixels.pixel(0, 0)), 0);
    // The transparent pixel keeps the key colour for outputs that key it out.
    EXPECT_EQ(image.pixels.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(image.pixels.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixels.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixels.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_FALSE(image.hasPhysicalSize());

    int key = 0;
    // The return value says whether the GIF could be examined; the colour arrives through the
    // pointer.
    EXPECT_EQ(imageload::FindGifTransparentColor(gif, &key), 1);
    EXPECT_EQ(key, 0xFF00FF);
}

TEST(ReadGifImage, OpaqueGifHasNoKey)
{
    const QRgb palette[4] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)};
    const QByteArray gif = fixtures::makeGif(3, 1, {1, 2, 3}, palette, -1);
    DecodedImage image;
    ASSERT_EQ(imageload::ReadGifImage(gif, &image), ImageError::None);
    EXPECT_EQ(image.transparent, -1);
    EXPECT_EQ(image.pixels.pixel(2, 0), qRgb(10, 11, 12));
    int key = 0;
    // An opaque GIF still returns 1, with -1 as the key. Since key starts at 0, the function has
    // to write the -1. Data that stops after the signature returns 0.
    EXPECT_EQ(imageload::FindGifTransparentColor(gif, &key), 1);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(imageload::FindGifTransparentColor(QByteArray("GIF89a"), &key), 0);
}

TEST(ReadGifImage, RefusesCorruptAndOversizedFiles)
{
    const QRgb palette[4] = {0, 0, 0, 0};
    DecodedImage image;
    QByteArray cut = fixtures::makeGif(4, 4, std::vector<int>(16, 1), palette, -1);
    // Removing the last 8 bytes takes away more than the one-byte trailer, so the compressed pixel
    // data is incomplete as well.
    cut.truncate(cut.size() - 8);
    EXPECT_EQ(imageload::ReadGifImage(cut, &image), ImageError::Corrupt);
    // A 1 × 1 image on a 65535 × 65535 screen is beyond the pixel maximum.
    const QByteArray huge = fixtures::makeGif(1, 1, {1}, palette, -1, 65535, 65535);
    // The limit applies to the logical screen, not to the single pixel stored. 65535 * 65535 is
    // 4,294,836,225, too large for a signed 32-bit product.
    EXPECT_EQ(imageload::ReadGifImage(huge, &image), ImageError::TooLarge);
}

// ---------------------------------------------------------------- TIFF

TEST(ReadTiffImage, ResolutionTagsGiveThePhysicalSize)
{
    struct Case {
        const char *what;
        // The first five values are width, height, horizontal and vertical resolution, and unit,
        // where 2 is inch, 3 is centimetre and 1 is no unit. In the first case 200 / 100 and 100 /
        // 50 are both 2 inches, 508; exchanging the resolutions would give 1016 and 254.
        fixtures::TiffSpec spec;
        int physWidth;
        int physHeight;
    } cases[] = {
        {"inch by default", {200, 100, 100, 50, 0, 0}, 508, 508},
        {"inch", {200, 100, 200, 100, 2, 0}, 254, 254},
        {"centimetre", {200, 100, 40, 20, 3, 0}, 500, 500},
        {"no unit", {200, 100, 100, 100, 1, 0}, 0, 0},
        {"no tags", {200, 100, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case &c : cases) {
        DecodedImage image;
        ASSERT_EQ(imageload::ReadTiffImage(fixtures::makeTiff(c.spec), &image), ImageError::None)
            << c.what;
        EXPECT_EQ(image.pixels.size(), QSize(200, 100)) << c.what;
        EXPECT_EQ(image.physWidth, c.physWidth) << c.what;
        EXPECT_EQ(image.physHeight, c.physHeight) << c.what;
    }
}

TEST(ReadTiffImage, DecodesGreyPixelsTopDown)
{
    DecodedImage image;
    ASSERT_EQ(imageload::ReadTiffImage(fixtures::makeTiff({4, 2, 0, 0, 0, 0}), &image),
              ImageError::None);
    // The fixture's sample i is (i * 37) & 0xFF, row by row from the top.
    EXPECT_EQ(image.pixels.pixel(1, 0), qRgb(37, 37, 37));
    // Four samples per row make this sample 4, 4 * 37 = 148. With the rows reversed, the check at
    // (1, 0) would have met sample 5, which is 185.
    EXPECT_EQ(image.pixels.pixel(0, 1), qRgb(148, 148, 148));
}

TEST(ReadTiffImage, RefusesCorruptAndOversizedFiles)
{
    DecodedImage image;
    // A little-endian signature whose first directory offset, 0x7FFFFFFF, points far past the 8
    // bytes given. The length is passed explicitly because the signature contains a zero byte.
    EXPECT_EQ(imageload::ReadTiffImage(QByteArray("II*\0\xff\xff\xff\x7f", 8), &image),
              ImageError::Corrupt);
    fixtures::TiffSpec outside {4, 2, 0, 0, 0, 0x7FFFFFF0u};
    EXPECT_EQ(imageload::ReadTiffImage(fixtures::makeTiff(outside), &image), ImageError::Corrupt);
    QByteArray wide = fixtures::makeTiff({4, 2, 0, 0, 0, 0});
    // Tag 256 is the image width and 257 the image height. The pixel data is not enlarged to
    // match, so TooLarge again has to come before any check of the data.
    fixtures::patchTiffTag(wide, 256, 70000);
    EXPECT_EQ(imageload::ReadTiffImage(wide, &image), ImageError::TooLarge);
    QByteArray many = fixtures::makeTiff({4, 2, 0, 0, 0, 0});
    fixtures::patchTiffTag(many, 256, 60000);
    fixtures::patchTiffTag(many, 257, 60000);
    EXPECT_EQ(imageload::ReadTiffImage(many, &image), ImageError::TooLarge);
}

// ---------------------------------------------------------------- general

TEST(ReadPictureImage, ReadsBmpJpegAndGifByContentOnly)
{
    DecodedImage image;
    EXPECT_EQ(imageload::ReadPictureImage(fixtures::makeBmp24(3, 3), &image), ImageError::None);
    EXPECT_EQ(imageload::ReadPictureImage(fixtures::makeJpeg(3, 3, 1, 72, 72), &image),
              ImageError::None);
    // PNG is recognised by LoadPngToDib but not here, so a caller holding a PNG must choose that
    // decoder itself, for example through formatForFileName.
    EXPECT_EQ(imageload::ReadPictureImage(fixtures::makePng(3, 3, 0), &image),
              ImageError::Unsupported);
    EXPECT_EQ(imageload::ReadPictureImage(QByteArray("hello"), &image), ImageError::Unsupported);
}

TEST(PhysicalSize, OutOfRangeResolutionsAreUnknown)
{
    // The last argument is the number of tenths of a millimetre in the resolution's unit, 10000
    // for a metre and 254 for an inch: 100 * 10000 / 3937 = 254.
    EXPECT_EQ(imageload::physicalSizeTenthMm(100, 3937, 10000), 254);
    EXPECT_EQ(imageload::physicalSizeTenthMm(100, 0, 10000), 0);
    EXPECT_EQ(imageload::physicalSizeTenthMm(100, -5, 10000), 0);
    // 65535 * 254 / 1e-6 is about 1.7e13, beyond an int. The range has to be checked while the
    // value is still floating point, and the result is 0, unknown, instead of a clamped size.
    EXPECT_EQ(imageload::physicalSizeTenthMm(65535, 1e-6, 254), 0); // kilometres
    EXPECT_EQ(imageload::physicalSizeTenthMm(1, 1e9, 254), 0);      // below 0.1 mm
}

// ---------------------------------------------------------------- files

// A name may point at any file; one that does not begin like an image is
// read no further than its header, never whole.
TEST(ReadImageFile, AFileWithoutImageSignatureIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.png"));
    {
        // The inner scope closes the file, which flushes Qt's write buffer before the path is read
        // again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 100; ++i)
            file.write("root:$6$hash:19000:0:99999:7:::\n");
    }
    QByteArray bytes;
    // Returning None here is no verdict on the content. The caller gets a short beginning of the
    // 3,200-byte file, and the decoder it is handed to does the refusing.
    EXPECT_EQ(imageload::readImageFile(path, &bytes), ImageError::None);
    EXPECT_LE(bytes.size(), 64);
    EXPECT_TRUE(bytes.startsWith("root:"));
    DecodedImage image;
    EXPECT_NE(imageload::ReadPictureImage(bytes, &image), ImageError::None);
    const QString bmp = dir.filePath(QStringLiteral("fine.bmp"));
    {
        QFile file(bmp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::makeBmp24(2, 2));
    }
    // bytes still holds the earlier text, so the function must replace the buffer's content, not
    // append to it.
    EXPECT_EQ(imageload::readImageFile(bmp, &bytes), ImageError::None);
    EXPECT_EQ(bytes, fixtures::makeBmp24(2, 2));
}

// An image file is read as large as it is: a small file must not need the
// limit's worth of memory (256 MiB), so it reads under a tight memory limit.
TEST(ReadImageFile, ASmallFileNeedsLittleMemory)
{
    // The skip has to come before the limit is applied; GTEST_SKIP returns from the test at once.
    if (testsupport::UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves address space of its own";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.bmp"));
    const QByteArray bmp = fixtures::makeBmp24(3, 3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bmp);
    }
    // The block runs in a child process, so the lowered limit cannot affect later tests. The
    // result comes back only as the exit code: 0 needs both a successful read and identical bytes,
    // and a child that dies for lack of memory fails the check. _Exit ends it without running exit
    // handlers or static destructors under the limit.
    EXPECT_EXIT(
        {
            // Room for 64 MiB more than is mapped now: far below the limit.
            testsupport::LimitAddressSpace(64LL << 20);
            QByteArray bytes;
            const bool read = imageload::readImageFile(path, &bytes) == ImageError::None;
            std::_Exit(read && bytes == bmp ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
