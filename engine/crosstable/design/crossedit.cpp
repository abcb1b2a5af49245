// The cross table's side of the canvas edits: what a move, a resize or a
// deletion records before it changes the table, and how an undo puts the
// newest recorded value back.

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/model/propaccess.h"

#include <algorithm>
#include <memory>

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
