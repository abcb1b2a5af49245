#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"
#include "designer/view/controlformdialog.h"

#include "designer/view/drawtoolview.h"
#include "designer/view/lockdialogs.h"
#include "designer/view/arrangedialogs.h"
#include "designer/view/scrolltool.h"
#include "engine/edit/undoasker.h"
#include "engine/model/undo.h"
#include "engine/base/tracelog.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/model/drawobj.h"
#include "engine/model/objectlistcsv.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "ui/common/messageasker.h"
#include "ui/print/printsetuplogic.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace designer {

int PageNumberForDisplayMode(int mode)
{
    switch (mode) {
    case 2: return 10000000;  // the second-page layout
    case 3: return 10000001;  // the last page
    case 4: return 10000002;  // the last page or page 2
    default: return 1;
    }
}

QString PositionText(double x, double y)
{
    return QString::asprintf("X=%3.1f, Y=%3.1f [mm]", x, y);
}

QString GroupCountText(int groups)
{
    return QStringLiteral("ｸﾞﾙｰﾌﾟ化数 = %1").arg(groups);
}

namespace {

// Arrow keys move by one unit, by 25 with Shift.
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 25;

// Draws the group frames dotted over the finished page: an overlay, so the
// page under them is never inverted.
void paintGroupFrames(QPainter &painter, const std::vector<QRect> &frames)
{
    QPen pen(QColor(0x77, 0x77, 0x77));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QRect &frame : frames)
        painter.drawRect(frame);
}

// The objects' order numbers: red on a small white label just inside each
// object's top-left corner, readable over any page.
void paintDrawingOrder(QPainter &painter, const std::vector<std::pair<int, QPoint>> &marks)
{
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const auto &[place, at] : marks) {
        const QString text = QString::number(place);
        const QRect box(at, QSize(metrics.horizontalAdvance(text) + 4, metrics.height()));
        painter.fillRect(box, Qt::white);
        painter.setPen(QColor(0xFF, 0x00, 0x00));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

// Selection marks: frames with a 1-pixel pen, handles as inverted squares.
void paintSelectionMarks(CFDC *device, const std::vector<SelectionMark> &marks)
{
    CDC *dc = device ? device->GetAttachedDC() : nullptr;
    if (!dc)
        return;
    for (const SelectionMark &mark : marks) {
        if (mark.shape == SelectionMark::Frame) {
            CPen pen(PS_SOLID, 0, mark.colour);
            CPen *previous = device->SelectPen(&pen);
            const RECT &r = mark.frame;
            const POINT points[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                    {r.left, r.bottom}, {r.left, r.top}};
            device->Polyline(points, 5);
            device->SelectPen(previous);
            continue;
        }
        POINT centre = mark.centre;
        dc->LPtoDP(&centre, 1);
        const int level = dc->SaveDC();
        dc->SetMapMode(MM_TEXT);
        dc->SetWindowOrg(0, 0);
        dc->SetViewportOrg(0, 0);
        const int half = mark.size / 2;
        if (mark.shape == SelectionMark::FilledSquare) {
            dc->PatBlt(centre.x - half, centre.y - half, mark.size, mark.size, DSTINVERT);
        } else {
            dc->PatBlt(centre.x - half, centre.y - half, mark.size, 1, DSTINVERT);
            dc->PatBlt(centre.x - half, centre.y + half - 1, mark.size, 1, DSTINVERT);
            dc->PatBlt(centre.x - half, centre.y - half + 1, 1, mark.size - 2, DSTINVERT);
            dc->PatBlt(centre.x + half - 1, centre.y - half + 1, 1, mark.size - 2, DSTINVERT);
        }
        dc->RestoreDC(level);
    }
}

} // namespace

CKQEditorView::CKQEditorView(CShowCtrl &engine, QWidget *parent)
    : ui::PageDesk(parent), m_engine(engine)
{
    SetSelectionMarkPainter(&paintSelectionMarks);
    // Files dropped on the canvas: data files and forms.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_engine.SetDesignView(this);
    QString warning;
    m_settings = ReadViewSettings(&warning);
    if (!warning.isEmpty())
        qWarning("%s", qPrintable(warning));
    UpdateRulerOrigin();
    m_switches = ReadObjectListSwitches(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wrk.txt")));
    // A file "snv" in the current folder switches the two hidden gestures on.
    QFile hidden(QStringLiteral("snv"));
    if (hidden.open(QIODevice::ReadOnly) && !hidden.readLine(512).isEmpty())
        m_hiddenGestures = true;
    viewport()->setMouseTracking(true);
    installEditEvents();
}

CKQEditorView::~CKQEditorView()
{
    // The base classes' destructors still send events to the viewport; the
    // edit filter must not see them once this view is gone.
    delete m_editEvents;
    m_editEvents = nullptr;
    QString error;
    if (!WriteViewSettings(m_settings, &error))
        qWarning("%s", qPrintable(error));
    m_engine.SetDesignView(nullptr);
}

bool CKQEditorView::formLoaded() const
{
    return m_engine.m_doc.header.m_bFormLoaded != 0;
}

bool CKQEditorView::OpenDocumentForm(const QString &path)
{
    EndInPlaceEdit();
    tools().forgetFormObjects();
    m_snap = SnapGrid{};
    m_pageDisplayMode = 1;
    // A paper chosen in the print set-up belonged to the form it showed.
    if (m_printSetup)
        m_printSetup->paperChosen = false;
    if (path.isEmpty())
        return false;
    // The form's fonts are measured on a device of the screen's resolution.
    QImage measure(1, 1, QImage::Format_RGB32);
    platform::PainterDC context(&measure, geometry().dpiX, geometry().dpiY);
    CFDC device;
    device.AttachDC(&context);
    m_engine.ClearFormSettingsRecord();
    const int opened = m_engine.OpenForm(&device, path);
    device.DetachDC();
    if (!opened)
        return false;
    SetPaper();
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    // Tiles are told apart by their frames.
    if (!m_engine.m_doc.m_tiles.empty())
        m_engine.Editor().SetObjectFrameDisplay(1);
    // The rulers show the form's layout from its first paint on; the panes
    // learn the form's layout (which page parts it has).
    UpdateRulerOrigin();
    OnLayoutContextChanged();
    emit formPresence(true);
    viewport()->update();
    // The command rules and the ribbon follow the form just loaded.
    emit commandStateChanged();
    // The version check (or a control form's dialog, when the folder pane
    // switched forms) waits until the page is on screen.
    m_lastOpenTimer = kOpenTimerVersionCheck;
    QTimer::singleShot(100, this, &CKQEditorView::afterOpen);
    return true;
}

void CKQEditorView::afterOpen()
{
    // A control form chosen in place of another form opens its dialog at
    // once; it takes the place of the version check.
    if (m_lastOpenTimer != kOpenTimerVersionCheck) {
        m_lastOpenTimer = kOpenTimerVersionCheck;
        OpenControlFormDialog(*this);
        return;
    }
    const int told = m_engine.CheckFormVersion();
    ShowSelectionPosition();
    emit formVersionChecked(told != 0);
}

QString CKQEditorView::formPath() const
{
    return documentPath ? documentPath() : m_engine.m_doc.header.m_strFormPath;
}

bool CKQEditorView::askSaveQuestion(const QString &caption, const QString &text)
{
    if (answerQuestion)
        return answerQuestion(caption, text);
    return uicommon::AskYesOrNoOnly(this, caption, text);
}

bool CKQEditorView::ReleaseForm()
{
    EndInPlaceEdit();
    if (!formLoaded() || !documentModified || !documentModified())
        return true;
    if (askSaveQuestion(QStringLiteral("フォームデータの更新"),
                        QStringLiteral("フォームデータが変更されています。保存してもいいですか？")))
        return SaveForm();
    // Given up: the changes go with the form.
    if (clearModified)
        clearModified();
    return true;
}

void CKQEditorView::SetPaper()
{
    const QSize paper = FormPaperSize(m_engine);
    m_printable = RECT{50, 50, paper.width() - 50, paper.height() - 50};
    setPaper(paper.width(), paper.height(), m_printable.left, m_printable.top);
}

void CKQEditorView::SetPageDisplayMode(int mode)
{
    if (mode < 1 || mode > 4)
        return;
    m_pageDisplayMode = mode;
    m_engine.SetFormChanged();
    UpdateRulers(rulerMode());
    viewport()->update();
    emit commandStateChanged();
}

void CKQEditorView::ShowSelectionPosition()
{
    // Positions count from the ruler origin while it is on.
    const QPoint origin = rulerOrigin();
    const std::vector<CDrawObj *> &selection = m_engine.Editor().Selection();
    if (!selection.empty()) {
        const RECT r = selection.front()->m_rect;
        emit positionText(PositionText((r.left + origin.x()) / 10.0,
                                       (-r.top + origin.y()) / 10.0));
        return;
    }
    emit statusPaneText(cmd::kPaneDataNumber, QString());
    const int groups = m_engine.m_doc.groups.m_nGroupSelectCount;
    if (groups > 0)
        emit itemInfoText(1, GroupCountText(groups));
}

void CKQEditorView::OnViewEvent(int code, int data)
{
    (void)data;
    if (code >= 11 && code <= 14) {
        EndInPlaceEdit();
        SetPageDisplayMode(code - 10);
        m_engine.Editor().Select(nullptr, 0);
        ShowSelectionPosition();
    } else if (code == ViewEvent::kOpenDocumentForm)
        openChosenForm();
    else if (code == ViewEvent::kCloseForm && !m_closingForPane) {
        // Closing sends 16 itself; that one comes back here and stops.
        m_closingForPane = true;
        if (formLoaded())
            CloseForm();
        m_closingForPane = false;
    } else {
        handleFileEvent(code);
    }
}

void CKQEditorView::openChosenForm()
{
    const QString path = formPath();
    if (path.isEmpty())
        return;
    // A changed form is offered for saving where it is first; a save that
    // fails or is refused leaves it open as it was.
    if (!ReleaseForm())
        return;
    const QString before = formLoaded() ? m_engine.m_doc.header.m_strFormPath : QString();
    const bool opened = OpenDocumentForm(path);
    // Another form before: a control form's dialog follows by its type,
    // else the version check (the open's timer fires after this).
    if (opened && !before.isEmpty() && before != path) {
        switch (m_engine.m_doc.control.m_nCtrlFormType) {
        case 1: m_lastOpenTimer = kOpenTimerSwitchForm; break;
        case 2: m_lastOpenTimer = kOpenTimerMultiPage; break;
        case 3: m_lastOpenTimer = kOpenTimerExcelTemplate; break;
        default: break;
        }
    }
    if (documentOpened)
        documentOpened(path, opened);
}

void CKQEditorView::setViewSettings(const ViewSettings &settings)
{
    m_settings = settings;
    // Written when they change, not only when the view goes: a run that
    // ends without its exit keeps them.
    QString error;
    if (!WriteViewSettings(m_settings, &error))
        qWarning("%s", qPrintable(error));
    UpdateRulerOrigin();
    UpdateRulers(rulerMode());
    viewport()->update();
}

void CKQEditorView::setGridShown(bool shown)
{
    m_gridShown = shown;
    viewport()->update();
}

void CKQEditorView::paintSheet(CFDC &device)
{
    // The trace setting is read once for the paint, not once for every text.
    TraceLogRunScope traceScope;
    if (formLoaded()) {
        PaperLook look = PaperLookOf(m_engine, m_printable, geometry().paperWidth,
                                     geometry().paperHeight);
        look.printerFrame = m_settings.printerAreaFrame != 0;
        if (look.printerFrame)
            GetPrinterPageMetrics(&look.printerArea, m_engine.m_doc.paper.m_szPaperName,
                                  geometry().paperWidth, geometry().paperHeight);
        DrawPaper(device, m_engine, look);
        if (m_gridShown) {
            m_gridLines = BuildGridLines(gridInput());
            DrawGridLines(device, m_gridLines, m_settings.gridColourShown(),
                          m_settings.gridStyle);
        }
        if (m_pageDisplayMode > 0)
            m_engine.DrawPage(&device, 0, PageNumberForDisplayMode(m_pageDisplayMode), 0);
        paintToolMarks(device);
        if (m_settings.bindingHoles && !device.IsPrinting() && !formPath().isEmpty())
            DrawBindingHoles(device, look, m_settings.bindingHoleEdge,
                             m_engine.m_doc.paper.m_nOrientation != 0);
    }
    // The first paint without a current folder asks the folder pane for one.
    if (!m_homeEventSent && hasCurrentFolder && !hasCurrentFolder()) {
        m_homeEventSent = true;
        NotifyFrame(ViewEvent::kAskWorkFolder);
    }
}


void CKQEditorView::StartFit(int choice)
{
    m_startFit = choice == 1 ? 1 : 0;
    selectZoomChoice(m_startFit);
}

void CKQEditorView::resizeEvent(QResizeEvent *event)
{
    ui::PageDesk::resizeEvent(event);
    if (m_startFit >= 0 && !viewport()->size().isEmpty())
        selectZoomChoice(m_startFit);
    // The rulers take the page's new place now: told only by the paint that
    // follows, they would be painted with the old one and then again.
    sendRulerGeometry();
}

void CKQEditorView::wheelEvent(QWheelEvent *event)
{
    EndStartFit();
    ui::PageDesk::wheelEvent(event);
}

bool CKQEditorView::focusNextPrevChild(bool next)
{
    // Tab belongs to the canvas while something is selected.
    if (!m_engine.Editor().Selection().empty())
        return false;
    return ui::PageDesk::focusNextPrevChild(next);
}

void CKQEditorView::keyPressEvent(QKeyEvent *event)
{
    EndStartFit();
    if (toolKey(event) || moveByKey(event))
        return;
    // Without the frame's actions (which take these keys first) the canvas
    // answers the Undo keys itself.
    const QKeyCombination pressed = event->keyCombination();
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)
        || pressed == QKeyCombination(Qt::AltModifier, Qt::Key_Backspace)) {
        if (CommandEnabled(cmd::kUndo))
            Undo();
        event->accept();
        return;
    }
    const std::vector<CDrawObj *> &selection = m_engine.Editor().Selection();
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || selection.empty()) {
        ui::PageDesk::keyPressEvent(event);
        return;
    }
    const OwnedList<CDrawObj> &objects = m_engine.FormObjects();
    const std::vector<CDrawObj *> all = objects.pointers();
    const auto found = std::find(all.begin(), all.end(), selection.front());
    const qsizetype count = qsizetype(all.size());
    qsizetype index = found == all.end() ? 0 : found - all.begin();
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    index = (index + (back ? count - 1 : 1)) % count;
    m_engine.Editor().Select(all[size_t(index)], 0);
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    // The frame's panes and commands follow the new selection.
    changed();
    viewport()->update();
    event->accept();
}

bool CKQEditorView::moveByKey(QKeyEvent *event)
{
    int dx = 0;
    int dy = 0;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? kLargeStep : kSmallStep;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = step; break;     // form units grow upwards
    case Qt::Key_Down: dy = -step; break;
    default: return false;
    }
    if (!formLoaded() || m_engine.Editor().Selection().empty() || tools().dragging())
        return false;
    // The form's move lock: the key is taken, nothing moves.
    if (m_engine.Editor().MoveLocked()) {
        event->accept();
        return true;
    }
    // A held key repeats into the step its first press opened.
    if (!event->isAutoRepeat() || !m_gestureStep)
        m_gestureStep = std::make_unique<UndoStep>(m_engine.UndoList());
    m_engine.Editor().MoveSelectionBy(dx, dy);
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
    event->accept();
    return true;
}

void CKQEditorView::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && !tools().dragging() && m_gestureStep) {
        m_gestureStep.reset();
        emit commandStateChanged();
    }
    ui::PageDesk::keyReleaseEvent(event);
}

void CKQEditorView::changed()
{
    viewport()->update();
    emit commandStateChanged();
}

std::vector<std::pair<int, QPoint>> CKQEditorView::DrawingOrderMarks() const
{
    std::vector<std::pair<int, QPoint>> marks;
    if (!formLoaded())
        return marks;
    int place = 0;
    for (const CDrawObj *object : m_engine.m_doc.m_objects) {
        ++place;
        const RECT r = MakeNormalRect(object->m_rect);
        marks.emplace_back(place, formToClient(QPoint(r.left, r.top)));
    }
    return marks;
}

std::vector<QRect> CKQEditorView::GroupFrameRects()
{
    std::vector<QRect> frames;
    if (!formLoaded())
        return frames;
    for (const RECT &r : m_engine.Editor().GroupFrames()) {
        const QPoint a = formToClient(QPoint(r.left, r.top));
        const QPoint b = formToClient(QPoint(r.right, r.bottom));
        frames.push_back(QRect(a, b).normalized());
    }
    return frames;
}

void CKQEditorView::paintOverlay(QPainter &painter)
{
    // The group frames belong to the object frames (32861).
    if (objectFramesShown())
        paintGroupFrames(painter, GroupFrameRects());
    if (drawingOrderShown())
        paintDrawingOrder(painter, DrawingOrderMarks());
    // A ruler's guide line: dotted across the whole canvas.
    if (m_guide[0] >= 0 || m_guide[1] >= 0) {
        QPen pen(palette().color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        if (m_guide[0] >= 0)
            painter.drawLine(m_guide[0], 0, m_guide[0], viewport()->height());
        if (m_guide[1] >= 0)
            painter.drawLine(0, m_guide[1], viewport()->width(), m_guide[1]);
    }
    // The rulers measure the page as it was just painted.
    sendRulerGeometry();
    if (!m_band.isNull()) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_band);
    }
}

int CKQEditorView::Undo()
{
    if (!formLoaded())
        return 0;
    DesignHostUndoAsker asker(*this);
    const int undone = m_engine.Editor().UndoCommand(m_engine.Editor().State().m_nDrawShape,
                                                      &asker);
    // An undone paper setting gives the sheet its former size.
    const QSize paper = FormPaperSize(m_engine);
    if (paper.width() != geometry().paperWidth || paper.height() != geometry().paperHeight)
        SetPaper();
    // Undone layout values show on the rulers again.
    UpdateRulers(rulerMode());
    ShowSelectionPosition();
    changed();
    return undone;
}

bool CKQEditorView::CommandEnabled(int id) const
{
    if (id == cmd::kNew)
        return true;
    if (bool enabled = false; ArrangeCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; EditCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; SheetCommandEnabled(id, &enabled))  // property sheets
        return enabled;
    if (bool enabled = false; SettingsCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; LayoutCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; ColumnCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; DataCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; DataDialogCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; MappingCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; ToolCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; OutputCommandEnabled(id, &enabled))
        return enabled;
    if (bool enabled = false; HelpCommandEnabledFor(id, &enabled))
        return enabled;
    if (!formLoaded())
        return false;
    FormEditor &editor = m_engine.Editor();
    const EditState &state = editor.State();
    const bool selected = !editor.Selection().empty();
    const bool tiles = state.m_bTileEditMode != 0;
    switch (id) {
    case cmd::kUndo: return editor.CanUndo();
    case cmd::kBringToFront:
    case cmd::kSendToBack:
    case cmd::kForwardOneStep:
    case cmd::kBackOneStep: return tiles ? state.m_nSelectedTile >= 0 : selected;
    case cmd::kGroup: return editor.Selection().size() > 1;
    case cmd::kUngroup: return selected;
    case cmd::kSelectionLock:
    case cmd::kAddSelectionLock: return selected;
    case cmd::kUnlockAll:
    case cmd::kObjectLock: return true;
    case cmd::kTileMode: return m_engine.m_doc.options.m_bTileMode != 0;
    case cmd::kAddTile:
        return m_engine.m_doc.options.m_bTileMode != 0 && tiles && state.m_nSelectedTile < 0;
    default: return false;
    }
}

bool CKQEditorView::RunCommand(int id)
{
    // The editing commands end an open in-place edit themselves (copy and
    // paste go to it instead); every other command ends it first.
    if (RunEditCommand(id))
        return true;
    EndInPlaceEdit();
    if (id == cmd::kNew) {
        OnFileNew();
        return true;
    }
    if (RunArrangeCommand(id))
        return true;
    if (RunSheetCommand(id))  // property sheets
        return true;
    if (RunSettingsCommand(id))
        return true;
    if (RunLayoutCommand(id))
        return true;
    if (RunColumnCommand(id))
        return true;
    if (RunDataCommand(id))
        return true;
    if (RunDataDialogCommand(id))
        return true;
    if (RunMappingCommand(id))
        return true;
    if (RunToolCommand(id))
        return true;
    if (RunOutputCommand(id))
        return true;
    if (RunHelpCommand(id))
        return true;
    if (!CommandEnabled(id))
        return id == cmd::kUndo || id == cmd::kBringToFront || id == cmd::kSendToBack
               || id == cmd::kForwardOneStep || id == cmd::kBackOneStep || id == cmd::kGroup
               || id == cmd::kUngroup || id == cmd::kSelectionLock
               || id == cmd::kAddSelectionLock || id == cmd::kUnlockAll
               || id == cmd::kObjectLock || id == cmd::kTileMode || id == cmd::kAddTile;
    FormEditor &editor = m_engine.Editor();
    switch (id) {
    case cmd::kUndo: Undo(); return true;
    case cmd::kBringToFront: editor.BringToFront(); break;
    case cmd::kSendToBack: editor.SendToBack(); break;
    case cmd::kForwardOneStep: editor.BringForward(); break;
    case cmd::kBackOneStep: editor.SendBackward(); break;
    case cmd::kGroup: editor.GroupSelection(-1); break;
    case cmd::kUngroup: editor.UngroupSelection(); break;
    case cmd::kSelectionLock: editor.LockSelectionCommand(); break;
    case cmd::kAddSelectionLock: editor.AddSelectionToLockCommand(); break;
    case cmd::kUnlockAll: editor.UnlockAllCommand(); break;
    case cmd::kObjectLock: OpenObjectLockDialog(); break;
    case cmd::kTileMode: editor.SetTileEditMode(editor.State().m_bTileEditMode ? 0 : 1); break;
    case cmd::kAddTile: {
        // The point of the last right-button press; the page's top-left
        // corner before there was one.
        const QPoint form = clientToForm(m_lastRightPress);
        editor.AddTile(POINT{form.x(), form.y()});
        break;
    }
    default: return false;
    }
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
    return true;
}

void CKQEditorView::OpenObjectLockDialog()
{
    CLockDlg dialog(m_engine.Editor().KindLocks(), this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.logic().Apply(m_engine.Editor());
    changed();
}

bool CKQEditorView::AskQuestion(const QString &caption, const QString &text,
                                QuestionButtons buttons)
{
    if (answerQuestion)
        return answerQuestion(caption, text);
    if (buttons == QuestionButtons::YesNo)
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    return QMessageBox::question(this, caption, text, QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool CKQEditorView::AskPassword(const QString &caption, QString *typed)
{
    if (answerPassword)
        return answerPassword(typed);
    CPassward dialog(caption, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (typed)
        *typed = dialog.typed();
    dialog.clear();
    return true;
}

QSizeF CKQEditorView::MeasureScreenText(const CFont *font, const QString &text)
{
    if (!font)
        return {};
    // On a device of the screen's resolution in form units, as the canvas
    // draws the font.
    QImage measure(1, 1, QImage::Format_RGB32);
    platform::PainterDC context(&measure, geometry().dpiX, geometry().dpiY);
    CFDC device;
    device.AttachDC(&context);
    device.SetMapMode(MM_LOMETRIC);
    CFont *previous = device.SelectFont(const_cast<CFont *>(font));
    const SIZE extent = device.GetTextExtent(text);
    if (previous)
        device.SelectFont(previous);
    device.DetachDC();
    return QSizeF(std::abs(extent.cx), std::abs(extent.cy));
}

KeyModifiers CKQEditorView::Modifiers() const
{
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    return KeyModifiers{(held & Qt::ShiftModifier) != 0, (held & Qt::ControlModifier) != 0,
                        (held & Qt::AltModifier) != 0};
}

void CKQEditorView::CaptureMouse()
{
    viewport()->grabMouse();
    m_captured = true;
}

void CKQEditorView::ReleaseMouse()
{
    if (m_captured)
        viewport()->releaseMouse();
    m_captured = false;
}

QString CKQEditorView::ClipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void CKQEditorView::InvalidateObjectArea(CDrawObj *)
{
    viewport()->update();
}

void CKQEditorView::InvalidateFormRect(const RECT &rect, int growPixels)
{
    const QPoint a = formToClient(QPoint(rect.left, rect.top));
    const QPoint b = formToClient(QPoint(rect.right, rect.bottom));
    viewport()->update(QRect(a, b).normalized().adjusted(-growPixels, -growPixels, growPixels,
                                                         growPixels));
}

void CKQEditorView::InvalidateAll()
{
    viewport()->update();
}

void CKQEditorView::SetModified()
{
    if (modified)
        modified();
}

void CKQEditorView::ShowMessage(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("KQEditor"), text);
}

POINT CKQEditorView::LogicalToDevice(POINT point) const
{
    const QPoint p = formToClient(QPoint(point.x, point.y));
    return POINT{p.x(), p.y()};
}

POINT CKQEditorView::DeviceToLogical(POINT point) const
{
    const QPoint p = clientToForm(QPoint(point.x, point.y));
    return POINT{p.x(), p.y()};
}

bool CKQEditorView::GetSnapGrid(SnapGrid *grid) const
{
    if (grid)
        *grid = m_snap;
    return true;
}

void CKQEditorView::SetSnapGrid(const SnapGrid &grid)
{
    m_snap = grid;
    viewport()->update();
}

void CKQEditorView::NotifyFrame(int code)
{
    if (notifyFrame)
        notifyFrame(code, 0);
}

} // namespace designer
