#pragma once
// Form units (0.1 mm, y up) on a page drawn by QPainter directly, and the
// render hints the page device draws with: shared by the benchmarks'
// QPainter baselines and by the bare programs, which link Qt alone.

#include <QPainter>
#include <QPointF>

#include <cmath>

inline constexpr int kBenchFormOrigin = 50;  // 0.1 mm inside the paper's top-left corner

inline int FormToPixels(double tenths, int dpi)
{
    return int(std::lround(tenths * dpi / 254.0));
}

// A form point (0.1 mm, y up) on the image, for drawing by QPainter directly.
inline QPointF FormPointOnImage(int x, int y, int dpi)
{
    const double scale = dpi / 254.0;
    return QPointF((x + kBenchFormOrigin) * scale, (kBenchFormOrigin - y) * scale);
}

// The render hints the page device draws with (aliased shapes, smoothed
// text), for the QPainter baselines: an antialiased baseline is slower and
// would flatter the device.
inline void UseDeviceRenderHints(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}
