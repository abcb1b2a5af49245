// The canvas's drawing tools driven by mouse events as the window system
// sends them (press, moves, release; a double-click as press, release,
// double-click, release): the selection, rectangles and undo steps after
// each gesture.

#include "designer/view/drawtoolview.h"
#include "designer/view/kqeditorview.h"

#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"
#include "tests/designer/view/canvasfixture.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using designer::CKQEditorView;

// Objects of forms/editcore.txt, bottom first.
enum EditPlace { RectA, RectB, Filled1, Filled2, Filled3, Rule, Heading, Price };
// Objects of forms/tools.txt.
enum ToolPlace { Left, Right };

constexpr int kSelectTool = 32770;
constexpr int kRectTool = 32772;
constexpr int kKeepCreating = 139;

using ToolView = testsupport::CanvasFixture;

// Form y falls going down the page, so after normalising, top is the larger number and top minus
// bottom gives a positive height. {200, -200, 600, -600} becomes {0, 0, 400, 400}, which compares
// directly with a width and height anchored at zero.
RECT sizeOf(const RECT &r)
{
    const RECT n = MakeNormalRect(r);
    return RECT{0, 0, n.right - n.left, n.top - n.bottom};
}

// ---------------------------------------------------------------- creation

struct ClickCase {
    const char *name;
    int command;
    int pixels;         // how far the release lies from the press on both axes
    bool defaultSize;   // the object takes the tool's default size
    // Left at zero in rows where the drag sets the size, because those rows never read it.
    int width, height;  // the default size, form units
};

class ClickSize : public ::testing::TestWithParam<ClickCase> {};

// Presses at one point and releases the same number of pixels away on both axes. The row says
// whether that distance still counts as a click, which gives the default size, or as a pull, which
// puts the opposite corner under the release.
TEST_P(ClickSize, AClickGivesTheDefaultSizeADragItsOwn)
{
    const ClickCase &c = GetParam();
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(c.command));
    const size_t before = v.objectCount();
    const int steps = v.steps();
    const QPoint from = v.client(400, -1800);
    const QPoint to = from + QPoint(c.pixels, c.pixels);
    // A pixel covers several form units, so the expected corner is read back from the pixel
    // pressed. Comparing with 400, -1800 itself could fail through rounding alone.
    const RECT pressed = v.formAt(from);
    v.drag(from, to);
    ASSERT_EQ(v.objectCount(), before + 1);
    const RECT made = v.newest()->m_rect;
    EXPECT_EQ(made.left, pressed.left);
    EXPECT_EQ(made.top, pressed.top);
    if (c.defaultSize) {
        EXPECT_EQ(sizeOf(made), (RECT{0, 0, c.width, c.height}));
    } else {
        const RECT pulled = v.formAt(to);
        EXPECT_EQ(made.right, pulled.left);
        EXPECT_EQ(made.bottom, pulled.top);
    }
    // Creation and pulling to size are one step; the tool returns to selection.
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_EQ(v.shape(), 1);
    EXPECT_TRUE(v.view.CommandChecked(kSelectTool));
    // A single undo must remove the object altogether. If sizing had recorded a step of its own,
    // the object would still be there after this call.
    EXPECT_EQ(v.view.Undo(), 1);
    EXPECT_EQ(v.objectCount(), before);
}

// The rows stand on both sides of each tool's threshold: the rectangle turns from click to drag
// between 4 and 5 pixels, the chart between 9 and 10. A change to either limit shows up as one
// failing row.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClickSize,
    ::testing::Values(ClickCase{"rectangle_click", kRectTool, 0, true, 100, 50},
                      ClickCase{"rectangle_4_pixels_is_a_click", kRectTool, 4, true, 100, 50},
                      ClickCase{"rectangle_5_pixels_is_a_drag", kRectTool, 5, false, 0, 0},
                      ClickCase{"ellipse_click", 32774, 0, true, 100, 50},
                      ClickCase{"chart_9_pixels_is_a_click", 32847, 9, true, 500, 300},
                      ClickCase{"chart_10_pixels_is_a_drag", 32847, 10, false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanvasTools, ToolButtonsAreRadioMarkedByTheCurrentShape)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    // Attached before the command runs, so the count of one at the end covers exactly the switch
    // from shape 1 to shape 6.
    QSignalSpy changed(&v.view, &CKQEditorView::drawShapeChanged);
    EXPECT_TRUE(v.view.CommandChecked(kSelectTool));
    ASSERT_TRUE(v.view.RunCommand(32774));
    EXPECT_EQ(v.shape(), 6);
    EXPECT_TRUE(v.view.CommandChecked(32774));
    EXPECT_FALSE(v.view.CommandChecked(kSelectTool));
    EXPECT_EQ(changed.count(), 1);
    // The data-object button chooses no tool.
    bool enabled = true;
    // The return value tells whether the command belongs to a drawing tool at all. Whether a tool
    // may be used now comes back separately through the pointer, which is what the second-table
    // test reads.
    EXPECT_FALSE(v.view.ToolCommandEnabled(5001, &enabled));
}

TEST(CanvasTools, KeepCreatingLeavesTheToolAfterADrag)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(kKeepCreating));
    EXPECT_TRUE(v.view.CommandChecked(kKeepCreating));
    ASSERT_TRUE(v.view.RunCommand(kRectTool));
    v.drag(v.client(300, -1800), v.client(500, -1900));
    v.drag(v.client(300, -2000), v.client(500, -2100));
    // The form starts with two objects, so two drags make four. The second drag draws only because
    // the first one left the tool in place.
    EXPECT_EQ(v.objectCount(), 4u);
    EXPECT_EQ(v.shape(), 4);
    // A click without a move ends the tool even so.
    v.click(v.client(300, -2300));
    EXPECT_EQ(v.objectCount(), 5u);
    EXPECT_EQ(v.shape(), 1);
    // The command is a toggle: running it a second time takes the mark off again.
    ASSERT_TRUE(v.view.RunCommand(kKeepCreating));
    EXPECT_FALSE(v.view.CommandChecked(kKeepCreating));
}

struct SheetCase {
    const char *name;
    int command;
    std::vector<int> requests;  // what the view asked of the sheets
};

class SheetAfterCreate : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetAfterCreate, AsksForTheSheetOnlyWhereTheKindWantsIt)
{
    const SheetCase &c = GetParam();
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    std::vector<int> requests;
    // The checks in this callback run at the moment of the request, in the middle of the release
    // handling. Looking after the drag could not show whether the capture was given back before or
    // after the sheet was asked for.
    v.view.openPropertySheetAfterCreate = [&](int request) {
        // The sheet opens with the mouse given back and the object sized.
        EXPECT_FALSE(v.view.HasMouseCapture());
        EXPECT_EQ(v.view.drawShape(), 1);
        requests.push_back(request);
    };
    QSignalSpy released(&v.view, &CKQEditorView::toolReleased);
    ASSERT_TRUE(v.view.RunCommand(c.command));
    v.drag(v.client(300, -1800), v.client(700, -2000));
    // Comparing whole lists catches a request that is missing, repeated or of another value; for
    // the kinds without a sheet the list has to stay empty.
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(v.shape(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SheetAfterCreate,
    ::testing::Values(SheetCase{"image", 32777, {1}}, SheetCase{"barcode", 32780, {1}},
                      SheetCase{"stamp", 32970, {1}}, SheetCase{"grid", 32781, {1}},
                      SheetCase{"table", 32783, {1}}, SheetCase{"line", 32776, {}},
                      SheetCase{"static", 32778, {}}, SheetCase{"text_field", 32779, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanvasTools, ASecondTableIsRefusedAndTheToolReturnsToSelection)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    // The new table's sheet is not what this case is about.
    v.view.openPropertySheetAfterCreate = [](int) {};
    ASSERT_TRUE(v.view.RunCommand(32783));
    v.drag(v.client(300, -1800), v.client(700, -2000));
    ASSERT_EQ(v.objectCount(), 3u);
    // The engine's table-present flag refuses another; the command is off.
    bool enabled = true;
    v.view.ToolCommandEnabled(32783, &enabled);
    EXPECT_FALSE(enabled);
    // The disabled command would not bring the tool back, so the shape is written straight into
    // the editor's state. The press then reaches the refusal made at creation, a second guard
    // behind the disabled button.
    v.engine.Editor().State().m_nDrawShape = 14;
    QString shown;
    // The message box is modal and keeps the click below from returning until it is closed, so the
    // closing has to be queued first. The timer fires inside the box's own event loop, notes the
    // text and ends the box. If no box is up by then, the text stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(0);
        }
    });
    v.click(v.client(300, -2300));
    EXPECT_EQ(shown, QStringLiteral("テーブルは複数登録できません"));
    EXPECT_EQ(v.objectCount(), 3u);
    EXPECT_EQ(v.shape(), 1);
}

// A free line is built over several clicks with the button up in between, so the tool and the
// mouse capture outlive each release. The last point is provisional: it follows the pointer until
// a press fixes it, and a new provisional point then takes its place.
TEST(CanvasTools, FreeLineCollectsPointsUntilItsDoubleClick)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(32782));
    const QPoint a = v.client(300, -1800);
    const RECT first = v.formAt(a);
    const int steps = v.steps();
    v.click(a);
    auto *line = dynamic_cast<CDrawPoly *>(v.newest());
    ASSERT_TRUE(line);
    // One click already yields two points, the fixed one and a provisional one a single unit to
    // its right, so the line has two distinct points before the pointer moves.
    EXPECT_EQ(line->m_points,
              (std::vector<POINT>{{first.left, first.top}, {first.left + 1, first.top}}));
    // The tool stays after its release; the new point follows the pointer.
    EXPECT_EQ(v.shape(), 7);
    const QPoint b = v.client(800, -2000);
    v.moveTo(b, {}, Qt::NoButton);
    const RECT second = v.formAt(b);
    EXPECT_EQ(line->m_points.back(), (POINT{second.left, second.top}));
    // A click on the first point adds nothing.
    v.moveTo(a, {}, Qt::NoButton);
    v.click(a);
    EXPECT_EQ(line->m_points.size(), 2u);
    // The pointer went back to the first point for the check above and took the provisional point
    // along. It has to return to b before the double-click, or the line would not end there.
    v.moveTo(b, {}, Qt::NoButton);
    // The double-click's press adds a third point, the double-click drops it.
    v.doubleClick(b);
    EXPECT_EQ(line->m_points,
              (std::vector<POINT>{{first.left, first.top}, {second.left, second.top}}));
    EXPECT_EQ(v.shape(), 1);
    // The step count was taken before the first click, so all the clicks and moves of the gesture
    // together come to one undo step.
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_FALSE(v.view.HasMouseCapture());
}

TEST(CanvasTools, EscapeEndsAFreeLineWithThePointsItHas)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(32782));
    v.click(v.client(300, -1800));
    v.moveTo(v.client(800, -2000), {}, Qt::NoButton);
    v.click(v.client(800, -2000));
    auto *line = dynamic_cast<CDrawPoly *>(v.newest());
    ASSERT_TRUE(line);
    // The first click leaves two points and the second adds one. Escape keeps all three, whereas a
    // double-click drops the last.
    ASSERT_EQ(line->m_points.size(), 3u);
    QTest::keyClick(&v.view, Qt::Key_Escape);
    EXPECT_EQ(v.shape(), 1);
    EXPECT_EQ(line->m_points.size(), 3u);
    EXPECT_FALSE(v.view.HasMouseCapture());
    // The next press selects instead of adding to the line.
    v.click(v.client(1500, -2500));
    EXPECT_EQ(line->m_points.size(), 3u);
    EXPECT_TRUE(v.selection().empty());
}

TEST(CanvasTools, OpeningAFormForgetsTheFreeLineBeingDrawn)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(32782));
    v.click(v.client(300, -1800));
    ASSERT_TRUE(v.view.HasMouseCapture());
    ASSERT_TRUE(v.view.OpenDocumentForm(v.dir.filePath(QStringLiteral("fixture.qvf"))));
    EXPECT_EQ(v.shape(), 1);
    EXPECT_FALSE(v.view.HasMouseCapture());
    v.view.renderViewport();
    // The old line is gone with its form: pointer and presses touch only the new one.
    v.moveTo(v.client(800, -2000), {}, Qt::NoButton);
    v.click(v.client(400, -400));
    // The object is looked up after the reopening, since pointers from the first load belong to a
    // form that is gone. The click at 400, -400 falls inside the left box, which spans 200 to 600
    // and -200 to -600.
    EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Left)});
}

// ---------------------------------------------------------------- selection

TEST(CanvasTools, ABandTouchingNothingEmptiesTheSelectionUnlessShiftIsHeld)
{
    ToolView v("forms/editcore.txt");
    ASSERT_TRUE(v.opened);
    v.engine.Editor().Select(v.at(Price), 0);
    const QPoint from = v.client(1200, -2000);
    const QPoint to = v.client(1800, -2400);
    // The Shift drag has to come first: the plain drag over the same empty area clears the
    // selection, and nothing would be left for Shift to preserve.
    v.drag(from, to, Qt::ShiftModifier);
    EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Price)});
    v.drag(from, to);
    EXPECT_TRUE(v.selection().empty());
}

TEST(CanvasTools, ShiftTakesAnObjectOutAltSelectsTheRange)
{
    ToolView v("forms/editcore.txt");
    ASSERT_TRUE(v.opened);
    FormEditor &editor = v.engine.Editor();
    editor.Select(v.at(RectA), 0);
    // With 1 the object joins the selection, where 0 starts a new one, so both objects are
    // selected before the Shift click takes one out.
    editor.Select(v.at(Price), 1);
    v.click(v.client(300, -1450), Qt::ShiftModifier);
    EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(RectA)});

    editor.Select(v.at(Heading), 0);
    v.click(v.client(300, -1450), Qt::AltModifier);
    auto selected = v.selection();
    // Only membership matters here, not the order in which the range was gathered, so both lists
    // are sorted by address before they are compared.
    std::sort(selected.begin(), selected.end());
    std::vector<CDrawObj *> expected{v.at(Heading), v.at(Price)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_FALSE(v.view.CommandEnabled(57643)) << "selecting makes no step";
}

TEST(CanvasTools, CtrlOnOneSelectedObjectCyclesThroughThoseUnderThePoint)
{
    ToolView v("forms/editcore.txt");
    ASSERT_TRUE(v.opened);
    const QPoint stack = v.client(1200, -300);
    v.click(stack);
    ASSERT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Filled3)});
    const RECT before = v.at(Filled3)->m_rect;
    // The walk goes from the top object down and wraps: Filled3 is selected, then come Filled2,
    // Filled1 and Filled3 again. Each press is also pulled 20 pixels, so a cycling press that
    // started a move would shift an object and fail the check below.
    for (EditPlace next : {Filled2, Filled1, Filled3}) {
        v.drag(stack, stack + QPoint(20, 20), Qt::ControlModifier);
        EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(next)});
    }
    // Cycling holds no drag: nothing moved.
    EXPECT_EQ(v.at(Filled3)->m_rect, before);
    EXPECT_FALSE(v.view.CommandEnabled(57643));
}

struct AxisCase {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    bool movesX, movesY;
};

class AxisLock : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisLock, ModifierKeepsTheMoveOnOneAxis)
{
    const AxisCase &c = GetParam();
    ToolView v("forms/editcore.txt");
    ASSERT_TRUE(v.opened);
    const RECT before = v.at(Price)->m_rect;
    const QPoint from = v.client(300, -1450);
    const int steps = v.steps();
    // The object is not selected beforehand, so one gesture has to both select and move it. The
    // pull differs from zero on both axes, which makes an unchanged coordinate proof of the lock
    // and not of a missing pull.
    v.drag(from, from + QPoint(40, 30), c.modifiers);
    ASSERT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Price)});
    const RECT after = v.at(Price)->m_rect;
    EXPECT_EQ(after.left != before.left, c.movesX);
    EXPECT_EQ(after.top != before.top, c.movesY);
    // An unchanged width shows that the object was moved, not stretched by one of its handles.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(v.steps(), steps + 1);
    v.view.Undo();
    EXPECT_EQ(v.at(Price)->m_rect, before);
}

// Ctrl locks an axis here but cycles in the test above: there the press falls on a stack with one
// object already selected, while here the test selects nothing first.
INSTANTIATE_TEST_SUITE_P(
    Rows, AxisLock,
    ::testing::Values(AxisCase{"plain", {}, true, true},
                      AxisCase{"alt_vertical_only", Qt::AltModifier, false, true},
                      AxisCase{"ctrl_horizontal_only", Qt::ControlModifier, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// With both boxes selected, pulling the edge they share resizes the left box and shifts the right
// one along by the same amount, so the right box stays 400 wide and no gap opens.
TEST(CanvasTools, TheSharedBoundaryStopsBeforeAnObjectGetsTwentyUnitsWide)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    v.selectAll();
    const int steps = v.steps();
    // The right-centre handle of the left box, on the shared edge.
    const QPoint handle = v.client(600, -400);
    v.drag(handle, handle + QPoint(20, 0));
    // The distance is taken from the result, because how many form units 20 pixels make depends on
    // the zoom. The right box must then have shifted by exactly this amount.
    const int moved = v.at(Left)->m_rect.right - 600;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(v.at(Right)->m_rect, (RECT{600 + moved, -200, 1000 + moved, -600}));
    EXPECT_EQ(v.steps(), steps + 1);
    v.view.Undo();
    EXPECT_EQ(v.at(Left)->m_rect, (RECT{200, -200, 600, -600}));
    EXPECT_EQ(v.at(Right)->m_rect, (RECT{600, -200, 1000, -600}));

    // The undo has put the edge back at 600, so the same handle pixel works again. The pull aims
    // beyond the left box's own left edge at 200, yet the edge stops at 221, leaving the box 21
    // wide, and the right box follows to 221.
    v.drag(handle, v.client(0, -400));
    EXPECT_EQ(v.at(Left)->m_rect, (RECT{200, -200, 221, -600}));
    EXPECT_EQ(v.at(Right)->m_rect, (RECT{221, -200, 621, -600}));
}

TEST(CanvasTools, TheFrameGripScalesTheSelectionInOneStep)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    v.selectAll();
    ASSERT_EQ(v.engine.Editor().SelectionFrame().m_rect, (RECT{200, -200, 1000, -600}));
    const QPoint grip = v.client(1002, -598);
    // Makes sure the chosen pixel still maps to a form x from 1000 to 1009, at the frame's right
    // edge. At another zoom the press could miss the grip, and the later checks would fail for an
    // unrelated reason.
    ASSERT_EQ(MakeNormalRect(v.formAt(grip)).left / 10, 100) << "the grip's pixel";
    const QPoint to = v.client(600, -400);
    const RECT corner = v.formAt(to);
    const int steps = v.steps();
    v.drag(grip, to);
    // The frame is 800 wide and 400 high with its fixed corner at 200, -200. A release at exactly
    // 600, -400 gives 0.5 for both factors, so x 600 goes to 400, x 1000 to 600 and y -600 to
    // -400. Offsets are cut towards zero, which matters for y, where they are negative.
    const double fx = (corner.left - 200) / 800.0;
    const double fy = (corner.top + 200) / -400.0;
    auto sx = [&](int x) { return 200 + int(std::trunc(fx * (x - 200))); };
    auto sy = [&](int y) { return -200 + int(std::trunc(fy * (y + 200))); };
    EXPECT_EQ(v.at(Left)->m_rect, (RECT{200, -200, sx(600), sy(-600)}));
    EXPECT_EQ(v.at(Right)->m_rect, (RECT{sx(600), -200, sx(1000), sy(-600)}));
    EXPECT_EQ(v.steps(), steps + 1);
    v.view.Undo();
    EXPECT_EQ(v.at(Left)->m_rect, (RECT{200, -200, 600, -600}));
    EXPECT_EQ(v.at(Right)->m_rect, (RECT{600, -200, 1000, -600}));
}

TEST(CanvasTools, AShiftMoveOntoARowPushesItInOneStep)
{
    // Three 200-wide boxes in a row at 0, 200 and 400; a 150-wide box below.
    ToolView v("edit/row.txt");
    ASSERT_TRUE(v.opened);
    const int steps = v.steps();
    // The press takes the lower box at its centre and the drop lands on the joint between the
    // first two boxes. A plain move would leave its left edge at 125; here it takes 200 and the
    // row's height. The boxes from 200 and 400 give way by its width of 150, to 350 and 550.
    v.drag(v.client(1075, -550), v.client(200, -150), Qt::ShiftModifier);
    EXPECT_EQ(v.at(1)->m_rect, (RECT{350, -100, 550, -200}));
    EXPECT_EQ(v.at(2)->m_rect, (RECT{550, -100, 750, -200}));
    EXPECT_EQ(v.at(3)->m_rect, (RECT{200, -100, 350, -200}));
    EXPECT_EQ(v.steps(), steps + 1);
    v.view.Undo();
    EXPECT_EQ(v.at(1)->m_rect, (RECT{200, -100, 400, -200}));
    EXPECT_EQ(v.at(3)->m_rect, (RECT{1000, -500, 1150, -600}));
    EXPECT_FALSE(v.view.CommandEnabled(57643));
}

TEST(CanvasTools, AutoScrollRunsOutsideTheInnerAreaWhileDragging)
{
    ToolView v("forms/tools.txt", 100);
    ASSERT_TRUE(v.opened);
    QScrollBar *bar = v.view.verticalScrollBar();
    // Without room to scroll the bar could not change its value, and the check of the step would
    // say nothing.
    ASSERT_GT(bar->maximum(), 0);
    designer::CanvasTools &tools = v.view.tools();
    const QPoint inside = v.client(400, -300);
    v.press(inside);
    // Five pixels above the bottom edge is still inside the viewport but already outside the inner
    // area. Keeping x unchanged leaves the horizontal step at zero.
    const QPoint below(inside.x(), v.view.viewport()->height() - 5);
    v.moveTo(below);
    ASSERT_TRUE(tools.autoScrolling());
    EXPECT_EQ(tools.autoScrollSteps(), QPoint(0, 100 / 5));
    const int before = bar->value();
    // Called by hand, so the result does not depend on when a timer fires.
    tools.autoScrollStep();
    EXPECT_EQ(bar->value(), before + 20);
    v.moveTo(inside);
    EXPECT_FALSE(tools.autoScrolling());
    v.release(inside);
    // Without a pressed button nothing scrolls.
    v.moveTo(below, {}, Qt::NoButton);
    EXPECT_FALSE(tools.autoScrolling());
}

// ---------------------------------------------------------------- a look

TEST(CanvasTools, DrawnShapesShowOnTheCanvas)
{
    ToolView v("forms/tools.txt");
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(kRectTool));
    v.drag(v.client(200, -900), v.client(700, -1300));
    ASSERT_TRUE(v.view.RunCommand(32774));
    v.drag(v.client(900, -900), v.client(1500, -1300));
    ASSERT_TRUE(v.view.RunCommand(32782));
    v.click(v.client(200, -1600));
    v.moveTo(v.client(800, -2000), {}, Qt::NoButton);
    v.click(v.client(800, -2000));
    v.moveTo(v.client(1400, -1600), {}, Qt::NoButton);
    v.doubleClick(v.client(1400, -1600));
    // Clears the selection so that its marks cannot pass for dark pixels of the shapes.
    v.engine.Editor().Select(nullptr, 0);
    const QImage image = v.view.renderViewport();
    QDir().mkpath(testsupport::OutputPath());
    image.save(testsupport::OutputPath("/canvas_tools.png"));
    auto dark = [&](QPoint p) { return qGray(image.pixel(p)) < 128; };
    // The rectangle's left edge, the ellipse's leftmost point, the free line's corner.
    auto near = [&](QPoint p) {
        // Searches a square of five by five pixels, since rounding from form units and the line's
        // width can shift an edge slightly off the computed pixel.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dark(p + QPoint(dx, dy)))
                    return true;
        return false;
    };
    EXPECT_TRUE(near(v.client(200, -1100)));
    EXPECT_TRUE(near(v.client(900, -1100)));
    EXPECT_TRUE(near(v.client(800, -2000)));
    // The point is the middle of the rectangle, which spans 200 to 700 and -900 to -1300. It has
    // to stay light, or the outline check above would also pass for a filled shape.
    EXPECT_FALSE(near(v.client(450, -1100))) << "an open rectangle";
}

} // namespace

TEST(CanvasTools, APressOnALadderFormThatSelectsNothingNamesTheBandUnderIt)
{
    testsupport::CanvasFixture v("forms/ladder.txt");
    ASSERT_TRUE(v.opened);
    QSignalSpy items(&v.view, &designer::CKQEditorView::itemInfoText);
    const struct {
        QPoint form;
        const char16_t *band;
    } rows[] = {{{2000, -150}, u"レポートヘッダー"}, {{2000, -1000}, u"明細"}};
    for (const auto &row : rows) {
        // Emptied for each row, so that the last signal read below comes from this row's click and
        // not from the one before.
        items.clear();
        v.click(v.client(row.form.x(), row.form.y()));
        ASSERT_TRUE(v.selection().empty());
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.last().at(0).toInt(), 4);
        EXPECT_EQ(items.last().at(1).toString(), QString::fromUtf16(row.band));
    }
}
