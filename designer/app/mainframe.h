#pragma once
// The designer's frame: the canvas with its two ruler places, the object
// toolbar, the three docking panes (folder, data link, step guide) in one of
// eight arrangements, the status bar, full screen, the colour commands and
// help. It relays the designer's event codes between the view and the panes.

#include "designer/app/usersettings.h"
#include "platform/wintypes.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <vector>

class CFont;
class QAction;
class QComboBox;
class QDialog;
class QDockWidget;
class QGridLayout;
class QToolBar;

namespace datalink {
class CDistriConnect;
}

namespace wizard {
class CStepWzard;
struct StepContext;
} // namespace wizard

namespace designer {

class CRulerBar;
class CRulerBarM;

// Designer events: a form was opened, the form was closed, a new form was
// made (the document holds its name).
inline constexpr int kFormOpenedEvent = 15;
inline constexpr int kFormClosedEvent = 16;
inline constexpr int kNewFormEvent = 21;

class CKQEditorDoc;
class CKQEditorView;
class CRibbonBar;
class CSubPane;
class StatusPanes;

// The ruler row's height and the ruler column's width, in pixels.
inline constexpr int kRulerRowHeight = 20;
inline constexpr int kRulerColumnWidth = 32;
// The step guide's height at 96 dots per inch.
inline constexpr int kStepGuideHeight = 62;

// The colour of command 20000 to 20015; -1 for others.
int ColourOfCommand(int id);

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame(CKQEditorDoc &document, UserSettings &settings, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CKQEditorView *FindDesignView() const { return m_view; }
    // The folder pane in the dock "ファイル情報".
    CSubPane *folderPane() const { return m_folderPane; }
    // The data-link pane in the dock "ＣＳＶデータつなぎ情報".
    datalink::CDistriConnect *dataLinkPane() const { return m_dataLink; }
    // Shows the form's data in the data-link pane again.
    void RefreshDataLinkPane();
    StatusPanes *statusPanes() const { return m_status; }
    QDockWidget *dock(int id) const;
    QToolBar *objectToolbar() const { return m_toolbar; }
    QAction *action(int id) const;

    // Relays an event: reach 0 and 2 to the design view (and the ruler
    // corner), 0 and 1 to the folder pane.
    void BroadcastViewEvent(int reach, int code, int data);
    // Listeners that stand in for the panes until they land.
    void addPaneListener(std::function<void(int code, int data)> listener);

    // -1 the stored setting, -2 swap, -3 lay out, -4 the step guide closed
    // for this run, 0 to 7 a layout.
    void ArrangeDockPanes(int mode);
    int GetDockLayout() const { return m_dockLayout; }
    bool stepGuideClosed() const { return m_stepGuideClosed; }
    void ShowFileInfoPane(bool show);
    void ShowDataLinkPane(bool show);
    // Shows or hides the two rulers' places.
    void RefreshRulers(bool show);
    // The rulers and their corner (the rulers measure the canvas).
    CRulerBar *horizontalRuler() const { return m_rulerH; }
    CRulerBar *verticalRuler() const { return m_rulerV; }
    CRulerBarM *rulerCorner() const { return m_rulerCorner; }
    // Shows the page again with the data read anew: `value` becomes the
    // document's automatic-data flag unless it is -1 (the ruler corner and
    // the CSV preprocessing pass 1).
    void SetViewDataMode(int value);
    bool rulersShown() const { return m_rulersShown; }
    int rulerRowHeight() const;
    int rulerColumnWidth() const;
    void ToggleFullScreen();
    bool fullScreen() const { return m_fullScreen; }

    // Colours: 4201, 4202 and 20000 to 20016 for the open colour button.
    void OnColourCommand(int id);
    void setOpenColourButton(int button) { m_openColourButton = button; }
    COLORREF fillColour() const { return m_fillColour; }
    COLORREF textColour() const { return m_textColour; }
    COLORREF lineColour() const { return m_lineColour; }
    int lastTextColourChoice() const { return m_lastTextChoice; }
    int lastLineColourChoice() const { return m_lastLineChoice; }

    // The help page of a command (32828, 32857 to 32860), opened by the
    // desktop's handler.
    static QString HelpPageOf(int id);
    static QString HelpFolder();
    // The help topic of a step guide code, through the help opener.
    void ShowStepGuideHelp(int code);
    wizard::StepContext StepGuideContext() const;
    wizard::CStepWzard *stepGuide() const { return m_stepGuide; }
    std::function<bool(const QString &path)> openHelpPage;

    // Zoom: the view's zoom shown in the status bar and the ribbon's box.
    void ShowZoom(int zoom);
    // Saving: the form path, else a name the user chooses.
    bool SaveDocument(bool askName);

    // ---- ribbon and command table (ribbonframe.cpp)
    CRibbonBar *ribbon() const { return m_ribbon; }
    // Builds the ribbon above the canvas and the actions of the command table.
    void BuildRibbon();
    // Every command of the table: its rule over the view's state, then the
    // view; also the context tab. After every command, selection change and
    // form load.
    void UpdateCommands();
    void ShowContextTab();
    void ActivateContext(int contextId);
    void FillRecentFolderMenu();
    void SetupColorButton(int id);
    void ResetColorButtons();
    // The font combos over the form's font palette.
    void FillFontNameCombo();
    void FillFontSizeCombo(const QString &face);
    void SelectFontInCombos(const CFont *font);
    void SyncFontCombosWithSelection();
    // The line combos and the font combos show the selection.
    void SyncCombosWithSelection();
    // The palette font of the two font combos (null: none, or "その他"
    // declined or not yet able to add fonts).
    CFont *ApplyRibbonFont();
    QString GetFontComboText(int index) const;
    QString GetFontSizeComboText(int index) const;
    int fontNameIndex() const { return m_fontNameIndex; }
    int fontSizeIndex() const { return m_fontSizeIndex; }
    // "その他" asks whether to make a full set of sizes: 1 yes, 0 no, -1
    // closed. Tests answer instead of a user.
    std::function<int(const QString &question)> askFontSet;

    // ---- designer settings (settingsframe.cpp): the settings sheet at a
    // start page (1-4; others the first) and the About box.
    void ShowInitialParameters(int page);
    void ShowAbout();
    // Tests stand in for the modal sheet and About box (true: OK).
    std::function<bool(class CInitialParamPropSheet &sheet)> runSettingsSheet;
    std::function<bool(QDialog &about)> runAbout;
    // Told when a user setting changed (the settings sheet, the custom
    // colours, the step guide's "never again"): the application writes it.
    std::function<void()> settingsChanged;

private:
    void buildCommandTable();
    void onComboActivated(int id, int index);
    void onRibbonColour(int id, COLORREF colour);
    CRibbonBar *m_ribbon = nullptr;
    std::vector<int> m_tableCommands;
    int m_fontNameIndex = -1;
    int m_fontSizeIndex = -1;
    bool m_updatingCommands = false;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCanvas();
    void buildToolbar();
    void buildDocks();
    // The 表示 menu's pane toggles are ticked while their pane is shown.
    void tickPaneToggles();
    void buildCommands();
    void buildCanvasCommands();
    void updateCanvasCommands();
    QAction *addCommand(int id, const QString &text, bool enabled = true);
    void dockAt(QDockWidget *dock, Qt::DockWidgetArea area);
    void updateTitle();
    // Save As's name: the file dialog, then, when the name the form gets
    // (".qvf" added) is another form already, whether to replace it; No
    // goes back to the dialog. Empty when the user gives up.
    QString askSavePath(const QString &start);
    bool chooseColour(COLORREF *colour);

    CKQEditorDoc &m_doc;
    UserSettings &m_settings;
    CKQEditorView *m_view = nullptr;
    CSubPane *m_folderPane = nullptr;
    datalink::CDistriConnect *m_dataLink = nullptr;
    void buildDataLinkPane(QDockWidget *dock);
    bool eventFilter(QObject *watched, QEvent *event) override;
    StatusPanes *m_status = nullptr;
    int m_zoom = -1;  // the zoom last shown, -1 before the first
    void showZoomIn(QComboBox *box) const;
    void followZoomBox();  // the ribbon's zoom box shows m_zoom from its making on
    QToolBar *m_toolbar = nullptr;
    QGridLayout *m_canvasGrid = nullptr;
    CRulerBar *m_rulerH = nullptr;
    CRulerBar *m_rulerV = nullptr;
    CRulerBarM *m_rulerCorner = nullptr;
    std::map<int, QDockWidget *> m_docks;
    std::map<int, QAction *> m_actions;
    std::vector<int> m_canvasCommands;
    std::vector<std::function<void(int, int)>> m_paneListeners;

    bool m_fullScreen = false;
    bool m_rulersShown = true;
    int m_dockLayout = 1;
    bool m_stepGuideClosed = false;
    wizard::CStepWzard *m_stepGuide = nullptr;
    void buildStepGuide(QDockWidget *dock);
    void openHelp(const QString &page);
    int m_openColourButton = 0;
    int m_lastTextChoice = 0;
    int m_lastLineChoice = 0;
    COLORREF m_fillColour = 0xFFFFFF;
    COLORREF m_textColour = 0;
    COLORREF m_lineColour = 0;

    // ---- output: a print preview hides the rulers and the data-link and
    // file panes and locks the frame's close while it lasts.
public:
    void ShowPreviewState(bool previewing);
    bool closeLocked() const { return m_closeLocked; }

private:
    bool m_closeLocked = false;
    std::array<bool, 3> m_shownBeforePreview{true, true, true};  // rulers, data, files
};

} // namespace designer
