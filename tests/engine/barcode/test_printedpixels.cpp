// Symbols printed without fit, read from the pixels of formtool's output: the
// PNG of a run and its PDF (at the default resolution and at 150 dpi) are
// rasterised at 600 dpi, and the bars and the human-readable text are
// measured against the printed sizes: at 600 dpi a customer barcode's pitch is
// 12 pixels (5.08 units) and its long bar six pitches; the F variant keeps the
// frame's own pitch (a 798-unit frame: 6 units). The bundled label sheet's
// customer barcodes are counted in its PDF as in its PNG.

#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/samplemanifest.h"
#include "tests/support/testpaths.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kDpi = 600;
constexpr int kInset = 50;  // the form origin, 5 mm inside the paper

double px(double tenths)
{
    return tenths * kDpi / 254.0;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

using Span = testsupport::DarkRun;

// Dark runs along a pixel row.
std::vector<Span> darkRuns(const QImage &image, int y)
{
    return testsupport::darkRunsOnRow(image, y);
}

// First and last dark pixel of a column between two rows.
Span darkSpan(const QImage &image, int x, int top, int bottom)
{
    Span span{-1, -1};
    for (int y = top; y <= bottom; ++y) {
        if (dark(image, x, y)) {
            if (span.first < 0)
                span.first = y;
            span.last = y;
        }
    }
    return span;
}

// Rows with ink between two page columns, as contiguous bands.
// The rows from top to bottom that pass a test, as contiguous bands.
template <typename RowTest>
std::vector<Span> bandsOf(int top, int bottom, RowTest passes)
{
    std::vector<Span> bands;
    for (int y = top; y <= bottom; ++y) {
        if (!passes(y))
            continue;
        if (!bands.empty() && bands.back().last == y - 1)
            bands.back().last = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

std::vector<Span> inkBands(const QImage &image, int top, int bottom, int left, int right)
{
    return bandsOf(top, bottom, [&](int y) {
        for (int x = left; x <= right; ++x) {
            if (dark(image, x, y))
                return true;
        }
        return false;
    });
}

struct Output {
    const char *name;
    QStringList extra;  // formtool options after the output
};

} // namespace

TEST(PrintedSymbols, PngAndPdfDrawThePrintedSizes)
{
    ASSERT_TRUE(testsupport::HavePdfRasteriser()) << "pdftoppm (poppler-utils) reads the PDF back";
    const QString form = testsupport::DataPath("/barcode/printed.qvf");
    const QString data = testsupport::DataPath("/barcode/printed.csv");
    QTemporaryDir dir;
    const Output outputs[] = {
        {"run.png", {QStringLiteral("--dpi"), QString::number(kDpi)}},
        {"run.pdf", {}},
        {"run150.pdf", {QStringLiteral("--dpi"), QStringLiteral("150")}},
    };
    std::vector<Span> textBands;
    for (const Output &o : outputs) {
        SCOPED_TRACE(o.name);
        const testsupport::RenderedPage rendered =
            testsupport::RenderPage(form, dir, QLatin1String(o.name), kDpi,
                                    QStringList{QStringLiteral("--data"), data} + o.extra);
        ASSERT_EQ(rendered.run.exitCode, 0) << rendered.run.errors.toStdString();
        const QImage &page = rendered.image;
        ASSERT_FALSE(page.isNull());
        ASSERT_EQ(page.width(), int(std::lround(px(2100))));

        // Customer barcodes: 67 bars, a bar every two pitches from the frame's
        // left edge, the long ones six pitches high.
        struct Symbol {
            const char *tag;
            int top, bottom;     // the frame, form units
            double pitchPixels;  // at 600 dpi
        };
        const Symbol symbols[] = {{"customer", -100, -200, 12.0}, {"fitted", -250, -350, px(6)}};
        for (const Symbol &s : symbols) {
            SCOPED_TRACE(s.tag);
            const int middle = int(px(kInset - (s.top + s.bottom) / 2.0));
            const std::vector<Span> bars = darkRuns(page, middle);
            ASSERT_EQ(int(bars.size()), 67);
            const double left = px(kInset + 100);
            for (int k = 0; k < 67; ++k) {
                // Within 0.1 mm: the PDF outlines each bar with a hairline (a
                // pixel more either side), and the F variant's frame passes
                // through the page's own dots (four pixels here at 150 dpi).
                EXPECT_NEAR(bars[size_t(k)].first, left + 2 * k * s.pitchPixels, 2.5)
                    << "bar " << k;
                EXPECT_NEAR(bars[size_t(k)].last - bars[size_t(k)].first + 1, s.pitchPixels,
                            2.0)
                    << "bar " << k;
            }
            // The start code's first bar is a long bar.
            const Span first = darkSpan(page, bars[0].first + 2, int(px(kInset - s.top)) - 20,
                                       int(px(kInset - s.bottom)) + 20);
            EXPECT_NEAR(first.last - first.first + 1, 6 * s.pitchPixels, 2.0);
        }

        // CODE39 with its text below the bars: the text is as high as the
        // letters of a 35-unit font (83 pixels), under the bars.
        const std::vector<Span> bands =
            inkBands(page, int(px(kInset + 390)), int(px(kInset + 700)), int(px(kInset + 100)),
                     int(px(kInset + 950)));
        ASSERT_EQ(bands.size(), 2u);
        const int textHeight = bands[1].last - bands[1].first + 1;
        EXPECT_GE(textHeight, int(0.55 * px(35)));
        EXPECT_LE(textHeight, int(px(35)));
        textBands.push_back(bands[1]);
    }
    // The three outputs put the text on the same rows.
    for (const Span &band : textBands) {
        EXPECT_NEAR(band.first, textBands.front().first, 4);
        EXPECT_NEAR(band.last, textBands.front().last, 4);
    }
}

TEST(PrintedSymbols, LabelSheetPdfShowsEveryCustomerBarcode)
{
    ASSERT_TRUE(testsupport::HavePdfRasteriser()) << "pdftoppm (poppler-utils) reads the PDF back";
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("labels.qvf"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("pack"),
                                        testsupport::ProjectPath(QStringLiteral(
                                            "/samples/forms/S_住所ラベル12面.txt")),
                                        form})
                  .exitCode,
              0);
    const QString data =
        testsupport::ProjectPath(QStringLiteral("/samples/web/Data/S_住所ラベル12面.csv"));
    // Rows of the page where both columns of labels cross a whole customer
    // barcode (67 bars each), as bands: one band a row of labels.
    auto barcodeBands = [](const QImage &page) {
        return bandsOf(0, page.height() - 1, [&](int y) {
            int left = 0, right = 0;
            for (const Span &bar : darkRuns(page, y))
                ++(bar.first < page.width() / 2 ? left : right);
            return left == 67 && right == 67;
        });
    };
    std::vector<std::vector<Span>> found;
    for (const char *name : {"labels.png", "labels.pdf"}) {
        SCOPED_TRACE(name);
        const testsupport::RenderedPage rendered = testsupport::RenderPage(
            form, dir, QLatin1String(name), 300,
            {QStringLiteral("--data"), data, QStringLiteral("--dpi"), QStringLiteral("300")});
        ASSERT_EQ(rendered.run.exitCode, 0) << rendered.run.errors.toStdString();
        const QImage &page = rendered.image;
        ASSERT_FALSE(page.isNull());
        const std::vector<Span> bands = barcodeBands(page);
        EXPECT_EQ(bands.size(), 5u);
        found.push_back(bands);
    }
    ASSERT_EQ(found[0].size(), found[1].size());
    for (size_t i = 0; i < found[0].size(); ++i)
        EXPECT_NEAR(found[1][i].first, found[0][i].first, 3) << "row of labels " << i;
}

// EAN and UPC symbols fitted to their frames are drawn in form units on both
// outputs: a frame of ten units a module puts every bar edge on a 10-unit
// boundary from the frame's left edge, with the symbol's number of bars (two
// per digit, two or three per guard); guard bars reach the bar zone's edge,
// 35 units (the font) above the frame's bottom, data bars end 4 modules
// (40 units) short of it, and the digits stand in that room between the
// guards. The PDF draws the bars exactly as the PNG: a bar two or more
// modules wide is one bar, not one bar per module with gaps between.
TEST(PrintedSymbols, FittedEanUpcKeepTheirModulesInPngAndPdf)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(testsupport::DataPath("/barcode/fitted.qvf"), kDpi,
                                             {}, &pages));
    struct Symbol {
        const char *tag;
        int top;            // the frame's top, form units (its bottom 200 lower)
        int leadModules;    // quiet space before the first bar
        int bars;           // dark runs across the bar zone
        int endModules;     // where the last bar ends, in modules from the frame's left
    };
    const Symbol symbols[] = {
        {"JAN13", -100, 5, 30, 100},
        {"JAN8", -400, 0, 22, 67},
        {"UPC-A", -700, 9, 30, 104},
        {"UPC-E", -1000, 9, 17, 60},
    };
    constexpr double kModule = 10.0;
    const double left = px(kInset + 100);
    std::vector<std::vector<Span>> runsOf[2];
    std::vector<Span> textOf[2];
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        for (const Symbol &s : symbols) {
            SCOPED_TRACE(s.tag);
            const std::vector<Span> bars = darkRuns(page, int(px(kInset - s.top + 60)));
            ASSERT_EQ(int(bars.size()), s.bars);
            EXPECT_NEAR(bars.front().first, left + px(s.leadModules * kModule), 2.0);
            EXPECT_NEAR(bars.back().last + 1, left + px(s.endModules * kModule), 2.0);
            for (const Span &bar : bars) {
                const double from = (bar.first - left) / px(kModule);
                const double to = (bar.last + 1 - left) / px(kModule);
                EXPECT_NEAR(from, std::round(from), 0.1) << "bar at " << bar.first;
                EXPECT_NEAR(to, std::round(to), 0.1) << "bar at " << bar.first;
            }
            runsOf[k].push_back(bars);

            // The frame's bottom is 199 units below its top (h = bottom - top
            // + 1); the bar zone ends 35 units above it.
            const int frameTop = int(px(kInset - s.top));
            const double zoneEdge = px(kInset - (s.top - 199 + 35));
            const double dataEdge = px(kInset - (s.top - 199 + 35 + 40));
            const Span guard = darkSpan(page, bars[0].first + 4, frameTop - 20, frameTop + 600);
            EXPECT_NEAR(guard.first, frameTop, 2.0);
            EXPECT_NEAR(guard.last + 1, zoneEdge, 2.0);
            const Span data = darkSpan(page, bars[4].first + 4, frameTop - 20, frameTop + 600);
            EXPECT_NEAR(data.last + 1, dataEdge, 2.0);

            // The digits under the data bars, between the first and the last
            // of them, inside the room the shortened bars leave.
            const std::vector<Span> text =
                inkBands(page, int(dataEdge) + 1, int(zoneEdge) + 40, bars[2].first,
                         bars[bars.size() - 3].last);
            ASSERT_EQ(text.size(), 1u);
            EXPECT_GE(text[0].first, int(dataEdge));
            EXPECT_LE(text[0].last, int(zoneEdge) + 1);
            EXPECT_GE(text[0].last - text[0].first + 1, int(0.5 * px(35)));
            textOf[k].push_back(text[0]);
        }
    }
    // The PDF puts every bar and the digits where the PNG does.
    for (size_t i = 0; i < runsOf[0].size() && i < runsOf[1].size(); ++i) {
        SCOPED_TRACE(symbols[i].tag);
        ASSERT_EQ(runsOf[1][i].size(), runsOf[0][i].size());
        for (size_t b = 0; b < runsOf[0][i].size(); ++b) {
            EXPECT_NEAR(runsOf[1][i][b].first, runsOf[0][i][b].first, 2) << "bar " << b;
            EXPECT_NEAR(runsOf[1][i][b].last, runsOf[0][i][b].last, 2) << "bar " << b;
        }
        EXPECT_NEAR(textOf[1][i].first, textOf[0][i].first, 3);
        EXPECT_NEAR(textOf[1][i].last, textOf[0][i].last, 3);
    }

    // Read at 150 dpi, where a module is 5.9 pixels and bar edges fall inside
    // pixels, a bar several modules wide is solid ink: no seam where one
    // module's box would meet the next.
    QTemporaryDir dir;
    const testsupport::RenderedPage coarse = testsupport::RenderPage(
        testsupport::DataPath("/barcode/fitted.qvf"), dir, QStringLiteral("coarse.pdf"), 150);
    ASSERT_FALSE(coarse.image.isNull());
    for (const Symbol &s : symbols) {
        SCOPED_TRACE(s.tag);
        const int y = int(std::lround((kInset - s.top + 60) * 150 / 254.0));
        const std::vector<Span> bars = darkRuns(coarse.image, y);
        EXPECT_EQ(int(bars.size()), s.bars);
        for (const Span &bar : bars) {
            for (int x = bar.first + 1; x < bar.last; ++x)
                EXPECT_TRUE(testsupport::isInk(coarse.image.pixel(x, y)))
                    << "seam at " << x << " in the bar from " << bar.first << " to " << bar.last;
        }
    }
}
