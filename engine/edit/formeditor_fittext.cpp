// FormEditor: fitting the selection to its text (command 32856).

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/table/tblprtobj.h"

// Fits the selected statics and text fields to their text, and a lone table's columns, as one undo
// step. The result is 1 only if something changed, and only then is the form marked changed and a
// data reload requested. The companion query answers true for an empty selection, although fitting
// then returns 0.
int FormEditor::FitSelectionToText(TextDevice &device)
{
    // A copy, so the loop holds even if fitting an object touches the selection.
    const std::vector<CDrawObj *> selection = m_state.m_selection;
    if (selection.empty())
        return 0;
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    for (CDrawObj *object : selection) {
        if (auto *label = dynamic_cast<CStaticPrntObj *>(object)) {
            changed |= label->FitToText(device);
        } else if (auto *field = dynamic_cast<CStrPrntObj *>(object)) {
            changed |= field->FitToText(device);
        } else if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
            // A table's columns only when it is all that is selected.
            if (selection.size() == 1)
                changed |= table->FitColumnWidths(table->m_nLinkKind == 1);
        }
    }
    if (!changed)
        return 0;
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
    return 1;
}

bool FormEditor::CanFitSelectionToText() const
{
    const std::vector<CDrawObj *> &selection = m_state.m_selection;
    if (selection.empty())
        return true;
    // One static or text field is enough; fitting passes over the kinds it can't handle.
    for (const CDrawObj *object : selection) {
        if (object->m_nPrintType == kPrintStatic || object->m_nPrintType == kPrintText)
            return true;
    }
    if (selection.size() != 1)
        return false;
    const auto *table = dynamic_cast<const CTblPrtObj *>(selection.front());
    return table && table->GetSelectedDrawType() <= 0;
}
