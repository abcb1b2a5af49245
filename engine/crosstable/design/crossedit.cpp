// The cross table's side of the canvas edits: what a move, a resize or a
// deletion records before it changes the table, and how an undo puts the
// newest recorded value back.

#include "engine/crosstable/crossobj.h"
#include "engine/model/printobjs_p.h"
#include "engine/model/propaccess.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {
// The corner grip of a square frame stands this far in (half of it from each
// edge), clear of the corner's own handle.
constexpr int kCornerGripSize = 80;
// The corner bits of "round" (the side bits above them leave sides out).
constexpr int kAllCorners = 0x0F;
} // namespace

POINT CClossTblObj::HandlePoint(int handle) const
{
    // The summary handle is not the cross table's.
    if (handle == 12)
        return POINT{kHiddenHandleX, 0};
    if (handle == 9) {
        const RECT n = NormalRect();
        if (n.left == n.right)
            return POINT{kHiddenHandleX, 0};
        // Never outside the frame, however narrow it is.
        const int size = std::min(std::max(s.round, kCornerGripSize), int(n.right - n.left));
        return POINT{n.right - size / 2, n.top - size / 2};
    }
    return CDrawRect::HandlePoint(handle);
}

int CClossTblObj::DragCorner()
{
    const int size = std::clamp<int>(std::max(m_roundness.cx, m_roundness.cy), 0, 0xFFFF);
    int flags = s.roundFlags & 0xFF;
    // A size alone rounds nothing: a frame given its first corner size
    // rounds all four corners.
    if (size > 0 && (flags & kAllCorners) == 0)
        flags |= kAllCorners;
    m_roundness = SIZE{size, size};
    if (size == s.round && flags == s.roundFlags)
        return 0;
    s.round = size;
    s.roundFlags = flags;
    return 1;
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
        // The frame's corners are the "round" size and its corner bits.
        m_undo.RecordInt9(operation, &s.round, this, step);
        m_undo.RecordInt9(operation, &s.roundFlags, this, step);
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
    if (s.SamePg > 0) {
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
    if (s.SamePg > 0) {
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

void CClossTblObj::RecordListSnapshot(int listCode, std::function<void(CClossTblObj &)> restore)
{
    const int before = m_undo.Count();
    // The record's saved object names the snapshot stack: a list record is
    // told from a plain value whatever its list code.
    m_undo.RecordObjectEx2(kUndoList, listCode, 0, 0, &m_listSnapshots, this,
                           m_undo.CurrentStep());
    if (m_undo.Count() > before)
        m_listSnapshots.push_back(std::move(restore));
}

int CClossTblObj::DragTitleHandle(int handle)
{
    const TableGeometry &g = m_table;
    auto set = [&](int &field, int value) {
        return printobj::setField(m_undo, this, kUndoSetting, field, value);
    };
    // The title band and one row must stay within the area of every page.
    const auto fits = [&](int title, int pitch) {
        return title + pitch <= AreaDepth(true) && title + pitch <= AreaDepth(false);
    };
    constexpr int kLowest = 10;  // the lowest title row the canvas leaves
    // Heights beyond the deepest page (a form's own numbers or a far drag)
    // are no height the canvas can set from.
    const auto sane = [](int v) {
        return v >= -crosslimits::kMaxPaperDepth && v <= crosslimits::kMaxPaperDepth;
    };
    if (!sane(s.TytlHi) || !sane(s.Tytl_1_Hi[0]) || !sane(s.Tytl_1_Hi[1])
        || !sane(g.titleHeight) || !sane(g.underTitleHeight) || !sane(g.headerHeight2)
        || !sane(g.headerHeight3))
        return 0;
    const int rows = std::max(1, s.TitleRows);
    const int row0 = TitleRowTop(0);
    const int row1 = rows >= 3 ? TitleRowTop(1) - row0 : 0;
    int changed = 0;
    switch (handle) {
    case 10: {
        // The band's bottom line: the title height; the lowest row follows
        // the line, the rows above stay.
        const int height = g.titleHeight;
        if (height == s.TytlHi || height < kLowest || !fits(height, RowPitch))
            return 0;
        if (rows >= 2) {
            if (g.headerHeight2 < kLowest)
                return 0;
            if (rows >= 3 && s.Tytl_1_Hi[1] <= 0)
                changed |= set(s.Tytl_1_Hi[1], row1);
            changed |= set(s.Tytl_1_Hi[0], g.headerHeight2);
        } else if (s.Tytl_1_Hi[0] > 0) {
            changed |= set(s.Tytl_1_Hi[0], height);
        }
        changed |= set(s.TytlHi, height);
        break;
    }
    case 11: {
        // The first row's bottom: the row pitch, within the area, made of
        // the font height and the space above and below it.
        if (g.underTitleHeight == RowPitch || FontHeight <= 0)
            return 0;
        const int room = std::min(AreaDepth(true), AreaDepth(false)) - s.TytlHi;
        const int pitch = std::min(g.underTitleHeight, room);
        changed = set(s.SpDot, std::max(0, (pitch - FontHeight) / 2));
        RowPitch = FontHeight + 2 * s.SpDot;
        break;
    }
    case 300: {
        // The top of title row 0: the row rides with it and the row above
        // (the second title row) gives or takes the difference, so the band
        // shrinks or grows from its bottom line.
        if (rows < 2)
            return 0;
        const int up = g.headerHeight2 - row0;
        const int second = (rows >= 3 ? row1 : s.TytlHi - row0) - up;
        if (up == 0 || second < kLowest)
            return 0;
        changed |= set(s.Tytl_1_Hi[0], row0);
        changed |= set(s.Tytl_1_Hi[1], second);
        changed |= set(s.TytlHi, s.TytlHi - up);
        break;
    }
    case 301: {
        // The top of title row 1: rows 0 and 1 ride with it and the rows
        // above share what is left of the band.
        if (rows < 3)
            return 0;
        const int up = g.headerHeight3 - row1;
        const int rest = s.TytlHi - up - row0 - row1;
        if (up == 0 || rest < kLowest * (rows - 2))
            return 0;
        changed |= set(s.Tytl_1_Hi[0], row0);
        changed |= set(s.Tytl_1_Hi[1], row1);
        changed |= set(s.TytlHi, s.TytlHi - up);
        break;
    }
    default: return 0;
    }
    if (changed)
        PageList.clear();
    return changed;
}

int CClossTblObj::AlignArea(int left, int top, int right, int bottom, int kind, int page)
{
    const RECT frame = NormalRect();
    if (frame.left == frame.right || CellWidth <= 0)
        return 0;  // not drawn yet: nothing to place by
    const RECT ref = MakeNormalRect(left, top, right, bottom);
    const bool first = page <= 1;
    POINT &origin = first ? s.pnt : s.nextpnt;
    int &end = first ? s.endline : s.nextendline;
    // Worked out wide: a form's own numbers may be far off the page.
    using Wide = long long;
    const Wide w = CellWidth;
    const Wide frameWidth = Wide(frame.right) - frame.left;
    const Wide frameHalf = (Wide(frame.top) - frame.bottom) / 2;
    const Wide refHalf = (Wide(ref.top) - ref.bottom) / 2;
    Wide x = origin.x, y = origin.y, toEnd = end;
    switch (kind) {
    case 1: x = ref.left + w / 2; break;
    // The origin stands half a cell inside the frame, as for the edges.
    case 2: x = ref.right - frameWidth / 2 - (Wide(ref.right) - ref.left) / 2 + w / 2; break;
    case 3: x = ref.right - frameWidth + w / 2; break;
    case 4:
        y = ref.top;
        toEnd = end - (y - origin.y);
        break;
    case 5:
        y = ref.top - refHalf + frameHalf;
        toEnd = frameHalf + refHalf - ref.top;
        break;
    case 6:
        y = origin.y + (Wide(ref.bottom) - frame.bottom);
        toEnd = -Wide(ref.bottom);
        break;
    case 10:
        y = ref.bottom;
        toEnd = end - (y - origin.y);
        break;
    case 11: x = ref.right + w / 2; break;
    default: return 0;  // sizes follow the columns and rows, not a reference
    }
    const Wide dx = x - origin.x;
    const Wide dy = y - origin.y;
    if (dx == 0 && dy == 0 && toEnd == end)
        return 0;
    // Nothing is placed where no page reaches.
    constexpr Wide kFar = 1000000;
    for (Wide v : {x, y, toEnd, dx, dy, Wide(m_rect.left) + dx, Wide(m_rect.right) + dx,
                   Wide(m_rect.top) + dy}) {
        if (v < -kFar || v > kFar)
            return 0;
    }
    const int step = m_undo.CurrentStep();
    m_undo.RecordPoint(kUndoRectResized, &origin, this, step);
    m_undo.RecordInt9(kUndoSetting, &end, this, step);
    origin = POINT{int(x), int(y)};
    end = int(toEnd);
    // The frame stands at the new place until the next drawing sets it.
    m_rect = RECT{int(m_rect.left + dx), int(m_rect.top + dy), int(m_rect.right + dx), -end};
    PageList.clear();
    return 1;
}

void CClossTblObj::UndoEdit(int code)
{
    const UNODODATA *top = m_undo.Count() > 0 ? m_undo.PeekLast() : nullptr;
    if (!top)
        return;
    if (top->savedObject == &m_listSnapshots) {
        m_undo.DropLast();
        if (!m_listSnapshots.empty()) {
            m_listSnapshots.back()(*this);
            m_listSnapshots.pop_back();
        }
    } else if (top->valueKind == kSettingsSnapshot) {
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
    // The frame's corners follow the "round" size given back.
    if (code == kUndoCorner)
        m_roundness = SIZE{s.round, s.round};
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
