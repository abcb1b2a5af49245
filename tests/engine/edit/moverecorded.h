#pragma once
// What the select tool does on release after a drag: each object's move is
// recorded under the open step, then the object takes its new place.

#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"

namespace testsupport {

template <class Objects>
void MoveRecorded(CShowCtrl &engine, const Objects &objects, int dx, int dy)
{
    for (CDrawObj *object : objects) {
        engine.Editor().RecordObjectChange(object, kUndoRectMoved, 0);
        RECT moved = object->m_rect;
        moved.left += dx;
        moved.right += dx;
        moved.top += dy;
        moved.bottom += dy;
        object->MoveToRect(moved, &engine);
    }
}

} // namespace testsupport
