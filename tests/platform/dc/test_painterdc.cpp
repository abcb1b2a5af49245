// Pixels that the QPainter device context puts on small images: coordinate
// mapping in form units, fills, hatches, pens and raster operations.

#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>

using platform::PainterDC;

namespace {

// Stores the resolution in the image as whole dots per metre: 254 dpi gives 10000, 96 dpi gives
// 3780 after rounding.
QImage whiteImage(int w, int h, double dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

// Compares red, green and blue only; the mask drops the alpha byte on both sides.
bool isColor(const QImage &image, int x, int y, QRgb rgb)
{
    return (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
}

// Counts the pixels of a colour inside a device rectangle.
int countColor(const QImage &image, const QRect &area, QRgb rgb)
{
    // QRect's bottom and right are the last row and column inside it, so the loops include them.
    // The area must lie within the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isColor(image, x, y, rgb) ? 1 : 0;
    return n;
}

// Grows a rectangle around each matching pixel. A colour that does not occur leaves it null, with
// width 0, and a single stray pixel widens it.
QRect bounds(const QImage &image, QRgb rgb)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isColor(image, x, y, rgb))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

} // namespace

struct MappingCase {
    const char *name;
    double dpi;
    RECT form;           // 0.1 mm, y up
    QRect expected;      // device pixels
};

class LometricMapping : public ::testing::TestWithParam<MappingCase> {};

// With the viewport origin at the bottom-left corner of the image, form units
// with y up land on the pixels their size in millimetres gives at the DPI.
TEST_P(LometricMapping, FilledRectangleLandsOnExpectedPixels)
{
    const MappingCase &c = GetParam();
    QImage image = whiteImage(120, 120, c.dpi);
    {
        // The inner block ends the context before the image is read. Tests that keep their context
        // open call flush() first.
        PainterDC dc(&image, c.dpi, c.dpi);
        dc.SetMapMode(MM_LOMETRIC);
        // Form y runs up and image y runs down, so the origin goes to row 120. At 254 dpi form y
        // 50 lands on row 70 and form y 20 on row 100.
        dc.SetViewportOrg(0, 120);
        // Without a pen the fill alone makes the shape, and it covers the full right minus left by
        // the full height.
        dc.SelectStockObject(NULL_PEN);
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.Rectangle(&c.form);
        // The brush is declared after the context and so dies before it. Selecting a stock brush
        // first means the context does not end with a destroyed brush selected.
        dc.SelectStockObject(WHITE_BRUSH);
    }
    EXPECT_EQ(bounds(image, qRgb(255, 0, 0)), c.expected) << c.name;
    // The bounds alone would also accept a shape with holes; a count equal to the area shows that
    // it is solid.
    EXPECT_EQ(countColor(image, c.expected, qRgb(255, 0, 0)),
              c.expected.width() * c.expected.height());
}

// At 127 dpi, x 20 to 120 halves to 10 to 60 and y 100 to 40 becomes rows 120 - 50 = 70 to 120 -
// 20 = 100. At 508 dpi the values double: x 30 and 5 give 60 and 10, y 10 and 40 give rows 100 and
// 40, and the swapped corners are put in order.
INSTANTIATE_TEST_SUITE_P(
    Cases, LometricMapping,
    ::testing::Values(
        // 254 dpi: one pixel per 0.1 mm.
        MappingCase{"one pixel per unit", 254.0, {10, 50, 60, 20}, QRect(10, 70, 50, 30)},
        // 127 dpi: one pixel per 0.2 mm.
        MappingCase{"half resolution", 127.0, {20, 100, 120, 40}, QRect(10, 70, 50, 30)},
        // 508 dpi: two pixels per 0.1 mm; a box given bottom-up is the same box.
        MappingCase{"double resolution, corners swapped", 508.0, {30, 10, 5, 40},
                    QRect(10, 40, 50, 60)}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(PainterDCMapping, AnisotropicExtentsAndOrigins)
{
    QImage image = whiteImage(100, 100, 96);
    PainterDC dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, -100);
    dc.SetWindowOrg(500, 0);
    dc.SetViewportOrg(0, 100);
    // Device x is (x - 500) * 100 / 1000 and device y is 100 - y * 100 / 1000, so (1500, 1000)
    // lands on (100, 0). Both conversions work in place on the same array.
    POINT p[2] = {{500, 0}, {1500, 1000}};
    ASSERT_TRUE(dc.LPtoDP(p, 2));
    EXPECT_EQ(p[0], (POINT{0, 100}));
    EXPECT_EQ(p[1], (POINT{100, 0}));
    ASSERT_TRUE(dc.DPtoLP(p, 2));
    EXPECT_EQ(p[1], (POINT{1500, 1000}));
}

TEST(PainterDCMapping, IsotropicKeepsEqualScales)
{
    QImage image = whiteImage(10, 10, 96);
    PainterDC dc(&image);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(50, -200);
    // The extents ask for scales of 0.5 across and 2 down. The smaller one wins for both axes, so
    // 200 shrinks to 50 while its minus sign, the direction of y, stays.
    EXPECT_EQ(dc.GetViewportExt(), (SIZE{50, -50}));
}

TEST(PainterDCFill, HatchCrossLeavesBackgroundWhenTransparent)
{
    QImage image = whiteImage(32, 32, 96);
    {
        PainterDC dc(&image);
        dc.SetBkMode(TRANSPARENT);
        CBrush hatch(HS_CROSS, RGB(0, 0, 255));
        dc.SelectObject(&hatch);
        dc.SelectStockObject(NULL_PEN);
        dc.Rectangle(0, 0, 32, 32);
        dc.SelectStockObject(WHITE_BRUSH);
    }
    // One row and one column in eight carry the hatch colour.
    const int blue = countColor(image, QRect(0, 0, 32, 32), qRgb(0, 0, 255));
    // Four rows and four columns of 32 pixels cross at 16 pixels that would be counted twice: 256
    // - 16 = 240.
    EXPECT_EQ(blue, 4 * 32 + 4 * 32 - 16);
    EXPECT_EQ(countColor(image, QRect(0, 0, 32, 32), qRgb(255, 255, 255)), 32 * 32 - blue);
}

TEST(PainterDCFill, HatchOpaqueFillsBackgroundColour)
{
    QImage image = whiteImage(16, 16, 96);
    {
        PainterDC dc(&image);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 255, 0));
        CBrush hatch(HS_HORIZONTAL, RGB(255, 0, 0));
        dc.SelectObject(&hatch);
        dc.SelectStockObject(NULL_PEN);
        dc.Rectangle(0, 0, 16, 16);
        dc.SelectStockObject(WHITE_BRUSH);
    }
    // Two of the sixteen rows carry the hatch. In opaque mode the other fourteen take the
    // background colour, so no white is left.
    EXPECT_EQ(countColor(image, QRect(0, 0, 16, 16), qRgb(255, 0, 0)), 2 * 16);
    EXPECT_EQ(countColor(image, QRect(0, 0, 16, 16), qRgb(0, 255, 0)), 14 * 16);
}

TEST(PainterDCPen, UserStyleDashesAlternateInLogicalUnits)
{
    // 8 units on, 8 off at one pixel per unit, like the engine's dotted lines.
    QImage image = whiteImage(64, 8, 254);
    {
        PainterDC dc(&image, 254, 254);
        LOGBRUSH lb;
        lb.lbColor = RGB(0, 0, 0);
        const DWORD styles[2] = {8, 8};
        // The two style entries are the dash and the gap. Flat caps keep a dash at its 8 units,
        // where square or round ones would reach into the gap.
        CPen pen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &lb, 2, styles);
        dc.SelectObject(&pen);
        dc.MoveTo(0, 4);
        dc.LineTo(64, 4);
        dc.SelectStockObject(BLACK_PEN);
    }
    std::string runs;
    // Turns the pixel row into text, so that a failure prints the dash pattern itself.
    for (int x = 0; x < 64; ++x)
        runs += isColor(image, x, 4, qRgb(0, 0, 0)) ? '#' : '.';
    EXPECT_EQ(runs, "########........########........########........########........");
}

TEST(PainterDCShapes, PolyPolygonLeavesAHoleOnlyInAlternateMode)
{
    // A 20 x 20 square with a 10 x 10 square inside, both running the same way.
    const POINT points[8] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                             {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const int counts[2] = {4, 4};
    // From the inner square a ray crosses two edges. Alternate mode counts an even number as
    // outside and leaves the hole; winding mode adds both in the same direction, gets 2 and fills
    // it.
    for (int mode : {ALTERNATE, WINDING}) {
        QImage image = whiteImage(24, 24, 96);
        {
            PainterDC dc(&image);
            dc.SelectStockObject(NULL_PEN);
            CBrush red(RGB(255, 0, 0));
            dc.SelectObject(&red);
            dc.SetPolyFillMode(mode);
            EXPECT_TRUE(dc.PolyPolygon(points, counts, 2));
            // A polygon of one point makes the whole call fail. It must also draw nothing: the
            // outer square filled on its own would cover the hole that alternate mode has to show
            // below.
            const int tooShort[2] = {4, 1};
            EXPECT_FALSE(dc.PolyPolygon(points, tooShort, 2));
            dc.SelectStockObject(WHITE_BRUSH);
        }
        EXPECT_TRUE(isColor(image, 2, 2, qRgb(255, 0, 0))) << mode;
        EXPECT_EQ(isColor(image, 10, 10, qRgb(255, 0, 0)), mode == WINDING) << mode;
        EXPECT_TRUE(isColor(image, 22, 22, qRgb(255, 255, 255))) << mode;
    }
}

TEST(PainterDCRop, NotInvertsAndTwiceRestores)
{
    QImage image = whiteImage(20, 20, 96);
    PainterDC dc(&image);
    // Black on the left half and white on the right, so the square from 5 to 15 straddles both and
    // each inversion is seen on either colour.
    dc.FillSolidRect(0, 0, 10, 20, RGB(0, 0, 0));
    const RECT r{5, 5, 15, 15};
    dc.InvertRect(&r);
    dc.flush();
    EXPECT_TRUE(isColor(image, 6, 6, qRgb(255, 255, 255)));
    EXPECT_TRUE(isColor(image, 12, 6, qRgb(0, 0, 0)));
    // R2_NOT inverts what is already there whatever the pen's colour, and the null brush keeps the
    // inside of the rectangle out of it.
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(5, 5, 15, 15);
    // Two inversions cancel out, so what remains is the first InvertRect plus the frame.
    dc.InvertRect(&r);
    dc.InvertRect(&r);
    dc.flush();
    EXPECT_TRUE(isColor(image, 6, 6, qRgb(255, 255, 255)));
    // The R2_NOT frame inverted its edge pixels only.
    EXPECT_TRUE(isColor(image, 5, 10, qRgb(0, 0, 0)));
    // This edge pixel began white, turned black with the first inversion and white again with the
    // frame. The pixel at (10, 10) is inside the frame and stays black.
    EXPECT_TRUE(isColor(image, 14, 10, qRgb(255, 255, 255)));
    EXPECT_TRUE(isColor(image, 10, 10, qRgb(0, 0, 0)));
    EXPECT_TRUE(isColor(image, 4, 10, qRgb(0, 0, 0)));
    EXPECT_TRUE(isColor(image, 15, 10, qRgb(255, 255, 255)));
}

namespace {

// A packed 2 x 2 bottom-up 24-bit DIB: top row red, green; bottom row blue, white.
QByteArray twoByTwoDib()
{
    BITMAPINFOHEADER h;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biBitCount = 24;
    QByteArray dib(reinterpret_cast<const char *>(&h), sizeof h);
    // Each pixel is stored as blue, green, red. Two pixels take 6 bytes, and every row is padded
    // to a multiple of 4, here 8, which makes 16 bytes in all.
    const char rows[16] = {'\xff', 0, 0, '\xff', '\xff', '\xff', 0, 0,   // bottom: blue, white
                           0, 0, '\xff', 0, '\xff', 0, 0, 0};          // top: red, green
    dib.append(rows, 16);
    return dib;
}

} // namespace

TEST(PainterDCDib, BottomUpDibLandsUprightAndShortBitsAreRefused)
{
    const QByteArray dib = twoByTwoDib();
    const auto *info = reinterpret_cast<const BITMAPINFO *>(dib.constData());
    // A 24-bit bitmap here has no colour table, so the pixels start right after the 40-byte
    // header.
    const char *bits = dib.constData() + 40;
    QImage image = whiteImage(4, 4, 96);
    {
        PainterDC dc(&image);
        // The last argument is the number of bytes available at bits, and the result is the number
        // of rows taken: 2, not the 4 rows drawn.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY,
                                   16),
                  2);
    }
    EXPECT_TRUE(isColor(image, 0, 0, qRgb(255, 0, 0)));
    EXPECT_TRUE(isColor(image, 3, 0, qRgb(0, 255, 0)));
    EXPECT_TRUE(isColor(image, 0, 3, qRgb(0, 0, 255)));
    EXPECT_TRUE(isColor(image, 3, 3, qRgb(255, 255, 255)));

    QImage untouched = whiteImage(4, 4, 96);
    {
        PainterDC dc(&untouched);
        // One byte less than the two 8-byte rows need: the call returns 0 and paints nothing.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY,
                                   15),
                  0);
        BITMAPINFOHEADER huge = info->bmiHeader;
        // A row of 1 << 30 pixels at 3 bytes each is 3221225472 bytes, more than a 32-bit int
        // holds. This call passes no byte count, so the size has to be refused from the header
        // alone.
        huge.biWidth = 1 << 30;
        EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits,
                                   reinterpret_cast<const BITMAPINFO *>(&huge), DIB_RGB_COLORS,
                                   SRCCOPY),
                  0);
    }
    EXPECT_EQ(countColor(untouched, QRect(0, 0, 4, 4), qRgb(255, 255, 255)), 16);
}

TEST(PainterDCDib, SourceRectanglesFarOutsideTheBitmapDrawNothing)
{
    // Metafiles hand these values over unchecked; the sums must not overflow.
    const QByteArray dib = twoByTwoDib();
    const auto *info = reinterpret_cast<const BITMAPINFO *>(dib.constData());
    const char *bits = dib.constData() + 40;
    QImage image = whiteImage(4, 4, 96);
    {
        PainterDC dc(&image);
        // The results are not checked here; what counts is that the extreme values leave all 16
        // pixels white.
        dc.StretchDIBits(0, 0, 4, 4, 0, INT_MIN, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY, 16);
        dc.StretchDIBits(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                         bits, info, DIB_RGB_COLORS, SRCCOPY, 16);
    }
    EXPECT_EQ(countColor(image, QRect(0, 0, 4, 4), qRgb(255, 255, 255)), 16);
    platform::RecordingDC recording;
    // The magnitude of INT_MIN is 2147483648, one more than an int can hold, so the expected row
    // count is INT_MAX.
    EXPECT_EQ(recording.StretchDIBits(0, 0, 4, 4, 0, 0, 2, INT_MIN, bits, info, DIB_RGB_COLORS,
                                      SRCCOPY, 16),
              INT_MAX);
}

TEST(PainterDCDib, UprightInFormUnitsWhenTheHeightRunsDown)
{
    // In y-up units a picture is drawn from its top edge down: a negative height.
    const QByteArray dib = twoByTwoDib();
    QImage image = whiteImage(20, 20, 254);
    {
        PainterDC dc(&image, 254, 254);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(0, 20);
        // Form y 20 is image row 0, and the height of -20 runs down to form y 0, which is row 20.
        // Red, from the picture's top row, must therefore come out at the top of the image.
        dc.StretchDIBits(0, 20, 20, -20, 0, 0, 2, 2, dib.constData() + 40,
                         reinterpret_cast<const BITMAPINFO *>(dib.constData()), DIB_RGB_COLORS,
                         SRCCOPY);
    }
    EXPECT_TRUE(isColor(image, 2, 2, qRgb(255, 0, 0)));
    EXPECT_TRUE(isColor(image, 2, 17, qRgb(0, 0, 255)));
}

TEST(PainterDCFill, HorizontalGradientRunsBetweenTheVertexColours)
{
    QImage image = whiteImage(101, 4, 96);
    {
        PainterDC dc(&image);
        TRIVERTEX v[2];
        v[0].x = 0;
        v[0].y = 0;
        // The vertex channels have 16 bits, with the 8-bit colour in the upper byte: 0xFF00 is a
        // full 255.
        v[0].Red = 0xFF00;
        v[1].x = 101;
        v[1].y = 4;
        v[1].Blue = 0xFF00;
        GRADIENT_RECT g{0, 1};
        EXPECT_TRUE(dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
        // Index 5 points past the two vertices, and the call must fail instead of reading there.
        GRADIENT_RECT bad{0, 5};
        EXPECT_FALSE(dc.GradientFill(v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
        GRADIENT_TRIANGLE t{0, 1, 0};
        EXPECT_FALSE(dc.GradientFill(v, 2, &t, 1, GRADIENT_FILL_TRIANGLE));
    }
    EXPECT_GT(qRed(image.pixel(0, 1)), 245);
    EXPECT_GT(qBlue(image.pixel(100, 1)), 245);
    // Pixel 50 is the middle of the 101 columns, where red has fallen to about half of 255.
    EXPECT_NEAR(qRed(image.pixel(50, 1)), 128, 6);
}

TEST(PainterDCClip, ClipLimitsFillsAndSavedStatesComeBack)
{
    QImage image = whiteImage(20, 20, 96);
    PainterDC dc(&image);
    // The level returned here covers the clip, brush and pen changed below; restoring it undoes
    // all of them at once.
    const int level = dc.SaveDC();
    CRgn region;
    region.CreateRectRgn(5, 5, 10, 10);
    dc.SelectClipRgn(&region);
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(&blue);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 0, 20, 20);
    dc.flush();
    // A region's right and bottom edges lie outside it, so 5 to 10 is five pixels each way.
    EXPECT_EQ(bounds(image, qRgb(0, 0, 255)), QRect(5, 5, 5, 5));
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{5, 5, 10, 10}));

    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_FALSE(dc.hasClip());
    EXPECT_EQ(dc.GetCurrentBrush(), stockObjectFor(WHITE_BRUSH));
    // Restoring used the level up, so asking for it a second time fails.
    EXPECT_FALSE(dc.RestoreDC(level));
    // With no clip set, the box is the whole image.
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
}

// A polygon clip stays the polygon's outline (painters clip with it as a
// path, at any resolution and size) and paints exactly its inside: here a
// triangle over the upper-left half of the image, the rest left white.
TEST(PainterDCClip, APolygonClipsAsItsOutline)
{
    QImage image = whiteImage(40, 40, 96);
    PainterDC dc(&image);
    const POINT triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    CRgn region;
    region.CreatePolygonRgn(triangle, 3, WINDING);
    EXPECT_EQ(dc.SelectClipRgn(&region), COMPLEXREGION);
    CRgn kept;
    // A result of 1 means that a clip is set and has been handed over in the region passed in.
    ASSERT_EQ(dc.GetClipRgn(&kept), 1);
    EXPECT_TRUE(kept.area().isOutline());
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(&blue);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 0, 40, 40);
    dc.flush();
    EXPECT_TRUE(isColor(image, 2, 2, qRgb(0, 0, 255)));
    // The slanted edge is x + y = 40. This pixel has a sum of 35 and is inside, while (25, 25)
    // with 50 is outside. A clip reduced to the bounding box would paint both.
    EXPECT_TRUE(isColor(image, 30, 5, qRgb(0, 0, 255)));
    EXPECT_TRUE(isColor(image, 37, 37, qRgb(255, 255, 255)));
    EXPECT_TRUE(isColor(image, 25, 25, qRgb(255, 255, 255)));
    // The blue half, give or take the diagonal's pixels.
    const int painted = countColor(image, image.rect(), qRgb(0, 0, 255));
    // Half of 1600 pixels is 800. The diagonal passes through 40 pixels that may fall on either
    // side, which the tolerance of 60 covers.
    EXPECT_NEAR(painted, 40 * 40 / 2, 60);
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
}

TEST(PainterDCShapes, ArcRunsCounterClockwiseThroughItsCorner)
{
    // In form units: from the top of the circle to its left end is the
    // top-left quarter.
    QImage image = whiteImage(40, 40, 254);
    {
        PainterDC dc(&image, 254, 254);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(0, 40);
        // The first four values are the circle's box, then come the start point at the top and the
        // end point at the left. Run the other way round, the arc would cover the other three
        // quarters and reach the right and bottom edges.
        dc.Arc(0, 40, 40, 0, 20, 40, 0, 20);
    }
    const QRect ink = bounds(image, qRgb(0, 0, 0));
    EXPECT_LE(ink.right(), 21);
    EXPECT_LE(ink.bottom(), 21);
    // Needed because an empty image would pass the two checks above: its null rectangle ends at
    // -1.
    EXPECT_GE(ink.width(), 18);
}

TEST(PainterDCText, TextIsDrawnInItsColourAndTurnedByItsEscapement)
{
    QImage image = whiteImage(200, 200, 96);
    PainterDC dc(&image);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    CFont font;
    font.CreateFont(-30, 0, 0, 0, 700, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Gothic");
    dc.SelectObject(&font);
    dc.TextOut(10, 10, "HHHH");
    dc.flush();
    const QRect flat = bounds(image, qRgb(255, 0, 0));
    EXPECT_FALSE(flat.isEmpty());
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GE(flat.left(), 10);
    EXPECT_GE(flat.top(), 10);
    const SIZE two = dc.GetTextExtent("HH");
    const SIZE four = dc.GetTextExtent("HHHH");
    EXPECT_GT(four.cx, two.cx);
    // The extent includes the space on both sides of the letters, which the ink does not fill,
    // hence the wide tolerance.
    EXPECT_NEAR(flat.width(), four.cx, four.cx / 4 + 2);

    QImage turned = whiteImage(200, 200, 96);
    PainterDC dc2(&turned);
    dc2.SetBkMode(TRANSPARENT);
    dc2.SetTextColor(RGB(255, 0, 0));
    CFont rotated;
    // Escapement and orientation count in tenths of a degree, counterclockwise: 900 is a quarter
    // turn to the left.
    rotated.CreateFont(-30, 0, 900, 900, 700, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                       "MS Gothic");
    dc2.SelectObject(&rotated);
    dc2.TextOut(100, 150, "HHHH");
    dc2.flush();
    const QRect up = bounds(turned, qRgb(255, 0, 0));
    EXPECT_GT(up.height(), up.width());
    EXPECT_LE(up.bottom(), 150);  // turned left: the text runs upwards from its point
}

TEST(PainterDCText, MetricsFollowTheMapping)
{
    QImage image = whiteImage(10, 10, 254);
    PainterDC dc(&image, 254, 254);
    CFont font;
    font.CreateFont(50, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Mincho");
    dc.SelectObject(&font);
    TEXTMETRICW text;
    ASSERT_TRUE(dc.GetTextMetrics(&text));
    // A positive height is the cell height: ascent plus descent.
    EXPECT_NEAR(text.tmHeight, 50, 2);
    dc.SetMapMode(MM_LOMETRIC);  // 1 unit = 1 pixel at 254 dpi: the same numbers
    TEXTMETRICW metric;
    ASSERT_TRUE(dc.GetTextMetrics(&metric));
    EXPECT_EQ(metric.tmHeight, text.tmHeight);
    RECT r{0, 200, 1000, 0};
    // DT_CALCRECT only measures: it returns the height of the two lines and moves the rectangle's
    // bottom edge to fit.
    const int height = dc.DrawText("A\nB", &r, DT_CALCRECT);
    EXPECT_NEAR(height, 2 * text.tmHeight, 2);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.bottom, 200 - height);  // y up: the box grows downwards
}

TEST(PainterDCBitmap, MemoryContextPaintsOnTheSelectedBitmapAndOutlivesIt)
{
    QImage screen = whiteImage(4, 4, 96);
    PainterDC reference(&screen);
    // Declared outside the inner block so that it outlives the bitmap selected into it.
    PainterDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&reference));
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&reference, 8, 8));
        CBitmap *previous = memory.SelectObject(&bitmap);
        ASSERT_NE(previous, nullptr);
        memory.FillSolidRect(0, 0, 8, 8, RGB(0, 255, 0));
        // Reads the bitmap while it is still selected and with no flush() before, so image() has
        // to show finished drawing.
        EXPECT_EQ(bitmap.image().pixel(7, 7) & 0xFFFFFF, 0x00FF00u);
        BYTE px[4];
        // Four bytes are one 32-bit pixel in the order blue, green, red, unused, so green is at
        // index 1.
        EXPECT_EQ(bitmap.GetBitmapBits(4, px), 4u);
        EXPECT_EQ(px[1], 0xFF);
        // Copy onto the screen image.
        reference.BitBlt(0, 0, 4, 4, &memory, 0, 0, SRCCOPY);
        reference.flush();
        EXPECT_TRUE(isColor(screen, 3, 3, qRgb(0, 255, 0)));
    }  // the bitmap dies while selected: the context lets go of it
    EXPECT_EQ(memory.GetCurrentBitmap(), nullptr);
    // Drawing with no bitmap selected must simply return; there is no surface left to check.
    memory.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));

    CBitmap huge;
    // These sizes would need 10000000000 pixels. Creation fails, as it does for a negative width,
    // and a bitmap that was never created cannot be selected either.
    EXPECT_FALSE(huge.CreateCompatibleBitmap(&reference, 100000, 100000));
    EXPECT_FALSE(huge.CreateCompatibleBitmap(&reference, -5, 10));
    EXPECT_EQ(memory.SelectObject(&huge), nullptr);
}

TEST(PainterDCBlend, AlphaAndTransparentBlits)
{
    QImage screen = whiteImage(4, 1, 96);
    PainterDC dc(&screen);
    PainterDC memory;
    memory.CreateCompatibleDC(&dc);
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // The colour is red although the alpha is 0, so a blend that ignored alpha would show up as a
    // red pixel.
    picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(0, 0, 255, 255));
    picture.setPixel(3, 0, qRgba(0, 255, 0, 255));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(picture));
    CBitmap *previous = memory.SelectObject(&bitmap);
    BLENDFUNCTION blend;
    // Makes the blend use each pixel's own alpha. The left two pixels test that, the right two the
    // key colour.
    blend.AlphaFormat = AC_SRC_ALPHA;
    EXPECT_TRUE(dc.AlphaBlend(0, 0, 2, 1, &memory, 0, 0, 2, 1, blend));
    EXPECT_TRUE(dc.TransparentBlt(2, 0, 2, 1, &memory, 2, 0, 2, 1, RGB(0, 0, 255)));
    dc.flush();
    EXPECT_TRUE(isColor(screen, 0, 0, qRgb(255, 0, 0)));
    EXPECT_TRUE(isColor(screen, 1, 0, qRgb(255, 255, 255)));  // fully transparent
    EXPECT_TRUE(isColor(screen, 2, 0, qRgb(255, 255, 255)));  // the key colour left out
    EXPECT_TRUE(isColor(screen, 3, 0, qRgb(0, 255, 0)));
    // The bitmap is destroyed before the memory context, so the earlier one is put back first.
    memory.SelectObject(previous);
}
