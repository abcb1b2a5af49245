#pragma once
// The view's dialogs of the Excel side: the control-form dialog of an
// Excel-template form (its double click) and the cell size of pasted
// clipboard text.

#include <functional>

class CExcelPastIni;
class CExcelTempDlg;

namespace designer {

class CKQEditorView;

// The dialog of the form's control-form kind (the Excel template for kind
// 3); false when the form has no dialog of its own here. On OK with a change
// the document is modified, the layout changed and the data to be reloaded.
bool OpenControlFormDialog(CKQEditorView &view);

// Tests stand in for the modal dialogs here: the hook answers whether OK
// was pressed (empty: the dialog runs).
struct ExcelDialogHooks {
    static std::function<bool(CExcelPastIni &dialog)> runPasteCellSize;
    static std::function<bool(CExcelTempDlg &dialog)> runExcelTemplate;
};

// Runs the paste cell size dialog; true on OK.
bool AskPasteCellSize(CExcelPastIni &dialog);

} // namespace designer
