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
    InsertColumns title{5, 1, 1, 3};
    EXPECT_EQ(title.End(), QStringLiteral("挿入タイトルカラムはカラム数までしか指定できません。"));
    EXPECT_EQ(title.position, 3) << "末尾 in title mode keeps the old position";
    InsertColumns detail{5, 0};
    EXPECT_TRUE(detail.End().isEmpty());
    EXPECT_EQ(detail.position, 6);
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
    move.End();
    EXPECT_EQ(move.destination, 4);
    move.StepDestination(-1);
    EXPECT_EQ(move.destination, 4);
    move.StepSource(+3);
    EXPECT_EQ(move.source, 1);
    EXPECT_TRUE(move.Check().isEmpty());
    move.source = 5;
    EXPECT_EQ(move.Check(), QStringLiteral("移動元列が大きすぎます。"));
    move.source = 1;
    move.destination = 9;
    EXPECT_EQ(move.Check(), QStringLiteral("移動先列が大きすぎます"));

    DeleteColumn del{3};
    EXPECT_EQ(del.SetColumn(4), QStringLiteral("カラム数より大きいカラムは削除できません。"));
    EXPECT_EQ(del.SetColumn(0), QStringLiteral("削除カラムは１以上を指定してください。"));
    EXPECT_EQ(del.column, 1);
    EXPECT_TRUE(del.SetColumn(3).isEmpty());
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
    QTest::keyClicks(position, QStringLiteral("9"));
    EXPECT_EQ(told.texts.value(0), QStringLiteral("挿入カラムはカラム数＋１までしか指定できません。"));
    EXPECT_EQ(position->value(), 2) << "the previous value is back";
    EXPECT_EQ(dialog.logic().position, 2);
    dialog.findChild<QPushButton *>(QStringLiteral("1399"))->click();
    EXPECT_EQ(position->value(), 6);
    dialog.countSpin()->stepDown();
    EXPECT_EQ(dialog.countSpin()->value(), 1);
}

TEST(ColumnDialogs, MoveDialogStaysOpenOnABadValue)
{
    Told told;
    CRemoveColm dialog(3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列移動"));
    dialog.sourceSpin()->selectAll();
    QTest::keyClicks(dialog.sourceSpin(), QStringLiteral("7"));
    dialog.accept();
    EXPECT_EQ(told.texts.value(0), QStringLiteral("移動元列が大きすぎます。"));
    EXPECT_EQ(dialog.result(), 0) << "not closed";
    dialog.sourceSpin()->selectAll();
    QTest::keyClicks(dialog.sourceSpin(), QStringLiteral("2"));
    dialog.findChild<QPushButton *>(QStringLiteral("1399"))->click();
    EXPECT_EQ(dialog.destinationSpin()->value(), 3);
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.logic().source, 2);
    EXPECT_EQ(dialog.logic().destination, 3);
}

TEST(ColumnDialogs, DeleteDialogPutsBackARefusedColumn)
{
    Told told;
    CDelColmDlg dialog(3, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("列の削除"));
    EXPECT_EQ(dialog.columnSpin()->value(), 2);
    dialog.columnSpin()->selectAll();
    QTest::keyClicks(dialog.columnSpin(), QStringLiteral("8"));
    EXPECT_EQ(told.texts.value(0), QStringLiteral("カラム数より大きいカラムは削除できません。"));
    EXPECT_EQ(dialog.columnSpin()->value(), 2);
    dialog.columnSpin()->stepUp();
    EXPECT_EQ(dialog.logic().column, 3);
}

} // namespace
