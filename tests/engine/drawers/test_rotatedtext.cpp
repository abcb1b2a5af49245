// Turned static texts, drawn by formtool into a PNG and a PDF and read back at
// 254 dpi (one pixel a form unit). A turned text starts at the point its box
// gives for its angle and turns clockwise on the page for a positive angle:
// with the font's cell height h (a 50-point font: 176 units) and m = 3 (0 and
// 9h/8 for a static text without a box), 0 to 90 degrees start at
// (left + h sin a + 1.99 + m, top - m), -90 degrees at
// (right + h sin a - 1.99 - m, bottom + m). Every pixel of ink then lies in
// the text's cell band, from that point along the line, inside the box.

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kDpi = 254;
constexpr int kInset = 50;  // the form origin, 5 mm inside the paper
constexpr double kCell = 176;  // 50 points in 0.1 mm

// A form rectangle (y up) as the page's pixel rectangle.
QRect pagePixels(int left, int top, int right, int bottom)
{
    return QRect(QPoint(kInset + left, kInset - top), QPoint(kInset + right, kInset - bottom));
}

struct Turned {
    const char *name;
    int left, top, right, bottom;  // the box, form units
    int angle;                     // tenths of a degree
    int originX, originY;          // the start point, form units
};

// The start points worked out by hand from the rule above.
const Turned kTurned[] = {
    {"boxed 90", 100, -100, 400, -600, 900, 280, -103},
    {"boxed -90", 500, -100, 800, -600, -900, 620, -597},
    {"boxed 45", 900, -100, 1400, -600, 450, 1029, -103},
    {"bare 90", 100, -700, 400, -1200, 900, 299, -700},
    {"bare -90", 500, -700, 800, -1200, -900, 601, -1200},
    {"bare 45", 900, -700, 1400, -1200, 450, 1041, -700},
};

void expectTurnedTexts(const QImage &page, const char *output)
{
    for (const Turned &t : kTurned) {
        SCOPED_TRACE(std::string(output) + " " + t.name);
        const QRect box = pagePixels(t.left, t.top, t.right, t.bottom);
        // The ink inside the frame, and all ink around the box (4 mm more).
        const std::vector<QPoint> ink =
            testsupport::darkPixels(page, box.adjusted(3, 3, -3, -3));
        const QRect all = testsupport::darkBounds(page, box.adjusted(-40, -40, 40, 40));
        ASSERT_GT(ink.size(), 200u) << "no text inside the box";
        // Clockwise on the page: along the line (cos a, -sin a), down the
        // cell (-sin a, -cos a), in form units (y up).
        const double a = t.angle / 10.0 * M_PI / 180.0;
        double firstAlong = 1e9, topOfInk = 1e9, lowest = -1e9;
        for (const QPoint &p : ink) {
            const double x = p.x() - kInset - t.originX;
            const double y = (kInset - p.y()) - t.originY;
            const double along = x * std::cos(a) - y * std::sin(a);
            const double down = -x * std::sin(a) - y * std::cos(a);
            firstAlong = std::min(firstAlong, along);
            topOfInk = std::min(topOfInk, down);
            lowest = std::max(lowest, down);
        }
        EXPECT_GE(firstAlong, -3) << "ink before the start point";
        EXPECT_LE(firstAlong, 0.25 * kCell) << "the text does not start at its point";
        EXPECT_GE(topOfInk, -3) << "ink above the cell's top line";
        EXPECT_LE(topOfInk, 0.35 * kCell) << "the letters do not reach up to the top line";
        EXPECT_LE(lowest, kCell + 3) << "ink below the cell";
        // Nothing is drawn outside the box (a boxed text's frame is its edge).
        EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(all));
    }
}

} // namespace

TEST(TurnedText, StartsAtItsPointAndTurnsIntoItsBox)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(testsupport::DataPath("/drawers/rotated.qvf"), kDpi,
                                             {}, &pages));
    QRect vertical[2];
    for (size_t k = 0; k < 2; ++k) {
        const char *name = testsupport::kPngAndPdf[k];
        SCOPED_TRACE(name);
        const QImage &page = pages[k];
        expectTurnedTexts(page, name);
        // A vertical text in a turned font stays in its box.
        const QRect box = pagePixels(100, -1300, 400, -1800);
        vertical[k] = testsupport::darkBounds(page, box.adjusted(3, 3, -3, -3));
        EXPECT_FALSE(vertical[k].isEmpty());
        EXPECT_TRUE(box.adjusted(-2, -2, 2, 2)
                        .contains(testsupport::darkBounds(page, box.adjusted(-60, -60, 60, 60))));
    }
    // The PNG and the PDF put the vertical text at the same place.
    EXPECT_NEAR(vertical[0].left(), vertical[1].left(), 3);
    EXPECT_NEAR(vertical[0].right(), vertical[1].right(), 3);
    EXPECT_NEAR(vertical[0].top(), vertical[1].top(), 3);
}
