// Bold in the faces the forms use (ＭＳ ゴシック, ＭＳ 明朝), which have no bold
// face of their own: the PDF device draws their glyphs filled and outlined 2
// dots wide, so every stem is 2 dots wider than the regular one, and the PNG
// must show the same stems. A face with a bold face of its own (Arial) is
// drawn in that face by both, not outlined. Both are drawn by formtool and
// read at 600 dpi, where a dot of the PDF (600 by default) is a pixel.

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kDpi = 600;
constexpr int kInset = 50;  // the form origin, 5 mm inside the paper

int px(double tenths)
{
    return int(std::lround(tenths * kDpi / 254.0));
}

// The stem widths of a line of four H's whose cell starts at `top` (form
// units): per stem, the median width over the rows that cross eight stems
// (the serifs at the ends widen a few rows, the crossbar joins two stems).
std::vector<int> stemsOfLine(const QImage &page, int top)
{
    std::vector<std::vector<int>> perStem(8);
    for (int y = px(kInset - top); y <= px(kInset - top + 100); ++y) {
        const auto runs = testsupport::darkRunsOnRow(page, y, px(kInset + 100),
                                                     px(kInset + 1000));
        if (runs.size() != 8)
            continue;
        for (size_t i = 0; i < 8; ++i)
            perStem[i].push_back(runs[i].width());
    }
    std::vector<int> widths;
    for (std::vector<int> &w : perStem) {
        if (w.empty())
            return {};
        std::nth_element(w.begin(), w.begin() + qsizetype(w.size() / 2), w.end());
        widths.push_back(w[w.size() / 2]);
    }
    return widths;
}

double mean(const std::vector<int> &v, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += v[i];
    return sum / double(to - from);
}

} // namespace

TEST(BoldText, FacesWithoutABoldFaceAreOutlinedTwoDotsWide)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(
        testsupport::RenderPngAndPdf(testsupport::DataPath("/drawers/bold.qvf"), kDpi, {}, &pages));
    double regular[2][2] = {};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        struct Pair {
            const char *face;
            int regularTop, boldTop;
        };
        int f = 0;
        for (const Pair &pair : {Pair{"gothic", -100, -300}, Pair{"mincho", -700, -900}}) {
            SCOPED_TRACE(pair.face);
            const std::vector<int> plain = stemsOfLine(page, pair.regularTop);
            const std::vector<int> bold = stemsOfLine(page, pair.boldTop);
            ASSERT_EQ(plain.size(), 8u);
            ASSERT_EQ(bold.size(), 8u);
            regular[k][f++] = mean(plain, 0, 8);
            EXPECT_NEAR(mean(bold, 0, 8) - mean(plain, 0, 8), 2.0, 0.8);
        }
        // H<b>HH</b>H: the two middle letters bold, the outer two not.
        const std::vector<int> tagged = stemsOfLine(page, -500);
        ASSERT_EQ(tagged.size(), 8u);
        const double outer = (mean(tagged, 0, 2) + mean(tagged, 6, 8)) / 2;
        EXPECT_NEAR(outer, regular[k][0], 0.8);
        EXPECT_NEAR(mean(tagged, 2, 6) - outer, 2.0, 0.8);
    }
    // The regular stems are the same in both.
    EXPECT_NEAR(regular[0][0], regular[1][0], 1.0);
    EXPECT_NEAR(regular[0][1], regular[1][1], 1.0);
}

TEST(BoldText, AFaceWithABoldFaceIsDrawnInItInPngAndPdf)
{
    if (!testsupport::HavePdfRasteriser())
        GTEST_SKIP() << "pdftoppm (poppler-utils) reads the PDF back";
    const QString form = testsupport::DataPath("/drawers/ownbold.qvf");
    QTemporaryDir dir;
    // The PDF embeds the face, so that the reader draws the very glyphs.
    const testsupport::RenderedPage png = testsupport::RenderPage(
        form, dir, QStringLiteral("own.png"), kDpi, {QStringLiteral("--dpi"), QString::number(kDpi)});
    const testsupport::RenderedPage pdf = testsupport::RenderPage(
        form, dir, QStringLiteral("own.pdf"), kDpi, {QStringLiteral("--embed-fonts")});
    ASSERT_FALSE(png.image.isNull()) << png.run.errors.toStdString();
    ASSERT_FALSE(pdf.image.isNull()) << pdf.run.errors.toStdString();
    double plain[2] = {}, bold[2] = {};
    const QImage *pages[2] = {&png.image, &pdf.image};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const std::vector<int> regular = stemsOfLine(*pages[k], -100);
        const std::vector<int> heavy = stemsOfLine(*pages[k], -300);
        ASSERT_EQ(regular.size(), 8u);
        ASSERT_EQ(heavy.size(), 8u);
        plain[k] = mean(regular, 0, 8);
        bold[k] = mean(heavy, 0, 8);
        // The bold face's stems are about half as wide again: far more than
        // the two dots an outline adds.
        EXPECT_GT(bold[k] - plain[k], 5.0);
    }
    EXPECT_NEAR(plain[0], plain[1], 1.0);
    EXPECT_NEAR(bold[0], bold[1], 1.0) << "the same bold face, not outlined as well";
}
