// FormEditor: hit tests and the selection of the select tool (press, Ctrl
// and Alt clicks, Tab, the rubber band, select all) and the kinds and
// objects that cannot be selected.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/drawmarks.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

// The probe of a click: a small box at the point, larger for a thin line.
RECT probeAt(POINT p, const CDrawObj *object)
{
    if (object->m_nObjectKind == kKindLine)
        return RECT{p.x - 5, p.y + 7, p.x + 7, p.y - 5};
    return RECT{p.x, p.y + 2, p.x + 2, p.y};
}

bool containsPoint(const RECT &rect, POINT p)
{
    const RECT n = MakeNormalRect(rect);
    return n.left <= p.x && p.x <= n.right && n.bottom <= p.y && p.y <= n.top;
}

// A filled rectangle family object is hit anywhere inside, not only on its outline.
bool filledShape(const CDrawObj *object)
{
    if (object->m_nPrintType != kPrintLine)
        return false;
    const auto *line = static_cast<const CLinePrntObj *>(object);
    return line->m_data.m_crFill != kColorNotSet;
}

// Which kind lock covers an object kind; -1 for kinds never locked by kind.
int kindLockOf(int objectKind)
{
    switch (objectKind) {
    case kKindLine: return int(KindLock::Line);
    case kKindRect: case kKindRoundRect: case kKindEllipse: return int(KindLock::Rect);
    case kKindPolyLine: return int(KindLock::FreeLine);
    case kKindStatic: return int(KindLock::Static);
    case kKindText: return int(KindLock::Text);
    case kKindPage: case kKindBitmap: case kKindBarcode: case kKindGrid: case kKindTable:
    case kKindChart: case kKindCrossTable:
        return int(KindLock::Other);
    default: return -1;
    }
}

} // namespace

bool FormEditor::ToolMouseDown(int &drawShape, POINT &point)
{
    if (!m_doc.header.m_bFormLoaded)
        return false;
    // A form read with a main cross table holds one although the reader
    // leaves the table-present flag to the table kind.
    const bool hasTable = m_doc.m_bHasTable || m_doc.m_pTable || m_doc.m_pCrossTables[0];
    if (drawShape == kDrawShapeTable && hasTable) {
        if (m_doc.m_pView)
            m_doc.m_pView->ShowErrorMessage(QStringLiteral("テーブルは複数登録できません"));
        drawShape = kDrawShapeSelect;
        return false;
    }
    if (drawShape == kDrawShapeCrossTable)
        point.y -= 2;
    return true;
}

int FormEditor::IsObjectHidden(const CDrawObj *object) const
{
    if (!object)
        return 0;
    const int lock = kindLockOf(object->m_nObjectKind);
    if (lock >= 0 && m_state.m_kindLocks[size_t(lock)])
        return 1;
    const std::vector<CDrawObj *> &locked = m_doc.locks.m_lockedObjects;
    if (std::find(locked.begin(), locked.end(), object) != locked.end())
        return 2;
    return 0;
}

CDrawObj *FormEditor::HitTest(POINT point)
{
    if (m_state.m_bTileEditMode && m_doc.options.m_bTileMode) {
        for (CTyleObject *tile : m_doc.m_tiles) {
            if (containsPoint(tile->m_rcTile, point))
                return tile;
        }
        return nullptr;
    }
    // An object alone under the point is hit anywhere inside; where shapes
    // overlap only their outlines count, so that a shape below can be reached.
    int candidates = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        if (m_host.PageMarks().Drawn(*object) && containsPoint(object->m_rect, point))
            ++candidates;
    }
    for (auto it = m_doc.m_objects.rbegin(); it != m_doc.m_objects.rend(); ++it) {
        CDrawObj *object = *it;
        const bool whole = candidates == 1 || IsSelected(object) || filledShape(object);
        if (IntersectsOnPage(object, probeAt(point, object), whole) && !IsObjectHidden(object))
            return object;
    }
    m_state.m_bRubberBand = 0;
    return nullptr;
}

CDrawObj *FormEditor::HitTestBelow(POINT point)
{
    CDrawObj *first = m_state.m_selection.empty() ? nullptr : m_state.m_selection.front();
    CDrawObj *topmost = nullptr;
    bool passed = false;
    for (auto it = m_doc.m_objects.rbegin(); it != m_doc.m_objects.rend(); ++it) {
        CDrawObj *object = *it;
        if (object == first) {
            passed = true;
            continue;
        }
        if (!IntersectsOnPage(object, probeAt(point, object), filledShape(object))
            || IsObjectHidden(object))
            continue;
        if (!first || passed)
            return object;
        if (!topmost)
            topmost = object;
    }
    // Past the bottom: the cycle starts at the top again.
    return topmost ? topmost : first;
}

void FormEditor::Deselect(CDrawObj *object)
{
    if (!object || !IsSelected(object))
        return;
    RemoveFromSelection(object);
    InvalidateObject(object);
}

void FormEditor::addToSelection(CDrawObj *object)
{
    if (object && !IsSelected(object)) {
        m_state.m_selection.push_back(object);
        InvalidateObject(object);
    }
}

void FormEditor::SelectAll()
{
    m_state.m_selection.clear();
    m_state.m_selectedGroups.fill(0);
    const std::vector<CDrawObj *> &locked = m_doc.locks.m_lockedObjects;
    for (CDrawObj *object : m_doc.m_objects) {
        if (std::find(locked.begin(), locked.end(), object) == locked.end())
            Select(object, 1);
    }
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

void FormEditor::SelectNextObject(int backwards)
{
    if (m_state.m_selection.size() != 1 || m_doc.m_objects.empty())
        return;
    CDrawObj *current = m_state.m_selection.front();
    const int count = int(m_doc.m_objects.size());
    const int index = m_doc.m_objects.indexOf(current);
    if (index < 0)
        return;
    const int next = backwards ? (index + count - 1) % count : (index + 1) % count;
    Deselect(current);
    Select(m_doc.m_objects[size_t(next)], 1);
}

void FormEditor::SelectInRect(const RECT &deviceRect, int add)
{
    if (!add)
        Select(nullptr, 0);
    RECT rect = deviceRect;
    DeviceToLogicalRect(&rect);
    const bool testData = m_host.TestDataShown();
    const int sheetType = m_doc.layout.m_nSheetType;
    for (CDrawObj *object : m_doc.m_objects) {
        if (!IntersectsOnPage(object, rect, true) || IsObjectHidden(object))
            continue;
        // With test data shown, repeated ladder bands and labels beyond the
        // first are copies drawn by the run, not the objects themselves.
        if (testData && sheetType == 2
            && (object->m_nBand == 2 || object->m_nBand == 3 || object->m_nBand >= 500))
            continue;
        if (testData && sheetType == 1 && m_host.SeveralLabelsShown())
            continue;
        Select(object, 1);
        SelectGroupMembers(object, 1);
    }
    m_state.m_bRubberBand = 1;
}

void FormEditor::CaptureMouse()
{
    if (m_doc.m_pView)
        m_doc.m_pView->CaptureMouse();
}

bool FormEditor::HasMouseCapture() const
{
    return m_doc.m_pView && m_doc.m_pView->HasMouseCapture();
}

void FormEditor::RefreshSelectionFrame()
{
    // The area picked in a selected table stays picked (the ribbon shows
    // it); any other object forgets its pick.
    for (CDrawObj *object : m_doc.m_objects)
        if (!IsSelected(object))
            object->ClearTableLink();
    m_state.m_selectionFrame.RecalcFromSelection(&m_host);
}
