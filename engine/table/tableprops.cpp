#include "engine/table/tableprops.h"

#include "engine/model/printobjs_p.h"
#include "engine/table/tblprtobj.h"

using printobj::setField;

std::vector<PropertyId> TablePropertyIds()
{
    using P = PropertyId;
    return {P::Color,         P::CornerSize,     P::CornerFlags,   P::VAlign,
            P::MergeStart,    P::MergeEnd,       P::MergeInterval, P::MergeLineKind,
            P::MergeLineWidth, P::MergeStart2, P::MergeEnd2};
}

int SetTableProperty(CDrawObj &object, const PROPVALUE &p)
{
    auto *table = dynamic_cast<CTblPrtObj *>(&object);
    if (!table)
        return 0;
    TBLSETTING &s = table->s;
    auto set = [&](int &field) {
        return setField(table->m_undo, table, kUndoSetting, field, p.value);
    };
    switch (PropertyId(p.id)) {
    case PropertyId::Color: {
        COLORREF *field = printobj::tableColourField(s, p.subId);
        return field ? setField(table->m_undo, table, kUndoSetting, *field, COLORREF(p.colour))
                     : 0;
    }
    case PropertyId::CornerSize: return set(s.round);
    case PropertyId::CornerFlags:
        return setField(table->m_undo, table, kUndoSetting, s.roundLetters, p.value & 0xFF);
    case PropertyId::VAlign: return set(s.Vpos);
    case PropertyId::MergeStart: return set(s.Marg[0]);
    case PropertyId::MergeEnd: return set(s.Marg[1]);
    case PropertyId::MergeInterval: return set(s.Marg[2]);
    case PropertyId::MergeLineKind: return set(s.Marg[3]);
    case PropertyId::MergeLineWidth: return set(s.Marg[4]);
    case PropertyId::MergeStart2: return set(s.SinglMarg[0]);
    case PropertyId::MergeEnd2: return set(s.SinglMarg[1]);
    default: return 0;
    }
}
