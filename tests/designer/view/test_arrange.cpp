// The canvas's arrangement through its commands and tools: grid mode snaps a
// drag onto the grid, alignment and even spacing with their dialog, the grid
// settings dialog, and the hand and zoom tools with their menu.

#include "designer/view/arrangedialogs.h"
#include "designer/view/commandtable.h"
#include "designer/view/editmenus.h"
#include "designer/view/kqeditorview.h"
#include "designer/view/scrolltool.h"
#include "tests/designer/view/canvasfixture.h"

#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Places in forms/arrange.txt, bottom first.
enum Place { Small, Middle, Wide, Line, Static, Text };

constexpr int kUndo = 57643;

struct ArrangeView : testsupport::CanvasFixture {
    ArrangeView() : CanvasFixture("forms/arrange.txt")
    {
        view.answerQuestion = [](const QString &, const QString &) { return true; };
    }
    RECT rect(int place) { return MakeNormalRect(at(place)->m_rect); }
    void select(std::initializer_list<int> places)
    {
        engine.Editor().Select(nullptr, 0);
        for (int place : places)
            engine.Editor().Select(at(place), 1);
        engine.Editor().RefreshSelectionFrame();
    }
};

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
    v.drag(v.client(150, -150), v.client(187, -150));
    EXPECT_EQ(v.rect(Small).left, 150);
    EXPECT_EQ(v.rect(Small).right, 250);
    EXPECT_EQ(v.steps(), steps + 1);
    // Hiding the grid ends grid mode and its snapping.
    v.view.RunCommand(32863);
    EXPECT_FALSE(v.view.gridShown());
    EXPECT_FALSE(v.view.snapToGrid());
    EXPECT_FALSE(v.view.gridMode());
}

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

TEST(DesignArrange, AlignLeftIsOneStepAndUndoes)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.select({Wide, Small});
    ASSERT_TRUE(v.view.CommandEnabled(4301));
    testsupport::UndoRoundTrip trip(v.engine);
    v.view.RunCommand(4301);
    EXPECT_EQ(v.rect(Small).left, 600);
    EXPECT_TRUE(trip.Check());
    // One object: the arrangement commands are off.
    v.select({Small});
    EXPECT_FALSE(v.view.CommandEnabled(4301));
    EXPECT_TRUE(v.view.CommandEnabled(4312));
}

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
    EXPECT_EQ(dialog.values().arrangement, 3);
}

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
        QTest::mouseClick(dialog.arrangementButton(1), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result() == QDialog::Accepted;
    };
    v.view.RunCommand(4311);
    EXPECT_TRUE(shown);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    EXPECT_EQ(v.steps(), steps);
    // OK with equal gaps spaces them.
    v.view.runEvenSpacingDialog = [&](designer::CKintouHaitiDlg &dialog) {
        QTest::mouseClick(dialog.arrangementButton(1), Qt::LeftButton);
        return true;
    };
    v.view.RunCommand(4311);
    EXPECT_EQ(v.rect(Middle).left, 375);
}

TEST(DesignArrange, GridOriginMoveShiftsTheObjectsInOneStep)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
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
        dialog.field(GridSettingsLogic::PitchX)->setText(QStringLiteral("0.9"));
        dialog.accept();  // refused: the dialog stays open
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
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
    for (int place : {Small, Middle, Wide, Static, Text})
        EXPECT_EQ(v.rect(place).left, before[i++].left + 50) << place;
    // One Undo takes the objects and the setting back.
    v.view.RunCommand(kUndo);
    EXPECT_EQ(v.view.snapGrid().originX, 0);
    EXPECT_EQ(v.rect(Small).left, before[0].left);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), text);
}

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

TEST(DesignArrange, HandToolMenuEndsTheTool)
{
    ArrangeView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(32795);
    ASSERT_TRUE(v.view.scrollTool());
    EXPECT_EQ(v.view.scrollTool()->mode(), designer::CScrollTool::Hand);
    EXPECT_EQ(v.view.scrollTool()->cursorId(), 143);
    QAction *release = nullptr;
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
    QApplication::sendEvent(v.view.viewport(), &event);
    EXPECT_EQ(v.view.lastContextMenu(), designer::ContextMenu::kHandZoom);
    EXPECT_FALSE(v.view.scrollTool());
}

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
    v.select({Small, Static});
    const QImage whole = v.view.renderViewport();
    const QRect part(37, 51, 211, 173);
    const QImage grabbed = v.view.viewport()->grab(part).toImage().convertToFormat(whole.format());
    const QImage expected = whole.copy(part);
    ASSERT_EQ(grabbed.size(), expected.size());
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
    label->m_data.m_nFrameKind = 0;
    v.select({Static});
    ASSERT_TRUE(v.view.CommandEnabled(4701));
    testsupport::UndoRoundTrip frame(v.engine);
    v.view.RunCommand(4701);
    EXPECT_EQ(label->m_data.m_nFrameKind, 1);
    EXPECT_EQ(label->m_data.m_nLineWidth, 1);
    const designer::CommandState state = designer::SnapshotCommandState(v.view);
    EXPECT_TRUE(designer::EvaluateCommandRule(4701, state).checked);
    EXPECT_TRUE(frame.Check());
}

} // namespace
