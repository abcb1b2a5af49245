#pragma once
// The two edge tests of snapping, shared by the editor's snapping
// operations and their tests.

#include "platform/wintypes.h"

// The best x and y found so far and their distances (in/out).
struct EdgeBest {
    int x = 0;
    int distanceX = 0;
    int y = 0;
    int distanceY = 0;
};

// A moving rectangle's offset onto another rectangle's edges: on each axis
// the nearest of the four edge pairs below the threshold (15 units, 40 with
// mode 1) wins, a tie going to the later pair; an axis with none keeps the
// given offset. The offset goes to *result; the moved rectangle is returned.
RECT SnapEdgesToRect(POINT offset, const RECT &other, const RECT &moving, int mode,
                     POINT *result);

// When the other rectangle, grown by 1, meets the search box, its left and
// right edges (unless skipX) and its top and bottom (unless skipY) become the
// best x and y when nearer than the best so far.
void SnapPointToEdges(POINT point, const RECT &search, const RECT &other, bool skipX,
                      bool skipY, EdgeBest &best);
