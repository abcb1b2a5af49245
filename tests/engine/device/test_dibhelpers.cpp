// DIB helpers, picture conversions and off-screen bitmaps; headers that come
// from files are refused before anything is allocated.

#include "engine/device/dibhelpers.h"
#include "engine/device/fdc.h"
#include "platform/dc/dib.h"
#include "platform/dc/painterdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <cstring>

namespace {

// A packed DIB built field by field, as a file would hold it.
QByteArray packedDib(LONG width, LONG height, WORD bitCount, DWORD clrUsed = 0,
                     LONG ppm = 3937, DWORD compression = BI_RGB, qsizetype extraBytes = -1)
{
    // Width, height, depth and resolution go straight into the header with no check, so a test can
    // promise picture data that the buffer doesn't hold.
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    h.biClrUsed = clrUsed;
    h.biXPelsPerMeter = ppm;
    h.biYPelsPerMeter = ppm;
    QByteArray dib(reinterpret_cast<const char *>(&h), sizeof h);
    // A given clrUsed wins at any depth. Without one, depths up to 8 bits get a full table, 1 << 8
    // = 256 entries, and 24 bits gets none.
    const qsizetype colours = clrUsed ? clrUsed : (bitCount <= 8 ? (1 << bitCount) : 0);
    // Rows are rounded up to whole 32-bit words: 4 pixels of 24 bits are 96 bits, so 12 bytes, and
    // 2 pixels of 8 bits are padded from 2 bytes to 4.
    const qsizetype stride = ((qsizetype(std::abs(width)) * bitCount + 31) / 32) * 4;
    // With extraBytes at -1 the buffer gets exactly the colour table and rows the header calls
    // for. Any value from 0 up replaces both, either to cut the data short or, with 0, to let the
    // caller append its own.
    const qsizetype rest = extraBytes >= 0 ? extraBytes
                                           : colours * 4 + stride * std::abs(height);
    dib.append(QByteArray(rest, '\0'));
    return dib;
}

} // namespace

TEST(DibHelpers, SizesInTenthsOfAMillimetre)
{
    // 3937 pixels per metre is 100 dpi, so 100 pixels are 100 / 3937 m, or 25.4 mm, which is 254
    // tenths.
    const QByteArray dib = packedDib(100, 100, 24);
    int w = 0, h = 0;
    EXPECT_EQ(GetDibSizeTenthMm(dib, &w, &h), 1);
    EXPECT_EQ(w, 254);
    EXPECT_EQ(h, 254);
    EXPECT_EQ(DibWidthTenthMm(dib.constData()), 254);
    // With a resolution of 0 there is nothing to divide by. Both helpers answer 0 instead of a
    // size, although the pixel data is complete.
    EXPECT_EQ(GetDibSizeTenthMm(packedDib(100, 100, 24, 0, 0), &w, &h), 0);
    EXPECT_EQ(DibWidthTenthMm(packedDib(100, 100, 24, 0, 0).constData()), 0);
}

TEST(DibHelpers, ColourTables)
{
    const QByteArray full = packedDib(4, 4, 8);
    EXPECT_EQ(DibColorCount(full.constData()), 256);
    // 256 entries of 4 bytes each. The pixel bits start right behind them, after the 40-byte
    // header.
    EXPECT_EQ(DibColorTableSize(full.constData()), 1024);
    EXPECT_EQ(DibBitsPointer(full.constData()),
              reinterpret_cast<const BYTE *>(full.constData()) + 40 + 1024);
    // The 12 in biClrUsed overrides the 256 that 8 bits would imply.
    const QByteArray twelve = packedDib(4, 4, 8, 12);
    EXPECT_EQ(DibColorCount(twelve.constData()), 12);
    EXPECT_EQ(DibColorCount(packedDib(4, 4, 24).constData()), 0);
    EXPECT_EQ(DibPixelWidth(twelve.constData()), 4);

    // The older header has 16-bit sizes and a different layout, so helpers that take a bare
    // pointer must tell the two kinds apart before reading a field.
    BITMAPCOREHEADER core;
    core.bcWidth = 7;
    core.bcHeight = 3;
    core.bcBitCount = 4;
    EXPECT_EQ(DibPixelWidth(&core), 7);
    EXPECT_EQ(DibPixelHeight(&core), 3);
    // 4 bits give 16 colours, and entries behind a core header take 3 bytes instead of 4: 16 * 3 =
    // 48.
    EXPECT_EQ(DibColorTableSize(&core), 48);
}

// One malformed picture. The name appears in failure messages and, through RowName, in the
// generated test name, so it has to stay unique within the suite.
struct BadDib {
    const char *name;
    QByteArray dib;
};

class RefusedDib : public ::testing::TestWithParam<BadDib> {};

TEST_P(RefusedDib, IsNotReadNorAllocated)
{
    const BadDib &c = GetParam();
    platform::DibLayout layout;
    // Each public way into a DIB gets the same bytes, because a check made in only one of them
    // would leave the others reading past the buffer.
    EXPECT_FALSE(platform::readPackedDibLayout(c.dib, &layout)) << c.name;
    EXPECT_TRUE(platform::packedDibToImage(c.dib).isNull()) << c.name;
    int w = 0, h = 0;
    // Rows with a complete header from packedDib keep the default resolution of 3937, so a 0 here
    // comes from the refusal and not from a missing resolution.
    EXPECT_EQ(GetDibSizeTenthMm(c.dib, &w, &h), 0) << c.name;
    EXPECT_TRUE(EncodeDibToPngStream(c.dib, -1).isEmpty()) << c.name;
}

// Each row aims at one rule. A 4 x 4 picture of 24 bits needs 48 bytes of rows but gets 10; 30000
// x 30000 needs 90000 * 30000 = 2.7e9 bytes, more than a signed 32-bit int holds; the run-length
// row has all its bytes, so only the compression can refuse it; 256 colours need 1024 bytes where
// 100 follow. The out-of-range header size reads as 65535 in a 64-byte buffer, and its literal
// needs the explicit length because it contains zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedDib,
    ::testing::Values(
        BadDib{"truncated header", packedDib(4, 4, 24).left(20)},
        BadDib{"rows cut short", packedDib(4, 4, 24, 0, 3937, BI_RGB, 10)},
        BadDib{"huge width", packedDib(1000000, 1, 24, 0, 3937, BI_RGB, 64)},
        BadDib{"too many pixels", packedDib(30000, 30000, 24, 0, 3937, BI_RGB, 64)},
        BadDib{"zero width", packedDib(0, 4, 24)},
        BadDib{"odd bit count", packedDib(4, 4, 7, 0, 3937, BI_RGB, 64)},
        BadDib{"colour count above 256", packedDib(4, 4, 8, 100000, 3937, BI_RGB, 64)},
        BadDib{"run-length compression", packedDib(4, 4, 8, 0, 3937, BI_RLE8)},
        BadDib{"colour table past the end", packedDib(4, 4, 8, 0, 3937, BI_RGB, 100)},
        BadDib{"header size out of range", QByteArray("\xff\xff\x00\x00", 4) + QByteArray(60, 0)},
        BadDib{"empty", QByteArray()}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(DibHelpers, BottomUpEightBitDibDecodesUpright)
{
    // 2 x 2, palette 0 red, 1 blue; the first stored row is the bottom one.
    QByteArray dib = packedDib(2, 2, 8, 2, 3937, BI_RGB, 0);
    // Palette entries are stored blue, green, red, reserved, so the 0xff in third place makes
    // entry 0 red and the one in first place makes entry 1 blue.
    const char palette[8] = {0, 0, '\xff', 0, '\xff', 0, 0, 0};
    dib.append(palette, 8);
    // Two index bytes and two of padding per row. The 1, 1 stored first belongs to the bottom row
    // of the picture.
    const char rows[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    dib.append(rows, 8);
    const QImage image = platform::packedDibToImage(dib);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // the top row holds index 0, red
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST(DibHelpers, RgbDibRowsArePaddedAndAlphaSkipped)
{
    // Red, green, blue, alpha per pixel. The repeated 99 would show up in the output if an alpha
    // byte were copied along.
    const BYTE rgba[3 * 2 * 4] = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99,
                                  10, 11, 12, 99, 13, 14, 15, 99, 16, 17, 18, 99};
    QByteArray dib;
    ASSERT_EQ(MakeRgbDib(&dib, 3, 2, rgba, 3, 2, 4, 1), 1);
    // 3 pixels take 9 bytes, padded to 12, for 2 rows behind a header without a colour table.
    EXPECT_EQ(dib.size(), 40 + 2 * 12);
    const BYTE *bits = RgbDibBits(dib);
    EXPECT_EQ(bits[0], 3);  // blue first
    EXPECT_EQ(bits[2], 1);
    // Byte 6 is the blue of the third pixel, which is 9 only if the two alpha bytes before it were
    // stepped over.
    EXPECT_EQ(bits[6], 9);
    // Byte 12 opens the second row after 3 bytes of padding; its first pixel is 10, 11, 12, so
    // blue is 12.
    EXPECT_EQ(bits[12], 12);
    // A negative height marks rows stored from the top down, which is why the source rows keep
    // their order.
    EXPECT_EQ(RgbDibInfo(dib)->bmiHeader.biHeight, -2);

    // The buffer still holds the good picture from above, so this also shows that a failed call
    // empties it and leaves no stale result.
    EXPECT_EQ(MakeRgbDib(&dib, -3, 2, rgba, 3, 2, 4, 1), 0);
    EXPECT_TRUE(dib.isEmpty());
    // 300000 bytes a row times 100000 rows is 3e10, far beyond a 32-bit size.
    EXPECT_EQ(MakeRgbDib(&dib, 100000, 100000, rgba, 3, 2, 4, 1), 0);
    EXPECT_EQ(MakeRgbDib(&dib, 3, 2, rgba, 3, 2, 4, 1, 10), 0);  // source too short
}

TEST(DibHelpers, UnscaledCopyIsCentredOnWhite)
{
    const BYTE rgb[3] = {10, 20, 30};
    QByteArray dib;
    // A 0 as the eighth argument keeps the 1 x 1 source at its own size, so it covers one pixel of
    // the 3 x 3 target and the rest must be filled.
    ASSERT_EQ(MakeRgbDib(&dib, 3, 3, rgb, 1, 1, 3, 0), 1);
    const BYTE *bits = RgbDibBits(dib);
    EXPECT_EQ(bits[0], 0xFF);
    // One row of 12 bytes down and one pixel of 3 bytes across: the middle pixel, at (3 - 1) / 2 =
    // 1 both ways.
    const BYTE *centre = bits + 12 + 3;
    EXPECT_EQ(centre[0], 30);
    EXPECT_EQ(centre[2], 10);
}

TEST(DibHelpers, BitFieldClassification)
{
    // The code holds the significant digits of the three masks side by side: F8, 7E and 1F for
    // 5-6-5 below, 7C, 3E and 1F for 5-5-5.
    EXPECT_EQ(ClassifyBitFields(0xF800, 0x7E0, 0x1F), 0xF87E1F);
    EXPECT_EQ(ClassifyBitFields(0x7C00, 0x3E0, 0x1F), 0x7C3E1F);
    EXPECT_EQ(ClassifyBitFields(0xFF0000, 0xFF00, 0xFF), 0xFFFFFF);
    // The alpha mask is optional and passed by address, hence the named variables. A full top byte
    // gives -1, while a partial one spoils an otherwise known layout and gives 0.
    const DWORD alpha = 0xFF000000u, other = 0x0F000000u;
    EXPECT_EQ(ClassifyBitFields(0xFF0000, 0xFF00, 0xFF, &alpha), -1);
    EXPECT_EQ(ClassifyBitFields(0xFF0000, 0xFF00, 0xFF, &other), 0);
    EXPECT_EQ(ClassifyBitFields(1, 2, 3), 0);
}

TEST(DibHelpers, PngKeyMakesThatColourTransparent)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 255, 255));
    source.setPixel(1, 0, qRgb(255, 0, 0));
    const QByteArray dib = platform::imageToPackedDib(source);
    // White reads the same in either byte order, so the key test does not depend on how red and
    // blue are placed. The -1 pass shows that without a key the same pixel stays opaque.
    for (int key : {0xFFFFFF, -1}) {
        const QByteArray png = EncodeDibToPngStream(dib, key);
        ASSERT_FALSE(png.isEmpty());
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
        // Brings both passes to one format, whichever the PNG loader chose.
        decoded = decoded.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), key == -1 ? 255 : 0) << key;
        EXPECT_EQ(qAlpha(decoded.pixel(1, 0)), 255);
    }
}

TEST(DibHelpers, PaintDibToDcPutsTheDibUpright)
{
    // Four different corners, so a flip or a mirroring in either direction changes at least one of
    // the checks.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 0));
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        // The inner scope destroys the context before the target's pixels are read.
        platform::PainterDC dc(&target, 96, 96);
        PaintDibToDc(&dc, RECT{0, 0, 4, 4}, platform::imageToPackedDib(source), RECT{0, 0, 2, 2});
    }
    EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.pixel(3, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(target.pixel(0, 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.pixel(3, 3) & 0xFFFFFF, 0xFFFF00u);
}

TEST(OffscreenBitmap, SizeOrientationAndExcelPicture)
{
    auto log = std::make_shared<CallLog>();
    CFDC out;
    // The factory has to be in place before BeginExcel, which obtains the back end from it.
    out.setExcelFactory([log] { return std::make_unique<RecordingExcel>(log); });
    out.BeginExcel(EXCELOUTINFO{});
    log->calls.clear();

    CFDC offscreen;
    platform::PainterDC memory;
    CBitmap bitmap;
    // The edges are left, top, right, bottom with y up, so the size is 400 - 100 by 500 - 200, 300
    // pixels each way.
    CBitmap *previous = BeginOffscreenBitmap(&out, 100, 500, 400, 200, &offscreen, &memory,
                                             &bitmap);
    ASSERT_NE(previous, nullptr);
    BITMAP bm;
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 300);
    EXPECT_EQ(bm.bmHeight, 300);
    // One pixel per 0.1 mm with y up: (10, -20) is 10 pixels right, 20 down.
    POINT p{10, -20};
    offscreen.LPtoDP(&p, 1);
    EXPECT_EQ(p, (POINT{10, 20}));
    const RECT box{0, 0, 10, -10};
    CBrush black(RGB(0, 0, 0));
    // Without the null pen the outline would be drawn too, and the test is about the brush fill
    // alone.
    offscreen.SelectStockObject(NULL_PEN);
    CBrush *oldBrush = offscreen.SelectBrush(&black);
    offscreen.Rectangle(&box);
    // The brush is declared after the device and so destroyed before it; putting the old one back
    // keeps the device from holding a dead brush.
    offscreen.SelectBrush(oldBrush);
    EXPECT_EQ(bitmap.image().pixel(5, 5) & 0xFFFFFF, 0u);
    // Outside the box the bitmap is still white, so it was cleared when it was set up.
    EXPECT_EQ(bitmap.image().pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);

    DrawOffscreenBitmap(&out, &bitmap, 100, 500, 400, 200, 0xFFFFFF);
    EXPECT_EQ(log->calls, QStringList({"excel:DrawBitmap(100,500,300,300,key=0xffffff)"}));
    EndOffscreenBitmap(&memory, &bitmap, previous);
    EXPECT_FALSE(bitmap.isCreated());
}

TEST(OffscreenBitmap, HtmlOutputDrawsNothingAndHugeSizesAreRefused)
{
    auto log = std::make_shared<CallLog>();
    CFDC out;
    out.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
    out.BeginHtml(HTMLOUTINFO{});
    CFDC offscreen;
    platform::PainterDC memory;
    CBitmap bitmap;
    CBitmap *previous = BeginOffscreenBitmap(&out, 0, 10, 10, 0, &offscreen, &memory, &bitmap);
    ASSERT_NE(previous, nullptr);
    log->calls.clear();
    DrawOffscreenBitmap(&out, &bitmap, 0, 10, 10, 0, -1);
    EXPECT_TRUE(log->calls.isEmpty());
    // Drawing does not release the bitmap, even when it outputs nothing; the matching
    // EndOffscreenBitmap is still needed.
    EXPECT_TRUE(bitmap.isCreated());
    EndOffscreenBitmap(&memory, &bitmap, previous);

    platform::PainterDC memory2;
    CBitmap big;
    // A refused request returns null and leaves the bitmap uncreated, so there is nothing for
    // EndOffscreenBitmap to undo.
    EXPECT_EQ(BeginOffscreenBitmap(&out, 0, 0, 100000, 100000, &offscreen, &memory2, &big),
              nullptr);
    EXPECT_FALSE(big.isCreated());
    EXPECT_EQ(BeginOffscreenBitmap(&out, 0, 0, 0, 100, &offscreen, &memory2, &big), nullptr);
}

TEST(DibHelpers, BitmapAndPictureConversions)
{
    CBitmap bitmap;
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(40, 50, 60));
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    QByteArray dib;
    int w = 0, h = 0, bpp = 0;
    ASSERT_EQ(BitmapToRgbDib(&bitmap, &dib, &w, &h, &bpp), 1);
    // The last result counts bytes per pixel, not bits.
    EXPECT_EQ(bpp, 4);
    const QImage back = platform::packedDibToImage(dib);
    // 0x28, 0x32, 0x3C are 40, 50, 60, the second pixel after a round trip through the DIB's
    // blue-first order.
    EXPECT_EQ(back.pixel(1, 0) & 0xFFFFFF, 0x28323Cu);

    QByteArray pixels;
    ASSERT_EQ(GetPictureBits(image, &pixels, &w, &h, &bpp), 1);
    EXPECT_EQ(pixels.left(3), QByteArray("\x0a\x14\x1e", 3));  // red first

    // The 16-bit layout is named by the code that ClassifyBitFields returns for 5-6-5 masks.
    EXPECT_EQ(MakeDibSection(image, 16, 0xF87E1F).format(), QImage::Format_RGB16);
    EXPECT_TRUE(MakeDibSection(image, 7, 0).isNull());
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(0);
    // A source pixel that is fully transparent still comes out opaque in the 32-bit section.
    EXPECT_EQ(qAlpha(MakeDibSection(clear, 32, -1).pixel(0, 0)), 255);
}
