/*
 * Works out the rectangle a picture covers from the target rectangle, the size mode and the
 * picture's proportions or physical size. FitImageRect computes the extent and writes the top-left
 * modes itself, while the centred modes go on to CentreImageRect. Both change the rectangle in
 * place and leave it alone when the mode or the sizes do not apply.
 */
#include "engine/image/imagegeometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace imagegeometry {

namespace {

// Coordinates come from forms and data; sums are done in 64 bits and brought
// back into the range of a LONG.
LONG clampLong(std::int64_t v)
{
    if (v > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (v < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return LONG(v);
}

} // namespace

bool isDrawingSizeMode(int sizeMode)
{
    return sizeMode >= kStretch && sizeMode <= kPhysicalCentred;
}

// Half the size is laid on either side of the centre, so an odd size loses one unit: width 51
// around centre 50 gives 25 to 75. A negative height keeps top above bottom: -40 around 100 gives
// top 120 and bottom 80.
void CentreImageRect(RECT *rect, int width, int height, int sizeMode)
{
    if (sizeMode != kKeepAspectCentred && sizeMode != kPhysicalCentred)
        return;
    const std::int64_t cx = std::int64_t(rect->left) + (std::int64_t(rect->right) - rect->left) / 2;
    const std::int64_t cy = std::int64_t(rect->top) + (std::int64_t(rect->bottom) - rect->top) / 2;
    rect->left = clampLong(cx - width / 2);
    rect->right = clampLong(cx + width / 2);
    rect->top = clampLong(cy - height / 2);
    rect->bottom = clampLong(cy + height / 2);
}

void FitImageRect(RECT *rect, int sizeMode, int propWidth, int propHeight, int physWidth,
                  int physHeight)
{
    switch (sizeMode) {
    case kKeepAspectTopLeft:
    case kKeepAspectCentred: {
        if (propWidth <= 0 || propHeight <= 0)
            return;
        const std::int64_t w = std::int64_t(rect->right) - rect->left;
        const std::int64_t h = std::int64_t(rect->bottom) - rect->top;
        const std::int64_t boxW = std::llabs(w);
        const std::int64_t boxH = std::llabs(h);
        std::int64_t fitW = boxW;
        // Tries the full width first and falls back to the full height. In a 100 by 50 box, a
        // 400:100 picture gives 100 by 25; a 100:100 picture would need height 100, so it becomes
        // 50 by 50.
        std::int64_t fitH = std::int64_t(std::trunc(double(propHeight) / propWidth * double(boxW)));
        if (boxH < fitH) {
            fitW = std::int64_t(std::trunc(double(propWidth) / propHeight * double(boxH)));
            fitH = boxH;
        }
        // The fit was done on absolute sizes; the rectangle's directions are put back here.
        if (w < 0)
            fitW = -fitW;
        const std::int64_t extent = h <= 0 ? -fitH : fitH;
        if (sizeMode == kKeepAspectTopLeft) {
            rect->right = clampLong(rect->left + fitW);
            rect->bottom = clampLong(rect->top + extent);
        } else {
            CentreImageRect(rect, int(clampLong(fitW)), int(clampLong(extent)), sizeMode);
        }
        return;
    }
    case kPhysicalTopLeft:
    case kPhysicalCentred:
        if (physWidth <= 0 || physHeight <= 0)
            return;
        if (sizeMode == kPhysicalTopLeft) {
            rect->right = clampLong(std::int64_t(rect->left) + physWidth);
            // With y growing upwards the bottom lies below the top: top 1000 and height 300 give
            // bottom 700.
            rect->bottom = clampLong(std::int64_t(rect->top) - physHeight);
        } else {
            CentreImageRect(rect, physWidth, -physHeight, sizeMode);
        }
        return;
    default:
        return;
    }
}

int screenSizeTenthMm(int pixels)
{
    if (pixels <= 0)
        return 0;
    // An inch is 254 tenths of a millimetre, so 96 pixels give 254 and 100 pixels give 264. The
    // product is taken in 64 bits to avoid overflow.
    return int(std::int64_t(pixels) * 254 / 96);
}

} // namespace imagegeometry
