// Pixels that the QPainter device context puts on small images: coordinate
// mapping in form units, fills, hatches, pens and raster operations.

#include "platform/dc/painterdc.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

#include <QImage>

using platform::PainterDC;

namespace {

QImage whiteImage(int w, int h, double dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

bool isColor(const QImage &image, int x, int y, QRgb rgb)
{
    return (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
}

// Counts the pixels of a colour inside a device rectangle.
int countColor(const QImage &image, const QRect &area, QRgb rgb)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isColor(image, x, y, rgb) ? 1 : 0;
    return n;
}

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
        PainterDC dc(&image, c.dpi, c.dpi);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(0, 120);
        dc.SelectStockObject(NULL_PEN);
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.Rectangle(&c.form);
        dc.SelectStockObject(WHITE_BRUSH);
    }
    EXPECT_EQ(bounds(image, qRgb(255, 0, 0)), c.expected) << c.name;
    EXPECT_EQ(countColor(image, c.expected, qRgb(255, 0, 0)),
              c.expected.width() * c.expected.height());
}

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
    [](const auto &info) { return std::to_string(info.index); });

TEST(PainterDCMapping, AnisotropicExtentsAndOrigins)
{
    QImage image = whiteImage(100, 100, 96);
    PainterDC dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, -100);
    dc.SetWindowOrg(500, 0);
    dc.SetViewportOrg(0, 100);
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
        CPen pen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &lb, 2, styles);
        dc.SelectObject(&pen);
        dc.MoveTo(0, 4);
        dc.LineTo(64, 4);
        dc.SelectStockObject(BLACK_PEN);
    }
    std::string runs;
    for (int x = 0; x < 64; ++x)
        runs += isColor(image, x, 4, qRgb(0, 0, 0)) ? '#' : '.';
    EXPECT_EQ(runs, "########........########........########........########........");
}

TEST(PainterDCRop, NotInvertsAndTwiceRestores)
{
    QImage image = whiteImage(20, 20, 96);
    PainterDC dc(&image);
    dc.FillSolidRect(0, 0, 10, 20, RGB(0, 0, 0));
    const RECT r{5, 5, 15, 15};
    dc.InvertRect(&r);
    dc.flush();
    EXPECT_TRUE(isColor(image, 6, 6, qRgb(255, 255, 255)));
    EXPECT_TRUE(isColor(image, 12, 6, qRgb(0, 0, 0)));
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(5, 5, 15, 15);
    dc.InvertRect(&r);
    dc.InvertRect(&r);
    dc.flush();
    EXPECT_TRUE(isColor(image, 6, 6, qRgb(255, 255, 255)));
    // The R2_NOT frame inverted its edge pixels only.
    EXPECT_TRUE(isColor(image, 5, 10, qRgb(0, 0, 0)));
    EXPECT_TRUE(isColor(image, 14, 10, qRgb(255, 255, 255)));
    EXPECT_TRUE(isColor(image, 10, 10, qRgb(0, 0, 0)));
    EXPECT_TRUE(isColor(image, 4, 10, qRgb(0, 0, 0)));
    EXPECT_TRUE(isColor(image, 15, 10, qRgb(255, 255, 255)));
}
