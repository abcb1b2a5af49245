// The column commands' dialogs: the rules of each value (typed, stepped,
// "末尾") in the logic classes, and each dialog worked by keys and clicks
// with its messages answered by the test's asker.

#include "ui/common/messageasker.h"
#include "ui/table/columndialogs.h"
#include "tests/support/guiapp.h"
#include "tests/support/toldmessages.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace columndialogs;

// Takes the messages the dialogs show while it lives.
using testsupport::Told;

TEST(ColumnDialogLogic, InsertPositionAndCount)
{
    // The limit depends on the mode. With 5 columns, a detail column may go to place 6, behind the
    // last one, but a title column only to place 5. A refused value returns its message and leaves
    // the position at its initial 1.
    struct Row {
        const char *name;
        int mode, typed;
        const char *message;
        int position;
    } rows[] = {
        {"detail: count + 1 is taken", 0, 6, "", 6},
        {"detail: beyond count + 1", 0, 7, "挿入カラムはカラム数＋１までしか指定できません。", 1},
        {"title: the count is the limit", 1, 6, "挿入タイトルカラムはカラム数までしか指定できません。", 1},
        {"zero", 0, 0, "挿入数は１以上を指定してください。", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        InsertColumns logic{5, row.mode};
        EXPECT_EQ(logic.SetPosition(row.typed), QString::fromUtf8(row.message));
        EXPECT_EQ(logic.position, row.position);
    }
    // The last value is the starting position. It is 3 and not the default 1, so keeping the old
    // place can be told from a reset.
    InsertColumns title{5, 1, 1, 3};
    EXPECT_EQ(title.End(), QStringLiteral("挿入タイトルカラムはカラム数までしか指定できません。"));
    EXPECT_EQ(title.position, 3) << "末尾 in title mode keeps the old position";
    InsertColumns detail{5, 0};
    EXPECT_TRUE(detail.End().isEmpty());
    EXPECT_EQ(detail.position, 6);
    // The sign is turned here: -1 moves the position up and +1 moves it down. From 6, one up would
    // be 7, beyond count + 1, so it stays.
    detail.StepPosition(-1);
    EXPECT_EQ(detail.position, 6) << "above the limit keeps the old value";
    detail.StepPosition(+1);
    EXPECT_EQ(detail.position, 5);
    detail.StepCount(+1);
    EXPECT_EQ(detail.count, 1) << "0 or less becomes 1";
    EXPECT_EQ(detail.SetCount(-2), QStringLiteral("挿入数は１以上を指定してください。"));
    EXPECT_EQ(detail.count, 1);
}

TEST(ColumnDialogLogic, MoveAndDelete)
{
    MoveColumn move{4};
    // The end of a move is the count itself, 4, and not count + 1, because moving adds no column.
    move.End();
    EXPECT_EQ(move.destination, 4);
    move.StepDestination(-1);
    EXPECT_EQ(move.destination, 4);
    // +3 steps the source down from 1 to -2, which is brought back to 1.
    move.StepSource(+3);
    EXPECT_EQ(move.source, 1);
    EXPECT_TRUE(move.Check().isEmpty());
    // The fields are set directly, as the steps would not go past the count. Check() is the last
    // guard before a move.
    move.source = 5;
    EXPECT_EQ(move.Check(), QStringLiteral("移動元列が大きすぎます。"));
    // The source is made valid again, so only the destination can be refused.
    move.source = 1;
    move.destination = 9;
    EXPECT_EQ(move.Check(), QStringLiteral("移動先列が大きすぎます"));

    DeleteColumn del{3};
    EXPECT_EQ(del.SetColumn(4), QStringLiteral("カラム数より大きいカラムは削除できません。"));
    EXPECT_EQ(del.SetColumn(0), QStringLiteral("削除カラムは１以上を指定してください。"));
    EXPECT_EQ(del.column, 1);
    EXPECT_TRUE(del.SetColumn(3).isEmpty());
    // -1 steps up, so 3 would become 4 and is kept at 3. +5 then leads to -2, which becomes 1.
    del.Step(-1);
    EXPECT_EQ(del.column, 3) << "at most the count";
    del.Step(+5);
    EXPECT_EQ(del.column, 1);
}

TEST(ColumnDialogs, InsertDialogByKeys)
{
    Told told;
    CInsColmDlg dialog(5, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列挿入"));
    QSpinBox *position = dialog.positionSpin();
    position->stepUp();
    EXPECT_EQ(position->value(), 2);
    position->selectAll();
    // No Enter follows the digit, so the refusal must come from the change of value itself. The
    // spin then goes back to the last accepted place, 2, and not to 1.
    QTest::keyClicks(position, QStringLiteral("9"));
    EXPECT_EQ(told.texts.value(0), QStringLiteral("挿入カラムはカラム数＋１までしか指定できません。"));
    EXPECT_EQ(position->value(), 2) << "the previous value is back";
    EXPECT_EQ(dialog.logic().position, 2);
    // The button with this object name is 末尾, which puts the place at 6 for 5 columns.
    dialog.findChild<QPushButton *>(QStringLiteral("1399"))->click();
    EXPECT_EQ(position->value(), 6);
    dialog.countSpin()->stepDown();
    EXPECT_EQ(dialog.countSpin()->value(), 1);
}

// Finds a button by its exact text and gives null when there is none, so a changed caption makes
// the callers fail.
QPushButton *buttonNamed(QDialog &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(ColumnDialogs, InsertDialogByArrowKeysAndClicks)
{
    struct Row {
        const char *name;
        int mode;       // 0 detail, 1 title
        int limit;      // the highest place the Up key reaches
        int endPlace;   // the place after "末尾" (from limit - 1)
        const char *endMessage;
    } rows[] = {
        // Detail columns: the place runs up to the count + 1.
        {"detail", 0, 5, 5, ""},
        // Title columns: up to the count; "末尾" is refused and keeps the place.
        {"title", 1, 4, 3, "挿入タイトルカラムはカラム数までしか指定できません。"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new collector for each row, so the first message in it belongs to this row.
        Told told;
        CInsColmDlg dialog(4, row.mode);
        dialog.show();
        QSpinBox *place = dialog.positionSpin();
        QSpinBox *count = dialog.countSpin();
        // The place starts at 1 and would reach the limit in limit - 1 presses. The extra presses
        // show that it stops there.
        for (int i = 0; i < row.limit + 3; ++i)
            QTest::keyClick(place, Qt::Key_Up);
        EXPECT_EQ(place->value(), row.limit) << "Up stops at the limit";
        QTest::keyClick(place, Qt::Key_Down);
        EXPECT_EQ(dialog.logic().position, row.limit - 1);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1399")), Qt::LeftButton);
        // value(0) gives an empty string when nothing was said. The detail row therefore also
        // shows that pressing Up at the limit brings no message, and the title row that its first
        // message comes from 末尾.
        EXPECT_EQ(told.texts.value(0), QString::fromUtf8(row.endMessage));
        EXPECT_EQ(place->value(), row.endPlace);
        // The count: Down stops at 1, Up raises it.
        QTest::keyClick(count, Qt::Key_Down);
        EXPECT_EQ(count->value(), 1);
        // From 1, two presses give 3, and the logic must have followed the spin.
        QTest::keyClick(count, Qt::Key_Up);
        QTest::keyClick(count, Qt::Key_Up);
        EXPECT_EQ(dialog.logic().count, 3);
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    // Cancel by its button, and by Esc.
    CInsColmDlg cancelled(4, 0);
    cancelled.show();
    QTest::mouseClick(buttonNamed(cancelled, QStringLiteral("ｷｬﾝｾﾙ")), Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), int(QDialog::Rejected));
    CInsColmDlg escaped(4, 0);
    escaped.show();
    // The key goes to the dialog itself and not to a spin, and it must also hide the window.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), int(QDialog::Rejected));
    EXPECT_FALSE(escaped.isVisible());
}

TEST(ColumnDialogs, MoveDialogStaysOpenOnABadValue)
{
    Told told;
    CRemoveColm dialog(3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列移動"));
    dialog.sourceSpin()->selectAll();
    // Unlike the insert and delete dialogs, this one lets a column beyond the count stand while
    // typing. It is refused only on OK, and the dialog stays open for another try.
    QTest::keyClicks(dialog.sourceSpin(), QStringLiteral("7"));
    dialog.accept();
    EXPECT_EQ(told.texts.value(0), QStringLiteral("移動元列が大きすぎます。"));
    EXPECT_EQ(dialog.result(), 0) << "not closed";
    dialog.sourceSpin()->selectAll();
    QTest::keyClicks(dialog.sourceSpin(), QStringLiteral("2"));
    dialog.findChild<QPushButton *>(QStringLiteral("1399"))->click();
    // 末尾 gives the count, 3, as the destination.
    EXPECT_EQ(dialog.destinationSpin()->value(), 3);
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.logic().source, 2);
    EXPECT_EQ(dialog.logic().destination, 3);
}

TEST(ColumnDialogs, DeleteDialogPutsBackARefusedColumn)
{
    Told told;
    // The first value is the number of columns and the second the column offered on opening.
    CDelColmDlg dialog(3, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列の削除"));
    EXPECT_EQ(dialog.columnSpin()->value(), 2);
    dialog.columnSpin()->selectAll();
    QTest::keyClicks(dialog.columnSpin(), QStringLiteral("8"));
    EXPECT_EQ(told.texts.value(0), QStringLiteral("カラム数より大きいカラムは削除できません。"));
    // The column from before the typing comes back, so the step up that follows starts from 2 and
    // ends at the count.
    EXPECT_EQ(dialog.columnSpin()->value(), 2);
    dialog.columnSpin()->stepUp();
    EXPECT_EQ(dialog.logic().column, 3);
}

} // namespace
