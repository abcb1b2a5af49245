// The preview's arithmetic over paper sizes a form file may give (its own
// size is any pair of numbers), zooms, window sizes and resolutions: every
// answer stays in range and nothing overflows. The first 28 bytes are seven
// 32-bit numbers: paper width and height (0.1 mm), zoom, client width and
// height, scroll-bar width, dots per inch.

#include "control/window/previewgeometry.h"
#include "control/window/toolbar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int32_t v[7] = {};
    if (size > 0)
        std::memcpy(v, data, std::min(size, sizeof v));
    preview::PreviewGeometry g;
    g.paperWidth = v[0];
    g.paperHeight = v[1];
    g.zoom = v[2] % 400;
    g.dpiX = g.dpiY = 1 + std::abs(v[6] % 1200);
    const QSize client(v[3] % 100000, v[4] % 100000);
    g.Resolve(client, std::abs(v[5] % 100));
    if (g.viewportX < 1 || g.viewportY < 1)
        std::abort();
    const QSize pixels = g.PagePixels();
    if (pixels.width() < 0 || pixels.height() < 0)
        std::abort();
    for (int zoom : {g.zoom, v[2]}) {
        const int in = preview::ZoomInIndex(zoom), out = preview::ZoomOutIndex(zoom);
        const int index = preview::ZoomIndex(zoom), below = preview::LastStepBelow(zoom);
        for (int i : {in, out, index, below}) {
            if (i < 0 || i > preview::kLastZoomStep)
                std::abort();
        }
    }
    const int count = v[0] % 1000000;
    const int page = toolbar::PageBarTarget(toolbar::BarMove(std::abs(v[1] % 7)), v[3] % 1000000,
                                            count, v[4]);
    if (count >= 1 && (page < 1 || page > count))
        std::abort();
    toolbar::PageCounterText(v[3], count);
    return 0;
}
