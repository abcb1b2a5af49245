// The canvas's arrangement: the grid switches that drive snapping and the
// tools' snapping, alignment and distribution, the selection's property
// commands, the grid settings dialog and the hand and zoom tools.

#include "designer/view/kqeditorview.h"

#include "designer/view/arrangedialogs.h"
#include "designer/view/commandtable.h"
#include "designer/view/scrolltool.h"
#include "engine/edit/layoutbands.h"
#include "engine/edit/placement.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"

#include <QMouseEvent>

#include <cmath>

namespace designer {

namespace {

// Command ids of this group.
constexpr int kAlignFirst = 4301;   // 4301-4309: placement codes 1-9
constexpr int kAlignLast = 4309;
constexpr int kBelow = 4310;
constexpr int kRightOf = 4311;
constexpr int kCentreAcross = 4312;
constexpr int kCentreDown = 4313;
constexpr int kFitToGrid = 32940;
constexpr int kShowGrid = 32863;
constexpr int kSnapToGrid = 32797;
constexpr int kGridMode = 32798;
constexpr int kCellMode = 32862;
constexpr int kNearSnap = 4601;
constexpr int kGridSettings = 32818;
constexpr int kHandTool = 32795;
constexpr int kZoomTool = 32799;
constexpr int kSelectTool = 32770;
constexpr int kFrameToggle = 4701;
constexpr int kFillColour = 149;
constexpr int kTextColour = 150;
constexpr int kFrameColour = 151;
constexpr int kShowOrder = 32789;
constexpr int kHideOrder = 32790;
constexpr int kObjectFrames = 32861;
constexpr int kRulerSnap = 32851;
constexpr int kMoveLock = 6001;
// A press snaps to the grid lines from far to the left and above.
constexpr POINT kPressReference{-1000, 1000};

// Gives 0 for ids outside the nine, and RunArrangeCommand relies on that: kBelow, kRightOf and the
// centring commands map to 0 and so go on to its switch.
int placementCode(int id)
{
    // 4301 left, 4305 centre, 4302 right, 4303 top, 4306 middle, 4304 bottom,
    // 4307 width, 4308 height, 4309 size.
    switch (id) {
    case 4301: return 1;
    case 4305: return 2;
    case 4302: return 3;
    case 4303: return 4;
    case 4306: return 5;
    case 4304: return 6;
    case 4307: return 7;
    case 4308: return 8;
    case 4309: return 9;
    default: return 0;
    }
}

// Scales a grid origin to the units objects are moved in. An origin of 2.5 gives 63.5 when the
// unit is 1 and 25 otherwise; ApplyGridSettings truncates the product.
double unitFactor(int unit)
{
    return unit == 1 ? 25.4 : 10.0;
}

} // namespace

// The stored values go in unconverted, together with their unit; only snapSettings converts the
// pitches.
GridInput CKQEditorView::gridInput() const
{
    GridInput input;
    input.pitchX = m_snap.pitchX;
    input.pitchY = m_snap.pitchY;
    input.offsetX = m_snap.originX;
    input.offsetY = m_snap.originY;
    input.unit = m_snap.unit;
    input.printable = m_printable;
    return input;
}

// Built afresh on every call from the current switches and grid values, so nothing has to be
// invalidated when a command changes them. Callers keep the result in a local because the arranger
// is handed its address.
SnapSettings CKQEditorView::snapSettings() const
{
    SnapSettings snap;
    snap.gridShown = m_gridShown;
    snap.snapMode = m_gridMode ? 1 : 0;
    snap.objectSnapOff = m_nearSnapOff;
    // A pitch that converts to 0 or less is raised to 1, so the snapping gets a positive step in
    // both directions.
    snap.pitchX = std::max(GridValueToUnits(m_snap.pitchX, m_snap.unit), 1);
    snap.pitchY = std::max(GridValueToUnits(m_snap.pitchY, m_snap.unit), 1);
    const GridLines lines = BuildGridLines(gridInput());
    snap.xs = lines.xs;
    snap.ys = lines.ys;
    // The table's detail column boundaries, for the pitch snapping of a
    // form laid out in Excel cells.
    if (const CDrawObj *table = formLoaded() ? m_engine.m_doc.m_pTable : nullptr) {
        const TableHandlePoints &handles = table->TableHandles();
        // The loop below includes its upper bound, hence the cap one short of kMaxColumnPoints. A
        // count of 3 reads the four points 0 to 3.
        const int count = std::min(table->m_table.rowHandleCount, kMaxColumnPoints - 1);
        for (int k = 0; k <= count; ++k)
            snap.tableColumns.push_back(handles.rowPoints[size_t(k)].x);
    }
    return snap;
}

// Makes a short-lived arranger on the open form. Without snap settings it gets a null pointer,
// which is enough for alignment, frames and colours; fitting to the grid and the snapping calls
// pass theirs.
FormArranger CKQEditorView::arranger(const SnapSettings *snap)
{
    return FormArranger(m_engine.m_doc, m_engine.Editor(), snap);
}

RECT CKQEditorView::pageReference() const
{
    // The printable area, its top-left corner the origin of the form.
    return RECT{0, 0, m_printable.right - m_printable.left, m_printable.top - m_printable.bottom};
}

// ---------------------------------------------------------------- snapping

POINT CKQEditorView::snapPressPoint(POINT point)
{
    const SnapSettings snap = snapSettings();
    // Cell mode is tested before grid mode, and both count only while the grid is shown and
    // snapping is on. In every other case the press falls through to snapping at objects.
    if (m_gridShown && m_snapToGrid && m_cellMode)
        return arranger(&snap).SnapPointToGrid(point, kPressReference);
    if (m_gridShown && m_snapToGrid && m_gridMode)
        return arranger(&snap).SnapToPitch(point);
    return arranger(&snap).SnapPointToObjects(point, 0);
}

POINT CKQEditorView::snapDragPoint(POINT point)
{
    const SnapSettings snap = snapSettings();
    // Grid mode with the grid hidden or snapping off leaves the drag free. Outside grid mode
    // SnapPoint runs whatever the two switches say.
    if (m_gridMode && !(m_gridShown && m_snapToGrid))
        return point;
    return arranger(&snap).SnapPoint(point);
}

// Only active grid mode adjusts the release. The press point serves as the reference here, where
// snapPressPoint uses a fixed far-off one.
POINT CKQEditorView::snapReleasePoint(POINT point, POINT press)
{
    if (!m_gridShown || !m_snapToGrid || !m_gridMode)
        return point;
    const SnapSettings snap = snapSettings();
    return arranger(&snap).SnapPointToGrid(point, press);
}

// dx and dy come in as the wanted offset and go out corrected. They stay untouched when nothing is
// selected or grid mode is inactive.
void CKQEditorView::snapMoveOffset(int &dx, int &dy, int axisLock)
{
    FormEditor &editor = m_engine.Editor();
    if (editor.Selection().empty())
        return;
    // Grid mode snaps only while the grid is shown and snapping is on.
    if (m_gridMode && !(m_gridShown && m_snapToGrid))
        return;
    const SnapSettings snap = snapSettings();
    // The offset is applied to the rectangle stored for the press, so it has to be the whole
    // distance from there and not the step since the last mouse move.
    RECT moved = editor.State().m_rcPressSelection;
    moved.OffsetRect(dx, dy);
    const RECT snapped =
        arranger(&snap).SnapMovingRect(moved, axisLock, editor.Selection().front());
    // Adds only the correction made by the snap. With a stored left edge of 100 and dx 37 the
    // moved edge is 137; if it snaps to 140, dx becomes 40.
    dx += snapped.left - moved.left;
    dy += snapped.top - moved.top;
}

// ---------------------------------------------------------------- commands

bool CKQEditorView::ArrangeCommandEnabled(int id, bool *enabled) const
{
    // Two separate answers: the return value says whether the id belongs to this group, and
    // *enabled whether it can run now. The pointer may be null when only the first matters.
    const bool loaded = formLoaded();
    const FormEditor &editor = m_engine.Editor();
    const size_t selected = loaded ? editor.Selection().size() : 0;
    // arranger() is not const, as it hands out the document and the editor. Through this pointer
    // only state queries are made here.
    auto *self = const_cast<CKQEditorView *>(this);
    // A lambda, so that the list of refused alignments is worked out only after the cheaper
    // selection test has passed.
    auto refused = [&] {
        const std::vector<int> ids = self->arranger().UpdateAlignCommand();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    bool on = false;
    if ((id >= kAlignFirst && id <= kAlignLast) || id == kBelow || id == kRightOf) {
        on = selected >= 2 && !refused();
    } else {
        switch (id) {
        case kCentreAcross:
        case kCentreDown: on = selected >= 1 && !m_inPlaceBox && !refused(); break;
        case kFitToGrid: on = selected >= 1; break;
        case kShowGrid:
        case kGridMode:
        case kCellMode:
        case kNearSnap:
        case kShowOrder:
        case kHideOrder:
        case kObjectFrames:
        case kRulerSnap:
        case kMoveLock:
        case kHandTool:
        case kZoomTool: on = loaded; break;
        case kSnapToGrid:
        // Both depend on a visible grid, which matches kShowGrid switching snapping off when it
        // hides the grid.
        case kGridSettings: on = loaded && m_gridShown; break;
        case kFrameToggle: on = selected > 0 && self->arranger().GetSelectionFrameState() != -1; break;
        case kFillColour: on = selected > 0 && self->arranger().CanFillSelection(); break;
        case kTextColour: on = selected > 0 && self->arranger().CanColorSelectionText(); break;
        case kFrameColour: on = selected > 0 && self->arranger().CanColorSelectionFrame(); break;
        // An id of another group leaves before *enabled is written, so the caller's value stays as
        // it was.
        default: return false;
        }
    }
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::RunArrangeCommand(int id)
{
    // "解除" and every drawing tool end the hand or zoom tool; the tool
    // command itself runs on.
    if (id == kSelectTool || ToolKindOfCommand(id) != 0) {
        dropScrollTool();
        return false;
    }
    bool enabled = false;
    if (!ArrangeCommandEnabled(id, &enabled))
        return false;
    // A command that is known but disabled counts as handled: it does nothing, and true keeps the
    // caller from offering it elsewhere.
    if (!enabled)
        return true;
    FormEditor &editor = m_engine.Editor();
    bool modifiedForm = false;
    if (const int code = placementCode(id)) {
        modifiedForm = true;
        arranger().AlignSelection(code);
    } else {
        switch (id) {
        case kCentreAcross:
        case kCentreDown:
            modifiedForm = true;
            arranger().CentreOnPage(pageReference(), id == kCentreAcross ? 14 : 15);
            break;
        case kBelow:
        case kRightOf:
            // distribute marks the form modified itself, since its dialog can be cancelled;
            // modifiedForm therefore stays false on this path.
            distribute(id == kBelow ? 10 : 11);
            break;
        case kFitToGrid: {
            const SnapSettings snap = snapSettings();
            if (arranger(&snap).FitSelectionToGrid())
                modifiedForm = true;
            break;
        }
        case kShowGrid:
            m_gridShown = !m_gridShown;
            // Hiding the grid ends snapping to it and grid mode.
            if (!m_gridShown)
                m_snapToGrid = m_gridMode = false;
            break;
        case kSnapToGrid: m_snapToGrid = !m_snapToGrid; break;
        case kGridMode:
            if (m_gridMode) {
                // Leaving grid mode also hides the grid and ends snapping; the three switches go
                // on and off together here.
                m_gridMode = m_gridShown = m_snapToGrid = false;
            } else {
                // Grid mode and cell mode exclude each other. Entering grid mode also takes back
                // the object frames and the kept tool that cell mode turns on.
                m_cellMode = false;
                editor.SetObjectFrameDisplay(0);
                editor.SetKeepTool(0);
                m_gridMode = m_gridShown = m_snapToGrid = true;
            }
            break;
        case kCellMode: {
            const bool on = !m_cellMode;
            m_cellMode = m_gridShown = m_snapToGrid = on;
            editor.SetObjectFrameDisplay(on ? 1 : 0);
            editor.SetKeepTool(on ? 1 : 0);
            if (on)
                m_gridMode = false;
            break;
        }
        case kNearSnap: m_nearSnapOff = !m_nearSnapOff; break;
        // Display state only: the form is not modified.
        case kShowOrder: editor.ShowDrawingOrder(editor.DrawingOrderShown() ? 0 : 1); break;
        case kHideOrder: editor.ShowDrawingOrder(0); break;
        case kObjectFrames: editor.SetObjectFrameDisplay(editor.ObjectFramesShown() ? 0 : 1); break;
        case kRulerSnap: m_rulerSnap = !m_rulerSnap; break;
        case kMoveLock:
            // Saved with the form: both directions modify it.
            modifiedForm = true;
            // Only turning the lock on changes the tool, and it does so before the lock is set.
            // Unlocking leaves the current tool alone.
            if (!editor.MoveLocked())
                SetDrawShape(kKindSelect);
            editor.SetMoveLock(editor.MoveLocked() ? 0 : 1);
            break;
        case kGridSettings: openGridSettings(); break;
        case kHandTool:
        case kZoomTool:
            // Replaces a hand or zoom tool already in use. The tool and its cursor stay until
            // dropScrollTool removes both.
            m_scrollTool = std::make_unique<CScrollTool>(id == kZoomTool ? CScrollTool::Zoom
                                                                          : CScrollTool::Hand);
            viewport()->setCursor(ScrollToolCursor(m_scrollTool->cursorId()));
            break;
        case kFrameToggle:
            modifiedForm = true;
            // State 1 turns the frame off and any other state turns it on. The state -1 does not
            // get this far, because ArrangeCommandEnabled disables the command for it.
            arranger().ToggleSelectionFrame(arranger().GetSelectionFrameState() == 1 ? 0 : 1);
            break;
        case kFillColour:
        case kTextColour:
        case kFrameColour: {
            // Without a buttonColour callback the colour is 0, which is black.
            const COLORREF colour = buttonColour ? buttonColour(id) : COLORREF(0);
            FormArranger a = arranger();
            const int any = id == kFillColour   ? a.SetSelectionFillColor(colour)
                            : id == kTextColour ? a.SetSelectionTextColor(colour)
                                                : a.SetSelectionFrameColor(colour);
            // Unlike alignment, a colour command modifies the form only when the arranger reports
            // a change.
            modifiedForm = any != 0;
            break;
        }
        default: break;
        }
    }
    if (modifiedForm)
        SetModified();
    // Display switches run through this refresh as well, so buttons and canvas follow even when
    // the form itself was not modified.
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    viewport()->update();
    changed();
    return true;
}

bool CKQEditorView::objectFramesShown() const
{
    return m_engine.Editor().ObjectFramesShown();
}

bool CKQEditorView::drawingOrderShown() const
{
    return m_engine.Editor().DrawingOrderShown();
}

int CKQEditorView::FitSelectionToRuledLines()
{
    if (!formLoaded())
        return 0;
    // The fit moves objects of the form: one undo step, and the form is
    // modified so that it is not closed away unasked.
    const int moved = arranger().FitSelectionToRuledLines();
    if (moved)
        SetModified();
    ShowSelectionPosition();
    changed();
    return moved;
}

void CKQEditorView::distribute(int direction)
{
    FormEditor &editor = m_engine.Editor();
    int arrangement = 0;
    int length = 0;
    // With fewer than three objects no dialog appears, and the distribution runs with arrangement
    // 0 and length 0.
    if (editor.Selection().size() >= 3) {
        CKintouHaitiDlg dialog(this);
        const bool accepted = runEvenSpacingDialog ? runEvenSpacingDialog(dialog)
                                                   : dialog.exec() == QDialog::Accepted;
        // A cancelled dialog leaves the form as it was.
        if (!accepted)
            return;
        const EvenSpacingLogic values = dialog.values();
        arrangement = values.arrangement;
        length = values.LengthGiven();
    }
    if (arranger().DistributeSelection(direction, arrangement, length))
        SetModified();
}

void CKQEditorView::openGridSettings()
{
    const GridSettingsLogic logic(m_snap.pitchX, m_snap.pitchY, m_snap.originX, m_snap.originY,
                                  m_snap.unit);
    CSectionPropDlg dialog(logic, this);
    const bool accepted =
        runGridDialog ? runGridDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    // The choices are read back from the dialog's own logic; the local one above is const and only
    // supplies the starting values.
    const GridSettingsLogic &chosen = dialog.logic();
    SnapGrid grid;
    grid.pitchX = chosen.Value(GridSettingsLogic::PitchX);
    grid.pitchY = chosen.Value(GridSettingsLogic::PitchY);
    grid.originX = chosen.Value(GridSettingsLogic::StartX);
    grid.originY = chosen.Value(GridSettingsLogic::StartY);
    grid.unit = chosen.Unit();
    ApplyGridSettings(grid);
}

bool CKQEditorView::ApplyGridSettings(const SnapGrid &grid)
{
    // Copied before any field changes, because the shift of the objects is computed from the old
    // origin and the old unit.
    const SnapGrid old = m_snap;
    if (grid == old || !formLoaded())
        return false;
    UndoHistory &history = m_engine.UndoList();
    // Opened before the first record and ended after the objects have moved, so that the grid
    // values and the move belong to one dialog session in the undo history.
    UndoDialogSession session(history);
    CUndoItem &recorder = m_engine.Editor().State().m_view.m_undo;
    constexpr int kUndoSnapGrid = 40;
    // Records a field before overwriting it, while it still holds the old value, and skips fields
    // that do not change. The recorder is given the address of the member of m_snap itself.
    auto record = [&](double &field, double value) {
        if (field == value)
            return;
        recorder.RecordDouble(kUndoSnapGrid, &field, nullptr, history.DialogStep());
        field = value;
    };
    record(m_snap.pitchX, grid.pitchX);
    record(m_snap.pitchY, grid.pitchY);
    // The unit is an int, so it cannot go through the lambda for doubles, but it keeps the same
    // order of record first, then assign.
    if (m_snap.unit != grid.unit) {
        recorder.RecordInt(kUndoSnapGrid, &m_snap.unit, nullptr, history.DialogStep());
        m_snap.unit = grid.unit;
    }
    record(m_snap.originX, grid.originX);
    record(m_snap.originY, grid.originY);
    // A new origin moves every object that is not selection-locked with it.
    const int dx = int(std::trunc(grid.originX * unitFactor(grid.unit)))
                   - int(std::trunc(old.originX * unitFactor(old.unit)));
    // The vertical difference is taken the other way round: raising both origins from 5 to 12 at
    // factor 10 gives dx 70 and dy -70. A change of unit alone also moves objects, since an origin
    // of 10 goes from 100 to 254.
    const int dy = int(std::trunc(old.originY * unitFactor(old.unit)))
                   - int(std::trunc(grid.originY * unitFactor(grid.unit)));
    if (dx != 0 || dy != 0) {
        FormEditor &editor = m_engine.Editor();
        history.DialogStep();
        // The move works on the selection, so everything is selected for it. The user's earlier
        // selection is not restored afterwards.
        editor.SelectAll();
        editor.MoveSelectionBy(dx, dy);
        editor.Select(nullptr, 0);
        editor.RefreshSelectionFrame();
        // A ladder's bands go with the objects they hold.
        LayoutBands(editor, m_engine.m_doc).ShiftLadderBoundaries(dy);
        m_engine.SetFormChanged();
    }
    session.End(UndoHistory::kLastDialogMarker);
    // The rulers are refreshed on every change, even when no object moved, as the unit or the
    // pitch may be all that differs.
    UpdateRulers(rulerMode());
    SetModified();
    viewport()->update();
    changed();
    return true;
}

// ---------------------------------------------------------------- hand and zoom

void CKQEditorView::dropScrollTool()
{
    // Without an active tool the viewport's cursor is left alone, as another tool may have set it.
    if (!m_scrollTool)
        return;
    m_scrollTool.reset();
    viewport()->unsetCursor();
}

// Phase 0 is a press, 1 a move and anything else a release. False leaves the event to the caller,
// which happens without a tool and for presses and releases of other buttons.
bool CKQEditorView::scrollToolEvent(QMouseEvent *event, int phase)
{
    if (!m_scrollTool)
        return false;
    const QPoint at = event->position().toPoint();
    if (phase == 1) {
        // A drag still running with the left button up means its release never arrived here. It is
        // finished first, so that the move below does not go on dragging.
        if (!(event->buttons() & Qt::LeftButton) && m_scrollTool->dragging())
            m_scrollTool->OnLButtonUp(*this, at);
        m_scrollTool->OnMouseMove(*this, at);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (phase == 0)
        m_scrollTool->OnLButtonDown(*this, at);
    else
        m_scrollTool->OnLButtonUp(*this, at);
    event->accept();
    return true;
}

} // namespace designer
