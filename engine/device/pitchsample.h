#pragma once
// The character pitch of a fitted font is measured on a fixed text of 17
// full-width characters: its width divided by 34 is the mean half-width cell.

#include "platform/wintypes.h"

class CFDC;

constexpr int kPitchSampleCells = 34;

// Width of the sample in form units in `font`: measured on the device when it
// has a measuring context, else one em (or two cells of a given width) per
// full-width character, so that every run without a device counts alike.
int MeasurePitchSample(CFDC *dc, const LOGFONT &font);
