#pragma once
// The clip region of a frame with rounded and square corners, as the table
// and the grid keep their fills inside their frames.

#include "platform/dc/gdiobjects.h"

class CFDC;

// The region (device units, print preview included) of a frame whose corners
// with a bit in mask (1 top left, 2 top right, 4 bottom right, 8 bottom left)
// are rounded with diameter `round`; the other corners stay square. A round
// of 0 gives the rectangle. Right and bottom reach one device pixel further,
// so that the frame's own lines lie inside.
void MakeRoundedFrameRegion(CFDC *dc, int left, int top, int right, int bottom, int round,
                            int mask, CRgn &region);

// Builds that region and selects it as the device's clip; `region` keeps it
// alive until the caller removes the clip. False, with no clip selected, when
// `round` or `mask` is 0 (every corner square needs no clip).
bool SelectRoundedFrameClip(CFDC *dc, int left, int top, int right, int bottom, int round,
                            int mask, CRgn &region);
