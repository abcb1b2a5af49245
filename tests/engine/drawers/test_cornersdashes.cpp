// Rounded corners and dotted and dashed lines: the PNG and the PDF (read at
// 254 dpi, a pixel a form unit) both show a corner of size 200 as a quarter
// circle of radius 100 in its own corner, square corners where the corner
// letters leave them, and the line kinds' patterns in form units: dotted 8 on
// and 8 off, dashed 32 on and 8 off, whatever the device's resolution.

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kInset = 50;  // the form origin, 5 mm inside the paper

std::array<QImage, 2> pages()
{
    static std::array<QImage, 2> drawn;
    static bool done = false;
    if (!done) {
        done = true;
        EXPECT_TRUE(testsupport::RenderPngAndPdf(
            testsupport::DataPath("/drawers/cornersdashes.qvf"), 254, {}, &drawn));
    }
    return drawn;
}

} // namespace

TEST(RoundedCorners, EachCornerIsAQuarterCircleInItsCornerOrSquare)
{
    const std::array<QImage, 2> drawn = pages();
    // Rows d units below the tops (y -100): the left edge of the rectangle
    // rounded at the top left runs on the circle of radius 100 about
    // (200, -200), the right edge of its square top-right corner at x 900;
    // the plain rounded rectangle beside it is rounded on both sides.
    struct Row {
        int d;
        double left;  // centre of the first dark run
        double right; // centre of the last dark run of the first rectangle
    };
    auto onCircle = [](int d) { return 200 - std::sqrt(100.0 * 100 - (100.0 - d) * (100.0 - d)); };
    const Row rows[] = {{20, onCircle(20), 900}, {40, onCircle(40), 900},
                        {70, onCircle(70), 900}, {150, 100, 900}, {300, 100, 900}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = drawn[k];
        ASSERT_FALSE(page.isNull());
        for (const Row &row : rows) {
            SCOPED_TRACE(row.d);
            const int y = kInset + 100 + row.d;
            const auto first = testsupport::darkRunsOnRow(page, y, kInset + 50, kInset + 1000);
            ASSERT_EQ(first.size(), 2u) << "the two sides, nothing between";
            EXPECT_NEAR((first[0].first + first[0].last) / 2.0, kInset + row.left, 2.5);
            EXPECT_NEAR((first[1].first + first[1].last) / 2.0, kInset + row.right, 2.5);
            const auto second = testsupport::darkRunsOnRow(page, y, kInset + 1050, kInset + 2000);
            ASSERT_EQ(second.size(), 2u);
            EXPECT_NEAR((second[0].first + second[0].last) / 2.0, kInset + 1000 + row.left, 2.5);
            EXPECT_NEAR((second[1].first + second[1].last) / 2.0, kInset + 2000 - row.left, 2.5);
        }
    }
}

TEST(LineKinds, DottedAndDashedPatternsAreInFormUnits)
{
    const std::array<QImage, 2> drawn = pages();
    struct Kind {
        const char *name;
        int y;
        int on, off;
    };
    const Kind kinds[] = {{"dotted", 700, 8, 8}, {"dashed", 900, 32, 8}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = drawn[k];
        ASSERT_FALSE(page.isNull());
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(kind.name);
            // The darkest row of the 0.1 mm line.
            std::vector<testsupport::DarkRun> runs;
            for (int y = kInset + kind.y - 2; y <= kInset + kind.y + 2; ++y) {
                auto row = testsupport::darkRunsOnRow(page, y, kInset + 300, kInset + 1700);
                if (row.size() > runs.size())
                    runs = row;
            }
            ASSERT_GE(runs.size(), 10u);
            const int periods = int(runs.size()) - 3;  // between the second and the last but one
            const double pitch = double(runs[runs.size() - 2].first - runs[1].first) / periods;
            EXPECT_NEAR(pitch, kind.on + kind.off, 0.5);
            for (size_t i = 1; i + 1 < runs.size(); ++i)
                EXPECT_NEAR(runs[i].width(), kind.on, 1.5) << "dash " << i;
        }
    }
}
