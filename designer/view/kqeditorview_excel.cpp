/*
 * Runs the dialogs for control forms, those with a nonzero m_nCtrlFormType, and for the cell size
 * of a paste. For an open form the accepted values go straight into the engine's document, after
 * which the view is marked modified and the page count reset. For a new form they go into a
 * ControlFormSettings of the caller instead, and no view is marked. Every dialog passes through a
 * static hook that, when set, replaces exec().
 */
#include "designer/view/controlformdialog.h"

#include "designer/view/kqeditorview.h"
#include "engine/edit/exceltemplatesettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "ui/excel/exceldialogs.h"
#include "ui/run/controlformdialogs.h"

#include <QFileInfo>

namespace designer {

std::function<bool(CExcelPastIni &)> ExcelDialogHooks::runPasteCellSize;
std::function<bool(CExcelTempDlg &)> ExcelDialogHooks::runExcelTemplate;
std::function<bool(rundialogs::CSwitchFormDlg &)> ExcelDialogHooks::runSwitchForm;
std::function<bool(rundialogs::CMultiPageFormDlg &)> ExcelDialogHooks::runMultiPage;

namespace {

// The hook's bool stands for OK. A hook has to leave its values in the dialog it is given, since
// the callers read them from there afterwards.
template <typename Dialog>
bool RunDialog(Dialog &dialog, const std::function<bool(Dialog &)> &hook)
{
    return hook ? hook(dialog) : dialog.exec() == QDialog::Accepted;
}

// The switch and multi-page forms list the forms of the form's own folder;
// OK writes into the engine at once (no undo step), so the document is
// marked modified when anything changed.
template <typename Dialog>
bool RunFormListDialog(CKQEditorView &view, const std::function<bool(Dialog &)> &hook)
{
    CShowCtrl &engine = view.engine();
    const QString folder = QFileInfo(engine.m_doc.header.m_strFormPath).absolutePath();
    Dialog dialog(engine.m_doc.control, folder, &view);
    return RunDialog(dialog, hook) && dialog.ApplyToEngine(engine.m_doc.control);
}

} // namespace

bool AskPasteCellSize(CExcelPastIni &dialog)
{
    return ExcelDialogHooks::runPasteCellSize ? ExcelDialogHooks::runPasteCellSize(dialog)
                                              : dialog.exec() == QDialog::Accepted;
}

bool OpenControlFormDialog(CKQEditorView &view)
{
    return OpenControlFormDialogOfKind(view, view.engine().m_doc.control.m_nCtrlFormType);
}

// True means a dialog was shown, even if it was cancelled or changed nothing; false means no form
// is loaded or the kind has no dialog, as with 0 for an ordinary form.
bool OpenControlFormDialogOfKind(CKQEditorView &view, int kind)
{
    if (!view.formLoaded())
        return false;
    CShowCtrl &engine = view.engine();
    bool changed = false;
    switch (kind) {
    case 1:
        // The dialog type is deduced from the hook's signature, so the hook passed here also
        // decides which dialog is built.
        changed = RunFormListDialog(view, ExcelDialogHooks::runSwitchForm);
        break;
    case 2:
        changed = RunFormListDialog(view, ExcelDialogHooks::runMultiPage);
        break;
    case 3: {
        CExcelTempDlg dialog(ReadExcelTemplateValues(engine.m_doc),
                             engine.m_doc.header.m_strFormPath, &view);
        changed = RunDialog(dialog, ExcelDialogHooks::runExcelTemplate)
                  && StoreExcelTemplateValues(engine.m_doc, dialog.values());
        break;
    }
    default: return false;
    }
    if (changed) {
        view.SetModified();
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        // The pages shown were the old forms'.
        engine.ResetPageCount();
    }
    view.viewport()->update();
    return true;
}

// The kinds count from 0 here, while the result uses the numbering of OpenControlFormDialogOfKind:
// kind 1 shows the multi-page dialog and returns 2, which is the multi-page case there. 0 means
// cancelled or unknown, and kind 3 returns 4 without asking anything. The caller's control is
// reset first, so after a cancel it holds defaults, not its earlier values.
int AskNewControlForm(CKQEditorView &view, int kind, const QString &folder,
                      const QString &formPath, ControlFormSettings &control)
{
    control = ControlFormSettings{};
    switch (kind) {
    case 0: {
        rundialogs::CSwitchFormDlg dialog(control, folder, &view);
        if (!RunDialog(dialog, ExcelDialogHooks::runSwitchForm))
            return 0;
        // The result is ignored: accepting the defaults unchanged is still a valid answer for a
        // new form.
        dialog.ApplyToEngine(control);
        return 1;
    }
    case 1: {
        rundialogs::CMultiPageFormDlg dialog(control, folder, &view);
        if (!RunDialog(dialog, ExcelDialogHooks::runMultiPage))
            return 0;
        dialog.ApplyToEngine(control);
        return 2;
    }
    case 2: {
        CExcelTempDlg dialog(ExcelTemplateValues{}, formPath, &view);
        if (!RunDialog(dialog, ExcelDialogHooks::runExcelTemplate))
            return 0;
        // StoreExcelTemplateValues writes into a whole document, so a temporary one takes the
        // values and just its control part is handed back.
        FormDocument settings;
        StoreExcelTemplateValues(settings, dialog.values());
        control = settings.control;
        return 3;
    }
    case 3: return 4;
    default: return 0;
    }
}

} // namespace designer
