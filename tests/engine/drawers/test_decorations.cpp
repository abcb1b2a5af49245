// Underline and strike-out of a text: the PDF draws the face's own lines,
// as thick and as far from the baseline as the PNG shows them (a bar of one
// dot was a hairline at 600 dpi, and its strike-out sat lower than the PNG's).
// Both are read at 254 dpi, a pixel a form unit.

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

namespace {

constexpr int kInset = 50;  // the form origin, 5 mm inside the paper

// Rows across the whole line of text (the eight H's are about 264 units
// wide): the first and the last of them, relative to the text's top.
std::pair<int, int> fullRows(const QImage &page, int top)
{
    int first = -1, last = -1;
    for (int y = kInset + top; y < kInset + top + 100; ++y) {
        const auto runs = testsupport::darkRunsOnRow(page, y, kInset + 100, kInset + 1000);
        if (runs.size() == 1 && runs[0].width() > 250) {
            if (first < 0)
                first = y - kInset - top;
            last = y - kInset - top;
        }
    }
    return {first, last};
}

// The last row with ink of the plain text: the baseline lies below it.
int glyphBottom(const QImage &page, int top)
{
    int bottom = -1;
    for (int y = kInset + top; y < kInset + top + 100; ++y) {
        if (!testsupport::darkRunsOnRow(page, y, kInset + 100, kInset + 1000).empty())
            bottom = y - kInset - top;
    }
    return bottom;
}

} // namespace

TEST(TextDecorations, UnderlineAndStrikeOutAreTheFacesOwnLinesInPngAndPdf)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(testsupport::DataPath("/drawers/decorations.qvf"), 254,
                                             {}, &pages));
    std::array<std::pair<int, int>, 2> underline, strike;
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        const int baseline = glyphBottom(page, 500) + 1;
        ASSERT_GT(baseline, 40);
        underline[k] = fullRows(page, 100);
        strike[k] = fullRows(page, 300);
        // The face's lines are about 0.3 mm thick; the underline about 1 mm
        // below the baseline, the strike-out a third of the ascent above it.
        for (const auto &line : {underline[k], strike[k]}) {
            ASSERT_GE(line.first, 0);
            EXPECT_GE(line.second - line.first + 1, 2);
            EXPECT_LE(line.second - line.first + 1, 5);
        }
        EXPECT_NEAR((underline[k].first + underline[k].second) / 2.0, baseline + 11, 2.5);
        EXPECT_NEAR((strike[k].first + strike[k].second) / 2.0, baseline - 17, 2.5);
    }
    EXPECT_NEAR(underline[0].first, underline[1].first, 1);
    EXPECT_NEAR(underline[0].second, underline[1].second, 1);
    EXPECT_NEAR(strike[0].first, strike[1].first, 1);
    EXPECT_NEAR(strike[0].second, strike[1].second, 1);
}
