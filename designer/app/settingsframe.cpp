// CMainFrame: the designer's settings sheet and its About box.

#include "designer/app/mainframe.h"

#include "designer/app/aboutdlg.h"
#include "designer/app/initialparamsheet.h"
#include "designer/view/kqeditorview.h"
#include "engine/run/showctrl.h"

namespace designer {

void CMainFrame::ShowInitialParameters(int page)
{
    ViewSettings view = m_view->viewSettings();
    CInitialParamPropSheet sheet(m_settings, view, this);
    sheet.SetStartPage(page);
    const bool ok = runSettingsSheet ? runSettingsSheet(sheet) : sheet.exec() == QDialog::Accepted;
    if (!ok)
        return;
    // The view measures from the new origin and shows the new marks.
    m_view->setViewSettings(view);
    if (m_view->formLoaded())
        m_view->engine().SetFormChanged();
    ResetColorButtons();
    ArrangeDockPanes(-1);
    UpdateCommands();
    if (settingsChanged)
        settingsChanged();
}

void CMainFrame::ShowAbout()
{
    CAboutDlg about(this);
    if (runAbout)
        runAbout(about);
    else
        about.exec();
}

} // namespace designer
