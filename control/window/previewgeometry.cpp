/*
 * Turns a zoom, given as a percentage or a fit code, into pixels per inch of form, and those into
 * the page's size in pixels. Resolve has to run first, because PagePixels reads the viewport
 * values it leaves. The index functions search the ascending step table and touch no other state.
 */
#include "control/window/previewgeometry.h"

namespace preview {

int ZoomInIndex(int zoom)
{
    for (int i = 0; i <= kLastZoomStep; ++i) {
        // The table ascends, so the first larger step is also the nearest: 100 gives 150, index 5.
        if (kZoomSteps[size_t(i)] > zoom)
            return i;
    }
    return 0;
}

int ZoomOutIndex(int zoom)
{
    for (int i = kLastZoomStep; i >= 0; --i) {
        if (kZoomSteps[size_t(i)] < zoom)
            return i;
    }
    return kLastZoomStep;
}

int LastStepBelow(int zoom)
{
    for (int i = kLastZoomStep; i >= 0; --i) {
        if (kZoomSteps[size_t(i)] < zoom)
            return i;
    }
    return 0;
}

int ZoomIndex(int zoom)
{
    for (int i = kLastZoomStep; i >= 0; --i) {
        if (kZoomSteps[size_t(i)] <= zoom)
            return i;
    }
    return 0;
}

void PreviewGeometry::Resolve(QSize client, int barWidth)
{
    if (zoom >= kMinZoom) {
        const int percent = qMin(zoom, kMaxZoom);
        viewportX = qMax(1, percent * dpiX / 100);
        viewportY = qMax(1, percent * dpiY / 100);
        return;
    }
    // Nothing can be fitted yet: the code in zoom stays, so a later call can still resolve it.
    if (client.isEmpty() || !HasPaper())
        return;
    int mode = zoom == kZoomNotSet ? kZoomAutomatic : zoom;
    if (mode == kZoomAutomatic) {
        // The tighter of the two fits: compare width / page width with
        // height / page height without dividing.
        const long long across = (long long)client.width() * PageHeight();
        const long long down = (long long)client.height() * PageWidth();
        mode = across < down ? kFitWidth : kFitHeight;
    }
    int viewport = 0;
    int percent = 0;
    if (mode == kFitHeight) {
        // An A4 page is 2120 x 2998 with its margins. In an 800 x 600 client with a 16 pixel bar,
        // 584 * 254 / 2998 gives 49 pixels per inch, which is 51 % at 96 dpi.
        viewport = int(qBound(0LL, (long long)(client.height() - barWidth) * kUnitsPerInch
                                        / PageHeight(), 1LL << 30));
        percent = int((long long)viewport * 100 / qMax(1, dpiY));
    } else {
        viewport = int(qBound(0LL, (long long)(client.width() - barWidth) * kUnitsPerInch
                                        / PageWidth(), 1LL << 30));
        percent = int((long long)viewport * 100 / qMax(1, dpiX));
    }
    // A window far larger than the paper: at most 100 times the screen's
    // inch, which no fit keeps anyway (above 300 %).
    viewport = qBound(1, viewport, 100 * qMax(dpiX, dpiY));
    viewportX = viewportY = viewport;
    // The percent is rounded down, so resolving the stored 51 again gives 48 pixels per inch
    // instead of 49.
    zoom = percent >= kMinZoom && percent <= kMaxZoom ? percent : mode;
}

QSize PreviewGeometry::PagePixels() const
{
    if (!HasPaper())
        return QSize(0, 0);
    // Bounded so that scroll ranges stay within an int.
    constexpr long long kMaxPixels = 1 << 28;
    return QSize(int(qMin(kMaxPixels, (long long)PageWidth() * viewportX / kUnitsPerInch)),
                 int(qMin(kMaxPixels, (long long)PageHeight() * viewportY / kUnitsPerInch)));
}

} // namespace preview
