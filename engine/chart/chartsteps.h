#pragma once
// Small rules every chart renderer shares: the automatic scale step of a
// value axis and the shade of a three-dimensional wall by its angle.

#include "platform/wintypes.h"

// The scale step for an axis whose values span `range` over `length` form
// units; `userStep` is the user's step (0 automatic), taken as it is.
double AxisStep(double userStep, double range, double length);

// The shade of a 3-D wall facing `angle` degrees (clockwise from 12 o'clock);
// colour -1 (kColorNotSet) counts as white.
COLORREF DarkenByAngle(COLORREF colour, double angle);
