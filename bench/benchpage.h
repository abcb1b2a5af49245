#pragma once
// What the benchmarks that draw A4 pages at a resolution share: form units
// (0.1 mm) in pixels, a white A4 image, and the timed loop that draws pages
// through CFDC onto that image with the form origin 5 mm inside the paper.

#include "bench/benchgeometry.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"
#include "platform/fontsubst.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <cmath>

// The baselines' text font: `face` as the device substitutes it, 3.5 mm high.
inline QFont BaselineFont(const QString &face, int dpi)
{
    QFont font(platform::substituteFontFamily(face));
    font.setPixelSize(int(std::lround(35 * dpi / 254.0)));
    return font;
}

// Makes the image white again between timed pages, without timing it.
inline void ClearUntimed(benchmark::State &state, QImage &image)
{
    state.PauseTiming();
    image.fill(Qt::white);
    state.ResumeTiming();
}

inline QImage MakeA4Image(int dpi)
{
    QImage image(FormToPixels(2100, dpi), FormToPixels(2970, dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Calls draw(dc, page) for pages 1 to `pages` in every iteration, each on
// the image made white again (not timed), MM_LOMETRIC.
template <class Draw>
void DrawPagesThroughCfdc(benchmark::State &state, QImage &image, int dpi, int pages, Draw draw)
{
    for (auto _ : state) {
        for (int page = 1; page <= pages; ++page) {
            ClearUntimed(state, image);
            platform::PainterDC context(&image, dpi, dpi);
            CFDC dc;
            dc.AttachDC(&context);
            dc.SetMapMode(MM_LOMETRIC);
            context.SetViewportOrg(FormToPixels(kBenchFormOrigin, dpi),
                                   FormToPixels(kBenchFormOrigin, dpi));
            draw(dc, page);
            context.EndDoc();
        }
    }
}
