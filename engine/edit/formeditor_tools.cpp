// FormEditor: the free line the drawing tool builds point by point, and the
// select tool's drags: moves from the press, the frame grip's scaling and
// the insertion of a Shift-move.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"

#include <algorithm>

CDrawObj *FormEditor::StartFreeLine(POINT point)
{
    const ObjectKindDescriptor *descriptor = m_host.Kinds().Find(kPrintPolyLine);
    if (!descriptor || !descriptor->makeFromShape)
        return nullptr;
    CDrawObj *object =
        descriptor->makeFromShape(&m_host, RECT{point.x, point.y, point.x, point.y},
                                  kKindPolyLine);
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line) {
        delete object;
        return nullptr;
    }
    line->m_nObjectKind = kKindPolyLine;
    // Drawn as thin as the line family's new objects: a stroke of width 0
    // would leave the new line invisible.
    auto *record = dynamic_cast<CPolyLinePrntObj *>(line);
    if (record && !record->m_data.m_nLineWidth)
        record->m_data.m_nLineWidth = 1;
    line->m_points.clear();
    line->m_points.push_back(point);
    line->RecalcBounds(nullptr);
    editfields::SetReportFooterMark(line, m_state.m_bReportFooterEdit);
    if (std::int8_t *page = editfields::PageDisplayOf(line))
        *page = std::int8_t(DefaultDisplayPage());
    AddObject(line);
    RedrawObject(line);
    Select(line, 0);
    return line;
}

bool FormEditor::AddFreeLinePoint(CDrawObj *object, POINT point)
{
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line)
        return false;
    const size_t before = line->m_points.size();
    line->AddPoint(point, &m_host);
    if (line->m_points.size() == before)
        return false;
    RedrawObject(line);
    return true;
}

int FormEditor::DropLastFreeLinePoint(CDrawObj *object)
{
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line || line->m_points.size() <= 2)
        return 0;
    InvalidateObject(line);
    line->m_points.pop_back();
    line->RecalcBounds(&m_host);
    RedrawObject(line);
    InvalidateObject(line);
    return 1;
}

void FormEditor::BeginSelectionDrag()
{
    RECT bounds{};
    bool first = true;
    for (CDrawObj *object : m_state.m_selection) {
        object->m_rcDragStart = object->m_rect;
        const RECT r = MakeNormalRect(object->m_rect);
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::max(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::min(bounds.bottom, r.bottom);
    }
    m_state.m_rcPressSelection = bounds;
}

void FormEditor::MoveSelectionFromDragStart(int dx, int dy)
{
    for (CDrawObj *object : m_state.m_selection) {
        RECT r = object->m_rcDragStart;
        r.OffsetRect(dx, dy);
        object->MoveToRect(r, &m_host);
    }
}

void FormEditor::BeginFrameScale()
{
    CZoomRect &frame = m_state.m_selectionFrame;
    RefreshSelectionFrame();
    frame.m_ptDrag = POINT{frame.m_rect.right, frame.m_rect.bottom};
    frame.m_bLocked = 1;
}

void FormEditor::DragFrameGrip(POINT point)
{
    m_state.m_selectionFrame.DragHandle(5, point, &m_host);
}

int FormEditor::EndFrameScale()
{
    CZoomRect &frame = m_state.m_selectionFrame;
    if (!frame.m_bLocked)
        return 0;
    const RECT before = frame.m_rect;
    const POINT corner = frame.m_ptDrag;
    frame.m_bLocked = 0;
    frame.m_ptDrag = POINT{-1, -1};
    // A grip let go where it was, or on the frame's left or top edge, changes nothing.
    const bool unchanged = corner.x == before.right && corner.y == before.bottom;
    if (unchanged || corner.x == before.left || corner.y == before.top) {
        RefreshSelectionFrame();
        return 0;
    }
    RecordSelectionChange(kUndoRectResized);
    ScaleSelection(corner, before);
    RefreshSelectionFrame();
    return 1;
}

int FormEditor::InsertMovedSelection(POINT point, int keyFlags)
{
    CDrawObj *edge = nullptr;
    const int probe = ProbeInsertEdge(1, &edge, point, keyFlags);
    if (!probe)
        return 0;
    // The push records under the number after the counter, for a caller that
    // opens its step afterwards; the drag's step is open already and is the
    // counter, so the push is told the number before it.
    UndoHistory &history = m_doc.m_undoHistory;
    const int open = history.step;
    history.step = open - 1;
    InsertAndPush(probe < 10 ? -1 : -2, point, probe, nullptr, edge);
    history.step = open;
    return 1;
}
