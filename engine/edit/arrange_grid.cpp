// The grid's part in arrangement: it stands where its point and columns put
// it, so an alignment moves its point by what its drawn frame moves, and the
// format queries answer for the area or column picked in it.

#include "engine/edit/arrange.h"
#include "engine/edit/placement.h"
#include "engine/grid/gridobj.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kOneColumn = 2;

// Move and resize undo kinds: the grid records its point for both.
constexpr int kUndoMoved = 3;

int alignGrid(CDrawObj &object, const RECT &reference, int code)
{
    auto *grid = dynamic_cast<CGridObj *>(&object);
    if (!grid)
        return 0;
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 10: case 11: break;
    default: return 0;  // sizes follow the columns and rows, not a reference
    }
    const RECT frame = MakeNormalRect(grid->m_rect);
    if (frame.left == frame.right)
        return 0;  // not drawn yet: nothing to place by
    const RECT placed = ComputeLabelRect(frame, MakeNormalRect(reference), code);
    const int dx = placed.left - frame.left;
    const int dy = placed.top - frame.top;
    if (dx == 0 && dy == 0)
        return 0;
    // The point is kept in its anchor's terms; a shift is the same in all.
    grid->RecordUndo(kUndoMoved, 0);
    grid->d.pnt.x += dx;
    grid->d.pnt.y += dy;
    grid->m_rect = RECT{frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
    grid->DesignFrame = grid->m_rect;
    return 1;
}

// The alignment or style of the picked column, or of the first column of a
// picked area; -1 when nothing is picked or the query is not the grid's.
int queryGrid(const CDrawObj &object, int query, int)
{
    const auto *grid = dynamic_cast<const CGridObj *>(&object);
    if (!grid || (query != FormatQuery::kHAlign && query != FormatQuery::kStyle))
        return -1;
    const int relation = grid->m_nLinkRelation;
    if (relation != kRelationTitle && relation != kRelationDetail)
        return -1;
    int column = 0;
    if (grid->m_nLinkKind == kOneColumn) {
        column = grid->m_nLinkColumn;
        if (column < 0 || column >= std::min(grid->d.colmCnt, grid::kMaxColumns))
            return -1;
    }
    const bool title = relation == kRelationTitle;
    if (query == FormatQuery::kHAlign)
        return (title ? grid->d.tytlappos : grid->d.appos)[size_t(column)];
    return (title ? grid->d.tytlFontKazari : grid->d.FontKazari)[size_t(column)];
}

} // namespace

ArrangeSlots CrossArrangeSlots();  // arrange_cross.cpp
ArrangeSlots TableArrangeSlots();  // arrange_tables.cpp

std::vector<std::pair<int, ArrangeSlots>> BuiltInArrangeSlots()
{
    ArrangeSlots grid;
    grid.align = alignGrid;
    grid.formatQuery = queryGrid;
    return {{kPrintGrid, grid},
            {kPrintCrossTable, CrossArrangeSlots()},
            {kPrintTable, TableArrangeSlots()}};
}
