#pragma once
// The settings of the two control forms whose dialogs list other forms: a
// switch form (each record printed with the form its value in one column
// names) and a multi-page form (the pages of up to ten forms from one data
// set). The dialogs edit a copy; OK stores it here. No undo step: the
// caller marks the document modified, the layout changed and the data for
// reload when a store reports a change.

#include "engine/model/formrecords.h"

#include <QString>

#include <vector>

struct ControlFormSettings;

struct SwitchFormValues {
    int spoolType = 0;        // "$SpoolTyp": 0 per printer, 1 one spool, 2 per page
    int skipFirstLine = 0;    // "$SkipData"
    int formColumn = 0;       // "$FormColm", 0-based; -1 none
    QString defaultForm;      // "$DefaultForm", with its extension
    int serialPages = 0;      // "$SerialPageFg": 0 per form, 1 serial
    int stopAtChange = 0;     // "$CtrlFormArar"
    std::vector<CTRLFORM> forms;  // kind 0, switch value, form file
    friend bool operator==(const SwitchFormValues &, const SwitchFormValues &) = default;
};

struct MultiPageValues {
    int spoolType = 0;
    int skipFirstLine = 0;
    int serialPages = 0;      // 0 per form, 1 serial, 2 per set
    int breakColumn = -1;     // "$MultBreakColm", 0-based; -1 none
    int multiRow = 0;         // a listed form is not a single sheet
    std::vector<CTRLFORM> forms;  // kind, sequence number, form file
};

SwitchFormValues ReadSwitchFormValues(const ControlFormSettings &control);
// True when a value or the form list differed.
bool StoreSwitchFormValues(ControlFormSettings &control, const SwitchFormValues &values);

MultiPageValues ReadMultiPageValues(const ControlFormSettings &control);
// True when a value, the number of forms or a form's name or kind differed.
bool StoreMultiPageValues(ControlFormSettings &control, const MultiPageValues &values);

// A form name as the control form stores it: ".qvf" added to a name that
// has no extension.
QString StoredFormName(const QString &name);
