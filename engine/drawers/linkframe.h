#pragma once
// The designer's mark of the area or column picked inside a table, a grid or
// a cross table: the picked rectangle, dotted, two pixels inside its edges.

#include "platform/wintypes.h"

class CFDC;

constexpr COLORREF kLinkFrameColour = 0x666699;

// Draws nothing for an empty rectangle.
void DrawLinkFrame(CFDC *dc, const RECT &picked);
