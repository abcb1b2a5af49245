// The canvas's in-place text editing, its item information, and its editing,
// clipboard, format and file commands with the context menu.

#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"
#include "designer/view/controlformdialog.h"

#include "designer/view/commandtable.h"
#include "designer/view/editmenus.h"
#include "designer/view/iteminfo.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "platform/dc/fontcell.h"
#include "platform/dc/gdiobjects.h"
#include "ui/excel/exceldialogs.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace designer {

namespace {

// Format commands and the property request each makes of the selection.
struct FormatCommand {
    int id;
    PropertyId property;
    int value;
};
constexpr FormatCommand kFormatCommands[] = {
    {32806, PropertyId::HAlign, 0},   {32807, PropertyId::HAlign, 1},
    {32808, PropertyId::HAlign, 2},   {32815, PropertyId::VAlign, 2},
    {32816, PropertyId::VAlign, 0},   {32817, PropertyId::VAlign, 1},
    {32829, PropertyId::DispType, 0}, {32830, PropertyId::DispType, 1},
    {32831, PropertyId::DispType, 2}, {32839, PropertyId::DispType, 3},
    {32811, PropertyId::Style, 1},    {32812, PropertyId::Style, 2},
    {32813, PropertyId::Style, 4},    {32814, PropertyId::Style, 8},
};

const FormatCommand *findFormatCommand(int id)
{
    for (const FormatCommand &command : kFormatCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// Designer events the commands send.
constexpr int kEventPasted = 2;
constexpr int kEventFormClosed = 16;
constexpr int kEventRefreshFolder = 17;
constexpr int kEventOpenFile = 20;

constexpr int kEditEnd = 0;
constexpr int kEditOpen = 5;

// The snap line nearest to `value` (half a pitch rounds away from the
// reference side); the value itself without lines.
int nearestLine(int value, const std::vector<int> &lines, bool towardsLow)
{
    int best = value;
    long long bestDistance = -1;
    for (int line : lines) {
        const long long distance = std::llabs(static_cast<long long>(line) - value);
        const bool tieWins = distance == bestDistance && (towardsLow ? line < best : line > best);
        if (bestDistance < 0 || distance < bestDistance || tieWins) {
            best = line;
            bestDistance = distance;
        }
    }
    return best;
}

// The page the canvas shows, for the walk to the next item.
FormEditor::InPlacePage shownPage(int pageDisplayMode)
{
    switch (pageDisplayMode) {
    case 2: return {2, false};
    case 3:
    case 4: return {2, true};
    default: return {1, false};
    }
}

} // namespace

// Routes the canvas's events that belong to in-place editing and the context
// menu to the view, without taking them from the tools' handlers.
class EditEventFilter : public QObject
{
public:
    explicit EditEventFilter(CKQEditorView &view) : QObject(&view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool port = watched == m_view.viewport();
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == &m_view && keyPress(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::MouseButtonPress:
            if (port) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                if (mouse->button() == Qt::RightButton)
                    m_view.rememberRightClick(mouse->position().toPoint());
                else if (mouse->button() == Qt::LeftButton)
                    m_view.EndInPlaceEdit();
            }
            break;
        case QEvent::MouseButtonRelease:
            // Every left press ends by forgetting the right-click point.
            if (port && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_view.m_rightClickPoint = QPoint();
            break;
        case QEvent::MouseButtonDblClick:
            if (port && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                && m_view.engine().Editor().State().m_nDrawShape
                       == FormEditor::kDrawShapeSelect) {
                // A text opens in place; any other object goes on to the
                // canvas's double click, which opens its sheet.
                m_view.EditInPlace(kEditOpen, 0);
                if (m_view.m_inPlaceBox)
                    return true;
            }
            break;
        case QEvent::ContextMenu:
            if (port) {
                m_view.openContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // F2 opens the edit box. Without the frame's actions (which take their
    // keys first) the canvas answers the clipboard keys itself.
    bool keyPress(QKeyEvent *key)
    {
        if (key->key() == Qt::Key_F2) {
            m_view.EditInPlace(kEditOpen, 0);
            return true;
        }
        const QKeyCombination pressed = key->keyCombination();
        int command = 0;
        if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_C)
            || pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Insert))
            command = cmd::kCopy;
        else if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_V)
                 || pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V))
            command = cmd::kPaste;
        else if (pressed == QKeyCombination(Qt::NoModifier, Qt::Key_Delete))
            command = cmd::kDelete;
        if (command == 0)
            return false;
        m_view.RunCommand(command);
        return true;
    }

    CKQEditorView &m_view;
};

void CKQEditorView::installEditEvents()
{
    m_editEvents = new EditEventFilter(*this);
    installEventFilter(m_editEvents);
    viewport()->installEventFilter(m_editEvents);
    // The scroll bars commit an open edit; the wheel and the zoom move the
    // box along with the page.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this] { EndInPlaceEdit(); });
        connect(bar, &QScrollBar::valueChanged, this, [this] { placeInPlaceEdit(); });
    }
    connect(this, &ui::PageDesk::zoomChanged, this, [this] { placeInPlaceEdit(); });
    // Whatever changed the selection or the form, the item panes follow.
    connect(this, &CKQEditorView::commandStateChanged, this, [this] { ShowSelectedItemInfo(0); });
}

// ---------------------------------------------------------------- in-place edit

void CKQEditorView::EndInPlaceEdit()
{
    EditInPlace(kEditEnd, 0);
}

void CKQEditorView::EditInPlace(int mode, int step)
{
    if (mode == kEditOpen)
        openInPlaceEdit(step);
    else if (mode == kEditEnd)
        commitInPlaceEdit();
}

void CKQEditorView::openInPlaceEdit(int step)
{
    if (!formLoaded())
        return;
    FormEditor::InPlaceEditTarget target;
    if (!m_engine.Editor().InPlaceEditInfo(&target, step, shownPage(m_pageDisplayMode))) {
        changed();
        return;
    }
    dropInPlaceEdit();
    // A text past the box's limit would be cut by the box and lose its end
    // when applied: the box refuses it and says where it can be edited.
    if (target.maxLength > 0 && target.text.size() > target.maxLength) {
        reportMessage(QStringLiteral("文字数が%1文字を超えているため、ここでは編集できません。"
                                     "プロパティで編集してください。")
                          .arg(target.maxLength));
        changed();
        return;
    }
    m_inPlaceTarget = target;
    auto *box = new InPlaceEditBox(viewport(), target.multiLine, target.wrap, target.maxLength);
    box->moveOn = [this](int next) { inPlaceMoveOn(next); };
    box->giveUp = [this] {
        dropInPlaceEdit();
        // The commands the open box held back come back.
        changed();
    };
    m_inPlaceBox = box;
    box->setText(target.text);
    box->setReadOnly(target.readOnly);
    placeInPlaceEdit();
    if (target.printType == kPrintStatic)
        box->selectAll();
    box->show();
    box->raise();
    box->setFocus(Qt::OtherFocusReason);
    ShowSelectionPosition();
    changed();
}

void CKQEditorView::placeInPlaceEdit()
{
    if (!m_inPlaceBox)
        return;
    const RECT &r = m_inPlaceTarget.rect;
    const QRect box = QRect(formToClient(QPoint(r.left, r.top)),
                            formToClient(QPoint(r.right, r.bottom)))
                          .normalized()
                          .adjusted(1, 1, -1, -1);
    m_inPlaceBox->setGeometry(box);
    if (CFont *font = m_inPlaceTarget.font) {
        const LOGFONT &description = font->description();
        // Font heights are form units: as many pixels as the zoom makes of them.
        const double pixelsPerUnit =
            (formToClient(QPoint(0, -1000)).y() - formToClient(QPoint(0, 0)).y()) / 1000.0;
        QFont shown = platform::faceFontOf(description);
        shown.setPixelSize(std::max(1, int(std::lround(std::abs(description.lfHeight)
                                                       * pixelsPerUnit))));
        m_inPlaceBox->setEditFont(shown);
    }
}

void CKQEditorView::dropInPlaceEdit()
{
    if (!m_inPlaceBox)
        return;
    // The box may be in the middle of its own key handling: it goes later.
    m_inPlaceBox->hide();
    m_inPlaceBox->moveOn = nullptr;
    m_inPlaceBox->giveUp = nullptr;
    m_inPlaceBox->deleteLater();
    m_inPlaceBox = nullptr;
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

bool CKQEditorView::commitInPlaceEdit()
{
    if (!m_inPlaceBox)
        return true;
    const QString text = m_inPlaceBox->text();
    dropInPlaceEdit();
    FormEditor &editor = m_engine.Editor();
    const FormEditor::InPlaceEditTarget target = m_inPlaceTarget;
    m_inPlaceTarget = {};
    // The text belongs to the object it was opened for, still selected alone.
    // A shown data value is never stored: a text field's box text would
    // become its tag.
    if (target.readOnly || editor.Selection().size() != 1
        || editor.Selection().front() != target.object)
        return true;
    if (target.printType == kPrintText) {
        const FormEditor::InPlaceTagCheck check = FormEditor::CheckInPlaceTag(
            text, editor.IsTagUsedByOther(target.object, text) != 0);
        if (check != FormEditor::InPlaceTagCheck::Ok) {
            reportMessage(FormEditor::InPlaceTagMessage(check));
            return false;
        }
    }
    if (editor.ApplyInPlaceText(text, target.multiLine)) {
        m_engine.SetFormChanged();
        SetModified();
    }
    ShowSelectionPosition();
    changed();
    return true;
}

void CKQEditorView::inPlaceMoveOn(int step)
{
    if (commitInPlaceEdit())
        openInPlaceEdit(step);
}

void CKQEditorView::reportMessage(const QString &text)
{
    if (messageShown)
        messageShown(text);
    else
        ShowMessage(text);
}

// ---------------------------------------------------------------- item information

void CKQEditorView::ShowSelectedItemInfo(int partial)
{
    if (!formLoaded()) {
        if (partial == 0)
            emit itemInfoText(0, QString());
        return;
    }
    ItemInfoTexts panes = FormatItemInfo(CollectItemInfo(m_engine), partial);
    // With nothing selected and no data options the first pane keeps telling
    // how many groups the form holds.
    const int groups = m_engine.m_doc.groups.m_nGroupSelectCount;
    if (partial == 0 && m_engine.Editor().Selection().empty() && panes[0]
        && panes[0]->isEmpty() && groups > 0)
        panes[0] = GroupCountText(groups);
    for (int i = 0; i < 4; ++i) {
        if (panes[size_t(i)])
            emit itemInfoText(i + 1, *panes[size_t(i)]);
    }
}

// ---------------------------------------------------------------- commands

bool CKQEditorView::EditCommandEnabled(int id, bool *enabled) const
{
    const FormEditor &editor = m_engine.Editor();
    const bool loaded = formLoaded();
    const size_t selected = loaded ? editor.Selection().size() : 0;
    bool on = false;
    switch (id) {
    case cmd::kOpen:
    case cmd::kImportFile: on = true; break;
    // Save stays on without a form and says there is nothing to save.
    case cmd::kSave: on = true; break;
    // The edit box keeps Ctrl+A for its own text.
    case cmd::kSelectAll: on = loaded && !m_inPlaceBox; break;
    case cmd::kCopy: on = m_inPlaceBox || selected > 0; break;
    case cmd::kPaste: on = m_inPlaceBox || (loaded && !editor.State().m_clipboard.empty()); break;
    case cmd::kDuplicate: on = selected > 0; break;
    case cmd::kDelete:
        on = selected > 0 && editor.State().m_nDrawShape != FormEditor::kDrawShapeFreeLine;
        break;
    case cmd::kPasteText: on = loaded && !m_inPlaceBox; break;
    case cmd::kGroupFrame: on = selected > 1; break;
    case cmd::kClose: on = loaded; break;
    default:
        if (!findFormatCommand(id))
            return false;
        on = selected > 0;
        break;
    }
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::RunEditCommand(int id)
{
    bool enabled = false;
    if (!EditCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    // Copy and paste serve an open edit box; the rest end it first.
    if (m_inPlaceBox && (id == cmd::kCopy || id == cmd::kPaste)) {
        if (id == cmd::kCopy)
            m_inPlaceBox->copy();
        else
            m_inPlaceBox->paste();
        return true;
    }
    EndInPlaceEdit();
    FormEditor &editor = m_engine.Editor();
    switch (id) {
    case cmd::kOpen:
    case cmd::kImportFile:
        // The folder pane opens or imports the form file.
        NotifyFrame(kEventOpenFile);
        return true;
    case cmd::kSave: SaveForm(); return true;
    case cmd::kClose: CloseForm(); return true;
    case cmd::kSelectAll: editor.SelectAll(); break;
    case cmd::kCopy: editor.CopySelection(); break;
    case cmd::kPaste: pasteObjects(); break;
    case cmd::kDuplicate: duplicateSelection(); break;
    case cmd::kDelete:
        editor.DeleteSelection();
        SetModified();
        break;
    case cmd::kPasteText: {
        // The cell size comes first; Cancel pastes nothing.
        CExcelPastIni sizes(this);
        if (!AskPasteCellSize(sizes))
            return true;
        if (editor.PasteClipboardText(m_rightClickPoint.x(), m_rightClickPoint.y(),
                                      ClipboardText(), sizes.width(), sizes.height()))
            SetModified();
        break;
    }
    case cmd::kGroupFrame:
        editor.AddGroupFrame();
        SetModified();
        break;
    default:
        formatCommand(id);
        break;
    }
    m_engine.SetFormChanged();
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
    return true;
}

bool CKQEditorView::formatCommand(int id)
{
    const FormatCommand *command = findFormatCommand(id);
    if (!command)
        return false;
    if (command->property == PropertyId::VAlign) {
        // The check codes (2 top, 0 middle, 1 bottom) become each kind's
        // stored code in the engine.
        arranger().SetSelectionVerticalPosition(command->value);
    } else {
        PROPVALUE request;
        request.id = int(command->property);
        request.subId = -1;
        request.value = command->value;
        m_engine.Editor().ApplyPropertyToSelection(&request);
    }
    // A format command marks the form changed even when every object had
    // the value already.
    SetModified();
    return true;
}

void CKQEditorView::rememberRightClick(QPoint client)
{
    m_rightClickPoint = clientToForm(client);
}

void CKQEditorView::pasteObjects()
{
    FormEditor &editor = m_engine.Editor();
    const bool shift = Modifiers().shift;
    POINT point{m_rightClickPoint.x(), m_rightClickPoint.y()};
    CDrawObj *edge = nullptr;
    const int direction = shift ? editor.ProbeInsertEdge(2, &edge, point, kModShift) : 0;
    if (direction == 2 || direction == 3) {
        editor.InsertAndPush(-3, point, direction, nullptr, edge);
    } else {
        if (m_gridShown) {
            // Snap lines run from the printable origin with y downwards; a
            // point halfway goes left and up.
            point.x = nearestLine(point.x, m_gridLines.xs, true);
            std::vector<int> down;
            for (int y : m_gridLines.ys)
                down.push_back(-y);
            point.y = nearestLine(point.y, down, false);
        }
        editor.PasteObjects(point.x, point.y, shift ? kModShift : 0);
    }
    m_rightClickPoint = QPoint();
    SetModified();
    NotifyFrame(kEventPasted);
}

void CKQEditorView::duplicateSelection()
{
    FormEditor &editor = m_engine.Editor();
    const std::vector<CDrawObj *> &selection = editor.Selection();
    const bool textField =
        std::any_of(selection.begin(), selection.end(),
                    [](const CDrawObj *object) { return object->m_nPrintType == kPrintText; });
    CFukusya dialog(m_duplicateSettings, int(selection.size()), textField, this);
    const bool accepted = runDuplicateDialog ? runDuplicateDialog(dialog)
                                             : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    const DuplicateValues values = dialog.values();
    if (values.copies <= 0)
        return;
    m_duplicateSettings = values;
    editor.CopySelection();
    editor.DuplicateSelection(values.stepMethod, values.copies, values.direction, values.offset,
                              values.textLink, Modifiers().shift ? kModShift : 0);
    SetModified();
}

bool CKQEditorView::SaveForm()
{
    const QString path = formPath();
    const bool existed = !path.isEmpty() && QFileInfo::exists(path);
    EndInPlaceEdit();
    bool saved = false;
    if (saveDocument) {
        saved = saveDocument();
    } else if (m_engine.WriteFormFile(path)) {
        m_engine.WriteObjectListCsv();
        saved = true;
    }
    if (!saved)
        return false;
    if (!existed)
        NotifyFrame(kEventRefreshFolder);
    return true;
}

bool CKQEditorView::CloseForm()
{
    // The box's text belongs to the form being closed.
    EndInPlaceEdit();
    if (documentModified && documentModified()
        && askSaveQuestion(QStringLiteral("データの更新"),
                           QStringLiteral("データが変更されています。保存してもいいですか？"))
        && !SaveForm()) {
        // The save failed: the form stays open and modified.
        return false;
    }
    dropForm();
    return true;
}

void CKQEditorView::dropForm()
{
    m_engine.ClearForm();
    m_engine.ClearFormSettingsRecord();
    if (documentClosed)
        documentClosed();
    NotifyFrame(kEventFormClosed);
    m_rightClickPoint = QPoint();
    // Without a form the rulers show nothing, and no pane shows the old form.
    UpdateRulerOrigin();
    UpdateRulers(0);
    emit formPresence(false);
    ShowSelectionPosition();
    changed();
}

void CKQEditorView::openContextMenu(QPoint globalPosition)
{
    if (!formLoaded()) {
        m_lastContextMenu = ContextMenu::kNone;
        return;
    }
    const FormEditor &editor = m_engine.Editor();
    ContextSituation situation;
    situation.freeLineDrawing = editor.State().m_nDrawShape == FormEditor::kDrawShapeFreeLine;
    situation.handOrZoomTool = m_scrollTool != nullptr;
    situation.selected = int(editor.Selection().size());
    if (situation.selected == 1)
        situation.printType = editor.Selection().front()->m_nPrintType;
    situation.tileMode = editor.State().m_bTileEditMode != 0;
    situation.layoutMode = m_engine.m_doc.layout.m_nSheetType;
    m_lastContextMenu = ChooseContextMenu(situation);
    if (m_lastContextMenu == ContextMenu::kNone)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu%1").arg(m_lastContextMenu));
    // The menu's items follow the same update rules as the frame's: enabled
    // and ticked as the command table says, and only when the canvas
    // answers the command at all.
    const CommandState state = SnapshotCommandState(*this);
    for (const MenuItem &item : ContextMenuItems(m_lastContextMenu)) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.text);
        action->setData(item.id);
        const CommandUi rule = EvaluateCommandRule(item.id, state);
        action->setEnabled(rule.enabled && CommandEnabled(item.id));
        if (rule.checkable) {
            action->setCheckable(true);
            action->setChecked(rule.checked);
        }
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    if (showContextMenu)
        showContextMenu(menu);
    else
        menu.exec(globalPosition);
}

} // namespace designer
