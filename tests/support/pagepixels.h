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

// Whether any pixel of a paper area (mm from the top-left corner) is ink.
inline bool inkIn(const QImage &image, int dpi, double left, double top, double right,
                  double bottom)
{
    for (int y = pixelAt(top, dpi); y <= pixelAt(bottom, dpi); ++y) {
        for (int x = pixelAt(left, dpi); x <= pixelAt(right, dpi); ++x) {
            if (isInk(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace testsupport
