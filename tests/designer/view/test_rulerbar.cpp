// The ruler widgets on the offscreen platform: a marker dragged with the
// mouse, what is painted at two scales, and the corner's button.

#include "designer/view/rulerbar.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using designer::CRulerBar;
using designer::CRulerBarM;
using designer::RulerGeometry;
using designer::RulerModel;

namespace {

// Lengths are centimetres times `ppc`, cut to whole pixels: at 15 the height is 445 (from 445.5)
// and each margin 7 (from 7.5). At 40 the margin is 20, which puts the zero point at pixel 10 + 20
// = 30.
RulerGeometry a4(double ppc)
{
    RulerGeometry g;
    g.paperWidth = int(21.0 * ppc);
    g.paperHeight = int(29.7 * ppc);
    g.leftMargin = g.topMargin = g.rightMargin = g.bottomMargin = int(0.5 * ppc);
    g.pixelsPerCm = ppc;
    g.paperX = 10;
    g.paperY = 10;
    g.valid = 1;
    return g;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// QRect's right() and bottom() are the last column and row inside the area, so both loops include
// them.
bool anyDark(const QImage &image, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (dark(image, x, y))
                return true;
        }
    }
    return false;
}

TEST(RulerBar, DraggingTheStartReportsStartThenEnd)
{
    CRulerBar ruler(RulerModel::kHorizontal, nullptr);
    // Wide enough for the whole drag: value 1000 lies at pixel 70, the press at 82 and the release
    // at 1182.
    ruler.resize(1200, 20);
    ruler.SetStartValues(1000, 0);
    ruler.SetEndValues(8000, 0);
    ruler.SetMode(1, 1);
    // The geometry comes after the values because the model's value setters clear it, and without
    // it there is no marker to press.
    ruler.SetGeometry(a4(40));
    QSignalSpy moved(&ruler, &CRulerBar::markerMoved);
    QSignalSpy guide(&ruler, &CRulerBar::guideLine);
    const int grab = int(ruler.model().ValueToPixel(1000)) + 12;
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(grab, 8));
    QTest::mouseMove(&ruler, QPoint(grab + 600, 8));
    QTest::mouseMove(&ruler, QPoint(grab + 1100, 8));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(grab + 1100, 8));
    // Two moves, yet one signal for each marker: 101 is the start, 102 the end it pushed. The
    // pointer travels 27.5 cm, so the end stops at the printable 20 cm (20000) and the start 250
    // before it, at 19750.
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 101);
    EXPECT_EQ(moved.at(1).at(0).toInt(), 102);
    EXPECT_EQ(moved.at(1).at(1).toInt(), 20000);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 19750);
    ASSERT_FALSE(guide.isEmpty());
    EXPECT_EQ(guide.last().at(1).toInt(), -1);
    // Pressed and released in place: nothing.
    moved.clear();
    // The marker now lies at its new value, so the press has to be worked out from 19750, not from
    // the old `grab`.
    const int at = int(ruler.model().ValueToPixel(19750)) + 12;
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(at, 8));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(at, 8));
    EXPECT_EQ(moved.count(), 0);
}

TEST(RulerBar, StatusTextFollowsThePointer)
{
    CRulerBar ruler(RulerModel::kVertical, nullptr);
    ruler.resize(32, 800);
    ruler.SetGeometry(a4(40));
    QSignalSpy text(&ruler, &CRulerBar::statusText);
    // A move with no button held, as the window system sends it.
    const QPointF at(10, int(ruler.model().Zero()) + 40);
    QMouseEvent move(QEvent::MouseMove, at, ruler.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns and leaves the event with the caller, so it may live on
    // the stack and the signal can be checked at once. 40 pixels at 40 a centimetre give the 10.0
    // mm.
    QCoreApplication::sendEvent(&ruler, &move);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.last().at(0).toString(), QStringLiteral("Y=10.0 [mm]"));
}

TEST(RulerBar, NumbersAtEvenCentimetresAt15PixelsPerCm)
{
    CRulerBar ruler(RulerModel::kHorizontal, nullptr);
    ruler.resize(400, 20);
    ruler.SetGeometry(a4(15));
    // grab() paints the widget without its being shown.
    const QImage image = ruler.grab().toImage();
    const double zero = ruler.model().Zero();
    for (int cm = 1; cm <= 10; ++cm) {
        // Truncated as a whole, since the zero point need not be an integer. The two strips tested
        // leave out column x itself, so a tick there does not pass for a digit.
        const int x = int(zero + cm * 15);
        // Beside the centimetre's own column, above the small ticks.
        const bool numbered = anyDark(image, QRect(x - 3, 10, 3, 6))
            || anyDark(image, QRect(x + 1, 10, 3, 6));
        EXPECT_EQ(numbered, cm % 2 == 0) << cm;
        // Odd centimetres get their tick instead.
        if (cm % 2 != 0) {
            // Row 13 tells the tick lengths apart: those of odd centimetres start at row 12, the
            // small ones at 16.
            EXPECT_TRUE(dark(image, x, 13)) << cm;
        }
    }
}

TEST(RulerBar, MillimetreTicksAt60PixelsPerCm)
{
    CRulerBar ruler(RulerModel::kHorizontal, nullptr);
    ruler.resize(800, 20);
    ruler.SetGeometry(a4(60));
    const QImage image = ruler.grab().toImage();
    const int zero = int(ruler.model().Zero());
    // 5 is left out because the half centimetre has a long tick, checked below. A millimetre is 6
    // pixels here.
    for (int mm : {1, 2, 3, 4, 6, 7, 8, 9}) {
        EXPECT_TRUE(dark(image, zero + 6 * mm, 18)) << mm;
        EXPECT_FALSE(dark(image, zero + 6 * mm, 13)) << mm;
    }
    EXPECT_TRUE(dark(image, zero + 30, 13));  // the half centimetre
}

TEST(RulerBar, EmptyRulerShowsItsBackgroundOnly)
{
    CRulerBar ruler(RulerModel::kHorizontal, nullptr);
    ruler.resize(300, 20);
    // No geometry has been set, so there are neither ticks nor markers, and the click below finds
    // nothing to drag.
    const QImage image = ruler.grab().toImage();
    EXPECT_FALSE(anyDark(image, QRect(0, 0, 300, 20)));
    QSignalSpy moved(&ruler, &CRulerBar::markerMoved);
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_EQ(moved.count(), 0);
}

TEST(RulerBar, CornerButtonFollowsTheFormEvents)
{
    CRulerBarM corner;
    EXPECT_FALSE(corner.button()->isEnabled());
    // The text ends in a full-width space, which the comparison includes.
    EXPECT_EQ(corner.button()->toolTip(), QStringLiteral("データ更新での再表示　"));
    corner.OnViewEvent(15);
    EXPECT_TRUE(corner.button()->isEnabled());
    QSignalSpy refresh(&corner, &CRulerBarM::refreshRequested);
    // click() does nothing on a disabled button, so event 15 has to come first.
    corner.button()->click();
    EXPECT_EQ(refresh.count(), 1);
    corner.OnViewEvent(16);
    EXPECT_FALSE(corner.button()->isEnabled());
    // A code other than 15 and 16 does not enable the button again.
    corner.OnViewEvent(99);
    EXPECT_FALSE(corner.button()->isEnabled());
}

} // namespace
