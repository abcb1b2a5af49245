#pragma once
// Where a picture goes inside its rectangle, by size mode. Rectangles are in
// 0.1 mm with y growing upwards, so a usual rectangle has top > bottom and a
// negative height; every rule below keeps the picture the right way up for
// either direction.

#include "platform/wintypes.h"

namespace imagegeometry {

enum SizeMode {
    kStretch = 0,             // over the whole rectangle
    kKeepAspectTopLeft = 1,   // as large as fits, proportions kept, at the top-left corner
    kPhysicalTopLeft = 2,     // the image's physical size, at the top-left corner
    kKeepAspectCentred = 3,   // as large as fits, proportions kept, centred
    kPhysicalCentred = 4,     // the image's physical size, centred
};

// Size modes 0 to 4 draw; any other draws nothing.
bool isDrawingSizeMode(int sizeMode);

// Modes 3 and 4 only: centres a w × h area (h negative for a y-up picture)
// on the rectangle's centre, halves truncated toward zero.
void CentreImageRect(RECT *rect, int width, int height, int sizeMode);

// Fits `rect` in place to the area the picture takes:
//  - modes 1 and 3 by the proportions propWidth : propHeight (pixels);
//  - modes 2 and 4 by the physical size in 0.1 mm when both are known;
//    otherwise (or when a proportion is 0) the rectangle stays as it is and
//    the picture is stretched over it;
//  - mode 0 and other modes: unchanged.
void FitImageRect(RECT *rect, int sizeMode, int propWidth, int propHeight, int physWidth,
                  int physHeight);

// The size a picture without a stated resolution takes in modes 2 and 4:
// its pixels at the screen's 96 dots per inch, in 0.1 mm.
int screenSizeTenthMm(int pixels);

} // namespace imagegeometry
