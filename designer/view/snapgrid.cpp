/*
 * Computes where the grid lies and draws it, in two separate steps. BuildGridLines merges pitch
 * lines, column boundaries and extra positions into one list of x positions with a parallel list
 * of solid flags, plus a list of y positions. DrawGridLines turns that result into crosses or full
 * lines, negating y because the device's axis points up.
 */
#include "designer/view/snapgrid.h"

#include "engine/device/fdc.h"
#include "engine/edit/snapsettings.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

namespace designer {

namespace {

int tenths(double value, int unit)
{
    return GridValueToUnits(value, unit);
}

} // namespace

GridLines BuildGridLines(const GridInput &in)
{
    GridLines lines;
    // A pitch that converts to 0 or less would keep the loops below from ever reaching their
    // limit.
    const int px = std::max(tenths(in.pitchX, in.unit), 1);
    const int py = std::max(tenths(in.pitchY, in.unit), 1);
    const int ox = tenths(in.offsetX, in.unit);
    const int oy = tenths(in.offsetY, in.unit);
    const int right = in.printable.right, bottom = in.printable.bottom;
    lines.width = in.printable.right - in.printable.left;
    lines.height = in.printable.bottom - in.printable.top;

    lines.ys.push_back(oy);
    for (int y = oy + py; y <= bottom - py; y += py)
        lines.ys.push_back(y);

    std::vector<int> boundaries = in.columnBoundaries;
    std::sort(boundaries.begin(), boundaries.end());
    std::vector<std::pair<int, std::uint8_t>> xs{{ox, 0}};
    size_t next = 0;
    // Far below any position, yet halved so that x - lastBoundary cannot overflow.
    int lastBoundary = INT_MIN / 2;
    for (int x = ox + px; x < right; x += px) {
        while (next < boundaries.size() && boundaries[next] <= x) {
            xs.emplace_back(boundaries[next], 1);
            lastBoundary = boundaries[next++];
        }
        // A pitch line close to a column boundary gives way to it.
        const bool nearLast = x - lastBoundary < px / 2;
        // With px 50 the limit is 25: a boundary at 120 removes the line at 100 (20 away) but
        // keeps the one at 150 (30 away).
        const bool nearNext = next < boundaries.size() && boundaries[next] - x < px / 2;
        if (!nearLast && !nearNext)
            xs.emplace_back(x, 0);
    }
    // Boundaries beyond the last pitch line are still kept.
    for (; next < boundaries.size(); ++next)
        xs.emplace_back(boundaries[next], 1);
    for (int extra : in.extraX)
        xs.emplace_back(extra, 0);
    // The offset line stays first whatever its position; the others are sorted with their flags
    // still attached.
    std::stable_sort(xs.begin() + 1, xs.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[x, flag] : xs) {
        lines.xs.push_back(x);
        lines.solid.push_back(flag);
    }
    return lines;
}

void DrawGridLines(CFDC &device, const GridLines &lines, COLORREF colour, int style)
{
    // Width 0 gives a line one pixel wide at any scale.
    CPen solid(PS_SOLID, 0, colour);
    CPen dotted(PS_DOT, 0, colour);
    CPen *previous = device.SelectPen(&solid);
    if (style == 1) {
        for (int x : lines.xs) {
            for (int y : lines.ys) {
                const POINT across[] = {{x - 2, -y}, {x + 3, -y}};
                const POINT down[] = {{x, -y + 2}, {x, -y - 3}};
                device.Polyline(across, 2);
                device.Polyline(down, 2);
            }
        }
    } else {
        for (size_t i = 0; i < lines.xs.size(); ++i) {
            const int x = lines.xs[i];
            if (x > lines.width)
                break;
            // A line at 0 would fall on the edge of the printable area.
            if (x == 0)
                continue;
            device.SelectPen(lines.solid[i] ? &solid : &dotted);
            const POINT line[] = {{x, 0}, {x, -lines.height}};
            device.Polyline(line, 2);
        }
        for (int y : lines.ys) {
            if (y == 0)
                continue;
            const POINT line[] = {{0, -y}, {lines.width, -y}};
            device.Polyline(line, 2);
        }
    }
    // Both pens are locals, so the device must let go of them before they are destroyed.
    device.SelectPen(previous);
}

} // namespace designer
