/*
 * Checks the arithmetic that places a page on a desk, and the scrolling widget built on it. The
 * geometry tests set a paper size, call apply() with a zoom and a client size, and read the
 * derived fields without a widget. The widget tests give the desk its size and paper before they
 * zoom, since a fitted zoom depends on both, and they render it without showing it. In both, a
 * negative step zooms in and a positive one zooms out, between 25 and 500 percent.
 */
#include "ui/common/pagedesk.h"

#include "tests/support/guiapp.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Sizes are in tenths of a millimetre (210 x 297 mm), which is why 254 units make an inch below.
// Only the paper is set; the other fields need apply().
ui::DeskGeometry a4Portrait()
{
    ui::DeskGeometry g;
    g.paperWidth = 2100;
    g.paperHeight = 2970;
    return g;
}

TEST(DeskGeometry, FitHeightOfA4IntoThousandPixelsGives84PerInchAndAPercentage)
{
    ui::DeskGeometry g = a4Portrait();
    // Zoom 0 asks for a fit to the client height instead of a percentage.
    g.apply(0, QSize(800, 1000));
    // 1000 x 254 / 2998: the page height with its 0.5 % margins.
    EXPECT_EQ(g.extentX, 84);
    EXPECT_EQ(g.extentY, 84);
    // 84 x 100 / 96 = 87.5, cut to 87.
    EXPECT_EQ(g.zoom, 87);
    // Heights fall going down the page: 64 - 2998 = -2934.
    EXPECT_EQ(g.page.top(), 64);
    EXPECT_EQ(g.page.bottom(), -2934);
}

TEST(DeskGeometry, PageHasHalfPercentMarginsAndScrollSizeDividesBy243)
{
    ui::DeskGeometry g = a4Portrait();
    g.apply(100, QSize(200, 200));
    EXPECT_EQ(g.page.left(), -60);
    EXPECT_EQ(g.page.right(), 2060);
    EXPECT_EQ(g.extentX, 96);
    // (2120 x 96 / 243) = 837, MulDiv(837, 96, 100) = 804.
    EXPECT_EQ(g.scrollSize.width(), 804);
    // The window origin is the page's top left corner, margins included.
    EXPECT_EQ(g.windowOrigin, QPoint(-60, 64));
}

TEST(DeskGeometry, SmallPageIsCentredInAWideClient)
{
    ui::DeskGeometry g = a4Portrait();
    g.apply(25, QSize(2000, 2000));
    // A centred page: equal desk on both sides.
    const QPoint topLeft = g.formToClient(QPoint(g.page.left(), g.page.top()), QPoint());
    const QPoint bottomRight = g.formToClient(QPoint(g.page.right(), g.page.bottom()), QPoint());
    EXPECT_NEAR(topLeft.x(), 2000 - bottomRight.x(), 2);
    EXPECT_NEAR(topLeft.y(), 2000 - bottomRight.y(), 2);
    // Back to the form within one pixel (254 / 24 units at 25 %).
    const QPoint back = g.clientToForm(g.formToClient(QPoint(500, -700), QPoint()), QPoint());
    // One pixel is 254 / 24 = 10.6 units here, hence the tolerance of 11.
    EXPECT_NEAR(back.x(), 500, 11);
    EXPECT_NEAR(back.y(), -700, 11);
}

struct StepCase {
    int zoom;
    int delta;
    int expected;
};

class ZoomStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomStep, StepsAtLeastOneAndStaysWithinBounds)
{
    EXPECT_EQ(ui::ZoomAfterStep(GetParam().zoom, GetParam().delta), GetParam().expected);
}

// In turn: a small step still moves by one, in and out; -40 takes 100 to 108; and the last two
// stay at the limits 25 and 500.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomStep,
                         ::testing::Values(StepCase{30, -1, 31}, StepCase{30, 1, 29},
                                           StepCase{100, -40, 108}, StepCase{25, 40, 25},
                                           StepCase{500, -40, 500}));

class TestDesk : public ui::PageDesk
{
public:
    int sheets = 0;

protected:
    // Counts paints in place of drawing a sheet, so a test can tell how often the desk asked for
    // one.
    void paintSheet(CFDC &) override { ++sheets; }
};

TEST(PageDesk, FitChoiceReportsTheZoomAndPaintsTheDesk)
{
    TestDesk desk;
    desk.resize(400, 300);
    desk.setPaper(2100, 2970);
    QSignalSpy spy(&desk, &ui::PageDesk::zoomChanged);
    desk.selectZoomChoice(0);
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_EQ(spy.last().at(0).toInt(), desk.zoom());
    // The fit is stored as a percentage, not as the choice number 0: a client 300 high would give
    // 25 per inch, or 26 %.
    EXPECT_GT(desk.zoom(), 2);
    const QImage image = desk.renderViewport();
    EXPECT_EQ(desk.sheets, 1);
    // pixel() returns the alpha byte too, so it is masked off before the colours are compared.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, ui::kDeskColour);
}

// The viewport's image is painted again in place from paint to paint; an
// image handed out before keeps what it showed, and a new size gets an
// image of its own size.
TEST(PageDesk, APaintedImageHandedOutKeepsItsPixels)
{
    class MarkDesk : public ui::PageDesk
    {
    public:
        QRgb mark = qRgb(255, 0, 0);

    protected:
        // The square covers the viewport's corner, so pixel (1, 1) shows which mark was current at
        // the paint.
        void paintOverlay(QPainter &painter) override { painter.fillRect(0, 0, 4, 4, mark); }
    };
    MarkDesk desk;
    desk.resize(400, 300);
    desk.setPaper(2100, 2970);
    const QImage first = desk.renderViewport();
    desk.mark = qRgb(0, 0, 255);
    // The first image is still held during this paint; drawing into shared pixels would turn it
    // blue as well.
    const QImage second = desk.renderViewport();
    EXPECT_EQ(first.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(1, 1), qRgb(0, 0, 255));
    desk.resize(200, 150);
    EXPECT_EQ(desk.renderViewport().size(), desk.viewport()->size());
}

TEST(PageDesk, ZoomAtPointIsBoundedAt25And500)
{
    TestDesk desk;
    desk.resize(400, 300);
    desk.setPaper(2100, 2970);
    desk.setZoom(25);
    desk.zoomAtPoint(40, 10, 10);
    EXPECT_EQ(desk.zoom(), 25);
    desk.setZoom(500);
    desk.zoomAtPoint(-40, 10, 10);
    EXPECT_EQ(desk.zoom(), 500);
}

TEST(PageDesk, ZoomChoiceKeepsTheScrollCentre)
{
    TestDesk desk;
    desk.resize(300, 300);
    desk.setPaper(2100, 2970);
    desk.setZoom(100);
    QScrollBar *v = desk.verticalScrollBar();
    v->setValue(v->maximum() / 2);
    // The centre of the view as a share of the whole length, which is maximum plus page step. With
    // maximum 800, page step 300 and value 400 it is 550 / 1100 = 0.5. A share can be compared
    // across zooms, while the raw value cannot.
    const double before = (v->value() + v->pageStep() / 2.0) / (v->maximum() + v->pageStep());
    desk.selectZoomChoice(2);  // 200 %
    EXPECT_EQ(desk.zoom(), 200);
    const double after = (v->value() + v->pageStep() / 2.0) / (v->maximum() + v->pageStep());
    EXPECT_NEAR(after, before, 0.01);
}

TEST(PageDesk, WheelAwayFromTheUserScrollsUpAndCtrlWheelZooms)
{
    TestDesk desk;
    desk.resize(300, 300);
    desk.setPaper(2100, 2970);
    desk.setZoom(100);
    QScrollBar *v = desk.verticalScrollBar();
    // Starting at the bottom leaves room to scroll up, so a positive step must lower the value.
    v->setValue(v->maximum());
    desk.scrollBy(0, 20);
    EXPECT_LT(v->value(), v->maximum());
    desk.zoomAtPoint(-40, 150, 150);  // one notch away from the user with Ctrl
    EXPECT_EQ(desk.zoom(), 108);
}

} // namespace
