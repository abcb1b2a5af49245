/*
 * Geometry and mouse handling for the objects of a form, in coordinates whose y grows upward, so a
 * normal rectangle has its top above its bottom in value. Each object numbers its grips:
 * HandlePoint places them, HitTestPoint turns a click into a number, and DragHandle takes that
 * number back and changes the rectangle, a point or a table measure. Changes repaint through the
 * engine when one is passed, otherwise through the object's own document, and do nothing visible
 * without either. SelectionMarks only lists what to paint from the same handle positions; a
 * painter installed once for all objects draws the list.
 */
#include "engine/model/drawobj.h"

#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Shared by all objects and null until SetSelectionMarkPainter is called; while it is null,
// selection marks and the zoom frame are not painted.
SelectionMarkPainter g_markPainter = nullptr;

// The view that converts and repaints for an object: the engine's, else the
// document the object was made for, else a neutral one.
const DesignHost &hostFor(const CDrawObj *object, const FormObjectOwner *engine)
{
    static const DesignHost neutral;
    if (engine && engine->DesignView())
        return *engine->DesignView();
    if (object->Document())
        return *object->Document();
    return neutral;
}

// The left and top edges belong to the rectangle, the right and bottom edges do not, so of two
// areas that share an edge only one claims a point on it. For left 0, top 10, right 10, bottom 0
// the point (0, 10) is inside and (10, 0) is not. The rectangle must be normal: with swapped edges
// no point matches.
bool pointInFormRect(POINT p, const RECT &r)
{
    return r.left <= p.x && p.x < r.right && r.bottom < p.y && p.y <= r.top;
}

// A zero width or height still has to be hittable: such a rectangle is widened.
RECT widenFlat(RECT r)
{
    // Expects a normal rectangle. A vertical line at x 50 becomes 48 to 52; without this
    // FormRectsIntersect, which compares strictly, could never report it.
    if (r.left == r.right) {
        r.left -= 2;
        r.right += 2;
    }
    if (r.top == r.bottom) {
        r.top += 2;
        r.bottom -= 2;
    }
    return r;
}

// Qt wants the smaller y and a positive height, so the form's bottom goes where Qt expects its
// top. Nothing is mirrored, and shapes compared with each other must all pass through here or use
// raw form coordinates.
QRectF toQRect(const RECT &r)
{
    const RECT n = MakeNormalRect(r);
    return QRectF(n.left, n.bottom, n.right - n.left, n.top - n.bottom);
}

// Both rectangles must be normal. Shared edges still count as inside.
bool rectInside(const RECT &inner, const RECT &outer)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.bottom <= inner.bottom
        && inner.top <= outer.top;
}

// Convex hull (monotone chain) of a few points, counter-clockwise.
QPolygonF convexHull(std::vector<QPointF> pts)
{
    // The chain below relies on points ordered by x and then y, and equal points must be adjacent
    // for unique to remove them.
    std::sort(pts.begin(), pts.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3)
        return QPolygonF(QList<QPointF>(pts.begin(), pts.end()));
    auto cross = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // The lower and the upper chain can each hold nearly all the points, so twice the count is
    // enough room before the final trim.
    std::vector<QPointF> hull(2 * pts.size());
    size_t k = 0;
    for (const QPointF &p : pts) {
        // A cross product of zero or less means a right turn or a straight run, so the middle
        // point is dropped and only true corners remain.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the last point but one, because the decrement happens in the
    // condition. The limit t keeps the lower chain's end point from being popped while the upper
    // chain is built.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the point the lower one began with, so the repeated last entry is
    // cut off.
    hull.resize(k - 1);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

// HandlePoint reports a handle that is not shown by an x far to the left. The test covers every x
// below -999, so real positions out there count as hidden too; -999 itself is still visible.
bool isHidden(POINT p) { return p.x < -999; }

bool isCorner(int handle) { return handle == 1 || handle == 3 || handle == 5 || handle == 7; }

} // namespace

DesignHost *CDrawObj::Document() const
{
    // Null for an object that belongs to no form, so callers test the result before using it.
    return m_pForm ? m_pForm->m_pView : nullptr;
}

RECT MakeNormalRect(int left, int top, int right, int bottom)
{
    // Top becomes the larger y. Left 10, top 0, right 0, bottom 20 turns into left 0, top 20,
    // right 10, bottom 0.
    return RECT{std::min(left, right), std::max(top, bottom), std::max(left, right),
                std::min(top, bottom)};
}

// Order of the edges does not matter, as both are normalised first. The comparison is strict:
// rectangles that merely touch do not intersect, and one of zero width or height intersects
// nothing, so callers that want flat ones hit must widen them.
bool FormRectsIntersect(const RECT &a, const RECT &b)
{
    const RECT x = MakeNormalRect(a);
    const RECT y = MakeNormalRect(b);
    return std::max(x.left, y.left) < std::min(x.right, y.right)
        && std::max(x.bottom, y.bottom) < std::min(x.top, y.top);
}

void SetSelectionMarkPainter(SelectionMarkPainter painter) { g_markPainter = painter; }

// ---------------------------------------------------------------- CDrawObj

CDrawObj::CDrawObj() = default;

CDrawObj::CDrawObj(const RECT &rect) : m_rect(rect)
{
    // The geometry constructor starts every other member at zero; only the
    // style words keep their defaults.
    m_table = TableGeometry{};
    m_table.hasSummary = 0;
    m_nFirstRow = 0;
    m_nLinkColumn = 0;
}

CDrawObj::~CDrawObj() = default;

// The arrays are allocated on the first non-const access, so objects without table parts do not
// carry them. The const overload allocates nothing and answers with one shared, default-filled set
// instead.
TableHandlePoints &CDrawObj::TableHandles()
{
    if (!m_tableHandles.points)
        m_tableHandles.points = std::make_unique<TableHandlePoints>();
    return *m_tableHandles.points;
}

const TableHandlePoints &CDrawObj::TableHandles() const
{
    static const TableHandlePoints none;
    return m_tableHandles.points ? *m_tableHandles.points : none;
}

int CDrawObj::HandleCount() const { return m_nObjectKind == kKindLine ? 2 : 8; }

// Handles 1 to 8 run clockwise from the top left corner, and any other number falls back to that
// corner. The rectangle is deliberately not normalised here: after an edge has been dragged past
// its opposite, each handle still sits on the edge it moves.
POINT CDrawObj::HandlePoint(int handle) const
{
    const int xm = m_rect.left + (m_rect.right - m_rect.left) / 2;
    const int ym = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    switch (handle) {
    case 2: return {xm, m_rect.top};
    case 3: return {m_rect.right, m_rect.top};
    case 4: return {m_rect.right, ym};
    case 5: return {m_rect.right, m_rect.bottom};
    case 6: return {xm, m_rect.bottom};
    case 7: return {m_rect.left, m_rect.bottom};
    case 8: return {m_rect.left, ym};
    default: return {m_rect.left, m_rect.top};
    }
}

int CDrawObj::HandleCursor(int handle) const
{
    switch (handle) {
    case 1: case 5: return kCursorSizeNWSE;
    case 2: case 6: return kCursorSizeNS;
    case 3: case 7: return kCursorSizeNESW;
    case 4: case 8: return kCursorSizeWE;
    case 9: return kCursorCorner;
    case 10: case 11: case 12: return kCursorTableLine;
    default: break;
    }
    // This must come before the test for 13 and above, which would otherwise claim these numbers
    // as row handles.
    if (handle == 300 || handle == 301 || (handle >= 500 && handle <= 599))
        return kCursorTableLine;
    if (handle >= 13)
        return kCursorTableRow;
    return kCursorSizeNWSE;
}

void CDrawObj::ChangeLineColor(COLORREF colour)
{
    m_crPen = colour;
    InvalidateInView();
    if (Document())
        Document()->SetModified();
}

void CDrawObj::ChangeFillColor(COLORREF colour)
{
    m_crBrush = colour;
    InvalidateInView();
    if (Document())
        Document()->SetModified();
}

void CDrawObj::DrawSelectionMarks(CFDC *dc, int state, int mode)
{
    if (!g_markPainter)
        return;
    const std::vector<SelectionMark> marks = SelectionMarks(state, mode);
    if (!marks.empty())
        g_markPainter(dc, marks);
}

// States other than 1 and 2 give no marks. Mode 1 shows corners and edge middles; other modes
// leave the corners out, and mode 2 also puts a frame first. As both ends of a line count as
// corners, a line shows its ends in mode 1 only.
std::vector<SelectionMark> CDrawObj::SelectionMarks(int state, int mode) const
{
    std::vector<SelectionMark> marks;
    if (state != 1 && state != 2)
        return marks;
    const bool isLine = m_nObjectKind == kKindLine;
    if (mode == 2) {
        SelectionMark frame;
        frame.frame = MakeNormalRect(m_rect);
        // The frame of a level or upright line would have no area, so it is opened by 5 on each
        // side: a line at y 100 is framed from 105 to 95.
        if (isLine && m_rect.top == m_rect.bottom) {
            frame.frame.top += 5;
            frame.frame.bottom -= 5;
        } else if (isLine && m_rect.left == m_rect.right) {
            frame.frame.left -= 5;
            frame.frame.right += 5;
        }
        frame.colour = m_nPrintType == kPrintStatic ? RGB(170, 170, 255) : RGB(255, 170, 170);
        marks.push_back(frame);
        if (isLine || m_nObjectKind == kKindPolyLine)
            return marks;
    }
    for (int h = 1; h <= HandleCount(); ++h) {
        const POINT p = HandlePoint(h);
        if (isHidden(p))
            continue;
        // A line's second handle is its end corner.
        const int shape = (isLine && h == 2) ? 5 : h;
        SelectionMark mark;
        mark.handle = h;
        mark.centre = p;
        if (isCorner(shape)) {
            if (mode != 1)
                continue;
            mark.shape = SelectionMark::FilledSquare;
            mark.size = 13;
        } else {
            mark.shape = SelectionMark::OutlineSquare;
            mark.size = 9;
            // Edge marks are nudged one unit towards the inside of a normal rectangle; since y
            // grows upward, the top mark goes down by subtracting.
            if (shape == 2)
                mark.centre.y -= 1;
            else if (shape == 4)
                mark.centre.x -= 1;
            else if (shape == 6)
                mark.centre.y += 1;
            else if (shape == 8)
                mark.centre.x += 1;
        }
        marks.push_back(mark);
    }
    return marks;
}

void CDrawObj::invalidate(FormObjectOwner *engine)
{
    if (engine)
        engine->InvalidateObject(this);
    else
        InvalidateInView();
}

// The object has to be invalidated once while m_rect still holds the old place and again after the
// change, otherwise its former image would stay on the view. An unchanged rectangle returns early
// without a repaint.
void CDrawObj::MoveToRect(const RECT &rect, FormObjectOwner *engine)
{
    if (rect == m_rect)
        return;
    if (engine) {
        engine->InvalidateObject(this);
        m_rect = rect;
        engine->RedrawObject(this);
        engine->InvalidateObject(this);
    } else {
        InvalidateInView();
        m_rect = rect;
        InvalidateInView();
    }
}

// Mode 0 asks whether the point lies in the body and returns 1 or 0, noting a hit in m_bHit. Other
// modes return the number of the handle under the point, or 0 for none; from mode 10 on only the
// edge middles are tried, and lines and polylines have none. The point is also an output, see the
// snapping below.
int CDrawObj::HitTestPoint(POINT &point, FormObjectOwner *engine, int mode)
{
    if (mode == 0) {
        const RECT r = MakeNormalRect(m_rect);
        if (pointInFormRect(point, r)) {
            m_bHit = 1;
            return 1;
        }
        return 0;
    }
    const bool coarse = mode >= 10;
    if (coarse && (m_nObjectKind == kKindLine || m_nObjectKind == kKindPolyLine))
        return 0;
    // The first match wins, so where the grips of a small object overlap, the lower number is
    // taken.
    for (int h = 1; h <= HandleCount(); ++h) {
        if (coarse && h != 2 && h != 4 && h != 6 && h != 8)
            continue;
        if (!pointInFormRect(point, GetHandleRect(h, engine)))
            continue;
        // A free line's handles are its points, not edges: its point stays put.
        if (GetRuntimeClass() != kDrawPoly) {
            // The click is moved onto the edge it grabbed, so a drag that starts from this point
            // does not make the object jump. With the right edge at 200, a click at x 203 on
            // handle 4 comes back as 200, while its y stays as it was.
            if (h == 1 || h == 7 || h == 8)
                point.x = m_rect.left;
            if (h == 3 || h == 4 || h == 5)
                point.x = m_rect.right;
            if (h == 1 || h == 2 || h == 3)
                point.y = m_rect.top;
            if (h == 5 || h == 6 || h == 7)
                point.y = m_rect.bottom;
        }
        return h;
    }
    return 0;
}

bool CDrawObj::IntersectsRect(const RECT &rect, bool whole) const
{
    (void)whole;
    return FormRectsIntersect(m_rect, rect);
}

// Only the edges belonging to the handle follow the point, and they may cross: with left 10 and
// right 50, dragging handle 4 to x 5 stores right 5. Code that reads m_rect must therefore
// normalise it where order matters.
void CDrawObj::DragHandle(int handle, POINT point, FormObjectOwner *engine)
{
    RECT r = m_rect;
    switch (handle) {
    case 2: r.top = point.y; break;
    case 3: r.right = point.x; r.top = point.y; break;
    case 4: r.right = point.x; break;
    case 5: r.right = point.x; r.bottom = point.y; break;
    case 6: r.bottom = point.y; break;
    case 7: r.left = point.x; r.bottom = point.y; break;
    case 8: r.left = point.x; break;
    default: r.left = point.x; r.top = point.y; break;
    }
    MoveToRect(r, engine);
}

// Takes over pen and brush only. Position, kind, print type and table measures are left as they
// are in the target.
void CDrawObj::CopyStyleFrom(const CDrawObj &other)
{
    m_bPen = other.m_bPen;
    m_nPenStyle = other.m_nPenStyle;
    m_penWidth = other.m_penWidth;
    m_crPen = other.m_crPen;
    m_bBrush = other.m_bBrush;
    m_nBrushStyle = other.m_nBrushStyle;
    m_crBrush = other.m_crBrush;
    m_nBrushHatch = other.m_nBrushHatch;
}

// Nothing here keeps the new object, so the caller owns it. It carries the rectangle, pen and
// brush of this one, and no document is assigned to it here.
CDrawObj *CDrawObj::Duplicate(FormObjectOwner *engine) const
{
    (void)engine;
    auto *copy = new CDrawObj(m_rect);
    copy->CopyStyleFrom(*this);
    return copy;
}

RECT CDrawObj::GetHandleRect(int handle, FormObjectOwner *engine) const
{
    const POINT p = HandlePoint(handle);
    // An empty rectangle: left equals right, so pointInFormRect cannot hit a hidden handle.
    if (isHidden(p))
        return RECT{-1, 1, -1, 1};
    const DesignHost &host = hostFor(this, engine);
    // The margin of 6 is added in device units and converted back, which keeps the grip equally
    // easy to hit at any zoom. The result is normalised because the device's y axis may run the
    // other way.
    const POINT d = host.LogicalToDevice(p);
    const POINT a = host.DeviceToLogical(POINT{d.x - 6, d.y - 6});
    const POINT b = host.DeviceToLogical(POINT{d.x + 6, d.y + 6});
    return MakeNormalRect(a.x, a.y, b.x, b.y);
}

void CDrawObj::InvalidateInView()
{
    if (Document())
        Document()->InvalidateObjectArea(this);
}

// The deltas apply to the rectangle saved at the start of the drag, not to the current one, so
// they are totals and repeated calls do not add up. Ctrl or Alt is looked at first and moves the
// edge of the given handle; then directions 1 and 3 shift the whole object; then Shift moves one
// edge by direction 11 to 14; plain 2 and 4 change right and bottom.
void CDrawObj::ResizeByDelta(int handle, int direction, int dx, int dy, int modifiers,
                             FormObjectOwner *engine)
{
    RECT r = m_rcDragStart;
    // "Right" is the larger x and "bottom" the smaller y, whatever the order.
    LONG &right = r.right >= r.left ? r.right : r.left;
    // The four references are bound to fields of r before anything changes, so an edge keeps its
    // role even if the delta pushes it past the other.
    LONG &left = r.right >= r.left ? r.left : r.right;
    LONG &top = r.top >= r.bottom ? r.top : r.bottom;
    LONG &bottom = r.top >= r.bottom ? r.bottom : r.top;
    // This blocks only the plain resize by directions 2 and 4; the Ctrl, Alt and Shift branches do
    // not look at it.
    const bool pinnedSize = m_nPrintType == kPrintGrid || m_nPrintType == kPrintTable
        || m_nPrintType == kPrintCrossTable || m_nPrintType == kPrintPolyLine
        || m_nObjectKind == kKindPolyLine;
    if (modifiers & (kModCtrl | kModAlt)) {
        // The second handle of a line is its end corner, and corners have no case here, so it
        // leaves the line unchanged.
        const int h = (m_nObjectKind == kKindLine && handle == 2) ? 5 : handle;
        switch (h) {
        case 2: top += dy; break;
        case 4: right += dx; break;
        case 6: bottom += dy; break;
        case 8: left += dx; break;
        default: return;
        }
    } else if (direction == 1) {
        left += dx;
        right += dx;
    } else if (direction == 3) {
        top += dy;
        bottom += dy;
    } else if (modifiers & kModShift) {
        switch (direction) {
        case 11: left += dx; break;
        case 12: right += dx; break;
        case 13: top += dy; break;
        case 14: bottom += dy; break;
        default: return;
        }
    } else if (direction == 2 && !pinnedSize) {
        right += dx;
    } else if (direction == 4 && !pinnedSize) {
        bottom += dy;
    } else {
        return;
    }
    MoveToRect(r, engine);
}

void CDrawObj::ClearTableLink()
{
    m_rcTableLink = RECT{};
    m_nLinkRelation = 0;
    m_nLinkKind = 0;
    m_nLinkColumn = kNoLinkColumn;
}

// m_nLinkKind must be set beforehand: 0 links nothing, 1 links a whole area, 2 a single column of
// it. On success the kind is returned and the rectangle, relation and column describe the target.
// On 0 those members must not be read as a link, as some may hold earlier values.
int CDrawObj::ComputeTableLink(POINT point)
{
    if (m_nLinkKind == 0)
        return 0;
    const RECT n = MakeNormalRect(m_rect);
    // The title band hangs down from the top and the summary band stands on the bottom: with top
    // 1000 and a title height of 100 the detail area begins at 900.
    const int titleBottom = n.top - m_table.titleHeight;
    const int summaryTop = n.bottom + m_table.summaryHeight;
    struct Area {
        int relation;
        RECT rect;
        const std::array<POINT, kMaxColumnPoints> *columns;
        int count;
    };
    // The const overload is chosen so that looking for a link does not allocate handle arrays.
    const TableHandlePoints &handles = std::as_const(*this).TableHandles();
    std::vector<Area> areas;
    // The corner left of the first title boundary also lies inside the title area, so it has to be
    // listed first: the loop takes the first area that contains the point.
    if (m_nLinkKind == 2 && m_nPrintType == kPrintCrossTable && m_table.titleColumnCount >= 1) {
        areas.push_back(
            {1, RECT{n.left, n.top, handles.titleColumns[1].x, titleBottom}, nullptr, 0});
    }
    areas.push_back({2, RECT{n.left, n.top, n.right, titleBottom}, &handles.titleColumns,
                     m_table.titleColumnCount});
    areas.push_back({3, RECT{n.left, titleBottom, n.right, summaryTop}, &handles.rowPoints,
                     m_table.rowHandleCount});
    areas.push_back({4, RECT{n.left, summaryTop, n.right, n.bottom}, &handles.summaryColumns,
                     m_table.summaryColumnCount});
    for (const Area &area : areas) {
        if (!pointInFormRect(point, area.rect))
            continue;
        m_nLinkRelation = area.relation;
        if (m_nLinkKind == 1 || !area.columns) {
            m_rcTableLink = area.rect;
            m_nLinkColumn = kNoLinkColumn;
            return m_nLinkKind;
        }
        // The loop reads the boundary after column i as well, so the count stays one below the
        // array size.
        const int count = std::clamp(area.count, 0, kMaxColumnPoints - 1);
        const auto &pts = *area.columns;
        for (int i = 0; i < count; ++i) {
            // A column owns its left boundary but not its right one: with boundaries at 100 and
            // 180, x 100 to 179 is column 0 and 180 begins column 1.
            if (pts[i].x <= point.x && point.x <= pts[i + 1].x - 1) {
                m_rcTableLink = RECT{pts[i].x, area.rect.top, pts[i + 1].x, area.rect.bottom};
                m_nLinkColumn = i;
                return m_nLinkKind;
            }
        }
        return 0;
    }
    m_nLinkRelation = 0;
    return 0;
}

// ---------------------------------------------------------------- CDrawRect

CDrawRect::CDrawRect(const RECT &rect) : CDrawObj(rect) { m_roundness = SIZE{16, 16}; }

// Numbers are grouped by purpose: up to 8 for the frame, 9 for the corner rounding, 10 to 12 for
// the title, under-title and summary lines, from 13 for detail points, from 101 and 201 for title
// and summary columns, 300 and 301 for header lines, from 500 for grid rows. dragTableHandle uses
// the same numbers, so both must change together.
POINT CDrawRect::HandlePoint(int handle) const
{
    if (m_nObjectKind == kKindLine && handle == 2)
        return CDrawObj::HandlePoint(5);
    const RECT n = MakeNormalRect(m_rect);
    // Line handles sit at 45 percent of the width, clear of the middle handles: from 0 to 200 that
    // is x 90 instead of 100.
    const int xc = m_rect.left + (m_rect.right - m_rect.left) * 45 / 100;
    const int th = m_table.titleHeight;
    const POINT hidden{kHiddenHandleX, 0};
    const int rowHandles = std::clamp(m_table.rowHandleCount, 0, kMaxColumnPoints);
    const int titleColumns = GetTableHandleCount(0);
    const int summaryColumns = GetTableHandleCount(2);
    const int gridRows = std::clamp(m_nGridRowCount, 0, kMaxRowHeights);
    // m_roundness holds the full width and height of the corner's ellipse, so half of it reaches
    // the centre of the arc: a size of 16 puts the handle 8 in from the right and top.
    if (handle == 9)
        return {n.right - m_roundness.cx / 2, n.top - m_roundness.cy / 2};
    if (handle == 10)
        return th == 0 ? hidden : POINT{xc, m_rect.top - th};
    if (handle == 11) {
        return m_table.underTitleHeight == 0
            ? hidden
            : POINT{xc, m_rect.top - th - m_table.underTitleHeight};
    }
    if (handle == 12)
        return m_table.summaryHeight == 0 ? hidden
                                          : POINT{xc, m_rect.bottom + m_table.summaryHeight};
    if (handle >= 13 && handle <= rowHandles + 12) {
        // Handle 13 stands for the first visible row, not for entry 0: with m_nFirstRow at 5,
        // handle 15 is entry 7.
        const int index = handle - 13 + m_nFirstRow;
        return index >= 0 && index < kMaxColumnPoints ? TableHandles().rowPoints[size_t(index)]
                                                      : hidden;
    }
    // Handle 101 is entry 1, since entry 0 is the left limit and has no handle. The mark is placed
    // half the title height below the stored point.
    if (handle >= 101 && handle <= titleColumns + 100) {
        const POINT p = TableHandles().titleColumns[size_t(handle - 100)];
        return POINT{p.x, p.y - th / 2};
    }
    if (handle >= 201 && handle <= summaryColumns + 200) {
        const POINT p = TableHandles().summaryColumns[size_t(handle - 200)];
        return POINT{p.x, p.y - m_table.summaryHeight / 2};
    }
    const int h2 = m_table.headerHeight2;
    const int h3 = m_table.headerHeight3;
    if (handle == 300) {
        // The height counts upward from the bottom line of the title. With top 1000, title height
        // 90 and h2 30 the line is at 940; a third header row with h3 30 puts handle 301 at 970. A
        // line that would coincide with the top is hidden.
        const bool shown = h2 != 0 && h2 != th && m_table.headerRows >= 2;
        return shown ? POINT{xc, m_rect.top + h2 - th} : hidden;
    }
    if (handle == 301) {
        const bool shown = h3 > 0 && h2 + h3 != th && m_table.headerRows >= 3;
        return shown ? POINT{xc, m_rect.top + h3 + h2 - th} : hidden;
    }
    if (handle >= 500 && handle <= gridRows + 499) {
        // The row's own height is included, so the handle marks its lower line: with heights 20
        // and 30, handle 501 lies 50 below the title.
        int sum = 0;
        for (int i = 0; i <= handle - 500; ++i)
            sum += TableHandles().rowHeights[size_t(i)];
        return {xc, m_rect.top - th - sum};
    }
    return CDrawObj::HandlePoint(handle);
}

int CDrawRect::HandleCursor(int handle) const
{
    if (m_nObjectKind == kKindLine && handle == 2)
        return CDrawObj::HandleCursor(5);
    return CDrawObj::HandleCursor(handle);
}

// Column counts stop one short of the array size because the entry with the index of the count
// itself is read; detail points are read up to the entry before their count.
int CDrawRect::GetTableHandleCount(int which) const
{
    switch (which) {
    case 0: return std::clamp(m_table.titleColumnCount, 0, kMaxColumnPoints - 1);
    case 1: return std::clamp(m_table.rowHandleCount, 0, kMaxColumnPoints);
    case 2: return std::clamp(m_table.summaryColumnCount, 0, kMaxColumnPoints - 1);
    default: return 0;
    }
}

bool CDrawRect::hasTableHandles() const
{
    switch (m_nObjectKind) {
    case kKindRoundRect: case kKindBitmap: case kKindGrid: case kKindTable:
    case kKindCrossTable:
        return true;
    default:
        return false;
    }
}

std::vector<SelectionMark> CDrawRect::SelectionMarks(int state, int mode) const
{
    std::vector<SelectionMark> marks = CDrawObj::SelectionMarks(state, mode);
    if (state != 1 && state != 2)
        return marks;
    auto square = [&](int handle, int size) {
        const POINT p = HandlePoint(handle);
        if (isHidden(p))
            return false;
        SelectionMark m;
        m.shape = SelectionMark::FilledSquare;
        m.size = size;
        m.centre = p;
        m.handle = handle;
        marks.push_back(m);
        return true;
    };
    // A tile keeps its frame, but its ordinary handle marks are replaced by four filled squares at
    // the edge middles, whatever the mode.
    if (m_nPrintType == kPrintTile) {
        std::erase_if(marks, [](const SelectionMark &m) { return m.handle != 0; });
        for (int h : {2, 4, 6, 8})
            square(h, 13);
        return marks;
    }
    if (!hasTableHandles())
        return marks;
    square(9, 11);
    square(10, 13);
    if (!m_bGridRowHandles)
        square(11, 13);
    if (m_table.hasSummary)
        square(12, 13);
    for (int i = 0; i < GetTableHandleCount(1); ++i)
        square(13 + i, 13);
    if (m_nObjectKind == kKindTable) {
        for (int i = 1; i <= GetTableHandleCount(0); ++i) {
            square(100 + i, 13);
            // The boundary that reaches the right edge is still marked, then the loop stops, so
            // columns beyond the object get no marks. The larger x is used because the rectangle
            // may be reversed.
            if (TableHandles().titleColumns[size_t(i)].x >= std::max(m_rect.left, m_rect.right))
                break;
        }
        for (int i = 1; i <= GetTableHandleCount(2); ++i) {
            square(200 + i, 13);
            if (TableHandles().summaryColumns[size_t(i)].x >= std::max(m_rect.left, m_rect.right))
                break;
        }
    }
    if (m_nObjectKind == kKindCrossTable) {
        square(300, 13);
        square(301, 13);
    }
    if (m_nObjectKind == kKindGrid && m_bGridRowHandles) {
        for (int i = 0; i < std::clamp(m_nGridRowCount, 0, kMaxRowHeights); ++i)
            square(500 + i, 13);
    }
    return marks;
}

// With whole unset, rectangles, rounded rectangles and ellipses are hit near their outline only,
// not when the given area lies entirely in their middle. Lines are tested against a band around
// them, and kinds without a case below are not hit.
bool CDrawRect::IntersectsRect(const RECT &rect, bool whole) const
{
    const RECT given = widenFlat(MakeNormalRect(rect));
    if (m_nObjectKind == kKindLine) {
        const double x1 = m_rect.left, y1 = m_rect.top, x2 = m_rect.right, y2 = m_rect.bottom;
        // The offsets widen the line mostly across its direction. A level line gets 0 sideways and
        // 25 up and down; with dx 300 and dy 100 they are 6 and 19. The hull around both ends'
        // offset points is the band.
        const double dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        // A line of no length is a point; its band is a small diamond.
        const double ox = dx + dy > 0 ? std::round(25 * dy / (dx + dy)) : 13;
        const double oy = dx + dy > 0 ? std::round(25 * dx / (dx + dy)) : 13;
        std::vector<QPointF> pts;
        for (const QPointF &end : {QPointF(x1, y1), QPointF(x2, y2)}) {
            pts.push_back(end + QPointF(ox, 0));
            pts.push_back(end - QPointF(ox, 0));
            pts.push_back(end + QPointF(0, oy));
            pts.push_back(end - QPointF(0, oy));
        }
        QPainterPath band;
        band.addPolygon(convexHull(pts));
        band.closeSubpath();
        return band.intersects(toQRect(given));
    }
    const RECT object = widenFlat(MakeNormalRect(m_rect));
    if (!FormRectsIntersect(object, given))
        return false;
    const int w = object.right - object.left;
    const int h = object.top - object.bottom;
    if (!whole && (m_nObjectKind == kKindRect || m_nObjectKind == kKindRoundRect
                   || m_nObjectKind == kKindEllipse)) {
        int ix, iy;
        if (m_nObjectKind == kKindEllipse) {
            // For an ellipse 282 wide the inset is 100, which leaves a middle 82 wide, well within
            // the curve. Other shapes use an eighth of the size, kept between 15 and 30: 400 gives
            // 30 and 80 gives 15.
            ix = std::max(15, w * 100 / 282);
            iy = std::max(15, h * 100 / 282);
        } else {
            ix = std::max(15, std::min(w / 8, 30));
            iy = std::max(15, std::min(h / 8, 30));
        }
        const RECT inner{object.left + ix, object.top - iy, object.right - ix,
                         object.bottom + iy};
        // An object at most 30 wide or high has no middle left after the inset, so it is hit
        // anywhere.
        if (inner.left < inner.right && inner.bottom < inner.top && rectInside(given, inner))
            return false;
    }
    switch (m_nObjectKind) {
    case kKindRect: case kKindPage: case kKindStatic: case kKindText: case kKindBarcode:
    case kKindGrid: case kKindTable: case kKindChart: case kKindCrossTable: case kKindStamp:
        return true;
    case kKindRoundRect: case kKindBitmap: {
        QPainterPath region;
        // Qt takes radii while m_roundness holds full sizes, hence the halving. An area that
        // touches only the cut-off corner does not hit.
        region.addRoundedRect(toQRect(object), m_roundness.cx / 2.0, m_roundness.cy / 2.0);
        return region.intersects(toQRect(given));
    }
    case kKindEllipse: {
        QPainterPath region;
        region.addEllipse(toQRect(object));
        return region.intersects(toQRect(given));
    }
    default:
        return false;
    }
}

void CDrawRect::DragHandle(int handle, POINT point, FormObjectOwner *engine)
{
    if (m_nObjectKind == kKindLine && handle == 2)
        handle = 5;
    if (handle < 9) {
        CDrawObj::DragHandle(handle, point, engine);
        return;
    }
    // False means the move was refused or changed nothing; then the engine is not told and nothing
    // is repainted.
    if (!dragTableHandle(handle, point))
        return;
    invalidate(engine);
    if (engine) {
        engine->OnTableHandleMoved(this, handle);
        engine->RedrawObject(this);
    }
    invalidate(engine);
}

// Changes measures only and leaves repainting to DragHandle. Each branch checks its limits before
// it writes, so a refused move leaves the table as it was.
bool CDrawRect::dragTableHandle(int handle, POINT point)
{
    const RECT n = MakeNormalRect(m_rect);
    const int top = m_rect.top;
    TableGeometry &t = m_table;
    if (handle == 9) {
        const int xm = n.left + (n.right - n.left) / 2;
        const int ym = n.bottom + (n.top - n.bottom) / 2;
        // The point is held between the centre and one unit inside the edge. The inner min keeps
        // the lower bound from exceeding the upper one on a very narrow object, which std::clamp
        // requires. With right at 200 and the point at 180 the corner becomes 40 wide, and never
        // less than 15.
        const int px = std::clamp<int>(point.x, std::min(xm, int(n.right) - 1), n.right - 1);
        const int py = std::clamp<int>(point.y, std::min(ym, int(n.top) - 1), n.top - 1);
        const SIZE corner{std::max(15, 2 * (n.right - px)), std::max(15, 2 * (n.top - py))};
        if (corner == m_roundness)
            return false;
        m_roundness = corner;
        return true;
    }
    if (handle == 10) {
        const int height = std::max(1, top - point.y);
        // The second header height grows along with the title, so the header lines above stay in
        // place: a title going from 90 to 100 takes a height of 30 to 40, and 1000 + 40 - 100 is
        // still 940. Shrinking it below 10 is refused.
        if (m_nPrintType == kPrintCrossTable) {
            const int moved = t.headerHeight2 + (height - t.titleHeight);
            if (t.headerHeight2 != 0 && moved < 10)
                return false;
            if (t.headerHeight2 != 0)
                t.headerHeight2 = moved;
        }
        t.titleHeight = height;
        return true;
    }
    if (handle == 11) {
        t.underTitleHeight = std::max(1, top - t.titleHeight - point.y);
        return true;
    }
    if (handle == 12) {
        int height = std::max(1, point.y - m_rect.bottom);
        // The summary must leave at least 4 units of detail: an object 200 high with a title of 50
        // allows 146. When there is no room at all, the height stays at 1.
        const int room = (n.top - n.bottom) - t.titleHeight - t.underTitleHeight - 4;
        height = std::max(1, std::min(height, room));
        t.summaryHeight = height;
        return true;
    }
    if (handle == 300 || handle == 301) {
        const int titleLine = top - t.titleHeight;
        if (handle == 300) {
            // Moving this line carries the one above it along, since that is measured from here;
            // its height is therefore reserved below the top. With top 1000, title 90 and a third
            // height of 30, the line may go from 920 to 960.
            const int upper = t.headerHeight3 > 0 ? top - t.headerHeight3 : top;
            if (point.y > upper - 10 || point.y < titleLine + 10)
                return false;
            t.headerHeight2 = std::max(1, point.y - titleLine);
        } else {
            const int line300 = titleLine + t.headerHeight2;
            if (point.y > top - 10 || point.y < line300 + 10)
                return false;
            t.headerHeight3 = std::max(1, point.y - line300);
        }
        return true;
    }
    if (handle >= 500 && handle < 500 + std::clamp(m_nGridRowCount, 0, kMaxRowHeights)) {
        auto &heights = TableHandles().rowHeights;
        const int row = handle - 500;
        int above = 0;
        for (int i = 0; i < row; ++i)
            above += heights[size_t(i)];
        // Measured from the upper line of the row, so the rows below move along. With top 1000,
        // title 100, 20 above and the point at 840 the height becomes 40.
        const int height = top - t.titleHeight - above - point.y;
        if (height < 10)
            return false;
        heights[size_t(row)] = height;
        return true;
    }
    if (handle >= 13 && handle < 13 + GetTableHandleCount(1)) {
        const int index = handle - 13 + m_nFirstRow;
        if (index < 0 || index >= kMaxColumnPoints)
            return false;
        auto &rows = TableHandles().rowPoints;
        POINT &p = rows[size_t(index)];
        if (m_nPrintType == kPrintTable || m_nPrintType == kPrintGrid
            || m_nPrintType == kPrintCrossTable) {
            // A table's, grid's or cross table's detail handles are its column boundaries:
            // they move sideways and never onto or past the boundary before them.
            if (point.x == p.x || (index > 0 && point.x <= rows[size_t(index - 1)].x))
                return false;
            p.x = point.x;
            return true;
        }
        if (point.y == p.y)
            return false;
        // Row points descend, so a point may not reach the one above it.
        if (index > 0 && point.y >= rows[size_t(index - 1)].y)
            return false;
        const int dy = point.y - p.y;
        p.y = point.y;
        // With the list at its start, the earlier points shift by the same amount: moving entry 2
        // down by 5 also lowers entries 0 and 1 by 5, which keeps the spacing between them.
        if (m_nFirstRow == 0) {
            for (int i = 0; i < index; ++i)
                rows[size_t(i)].y += dy;
        }
        return true;
    }
    const bool title = handle >= 101 && handle <= 100 + GetTableHandleCount(0);
    const bool summary = handle >= 201 && handle <= 200 + GetTableHandleCount(2);
    if (title || summary) {
        TableHandlePoints &handles = TableHandles();
        auto &pts = title ? handles.titleColumns : handles.summaryColumns;
        const int count = title ? GetTableHandleCount(0) : GetTableHandleCount(2);
        const int i = title ? handle - 100 : handle - 200;
        const int leftLimit = pts[size_t(i - 1)].x;
        // A boundary stays strictly between its neighbours. The last one has none to its right, so
        // it may go exactly onto the right edge, or onto the last detail point when there are any;
        // the added 1 makes that position allowed.
        int rightLimit = i < count ? int(pts[size_t(i + 1)].x) : int(n.right) + 1;
        if (i == count && GetTableHandleCount(1) > 0)
            rightLimit = handles.rowPoints[size_t(GetTableHandleCount(1) - 1)].x + 1;
        if (point.x <= leftLimit || point.x >= rightLimit || point.x == pts[size_t(i)].x)
            return false;
        pts[size_t(i)].x = point.x;
        return true;
    }
    return false;
}

CDrawObj *CDrawRect::Duplicate(FormObjectOwner *engine) const
{
    (void)engine;
    auto *copy = new CDrawRect(m_rect);
    copy->CopyStyleFrom(*this);
    copy->m_roundness = m_roundness;
    return copy;
}

// ---------------------------------------------------------------- CDrawPoly

CDrawPoly::CDrawPoly() { m_bBrush = 0; }

CDrawPoly::CDrawPoly(const RECT &rect) : CDrawObj(rect) { m_bBrush = 0; }

int CDrawPoly::HandleCount() const { return int(m_points.size()); }

POINT CDrawPoly::HandlePoint(int handle) const
{
    if (handle < 1 || handle > int(m_points.size()))
        return CDrawObj::HandlePoint(handle);
    return m_points[size_t(handle - 1)];
}

int CDrawPoly::HandleCursor(int handle) const
{
    (void)handle;
    return kCursorUpArrow;
}

// Points are shifted, not scaled: they follow the change of left and top, and a change of right or
// bottom alone leaves them in place. The shift must be worked out before the base call overwrites
// m_rect.
void CDrawPoly::MoveToRect(const RECT &rect, FormObjectOwner *engine)
{
    if (rect == m_rect)
        return;
    const int dx = rect.left - m_rect.left;
    const int dy = rect.top - m_rect.top;
    for (POINT &p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    CDrawObj::MoveToRect(rect, engine);
}

bool CDrawPoly::IntersectsRect(const RECT &rect, bool whole) const
{
    (void)whole;
    // Fewer than three points enclose no area, so the bounds decide.
    if (m_points.size() < 3)
        return FormRectsIntersect(m_rect, widenFlat(MakeNormalRect(rect)));
    QPolygonF polygon;
    for (const POINT &p : m_points)
        polygon << QPointF(p.x, p.y);
    QPainterPath region;
    // The polyline is tested as a closed shape, so an area inside it hits even without touching a
    // segment. Under this rule, parts enclosed twice by a crossing outline count as outside.
    region.setFillRule(Qt::OddEvenFill);
    region.addPolygon(polygon);
    region.closeSubpath();
    return region.intersects(toQRect(widenFlat(MakeNormalRect(rect))));
}

void CDrawPoly::DragHandle(int handle, POINT point, FormObjectOwner *engine)
{
    if (handle < 1 || handle > int(m_points.size()))
        return;
    POINT &p = m_points[size_t(handle - 1)];
    if (p == point)
        return;
    p = point;
    // RecalcBounds repaints only when the bounds change, and moving an inner point may not change
    // them, so the object is invalidated here in any case.
    RecalcBounds(engine);
    invalidate(engine);
    if (engine)
        engine->RedrawObject(this);
    invalidate(engine);
}

CDrawObj *CDrawPoly::Duplicate(FormObjectOwner *engine) const
{
    (void)engine;
    auto *copy = new CDrawPoly(m_rect);
    copy->CopyStyleFrom(*this);
    // Copying a vector's contents does not carry over its spare room, so it is reserved first.
    copy->m_points.reserve(m_points.capacity());
    copy->m_points = m_points;
    return copy;
}

// A point beyond kMaxPoints or equal to the last one is silently ignored, and the document is then
// not marked as modified.
void CDrawPoly::AddPoint(POINT point, FormObjectOwner *engine)
{
    if (int(m_points.size()) >= kMaxPoints)
        return;
    if (!m_points.empty() && m_points.back() == point)
        return;
    if (m_points.size() == m_points.capacity())
        m_points.reserve(m_points.capacity() + 10);
    m_points.push_back(point);
    // A return of 1 means the old and new areas were already invalidated; a point inside the
    // present bounds needs its own repaint.
    if (!RecalcBounds(engine))
        invalidate(engine);
    if (Document())
        Document()->SetModified();
}

// Fits m_rect around the points and returns 1 only if it changed. Without points the rectangle is
// left as it is. The old area is invalidated before the assignment and the new one after it.
int CDrawPoly::RecalcBounds(FormObjectOwner *engine)
{
    if (m_points.empty())
        return 0;
    RECT bounds{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
    for (const POINT &p : m_points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::max(bounds.top, p.y);
        bounds.bottom = std::min(bounds.bottom, p.y);
    }
    if (engine)
        m_pView = engine->DesignView();
    if (bounds == m_rect)
        return 0;
    invalidate(engine);
    m_rect = bounds;
    invalidate(engine);
    return 1;
}

// ---------------------------------------------------------------- CZoomRect

CZoomRect::CZoomRect() : CDrawObj(RECT{}) {}

int CZoomRect::HandleCursor(int handle) const
{
    (void)handle;
    return kCursorSizeNWSE;
}

// Only the grip at the bottom right corner can be hit: with right 200 and bottom 100 that is x 195
// to 209 and y 96 to 110. The point is not snapped.
int CZoomRect::HitTestPoint(POINT &point, FormObjectOwner *engine, int mode)
{
    (void)engine;
    (void)mode;
    return m_rect.right - 5 <= point.x && point.x < m_rect.right + 10
        && m_rect.bottom - 5 < point.y && point.y <= m_rect.bottom + 10;
}

bool CZoomRect::IntersectsRect(const RECT &rect, bool whole) const
{
    (void)rect;
    (void)whole;
    return false;
}

void CZoomRect::DragHandle(int handle, POINT point, FormObjectOwner *engine)
{
    (void)handle;
    // Only the drag point moves; m_rect keeps its size, and FrameMarks shows the dragged corner
    // while the frame is locked.
    m_ptDrag = point;
    DesignHost *host = engine ? engine->DesignView() : Document();
    if (host)
        host->InvalidateFormRect(MakeNormalRect(m_rect.left, m_rect.top, point.x, point.y), 200);
}

// The first rectangle after the count was reset replaces m_rect, later ones extend it. A locked
// frame ignores them all.
void CZoomRect::UnionWith(const RECT &rect)
{
    if (m_bLocked)
        return;
    const RECT r = MakeNormalRect(rect);
    if (m_nCount == 0) {
        m_rect = r;
    } else {
        m_rect.left = std::min(m_rect.left, r.left);
        m_rect.top = std::max(m_rect.top, r.top);
        m_rect.right = std::max(m_rect.right, r.right);
        m_rect.bottom = std::min(m_rect.bottom, r.bottom);
    }
    ++m_nCount;
}

void CZoomRect::RecalcFromSelection(FormObjectOwner *engine)
{
    if (!engine)
        return;
    // Resetting the count lets the first selected object start the frame afresh; otherwise it
    // could only grow. With an empty selection the old rectangle stays.
    if (!m_bLocked)
        m_nCount = 0;
    for (CDrawObj *object : engine->Selection())
        UnionWith(object->m_rect);
    if (engine->DesignView())
        engine->DesignView()->InvalidateFormRect(m_rect, 200);
}

std::vector<SelectionMark> CZoomRect::FrameMarks()
{
    // A drag point of (-1, -1) stands for no drag yet and is first set to the frame's own corner,
    // so a locked frame has a usable end point from the start.
    if (m_ptDrag.x == -1 && m_ptDrag.y == -1)
        m_ptDrag = POINT{m_rect.right, m_rect.bottom};
    const POINT end = m_bLocked ? m_ptDrag : POINT{m_rect.right, m_rect.bottom};
    SelectionMark frame;
    frame.frame = MakeNormalRect(m_rect.left, m_rect.top, end.x, end.y);
    frame.colour = RGB(170, 170, 0);
    SelectionMark grip;
    grip.shape = SelectionMark::FilledSquare;
    grip.centre = end;
    grip.size = 12;
    return {frame, grip};
}

void CZoomRect::DrawFrame(CFDC *dc)
{
    // The marks are built before the painter is checked, so the drag point gets its starting value
    // even when nothing is painted.
    const std::vector<SelectionMark> marks = FrameMarks();
    if (g_markPainter)
        g_markPainter(dc, marks);
}
