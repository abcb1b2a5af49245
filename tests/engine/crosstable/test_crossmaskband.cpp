// The band of a total row ("ClossSum2Row") is laid with the mask pen over the
// row's cells: in the PNG and in the PDF alike, read at 300 dpi, a band over
// a coloured column shows the AND of the two colours, and the text and the
// row-mark bracket drawn before it show through.

#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

TEST(CrossMaskBand, ABandOverAColouredColumnIsTheirAndAndHidesNothing)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(
        testsupport::DataPath("/crosstable/crossmaskband.qvf"), 300,
        {QStringLiteral("--data"), testsupport::DataPath("/crosstable/crossmaskband.csv")},
        &pages));
    // Page pixels on a row under the band of the total rows ("計"): the
    // first column is pink (#ffc0c0), the band
    // green (#c0ffc0); the bracket of the two-cell row mark (x 224) and the
    // left half of the row's key text "A" (x 237-247) lie under the band.
    const int y = 320;
    const auto dark = [](QRgb p) { return qGray(p) < 100; };
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        EXPECT_EQ(page.pixel(200, y) & 0xFFFFFF, 0xC0C0C0u) << "band over the pink column";
        EXPECT_EQ(page.pixel(300, y) & 0xFFFFFF, 0xFFC0C0u) << "pink column beside the band";
        EXPECT_TRUE(dark(page.pixel(224, y))) << "the bracket under the band";
        int text = 0;
        for (int x = 237; x <= 247; ++x)
            text += dark(page.pixel(x, y));
        EXPECT_GE(text, 2) << "the text under the band";
    }
}
