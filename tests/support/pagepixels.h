#pragma once
// Pixel checks of rendered page images: ink, bare paper, and where a distance
// on the paper lands at a resolution.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <vector>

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

// Pixels darker than mid grey inside a region of the image (anti-aliased
// edges count when more than half covered).
inline std::vector<QPoint> darkPixels(const QImage &image, const QRect &region)
{
    std::vector<QPoint> dark;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                dark.push_back(QPoint(x, y));
        }
    }
    return dark;
}

// The bounding box of the pixels of a region that pass a test (of the
// pixel's colour); empty when there are none.
template <typename PixelTest>
QRect boundsWhere(const QImage &image, const QRect &region, PixelTest passes)
{
    QRect box;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (passes(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The bounding box of the dark pixels of a region; empty when there are none.
inline QRect darkBounds(const QImage &image, const QRect &region)
{
    return boundsWhere(image, region, [](QRgb p) { return qGray(p) < 128; });
}

// Pure red ink (a red pen), anti-aliased edges more than half covered.
inline bool isRed(QRgb p)
{
    return qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100;
}

// The runs of dark pixels along a row from x0 to x1, as (first, last) columns.
struct DarkRun {
    int first, last;
    int width() const { return last - first + 1; }
};

inline std::vector<DarkRun> darkRunsOnRow(const QImage &image, int y, int x0 = 0, int x1 = -1)
{
    std::vector<DarkRun> runs;
    if (x1 < 0 || x1 >= image.width())
        x1 = image.width() - 1;
    bool in = false;
    for (int x = std::max(0, x0); x <= x1; ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            if (!in)
                runs.push_back({x, x});
            runs.back().last = x;
            in = true;
        } else {
            in = false;
        }
    }
    return runs;
}

// The vertical rules crossing a band of rows (top to bottom, page pixels)
// from x0 to x1: the first column of each run of columns dark all the way.
inline std::vector<int> verticalRules(const QImage &image, int top, int bottom, int x0, int x1)
{
    std::vector<int> rules;
    bool in = false;
    for (int x = std::max(0, x0); x <= std::min(x1, image.width() - 1); ++x) {
        bool whole = true;
        for (int y = top; y <= bottom && whole; ++y)
            whole = qGray(image.pixel(x, y)) < 128;
        if (whole && !in)
            rules.push_back(x);
        in = whole;
    }
    return rules;
}

// The same for horizontal rules crossing a band of columns.
inline std::vector<int> horizontalRules(const QImage &image, int left, int right, int y0, int y1)
{
    return verticalRules(image.transformed(QTransform().rotate(90)).mirrored(true, false),
                         left, right, y0, y1);
}

} // namespace testsupport
