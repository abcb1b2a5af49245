#pragma once
// The design canvas: one page of the form on the desk (PageDesk), drawn by
// the engine, with the paper step under it and the snap grid. It answers the
// engine's design-time questions (DesignHost) and tells the frame what
// happened through designer event codes. It changes the form only through
// engine operations.

#include "designer/view/paperdraw.h"
#include "designer/view/rulermodel.h"
#include "designer/view/snapgrid.h"
#include "designer/view/viewsettings.h"
#include "engine/model/designhost.h"
#include "ui/common/pagedesk.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryFile>

#include <array>
#include <functional>
#include <memory>

class CFont;

// edit50: the in-place edit box, the duplicate dialog and its settings
#include "designer/view/fukusyadialog.h"
#include "designer/view/inplaceedit.h"
#include "engine/edit/formeditor.h"

#include <QMenu>

// Arrangement: grid switches and snapping, alignment, grid settings, the
// hand and zoom tools.
#include "engine/edit/arrange.h"

// Data binding by drag and drop and the data commands.
#include "engine/edit/dropbinding.h"

// New and open: the wizard's result record and the wizard's one header.
#include "designer/wizard/newformwizard.h"
#include "engine/edit/newformsettings.h"

class CDataObjDlg;
class CExcelCnvInfoDlg;
class CMargen;
class PrinterDefaults;
class QPrintDialog;
class QPrintPreviewDialog;
namespace printdialogs {
class CPrintSetupDlg;
class CSpecReport;
struct PrintSetupChoice;
}
class CDbDistribute;
class CDistribute;
class CShowCtrl;
class QDialog;
class TestDataDialog;
class UndoStep;

namespace designer {

class CanvasTools;
class CDistriconnectKensakuDlg;
struct TagSearch;
class CKintouHaitiDlg;
class CScrollTool;
class CRulerBar;
class CSectionPropDlg;

// Designer event codes the view sends or handles.
namespace ViewEvent {
constexpr int kOpenDocumentForm = 15;
constexpr int kCloseForm = 16;
constexpr int kAskWorkFolder = 19;
constexpr int kSavedUnderNewPath = 59;
constexpr int kActivate = 100;
} // namespace ViewEvent

// Which page the canvas shows, by page display mode 1 to 4.
int PageNumberForDisplayMode(int mode);

// The pointer's position text of the status bar.
QString PositionText(double xMillimetres, double yMillimetres);
// The item-information text while the form holds groups.
QString GroupCountText(int groups);

class CKQEditorView : public ui::PageDesk, public DesignHost
{
    Q_OBJECT
public:
    explicit CKQEditorView(CShowCtrl &engine, QWidget *parent = nullptr);
    ~CKQEditorView() override;

    CShowCtrl &engine() const { return m_engine; }
    bool formLoaded() const;
    // The path of the open form: the document's (documentPath); a view on
    // its own answers the engine's.
    QString formPath() const;
    // Lets the open form go before another takes its place: a changed form
    // is offered for saving (Yes saves it where it is, No gives the changes
    // up). False when the save failed or was refused: the form stays as it
    // is, still changed, and nothing else may change.
    bool ReleaseForm();

    // Opens the form at `path` into the engine and shows its paper; false
    // when it cannot be read (the engine has said why).
    bool OpenDocumentForm(const QString &path);
    // Takes the paper from the form and lays the desk out again.
    void SetPaper();
    // Page display mode 1 to 4 (events 11 to 14).
    void SetPageDisplayMode(int mode);
    int pageDisplayMode() const { return m_pageDisplayMode; }
    // The first selected object's position (millimetres from the ruler
    // origin) in the position pane; with nothing selected the data-number
    // pane is cleared and, while the form holds groups, their number shown.
    void ShowSelectionPosition();
    // Handles a designer event the frame relays.
    void OnViewEvent(int code, int data);
    // Fits the page (zoom choice 0 height, 1 width) to the window it is
    // shown in: the fit is made again at every size the window takes (a
    // window manager maximises after the first show) until the user zooms,
    // clicks or types on the canvas.
    void StartFit(int choice);
    void EndStartFit() { m_startFit = -1; }
    bool startFitPending() const { return m_startFit >= 0; }

    const ViewSettings &viewSettings() const { return m_settings; }
    void setViewSettings(const ViewSettings &settings);
    void setGridShown(bool shown);
    bool gridShown() const { return m_gridShown; }
    const GridLines &gridLines() const { return m_gridLines; }
    bool hiddenGestures() const { return m_hiddenGestures; }
    void setHiddenGestures(bool on) { m_hiddenGestures = on; }

    // Set by the application: how events reach the frame, and whether the
    // document has a current folder (event 19 asks for one at the first paint).
    std::function<void(int code, int data)> notifyFrame;
    std::function<bool()> hasCurrentFolder;
    std::function<void()> modified;
    // The frame's colour choice with the designer's sixteen custom colours
    // (the settings keep them); false when cancelled.
    std::function<bool(COLORREF *colour)> chooseColour;
    // Ends an open in-place text edit and applies its text (kqeditorview_commands.cpp).
    void EndInPlaceEdit();

    // The canvas's commands: Undo, z-order, groups, selection locks, the
    // object lock dialog and tiles (ids of designer::cmd). Enabled answers
    // from the engine's state; Run returns false for an id it does not own.
    bool CommandEnabled(int id) const;
    bool RunCommand(int id);
    // The Undo command; 1 when a step was undone.
    int Undo();
    // Opens the object lock dialog and applies its OK as one step.
    void OpenObjectLockDialog();
    // The group frames drawn over the page, in view pixels (for the overlay).
    std::vector<QRect> GroupFrameRects();
    // The rubber band while it is being dragged (empty otherwise).
    QRect rubberBand() const { return m_band; }

    // ---- DesignHost
    void InvalidateObjectArea(CDrawObj *object) override;
    void InvalidateFormRect(const RECT &rect, int growPixels) override;
    void InvalidateAll() override;
    void SetModified() override;
    void ShowMessage(const QString &text) override;
    POINT LogicalToDevice(POINT point) const override;
    POINT DeviceToLogical(POINT point) const override;
    bool GetSnapGrid(SnapGrid *grid) const override;
    void SetSnapGrid(const SnapGrid &grid) override;
    ObjectListSwitches GetObjectListSwitches() const override { return m_switches; }
    void NotifyFrame(int code) override;
    // Reads the form's test-data rows from its database once the present
    // load is over (stoppable), then shows them.
    void RequestDatabaseRows() override;
    bool AskQuestion(const QString &caption, const QString &text,
                     QuestionButtons buttons) override;
    bool AskPassword(const QString &caption, QString *typed) override;
    // The save questions of a switch or close: Yes or No, nothing else
    // answers them (answerQuestion stands in for the user in tests).
    bool askSaveQuestion(const QString &caption, const QString &text);
    KeyModifiers Modifiers() const override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasMouseCapture() const override { return m_captured; }
    QString ClipboardText() const override;
    QSizeF MeasureScreenText(const CFont *font, const QString &text) override;
    RECT PrintableArea() const override { return m_printable; }

    // Tests answer the questions and password prompts instead of a user.
    std::function<bool(const QString &caption, const QString &text)> answerQuestion;
    std::function<bool(QString *typed)> answerPassword;

    // ---- property sheets (kqeditorview_sheets.cpp)
    // Opens the sheet of the selection; justCreated: right after drawing.
    void OpenPropertySheet(int chartKindFlag = 0, bool justCreated = false);
    bool RunSheetCommand(int id);
    bool SheetCommandEnabled(int id, bool *enabled) const;
    // The form's settings dialogs: paper (32791), operation settings
    // (32833) and the sample sources (32837).
    bool RunSettingsCommand(int id);
    bool SettingsCommandEnabled(int id, bool *enabled) const;
    void OpenPaperDialog();
    void OpenOperationSettings();
    void OpenSourceOutput();
    // ---- table column commands (kqeditorview_columns.cpp): 152, 153, 157,
    // 158, 32945 and 32856 on the selected table, through their dialogs.
    bool RunColumnCommand(int id);
    bool ColumnCommandEnabled(int id, bool *enabled) const;
    // 32856: statics and text fields fitted to their texts, a table alone
    // to its columns' texts, as one step.
    void fitSelectionToText();
    // A double click with the select tool: the object under `client` is
    // selected and its sheet opens.
    void openSheetOnDoubleClick(QPoint client);
    // 32849: the chart kind, then the chart's sheet in the same undo step.
    void chooseChartKind();
    void openImageList();
    void openFontPalette();
    void convertStaticsToText();

    // ---- ribbon combos and the command table (kqeditorview_ribbon.cpp)
    // Hands one property request (line type 18, line width 19, font 11) to
    // the selection as one undo step; true when an object changed.
    bool ApplyRibbonProperty(int propertyId, int value, CFont *font = nullptr);
    // Asks the frame to show the selection in its combos (after a mouse
    // release and a font command).
    void SyncFontCombos() { emit combosNeedSync(); }

signals:
    void combosNeedSync();
    // The undo history changed: the frame re-reads CommandEnabled.
    void commandStateChanged();
    void positionText(const QString &text);
    void statusPaneText(int id, const QString &text);
    void itemInfoText(int kind, const QString &text);
    // The version check after an open ran; `toldUnreadContent` when it has
    // already said that the form holds content this version cannot process.
    void formVersionChecked(bool toldUnreadContent);

protected:
    void paintSheet(CFDC &device) override;
    void paintOverlay(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Tab walks the selection through the form's objects (Shift+Tab back).
    // Moving the selection by keys comes with the editing operations.
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void afterOpen();
    // Event 15: the form at the document's path, a changed one saved first.
    void openChosenForm();
    bool moveByKey(QKeyEvent *event);
    void changed();

    QRect m_band;            // view pixels: the rubber band being dragged
    QPoint m_lastRightPress; // view pixels: where a new tile goes
    bool m_captured = false;
    // A reading of the test data's database rows is asked for or running.
    bool m_databaseRowsPending = false;
    // The step of a drag or of a held arrow key: one step for the whole gesture.
    std::unique_ptr<UndoStep> m_gestureStep;

    CShowCtrl &m_engine;
    ViewSettings m_settings;
    ObjectListSwitches m_switches;
    SnapGrid m_snap;
    GridLines m_gridLines;
    bool m_gridShown = false;
    bool m_hiddenGestures = false;
    bool m_homeEventSent = false;
    bool m_closingForPane = false;
    int m_pageDisplayMode = 1;
    int m_startFit = -1;
    RECT m_printable{50, 50, 2050, 2920};

    // ---- drawing tools and mouse editing (kqeditorview_tools.cpp)
public:
    // The current drawing shape: 1 selection, else the kind the next press makes.
    int drawShape() const;
    void SetDrawShape(int shape);
    // The tool buttons (32770 ... 32970) and 139 "ｺﾝﾄﾛｰﾙ新規作成継続": Run
    // returns false and Enabled answers false for any other id.
    bool RunToolCommand(int id);
    bool ToolCommandEnabled(int id, bool *enabled) const;
    // Whether the command's button shows checked (the tool of the current
    // shape, 139 while it is on).
    bool CommandChecked(int id) const;
    // A tool's release asked for the new object's property sheet (request 1:
    // at the release, 2: after the tool finished). The sheet opens unless a
    // test put its own hook here.
    std::function<void(int request)> openPropertySheetAfterCreate;
    void OpenPropertySheetAfterCreate(int request);
    CanvasTools &tools();
    // A click on a ladder form that selects nothing shows the band under it.
    void showLadderSectionAt(QPoint client);
signals:
    // A tool's release: the frame shows the selection's line type and width.
    void toolReleased();
    void drawShapeChanged(int shape);
protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
private:
    // The selection's handles and, for several objects, the frame with its grip.
    void paintToolMarks(CFDC &device);
    bool toolKey(QKeyEvent *event);
    CanvasTools *m_tools = nullptr;
    friend class CanvasTools;

    // ---- edit50: in-place text editing, item information, the editing,
    // clipboard, format and file commands and the context menu
    // (kqeditorview_commands.cpp)
public:
    // Mode 5 opens the edit box over the selected object's text (step 0, or
    // 1 / -1 for the next or previous item first); mode 0 ends an open edit
    // and applies its text; other modes do nothing.
    void EditInPlace(int mode, int step);
    InPlaceEditBox *inPlaceEditBox() const { return m_inPlaceBox; }
    // The commands of this group: false for an id it does not own.
    bool RunEditCommand(int id);
    bool EditCommandEnabled(int id, bool *enabled) const;
    // The four item panes for the selection (partial 1: the ladder section only).
    void ShowSelectedItemInfo(int partial);
    // The last right-click point in form units; (0, 0) after a paste.
    QPoint lastRightClickPoint() const { return m_rightClickPoint; }
    const DuplicateValues &duplicateSettings() const { return m_duplicateSettings; }
    // The context menu chosen at the last right click (0 none).
    int lastContextMenu() const { return m_lastContextMenu; }
    // Save 57603 and close 57602 (Close stops when a wanted save fails).
    bool SaveForm();
    bool CloseForm();

private:
    // Closes the form without a question: the engine, the document, the
    // rulers and every pane (events 16, formPresence) let it go.
    void dropForm();

public:
    // Set by the frame: the document's save (false when it failed, the
    // document then stays modified), its modified flag, its form path, and
    // what the document forgets when the form is closed.
    std::function<bool()> saveDocument;
    std::function<bool()> documentModified;
    std::function<QString()> documentPath;
    std::function<void()> documentClosed;
    // After the folder pane's open (event 15): the path and whether it opened.
    std::function<void(const QString &path, bool opened)> documentOpened;
    // Tests stand in for the modal duplicate dialog and the context menu:
    // the dialog hook answers whether OK was pressed; the menu hook is given
    // the built menu instead of showing it.
    std::function<bool(CFukusya &dialog)> runDuplicateDialog;
    std::function<void(QMenu &menu)> showContextMenu;
    // Tests hear the edit box's refusals here instead of a message box.
    std::function<void(const QString &text)> messageShown;

private:
    friend class EditEventFilter;
    void installEditEvents();
    void openInPlaceEdit(int step);
    void placeInPlaceEdit();
    void dropInPlaceEdit();
    // Applies the box's text; false when a typed tag was refused.
    bool commitInPlaceEdit();
    void reportMessage(const QString &text);
    void readDatabaseRows();
    void inPlaceMoveOn(int step);
    void pasteObjects();
    void duplicateSelection();
    void openContextMenu(QPoint globalPosition);
    bool formatCommand(int id);
    void rememberRightClick(QPoint client);

    InPlaceEditBox *m_inPlaceBox = nullptr;
    FormEditor::InPlaceEditTarget m_inPlaceTarget;
    QObject *m_editEvents = nullptr;
    QPoint m_rightClickPoint;
    DuplicateValues m_duplicateSettings;
    int m_lastContextMenu = 0;

    // ---- arrangement (kqeditorview_arrange.cpp): the grid switches that
    // drive snapping, the tools' snapping, alignment and distribution, the
    // selection's property commands, grid settings, the hand and zoom tools
public:
    bool RunArrangeCommand(int id);
    bool ArrangeCommandEnabled(int id, bool *enabled) const;
    // The grid state snapping reads: the switches, the pitch in form units
    // and the line lists as the paint builds them.
    SnapSettings snapSettings() const;
    bool snapToGrid() const { return m_snapToGrid; }
    bool gridMode() const { return m_gridMode; }
    bool cellMode() const { return m_cellMode; }
    bool nearSnapOff() const { return m_nearSnapOff; }
    bool objectFramesShown() const;
    bool drawingOrderShown() const;
    // Ruler snapping (32851): the rulers snap their markers to the grid lines.
    bool rulerSnapOn() const { return m_rulerSnap; }
    // The objects' order numbers (1-based places in the object list) and
    // where the canvas draws them: at each object's top-left, view pixels.
    std::vector<std::pair<int, QPoint>> DrawingOrderMarks() const;
    // Alt + double-click in the hidden gesture mode: the selection fitted to
    // the ruled lines around it as one step; 1 when anything moved.
    int FitSelectionToRuledLines();
    const SnapGrid &snapGrid() const { return m_snap; }
    CScrollTool *scrollTool() const { return m_scrollTool.get(); }
    // The tools' snapping: a press, a point of a creation or resize drag, a
    // release (the press as reference) and a move drag's offset.
    POINT snapPressPoint(POINT point);
    POINT snapDragPoint(POINT point);
    POINT snapReleasePoint(POINT point, POINT press);
    void snapMoveOffset(int &dx, int &dy, int axisLock);
    // Applies grid settings as one step (kind 40 records, the objects moved
    // by a new origin, marker 113); false when nothing changed.
    bool ApplyGridSettings(const SnapGrid &grid);
    // The frame's colour buttons (149 fill, 150 text, 151 frame).
    std::function<COLORREF(int button)> buttonColour;
    // Tests stand in for the modal dialogs: each hook is given the dialog
    // and answers whether it was left with OK.
    std::function<bool(CKintouHaitiDlg &dialog)> runEvenSpacingDialog;
    std::function<bool(CSectionPropDlg &dialog)> runGridDialog;

private:
    GridInput gridInput() const;
    FormArranger arranger(const SnapSettings *snap = nullptr);
    RECT pageReference() const;
    void distribute(int direction);
    void openGridSettings();
    void dropScrollTool();
    bool scrollToolEvent(QMouseEvent *event, int phase);

    bool m_snapToGrid = false;
    bool m_gridMode = false;
    bool m_cellMode = false;
    bool m_nearSnapOff = false;
    bool m_rulerSnap = false;
    std::unique_ptr<CScrollTool> m_scrollTool;

    // ---- new and open (kqeditorview_newform.cpp): the new-form loader over
    // the wizard's result, New, dropped files, the file events of the frame,
    // the step guide's actions and the test-data commands
public:
    // Runs the wizard (a data file preselected when given) and builds the
    // form it asks for; 1 when a new form was made, saved and opened.
    int RunNewFormWizard(const QString &dataPath);
    // The loader after the wizard's Finish: tests hand it a filled record.
    int BuildNewForm(const NewFormRecord &record, const QString &dataPath);
    // New (57600): a changed form is offered for saving first.
    void OnFileNew();
    // A file dropped on the canvas (the first of a drop): a data file starts
    // the wizard or, with a form open, becomes its data; a form opens.
    bool OpenDroppedFile(const QString &path);
    void RunStepGuideAction(int code);
    int InvokeUndoCommand() { return Undo(); }
    // Copies (never moves) the data file into TestData as <form>.csv or
    // .tsv; true when the form has test data there afterwards.
    bool CopyDataFileToTestData(const QString &source, const QString &formName);
    // Loads the test data again in display-data mode 0 to 5.
    void ReloadTestData(int mode);
    // What runs 100 ms after an open: the version check, or, when the
    // folder pane replaced another form by a control form, that form's dialog
    // (switch form, multi-page form, Excel template). 0 before any open.
    enum OpenTimer : int {
        kOpenTimerVersionCheck = 139,
        kOpenTimerSwitchForm = 196,
        kOpenTimerMultiPage = 138,
        kOpenTimerExcelTemplate = 141,
    };
    int lastOpenTimer() const { return m_lastOpenTimer; }

    // Set by the frame and the application.
    std::function<int(const wizard::NewFormWizardInput &input, NewFormRecord &record)> runWizard;
    std::function<QString()> documentFolder;
    // The work folder chosen when the wizard finds none (the document's
    // folder afterwards); empty when cancelled.
    std::function<QString()> chooseWorkFolder;
    // The sample list "サンプル選択" on `folder`: the chosen row and name;
    // false on Cancel or without a choice. Unset: the wizard's template page
    // has nothing to choose from.
    std::function<bool(QWidget *parent, const QString &folder, int &index, QString &name)>
        chooseSampleForm;
    std::function<void(const QString &path, const QString &title)> documentCreated;
    std::function<void(const QString &path)> setDataPath;
    std::function<QString()> takeStartDataPath;
    // What a new form takes from the start-up settings (palette faces,
    // form options).
    std::function<NewFormDefaults()> newFormDefaults;
    std::function<void(const QString &path)> openFormPath;
    std::function<void(int choice)> setDisplayDataChoice;
    // The document's caption property (0-8, -1 none), shown with choice 5.
    std::function<int()> captionProperty;
    // Command 9037: the folder pane's "Prop" choice, run from the canvas.
    std::function<void()> openCaptionChooser;
    // Tests answer the Yes / No / Cancel questions (a QMessageBox button).
    std::function<int(const QString &caption, const QString &text)> answerThreeWay;
    // Tests hear the sheet a step-guide action opens (its page) here.
    std::function<void(int page)> openSheetOnPage;
    // Tests hear the sheet of a new form's table or cross table here; without
    // a hook it opens as a double click on the object opens it.
    std::function<void()> openNewTableSheet;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;


    // ---- data binding and the data commands (kqeditorview_data.cpp): drops
    // of data columns and header cells, tag search 32845, tags from the CSV
    // titles 32846, test data 32827, the paste from Excel 8001
public:
    // The pane's (or the header window's) release at a client point; keys
    // are DragModifier bits. A refusal is shown; the result says what happened.
    DropBinding::DropResult DropDataColumns(QPoint client, int kind,
                                            const std::vector<int> &columns, int keys);
    DropBinding::DropResult DropHeaderCells(QPoint client, int kind,
                                            const std::vector<DropBinding::HeaderCell> &cells,
                                            int keys);
    // The data the canvas shows, as the drop reads it.
    DropBinding::DropData dropData() const;
    bool RunDataCommand(int id);
    bool DataCommandEnabled(int id, bool *enabled) const;
    // The form's data settings dialogs (database, CSV read-edit, second CSV,
    // read options, character code).
    bool RunDataDialogCommand(int id);
    bool DataDialogCommandEnabled(int id, bool *enabled) const;
    // The mapping dialogs (kqeditorview_mapping.cpp): CSV data mapping
    // (201), database field mapping (7003) and data objects (5001); OK
    // stores what changed as one undo step.
    bool RunMappingCommand(int id);
    bool MappingCommandEnabled(int id, bool *enabled) const;
    // Tests stand in for the three modal dialogs (true: OK was pressed).
    std::function<bool(CDistribute &dialog)> runDistributeDialog;
    std::function<bool(CDbDistribute &dialog)> runDbDistributeDialog;
    std::function<bool(CDataObjDlg &dialog)> runDataObjectDialog;
    // The data column (1-based) a tag is bound to in the distributor's
    // column lines; 0 when none.
    int BoundColumnOfTag(const QString &tag) const;
    // The last tag search's column found in the distributor lines (0 none).
    int lastSearchColumn() const { return m_lastSearchColumn; }
    // Tests stand in for the modal dialogs (the hook answers whether OK
    // was pressed).
    std::function<bool(CDistriconnectKensakuDlg &dialog)> runTagSearchDialog;
    // After a tag search: the frame marks the same tag in the data-link pane.
    std::function<void(const TagSearch &search)> tagSearchDone;
    std::function<bool(TestDataDialog &dialog)> runTestDataDialog;
    // The clipboard text the paste from Excel takes (tests set it).
    std::function<QString()> clipboardDataText;
    // The data-link pane's windows, 1409 the header information (kind 0)
    // and 1423 the second CSV (1): the frame shows the one asked for or
    // hides it when it is shown. Without it both commands are off.
    std::function<void(int kind)> toggleDataInfoWindow;
    // The test-data dialog's "CSVファイル編集": a file for the CSV editor,
    // or with `external` for the desktop's program (tests record them).
    std::function<void(const QString &path, bool external)> editTestDataFile;

private:
    bool dataDragEvent(QDropEvent *event);
    // A drop's message, the data to load again and the repaint.
    void afterDrop(const DropBinding::DropResult &result);
    void searchTag();
    void tagsFromTitles();
    void openTestData();
    bool openDatabaseSettings();
    bool openDistribute();
    bool openDbDistribute();
    bool openDataObjects();
    bool openCsvRemake();
    bool openTwoCsvFiles();
    void pasteExcelData();
    int m_lastSearchColumn = 0;
    QString m_pastedData;
    std::unique_ptr<QTemporaryFile> m_pastedFile;

private:
    bool handleFileEvent(int code);
    int askThreeWay(const QString &caption, const QString &text);
    int askNoDefault(const QString &caption, const QString &text);
    int m_lastOpenTimer = 0;

    // ---- rulers (kqeditorview_rulers.cpp): the values of the form's layout
    // the rulers show, the geometry they measure, the drag they report back
    // and the ruler origin the positions count from.
public:
    // Set by the frame: the two rulers this canvas feeds.
    void setRulers(CRulerBar *horizontal, CRulerBar *vertical);
    // The form's ruler mode: its context code, 9 for a normal form printed
    // several pages per sheet.
    int rulerMode() const;
    // Sends the values of a ruler mode to the rulers, then the mode.
    void UpdateRulers(int mode);
    // A marker dropped on a ruler: the origin taken off, the value applied
    // in one undo step, a ladder's values sent back when the engine changed
    // them, the canvas repainted.
    // keyFlags: DragModifier bits (Ctrl moves no object); -1 asks the keyboard.
    void ApplyRulerDrag(int code, int value, int keyFlags = -1);
    // The ruler origin: on with (50, 50) when the rulers measure from the
    // paper's edge, with 50 minus the display area's starts on a sticker
    // form that has one, otherwise off with (0, 0). The display offset the
    // position pages and the snapping read is the same origin.
    void UpdateRulerOrigin();
    void UpdateDisplayOffset() { UpdateRulerOrigin(); }
    bool rulerOriginOn() const { return m_rulerOriginOn; }
    QPoint rulerOrigin() const { return m_rulerOriginOn ? m_rulerOrigin : QPoint(); }
    // The geometry block of the page as painted now (viewport pixels).
    RulerGeometry ComputeRulerGeometry() const;
    // A ruler's guide line across the canvas (viewport pixel; -1 none).
    void setGuideLine(int orientation, int pixel);
    int guideLine(int orientation) const { return m_guide[orientation == 0 ? 0 : 1]; }
    // What the rulers snap to.
    RulerSnap rulerSnap() const;
signals:
    // A form was opened (true) or closed (false): the ruler corner follows.
    void formPresence(bool open);

private:
    void sendRulerGeometry();
    CRulerBar *m_rulerH = nullptr;
    CRulerBar *m_rulerV = nullptr;
    int m_rulerModeShown = 0;
    bool m_rulerOriginOn = false;
    QPoint m_rulerOrigin;
    std::array<int, 2> m_guide{-1, -1};
    // ---- form layout settings (kqeditorview_layout.cpp): the sticker sheet
    // 32822, its display area 32843, the ladder area 32838, the other settings
    // 228, the logo 7004, the paper display 32840 and the settings sheet
    // 32935; the layout context
public:
    bool RunLayoutCommand(int id);
    bool LayoutCommandEnabled(int id, bool *enabled) const;
    bool LayoutCommandChecked(int id, bool *checked) const;
    // Sends the designer event of the form's context (23 to 31) with the
    // view as sender, hands the rulers the context and clears the modified flag.
    void OnLayoutContextChanged();
    // The settings sheet at a page (-1 the first); the frame owns it.
    void ShowInitialParameters(int page);
    // The event code OnLayoutContextChanged sends for the open form.
    int LayoutContextEvent() const;
    // The hidden gesture (Alt + right double-click with the "snv" file): a
    // sticker sheet becomes a table form (variant 1) or a ladder form (2)
    // around the selected label.
    void ConvertStickerLayout(int variant);

    // Set by the frame: the sheet, an event sent with the view as sender,
    // the document's report-footer flag and the clearing of its modified flag.
    std::function<void(int page)> showInitialParameters;
    std::function<void(int code)> notifyFromView;
    std::function<int *()> reportFooterFlag;
    std::function<void()> clearModified;
    // Tests stand in for the modal layout dialogs (the hook answers whether
    // OK was pressed) and hear their warnings.
    std::function<bool(int id, QDialog &dialog)> runLayoutDialog;
    std::function<void(const QString &text)> layoutWarning;

private:
    bool execLayoutDialog(int id, QDialog &dialog);
    void warnLayout(const QString &text);
    void sendFromView(int code);
    void openStickerSheet();
    void openDisplayArea();
    void openLadderArea();
    void openElseSettings();
    void openLogo();
    void openLadderGroups();
    void openPaperDisplay();

    // ---- output (kqeditorview_output.cpp): print 57607, preview 57609,
    // direct print 57608, print set-up 57606, Excel 140, HTML 32937, file
    // output settings 32794, print offsets 32832 and the form design
    // report 32841; the printing hooks the print and preview runs call
public:
    bool RunOutputCommand(int id);
    bool OutputCommandEnabled(int id, bool *enabled) const;
    // Selects the objects that would share workbook cells; 1 when none do
    // (with report 1 the finding is told).
    int CheckExcelCellOverlap(int report);
    // The highest page the print dialog offers (0: unlimited); the host's
    // printer set up from the form and the print offsets read.
    int OnPreparePrinting(bool preview);
    // Counts the run's pages before the first is drawn; the highest page of
    // the run (a preview's: the page count, a print's: at most 65534).
    int OnBeginPrinting(bool preview);
    // After each page: event 33 empties the selection.
    void OnPrint(int page);
    void OnEndPrinting(bool preview);
    bool printRunning() const { return m_printRun; }
    bool previewRunning() const { return m_previewRun; }
    QPoint printOffsets() const { return m_printOffsets; }
    PrinterDefaults &printerDefaults();

    // Set by the frame: the preview hides the rulers and panes and locks the
    // frame's close (true) until it ends (false); the help opener of a page
    // of html/; the document's data display choice.
    std::function<void(bool previewing)> previewState;
    std::function<void(const QString &topic)> showHelpTopic;
    std::function<int()> displayDataChoice;
    // Tests stand in for the modal dialogs (true: OK).
    std::function<bool(QPrintDialog &dialog)> runPrintDialog;
    std::function<void(QPrintPreviewDialog &dialog)> runPreviewDialog;
    std::function<bool(printdialogs::CPrintSetupDlg &dialog)> runPrintSetupDialog;
    std::function<bool(CExcelCnvInfoDlg &dialog)> runFileOutputDialog;
    std::function<bool(CMargen &dialog)> runMarginDialog;
    std::function<void(printdialogs::CSpecReport &dialog)> runSpecReport;
    // The how-to commands (kqeditorview_help.cpp), 9000 to 9079.
    bool RunHelpCommand(int id);
    bool HelpCommandEnabledFor(int id, bool *enabled) const;
    // Tests hear the sheet a how-to command opens (its page identifier).
    std::function<void(int page)> openHelpSheet;

private:
    // `fromForm` false: the job stays as a print preview left it.
    int preparePrinting(bool preview, bool fromForm);
    void printForm(bool askDialog, bool fromForm = true);
    void previewForm();
    void printSetup();
    // The job on the host's printer defaults: the form's (its printer,
    // paper, orientation, sides, copies and tray, at least one copy from
    // the first tray), then what the print set-up chose.
    void prepareJob();
    void outputFile(int id);
    void fileOutputSettings();
    void printMargins();
    void specReport();
    void showHelpPropertyPage(int page);
    void runHelpFunction(int command);
    std::shared_ptr<PrinterDefaults> m_printerDefaults;  // made at the first print
    // What the print set-up chose for the prints that follow: its printer
    // and tray while the program runs, its paper for the form on show.
    std::unique_ptr<printdialogs::PrintSetupChoice> m_printSetup;
    bool m_printRun = false;
    bool m_previewRun = false;
    QPoint m_printOffsets;
    int m_printPages = 0;     // the run's highest page, counted at its start
    QString m_printFolder;    // the current folder when the run began
};

// The MIME types of the designer's data drags: the data-link pane's
// selected columns and the header window's cells (DropBinding's texts).
inline constexpr char kDataColumnsMime[] = "application/x-kqeditor-data-columns";
inline constexpr char kHeaderCellsMime[] = "application/x-kqeditor-header-cells";

// The final extension classes a file: csv, txt and tsv are data files.
bool IsDataFilePath(const QString &path);
bool IsTabSeparatedDataFile(const QString &path);
// <folder>/<name>.qvf with the name kept inside the folder; empty when the
// name is no file name.
QString NewFormPath(const QString &folder, const QString &name);
QString ReadyLayoutPath(const QString &name);
QString TemplateFolder();
// The folder of sample forms: "Template" in the work folder when it exists,
// else `fallback` (the program's own). The wizard's sample list reads it and
// the loader copies the chosen sample from it.
QString SampleFormFolder(const QString &workFolder, const QString &fallback = TemplateFolder());

} // namespace designer
