// Tables in alignment and distribution (cross tables: arrange_cross.cpp). Their size follows
// their columns and rows, so only their place changes: the area of the page
// the designer shows (page 1 or the later pages) moves to the reference, and
// the size codes leave them as they are. A group block moves them with its
// offset and an equal-size slice puts them at its start (codes 12 and 13),
// still at their own size. The table also answers the ribbon's format
// queries for the area or column picked in it.

#include "engine/edit/arrange.h"
#include "engine/edit/placement.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"
#include "engine/model/printinfo.h"
#include "engine/model/propaccess.h"
#include "engine/table/tblprtobj.h"

namespace {

constexpr int kLeftEdges = 1;
constexpr int kTopEdges = 4;

int pageShownIn(const FormDocument *doc)
{
    return doc && doc->m_pOwner ? doc->m_pOwner->LayoutInfo().nPage : 1;
}

int alignTable(CDrawObj &object, const RECT &reference, int code)
{
    auto *table = dynamic_cast<CTblPrtObj *>(&object);
    if (!table)
        return 0;
    const RECT to = MakeNormalRect(reference);
    const int page = pageShownIn(table->m_pDoc);
    if (code == 12 || code == 13) {
        int changed = table->AlignArea(to, kLeftEdges, page);
        changed |= table->AlignArea(to, kTopEdges, page);
        return changed;
    }
    return table->AlignArea(to, code, page);
}

// The ribbon's format states of the area or column picked in the table;
// -1 (255 for the style bits) when nothing is picked.
int queryTable(const CDrawObj &object, int query, int)
{
    const auto *table = dynamic_cast<const CTblPrtObj *>(&object);
    if (!table)
        return -1;
    switch (query) {
    case FormatQuery::kHAlign: return table->GetSelectedAlignment();
    case FormatQuery::kVAlign: return table->GetSelectedVpos();  // stored as the check code
    case FormatQuery::kStyle: return table->GetSelectedFontDecoration();
    case FormatQuery::kFoldMode: return table->GetSelectedDrawType();
    case FormatQuery::kCanFill:
    case FormatQuery::kCanColourText: return table->HasAreaSelection();
    default: return -1;
    }
}

} // namespace

ArrangeSlots TableArrangeSlots()
{
    ArrangeSlots table;
    table.align = alignTable;
    table.formatQuery = queryTable;
    return table;
}
