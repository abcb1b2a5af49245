#include "control/window/previewgeometry.h"

namespace preview {

int ZoomInIndex(int zoom)
{
    for (int i = 0; i <= kLastZoomStep; ++i) {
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
        viewportX = zoom * dpiX / 100;
        viewportY = zoom * dpiY / 100;
        return;
    }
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
        viewport = int((long long)(client.height() - barWidth) * kUnitsPerInch / PageHeight());
        percent = viewport * 100 / dpiY;
    } else {
        viewport = int((long long)(client.width() - barWidth) * kUnitsPerInch / PageWidth());
        percent = viewport * 100 / dpiX;
    }
    viewport = qMax(viewport, 1);
    viewportX = viewportY = viewport;
    zoom = percent >= kMinZoom && percent <= kMaxZoom ? percent : mode;
}

QSize PreviewGeometry::PagePixels() const
{
    return QSize(int((long long)PageWidth() * viewportX / kUnitsPerInch),
                 int((long long)PageHeight() * viewportY / kUnitsPerInch));
}

} // namespace preview
