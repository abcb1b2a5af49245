/*
 * Drives the editor canvas with mouse and key events and checks three results: which objects are
 * selected, where their rectangles end up, and how many undo steps the gesture cost. An event goes
 * through the view into the engine's editor, and the tests then read the changed objects straight
 * from the form by their Place. Step counts are taken just before a gesture and compared just
 * after it, so the order of those lines matters. Canvas tests build their own EditView and share
 * nothing; the lock dialog test needs no form.
 */
#include "designer/view/kqeditorview.h"
#include "tests/designer/view/canvasfixture.h"
#include "designer/view/lockdialogs.h"

#include "engine/model/drawobj.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;

// Objects of the select-tool fixture, bottom first.
enum Place { RectA, RectB, Filled1, Filled2, Filled3, Rule, Heading, Price };

constexpr int kUndo = 57643;
constexpr int kGroup = 32852;

// The select-tool fixture in a canvas of a fixed size at 50 %.
struct EditView : testsupport::CanvasFixture {
    EditView() : CanvasFixture("forms/editcore.txt") {}
};

// Both drags must start on blank paper: a press inside a selected object moves it instead, as the
// Ctrl+Z test relies on. The second band also shows that a new band replaces the old selection,
// since the rule is no longer in it.
TEST(DesignEditing, RubberBandDragSelectsTheObjectsItTouches)
{
    EditView v;
    ASSERT_TRUE(v.opened);
    // From empty paper left of the rule to below the two open rectangles.
    v.drag(v.client(60, -850), v.client(750, -1050));
    EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Rule)});
    v.drag(v.client(60, -60), v.client(750, -750));
    // The order of the selection is not under test, so both lists are sorted by address before
    // they are compared.
    auto selected = v.selection();
    std::sort(selected.begin(), selected.end());
    std::vector<CDrawObj *> expected{v.at(RectA), v.at(RectB)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    // Selecting makes no undo step.
    EXPECT_FALSE(v.view.CommandEnabled(kUndo));
}

TEST(DesignEditing, ArrowKeysMoveTheSelectionOneStepPerPress)
{
    EditView v;
    ASSERT_TRUE(v.opened);
    // Mode 0 makes the object the whole selection; mode 1, used further down, adds to it.
    v.engine.Editor().Select(v.at(Price), 0);
    const int before = v.steps();
    QTest::keyClick(&v.view, Qt::Key_Right);
    EXPECT_EQ(v.at(Price)->m_rect, (RECT{101, -1400, 501, -1500}));
    // Shift makes the step 25 units instead of 1. Form y grows upwards, so Up takes the top from
    // -1400 to -1375.
    QTest::keyClick(&v.view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(v.at(Price)->m_rect, (RECT{101, -1375, 501, -1475}));
    EXPECT_EQ(v.steps(), before + 2);
    EXPECT_TRUE(v.view.CommandEnabled(kUndo));

    // A held key: the repeats join the first press's step.
    const int held = v.steps();
    // Built by hand because keyClick sends a release after its press and cannot mark a press as an
    // auto-repeat, which is the last argument of the repeats below.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&v.view, &first);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&v.view, &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&v.view, &release);
    // One press and three repeats move four units: 101 - 4 = 97.
    EXPECT_EQ(v.at(Price)->m_rect, (RECT{97, -1375, 497, -1475}));
    EXPECT_EQ(v.steps(), held + 1);
    // A single Undo goes back to 101, not to 98, because the repeats have no steps of their own.
    v.view.Undo();
    EXPECT_EQ(v.at(Price)->m_rect, (RECT{101, -1375, 501, -1475}));
}

TEST(DesignEditing, CtrlZAfterDraggingThreeObjectsRestoresAllThree)
{
    EditView v;
    ASSERT_TRUE(v.opened);
    FormEditor &editor = v.engine.Editor();
    for (Place place : {RectA, Rule, Price})
        editor.Select(v.at(place), 1);
    const RECT a = v.at(RectA)->m_rect;
    const RECT rule = v.at(Rule)->m_rect;
    const RECT price = v.at(Price)->m_rect;
    const int before = v.steps();
    // Inside the selected open rectangle, away from the other one.
    v.drag(v.client(200, -200), v.client(200, -200) + QPoint(40, 30));
    // Only the fact that each object moved is checked, since the drag is given in pixels and the
    // rectangles are in form units.
    EXPECT_NE(v.at(RectA)->m_rect, a);
    EXPECT_NE(v.at(Rule)->m_rect, rule);
    EXPECT_NE(v.at(Price)->m_rect, price);
    EXPECT_EQ(v.steps(), before + 1);

    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.at(RectA)->m_rect, a);
    EXPECT_EQ(v.at(Rule)->m_rect, rule);
    EXPECT_EQ(v.at(Price)->m_rect, price);
    // The drag was the only step, so nothing is left to undo; selecting the three objects added
    // none.
    EXPECT_FALSE(v.view.CommandEnabled(kUndo));
}

TEST(DesignEditing, AClickWithoutMovingMakesNoStep)
{
    EditView v;
    ASSERT_TRUE(v.opened);
    // Price spans about 100 to 500 across and -1400 to -1500 down, so this point is well inside
    // it.
    const QPoint inside = v.client(300, -1450);
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(v.selection(), std::vector<CDrawObj *>{v.at(Price)});
    EXPECT_FALSE(v.view.CommandEnabled(kUndo));
}

TEST(DesignEditing, AGroupsFrameIsPaintedDottedOverThePage)
{
    EditView v;
    ASSERT_TRUE(v.opened);
    v.engine.Editor().Select(v.at(RectA), 0);
    v.engine.Editor().Select(v.at(Price), 1);
    ASSERT_TRUE(v.view.CommandEnabled(kGroup));
    ASSERT_TRUE(v.view.RunCommand(kGroup));
    // Clears the selection, so that the pixel count is taken with no object selected.
    v.engine.Editor().Select(nullptr, 0);
    // The frame's left edge between the rectangle and the text, where the
    // page itself is blank paper.
    const auto greyAndPaper = [&] {
        const QImage image = v.view.renderViewport();
        const int x = v.client(100, -100).x();
        std::pair<int, int> counts;
        for (int y = v.client(0, -600).y(); y < v.client(0, -900).y(); ++y) {
            // The mask drops the alpha byte, leaving only the colour to compare.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            // Each comparison adds 0 or 1, so the pair ends as the number of grey and of white
            // pixels in the column.
            counts.first += pixel == 0x777777u;
            counts.second += pixel == 0xFFFFFFu;
        }
        return counts;
    };
    // Group frames show with the object frames (32861) only.
    EXPECT_EQ(greyAndPaper().first, 0);
    ASSERT_TRUE(v.view.RunCommand(32861));
    const auto [grey, paper] = greyAndPaper();
    EXPECT_GT(grey, 5);
    EXPECT_GT(paper, 5);  // dotted, not solid
    // Ungrouping a member takes the frame away again.
    v.engine.Editor().Select(v.at(RectA), 0);
    v.engine.Editor().SelectGroupMembers(v.at(RectA), 1);
    ASSERT_TRUE(v.view.RunCommand(32854));
    // Asks the view for its frames instead of counting pixels: with the group gone the list must
    // be empty.
    EXPECT_TRUE(v.view.GroupFrameRects().empty());
}

TEST(DesignEditing, ObjectLockDialogsAllBoxFollowsTheSixBothWays)
{
    std::array<int, kKindLockCount> flags{};
    flags[size_t(KindLock::Rect)] = 1;
    designer::CLockDlg dialog(flags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オブジェクトロック設定"));
    EXPECT_TRUE(dialog.kindBox(KindLock::Rect)->isChecked());
    EXPECT_FALSE(dialog.allBox()->isChecked());
    // A click toggles the box as a user would; going from off to on must check the kinds that were
    // still off and keep Rect checked.
    dialog.allBox()->click();
    for (int i = 0; i < kKindLockCount; ++i)
        EXPECT_TRUE(dialog.kindBox(KindLock(i))->isChecked());
    dialog.kindBox(KindLock::Text)->click();
    EXPECT_FALSE(dialog.allBox()->isChecked());
    // The dialog's logic follows each click at once, without the dialog being accepted.
    EXPECT_FALSE(dialog.logic().Kind(KindLock::Text));
    dialog.kindBox(KindLock::Text)->click();
    // Turning the last missing kind back on checks the All box again without a click on it.
    EXPECT_TRUE(dialog.allBox()->isChecked());
}

} // namespace
