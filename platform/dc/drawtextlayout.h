#pragma once
// Line layout of a device context's DrawText: splits a text into lines by the
// DT_* format and places them in a box. Units are whatever the caller measures
// in; y grows downwards from the box's top.

#include "platform/dc/gditypes.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {

struct DrawTextLine {
    QString text;
    double x = 0;      // left of the line from the box's left
    double y = 0;      // top of the line from the box's top
    double width = 0;
};

struct DrawTextLayout {
    std::vector<DrawTextLine> lines;
    double width = 0;   // widest line
    double height = 0;  // all lines
};

// measure: the advance width of a text; lineHeight: the height of one line.
DrawTextLayout layoutDrawText(const QString &text, double boxWidth, double boxHeight,
                              UINT format, double lineHeight,
                              const std::function<double(const QString &)> &measure);

} // namespace platform
