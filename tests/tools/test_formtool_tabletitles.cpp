// A table title with a split mark, drawn by formtool into a PNG and a PDF:
// the headings after the mark stand on the title's second line at the
// mark's indent. The fixture is tests/data/run/titlesplit.

#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 150;

double toMm(double pixels)
{
    return pixels * 25.4 / kDpi;
}

// The middle of the ink inside a paper area (mm), in mm; (-1, -1) without ink.
QPointF inkMiddle(const QImage &page, double left, double top, double right, double bottom)
{
    using testsupport::pixelAt;
    const QRect area(QPoint(pixelAt(left, kDpi), pixelAt(top, kDpi)),
                     QPoint(pixelAt(right, kDpi), pixelAt(bottom, kDpi)));
    const std::vector<QPoint> dark = testsupport::darkPixels(page, area);
    if (dark.empty())
        return {-1, -1};
    int x0 = dark.front().x(), x1 = x0, y0 = dark.front().y(), y1 = y0;
    for (const QPoint &p : dark) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return {toMm((x0 + x1 + 1) / 2.0), toMm((y0 + y1 + 1) / 2.0)};
}

} // namespace

// The title is 12 mm high from 20 mm down; two lines of 3.5 mm centred in
// it put the second line from 26 to 29.5 mm. The output leaves 5 mm at the
// paper's edge: QTY is centred at 50 mm, PRICE at 72.5 mm, both about
// 32.75 mm down.
TEST(FormtoolTableTitles, HeadingsAfterASplitMarkStandOnTheNextLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("titlesplit"), dir));
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(
        dir.filePath(QStringLiteral("form.qvf")), kDpi,
        {QStringLiteral("--data"), dir.filePath(QStringLiteral("data.csv"))}, &pages));
    struct Heading {
        const char *text;
        double left, right;  // the band searched, mm
        double middle;       // expected middle, mm
    };
    const Heading headings[] = {{"QTY", 44, 56, 50.0}, {"PRICE", 66, 79, 72.5}};
    for (size_t k = 0; k < pages.size(); ++k) {
        for (const Heading &h : headings) {
            const QPointF at = inkMiddle(pages[k], h.left, 31.0, h.right, 34.5);
            EXPECT_NEAR(at.x(), h.middle, 0.5) << h.text << " in the " << testsupport::kPngAndPdf[k];
            EXPECT_NEAR(at.y(), 32.75, 0.6) << h.text << " in the " << testsupport::kPngAndPdf[k];
        }
    }
}
