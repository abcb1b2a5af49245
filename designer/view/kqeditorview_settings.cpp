// CKQEditorView: the form's settings dialogs: paper (32791), operation
// settings (32833) and the sample source output (32837). Each OK writes
// through the editor in one undo step.

#include "designer/view/kqeditorview.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/papersettings.h"
#include "engine/run/showctrl.h"
#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"
#include "ui/print/operationdialog.h"
#include "ui/print/paperdialog.h"
#include "ui/print/sourcedialog.h"

namespace designer {

namespace {

constexpr int kPaperSettings = 32791;
constexpr int kOperationSettings = 32833;
constexpr int kSourceOutput = 32837;

} // namespace

bool CKQEditorView::SettingsCommandEnabled(int id, bool *enabled) const
{
    if (id != kPaperSettings && id != kOperationSettings && id != kSourceOutput)
        return false;
    if (enabled)
        *enabled = formLoaded();
    return true;
}

bool CKQEditorView::RunSettingsCommand(int id)
{
    bool enabled = false;
    if (!SettingsCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    switch (id) {
    case kPaperSettings: OpenPaperDialog(); break;
    case kOperationSettings: OpenOperationSettings(); break;
    case kSourceOutput: OpenSourceOutput(); break;
    default: break;
    }
    return true;
}

void CKQEditorView::OpenPaperDialog()
{
    printdialogs::CPaperSizeDlg dialog(m_engine.m_doc, this);
    if (chooseColour) {
        dialog.chooseColour = [this](COLORREF current, COLORREF *chosen) {
            *chosen = current;
            return chooseColour(chosen);
        };
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    printdialogs::PaperDialogLogic::Outcome &outcome = dialog.outcome();
    const bool applied = ApplyPaperValues(m_engine.Editor(), m_engine.m_doc, outcome.values,
                                          outcome.action, &outcome.picture);
    // OK, changed or not: the printer takes the form's paper again.
    printerDefaults().SelectFormPaper(m_engine.m_doc.paper);
    if (!applied)
        return;
    m_engine.SetFormChanged();
    SetPaper();
    SetModified();
    viewport()->update();
    changed();
}

void CKQEditorView::OpenOperationSettings()
{
    printdialogs::CPrintIdDlg dialog(ReadOperationValues(m_engine.m_doc), SystemPrinters(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!ApplyOperationValues(m_engine.Editor(), m_engine.m_doc, dialog.result()))
        return;
    SetModified();
    changed();
}

void CKQEditorView::OpenSourceOutput()
{
    // Writes a file beside the form; the form itself does not change.
    printdialogs::CSourceOutDlg dialog(m_engine, this);
    dialog.exec();
}

} // namespace designer
