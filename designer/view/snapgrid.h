#pragma once
// The canvas's snap lines and the grid drawn from them: positions in 0.1 mm
// from the printable area's origin (x right, y down), the x positions of a
// table's column boundaries flagged to be drawn solid.

#include "platform/wintypes.h"

#include <cstdint>
#include <vector>

class CFDC;

namespace designer {

struct GridInput {
    double pitchX = 5.0;   // millimetres (inches with unit 1)
    double pitchY = 5.0;
    double offsetX = 0;
    double offsetY = 0;
    int unit = 0;
    RECT printable{50, 50, 2050, 2920};  // 0.1 mm from the paper's top-left, y down
    std::vector<int> columnBoundaries;   // a table's, drawn solid
    std::vector<int> extraX;             // sticker label edges or ladder bands
};

struct GridLines {
    std::vector<int> xs;
    std::vector<std::uint8_t> solid;     // one per x: 1 a column boundary
    std::vector<int> ys;
    int width = 0;                       // the printable area drawn on
    int height = 0;
};

GridLines BuildGridLines(const GridInput &input);

// Style 1 draws small crosses at the intersections, any other dotted lines.
void DrawGridLines(CFDC &device, const GridLines &lines, COLORREF colour, int style);

} // namespace designer
