#pragma once
// Pixel checks of rendered page images: ink, bare paper, and where a distance
// on the paper lands at a resolution.

#include <QColor>
#include <QImage>

#include <cmath>

namespace testsupport {

inline bool isInk(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

inline bool isPaper(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

// The pixel column or row of a distance from the paper's edge.
inline int pixelAt(double mm, int dpi)
{
    return int(std::lround(mm / 25.4 * dpi));
}

} // namespace testsupport
