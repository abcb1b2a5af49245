#pragma once
// The boundary drag of several selected objects: a side handle of one of
// them moves the boundary line through the press point. Objects beyond the
// line move with it, objects across it stretch their far edge, objects
// before it stay; with Shift only the edges lying exactly on the line move.
// No affected object gets kMinSize units or narrower, and the moving ones
// never pass the far edge of an object before the line.

#include "platform/wintypes.h"

#include <vector>

class CDrawObj;
class FormObjectOwner;

class BoundaryDrag {
public:
    // 2 mm: the narrowest an affected object may not become.
    static constexpr int kMinSize = 20;

    // Classifies `selection` (their rectangles as saved at the press in
    // m_rcDragStart) against `press` for side handle 2, 4, 6 or 8 of
    // `grabbed`; modifiers are DragModifier bits. False for any other handle.
    bool Begin(const std::vector<CDrawObj *> &selection, CDrawObj *grabbed, int handle,
               POINT press, int modifiers);
    // Applies the boundary at `point` (form units) to every affected object
    // from its saved rectangle; the applied offset along the handle's axis.
    int Drag(POINT point, FormObjectOwner *owner);
    bool Active() const { return m_axis != Axis::None; }
    void Clear() { *this = BoundaryDrag(); }

private:
    enum class Axis { None, Horizontal, Vertical };
    // What the drag does to an object, along the axis.
    enum class Role { Move, StretchFar, NearEdge, FarEdge };
    struct Entry {
        CDrawObj *object = nullptr;
        Role role = Role::Move;
    };

    Axis m_axis = Axis::None;
    std::vector<Entry> m_entries;
    POINT m_press{};
    bool m_wholeMove = false;  // Alt or Ctrl: objects move by the pointer's offset
    int m_origin = 0;       // the boundary at the press, along the axis
    int m_minOffset = -1000000;
    int m_maxOffset = 1000000;
};
