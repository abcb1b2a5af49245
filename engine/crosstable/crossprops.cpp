#include "engine/crosstable/crossprops.h"

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/design/crosskept.h"
#include "engine/device/geometry.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>
#include <vector>

using printobj::setField;

namespace {

// The file keeps "none" of the total-span line width as 255.
constexpr int kNoLineWidth = 255;

// The part of the table the user picked on the canvas (the base's table link).
constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kWholeArea = 1;
constexpr int kOneColumn = 2;

// The ribbon's line width for the picked part: the frame when nothing is
// picked, the title or row lines of a whole area (unless a line kind of
// their own is set), a detail column's right line. A title column has no
// line of its own.
int setPickedLineWidth(CClossTblObj &cross, int width)
{
    CrossSettings &s = cross.s;
    CUndoItem &undo = cross.m_undo;
    auto set = [&](int &field) { return setField(undo, &cross, kUndoSetting, field, width); };
    const int relation = cross.m_nLinkRelation;
    if (cross.m_nLinkKind == 0)
        return set(s.Keisendot);
    if (cross.m_nLinkKind == kOneColumn) {
        const int column = cross.m_nLinkColumn;
        if (relation != kRelationDetail || column < 0 || column >= crosslimits::kSlots)
            return 0;
        return set(s.VDOT[size_t(column)]);
    }
    if (cross.m_nLinkKind != kWholeArea)
        return 0;
    if (relation == kRelationTitle)
        return s.TytlKeisensyu == 0 ? set(s.TytlKeisendot) : 0;
    if (relation == kRelationDetail)
        return s.GyoSenSyu == 0 ? set(s.GYODOT) : 0;
    return 0;
}

// The row-line kind, for the whole detail area only; a kind of its own
// draws its lines one unit wide.
int setPickedRowLineKind(CClossTblObj &cross, int kind)
{
    if (cross.m_nLinkKind != kWholeArea || cross.m_nLinkRelation != kRelationDetail)
        return 0;
    CrossSettings &s = cross.s;
    const int changed = setField(cross.m_undo, &cross, kUndoSetting, s.GyoSenSyu, kind);
    if (changed && kind != 0)
        setField(cross.m_undo, &cross, kUndoSetting, s.GYODOT, 1);
    return changed;
}

// The setting slot of the picked column: the column the canvas shows on its
// first column page, a repeated column standing for its group's first; -1
// for none.
int pickedSlot(const CClossTblObj &cross)
{
    std::vector<int> shown;
    for (int c = 0; c < std::min(cross.FieldCount, crosslimits::kFields); ++c)
        if (cross.ColumnPage[size_t(c)] == 0 || cross.ColumnPage[size_t(c)] == 1)
            shown.push_back(c);
    const int column = cross.m_nLinkColumn;
    if (column < 0 || column >= int(shown.size()))
        return -1;
    const int slot = cross.FoldColumn(shown[size_t(column)]);
    return slot >= 0 && slot < crosslimits::kSlots ? slot : -1;
}

// The alignment of the picked part: the main title for the whole title
// area, every column's (when the request names no column) for the whole
// detail area, or the picked column's.
int setPickedAlign(CClossTblObj &cross, int align, int columnArgument)
{
    CrossSettings &s = cross.s;
    auto set = [&](int &field) { return setField(cross.m_undo, &cross, kUndoSetting, field, align); };
    const int relation = cross.m_nLinkRelation;
    if (relation != kRelationTitle && relation != kRelationDetail)
        return 0;
    auto &aligns = relation == kRelationTitle ? s.tytlappos : s.appos;
    if (cross.m_nLinkKind == kOneColumn) {
        const int slot = pickedSlot(cross);
        return slot >= 0 ? set(aligns[size_t(slot)]) : 0;
    }
    if (cross.m_nLinkKind != kWholeArea)
        return 0;
    if (relation == kRelationTitle)
        return set(s.tytlMainappos);
    if (columnArgument != -1)
        return 0;
    int changed = 0;
    for (int c = 0; c < std::clamp(s.Columns(), 0, crosslimits::kSlots); ++c)
        changed |= set(aligns[size_t(c)]);
    return changed;
}

// The draw type (which 0) or the vertical position (1) of the picked part;
// with nothing picked the detail's vertical position. A picked column gets
// its entry in the column list of its area.
int setPickedDrawValue(CClossTblObj &cross, int value, int which)
{
    CrossSettings &s = cross.s;
    auto set = [&](int &field) {
        return setField(cross.m_undo, &cross, kUndoSetting, field, value);
    };
    const int relation = cross.m_nLinkRelation;
    if (cross.m_nLinkKind == 0)
        return which == 1 ? set(s.Vpos) : 0;
    if (relation != kRelationTitle && relation != kRelationDetail)
        return 0;
    const bool title = relation == kRelationTitle;
    if (cross.m_nLinkKind == kOneColumn) {
        const int slot = pickedSlot(cross);
        if (slot < 0)
            return 0;
        static const crossdesign::ColumnList lists[2][2] = {
            {&CrossDrawLines::DrawColmTyp, &CrossDrawLines::ColmVpos},
            {&CrossDrawLines::TytlDrawColmTyp, &CrossDrawLines::TytlColmVpos}};
        const int changed = crossdesign::SetColumnEntry(cross, lists[title ? 1 : 0][which], slot,
                                                        value, crossdesign::kListColumnValues);
        if (changed)
            cross.ClearTableLink();
        return changed;
    }
    if (cross.m_nLinkKind != kWholeArea)
        return 0;
    if (which == 0)
        return set(s.DRAWTYPE[title ? 0 : 1]);
    return set(title ? s.Tytlvpos : s.Vpos);
}

// The title row count; the title band grows by a fifth of its height for
// every row added (the second row taking a fifth when the first gets
// company) and shrinks back to the rows' own heights when rows go.
int setTitleRows(CClossTblObj &cross, int rows)
{
    CrossSettings &s = cross.s;
    const int old = s.TitleRows;
    if (rows == old)
        return 0;
    auto set = [&](int &field, int value) {
        setField(cross.m_undo, &cross, kUndoSetting, field, value);
    };
    // A count of 0 draws one row.
    const int from = std::max(1, old);
    if (rows > from) {
        if (from == 1)
            set(s.Tytl_1_Hi[1], s.TytlHi / 5);
        set(s.TytlHi, s.TytlHi + (rows - from) * s.TytlHi * 2 / 10);
    } else if (rows < from && rows == 1) {
        set(s.Tytl_1_Hi[1], -1);
        // An unset first height leaves the band as it is.
        if (s.Tytl_1_Hi[0] > 0)
            set(s.TytlHi, s.Tytl_1_Hi[0]);
    } else if (rows < from && rows == 2 && s.Tytl_1_Hi[0] > 0 && s.Tytl_1_Hi[1] > 0) {
        set(s.TytlHi, s.Tytl_1_Hi[0] + s.Tytl_1_Hi[1]);
    }
    return setField(cross.m_undo, &cross, kUndoSetting, s.TitleRows, rows);
}

// The font of the picked part: its style bits become the part's decoration.
// A whole area takes the font as its title or table font (the table font
// measures the cell width again); a column gets its entry in the area's
// font list.
int setPickedFont(CClossTblObj &cross, CFont *font)
{
    const int relation = cross.m_nLinkRelation;
    if (!font || cross.m_nLinkKind == 0
        || (relation != kRelationTitle && relation != kRelationDetail))
        return 0;
    const bool title = relation == kRelationTitle;
    const int number = cross.Form ? cross.Form->FindFontIndex(font) : -1;
    const int bits = GetFontStyleFlags(font);
    const crossdesign::ByteList styleList =
        title ? &CrossDrawLines::tytlFontKazari : &CrossDrawLines::FontKazari;
    CrossSettings &s = cross.s;
    if (cross.m_nLinkKind == kWholeArea) {
        std::vector<int> columns;
        for (int c = 0; c < std::clamp(s.Columns(), 0, crosslimits::kSlots); ++c)
            columns.push_back(c);
        if (!columns.empty())
            crossdesign::SetStyleBytes(cross, styleList, columns, bits);
        if (!title)
            setField(cross.m_undo, &cross, kUndoSetting, s.WIDTH, 0);
        if (number >= 0)
            setField(cross.m_undo, &cross, kUndoSetting, s.font[title ? 0 : 1], number);
    } else if (cross.m_nLinkKind == kOneColumn) {
        const int slot = pickedSlot(cross);
        if (slot < 0)
            return 0;
        if (number >= 0)
            crossdesign::SetColumnEntry(
                cross, title ? &CrossDrawLines::TytlFont : &CrossDrawLines::MeiFont, slot, number,
                crossdesign::kListFonts);
        crossdesign::SetStyleBytes(cross, styleList, {slot}, bits);
    } else {
        return 0;
    }
    cross.PageList.clear();
    cross.ClearTableLink();
    return 1;
}

// The colour of the picked part by its type (1 lines, 2 fill, 5 text).
// Lines: the table's frame with nothing picked, the vertical and horizontal
// lines of the whole detail area. Fill and text: a whole area's own colours
// (the detail's when nothing is picked); a picked column's entry in its
// area's column list, where no fill, and no title text colour, takes the
// entry away.
int setPickedColour(CClossTblObj &cross, int type, COLORREF colour)
{
    CrossSettings &s = cross.s;
    const auto set = [&](COLORREF &field) {
        return setField(cross.m_undo, &cross, kUndoSetting, field, colour);
    };
    const int kind = cross.m_nLinkKind;
    const bool title = cross.m_nLinkRelation == kRelationTitle;
    const bool detail = cross.m_nLinkRelation == kRelationDetail;
    if (type == 1) {
        if (kind == 0)
            return set(s.colorF);
        if (!detail)
            return 0;
        const int vertical = set(s.colorV);
        return set(s.colorH) | vertical;
    }
    if (type != 2 && type != 5)
        return 0;
    const bool fill = type == 2;
    if (kind == 0 || (kind == kWholeArea && detail))
        return set(fill ? s.colorP : s.colorC);
    if (kind == kWholeArea && title)
        return set(fill ? s.colorY : s.colorT);
    const int slot = kind == kOneColumn && (title || detail) ? pickedSlot(cross) : -1;
    if (slot < 0)
        return 0;
    crossdesign::ColourList list = &CrossSettings::VerTxColor;
    if (fill)
        list = title ? &CrossSettings::TytlClmPsColor : &CrossSettings::VerPsColor;
    else if (title)
        list = &CrossSettings::TytlClmTxColor;
    const int changed = crossdesign::SetColumnColour(cross, list, slot, colour, fill || title);
    cross.ClearTableLink();
    return changed;
}

// The shading of the picked area: "TYTLAMI" for the title, "AMI" for the detail.
int setPickedShading(CClossTblObj &cross, int pattern)
{
    if (cross.m_nLinkKind == 0)
        return 0;
    if (cross.m_nLinkRelation == kRelationTitle)
        return crossdesign::SetDrawNumber(cross, &CrossDrawLines::TYTLAMI, pattern);
    if (cross.m_nLinkRelation == kRelationDetail)
        return crossdesign::SetDrawNumber(cross, &CrossDrawLines::AMI, pattern);
    return 0;
}

// The decoration request: the whole title area's main decoration takes the
// bits; the whole detail area's columns and a picked column of either area
// toggle them.
int setPickedDecoration(CClossTblObj &cross, int bits)
{
    const int relation = cross.m_nLinkRelation;
    if (cross.m_nLinkKind == 0 || (relation != kRelationTitle && relation != kRelationDetail))
        return 0;
    const bool title = relation == kRelationTitle;
    const crossdesign::ByteList key =
        title ? &CrossDrawLines::tytlFontKazari : &CrossDrawLines::FontKazari;
    int changed = 0;
    if (cross.m_nLinkKind == kWholeArea) {
        if (title) {
            changed = crossdesign::SetDrawNumber(cross, &CrossDrawLines::TytlMainFontKazari,
                                                 bits & 0xFF);
        } else {
            std::vector<int> columns;
            for (int c = 0; c < std::clamp(cross.s.Columns(), 0, crosslimits::kSlots); ++c)
                columns.push_back(c);
            changed = columns.empty() ? 0 : crossdesign::ToggleStyleBytes(cross, key, columns, bits);
        }
    } else if (cross.m_nLinkKind == kOneColumn) {
        const int slot = pickedSlot(cross);
        changed = slot < 0 ? 0 : crossdesign::ToggleStyleBytes(cross, key, {slot}, bits);
    }
    return changed;
}

} // namespace

std::vector<PropertyId> CrossPropertyIds()
{
    using P = PropertyId;
    return {P::Color,               P::HAlign,             P::VAlign,   P::DispType,
            P::LineKind,            P::LineWidth,
            P::MergeStart,          P::MergeEnd,           P::MergeInterval,
            P::MergeLineKind,       P::MergeLineWidth,     P::CrossFixedEveryPage,
            P::CrossFixedColumns,   P::CrossTitleRows,     P::CrossRepeatColumns,
            P::CrossSplitTitleRow,  P::CrossGroupColumn,   P::CrossColumnLineWidth,
            P::CrossLineBothEnds,   P::CrossWrapParts,     P::CrossWiden,
            P::CrossWrapGap,        P::CrossEmphasisColor, P::CrossTotalTitleRow,
            P::CrossEmphasisTitleRow, P::CrossVerticalTitle, P::TextOrTag,
            P::CornerSize,          P::CornerFlags,        P::Style,    P::Pattern,
            P::MergeStart2,         P::MergeEnd2,          P::Font};
}

int SetCrossProperty(CDrawObj &object, const PROPVALUE &p)
{
    auto *cross = dynamic_cast<CClossTblObj *>(&object);
    if (!cross)
        return 0;
    CrossSettings &s = cross->s;
    CUndoItem &undo = cross->m_undo;
    auto set = [&](int &field) { return setField(undo, cross, kUndoSetting, field, p.value); };
    switch (PropertyId(p.id)) {
    case PropertyId::TextOrTag: return cross->SetEditedTitleText(p.text);
    case PropertyId::Color: return setPickedColour(*cross, p.subId, COLORREF(p.colour));
    case PropertyId::HAlign: return setPickedAlign(*cross, p.value, p.subId);
    case PropertyId::VAlign: return setPickedDrawValue(*cross, p.value, 1);
    case PropertyId::DispType: return setPickedDrawValue(*cross, p.value, 0);
    case PropertyId::LineKind: return setPickedRowLineKind(*cross, p.value);
    case PropertyId::LineWidth: return setPickedLineWidth(*cross, p.value);
    case PropertyId::MergeStart: return set(s.Marg[0]);
    case PropertyId::MergeEnd: return set(s.Marg[1]);
    case PropertyId::MergeInterval: return set(s.Marg[2]);
    case PropertyId::MergeLineKind: return set(s.Marg[3]);
    case PropertyId::MergeLineWidth: return set(s.Marg[4]);
    case PropertyId::MergeStart2: return crossdesign::SetSingleMerge(*cross, 0, p.value);
    case PropertyId::MergeEnd2: return crossdesign::SetSingleMerge(*cross, 1, p.value);
    case PropertyId::CornerSize: return crossdesign::SetRound(*cross, p.value, s.roundFlags);
    case PropertyId::CornerFlags: return crossdesign::SetRound(*cross, s.round, p.value);
    case PropertyId::Style: return setPickedDecoration(*cross, p.value);
    case PropertyId::Font: return setPickedFont(*cross, p.font);
    case PropertyId::Pattern: return setPickedShading(*cross, p.value);
    case PropertyId::CrossFixedEveryPage: return set(s.FixColumnMode);
    case PropertyId::CrossFixedColumns: return set(s.FixedColumns);
    case PropertyId::CrossTitleRows: return setTitleRows(*cross, p.value);
    case PropertyId::CrossRepeatColumns: return set(s.RepeatColumns);
    case PropertyId::CrossSplitTitleRow: return set(s.SplitTitleRow);
    case PropertyId::CrossGroupColumn: return set(s.GroupColumn);
    case PropertyId::CrossColumnLineWidth:
        // 0 and 255 both say "no line": a form keeps the one it was written with.
        if (p.value <= 0 && (s.SumClmInf5 <= 0 || s.SumClmInf5 == kNoLineWidth))
            return 0;
        return setField(undo, cross, kUndoSetting, s.SumClmInf5,
                        p.value < 0 ? kNoLineWidth : p.value);
    case PropertyId::CrossLineBothEnds: return set(s.SumClmInf6);
    case PropertyId::CrossWrapParts: return set(s.Orikaesi);
    case PropertyId::CrossWiden: return set(s.SumColumnWiden);
    // The gap after a wrapped part is the "Taile_High" line, not the row-mark column.
    case PropertyId::CrossWrapGap: return set(s.Taile_High);
    case PropertyId::CrossEmphasisColor:
        return setField(undo, cross, kUndoSetting, s.SumColor, COLORREF(p.value));
    case PropertyId::CrossTotalTitleRow: return set(s.SumLabelMode);
    case PropertyId::CrossEmphasisTitleRow: return set(s.SumKeyMode);
    case PropertyId::CrossVerticalTitle: return set(s.ClossInf10);
    default: return 0;
    }
}
