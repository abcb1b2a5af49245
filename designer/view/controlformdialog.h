#pragma once
// The view's dialogs of the Excel side: the control-form dialog of an
// Excel-template form (its double click) and the cell size of pasted
// clipboard text.

#include <functional>

class CExcelPastIni;
class CExcelTempDlg;
namespace rundialogs {
class CMultiPageFormDlg;
class CSwitchFormDlg;
}

namespace designer {

class CKQEditorView;

// The dialog of the form's control-form kind (1 the switch form, 2 the
// multi-page form, both listing the forms of the form's folder; 3 the Excel
// template); false when the form has no dialog of its own. On OK with a
// change the document is modified, the layout changed and the data to be
// reloaded.
bool OpenControlFormDialog(CKQEditorView &view);

// Tests stand in for the modal dialogs here: the hook answers whether OK
// was pressed (empty: the dialog runs).
struct ExcelDialogHooks {
    static std::function<bool(CExcelPastIni &dialog)> runPasteCellSize;
    static std::function<bool(CExcelTempDlg &dialog)> runExcelTemplate;
    static std::function<bool(rundialogs::CSwitchFormDlg &dialog)> runSwitchForm;
    static std::function<bool(rundialogs::CMultiPageFormDlg &dialog)> runMultiPage;
};

// Runs the paste cell size dialog; true on OK.
bool AskPasteCellSize(CExcelPastIni &dialog);

} // namespace designer
