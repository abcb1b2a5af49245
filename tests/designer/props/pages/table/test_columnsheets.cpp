// The column pages walked in the table sheet on a saved form, as a user
// clicks them: rows, insert and delete, attribute radios, the leave checks
// with their messages, the macro panel beside the sheet, and OK written back
// as one undo step.

#include "designer/props/editpropsheet.h"
#include "designer/props/macropanel.h"
#include "designer/props/pages/table/tablecolumnpages.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/table/tblprtobj.h"
#include "tests/designer/props/pages/table/tableview.h"
#include "tests/support/eventually.h"
#include "tests/support/gui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace tablepages;

// Command number given to RunCommand to take back the last step. The detail column test calls it
// once after OK and expects the whole form text of before to return.
constexpr int kUndo = 57643;

using ColumnView = testsupport::TableView;

// Looks a control up by its number, which is its object name, in the active page and nowhere else.
// The same number can stand on several pages ("1055" appends on both the detail and the summary
// page), so the page must be made active first. The result is null when the name is absent or the
// widget is not a T, and most callers use it without a check.
template <class T>
T *control(CEditPropSheet &sheet, const char *name)
{
    return sheet.ActivePage()->findChild<T *>(QString::fromLatin1(name));
}

// The ASSERT returns from this helper and not from the test, so after a missing button the test
// runs on with a recorded failure.
void click(CEditPropSheet &sheet, const char *name)
{
    auto *button = control<QAbstractButton>(sheet, name);
    ASSERT_NE(button, nullptr) << name;
    // On the indicator: a check box wider than its text takes no click beyond it.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Reads one column of the list from top to bottom. Each cell must hold an item, because
// QTableWidget::item gives null for a cell that was never filled.
QStringList rowTexts(QTableWidget *list, int column)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r)
        texts << list->item(r, column)->text();
    return texts;
}

// The count of the title page is "列数の総数"; the detail and summary pages
// keep "列の総数".
TEST(ColumnSheets, EachPageNamesItsColumnCount)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    // Filled while the sheet is open and compared once it is closed. A page without a matching
    // label gets an empty list from operator[], and a page with two gets a longer one, so both
    // cases fail the comparison.
    std::map<int, QStringList> labels;
    v.open([&](CEditPropSheet &sheet) {
        for (int code : {29, 30, 24}) {
            ASSERT_TRUE(sheet.SetActivePageByCode(code));
            for (const QLabel *label : sheet.ActivePage()->findChildren<QLabel *>())
                if (label->text().endsWith(QStringLiteral("総数")))
                    labels[code] << label->text();
        }
        sheet.reject();
    });
    EXPECT_EQ(labels[29], QStringList{QStringLiteral("列数の総数")});
    EXPECT_EQ(labels[30], QStringList{QStringLiteral("列の総数")});
    EXPECT_EQ(labels[24], QStringList{QStringLiteral("列の総数")});
}

TEST(TitleColumnSheet, InsertRefusedAndDoneFromTheList)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    QStringList titles;
    // Both start as the opposite of what is expected below, so a callback that never ran or left
    // early fails the test.
    bool editEnabledBefore = true, insertEnabledBefore = true;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(29));
        auto *page = dynamic_cast<CTableTytlPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        // Read before a row is selected: the title text and the insert button stay off until there
        // is a column to act on.
        editEnabledBefore = control<QLineEdit>(sheet, "1451")->isEnabled();
        insertEnabledBefore = control<QPushButton>(sheet, "1148")->isEnabled();
        // "品名" is 16 wide: a column goes in before it, taking two cells.
        page->SelectRow(1);
        EXPECT_EQ(control<QLineEdit>(sheet, "1451")->text(), QStringLiteral("品名"));
        click(sheet, "1148");
        // The insertion goes in front of the selected row and the selection stays at index 1,
        // which is now the new column. The 16 cells of "品名" become 14 and the new column shows 1;
        // "品名" itself moves to index 2.
        EXPECT_EQ(page->Logic().selected, 1);
        titles = rowTexts(page->List(), 0);
        EXPECT_EQ(rowTexts(page->List(), 1), (QStringList{"8", "1", "14", "8", "12"}));
        // The new one-cell column cannot give two cells.
        page->SelectRow(1);
        click(sheet, "1148");
        // Still five rows after the second click. The refusal shows up as the one entry in
        // v.messages, checked after the sheet has closed.
        EXPECT_EQ(page->List()->rowCount(), 5);
        // Its text colour on: black in the swatch, the button usable.
        click(sheet, "1057");
        EXPECT_TRUE(control<QPushButton>(sheet, "1154")->isEnabled());
        EXPECT_EQ(page->TextSwatch(), QColor(0, 0, 0));
        click(sheet, "1068");
        EXPECT_EQ(page->List()->item(1, 3)->text(), QStringLiteral("中央"));
        // An own font: the palette's first, shown in the combos.
        EXPECT_FALSE(control<QComboBox>(sheet, "4801")->isEnabled());
        click(sheet, "1059");
        EXPECT_TRUE(control<QComboBox>(sheet, "4801")->isEnabled());
        EXPECT_FALSE(control<QComboBox>(sheet, "4801")->currentText().isEmpty());
        EXPECT_EQ(control<QComboBox>(sheet, "4801")->itemText(
                      control<QComboBox>(sheet, "4801")->count() - 1),
                  QStringLiteral("その他"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_FALSE(editEnabledBefore);
    EXPECT_FALSE(insertEnabledBefore);
    // The new column is named after its place counted from 1, so index 1 gives "Title 2". The
    // columns behind it keep their own texts.
    EXPECT_EQ(titles, (QStringList{"支店", "Title 2", "品名", "数量", "金額"}));
    EXPECT_EQ(v.messages,
              QStringList{QStringLiteral("列の挿入幅の余裕がないため、挿入を中止しました。")});
    EXPECT_EQ(v.table->s.TytlcolmCnt, 5);
    EXPECT_EQ(v.table->s.tytllen[2], 14);
    // Column colours and fonts are sparse lists: an entry exists for a column that has its own
    // value, and nColumn counts from 0. One entry here means that the other four columns were left
    // without one.
    ASSERT_EQ(v.table->s.TytlClmTxColor.size(), 1u);
    EXPECT_EQ(v.table->s.TytlClmTxColor[0].nColumn, 1);
    ASSERT_EQ(v.table->s.TytlFont.size(), 1u);
    // Compares pointers, not faces and sizes: the column must refer to the engine's own font 0 and
    // not to an equal copy.
    EXPECT_EQ(v.table->s.TytlFont[0].font.get(), v.engine.FontAt(0));
}

TEST(TitleColumnSheet, AWideLineKeepsThePage)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    bool stayed = false;
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(29));
        auto *page = dynamic_cast<CTableTytlPropPage *>(sheet.ActivePage());
        page->SelectRow(0);
        auto *width = control<QSpinBox>(sheet, "1282");
        // The shown number is selected first so that the typed digits replace it instead of being
        // added to it.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("128"));
        // The spin box itself lets 128 through; the refusal comes from the leave check when
        // another page is asked for. With 127 the same change of page succeeds, which puts the
        // limit for this form between the two.
        EXPECT_FALSE(sheet.SetActivePageByCode(30));
        stayed = sheet.ActivePage() == page;
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("127"));
        EXPECT_TRUE(sheet.SetActivePageByCode(30));
        sheet.reject();
    });
    EXPECT_TRUE(stayed);
    // Exactly one message, so the second try with 127 went through silently.
    EXPECT_EQ(v.messages, QStringList{ColumnPageLogic::WideLineMessage()});
}

TEST(DetailColumnSheet, InsertWidthAndOkAsOneUndoStep)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    bool deleteBefore = true;
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(30));
        auto *page = dynamic_cast<CTableColmPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        deleteBefore = control<QPushButton>(sheet, "1134")->isEnabled();
        page->SelectRow(1);
        click(sheet, "1133");
        // The detail names are numbered by position, so after an insertion in the middle they
        // still run from 1 to 5 without a gap or a duplicate.
        EXPECT_EQ(rowTexts(page->List(), 0),
                  (QStringList{"ｶﾗﾑ 1", "ｶﾗﾑ 2", "ｶﾗﾑ 3", "ｶﾗﾑ 4", "ｶﾗﾑ 5"}));
        auto *length = control<QSpinBox>(sheet, "1123");
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("12"));
        // The list follows the spin box while the digits are typed, before the box loses the focus
        // or the page is left.
        EXPECT_EQ(page->List()->item(1, 1)->text(), QStringLiteral("12"));
        // Vertical writing, then rotation.
        click(sheet, "1142");
        click(sheet, "1167");
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_FALSE(deleteBefore);
    TBLSETTING &s = v.table->s;
    EXPECT_EQ(s.colmCnt, 5);
    EXPECT_EQ(s.len[1], 12);
    // Only the detail page was touched, yet the title row has gained a column at the same index
    // with the same width of 12. Inserting a detail column has to keep the two rows in step.
    EXPECT_EQ(s.TytlcolmCnt, 5);
    EXPECT_EQ(s.titleTexts[1], QStringLiteral("Title 2"));
    EXPECT_EQ(s.tytllen[1], 12);
    EXPECT_EQ(s.BottomLen[0], 47);
    // Vertical writing and rotation were two clicks but share one entry, whose value 11 stands for
    // both together.
    ASSERT_EQ(s.MojiTate.size(), 1u);
    EXPECT_EQ(s.MojiTate[0].nValue, 11);
    // Guards the undo check below: if OK had changed nothing, equal texts after the undo would
    // prove nothing.
    EXPECT_NE(testsupport::FormTextOf(v.engine), before);
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(DetailColumnSheet, TheTestDataGoesOnlyWithOk)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    // "TestData/<form name>.txt" beside the form: its columns follow the table.
    const QFileInfo form(v.engine.m_doc.header.m_strFormPath);
    ASSERT_TRUE(QDir(form.absolutePath()).mkpath(QStringLiteral("TestData")));
    // For a form "/a/list.x" this gives "/a/TestData/list.txt". completeBaseName drops just the
    // last suffix, so "list.v2.x" keeps "list.v2".
    const QString testData =
        form.absolutePath() + QStringLiteral("/TestData/") + form.completeBaseName() + ".txt";
    QFile file(testData);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b,c,d\n");
    file.close();
    // Appends one column and ends the sheet with OK or Cancel. Both runs start from four columns,
    // because the first is cancelled and leaves the table alone.
    const auto insertThen = [&](bool ok) {
        v.open([ok](CEditPropSheet &sheet) {
            ASSERT_TRUE(sheet.SetActivePageByCode(30));
            click(sheet, "1055");   // 末尾に追加
            if (ok)
                EXPECT_TRUE(sheet.PressOk());
            else
                sheet.reject();
        });
    };
    // Cancel has to come first: OK removes the data file, and after that there would be nothing
    // left to show that Cancel keeps it.
    insertThen(false);
    EXPECT_TRUE(QFile::exists(testData));
    EXPECT_EQ(v.table->s.colmCnt, 4);
    insertThen(true);
    EXPECT_FALSE(QFile::exists(testData));
    EXPECT_EQ(v.table->s.colmCnt, 5);
}

TEST(DetailColumnSheet, OffsetSplitAndCarryForward)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(30));
        auto *page = dynamic_cast<CTableColmPropPage *>(sheet.ActivePage());
        page->SelectRow(0);
        click(sheet, "1675");   // "自動" off: the pitch's proposal
        auto *x = control<QSpinBox>(sheet, "1026");
        EXPECT_TRUE(x->isEnabled());
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("150"));
        auto *split = control<QSpinBox>(sheet, "1104");
        split->selectAll();
        QTest::keyClicks(split, QStringLiteral("9"));
        EXPECT_TRUE(control<QSpinBox>(sheet, "1103")->isEnabled());
        // "ﾀｲﾄﾙ参照": the column titles beside the sheet.
        click(sheet, "1157");
        EXPECT_NE(sheet.ColumnReference(), nullptr);
        // Beyond the four columns: refused where it is typed.
        EXPECT_FALSE(sheet.SetActivePageByCode(29));
        split->selectAll();
        QTest::keyClicks(split, QStringLiteral("2"));
        click(sheet, "1064");
        // setText emits textChanged but not textEdited, so the value has to reach the page without
        // a signal of user editing.
        control<QLineEdit>(sheet, "1025")->setText(QStringLiteral("3"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.messages,
              QStringList{QStringLiteral("複数行開始列は現在列数より大きい値は設定できません。")});
    TBLSETTING &s = v.table->s;
    ASSERT_EQ(s.colmOffset.size(), 1u);
    // The 150 typed on the page is stored as 100: the page and the table count the offset from
    // different origins, so the two numbers must not be compared directly.
    EXPECT_EQ(s.colmOffset[0].x, 100);
    EXPECT_EQ(s.splitCount, 1);
    // The split position is stored as typed, 2 for 2, while the carry-forward column is typed from
    // 1 and stored from 0, so 3 becomes 2 below.
    EXPECT_EQ(s.splitPos[0], 2);
    EXPECT_EQ(s.KurikosiKind, 1);
    EXPECT_EQ(s.KurikosiColumn, 2);
}

TEST(SummaryColumnSheet, KindsRoundingAndTheMacroPanel)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    QPoint panelAt, expected;
    QRect sheetFrame;
    bool panelShown = false, panelHiddenAfter = false;
    QString macro;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        // Keeps the sheet clear of the screen's edges. With its frame at 600, 300 the panel's
        // limits are 590 and 250, and the clamp to 0 plays no part.
        sheet.move(600, 300);
        ASSERT_TRUE(sheet.SetActivePageByCode(24));
        auto *page = dynamic_cast<CTableBtmColmPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        page->SelectRow(1);
        click(sheet, "1050");   // 積算有り
        // The C++ literal is two characters, a backslash and a comma. Turning the total on fills
        // in this format and checks the first rounding radio by itself.
        EXPECT_EQ(control<QLineEdit>(sheet, "1060")->text(), QStringLiteral("\\,"));
        EXPECT_TRUE(control<QRadioButton>(sheet, "1086")->isChecked());
        click(sheet, "1088");   // 四捨五入
        auto *digits = control<QSpinBox>(sheet, "1061");
        EXPECT_TRUE(digits->isEnabled());
        digits->selectAll();
        QTest::keyClicks(digits, QStringLiteral("2"));
        click(sheet, "1115");   // 条件計算式
        QPlainTextEdit *edit = page->MacroEdit();
        ASSERT_TRUE(edit->isEnabled());
        // "項目評価" checks the macro and says so.
        edit->setPlainText(QStringLiteral("1 + 2"));
        click(sheet, "1117");
        // Qt gives a widget the focus only in the active window, so the sheet is activated first.
        // The panel follows the focus of the macro text and may need some turns of the event loop,
        // hence the waiting check.
        sheet.activateWindow();
        edit->setFocus();
        EXPECT_EVENTUALLY(page->MacroPanel()->isVisible());
        panelShown = true;
        // The panel's place, the place the page computes and the sheet's frame are read together
        // while all are on screen; once the sheet closes they can no longer be compared.
        panelAt = page->MacroPanel()->pos();
        expected = page->PanelPlace();
        sheetFrame = sheet.frameGeometry();
        // The panel's insertion lands at the caret.
        edit->setPlainText(QStringLiteral("AB"));
        // textCursor returns a copy, so moving it has no effect until setTextCursor hands it back.
        // Position 1 lies between A and B, and the checks after the sheet want A in front, B at
        // the end and something in between.
        QTextCursor caret = edit->textCursor();
        caret.setPosition(1);
        edit->setTextCursor(caret);
        page->MacroPanel()->Press(page->MacroPanel()->Logic().Buttons().front().id);
        macro = edit->toPlainText();
        EXPECT_TRUE(sheet.SetActivePageByCode(29));
        panelHiddenAfter = !page->MacroPanel()->isVisible();
        sheet.reject();
    });
    EXPECT_EQ(v.messages.value(0), QStringLiteral("項目評価　OK"));
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(panelHiddenAfter);
    EXPECT_EQ(panelAt, expected);
    // 10 px left of the sheet and 50 above it, on the screen.
    EXPECT_LE(expected.x(), std::max(0, sheetFrame.left() - 10));
    EXPECT_EQ(expected.y(), std::max(0, sheetFrame.top() - 50));
    EXPECT_TRUE(macro.startsWith(u'A'));
    EXPECT_TRUE(macro.endsWith(u'B'));
    EXPECT_GT(macro.size(), 2);
}

TEST(SummaryColumnSheet, AppendAndDeleteTheOnlyColumnThenLeave)
{
    ColumnView v;
    ASSERT_TRUE(v.opened);
    // Set on the table before the sheet opens, because the sheet edits a working copy taken from
    // it. 75 lies beyond the four detail columns and makes the first page change fail.
    v.table->s.BottomSum[0].nColumn = 75;
    v.table->s.BottomSum[0].nKind = 2;
    bool stayed = false;
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(24));
        auto *page = dynamic_cast<CTableBtmColmPropPage *>(sheet.ActivePage());
        EXPECT_FALSE(sheet.SetActivePageByCode(29));
        stayed = sheet.ActivePage() == page;
        // The refused leave ends with the offending column selected, although the test has
        // selected none, so the following click already acts on it.
        EXPECT_EQ(page->Logic().selected, 0);
        click(sheet, "1050");   // 積算有り, then the column fixed
        auto *source = control<QLineEdit>(sheet, "1049");
        source->selectAll();
        QTest::keyClicks(source, QStringLiteral("4"));
        // The last column goes first, so the index of the one still to be deleted does not shift.
        page->SelectRow(1);
        click(sheet, "1114");
        page->SelectRow(0);
        click(sheet, "1114");
        EXPECT_EQ(page->List()->rowCount(), 0);
        // With no column left there is nothing to delete or to set, but appending still works and
        // is the way back.
        EXPECT_FALSE(control<QPushButton>(sheet, "1114")->isEnabled());
        EXPECT_FALSE(control<QRadioButton>(sheet, "1284")->isEnabled());
        click(sheet, "1055");
        EXPECT_EQ(page->List()->rowCount(), 1);
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(v.messages.value(0),
              QStringLiteral("積算表示列は現在列数より大きい値は設定できません。"));
    // A first column added to an emptied summary row comes with a usable row: height 100 and line
    // width 2.
    EXPECT_EQ(v.table->s.BottomColmCnt, 1);
    EXPECT_EQ(v.table->s.BottomHi, 100);
    EXPECT_EQ(v.table->s.BottomKeisendot, 2);
}

} // namespace
