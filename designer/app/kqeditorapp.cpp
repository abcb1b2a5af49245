#include "designer/app/kqeditorapp.h"
#include "designer/view/viewoutput.h"

#include "designer/app/filemessages.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/savepath.h"
#include "designer/app/splashwnd.h"
#include "designer/app/startpaths.h"
#include "designer/app/subpane.h"
#include "designer/app/woringdlg.h"
#include "designer/props/chartlaunchers.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/view/commandids.h"
#include "designer/view/kqeditorview.h"
#include "engine/base/diagnostics.h"
#include "engine/edit/newformsettings.h"
#include "engine/grid/design/gridsample.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "output/print/pagemetrics.h"
#include "platform/settings.h"
#include "ui/common/dialogfont.h"
#include "ui/common/styleicons.h"
#include "ui/data/addcsvdialogs.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace designer {

namespace {

constexpr int kOpenFormPathEvent = 48;

} // namespace

CKQEditorApp::CKQEditorApp(std::unique_ptr<QSettings> store)
    : m_store(store ? std::move(store) : platform::openUserSettings())
{
    m_settings.Load(*m_store);
}

CKQEditorApp::~CKQEditorApp()
{
    chartpages::SetChartColourTypeSource({});
    // The frame holds the view, which refers to the document's engine.
    m_frame.reset();
    m_doc.reset();
}

void CKQEditorApp::installMessageHandlers()
{
    CShowCtrl &engine = m_doc->engine();
    if (!m_interactive) {
        m_diagnostics = std::make_unique<StreamDiagnostics>(QStringLiteral("KQEditor"));
        engine.SetDiagnostics(m_diagnostics.get());
        engine.SetVersionDialogs(nullptr, nullptr);
        return;
    }
    m_diagnostics = std::make_unique<FunctionDiagnostics>([this](const Diagnostic &d) {
        // A failed save is told by the save command, once.
        if (d.severity == Severity::Note || d.code == QLatin1String("form.write"))
            return;
        const QString text = DesignerMessageText(d);
        if (!text.isEmpty())
            QMessageBox::warning(m_frame.get(), QStringLiteral("KQEditor"), text);
    });
    engine.SetDiagnostics(m_diagnostics.get());
    engine.SetVersionDialogs(
        [this] {
            CWoringDlg dialog(m_frame.get());
            dialog.exec();
            return dialog.dontShowAgain();
        },
        [this] {
            CWoringDlg dialog(m_frame.get());
            dialog.setCancelMode(true);
            return dialog.exec() == QDialog::Accepted;
        });
}

void CKQEditorApp::InitEngineServices()
{
    RegisterObjectKinds();
    // Excel, Excel template and HTML output of the view's commands.
    RegisterDesignerOutputRunners();
    // The printer-area frame and the print shrink ask the default queue.
    AskDefaultQueueForPageMetrics();
    // The designer shows grids without data with sample rows.
    InstallGridSampleData();
    // The grid page's import picks its sub-CSV number in the choice dialog.
    gridpages::SetAddedCsvChooser([](QWidget *parent, const std::vector<int> &numbers, int current,
                                     const QString &name)
                                      -> std::optional<gridpages::AddedCsvChoice> {
        gridpages::AddedCsvChoice choice;
        if (!RunAddCsvSelect(parent, numbers, current, name, &choice.number, &choice.name))
            return std::nullopt;
        return choice;
    });
}

bool CKQEditorApp::InitInstance(const QStringList &arguments)
{
    m_starting = true;
    // Before the first window: the splash, the frame and every dialog take them.
    ui::UseIconKeepingStyle();
    ui::UseDialogFont();
    CSplashWnd::EnableSplashScreen(arguments.isEmpty() && m_interactive);
    const StartPaths paths = ParseStartArguments(arguments);
    m_startError = paths.error;
    SetDataPath(paths.data);
    SetFormPath(paths.form, false);

    m_doc = std::make_unique<CKQEditorDoc>();
    m_doc->ReadRecentFolders(*m_store);
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_settings);
    m_frame->settingsChanged = [this] { SettingsChanged(); };
    // New chart series and items take their colours by the user's colour type.
    chartpages::SetChartColourTypeSource([this] { return m_settings.graphColorType; });
    installMessageHandlers();
    // Dropped files and the data path given at start reach the view's loader.
    CKQEditorView *newFormView = m_frame->FindDesignView();
    newFormView->setDataPath = [this](const QString &path) { SetDataPath(path); };
    newFormView->takeStartDataPath = [this] { return std::exchange(m_dataPath, QString()); };
    newFormView->openFormPath = [this](const QString &path) { SetFormPath(path, true); };
    newFormView->newFormDefaults = [this] {
        NewFormDefaults defaults;
        defaults.paletteFaces = defaultfonts::PaletteFaces(
            m_settings.initialFontsOn != 0,
            QStringList(m_settings.initialFonts.begin(), m_settings.initialFonts.end()));
        defaults.drawLineOld = m_settings.drawLineOld;
        defaults.ladderHeightCheck = m_settings.ladderHeightFine;
        defaults.macroRecursive = m_settings.macroRecursive;
        defaults.wizardLabelColour = m_settings.wizardLabelColour;
        return defaults;
    };

    // The folder pane chooses the start: the form of the command line, a
    // work folder for the data alone, or the form of the last run.
    CSubPane *pane = m_frame->folderPane();
    pane->setApplication(this);
    pane->setInteractive(m_interactive);
    if (ctrlHeld)
        pane->ctrlHeld = ctrlHeld;
    if (m_startError.isEmpty() && !m_formPath.isEmpty())
        SetFormPath(QFileInfo(m_formPath).absoluteFilePath(), false);
    const QString startFolder = m_settings.lastFolder;
    const QString startForm = m_settings.lastFile;
    pane->OnInitDialog();
    bool opened = m_startError.isEmpty();
    CKQEditorView *view = m_frame->FindDesignView();
    if (!m_formPath.isEmpty()) {
        if (view->formLoaded()) {
            // The page fits the height of the window it is shown in.
            view->StartFit(0);
        } else {
            opened = false;
            m_startError = OpenFailureMessage(m_formPath, m_doc->engine().FormFileError());
        }
    }
    m_frame->showMaximized();
    // The folder pane keeps the width it had at the last exit.
    if (QDockWidget *files = m_frame->dock(cmd::kFilePaneId))
        m_frame->resizeDocks({files}, {m_settings.paneWidth}, Qt::Horizontal);
    CSplashWnd::KeepAbove();
    m_starting = false;
    // A form named on the command line may have changed the work folder.
    // The pane's width is not taken here: the shown window settles it later.
    const int paneWidth = m_settings.paneWidth;
    pane->SaveState();
    m_settings.paneWidth = paneWidth;
    if (m_settings.lastFolder != startFolder || m_settings.lastFile != startForm)
        WriteSettings();
    return opened;
}

void CKQEditorApp::SetFormPath(const QString &path, bool notify)
{
    m_formPath = path;
    if (notify && !path.isEmpty() && m_frame)
        m_frame->FindDesignView()->NotifyFrame(kOpenFormPathEvent);
}

int CKQEditorApp::ExitInstance()
{
    // No window state survives: each start lays the frame out afresh.
    m_store->remove(QStringLiteral("KQEditor/Settings"));
    WriteSettings();
    return 0;
}

void CKQEditorApp::SettingsChanged()
{
    if (m_starting || m_writePending)
        return;
    if (!m_frame) {
        WriteSettings();
        return;
    }
    m_writePending = true;
    // Gone with the frame: nothing is written after the application.
    QTimer::singleShot(0, m_frame.get(), [this] {
        m_writePending = false;
        WriteSettings();
    });
}

void CKQEditorApp::WriteSettings()
{
    if (m_frame)
        m_frame->folderPane()->SaveState();
    m_settings.Save(*m_store);
    if (m_doc)
        m_doc->WriteRecentFolders(*m_store);
    m_store->sync();
}

} // namespace designer
