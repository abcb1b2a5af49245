// The small data dialogs and the added-CSV dialogs: the boxes of the read
// options both ways, the character code, the one-value spin, the rename
// dialog, the added-CSV type's radios and the sub-CSV selection with its
// name part.

#include "engine/edit/datasettings.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "ui/data/addcsvdialogs.h"
#include "ui/data/smalldatadialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SmallDataDialogs, ReadOptionBoxesBothWays)
{
    CDataReadOptionDlg dialog;
    dialog.SetOptions({0, 0, 0, 0});
    // Two of the boxes show the opposite of their value: with all values at 0, boxes 1209 and 1004
    // are checked and the other two are not. Clicking 1209 off therefore turns the first value to
    // 1.
    EXPECT_TRUE(dialog.box(1209)->isChecked());
    EXPECT_TRUE(dialog.box(1004)->isChecked());
    EXPECT_FALSE(dialog.box(1210)->isChecked());
    EXPECT_FALSE(dialog.box(1170)->isChecked());
    EXPECT_EQ(dialog.GetOptions(), (DataReadOptionValues{0, 0, 0, 0}));
    dialog.box(1209)->click();
    EXPECT_EQ(dialog.GetOptions(), (DataReadOptionValues{1, 0, 0, 0}));
    for (const DataReadOptionValues v : {DataReadOptionValues{1, 1, 1, 1}, DataReadOptionValues{0, 1, 0, 1}}) {
        dialog.SetOptions(v);
        EXPECT_EQ(dialog.GetOptions(), v);
    }
    CDataReadOptionDlg fresh;
    // A dialog that never got SetOptions must agree with the default values, or accepting it
    // untouched would change the document.
    EXPECT_EQ(fresh.GetOptions(), (DataReadOptionValues{}));

    CShowCtrl engine;
    // Writing back what was just read changes nothing and returns 0; a real change returns 1.
    EXPECT_EQ(ApplyDataReadOptions(engine.m_doc, ReadDataReadOptions(engine.m_doc)), 0);
    EXPECT_EQ(ApplyDataReadOptions(engine.m_doc, {1, 0, 0, 0}), 1);
    EXPECT_EQ(engine.m_doc.options.m_bCsvTrim, 1);
}

TEST(SmallDataDialogs, CharacterCodeOneValueAndRename)
{
    CReadMojiCodeDlg code;
    EXPECT_EQ(code.GetCode(), 0);
    code.SetCode(2);
    EXPECT_TRUE(code.radio(2)->isChecked());
    code.radio(3)->click();
    EXPECT_EQ(code.GetCode(), 3);
    CShowCtrl engine;
    EXPECT_EQ(ApplyTextDataType(engine.m_doc, 3), 1);
    EXPECT_EQ(engine.m_doc.options.m_nTextDataType, 3);
    // Setting the same code again is no change, and 7 is not taken either; both return 0.
    EXPECT_EQ(ApplyTextDataType(engine.m_doc, 3), 0);
    EXPECT_EQ(ApplyTextDataType(engine.m_doc, 7), 0);

    // The value never falls below 1. Text that is no number steps up to 1, so a wrong entry does
    // not block the buttons.
    EXPECT_EQ(smalldata::SpinValue(QStringLiteral("1"), -1), QStringLiteral("1"));
    EXPECT_EQ(smalldata::SpinValue(QStringLiteral("word"), 1), QStringLiteral("1"));
    EXPECT_EQ(smalldata::SpinValue(QStringLiteral("4"), 1), QStringLiteral("5"));
    CGeneralDlg one;
    one.SetValues(1, QStringLiteral("設定するスキップ行数"), {QStringLiteral("2")});
    EXPECT_EQ(one.label()->text(), QStringLiteral("設定するスキップ行数"));
    // The first click goes from 2 to 1 and the second stays at 1.
    QTest::mouseClick(one.downButton(), Qt::LeftButton);
    QTest::mouseClick(one.downButton(), Qt::LeftButton);
    EXPECT_EQ(one.GetValues(), QStringList{"1"});
    QTest::mouseClick(one.upButton(), Qt::LeftButton);
    EXPECT_EQ(one.GetValues(), QStringList{"2"});

    CFileHenkouDlg rename;
    rename.SetNames(QStringLiteral("ファイル名の変更"), QStringLiteral("a.qvf"), QStringLiteral("a.qvf"));
    EXPECT_EQ(rename.windowTitle(), QStringLiteral("ファイル名の変更"));
    EXPECT_TRUE(rename.oldEdit()->isReadOnly());
    rename.newEdit()->setText(QStringLiteral("b.qvf"));
    EXPECT_EQ(rename.GetNewName(), QStringLiteral("b.qvf"));
}

// The dialog does not let the user go straight between types 0 and 1: with either one set, the
// other radio is disabled and the way leads through 2, which is always open.
TEST(AddCsvDialogs, TypeRadiosFollowTheCurrentValue)
{
    struct Case {
        int current;
        bool separate, appended;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    for (const Case &c : cases) {
        CAddCsvTypeDlg dialog(c.current);
        EXPECT_EQ(dialog.radio(0)->isEnabled(), c.separate) << c.current;
        EXPECT_EQ(dialog.radio(1)->isEnabled(), c.appended) << c.current;
        EXPECT_TRUE(dialog.radio(2)->isEnabled());
        EXPECT_EQ(dialog.GetValue(), c.current);
    }
}

TEST(AddCsvDialogs, SelectionOfSubCsvNumbers)
{
    CAddCsvSelectDlg empty;
    empty.SetSlots({}, 2, QString());
    EXPECT_EQ(empty.list()->count(), 0);
    QString name = QStringLiteral("x");
    // With no entries the number passed in comes back unchanged, and the name is cleared,
    // overwriting the "x" put there before.
    EXPECT_EQ(empty.GetSelection(&name), 2);
    EXPECT_TRUE(name.isEmpty());

    CAddCsvSelectDlg missing;
    // Number 7 is not among the entries, so nothing is selected and there is nothing a name could
    // belong to.
    missing.SetSlots({2, 3}, 7, QStringLiteral("abc"));
    EXPECT_EQ(missing.list()->currentIndex(), -1);
    EXPECT_FALSE(missing.nameEdit()->isEnabled());

    CAddCsvSelectDlg dialog;
    QStringList said;
    // Collects the messages so that the refusals below can be counted.
    dialog.messageShown = [&](const QString &t) { said << t; };
    dialog.SetSlots({2, 3, 4}, 3, QStringLiteral("abc"));
    EXPECT_EQ(dialog.list()->itemText(0), QStringLiteral("No_2"));
    EXPECT_EQ(dialog.list()->currentIndex(), 1);
    EXPECT_TRUE(dialog.nameEdit()->isEnabled());
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 15);
    dialog.list()->setCurrentIndex(-1);
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.nameEdit()->isEnabled());
    // Selecting an entry again enables the name box that the deselection turned off. Index 2
    // stands for number 4, which GetSelection must return in place of the index.
    dialog.list()->setCurrentIndex(2);
    // Path separators and characters that Windows forbids in file names. Each one must keep the
    // dialog from being accepted and give one message, so six names make six messages.
    for (const char *bad : {"../x", "a/b", "c:d", "e*", "q\"", "p|"}) {
        dialog.nameEdit()->setText(QString::fromUtf8(bad));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
    }
    EXPECT_EQ(said.size(), 6);
    EXPECT_FALSE(said.value(0).contains(u'\n'));
    dialog.nameEdit()->setText(QStringLiteral("売上_a"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelection(&name), 4);
    EXPECT_EQ(name, QStringLiteral("売上_a"));
}

TEST(AddCsvApply, SecondCsvTypeChangesWithItsRules)
{
    CShowCtrl engine;
    FormDocument &doc = engine.m_doc;
    EXPECT_EQ(CurrentAddCsvType(doc), 2);
    // Gives the document a sort setting, so that the type change has something to clear.
    doc.data.m_nDistTriples[0] = 3;
    AddCsvTypeOutcome outcome = ApplyAddCsvType(engine.Editor(), doc, 1);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.sortCleared);
    EXPECT_EQ(doc.data.m_nDistTriples[0], 0);
    EXPECT_EQ(CurrentAddCsvType(doc), 1);
    EXPECT_EQ(doc.data.m_nAddCsvS[0], 0);
    // One undo step takes the type and the cleared sort back.
    EXPECT_GT(engine.Editor().UndoLastStep(), 0);
    EXPECT_EQ(CurrentAddCsvType(doc), 2);
    EXPECT_EQ(doc.data.m_nDistTriples[0], 3);
    // Nothing is left to undo, which shows that the type and the sort were recorded as one step
    // and not as two.
    EXPECT_FALSE(engine.Editor().CanUndo());
    ApplyAddCsvType(engine.Editor(), doc, 1);
    outcome = ApplyAddCsvType(engine.Editor(), doc, 0);
    EXPECT_EQ(CurrentAddCsvType(doc), 0);
    // Type 0 leaves 999 in this slot where type 1 leaves 0.
    EXPECT_EQ(doc.data.m_nAddCsvS[0], 999);
    // While the header text holds "b.c" the change to type 2 is refused and the reason is returned
    // in the outcome. Once the text is cleared, the same call goes through.
    doc.data.m_strDistHeader = QStringLiteral("a\r\nb.c");
    outcome = ApplyAddCsvType(engine.Editor(), doc, 2);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.refusal, QStringLiteral("第二CSVﾌｧｲﾙがオブジェクトに連携されています。"
                                              "連携を解除した後、指定を解除してください"));
    doc.data.m_strDistHeader.clear();
    EXPECT_TRUE(ApplyAddCsvType(engine.Editor(), doc, 2).changed);
    EXPECT_EQ(CurrentAddCsvType(doc), 2);
}

} // namespace
