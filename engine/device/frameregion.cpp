// The clip region of a frame with rounded and square corners.

#include "engine/device/frameregion.h"

#include "engine/device/fdc.h"
#include "engine/device/geometry.h"

#include <algorithm>

// Rounds all four corners first, then joins a square of side round / 2 back over each corner whose
// mask bit is clear. The region built is in device units and owned by the caller's object.
void MakeRoundedFrameRegion(CFDC *dc, int left, int top, int right, int bottom, int round,
                            int mask, CRgn &region)
{
    // Regions are made in device units; a print preview keeps its regions in
    // screen pixels.
    const RECT frame = LogicalToClipRect(dc, RECT{left, top, right, bottom});
    if (round <= 0) {
        // A region leaves out its right and bottom edges, so without the + 1 the frame's last
        // column and row of pixels would be cut off.
        region.CreateRectRgn(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
        return;
    }
    // Only the width is used, so the viewport origin a preview adds to both edges cancels out.
    const RECT radius = LogicalToClipRect(dc, RECT{0, 0, round, -round});
    const int size = radius.right - radius.left;
    region.CreateRoundRectRgn(frame.left, frame.top, frame.right + 1, frame.bottom + 1, size,
                              size);
    for (int corner = 0; corner < 4; ++corner) {
        RECT square{};
        if (GetCornerRect(&square, corner, left, top, right, bottom, round / 2, mask))
            continue;
        const RECT device = LogicalToClipRect(dc, square);
        CRgn piece, joined;
        piece.CreateRectRgnIndirect(&device);
        // CombineRgn needs a destination region that already exists, so an empty one is made
        // first.
        joined.CreateRectRgn(0, 0, 0, 0);
        joined.CombineRgn(&region, &piece, RGN_OR);
        region.CopyRgn(&joined);
    }
}

bool SelectRoundedFrameClip(CFDC *dc, int left, int top, int right, int bottom, int round,
                            int mask, CRgn &region)
{
    if (!dc || round <= 0 || mask == 0)
        return false;
    MakeRoundedFrameRegion(dc, left, top, right, bottom, round, mask, region);
    dc->SelectClipRgn(&region);
    return true;
}
