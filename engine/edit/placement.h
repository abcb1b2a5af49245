#pragma once
// Placing one rectangle against another (the alignment and distribution
// codes the designer and the label pages share) and moving a rectangle
// between display types (as placed, after the table's end, before the
// table's start). Form units, y up: a rectangle's top lies above its bottom.

#include "platform/wintypes.h"

class CDrawObj;

// R placed against the reference Q by a placement code:
//  1 left edges, 2 horizontal centres, 3 right edges, 4 tops, 5 vertical
//  centres, 6 bottoms, 7 Q's width, 8 Q's height, 9 both, 10 directly below
//  Q, 11 directly right of Q, 12 and 13 R becomes Q, 14 centred in a span of
//  Q's width from 0, 15 centred in a span of Q's height from 0. Any other
//  code gives R back. Halves are integer halves, truncated.
RECT ComputeLabelRect(RECT r, const RECT &q, int mode);

// The rectangle moved from one display type (0 as placed, 1 after the
// table's end, 2 before its start) to another with the band offsets: the
// table's end A and its start B (0.1 mm). Left and right stay; a pair that
// is not a change of type gives the rectangle back.
RECT ShiftRectBySection(RECT rect, int oldType, int newType, int tableEnd, int tableStart);

// The display type (table position) of an object, -1 for a kind without one.
int DisplayTypeOf(const CDrawObj *object);

// The smallest normalised rectangle holding both (each normalised first).
RECT UnionOfRects(const RECT &a, const RECT &b);
