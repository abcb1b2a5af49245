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

// A hatched slice of a tilted pie has its side wall drawn first; its top face
// then shows the hatch on white in the PDF as in the PNG, not the colour of
// the slice before it (nor black for the first slice).
TEST(PieChartPages, HatchedTopFacesOfATiltedPieShowTheirHatch)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(
        testsupport::DataPath("/chart/pie3dhatch.qvf"), 127,
        {QStringLiteral("--data"), testsupport::DataPath("/chart/pie3dhatch.csv")}, &pages));
    struct Window {
        const char *slice;
        int x, y;        // form units: the window's top-left corner, 40 units a side
        QRgb hatch, before;
    };
    // Inside each hatched slice's top face, clear of its label and edges.
    const Window windows[] = {
        {"third slice after a green one", 382, -348, qRgb(0, 0, 255), qRgb(0, 255, 0)},
        {"first slice", 500, -975, qRgb(255, 0, 0), qRgb(0, 0, 0)},
    };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40
               && std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        for (const Window &w : windows) {
            int hatch = 0, before = 0, white = 0;
            for (int dy = 0; dy < 40; dy += 2) {
                for (int dx = 0; dx < 40; dx += 2) {
                    const QRgb got = pages[k].pixel((50 + w.x + dx) / 2, (50 - w.y + dy) / 2);
                    hatch += near(got, w.hatch);
                    before += near(got, w.before);
                    white += near(got, qRgb(255, 255, 255));
                }
            }
            EXPECT_GT(hatch, 0) << w.slice;
            EXPECT_GT(white, 200) << w.slice;
            EXPECT_EQ(before, 0) << w.slice;
        }
    }
}
