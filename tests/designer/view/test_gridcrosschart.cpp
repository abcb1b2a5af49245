// Grids, cross tables and charts on the canvas: a click selects a cross
// table; dragging a grid's bottom edge adds rows; a picked grid area takes
// the ribbon's line width; the arrow keys move a chart and a cross table;
// each is one step that Ctrl+Z takes back.

#include "tests/designer/view/canvasfixture.h"
#include "designer/view/inplaceedit.h"
#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/arrange.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/design/gridsample.h"
#include "engine/grid/gridobj.h"
#include "tests/support/gui.h"

#include <QLineEdit>
#include <QTest>

#include <array>

#include <gtest/gtest.h>

namespace {

// Canvas for one form that holds a grid, a cross table or a chart. Tests name the form, find the
// object with first, and aim the mouse with inside, so they do not depend on where the form places
// it.
struct KindCanvas : testsupport::CanvasFixture {
    explicit KindCanvas(const char *form) : CanvasFixture(prepared(form), 50) {}
    // Runs while the base class's arguments are evaluated, so the sample rows are installed before
    // the base constructor starts. The same call in this constructor's body would come too late
    // for anything the base does.
    static const char *prepared(const char *form)
    {
        // The designer shows grids with sample rows.
        InstallGridSampleData();
        return form;
    }
    // Gives the first object in form order that is a T or derived from it, or null if there is
    // none. The form keeps the object, so callers must not delete it, and they check for null
    // before using it.
    template <class T>
    T *first()
    {
        for (CDrawObj *object : engine.FormObjects().pointers())
            if (auto *found = dynamic_cast<T *>(object))
                return found;
        return nullptr;
    }
    // Turns an offset from the object's top left corner into a canvas point. Form y grows upwards,
    // so dy is subtracted to go down: with a corner at (100, -200), dx 40 and dy 20 give the form
    // point (140, -220).
    QPoint inside(const CDrawObj &object, int dx, int dy)
    {
        const RECT r = object.NormalRect();
        return client(r.left + dx, r.top - dy);
    }
    // Undoes through the keyboard shortcut rather than a direct call, so the key handling is
    // covered too. One call takes back one step.
    void undo() { QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier); }
};

TEST(KindsOnCanvas, AClickSelectsTheCrossTableAndTheArrowKeysMoveItInOneStep)
{
    KindCanvas f("crosstable/cross.qvf");
    ASSERT_TRUE(f.opened);
    auto *cross = f.first<CClossTblObj>();
    ASSERT_NE(cross, nullptr);
    // The drawing gave it a frame as wide as its columns.
    const RECT r = cross->NormalRect();
    EXPECT_GT(r.right - r.left, 200);
    EXPECT_GT(r.top - r.bottom, cross->s.TytlHi);
    // The title band is TytlHi high, so 40 units below it is already in the detail area.
    f.click(f.inside(*cross, 60, cross->s.TytlHi + 40));
    ASSERT_EQ(f.selection().size(), 1u);
    EXPECT_EQ(f.selection().front(), cross);
    // The click picked the detail area.
    EXPECT_EQ(cross->m_nLinkRelation, 3);

    // Copied by value, because the key presses change the table's own point.
    const POINT before = cross->s.pnt;
    const int endBefore = cross->s.endline;
    const int steps = f.steps();
    QTest::keyClick(&f.view, Qt::Key_Down);
    EXPECT_EQ(cross->s.pnt.x, before.x);
    EXPECT_EQ(cross->s.pnt.y, before.y - 1);
    // The end line runs against y: one unit down lowers pnt.y by 1 and raises endline by 1. Both
    // must change together or the table's start and end no longer match.
    EXPECT_EQ(cross->s.endline, endBefore + 1);
    QTest::keyClick(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(cross->s.pnt.x, before.x + 25);
    // The two presses are separate steps, even though they follow each other directly, so two
    // undos are needed below.
    EXPECT_EQ(f.steps(), steps + 2);
    f.undo();
    f.undo();
    EXPECT_EQ(cross->s.pnt.x, before.x);
    EXPECT_EQ(cross->s.pnt.y, before.y);
    // Undo has to restore the end line as well as the point.
    EXPECT_EQ(cross->s.endline, endBefore);
}

TEST(KindsOnCanvas, AfterSelectAllTheArrowKeyMovesTheCrossTableByTheStep)
{
    KindCanvas f("crosstable/cross.qvf");
    ASSERT_TRUE(f.opened);
    auto *cross = f.first<CClossTblObj>();
    ASSERT_NE(cross, nullptr);
    const POINT before = cross->s.pnt;
    // Opened before the key press, so that the move falls inside the round trip.
    testsupport::UndoRoundTrip trip(f.engine);
    // Select All, as the frame's command does it.
    f.selectAll();
    // Without this check an empty selection would show up only as a table that failed to move.
    ASSERT_FALSE(f.selection().empty());
    QTest::keyClick(&f.view, Qt::Key_Up);
    // Not at the page's corner: one step up from where it stood.
    EXPECT_EQ(cross->s.pnt.x, before.x);
    EXPECT_EQ(cross->s.pnt.y, before.y + 1);
    // Comes after the position checks because Check leaves the change undone.
    EXPECT_TRUE(trip.Check());
}

TEST(KindsOnCanvas, DraggingTheGridsBottomEdgeAddsRows)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    const RECT r = grid->NormalRect();
    ASSERT_GT(r.top - r.bottom, grid->d.TytlHi);
    // The sample rows were installed before the form opened, so the test compares with the count
    // found here and not with a fixed number.
    const int rows = grid->d.Rows;
    // The grid is selected first, so that the later drag takes hold of its handle and resizes it.
    f.click(f.inside(*grid, 30, grid->d.TytlHi + 20));
    ASSERT_EQ(f.selection().size(), 1u);
    // Taken after the click, so the text differs from the later one only by what the drag and its
    // undo did.
    const QString text = testsupport::FormTextOf(f.engine);
    const int steps = f.steps();
    // Handle 6 sits on the bottom edge. Its place is copied before the drag, which moves it.
    const POINT handle = grid->HandlePoint(6);
    const int pitch = grid->d.RowPitch;
    // A pitch of 0 would make the drag below go nowhere.
    ASSERT_GT(pitch, 0);
    // The extra quarter pitch is too little for a third row. With a pitch of 80 the drag is 160 +
    // 20 = 180 units down, and two rows are added.
    f.drag(f.client(handle.x, handle.y), f.client(handle.x, handle.y - 2 * pitch - pitch / 4));
    EXPECT_EQ(grid->d.Rows, rows + 2);
    // Both rows come from one drag and so share one step.
    EXPECT_EQ(f.steps(), steps + 1);
    f.undo();
    EXPECT_EQ(grid->d.Rows, rows);
    // Ctrl+Z took the step back in full: the form text is the one before.
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

TEST(KindsOnCanvas, ThePickedDetailAreaTakesTheRibbonsLineWidth)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    f.click(f.inside(*grid, 30, grid->d.TytlHi + 20));
    ASSERT_EQ(f.selection().size(), 1u);
    // The ribbon acts on the picked area, so the test stops here if the click picked another one.
    ASSERT_EQ(grid->m_nLinkRelation, 3);
    bool enabled = false;
    // For the detail area the editor reports GYODOT as the line value, and the ribbon's change
    // must reach that same field.
    EXPECT_EQ(f.engine.Editor().SelectionLineValue(1, &enabled), grid->d.GYODOT);
    const int frame = grid->d.Keisendot;
    const int before = grid->d.GYODOT;
    const int steps = f.steps();
    ASSERT_TRUE(f.view.ApplyRibbonProperty(int(PropertyId::LineWidth), 6, nullptr));
    EXPECT_EQ(grid->d.GYODOT, 6);
    // The frame's width is kept apart in Keisendot and must not follow the detail area's.
    EXPECT_EQ(grid->d.Keisendot, frame);
    EXPECT_EQ(f.steps(), steps + 1);
    f.undo();
    EXPECT_EQ(grid->d.GYODOT, before);
}

TEST(KindsOnCanvas, TheArrowKeysMoveAChartInOneStepEach)
{
    KindCanvas f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    auto *chart = f.first<CGraphObj>();
    ASSERT_NE(chart, nullptr);
    f.click(f.inside(*chart, 100, 100));
    ASSERT_EQ(f.selection().size(), 1u);
    ASSERT_EQ(f.selection().front(), chart);
    // Copied before the move; it is also the value both of the chart's rectangles are compared
    // with after the undo.
    const RECT before = chart->Data.Setting.RectSetting;
    testsupport::UndoRoundTrip trip(f.engine);
    QTest::keyClick(&f.view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(chart->Data.Setting.RectSetting.left, before.left - 25);
    EXPECT_EQ(chart->Data.Setting.RectSetting.top, before.top);
    // Check leaves the move undone, so the moved position is tested above it and the restored one
    // below.
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(chart->Data.Setting.RectSetting, before);
    // The chart holds its rectangle twice, in its settings and in m_rect. Undo must bring back
    // both, or the two would disagree.
    EXPECT_EQ(chart->m_rect, before);
}

} // namespace

namespace {

TEST(KindsOnCanvas, ThePickedCrossTableAreaTakesTheRibbonsLineWidth)
{
    KindCanvas f("crosstable/cross.qvf");
    ASSERT_TRUE(f.opened);
    auto *cross = f.first<CClossTblObj>();
    ASSERT_NE(cross, nullptr);
    f.click(f.inside(*cross, 60, cross->s.TytlHi + 40));
    // The width goes to the picked area, so the later checks on GYODOT hold only if the click
    // landed in the detail area.
    ASSERT_EQ(cross->m_nLinkRelation, 3);
    bool enabled = false;
    // The same query as for a grid, answered here from the cross table's own settings.
    EXPECT_EQ(f.engine.Editor().SelectionLineValue(1, &enabled), cross->s.GYODOT);
    const int before = cross->s.GYODOT;
    const int steps = f.steps();
    ASSERT_TRUE(f.view.ApplyRibbonProperty(int(PropertyId::LineWidth), 6, nullptr));
    EXPECT_EQ(cross->s.GYODOT, 6);
    // Changing the width of the picked area is a single step, which the one undo below takes back.
    EXPECT_EQ(f.steps(), steps + 1);
    f.undo();
    EXPECT_EQ(cross->s.GYODOT, before);
}

} // namespace

namespace {

TEST(KindsOnCanvas, DraggingAGridColumnBoundaryWidensTheColumnInOneStep)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    // Two columns are needed: one to widen and a neighbour that must stay as it is.
    ASSERT_GE(grid->d.colmCnt, 2);
    ASSERT_EQ(grid->d.flexgrid, 0);
    f.click(f.inside(*grid, 30, grid->d.TytlHi + 20));
    ASSERT_EQ(f.selection().size(), 1u);
    // The drawing left a boundary handle at the right edge of every column.
    const int p = grid->d.CharPitch;
    // The column lengths count character cells of this width, so a pitch of 0 would leave the drag
    // without any distance.
    ASSERT_GT(p, 0);
    // Handle 13 is the boundary between the first two columns, which the next check confirms
    // against the column edge.
    const POINT handle = grid->HandlePoint(13);
    EXPECT_EQ(handle.x, grid->NormalRect().left + grid->ColumnEdge(1));
    const QString text = testsupport::FormTextOf(f.engine);
    const std::array<int, 2> len{grid->d.len[0], grid->d.len[1]};
    const int steps = f.steps();
    // Dropped half a cell on, as a hand drops it.
    f.drag(f.client(handle.x, handle.y), f.client(handle.x + 2 * p + p / 2, handle.y));
    // Only whole cells count. With a pitch of 20 the drop is 40 + 10 = 50 units to the right, and
    // the column grows by 2 cells, not 3.
    EXPECT_EQ(grid->d.len[0], len[0] + 2);
    // The neighbour keeps its length, so the grid as a whole gets wider.
    EXPECT_EQ(grid->d.len[1], len[1]);
    // The total width is stored separately and must be brought up to date with the new column
    // edges.
    EXPECT_EQ(grid->d.TotalWidth, grid->ColumnEdge(grid->ColumnCount()));
    EXPECT_EQ(f.steps(), steps + 1);
    // The next draw puts the boundary where it was dropped.
    f.view.renderViewport();
    // The handle stands on the cell boundary, not at the drop point half a cell further. Handles
    // are placed by drawing, so the render above has to come first.
    EXPECT_EQ(grid->HandlePoint(13).x, handle.x + 2 * p);
    f.undo();
    EXPECT_EQ(grid->d.len[0], len[0]);
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

} // namespace

namespace {

TEST(KindsOnCanvas, GridTitleCellsAreEditedInPlaceInOneStep)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    const std::array<QString, 2> titles{grid->d.titles[0], grid->d.titles[1]};
    testsupport::UndoRoundTrip trip(f.engine);
    const int steps = f.steps();
    // 20 units below the top edge is still in the title band, and 40 units in is over the first
    // column.
    f.doubleClick(f.inside(*grid, 40, 20));
    designer::InPlaceEditBox *box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), titles[0]);
    EXPECT_EQ(box->maxLength(), 512);
    // A title is edited in a single-line editor; the cast gives null for any other kind, which the
    // next line catches.
    auto *line = qobject_cast<QLineEdit *>(box->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Item"));
    // Tab steps to the next title.
    QTest::keyClick(line, Qt::Key_Tab);
    // Tab ends one cell's edit and goes on to the next, so the box and its line editor are looked
    // up again instead of using the earlier pointers.
    box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), titles[1]);
    line = qobject_cast<QLineEdit *>(box->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Qty"));
    QTest::keyClick(line, Qt::Key_Return);
    // Ends any edit still open after Return, so that both titles are stored before they are read.
    f.view.EndInPlaceEdit();
    EXPECT_EQ(grid->d.titles[0], QStringLiteral("Item"));
    EXPECT_EQ(grid->d.titles[1], QStringLiteral("Qty"));
    // Two titles were changed, but the whole run from the double click to the end of the edit is
    // one step.
    EXPECT_EQ(f.steps(), steps + 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(grid->d.titles[0], titles[0]);
    EXPECT_EQ(grid->d.titles[1], titles[1]);
}

TEST(KindsOnCanvas, TheRibbonStylesAndAlignsThePickedGridArea)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    f.click(f.inside(*grid, 30, grid->d.TytlHi + 20));
    ASSERT_EQ(grid->m_nLinkRelation, 3);
    const QString text = testsupport::FormTextOf(f.engine);
    const int steps = f.steps();
    // Bold for every detail column, the titles untouched.
    ASSERT_TRUE(f.view.ApplyRibbonProperty(int(PropertyId::Style), 1, nullptr));
    for (int c = 0; c < grid->d.colmCnt; ++c) {
        // Bold is bit 0 of the style value, so only that bit is tested and other styles may be
        // set.
        EXPECT_EQ(grid->d.FontKazari[size_t(c)] & 1, 1);
        EXPECT_EQ(grid->d.tytlFontKazari[size_t(c)] & 1, 0);
    }
    // Right-aligned detail texts.
    ASSERT_TRUE(f.view.ApplyRibbonProperty(int(PropertyId::HAlign), 2, nullptr));
    for (int c = 0; c < grid->d.colmCnt; ++c)
        EXPECT_EQ(grid->d.appos[size_t(c)], 2);
    // The first title keeps its own alignment of 1, since only the detail area was picked.
    EXPECT_EQ(grid->d.tytlappos[0], 1);
    // The 書式 panel's queries answer for the picked area.
    FormArranger arranger(f.engine.m_doc, f.engine.Editor());
    // The arranger is built on the same document and editor, so it must read back the 2 that the
    // ribbon has just stored.
    EXPECT_EQ(arranger.GetSelectionAlignment(), 2);
    EXPECT_EQ(arranger.GetSelectionFontStyle() & 1, 1);
    EXPECT_EQ(f.steps(), steps + 2);
    f.undo();
    // The first undo takes back only the alignment, which was the last change; the bold style goes
    // with the second.
    EXPECT_EQ(grid->d.appos[0], 0);
    f.undo();
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

} // namespace


namespace {

TEST(KindsOnCanvas, TheRibbonAlignsThePickedCrossTableArea)
{
    KindCanvas f("crosstable/cross.qvf");
    ASSERT_TRUE(f.opened);
    auto *cross = f.first<CClossTblObj>();
    ASSERT_NE(cross, nullptr);
    const QString text = testsupport::FormTextOf(f.engine);
    // The whole detail area: every column's alignment.
    f.click(f.inside(*cross, 60, cross->s.TytlHi + 40));
    ASSERT_EQ(cross->m_nLinkRelation, 3);
    const int steps = f.steps();
    // The 書式 panel's right alignment.
    ASSERT_TRUE(f.view.RunCommand(32808));
    // The panel's command stores the same 2 that the ribbon's alignment property stores for a
    // grid. The column number is printed when a check fails.
    for (int c = 0; c < cross->s.Columns(); ++c)
        EXPECT_EQ(cross->s.appos[size_t(c)], 2) << c;
    EXPECT_EQ(f.steps(), steps + 1);
    // The whole title area: the main title's.
    f.click(f.inside(*cross, 60, 10));
    // Only 10 units below the top edge, the click falls in the title band, and the picked area
    // changes from 3 to 2.
    ASSERT_EQ(cross->m_nLinkRelation, 2);
    // Left alignment.
    ASSERT_TRUE(f.view.RunCommand(32806));
    // Left is stored as 0, in a field of its own, so the detail columns set above are not
    // involved.
    EXPECT_EQ(cross->s.tytlMainappos, 0);
    EXPECT_EQ(f.steps(), steps + 2);
    f.undo();
    f.undo();
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

} // namespace

namespace {

TEST(KindsOnCanvas, AGridTakesPartInAlignmentInOneStep)
{
    KindCanvas f("grid/meisai.qvf");
    ASSERT_TRUE(f.opened);
    auto *grid = f.first<CGridObj>();
    ASSERT_NE(grid, nullptr);
    const RECT frame = grid->NormalRect();
    ASSERT_GT(frame.right - frame.left, 100);
    // A rectangle left of the grid and below it.
    ASSERT_TRUE(f.engine.Editor().CreateObjectOfShape(kKindRect, POINT{60, frame.bottom - 200}));
    // Creating an object leaves it selected, which is how the test gets hold of the new rectangle.
    CDrawObj *box = f.selection().front();
    const RECT boxRect = box->NormalRect();
    // If the rectangle were not further left, aligning to the left would have no reason to move
    // the grid.
    ASSERT_LT(boxRect.left, frame.left);
    // Mode 1 adds the grid to the selection; aligning needs both objects.
    f.engine.Editor().Select(grid, 1);
    ASSERT_EQ(f.selection().size(), 2u);
    const POINT point = grid->d.pnt;
    const QString text = testsupport::FormTextOf(f.engine);
    // The counts and the form text are taken after the rectangle was made, so its own step does
    // not enter the comparison.
    const int steps = f.steps();
    // 左揃え: the grid's frame moves to the rectangle's left edge.
    ASSERT_TRUE(f.view.RunCommand(4301));
    EXPECT_EQ(grid->NormalRect().left, boxRect.left);
    // The grid's point shifts by the same distance as its frame: with the frame's left at 150 and
    // the rectangle's at 60, pnt.x drops by 90. Comparing the shift avoids assuming that the point
    // lies on the frame.
    EXPECT_EQ(grid->d.pnt.x, point.x - (frame.left - boxRect.left));
    EXPECT_EQ(grid->d.pnt.y, point.y);
    EXPECT_EQ(f.steps(), steps + 1);
    f.undo();
    EXPECT_EQ(grid->d.pnt.x, point.x);
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

} // namespace
