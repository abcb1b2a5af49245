#pragma once
// Placing one object by what lies around it: its edges onto the ruled lines
// and boxes nearby, a dropped item onto the snap grid's cells, and a dropped
// item into the detail band of a ladder form. The geometry is plain
// functions on rectangles and line lists (form units, y up: a rectangle's
// top lies above its bottom); the form-level calls gather the lists.

#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <vector>

class CDrawObj;
class FormDocument;
class FormEditor;

// ---------------------------------------------------------------- ruled lines

// One neighbour an edge may take: a box (rectangle shape, static text, text
// field) or a straight line; diagonal lines are never candidates.
struct RuledCandidate {
    enum Shape { Box, Vertical, Horizontal };
    RECT rect{};      // normalised; a line counts one unit wide (or high)
    Shape shape = Box;
};

// Searched 20 mm to the left and right, 5 mm up and down.
constexpr int kRuledReachX = 200;
constexpr int kRuledReachY = 50;

// The candidate an object offers, false for a kind that offers none (a
// diagonal line, an ellipse, a table ...).
bool RuledCandidateOf(const CDrawObj &object, RuledCandidate *candidate);

// The four edges of `object` (normalised) moved onto the nearest candidate
// edges outside them: left onto the largest x not right of it, right onto the
// smallest x not left of it, from candidates meeting the object widened by
// 200 sideways (horizontal lines never); top and bottom likewise from
// candidates meeting it lengthened by 50 up and down (vertical lines never).
// Every candidate is compared with the edges as they were; an edge with no
// candidate stays. A candidate equal to the object is skipped.
RECT FitToRuledLines(const RECT &object, const std::vector<RuledCandidate> &candidates);

// ---------------------------------------------------------------- grid cells

// The cell a dropped item takes while cell mode is on: three grid columns by
// one row from the snap lines around (x, y). xs: the vertical lines'
// positions, ascending; ys: the horizontal lines' downward distances
// (the line at d lies at y = -d), ascending; pitches in form units. Left is
// the line at or left of x, top the line at or above y, right the first
// line at least three x pitches right of left, bottom the first line at
// least one y pitch below top (the last line when the lists end). A point
// outside the page (x < 0, y > 0) or beyond every line leaves the edges of
// that axis 0.
RECT SnapRectToGridCell(int x, int y, const std::vector<int> &xs, const std::vector<int> &ys,
                        int pitchX, int pitchY);

// ---------------------------------------------------------------- ladder detail

// The highest detail band (0.01 mm) a dropped item is fitted into.
constexpr int kLadderDetailFitHeight = 800;
// How far (form units) a detail text field's right edge may lie left of the
// item for the item to follow it, and the width it then takes.
constexpr int kLadderFollowReach = 50;
constexpr int kLadderFollowWidth = 200;

// A text field of the detail band: its rectangle and tag.
struct LadderDetailField {
    RECT rect{};
    QString tag;
};

// The rectangle fitted into the detail band [bandBottom, bandTop] (0.01 mm,
// y up): when its top lies in the band and the band is at most 800 high, it
// takes the band's top and bottom; then the first field whose tag differs
// from `tag` and whose right edge lies 0 to 50 units left of the item's left
// gives the item's left (that edge) and right (that edge + 200). Returns
// `flag` when the rectangle was fitted, 0 when nothing applies.
int FitRectToLadderDetail(RECT *rect, const QString &tag, int bandTop, int bandBottom,
                          const std::vector<LadderDetailField> &fields, int flag);

// The same for a dropped object of a ladder form (0 for other forms): the
// band from the form's ladder values, the fields from its detail-band text
// fields; the object is placed through the editor, recorded in the step the
// caller has open.
int FitToLadderDetail(FormDocument &doc, FormEditor &editor, CDrawObj &object, int flag);
