// The canvas's column insert (152) with a table and a grid selected at once:
// the dialog's answer goes into both as one step, and Cancel changes
// nothing.

#include "designer/view/kqeditorview.h"
#include "tests/designer/view/canvasfixture.h"

#include "engine/grid/gridobj.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "ui/table/columndialogs.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kInsertColumns = 152;
constexpr int kUndo = 57643;

struct ColumnsView : testsupport::CanvasFixture {
    ColumnsView() : CanvasFixture("forms/objects.txt")
    {
        // Any question the view puts through this hook gets a yes, so a command is never held up
        // waiting for a user.
        view.answerQuestion = [](const QString &, const QString &) { return true; };
        view.modified = [this] { ++modifiedCalls; };
        // A later match overwrites an earlier one, and a pointer stays null when the form has no
        // such object; the test asserts both before using them.
        for (CDrawObj *object : engine.FormObjects().pointers()) {
            if (auto *t = dynamic_cast<CTblPrtObj *>(object))
                table = t;
            if (auto *g = dynamic_cast<CGridObj *>(object))
                grid = g;
        }
    }
    // Runs `id` with its dialog worked by `work` once it is shown.
    void runWithDialog(int id, std::function<void(CInsColmDlg &)> work)
    {
        // The timer is queued before the command because a modal dialog blocks RunCommand in its
        // own event loop. That loop fires the timer, and by then the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                if (auto *insert = dynamic_cast<CInsColmDlg *>(dialog))
                    work(*insert);
        });
        view.RunCommand(id);
    }
    CTblPrtObj *table = nullptr;
    CGridObj *grid = nullptr;
    int modifiedCalls = 0;
};

TEST(ColumnCommands, InsertGoesIntoEverySelectedTableAndGridInOneStep)
{
    ColumnsView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.table, nullptr);
    ASSERT_NE(v.grid, nullptr);
    const int tableColumns = v.table->s.colmCnt, gridColumns = v.grid->d.colmCnt;
    // The second argument 1 adds to the selection instead of replacing it. The table goes in first
    // because the proposed count is later checked against the first object selected.
    v.engine.Editor().Select(nullptr, 0);
    v.engine.Editor().Select(v.table, 1);
    v.engine.Editor().Select(v.grid, 1);
    ASSERT_TRUE(v.view.CommandEnabled(kInsertColumns));
    // Text and step count are taken after selecting, so they measure only what the command does.
    const QString before = testsupport::FormTextOf(v.engine);
    const int steps = v.steps();

    // Cancel: nothing changes, nothing is recorded.
    v.runWithDialog(kInsertColumns, [](CInsColmDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    EXPECT_EQ(v.steps(), steps);
    EXPECT_EQ(v.modifiedCalls, 0);

    // Three at the first place, into both.
    int proposedCount = 0;
    v.runWithDialog(kInsertColumns, [&](CInsColmDlg &dialog) {
        // Read before any typing, so this is the dialog's own proposal and not the 3 entered
        // below.
        proposedCount = dialog.logic().columnCount;
        // Selecting the old number first makes the typed digit replace it rather than join it.
        dialog.countSpin()->selectAll();
        QTest::keyClicks(dialog.countSpin(), QStringLiteral("3"));
        dialog.positionSpin()->selectAll();
        QTest::keyClicks(dialog.positionSpin(), QStringLiteral("1"));
        dialog.accept();
    });
    EXPECT_EQ(proposedCount, tableColumns) << "counted from the first selected";
    EXPECT_EQ(v.table->s.colmCnt, tableColumns + 3);
    EXPECT_EQ(v.grid->d.colmCnt, gridColumns + 3);
    // Three columns put in at place 1 push the old first column from index 0 to index 3, so its
    // title is looked for there.
    EXPECT_EQ(v.table->s.titleTexts[3], QStringLiteral("品番"));
    EXPECT_EQ(v.grid->d.titles[3], QStringLiteral("品名"));
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_GT(v.modifiedCalls, 0);

    // One undo gives both back.
    v.view.RunCommand(kUndo);
    EXPECT_EQ(v.table->s.colmCnt, tableColumns);
    EXPECT_EQ(v.grid->d.colmCnt, gridColumns);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

} // namespace
