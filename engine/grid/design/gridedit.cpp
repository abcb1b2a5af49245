// The grid's side of the canvas edits: a dragged frame sets the number of
// rows, and the ribbon's line width goes to the part of the grid the user
// picked (the whole grid, the title or detail area, or one column).

#include "engine/grid/gridobj.h"
#include "engine/grid/design/gridlists_p.h"
#include "engine/model/designhost.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>
#include <cmath>
#include <utility>

using printobj::setField;

namespace {

// Relation codes and link kinds of the picked part (the base's table link).
constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kWholeArea = 1;
constexpr int kOneColumn = 2;

constexpr int kRowsLimit = 100;
// A frame wider than its columns by more than this gets one more column.
constexpr int kColumnSlack = 150;
// The row heights of the flexible layout, a list that travels whole.
constexpr int kListRowHeights = 15;

// A setting whose undo builds the sample rows again.
constexpr int kUndoSampleSetting = 8;

} // namespace

void CGridObj::ResizeTo(const RECT &frame)
{
    const RECT was = MakeNormalRect(DesignFrame);
    const RECT now = MakeNormalRect(frame);
    // Only a frame drawn on the canvas has a height to compare; a move keeps
    // the rows, and so does a drag of the top edge.
    if (was.top == was.bottom || now.top != was.top || now.bottom == was.bottom)
        return;
    if (d.RowPitch <= 0)
        return;
    if (d.flexgrid == 1) {
        resizeFlexibleRows(now);
        return;
    }
    const int extra = d.Rows == 0 ? 2 : 0;
    int rows = (now.top - d.TytlHi - now.bottom - extra) / d.RowPitch;
    if (rows >= kRowsLimit) {
        if (DesignHost *view = Owner ? Owner->DesignView() : nullptr)
            view->ShowMessage(QStringLiteral(u"これ以上の行数追加は設定できません　！"));
        rows = grid::kMaxRowsSetting;
    }
    rows = std::max(rows, 1);
    if (rows == d.Rows || d.Rows >= kRowsLimit)
        return;
    setField(m_undo, this, kUndoSampleSetting, d.Rows, rows);
    setField(m_undo, this, kUndoSampleSetting, d.CurRows, rows);
    m_nGridRowCount = rows;
    MakeSampleData();
}

void CGridObj::resizeFlexibleRows(const RECT &frame)
{
    // One row more when the bottom was dragged more than half a row below
    // the last row, one less when more than half a row above it.
    std::vector<int> heights = d.flexcolmhi;
    long long last = (long long)frame.top - d.TytlHi;
    for (int h : heights)
        last -= h;
    const int half = d.RowPitch / 2;
    if (frame.bottom < last - half && int(heights.size()) < grid::kMaxRowsSetting)
        heights.push_back(d.RowPitch);
    else if (frame.bottom > last + half && heights.size() > 1)
        heights.pop_back();
    else
        return;
    const int rows = int(heights.size());
    // The count first: its undo comes last and builds the sample rows.
    setField(m_undo, this, kUndoSampleSetting, d.Rows, rows);
    setField(m_undo, this, kUndoSampleSetting, d.CurRows, rows);
    setField(m_undo, this, kUndoSampleSetting, m_nGridRowCount, rows);
    SetRowHeights(heights);
    MakeSampleData();
}

int CGridObj::SetPickedLineWidth(int width)
{
    auto set = [&](int &field) { return setField(m_undo, this, kUndoSetting, field, width); };
    const int relation = m_nLinkRelation;
    if (m_nLinkKind == 0 || (relation != kRelationTitle && relation != kRelationDetail))
        return set(d.Keisendot);
    if (m_nLinkKind == kOneColumn) {
        const int column = m_nLinkColumn;
        if (column < 0 || column >= grid::kMaxColumns || relation != kRelationDetail)
            return 0;
        return set(d.VDOT[size_t(column)]);
    }
    if (m_nLinkKind != kWholeArea)
        return 0;
    if (relation == kRelationTitle)
        return set(d.TytlKeisendot[0]);
    // Row lines of a kind of their own keep their width.
    return d.GyoSenSyu == 0 ? set(d.GYODOT) : 0;
}

int CGridObj::ApplyHandleDrag(int handle)
{
    // A row boundary of the flexible layout: the row takes the height the
    // frame computed for it.
    if (handle >= 500) {
        const int row = handle - 500;
        if (d.flexgrid != 1 || row >= int(d.flexcolmhi.size()) || row >= kMaxRowHeights)
            return 0;
        std::vector<int> heights = d.flexcolmhi;
        heights[size_t(row)] = std::as_const(*this).TableHandles().rowHeights[size_t(row)];
        if (!SetRowHeights(heights))
            return 0;
        MakeSampleData();
        return 1;
    }
    if (handle < 13)
        return 0;
    const int column = handle - 13;
    const int count = std::min(d.colmCnt, kMaxColumnPoints - 1);
    if (column >= count)
        return 0;
    const TableHandlePoints &h = std::as_const(*this).TableHandles();
    const int p = std::max(1, d.CharPitch);
    const int start = h.rowPoints[size_t(column)].x;
    // At least a character wide, and short of the next boundary.
    int x = std::max(int(h.rowPoints[size_t(column + 1)].x), start + p);
    if (column + 1 < count)
        x = std::min(x, int(h.rowPoints[size_t(column + 2)].x) - p);
    if (x < start + p)
        return 0;
    int changed = 0;
    if (d.flexgrid == 1) {
        changed = setField(m_undo, this, kUndoSampleSetting, d.flexcolmlen[size_t(column)],
                           x - start);
    } else {
        const int w = int(std::floor((x - h.rowPoints[0].x + 0.5) / p));
        int before = 0;
        for (int k = 0; k < column; ++k)
            before += d.len[size_t(k)] + 1;
        const int width = w - before - 1;
        if (width >= 0)
            changed = setField(m_undo, this, kUndoSampleSetting, d.len[size_t(column)], width);
    }
    if (!changed)
        return 0;
    setField(m_undo, this, kUndoSampleSetting, d.TotalWidth, ColumnEdge(ColumnCount()));
    MakeSampleData();
    return 1;
}

int CGridObj::SetRowHeights(const std::vector<int> &heights)
{
    if (d.flexcolmhi == heights)
        return 0;
    // The frame's row handles follow the list, now and on undo.
    auto toFrame = [](CGridObj &g) {
        auto &frame = g.TableHandles().rowHeights;
        frame.fill(0);
        for (size_t i = 0; i < g.d.flexcolmhi.size() && i < frame.size(); ++i)
            frame[i] = g.d.flexcolmhi[i];
    };
    m_listSnapshots[size_t(kListRowHeights)].push_back(
        [copy = d.flexcolmhi, toFrame](CGridObj &g) {
            g.d.flexcolmhi = copy;
            toFrame(g);
        });
    m_undo.RecordObjectEx2(gridlists::kUndoList, kListRowHeights, 0, 0, nullptr, this,
                           m_undo.CurrentStep());
    d.flexcolmhi = heights;
    toFrame(*this);
    return 1;
}

int CGridObj::SetFlexible(int value)
{
    if (value == d.flexgrid)
        return 0;
    const bool on = value == 1;
    // The switch first: its undo comes last and builds the sample rows from
    // the widths and heights already given back.
    setField(m_undo, this, kUndoSampleSetting, d.flexgrid, value);
    setField(m_undo, this, kUndoSampleSetting, m_bGridRowHandles, on ? 1 : 0);
    const int columns = ColumnCount();
    const int p = d.CharPitch;
    if (on) {
        const int rows = std::clamp(d.Rows, 0, kMaxRowHeights);
        setField(m_undo, this, kUndoSampleSetting, m_nGridRowCount, rows);
        for (int c = 0; c < columns; ++c)
            setField(m_undo, this, kUndoSampleSetting, d.flexcolmlen[size_t(c)],
                     (d.len[size_t(c)] + 1) * p);
        SetRowHeights(std::vector<int>(size_t(rows), d.RowPitch));
    } else {
        SetRowHeights({});
        // Widths in characters again; a pitch not known yet keeps them.
        for (int c = 0; c < columns && p > 0; ++c)
            setField(m_undo, this, kUndoSampleSetting, d.len[size_t(c)],
                     std::max(0, d.flexcolmlen[size_t(c)] / p - 1));
    }
    setField(m_undo, this, kUndoSampleSetting, d.TotalWidth, ColumnEdge(columns));
    MakeSampleData();
    return 1;
}

bool CGridObj::WantsColumnFor(const RECT &frame) const
{
    const RECT r = MakeNormalRect(frame);
    return d.colmCnt < grid::kMaxColumns && r.right != r.left
           && (long long)(r.right - r.left) - ColumnEdge(ColumnCount()) > kColumnSlack;
}
