// The cross table's part in arrangement: an alignment moves the area of the
// page the canvas shows, and the format queries answer with the alignment
// and the style bits of the area or column picked in it, so that the ribbon
// shows and toggles them, and whether its colours take the ribbon's.

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/edit/arrange.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"
#include "engine/model/printinfo.h"

#include <algorithm>

namespace {

constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kWholeArea = 1;
constexpr int kOneColumn = 2;

int queryCross(const CDrawObj &object, int query, int)
{
    const auto *cross = dynamic_cast<const CClossTblObj *>(&object);
    if (!cross)
        return -1;
    const int relation = cross->m_nLinkRelation;
    const bool colours = query == FormatQuery::kCanFill || query == FormatQuery::kCanColourText;
    if (!colours && query != FormatQuery::kHAlign && query != FormatQuery::kStyle
        && query != FormatQuery::kVAlign && query != FormatQuery::kFoldMode)
        return -1;
    if (relation != kRelationTitle && relation != kRelationDetail)
        return -1;
    const bool title = relation == kRelationTitle;
    int slot = 0;
    if (cross->m_nLinkKind == kOneColumn) {
        const std::vector<int> shown = cross->CanvasColumns();
        const int column = cross->m_nLinkColumn;
        if (column < 0 || column >= int(shown.size()))
            return -1;
        slot = cross->FoldColumn(shown[size_t(column)]);
        if (slot < 0 || slot >= crosslimits::kSlots)
            return -1;
    } else if (cross->m_nLinkKind != kWholeArea) {
        return -1;
    }
    // The fill and text colours go to a picked area or column.
    if (colours)
        return 1;
    const CrossSettings &s = cross->s;
    const bool whole = cross->m_nLinkKind == kWholeArea;
    if (query == FormatQuery::kHAlign) {
        if (title && whole)
            return s.tytlMainappos;
        return (title ? s.tytlappos : s.appos)[size_t(slot)];
    }
    const CrossStyle style = CrossStyleOf(s);
    // The vertical position (stored as the ribbon's check code) and the draw
    // type: the area's own, or the column's entry in its area's list.
    if (query == FormatQuery::kVAlign || query == FormatQuery::kFoldMode) {
        const bool position = query == FormatQuery::kVAlign;
        const int own = position ? (title ? s.Tytlvpos : s.Vpos) : s.DRAWTYPE[title ? 0 : 1];
        if (whole)
            return own;
        const auto &list = position ? (title ? style.titleVpos : style.vpos)
                                    : (title ? style.titleDrawTypes : style.drawTypes);
        return CrossColumnLookup(list, slot, own);
    }
    const int bits = (title ? style.titleStyles : style.bodyStyles)[size_t(slot)];
    return std::max(0, bits);
}

int alignCross(CDrawObj &object, const RECT &reference, int code)
{
    auto *cross = dynamic_cast<CClossTblObj *>(&object);
    if (!cross)
        return 0;
    const FormObjectOwner *owner = cross->Form ? cross->Form->m_pOwner : nullptr;
    const int page = owner ? owner->LayoutInfo().nPage : 1;
    const auto align = [&](int how) {
        return cross->AlignArea(reference.left, reference.top, reference.right,
                                reference.bottom, how, page);
    };
    // A group block or an equal-size slice puts the table at its start, at its
    // own size.
    if (code == 12 || code == 13)
        return align(1) | align(4);
    return align(code);
}

} // namespace

ArrangeSlots CrossArrangeSlots()
{
    ArrangeSlots cross;
    cross.align = alignCross;
    cross.formatQuery = queryCross;
    return cross;
}
