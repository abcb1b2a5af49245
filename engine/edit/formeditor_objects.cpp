// FormEditor: the object list, the selection and the geometry services the
// objects call back into.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/layoutbands.h"
#include "engine/model/drawmarks.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

const DesignHost &viewOr(const DesignHost *view)
{
    static const DesignHost neutral;
    return view ? *view : neutral;
}

template <class T>
void eraseValue(std::vector<T *> &list, const CDrawObj *object)
{
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

} // namespace

void FormEditor::AddObject(CDrawObj *object)
{
    if (!object)
        return;
    m_doc.m_objects.push_back(object);
    ++m_doc.m_nObjectCounter;
    Select(object, 0);
    UndoStep step(m_doc.m_undoHistory);
    RecordObjectChange(object, kUndoCreated, 0);
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateObjectArea(object);
        m_doc.m_pView->SetModified();
    }
}

int FormEditor::RemoveObject(CDrawObj *object)
{
    const int index = m_doc.m_objects.indexOf(object);
    if (index < 0)
        return -1;
    m_doc.ForgetTable(object);
    for (CDrawObj *&slot : m_doc.m_pCrossTables) {
        if (slot == object)
            slot = nullptr;
    }
    // The caller takes over the object (the undo of a delete keeps it).
    m_doc.m_objects.release(object).release();
    // Lists that only refer to objects must not keep one the form no longer holds.
    eraseValue(m_state.m_selection, object);
    eraseValue(m_doc.locks.m_lockedObjects, object);
    for (auto &group : m_doc.groups.m_groupSelect)
        eraseValue(group, object);
    for (CTyleObject *tile : m_doc.m_tiles)
        eraseValue(tile->m_members, object);
    if (m_doc.m_pView)
        m_doc.m_pView->SetModified();
    return index;
}

void FormEditor::RestoreZOrder(int index, CDrawObj *object)
{
    if (!m_doc.header.m_bFormLoaded || !object)
        return;
    std::unique_ptr<CDrawObj> owned = m_doc.m_objects.release(object);
    if (!owned)
        return;
    m_doc.m_objects.insertAt(size_t(std::max(index, 0)), owned.release());
    InvalidateObject(object);
}

void FormEditor::Select(CDrawObj *object, int add)
{
    if (!add) {
        for (CDrawObj *selected : m_state.m_selection)
            InvalidateObject(selected);
        m_state.m_selection.clear();
        m_state.m_selectedGroups.fill(0);
    }
    if (object && !IsSelected(object)) {
        m_state.m_selection.push_back(object);
        InvalidateObject(object);
    }
}

int FormEditor::IsSelected(const CDrawObj *object) const
{
    const std::vector<CDrawObj *> &selection = m_state.m_selection;
    return std::find(selection.begin(), selection.end(), object) != selection.end();
}

void FormEditor::RemoveFromSelection(CDrawObj *object)
{
    eraseValue(m_state.m_selection, object);
}

void FormEditor::InvalidateObject(CDrawObj *object)
{
    if (!m_doc.m_pView || !object)
        return;
    m_doc.m_pView->InvalidateObjectArea(object);
    // The band boundaries are drawn over the objects: an object moved off a
    // boundary must not leave it wiped.
    LayoutBands(*this, m_doc).InvalidateLadderBoundaries();
}

int FormEditor::RedrawObject(CDrawObj *object)
{
    if (const ObjectKindDescriptor *kind = m_host.Kinds().Find(object); kind && kind->moved)
        kind->moved(*object, m_host.LayoutInfo());
    WidenGrid(object);
    return 0;
}

void FormEditor::OnTableHandleMoved(CDrawObj *object, int handle)
{
    if (!object)
        return;
    const int type = object->m_nPrintType;
    if (type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable) {
        ApplyColumnDrag(object, handle);
        // The table objects rebuild their rows and columns when the layout is
        // prepared again.
        m_host.SetFormChanged();
        InvalidateObject(object);
    }
}

int FormEditor::ApplyColumnDrag(CDrawObj *object, int handle)
{
    const ObjectKindDescriptor *kind = object ? m_host.Kinds().Find(object) : nullptr;
    // The cross table's corner grip (9), title band and first row (10, 11)
    // are its settings too.
    const int lowest = object && object->m_nPrintType == kPrintCrossTable ? 9 : 13;
    if (!kind || !kind->columnDrag || handle < lowest)
        return 0;
    const bool ctrl = m_doc.m_pView && m_doc.m_pView->Modifiers().ctrl;
    return kind->columnDrag(*object, handle, ctrl);
}

void FormEditor::SetCellEditState(CDrawObj *object, int state, POINT point)
{
    if (!object)
        return;
    switch (object->m_nObjectKind) {
    case kKindGrid:
    case kKindTable:
    case kKindCrossTable:
        // The press picks an area (1) or, on a double click, a column (2).
        object->m_nLinkKind = state;
        object->ComputeTableLink(point);
        m_cellPoint = point;
        InvalidateObject(object);
        break;
    case kKindPolyLine:
        InvalidateObject(object);
        break;
    default:
        break;
    }
}

bool FormEditor::IntersectsOnPage(const CDrawObj *object, const RECT &rect, bool whole) const
{
    return object && m_host.PageMarks().Drawn(*object) && object->IntersectsRect(rect, whole);
}

void FormEditor::LogicalToDevicePoint(POINT *point) const
{
    if (point)
        *point = viewOr(m_doc.m_pView).LogicalToDevice(*point);
}

void FormEditor::DeviceToLogicalRect(RECT *rect) const
{
    if (!rect)
        return;
    const DesignHost &view = viewOr(m_doc.m_pView);
    const POINT a = view.DeviceToLogical(POINT{rect->left, rect->top});
    const POINT b = view.DeviceToLogical(POINT{rect->right, rect->bottom});
    *rect = RECT{a.x, a.y, b.x, b.y};
}
