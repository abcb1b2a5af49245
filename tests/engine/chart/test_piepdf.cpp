// The fixture's pie chart (25 %, 25 %, 50 % from twelve o'clock clockwise:
// red, green, blue) in the PNG and in the PDF, read at 127 dpi (a pixel two
// form units): each slice lies in its own quarters of the circle on both.

#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

TEST(PieChartPages, SlicesLieInTheirOwnQuartersInPngAndPdf)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(
        testsupport::DataPath("/chart/chart.qvf"), 127,
        {QStringLiteral("--data"), testsupport::DataPath("/chart/chart.csv")}, &pages));
    // The pie's box runs from (1497, -397) to (1903, -803): centre (1700,
    // -600), radius 203; the form origin lies 50 units inside the paper.
    struct Probe {
        const char *where;
        int x, y;  // form units
        QRgb colour;
    };
    // Probes 60 units beside the vertical through the centre and 160 above
    // or below it: inside the circle, clear of the white percent labels.
    const Probe probes[] = {{"upper right", 1760, -440, qRgb(255, 0, 0)},
                            {"lower right", 1760, -760, qRgb(0, 255, 0)},
                            {"lower left", 1640, -760, qRgb(0, 0, 255)},
                            {"upper left", 1640, -440, qRgb(0, 0, 255)}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        for (const Probe &p : probes) {
            const QRgb got = pages[k].pixel((50 + p.x) / 2, (50 - p.y) / 2);
            EXPECT_NEAR(qRed(got), qRed(p.colour), 40) << p.where;
            EXPECT_NEAR(qGreen(got), qGreen(p.colour), 40) << p.where;
            EXPECT_NEAR(qBlue(got), qBlue(p.colour), 40) << p.where;
        }
    }
}
