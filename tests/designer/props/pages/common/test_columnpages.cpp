// The shared column pages in the table's sheet on the sales form and in the
// grid's sheet on the detail form: clicks and typing through the widgets,
// the checks that keep a page, what OK writes into the object and what one
// Undo takes back; grabs of the pages for a look.

#include "designer/props/editpropsheet.h"
#include "designer/props/macropanel.h"
#include "designer/props/pages/common/columnpages.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/grid/gridobj.h"
#include "engine/table/tblprtobj.h"
#include "tests/designer/props/pages/table/tableview.h"
#include "tests/support/eventually.h"
#include "tests/support/gui.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace commonpages;
// Command numbers for the view's RunCommand: this one opens the property sheet on the selected
// object, kUndo is sent once the sheet has closed.
constexpr int kProperties = 32801;
constexpr int kUndo = 57643;

// The result is null when the page under dialogId is not a Page, so type and number must be given
// as a matching pair, such as CComnCntrlPropPage with 344.
template <class Page>
Page *page(CEditPropSheet &sheet, int dialogId)
{
    return dynamic_cast<Page *>(sheet.Page(dialogId));
}

// A missing widget is recorded as a failure under its name, but null is still returned: gtest's
// ASSERT macros need a function returning void, so this one cannot stop the test.
template <class W>
W *child(QWidget *parent, const char *name)
{
    W *w = parent->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A whole value arriving in a number field, as the field reports it.
void typeInto(QSpinBox *box, int value)
{
    // setValue sends valueChanged without key events. The box's own range has to let the value
    // through, or the page would never see the number it is meant to refuse.
    box->setValue(value);
}

// Selecting the old text first makes the keys replace it instead of adding to it, and Return ends
// the edit as a user would.
void typeInto(TextSpin *spin, const QString &text)
{
    spin->Edit()->selectAll();
    QTest::keyClicks(spin->Edit(), text);
    QTest::keyClick(spin->Edit(), Qt::Key_Return);
}

// Grabs of the sheet at every page of ours, kept when NORVALE_GRAB_DIR names a folder.
void grabPages(CEditPropSheet &sheet, const QString &prefix)
{
    const QByteArray dir = qgetenv("NORVALE_GRAB_DIR");
    // qgetenv gives an empty array for an unset variable too, so a normal run leaves here without
    // changing the active page.
    if (dir.isEmpty())
        return;
    // These dialog ids belong to the page codes 4, 5, 6 and 7 used by SetActivePageByCode. The
    // loop leaves the last page it reached in front, so callers choose their page again
    // afterwards.
    for (int id : {150, 149, 344, 329}) {
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (sheet.PageAt(i)->DialogId() == id && sheet.SetActivePage(i)) {
                // Pending layout and paint events have to run before the grab, or the picture
                // could show the page half laid out.
                QApplication::processEvents();
                sheet.grab().save(QString::fromUtf8(dir)
                                  + QStringLiteral("/%1-%2.png").arg(prefix).arg(id));
            }
        }
    }
}

// ---------------------------------------------------------------- table sheet

TEST(ColumnPagesInTheTableSheet, ADataControlEntryIsWrittenAndOneUndoTakesItBack)
{
    testsupport::TableView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.table, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    const std::vector<CNTROL> controls = v.table->s.Cntrol;
    // The lambda runs while the sheet is open. An ASSERT inside it leaves just the lambda, so the
    // checks after the sheet still run.
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 640);
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        auto *p = page<CComnCntrlPropPage>(sheet, 344);
        ASSERT_NE(p, nullptr);
        const int count = p->Logic().Count();
        child<QPushButton>(p, "add")->click();
        ASSERT_EQ(p->Logic().Count(), count + 1);
        child<QRadioButton>(p, "rounding2")->click();
        auto *decimals = child<TextSpin>(p, "decimals");
        ASSERT_TRUE(decimals->isEnabled());
        typeInto(decimals, QStringLiteral("2"));
        // Rounding 2 with 2 decimals is held in one number, 22, which also serves to find the
        // entry again after OK.
        EXPECT_EQ(p->Logic().Current()->nNumber, 22);
        // The shrink choices do not take the rounding's check away.
        EXPECT_TRUE(child<QRadioButton>(p, "rounding2")->isChecked());
        // Both buttons being checked at once shows that rounding and shrink are separate exclusive
        // groups, although they sit on one page.
        EXPECT_TRUE(child<QRadioButton>(p, "shrink0")->isChecked());
        // A text that is no number gives the one before back.
        typeInto(decimals, QStringLiteral("x"));
        EXPECT_EQ(decimals->Text(), QStringLiteral("2"));
        auto *format = child<QLineEdit>(p, "numberFormat");
        QTest::keyClicks(format, QStringLiteral("#,##0.00"));
        auto *list = child<QTableWidget>(p, "list");
        EXPECT_EQ(list->rowCount(), count + 1);
        // The logic's selected index is also the row in the list, and column 1 of that row shows
        // the name of the entry's type.
        EXPECT_EQ(list->item(p->Logic().selected, 1)->text(), QStringLiteral("数値書式"));
        grabPages(sheet, QStringLiteral("table"));
        // When pictures were taken another page is in front, so the page is chosen again and OK
        // starts from the same place in either case.
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        EXPECT_TRUE(sheet.PressOk());
    });
    ASSERT_EQ(v.table->s.Cntrol.size(), controls.size() + 1);
    // The entry is looked up by its number because its position in the vector is not part of what
    // is tested.
    const auto added = std::find_if(v.table->s.Cntrol.begin(), v.table->s.Cntrol.end(),
                                    [](const CNTROL &e) { return e.nNumber == 22; });
    ASSERT_NE(added, v.table->s.Cntrol.end());
    EXPECT_EQ(added->text, QStringLiteral("#,##0.00"));
    EXPECT_EQ(added->nKind, 1);
    // The text must differ here, otherwise the comparison after Undo would pass even if OK had
    // written nothing.
    EXPECT_NE(testsupport::FormTextOf(v.engine), before);
    // Adding the entry, the rounding, the decimals and the format were separate edits on the page,
    // yet they have to come back with a single Undo.
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(ColumnPagesInTheTableSheet, ChecksKeepTheirPagesWithTheirMessages)
{
    testsupport::TableView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    v.open([&](CEditPropSheet &sheet) {
        // Two separators on column 1.
        ASSERT_TRUE(sheet.SetActivePageByCode(5));
        auto *separators = page<CComnKugiriPropPage>(sheet, 149);
        // The count is taken before anything is added, so that the two deletions further down can
        // be checked against it whatever the form already holds.
        const int count = separators->Logic().Count();
        child<QPushButton>(separators, "add")->click();
        child<QPushButton>(separators, "add")->click();
        // A refused OK leaves the sheet open, which lets the remaining steps go on in the same
        // sheet.
        EXPECT_FALSE(sheet.PressOk());
        EXPECT_TRUE(v.messages.contains(QStringLiteral(
            "1列はすでに区切り罫線が設定されています。\n1列に１つしか設定できません。")));
        // 71 columns are more than a table has: the value before comes back.
        auto *column = child<QSpinBox>(separators, "column");
        typeInto(column, 71);
        EXPECT_EQ(column->value(), 1);
        // The box counts columns from 1 and the entry from 0, so 2 in the box is stored as 1.
        typeInto(column, 2);
        EXPECT_EQ(separators->Logic().Current()->nColumn, 1);
        child<QPushButton>(separators, "delete")->click();
        child<QPushButton>(separators, "delete")->click();
        EXPECT_EQ(separators->Logic().Count(), count);
        // The 71st title line is refused.
        ASSERT_TRUE(sheet.SetActivePageByCode(4));
        auto *titles = page<CComnTytlKeisenPropPage>(sheet, 150);
        // Filling starts from the title lines the form already has, so the page ends at exactly 70
        // whatever the fixture holds.
        for (int i = titles->Logic().Count(); i < 70; ++i)
            child<QPushButton>(titles, "add")->click();
        // The separator message from before is dropped, because the next check compares the whole
        // list.
        v.messages.clear();
        child<QPushButton>(titles, "add")->click();
        EXPECT_EQ(v.messages, QStringList{QStringLiteral("これ以上は追加できません。")});
        EXPECT_EQ(titles->Logic().Count(), 70);
        // The working copy now holds 70 title lines. Rejecting must drop them, as the unchanged
        // form text below proves.
        sheet.reject();
    });
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(ColumnPagesInTheTableSheet, ConflictsKeepThePageAndALinkColumnWrapsItsColumn)
{
    testsupport::TableView v;
    ASSERT_TRUE(v.opened);
    // Set inside the lambda from the first new entry and counted from 0; the checks after the
    // sheet use it to find what OK wrote.
    int column = -1;
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        auto *p = page<CComnCntrlPropPage>(sheet, 344);
        child<QPushButton>(p, "add")->click();
        column = p->Logic().Current()->nColumn;
        child<QPushButton>(p, "copy")->click();
        child<QPushButton>(p, "add")->click();
        // The box counts from 1, so column + 1 puts the second entry on the same column as the
        // first. With column 0 the box gets 1, and pasting the copied number format then makes the
        // conflict.
        child<QSpinBox>(p, "column")->setValue(column + 1);
        child<QPushButton>(p, "paste")->click();
        v.messages.clear();
        EXPECT_FALSE(sheet.PressOk());
        EXPECT_EQ(v.messages, QStringList{QStringLiteral("数値書式と数値書式は同時に設定できません。\n%1列目の設定を変更して下さい。")
                                              .arg(column + 1)});
        EXPECT_EQ(sheet.ActivePage(), p);
        // Turning the second entry into a link column ends the conflict between two number
        // formats, so the later OK can pass.
        child<QRadioButton>(p, "type7")->click();
        EXPECT_EQ(child<QTableWidget>(p, "list")->item(p->Logic().selected, 1)->text(),
                  QStringLiteral("リンクカラム"));
        // A link column rules out the fixed merge.
        ASSERT_TRUE(sheet.SetActivePageByCode(7));
        // The merge page has to see the entry just changed on the control page, before OK has
        // written anything to the table.
        EXPECT_FALSE(child<QRadioButton>(page<CComnMargPropPage>(sheet, 329), "kind2")->isEnabled());
        EXPECT_TRUE(sheet.PressOk());
    });
    const auto wrap = std::find_if(v.table->s.DRAWCOLMTYP.begin(), v.table->s.DRAWCOLMTYP.end(),
                                   [&](const COLMKAZARI &k) { return k.nColumn == column; });
    // OK itself adds this decoration for the link column; no step on the pages asked for it. The
    // end check also guards the access to wrap below.
    ASSERT_NE(wrap, v.table->s.DRAWCOLMTYP.end());
    EXPECT_EQ(wrap->nValue, 3);
    // Number format and link column may share a column, so both entries must have survived OK.
    EXPECT_EQ(std::count_if(v.table->s.Cntrol.begin(), v.table->s.Cntrol.end(),
                            [&](const CNTROL &e) { return e.nColumn == column; }),
              2);
}

TEST(ColumnPagesInTheTableSheet, DoubleLinesAndTheSecondRangeReachTheTable)
{
    testsupport::TableView v;
    ASSERT_TRUE(v.opened);
    const int columns = v.table->s.colmCnt;
    // The second range typed below ends at column 4, so a narrower table could not take it.
    ASSERT_GE(columns, 4);
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(7));
        auto *p = page<CComnMargPropPage>(sheet, 329);
        child<QRadioButton>(p, "kind1")->click();
        typeInto(child<TextSpin>(p, "start"), QStringLiteral("1"));
        typeInto(child<TextSpin>(p, "end"), QStringLiteral("2"));
        child<QRadioButton>(p, "line2")->click();
        // Choosing the double line sets the width to 1 and locks it, so no width is typed in this
        // test.
        EXPECT_EQ(child<TextSpin>(p, "width")->Text(), QStringLiteral("1"));
        EXPECT_FALSE(child<TextSpin>(p, "width")->isEnabled());
        // The first range covers columns 1 to 2, so a second one starting at 2 overlaps it and is
        // refused. Starting at 3 lies behind it and passes.
        typeInto(child<TextSpin>(p, "start2"), QStringLiteral("2"));
        typeInto(child<TextSpin>(p, "end2"), QStringLiteral("4"));
        v.messages.clear();
        EXPECT_FALSE(sheet.PressOk());
        EXPECT_EQ(v.messages,
                  QStringList{QStringLiteral("開始位置は第一マージ位置より後ろに設定してください")});
        typeInto(child<TextSpin>(p, "start2"), QStringLiteral("3"));
        EXPECT_TRUE(sheet.PressOk());
    });
    // Typed columns count from 1 and stored ones from 0: the first range 1 to 2 becomes 0 and 1 in
    // Marg, the second range 3 to 4 becomes 2 and 3 in SinglMarg.
    const auto &m = v.table->s.Marg;
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(m[1], 1);
    EXPECT_EQ(m[2], 0);
    EXPECT_EQ(m[3], 9);
    EXPECT_EQ(m[4], 1);
    EXPECT_EQ(v.table->s.SinglMarg[0], 2);
    EXPECT_EQ(v.table->s.SinglMarg[1], 3);
}

TEST(ColumnPagesInTheTableSheet, MacroTypesBringThePanelAndTakeItsSnippets)
{
    testsupport::TableView v;
    ASSERT_TRUE(v.opened);
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        auto *p = page<CComnCntrlPropPage>(sheet, 344);
        child<QPushButton>(p, "add")->click();
        child<QRadioButton>(p, "type8")->click();
        // The macro fields are found by numeric object names. Type 8 enables this one and leaves
        // 1116 disabled, so the type decides which fields take text.
        auto *load = child<QPlainTextEdit>(p, "1112");
        EXPECT_TRUE(load->isEnabled());
        EXPECT_FALSE(child<QPlainTextEdit>(p, "1116")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(p, "evaluate")->isEnabled());
        ASSERT_NE(p->MacroPanel(), nullptr);
        // The panel's context follows the entry's type, 20 for type 8 and 21 for type 9, and has
        // to change without the panel being made anew by hand.
        EXPECT_EQ(p->MacroPanel()->Logic().context(), 20);
        // The field taking the focus shows the panel beside the sheet.
        load->setFocus();
        EXPECT_EVENTUALLY(p->MacroPanel()->isVisible());
        // The snippet is handed to the page directly, without a click in the panel. It must reach
        // the entry's text and not just the field.
        p->PasteFromPanel(QStringLiteral("IF"));
        EXPECT_EQ(p->Logic().Current()->text, QStringLiteral("IF"));
        // "項目評価" runs the design-time checker on the field's text.
        load->setPlainText(QStringLiteral("1"));
        v.messages.clear();
        child<QPushButton>(p, "evaluate")->click();
        EXPECT_EQ(v.messages, QStringList{QStringLiteral("項目評価　OK")});
        child<QRadioButton>(p, "type9")->click();
        EXPECT_EQ(p->MacroPanel()->Logic().context(), 21);
        // Type 4 takes no macro, so the panel shown for the earlier types must go away by itself.
        child<QRadioButton>(p, "type4")->click();
        EXPECT_FALSE(p->MacroPanel()->isVisible());
        sheet.reject();
    });
}

// ---------------------------------------------------------------- grid sheet

struct GridSheetView : testsupport::SheetView {
    // Texts the pages would show in message boxes end up here, in the order they were raised.
    QStringList messages;
    CGridObj *grid = nullptr;
    GridSheetView() : testsupport::SheetView("grid/meisai.qvf")
    {
        // Null when the form's first object is not a grid; the test asserts on it before using the
        // sheet.
        grid = dynamic_cast<CGridObj *>(object(0));
        if (grid)
            engine.Editor().Select(grid, 0);
        // The first hook collects messages and the second answers yes to questions, so no modal
        // box can block the test.
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    // The message hook holds this, so it is removed before messages is destroyed.
    ~GridSheetView() { SetPageDialogHooksForTests({}, {}); }
};

TEST(ColumnPagesInTheGridSheet, GridModeHidesTableChoicesAndOkWritesTheGrid)
{
    GridSheetView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.grid, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    const size_t controls = v.grid->d.Cntrol.size();
    // onSheet just keeps the work. It runs when RunCommand(kProperties) opens the sheet further
    // down, so the checks on the grid have to come after that call.
    v.onSheet([&](CEditPropSheet &sheet) {
        sheet.resize(900, 640);
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        auto *p = page<CComnCntrlPropPage>(sheet, 344);
        // The page was made active first, so a button that is not visible is hidden by the grid
        // mode and not by lying on a page behind.
        EXPECT_FALSE(child<QRadioButton>(p, "type7")->isVisible());
        EXPECT_FALSE(child<QRadioButton>(p, "type10")->isVisible());
        EXPECT_TRUE(p->Logic().data.grid);
        child<QPushButton>(p, "add")->click();
        child<QRadioButton>(p, "type3")->click();
        auto *barcode = child<QComboBox>(p, "barcode");
        barcode->setCurrentIndex(4);
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the signal is
        // emitted by hand to let the page react.
        emit barcode->activated(4);  // "JAN8"
        EXPECT_FALSE(child<QSpinBox>(p, "dataLength")->isEnabled());
        ASSERT_TRUE(sheet.SetActivePageByCode(7));
        auto *merge = page<CComnMargPropPage>(sheet, 329);
        EXPECT_FALSE(child<TextSpin>(merge, "start2")->isVisible());
        grabPages(sheet, QStringLiteral("grid"));
        ASSERT_TRUE(sheet.SetActivePageByCode(5));
        auto *separators = page<CComnKugiriPropPage>(sheet, 149);
        child<QPushButton>(separators, "add")->click();
        // A grid has at most 50 columns.
        auto *column = child<QSpinBox>(separators, "column");
        typeInto(column, 51);
        EXPECT_EQ(column->value(), 1);
        typeInto(column, 50);
        EXPECT_EQ(separators->Logic().Current()->nColumn, 49);
        // The separator was there to test the bounds. It is removed so that OK has nothing but the
        // new control entry to add.
        child<QPushButton>(separators, "delete")->click();
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    ASSERT_EQ(v.grid->d.Cntrol.size(), controls + 1);
    const auto added = std::find_if(v.grid->d.Cntrol.begin(), v.grid->d.Cntrol.end(),
                                    [](const grid::CNTROL &e) { return e.kind == 3; });
    ASSERT_NE(added, v.grid->d.Cntrol.end());
    EXPECT_EQ(added->text, QStringLiteral("JAN8"));
    // The stored code is 8 while the combo box index was 4, so the index must not be written as
    // the code.
    EXPECT_EQ(added->code, 8);
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

} // namespace
