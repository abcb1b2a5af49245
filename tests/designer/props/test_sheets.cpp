// The object property sheet in the designer: opened through the view's
// command, worked through its pages, applied as one undo step.

#include "ui/table/columnreference.h"
#include "designer/props/dispage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/props/rectpage.h"
#include "designer/view/kqeditorview.h"
#include "designer/view/viewsettings.h"

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;

// Numbers the tests hand to RunCommand and CommandEnabled. They must be the ones the view
// dispatches on, since a test reaches undo and the property sheet through them and not through a
// menu.
constexpr int kUndo = 57643;
constexpr int kProperties = 32801;

// Objects of the sheet fixture, bottom first.
enum Place { Rounded, Rect, Rule, Heading, Price, Amount };

// Fixture shared by the tests here. A test checks opened, selects, registers a callback with
// onSheet and then runs the command; the callback works the sheet while it is open, and titles,
// pages and questions are read afterwards. The callback therefore has to be registered before the
// command runs. An ASSERT inside it leaves just the lambda, so the test body still goes on to its
// own checks.
struct SheetView : testsupport::SheetView {
    SheetView() : testsupport::SheetView("forms/sheets.txt") {}
    CDrawObj *at(Place place) { return object(place); }
    // The cast gives null for an object that is not a CLinePrntObj, and callers dereference the
    // result directly. Use it for places known to hold one, as Rounded, Rect and Rule do here, and
    // at() for others.
    CLinePrntObj *line(Place place) { return dynamic_cast<CLinePrntObj *>(at(place)); }
    void select(Place place) { selectObject(place); }
};

TEST(PropertySheet, DiameterChangeIsOneStepWhoseUndoAsksOnce)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rounded);
    // Taken before the sheet opens, so the later check measures the growth and does not depend on
    // how many steps loading the form left behind.
    const int stepBefore = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(3));
        auto *round = dynamic_cast<CComnRoundPropPage *>(sheet.ActivePage());
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->Slider()->maximum(), 100);  // the object's height
        // Selecting first makes the typed keys replace the old number; otherwise 80 would be
        // inserted into the text already there.
        round->DiameterField()->selectAll();
        QTest::keyClicks(round->DiameterField(), QStringLiteral("80"));
        EXPECT_EQ(round->Slider()->value(), 80);
        EXPECT_TRUE(sheet.PressOk());
    });
    ASSERT_TRUE(v.view.CommandEnabled(kProperties));
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("角丸四角プロパティ")});
    // Page numbers in sheet order. Page 334 is the corner page: the straight line's list further
    // down is the same without it.
    EXPECT_EQ(v.pages, (std::vector<int>{335, 320, 321, 334, 322, 146}));
    EXPECT_EQ(v.line(Rounded)->m_data.m_nCornerSize, 80);
    EXPECT_EQ(v.engine.UndoList().step, stepBefore + 1);
    // The newest entry carries the mark of a single-object sheet, 100; a mixed selection leaves
    // 110 instead.
    EXPECT_EQ(v.engine.UndoList().entries.back().kind, 100);
    // The next sheet opens on the corner page again.
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 3);

    EXPECT_TRUE(v.view.RunCommand(kUndo));
    // Comparing the whole list also fails on a second question, so one undo must ask exactly once
    // before the corner size goes from 80 back to 50.
    EXPECT_EQ(v.questions,
              QStringList{QStringLiteral(
                  "角丸四角　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？")});
    EXPECT_EQ(v.line(Rounded)->m_data.m_nCornerSize, 50);
}

TEST(PropertySheet, OkWithoutChangeLeavesNoStepAndNoMarker)
{
    // Both the number of entries and the step counter are compared: an entry added without a new
    // step would slip past the counter alone.
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rounded);
    const auto entries = v.engine.UndoList().entries.size();
    const int step = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        // Visit every page, leave it unchanged.
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.SetActivePage(i);
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.engine.UndoList().entries.size(), entries);
    EXPECT_EQ(v.engine.UndoList().step, step);
}

TEST(PropertySheet, CancelAppliesAndRecordsNothing)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rect);
    const auto entries = v.engine.UndoList().entries.size();
    // Cancel must not remember the page either. Page code 2 is active when the sheet is rejected,
    // yet the stored code has to stay what it was, while OK in the first test stores 3.
    const int lastPage = v.engine.Editor().State().m_nLastPageCode;
    v.onSheet([](CEditPropSheet &sheet) {
        sheet.SetActivePageByCode(2);
        auto *rect = dynamic_cast<CComnRectPropPage *>(sheet.ActivePage());
        ASSERT_NE(rect, nullptr);
        // The left edge is really edited to 0 before the cancel, so finding 600 in the object
        // afterwards proves that the edit was dropped.
        rect->Field(0)->setText(QStringLiteral("0"));
        sheet.reject();
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("四角プロパティ")});
    EXPECT_EQ(v.engine.UndoList().entries.size(), entries);
    EXPECT_EQ(v.line(Rect)->m_data.m_rcPrint.left, 600);
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, lastPage);
}

TEST(PropertySheet, PositionAndDisplayChangesShareOneStep)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rule);
    // The display mode and the position are changed on two different pages, but the step may grow
    // by one only, and a single undo has to bring back both mode 0 and right edge 900.
    const int step = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        sheet.SetActivePageByCode(1);
        auto *disp = dynamic_cast<CComnDispPagePropPage *>(sheet.ActivePage());
        ASSERT_NE(disp, nullptr);
        disp->ModeButton(3)->click();
        sheet.SetActivePageByCode(2);
        auto *rect = dynamic_cast<CComnRectPropPage *>(sheet.ActivePage());
        ASSERT_NE(rect, nullptr);
        // Field 4 acts as the width: typing 500 moves the right edge shown in field 2 to 600 at
        // once, before OK, and the same 600 is what the object stores.
        rect->Field(4)->selectAll();
        QTest::keyClicks(rect->Field(4), QStringLiteral("500"));
        EXPECT_EQ(rect->Field(2)->text(), QStringLiteral("600"));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("線プロパティ")});
    // A straight line has neither the corner page.
    EXPECT_EQ(v.pages, (std::vector<int>{335, 320, 321, 322, 146}));
    EXPECT_EQ(v.line(Rule)->m_data.m_nPageDisp, 3);
    EXPECT_EQ(v.line(Rule)->m_data.m_rcPrint.right, 600);
    EXPECT_EQ(v.engine.UndoList().step, step + 1);
    v.view.RunCommand(kUndo);
    EXPECT_EQ(v.line(Rule)->m_data.m_nPageDisp, 0);
    EXPECT_EQ(v.line(Rule)->m_data.m_rcPrint.right, 900);
}

TEST(PropertySheet, PositionPageCountsTheViewsDisplayOffset)
{
    // Rulers measured from the paper's edge shift the page by 5 mm: the
    // position page shows what the rulers show and stores page coordinates.
    SheetView v;
    ASSERT_TRUE(v.opened);
    designer::ViewSettings fromEdge;
    fromEdge.rulersFromPaperEdge = 1;
    // Set before the command runs, because the sheet it opens has to see the new ruler origin.
    v.view.setViewSettings(fromEdge);
    v.select(Rule);
    // A copy, not a reference: OK changes the object's own rectangle, and the checks below need
    // the old one.
    const RECT before = v.line(Rule)->m_data.m_rcPrint;
    QString shownLeft, shownTop;
    v.onSheet([&](CEditPropSheet &sheet) {
        sheet.SetActivePageByCode(2);
        auto *rect = dynamic_cast<CComnRectPropPage *>(sheet.ActivePage());
        ASSERT_NE(rect, nullptr);
        shownLeft = rect->Field(0)->text();
        shownTop = rect->Field(1)->text();
        rect->Field(0)->selectAll();
        // Of the typed value, 50 is the 5 mm ruler shift in tenths of a millimetre and 100 is the
        // real move. Storing must take the 50 off again, so the object ends up 100 to the right,
        // not 150.
        QTest::keyClicks(rect->Field(0), QString::number(before.left + 50 + 100));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(shownLeft, QString::number(before.left + 50));
    // Page coordinates run negative downwards while the field counts positive from the edge, so
    // the sign turns as well: a top of -300 would show as 350.
    EXPECT_EQ(shownTop, QString::number(50 - before.top));
    EXPECT_EQ(v.line(Rule)->m_data.m_rcPrint.left, before.left + 100);
    // The top was shown with the shift but never edited. It must come back unchanged, or each OK
    // would push the object by another 50.
    EXPECT_EQ(v.line(Rule)->m_data.m_rcPrint.top, before.top);
}

TEST(PropertySheet, NothingSelectedOpensNothing)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.engine.Editor().Select(nullptr, 0);
    // If a sheet did open, this would press its OK button, and the title recorded for it would
    // fail the last check.
    v.onSheet([](CEditPropSheet &sheet) { sheet.PressOk(); });
    EXPECT_FALSE(v.view.CommandEnabled(kProperties));
    // Called directly, past the command's enabled state, so the function itself has to cope with
    // an empty selection.
    v.view.OpenPropertySheet();
    EXPECT_TRUE(v.titles.isEmpty());
}

TEST(PropertySheet, SheetLaysOutPagesInThePageFontWithAListOf150Pixels)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rounded);
    v.onSheet([](CEditPropSheet &sheet) {
        EXPECT_EQ(sheet.findChild<QListWidget *>()->width(), 150);
        for (int i = 0; i < sheet.PageCount(); ++i) {
            EXPECT_EQ(sheet.PageAt(i)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
            EXPECT_EQ(sheet.PageAt(i)->font().pointSize(), 9);
        }
        // The font for edit fields is kept apart from the page font: 11 points against 9.
        EXPECT_EQ(sheet.EditFont().pointSize(), 11);
        sheet.reject();
    });
    v.view.RunCommand(kProperties);
}

TEST(PropertySheet, MixedSelectionRunsTheMixedSheetAndMarks110)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rect);
    // The second argument 1 adds to the selection; 0 replaces it, and a null object with 0 clears
    // it.
    v.engine.Editor().Select(v.at(Heading), 1);
    v.onSheet([](CEditPropSheet &sheet) {
        // Page() looks a page up by its number as listed in pages, SetActivePage takes a position,
        // and SetActivePageByCode a third numbering. Mixing them up gets another page or none.
        auto *disp = dynamic_cast<CComnDispPagePropPage *>(sheet.Page(335));
        ASSERT_NE(disp, nullptr);
        sheet.SetActivePage(0);
        disp->ModeButton(4)->click();
        // The choice is followed along its whole way: button 4 sets the page's mode, OK copies it
        // to the sheet's dispPage, and the command writes it into the selected objects.
        EXPECT_EQ(disp->Logic().mode, 4);
        EXPECT_TRUE(sheet.PressOk());
        EXPECT_EQ(sheet.Values().dispPage, 4);
    });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択プロパティ")});
    EXPECT_EQ(v.line(Rect)->m_data.m_nPageDisp, 4);
    EXPECT_EQ(v.engine.UndoList().entries.back().kind, 110);
}

} // namespace

namespace {

TEST(PropertySheet, ColumnReferenceNeedsATableOrAGrid)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    // Built without the view and never shown, so ShowColumnReference is tested on its own.
    // Argument 0 asks for the form's table, 1 for the grid held in Values().object.
    CEditPropSheet sheet(nullptr, &v.engine);
    sheet.ShowColumnReference(0);  // the form has no table
    EXPECT_EQ(sheet.ColumnReference(), nullptr);
    sheet.Values().object = v.at(Rect);
    sheet.ShowColumnReference(1);  // not a grid
    EXPECT_EQ(sheet.ColumnReference(), nullptr);
}

} // namespace

namespace {

TEST(PropertySheet, ColumnReferenceListsTheGridsColumnsOnce)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, -2000});
    // A new object goes to the end of the list, so the last pointer is the grid just created; the
    // assertion after it guards that assumption.
    CDrawObj *grid = v.engine.m_doc.m_objects.pointers().back();
    ASSERT_EQ(grid->m_nPrintType, kPrintGrid);
    CEditPropSheet sheet(nullptr, &v.engine);
    sheet.Values().object = grid;
    sheet.ShowColumnReference(1);
    ASSERT_NE(sheet.ColumnReference(), nullptr);
    EXPECT_EQ(sheet.ColumnReference()->ColumnCount(), 4);
    EXPECT_EQ(sheet.ColumnReference()->TitleAt(0), QStringLiteral("Title 1"));
    CTableColmAsign *first = sheet.ColumnReference();
    // A repeated call must keep the existing window. Comparing the pointers shows that no second
    // one was made.
    sheet.ShowColumnReference(1);
    EXPECT_EQ(sheet.ColumnReference(), first);
}

} // namespace

namespace {

TEST(PropertySheet, DoubleClickOnAnObjectOpensItsSheet)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.onSheet([](CEditPropSheet &sheet) { sheet.reject(); });
    // Inside the rectangle, where nothing else lies.
    const QPoint at = v.view.formToClient(QPoint(750, -500));
    // The viewport gets the event because a Qt scroll area receives its mouse input there; the
    // position must be in client pixels, hence formToClient.
    QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("四角プロパティ")});
    // On empty paper nothing opens.
    v.titles.clear();
    // The recorded titles were cleared just before, so a title left from the first double click
    // cannot hide or fake a result here.
    QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {},
                       v.view.formToClient(QPoint(1500, -2500)));
    EXPECT_TRUE(v.titles.isEmpty());
}

} // namespace

namespace {

TEST(PropertySheet, CommandTakesSeveralObjectsOnlyWithoutTableLikeKinds)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    v.select(Rect);
    v.engine.Editor().Select(v.at(Heading), 1);
    EXPECT_TRUE(v.view.CommandEnabled(kProperties));
    v.engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, -2000});
    CDrawObj *grid = v.engine.m_doc.m_objects.pointers().back();
    // A grid alone is allowed. Adding the rectangle to it turns the command off, although the
    // rectangle and the heading together were accepted above.
    v.engine.Editor().Select(grid, 0);
    EXPECT_TRUE(v.view.CommandEnabled(kProperties));  // one grid alone
    v.engine.Editor().Select(v.at(Rect), 1);
    EXPECT_FALSE(v.view.CommandEnabled(kProperties));
}

} // namespace

namespace {

TEST(PropertySheet, StickerFormsLeaveTheDisplayPageOutOfTheLineSheet)
{
    SheetView v;
    ASSERT_TRUE(v.opened);
    // The sheet type is switched before the command, as the page list is put together for the form
    // as it is then. The result is the rounded rectangle's usual list without 335, the display
    // page.
    v.engine.m_doc.layout.m_nSheetType = 1;
    v.engine.m_doc.layout.m_nStickerCols = 2;
    v.engine.m_doc.layout.m_nStickerRows = 3;
    v.select(Rounded);
    v.onSheet([](CEditPropSheet &sheet) { sheet.reject(); });
    v.view.RunCommand(kProperties);
    EXPECT_EQ(v.pages, (std::vector<int>{320, 321, 334, 322, 146}));
}

} // namespace
