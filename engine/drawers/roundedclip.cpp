// Regions are made in device units; a print preview keeps its regions in
// screen pixels.

#include "engine/drawers/roundedclip.h"

#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

bool SelectRoundedFrameClip(CFDC *dc, int left, int top, int right, int bottom, int size,
                            int cornerBits, CRgn &region)
{
    if (!dc || size <= 0 || cornerBits == 0)
        return false;
    // The logical y axis points up and the device's down, so converted edges can swap; min and max
    // put them back in order.
    auto toDevice = [&](RECT r) {
        dc->LPtoDPRect(&r);
        PreviewRectToScreen(dc, &r);
        return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom),
                    std::max(r.left, r.right), std::max(r.top, r.bottom)};
    };
    const RECT frame = toDevice(RECT{left, top, right, bottom});
    // The diameter goes through the same conversion as the frame, so both are in the same units.
    const RECT radius = toDevice(RECT{0, 0, size, -size});
    const int diameter = radius.right - radius.left;
    // A region leaves out its right and bottom edges; the added 1 keeps the frame's last pixels
    // inside.
    region.CreateRoundRectRgn(frame.left, frame.top, frame.right + 1, frame.bottom + 1, diameter,
                              diameter);
    // With cornerBits 3 and size 40, the two bottom corners get squares of side 20 joined to the
    // region.
    for (int corner = 0; corner < 4; ++corner) {
        RECT square{};
        if (GetCornerRect(&square, corner, left, top, right, bottom, size / 2, cornerBits))
            continue;
        const RECT device = toDevice(square);
        CRgn piece, joined;
        piece.CreateRectRgnIndirect(&device);
        joined.CreateRectRgn(0, 0, 0, 0);
        joined.CombineRgn(&region, &piece, RGN_OR);
        region.CopyRgn(&joined);
    }
    dc->SelectClipRgn(&region);
    return true;
}
