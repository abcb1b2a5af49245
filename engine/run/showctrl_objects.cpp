// CShowCtrl: the object list, the selection and the geometry services the
// objects call back into.

#include "engine/run/showctrl.h"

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

CDrawObj *CShowCtrl::ObjectAt(int index) const
{
    if (index < 0 || index >= int(m_objects.size()))
        return nullptr;
    return m_objects[size_t(index)];
}

void CShowCtrl::AddObject(CDrawObj *object)
{
    if (!object)
        return;
    m_objects.push_back(object);
    ++m_nObjectCounter;
    Select(object, 0);
    GlobalUndo().OpenStep();
    RecordObjectChange(object, kUndoCreated, 0);
    if (m_pView) {
        m_pView->InvalidateObjectArea(object);
        m_pView->SetModified();
    }
}

int CShowCtrl::RemoveObject(CDrawObj *object)
{
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return -1;
    const int index = int(it - m_objects.begin());
    if (object == m_pTable) {
        m_pTable = nullptr;
        m_bHasTable = 0;
    }
    for (CDrawObj *&slot : m_pCrossTables) {
        if (slot == object)
            slot = nullptr;
    }
    m_objects.erase(it);
    // Lists that only refer to objects must not keep one the form no longer holds.
    eraseValue(m_selection, object);
    eraseValue(m_lockedObjects, object);
    for (auto &group : m_groupSelect)
        eraseValue(group, object);
    for (CTyleObject *tile : m_tiles)
        eraseValue(tile->m_members, object);
    if (m_pView)
        m_pView->SetModified();
    return index;
}

void CShowCtrl::RestoreZOrder(int index, CDrawObj *object)
{
    if (!m_bFormLoaded || !object)
        return;
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return;
    m_objects.erase(it);
    const size_t at = std::min(size_t(std::max(index, 0)), m_objects.size());
    m_objects.insert(m_objects.begin() + std::ptrdiff_t(at), object);
    InvalidateObject(object);
}

void CShowCtrl::Select(CDrawObj *object, int add)
{
    if (!add) {
        for (CDrawObj *selected : m_selection)
            InvalidateObject(selected);
        m_selection.clear();
    }
    if (object && !IsSelected(object)) {
        m_selection.push_back(object);
        InvalidateObject(object);
    }
}

int CShowCtrl::IsSelected(const CDrawObj *object) const
{
    return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

void CShowCtrl::RemoveFromSelection(CDrawObj *object) { eraseValue(m_selection, object); }

void CShowCtrl::InvalidateObject(CDrawObj *object)
{
    if (m_pView && object)
        m_pView->InvalidateObjectArea(object);
}

int CShowCtrl::RedrawObject(CDrawObj *object)
{
    VisitPrintObject(object, [&](auto &o) {
        const RECT &r = o.m_rect;
        if constexpr (requires { o.SetPrintPoints(pInfo); })
            o.SetPrintPoints(pInfo);
        else if constexpr (requires { o.SetPrintRect(0, 0, 0, 0, pInfo); })
            o.SetPrintRect(r.left, r.top, r.right, r.bottom, pInfo);
        else if constexpr (requires { o.SetPrintRect(0, 0, 0, 0); })
            o.SetPrintRect(r.left, r.top, r.right, r.bottom);
    });
    return 0;
}

void CShowCtrl::OnTableHandleMoved(CDrawObj *object, int handle)
{
    (void)handle;
    if (!object)
        return;
    const int type = object->m_nPrintType;
    if (type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable) {
        // The table objects rebuild their rows and columns when the layout is
        // prepared again.
        SetFormChanged();
        InvalidateObject(object);
    }
}

void CShowCtrl::LogicalToDevicePoint(POINT *point) const
{
    if (point)
        *point = viewOr(m_pView).LogicalToDevice(*point);
}

void CShowCtrl::DeviceToLogicalRect(RECT *rect) const
{
    if (!rect)
        return;
    const DesignHost &view = viewOr(m_pView);
    const POINT a = view.DeviceToLogical(POINT{rect->left, rect->top});
    const POINT b = view.DeviceToLogical(POINT{rect->right, rect->bottom});
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CShowCtrl::FillSampleData()
{
    for (CDrawObj *object : m_objects) {
        VisitPrintObject(object, [](auto &o) {
            if constexpr (requires { o.FillSampleRows(); })
                o.FillSampleRows();
        });
    }
}
