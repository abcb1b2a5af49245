// Metafiles played onto images through the QPainter device context: the
// pixels at known places show where lines, fills, text, bitmaps, clips and
// transforms land.

#include "platform/dc/emfplayer.h"
#include "platform/dc/painterdc.h"
#include "tests/platform/dc/emfwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

using namespace platform;
using testemf::EmfWriter;
using testemf::Transform;

namespace {

// These constants carry a full alpha byte, so they compare equal only to colours that went through
// at(), which forces the same byte.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Plays the metafile on a white image of the given size, its frame onto the
// whole image (200 x 200 pixels: one pixel per 5 metafile units).
QImage render(const EmfWriter &w, int size = 200, QString *problem = nullptr)
{
    // The default frame is 1000 units wide, so size 200 puts 5 units on a pixel and size 20 puts
    // 50 units on one. Expected places in the tests are metafile coordinates divided by that
    // number.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope destroys the context before the image is returned, so no painting is
        // still open on the image when the caller reads it.
        PainterDC dc(&image, 96, 96);
        PlayEnhMetaFile(dc, SetEnhMetaFileBits(w.bytes()), RECT{0, 0, size, size}, problem);
    }
    return image;
}

// The top byte of an RGB32 pixel carries no meaning of its own; setting it makes the result
// comparable with the opaque constants above.
QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

// Counts pixels with a grey value below 128, so faint antialiased edges do not count as ink. The
// area is cut to the image first, because QImage::pixel needs valid coordinates. QRect's right and
// bottom are the last pixels inside, hence the inclusive loops.
int countInk(const QImage &image, QRect area)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

// Writes the picture to the temporary directory when an expectation of the running test has
// already failed, so it has to be called after the checks.
void saveOnFailure(const QImage &image, const char *name)
{
    if (::testing::Test::HasFailure())
        image.save(QStringLiteral("%1/emf_%2.png").arg(QDir::tempPath(), QLatin1String(name)));
}

} // namespace

TEST(EmfPixels, AFilledPolygonAndALineLandWhereTheFrameMapsThem)
{
    EmfWriter w;
    // Without the null pen the default black pen would outline the polygon and colour the pixels
    // next to its edges.
    w.createBrush(1, BS_SOLID, RGB(255, 0, 0)).selectObject(1).selectStock(NULL_PEN);
    // Divided by 5 the polygon covers x 20 to 180 and y 20 to 100. The probes at 21 and 18 lie on
    // either side of its corner, and the one at y 102 just below its lower edge.
    w.poly16(testemf::Polygon16, {{100, 100}, {900, 100}, {900, 500}, {100, 500}});
    // A width of 25 units becomes 5 pixels, centred on y 750 / 5 = 150, so y 160 is well clear of
    // the line.
    w.createPen(2, PS_SOLID, 25, RGB(0, 0, 255)).selectObject(2);
    w.moveTo(0, 750).lineTo(1000, 750);
    const QImage image = render(w);
    EXPECT_EQ(at(image, 100, 60), kRed);
    EXPECT_EQ(at(image, 21, 21), kRed);
    EXPECT_EQ(at(image, 18, 18), kWhite);
    EXPECT_EQ(at(image, 100, 102), kWhite);
    EXPECT_EQ(at(image, 100, 150), kBlue);
    EXPECT_EQ(at(image, 5, 150), kBlue);
    EXPECT_EQ(at(image, 100, 160), kWhite);
    saveOnFailure(image, "polygon");
}

TEST(EmfPixels, JapaneseTextInkStaysInItsLine)
{
    EmfWriter w;
    w.createFont(1, -200, QStringLiteral("ＭＳ ゴシック")).selectObject(1);
    w.value(testemf::SetBkMode, TRANSPARENT);
    w.textOut(POINT{100, 100}, QStringLiteral("請求書"), {200, 200, 200});
    const QImage image = render(w);
    // 40-pixel characters from (20, 20), each 40 pixels apart.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(countInk(image, QRect(20 + 40 * i, 20, 40, 40)), 40) << "character " << i;
    // The three characters end at x 140 and y 60. These two areas begin 10 pixels further down and
    // to the right, which leaves room for small overhangs of the glyphs.
    EXPECT_EQ(countInk(image, QRect(0, 70, 200, 130)), 0);
    EXPECT_EQ(countInk(image, QRect(150, 0, 50, 200)), 0);
    saveOnFailure(image, "text");
}

TEST(EmfPixels, ABottomUpBitmapIsDrawnUpright)
{
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.setPixel(0, 0, kRed);
    pixels.setPixel(1, 0, kGreen);
    pixels.setPixel(0, 1, kBlue);
    pixels.setPixel(1, 1, kWhite);
    EmfWriter w;
    // The 2 x 2 pixels are stretched over 100 x 100, so each one fills a 50-pixel square and the
    // probes at 25 and 75 hit the middles of the squares.
    w.stretchDIBits(RECT{0, 0, 500, 500}, RECT{0, 0, 2, 2}, testemf::dib24(pixels));
    // This copy is encoded with the flag set and must show the same way up: its red top-left pixel
    // is expected at (125, 125).
    w.stretchDIBits(RECT{500, 500, 1000, 1000}, RECT{0, 0, 2, 2}, testemf::dib24(pixels, true));
    const QImage image = render(w);
    EXPECT_EQ(at(image, 25, 25), kRed);
    EXPECT_EQ(at(image, 75, 25), kGreen);
    EXPECT_EQ(at(image, 25, 75), kBlue);
    EXPECT_EQ(at(image, 125, 125), kRed);
    EXPECT_EQ(at(image, 175, 175), kWhite);
    EXPECT_EQ(at(image, 150, 50), kWhite);
    saveOnFailure(image, "bitmap");
}

TEST(EmfPixels, HalfTransparentBitmapBlendsWithThePaper)
{
    QImage pixels(1, 1, QImage::Format_RGB32);
    pixels.fill(kRed);
    EmfWriter w;
    // The constant alpha is the third byte of the blend function, hence the shift by 16. Red at
    // 128/255 over white leaves 255 - 128 = 127 in green and blue, while red stays 255.
    w.blend(testemf::AlphaBlend, RECT{0, 0, 1000, 1000}, RECT{0, 0, 1, 1}, DWORD(128) << 16,
            testemf::dib24(pixels));
    const QImage image = render(w, 20);
    const QRgb c = at(image, 10, 10);
    EXPECT_EQ(qRed(c), 255);
    EXPECT_NEAR(qGreen(c), 127, 2);
    EXPECT_NEAR(qBlue(c), 127, 2);
}

TEST(EmfPixels, ClipsAndExclusionsKeepFillsOut)
{
    EmfWriter w;
    w.createBrush(1, BS_SOLID, RGB(255, 0, 0)).selectObject(1).selectStock(NULL_PEN);
    w.clipRect(testemf::IntersectClipRect, RECT{100, 100, 500, 500});
    w.clipRect(testemf::ExcludeClipRect, RECT{100, 100, 200, 200});
    // The narrower clip would end at pixel x 30. The restore has to undo it before the fill, or
    // (60, 60) and (45, 25) would stay white.
    w.saveDC().clipRect(testemf::IntersectClipRect, RECT{0, 0, 150, 1000}).restoreDC(-1);
    w.rectangle(RECT{0, 0, 1000, 1000});
    const QImage image = render(w);
    EXPECT_EQ(at(image, 60, 60), kRed);      // inside the clip
    EXPECT_EQ(at(image, 30, 30), kWhite);    // in the hole
    EXPECT_EQ(at(image, 45, 25), kRed);      // beside the hole, after the restore
    EXPECT_EQ(at(image, 110, 60), kWhite);   // right of the clip
    EXPECT_EQ(at(image, 10, 10), kWhite);    // above and left of it
    saveOnFailure(image, "clip");
}

TEST(EmfPixels, PolyPolygonHoleAndATurnedRectangle)
{
    EmfWriter w;
    w.createBrush(1, BS_SOLID, RGB(0, 0, 255)).selectObject(1).selectStock(NULL_PEN);
    // Both rings run in the same direction, so the hole depends on the default alternate fill
    // mode; winding fill would paint it too. The inner ring covers pixels 30 to 70.
    w.polyPolygon16({{{0, 0}, {500, 0}, {500, 500}, {0, 500}},
                     {{150, 150}, {350, 150}, {350, 350}, {150, 350}}});
    // A 400 x 100 rectangle turned a quarter about (750, 500): it stands upright.
    w.setWorldTransform(Transform{0, 1, -1, 0, 750, 300});
    // The transform gives x' = 750 - y and y' = x + 300, so the rectangle covers 700 to 800 by 300
    // to 700 units, which is x 140 to 160 and y 60 to 140 in pixels.
    w.rectangle(RECT{0, -50, 400, 50});
    const QImage image = render(w);
    EXPECT_EQ(at(image, 10, 10), kBlue);
    EXPECT_EQ(at(image, 50, 50), kWhite);    // the hole
    EXPECT_EQ(at(image, 150, 100), kBlue);   // the turned rectangle's middle
    EXPECT_EQ(at(image, 150, 70), kBlue);
    EXPECT_EQ(at(image, 170, 100), kWhite);  // wider than 20 pixels it is not
    EXPECT_EQ(at(image, 150, 50), kWhite);   // and it starts at y 60
    saveOnFailure(image, "turned");
}

TEST(EmfPixels, APatternBrushRepeatsItsBitmap)
{
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, kRed);
    pattern.setPixel(1, 0, kWhite);
    pattern.setPixel(0, 1, kWhite);
    pattern.setPixel(1, 1, kRed);
    EmfWriter w;
    w.createDibPatternBrush(1, testemf::dib24(pattern)).selectObject(1).selectStock(NULL_PEN);
    // The fill is scaled down by 50 but the pattern is not: one bitmap pixel stays one image
    // pixel, giving a checkerboard.
    w.rectangle(RECT{0, 0, 1000, 1000});
    const QImage image = render(w, 20);
    int red = 0;
    for (int x = 4; x < 12; ++x)
        red += at(image, x, 6) == kRed ? 1 : 0;
    // Eight neighbouring pixels of a checkerboard row hold four red ones wherever the pattern
    // starts, so these checks do not depend on the brush origin.
    EXPECT_EQ(red, 4);
    EXPECT_NE(at(image, 6, 6), at(image, 7, 6));
    EXPECT_EQ(at(image, 6, 6), at(image, 7, 7));
}

TEST(EmfPixels, APictureInFormUnitsStaysUpright)
{
    // Form units: 0.1 mm, y up; 254 dpi makes one unit one pixel.
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    EmfWriter w;
    w.createBrush(1, BS_SOLID, RGB(255, 0, 0)).selectObject(1).selectStock(NULL_PEN);
    w.rectangle(RECT{0, 0, 500, 500});  // the picture's top-left quarter
    {
        PainterDC dc(&image, 254, 254);
        dc.SetMapMode(MM_LOMETRIC);
        // With y pointing up, the logical point (x, y) lands on pixel (x, 300 - y). The rectangle
        // with top 250 and bottom 50 therefore covers pixels 50 to 250 both ways, and the red
        // quarter 50 to 150.
        dc.SetViewportOrg(0, 300);
        EXPECT_TRUE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(w.bytes()), RECT{50, 250, 250, 50}));
        EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    }
    EXPECT_EQ(at(image, 60, 60), kRed);
    EXPECT_EQ(at(image, 140, 140), kRed);
    EXPECT_EQ(at(image, 160, 160), kWhite);
    EXPECT_EQ(at(image, 40, 40), kWhite);
    saveOnFailure(image, "formunits");
}
