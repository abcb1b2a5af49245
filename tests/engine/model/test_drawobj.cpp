// Geometry of the form-object base classes: handles, hit tests, dragging,
// keyboard resizing, table handles and the table link.

#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

namespace {

// A rectangle 200 wide and 400 high; top has the larger y.
constexpr RECT kBox{100, 500, 300, 100};

// A rectangle-shaped object of one editor kind.
struct Shape : CDrawRect {
    // Every kind except kKindStatic gets the print type of a line, kKindTable included. Tests that
    // need the behaviour of a table print object therefore set m_nPrintType to kPrintTable
    // themselves.
    explicit Shape(int kind, RECT rect = kBox)
    {
        m_rect = rect;
        m_nObjectKind = kind;
        m_nPrintType = kind == kKindStatic ? kPrintStatic : kPrintLine;
    }
};

struct HandleCase {
    int handle;
    POINT point;
};

} // namespace

TEST(DrawObjHandles, EightHandlesWalkTheRectangleClockwise)
{
    const Shape shape(kKindRect);
    // Numbering starts at the top left. Handle 2 lies at x = (100 + 300) / 2 = 200 and handle 4 at
    // y = (500 + 100) / 2 = 300. Numbers without a handle, here 0 and 99, give the top left
    // corner.
    const HandleCase cases[] = {
        {1, {100, 500}}, {2, {200, 500}}, {3, {300, 500}}, {4, {300, 300}},
        {5, {300, 100}}, {6, {200, 100}}, {7, {100, 100}}, {8, {100, 300}},
        {0, {100, 500}}, {99, {100, 500}},
    };
    EXPECT_EQ(shape.HandleCount(), 8);
    for (const HandleCase &c : cases)
        EXPECT_EQ(shape.HandlePoint(c.handle), c.point) << "handle " << c.handle;
}

TEST(DrawObjHandles, MiddleHandlesTruncateTowardTheFirstEdge)
{
    // Odd sizes show the rounding: 5 / 2 gives 2 and -5 / 2 gives -2, where rounding down would
    // give -3.
    const Shape shape(kKindRect, RECT{0, 0, 5, -5});
    EXPECT_EQ(shape.HandlePoint(2), (POINT{2, 0}));
    EXPECT_EQ(shape.HandlePoint(4), (POINT{5, -2}));
}

TEST(DrawObjHandles, LineHasTwoHandlesItsEnds)
{
    const Shape line(kKindLine, RECT{10, 50, 90, 20});
    EXPECT_EQ(line.HandleCount(), 2);
    EXPECT_EQ(line.HandlePoint(1), (POINT{10, 50}));
    EXPECT_EQ(line.HandlePoint(2), (POINT{90, 20}));
    // On a rectangle handle 2 is the top middle and has the north-south cursor; on a line it is
    // the far end, so the cursor must depend on the object's kind as well as on the number.
    EXPECT_EQ(line.HandleCursor(2), kCursorSizeNWSE);
}

TEST(DrawObjHandles, CursorsByHandle)
{
    const Shape shape(kKindRect);
    // Opposite handles share a cursor, as 1 and 5 do. Higher numbers belong to the grips and to
    // the table handles, which lie in number ranges, so the list takes samples from them, among
    // them the neighbours 12 and 13, and 599 and 600, where the cursor changes.
    const std::pair<int, int> cases[] = {
        {1, kCursorSizeNWSE}, {5, kCursorSizeNWSE}, {2, kCursorSizeNS}, {6, kCursorSizeNS},
        {3, kCursorSizeNESW}, {7, kCursorSizeNESW}, {4, kCursorSizeWE}, {8, kCursorSizeWE},
        {9, kCursorCorner}, {10, kCursorTableLine}, {12, kCursorTableLine},
        {13, kCursorTableRow}, {150, kCursorTableRow}, {300, kCursorTableLine},
        {301, kCursorTableLine}, {500, kCursorTableLine}, {599, kCursorTableLine},
        {600, kCursorTableRow}, {0, kCursorSizeNWSE},
    };
    for (const auto &[handle, cursor] : cases)
        EXPECT_EQ(shape.HandleCursor(handle), cursor) << "handle " << handle;
    // A polygon answers differently for the same number: its handle 1 is a point and not a corner.
    CDrawPoly poly;
    EXPECT_EQ(poly.HandleCursor(1), kCursorUpArrow);
}

TEST(DrawObjHitTest, EdgesOfTheRectangle)
{
    // Left and top edges belong to the object, right and bottom do not.
    struct Case {
        POINT point;
        int hit;
        const char *what;
    } cases[] = {
        {{100, 300}, 1, "left edge"},   {{300, 300}, 0, "right edge"},
        {{299, 300}, 1, "just inside right"}, {{200, 500}, 1, "top edge"},
        {{200, 100}, 0, "bottom edge"}, {{200, 101}, 1, "just above bottom"},
        {{99, 300}, 0, "left of it"},   {{200, 501}, 0, "above it"},
    };
    for (const Case &c : cases) {
        // Each case gets a new shape and its own copy of the point, because HitTestPoint stores
        // its answer in m_bHit and takes the point by reference, so it can move it. The last
        // argument 0 asks for the object itself and not for a handle.
        Shape shape(kKindRect);
        POINT p = c.point;
        EXPECT_EQ(shape.HitTestPoint(p, nullptr, 0), c.hit) << c.what;
        EXPECT_EQ(shape.m_bHit, c.hit) << c.what;
    }
}

TEST(DrawObjHitTest, HandleUnderThePointSnapsItToTheEdges)
{
    Shape shape(kKindRect);
    // The point is 4 units right of and 3 below the corner (300, 500), so it is caught and then
    // moved exactly onto that corner.
    POINT p{304, 497};  // within 6 pixels of handle 3 (one unit a pixel)
    EXPECT_EQ(shape.HitTestPoint(p, nullptr, 1), 3);
    EXPECT_EQ(p, (POINT{300, 500}));
    // This point lies inside the box, yet the answer is 0: with the last argument 1 only handles
    // count, and the nearest one, (300, 300), is 50 units away.
    POINT far{250, 250};
    EXPECT_EQ(shape.HitTestPoint(far, nullptr, 1), 0);
}

TEST(DrawObjHitTest, CoarseModeNeverFindsCornersNorLines)
{
    Shape shape(kKindRect);
    POINT corner{100, 500};
    EXPECT_EQ(shape.HitTestPoint(corner, nullptr, 10), 0);
    // The top middle is found where the corner was not, so the coarse mode is limited to side
    // handles. The line below shows the same for its end, which only the fine mode finds.
    POINT side{200, 500};
    EXPECT_EQ(shape.HitTestPoint(side, nullptr, 10), 2);
    Shape line(kKindLine);
    POINT end{100, 500};
    EXPECT_EQ(line.HitTestPoint(end, nullptr, 10), 0);
    EXPECT_EQ(line.HitTestPoint(end, nullptr, 1), 1);
}

TEST(DrawObjHitTest, HiddenHandleRectangleHoldsNoPoint)
{
    Shape table(kKindTable);
    table.m_table.titleHeight = 0;  // handle 10 hidden
    // Left equals right and top equals bottom, so the rectangle has no area and no point can fall
    // into it.
    const RECT r = table.GetHandleRect(10, nullptr);
    EXPECT_EQ(r, (RECT{-1, 1, -1, 1}));
}

TEST(DrawObjHitTest, HandleRectangleFollowsTheViewScale)
{
    // A view at half size whose device y grows downward, hence the changed sign. The two
    // conversions undo each other for even coordinates, which the test relies on.
    struct HalfScale : DesignHost {
        POINT LogicalToDevice(POINT p) const override { return {p.x / 2, -p.y / 2}; }
        POINT DeviceToLogical(POINT p) const override { return {p.x * 2, -p.y * 2}; }
    } view;
    CShowCtrl engine;
    // The engine keeps a plain pointer to the view, so view is declared before it and is destroyed
    // after it.
    engine.m_doc.m_pView = &view;
    const Shape shape(kKindRect);
    // 6 pixels are 12 form units at this scale.
    EXPECT_EQ(shape.GetHandleRect(1, &engine), (RECT{88, 512, 112, 488}));
}

TEST(DrawObjIntersects, HollowShapesMissWhenOnlyTheirInsideIsTouched)
{
    // This rectangle sits around the centre (200, 300) and touches no outline. The next one
    // crosses x = 100 at mid height, where the left edge of the box and the leftmost point of the
    // ellipse meet, so one rectangle serves all three kinds. The second argument says whether the
    // inside counts too.
    const RECT inside{180, 320, 220, 280};
    const RECT onOutline{95, 320, 105, 280};
    for (int kind : {kKindRect, kKindRoundRect, kKindEllipse}) {
        Shape shape(kind);
        EXPECT_FALSE(shape.IntersectsRect(inside, false)) << kind;
        EXPECT_TRUE(shape.IntersectsRect(inside, true)) << kind;
        EXPECT_TRUE(shape.IntersectsRect(onOutline, false)) << kind;
    }
    const RECT apart{400, 600, 450, 550};
    EXPECT_FALSE(Shape(kKindRect).IntersectsRect(apart, true));
}

TEST(DrawObjIntersects, EllipseMissesTheCornersOfItsBox)
{
    Shape ellipse(kKindEllipse);
    // The ellipse has its centre at (200, 300) and half axes of 100 and 200. The rectangle's
    // nearest corner (105, 495) gives 0.95² + 0.975², about 1.85, which is more than 1 and so
    // outside, although it lies within the box. At x = 200 and y = 495 the sum is about 0.95,
    // which is inside.
    EXPECT_FALSE(ellipse.IntersectsRect(RECT{101, 499, 105, 495}, true));
    EXPECT_TRUE(ellipse.IntersectsRect(RECT{198, 499, 202, 495}, true));
}

TEST(DrawObjIntersects, LineBandCatchesNearbyRectanglesOnly)
{
    Shape line(kKindLine, RECT{0, 0, 1000, 0});  // horizontal
    // A line has no inside, so it is caught by a band around it: a rectangle 18 to 20 units away
    // is hit, one 38 to 40 units away is not.
    EXPECT_TRUE(line.IntersectsRect(RECT{500, 20, 502, 18}, false));
    EXPECT_FALSE(line.IntersectsRect(RECT{500, 40, 502, 38}, false));
    // A line whose ends coincide has no direction to build a band along, but it must still be
    // selectable at its point.
    Shape dot(kKindLine, RECT{50, 50, 50, 50});
    EXPECT_TRUE(dot.IntersectsRect(RECT{49, 51, 51, 49}, false));
    EXPECT_FALSE(dot.IntersectsRect(RECT{200, 200, 210, 190}, false));
}

TEST(DrawObjIntersects, FreeLineUsesItsPolygon)
{
    CDrawPoly poly;
    for (POINT p : {POINT{0, 0}, POINT{100, 0}, POINT{0, 100}})
        poly.AddPoint(p, nullptr);
    // The slanted side runs along x + y = 100. The first rectangle reaches at most 12 + 20 = 32
    // and lies inside; the second starts at 80 + 88 = 168 and is outside, although it is within
    // the bounding box.
    EXPECT_TRUE(poly.IntersectsRect(RECT{10, 20, 12, 18}, true));
    EXPECT_FALSE(poly.IntersectsRect(RECT{80, 90, 82, 88}, true));
}

TEST(DrawObjDrag, EachHandleMovesItsEdges)
{
    const POINT to{150, 450};
    // Corner handles move two edges and side handles one, so handle 2 takes over only y = 450 and
    // handle 4 only x = 150. The unknown number 42 acts like handle 1.
    const std::pair<int, RECT> cases[] = {
        {1, {150, 450, 300, 100}}, {2, {100, 450, 300, 100}}, {3, {100, 450, 150, 100}},
        {4, {100, 500, 150, 100}}, {5, {100, 500, 150, 450}}, {6, {100, 500, 300, 450}},
        {7, {150, 500, 300, 450}}, {8, {150, 500, 300, 100}}, {42, {150, 450, 300, 100}},
    };
    for (const auto &[handle, expected] : cases) {
        CDrawObj object(kBox);
        object.DragHandle(handle, to, nullptr);
        EXPECT_EQ(object.m_rect, expected) << "handle " << handle;
    }
}

TEST(DrawObjDrag, LineHandleTwoDragsTheEnd)
{
    Shape line(kKindLine, RECT{0, 0, 100, 0});
    // For a line, handle 2 takes both coordinates of the point; on a rectangle it would move only
    // the top edge.
    line.DragHandle(2, POINT{80, -40}, nullptr);
    EXPECT_EQ(line.m_rect, (RECT{0, 0, 80, -40}));
}

TEST(DrawObjDrag, KeyboardResizeByModifiers)
{
    // Without a modifier, directions 1 and 3 move the whole box, while 2 and 4 move one edge.
    // Shift works with the numbers 11 and 13 for the left and top edges; with Ctrl or Alt the
    // handle chooses the edge and the direction stays 0. Combinations outside these leave the box
    // as it is.
    struct Case {
        int handle, direction, modifiers;
        RECT expected;
        const char *what;
    } cases[] = {
        {0, 1, 0, {110, 500, 310, 100}, "move right"},
        {0, 3, 0, {100, 480, 300, 80}, "move down"},
        {0, 2, 0, {100, 500, 310, 100}, "right edge"},
        {0, 4, 0, {100, 500, 300, 80}, "bottom edge"},
        {0, 7, 0, kBox, "unknown direction"},
        {0, 11, kModShift, {110, 500, 300, 100}, "shift left edge"},
        {0, 13, kModShift, {100, 480, 300, 100}, "shift top edge"},
        {0, 2, kModShift, kBox, "shift does not take direction 2"},
        {2, 0, kModCtrl, {100, 480, 300, 100}, "ctrl top"},
        {8, 0, kModAlt, {110, 500, 300, 100}, "alt left"},
        {1, 0, kModCtrl, kBox, "ctrl corner does nothing"},
    };
    for (const Case &c : cases) {
        CDrawObj object(kBox);
        // The rectangle and the drag start are the same at the outset, so the expected values hold
        // whichever of them the step of 10 and -20 is added to.
        object.m_rcDragStart = kBox;
        object.ResizeByDelta(c.handle, c.direction, 10, -20, c.modifiers, nullptr);
        EXPECT_EQ(object.m_rect, c.expected) << c.what;
    }
    CDrawObj table(kBox);
    table.m_nPrintType = kPrintTable;
    table.m_rcDragStart = kBox;
    // The same call moves the right edge of other objects to 310, as the case "right edge" above
    // shows.
    table.ResizeByDelta(0, 2, 10, 0, 0, nullptr);
    EXPECT_EQ(table.m_rect, kBox) << "tables keep their size";
}

TEST(DrawPoly, AddPointSkipsRepeatsAndStopsAt200)
{
    CDrawPoly poly;
    poly.AddPoint(POINT{1, 1}, nullptr);
    poly.AddPoint(POINT{1, 1}, nullptr);
    EXPECT_EQ(poly.HandleCount(), 1);
    // Offers 249 more points after (1, 1). The 200th point in all is (200, -200); the later ones
    // are dropped and must not widen the bounding box either, which is why it ends at 200 and
    // -200.
    for (int i = 2; i <= 250; ++i)
        poly.AddPoint(POINT{i, -i}, nullptr);
    EXPECT_EQ(poly.HandleCount(), CDrawPoly::kMaxPoints);
    EXPECT_EQ(poly.m_rect, (RECT{1, 1, 200, -200}));
}

TEST(DrawPoly, MoveMovesPointsAndHandleDragMovesOnePoint)
{
    CDrawPoly poly;
    for (POINT p : {POINT{0, 0}, POINT{50, -20}, POINT{100, 10}})
        poly.AddPoint(p, nullptr);
    // The box spans the points: its top is the largest y, 10, and its bottom the smallest, -20.
    EXPECT_EQ(poly.m_rect, (RECT{0, 10, 100, -20}));
    // The target has the same size, so every point shifts by 10 and 5: (50, -20) becomes (60,
    // -15).
    poly.MoveToRect(RECT{10, 15, 110, -15}, nullptr);
    EXPECT_EQ(poly.m_points[1], (POINT{60, -15}));
    // Handles count from 1 and points from 0, so handle 2 is m_points[1]. The box is worked out
    // again from (10, 5), (200, -100) and (110, 15).
    poly.DragHandle(2, POINT{200, -100}, nullptr);
    EXPECT_EQ(poly.m_points[0], (POINT{10, 5}));
    EXPECT_EQ(poly.m_points[1], (POINT{200, -100}));
    EXPECT_EQ(poly.m_rect, (RECT{10, 15, 200, -100}));
    poly.DragHandle(9, POINT{0, 0}, nullptr);  // no such point
    EXPECT_EQ(poly.HandleCount(), 3);
}

TEST(DrawRectTableHandles, TitleHandleStaysBelowTheTop)
{
    Shape table(kKindTable);
    table.m_nPrintType = kPrintTable;
    table.m_table.titleHeight = 50;
    EXPECT_EQ(table.HandlePoint(10), (POINT{190, 450}));
    // The title height is the top minus the dragged y. Here 500 - 600 = -100 is held at the
    // minimum of 1; the next drag gives 500 - 420 = 80.
    table.DragHandle(10, POINT{190, 600}, nullptr);
    EXPECT_EQ(table.m_table.titleHeight, 1);
    table.DragHandle(10, POINT{190, 420}, nullptr);
    EXPECT_EQ(table.m_table.titleHeight, 80);
}

TEST(DrawRectTableHandles, CornerGripClampsBetweenMiddleAndEdge)
{
    Shape round(kKindRoundRect);
    // The grip lies half the roundness in from the corner, so the largest roundness is the box's
    // full size, 200 by 400, with the grip at the centre. The smallest is 15, and 15 / 2 = 7 puts
    // the grip at (293, 493).
    round.DragHandle(9, POINT{0, 0}, nullptr);  // far past the middle
    EXPECT_EQ(round.m_roundness, (SIZE{200, 400}));
    round.DragHandle(9, POINT{300, 500}, nullptr);  // onto the corner
    EXPECT_EQ(round.m_roundness, (SIZE{15, 15}));
    EXPECT_EQ(round.HandlePoint(9), (POINT{293, 493}));
}

TEST(DrawRectTableHandles, SummaryAndRowsAreBoundsChecked)
{
    Shape table(kKindTable);
    table.m_nPrintType = kPrintTable;
    table.m_table.titleHeight = 50;
    table.m_table.underTitleHeight = 30;
    // The summary can grow only into what the title and the column heads leave free: 400 - 50 - 30
    // - 4 = 316, however far the point is dragged.
    table.DragHandle(12, POINT{200, 10000}, nullptr);
    EXPECT_EQ(table.m_table.summaryHeight, 400 - 50 - 30 - 4);
    // Counts from a file larger than the arrays never reach past them.
    table.m_table.rowHandleCount = 5000;
    table.m_table.titleColumnCount = 5000;
    table.m_nGridRowCount = 5000;
    table.m_nFirstRow = 0;
    EXPECT_EQ(table.GetTableHandleCount(1), kMaxColumnPoints);
    EXPECT_EQ(table.HandlePoint(13 + 4000).x, 100) << "beyond the counts: a plain handle";
    // These numbers reach far into the row, column and grid line ranges. No coordinates are
    // compared afterwards; the calls are there to take high indexes through the bounds checks.
    table.DragHandle(13 + 78, POINT{0, -5}, nullptr);
    table.DragHandle(100 + 78, POINT{5, 0}, nullptr);
    table.DragHandle(500 + 99, POINT{0, 0}, nullptr);
    const auto marks = table.SelectionMarks(1, 1);
    EXPECT_FALSE(marks.empty());
}

TEST(DrawRectTableHandles, RowPointsMoveDownwardOnly)
{
    Shape table(kKindTable);
    table.m_table.rowHandleCount = 2;
    // The first row shifts the numbering: handle 14 is rowPoints[14 - 13 + 1], that is index 2.
    // The print type is still that of a line here, so the handle moves up and down.
    table.m_nFirstRow = 1;
    table.TableHandles().rowPoints[1] = POINT{100, 400};
    table.TableHandles().rowPoints[2] = POINT{100, 300};
    table.DragHandle(14, POINT{100, 450}, nullptr);  // above the previous row: refused
    EXPECT_EQ(table.TableHandles().rowPoints[2].y, 300);
    table.DragHandle(14, POINT{100, 250}, nullptr);
    EXPECT_EQ(table.TableHandles().rowPoints[2].y, 250);
}

TEST(DrawRectTableHandles, ATablesDetailHandlesAreColumnBoundaries)
{
    // The table print object lays its detail handles on one line, at the
    // column boundaries: a drag moves them sideways, never past the one before.
    Shape table(kKindTable);
    table.m_nPrintType = kPrintTable;
    table.m_table.rowHandleCount = 2;
    table.m_nFirstRow = 1;
    // Three boundaries on one line, y = 400. Handle 14 is again index 2, but with the print type
    // kPrintTable it moves sideways.
    table.TableHandles().rowPoints[0] = POINT{100, 400};
    table.TableHandles().rowPoints[1] = POINT{200, 400};
    table.TableHandles().rowPoints[2] = POINT{300, 400};
    struct Row {
        const char *name;
        POINT to;
        POINT expected;
    } rows[] = {
        {"onto the previous boundary: refused", {200, 380}, {300, 400}},
        {"left of the previous boundary: refused", {150, 400}, {300, 400}},
        {"sideways, the row's y kept", {260, 250}, {260, 400}},
        {"wider", {420, 500}, {420, 400}},
    };
    // The rows run in order on the same table and build on each other: the two refused drags leave
    // the boundary at 300, the third moves it to 260 and the fourth starts from there. Landing
    // exactly on the previous boundary, x = 200, is refused as well, so a column cannot reach zero
    // width.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        table.DragHandle(14, row.to, nullptr);
        EXPECT_EQ(table.TableHandles().rowPoints[2], row.expected);
        EXPECT_EQ(table.TableHandles().rowPoints[1], (POINT{200, 400}));
    }
}

TEST(DrawObjTableLink, KindZeroLeavesTheStateAlone)
{
    CDrawObj table(kBox);
    table.m_nLinkRelation = 3;
    // The point lies inside the box, so the 0 comes from the link kind and not from a miss. The
    // relation set beforehand has to survive, because only ClearTableLink resets it.
    EXPECT_EQ(table.ComputeTableLink(POINT{150, 450}), 0);
    EXPECT_EQ(table.m_nLinkRelation, 3);
    table.ClearTableLink();
    EXPECT_EQ(table.m_nLinkColumn, kNoLinkColumn);
    EXPECT_EQ(table.m_nLinkRelation, 0);
    EXPECT_EQ(table.m_rcTableLink, RECT{});
}

TEST(DrawObjTableLink, AreasAndColumns)
{
    Shape table(kKindTable);
    table.m_nPrintType = kPrintTable;
    // With the box from 500 down to 100, the title takes 500 to 450, the summary 140 to 100, and
    // the detail area what lies between. Two columns need three boundary points: 100 to 180 and
    // 180 to 300.
    table.m_table.titleHeight = 50;
    table.m_table.summaryHeight = 40;
    table.m_table.titleColumnCount = 2;
    table.TableHandles().titleColumns[0] = POINT{100, 500};
    table.TableHandles().titleColumns[1] = POINT{180, 500};
    table.TableHandles().titleColumns[2] = POINT{300, 500};
    table.m_nLinkKind = 1;
    // The result repeats the link kind on a hit, while m_nLinkRelation tells the area: 3 for the
    // detail area and 4 for the summary, since y = 120 is below 140.
    EXPECT_EQ(table.ComputeTableLink(POINT{150, 300}), 1);
    EXPECT_EQ(table.m_nLinkRelation, 3);
    EXPECT_EQ(table.m_rcTableLink, (RECT{100, 450, 300, 140}));
    EXPECT_EQ(table.ComputeTableLink(POINT{150, 120}), 1);
    EXPECT_EQ(table.m_nLinkRelation, 4);
    table.m_nLinkKind = 2;
    // Kind 2 links to a single column: x = 200 falls between 180 and 300, which is column 1
    // counted from 0, and the link rectangle shrinks to that column's title cell.
    EXPECT_EQ(table.ComputeTableLink(POINT{200, 480}), 2);
    EXPECT_EQ(table.m_nLinkRelation, 2);
    EXPECT_EQ(table.m_nLinkColumn, 1);
    EXPECT_EQ(table.m_rcTableLink, (RECT{180, 500, 300, 450}));
    EXPECT_EQ(table.ComputeTableLink(POINT{50, 480}), 0) << "outside the table";
}

TEST(DrawObjMarks, FrameColourAndCornerHandlesByMode)
{
    const Shape shape(kKindRect);
    // With 0 as the first argument the object gets no marks at all. The second argument is the
    // mode: 2 gives a frame as the first mark, 1 gives squares on all eight handles and no frame.
    EXPECT_TRUE(shape.SelectionMarks(0, 1).empty());
    auto marks = shape.SelectionMarks(1, 2);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].shape, SelectionMark::Frame);
    EXPECT_EQ(marks[0].colour, RGB(255, 170, 170));
    // Mode 2: the frame and the four side handles only, shifted by one unit.
    EXPECT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[1].centre, (POINT{200, 499}));
    marks = shape.SelectionMarks(1, 1);
    EXPECT_EQ(marks.size(), 8u);
    EXPECT_EQ(marks[0].shape, SelectionMark::FilledSquare);
    EXPECT_EQ(marks[0].size, 13);

    const Shape text(kKindStatic);
    EXPECT_EQ(text.SelectionMarks(2, 2)[0].colour, RGB(170, 170, 255));
    const Shape line(kKindLine, RECT{0, 100, 500, 100});
    marks = line.SelectionMarks(1, 2);
    ASSERT_EQ(marks.size(), 1u) << "a line gets its frame only";
    // A horizontal line would give a frame without height, so the frame extends 5 units to each
    // side of y = 100.
    EXPECT_EQ(marks[0].frame, (RECT{0, 105, 500, 95}));
}

TEST(ZoomRect, UnionAndGrip)
{
    CZoomRect frame;
    EXPECT_EQ(frame.m_ptDrag, (POINT{-1, -1}));
    frame.UnionWith(RECT{10, 50, 40, 20});
    // The union takes the outermost value of each edge: left 10, top 80, right 90, bottom 20. The
    // frame's initial rectangle does not count, since zeros merged in would have pulled left and
    // bottom to 0.
    frame.UnionWith(RECT{30, 80, 90, 60});
    EXPECT_EQ(frame.m_rect, (RECT{10, 80, 90, 20}));
    // The only place that responds is the grip at the bottom right corner (90, 20), here 5 units
    // away. A point in the middle of the frame is no hit, and selecting by rectangle does not
    // catch the frame even with its own rectangle.
    POINT grip{95, 25};
    EXPECT_TRUE(frame.HitTestPoint(grip, nullptr, 0));
    POINT off{50, 50};
    EXPECT_FALSE(frame.HitTestPoint(off, nullptr, 0));
    EXPECT_FALSE(frame.IntersectsRect(frame.m_rect, true));
    // Once locked, the frame ignores further unions, even one that encloses it completely.
    frame.m_bLocked = 1;
    frame.UnionWith(RECT{-500, 500, 500, -500});
    EXPECT_EQ(frame.m_rect, (RECT{10, 80, 90, 20}));
    const auto marks = frame.FrameMarks();
    EXPECT_EQ(marks[0].colour, RGB(170, 170, 0));
    EXPECT_EQ(marks[1].centre, (POINT{90, 20}));
}
