#pragma once
// The clip of a frame with rounded corners, shared by the grid and the cross
// table: a rounded-rectangle region with the corners whose bit is clear
// (1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left) added back as
// squares, so that those corners stay square.

class CFDC;
class CRgn;

// Builds the region over the logical rectangle (0.1 mm, y up) with corners of
// diameter `size` and selects it as the device's clip; `region` keeps it
// alive until the caller removes the clip. False, with no clip selected, when
// `size` or `cornerBits` is 0.
bool SelectRoundedFrameClip(CFDC *dc, int left, int top, int right, int bottom, int size,
                            int cornerBits, CRgn &region);
