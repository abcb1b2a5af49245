// The table's geometry on the design canvas: the rectangle, band heights and
// column handles the canvas shows and drags, and what a move, a resize or a
// boundary drag makes of the table's settings.

#include "engine/model/designhost.h"
#include "engine/table/design/tableareas.h"
#include "engine/table/design/tablecolumns.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

using namespace tabledesign;

namespace {

// Turns a table's settings into the frame, band heights and handle points of the design canvas,
// and turns altered ones back into settings. SetDesignGeometry fills m_rect, m_table and the
// handle points; SetAreaFromRect and DragColumnBoundary later read heights and points from there,
// so it has to run before them. Y grows upward: a bottom edge is the negated end line, and a
// height is the top y plus the end line. Column widths count character cells, with one extra cell
// per column. Old widths and band heights go under the current undo step before they are
// overwritten.
constexpr int kEntrySetting = 9;

// The boundaries of an area in cells: Σ (width + 1) before each column.
int cellsBefore(const TBLSETTING::Cols<int> &widths, int column)
{
    // Widths 10 and 8 give 0, 11 and 20 for columns 0, 1 and 2. Passing the column count gives the
    // width of the whole area. The second loop condition keeps a larger count from reading past
    // the array.
    int sum = 0;
    for (int j = 0; j < column && j < tablelimits::kColumns; ++j)
        sum += widths[size_t(j)] + 1;
    return sum;
}

} // namespace

// Point 0 of each handle row is the left edge and point k the boundary after k columns. With left
// 100, a pitch of 20 and widths 10 and 8, the points lie at 100, 320 and 500.
void CTblPrtObj::SetDesignGeometry(int page, int left, int right, int top, int detailBottom,
                                   int frameBottom, int slotHeight)
{
    const int p = std::max(1, m_nCharPitch);
    m_rect = RECT{left, top, right, page > 1 ? -s.nextendline : -s.endline};
    // Keeps the frame at least one unit high even when the end line lies at or above the top.
    if (m_rect.bottom >= m_rect.top)
        m_rect.bottom = m_rect.top - 1;
    // The frame reaches below the detail rows only where the page shows
    // the summary area.
    const bool summaryShown = frameBottom < detailBottom;
    m_table.titleHeight = s.TytlHi;
    m_table.underTitleHeight = m_nRowPitch;
    m_table.summaryHeight = s.BottomColmCnt > 0 ? s.BottomHi : 0;
    m_table.hasSummary = s.BottomColmCnt > 0 ? 1 : 0;
    m_nFirstRow = 1;
    TableHandlePoints &h = TableHandles();
    // In a split table only the columns before the first split get handles. The limit is one below
    // kMaxColumnPoints because point 0 takes a place of its own.
    const int detailCount = std::clamp(
        s.splitCount > 0 ? std::min(s.splitPos[0], s.colmCnt) : s.colmCnt, 0, kMaxColumnPoints - 1);
    // Form values may lie anywhere in int: worked in 64 bits and clamped.
    const auto clampInt = [](long long v) {
        return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    // The detail handles sit halfway down the first row below the title: top -100, title height 80
    // and slot height 60 give y -210.
    const int midFirstSlot = clampInt((long long)top - s.TytlHi - slotHeight / 2);
    h.rowPoints[0] = POINT{left, midFirstSlot};
    for (int k = 1; k <= detailCount; ++k)
        h.rowPoints[size_t(k)] =
            POINT{clampInt(left + (long long)p * cellsBefore(s.len, k)), midFirstSlot};
    m_table.rowHandleCount = detailCount;
    const int titleCount = std::clamp(s.TytlcolmCnt, 0, kMaxColumnPoints - 1);
    h.titleColumns[0] = POINT{left, top};
    for (int k = 1; k <= titleCount; ++k)
        h.titleColumns[size_t(k)] =
            POINT{clampInt(left + (long long)p * cellsBefore(s.tytllen, k)), top};
    m_table.titleColumnCount = titleCount;
    // A page without the summary area (all but the last, as a rule) offers
    // no summary boundaries to drag: there is nothing of them to see.
    int summaryCount = 0;
    h.summaryColumns[0] = POINT{left, detailBottom};
    const int summaryColumns = summaryShown ? s.BottomColmCnt : 0;
    for (int k = 1; k <= std::clamp(summaryColumns, 0, kMaxColumnPoints - 1); ++k) {
        const int x = clampInt(left + (long long)p * cellsBefore(s.BottomLen, k));
        h.summaryColumns[size_t(k)] = POINT{x, detailBottom};
        summaryCount = k;
        // The first boundary beyond the right edge is still stored and counted; the ones after it
        // are left out.
        if (x > right)
            break;
    }
    m_table.summaryColumnCount = s.BottomColmCnt > 0 ? summaryCount : 0;
}

// Saves the values as they stand, so it must be called before the change it belongs to. Kinds 1, 2
// and 12 store the value passed in, 5 the corner rounding, 3 and 4 the position and end line of
// the page shown; other kinds record nothing.
void CTblPrtObj::RecordMoveUndo(int kind, int value, int pageShown)
{
    const int step = m_undo.CurrentStep();
    if (kind == 1 || kind == 2 || kind == 12) {
        m_undo.AddIndexValue(kind, value, this, step);
        return;
    }
    if (kind == 5) {
        m_undo.RecordInt9(kind, &s.round, this, step);
        return;
    }
    if (kind != 3 && kind != 4)
        return;
    const bool first = pageShown <= 1;
    POINT &pos = first ? s.pnt : s.nextpnt;
    int &end = first ? s.endline : s.nextendline;
    POINT &otherPos = first ? s.nextpnt : s.pnt;
    int &otherEnd = first ? s.nextendline : s.endline;
    m_undo.RecordPoint(kind, &pos, this, step);
    m_undo.RecordInt9(kind, &end, this, step);
    // With one area for all pages the other pair is recorded too and then made equal to the shown
    // one, so undo can bring back both even if they differed.
    if (s.SamePg) {
        m_undo.RecordPoint(kind, &otherPos, this, step);
        m_undo.RecordInt9(kind, &otherEnd, this, step);
        otherPos = pos;
        otherEnd = end;
    }
}

// Takes the new frame from `rect` and the band heights from m_table, and compares those heights
// with the settings to find what was dragged. A return of 0 means either a refusal or a plain
// move: only a changed height, band or column count gives 1.
int CTblPrtObj::SetAreaFromRect(const RECT &rect, int pageShown, bool followX)
{
    ClearTableLink();
    const int p = std::max(0, m_nCharPitch);
    const int T = m_table.titleHeight;
    const int R = m_table.underTitleHeight;
    const int S = m_table.summaryHeight;
    const int height = rect.top - rect.bottom;
    // Must be read before the position and end line are overwritten below, or the height would
    // never appear to change.
    const int oldHeight = pageShown > 1 ? s.nextpnt.y + s.nextendline : s.pnt.y + s.endline;
    if (pageShown <= 1) {
        if (height < T + R + S)
            return 0;
        // The first page's heights apply to the following pages as well, so these must have room
        // for them plus 2 units. With title 80, row 60 and summary 60, page one needs a height of
        // 200 and the next pages 202.
        if (s.nextpnt.y + s.nextendline - T - R - S - 2 < 0) {
            if (Document())
                Document()->ShowMessage(QStringLiteral(
                    "２ページ目以降の表示高さが足りません。2ページ目を修正してから再設定してください"));
            return 0;
        }
        // The stored x lies half a character pitch right of the frame's left edge; AlignArea takes
        // the same half off again when it rebuilds m_rect.
        s.pnt = POINT{rect.left + p / 2, rect.top};
        m_areaOrigin = s.pnt;
        s.endline = -rect.bottom;
        if (followX)
            s.nextpnt.x = s.pnt.x;
        if (s.SamePg) {
            s.nextpnt = s.pnt;
            s.nextendline = s.endline;
        }
    } else {
        if (s.nextpnt.y - T - R - S - 2 < rect.bottom)
            return 0;
        s.nextpnt = POINT{rect.left + p / 2, rect.top};
        m_areaOrigin = s.nextpnt;
        s.nextendline = -rect.bottom;
        if (s.SamePg) {
            s.pnt = s.nextpnt;
            s.endline = s.nextendline;
        }
    }
    int changed = height != oldHeight ? 1 : 0;
    if (m_rect.bottom >= m_rect.top)
        m_rect.bottom = m_rect.top - 1;
    const int step = m_undo.CurrentStep();
    if (T != s.TytlHi) {
        m_undo.RecordInt9(kEntrySetting, &s.TytlHi, this, step);
        m_undo.RecordInt9(kEntrySetting, &m_table.titleHeight, this, step);
        s.TytlHi = T;
        changed = 1;
    }
    if (R != m_nRowPitch && R > 0) {
        // The title height is already the new one here, while the summary height is still the old
        // one, since it is set further down.
        const int room = height - s.BottomHi - s.TytlHi - 10;
        const int pitch = std::max(1, std::min(R, room));
        // The pitch is stored as spacing above and below the text, so an odd remainder is lost. A
        // font height of 30 and a dragged pitch of 45 give spacing 7 and a final pitch of 44.
        const int spacing = std::max(0, (pitch - m_nFontHeight) / 2);
        if (spacing != s.SpDot) {
            m_undo.RecordInt9(kEntrySetting, &s.SpDot, this, step);
            s.SpDot = spacing;
        }
        m_undo.RecordInt9(kEntrySetting, &m_nRowPitch, this, step);
        m_undo.RecordInt9(kEntrySetting, &m_table.underTitleHeight, this, step);
        m_nRowPitch = m_nFontHeight + 2 * s.SpDot;
        m_table.underTitleHeight = m_nRowPitch;
        changed = 1;
    }
    if (S != s.BottomHi && s.BottomColmCnt > 0) {
        m_undo.RecordInt9(kEntrySetting, &s.BottomHi, this, step);
        m_undo.RecordInt9(kEntrySetting, &m_table.summaryHeight, this, step);
        s.BottomHi = S;
        changed = 1;
    }
    // The corner rounding may not exceed the title height, so a lower title pulls it down as well.
    if (s.TytlHi < m_roundness.cx) {
        m_roundness = SIZE{s.TytlHi, s.TytlHi};
        if (s.round != s.TytlHi) {
            m_undo.RecordInt9(5, &s.round, this, step);
            s.round = s.TytlHi;
        }
    }
    // A table drawn more than 15 mm wider than its columns gets one more
    // detail column at its end, within the same action.
    const long long columnsWidth = (long long)cellsBefore(s.len, s.colmCnt) * p;
    // Three columns of width 10 at a pitch of 20 take 660 units, so a frame of 811 or more gains a
    // column and one of 810 does not.
    if (columnsWidth + 150 < (long long)rect.right - rect.left && s.colmCnt > 0
        && s.colmCnt < tablelimits::kColumns && InsertDetailColumns(1, s.colmCnt, -1))
        changed = 1;
    if (changed) {
        // Rows per page and the page list depend on the heights and columns just set. A plain move
        // leaves them as they are.
        CalcRowsPerPage({});
        m_pages.clear();
    }
    return changed;
}

// The handle number picks the boundary: from 13 for detail, 101 for title and 201 for summary
// columns. The dragged x is taken from the handle points and the old boundary from the widths, so
// the points must have been moved first. Returns 0 with the widths untouched when the drag is
// refused or ends in the same cell.
int CTblPrtObj::DragColumnBoundary(int handle, bool ctrl)
{
    const int p = std::max(1, m_nCharPitch);
    const int left = MakeNormalRect(m_rect).left;
    const TableHandlePoints &h = std::as_const(*this).TableHandles();
    const int step = m_undo.CurrentStep();
    auto cellOf = [&](int x) { return int(std::floor((x - left + 0.5) / p)); };
    auto setWidth = [&](int &field, int value) {
        if (field == value)
            return;
        m_undo.RecordInt9(kEntrySetting, &field, this, step);
        field = value;
    };
    if (handle >= 13 && handle < 99) {
        const int b = handle - 13;
        if (b >= s.colmCnt || b + 1 >= kMaxColumnPoints)
            return 0;
        int x = h.rowPoints[size_t(b + 1)].x;
        // A boundary dragged past the one before it is held one pitch to its right; the width
        // check below then decides.
        if (b > 0)
            x = std::max(x, int(h.rowPoints[size_t(b)].x) + p);
        const int n = cellOf(x);
        const int before = cellsBefore(s.len, b);
        const int old = before + s.len[size_t(b)] + 1;
        // With left 100, pitch 20, widths 10 and 8 and column 1's boundary dragged to x 545, n is
        // 22, before is 11 and the width becomes 10. The old boundary was 20.
        const int w = n - before - 1;
        if (n == old || w < 2)
            return 0;
        // The title and summary columns over the old boundary follow it.
        struct Follow {
            int *field = nullptr;
            int width = 0;
        };
        std::vector<Follow> follow;
        // Finds the one column that ends on the old boundary or spans it and notes its new width,
        // changed by as many cells as the detail column. In the example above a title of width 19
        // ends on 20 and becomes 21. An area that stops short of the boundary needs no change.
        auto covering = [&](TBLSETTING::Cols<int> &widths, int count) {
            int right = 0;
            for (int t = 0; t < std::min(count, tablelimits::kColumns); ++t) {
                right += widths[size_t(t)] + 1;
                if (right == old) {
                    const int moved = widths[size_t(t)] + n - old;
                    if (moved <= 0)
                        return false;
                    follow.push_back({&widths[size_t(t)], moved});
                    return true;
                }
                if (right > old) {
                    follow.push_back({&widths[size_t(t)], widths[size_t(t)] + w - s.len[size_t(b)]});
                    return true;
                }
            }
            return true;
        };
        // Both areas are checked before any width is set, so a refusal by the summary leaves the
        // title and detail widths alone too.
        if (!covering(s.tytllen, s.TytlcolmCnt) || !covering(s.BottomLen, s.BottomColmCnt))
            return 0;
        setWidth(s.len[size_t(b)], w);
        for (const Follow &f : follow)
            setWidth(*f.field, f.width);
        FrameFollowsColumns(*this);
        FillSampleRows();
        return 1;
    }
    const bool title = handle >= 101 && handle < 171;
    const bool summary = handle >= 201 && handle < 271;
    if (!title && !summary)
        return 0;
    const int t = handle - (title ? 101 : 201);
    TBLSETTING::Cols<int> &widths = title ? s.tytllen : s.BottomLen;
    const int count = title ? s.TytlcolmCnt : s.BottomColmCnt;
    const auto &points = title ? h.titleColumns : h.summaryColumns;
    if (t >= count || t + 1 >= kMaxColumnPoints)
        return 0;
    const int x = points[size_t(t + 1)].x;
    if (x <= points[size_t(t)].x + p)
        return 0;
    // Widths 10 and 8 with the first boundary dragged to cell 13 give 12 and, without Ctrl, 6 for
    // the next column. With Ctrl the next one keeps 8 and the columns after the boundary shift.
    const int width = cellOf(x) - cellsBefore(widths, t) - 1;
    const int d = width - widths[size_t(t)];
    if (d == 0)
        return 0;
    const bool hasNext = t + 1 < count;
    // Without Ctrl the next column gives up what this one takes, and keeps a cell.
    if (!ctrl && hasNext && widths[size_t(t + 1)] - d < 1)
        return 0;
    setWidth(widths[size_t(t)], width);
    if (!ctrl && hasNext)
        setWidth(widths[size_t(t + 1)], widths[size_t(t + 1)] - d);
    return 1;
}

// Places the table against `reference`. Kinds 1, 2 and 3 align left edges, centres and right
// edges; 4, 5 and 6 tops, middles and bottoms; 10 puts the top on the reference's bottom and 11
// the left edge on its right.
int CTblPrtObj::AlignArea(const RECT &reference, int kind, int page)
{
    const int p = std::max(0, m_nCharPitch);
    const RECT frame = MakeNormalRect(m_rect);
    const int width = std::abs(int(frame.right - frame.left));
    const bool first = page <= 1;
    POINT &pos = first ? s.pnt : s.nextpnt;
    int &end = first ? s.endline : s.nextendline;
    const int a = reference.left, b = reference.top, c = reference.right, d = reference.bottom;
    POINT moved = pos;
    int newEnd = end;
    switch (kind) {
    case 1: moved.x = a + p / 2; break;
    case 2: moved.x = c - width / 2 - std::abs(c - a) / 2 + p / 2; break;
    case 3: moved.x = c - cellsBefore(s.len, s.colmCnt) * p + p / 2; break;
    case 4:
        // The end line moves against the top so that the height stays: top -100 and end 500 moved
        // to top -50 give end 450, still 400 high.
        newEnd = end - (b - pos.y);
        moved.y = b;
        break;
    case 5: {
        const int height = pos.y + end;
        const int middle = (b + d) / 2;
        moved.y = middle + height / 2;
        newEnd = -(middle - height / 2);
        break;
    }
    case 6:
        moved.y = pos.y + (d + end);
        newEnd = -d;
        break;
    case 10:
        newEnd = end - (d - pos.y);
        moved.y = d;
        break;
    case 11: moved.x = c + p / 2; break;
    default: return 0;
    }
    // A table already in place leaves no entry in the undo step.
    if (moved == pos && newEnd == end)
        return 0;
    const int step = m_undo.CurrentStep();
    m_undo.RecordPoint(4, &pos, this, step);
    if (newEnd != end)
        m_undo.RecordInt9(kEntrySetting, &end, this, step);
    pos = moved;
    end = newEnd;
    if (s.SamePg) {
        // One area for every page: the other one follows, as after a move.
        POINT &otherPos = first ? s.nextpnt : s.pnt;
        int &otherEnd = first ? s.nextendline : s.endline;
        if (otherPos != pos)
            m_undo.RecordPoint(4, &otherPos, this, step);
        if (otherEnd != end)
            m_undo.RecordInt9(kEntrySetting, &otherEnd, this, step);
        otherPos = pos;
        otherEnd = end;
    }
    m_areaOrigin = pos;
    // The frame is rebuilt from the new position with the width it had on entry.
    const int left = pos.x - p / 2;
    m_rect = RECT{left, pos.y, left + width, -end};
    return 1;
}
