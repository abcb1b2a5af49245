#include "designer/view/paperdraw.h"

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using designer::PaperLook;

// The paper step of an A4 look drawn at one pixel a millimetre, the form
// origin 5 px in from the paper's corner; the image's background is black.
struct PaperImage {
    QImage image{230, 320, QImage::Format_RGB32};

    explicit PaperImage(const PaperLook &look, bool printing = false)
    {
        image.fill(Qt::black);
        CShowCtrl engine;
        platform::PainterDC context(&image, 25.4, 25.4);
        context.m_bPrinting = printing ? TRUE : FALSE;
        context.SetMapMode(MM_LOMETRIC);
        context.SetViewportOrg(5, 5);
        CFDC device;
        device.AttachDC(&context);
        designer::DrawPaper(device, engine, look);
        device.DetachDC();
        context.EndDoc();
    }
    // The pixel of form point (x, y), 0.1 mm, y up.
    QRgb at(int x, int y) const { return image.pixel(5 + x / 10, 5 - y / 10) & 0xFFFFFF; }
    // How many pixels of the column at form x hold `colour`.
    int columnCount(int x, QRgb colour) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += (image.pixel(5 + x / 10, y) & 0xFFFFFF) == colour;
        return n;
    }
};

TEST(PaperDrawing, PlainFormIsWhitePaperWithADottedOutline)
{
    PaperImage p{PaperLook{}};
    EXPECT_EQ(p.at(1000, -1500), 0xFFFFFFu);
    EXPECT_EQ(p.at(-45, 45), 0xFFFFFFu);          // the paper beyond the printable area
    EXPECT_GT(p.columnCount(0, 0xAAAAAA), 50);     // the outline's left edge, dotted
    EXPECT_LT(p.columnCount(0, 0xAAAAAA), 287);
    EXPECT_EQ(p.columnCount(0, 0x55AAFF), 0);      // no printer frame
}

TEST(PaperDrawing, StickerAreaWithAFrameIsGreyOnDarkerGrey)
{
    PaperLook look;
    look.areaLeft = 100;
    look.areaTop = 100;
    look.areaWidth = 500;
    look.areaHeight = 300;
    look.areaFrame = 3;
    PaperImage p(look);
    EXPECT_EQ(p.at(300, -200), 0xBBBBBBu);
    EXPECT_EQ(p.at(1500, -2000), 0x999999u);
    look.areaFrame = 0;
    EXPECT_EQ(PaperImage(look).at(300, -200), 0xFFFFFFu);
    look.areaWidth = 0;
    EXPECT_EQ(PaperImage(look).at(1500, -2000), 0xFFFFFFu);
}

TEST(PaperDrawing, FourPagesOnASheetOutlineTheFirstQuarter)
{
    PaperLook look;
    look.printable = RECT{50, 50, 1950, 2920};   // a printable width of 1900
    look.furtherPages = 3;
    PaperImage p(look);
    EXPECT_GT(p.columnCount(470, 0xAAAAAA), 50);
    EXPECT_EQ(p.columnCount(1900, 0xAAAAAA), 0);
}

TEST(PaperDrawing, PrinterAreaFrameWhenOnAndNothingButPaperWhenPrinting)
{
    PaperLook look;
    look.printerFrame = true;
    look.printerArea = RECT{120, 120, 2000, 2870};
    PaperImage p(look);
    // COLORREF 0xFFAA55 is red 0x55, green 0xAA, blue 0xFF.
    EXPECT_GT(p.columnCount(70, 0x55AAFF), 200);
    PaperImage printed(look, true);
    EXPECT_EQ(printed.columnCount(70, 0x55AAFF), 0);
    EXPECT_EQ(printed.columnCount(0, 0xAAAAAA), 0);
    EXPECT_EQ(printed.at(1000, -1500), 0xFFFFFFu);
}

struct HoleCase {
    int edge;
    bool landscape;
    POINT first;
    POINT second;
};

class BindingHoles : public ::testing::TestWithParam<HoleCase> {};

// A4 portrait: 2100 wide, 2970 high, the printable origin 50 in.
TEST_P(BindingHoles, EightyMillimetresApartTwelveInsideTheEdge)
{
    const auto places = designer::BindingHolePlaces(PaperLook{}, GetParam().edge,
                                                    GetParam().landscape);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].centre.x, GetParam().first.x);
    EXPECT_EQ(places[0].centre.y, GetParam().first.y);
    EXPECT_EQ(places[1].centre.x, GetParam().second.x);
    EXPECT_EQ(places[1].centre.y, GetParam().second.y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BindingHoles,
    ::testing::Values(HoleCase{0, false, {600, -70}, {1400, -70}},
                      HoleCase{1, false, {70, -1035}, {70, -1835}},
                      HoleCase{2, false, {1930, -1035}, {1930, -1835}},
                      HoleCase{3, false, {70, -1035}, {70, -1835}},
                      HoleCase{3, true, {600, -70}, {1400, -70}}));

TEST(PaperDrawing, BindingHolesAreGreyCirclesWithACross)
{
    QImage image(230, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::PainterDC context(&image, 25.4, 25.4);
    context.SetMapMode(MM_LOMETRIC);
    context.SetViewportOrg(5, 5);
    CFDC device;
    device.AttachDC(&context);
    designer::DrawBindingHoles(device, PaperLook{}, 1, false);
    device.DetachDC();
    context.EndDoc();
    // Left edge, upper hole at (70, -1035): 12 px right, 108 px down; grey
    // inside the circle off the cross, black on the cross, white beyond it.
    EXPECT_EQ(image.pixel(5 + 7 - 1, 5 + 103 - 1) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(image.pixel(5 + 7 + 5, 5 + 103) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(5 + 7 + 9, 5 + 103) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PaperDrawing, TemplateCornersAreRedTrianglesPointingOut)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::PainterDC context(&image, 25.4, 25.4);
    context.SetMapMode(MM_LOMETRIC);
    context.SetViewportOrg(50, 50);
    CFDC device;
    device.AttachDC(&context);
    designer::DrawTemplateCorners(device, RECT{-200, 200, 200, -200});
    device.DetachDC();
    context.EndDoc();
    // Just outside the top-left corner, up and left: red; inside the picture: white.
    EXPECT_EQ(image.pixel(50 - 20 - 2, 50 - 20 - 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
