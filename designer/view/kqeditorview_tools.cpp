// CKQEditorView: the mouse goes to the drawing tools; the tool buttons and
// command 139 choose and keep the tool; the selection's handles are drawn.

#include "designer/view/controlformdialog.h"
#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"

#include "designer/view/drawtoolview.h"
#include "designer/view/iteminfo.h"
#include "engine/device/fdc.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace designer {

namespace {

struct ToolCommand {
    int id;
    int kind;
};

// The object toolbar's buttons and the table command, by the kind they draw.
constexpr ToolCommand kToolCommands[] = {
    {32770, kKindSelect}, {32776, kKindLine},     {32772, kKindRect},
    {32773, kKindRoundRect}, {32774, kKindEllipse}, {32782, kKindPolyLine},
    {32775, kKindPage},   {32777, kKindBitmap},   {32778, kKindStatic},
    {32779, kKindText},   {32780, kKindBarcode},  {32781, kKindGrid},
    {32783, kKindTable},  {32847, kKindChart},    {32866, kKindCrossTable},
    {32970, kKindStamp}};

const ToolCommand *toolCommand(int id)
{
    for (const ToolCommand &command : kToolCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

} // namespace

CanvasTools &CKQEditorView::tools()
{
    if (!m_tools)
        m_tools = new CanvasTools(*this);
    return *m_tools;
}

int CKQEditorView::drawShape() const
{
    return m_engine.Editor().State().m_nDrawShape;
}

void CKQEditorView::SetDrawShape(int shape)
{
    EndInPlaceEdit();
    // A free line being drawn keeps the points it has.
    if (drawShape() == kKindPolyLine && shape != kKindPolyLine)
        tools().cancel();
    tools().setDrawShape(shape);
}

bool CKQEditorView::ToolCommandEnabled(int id, bool *enabled) const
{
    const FormDocument &doc = m_engine.m_doc;
    const bool controlForm = formLoaded() && doc.control.m_nCtrlFormType != 0;
    const bool moveLock = formLoaded() && doc.locks.m_bFormLock != 0;
    bool on = false;
    if (id == cmd::kKeepCreating) {
        on = formLoaded();
    } else if (const ToolCommand *command = toolCommand(id)) {
        switch (command->kind) {
        case kKindSelect:
            on = !controlForm;
            break;
        case kKindGrid:
        case kKindChart:
            on = !controlForm && !moveLock && m_pageDisplayMode != 2;
            break;
        case kKindTable:
            on = formLoaded() && !controlForm && !moveLock && doc.layout.m_nSheetType == 0
                && !doc.m_bHasTable && !doc.m_pTable && !doc.m_pCrossTables[0];
            break;
        case kKindCrossTable:
            on = formLoaded() && !controlForm && doc.layout.m_nSheetType == 4
                && !doc.m_pCrossTables[1] && doc.data.m_nAddCsvCount == 0;
            break;
        default:
            // Drawing tools stay on without a form; a press then does nothing.
            on = !controlForm && !moveLock;
            break;
        }
    } else {
        return false;
    }
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::CommandChecked(int id) const
{
    if (id == cmd::kKeepCreating)
        return m_engine.Editor().State().m_bKeepTool != 0;
    if (bool layoutChecked = false; LayoutCommandChecked(id, &layoutChecked))
        return layoutChecked;
    const ToolCommand *command = toolCommand(id);
    return command && command->kind == drawShape();
}

bool CKQEditorView::RunToolCommand(int id)
{
    const ToolCommand *command = toolCommand(id);
    if (!command && id != cmd::kKeepCreating)
        return false;
    bool enabled = false;
    ToolCommandEnabled(id, &enabled);
    if (!enabled)
        return true;
    if (id == cmd::kKeepCreating) {
        FormEditor &editor = m_engine.Editor();
        editor.SetKeepTool(!editor.State().m_bKeepTool);
        SetDrawShape(kKindSelect);
    } else {
        SetDrawShape(command->kind);
    }
    emit commandStateChanged();
    return true;
}

void CKQEditorView::OpenPropertySheetAfterCreate(int request)
{
    if (openPropertySheetAfterCreate)
        openPropertySheetAfterCreate(request);
    else
        OpenPropertySheet(0, true);
}

bool CKQEditorView::toolKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !formLoaded())
        return false;
    tools().cancel();
    changed();
    event->accept();
    return true;
}

void CKQEditorView::paintToolMarks(CFDC &device)
{
    if (device.IsPrinting())
        return;
    FormEditor &editor = m_engine.Editor();
    const std::vector<CDrawObj *> &selection = editor.Selection();
    // One object shows all its handles; several show frames and side handles.
    const int mode = selection.size() == 1 ? 1 : 2;
    for (CDrawObj *object : selection)
        object->DrawSelectionMarks(&device, 1, mode);
    if (selection.size() > 1)
        editor.State().m_selectionFrame.DrawFrame(&device);
}

void CKQEditorView::mousePressEvent(QMouseEvent *event)
{
    EndStartFit();
    if (event->button() == Qt::RightButton)
        m_lastRightPress = event->position().toPoint();
    if (formLoaded() && scrollToolEvent(event, 0))
        return;
    if (event->button() != Qt::LeftButton || !formLoaded()) {
        ui::PageDesk::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_gestureStep.reset();
    EndInPlaceEdit();
    tools().press(event->modifiers(), event->position().toPoint());
    ShowSelectionPosition();
    changed();
    showLadderSectionAt(event->position().toPoint());
    event->accept();
}

void CKQEditorView::showLadderSectionAt(QPoint client)
{
    // On a ladder form a click that leaves nothing selected names the band
    // under it in the fourth item pane.
    if (m_engine.m_doc.layout.m_nSheetType != 2 || !m_engine.Editor().Selection().empty())
        return;
    const QPoint form = clientToForm(client);
    const QString name = GroupPositionName(
        m_engine.GetLadderSectionAt(qint64(form.x()) * 10, qint64(form.y()) * 10));
    if (!name.isEmpty())
        emit itemInfoText(4, name);
}

void CKQEditorView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (formLoaded() && scrollToolEvent(event, 1)) {
        ui::PageDesk::mouseMoveEvent(event);
        return;
    }
    if (!handDragging() && formLoaded()) {
        tools().move(event->modifiers(), event->buttons(), at);
        if (!m_engine.Editor().Selection().empty()) {
            ShowSelectionPosition();
        } else {
            const QPoint form = clientToForm(at);
            const QPoint origin = rulerOrigin();
            emit positionText(PositionText((form.x() + origin.x()) / 10.0,
                                           (-form.y() + origin.y()) / 10.0));
        }
    }
    ui::PageDesk::mouseMoveEvent(event);
}

void CKQEditorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (formLoaded() && scrollToolEvent(event, 2))
        return;
    if (event->button() != Qt::LeftButton || !formLoaded()) {
        ui::PageDesk::mouseReleaseEvent(event);
        return;
    }
    tools().release(event->modifiers(), event->position().toPoint());
    ShowSelectionPosition();
    SyncFontCombos();
    changed();
    // The panes were refreshed for the selection: the band stays named.
    showLadderSectionAt(event->position().toPoint());
    event->accept();
}

void CKQEditorView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Windows order: press, release, double-click, release. The double-click
    // is not a press here (QWidget's default would make it one).
    if (event->button() == Qt::RightButton && m_hiddenGestures
        && (event->modifiers() & Qt::AltModifier) && formLoaded()) {
        // Left of 100 mm a table, else ladder bands.
        const QPoint at = clientToForm(event->position().toPoint());
        ConvertStickerLayout(at.x() < 1000 ? 1 : 2);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !formLoaded()) {
        event->ignore();
        return;
    }
    // A control form opens its own dialog instead of editing an object.
    if (OpenControlFormDialog(*this)) {
        event->accept();
        return;
    }
    const bool selecting =
        m_engine.Editor().State().m_nDrawShape == FormEditor::kDrawShapeSelect;
    // The hidden gesture: Alt + double-click fits the selection to the
    // ruled lines around it.
    if (selecting && m_hiddenGestures && (event->modifiers() & Qt::AltModifier)) {
        FitSelectionToRuledLines();
        event->accept();
        return;
    }
    tools().doubleClick(event->modifiers(), event->position().toPoint());
    // With the select tool a double click on an object opens its sheet (a
    // text that opens in place never reaches here).
    if (selecting && !(event->modifiers() & Qt::ShiftModifier))
        openSheetOnDoubleClick(event->position().toPoint());
    ShowSelectionPosition();
    changed();
    event->accept();
}

} // namespace designer
