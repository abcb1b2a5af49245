// The canvas's arrangement through its commands and tools: grid mode snaps a
// drag onto the grid, alignment and even spacing with their dialog, the grid
// settings dialog, and the hand and zoom tools with their menu.

#include "designer/view/arrangedialogs.h"
#include "designer/view/commandtable.h"
#include "designer/view/editmenus.h"
#include "designer/view/kqeditorview.h"
#include "designer/view/scrolltool.h"
#include "tests/designer/view/canvasfixture.h"

#include "engine/crosstable/crossobj.h"
#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Places in forms/arrange.txt, bottom first.
enum Place { Small, Middle, Wide, Line, Static, Text };

// The command id of Undo, for RunCommand.
constexpr int kUndo = 57643;

// Opens the arrangement form and addresses its objects by their place in drawing order, which the
// Place names must match.
struct ArrangeView : testsupport::CanvasFixture {
    ArrangeView() : CanvasFixture("forms/arrange.txt")
    {
        // Undo asks for confirmation after some steps; answering yes here keeps the tests from
        // waiting on a box.
        view.answerQuestion = [](const QString &, const QString &) { return true; };
    }
    RECT rect(int place) { return MakeNormalRect(at(place)->m_rect); }
    // Replaces the selection. The order of the places matters for alignment, where the first one
    // is the reference for the others. The frame around the selection is refreshed at the end,
    // once the objects are in it.
    void select(std::initializer_list<int> places)
    {
        engine.Editor().Select(nullptr, 0);
        for (int place : places)
            engine.Editor().Select(at(place), 1);
        engine.Editor().RefreshSelectionFrame();
    }
};

// One command turns on three switches: grid mode, the visible grid and snapping. The drag then
// shows that they reach the mouse handling, and hiding the grid must clear the three together.
TEST(DesignArrange, GridModeDragLandsOnAGridLine)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(32798));  // 格子モード
    EXPECT_TRUE(v.view.gridMode());
    EXPECT_TRUE(v.view.gridShown());
    EXPECT_TRUE(v.view.snapToGrid());
    const designer::CommandState state = designer::SnapshotCommandState(v.view);
    EXPECT_TRUE(designer::EvaluateCommandRule(32798, state).checked);
    // The small rectangle (100..200) dragged 37 units right: its left edge
    // lies 13 units short of the line at 150 and goes onto it.
    const int steps = v.steps();
    // The press lands in the middle of the rectangle, so this is a move and not a resize.
    v.drag(v.client(150, -150), v.client(187, -150));
    EXPECT_EQ(v.rect(Small).left, 150);
    // Both edges moved by 50, so snapping shifts the rectangle and keeps its width of 100.
    EXPECT_EQ(v.rect(Small).right, 250);
    // The drag and its snap correction form one undo step together.
    EXPECT_EQ(v.steps(), steps + 1);
    // Hiding the grid ends grid mode and its snapping.
    v.view.RunCommand(32863);
    EXPECT_FALSE(v.view.gridShown());
    EXPECT_FALSE(v.view.snapToGrid());
    EXPECT_FALSE(v.view.gridMode());
}

// Cell mode and grid mode exclude each other but share snapping, so switching between them must
// not lose it. Leaving cell mode also hides the grid and drops the keep-tool flag that entering it
// had set.
TEST(DesignArrange, CellModeCouplesItsSwitches)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32798);
    v.view.RunCommand(32862);  // セルモード on: grid mode off, keep creating on
    EXPECT_TRUE(v.view.cellMode());
    EXPECT_FALSE(v.view.gridMode());
    EXPECT_TRUE(v.view.snapToGrid());
    EXPECT_EQ(v.engine.Editor().State().m_bKeepTool, 1);
    v.view.RunCommand(32862);
    EXPECT_FALSE(v.view.cellMode());
    EXPECT_FALSE(v.view.gridShown());
    EXPECT_EQ(v.engine.Editor().State().m_bKeepTool, 0);
}

// Wide is selected first and therefore stays as the reference; Small moves from 100 to Wide's left
// edge at 600.
TEST(DesignArrange, AlignLeftIsOneStepAndUndoes)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.select({Wide, Small});
    ASSERT_TRUE(v.view.CommandEnabled(4301));
    // Built before the command runs, so that Check can compare against the state before it.
    testsupport::UndoRoundTrip trip(v.engine);
    v.view.RunCommand(4301);
    EXPECT_EQ(v.rect(Small).left, 600);
    EXPECT_TRUE(trip.Check());
    // One object: the arrangement commands are off.
    v.select({Small});
    EXPECT_FALSE(v.view.CommandEnabled(4301));
    // This command stays available with a single object, so the test for the number of selected
    // objects is not shared by the whole command group.
    EXPECT_TRUE(v.view.CommandEnabled(4312));
}

// The length box is usable for arrangement 1 but not for the initial choice or for 3, and the
// caption and hint change with the choice. Real clicks are used so that the radio buttons' own
// signals do the switching.
TEST(DesignArrange, EvenSpacingRadiosSwitchTheTexts)
{
    designer::CKintouHaitiDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("均等配置"));
    EXPECT_FALSE(dialog.lengthBox()->isEnabled());
    QTest::mouseClick(dialog.arrangementButton(1), Qt::LeftButton);
    EXPECT_TRUE(dialog.lengthBox()->isEnabled());
    EXPECT_EQ(dialog.captionLabel()->text(), QStringLiteral("ｽﾍﾟｰｽ長"));
    QTest::mouseClick(dialog.arrangementButton(3), Qt::LeftButton);
    EXPECT_FALSE(dialog.lengthBox()->isEnabled());
    EXPECT_EQ(dialog.captionLabel()->text(), QStringLiteral("項目間長"));
    EXPECT_EQ(dialog.hintLabel()->text(),
              QStringLiteral("入力　　サイズを同じにして開始位置均等配置"));
    // The chosen arrangement is reported as the index of its radio button.
    EXPECT_EQ(dialog.values().arrangement, 3);
}

// The hook stands in for the modal loop, and its return value tells the view whether to apply the
// dialog's values.
TEST(DesignArrange, EscOnEvenSpacingLeavesTheObjects)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.select({Small, Middle, Wide});
    const QString before = testsupport::FormTextOf(v.engine);
    const int steps = v.steps();
    bool shown = false;
    v.view.runEvenSpacingDialog = [&](designer::CKintouHaitiDlg &dialog) {
        shown = true;
        dialog.show();
        // A choice is made before Escape, so the test shows that an abandoned choice is not
        // applied.
        QTest::mouseClick(dialog.arrangementButton(1), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result() == QDialog::Accepted;
    };
    v.view.RunCommand(4311);
    EXPECT_TRUE(shown);
    // The whole form is compared as text, which also catches changes outside the three selected
    // objects.
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    EXPECT_EQ(v.steps(), steps);
    // OK with equal gaps spaces them.
    v.view.runEvenSpacingDialog = [&](designer::CKintouHaitiDlg &dialog) {
        QTest::mouseClick(dialog.arrangementButton(1), Qt::LeftButton);
        return true;
    };
    v.view.RunCommand(4311);
    // Small ends at 200, so Middle starts after a gap of 175.
    EXPECT_EQ(v.rect(Middle).left, 375);
}

// Moving the grid's origin carries the objects along. The setting and the moves must be one step,
// so that a single Undo cannot leave the grid and the objects apart.
TEST(DesignArrange, GridOriginMoveShiftsTheObjectsInOneStep)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    // Shows the grid first; the settings command is then expected to be enabled.
    v.view.RunCommand(32863);
    ASSERT_TRUE(v.view.CommandEnabled(32818));
    std::vector<RECT> before;
    for (int place : {Small, Middle, Wide, Static, Text})
        before.push_back(v.rect(place));
    const QString text = testsupport::FormTextOf(v.engine);
    std::vector<QString> messages;
    v.view.runGridDialog = [&](designer::CSectionPropDlg &dialog) {
        dialog.messageShown = [&](const QString &m) { messages.push_back(m); };
        EXPECT_EQ(dialog.field(GridSettingsLogic::PitchX)->text(), QStringLiteral("5"));
        // Positive but below the lower limit of 1, so it must be refused and not rounded up.
        dialog.field(GridSettingsLogic::PitchX)->setText(QStringLiteral("0.9"));
        dialog.accept();  // refused: the dialog stays open
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The pitch goes back to its old value, which leaves the origin as the one setting that
        // differs.
        dialog.field(GridSettingsLogic::PitchX)->setText(QStringLiteral("5"));
        dialog.field(GridSettingsLogic::StartX)->setText(QStringLiteral("5"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    const int steps = v.steps();
    v.view.RunCommand(32818);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("幅には1～2147483647の値を入力してください"));
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_EQ(v.view.snapGrid().originX, 5);
    size_t i = 0;
    // The dialog's value is ten times coarser than form units: an origin of 5 moves the objects by
    // 50.
    for (int place : {Small, Middle, Wide, Static, Text})
        EXPECT_EQ(v.rect(place).left, before[i++].left + 50) << place;
    // One Undo takes the objects and the setting back.
    v.view.RunCommand(kUndo);
    EXPECT_EQ(v.view.snapGrid().originX, 0);
    EXPECT_EQ(v.rect(Small).left, before[0].left);
    // The form text covers what the two checks above do not, such as the vertical positions and
    // the objects not measured one by one.
    EXPECT_EQ(testsupport::FormTextOf(v.engine), text);
}

// While the tool is active it takes the mouse: an upward drag of 100 pixels raises the zoom, and
// the same press must not select an object. The drawing tools are disabled meanwhile.
TEST(DesignArrange, ZoomToolFollowsTheDrag)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.RunCommand(32799));
    ASSERT_TRUE(v.view.scrollTool());
    const designer::CommandState state = designer::SnapshotCommandState(v.view);
    EXPECT_TRUE(designer::EvaluateCommandRule(32799, state).checked);
    EXPECT_FALSE(designer::EvaluateCommandRule(32772, state).enabled);  // drawing tools off
    const int zoom = v.view.zoom();
    // Connected before the drag, because zoomChanged has to be caught while the mouse moves.
    QSignalSpy spy(&v.view, &ui::PageDesk::zoomChanged);
    const QPoint from(300, 300);
    v.press(from);
    v.moveTo(from - QPoint(0, 100));
    v.release(from - QPoint(0, 100));
    EXPECT_GT(v.view.zoom(), zoom);
    EXPECT_FALSE(spy.isEmpty());
    // The objects stay where they were: the press went to the tool.
    EXPECT_TRUE(v.selection().empty());
}

// The active tool has its own context menu, whose release entry ends it. scrollTool() is null when
// no tool is active, which is how the end is recognised.
TEST(DesignArrange, HandToolMenuEndsTheTool)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32795);
    ASSERT_TRUE(v.view.scrollTool());
    EXPECT_EQ(v.view.scrollTool()->mode(), designer::CScrollTool::Hand);
    EXPECT_EQ(v.view.scrollTool()->cursorId(), 143);
    QAction *release = nullptr;
    // Takes the place of showing the menu. The entry is looked up by the command id in its data
    // and triggered while the menu still exists.
    v.view.showContextMenu = [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->data().toInt() == 32770)
                release = action;
        }
        ASSERT_TRUE(release);
        EXPECT_EQ(release->text(), QStringLiteral("解除"));
        release->trigger();
    };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200),
                            v.view.viewport()->mapToGlobal(QPoint(200, 200)));
    // Sent to the viewport, the widget that covers the page and gets the mouse in a scroll area.
    QApplication::sendEvent(v.view.viewport(), &event);
    EXPECT_EQ(v.view.lastContextMenu(), designer::ContextMenu::kHandZoom);
    EXPECT_FALSE(v.view.scrollTool());
}

// The position commands act as one choice: after 32815 its own entry is checked, 32817 is not, and
// the state carries the static text's code 2.
TEST(DesignArrange, VerticalPositionCommandsStoreTheStaticsCodes)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.select({Static});
    v.view.RunCommand(32815);  // 枠上側表示
    const designer::CommandState state = designer::SnapshotCommandState(v.view);
    EXPECT_TRUE(designer::EvaluateCommandRule(32815, state).checked);
    EXPECT_FALSE(designer::EvaluateCommandRule(32817, state).checked);
    EXPECT_EQ(state.vAlign, 2);
}

} // namespace

namespace {

// A repaint of part of the canvas (what a drag asks for) shows what the
// whole paint shows there.
TEST(DesignArrange, PartialRepaintMatchesTheWholePaint)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32863);  // the grid too
    // The selection brings its frame into the picture, so the comparison covers more than the
    // objects and the grid.
    v.select({Small, Static});
    const QImage whole = v.view.renderViewport();
    // The offset is deliberately uneven: painting that starts from the corner of the repainted
    // part, instead of from the page, would show as a shift.
    const QRect part(37, 51, 211, 173);
    // Converted to the format of the whole image so that the pixels compare like with like.
    const QImage grabbed = v.view.viewport()->grab(part).toImage().convertToFormat(whole.format());
    const QImage expected = whole.copy(part);
    // The loops below read both images with the same coordinates, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(grabbed.size(), expected.size());
    // Differences are summed and checked once, which keeps a failure to one message instead of
    // thousands.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            differing += grabbed.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// The colour buttons and the frame switch of the 書式 panel, one step each.
TEST(DesignArrange, ColourButtonsAndFrameSwitch)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    // Replaces the colour choice. COLORREF holds blue, green and red from high to low, so 0x00FF00
    // is green and 0xFF is red; the differing answers show which button asked.
    v.view.buttonColour = [](int button) {
        return button == 149 ? COLORREF(0x00FF00) : COLORREF(0xFF);
    };
    v.select({Line});
    EXPECT_FALSE(v.view.CommandEnabled(149));  // a plain line has no fill
    v.select({Small});
    ASSERT_TRUE(v.view.CommandEnabled(149));
    testsupport::UndoRoundTrip fill(v.engine);
    v.view.RunCommand(149);
    EXPECT_EQ(dynamic_cast<CLinePrntObj *>(v.at(Small))->m_data.m_crFill, COLORREF(0x00FF00));
    EXPECT_TRUE(fill.Check());

    auto *label = dynamic_cast<CStaticPrntObj *>(v.at(Static));
    // Written directly to the object before the undo check begins, so the command has a frame to
    // switch on and Undo has to return to 0.
    label->m_data.m_nFrameKind = 0;
    v.select({Static});
    ASSERT_TRUE(v.view.CommandEnabled(4701));
    testsupport::UndoRoundTrip frame(v.engine);
    v.view.RunCommand(4701);
    EXPECT_EQ(label->m_data.m_nFrameKind, 1);
    // Switching the frame on also gives it a line width of 1.
    EXPECT_EQ(label->m_data.m_nLineWidth, 1);
    const designer::CommandState state = designer::SnapshotCommandState(v.view);
    EXPECT_TRUE(designer::EvaluateCommandRule(4701, state).checked);
    EXPECT_TRUE(frame.Check());
}

} // namespace

namespace {

// The display switches, the move lock and the ruled-line fit of the canvas.
struct SwitchRow {
    // The command to run; rows with the same id toggle one switch back and forth.
    int id;
    int modifiedCalls;   // the document's modified flag set this often
    // Whether the menu rule shows the switch as checked after the command.
    bool checkedAfter;
};

// View switches change what is shown and must not mark the document as changed. The move lock is
// stored in the form, so it marks it once per change, but even the lock adds no undo step.
TEST(DesignArrange, DisplaySwitchesAndMoveLockMarkTheDocumentOnlyWhereTheyChangeIt)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    int modified = 0;
    v.view.modified = [&] { ++modified; };
    // The rows run in order on one view, so each starts from the state the previous one left.
    // Reordering them changes the expected results.
    const SwitchRow rows[] = {
        {32789, 0, true},   // Z層表示 on
        {32789, 0, false},  // and off
        {32789, 0, true},
        {32790, 0, false},  // 32790 hides
        {32861, 0, true},   // object frames
        {32861, 0, false},
        {32851, 0, true},   // ruler snapping
        {32851, 0, false},
        {6001, 1, true},    // the move lock is saved with the form
        {6001, 1, false},
    };
    for (const SwitchRow &row : rows) {
        modified = 0;
        const int steps = v.steps();
        ASSERT_TRUE(v.view.CommandEnabled(row.id)) << row.id;
        ASSERT_TRUE(v.view.RunCommand(row.id)) << row.id;
        EXPECT_EQ(modified, row.modifiedCalls) << row.id;
        EXPECT_EQ(v.steps(), steps) << row.id;
        designer::CommandState state = designer::SnapshotCommandState(v.view);
        // Set in the snapshot alone, not in the view: the rule for ruler snapping depends on the
        // rulers being shown.
        state.rulersShown = true;
        // 32790 can only hide the numbers, so its effect is read from the check mark of 32789.
        const int shown = row.id == 32790 ? 32789 : row.id;
        EXPECT_EQ(designer::EvaluateCommandRule(shown, state).checked, row.checkedAfter)
            << row.id;
    }
    // Ruler snapping is enabled only while the rulers show.
    designer::CommandState state = designer::SnapshotCommandState(v.view);
    state.rulersShown = false;
    EXPECT_FALSE(designer::EvaluateCommandRule(32851, state).enabled);
}

// Grid snapping must not switch ruler snapping on; that has a command of its own.
TEST(DesignArrange, RulersSnapByTheirOwnSwitch)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32798);  // snapping to the grid on
    EXPECT_FALSE(v.view.rulerSnap().snapOn);
    v.view.RunCommand(32851);
    EXPECT_TRUE(v.view.rulerSnap().snapOn);
}

// Counts pixels close to the frame colour. Green and blue must lie above 150 or below 190, with
// green in both bounds, so white (255) and pure red (0) are not counted.
int framePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            // The light frame 0xAAAAFF (red 255, green 170, blue 170).
            count += qRed(image.pixel(x, y)) > 240 && qGreen(image.pixel(x, y)) < 190
                     && qBlue(image.pixel(x, y)) < 190 && qGreen(image.pixel(x, y)) > 150;
    }
    return count;
}

TEST(DesignArrange, ObjectFramesShowOnlyWhileSwitchedOn)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    // Without a selection, its marks cannot add to the pixel count.
    v.engine.Editor().Select(nullptr, 0);
    // The zero before switching on shows that the form has no pixels of this colour itself, so a
    // later count must come from the frames.
    EXPECT_EQ(framePixels(v.view.renderViewport()), 0);
    v.view.RunCommand(32861);
    EXPECT_TRUE(v.view.objectFramesShown());
    EXPECT_GT(framePixels(v.view.renderViewport()), 0);
    // Grid mode clears them; cell mode brings them with it.
    v.view.RunCommand(32798);
    EXPECT_FALSE(v.view.objectFramesShown());
    v.view.RunCommand(32862);
    EXPECT_TRUE(v.view.objectFramesShown());
    v.view.RunCommand(32862);
    EXPECT_FALSE(v.view.objectFramesShown());
}

// Checks the marks twice, as the list the view reports and as red pixels near one object's corner,
// and then that hiding them clears the paint again.
TEST(DesignArrange, OrderNumbersShowAtEachObjectsCorner)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.engine.Editor().Select(nullptr, 0);
    // Counts clearly red pixels in the 12 by 12 square below and to the right of the corner;
    // pixels outside the image are skipped.
    const auto red = [](const QImage &image, QPoint corner) {
        int count = 0;
        for (int y = corner.y(); y < corner.y() + 12; ++y) {
            for (int x = corner.x(); x < corner.x() + 12; ++x)
                count += image.valid(x, y) && qRed(image.pixel(x, y)) > 200
                         && qGreen(image.pixel(x, y)) < 120 && qBlue(image.pixel(x, y)) < 120;
        }
        return count;
    };
    // The wide rectangle (place 3, from 600, -500).
    const QPoint corner = v.client(600, -500);
    EXPECT_EQ(red(v.view.renderViewport(), corner), 0);
    v.view.RunCommand(32789);
    const std::vector<std::pair<int, QPoint>> marks = v.view.DrawingOrderMarks();
    ASSERT_EQ(marks.size(), v.objectCount());
    // The numbers start at 1 while places start at 0, so the object at place 2 carries number 3.
    EXPECT_EQ(marks[Wide].first, 3);
    EXPECT_EQ(marks[Wide].second, corner);
    // More than a few pixels is enough: the exact number depends on how the font is drawn.
    EXPECT_GT(red(v.view.renderViewport(), corner), 3);
    v.view.RunCommand(32790);
    EXPECT_EQ(red(v.view.renderViewport(), corner), 0);
}

// The lock drops an active drawing tool back to selecting and disables the tools, but objects can
// still be selected. The keys and the drag must then change neither the rectangle nor the step
// count.
TEST(DesignArrange, MoveLockStopsKeysAndDragsAndTheDrawingTools)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32775);  // a drawing tool
    v.view.RunCommand(6001);
    EXPECT_EQ(v.view.drawShape(), kKindSelect);
    EXPECT_FALSE(v.view.CommandEnabled(32775));
    v.select({Small});
    const RECT before = v.rect(Small);
    const int steps = v.steps();
    // Three separate ways of changing an object are tried: an arrow key, an arrow key with Shift,
    // and the mouse.
    QTest::keyClick(&v.view, Qt::Key_Right);
    QTest::keyClick(&v.view, Qt::Key_Down, Qt::ShiftModifier);
    v.drag(v.client(150, -150), v.client(250, -250));
    EXPECT_EQ(v.rect(Small), before);
    EXPECT_EQ(v.steps(), steps);
    // Saved with the form, and read back locked.
    const QString text = testsupport::FormTextOf(v.engine);
    EXPECT_TRUE(text.contains(QStringLiteral("@Lock\n1"))) << qPrintable(text);
    v.view.RunCommand(6001);
    // The same key moves the object by 1 once the lock is off, which shows that the lock was what
    // stopped it before.
    QTest::keyClick(&v.view, Qt::Key_Right);
    EXPECT_EQ(v.rect(Small).left, before.left + 1);
    // An open lock is not written as 0; its section is left out of the form.
    EXPECT_FALSE(testsupport::FormTextOf(v.engine).contains(QStringLiteral("@Lock\n")));
}

TEST(DesignArrange, AltDoubleClickFitsToRuledLinesInTheHiddenMode)
{
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    // The hidden mode depends on a file of this name in the current directory, so one is made in a
    // temporary folder.
    QFile snv(folder.filePath(QStringLiteral("snv")));
    ASSERT_TRUE(snv.open(QIODevice::WriteOnly));
    snv.write("1\n");
    snv.close();
    QDir::setCurrent(folder.path());
    testsupport::CanvasFixture v("forms/ruledlines.txt");
    // The current directory belongs to the whole process. It is restored before the next ASSERT,
    // since a failure there would leave the later tests in the temporary folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(v.opened);
    ASSERT_TRUE(v.view.hiddenGestures());
    int modified = 0;
    v.view.modified = [&] { ++modified; };
    enum { Field = 6 };
    const QPoint inside = v.client(600, -530);
    // The field is selected by a plain click before the undo check starts, so the step under test
    // holds the fit alone.
    v.click(inside);
    ASSERT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Field)});
    testsupport::UndoRoundTrip trip(v.engine);
    // Spelled out event by event because the fixture's doubleClick sends no modifier keys.
    v.press(inside, Qt::AltModifier);
    v.release(inside, Qt::AltModifier);
    v.send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::AltModifier);
    v.release(inside, Qt::AltModifier);
    // The field's four sides land on the ruled lines around the clicked point 600, -530.
    EXPECT_EQ(MakeNormalRect(v.at(Field)->m_rect), (RECT{420, -470, 760, -590}));
    // Marked changed (every record of the step marks it).
    EXPECT_GT(modified, 0);
    EXPECT_TRUE(trip.Check());
}

} // namespace

namespace {

// The ladder's band boundaries are kept apart from the objects, in the layout's value list and in
// each group. Both places have to follow the grid's origin, and Undo has to restore both.
TEST(DesignArrange, GridOriginMoveTakesTheLadderBandsAlong)
{
    testsupport::CanvasFixture v("forms/ladder.txt");
    ASSERT_TRUE(v.opened);
    // The grid dialog's step ends with its marker: Undo asks first.
    QStringList asked;
    v.view.answerQuestion = [&](const QString &, const QString &text) {
        asked << text;
        return true;
    };
    // Copied on purpose: the same member is read again after the move and compared with these old
    // values.
    const auto values = v.engine.m_doc.layout.m_nLadderValues;
    const auto &groups = v.engine.m_doc.layout.m_ladderGroups;
    ASSERT_FALSE(groups.empty());
    const int headerBottom = groups.front()->m_nHeaderBottom;
    const int footerTop = groups.front()->m_nFooterTop;
    const QString text = testsupport::FormTextOf(v.engine);
    SnapGrid grid = v.view.snapGrid();
    grid.originY = 5;  // 5 mm down: every object and band 50 units lower
    // Applies the settings without the dialog, which is tested separately above.
    ASSERT_TRUE(v.view.ApplyGridSettings(grid));
    const auto &moved = v.engine.m_doc.layout.m_nLadderValues;
    for (size_t place = 0; place < moved.size(); ++place) {
        // Places 2 to 6 hold boundary positions and move; the other values are not positions and
        // must stay as they are.
        const bool boundary = place >= 2 && place <= 6;  // 211-215
        // Downwards is negative, so the boundaries fall by 500. That is ten times the 50 form
        // units by which an origin of 5 moves objects.
        EXPECT_EQ(moved[place], values[place] - (boundary ? 500 : 0)) << place;
    }
    EXPECT_EQ(groups.front()->m_nHeaderBottom, headerBottom - 500);
    EXPECT_EQ(groups.front()->m_nFooterTop, footerTop - 500);
    v.view.RunCommand(kUndo);
    // Exactly one question must have been asked, and answering yes lets the Undo go on.
    EXPECT_EQ(asked, QStringList{QStringLiteral("格子設定でセットしたデータをUNDOで戻してよいですか？")});
    EXPECT_EQ(v.engine.m_doc.layout.m_nLadderValues, values);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), text);
}

} // namespace

namespace {

TEST(DesignArrange, ExcelCellFormsSnapXToTheTablesColumns)
{
    testsupport::CanvasFixture v("forms/objects.txt");
    ASSERT_TRUE(v.opened);
    // Must come before the snap settings are read, or there would be no column positions in them
    // yet.
    v.view.renderViewport();  // the table lays its columns out
    const SnapSettings snap = v.view.snapSettings();
    ASSERT_GE(snap.tableColumns.size(), 2u);
    const int boundary = snap.tableColumns[1];
    // A reference into the document, so the values set below are the ones the document holds.
    auto &excel = v.engine.m_doc.output.m_excelConv;
    FormArranger arranger(v.engine.m_doc, v.engine.Editor(), &snap);
    // With Excel conversion values 1 and 8 both 1 the boundary within 15
    // units takes x; beyond it x stays.
    excel[0] = excel[7] = 1;
    // 12 units away on either side is within the reach of 15 and gives the boundary itself; 16 is
    // just outside and comes back unchanged.
    EXPECT_EQ(arranger.SnapToPitch(POINT{boundary + 12, -100}).x, boundary);
    EXPECT_EQ(arranger.SnapToPitch(POINT{boundary - 12, -100}).x, boundary);
    EXPECT_EQ(arranger.SnapToPitch(POINT{boundary + 16, -100}).x, boundary + 16);
}

} // namespace

namespace {

// The cross table takes part in the alignment commands: its area on the
// page shown moves to the reference at its own size, one Undo restores it.
TEST(DesignArrange, CrossTableAlignsToAStaticAndUndoes)
{
    testsupport::CanvasFixture v("../../samples/forms/X_地域別月別データ.txt");
    ASSERT_TRUE(v.opened);
    v.view.answerQuestion = [](const QString &, const QString &) { return true; };
    CDrawObj *unit = nullptr;  // "単位：千円 …" at the page's right
    CClossTblObj *cross = nullptr;
    for (CDrawObj *object : v.engine.FormObjects().pointers()) {
        // The static text is recognised by its left edge at 2000, which ties this search to the
        // sample form.
        if (object->m_nPrintType == kPrintStatic && MakeNormalRect(object->m_rect).left == 2000)
            unit = object;
        if (object->m_nPrintType == kPrintCrossTable)
            cross = dynamic_cast<CClossTblObj *>(object);
    }
    ASSERT_TRUE(unit && cross);
    const RECT ref = MakeNormalRect(unit->m_rect);
    // The stored origin, copied so that the moves below can be compared with it.
    const POINT origin = cross->s.pnt;
    ASSERT_EQ(MakeNormalRect(cross->m_rect).top, origin.y);
    // endline is the lower edge counted as a positive depth, so adding the negative top gives the
    // height. With a top of -500 and an endline of 1500 it is 1000, and a move up by 100 must
    // bring endline to 1400.
    const int height = cross->s.pnt.y + cross->s.endline;
    const QString text = testsupport::FormTextOf(v.engine);
    struct Case {
        const char *name;
        int command;
        int top;  // the area's top afterwards
    };
    // Two commands move the table to the static's top or bottom edge. The third matches sizes,
    // which must leave the table alone.
    const Case cases[] = {
        {"top edges", 4303, ref.top},
        {"below the static", 4310, ref.bottom},
        {"same size leaves it", 4309, origin.y},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        v.engine.Editor().Select(nullptr, 0);
        // The static is selected first and is therefore the reference; the cross table is what
        // moves.
        v.engine.Editor().Select(unit, 1);
        v.engine.Editor().Select(cross, 1);
        v.engine.Editor().RefreshSelectionFrame();
        ASSERT_TRUE(v.view.CommandEnabled(c.command));
        const int steps = v.steps();
        v.view.RunCommand(c.command);
        // Painted once more before the checks, so the table's rectangle is compared after it has
        // been laid out at its new place.
        v.view.renderViewport();
        EXPECT_EQ(cross->s.pnt.y, c.top);
        EXPECT_EQ(cross->s.pnt.x, origin.x);
        EXPECT_EQ(cross->s.pnt.y + cross->s.endline, height);
        EXPECT_EQ(MakeNormalRect(cross->m_rect).top, c.top);
        // A command that changes nothing must not record a step, so there is nothing to take back
        // and Undo is skipped.
        if (c.top == origin.y) {
            EXPECT_EQ(v.steps(), steps);
            continue;
        }
        EXPECT_EQ(v.steps(), steps + 1);
        // Undo also puts the table back at its origin, which each following case takes as its
        // starting point.
        v.view.RunCommand(kUndo);
        EXPECT_EQ(cross->s.pnt, origin);
        EXPECT_EQ(testsupport::FormTextOf(v.engine), text);
    }
}

} // namespace
