/*
 * Builds the designer's main window around one document and one canvas view, and carries commands,
 * events and pane states between them. Each command is an action found again by its number; canvas
 * commands run through the view, which is asked afterwards what is enabled and ticked. The frame
 * links the parts with lambdas set on the view, the document and the panes, and passes numeric
 * events through one broadcast whose reach selects the view, the panes or both. Construction order
 * matters: the view comes first, then the commands, then the toolbar, docks and ribbon that use
 * them.
 */
#include "designer/app/mainframe.h"

#include "designer/view/rulerbar.h"

#include "designer/wizard/stepguide.h"
#include "engine/run/contextcode.h"
#include "engine/run/showctrl.h"
#include "engine/crosstable/crossobj.h"

#include "designer/view/commandids.h"
#include "designer/app/docklayout.h"
#include "designer/app/filemessages.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/ribbon.h"
#include "designer/app/samplelistdlg.h"
#include "designer/app/savepath.h"
#include "designer/app/splashwnd.h"
#include "designer/app/statuspanes.h"
#include "designer/app/subpane.h"
#include "designer/view/kqeditorview.h"
#include "designer/view/tagsearchdialog.h"
#include "platform/dc/painterdc.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/csvdataedit.h"
#include "platform/launch.h"
#include "output/run/htmlrun.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/districonnect.h"
#include "ui/data/headerrows.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace designer {

// Turns a palette command into its colour by its distance from kColourFirst. The values are
// COLORREFs, blue in the high byte and red in the low one: kColourFirst + 5 gives 0x0000FF, which
// is red, and kColourFirst + 13 gives 0xFF0000, which is blue.
int ColourOfCommand(int id)
{
    static const COLORREF colours[] = {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF,
                                       0x008080, 0x00FFFF, 0x008000, 0x00FF00, 0x808000, 0xFFFF00,
                                       0x800000, 0xFF0000, 0x800080, 0xFF00FF};
    // An id below the palette makes this negative, and one past the sixteenth colour makes it 16
    // or more. Both answer -1, which can't be mistaken for an entry because the table holds
    // nothing above 0xFFFFFF.
    const int index = id - cmd::kColourFirst;
    return index >= 0 && index < 16 ? int(colours[index]) : -1;
}

namespace {

// The ribbon's zoom box (command 131).
constexpr int kZoomCombo = 131;

// A pane's place until its contents land: its caption on an empty panel.
QWidget *placeholder(const QString &caption)
{
    // The label has no text; the caption serves only as its object name. The minimum size keeps
    // the dock from shrinking to nothing while the label fills it.
    auto *label = new QLabel;
    label->setObjectName(caption);
    label->setMinimumSize(40, 20);
    return label;
}

} // namespace

// Builds the parts first, then links them. buildCanvas has to run before the rest because the
// command, toolbar and dock builders set hooks on the view and ask it for command states. The
// document is given hooks that capture this frame, so no save may run through it once the frame is
// gone.
CMainFrame::CMainFrame(CKQEditorDoc &document, UserSettings &settings, QWidget *parent)
    : QMainWindow(parent), m_doc(document), m_settings(settings)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    buildCanvas();
    buildCommands();
    m_status = new StatusPanes(this);
    setStatusBar(m_status);
    // A zoom picked by hand ends the start fit before the new value is set, the same order as in
    // the fit-width and fit-height commands.
    connect(m_status, &StatusPanes::zoomChosen, this, [this](int zoom) {
        m_view->EndStartFit();
        m_view->setZoom(zoom);
    });
    // The status bar knows commands only by number. They go through the same action as the menu
    // and the shortcut, so all three take one path; a number without an action is ignored.
    connect(m_status, &StatusPanes::command, this, [this](int id) {
        if (QAction *a = action(id))
            a->trigger();
    });
    buildToolbar();
    buildDocks();
    // The ribbon: the command table's actions, tabs, combos and colour buttons.
    BuildRibbon();
    // 1409 and 1423 carry the pane's window checks; the pane's own buttons
    // open and close the windows too, so the commands follow their toggles.
    for (QToolButton *b : {m_dataLink->headerButton(), m_dataLink->addedCsvButton()})
        connect(b, &QToolButton::toggled, this, &CMainFrame::UpdateCommands);
    CSplashWnd::ShowSplashScreen(this);
    // Both panes are opened before the layout is applied. ArrangeDockPanes keeps each pane's
    // hidden state while it moves it, so this choice survives the move to the saved layout.
    ShowFileInfoPane(true);
    ShowDataLinkPane(true);
    ArrangeDockPanes(-1);

    connect(m_view, &ui::PageDesk::zoomChanged, this, &CMainFrame::ShowZoom);
    connect(m_view, &CKQEditorView::positionText, this,
            [this](const QString &text) { m_status->SetStatusPaneText(cmd::kPanePosition, text); });
    connect(m_view, &CKQEditorView::statusPaneText, this,
            [this](int id, const QString &text) { m_status->SetStatusPaneText(id, text); });
    connect(m_view, &CKQEditorView::itemInfoText, this,
            [this](int kind, const QString &text) { m_status->ShowItemInfoText(text, kind); });
    connect(&m_doc, &CKQEditorDoc::identityChanged, this, &CMainFrame::updateTitle);
    // A form holding content this version does not read is said so once,
    // when it opens (unless the version check has said it already).
    connect(m_view, &CKQEditorView::formVersionChecked, this, [this](bool told) {
        // Whether the form is read-only is answered from the header of the loaded form, so the
        // title is worked out again here, when the header has been checked, and not only when the
        // path changes.
        updateTitle();
        if (!told && m_doc.holdsUnreadContent())
            QMessageBox::warning(this, QStringLiteral("KQEditor"),
                                 UnreadContentMessage(m_doc.formPath()));
    });
    connect(&m_doc, &CKQEditorDoc::modifiedChanged, this, &CMainFrame::updateTitle);
    // A save empties the undo history: Undo and the other commands follow.
    connect(&m_doc, &CKQEditorDoc::saved, this, &CMainFrame::updateCanvasCommands);
    // Reach 0 sends the view's event to everybody, the view included. The hook notifyFromView uses
    // reach 1, so those events go to the panes and do not come back to the view or the ruler
    // corner.
    m_view->notifyFrame = [this](int code, int data) { BroadcastViewEvent(0, code, data); };
    m_view->hasCurrentFolder = [this] { return !m_doc.currentFolder().isEmpty(); };
    m_view->modified = [this] { m_doc.SetModifiedFlag(true); };
    // Layout settings: the context events name the view as sender (the
    // folder pane hears them), the ladder dialog keeps the report-footer flag.
    m_view->notifyFromView = [this](int code) { BroadcastViewEvent(1, code, 0); };
    m_view->clearModified = [this] { m_doc.SetModifiedFlag(false); };
    // Hands out the address of the document's own flag, so whoever uses the hook reads and changes
    // the document's value directly.
    m_view->reportFooterFlag = [this] { return &m_doc.reportFooter; };
    m_view->showInitialParameters = [this](int page) { ShowInitialParameters(page); };
    // Output and help: the preview's panes and close, the how-to pages.
    m_view->previewState = [this](bool previewing) { ShowPreviewState(previewing); };
    m_view->showHelpTopic = [this](const QString &topic) {
        openHelp(QStringLiteral("html/") + topic);
    };
    m_view->displayDataChoice = [this] { return m_doc.displayDataChoice; };
    // The document calls this in the middle of a save, while previousFormPath and
    // replacedAnotherForm still hold their answers; both are cleared as soon as the hook returns.
    // Receivers of the event must therefore read them during the call and not from a timer or a
    // queued slot.
    m_doc.savedUnderNewPath = [this](const QString &) {
        m_view->NotifyFrame(ViewEvent::kSavedUnderNewPath);
    };
    updateTitle();
}

CMainFrame::~CMainFrame() = default;

// Lays out a two-by-two grid: the corner and horizontal ruler on top, the vertical ruler and the
// view below. The rulers are made on the view's viewport, so the view has to exist before them.
void CMainFrame::buildCanvas()
{
    auto *canvas = new QWidget;
    m_canvasGrid = new QGridLayout(canvas);
    m_canvasGrid->setContentsMargins(0, 0, 0, 0);
    m_canvasGrid->setSpacing(0);
    m_view = new CKQEditorView(m_doc.engine());
    m_view->setObjectName(QStringLiteral("CKQEditorView"));
    m_rulerCorner = new CRulerBarM;
    m_rulerH = new CRulerBar(RulerModel::kHorizontal, m_view->viewport());
    m_rulerV = new CRulerBar(RulerModel::kVertical, m_view->viewport());
    m_rulerCorner->setObjectName(QStringLiteral("rulerCorner"));
    m_rulerH->setObjectName(QStringLiteral("rulerH"));
    m_rulerV->setObjectName(QStringLiteral("rulerV"));
    m_view->setRulers(m_rulerH, m_rulerV);
    // The corner asks for fresh data with mode 1, which also stores 1 as the document's
    // automatic-data choice.
    connect(m_rulerCorner, &CRulerBarM::refreshRequested, this, [this] { SetViewDataMode(1); });
    connect(m_view, &CKQEditorView::formPresence, this, [this](bool open) {
        m_rulerCorner->OnViewEvent(open ? kFormOpenedEvent : kFormClosedEvent);
    });
    m_canvasGrid->addWidget(m_rulerCorner, 0, 0);
    m_canvasGrid->addWidget(m_rulerH, 0, 1);
    m_canvasGrid->addWidget(m_rulerV, 1, 0);
    m_canvasGrid->addWidget(m_view, 1, 1);
    setCentralWidget(canvas);
    // The rulers command doesn't exist yet at this point. RefreshRulers allows for that and leaves
    // out the tick, which buildCommands sets when it adds the action.
    RefreshRulers(true);
}

// Makes the action, files it under its id and adds it to the frame itself, so its shortcut works
// even when no visible menu or button holds it. An id should be added once: a second call would
// replace the map entry while the first action stayed on the frame with its shortcuts.
QAction *CMainFrame::addCommand(int id, const QString &text, bool enabled)
{
    auto *a = new QAction(text, this);
    a->setObjectName(QStringLiteral("command%1").arg(id));
    a->setData(id);
    a->setEnabled(enabled);
    addAction(a);
    m_actions[id] = a;
    return a;
}

// Answers null for an unknown id. Many callers use the result without a check, so a command has to
// be added before the code that looks it up.
QAction *CMainFrame::action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// Adds the commands in stages, because later stages look up earlier ones. The accelerator table
// comes first, since buildCanvasCommands takes Undo, Copy, Save and others from it; the menus come
// last, when the actions they list exist.
void CMainFrame::buildCommands()
{
    // Accelerator table 128. Commands whose work lands with later parts of
    // the designer are present and disabled.
    struct Accelerator {
        int id;
        const char16_t *text;
        QList<QKeySequence> keys;
        bool enabled;
    };
    // Forward and back one step carry KeypadModifier, since the plus and minus of the number pad
    // are meant and not those of the main key row.
    const Accelerator table[] = {
        {cmd::kProperties, u"プロパティ", {QKeySequence(u"Ctrl+Alt+S"_qs), QKeySequence(u"Alt+Return"_qs)}, false},
        {cmd::kDelete, u"削除", {QKeySequence(Qt::Key_Delete)}, false},
        {cmd::kCopy, u"コピー", {QKeySequence(u"Ctrl+C"_qs), QKeySequence(u"Ctrl+Ins"_qs)}, false},
        // With Shift the paste inserts and pushes aside (the view reads the key).
        {cmd::kPaste, u"貼り付け",
         {QKeySequence(u"Ctrl+V"_qs), QKeySequence(u"Ctrl+Shift+V"_qs)}, false},
        {cmd::kSelectAll, u"全選択", {QKeySequence(u"Ctrl+A"_qs)}, false},
        {cmd::kUndo, u"元に戻す(&U)\tCtrl+Z", {QKeySequence(u"Ctrl+Z"_qs), QKeySequence(u"Alt+Backspace"_qs)}, false},
        {cmd::kClose, u"&閉じる", {QKeySequence(u"Ctrl+F4"_qs)}, false},
        {cmd::kImportFile, u"ファイル取込", {QKeySequence(u"Ctrl+O"_qs)}, false},
        {cmd::kNew, u"&新規作成", {QKeySequence(u"Ctrl+N"_qs)}, false},
        {cmd::kPrint, u"&印刷", {QKeySequence(u"Ctrl+P"_qs)}, false},
        {cmd::kSave, u"&上書き保存", {QKeySequence(u"Ctrl+S"_qs)}, true},
        {cmd::kNextPane, u"次のペイン", {QKeySequence(u"F6"_qs)}, false},
        {cmd::kPreviousPane, u"前のペイン", {QKeySequence(u"Shift+F6"_qs)}, false},
        {cmd::kForwardOneStep, u"前面", {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))}, false},
        {cmd::kBackOneStep, u"背面", {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))}, false},
    };
    for (const Accelerator &a : table)
        addCommand(a.id, QString::fromUtf16(a.text), a.enabled)->setShortcuts(a.keys);
    connect(action(cmd::kSave), &QAction::triggered, this, [this] { SaveDocument(false); });
    buildCanvasCommands();
    connect(addCommand(cmd::kSaveAs, QStringLiteral("名前を付けて保存")), &QAction::triggered,
            this, [this] { SaveDocument(true); });
    // Exit only closes the window, so it passes through closeEvent with its question about unsaved
    // changes and its lock during a preview.
    connect(addCommand(cmd::kExit, QStringLiteral("アプリケーションの終了")),
            &QAction::triggered, this, &QWidget::close);

    // The new state comes from m_rulersShown and not from the action's tick, which Qt has already
    // flipped when the signal arrives. RefreshRulers then sets the tick to match.
    connect(addCommand(cmd::kRulers, QStringLiteral("ルーラ表示切替")), &QAction::triggered,
            this, [this] { RefreshRulers(!m_rulersShown); });
    action(cmd::kRulers)->setCheckable(true);
    action(cmd::kRulers)->setChecked(true);
    // The toggle asks isHidden and not isVisible: isVisible is also false while the frame itself
    // isn't on screen, whereas isHidden tells only whether the pane was put away.
    connect(addCommand(cmd::kDataLinkPane, QStringLiteral("CSVデータ繋ぎ情報")),
            &QAction::triggered, this,
            [this] { ShowDataLinkPane(dock(cmd::kDataLinkPaneId)->isHidden()); });
    connect(addCommand(cmd::kFilePane, QStringLiteral("ファイル情報")), &QAction::triggered, this,
            [this] { ShowFileInfoPane(dock(cmd::kFilePaneId)->isHidden()); });
    tickPaneToggles();
    connect(addCommand(cmd::kFullScreen, QStringLiteral("フルスクリーン")), &QAction::triggered,
            this, &CMainFrame::ToggleFullScreen);
    action(cmd::kFullScreen)->setCheckable(true);
    connect(addCommand(cmd::kSwapDocks, QStringLiteral("表示位置切替")), &QAction::triggered,
            this, [this] { ArrangeDockPanes(-2); });
    connect(addCommand(cmd::kFitWidth, QStringLiteral("横幅に合わせる")), &QAction::triggered,
            this, [this] {
                m_view->EndStartFit();
                m_view->selectZoomChoice(1);
            });
    connect(addCommand(cmd::kFitHeight, QStringLiteral("縦幅に合わせる")), &QAction::triggered,
            this, [this] {
                m_view->EndStartFit();
                m_view->selectZoomChoice(0);
            });

    const std::pair<int, const char16_t *> help[] = {
        {cmd::kHelpTopics, u"トピックの検索"}, {cmd::kHelpScreen, u"①画面説明"},
        {cmd::kHelpEditing, u"②編集操作方法"}, {cmd::kHelpNewForm, u"③新規作成"},
        {cmd::kHelpTricks, u"④編集うらわざ"}};
    for (const auto &[id, text] : help) {
        // The capture id = id makes a plain copy, since a structured binding can't be captured by
        // name in every language version and the lambda outlives the loop.
        connect(addCommand(id, QString::fromUtf16(text)), &QAction::triggered, this,
                [this, id = id] { openHelp(HelpPageOf(id)); });
    }
    connect(addCommand(cmd::kAbout, QStringLiteral("バージョン情報")), &QAction::triggered, this,
            &CMainFrame::ShowAbout);
    for (int id : {cmd::kNoFill, cmd::kFillColour}) {
        connect(addCommand(id, id == cmd::kNoFill ? QStringLiteral("塗りつぶし無し")
                                                  : QStringLiteral("塗りつぶし色")),
                &QAction::triggered, this, [this, id] { OnColourCommand(id); });
    }
    // Walks the ids from kColourFirst to kColourOther, so they must stay a gapless range with
    // kColourOther at the end. The number is the action's text.
    for (int id = cmd::kColourFirst; id <= cmd::kColourOther; ++id) {
        connect(addCommand(id, QString::number(id)), &QAction::triggered, this,
                [this, id] { OnColourCommand(id); });
    }

    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル"));
    for (int id : {cmd::kNew, cmd::kImportFile, cmd::kSave, cmd::kSaveAs, cmd::kPrint,
                   cmd::kClose, cmd::kExit})
        file->addAction(action(id));
    QMenu *view = menuBar()->addMenu(QStringLiteral("表示"));
    for (int id : {cmd::kFilePane, cmd::kDataLinkPane, cmd::kRulers, cmd::kFullScreen,
                   cmd::kFitWidth, cmd::kFitHeight})
        view->addAction(action(id));
    // A pane closed by its own button or by full screen is unticked by the
    // time the menu shows.
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::tickPaneToggles);
    // The 編集 menu is made with the canvas commands, before the others: it
    // stands between ファイル and 表示.
    if (auto *edit = menuBar()->findChild<QMenu *>(QStringLiteral("editMenu")))
        menuBar()->insertAction(view->menuAction(), edit->menuAction());
    QMenu *helpMenu = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    for (const auto &entry : help)
        helpMenu->addAction(action(entry.first));
    helpMenu->addAction(action(cmd::kAbout));
}

// Adds the commands the canvas answers for, fills the edit menu and sets the view's hooks to the
// document. Ids put in m_canvasCommands get their enabled state from the view on each update; a
// canvas command left out of that list keeps the state it was created with.
void CMainFrame::buildCanvasCommands()
{
    // The canvas answers whether each is enabled and runs it on the engine.
    const std::pair<int, const char16_t *> canvas[] = {
        {cmd::kBringToFront, u"最前面へ移動"}, {cmd::kSendToBack, u"最背面へ移動"},
        {cmd::kGroup, u"グループ化"}, {cmd::kUngroup, u"グループ解除"},
        {cmd::kSelectionLock, u"選択ロック（一回毎）"}, {cmd::kAddSelectionLock, u"追加選択ロック"},
        {cmd::kUnlockAll, u"選択ロック全解除"}, {cmd::kObjectLock, u"オブジェクトロック"},
        {cmd::kTileMode, u"タイルモード"}, {cmd::kAddTile, u"タイル追加"},
        {cmd::kKeepCreating, u"ｺﾝﾄﾛｰﾙ新規作成継続"},
        {cmd::kDuplicate, u"複写"}, {cmd::kPasteText, u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け"},
        {cmd::kGroupFrame, u"グループ外枠罫線表示切替"}};
    // They start disabled. The update at the end of this method asks the view for the real state.
    for (const auto &[id, text] : canvas)
        addCommand(id, QString::fromUtf16(text), false);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("editMenu"));
    for (int id : {cmd::kUndo, cmd::kBringToFront, cmd::kSendToBack, cmd::kForwardOneStep,
                   cmd::kBackOneStep, cmd::kGroup, cmd::kUngroup, cmd::kSelectionLock,
                   cmd::kAddSelectionLock, cmd::kUnlockAll, cmd::kObjectLock, cmd::kTileMode,
                   cmd::kAddTile, cmd::kKeepCreating, cmd::kProperties,
                   cmd::kCopy, cmd::kPaste, cmd::kDuplicate, cmd::kDelete, cmd::kPasteText,
                   cmd::kGroupFrame}) {
        QAction *a = action(id);
        edit->addAction(a);
        m_canvasCommands.push_back(id);
        connect(a, &QAction::triggered, this, [this, id] { m_view->RunCommand(id); });
    }
    // edit50: the file commands go through the canvas (it ends an open edit,
    // sends the folder pane its events and asks before closing a changed form).
    disconnect(action(cmd::kSave), &QAction::triggered, this, nullptr);
    // The disconnect has to stand before this loop. It cuts every link from Save's trigger to the
    // frame: without it one Ctrl+S would save twice, once directly and once through the view, and
    // placed after the loop it would also cut the link made here.
    for (int id : {cmd::kSave, cmd::kClose, cmd::kImportFile}) {
        m_canvasCommands.push_back(id);
        connect(action(id), &QAction::triggered, this, [this, id] { m_view->RunCommand(id); });
    }
    // The answer is false when the user cancels the name dialog or the write fails, so the view
    // can tell that the form is still unsaved.
    m_view->saveDocument = [this] { return SaveDocument(false); };
    m_view->documentModified = [this] { return m_doc.isModified(); };
    m_view->documentPath = [this] { return m_doc.formPath(); };
    // Clearing the flag before the path keeps the title from showing the untitled name with a star
    // in between, since each of the two steps can update it.
    m_view->documentClosed = [this] {
        m_doc.SetModifiedFlag(false);
        m_doc.setFormPath(QString());
    };
    // The old form was saved or given up before the open: a form that did
    // not open leaves the document with none.
    m_view->documentOpened = [this](const QString &path, bool opened) {
        m_doc.SetModifiedFlag(false);
        m_doc.setFormPath(opened ? path : QString());
    };
    // OnSaveDocument calls this before it writes, so that an edit still open on the canvas is
    // ended first and not left out of the file.
    m_doc.endInPlaceEdit = [this] { m_view->EndInPlaceEdit(); };
    // New and open: the new form lives in the document's folder and the
    // document takes its path and name.
    m_view->documentFolder = [this] { return m_doc.currentFolder(); };
    m_view->chooseSampleForm = &ChooseSampleForm;
    // A new form counts as changed from the start, so closing the window asks about saving it even
    // if nothing was drawn.
    m_view->documentCreated = [this](const QString &path, const QString &) {
        m_doc.setFormPath(path);
        m_doc.SetModifiedFlag(true);
    };
    m_view->setDisplayDataChoice = [this](int choice) { m_doc.displayDataChoice = choice; };
    m_view->captionProperty = [this] { return m_doc.propertyDisplay; };
    // The folder pane is built later, in buildDocks. The check is made when the hook runs, so
    // setting the hook this early does no harm.
    m_view->openCaptionChooser = [this] {
        if (m_folderPane)
            m_folderPane->OnDataProp();
    };
    m_view->chooseColour = [this](COLORREF *colour) { return chooseColour(colour); };
    connect(m_view, &CKQEditorView::commandStateChanged, this,
            &CMainFrame::updateCanvasCommands);
    connect(edit, &QMenu::aboutToShow, this, &CMainFrame::updateCanvasCommands);
    updateCanvasCommands();
}

// Copies enabled and ticked states from the view to the actions. It runs on the view's state
// changes, when the edit menu opens, after a save and when the drawing tool changes. Each id in
// the list must have an action.
void CMainFrame::updateCanvasCommands()
{
    for (int id : m_canvasCommands) {
        action(id)->setEnabled(m_view->CommandEnabled(id));
        // setChecked doesn't emit triggered, so showing a state here can't run the command again.
        if (action(id)->isCheckable())
            action(id)->setChecked(m_view->CommandChecked(id));
    }
    UpdateCommands();
}

// Fills the tool bar in two passes: first a button for each entry, then the link to the view for
// those the view accepts as tools. The commands must be added first because the second pass looks
// them up.
void CMainFrame::buildToolbar()
{
    // The drawing tools; they act once the canvas's tools land.
    m_toolbar = new QToolBar(QStringLiteral("オブジェクト"), this);
    m_toolbar->setObjectName(QStringLiteral("toolbar%1").arg(cmd::kObjectToolbarId));
    m_toolbar->setOrientation(Qt::Vertical);
    const std::pair<int, const char16_t *> tools[] = {
        {32770, u"選択"}, {32772, u"四角"}, {32773, u"角丸四角"}, {32774, u"楕円"},
        {32782, u"自由線"}, {32776, u"線"}, {0, nullptr}, {5001, u"データ"},
        {32775, u"ページ"}, {32847, u"グラフ"}, {32777, u"イメージ"},
        {32778, u"スタティック"}, {32779, u"テキスト"}, {32780, u"バーコード"},
        {32781, u"グリッド"}, {32866, u"クロステーブル"}, {32970, u"承認印"}};
    for (const auto &[id, text] : tools) {
        // An id of 0 marks a gap between groups of tools; the second pass skips it for the same
        // reason.
        if (!id) {
            m_toolbar->addSeparator();
            continue;
        }
        m_toolbar->addAction(addCommand(id, QString::fromUtf16(text), false));
    }
    // Drawing tools (canvas): each button chooses the view's tool, one checked
    // at a time; 139 is checked while it keeps the tool.
    auto *toolGroup = new QActionGroup(m_toolbar);
    // ToolCommandEnabled answers whether the view takes the id as a drawing tool. Ids it refuses
    // don't enter the group or the update list, so here they stay disabled as created.
    for (const auto &[id, text] : tools) {
        bool toolEnabled = false;
        if (!id || !m_view->ToolCommandEnabled(id, &toolEnabled))
            continue;
        action(id)->setCheckable(true);
        // An action group is exclusive unless told otherwise, so ticking one tool unticks the one
        // before.
        toolGroup->addAction(action(id));
        m_canvasCommands.push_back(id);
        connect(action(id), &QAction::triggered, this, [this, id = id] { m_view->RunCommand(id); });
    }
    // This must precede the update below, which sets a tick only on actions that are already
    // checkable.
    action(cmd::kKeepCreating)->setCheckable(true);
    connect(m_view, &CKQEditorView::drawShapeChanged, this, &CMainFrame::updateCanvasCommands);
    updateCanvasCommands();
    addToolBar(Qt::LeftToolBarArea, m_toolbar);
}

// Makes the three docks with a placeholder each and then puts the real contents in. The folder
// pane reaches the view and the rest of the frame only through the hooks set here.
void CMainFrame::buildDocks()
{
    auto make = [this](int id, const QString &caption) {
        auto *dock = new QDockWidget(caption, this);
        dock->setObjectName(QStringLiteral("dock%1").arg(id));
        dock->setWidget(placeholder(caption));
        m_docks[id] = dock;
        return dock;
    };
    QDockWidget *step = make(cmd::kStepGuidePaneId, QStringLiteral("ウイザード"));
    // An empty widget as title bar takes away the caption and the handle, so the guide can't be
    // dragged off.
    step->setTitleBarWidget(new QWidget(step));  // no gripper
    buildStepGuide(step);
    // Scales a height given for 96 DPI to the screen. Multiplying before dividing keeps the
    // fraction: at 144 DPI a height of 100 gives 14400 / 96 = 150, where dividing first would give
    // 100.
    const int height = kStepGuideHeight * logicalDpiY() / 96;
    step->widget()->setFixedHeight(height);
    addDockWidget(Qt::TopDockWidgetArea, step);
    QDockWidget *dataLink = make(cmd::kDataLinkPaneId, QStringLiteral("ＣＳＶデータつなぎ情報"));
    buildDataLinkPane(dataLink);
    addDockWidget(Qt::BottomDockWidgetArea, dataLink);
    QDockWidget *files = make(cmd::kFilePaneId, QStringLiteral("ファイル情報"));
    // setWidget doesn't delete the widget it replaces, so the placeholder is deleted first.
    delete files->widget();
    m_folderPane = new CSubPane(m_doc, m_settings, this);
    m_folderPane->sendEvent = [this](int reach, int code) { BroadcastViewEvent(reach, code, 0); };
    // Another form, folder or copy takes the open form's place only once it
    // is saved or given up.
    m_folderPane->releaseForm = [this] { return m_view->ReleaseForm(); };
    // Choices 1 and 2 read the data afresh in the view's data mode.
    m_folderPane->reapplyDataMode = [this] { SetViewDataMode(-1); };
    m_folderPane->newForm = [this] {
        m_view->RunCommand(cmd::kNew);
        UpdateCommands();
    };
    m_view->chooseWorkFolder = [this] { return m_folderPane->ChooseWorkFolderForNew(); };
    files->setWidget(m_folderPane);
    addDockWidget(Qt::LeftDockWidgetArea, files);
}

// Creates the data-link pane and gives it its hooks. The pane works through them, so changes to
// the form, file dialogs and redraws triggered from it are handled here.
void CMainFrame::buildDataLinkPane(QDockWidget *dataLink)
{
    delete dataLink->widget();
    m_dataLink = new datalink::CDistriConnect(dataLink);
    dataLink->setWidget(m_dataLink);
    // The list runs across the pane at the top or bottom, down it at a side.
    connect(dataLink, &QDockWidget::dockLocationChanged, m_dataLink,
            &datalink::CDistriConnect::SetDockArea);
    // The hooks keep this reference after the method ends. That holds because the engine belongs
    // to the document, which makes it once in its constructor and keeps it.
    CShowCtrl &engine = m_doc.engine();
    datalink::CDistriConnect::Hooks &hooks = m_dataLink->hooks;
    // A false answer from SetCsvSkipRows ends the hook with nothing marked as changed. Otherwise
    // the run is reset before the test data are loaded, and the pane is refreshed after that, so
    // it shows rows read with the new skip count.
    hooks.setSkipRows = [this, &engine](int rows) {
        if (!SetCsvSkipRows(engine.Editor(), engine.m_doc, rows))
            return;
        engine.ResetRun();
        engine.LoadTestData(m_doc.formPath());
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        m_doc.SetModifiedFlag(true);
        m_view->viewport()->update();
        RefreshDataLinkPane();
        emit m_view->commandStateChanged();
    };
    hooks.selectTag = [this, &engine](const QString &tag) {
        engine.Editor().SelectByTag(tag);
        m_view->viewport()->update();
    };
    hooks.statusText = [this](const QString &text) {
        m_status->SetStatusPaneText(cmd::kPaneDataNumber, text);
    };
    hooks.editInCsvEditor = [this, &engine](const QString &path) {
        EditDataInCsvEditor(engine, path, this);
        m_view->viewport()->update();
    };
    hooks.startedDataPath = [&engine] { return engine.m_strDataPath; };
    hooks.dockLayout = [this] { return m_dockLayout; };
    // Gathers a snapshot of the form for one CSV. The number is used directly as an index into the
    // engine's fixed rows, so the pane must pass one that exists there. A missing cross table
    // makes the dynamic_cast null, and its fields keep their defaults.
    hooks.headerSource = [&engine](int csvNumber) {
        headerrows::Source source;
        const FormDocument &doc = engine.m_doc;
        source.csvNumber = csvNumber;
        source.skipRows = doc.data.m_nDistSkipLines;
        source.headerRows = doc.data.m_nAddCsvS[0];
        source.appended = doc.data.m_nAddCsvCount > 0 && doc.data.m_nAddCsvT[0] == 1;
        source.layoutMode = doc.layout.m_nSheetType;
        source.fixedRows = engine.m_fixedRows[size_t(csvNumber)].rows;
        source.secondCrossTable = doc.m_pCrossTables[1] != nullptr;
        // The cross table shows at least one heading row as its titles.
        if (const auto *first = dynamic_cast<const CClossTblObj *>(doc.m_pCrossTables[0]))
            source.crossHeadingRows = std::max(1, first->s.TitleRows);
        // The row count is a size_t and the field an int, so a larger count is cut to INT_MAX
        // before the conversion.
        if (const auto *second = dynamic_cast<const CClossTblObj *>(doc.m_pCrossTables[1]))
            source.secondCrossRows = int(std::min<size_t>(second->Rows.size(), INT_MAX));
        return source;
    };
    // Unlike the skip-rows hook, this one doesn't load the data itself: it marks a reload as
    // needed and asks for a repaint.
    hooks.setAddedHeaderRows = [this, &engine](int rows) {
        if (!SetAddedCsvHeaderRows(engine.m_doc, rows))
            return;
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        m_doc.SetModifiedFlag(true);
        m_view->viewport()->update();
    };
    // The path is worked out at each call, so it follows the open form when another one is opened
    // or it is saved under a new name.
    const auto addedCsvPath = [this] {
        return TestDataFiles::ForForm(m_doc.formPath()).additionalFile(1);
    };
    hooks.openAddedCsv = [this, &engine, addedCsvPath] {
        const QString path = addedCsvPath();
        // The keys held down are passed on as part of the choice. No value means the user backed
        // out, 0 means the built-in CSV editor, and another value opens the file with the system's
        // default program.
        const std::optional<int> tool
            = datalink::ChooseCsvTool(QApplication::queryKeyboardModifiers(), this, {});
        if (!tool)
            return;
        if (*tool == 0)
            EditDataInCsvEditor(engine, path, this);
        else
            platform::openWithDefaultHandler(path);
    };
    hooks.importAddedCsv = [this, &engine, addedCsvPath] {
        const QString source = QFileDialog::getOpenFileName(
            this, QStringLiteral("データ元CSVファイル選択"),
            m_doc.testDataFolder(),
            QStringLiteral("コピー元データファイル(*.csv)"));
        if (source.isEmpty())
            return;
        // Asked only when the form already has such a file. No is the default button, and closing
        // the question also counts as no, so only a clear yes replaces the data.
        if (QFileInfo::exists(addedCsvPath())
            && QMessageBox::question(this, QStringLiteral("ファイルの上書き確認"),
                                     headerrows::OverwriteQuestion(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
        QString message;
        if (!ReplaceTestFile(TestDataFiles::ForForm(m_doc.formPath()), source,
                             true, &message)) {
            QMessageBox::warning(this, QString(), headerrows::CopyFailedMessage());
            return;
        }
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        m_view->viewport()->update();
    };
    // Translates between the pane's search and the dialog's. Their flags are opposites, partial
    // against exact, so the value is turned round on the way in and again on the way out; changing
    // only one side would swap the two kinds of search. Cancelling answers nullopt.
    hooks.askSearch = [this](const datalink::DataLinkList::Search &last)
        -> std::optional<datalink::DataLinkList::Search> {
        TagSearch start;
        start.text = last.text;
        start.exact = !last.partial;
        start.field = last.kind;
        CDistriconnectKensakuDlg dialog(start, this);
        SearchDialogSetup setup;
        const datalink::LinkSource &source = m_dataLink->list().source();
        setup.hasData = !source.items.isEmpty();
        setup.database = source.testDataKind == 3 || source.testDataKind == 4;
        setup.candidates = [this](int kind) {
            return datalink::SearchCandidates(m_dataLink->list(), kind,
                                              m_dataLink->searchHistory);
        };
        dialog.SetUp(setup);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const TagSearch chosen = dialog.search();
        return datalink::DataLinkList::Search{chosen.text, !chosen.exact, chosen.field};
    };
    m_view->tagSearchDone = [this](const TagSearch &search) {
        m_dataLink->FindTag(search.text, !search.exact);
    };
    // 1409 and 1423: the pane's header-information or second-CSV window,
    // hidden again by the same command.
    m_view->toggleDataInfoWindow = [this](int kind) {
        // The kind chooses the button whose tick shows that this very window is open. If the other
        // window is open, the command doesn't close and stop: it goes on to open the one asked
        // for.
        QToolButton *shown = kind == 0 ? m_dataLink->headerButton() : m_dataLink->addedCsvButton();
        if (m_dataLink->infoWindow() && shown->isChecked()) {
            m_dataLink->CloseChildWindow();
            return;
        }
        // The pane is shown before the window is opened, since hiding the pane closes its window
        // and a command may arrive while the pane is hidden.
        ShowDataLinkPane(true);
        m_dataLink->OpenInfoWindow(kind);
    };
    // The canvas's paint reads the data again when they must be: the pane
    // shows them anew once such a paint is done.
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &CKQEditorView::formPresence, this, &CMainFrame::RefreshDataLinkPane);
}

// Watches for a canvas paint that starts while data are waiting to be read. The filter runs before
// the paint, so it can only plan the refresh; the event itself goes on to the base class and the
// canvas paints as usual.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_view && watched == m_view->viewport()
        && m_doc.engine().m_bDataReloadNeeded) {
        // The zero timer runs after the current paint has been handled. If the flag is still set
        // by then, the data were not read and the pane is left alone; a later paint plans the
        // refresh again.
        QTimer::singleShot(0, this, [this] {
            if (!m_doc.engine().m_bDataReloadNeeded)
                RefreshDataLinkPane();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::RefreshDataLinkPane()
{
    if (!m_dataLink)
        return;
    // Without a form the pane is empty, whatever data the last one read.
    m_dataLink->SetLinkData(m_view && m_view->formLoaded()
                                ? datalink::LinkSourceFromEngine(m_doc.engine())
                                : datalink::LinkSource{});
}

// Null for an id without a dock. Callers that use the result directly rely on buildDocks having
// run.
QDockWidget *CMainFrame::dock(int id) const
{
    const auto found = m_docks.find(id);
    return found == m_docks.end() ? nullptr : found->second;
}

// Reach 0 goes to the view side and the panes, 1 to the panes only and 2 to the view side only.
// The view hears an event first, then the step guide, the folder pane and the listeners, so the
// panes find the view already up to date. With reach 1 and the form-closed event, for example, the
// view is passed over but the guide still refreshes.
void CMainFrame::BroadcastViewEvent(int reach, int code, int data)
{
    if (reach == 0 || reach == 2) {
        m_view->OnViewEvent(code, data);
        m_rulerCorner->OnViewEvent(code);
    }
    // A form opened, made new or closed: the guide shows the steps of its kind.
    if ((code == kFormOpenedEvent || code == kNewFormEvent || code == kFormClosedEvent)
        && m_stepGuide)
        m_stepGuide->RefreshSteps();
    if (reach == 0 || reach == 1) {
        if (m_folderPane)
            m_folderPane->OnViewEvent(code);
        // The loop walks the vector itself, so a listener must not add another one while it is
        // being called.
        for (const auto &listener : m_paneListeners)
            listener(code, data);
    }
}

// Listeners are called in the order they were added, and nothing here takes one out again. What a
// listener captures must therefore last as long as events are sent.
void CMainFrame::addPaneListener(std::function<void(int code, int data)> listener)
{
    m_paneListeners.push_back(std::move(listener));
}

// Moves a dock to another area. removeDockWidget also hides the dock, so its state is noted first
// and put back last; otherwise an open pane would vanish when moved, or a closed one might not
// stay closed.
void CMainFrame::dockAt(QDockWidget *d, Qt::DockWidgetArea area)
{
    const bool hidden = d->isHidden();
    removeDockWidget(d);
    addDockWidget(area, d);
    d->setHidden(hidden);
}

// Mode 0 and up picks a layout; negative modes are orders. -1 takes the layout from the settings,
// -2 swaps away from the current one, -3 only works out again whether the step guide shows, and -4
// closes the guide. The layout used is kept in m_dockLayout; the settings are not changed here.
void CMainFrame::ArrangeDockPanes(int mode)
{
    if (mode == -1)
        mode = m_settings.dockPaneMode;
    else if (mode == -2)
        mode = SwappedDockLayout(m_settings.dockPaneMode, m_dockLayout);
    QDockWidget *step = dock(cmd::kStepGuidePaneId);
    // The guide shows only if the settings allow it and full screen is off. Once mode -4 has
    // closed it this step is skipped, so a later change of layout doesn't bring it back.
    if (!m_stepGuideClosed)
        step->setHidden(m_settings.stepWizard != 0 || m_fullScreen);
    if (mode == -3)
        return;
    if (mode == -4) {
        m_stepGuideClosed = true;
        step->hide();
        return;
    }
    // Layouts run from 0 to kDockLayouts - 1. A number outside that, such as one from the
    // settings, falls back to 0 instead of reaching the table of places.
    if (mode < 0 || mode >= kDockLayouts)
        mode = 0;
    QDockWidget *files = dock(cmd::kFilePaneId);
    QDockWidget *data = dock(cmd::kDataLinkPaneId);
    const DockPlaces places = DockPlacesOf(mode);
    // The file pane is placed first because the data pane may have to become a tab on it, which
    // needs the file pane to be in its area already.
    dockAt(files, places.filePane);
    if (places.dataAsTab) {
        const bool hidden = data->isHidden();
        removeDockWidget(data);
        tabifyDockWidget(files, data);
        data->setHidden(hidden);
    } else {
        dockAt(data, places.dataPane);
    }
    // Asks the frame where the data pane ended up. As a tab it shares the file pane's area, which
    // places.dataPane need not say.
    if (m_dataLink)
        m_dataLink->SetDockArea(dockWidgetArea(data));
    resizeDocks({files}, {200}, Qt::Horizontal);
    m_dockLayout = mode;
}

void CMainFrame::tickPaneToggles()
{
    const std::pair<int, int> toggles[] = {{cmd::kFilePane, cmd::kFilePaneId},
                                           {cmd::kDataLinkPane, cmd::kDataLinkPaneId}};
    for (const auto &[command, pane] : toggles) {
        QAction *toggle = action(command);
        // Looking up with count first avoids creating an empty map entry. While buildCommands runs
        // there are no docks yet, so both toggles are skipped; the first calls that show the panes
        // set them.
        QDockWidget *shown = m_docks.count(pane) ? m_docks[pane] : nullptr;
        if (!toggle || !shown)
            continue;
        toggle->setCheckable(true);
        toggle->setChecked(!shown->isHidden());
    }
}

void CMainFrame::ShowFileInfoPane(bool show)
{
    dock(cmd::kFilePaneId)->setHidden(!show);
    tickPaneToggles();
}

// Shows or hides the data pane together with its pop-up window and keeps the user's place in the
// list from one showing to the next.
void CMainFrame::ShowDataLinkPane(bool show)
{
    QDockWidget *pane = dock(cmd::kDataLinkPaneId);
    if (!show) {
        // Its pop-up window goes with it; where the user was in the list stays.
        if (m_dataLink) {
            m_dataLink->CloseChildWindow();
            // The place is noted only while the pane is still open. Hiding a hidden pane again
            // therefore doesn't overwrite the place noted before.
            if (!pane->isHidden())
                m_dataLink->RememberScroll();
        }
        pane->hide();
        tickPaneToggles();
        return;
    }
    // Read before show, which would change the answer. Only a pane that was really hidden gets its
    // old place back; one already open stays where the user has scrolled it.
    const bool wasHidden = pane->isHidden();
    pane->show();
    tickPaneToggles();
    if (m_dataLink && wasHidden) {
        // The dock gets its size when the frame lays it out again.
        QTimer::singleShot(0, m_dataLink, [links = m_dataLink] { links->RestoreScroll(); });
    }
}

// Gives the rulers their full size or none at all. The corner takes its width from the vertical
// ruler and its height from the horizontal one, which keeps the grid aligned. m_rulersShown is the
// state that the toggle command and the preview go by.
void CMainFrame::RefreshRulers(bool show)
{
    m_rulersShown = show;
    m_rulerH->setFixedHeight(show ? kRulerRowHeight : 0);
    m_rulerV->setFixedWidth(show ? kRulerColumnWidth : 0);
    m_rulerCorner->setFixedSize(show ? kRulerColumnWidth : 0, show ? kRulerRowHeight : 0);
    m_rulerH->setHidden(!show);
    m_rulerV->setHidden(!show);
    m_rulerCorner->setHidden(!show);
    // Rulers coming back are brought up to date with the view's present mode, as it may have
    // changed while they were hidden.
    if (show && m_view)
        m_view->UpdateRulers(m_view->rulerMode());
    if (QAction *a = action(cmd::kRulers))
        a->setChecked(show);
}

// Resets the run and reads the test data again with the document's display choice. A value of -1
// keeps the automatic-data choice, as the folder pane asks for; another value is stored first. The
// form isn't marked as changed, since only the displayed data differ.
void CMainFrame::SetViewDataMode(int value)
{
    if (!m_view)
        return;
    if (value != -1)
        m_doc.automaticData = value;
    m_doc.engine().ResetRun();
    m_view->ReloadTestData(m_doc.displayDataChoice);
    m_view->viewport()->update();
}

int CMainFrame::rulerRowHeight() const
{
    // setFixedHeight sets the maximum at once, while height() may lag until the layout has run.
    // That is why the maximum is read here, and likewise for the column width.
    return m_rulerH->isHidden() ? 0 : m_rulerH->maximumHeight();
}

int CMainFrame::rulerColumnWidth() const
{
    return m_rulerV->isHidden() ? 0 : m_rulerV->maximumWidth();
}

// Hides or shows the panes, the guide and the rulers. On leaving, both panes and the rulers are
// shown regardless of how they were before; the guide returns only if it wasn't closed and the
// settings allow it, the same rule as in ArrangeDockPanes.
void CMainFrame::ToggleFullScreen()
{
    m_fullScreen = !m_fullScreen;
    ShowDataLinkPane(!m_fullScreen);
    ShowFileInfoPane(!m_fullScreen);
    dock(cmd::kStepGuidePaneId)->setHidden(m_fullScreen || m_stepGuideClosed
                                           || m_settings.stepWizard != 0);
    RefreshRulers(!m_fullScreen);
    action(cmd::kFullScreen)->setChecked(m_fullScreen);
}

// Lets the user pick a colour and answers false, with *colour untouched, when the dialog is
// cancelled. Qt keeps the custom colours for the whole program, so they are loaded from the
// settings before the dialog and read back after it.
bool CMainFrame::chooseColour(COLORREF *colour)
{
    for (int i = 0; i < kCustomColours; ++i)
        QColorDialog::setCustomColor(i, platform::ToQColor(m_settings.customColours[size_t(i)]));
    // COLORREF(-1) stands for no colour, as OnColourCommand sets for no fill. It can't be shown in
    // the dialog, so white is the starting point.
    const QColor start = *colour == COLORREF(-1) ? QColor(Qt::white) : platform::ToQColor(*colour);
    const QColor chosen = QColorDialog::getColor(start, this);
    // Custom colours are taken over even when the dialog was cancelled, because the user may have
    // defined some before backing out. settingsChanged is called only if at least one differs.
    bool coloursChanged = false;
    for (int i = 0; i < kCustomColours; ++i) {
        const COLORREF custom = platform::FromQColor(QColorDialog::customColor(i));
        coloursChanged = coloursChanged || custom != m_settings.customColours[size_t(i)];
        m_settings.customColours[size_t(i)] = custom;
    }
    if (coloursChanged && settingsChanged)
        settingsChanged();
    if (!chosen.isValid())
        return false;
    *colour = platform::FromQColor(chosen);
    return true;
}

// Handles fill commands directly and sends palette commands to the button whose palette is open.
// With the text button open, kColourFirst + 5 sets m_textColour to 0x0000FF and is remembered as
// the last text choice; the line colour stays as it was.
void CMainFrame::OnColourCommand(int id)
{
    // Applying the colour to the selection lands with the canvas's commands.
    if (id == cmd::kNoFill) {
        m_fillColour = COLORREF(-1);
        return;
    }
    if (id == cmd::kFillColour) {
        chooseColour(&m_fillColour);
        return;
    }
    if (id < cmd::kColourFirst || id > cmd::kColourOther)
        return;
    COLORREF *target = m_openColourButton == cmd::kTextColourButton   ? &m_textColour
                       : m_openColourButton == cmd::kLineColourButton ? &m_lineColour
                                                                      : nullptr;
    // A palette command while neither the text nor the line button is open has no target and
    // changes nothing.
    if (!target)
        return;
    if (id == cmd::kColourOther) {
        // Leaving here after a cancelled dialog keeps the last choice as well as the colour, so
        // the two go on matching.
        if (!chooseColour(target))
            return;
    } else {
        *target = COLORREF(ColourOfCommand(id));
    }
    (m_openColourButton == cmd::kTextColourButton ? m_lastTextChoice : m_lastLineChoice) = id;
}

QString CMainFrame::HelpPageOf(int id)
{
    switch (id) {
    case cmd::kHelpScreen: return QStringLiteral("html/S_はじめに.htm");
    case cmd::kHelpEditing: return QStringLiteral("html/S_デザイン.htm");
    case cmd::kHelpNewForm: return QStringLiteral("html/S_新規作成.htm");
    case cmd::kHelpTricks: return QStringLiteral("html/S_うらわざ.htm");
    default: return QStringLiteral("html/index.htm");
    }
}

// Opens a page from the help folder, through the openHelpPage hook if one is set and with the
// desktop's own program otherwise. The hook must answer whether it succeeded, as a false answer
// brings up the warning with the path.
void CMainFrame::openHelp(const QString &page)
{
    const QString path = QDir(HelpFolder()).filePath(page);
    const bool opened = openHelpPage ? openHelpPage(path)
                                     : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        QMessageBox::warning(this, windowTitle(), path + QStringLiteral(" が開けません。"));
}

void CMainFrame::ShowStepGuideHelp(int code)
{
    // Topics are fixed names of the guide's table: nothing from a form reaches the path.
    const QString topic = wizard::StepHelpTopic(code);
    if (!topic.isEmpty())
        openHelp(QStringLiteral("html/") + topic);
}

// Describes the open form for the step guide. Without a loaded form only hasView is filled in and
// the rest keeps its defaults, so the form's fields are not read when there is none.
wizard::StepContext CMainFrame::StepGuideContext() const
{
    wizard::StepContext c;
    c.hasView = m_view != nullptr;
    if (!m_view || !m_view->formLoaded())
        return c;
    const CShowCtrl &engine = m_view->engine();
    c.hasPath = !m_doc.formPath().isEmpty();
    c.context = FormContextCode(engine);
    c.stickerColumns = engine.m_doc.layout.m_nStickerCols;
    c.stickerRows = engine.m_doc.layout.m_nStickerRows;
    return c;
}

void CMainFrame::buildStepGuide(QDockWidget *dock)
{
    m_stepGuide = new wizard::CStepWzard(dock);
    m_stepGuide->context = [this] { return StepGuideContext(); };
    m_stepGuide->showHelp = [this](int code) { ShowStepGuideHelp(code); };
    m_stepGuide->perform = [this](int code) { m_view->RunStepGuideAction(code); };
    m_stepGuide->ask = [this](const QString &question) {
        return QMessageBox::question(this, QStringLiteral("KQEditor"), question,
                                     QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    // Turning the guide off for good stores the choice in the settings and then lets mode -3 apply
    // it. Hiding it for now uses mode -4, which sets only a member of this frame, so the guide is
    // back at the next start if the settings allow it.
    m_stepGuide->neverShow = [this] {
        m_settings.stepWizard = 1;
        if (settingsChanged)
            settingsChanged();
        ArrangeDockPanes(-3);
    };
    m_stepGuide->hideForNow = [this] { ArrangeDockPanes(-4); };
    dock->setWidget(m_stepGuide);
    m_stepGuide->RefreshSteps();
}

QString CMainFrame::HelpFolder()
{
    // Beside the program in a build folder; in the data folder once installed.
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir(DefaultProgramDataDir()).filePath(QStringLiteral("help"));
}

// Keeps the zoom as well as showing it, because the ribbon's box may not have been made yet.
// showZoomIn later reads the kept value when the box appears.
void CMainFrame::ShowZoom(int zoom)
{
    m_zoom = zoom;
    m_status->ShowZoom(zoom);
    // The ribbon's zoom box is told when its page is made (comboMade); the
    // page is not made for it.
    if (QComboBox *box = m_ribbon ? m_ribbon->builtCombo(kZoomCombo) : nullptr)
        showZoomIn(box);
}

void CMainFrame::followZoomBox()
{
    connect(m_ribbon, &CRibbonBar::comboMade, this, [this](int id, QComboBox *box) {
        if (id == kZoomCombo)
            showZoomIn(box);
    });
}

void CMainFrame::showZoomIn(QComboBox *box) const
{
    // A negative zoom means that none has been reported yet, so the box is left as it is.
    if (m_zoom < 0)
        return;
    // Without the blocker, writing the zoom into the box would look like a choice by the user and
    // could set the zoom again.
    const QSignalBlocker block(box);
    const QString text = ZoomText(m_zoom);
    const int entry = box->findText(text);
    // If the list lacks this zoom, findText answers -1 and the box is left without a selected
    // entry, which also clears its text. The typed text must therefore be set after this line and
    // not before.
    box->setCurrentIndex(entry);
    if (entry < 0)
        box->setEditText(text);
}

// Answers true only when the file has been written. closeEvent and the view's saveDocument hook
// depend on that to keep an unsaved form open, so a cancelled name dialog has to answer false as
// well.
bool CMainFrame::SaveDocument(bool askName)
{
    if (!m_view->formLoaded()) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("保存する帳票がありません。帳票を開くか新規作成してください。"));
        return false;
    }
    QString path = m_doc.formPath();
    if (askName || path.isEmpty()) {
        path = askSavePath(path);
        if (path.isEmpty())
            return false;
    }
    if (!m_doc.OnSaveDocument(path)) {
        // An empty error after a failed save means the user declined the version warning, so there
        // is nothing to report.
        if (!m_doc.saveError().isEmpty())
            QMessageBox::warning(this, windowTitle(), m_doc.saveError());
        return false;
    }
    return true;
}

// Asks for a name until the user gives one that may be used or cancels, which answers an empty
// string. A refused overwrite goes round the loop with the same name proposed again.
QString CMainFrame::askSavePath(const QString &start)
{
    QString proposed = start;
    for (;;) {
        QFileDialog dialog(this, QStringLiteral("名前を付けて保存"), proposed,
                           QStringLiteral("Tavrin (*.qvf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog would ask of the name as typed; the question belongs
        // to the name the form is saved under, ".qvf" added.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        QString chosen = FormSavePath(dialog.selectedFiles().constFirst());
        // A file of the same name in another letter case is the same form to
        // the user (the pane lists and opens forms by name, ignoring case):
        // it is the one replaced, under its own spelling.
        const QFileInfo typed(chosen);
        // Matters where file names differ by letter case. If the folder holds Invoice.qvf and the
        // user types invoice, invoice.qvf doesn't exist there; the search finds Invoice.qvf and
        // takes that spelling, so the question below is asked and no second file appears beside
        // it.
        if (!typed.exists()) {
            const QStringList same = QDir(typed.absolutePath()).entryList(QDir::Files);
            for (const QString &name : same) {
                if (name.compare(typed.fileName(), Qt::CaseInsensitive) == 0) {
                    chosen = typed.absoluteDir().filePath(name);
                    break;
                }
            }
        }
        const QFileInfo target(chosen);
        // A new name needs no question, and neither does the form's own file, since saving over it
        // is an ordinary save.
        if (!target.isFile() || target.absoluteFilePath() == QFileInfo(m_doc.formPath()).absoluteFilePath())
            return chosen;
        const auto answer = QMessageBox::question(
            this, QStringLiteral("名前を付けて保存"),
            QStringLiteral("%1 は既にあります。\n上書きしますか？").arg(target.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return chosen;
        // Another name, in the same dialog as before.
        proposed = chosen;
    }
}

// Builds the title from the document each time, so no copy can go stale. The read-only mark
// belongs to the document's title and so stands before the star; with no form and no changes the
// result is 無題 - KQEditor.
void CMainFrame::updateTitle()
{
    const QString name = m_doc.title().isEmpty() ? QStringLiteral("無題") : m_doc.title();
    setWindowTitle(name + (m_doc.isModified() ? QStringLiteral("*") : QString())
                   + QStringLiteral(" - KQEditor"));
}

// Hides rulers and panes for a preview and puts them back afterwards, while m_closeLocked keeps
// the window from closing.
void CMainFrame::ShowPreviewState(bool previewing)
{
    // A repeated call must stop here. A second start would record the panes as hidden, and ending
    // the preview would then leave them all closed.
    if (previewing == m_closeLocked)
        return;
    m_closeLocked = previewing;
    // The rulers come back as they were.
    if (previewing) {
        // Taken before anything is hidden. The order is rulers, data pane, file pane, and the
        // three calls below read it by the same positions.
        m_shownBeforePreview = {m_rulersShown, !dock(cmd::kDataLinkPaneId)->isHidden(),
                                !dock(cmd::kFilePaneId)->isHidden()};
    }
    // Everything comes back as it was.
    RefreshRulers(!previewing && m_shownBeforePreview[0]);
    ShowDataLinkPane(!previewing && m_shownBeforePreview[1]);
    ShowFileInfoPane(!previewing && m_shownBeforePreview[2]);
}

// Decides whether the window may close. No closes without saving; Cancel, or a Yes whose save
// fails or is cancelled, keeps the window open, so changes are dropped only when the user says so.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    // A print preview keeps the frame open until it ends.
    if (m_closeLocked) {
        event->ignore();
        return;
    }
    if (m_doc.isModified()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), QStringLiteral("%1 への変更を保存しますか?").arg(FormTitle(m_doc.formPath())),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !SaveDocument(false))) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace designer
