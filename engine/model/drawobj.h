#pragma once
// Base classes of every form object: CDrawObj (rectangle, handles, hit tests,
// moving and resizing, the table geometry that tables, grids and cross tables
// drag with handles, the table-link state), CDrawRect (rectangle-shaped
// objects and their table handles), CDrawPoly (free lines) and CZoomRect (the
// designer's frame around the selection).
//
// Coordinates are form units: 0.1 mm with the y axis pointing up, so the top
// of a rectangle has the larger y. Handles are measured in view pixels, which
// the engine's view converts (DesignHost). Drawing is not done here: the
// selection marks are computed as geometry and handed to a painter that the
// drawing code installs.

#include "engine/model/designhost.h"
#include "platform/wintypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FormObjectOwner;
class FormDocument;
class CFDC;

// The engine's code of an object.
enum PrintType : int {
    kPrintData = 0,
    kPrintLine = 1,  // line, rectangle, rounded rectangle, ellipse
    kPrintPolyLine = 2,
    kPrintPage = 3,
    kPrintBitmap = 4,
    kPrintStatic = 5,
    kPrintText = 6,
    kPrintBarcode = 7,
    kPrintGrid = 8,
    kPrintTable = 9,
    kPrintChart = 10,
    kPrintCrossTable = 11,
    kPrintTile = 12,
    kPrintStamp = 13,
};

// The designer's code of an object (the drawing tool that makes it).
enum ObjectKind : int {
    kKindSelect = 1,
    kKindData = 2,
    kKindLine = 3,
    kKindRect = 4,
    kKindRoundRect = 5,
    kKindEllipse = 6,
    kKindPolyLine = 7,
    kKindPage = 8,
    kKindBitmap = 9,
    kKindStatic = 10,
    kKindText = 11,
    kKindBarcode = 12,
    kKindGrid = 13,
    kKindTable = 14,
    kKindChart = 15,
    kKindCrossTable = 16,
    kKindTile = 18,
    kKindStamp = 19,
};

// Cursor shown over a handle: the system cursors by their usual numbers, and
// the application's own cursor resources 152, 153 and 155.
enum HandleCursorId : int {
    kCursorSizeNWSE = 32642,
    kCursorSizeNESW = 32643,
    kCursorSizeWE = 32644,
    kCursorSizeNS = 32645,
    kCursorUpArrow = 32516,
    kCursorTableLine = 152,
    kCursorTableRow = 153,
    kCursorCorner = 155,
};

// Modifier keys held during a keyboard-modified drag (ResizeByDelta).
enum DragModifier : int { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// x of a handle point that is not shown.
constexpr int kHiddenHandleX = -1000;
constexpr int kMaxColumnPoints = 79;
constexpr int kMaxRowHeights = 100;
constexpr int kNoLinkColumn = 255;

// The rectangle with left <= right and top >= bottom (y up).
RECT MakeNormalRect(int left, int top, int right, int bottom);
inline RECT MakeNormalRect(const RECT &r) { return MakeNormalRect(r.left, r.top, r.right, r.bottom); }
// Whether two normalised rectangles share an area (touching edges do not count).
bool FormRectsIntersect(const RECT &a, const RECT &b);

// One mark of the designer's selection display, in form units (squares are
// centred on a form point and measured in pixels).
struct SelectionMark {
    enum Shape { Frame, FilledSquare, OutlineSquare };
    Shape shape = Frame;
    RECT frame{};       // Frame: the rectangle outlined with a 1-pixel pen
    POINT centre{};     // squares: the centre
    int size = 0;       // squares: side in pixels
    COLORREF colour = 0;  // Frame: pen colour; squares are inverted
    int handle = 0;     // the handle a square stands for, 0 for frames
    friend bool operator==(const SelectionMark &, const SelectionMark &) = default;
};

// The drawing code installs the painter that draws marks with the inverting
// raster operation; until then selection marks are computed but not drawn.
using SelectionMarkPainter = void (*)(CFDC *dc, const std::vector<SelectionMark> &marks);
void SetSelectionMarkPainter(SelectionMarkPainter painter);

// Geometry of the table-like kinds (tables, grids, cross tables) that their
// handles drag; the table objects keep it up to date when they lay themselves out.
struct TableGeometry {
    int titleHeight = 0;
    int headerHeight2 = 0;     // cross tables: second header row
    int headerHeight3 = 0;     // cross tables: third header row
    int underTitleHeight = 0;  // height of the first detail row below the title
    int summaryHeight = 0;
    int hasSummary = 1;
    int reserved = 0;
    int titleColumnCount = 0;
    int rowHandleCount = 0;
    int headerRows = 0;
    int summaryColumnCount = 0;
    friend bool operator==(const TableGeometry &, const TableGeometry &) = default;
};

// The handle points of the table-like kinds that their handles drag. Only
// tables, grids and cross tables use them, so an object makes them on first
// use: a form of thousands of texts and lines would otherwise carry 2.3 KB
// of zeros in each.
struct TableHandlePoints {
    std::array<int, kMaxRowHeights> rowHeights{};           // grid detail rows
    std::array<POINT, kMaxColumnPoints> titleColumns{};     // from index 1
    std::array<POINT, kMaxColumnPoints> rowPoints{};        // handles 13 upward
    std::array<POINT, kMaxColumnPoints> summaryColumns{};   // from index 1
};

class CDrawObj {
public:
    enum RuntimeClass { kDrawObj, kDrawRect, kDrawPoly, kZoomRect };

    CDrawObj();
    explicit CDrawObj(const RECT &rect);
    virtual ~CDrawObj();
    CDrawObj &operator=(const CDrawObj &) = delete;

    virtual RuntimeClass GetRuntimeClass() const { return kDrawObj; }
    // Number of resize handles: 2 for a line, else 8.
    virtual int HandleCount() const;
    // Form point of a handle (1-8, and the table handles of CDrawRect).
    virtual POINT HandlePoint(int handle) const;
    virtual int HandleCursor(int handle) const;
    virtual void ChangeLineColor(COLORREF colour);
    virtual void ChangeFillColor(COLORREF colour);
    // Draws the marks of SelectionMarks through the installed painter.
    virtual void DrawSelectionMarks(CFDC *dc, int state, int mode);
    virtual std::vector<SelectionMark> SelectionMarks(int state, int mode) const;
    // Sets the rectangle, repainting the old and the new place.
    virtual void MoveToRect(const RECT &rect, FormObjectOwner *engine);
    // Mode 0: whether the point lies in the rectangle (left and top edges
    // inside). Other modes: the handle under the point (0 none); the point is
    // then snapped onto the edges the handle moves.
    virtual int HitTestPoint(POINT &point, FormObjectOwner *engine, int mode);
    // Rubber-band and shape hits by the shape alone. `whole` 0 lets hollow
    // shapes miss when only their inside is touched. Whether a copy was drawn
    // on the page shown is the run's mark (FormEditor::IntersectsOnPage).
    virtual bool IntersectsRect(const RECT &rect, bool whole) const;
    virtual void DragHandle(int handle, POINT point, FormObjectOwner *engine);
    // A plain copy of the geometry and style (the print objects copy themselves
    // with CopyFrom).
    virtual CDrawObj *Duplicate(FormObjectOwner *engine) const;
    // Ends the object; only for objects that no list owns any more.
    virtual void DeleteSelf() { delete this; }

    // The pixel square around a handle, in form units; hidden handles give a
    // rectangle that holds no point.
    RECT GetHandleRect(int handle, FormObjectOwner *engine) const;
    void InvalidateInView();
    // The selection tool's keyboard-modified drags, from m_rcDragStart.
    void ResizeByDelta(int handle, int direction, int dx, int dy, int modifiers,
                       FormObjectOwner *engine);
    void ClearTableLink();
    // Which area (and column) of a table or cross table holds `point`, the
    // selection tool's current point; the link kind, or 0.
    int ComputeTableLink(POINT point);

    // Pen and brush words, in the style of LOGPEN and LOGBRUSH.
    void CopyStyleFrom(const CDrawObj &other);
    RECT NormalRect() const { return MakeNormalRect(m_rect); }

    RECT m_rect{};
    RECT m_rcDragStart{};
    std::vector<POINT> m_pointArray;
    SIZE m_roundness{};      // corner width and height of a rounded rectangle
    int m_nBand = 0;         // band or area code set by the engine's layout pass
    std::int16_t m_bDataReceived = 0;
    // Counts the design edits that refilled the sample rows, so that a run's
    // cleared values (RowValues) give way to the new samples.
    int m_nSampleFill = 0;
    // The document whose lists hold the object, set as it enters them (read,
    // made, pasted, undone) and cleared as it leaves; null outside a form.
    FormDocument *m_pForm = nullptr;
    // The designer's view of that document (changes mark it modified,
    // repaint it, show their messages); null in the control or outside a form.
    DesignHost *Document() const;
    int m_nPrintType = 0;
    int m_nObjectKind = 0;
    int m_bTableAnchored = 0;
    int m_bGridRowHandles = 0;
    int m_nGridRowCount = 0;
    TableGeometry m_table;
    int m_nFirstRow = 1;
    RECT m_rcTableLink{};
    int m_nLinkRelation = 0;  // 1 corner, 2 title, 3 detail, 4 below the detail
    int m_nLinkKind = 0;      // 0 none, 1 the table, 2 a column
    int m_nLinkColumn = kNoLinkColumn;
    int m_bHit = 0;
    // Hidden by a script's per-object command: no page draws it. Never stored.
    std::int8_t m_bHiddenByCommand = 0;
    int m_bPen = 1;
    int m_nPenStyle = 6;      // PS_INSIDEFRAME
    POINT m_penWidth{1, 1};   // x is the object's line width
    COLORREF m_crPen = 0;
    int m_bBrush = 1;
    int m_nBrushStyle = 0;    // BS_SOLID
    COLORREF m_crBrush = RGB(192, 192, 192);
    int m_nBrushHatch = 0;

    // The table handle points, made (all zero) on first use.
    TableHandlePoints &TableHandles();
    // The same to read: all zero when they were never made.
    const TableHandlePoints &TableHandles() const;

protected:
    // Every field, the table handle points as a copy of their own: for the
    // kinds' clones only (an object is never copied by value elsewhere).
    CDrawObj(const CDrawObj &) = default;
    void invalidate(FormObjectOwner *engine);

private:
    // The handle points, copied with the object they belong to.
    struct HandleStore {
        HandleStore() = default;
        HandleStore(const HandleStore &other)
            : points(other.points ? std::make_unique<TableHandlePoints>(*other.points) : nullptr)
        {
        }
        HandleStore &operator=(const HandleStore &) = delete;
        std::unique_ptr<TableHandlePoints> points;
    };
    HandleStore m_tableHandles;
};

class CDrawRect : public CDrawObj {
public:
    CDrawRect() = default;
    explicit CDrawRect(const RECT &rect);

    RuntimeClass GetRuntimeClass() const override { return kDrawRect; }
    POINT HandlePoint(int handle) const override;
    int HandleCursor(int handle) const override;
    std::vector<SelectionMark> SelectionMarks(int state, int mode) const override;
    bool IntersectsRect(const RECT &rect, bool whole) const override;
    void DragHandle(int handle, POINT point, FormObjectOwner *engine) override;
    CDrawObj *Duplicate(FormObjectOwner *engine) const override;

    // Counts of the table handles: 0 title columns, 1 rows, 2 summary columns.
    int GetTableHandleCount(int which) const;

private:
    bool dragTableHandle(int handle, POINT point);
    bool hasTableHandles() const;
};

class CDrawPoly : public CDrawObj {
public:
    static constexpr int kMaxPoints = 200;

    CDrawPoly();
    explicit CDrawPoly(const RECT &rect);

    RuntimeClass GetRuntimeClass() const override { return kDrawPoly; }
    int HandleCount() const override;
    POINT HandlePoint(int handle) const override;
    int HandleCursor(int handle) const override;
    void MoveToRect(const RECT &rect, FormObjectOwner *engine) override;
    bool IntersectsRect(const RECT &rect, bool whole) const override;
    void DragHandle(int handle, POINT point, FormObjectOwner *engine) override;
    CDrawObj *Duplicate(FormObjectOwner *engine) const override;

    // Appends a point unless the line is full or the point repeats the last one.
    void AddPoint(POINT point, FormObjectOwner *engine);
    // Fits the rectangle to the points; 1 when it changed.
    int RecalcBounds(FormObjectOwner *engine);

    std::vector<POINT> m_points;
    DesignHost *m_pView = nullptr;  // the view the object was last recalculated for
};

class CZoomRect : public CDrawObj {
public:
    CZoomRect();

    RuntimeClass GetRuntimeClass() const override { return kZoomRect; }
    int HandleCursor(int handle) const override;
    int HitTestPoint(POINT &point, FormObjectOwner *engine, int mode) override;
    bool IntersectsRect(const RECT &rect, bool whole) const override;
    void DragHandle(int handle, POINT point, FormObjectOwner *engine) override;

    // Rebuilds the frame from the engine's selected objects.
    void RecalcFromSelection(FormObjectOwner *engine);
    void UnionWith(const RECT &rect);
    void DrawFrame(CFDC *dc);
    std::vector<SelectionMark> FrameMarks();

    int m_bLocked = 0;
    POINT m_ptDrag{-1, -1};
    int m_nCount = 0;
};
