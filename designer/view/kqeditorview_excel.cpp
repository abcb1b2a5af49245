#include "designer/view/controlformdialog.h"

#include "designer/view/kqeditorview.h"
#include "engine/edit/exceltemplatesettings.h"
#include "engine/run/showctrl.h"
#include "ui/excel/exceldialogs.h"

namespace designer {

std::function<bool(CExcelPastIni &)> ExcelDialogHooks::runPasteCellSize;
std::function<bool(CExcelTempDlg &)> ExcelDialogHooks::runExcelTemplate;

bool AskPasteCellSize(CExcelPastIni &dialog)
{
    return ExcelDialogHooks::runPasteCellSize ? ExcelDialogHooks::runPasteCellSize(dialog)
                                              : dialog.exec() == QDialog::Accepted;
}

bool OpenControlFormDialog(CKQEditorView &view)
{
    if (!view.formLoaded())
        return false;
    CShowCtrl &engine = view.engine();
    if (engine.m_doc.control.m_nCtrlFormType != 3)
        return false;
    CExcelTempDlg dialog(ReadExcelTemplateValues(engine.m_doc), engine.m_doc.header.m_strFormPath,
                         &view);
    const bool accepted = ExcelDialogHooks::runExcelTemplate
                              ? ExcelDialogHooks::runExcelTemplate(dialog)
                              : dialog.exec() == QDialog::Accepted;
    if (accepted && StoreExcelTemplateValues(engine.m_doc, dialog.values())) {
        view.SetModified();
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
    }
    view.viewport()->update();
    return true;
}

} // namespace designer
