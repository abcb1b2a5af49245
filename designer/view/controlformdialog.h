#pragma once
// The view's dialogs of the Excel side: the control-form dialog of an
// Excel-template form (its double click) and the cell size of pasted
// clipboard text.

#include <functional>

class CExcelPastIni;
struct ControlFormSettings;
class QString;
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
// The same for the dialog of control-form kind `kind` (1 to 3), as the step
// guide's ▶ asks for it whatever the form's own kind.
bool OpenControlFormDialogOfKind(CKQEditorView &view, int kind);

// The settings dialog of a new control form of the wizard's kind (0 the
// switch form and 1 the multi-page form, listing the forms of `folder`; 2 the
// Excel template of `formPath`; 3 a form of outside data, no dialog) on a
// fresh record. The control-form type the form takes (1 to 4) with
// `control` filled; 0 on Cancel or an unknown kind.
int AskNewControlForm(CKQEditorView &view, int kind, const QString &folder,
                      const QString &formPath, ControlFormSettings &control);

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
