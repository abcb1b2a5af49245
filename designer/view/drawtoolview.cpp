// The canvas's drawing tools: selection, rectangle-like kinds, chart and
// free line.

#include "designer/view/drawtoolview.h"

#include "designer/view/kqeditorview.h"
#include "engine/edit/drawtools.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace designer {

namespace {

// A move of the selection starts once the pointer left the press by more than
// this many pixels: a click does not nudge what it selects.
constexpr int kMoveThreshold = 2;

// Translates Qt's modifier flags into the engine's bits, so the calls into the editor and the
// boundary drag need no Qt types. Held keys combine: Shift with Ctrl gives kModShift | kModCtrl.
int modifierBits(Qt::KeyboardModifiers flags)
{
    return ((flags & Qt::ShiftModifier) ? kModShift : 0)
        | ((flags & Qt::ControlModifier) ? kModCtrl : 0)
        | ((flags & Qt::AltModifier) ? kModAlt : 0);
}

// Ids outside this list, such as those of handles without a cursor of their own, fall back to the
// arrow.
Qt::CursorShape cursorShapeOf(int cursorId)
{
    switch (cursorId) {
    case kCursorSizeNWSE: return Qt::SizeFDiagCursor;
    case kCursorSizeNESW: return Qt::SizeBDiagCursor;
    case kCursorSizeWE: return Qt::SizeHorCursor;
    case kCursorSizeNS: return Qt::SizeVerCursor;
    case kCursorUpArrow: return Qt::UpArrowCursor;
    case kCursorTableLine: return Qt::SplitHCursor;
    case kCursorTableRow: return Qt::SplitVCursor;
    case kCursorCorner: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// The handle of `object` under `at`: the frame's handles as the object's
// hit test finds them, then, for a single selection (mode 1), the table
// handles it shows (area edges, column boundaries and the like, 9 upward).
int handleAt(CDrawObj *object, POINT &at, FormObjectOwner *owner, int mode)
{
    // The hit test takes the point by reference and may move it onto the edge it found, so callers
    // hand in a copy of the pointer position and read the adjusted point back from it.
    if (const int handle = object->HitTestPoint(at, owner, mode))
        return handle;
    // Callers pass mode 1 for a single selected object and 10 or 11 for several, so table handles
    // can be gripped only when their object is selected alone.
    if (mode != 1)
        return 0;
    for (int handle : ShownHandles(*object)) {
        // Handles 1 to 8 belong to the frame and were already tried by the hit test above.
        if (handle < 9)
            continue;
        const RECT r = object->GetHandleRect(handle, owner);
        // Form y grows upward, so top is the larger value. The left and top edges count as inside,
        // the right and bottom ones do not: left 10, right 14, top -20, bottom -24 accepts x 10 to
        // 13 and y -23 to -20.
        if (r.left <= at.x && at.x < r.right && r.bottom < at.y && at.y <= r.top)
            return handle;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------- CDrawTool

void CDrawTool::OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    // Moves and resizes start from the rectangles as they are now.
    editor.BeginSelectionDrag();
    editor.RefreshSelectionFrame();
    c.capture();
    c.drag.pressFlags = flags;
    // The press pixel stays fixed for the whole drag. The move threshold, the band and the test
    // for a click on release are all measured from it, while lastDevice follows the pointer.
    c.drag.pressDevice = point.device;
    c.drag.lastDevice = point.device;
}

void CDrawTool::OnLButtonDblClk(CanvasTools &, Qt::KeyboardModifiers, ToolPoint) {}

void CDrawTool::OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers, ToolPoint point)
{
    c.releaseCapture();
    // A release on the very pixel of the press counts as a click and ends the tool. Grid and table
    // tools end after any release, so one choice of the tool makes one object.
    if (point.device == c.drag.pressDevice || m_shape == kKindGrid || m_shape == kKindTable)
        c.setDrawShape(kKindSelect);
    // The drag's records were made under one step at its first change.
    c.closeStep();
    c.editor().RefreshSelectionFrame();
}

void CDrawTool::OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers, ToolPoint point)
{
    c.drag.lastDevice = point.device;
    c.setCursorForHandle(0);
}

void CDrawTool::OnCancel(CanvasTools &c)
{
    c.setDrawShape(kKindSelect);
}

// ---------------------------------------------------------------- CSelectTool

bool CSelectTool::handleUnder(CanvasTools &c, POINT form) const
{
    const std::vector<CDrawObj *> &selection = c.editor().Selection();
    const int mode = selection.size() == 1 ? 1 : 10;
    for (CDrawObj *object : selection) {
        // Each object gets a fresh copy, since a hit test may shift the point it is given.
        POINT probe = form;
        if (handleAt(object, probe, c.owner(), mode))
            return true;
    }
    return false;
}

// The cases are tried in a fixed order and the first match takes the press: tiles, Shift on a
// selected object, Alt on an object, a grip of the common frame, a handle of a selected object,
// Ctrl with a single selection, the object under the pointer, and last empty paper, which starts a
// band. Handles come before objects so that a grip lying over another object still resizes.
void CSelectTool::OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    const POINT p = point.form;
    m_press = m_current = p;
    // A step left open by an unfinished drag is closed here, so this press cannot add its records
    // to the earlier one.
    c.closeStep();
    c.boundary.Clear();
    c.drag.mode = ToolDrag::None;
    c.drag.handle = 0;
    c.drag.grabbed = nullptr;
    c.drag.frameResize = false;
    // Undo recording is on by default; the band below and the creating tools switch it off for
    // their own drags.
    c.drag.recordUndo = true;
    const bool shift = flags & Qt::ShiftModifier;
    const bool ctrl = flags & Qt::ControlModifier;
    const bool alt = flags & Qt::AltModifier;

    // Tile mode edits the tiles, chosen by the press alone.
    if (editor.State().m_bTileEditMode) {
        editor.HitTestTile(p);
        c.drag.lastForm = p;
        // Returning before the base press means no capture is taken, so the following moves only
        // hover and no drag starts.
        return;
    }

    if (!editor.Selection().empty()) {
        CDrawObj *hit = editor.HitTest(p);
        // A press on a handle is left out, so Shift can be held while resizing. When the object is
        // deselected the drag mode stays None, and the moves that follow change nothing although
        // the mouse is captured.
        if (shift && hit && editor.IsSelected(hit) && !handleUnder(c, p)) {
            editor.SelectGroupMembers(hit, 0);
            editor.Deselect(hit);
            CDrawTool::OnLButtonDown(c, flags, point);
            return;
        }
        if (alt && hit) {
            editor.SelectRange(hit);
            c.drag.lastForm = p;
            CDrawTool::OnLButtonDown(c, flags, point);
            return;
        }
        CZoomRect &frame = editor.State().m_selectionFrame;
        POINT probe = p;
        // The common frame has grips only when more than one object is selected; a single object
        // is resized through its own handles.
        if (editor.Selection().size() > 1 && frame.HitTestPoint(probe, c.owner(), 1)) {
            CDrawTool::OnLButtonDown(c, flags, point);
            // The frame keeps its place while its grip follows the pointer.
            editor.BeginFrameScale();
            // Moves and the release test this flag before the drag mode. The Resize mode set below
            // has no handle and no grabbed object, so it must not reach the code that drags a
            // single handle.
            c.drag.frameResize = true;
            c.drag.mode = ToolDrag::Resize;
            return;
        }
        // Handles of the selected objects, the first hit winning.
        const std::vector<CDrawObj *> selection = editor.Selection();
        const int mode = selection.size() == 1 ? 1 : 10;
        for (CDrawObj *object : selection) {
            POINT at = p;
            const int handle = handleAt(object, at, c.owner(), mode);
            if (!handle)
                continue;
            CDrawTool::OnLButtonDown(c, flags, point);
            // A free line's handle is its point; other handles snap onto the edge.
            m_press = m_current = object->m_nObjectKind == kKindPolyLine
                ? object->HandlePoint(handle) : at;
            c.drag.mode = ToolDrag::Resize;
            c.drag.handle = handle;
            c.drag.grabbed = object;
            // With several objects selected the boundary drag takes over the resize, and
            // OnMouseMove then feeds the pointer to it instead of to the grabbed object alone.
            if (selection.size() > 1)
                c.boundary.Begin(selection, object, handle, m_press, modifierBits(flags));
            c.drag.lastForm = m_press;
            return;
        }
    }

    if (editor.Selection().size() == 1 && ctrl) {
        // Ctrl cycles down through the objects under the pointer; no drag.
        editor.Select(editor.HitTestBelow(p), 0);
        editor.RefreshSelectionFrame();
        c.drag.mode = ToolDrag::Move;
        // This path skips the base press and captures nothing, so the moves only hover. The press
        // pixel still has to be stored, because the release compares against it.
        c.drag.pressDevice = point.device;
        c.drag.lastForm = p;
        return;
    }
    if (CDrawObj *hit = editor.HitTest(p)) {
        c.drag.mode = ToolDrag::Move;
        // A press on an object that is already selected leaves the selection alone, so the drag
        // moves all of it. Otherwise the object replaces the selection, or joins it with Shift.
        if (!editor.IsSelected(hit)) {
            editor.Select(hit, shift ? 1 : 0);
            // Ctrl keeps the rest of the group out, which lets one member be picked by itself.
            if (!ctrl)
                editor.SelectGroupMembers(hit, 1);
        }
        editor.RefreshSelectionFrame();
        // A press inside a table picks the area under it.
        for (CDrawObj *object : std::vector<CDrawObj *>(editor.Selection()))
            editor.SetCellEditState(object, 1, p);
    } else {
        // With Shift the present selection stays and the band's objects are added to it on
        // release.
        if (!shift)
            editor.Select(nullptr, 0);
        c.drag.mode = ToolDrag::Band;
        // A band changes no object, so it has nothing to record.
        c.drag.recordUndo = false;
        c.setBand(QRect(point.device, point.device));
    }
    c.drag.lastForm = p;
    // The base press comes last because it stores the starting rectangles of the selection, which
    // must already be the one this press has made.
    CDrawTool::OnLButtonDown(c, flags, point);
}

void CSelectTool::OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    // The frame drag returns before the lock, threshold and undo code below; its undo step is
    // opened only on release.
    if (c.drag.frameResize) {
        editor.DragFrameGrip(point.form);
        c.view().viewport()->update();
        return;
    }
    // Without capture no drag is running. The selection tool shows the cursor of the handle under
    // the pointer, and the tools that inherit this method take the base behaviour.
    if (!c.captured()) {
        if (c.drawShape() == kKindSelect)
            hover(c, point);
        else
            CDrawTool::OnMouseMove(c, flags, point);
        return;
    }
    if (c.drag.mode == ToolDrag::Band) {
        c.setBand(QRect(c.drag.pressDevice, point.device).normalized());
        CDrawTool::OnMouseMove(c, flags, point);
        return;
    }
    const FormDocument &doc = c.engine().m_doc;
    // A locked form refuses moves and resizes of existing objects. The creating tools have
    // recording switched off and pass, so a new object can still be pulled to size.
    if (doc.locks.m_bFormLock && c.drag.recordUndo)
        return;
    POINT p = point.form;
    // The press point (-1, -1) means that none is set, and the last point stands in. Otherwise the
    // offset is the total since the press, not since the last move: with a press at x 100, moves
    // to 130 and 150 give dx 30 and then 50.
    const POINT from = m_press.x == -1 && m_press.y == -1 ? c.drag.lastForm : m_press;
    int dx = p.x - from.x;
    int dy = p.y - from.y;
    if (c.drag.mode == ToolDrag::Move || c.drag.mode == ToolDrag::None) {
        // Alt keeps a move vertical, Ctrl horizontal.
        if (flags & Qt::AltModifier)
            dx = 0;
        if (flags & Qt::ControlModifier)
            dy = 0;
        // The last argument tells the snapping which axis is free: 1 vertical only, 2 horizontal
        // only, 0 both. It matches the locks applied just above.
        if (c.drag.mode == ToolDrag::Move && c.drag.recordUndo)
            c.view().snapMoveOffset(dx, dy,
                                    (flags & Qt::AltModifier)       ? 1
                                    : (flags & Qt::ControlModifier) ? 2
                                                                    : 0);
    }
    // The threshold adds both axes: a move by (1, 1) pixels makes 2 and does not start, (2, 1)
    // makes 3 and does. An open step shows that the drag has begun, so coming back near the press
    // does not freeze it.
    const bool started = c.stepOpen()
        || (point.device - c.drag.pressDevice).manhattanLength() > kMoveThreshold;
    if ((dx == 0 && dy == 0) || !started) {
        c.drag.lastDevice = point.device;
        return;
    }
    const std::vector<CDrawObj *> &selection = editor.Selection();
    // A resize needs both a handle and an object. Mode None, left by a Shift or Alt press, ends
    // here too.
    const bool changing = c.drag.mode == ToolDrag::Move
        || (c.drag.mode == ToolDrag::Resize && c.drag.handle && c.drag.grabbed);
    if (!changing) {
        c.drag.lastDevice = point.device;
        return;
    }
    // The step opens at the first real change, so a plain click leaves nothing to undo. Every
    // selected object is recorded before anything is altered, and later moves find the step open
    // and record no more.
    if (c.drag.recordUndo && !c.stepOpen() && !selection.empty()) {
        c.openStep();
        for (CDrawObj *object : selection) {
            // A move marks all objects as moved. In a resize the grabbed object gets the corner
            // code when its handle is 9; the other objects, and the other handles, get the resize
            // code.
            const int code = c.drag.mode == ToolDrag::Move ? kUndoRectMoved
                : (object == c.drag.grabbed && c.drag.handle == 9) ? kUndoCorner
                                                                     : kUndoRectResized;
            editor.RecordObjectChange(object, code, 0);
        }
    }
    if (c.drag.mode == ToolDrag::Move) {
        // The total offset is applied to the rectangles stored at the press, so repeated moves do
        // not add up.
        editor.MoveSelectionFromDragStart(dx, dy);
        editor.RefreshSelectionFrame();
    } else if (c.drag.mode == ToolDrag::Resize && c.drag.handle && c.drag.grabbed) {
        if (c.boundary.Active()) {
            c.boundary.Drag(p, c.owner());
            editor.RefreshSelectionFrame();
        } else {
            // The corner and edge handles snap; a table's own handles follow
            // the pointer.
            if (c.drag.handle <= 8)
                p = c.view().snapDragPoint(p);
            // A table handle reaches the engine once, through DragHandle.
            c.drag.grabbed->DragHandle(c.drag.handle, p, c.owner());
        }
        // The rectangle and free-line tools run this method as well and set their cross cursor
        // afterwards, so only the selection tool shows the handle's cursor.
        if (c.drawShape() == kKindSelect)
            c.setCursorForHandle(c.drag.grabbed->HandleCursor(c.drag.handle));
    }
    c.drag.lastForm = p;
    c.drag.lastDevice = point.device;
    m_current = p;
    c.view().viewport()->update();
}

void CSelectTool::hover(CanvasTools &c, ToolPoint point)
{
    FormEditor &editor = c.editor();
    const std::vector<CDrawObj *> &selection = editor.Selection();
    int cursor = 0;
    if (!selection.empty()) {
        POINT probe = point.form;
        // The frame is tried before the objects' handles, in the order of the press, so the cursor
        // announces what a press would grip.
        if (selection.size() > 1
            && editor.State().m_selectionFrame.HitTestPoint(probe, c.owner(), 1)) {
            cursor = kCursorSizeNWSE;
        } else {
            const int mode = selection.size() == 1 ? 1 : 11;
            for (CDrawObj *object : selection) {
                probe = point.form;
                if (const int handle = handleAt(object, probe, c.owner(), mode)) {
                    cursor = object->HandleCursor(handle);
                    break;
                }
            }
        }
    }
    c.drag.lastDevice = point.device;
    c.setCursorForHandle(cursor);
}

void CSelectTool::OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    if (c.captured()) {
        if (c.drag.frameResize) {
            c.drag.frameResize = false;
            // The step must be open before the scaling is finished, so that its changes fall into
            // one step; the base release below closes it.
            c.openStep();
            editor.EndFrameScale();
        } else if (c.drag.mode == ToolDrag::Band) {
            // Normalizing allows a band drawn up or to the left. Both end pixels count in a
            // QRect's width, so a drag from x 10 to 12 is 3 wide and selects, while one from 10 to
            // 11 is 2 wide and is a click unless its height is enough.
            const QRect band = QRect(c.drag.pressDevice, point.device).normalized();
            c.setBand(QRect());
            // A band of a few pixels is a click on empty paper.
            if (band.width() > kMoveThreshold || band.height() > kMoveThreshold) {
                // The band is handed over in viewport pixels, unlike the form coordinates used by
                // the other calls here.
                editor.SelectInRect(RECT{band.left(), band.top(), band.right(), band.bottom()},
                                    (flags & Qt::ShiftModifier) ? 1 : 0);
            }
        } else if (c.stepOpen()) {
            // Shift inserts the moved selection into the row or column it was
            // dropped on, within the drag's step.
            if (c.drag.mode == ToolDrag::Move && (flags & Qt::ShiftModifier))
                editor.InsertMovedSelection(point.form, modifierBits(flags));
            // Reached only with an open step, that is, after a drag that recorded a change.
            c.view().NotifyFrame(0);
        }
    }
    // The base release closes the undo step, so it has to follow the insertion above.
    CDrawTool::OnLButtonUp(c, flags, point);
    c.drag.mode = ToolDrag::None;
    c.boundary.Clear();
    // Back to the mark for no press, which OnMouseMove and the rectangle tool's release check.
    m_press = m_current = POINT{-1, -1};
}

void CSelectTool::OnLButtonDblClk(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    CDrawObj *hit = editor.HitTest(point.form);
    if (flags & Qt::ShiftModifier) {
        if (hit && editor.IsSelected(hit))
            editor.Deselect(hit);
    } else if (editor.Selection().size() > 1) {
        // A double click reduces a multiple selection to the object under it, which then qualifies
        // for the column pick below.
        editor.Select(hit, 0);
    }
    editor.RefreshSelectionFrame();
    // With one object selected the double click picks the column under it.
    if (editor.Selection().size() == 1)
        editor.SetCellEditState(editor.Selection().front(), 2, point.form);
    c.view().viewport()->update();
}

// ---------------------------------------------------------------- CRectTool

void CRectTool::OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    c.closeStep();
    c.boundary.Clear();
    CDrawTool::OnLButtonDown(c, flags, point);
    // The creation is its own step; pulling the new object to size is part of it.
    c.drag.recordUndo = false;
    c.drag.frameResize = false;
    // The object starts at the snapped point, whereas the click test on release uses the raw pixel
    // stored by the base press.
    const POINT p = c.view().snapPressPoint(point.form);
    editor.CreateObjectOfShape(m_shape, p);
    c.drag.mode = ToolDrag::Resize;
    // Handle 5 is the corner that follows the pointer while the press point stays put.
    c.drag.handle = 5;
    // The new object is taken from the selection. If the selection is empty the grabbed pointer is
    // null, and both the moves and the release leave everything as it is.
    c.drag.grabbed = editor.Selection().empty() ? nullptr : editor.Selection().front();
    // The base press stored the starting rectangles before this object existed, so they are taken
    // again with it.
    editor.BeginSelectionDrag();
    c.drag.lastForm = p;
    m_press = m_current = p;
    c.view().viewport()->update();
}

void CRectTool::OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    CSelectTool::OnMouseMove(c, flags, point);
    // The inherited move may have set an arrow, so the cross has to be set after it.
    c.view().viewport()->setCursor(Qt::CrossCursor);
}

void CRectTool::OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    const QPoint moved = point.device - c.drag.pressDevice;
    // Both axes must stay below the limit for a click; a long thin drag exceeds it on one axis and
    // keeps the size that was drawn.
    if (c.drag.grabbed && m_press.x != -1 && std::abs(moved.x()) < clickLimit()
        && std::abs(moved.y()) < clickLimit()) {
        // A click: the object takes its default size from the press point.
        const SIZE size = defaultSize();
        c.drag.grabbed->DragHandle(5, POINT{m_press.x + size.cx, m_press.y + size.cy},
                                   c.owner());
    } else if (c.drag.grabbed && m_press.x != -1) {
        // Grid mode: the corner ends on a grid line, measured from the press.
        const POINT end = c.view().snapReleasePoint(point.form, m_press);
        // The moves have already brought the corner to the pointer, so it is dragged once more
        // only when snapping gives a different point.
        if (end != point.form)
            c.drag.grabbed->DragHandle(5, end, c.owner());
    }
    // Each tool holds its own press point. The selection tool's release, called next, resets only
    // its own copy.
    m_press = POINT{-1, -1};
    // The selection tool's release works on the shared drag state: it frees the mouse, closes the
    // step and clears the mode. It is called on that tool's instance, so the shape test inside it
    // sees the selection kind, not this tool's.
    c.selectTool().OnLButtonUp(c, flags, point);
    // The release belongs to this tool: the shape returns as its own rules say.
    if (point.device == c.drag.pressDevice || m_shape == kKindGrid || m_shape == kKindTable)
        c.setDrawShape(kKindSelect);
}

// ---------------------------------------------------------------- CPolyTool

void CPolyTool::OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    FormEditor &editor = c.editor();
    CDrawTool::OnLButtonDown(c, flags, point);
    c.drag.recordUndo = false;
    const POINT p = point.form;
    auto *line = dynamic_cast<CDrawPoly *>(m_line);
    // A press exactly on the line's first point adds no point.
    if (line && !line->m_points.empty() && line->m_points.front() == p)
        return;
    if (!line) {
        m_line = editor.StartFreeLine(p);
        line = dynamic_cast<CDrawPoly *>(m_line);
        if (!line)
            return;
    }
    // The new point follows the pointer until the next press.
    editor.AddFreeLinePoint(line, POINT{p.x + 1, p.y});
    c.drag.mode = ToolDrag::Resize;
    // A free line's handles count its points from 1, so the number of points is the handle of the
    // last one: with 3 points the pointer drags handle 3.
    c.drag.handle = int(line->m_points.size());
    c.drag.grabbed = line;
    c.drag.lastForm = line->m_points.back();
    m_press = m_current = c.drag.lastForm;
    c.view().viewport()->update();
}

void CPolyTool::OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point)
{
    // The mouse stays captured between presses because the release does nothing, so the last point
    // follows the pointer even with no button held.
    if (m_line)
        CSelectTool::OnMouseMove(c, flags, point);
    else
        CDrawTool::OnMouseMove(c, flags, point);
    c.view().viewport()->setCursor(Qt::CrossCursor);
}

void CPolyTool::OnLButtonUp(CanvasTools &, Qt::KeyboardModifiers, ToolPoint)
{
    // The line stays under construction until its double-click.
}

void CPolyTool::OnLButtonDblClk(CanvasTools &c, Qt::KeyboardModifiers, ToolPoint)
{
    c.releaseCapture();
    // The last point was only trailing the pointer towards a next press, so it is removed when the
    // line ends.
    if (m_line)
        c.editor().DropLastFreeLinePoint(m_line);
    // Forgetting the line makes the next press start a new one instead of adding to this one.
    m_line = nullptr;
    c.drag.mode = ToolDrag::None;
    c.drag.grabbed = nullptr;
    m_press = m_current = POINT{-1, -1};
    c.setDrawShape(kKindSelect);
    c.editor().RefreshSelectionFrame();
    c.view().viewport()->update();
}

void CPolyTool::OnCancel(CanvasTools &c)
{
    c.releaseCapture();
    // As after a double click, no pointer to the line is kept, here or in the drag state, so a
    // later move cannot drag it.
    m_line = nullptr;
    c.drag.mode = ToolDrag::None;
    c.drag.grabbed = nullptr;
    m_press = m_current = POINT{-1, -1};
    CDrawTool::OnCancel(c);
}

// ---------------------------------------------------------------- CanvasTools

CanvasTools::CanvasTools(CKQEditorView &view) : QObject(&view), m_view(view)
{
    // One tool per engine tool instance, in the engine's order.
    for (const DrawTool &tool : DrawTools()) {
        switch (tool.family) {
        case DrawTool::Family::Select:
            m_tools.push_back(std::make_unique<CSelectTool>(tool.objectKind));
            break;
        case DrawTool::Family::Rect:
            m_tools.push_back(std::make_unique<CRectTool>(tool.objectKind));
            break;
        case DrawTool::Family::Poly:
            m_tools.push_back(std::make_unique<CPolyTool>(tool.objectKind));
            break;
        case DrawTool::Family::Graph:
            m_tools.push_back(std::make_unique<CGraphTool>(tool.objectKind));
            break;
        }
    }
    m_autoScroll.setInterval(kScrollIntervalMs);
    connect(&m_autoScroll, &QTimer::timeout, this, &CanvasTools::autoScrollStep);
}

CanvasTools::~CanvasTools() = default;

// Null when no tool has this shape; press and move then fall back to the selection tool, while
// release, double click and cancel do nothing.
CDrawTool *CanvasTools::FindTool(int shape) const
{
    for (const auto &tool : m_tools) {
        if (tool->shape() == shape)
            return tool.get();
    }
    return nullptr;
}

CSelectTool &CanvasTools::selectTool() const
{
    // The result of the search is used unchecked, so the engine's list must hold a selection tool
    // under kKindSelect.
    return static_cast<CSelectTool &>(*FindTool(kKindSelect));
}

CShowCtrl &CanvasTools::engine() const
{
    return m_view.engine();
}

FormEditor &CanvasTools::editor() const
{
    return m_view.engine().Editor();
}

FormObjectOwner *CanvasTools::owner() const
{
    return &m_view.engine();
}

ToolPoint CanvasTools::at(QPoint device) const
{
    const QPoint form = m_view.clientToForm(device);
    // Both positions are kept because clicks and thresholds are measured in pixels, while objects
    // are hit and moved in form coordinates.
    return ToolPoint{device, POINT{form.x(), form.y()}};
}

int CanvasTools::drawShape() const
{
    return editor().State().m_nDrawShape;
}

void CanvasTools::setDrawShape(int shape)
{
    // Setting the same shape again emits nothing. The signals tell listeners of real changes only,
    // and tools can call this freely.
    if (drawShape() == shape)
        return;
    editor().SetDrawShape(shape);
    emit m_view.drawShapeChanged(shape);
    emit m_view.commandStateChanged();
}

void CanvasTools::openStep()
{
    // A step that is already open is kept, so all changes of one drag are undone together.
    if (!m_step)
        m_step = std::make_unique<UndoStep>(engine().UndoList());
}

void CanvasTools::closeStep()
{
    // Destroying the UndoStep object is what ends the step; with none open this does nothing.
    m_step.reset();
}

void CanvasTools::capture()
{
    m_view.CaptureMouse();
}

void CanvasTools::releaseCapture()
{
    m_view.ReleaseMouse();
}

bool CanvasTools::captured() const
{
    return m_view.HasMouseCapture();
}

void CanvasTools::setBand(const QRect &band)
{
    m_view.m_band = band;
    m_view.viewport()->update();
}

QRect CanvasTools::band() const
{
    return m_view.m_band;
}

void CanvasTools::setCursorForHandle(int cursorId)
{
    m_view.viewport()->setCursor(cursorShapeOf(cursorId));
}

bool CanvasTools::dragging() const
{
    return captured() || drag.frameResize;
}

void CanvasTools::forgetFormObjects()
{
    // The free line under construction is held by a plain pointer between presses and would dangle
    // once the form's objects are gone. Resetting the drag state below drops the grabbed object
    // for the same reason.
    if (auto *poly = dynamic_cast<CPolyTool *>(FindTool(kKindPolyLine)))
        poly->m_line = nullptr;
    closeStep();
    boundary.Clear();
    drag = ToolDrag{};
    m_autoScroll.stop();
    releaseCapture();
    if (drawShape() == kKindPolyLine)
        setDrawShape(kKindSelect);
}

void CanvasTools::press(Qt::KeyboardModifiers flags, QPoint device)
{
    int shape = drawShape();
    ToolPoint point = at(device);
    // The engine sees the press first and may change the shape and the point. When it answers
    // false the press goes to no tool and only the shape is taken over; otherwise the tool of the
    // resulting shape receives the point.
    if (!editor().ToolMouseDown(shape, point.form)) {
        setDrawShape(shape);
        return;
    }
    CDrawTool *tool = FindTool(shape);
    if (!tool) {
        setDrawShape(kKindSelect);
        tool = &selectTool();
    }
    tool->OnLButtonDown(*this, flags, point);
}

void CanvasTools::move(Qt::KeyboardModifiers flags, Qt::MouseButtons buttons, QPoint device)
{
    // Scrolling is checked before the tool acts, so every move, including those made by the timer,
    // starts or stops it.
    trackAutoScroll(buttons, device);
    CDrawTool *tool = FindTool(drawShape());
    if (!tool) {
        setDrawShape(kKindSelect);
        tool = &selectTool();
    }
    tool->OnMouseMove(*this, flags, at(device));
}

void CanvasTools::release(Qt::KeyboardModifiers flags, QPoint device)
{
    m_autoScroll.stop();
    CDrawTool *tool = FindTool(drawShape());
    if (!tool)
        return;
    const ToolPoint point = at(device);
    const FormEditor::ToolRelease finish = editor().ToolMouseUp(modifierBits(flags), point.form);
    // The engine chose the shape after the release (the selection unless the
    // tool is kept); the tool's own release may only end it earlier.
    const int engineShape = drawShape();
    // The tool's own shape is put back for its release, through the editor and not setDrawShape so
    // that no signal goes out for this passing state. If the engine has chosen the selection and
    // the tool is still active after a drag, the next test applies the engine's choice and the
    // signals follow below.
    editor().SetDrawShape(tool->shape());
    // A click with a tool whose sheet opens at once still gets its default
    // size and gives the mouse back before the sheet opens.
    tool->OnLButtonUp(*this, flags, point);
    // If the tool has already returned to the selection that stands, even when the engine would
    // have kept the tool.
    if (drawShape() != kKindSelect)
        editor().SetDrawShape(engineShape);
    if (drawShape() != tool->shape()) {
        emit m_view.drawShapeChanged(drawShape());
        emit m_view.commandStateChanged();
    }
    if (finish.openPropertySheet)
        m_view.OpenPropertySheetAfterCreate(finish.runToolRelease ? 2 : 1);
    emit m_view.toolReleased();
}

void CanvasTools::doubleClick(Qt::KeyboardModifiers flags, QPoint device)
{
    if (CDrawTool *tool = FindTool(drawShape()))
        tool->OnLButtonDblClk(*this, flags, at(device));
}

void CanvasTools::cancel()
{
    m_autoScroll.stop();
    if (CDrawTool *tool = FindTool(drawShape()))
        tool->OnCancel(*this);
}

void CanvasTools::trackAutoScroll(Qt::MouseButtons buttons, QPoint device)
{
    const QRect inner = m_view.viewport()->rect().adjusted(kScrollMarginX, kScrollMarginY,
                                                           -kScrollMarginX, -kScrollMarginY);
    // Scrolling needs the left button held, a captured mouse and a pointer outside the inner area.
    // A free line followed without a button therefore does not scroll the page.
    if (inner.contains(device) || !(buttons & Qt::LeftButton) || !captured()) {
        m_autoScroll.stop();
        return;
    }
    // While the timer runs, the step and the point of its start are kept. The move made by each
    // tick passes through here as well and must not restart it.
    if (m_autoScroll.isActive())
        return;
    const int zoom = m_view.zoom();
    // The step grows with the zoom: 100 gives 20 and 50 gives 10, while values below 11 use a
    // fixed 10.
    const int step = zoom < 11 ? 10 : zoom / 5;
    m_scrollPoint = device;
    const auto along = [step](int at, int low, int high) {
        return at < low ? -step : at > high ? step : 0;
    };
    // Each axis is judged by itself: at zoom 100, a pointer left of the inner area but level with
    // it gives (-20, 0).
    m_scrollStep = QPoint(along(device.x(), inner.left(), inner.right()),
                          along(device.y(), inner.top(), inner.bottom()));
    if (!m_scrollStep.isNull())
        m_autoScroll.start();
}

void CanvasTools::autoScrollStep()
{
    QScrollBar *bars[] = {m_view.verticalScrollBar(), m_view.horizontalScrollBar()};
    const int steps[] = {m_scrollStep.y(), m_scrollStep.x()};
    int scrolled[] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        QScrollBar *bar = bars[i];
        if (steps[i] == 0 || bar->pageStep() <= 0)
            continue;
        const int before = bar->value();
        bar->setValue(before + steps[i]);
        // The bar limits its value to its range, so the real shift is measured and not taken from
        // the step: 5 short of the end, a step of 20 scrolls 5.
        scrolled[i] = bar->value() - before;
        if (bar->value() == 0) {
            // Back at the start: nothing more to reveal that way.
            m_autoScroll.stop();
            return;
        }
    }
    // With both bars at their limits the same form point is still under the pointer, so the drag
    // has nothing to follow.
    if (scrolled[0] == 0 && scrolled[1] == 0)
        return;
    // The page moved under the pointer: the drag follows to the point now under it.
    move(Qt::NoModifier, Qt::LeftButton, m_scrollPoint);
    m_view.viewport()->update();
}

} // namespace designer
