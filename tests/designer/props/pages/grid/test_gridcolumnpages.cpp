// The grid sheet's title and column pages: their rules on the column copy
// from tables of cases, and both pages in the sheet through the design
// view (edits, an insert, OK, the form text, one undo).

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/grid/gridcolumnpages.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/propertysheets.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/base/columnrefs.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/design/gridcolumns.h"
#include "engine/grid/gridobj.h"
#include "tests/designer/props/pages/grid/gridview.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace gridpages;
using namespace gridtest;


// Builds a sheet copy with exactly the asked number of fresh columns. The column lists come from a
// grid through LoadGridColumns, while the count and the pitches are set on the sheet copy itself.
// The pitches 300 and 1800 matter to the automatic offset test.
GridSheetCopy copyWith(int columns)
{
    GridSheetCopy c;
    GRIDDEFAULT g;
    // Starting from no columns makes the loop's result exact: inserting at i, the current count,
    // always appends.
    g.colmCnt = 0;
    for (int i = 0; i < columns; ++i)
        GridInsertColumns(g, i);
    LoadGridColumns(c.columns, g);
    c.colmCnt = columns;
    c.CharPitch = 300;
    c.RowPitch = 1800;
    return c;
}

TEST(GridColumnPages, InsertAppendAndDeleteWithinOneToFiftyColumns)
{
    GridSheetCopy one = copyWith(1);
    GridDetailColumnLogic single(one);
    EXPECT_FALSE(single.DeleteEnabled());
    // Deleting the last remaining column does nothing and returns no message, unlike the refused
    // insert at fifty columns further down.
    EXPECT_TRUE(single.Delete().isEmpty());
    EXPECT_EQ(single.Count(), 1);

    GridSheetCopy c = copyWith(49);
    GridDetailColumnLogic logic(c);
    // An entry of column 3 moves with its column when one goes in before it.
    logic.selected = 3;
    logic.SetTextColourOn(true);
    // The insert goes in before the selected column 1, so the colour entry made on column 3 has to
    // end up on column 4.
    logic.selected = 1;
    // From 49 to 50 is the last insert that is accepted.
    EXPECT_TRUE(logic.Insert().isEmpty());
    EXPECT_EQ(logic.Count(), 50);
    EXPECT_EQ(c.colmCnt, 50);
    ASSERT_EQ(c.columns.VerTxColor.size(), 1u);
    EXPECT_EQ(c.columns.VerTxColor[0].nColumn, 4);
    EXPECT_TRUE(c.columns.columnsChanged);
    // Both ways of adding a column are run through member pointers, because they share one limit
    // and one message.
    for (auto add : {&GridDetailColumnLogic::Insert, &GridDetailColumnLogic::Append})
        EXPECT_EQ((logic.*add)(), QStringLiteral("これ以上は追加できません。"));
    EXPECT_EQ(logic.Count(), 50);
    // Deleting the column of the entry takes the entry; the row before is chosen.
    logic.selected = 4;
    EXPECT_TRUE(logic.Delete().isEmpty());
    EXPECT_TRUE(c.columns.VerTxColor.empty());
    EXPECT_EQ(logic.selected, 3);
    // With the first row deleted there is no row before it, so the selection stays at 0 rather
    // than going to -1.
    logic.selected = 0;
    logic.Delete();
    EXPECT_EQ(logic.selected, 0);
}

TEST(GridColumnPages, RightLineWidthsUpTo127)
{
    // StoreLineWidth keeps what was typed even when it is too wide: 128 is stored and only Leave
    // refuses it. An empty text is stored as -1 and passes, as does 0.
    struct Row {
        const char *typed;
        int stored;
        bool refused;
    } rows[] = {{"127", 127, false}, {"128", 128, true}, {"", -1, false}, {"0", 0, false}};
    for (const Row &r : rows) {
        GridSheetCopy c = copyWith(3);
        GridDetailColumnLogic logic(c);
        logic.selected = 2;
        logic.StoreLineWidth(QString::fromUtf8(r.typed));
        EXPECT_EQ(c.columns.g.VDOT[2], r.stored) << r.typed;
        // Whichever column holds it, the page stays.
        logic.selected = 0;
        EXPECT_EQ(logic.Leave(QString()).isEmpty(), !r.refused) << r.typed;
    }
}

TEST(GridColumnPages, TitlesListedAndFixedTextsSplitByLines)
{
    GridSheetCopy c = copyWith(3);
    GridTitleColumnLogic titles(c);
    titles.selected = 1;
    // A title of blanks alone would look empty in the list, so the row shows the column's number
    // counted from 1, "[2]" for index 1. The stored text keeps its blanks.
    titles.StoreText(QStringLiteral("   "));
    EXPECT_EQ(titles.Row(1).at(0), QStringLiteral("[2]"));
    EXPECT_EQ(titles.Text(), QStringLiteral("   "));
    EXPECT_EQ(titles.Row(0).size(), 3);
    // Nothing was set on column 0, and the third cell says so with a word instead of staying
    // blank.
    EXPECT_EQ(titles.Row(0).at(2), QStringLiteral("なし"));

    // A line break closes a line and does not open a new one. "a\n\nb" and "a\n\nb\n" therefore
    // both give three texts, "\n" gives one empty text, and an empty string gives none.
    struct Row {
        const char *text;
        std::vector<QString> texts;
    } rows[] = {
        {"a\n\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\n\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"", {}},
        {"\n", {QString()}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(GridDetailColumnLogic::SplitFixedText(QString::fromUtf8(r.text)), r.texts)
            << r.text;
    GridDetailColumnLogic detail(c);
    // Leave stores the split texts, and FixedText() puts a line break after each of them. The text
    // comes back with one break more than was typed, which by the splitting rule above still means
    // the same three texts.
    EXPECT_TRUE(detail.Leave(QStringLiteral("上\n\n下")).isEmpty());
    EXPECT_EQ(detail.FixedText(), QStringLiteral("上\n\n下\n"));
}

TEST(GridColumnPages, AttributeDefaultsAndTheAutomaticOffset)
{
    GridSheetCopy c = copyWith(2);
    GridDetailColumnLogic logic(c);
    logic.selected = 1;
    logic.SetTextColourOn(true);
    logic.SetFillOn(true);
    // Switching a colour on stores a starting value at once: black for the text, white for the
    // fill.
    auto a = logic.Attributes();
    EXPECT_EQ(a.text, 0u);
    EXPECT_EQ(a.fill, 0xFFFFFFu);
    // Switching off removes the entry from its list; no default colour is left behind for the
    // column.
    logic.SetTextColourOn(false);
    logic.SetFillOn(false);
    EXPECT_TRUE(c.columns.VerTxColor.empty());
    EXPECT_TRUE(c.columns.VerPsColor.empty());
    // "自動" cleared: half the pitch and a twelfth of the row pitch, held to 100.
    auto o = logic.SetAutomatic(false);
    // 300 / 2 and 1800 / 12 both give 150, so each axis shows the limit of 100 and not its plain
    // quotient.
    EXPECT_FALSE(o.automatic);
    EXPECT_EQ(o.x, 100);
    EXPECT_EQ(o.y, 100);
    // Storing replaces the column's entry. The list still holds one offset afterwards, now 30 and
    // 7.
    logic.StoreOffset(30, 7);
    ASSERT_EQ(c.columns.colmOffset.size(), 1u);
    EXPECT_EQ(c.columns.colmOffset[0].x, 30);
    EXPECT_EQ(c.columns.colmOffset[0].y, 7);
    // Word wrap allows the line-break rules; display type off drops them.
    logic.SetDrawTypeOn(true);
    logic.SetDrawType(2);
    EXPECT_TRUE(logic.LineBreakRulesEnabled());
    logic.SetLineBreakRules(true);
    EXPECT_TRUE(logic.LineBreakRules());
    // Switching the display type off also clears the line-break rules, which were allowed only
    // through it. The Kinsok list must not keep an entry that no longer applies.
    logic.SetDrawTypeOn(false);
    EXPECT_TRUE(c.columns.Kinsok.empty());
    // The two flags share one entry of the column and are stored together as a single value, 11.
    logic.SetVerticalWriting(true, true);
    ASSERT_EQ(c.columns.MojiTate.size(), 1u);
    EXPECT_EQ(c.columns.MojiTate[0].nValue, 11);
}

TEST(GridColumnPages, WrittenBackListsKeepTheGridsFontNumbersAndFollowTheirColumns)
{
    // One entry of each kind stands on column 1. The lists use indexes from 0, while the macros in
    // the control's text count columns from 1.
    GRIDDEFAULT g;
    g.colmCnt = 2;
    g.MeiFont = {grid::FONTINFO{1, 7, {}}};
    g.Kugiri = {grid::KUGIRI{1, 2, 0, 0}};
    g.Cntrol = {grid::CNTROL{1, 8, 0, 0, 0, QStringLiteral("[1]*[2]")}};
    g.TytlKeisen = {grid::TYTLKEISENINFO{1, 1, 30, 1, QStringLiteral("欄"), 0}};
    GridColumnCopy c;
    LoadGridColumns(c, g);
    // The callback stands for giving a font a number in the form. The 99 would show up if it were
    // used, so the 7 below proves that an unchanged font keeps the grid's own number.
    GRIDDEFAULT w = WantedGridColumns(c, g, [](const FontRef &) { return 99; });
    ASSERT_EQ(w.MeiFont.size(), 1u);
    EXPECT_EQ(w.MeiFont[0].fontNo, 7);
    EXPECT_EQ(w.Kugiri, g.Kugiri);
    EXPECT_EQ(w.Cntrol, g.Cntrol);
    EXPECT_EQ(w.TytlKeisen, g.TytlKeisen);
    // A separator added on its page is one of the copy's lists: an insert
    // moves it with the column data controls, their macros and the group
    // titles, all from the one copy.
    c.Kugiri.push_back(KUGIRI{0, 3, 0, 0});
    // Inserting at 0 moves everything one column on: the separators go from 1 and 0 to 2 and 1,
    // the control from 1 to 2, and its text from "[1]*[2]" to "[2]*[3]". The separators keep their
    // order in the list and are not sorted by column.
    InsertGridColumn(c, 0);
    // `g` is still the grid before the edit. The copy carries the changes, and the call combines
    // the two into a new value.
    w = WantedGridColumns(c, g, [](const FontRef &) { return 99; });
    ASSERT_EQ(w.Kugiri.size(), 2u);
    EXPECT_EQ(w.Kugiri[0].column, 2);
    EXPECT_EQ(w.Kugiri[1].column, 1);
    ASSERT_EQ(w.Cntrol.size(), 1u);
    EXPECT_EQ(w.Cntrol[0].column, 2);
    EXPECT_EQ(w.Cntrol[0].text, QStringLiteral("[2]*[3]"));
    ASSERT_EQ(w.TytlKeisen.size(), 1u);
    EXPECT_EQ(w.TytlKeisen[0].first, 2);
    EXPECT_EQ(w.MeiFont[0].column, 2);
    EXPECT_EQ(w.colmCnt, 3);
    // The delete marks the macro that named the column; the log keeps both.
    EXPECT_EQ(DeleteGridColumn(c, 1), 1);
    // Index 1 is the column that the macros call 2. That reference is wrapped in a marker which
    // keeps the old number, while [3] moves down to [2] because its column still exists.
    EXPECT_EQ(c.Cntrol[0].text, QStringLiteral("[<<<##2##>>>]*[2]"));
    // The log holds the operations in the order they were made: 0 for the insert, then 1 for the
    // delete with its column.
    ASSERT_EQ(c.columnLog.size(), 2u);
    EXPECT_EQ(c.columnLog[0].operation, 0);
    EXPECT_EQ(c.columnLog[1].operation, 1);
    EXPECT_EQ(c.columnLog[1].column, 1);
}

// ---------------------------------------------------------------- the sheet

TEST(GridColumnSheet, TitleAndColumnEditsInsertAndFixedTextsAreOneUndoStep)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.grid, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    const int columns = v.grid->d.colmCnt;
    // The test selects row 1 below, so the fixture's grid needs at least two columns.
    ASSERT_GE(columns, 2);
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(29));
        auto *titles = dynamic_cast<CGridTytlPropPage *>(sheet.Page(307));
        ASSERT_NE(titles, nullptr);
        EXPECT_EQ(titles->List()->rowCount(), columns);
        // The grid's title page keeps "列の総数" (the table's says "列数の総数").
        QStringList counts;
        for (const QLabel *label : titles->findChildren<QLabel *>())
            if (label->text().endsWith(QStringLiteral("総数")))
                counts << label->text();
        EXPECT_EQ(counts, QStringList{QStringLiteral("列の総数")});
        titles->SelectRow(0);
        auto *text = child<QLineEdit>(titles, "1451");
        text->setText(QStringLiteral("品名X"));
        // QLineEdit::setText does not emit textEdited, which Qt reserves for typing by the user.
        // The signal is sent by hand so that the page takes over the new title.
        emit text->textEdited(text->text());
        EXPECT_EQ(titles->List()->item(0, 0)->text(), QStringLiteral("品名X"));
        // After OK the two clicks show as tytlappos[0] being 2 and as one white fill for the title
        // of column 0.
        child<QRadioButton>(titles, "1151")->click();
        child<QRadioButton>(titles, "1050")->click();

        ASSERT_TRUE(sheet.SetActivePageByCode(30));
        auto *detail = dynamic_cast<CGridColmPropPage *>(sheet.Page(199));
        ASSERT_NE(detail, nullptr);
        // Nothing chosen yet: insert waits for a row.
        EXPECT_FALSE(child<QPushButton>(detail, "1133")->isEnabled());
        detail->SelectRow(1);
        // The insert goes in before row 1 and leaves the new column selected. The click on "1142"
        // below therefore lands on column 1, as the MojiTate check after OK confirms.
        child<QPushButton>(detail, "1133")->click();
        EXPECT_EQ(detail->List()->rowCount(), columns + 1);
        EXPECT_EQ(child<QLineEdit>(detail, "1039")->text(), QString::number(columns + 1));
        child<QCheckBox>(detail, "1142")->click();
        detail->FixedTexts()->setPlainText(QStringLiteral("合計\n\n備考"));
        // A width of 128 keeps the user on the page.
        detail->SelectRow(0);
        auto *width = child<QSpinBox>(detail, "1273");
        // The box has to take 128 itself: a QSpinBox limited to 127 would clamp the value and the
        // page would have nothing to refuse.
        width->setValue(128);
        EXPECT_FALSE(sheet.SetActivePageByCode(29));
        // A valid width lets the page be left, and it is the value expected in VDOT[0] afterwards.
        width->setValue(3);
        // The title page shows the inserted column too.
        ASSERT_TRUE(sheet.SetActivePageByCode(29));
        EXPECT_EQ(titles->List()->rowCount(), columns + 1);
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.messages, QStringList{QStringLiteral(
                              "線の太さを１２８以上に設定した列があります。設定しなおしてください。")});
    // Read after the sheet has closed, because OK is what writes the copy into the grid.
    const GRIDDEFAULT &d = v.grid->d;
    EXPECT_EQ(d.colmCnt, columns + 1);
    EXPECT_EQ(d.titles[0], QStringLiteral("品名X"));
    EXPECT_EQ(d.tytlappos[0], 2);
    ASSERT_EQ(d.TytlClmPsColor.size(), 1u);
    EXPECT_EQ(d.TytlClmPsColor[0].colour, 0xFFFFFFu);
    EXPECT_EQ(d.VDOT[0], 3);
    ASSERT_EQ(d.MojiTate.size(), 1u);
    EXPECT_EQ(d.MojiTate[0].column, 1);
    // The blank line between the two texts survives as an empty text of its own.
    EXPECT_EQ(d.Static, (std::vector<QString>{QStringLiteral("合計"), QString(),
                                              QStringLiteral("備考")}));
    const QString after = testsupport::FormTextOf(v.engine);
    EXPECT_TRUE(after.contains(QStringLiteral("品名X")));
    // The sheet's own step, closed by its marker.
    EXPECT_EQ(v.engine.m_doc.m_undoHistory.entries.back().kind, 100);
    // A single undo has to take back the title, the insert, the width and the fixed texts
    // together.
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

// The column page's inserts and deletes and the canvas's column commands
// leave the same form: the column data controls with their macros, the group
// titles and every attribute list follow their columns, and so do the
// distributor items, fixed cells and database fields bound to the grid's
// cells. One undo gives the sheet's form back.
TEST(GridColumnSheet, InsertsAndDeletesLeaveTheFormTheCanvasCommandsLeave)
{
    struct Change {
        bool insert;
        int column;  // the row chosen; an insert at the count appends
    };
    struct Row {
        const char *name;
        std::vector<Change> changes;
        QStringList messages;
    };
    const QString marked = BrokenMacroColumnsMessage(1);
    // The form's grid has four columns, so an insert at 4 appends. In the last row the insert at 0
    // moves the old third column to index 3, and that is the one deleted. Both deletes hit a
    // column that a macro names and so expect the message once; the inserts expect none.
    const Row rows[] = {
        {"insert before the second", {{true, 1}}, {}},
        {"delete the second, named by a macro", {{false, 1}}, {marked}},
        {"append", {{true, 4}}, {}},
        {"insert before the first, then delete the new fourth", {{true, 0}, {false, 3}}, {marked}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The same form is loaded twice, and each side gets the same changes by its own route, so
        // the two texts can be compared at the end.
        testsupport::SheetView sheetSide("forms/gridcolumns.txt");
        testsupport::SheetView canvasSide("forms/gridcolumns.txt");
        ASSERT_TRUE(sheetSide.opened && canvasSide.opened);
        // The canvas's delete tells its message in a box of its own.
        QStringList canvasMessages;
        // The canvas's message box blocks in its own event loop until it is answered. The timer
        // still fires inside that loop, notes the text and presses the first button, so the delete
        // can return.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&canvasMessages] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                canvasMessages << box->text();
                box->buttons().value(0)->click();
            }
        });
        for (testsupport::SheetView *side : {&sheetSide, &canvasSide}) {
            // The grid is found by its type, since the form also holds the controls, cells and
            // fields that have to follow its columns.
            for (CDrawObj *object : side->engine.FormObjects().pointers())
                if (dynamic_cast<CGridObj *>(object))
                    side->engine.Editor().Select(object, 0);
        }
        const QString before = testsupport::FormTextOf(sheetSide.engine);
        QStringList pageMessages;
        SetPageDialogHooksForTests([&](const QString &text) { pageMessages << text; },
                                   [](const QString &) { return true; });
        sheetSide.onSheet([&](CEditPropSheet &sheet) {
            ASSERT_TRUE(sheet.SetActivePageByCode(30));
            auto *detail = dynamic_cast<CGridColmPropPage *>(sheet.Page(199));
            ASSERT_NE(detail, nullptr);
            for (const Change &c : row.changes) {
                // Worked out anew for each change, because the row count moves with the inserts
                // and deletes before it.
                const bool append = c.insert && c.column == detail->List()->rowCount();
                if (!append)
                    detail->SelectRow(c.column);
                child<QPushButton>(detail, append ? "1055" : c.insert ? "1133" : "1134")->click();
            }
            EXPECT_TRUE(sheet.PressOk());
        });
        EXPECT_TRUE(sheetSide.view.RunCommand(kProperties));
        // The hook refers to `pageMessages`, a local of this loop, so it is removed before the
        // round ends.
        SetPageDialogHooksForTests({}, {});
        answer.start();
        for (const Change &c : row.changes) {
            // The canvas needs no separate append: a column equal to the count goes through the
            // same insert command.
            if (c.insert)
                canvasSide.engine.Editor().InsertTableColumns(1, c.column, 0);
            else
                canvasSide.engine.Editor().DeleteTableColumn(c.column);
        }
        answer.stop();
        EXPECT_EQ(pageMessages, row.messages);
        EXPECT_EQ(canvasMessages, row.messages);
        const QString bySheet = testsupport::FormTextOf(sheetSide.engine);
        // Without this check, two sides that both did nothing would count as equal.
        EXPECT_NE(bySheet, before);
        EXPECT_EQ(bySheet, testsupport::FormTextOf(canvasSide.engine));
        EXPECT_TRUE(sheetSide.view.RunCommand(kUndo));
        EXPECT_EQ(testsupport::FormTextOf(sheetSide.engine), before);
    }
}

TEST(GridLauncher, ThreeGridsOpenTheMultiSheetAndOkUnchangedAddsNoMarker)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    std::vector<CGridObj *> grids{v.grid};
    for (int y : {-2000, -2600}) {
        v.engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, y});
        grids.push_back(dynamic_cast<CGridObj *>(v.engine.m_doc.m_objects.pointers().back()));
        ASSERT_NE(grids.back(), nullptr);
    }
    // The first Select passes 0 to start a new selection and the others pass 1 to add to it, which
    // leaves the three grids selected together.
    for (size_t i = 0; i < grids.size(); ++i)
        v.engine.Editor().Select(grids[i], i == 0 ? 0 : 1);
    // Text and entry count are taken after the grids are created, so the steps of their creation
    // do not enter the comparison.
    const QString before = testsupport::FormTextOf(v.engine);
    const size_t entries = v.engine.m_doc.m_undoHistory.entries.size();
    // The property command opens the sheet for several grids.
    EXPECT_TRUE(v.view.CommandEnabled(kProperties));
    // The work is stored before the command that opens the sheet, because RunCommand returns only
    // once the sheet is closed.
    v.onSheet([](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択グリッドプロパティ")});
    EXPECT_EQ(v.pages, std::vector<int>{143});
    EXPECT_EQ(v.engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(GridLauncher, ThePositionPageShowsTheViewsDisplayOffsetsAndOkKeepsThePoint)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    // Kept by value, since OK may write to the grid's own point.
    const POINT pnt = v.grid->d.pnt;
    QString x, y;
    v.onSheet([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(15));
        // Stays null when the page is missing or has another type, and the assertion then ends the
        // work before it is read.
        const GridPosPageLogic::Fields *f = nullptr;
        if (auto *position = dynamic_cast<CGridPosPropPage *>(sheet.Page(304)))
            f = &position->Logic().f;
        ASSERT_NE(f, nullptr);
        x = f->x;
        y = f->y;
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(v.engine, &v.view, 0, false, POINT{50, 50});
    // x is shown as offset plus point less half the character pitch. y has its sign turned, so it
    // is offset minus point. OK has to undo both conversions exactly for the point to stay where
    // it was.
    const int half = v.grid->d.CharPitch / 2;
    EXPECT_EQ(x, QString::number(50 + pnt.x - half));
    EXPECT_EQ(y, QString::number(50 - pnt.y));
    EXPECT_EQ(v.grid->d.pnt.x, pnt.x);
    EXPECT_EQ(v.grid->d.pnt.y, pnt.y);
}

} // namespace
