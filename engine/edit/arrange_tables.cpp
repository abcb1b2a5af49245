// Tables and cross tables in alignment and distribution. Their size follows
// their columns and rows, so only their place changes: the area of the page
// the designer shows (page 1 or the later pages) moves to the reference, and
// the size codes leave them as they are. A group block moves them with its
// offset and an equal-size slice puts them at its start (codes 12 and 13),
// still at their own size. The table also answers the ribbon's format
// queries for the area or column picked in it.

#include "engine/crosstable/crossobj.h"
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

// Where a frame that keeps its size goes against the reference; false when
// the code does not move it.
bool framePlaced(const RECT &frame, const RECT &reference, int code, POINT *offset)
{
    RECT placed = frame;
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 10: case 11:
        placed = ComputeLabelRect(frame, reference, code);
        break;
    case 12: case 13:
        placed = RECT{reference.left, reference.top, 0, 0};
        break;
    default: return false;
    }
    *offset = POINT{placed.left - frame.left, placed.top - frame.top};
    return offset->x != 0 || offset->y != 0;
}

// The cross table moves as the canvas moves it: the area of the page shown
// is recorded, the frame moved and the area taken from it.
int alignCrossFrame(CDrawObj &object, const RECT &reference, int code)
{
    auto *cross = dynamic_cast<CClossTblObj *>(&object);
    if (!cross)
        return 0;
    const RECT frame = MakeNormalRect(cross->m_rect);
    if (frame.left == frame.right && frame.top == frame.bottom)
        return 0;  // not drawn yet: nothing to place by
    POINT offset{};
    if (!framePlaced(frame, MakeNormalRect(reference), code, &offset))
        return 0;
    const int page = pageShownIn(cross->Form);
    cross->RecordEdit(kUndoRectMoved, 0, page);
    cross->m_rect.OffsetRect(offset.x, offset.y);
    cross->SetAreaFromFrame(page);
    return 1;
}

} // namespace

ArrangeSlots TableArrangeSlots()
{
    ArrangeSlots table;
    table.align = alignTable;
    table.formatQuery = queryTable;
    return table;
}

// The cross table's slots with its placement filled in when it brings none.
ArrangeSlots WithCrossPlacement(ArrangeSlots cross)
{
    if (!cross.align)
        cross.align = alignCrossFrame;
    return cross;
}
