/*
 * Outlines the picked part of an object with a five-point dotted line, its inset measured in
 * device pixels and converted to logical units.
 */
#include "engine/drawers/linkframe.h"

#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "platform/dc/gdiobjects.h"

#include <cstdlib>

void DrawLinkFrame(CFDC *dc, const RECT &picked)
{
    const RECT r = MakeNormalRect(picked);
    // A rectangle flat in one direction only is still drawn.
    if (!dc || (r.left == r.right && r.top == r.bottom))
        return;
    SIZE inset{2, 2};
    dc->DPtoLPSize(&inset);
    const int dx = std::abs(int(inset.cx)), dy = std::abs(int(inset.cy));
    // Polyline does not close a figure, so the last point repeats the first.
    const POINT points[] = {{r.left + dx, r.top - dy},
                            {r.right - dx - 2, r.top - dy},
                            {r.right - dx - 2, r.bottom + dy + 2},
                            {r.left + dx, r.bottom + dy + 2},
                            {r.left + dx, r.top - dy}};
    CPen dotted(PS_DOT, 1, kLinkFrameColour);
    CPen *previous = dc->SelectPen(&dotted);
    dc->Polyline(points, 5);
    dc->SelectPen(previous);
}
