// The boundary drag of several selected objects by a side handle.

#include "engine/edit/boundarydrag.h"

#include "engine/model/drawobj.h"

#include <algorithm>

namespace {

// The two edges of a rectangle along one axis, ordered so that "far" lies
// beyond the boundary: right for the horizontal handles, bottom (the smaller
// y, the form's y axis pointing up) for the vertical ones. `sign` turns a
// form coordinate into a distance along the axis.
struct Span {
    LONG *nearEdge;
    LONG *farEdge;
    int sign;
};

Span spanOf(RECT &r, bool horizontal)
{
    if (horizontal) {
        return r.left <= r.right ? Span{&r.left, &r.right, 1} : Span{&r.right, &r.left, 1};
    }
    return r.top >= r.bottom ? Span{&r.top, &r.bottom, -1} : Span{&r.bottom, &r.top, -1};
}

} // namespace

bool BoundaryDrag::Begin(const std::vector<CDrawObj *> &selection, CDrawObj *grabbed, int handle,
                         POINT press, int modifiers)
{
    Clear();
    if (handle == 4 || handle == 8)
        m_axis = Axis::Horizontal;
    else if (handle == 2 || handle == 6)
        m_axis = Axis::Vertical;
    else
        return false;
    const bool horizontal = m_axis == Axis::Horizontal;
    m_press = press;
    m_origin = horizontal ? press.x : -press.y;
    m_wholeMove = (modifiers & (kModAlt | kModCtrl)) != 0;
    for (CDrawObj *object : selection) {
        if (modifiers & kModAlt) {
            // Alt: every object moves by the pointer's offset.
            m_entries.push_back({object, Role::Move});
            continue;
        }
        if (modifiers & kModCtrl) {
            // Ctrl: only the grabbed object follows.
            if (object == grabbed)
                m_entries.push_back({object, Role::Move});
            continue;
        }
        RECT r = object->m_rcDragStart;
        const Span s = spanOf(r, horizontal);
        const int nearAt = s.sign * *s.nearEdge;
        const int farAt = s.sign * *s.farEdge;
        const int size = farAt - nearAt;
        if (modifiers & kModShift) {
            // Only the edges on the boundary move, and both sides keep their size.
            if (nearAt == m_origin) {
                m_entries.push_back({object, Role::NearEdge});
                m_maxOffset = std::min(m_maxOffset, size - kMinSize - 1);
            } else if (farAt == m_origin) {
                m_entries.push_back({object, Role::FarEdge});
                m_minOffset = std::max(m_minOffset, kMinSize + 1 - size);
            }
            continue;
        }
        if (nearAt >= m_origin) {
            m_entries.push_back({object, Role::Move});
        } else if (farAt < m_origin) {
            // The objects beyond the boundary never pass one before it.
            m_minOffset = std::max(m_minOffset, farAt - m_origin);
        } else {
            m_entries.push_back({object, Role::StretchFar});
            m_minOffset = std::max(m_minOffset, kMinSize + 1 - size);
        }
    }
    return true;
}

int BoundaryDrag::Drag(POINT point, FormObjectOwner *owner)
{
    if (!Active())
        return 0;
    const bool horizontal = m_axis == Axis::Horizontal;
    if (m_wholeMove) {
        const int dx = point.x - m_press.x;
        const int dy = point.y - m_press.y;
        for (const Entry &entry : m_entries) {
            RECT r = entry.object->m_rcDragStart;
            r.OffsetRect(dx, dy);
            entry.object->MoveToRect(r, owner);
        }
        return horizontal ? dx : dy;
    }
    int offset = (horizontal ? point.x : -point.y) - m_origin;
    offset = std::max(m_minOffset, std::min(offset, m_maxOffset));
    for (const Entry &entry : m_entries) {
        RECT r = entry.object->m_rcDragStart;
        const Span s = spanOf(r, horizontal);
        const int by = s.sign * offset;
        switch (entry.role) {
        case Role::Move:
            *s.nearEdge += by;
            *s.farEdge += by;
            break;
        case Role::StretchFar:
        case Role::FarEdge:
            *s.farEdge += by;
            break;
        case Role::NearEdge:
            *s.nearEdge += by;
            break;
        }
        entry.object->MoveToRect(r, owner);
    }
    return offset;
}
