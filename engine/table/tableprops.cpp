/*
 * Lists the property ids offered for a table and passes a property request on to the table's own
 * SetProperty.
 */
#include "engine/table/tableprops.h"

#include "engine/table/tblprtobj.h"

std::vector<PropertyId> TablePropertyIds()
{
    using P = PropertyId;
    return {P::Color,     P::Rect,          P::CornerSize,   P::CornerFlags,  P::Font,
            P::Style,     P::HAlign,        P::DispType,     P::Pattern,      P::LineKind,
            P::LineWidth, P::TextOrTag,     P::VAlign,       P::MergeStart,   P::MergeEnd,
            P::MergeInterval, P::MergeLineKind, P::MergeLineWidth, P::MergeStart2,
            P::MergeEnd2};
}

int SetTableProperty(CDrawObj &object, const PROPVALUE &p)
{
    // An object that is not a table stays untouched and gives 0, as for no change.
    auto *table = dynamic_cast<CTblPrtObj *>(&object);
    return table ? table->SetProperty(p) : 0;
}
