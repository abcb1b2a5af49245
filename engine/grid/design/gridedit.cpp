// The grid's side of the canvas edits: a dragged frame sets the number of
// rows, and the ribbon's line width goes to the part of the grid the user
// picked (the whole grid, the title or detail area, or one column).

#include "engine/grid/gridobj.h"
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
    if (d.flexgrid || d.RowPitch <= 0)
        return;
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
    // Row boundaries (500 upward) keep the heights the base computed.
    if (handle < 13 || handle >= 500)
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
