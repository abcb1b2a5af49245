// Snapping: points and moving rectangles pulled onto the grid pitch, the
// canvas's grid lines, and the edges of tiles, objects, groups and ladder
// bands around them.

#include "engine/edit/arrange.h"

#include "engine/edit/formeditor.h"

#include "engine/edit/placement.h"
#include "engine/edit/snapping.h"
#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"
#include "engine/model/printobjs.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The ladder area values ("@LadderType", 0.01 mm) that snapping reads.
enum LadderValue {
    // These are indexes into m_nLadderValues. Readers divide the values by 10, which brings 0.01
    // mm to the 0.1 mm units of the coordinates compared with them.
    kLadderLeft = 0,
    kLadderRight = 1,
    // From here on the values are y levels; the two before are x positions.
    kFirstHeaderEdge = 2,
    kHeaderEdge = 3,
    kDataEdge = 4,
    kDetailBottomEdge = 5,
    // Readers take one unit off after dividing, so the level used lies just below this edge.
    kFooterEdge = 6,
};

// Also the starting distance when a point is snapped. Comparisons are strict, so an edge exactly
// 15 units away does not pull.
constexpr int kObjectReach = 15;   // objects offered to a moving rectangle
constexpr int kTileReach = 40;     // tiles offered to a moving rectangle
constexpr int kLineEndReach = 20;  // a line's end levels the dragged point

// One axis of pitch snapping, from the line between the value and 0.
int snapAxisToPitch(int value, int pitch)
{
    // Guards the division below; without a pitch the value stays as it is.
    if (pitch <= 0)
        return value;
    // Integer division cuts towards 0, so for negative values base is the line above in value, and
    // the next line is one pitch further down.
    const int base = value / pitch * pitch;
    const int r = std::abs(value - base);
    const double third = pitch / 3.0;
    // The pull is a third of the pitch, capped at 10 units past a line and 15 before the next.
    // With pitch 50, low is 10 and high is 35: 57 goes to 50, 88 goes to 100 and 70 stays.
    // Negative values mirror this, so -88 goes to -100.
    const int low = int(std::min(third, 10.0));
    const int high = int(pitch - std::min(third, 15.0));
    if (r < low)
        return base;
    if (r > high)
        return base + (value < 0 ? -pitch : pitch);
    return value;
}

// Bounds are inclusive: with reach 0, rectangles that merely touch still count.
bool withinReach(const RECT &a, const RECT &b, int reach)
{
    // a and b are normalised (top above bottom).
    return a.left - reach <= b.right && b.left <= a.right + reach && a.bottom - reach <= b.top
        && b.bottom <= a.top + reach;
}

// One axis of FitRectToGrid over ascending lines: lo and hi are the near and
// far edges (left and right, or the downward distances of top and bottom).
// keepBothBeyond: a far edge past the last line keeps both edges.
void fitAxis(int &lo, int &hi, const std::vector<int> &lines, bool keepBothBeyond)
{
    if (lines.empty())
        return;
    // Used for x, where moving only the near edge would change the width of a rectangle that
    // leaves the grid.
    if (keepBothBeyond && hi > lines.back())
        return;
    auto nearest = [&](int v, size_t *index) -> int {
        // An edge before the first line goes to 0, the origin, not to that line.
        if (v < lines.front()) {
            *index = 0;
            return 0;
        }
        size_t best = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            // The lower line wins a tie.
            if (std::abs(lines[i] - v) < std::abs(lines[best] - v))
                best = i;
        }
        *index = best;
        return lines[best];
    };
    size_t loIndex = 0;
    size_t hiIndex = 0;
    int newLo = nearest(lo, &loIndex);
    // Reached only without keepBothBeyond: the far edge stays while the near one may still move.
    int newHi = hi > lines.back() ? hi : nearest(hi, &hiIndex);
    if (newLo == newHi && lo != hi) {
        const int line = newLo;
        if (std::abs(lo - line) > std::abs(hi - line))
            newLo = loIndex > 0 && lines[loIndex - 1] < line ? lines[loIndex - 1] : lo;
        else
            newHi = hiIndex + 1 < lines.size() ? lines[hiIndex + 1] : hi;
    }
    lo = newLo;
    hi = newHi;
}

} // namespace

// Pulls each axis independently. An axis with no edge near enough keeps the incoming offset, so
// callers can chain calls over many rectangles; distances are measured from the unshifted moving
// rectangle each time.
RECT SnapEdgesToRect(POINT offset, const RECT &other, const RECT &moving, int mode,
                     POINT *result)
{
    const int threshold = mode == 1 ? kTileReach : kObjectReach;
    const RECT o = MakeNormalRect(other);
    const RECT m = MakeNormalRect(moving);
    // The first pair (in the listed order) nearer than every later one and
    // than the threshold wins: on a tie the later pair.
    auto pick = [threshold](const int (&d)[4]) {
        for (int i = 0; i < 4; ++i) {
            if (d[i] >= threshold)
                continue;
            // With distances 4, 30, 4, 30 the first fails against the third, which is not smaller,
            // so the third is chosen.
            bool beatsLater = true;
            for (int j = i + 1; j < 4; ++j)
                beatsLater = beatsLater && d[i] < d[j];
            if (beatsLater)
                return i;
        }
        return -1;
    };
    // The order of the pairs settles ties: for two rectangles of equal width, left on left is
    // listed last and wins over right on right. The y pairs end with top on top likewise.
    const int dxs[4] = {o.right - m.right, o.left - m.right, o.right - m.left, o.left - m.left};
    const int xd[4] = {std::abs(dxs[0]), std::abs(dxs[1]), std::abs(dxs[2]), std::abs(dxs[3])};
    const int dys[4] = {o.bottom - m.bottom, o.top - m.bottom, o.bottom - m.top, o.top - m.top};
    const int yd[4] = {std::abs(dys[0]), std::abs(dys[1]), std::abs(dys[2]), std::abs(dys[3])};
    if (const int i = pick(xd); i >= 0)
        offset.x = dxs[i];
    if (const int i = pick(yd); i >= 0)
        offset.y = dys[i];
    if (result)
        *result = offset;
    // Shifts the rectangle as passed, not its normalised copy, so a reversed one keeps its
    // orientation.
    RECT shifted = moving;
    shifted.OffsetRect(offset.x, offset.y);
    return shifted;
}

// Improves best in place, so calls over several rectangles leave the nearest edge of them all,
// separately for x and y. An equal distance does not replace an earlier find.
void SnapPointToEdges(POINT point, const RECT &search, const RECT &other, bool skipX,
                      bool skipY, EdgeBest &best)
{
    RECT grown = MakeNormalRect(other);
    // The margin lets in a rectangle one unit outside the search box; the distance tests below
    // still decide.
    grown.left -= 1;
    grown.right += 1;
    grown.top += 1;
    grown.bottom -= 1;
    // Overlap is needed on both axes, so a rectangle far to the side does not pull the point
    // merely because its top is level with it.
    if (!withinReach(MakeNormalRect(search), grown, 0))
        return;
    const RECT n = MakeNormalRect(other);
    if (!skipX) {
        for (int edge : {n.left, n.right}) {
            if (std::abs(edge - point.x) < best.distanceX) {
                best.distanceX = std::abs(edge - point.x);
                best.x = edge;
            }
        }
    }
    if (!skipY) {
        for (int edge : {n.top, n.bottom}) {
            if (std::abs(edge - point.y) < best.distanceY) {
                best.distanceY = std::abs(edge - point.y);
                best.y = edge;
            }
        }
    }
}

POINT FormArranger::SnapToPitch(POINT point) const
{
    const auto &excel = m_doc.output.m_excelConv;
    // Only x changes its rule under these conditions; y follows the pitch either way.
    const bool excelColumns = m_doc.layout.m_nSheetType == 0 && m_doc.m_pTable
                              && excel[0] == 1 && excel[7] == 1;
    if (excelColumns) {
        // x goes to the nearest table column boundary closer than 15 units.
        int best = point.x;
        int distance = kObjectReach;
        for (int column : m_snap.tableColumns) {
            // Distance shrinks with each find. With columns at 100 and 112, a point at 108 first
            // takes 100 and then 112. With none closer than 15, x is left alone.
            if (std::abs(column - point.x) < distance) {
                distance = std::abs(column - point.x);
                best = column;
            }
        }
        point.x = best;
    } else {
        point.x = snapAxisToPitch(point.x, m_snap.pitchX);
    }
    point.y = snapAxisToPitch(point.y, m_snap.pitchY);
    return point;
}

POINT FormArranger::SnapPoint(POINT point)
{
    if (m_snap.snapMode == 1)
        return SnapToPitch(point);
    // Passing 1 matters: with 0, SnapPointToObjects may fall back to this method, and the two
    // would call each other without end.
    return SnapPointToObjects(point, 1);
}

POINT FormArranger::SnapPointToGrid(POINT point, POINT reference) const
{
    // Compares x, but the result selects which of the two y rules below is used.
    const bool a = point.x >= reference.x;
    // y: the horizontal lines at or above the point and the first below it.
    int above = 0;
    int lastAbove = 0;
    bool hasBelow = false;
    int below = 0;
    // y is negative down the page, so above the page's top the first line below is the one at 0.
    if (point.y > 0) {
        hasBelow = true;
        below = 0;
    } else {
        // Relies on ys being ascending distances, since the walk stops at the first line below the
        // point.
        for (int d : m_snap.ys) {
            const int line = -d;
            if (line >= point.y) {
                ++above;
                lastAbove = line;
            } else {
                hasBelow = true;
                below = line;
                break;
            }
        }
    }
    if (a) {
        // Within half a pitch of the lower line that line wins. With lines every 50, y of -80 goes
        // to -100 and -70 goes to -50. If only one line lies above and the lower one is too far, y
        // stays.
        if (hasBelow && below + m_snap.pitchY / 2 > point.y)
            point.y = below;
        else if (above >= 2)
            point.y = lastAbove;
    } else if (above == 0) {
        point.y = 0;
    } else if (!hasBelow) {
        point.y = lastAbove;
    } else {
        // Equal distances take the lower line.
        point.y = std::abs(lastAbove - point.y) < std::abs(point.y - below) ? lastAbove : below;
    }
    // x: between the first line right of it and the line before.
    const auto &xs = m_snap.xs;
    const auto right = std::upper_bound(xs.begin(), xs.end(), point.x);
    if (right != xs.end() && right != xs.begin()) {
        const int gap = *right - *(right - 1);
        point.x = *right - point.x < gap / 2.0 ? *right : *(right - 1);
    }
    return point;
}

// Tries the sources in a fixed order: ladder edges, tiles, single objects, then group boxes. All
// share one best, and some stages end the search early once anything was found.
POINT FormArranger::SnapPointToObjects(POINT point, int resize)
{
    if (resize == 1 && m_editor.Selection().empty())
        return point;
    if (m_snap.objectSnapOff || (shiftHeld()))
        return point;
    const RECT search{point.x - kObjectReach, point.y + kObjectReach, point.x + kObjectReach,
                      point.y - kObjectReach};
    // Starts at the point itself with the reach as distance, so an axis that finds nothing returns
    // its own coordinate. An edge exactly at the point therefore also counts as unchanged.
    EdgeBest best{point.x, kObjectReach, point.y, kObjectReach};
    auto changed = [&] { return best.x != point.x || best.y != point.y; };
    auto result = [&] { return POINT{best.x, best.y}; };

    // Tile layout with a tile chosen: only the other tiles count.
    if (m_editor.State().m_bTileEditMode && m_editor.State().m_nSelectedTile >= 0) {
        for (const CTyleObject *tile : m_doc.m_tiles) {
            // The chosen tile is left out, or its own edges would hold the point in place.
            if (tile->m_nTileNo != m_editor.State().m_nSelectedTile)
                SnapPointToEdges(point, search, tile->m_rcTile, false, false, best);
        }
        return result();
    }
    if (m_doc.layout.m_nSheetType == 2) {
        const auto &v = m_doc.layout.m_nLadderValues;
        for (int x : {v[kLadderLeft] / 10, v[kLadderRight] / 10}) {
            if (std::abs(x - point.x) < best.distanceX) {
                best.distanceX = std::abs(x - point.x);
                best.x = x;
            }
        }
        // Order matters only for ties, where the earlier level stays.
        std::vector<int> ys{v[kFirstHeaderEdge] / 10};
        for (const auto &group : m_doc.layout.m_ladderGroups)
            ys.push_back(group->m_nHeaderBottom / 10);
        ys.push_back(v[kHeaderEdge] / 10);
        ys.push_back(v[kDataEdge] / 10);
        for (const auto &group : m_doc.layout.m_ladderGroups)
            ys.push_back(group->m_nFooterTop / 10);
        ys.push_back(v[kDetailBottomEdge] / 10);
        ys.push_back(v[kFooterEdge] / 10 - 1);
        for (int y : ys) {
            if (std::abs(y - point.y) < best.distanceY) {
                best.distanceY = std::abs(y - point.y);
                best.y = y;
            }
        }
    }
    if (!m_doc.m_tiles.empty()) {
        for (const CTyleObject *tile : m_doc.m_tiles)
            SnapPointToEdges(point, search, tile->m_rcTile, false, false, best);
        // Because best is shared, a pull from a ladder edge also ends the search here when the
        // form has tiles.
        if (changed())
            return result();
    }
    for (CDrawObj *object : m_doc.m_objects) {
        // Selected objects would pull the point onto themselves; members of a group are
        // represented by the group's box below.
        if (m_editor.IsSelected(object) || m_editor.GroupOf(object) >= 0)
            continue;
        SnapPointToEdges(point, search, object->m_rect, false, false, best);
    }
    if (!changed()) {
        const auto &lists = m_doc.groups.m_groupSelect;
        const auto &selectedGroups = m_editor.State().m_selectedGroups;
        // Selected groups are stored as slot number plus one, since 0 marks an unused entry.
        for (size_t slot = 0; slot < lists.size(); ++slot) {
            if (lists[slot].empty()
                || std::find(selectedGroups.begin(), selectedGroups.end(), int(slot) + 1)
                       != selectedGroups.end())
                continue;
            // Starts from a member rather than an empty rectangle, so the box is not stretched to
            // the origin.
            RECT box = MakeNormalRect(lists[slot].front()->m_rect);
            for (const CDrawObj *member : lists[slot])
                box = UnionOfRects(box, member->m_rect);
            SnapPointToEdges(point, search, box, false, false, best);
        }
        // Nothing pulled, so SnapPoint applies the current mode. This happens only for resize 0,
        // which limits the recursion to one round.
        if (!changed() && resize == 0)
            return SnapPoint(point);
    }
    // Taken before the line step, so an axis already pulled to an edge is not overridden by the
    // line's other end.
    const bool snappedX = best.x != point.x;
    const bool snappedY = best.y != point.y;
    // A single selected line: the dragged end comes level with or plumb to
    // its other end.
    if (m_editor.Selection().size() == 1 && m_editor.Selection().front()->m_nObjectKind == kKindLine) {
        const RECT &r = m_editor.Selection().front()->m_rect;
        // The rectangle is not normalised here: its corners are the real ends of the line,
        // whichever way it runs.
        const POINT ends[2] = {{r.left, r.top}, {r.right, r.bottom}};
        auto far = [&](const POINT &e) {
            return std::abs(e.x - point.x) + std::abs(e.y - point.y);
        };
        // The end farther from the point, by the sum of both distances, is taken as the one not
        // being dragged.
        const POINT other = far(ends[0]) >= far(ends[1]) ? ends[0] : ends[1];
        const int ex = std::abs(other.x - point.x);
        const int ey = std::abs(other.y - point.y);
        if (!snappedX && ex != 0 && ex < kLineEndReach)
            best.x = other.x;
        // If the other end is at y 100 and the point at 112, the gap of 12 is below 20 and the
        // line becomes level.
        if (!snappedY && ey != 0 && ey < kLineEndReach)
            best.y = other.y;
    }
    return result();
}

// Works as one link in a chain: best and distance come in from the previous search and change only
// for a nearer boundary. With a null distance nothing is compared and best comes back as given.
int FormArranger::NearestGroupBoundary(int footer, int best, int *distance, int coordinate) const
{
    for (const auto &group : m_doc.layout.m_ladderGroups) {
        const int y = (footer ? group->m_nFooterTop : group->m_nHeaderBottom) / 10;
        if (distance && std::abs(y - coordinate) < *distance) {
            *distance = std::abs(y - coordinate);
            best = y;
        }
    }
    return best;
}

// Collects one offset and applies it to the whole rectangle, so the size never changes. Pitch mode
// and object mode exclude each other.
RECT FormArranger::SnapMovingRect(const RECT &rect, int axisLock, const CDrawObj *moving)
{
    if (shiftHeld())
        return rect;
    POINT offset{0, 0};
    const RECT n = MakeNormalRect(rect);
    if (m_snap.snapMode == 1) {
        const double thirdX = m_snap.pitchX / 3.0;
        const auto &xs = m_snap.xs;
        auto edgeOffset = [&](int edge, int *dx) {
            const auto next = std::upper_bound(xs.begin(), xs.end(), edge);
            // With no line to the left the distance is 0, which leaves the edge unpulled; with
            // none to the right the huge value can never be within reach.
            const int m = next == xs.begin() ? 0 : edge - *(next - 1);
            const int h = next == xs.end() ? std::numeric_limits<int>::max() / 2 : edge - *next;
            if (std::abs(m) < thirdX)
                *dx = -m;
            else if (std::abs(h) < thirdX)
                *dx = -h;
        };
        edgeOffset(n.left, &offset.x);
        // Runs second and overwrites the left edge's offset when it finds a line. With lines every
        // 50, a rectangle from 110 to 195 gets -10 from its left edge, then 5 from its right, and
        // ends at 115 to 200.
        edgeOffset(n.right, &offset.x);
        const int q = m_snap.pitchY;
        if (q > 0) {
            const double third = q / 3.0;
            // Remainders of the distance down from 0, so adding one moves the rectangle up to the
            // line. With pitch 50, top -60 gives 10 and lands on -50; top -95 gives 45, so -5
            // takes it to -100. The bottom is asked only if the top found nothing.
            const int o = std::abs(n.top) % q;
            const int d = std::abs(n.bottom) % q;
            if (o < third)
                offset.y = o;
            else if (o > q - third)
                offset.y = o - q;
            else if (d < third)
                offset.y = d;
            else if (d > q - third)
                offset.y = d - q;
        }
    } else if (!m_snap.objectSnapOff) {
        bool done = false;
        if (!m_doc.m_tiles.empty()) {
            for (const CTyleObject *tile : m_doc.m_tiles) {
                if (tile->m_nTileNo == m_editor.State().m_nSelectedTile
                    || !withinReach(MakeNormalRect(tile->m_rcTile), n, kTileReach))
                    continue;
                // Offsets are not compared between tiles: for each axis the last tile in the list
                // that pulls decides.
                SnapEdgesToRect(offset, tile->m_rcTile, n, 1, &offset);
            }
            // Only a shift on both axes makes the later sources unnecessary.
            done = offset.x != 0 && offset.y != 0;
        }
        // Tables and cross tables skip objects and groups but still follow tiles and ladder edges.
        const bool tableLike = moving
                               && (moving->m_nObjectKind == kKindTable
                                   || moving->m_nObjectKind == kKindCrossTable);
        if (!done && !tableLike) {
            for (CDrawObj *object : m_doc.m_objects) {
                if (m_editor.IsSelected(object))
                    continue;
                const RECT other = MakeNormalRect(object->m_rect);
                if (withinReach(other, n, kObjectReach))
                    SnapEdgesToRect(offset, other, n, 0, &offset);
            }
            const auto &lists = m_doc.groups.m_groupSelect;
            bool first = true;
            for (const auto &members : lists) {
                if (members.empty())
                    continue;
                // The group being moved does not pull itself.
                if (std::any_of(members.begin(), members.end(),
                                [this](const CDrawObj *o) { return m_editor.IsSelected(o) != 0; }))
                    continue;
                // The first eligible group is tested even if an object has already pulled; later
                // groups only while the offset is still zero.
                if (!first && (offset.x != 0 || offset.y != 0))
                    break;
                first = false;
                RECT box = MakeNormalRect(members.front()->m_rect);
                for (const CDrawObj *member : members)
                    box = UnionOfRects(box, member->m_rect);
                if (withinReach(box, n, kObjectReach))
                    SnapEdgesToRect(offset, box, n, 0, &offset);
            }
        }
        if (!done && m_doc.layout.m_nSheetType == 2) {
            const auto &v = m_doc.layout.m_nLadderValues;
            const int left = v[kLadderLeft] / 10;
            const int right = v[kLadderRight] / 10;
            // The left edge is preferred, and either match replaces an x offset found earlier.
            if (std::abs(n.left - left) < 14)
                offset.x = left - n.left;
            else if (std::abs(n.right - right) < 14)
                offset.x = right - n.right;
            int bestDistance = kObjectReach;
            bool found = false;
            for (int edge : {n.top, n.bottom}) {
                // Starts from the best distance so far, so the bottom edge takes over only when
                // strictly nearer than the top. The starting boundary of 0 is never used, because
                // without a nearer level the distance does not shrink.
                int distance = bestDistance;
                int boundary = NearestGroupBoundary(0, 0, &distance, edge);
                boundary = NearestGroupBoundary(1, boundary, &distance, edge);
                for (int y : {v[kFirstHeaderEdge] / 10, v[kHeaderEdge] / 10, v[kDataEdge] / 10,
                              v[kDetailBottomEdge] / 10, v[kFooterEdge] / 10 - 1}) {
                    if (std::abs(y - edge) < distance) {
                        distance = std::abs(y - edge);
                        boundary = y;
                    }
                }
                if (distance < bestDistance) {
                    bestDistance = distance;
                    offset.y = boundary - edge;
                    found = true;
                }
            }
            (void)found;
        }
    }
    // Applied last, so a locked axis stays put whatever pulled it.
    if (axisLock == 1)
        offset.x = 0;
    else if (axisLock == 2)
        offset.y = 0;
    RECT moved = rect;
    moved.OffsetRect(offset.x, offset.y);
    return moved;
}

RECT FormArranger::FitRectToGrid(const RECT &rect) const
{
    RECT r = MakeNormalRect(rect);
    int left = r.left;
    int right = r.right;
    // Past the last vertical line both x edges stay; in the y call below only the bottom does.
    fitAxis(left, right, m_snap.xs, true);
    // Downward distances: the top is the near edge.
    int top = -r.top;
    int bottom = -r.bottom;
    fitAxis(top, bottom, m_snap.ys, false);
    return RECT{left, -top, right, -bottom};
}

int FormArranger::FitSelectionToGrid()
{
    if (m_editor.Selection().empty())
        return 0;
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    // Each object is fitted on its own, so the gaps between them may change.
    for (CDrawObj *object : m_editor.Selection()) {
        switch (object->m_nPrintType) {
        case kPrintLine:
        case kPrintPage:
        case kPrintBitmap:
        case kPrintStatic:
        case kPrintText:
        case kPrintBarcode:
        case kPrintGrid:
        case kPrintChart:
        case kPrintStamp: break;
        // Continues the loop, not the switch, so kinds not listed, such as tables and polylines,
        // are left untouched.
        default: continue;
        }
        const RECT fitted = FitRectToGrid(object->m_rect);
        // Compared in normalised form because the fitted rectangle is normalised; a reversed one
        // would otherwise always look changed.
        if (fitted == MakeNormalRect(object->m_rect))
            continue;
        changed |= AlignObject(object, fitted, 12);
    }
    // Once after the loop, when all rectangles have their final place.
    if (changed)
        m_editor.RefreshSelectionFrame();
    return changed;
}
