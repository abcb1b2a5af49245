// FormEditor: insert-and-push placement. With Shift held, what is inserted on
// an edge of a row (or column) of touching objects pushes the chain behind
// the insertion line right (or down) by its own size.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Probe: the square around the point; scan: the distance below which an
// edge lies on the insertion line; alignment thresholds across the line.
constexpr int kProbeHalf = 10;
// Compared with "less than": an edge 9 units from the line lies on it, one 10 units away does not.
constexpr int kLineDistance = 10;
// For a push to the right: how far the block's top or bottom may lie from the row's and still be
// aligned to it.
constexpr int kAlignRow = 30;
// The same for a push down, measured at the left and right edges.
constexpr int kAlignColumn = 50;
// A reorder move through free space may stray this far across its axis.
constexpr int kSweepDrift = 100;

// Directions of a push: 2 right and 3 down along a chain; a move through free
// space gives 1 down, 3 up, 2 left and 4 right (kNone: nothing moves).
constexpr int kNone = 0;
// 2 and 3 overlap with the chain directions, where they mean right and down. That works because
// these values later only choose the axis; the sign of shiftX or shiftY decides which way the
// objects go.
constexpr int kDown = 1;
constexpr int kLeft = 2;
constexpr int kUp = 3;
constexpr int kRight = 4;

// In form coordinates y grows upward, so a normal rectangle has top >= bottom, and moving down
// lowers y.
RECT normal(const CDrawObj *object)
{
    return MakeNormalRect(object->m_rect);
}

// Inclusive: rectangles that share only an edge or a corner meet.
bool meets(const RECT &a, const RECT &b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Whether two rectangles overlap across the push axis: vertically for a push right (2),
// horizontally otherwise. Strict, so objects that only share a border line are in different rows
// or columns.
bool overlapsAcross(int direction, const RECT &a, const RECT &b)
{
    if (direction == 2)
        return a.bottom < b.top && a.top > b.bottom;
    return a.left < b.right && a.right > b.left;
}

// Starts from an inside-out rectangle that the first object replaces. An empty list returns that
// start value unchanged, so its width and height are negative.
RECT boundsOf(const std::vector<CDrawObj *> &objects)
{
    RECT r{1000000, -1000000, -1000000, 1000000};
    for (const CDrawObj *object : objects) {
        const RECT o = normal(object);
        r.left = std::min(r.left, o.left);
        r.top = std::max(r.top, o.top);
        r.right = std::max(r.right, o.right);
        r.bottom = std::min(r.bottom, o.bottom);
    }
    return r;
}

template <class T>
bool contains(const std::vector<T> &list, const T &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The transient lists of one call.
struct PushLists {
    std::vector<CDrawObj *> candidates;
    std::vector<GRPMOVEINFO> groups;
    std::vector<CDrawObj *> push;
    // The length is taken when the group is noted; 0 means that no single object was pushed before
    // it, which is what the search for the anchor looks for.
    std::vector<std::pair<int, size_t>> pushedGroups;  // group slot, push-list length

    bool groupPushed(int slot) const
    {
        return std::any_of(pushedGroups.begin(), pushedGroups.end(),
                           [slot](const auto &g) { return g.first == slot; });
    }

    // Keeps the push list free of duplicates; an object listed twice would be moved twice.
    void append(CDrawObj *object)
    {
        if (!contains(push, object))
            push.push_back(object);
    }

    // Call it before following the group's chain: it marks the group as visited and fixes the
    // recorded length.
    void noteGroupPushed(int slot) { pushedGroups.emplace_back(slot, push.size()); }

    // Candidates overlapping the object on its far side.
    void addOverlapping(int direction, CDrawObj *object)
    {
        // Takes along what lies over the object and starts no nearer than it does, so a stack
        // stays together. These objects join the push list, but no chain is followed from them.
        const RECT r = normal(object);
        for (CDrawObj *other : candidates) {
            if (other == object || contains(push, other))
                continue;
            const RECT o = normal(other);
            const bool farSide = direction == 2 ? o.left >= r.left : o.top <= r.top;
            if (farSide && meets(o, r) && FormRectsIntersect(o, r))
                push.push_back(other);
        }
    }

    // Edges must be equal to the unit; the line distance does not apply within a chain. For a push
    // right, a base ending at x = 200 is touched by an object starting at 200, not at 201.
    bool touches(int direction, const RECT &base, const RECT &r) const
    {
        if (direction == 2)
            return r.left == base.right && overlapsAcross(2, r, base);
        return r.top == base.bottom && overlapsAcross(3, r, base);
    }

    // Follows the chain recursively from the far edge of base. Groups and objects are marked as
    // pushed before the recursion goes on from them, so it ends even where rectangles touch in a
    // ring.
    void collectChain(int direction, const RECT &base, const CDrawObj *excludeObject,
                      int excludeGroup)
    {
        bool groupTouched = false;
        for (const GRPMOVEINFO &group : groups) {
            if (group.slot == excludeGroup || groupPushed(group.slot)
                || !touches(direction, base, group.rect))
                continue;
            groupTouched = true;
            noteGroupPushed(group.slot);
            collectChain(direction, group.rect, nullptr, group.slot);
        }
        // A touched group carries the chain on from its own bounds, so single objects touching the
        // same base are not examined here.
        if (groupTouched)
            return;
        for (CDrawObj *object : candidates) {
            if (object == excludeObject || contains(push, object)
                || !touches(direction, base, normal(object)))
                continue;
            push.push_back(object);
            addOverlapping(direction, object);
            collectChain(direction, normal(object), nullptr, -1);
        }
    }
};

} // namespace

// Finds out what a Shift insertion at the point would push: 0 for nothing, 2 for right, 3 for
// down. Without a usable edge it gives 10 or 20, the vertical or horizontal sweep that only mode 2
// of InsertAndPush acts on. The object at the line goes to *edge, which stays null when none was
// found.
int FormEditor::ProbeInsertEdge(int mode, CDrawObj **edge, POINT point, int keyFlags)
{
    if (edge)
        *edge = nullptr;
    if (!(keyFlags & kModShift))
        return 0;
    const bool moving = mode == 1 || mode == 2;
    const RECT selection = boundsOf(m_state.m_selection);
    const RECT pressed = m_state.m_rcPressSelection;
    // A selection still at its pressed place has not been moved, so there is nothing to push.
    if (moving && selection == pressed)
        return 0;
    const RECT square{point.x - kProbeHalf, point.y + kProbeHalf, point.x + kProbeHalf,
                      point.y - kProbeHalf};
    struct Hit {
        int count = 0;
        CDrawObj *object = nullptr;
        int distance = 0;
    };
    Hit top, right, bottom, left;
    bool corner = false;
    // Counts the hit and keeps the nearest object; on equal distance the first one stays.
    auto keep = [](Hit &hit, CDrawObj *object, int distance) {
        ++hit.count;
        if (!hit.object || distance < hit.distance) {
            hit.object = object;
            hit.distance = distance;
        }
    };
    for (CDrawObj *object : m_doc.m_objects) {
        const bool selected = IsSelected(object);
        if (moving && selected)
            continue;
        const RECT r = normal(object);
        // An unselected object that shares the selection's top left, top right or bottom left
        // corner makes the edge hits count for nothing below.
        if (!selected && !m_state.m_selection.empty()
            && ((r.left == selection.left && r.top == selection.top)
                || (r.right == selection.right && r.top == selection.top)
                || (r.left == selection.left && r.bottom == selection.bottom)))
            corner = true;
        if (!meets(r, square))
            continue;
        // The edges are tested as strips one unit thick, so a square wholly inside an object hits
        // none of them.
        const bool onTop = meets(RECT{r.left, r.top, r.right, r.top - 1}, square);
        const bool onRight = meets(RECT{r.right - 1, r.top, r.right, r.bottom}, square);
        const bool onBottom = meets(RECT{r.left, r.bottom + 1, r.right, r.bottom}, square);
        const bool onLeft = meets(RECT{r.left, r.top, r.left + 1, r.bottom}, square);
        // An object counts for one edge only. Where the square meets several, left wins over
        // bottom, bottom over right and right over top; at the top right corner the hit goes to
        // right.
        if (onTop && !onRight && !onBottom && !onLeft)
            keep(top, object, std::abs(r.top - point.y));
        else if (onRight && !onBottom && !onLeft)
            keep(right, object, std::abs(r.right - point.x));
        else if (onBottom && !onLeft)
            keep(bottom, object, std::abs(r.bottom - point.y));
        else if (onLeft)
            keep(left, object, std::abs(r.left - point.x));
    }
    const int hits = top.count + right.count + bottom.count + left.count;
    if (hits == 0 || corner) {
        const int dx = std::abs(selection.left - pressed.left);
        const int dy = std::abs(selection.top - pressed.top);
        // The longer way moved chooses the axis: 5 across and 80 down gives 10. Equal distances,
        // and calls that are not moves, give 20.
        return moving && dx < dy ? 10 : 20;
    }
    // A majority of left and right hits means a row; a tie is treated as a column. The object
    // ending at the line is preferred as the edge, because the chain is followed from its far
    // side.
    if (left.count + right.count > top.count + bottom.count) {
        if (edge)
            *edge = right.object ? right.object : left.object;
        return 2;
    }
    if (edge)
        *edge = bottom.object ? bottom.object : top.object;
    return 3;
}

// Makes room at the insertion line and returns where the insertion goes. modeCode -1 moves the
// selection to the line, -2 handles a sweep through free space, -3 pastes the clipboard, and other
// values are the number of new objects of *size. Chains are collected first, then the anchor is
// read, and only then are objects moved. {0, 0} means that the push did not take place.
POINT FormEditor::InsertAndPush(int modeCode, POINT point, int direction, SIZE *size,
                                CDrawObj *edge)
{
    const int mode = modeCode == -1 ? 1 : modeCode == -2 ? 2 : modeCode == -3 ? 3 : 0;
    const int count = mode == 0 ? std::max(modeCode, 1) : 1;
    UndoHistory &history = m_doc.m_undoHistory;
    // Kept because the step number is raised while the moves are recorded and must be put back at
    // the end.
    const int counter = history.step;
    PushLists lists;
    RECT block{};
    int shiftX = 0;  // added to every x of a pushed object
    int shiftY = 0;  // subtracted from every y
    POINT answer = point;

    // A Shift-paste without an edge is an ordinary paste at the point.
    if (mode == 3 && direction != 2 && direction != 3) {
        PasteObjects(point.x, point.y);
        return POINT{0, 0};
    }
    if ((mode == 1 || mode == 0) && direction != 2 && direction != 3)
        return POINT{0, 0};

    switch (mode) {
    case 1:
        block = boundsOf(m_state.m_selection);
        break;
    case 3: {
        Select(nullptr, 0);
        std::vector<CDrawObj *> copies;
        for (const auto &object : m_state.m_clipboard)
            copies.push_back(object.get());
        block = boundsOf(copies);
        // The clipboard's bounds keep their size, but their top left corner goes to the point.
        block = RECT{point.x, point.y, point.x + (block.right - block.left),
                     point.y - (block.top - block.bottom)};
        break;
    }
    case 0:
        shiftX = size ? size->cx : 0;
        shiftY = size ? size->cy : 0;
        break;
    default:
        break;
    }
    if (mode == 1 || mode == 3) {
        shiftX = block.right - block.left;
        shiftY = block.top - block.bottom;
    }

    // Candidates: neither switched off nor locked, nor selected (modes 1-3),
    // groups apart.
    const bool skipSelected = mode != 0 && !m_state.m_selection.empty();
    auto eligible = [&](CDrawObj *object) {
        return !IsObjectHidden(object)
            && !(skipSelected && IsSelected(object));
    };
    std::vector<int> slotOf(m_doc.m_objects.size(), -1);
    for (int slot = 0; slot < int(m_doc.groups.m_groupSelect.size()); ++slot) {
        const std::vector<CDrawObj *> &members = m_doc.groups.m_groupSelect[size_t(slot)];
        if (members.empty())
            continue;
        // One eligible member is enough for the group to take part, and its bounds then cover the
        // other members too.
        if (std::none_of(members.begin(), members.end(), eligible))
            continue;
        lists.groups.push_back(GRPMOVEINFO{slot, boundsOf(members)});
    }
    // Looks through the groups of the form, not only those listed above, so a member of a group
    // left out does not turn up as a single candidate.
    auto inGroup = [&](CDrawObj *object) {
        for (const auto &members : m_doc.groups.m_groupSelect) {
            if (contains(members, object))
                return true;
        }
        return false;
    };
    for (CDrawObj *object : m_doc.m_objects) {
        if (eligible(object) && !inGroup(object))
            lists.candidates.push_back(object);
    }

    RECT aligned = block;
    int pushDirection = direction;
    if (mode == 1 || mode == 3) {
        const int line = direction == 2 ? point.x : point.y;
        bool found = false;
        int position = line;
        int high = 0, low = 0;  // the extent across the line
        // The first object at the line fixes the position: its near edge if it is pushed, its far
        // edge if it only ends there. Later ones leave the position alone, and only pushed ones
        // widen the extent.
        auto consider = [&](const RECT &r, bool pushed) {
            if (!found) {
                found = true;
                position = direction == 2 ? (pushed ? r.left : r.right)
                                          : (pushed ? r.top : r.bottom);
                high = direction == 2 ? r.top : r.left;
                low = direction == 2 ? r.bottom : r.right;
            } else if (pushed) {
                high = direction == 2 ? std::max(high, int(r.top)) : std::min(high, int(r.left));
                low = direction == 2 ? std::min(low, int(r.bottom))
                                     : std::max(low, int(r.right));
            }
        };
        auto nearEdge = [&](const RECT &r) {
            return std::abs((direction == 2 ? r.left : r.top) - line) < kLineDistance;
        };
        auto farEdge = [&](const RECT &r) {
            return std::abs((direction == 2 ? r.right : r.bottom) - line) < kLineDistance;
        };
        for (const GRPMOVEINFO &group : std::vector<GRPMOVEINFO>(lists.groups)) {
            if (!overlapsAcross(direction, group.rect, block))
                continue;
            // What starts at the line is pushed along with its chain; what ends there stays and
            // only helps to align the block.
            if (nearEdge(group.rect)) {
                consider(group.rect, true);
                if (!lists.groupPushed(group.slot)) {
                    lists.noteGroupPushed(group.slot);
                    lists.collectChain(direction, group.rect, nullptr, group.slot);
                }
            } else if (farEdge(group.rect)) {
                consider(group.rect, false);
            }
        }
        for (CDrawObj *object : std::vector<CDrawObj *>(lists.candidates)) {
            const RECT r = normal(object);
            if (!overlapsAcross(direction, r, block))
                continue;
            if (nearEdge(r)) {
                consider(r, true);
                if (!contains(lists.push, object)) {
                    lists.push.push_back(object);
                    lists.addOverlapping(direction, object);
                    lists.collectChain(direction, r, nullptr, -1);
                }
            } else if (farEdge(r)) {
                consider(r, false);
            }
        }
        if (found && direction == 2) {
            const int width = block.right - block.left;
            const int height = block.top - block.bottom;
            aligned.left = position;
            // The closer edge is aligned if it is near enough. With the block from 100 down to 60
            // and the row from 120 to 65, dB is 5 and dT is 20, so the top becomes 105 and the
            // bottom meets the row at 65. If both are more than kAlignRow away, the block keeps
            // its height on the form.
            const int dB = low - block.bottom;
            const int dT = std::abs(high - block.top);
            if (std::abs(dB) < kAlignRow && std::abs(dB) < dT)
                aligned.top = block.top + dB;
            else if (!(std::abs(dB) > kAlignRow && dT > kAlignRow))
                aligned.top = high;
            aligned.right = aligned.left + width;
            aligned.bottom = aligned.top - height;
        } else if (found) {
            const int width = block.right - block.left;
            const int height = block.top - block.bottom;
            aligned.top = position;
            // The same across a column: a block from 200 to 300 against a column from 180 to 310
            // has dR 10 and dL 20, so it moves to 210 and ends at 310.
            const int dR = low - block.right;
            const int dL = std::abs(high - block.left);
            if (std::abs(dR) < kAlignColumn && std::abs(dR) < dL)
                aligned.left = block.left + dR;
            else if (!(std::abs(dR) > kAlignColumn && dL > kAlignColumn))
                aligned.left = high;
            aligned.right = aligned.left + width;
            aligned.bottom = aligned.top - height;
        }
    } else if (mode == 2) {
        pushDirection = kNone;
        const RECT before = m_state.m_rcPressSelection;
        const RECT now = boundsOf(m_state.m_selection);
        const int dx = now.left - before.left;
        const int dy = now.top - before.top;
        // The swept objects go the opposite way by the selection's own size, filling the place it
        // left. A selection 40 high that moved down sets shiftY to -40, which raises them by 40.
        if (direction == 10 && std::abs(dx) <= kSweepDrift && dy != 0) {
            pushDirection = dy < 0 ? kDown : kUp;
            shiftY = dy > 0 ? now.top - now.bottom : -(now.top - now.bottom);
        } else if (direction == 20 && std::abs(dy) <= kSweepDrift && dx != 0) {
            pushDirection = dx < 0 ? kLeft : kRight;
            shiftX = dx < 0 ? now.right - now.left : -(now.right - now.left);
        }
        // An object is swept if it lies wholly between the old and the new place, with one unit of
        // tolerance at both ends, and overlaps the new place across the move.
        auto swept = [&](const RECT &r) {
            switch (pushDirection) {
            case 1:
                return r.top <= before.bottom + 1 && r.bottom >= now.bottom - 1
                    && overlapsAcross(3, r, now);
            case 3:
                return r.bottom >= before.top - 1 && r.top <= now.top + 1
                    && overlapsAcross(3, r, now);
            case 2:
                return r.right <= before.left + 1 && r.left >= now.left - 1
                    && overlapsAcross(2, r, now);
            case 4:
                return r.left >= before.right - 1 && r.right <= now.right + 1
                    && overlapsAcross(2, r, now);
            default: return false;
            }
        };
        if (pushDirection != kNone) {
            for (CDrawObj *object : lists.candidates) {
                if (swept(normal(object)))
                    lists.append(object);
            }
            // In a sweep, group members are tested one by one, so only the swept members move, not
            // the group as a whole.
            for (const GRPMOVEINFO &group : lists.groups) {
                for (CDrawObj *member : m_doc.groups.m_groupSelect[size_t(group.slot)]) {
                    if (swept(normal(member)))
                        lists.append(member);
                }
            }
        }
    } else if (edge) {
        Select(nullptr, 0);
        // The edge object is the base of the chain and is itself excluded, so it stays in place.
        lists.collectChain(direction, normal(edge), edge, -1);
    }

    // With nothing to push, a move ends here and a paste becomes an ordinary one at the point. The
    // other modes go on, and the answer stays the given point.
    if (lists.push.empty() && lists.pushedGroups.empty()) {
        if (mode == 1)
            return POINT{0, 0};
        if (mode == 3) {
            PasteObjects(point.x, point.y);
            return POINT{0, 0};
        }
    }

    // The anchor: the first group noted while the push list was empty, else
    // the first object pushed.
    const CDrawObj *anchorObject = nullptr;
    bool anchored = false;
    for (const auto &[slot, length] : lists.pushedGroups) {
        if (length != 0)
            continue;
        const auto it = std::find_if(lists.groups.begin(), lists.groups.end(),
                                     [slot = slot](const GRPMOVEINFO &g) { return g.slot == slot; });
        if (it != lists.groups.end()) {
            answer = POINT{it->rect.left, it->rect.top};
            anchored = true;
        }
        break;
    }
    if (!anchored && !lists.push.empty()) {
        anchorObject = lists.push.front();
        const RECT r = normal(anchorObject);
        answer = POINT{r.left, r.top};
    }
    if (mode == 0 && size) {
        const RECT r = anchorObject ? normal(anchorObject) : RECT{};
        // New objects take the anchor's height in a row or its width in a column. The push covers
        // the whole number of them: three objects 50 wide shift the chain by 150. Without a single
        // anchor object the given size stays.
        if (direction == 2) {
            size->cy = anchorObject ? r.top - r.bottom : size->cy;
            shiftX *= count;
        } else {
            size->cx = anchorObject ? r.right - r.left : size->cx;
            shiftY *= count;
        }
    }

    // Group members join only now, because the choice of the anchor relies on the push list
    // holding single objects.
    for (const auto &[slot, length] : lists.pushedGroups) {
        for (CDrawObj *member : m_doc.groups.m_groupSelect[size_t(slot)])
            lists.append(member);
    }

    // Every record of the call goes under the next step; the caller opens it.
    history.step = counter + 1;
    const bool horizontal = pushDirection == kLeft || pushDirection == kRight;
    const int dx = horizontal ? shiftX : 0;
    // Negative because shiftY counts downward while y grows upward.
    const int dy = horizontal ? 0 : -shiftY;
    // A grid is moved by its point and rectangle, with its own undo record taken first. Other
    // kinds go through the Rect property; objects without a print rectangle stay where they are.
    auto moveObject = [&](CDrawObj *object, int mx, int my) {
        if (mx == 0 && my == 0)
            return;
        if (auto *grid = dynamic_cast<CGridObj *>(object)) {
            grid->m_undo.RecordPoint(4, &grid->d.pnt, grid, history.step);
            grid->d.pnt.x += mx;
            grid->d.pnt.y += my;
            grid->m_rect.OffsetRect(mx, my);
            InvalidateObject(grid);
            return;
        }
        RECT *print = PrintRectOf(object);
        if (!print)
            return;
        PROPVALUE request;
        request.id = int(PropertyId::Rect);
        request.rect = *print;
        request.rect.OffsetRect(mx, my);
        ApplyPropertyToObject(object, request);
        InvalidateObject(object);
    };
    if (pushDirection != kNone) {
        for (CDrawObj *object : lists.push) {
            // These kinds may be in the push list, and even serve as the anchor, but they are not
            // moved.
            const int type = object->m_nPrintType;
            if (type == kPrintPolyLine || type == kPrintTable || type == kPrintCrossTable
                || type == kPrintTile)
                continue;
            moveObject(object, dx, dy);
        }
    }
    if (mode == 1) {
        const RECT from = block;
        for (CDrawObj *object : std::vector<CDrawObj *>(m_state.m_selection)) {
            RecordObjectChange(object, kUndoRectMoved, 0);
            // The selection moves by the difference between its aligned and its present corner, so
            // alignment also corrects a block dropped a few units off the line.
            moveObject(object, aligned.left - from.left, aligned.top - from.top);
        }
    }
    // Back to the caller's number before pasting, so the step opened next gets the number the
    // moves were recorded under.
    history.step = counter;
    // The anchor's corner was read before the push, so the paste lands where the chain used to
    // begin.
    if (mode == 3)
        PasteObjects(answer.x, answer.y);
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
    return answer;
}
