#pragma once
// The canvas's drawing tools: the mouse handling of each tool family of the
// engine's tool instances (engine/edit/drawtools.h). The selection tool
// selects, moves, resizes, scales the selection by the frame's grip and draws
// a rubber band; the rectangle and chart tools make an object at the press
// and pull its corner; the free-line tool collects points until a
// double-click. Each drag updates the canvas live and leaves at most one undo
// step.

#include "engine/edit/boundarydrag.h"
#include "engine/model/drawobj.h"
#include "platform/wintypes.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <memory>
#include <vector>

class CDrawObj;
class CShowCtrl;
class FormEditor;
class FormObjectOwner;
class UndoStep;

namespace designer {

class CKQEditorView;
class CanvasTools;

// A pointer position as the view got it and in form units.
struct ToolPoint {
    QPoint device;  // view pixels
    POINT form{};   // 0.1 mm, y up
};

// The drag state all tools share (the designer has one canvas).
struct ToolDrag {
    enum Mode { None = 0, Band = 1, Move = 2, Resize = 3 };
    int mode = None;
    int handle = 0;           // the handle being dragged
    bool recordUndo = false;  // the drag records its objects' old rectangles
    bool frameResize = false; // the selection frame's grip scales the selection
    Qt::KeyboardModifiers pressFlags;
    QPoint pressDevice;
    QPoint lastDevice;
    POINT lastForm{};
    CDrawObj *grabbed = nullptr;  // the object whose handle was hit
};

class CDrawTool {
public:
    explicit CDrawTool(int shape) : m_shape(shape) {}
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool &) = delete;
    CDrawTool &operator=(const CDrawTool &) = delete;

    int shape() const { return m_shape; }
    virtual void OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point);
    virtual void OnLButtonDblClk(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point);
    virtual void OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point);
    virtual void OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point);
    virtual void OnCancel(CanvasTools &c);

    // The press point and the current point in form units; (-1, -1) when no
    // press is under way.
    POINT m_press{-1, -1};
    POINT m_current{-1, -1};

protected:
    int m_shape;
};

class CSelectTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnLButtonDblClk(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;

private:
    void hover(CanvasTools &c, ToolPoint point);
    bool handleUnder(CanvasTools &c, POINT form) const;
};

class CRectTool : public CSelectTool {
public:
    using CSelectTool::CSelectTool;
    void OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;

protected:
    // A release closer than this many pixels to the press on both axes is a
    // click, which gives the object its default size (form units).
    virtual int clickLimit() const { return 5; }
    // An image, a barcode and a stamp clicked as one point take the sizes
    // their sheets give a point-sized object, whether or not the sheet is
    // left with OK; the other shapes 10 mm x 5 mm.
    virtual SIZE defaultSize() const
    {
        if (m_shape == kKindBitmap)
            return SIZE{100, -100};
        if (m_shape == kKindBarcode || m_shape == kKindStamp)
            return SIZE{400, -100};
        return SIZE{100, -50};
    }
};

class CGraphTool : public CRectTool {
public:
    using CRectTool::CRectTool;

protected:
    int clickLimit() const override { return 10; }
    SIZE defaultSize() const override { return SIZE{500, -300}; }
};

class CPolyTool : public CSelectTool {
public:
    using CSelectTool::CSelectTool;
    void OnLButtonDown(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnLButtonDblClk(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnLButtonUp(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnMouseMove(CanvasTools &c, Qt::KeyboardModifiers flags, ToolPoint point) override;
    void OnCancel(CanvasTools &c) override;

    // The free line under construction, null when none.
    CDrawObj *m_line = nullptr;
};

// The tool instances of the canvas, one per drawable kind in the engine's
// order, the shared drag state, the drag's undo step and auto-scroll.
class CanvasTools : public QObject {
    Q_OBJECT
public:
    // Auto-scroll: the inner area lies this far inside the client rectangle.
    static constexpr int kScrollMarginX = 30;
    static constexpr int kScrollMarginY = 10;
    static constexpr int kScrollIntervalMs = 100;  // timer 144

    explicit CanvasTools(CKQEditorView &view);
    ~CanvasTools() override;

    // The first tool of the shape, null when none (data objects, tiles).
    CDrawTool *FindTool(int shape) const;
    CSelectTool &selectTool() const;

    // The view's mouse handlers hand their left-button events here.
    void press(Qt::KeyboardModifiers flags, QPoint device);
    void move(Qt::KeyboardModifiers flags, Qt::MouseButtons buttons, QPoint device);
    void release(Qt::KeyboardModifiers flags, QPoint device);
    void doubleClick(Qt::KeyboardModifiers flags, QPoint device);
    void cancel();
    // A press is under way (keys do not move the selection meanwhile).
    bool dragging() const;
    // Forgets the free line under construction (the form was closed).
    void forgetFormObjects();

    // Auto-scroll: one tick of timer 144.
    void autoScrollStep();
    bool autoScrolling() const { return m_autoScroll.isActive(); }
    QPoint autoScrollSteps() const { return m_scrollStep; }

    // ---- services of the canvas for the tools
    CKQEditorView &view() const { return m_view; }
    CShowCtrl &engine() const;
    FormEditor &editor() const;
    FormObjectOwner *owner() const;
    ToolPoint at(QPoint device) const;
    int drawShape() const;
    void setDrawShape(int shape);
    // The drag's one undo step, opened at its first change.
    void openStep();
    bool stepOpen() const { return m_step != nullptr; }
    void closeStep();
    void capture();
    void releaseCapture();
    bool captured() const;
    void setBand(const QRect &band);
    QRect band() const;
    void setCursorForHandle(int cursorId);

    ToolDrag drag;
    BoundaryDrag boundary;

private:
    void trackAutoScroll(Qt::MouseButtons buttons, QPoint device);

    CKQEditorView &m_view;
    std::vector<std::unique_ptr<CDrawTool>> m_tools;
    std::unique_ptr<UndoStep> m_step;
    QTimer m_autoScroll;
    QPoint m_scrollPoint;  // the pointer where auto-scroll started
    QPoint m_scrollStep;   // pixels per tick on each axis
};

} // namespace designer
