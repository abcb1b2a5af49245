// CShowCtrl: the switches a host sets, as operations, so that no host writes
// an engine field itself.

#include "engine/run/showctrl.h"

#include <utility>

void CShowCtrl::SetHostRole(const HostRole &role)
{
    m_bControlHost = role.controlHost ? 1 : 0;
    m_bCheckMacrosOnOpen = role.checkMacrosOnOpen ? 1 : 0;
    m_bTrustDataPaths = role.trustDataPaths ? 1 : 0;
    m_bControlDrawing = role.controlDrawing ? 1 : 0;
}

void CShowCtrl::SetDiagnostics(DiagnosticSink *sink)
{
    m_pDiagnostics = sink;
}

void CShowCtrl::SetDesignView(DesignHost *view)
{
    m_doc.m_pView = view;
}

void CShowCtrl::SetVersionDialogs(std::function<bool()> onOpen, std::function<bool()> onSave)
{
    m_versionDialogHandler = std::move(onOpen);
    m_oldVersionSaveHandler = std::move(onSave);
}

void CShowCtrl::SetHomePath(const QString &path)
{
    m_doc.header.m_strHomePath = path;
}

void CShowCtrl::AllowImageUrls(bool allow)
{
    m_doc.imageList.m_images.allowUrls = allow;
}

void CShowCtrl::AllowLocalImageNames(bool allow)
{
    m_doc.imageList.m_images.allowLocalNames = allow;
}

void CShowCtrl::SetSelectionExpression(const QString &expression)
{
    m_runState.selectionExpression = expression;
}

void CShowCtrl::SetHostOutputFolder(const QString &folder)
{
    m_strHostOutputFolder = folder;
}

void CShowCtrl::SetContinuousOutput(int mode)
{
    m_nContinuousOutput = mode;
}

int CShowCtrl::ReadFormAt(const QString &path)
{
    if (!ReadFormFile(path, nullptr, 0))
        return 0;
    m_doc.header.m_strFormPath = path;
    m_doc.header.m_bFormLoaded = 1;
    return 1;
}

void CShowCtrl::LoadTestDataForDesign(const QString &formPath)
{
    // The view's read: design-display limits (100 database rows), over the
    // bands the view's page draw gives the objects first (a ladder's text
    // fields keep a value per record only in its detail band).
    AssignSections();
    m_bDesignDisplay = 1;
    const int printing = std::exchange(m_bPrinting, 0);  // a print's flag may still stand
    LoadTestData(formPath);
    m_bPrinting = printing;
    m_bDesignDisplay = 0;
}
