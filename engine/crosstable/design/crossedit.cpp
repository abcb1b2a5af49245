// The cross table's side of the canvas edits: what a move, a resize or a
// deletion records before it changes the table, and how an undo puts the
// newest recorded value back.

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/model/propaccess.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

POINT CClossTblObj::HandlePoint(int handle) const
{
    if (handle >= 9 && handle < 13)
        return POINT{kHiddenHandleX, 0};
    if (handle >= 300 && handle <= 301)
        return POINT{kHiddenHandleX, 0};
    return CDrawRect::HandlePoint(handle);
}

std::vector<int> CClossTblObj::CanvasColumns() const
{
    std::vector<int> shown;
    for (int c = 0; c < std::clamp(FieldCount, 0, crosslimits::kFields); ++c) {
        if (ColumnPage[size_t(c)] == 0 || ColumnPage[size_t(c)] == 1)
            shown.push_back(c);
    }
    return shown;
}

int CClossTblObj::DragColumnEdge(int handle)
{
    const std::vector<int> shown = CanvasColumns();
    const int n = handle - 13;
    if (n < 0 || n >= int(shown.size()) || n + 1 >= kMaxColumnPoints || CellWidth <= 0)
        return 0;
    const TableHandlePoints &h = std::as_const(*this).TableHandles();
    const int left = h.rowPoints[0].x;
    int before = 0;
    for (int i = 0; i < n; ++i)
        before += ColumnWidth[size_t(shown[size_t(i)])] + 1;
    const int cells = int(std::floor((h.rowPoints[size_t(n + 1)].x - left + 0.5) / CellWidth));
    const int column = shown[size_t(n)];
    const int width = cells - before - 1;
    // A repeated column stands for its group's first: the slot's width
    // changes by what the handle moved.
    const int slot = FoldColumn(column);
    if (slot < 0 || slot >= crosslimits::kSlots || width == ColumnWidth[size_t(column)])
        return 0;
    const int len = s.len[size_t(slot)] + width - ColumnWidth[size_t(column)];
    if (width < 2 || len < 2)
        return 0;
    m_undo.RecordInt9(kUndoSetting, &s.len[size_t(slot)], this, m_undo.CurrentStep());
    s.len[size_t(slot)] = len;
    PageList.clear();
    ClearTableLink();
    return 1;
}

void CClossTblObj::RecordEdit(int operation, int value, int pageShown)
{
    const int step = m_undo.CurrentStep();
    switch (operation) {
    case kUndoCreated:
    case kUndoDeleted:
    case kUndoZOrder:
        // The editor keeps the object itself; the entry names it.
        m_undo.AddIndexValue(operation, value, this, step);
        return;
    case kUndoCorner:
        // The frame's corners are kept in the "round" line as written.
        return;
    case kUndoRectMoved:
    case kUndoRectResized: break;
    default: return;
    }
    // The area the canvas shows is the one the frame moves.
    const bool first = pageShown <= 1;
    POINT &origin = first ? s.pnt : s.nextpnt;
    int &end = first ? s.endline : s.nextendline;
    m_undo.RecordPoint(operation, &origin, this, step);
    m_undo.RecordInt9(operation, &end, this, step);
    if (CrossStyleOf(s).samePages) {
        // One area for every page: the other follows.
        POINT &otherOrigin = first ? s.nextpnt : s.pnt;
        int &otherEnd = first ? s.nextendline : s.endline;
        m_undo.RecordPoint(operation, &otherOrigin, this, step);
        m_undo.RecordInt9(operation, &otherEnd, this, step);
    }
}

void CClossTblObj::SetAreaFromFrame(int pageShown)
{
    const RECT r = NormalRect();
    if (r.left == r.right && r.top == r.bottom)
        return;
    const bool first = pageShown <= 1;
    POINT &origin = first ? s.pnt : s.nextpnt;
    int &end = first ? s.endline : s.nextendline;
    origin = POINT{r.left + CellWidth / 2, r.top};
    end = -r.bottom;
    if (CrossStyleOf(s).samePages) {
        (first ? s.nextpnt : s.pnt) = origin;
        (first ? s.nextendline : s.endline) = end;
    }
    // The pages are laid out again from the new area.
    PageList.clear();
    ClearTableLink();
}

void CClossTblObj::RecordSettingsSnapshot()
{
    // Joins the open dialog's step, or makes a step of its own.
    UndoStep step(m_undo.History());
    auto saved = std::make_unique<CrossSettings>(s);
    m_undo.RecordObject(kUndoSetting, kSettingsSnapshot, saved.get(), this, step.Number());
    // A recorder without a form records nothing, and nothing would give it back.
    if (m_undo.Count() > 0 && m_undo.PeekLast()->savedObject == saved.get())
        m_settingsSnapshots.push_back(std::move(saved));
}

void CClossTblObj::UndoEdit(int code)
{
    const UNODODATA *top = m_undo.Count() > 0 ? m_undo.PeekLast() : nullptr;
    if (!top)
        return;
    if (top->valueKind == kSettingsSnapshot) {
        const void *saved = top->savedObject;
        m_undo.DropLast();
        auto it = std::find_if(m_settingsSnapshots.begin(), m_settingsSnapshots.end(),
                               [saved](const auto &p) { return p.get() == saved; });
        if (it != m_settingsSnapshots.end()) {
            s = std::move(**it);
            m_settingsSnapshots.erase(it);
        }
    } else if (m_undo.UndoLast() < 0) {
        return;
    }
    // A setting given back: the sample rows follow the restored columns and titles.
    if (code == kUndoSetting && !HoldsData) {
        FieldCount = s.Columns();
        MakeSampleRows();
    }
    // The canvas frame follows on the next drawing; until then it stands at
    // the restored area.
    PageList.clear();
    ClearTableLink();
}
