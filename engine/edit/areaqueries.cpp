/*
 * Answers queries about what is picked inside a table, a grid or a cross table, reading the object
 * and changing nothing. The public functions find the kind by dynamic_cast. For width and font a
 * table answers through its own methods, while grids and cross tables first have their link fields
 * reduced by pickOf to a relation and a column. That pair then selects the stored setting, with
 * -1, null or false where there is nothing to show.
 */
#include "engine/edit/areaqueries.h"

#include "engine/crosstable/crossobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"
#include "engine/table/tblprtobj.h"

#include <vector>

namespace areaquery {

namespace {

// Relation codes of the table-link state.
constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kRelationTotal = 4;

// Link kinds.
constexpr int kWholeArea = 1;
constexpr int kOneColumn = 2;

// What the object's table-link state picks: nothing (relation 0), a whole
// area or one column of it.
struct Pick {
    int relation = 0;
    int column = -1;      // -1 the whole area
};

// Checks the link fields before they are used as an index: a column counts only from 0 to columns
// - 1. A bad relation, kind or column gives relation 0, so the width queries then answer with the
// outer frame's width.
Pick pickOf(const CDrawObj &object, int columns)
{
    Pick pick;
    const int relation = object.m_nLinkRelation;
    if (relation < kRelationTitle || relation > kRelationTotal)
        return pick;
    if (object.m_nLinkKind == kWholeArea) {
        pick.relation = relation;
    } else if (object.m_nLinkKind == kOneColumn && object.m_nLinkColumn != kNoLinkColumn
               && object.m_nLinkColumn >= 0 && object.m_nLinkColumn < columns) {
        pick.relation = relation;
        pick.column = object.m_nLinkColumn;
    }
    return pick;
}

// A vertical line's width of its own, or the default one where it has none.
int ownOrDefault(int width, int fallback)
{
    // Only -1 means no own width; a stored 0 is returned as it is.
    return width == -1 ? fallback : width;
}

// An entry for the column without a font does not end the search; a later one may still supply it.
// The entry keeps ownership of the font returned.
template <class Entry, class ColumnOf>
CFont *columnEntryFont(const std::vector<Entry> &entries, int column, ColumnOf columnOf)
{
    for (const Entry &entry : entries) {
        if (columnOf(entry) == column && entry.font)
            return entry.font.get();
    }
    return nullptr;
}

// ------------------------------------------------------------------- grids

int gridLineWidth(const CGridObj &grid)
{
    const GRIDDEFAULT &d = grid.d;
    const Pick pick = pickOf(grid, grid::kMaxColumns);
    if (pick.relation == 0)
        return d.Keisendot;
    // Only detail columns have a line width here; a picked title or total column gives -1.
    if (pick.column >= 0) {
        return pick.relation == kRelationDetail
                   ? ownOrDefault(d.VDOT[size_t(pick.column)], d.DefVertDot)
                   : -1;
    }
    switch (pick.relation) {
    case kRelationTitle: return d.TytlKeisendot[0];
    // The row line's width is shown for style 0 only; any other style gives -1.
    case kRelationDetail: return d.GyoSenSyu == 0 ? d.GYODOT : -1;
    default: return -1;
    }
}

CFont *gridFont(const CGridObj &grid)
{
    const GRIDDEFAULT &d = grid.d;
    const Pick pick = pickOf(grid, grid::kMaxColumns);
    if (pick.relation != kRelationTitle && pick.relation != kRelationDetail)
        return nullptr;
    const bool title = pick.relation == kRelationTitle;
    // The font is looked up from the narrowest source outwards: the column's own, the area's, the
    // owner's default, and null for a grid without an owner.
    if (pick.column >= 0) {
        if (CFont *own = columnEntryFont(title ? d.TytlFont : d.MeiFont, pick.column,
                                         [](const grid::FONTINFO &e) { return e.column; }))
            return own;
    }
    // The palette's font, not the copy refitted to the row pitch.
    const FontRef &area = title ? d.TitleFont : d.DetailFont;
    if (area)
        return area.get();
    return grid.Owner ? grid.Owner->DefaultFont() : nullptr;
}

// ------------------------------------------------------------ cross tables

int crossLineWidth(const CClossTblObj &cross)
{
    const CrossSettings &s = cross.s;
    const Pick pick = pickOf(cross, crosslimits::kSlots);
    if (pick.relation == 0)
        return s.Keisendot;
    // Tested before the column, so a single picked total column gives -1 too.
    if (pick.relation == kRelationTotal)
        return -1;
    // Title and detail columns read the same VDOT entry, unlike the grid, where a title column has
    // no width.
    if (pick.column >= 0)
        return ownOrDefault(s.VDOT[size_t(pick.column)], s.DefVerDot);
    if (pick.relation == kRelationTitle)
        return s.TytlKeisensyu != 0 ? -1 : s.TytlKeisendot;
    return s.GyoSenSyu != 0 ? -1 : s.GYODOT;
}

} // namespace

// Reads the link fields directly, so a single picked column gives -1 even in the detail area.
int RowLineStyle(const CDrawObj &object)
{
    if (object.m_nLinkKind != kWholeArea || object.m_nLinkRelation != kRelationDetail)
        return -1;
    if (auto *table = dynamic_cast<const CTblPrtObj *>(&object))
        return table->s.GyoSenSyu;
    if (auto *grid = dynamic_cast<const CGridObj *>(&object))
        return grid->d.GyoSenSyu;
    if (auto *cross = dynamic_cast<const CClossTblObj *>(&object))
        return cross->s.GyoSenSyu;
    return -1;
}

int LineWidth(const CDrawObj &object)
{
    if (auto *table = dynamic_cast<const CTblPrtObj *>(&object))
        return table->GetSelectedLineWidth();
    if (auto *grid = dynamic_cast<const CGridObj *>(&object))
        return gridLineWidth(*grid);
    if (auto *cross = dynamic_cast<const CClossTblObj *>(&object))
        return crossLineWidth(*cross);
    return -1;
}

// Cross tables have no branch here and give null, like any other kind.
CFont *PickedFont(const CDrawObj &object)
{
    if (auto *table = dynamic_cast<const CTblPrtObj *>(&object))
        return table->GetSelectedFont();
    if (auto *grid = dynamic_cast<const CGridObj *>(&object))
        return gridFont(*grid);
    return nullptr;
}

bool PickedColumnOf(const CDrawObj &object, PickedColumn &column)
{
    // The limit stays 0 for a grid or any other kind, so pickOf accepts no column and the answer
    // is false.
    int columns = 0;
    if (dynamic_cast<const CTblPrtObj *>(&object))
        columns = tablelimits::kColumns;
    else if (dynamic_cast<const CClossTblObj *>(&object))
        columns = crosslimits::kSlots;
    const Pick pick = pickOf(object, columns);
    if (pick.relation == 0 || pick.column < 0)
        return false;
    column.area = pick.relation == kRelationTitle    ? Area::Title
                  : pick.relation == kRelationDetail ? Area::Detail
                                                     : Area::Total;
    // The stored index counts from 0, so column 0 is reported as 1. When the answer is false, the
    // caller's struct is left untouched.
    column.number = pick.column + 1;
    return true;
}

} // namespace areaquery
