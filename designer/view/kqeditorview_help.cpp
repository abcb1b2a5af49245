// CKQEditorView: the how-to commands 9000 to 9079. Each opens the selection's
// property sheet at the page of its question, a help page through the
// frame's opener, or runs the designer function that answers it; the table
// of designer/view/helpcommands.cpp says which. The character-code
// questions 9050 and 9064 are the data dialogs' (kqeditorview_datadialogs.cpp).

#include "designer/view/kqeditorview.h"

#include "designer/view/helpcommands.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

namespace designer {

bool CKQEditorView::HelpCommandEnabledFor(int id, bool *enabled) const
{
    const HelpCommand *row = FindHelpCommand(id);
    if (!row)
        return false;
    if (enabled)
        *enabled = HelpCommandEnabled(*row, formLoaded(), m_engine.m_doc.control.m_nCtrlFormType,
                                      m_engine.m_doc.layout.m_nSheetType);
    return true;
}

bool CKQEditorView::RunHelpCommand(int id)
{
    const HelpCommand *row = FindHelpCommand(id);
    bool enabled = false;
    if (!row || !HelpCommandEnabledFor(id, &enabled))
        return false;
    if (!enabled)
        return true;
    switch (row->action) {
    case HelpAction::PropertyPage: showHelpPropertyPage(row->page); break;
    case HelpAction::HelpTopic: {
        // The page name comes from the table only.
        const QString topic = QString::fromUtf16(row->topic);
        if (!topic.isEmpty() && showHelpTopic)
            showHelpTopic(topic);
        break;
    }
    case HelpAction::Command: runHelpFunction(row->command); break;
    }
    changed();
    return true;
}

void CKQEditorView::showHelpPropertyPage(int page)
{
    // Before the view's first activation the questions do nothing.
    if (!isVisible())
        return;
    StoreLastPageCode(m_engine, page);
    if (openHelpSheet) {
        openHelpSheet(page);
        return;
    }
    OpenPropertySheet();
}

void CKQEditorView::runHelpFunction(int command)
{
    switch (command) {
    case 32802: openFontPalette(); break;
    case kHelpFolderPaneProp:
        if (openCaptionChooser)
            openCaptionChooser();
        break;
    case kHelpSettingsSheet: ShowInitialParameters(2); break;
    case 228: openElseSettings(); break;
    case 32870:
        if (openCsvRemake()) {
            m_engine.SetFormChanged();
            m_engine.SetDataReloadNeeded();
            SetModified();
            viewport()->update();
        }
        break;
    case 32827: openTestData(); break;
    case 32833: OpenOperationSettings(); break;
    case kHelpCharCode: RunDataDialogCommand(kHelpCharCode); break;
    default: break;
    }
}

} // namespace designer
