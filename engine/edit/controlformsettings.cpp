/*
 * Copies a control form's settings into plain value structs and back. Both pairs share the same
 * spool, skip, serial-page and form-list members, so storing one kind of values also changes what
 * the other kind reads. Each store compares before it writes, then writes unconditionally and
 * returns the comparison's result.
 */
#include "engine/edit/controlformsettings.h"

#include "engine/model/formdocument.h"

SwitchFormValues ReadSwitchFormValues(const ControlFormSettings &control)
{
    SwitchFormValues v;
    v.spoolType = control.m_nSpoolTyp;
    v.skipFirstLine = control.m_nSkipData;
    v.formColumn = control.m_nFormColm;
    v.defaultForm = control.m_strDefaultForm;
    v.serialPages = control.m_nSerialPageFg;
    v.stopAtChange = control.m_nCtrlFormArar;
    v.forms = control.m_ctrlForms;
    return v;
}

bool StoreSwitchFormValues(ControlFormSettings &control, const SwitchFormValues &values)
{
    // Compared before the first assignment, since afterwards both sides would be equal. The
    // defaulted operator== covers the whole form list, so a new order of the same forms counts as
    // a change.
    const bool changed = !(ReadSwitchFormValues(control) == values);
    control.m_nSpoolTyp = values.spoolType;
    control.m_nSkipData = values.skipFirstLine;
    control.m_nFormColm = values.formColumn;
    control.m_strDefaultForm = values.defaultForm;
    control.m_nSerialPageFg = values.serialPages;
    control.m_nCtrlFormArar = values.stopAtChange;
    control.m_ctrlForms = values.forms;
    return changed;
}

MultiPageValues ReadMultiPageValues(const ControlFormSettings &control)
{
    MultiPageValues v;
    v.spoolType = control.m_nSpoolTyp;
    v.skipFirstLine = control.m_nSkipData;
    v.serialPages = control.m_nSerialPageFg;
    v.breakColumn = control.m_nMultBreakColm;
    v.multiRow = control.m_nMultBreakColm2;
    v.forms = control.m_ctrlForms;
    return v;
}

bool StoreMultiPageValues(ControlFormSettings &control, const MultiPageValues &values)
{
    bool changed = control.m_nSpoolTyp != values.spoolType
                   || control.m_nSkipData != values.skipFirstLine
                   || control.m_nSerialPageFg != values.serialPages
                   || control.m_nMultBreakColm != values.breakColumn
                   || control.m_nMultBreakColm2 != values.multiRow
                   || control.m_ctrlForms.size() != values.forms.size();
    // The sizes were compared above, so the loop runs only over lists of equal length and
    // m_ctrlForms[i] stays in range. It stops at the first difference.
    for (size_t i = 0; !changed && i < values.forms.size(); ++i) {
        changed = control.m_ctrlForms[i].formFile != values.forms[i].formFile
                  || control.m_ctrlForms[i].kind != values.forms[i].kind;
    }
    control.m_nSpoolTyp = values.spoolType;
    control.m_nSkipData = values.skipFirstLine;
    control.m_nSerialPageFg = values.serialPages;
    control.m_nMultBreakColm = values.breakColumn;
    control.m_nMultBreakColm2 = values.multiRow;
    control.m_ctrlForms = values.forms;
    return changed;
}

QString StoredFormName(const QString &name)
{
    // A dot anywhere counts as an extension: "a" becomes "a.qvf", "a.b" stays. An empty name stays
    // empty rather than becoming ".qvf".
    return name.isEmpty() || name.contains(u'.') ? name : name + QStringLiteral(".qvf");
}
