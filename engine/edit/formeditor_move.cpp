// FormEditor: new tables and cross tables, moving the selection by keys and
// scaling it by the selection frame.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

#include <cmath>

QStringList FormEditor::TableCaptions(int columns)
{
    QStringList captions;
    for (int i = 1; i <= columns; ++i)
        captions << QString::asprintf("%d", i);
    return captions;
}

void FormEditor::AddTable(CDrawObj *table)
{
    if (!table)
        return;
    // A table is always drawn first, under every other object.
    m_doc.m_objects.insertAt(0, table);
    ++m_doc.m_nObjectCounter;
    UndoStep step(m_doc.m_undoHistory);
    RecordObjectChange(table, kUndoCreated, 0);
    m_doc.m_pTable = table;
    m_doc.m_bHasTable = 1;
    m_host.SetFormChanged();
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateObjectArea(table);
        m_doc.m_pView->SetModified();
    }
}

void FormEditor::AddCrossTable(CDrawObj *crossTable, int slot)
{
    if (!crossTable || slot < 0 || slot > 1)
        return;
    m_doc.m_objects.push_back(crossTable);
    ++m_doc.m_nObjectCounter;
    RecordObjectChange(crossTable, kUndoCreated, 0);
    m_doc.m_pCrossTables[size_t(slot)] = crossTable;
    m_doc.m_bHasTable = 1;
    m_host.SetFormChanged();
    if (m_doc.m_pView) {
        // A cross table reaches over the whole page.
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
}

void FormEditor::RecordSelectionChange(int code)
{
    for (CDrawObj *object : m_state.m_selection)
        RecordObjectChange(object, code, 0);
}

void FormEditor::MoveSelectionBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (CDrawObj *object : m_state.m_selection) {
        object->m_rcDragStart = object->m_rect;
        RecordObjectChange(object, kUndoRectMoved, 0);
        RECT moved = object->m_rect;
        moved.left += dx;
        moved.right += dx;
        moved.top += dy;
        moved.bottom += dy;
        object->MoveToRect(moved, &m_host);
    }
}

void FormEditor::ScaleSelection(POINT corner, const RECT &frame)
{
    // The pointer on the frame's left or top edge would flatten everything.
    if (corner.x == frame.left || corner.y == frame.top)
        return;
    if (frame.right == frame.left || frame.bottom == frame.top)
        return;
    const double fx = double(corner.x - frame.left) / double(frame.right - frame.left);
    const double fy = double(corner.y - frame.top) / double(frame.bottom - frame.top);
    auto scaleX = [&](int v) { return frame.left + int(std::trunc(fx * (v - frame.left))); };
    auto scaleY = [&](int v) { return frame.top + int(std::trunc(fy * (v - frame.top))); };
    for (CDrawObj *object : m_state.m_selection) {
        // A grid's size follows its rows and columns, not the frame.
        if (object->m_nPrintType == kPrintGrid)
            continue;
        InvalidateObject(object);
        RECT &r = object->m_rect;
        r = RECT{scaleX(r.left), scaleY(r.top), scaleX(r.right), scaleY(r.bottom)};
        if (auto *poly = dynamic_cast<CDrawPoly *>(object)) {
            for (POINT &p : poly->m_points)
                p = POINT{scaleX(p.x), scaleY(p.y)};
        }
        RedrawObject(object);
        InvalidateObject(object);
    }
}
