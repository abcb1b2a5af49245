#pragma once
// The canvas's grid state that snapping reads: the view hands it to the
// editor whenever its switches, its grid settings or its line lists change.

#include <vector>

struct SnapSettings {
    bool gridShown = false;
    // 1 snaps to the grid pitch ("格子"), 0 to neighbouring objects ("近接").
    int snapMode = 0;
    // Snapping to objects is switched off.
    bool objectSnapOff = false;
    // The grid pitch in form units (0.1 mm).
    int pitchX = 50;
    int pitchY = 50;
    // The x positions of the vertical grid lines, ascending, and the
    // downward distances of the horizontal ones (the line at d lies at y = -d).
    std::vector<int> xs;
    std::vector<int> ys;
    // A table's column boundaries (form units) for the Excel-column snapping.
    std::vector<int> tableColumns;
};

// A grid value in the unit of the grid settings (millimetres, or tenths of
// an inch with unit 1) in form units, truncated: 25.4 units a tenth of an inch.
inline int GridValueToUnits(double value, int unit)
{
    return int(value * (unit == 1 ? 25.4 : 10.0));
}
