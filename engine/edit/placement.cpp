/*
 * Computes new positions for rectangles in a y-up space, where a height is subtracted from the top
 * to reach the bottom. The rectangle functions take values and return a new one, so they share no
 * state and need no call order. DisplayTypeOf reads the type number that ShiftRectBySection
 * expects; its -1 matches no pair there, which leaves the rectangle in place.
 */
#include "engine/edit/placement.h"

#include "engine/model/printobjs.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace {

int width(const RECT &r)
{
    return std::abs(r.right - r.left);
}

// Heights as magnitudes of the y values: inside the page every y is 0 or below.
int height(const RECT &r)
{
    // Top -100 and bottom -300 give 200; with the two ends swapped the result is negative.
    return std::abs(r.bottom) - std::abs(r.top);
}

} // namespace

RECT ComputeLabelRect(RECT r, const RECT &q, int mode)
{
    const int rw = width(r);
    const int rh = height(r);
    const int qw = width(q);
    const int qh = height(q);
    switch (mode) {
    case 1:
        r.left = q.left;
        r.right = r.left + rw;
        break;
    case 2:
        // Q from 100 to 300 and R 100 wide give 150 to 250. Both halves are truncated, so an R of
        // 101 lands on the same edges.
        r.left = q.right - rw / 2 - qw / 2;
        r.right = q.right + rw / 2 - qw / 2;
        break;
    case 3:
        r.left = q.right - rw;
        r.right = q.right;
        break;
    case 4:
        r.top = q.top;
        r.bottom = r.top - rh;
        break;
    case 5:
        r.top = q.top + rh / 2 - qh / 2;
        r.bottom = q.top - rh / 2 - qh / 2;
        break;
    case 6:
        r.top = q.bottom + rh;
        r.bottom = q.bottom;
        break;
    case 7:
        r.right = r.left + qw;
        break;
    case 8:
        r.bottom = r.top - qh;
        break;
    case 9:
        r.right = r.left + qw;
        r.bottom = r.top - qh;
        break;
    case 10:
        r.top = q.bottom;
        r.bottom = r.top - rh;
        break;
    case 11:
        r.left = q.right;
        r.right = r.left + rw;
        break;
    case 12:
    case 13:
        r = q;
        break;
    case 14:
        // Q lends just its width here, not its position: widths 1000 and 200 give 400 to 600.
        r.left = (qw - rw) / 2;
        r.right = r.left + rw;
        break;
    case 15: {
        const int span = std::abs(q.top - q.bottom);
        const int own = std::abs(r.bottom - r.top);
        r.top = -((span - own) / 2);
        r.bottom = r.top - own;
        break;
    }
    default: break;
    }
    return r;
}

// Going back negates the shift, and 1 to 2 equals 1 to 0 to 2. With end 1000 and start 300, a top
// of -200 becomes -1201 as type 1, then moves by 702 to -499 as type 2, the same as going there
// directly.
RECT ShiftRectBySection(RECT rect, int oldType, int newType, int tableEnd, int tableStart)
{
    int shift = 0;
    if (oldType == 0 && newType == 1)
        shift = -tableEnd - 1;
    else if (oldType == 0 && newType == 2)
        shift = 1 - tableStart;
    else if (oldType == 1 && newType == 0)
        shift = tableEnd + 1;
    else if (oldType == 1 && newType == 2)
        shift = tableEnd - tableStart + 2;
    else if (oldType == 2 && newType == 0)
        shift = tableStart - 1;
    else if (oldType == 2 && newType == 1)
        shift = tableStart - tableEnd - 2;
    rect.top += shift;
    rect.bottom += shift;
    return rect;
}

int DisplayTypeOf(const CDrawObj *object)
{
    int type = -1;
    VisitPrintObject(const_cast<CDrawObj *>(object), [&](auto &o) {
        using Obj = std::decay_t<decltype(o)>;
        // A page number's table position places it; it has no display type.
        if constexpr (!std::is_same_v<Obj, CPagePrntObj>
                      && requires { o.m_data.m_nTablePos; })
            type = o.m_data.m_nTablePos;
    });
    return type;
}

RECT UnionOfRects(const RECT &a, const RECT &b)
{
    const RECT x = MakeNormalRect(a);
    const RECT y = MakeNormalRect(b);
    // With y up, the outer top is the larger value and the outer bottom the smaller.
    return RECT{std::min(x.left, y.left), std::max(x.top, y.top), std::max(x.right, y.right),
                std::min(x.bottom, y.bottom)};
}
