// The CSV read-edit dialog and its sort keys: the enabling rules (first match
// wins), the mode radios' proposal, the spins, the operator buttons, the
// break columns, OK's checks, the sort summary, and the sort-key dialog
// worked with keys and clicks.

#include "engine/edit/datasettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "ui/data/csvremakedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace csvremake;

// Builds a sort-key array of 18 ints, read as six keys of three slots with the column first.
// Column number k lands in slot 3 * k, so keysOf({3, 1, 7}) sets slots 0, 3 and 6, and the slots
// between stay 0. Six columns are the limit; a seventh would be written past the end of the array.
std::array<int, 18> keysOf(std::initializer_list<int> columns)
{
    std::array<int, 18> keys{};
    size_t k = 0;
    for (int c : columns)
        keys[3 * k++] = c;
    return keys;
}

TEST(CsvRemakeLogic, EnablingFirstMatchWins)
{
    // The rows are written in the order of precedence. A sort key beats both the mode and the swap
    // and leaves just the sort button; a mode beats the swap and leaves just the radios; the swap
    // alone leaves just its own box. With none of them set, all three are offered.
    struct Case {
        std::array<int, 18> keys;
        int mode;
        bool swap;
        bool added;
        Enabling want;
    } cases[] = {
        {keysOf({2}), 1, true, false, {true, false, false}},
        {{}, 1, true, false, {false, true, false}},
        {{}, 0, true, false, {false, false, true}},
        {{}, 0, false, false, {true, true, true}},
        {{}, 0, false, true, {false, true, true}},
        {keysOf({2}), 0, false, true, {false, false, false}},
    };
    // The added flag takes away the sort and nothing else. With a sort key as well, the key has
    // already shut the modes and the swap, so nothing stays enabled, as the last row expects.
    for (const Case &c : cases) {
        const Enabling e = UpdateEnabling(c.keys, c.mode, c.swap, c.added);
        EXPECT_EQ(e.sort, c.want.sort);
        EXPECT_EQ(e.modes, c.want.modes);
        EXPECT_EQ(e.axisSwap, c.want.axisSwap);
    }
}

TEST(CsvRemakeLogic, BreakColumnsOperatorsAndSummary)
{
    // There are four break columns: a fifth number in the text is dropped, and places without a
    // number become 0. The way back leaves the zeros out, so {3, 0, 0, 0} reads "3" and not
    // "3,0,0,0".
    EXPECT_EQ(ParseBreakColumns(QStringLiteral("1,2,3,4,5")), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(ParseBreakColumns(QStringLiteral("2,")), (std::array<int, 4>{2, 0, 0, 0}));
    EXPECT_EQ(ParseBreakColumns(QString()), (std::array<int, 4>{}));
    EXPECT_EQ(BreakColumnsText({3, 0, 0, 0}), QStringLiteral("3"));
    // An operator gets a space in front unless the caret is at the start of the text or already
    // follows a space. At caret 3 in "[2]" the text becomes " <= ", at caret 4 in "[2] " it stays
    // "= ".
    EXPECT_EQ(OperatorInsertion(QString(), 0, QStringLiteral("= ")), QStringLiteral("= "));
    EXPECT_EQ(OperatorInsertion(QStringLiteral("[2]"), 3, QStringLiteral("<= ")),
              QStringLiteral(" <= "));
    EXPECT_EQ(OperatorInsertion(QStringLiteral("[2] "), 4, QStringLiteral("= ")),
              QStringLiteral("= "));
    EXPECT_EQ(SortSummary({}), QString());
    // The summary takes its columns from the first slot of the used keys, in key order, which is
    // why the unused zeros do not show up here.
    EXPECT_EQ(SortSummary(keysOf({3, 1, 7})), QStringLiteral("　ｿｰﾄ列：3 ,1 ,7"));
}

TEST(CsvRemakeLogic, SpinsAndOkChecks)
{
    QString message;
    // A spin returns the new text instead of changing a field. Start does not go below 1, and a
    // text that is no number counts as 0, so one step up from "x" gives 1.
    EXPECT_EQ(Spin(SpinField::Start, QStringLiteral("1"), -1, &message), QStringLiteral("1"));
    EXPECT_EQ(Spin(SpinField::End, QStringLiteral("x"), 1, &message), QStringLiteral("1"));
    // The maximum has limits at both ends: a step down from 2 stays at 2, a step up from 300 stays
    // at 300. Of the two, the upper one is checked for its message.
    EXPECT_EQ(Spin(SpinField::Maximum, QStringLiteral("2"), -1, &message), QStringLiteral("2"));
    EXPECT_EQ(Spin(SpinField::Maximum, QStringLiteral("300"), 1, &message), QStringLiteral("300"));
    EXPECT_EQ(message, QStringLiteral("300以内の設定にしてください"));
    EXPECT_EQ(Spin(SpinField::Maximum, QStringLiteral("299"), 1, &message), QStringLiteral("300"));
    // The step from 299 to 300 is allowed, and it must also clear the message left by the refused
    // step before it; otherwise the dialog would report a refusal that did not happen.
    EXPECT_TRUE(message.isEmpty());
    struct Case {
        int mode;
        const char *start, *end, *maximum, *breaks;
        const char *message;
    } cases[] = {
        {0, "", "", "999", "", ""},
        {1, "3", "5", "3", "4", "明細Pack、ブレーク情報が正しくありません。\n正しく入力ください"},
        {1, "3", "5", "3", "1", ""},
        {1, "3", "5", "301", "", "繰り返し回数は300回までです。\n正しく入力ください"},
        {1, "1", "5", "3", "", "明細Pack情報が正しくありません。\n正しく入力ください"},
        {2, "4", "3", "3", "", "明細Pack情報が正しくありません。\n正しく入力ください"},
        {2, "2", "3", "1", "", "明細Pack情報が正しくありません。\n正しく入力ください"},
    };
    // An empty message means the texts pass. Mode 0 checks nothing, so even 999 gets through. In
    // mode 1 with the range 3 to 5, break column 4 lies inside the range and is refused, while 1
    // lies before it and passes. A start of 1 in mode 1, an end before the start and a maximum of
    // 1 share one message; a maximum above 300 has its own.
    for (const Case &c : cases) {
        CsvRemakeTexts t;
        t.mode = c.mode;
        t.start = QString::fromUtf8(c.start);
        t.end = QString::fromUtf8(c.end);
        t.maximum = QString::fromUtf8(c.maximum);
        t.breaks = QString::fromUtf8(c.breaks);
        EXPECT_EQ(CheckOk(t), QString::fromUtf8(c.message)) << c.start << c.breaks;
    }
    CsvRemakeTexts t;
    // Choosing a mode fills empty fields with a proposal, here 3, 5 and 3, joined into "353" for
    // one comparison. A value already typed survives the change to another mode, but mode 0
    // empties all three fields.
    ChooseMode(t, 1);
    EXPECT_EQ(t.start + t.end + t.maximum, QStringLiteral("353"));
    t.start = QStringLiteral("4");
    ChooseMode(t, 2);
    EXPECT_EQ(t.start, QStringLiteral("4"));
    ChooseMode(t, 0);
    EXPECT_TRUE(t.start.isEmpty() && t.end.isEmpty() && t.maximum.isEmpty());
}

TEST(CsvRemakeLogic, SortKeysAddRemoveAndRefuse)
{
    SortKeys keys;
    QString message;
    // Add returns the index of the new key and gives it the next column number, so the sixth key,
    // index 5, sorts by column 6. With six keys there it returns -1 and sets the message.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(keys.Add(&message), i);
    EXPECT_EQ(keys.column(5), 6);
    EXPECT_EQ(keys.Add(&message), -1);
    EXPECT_EQ(message, QStringLiteral("これ以上の登録は出来ません"));
    EXPECT_FALSE(keys.SetColumn(1, 0, &message));
    EXPECT_EQ(message, QStringLiteral("１以上をセットしてください。"));
    // Key 2 is marked here so that the removal of key 1 can be followed: column 3, its kind and
    // its order must move down together to index 1. Remove returns the index to select next, and
    // the freed last key reads column 0.
    keys.SetKind(2, 1);
    keys.SetOrder(2, 1);
    EXPECT_EQ(keys.Remove(1), 0);
    EXPECT_EQ(keys.count(), 5);
    EXPECT_EQ(keys.column(1), 3);
    EXPECT_EQ(keys.kind(1), 1);
    EXPECT_EQ(keys.order(1), 1);
    EXPECT_EQ(keys.column(5), 0);
}

// The settings through the form: read, changed, undone.
TEST(CsvRemakeApply, ChangedValuesWriteWithOneUndoStep)
{
    CShowCtrl engine;
    FormDocument &doc = engine.m_doc;
    CsvRemakeValues v = ReadCsvRemakeValues(doc);
    v.selection = QStringLiteral("[2]=10");
    v.sortKeys = keysOf({2});
    v.rearrange = 1;
    // The values go through the editor, which records the undo step, and the outcome tells whether
    // anything differed and whether rearranging was turned on by this call.
    const CsvRemakeOutcome outcome = ApplyCsvRemakeValues(engine.Editor(), doc, v);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.rearrangeSwitchedOn);
    // The selection text is kept in two fields of the document, and both must be written and
    // undone together.
    EXPECT_EQ(doc.data.m_strDistText, QStringLiteral("[2]=10"));
    EXPECT_EQ(doc.data.m_strDistText2, QStringLiteral("[2]=10"));
    EXPECT_EQ(doc.data.m_nDistTriples[0], 2);
    // Applying the same values again must not count as a change. Together with the final CanUndo
    // check this shows that the second call left no extra undo step behind.
    EXPECT_FALSE(ApplyCsvRemakeValues(engine.Editor(), doc, v).changed);
    // One step, closed by the dialog's marker: Undo takes it all back.
    EXPECT_GT(engine.Editor().UndoLastStep(nullptr, nullptr), 0);
    EXPECT_TRUE(doc.data.m_strDistText.isEmpty());
    EXPECT_TRUE(doc.data.m_strDistText2.isEmpty());
    EXPECT_EQ(doc.data.m_nDistTriples[0], 0);
    EXPECT_EQ(doc.data.m_bRearrangeCsv, 0);
    EXPECT_FALSE(engine.Editor().CanUndo());
}

TEST(CsvRemakeDialog, SortKeysWorkedWithClicks)
{
    CSortInfo dialog;
    QStringList said;
    // The hook collects the messages, so the test can go on without a message box waiting for an
    // answer.
    dialog.messageShown = [&](const QString &t) { said << t; };
    dialog.SetKeys(keysOf({4}));
    // Keys alone do not open the column field: it edits the current row, and no row is current
    // yet.
    EXPECT_FALSE(dialog.columnEdit()->isEnabled());
    dialog.show();
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 6);
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(said.value(0), QStringLiteral("これ以上の登録は出来ません"));
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(0));
    EXPECT_TRUE(dialog.columnEdit()->isEnabled());
    // The selected text is replaced by the typing; without this the 0 would be added to the 4 and
    // make a valid number. The refused 0 is then rolled back to 4 in the field.
    dialog.columnEdit()->selectAll();
    QTest::keyClicks(dialog.columnEdit(), QStringLiteral("0"));
    EXPECT_EQ(said.value(1), QStringLiteral("１以上をセットしてください。"));
    EXPECT_EQ(dialog.columnEdit()->text(), QStringLiteral("4"));
    dialog.columnEdit()->selectAll();
    QTest::keyClicks(dialog.columnEdit(), QStringLiteral("9"));
    EXPECT_EQ(dialog.list()->topLevelItem(0)->text(1), QStringLiteral("9"));
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1));
    QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 5);
    // Slot 3 is the column of the second key. Row 1 is gone, so the key with column 3 has moved up
    // from row 2, and the row before the deleted one becomes current.
    EXPECT_EQ(dialog.GetKeys()[3], 3);
    EXPECT_EQ(dialog.list()->currentItem(), dialog.list()->topLevelItem(0));
}

TEST(CsvRemakeDialog, RadiosSpinsAndSortButton)
{
    CsvRemakeValues values;
    CCsvDataRemake dialog(values, false, false, false);
    QStringList said;
    dialog.messageShown = [&](const QString &t) { said << t; };
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.printCountEdit()->isVisible());
    EXPECT_FALSE(dialog.startEdit()->isEnabled());
    // The pictures: packing greyed for no reshaping, unpacking for mode 2.
    EXPECT_TRUE(dialog.picture(1047)->isVisible());
    EXPECT_FALSE(dialog.picture(1047)->isEnabled());
    EXPECT_FALSE(dialog.picture(1659)->isVisible());
    // Mode 2 comes first so that the change to mode 1 has to hide one picture and bring back the
    // other, now enabled.
    QTest::mouseClick(dialog.modeRadio(2), Qt::LeftButton);
    EXPECT_FALSE(dialog.picture(1047)->isVisible());
    EXPECT_TRUE(dialog.picture(1659)->isVisible());
    QTest::mouseClick(dialog.modeRadio(1), Qt::LeftButton);
    EXPECT_TRUE(dialog.picture(1047)->isVisible());
    EXPECT_TRUE(dialog.picture(1047)->isEnabled());
    EXPECT_FALSE(dialog.picture(1659)->isVisible());
    EXPECT_EQ(dialog.startEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.endEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.maximumEdit()->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog.sortButton()->isEnabled());
    EXPECT_FALSE(dialog.axisSwapBox()->isEnabled());
    EXPECT_FALSE(dialog.explanation()->text().isEmpty());
    dialog.maximumEdit()->setText(QStringLiteral("300"));
    dialog.spin(1061, 1);
    EXPECT_EQ(said.value(0), QStringLiteral("300以内の設定にしてください"));
    EXPECT_EQ(dialog.maximumEdit()->text(), QStringLiteral("300"));
    // Break column 4 lies in the proposed range 3 to 5, so accept returns without closing. The
    // result is still the Rejected a dialog starts with; after column 1 the same call goes
    // through.
    dialog.breaksEdit()->setText(QStringLiteral("4"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.breaksEdit()->setText(QStringLiteral("1"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSettings().breaks[0], 1);
    EXPECT_EQ(dialog.GetSettings().maximum, 300);

    CCsvDataRemake sorted(values, false, false, false);
    // The hook stands in for running the sort dialog modally: it works the real CSortInfo and
    // returns true for OK. The first key added to an empty list gets column 1, which the summary
    // then shows.
    sorted.runSortDialog = [](CSortInfo &keys) {
        keys.addButton()->click();
        return true;
    };
    sorted.sortButton()->click();
    EXPECT_EQ(sorted.sortSummary()->text(), QStringLiteral("　ｿｰﾄ列：1"));
    EXPECT_FALSE(sorted.modeRadio(0)->isEnabled());
    // Removing the last key must lift the lock on the mode radios and the axis swap, so the
    // enabling has to be worked out again after the sort dialog closes.
    sorted.runSortDialog = [](CSortInfo &keys) {
        keys.list()->setCurrentItem(keys.list()->topLevelItem(0));
        keys.deleteButton()->click();
        return true;
    };
    sorted.sortButton()->click();
    EXPECT_TRUE(sorted.modeRadio(0)->isEnabled());
    EXPECT_TRUE(sorted.axisSwapBox()->isEnabled());

    CCsvDataRemake added(values, false, false, true);
    EXPECT_FALSE(added.sortButton()->isEnabled());
    CCsvDataRemake sticker(values, true, false, false);
    sticker.show();
    EXPECT_TRUE(sticker.printCountEdit()->isVisible());
    sticker.spin(1057, -1);
    EXPECT_EQ(sticker.printCountEdit()->text(), QStringLiteral("1"));
}

TEST(CsvRemakeDialog, OperatorButtonsInsertAtTheCaret)
{
    CsvRemakeValues values;
    values.selection = QStringLiteral("[2]");
    CCsvDataRemake dialog(values, false, false, false);
    // Caret 3 is the end of "[2]", so the button inserts " = " with the leading space. The digits
    // typed next must follow it, which holds only if the caret is moved behind the inserted text.
    dialog.selectionEdit()->setCursorPosition(3);
    dialog.operatorButton(0)->click();
    QTest::keyClicks(dialog.selectionEdit(), QStringLiteral("10"));
    EXPECT_EQ(dialog.selectionEdit()->text(), QStringLiteral("[2] = 10"));
}

} // namespace
