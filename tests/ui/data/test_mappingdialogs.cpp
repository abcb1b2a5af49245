// The mapping dialogs on screen (offscreen): the label edit walked with F2
// and Enter down to the last row, a Ctrl drop that joins tags, Enter that
// never closes the database mapping, Cancel of the data objects after
// edits, and the column colours of list 1110 down to its empty rows.

#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "tests/support/toldmessages.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/distributedialog.h"
#include "ui/table/columnreference.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace mapping;

// Three text objects tagged T1 to T3, so a tag's row in the list is its number less one. Every tag
// counts as used, whatever its name.
MappingForm smallForm()
{
    MappingForm form;
    form.objects = {{kPrintText, QStringLiteral("T1")}, {kPrintText, QStringLiteral("T2")},
                    {kPrintText, QStringLiteral("T3")}};
    form.layoutMode = 0;
    form.tagUsed = [](const QString &) { return true; };
    return form;
}

// The editor of the row being edited.
QWidget *editorOf(MappingListView *list)
{
    // Has to be called again after each step, because the editor belongs to one row and the edit
    // moves on. With no edit running the row is -1, the index is invalid and the result is null.
    return list->indexWidget(list->model()->index(list->EditingRow(), 0));
}

TEST(MappingDialogs, LabelEditWalksWithEnterToTheLastRow)
{
    CDistribute dialog;
    DistributeValues values;
    values.tagColumnText = QStringLiteral("a\r\nb\r\nc");
    dialog.SetData(values, QString(), smallForm(), 0);
    dialog.show();
    // Row rectangles, focus and key events depend on a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MappingListView *list = dialog.mappingList();
    // Three lines of text give 18 rows, that is 15 more than there are entries, so the last row is
    // 17.
    ASSERT_EQ(list->model()->rowCount(), 18);
    // Starting two rows before the end lets one Enter and one Down reach the last row, which shows
    // that both keys move the edit.
    list->SelectRows({15});
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_EQ(list->EditingRow(), 15);
    QTest::keyClick(editorOf(list), Qt::Key_Return);
    EXPECT_EQ(list->EditingRow(), 16);
    QTest::keyClick(editorOf(list), Qt::Key_Down);
    EXPECT_EQ(list->EditingRow(), 17);
    // The text is set through the line edit, as indexWidget() returns a plain QWidget.
    auto *line = qobject_cast<QLineEdit *>(editorOf(list));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("T1"));
    // Enter on the last row stores the text and starts no new edit.
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list->EditingRow(), -1);
    // The logic and the model of the view each hold the text, so both are checked after the edit.
    EXPECT_EQ(dialog.logic().RowText(17), QStringLiteral("T1"));
    EXPECT_EQ(list->model()->item(17, 0)->text(), QStringLiteral("T1"));
    // Up from the first row does not move the edit.
    ASSERT_TRUE(list->StartLabelEdit(0));
    QTest::keyClick(editorOf(list), Qt::Key_Up);
    EXPECT_EQ(list->EditingRow(), 0);
    // Escape ends the edit without storing, so row 0 still has its first text.
    QTest::keyClick(editorOf(list), Qt::Key_Escape);
    EXPECT_EQ(dialog.logic().RowText(0), QStringLiteral("a"));
}

// Esc closes the dialog with Cancel whichever list has the focus.
TEST(MappingDialogs, EscapeClosesTheDialogFromEitherList)
{
    // Both lists take keys themselves, so each must pass Escape on to the dialog when no edit is
    // running. The trace names the list in a failure.
    for (const bool tags : {true, false}) {
        SCOPED_TRACE(tags ? "the tag list" : "the mapping list");
        CDistribute dialog;
        DistributeValues values;
        values.tagColumnText = QStringLiteral("a\r\nb");
        dialog.SetData(values, QString(), smallForm(), 0);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        MappingListView *list = tags ? dialog.tagList() : dialog.mappingList();
        // A row clicked, as a user picks a tag, puts the focus in the list.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(list->hasFocus());
        // As the window system sends it: the key with its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        // Delivered before the call returns, so the dialog's state can be checked on the next
        // line. The event stays on the stack and is not handed over.
        QApplication::sendEvent(list, &press);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(MappingDialogs, CtrlDropJoinsTheTags)
{
    testsupport::Told told;
    CDistribute dialog;
    DistributeValues values;
    values.tagColumnText = QStringLiteral("a");
    dialog.SetData(values, QString(), smallForm(), 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MappingListView *tags = dialog.tagList();
    tags->SelectRows({0, 2});
    // The view's selection has no picking order, so the logic gets it separately: row 2, T3, was
    // picked before row 0, T1.
    dialog.logic().TagList().SetPicked({2, 0});
    MappingListView *rows = dialog.mappingList();
    const QPoint row0 = rows->visualRect(rows->model()->index(0, 0)).center();
    // With Ctrl the tags join what the row already holds: "a", then T3 and T1 in picking order,
    // separated by slashes. The point is in viewport coordinates, as visualRect() gives it.
    rows->DropAt(tags, row0, Qt::ControlModifier);
    EXPECT_EQ(dialog.logic().RowText(0), QStringLiteral("a/T3/T1"));
    EXPECT_EQ(rows->model()->item(0, 0)->text(), QStringLiteral("a/T3/T1"));
    EXPECT_EQ(tags->model()->item(0, 1)->text(), QStringLiteral("☆"));
    EXPECT_TRUE(told.texts.isEmpty());
}

TEST(MappingDialogs, EnterNeverClosesTheDatabaseMapping)
{
    CDbDistribute dialog;
    dialog.SetData({QStringLiteral("F1")}, {QStringLiteral("T1")}, {QString()},
                   {-1, -1, -1, -1}, {-1, -1, -1, -1}, smallForm(), 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Return is sent once to the dialog and once to an edit in it, since a QDialog would normally
    // answer either by pressing its default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    dialog.breakEdit()->setFocus();
    QTest::keyClick(dialog.breakEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST(MappingDialogs, CancelOfDataObjectsChangesNothing)
{
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, testsupport::DataPath("/ui/data/mapping.qvf")), 1);
    CDataObjDlg dialog;
    dialog.SetObjects(engine.m_doc);
    dialog.show();
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 2);
    // Adds a data object. The new tag is numbered after the highest in the form, Data10, and not
    // after the count of two, which would give the existing Data3.
    dialog.button(1074)->click();
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.tagEdit()->text(), QStringLiteral("Data11"));
    QTest::keyClicks(dialog.tagEdit(), QStringLiteral("x"));
    dialog.button(1075)->click();
    dialog.reject();
    // The added object and the typed text stayed in the dialog: after Cancel the document has its
    // two objects with their old tags.
    ASSERT_EQ(engine.m_doc.m_dataObjects.size(), 2u);
    EXPECT_EQ(engine.m_doc.m_dataObjects[0]->m_data.m_strText, QStringLiteral("Data3"));
    EXPECT_EQ(engine.m_doc.m_dataObjects[1]->m_data.m_strText, QStringLiteral("Data10"));
}

TEST(MappingDialogs, DragScrollsByOneRowAboveOrBelowTheList)
{
    CDistribute dialog;
    QStringList titles;
    // Eighty titles make 95 rows, far more than fit, so the scroll bar has room to move.
    for (int i = 0; i < 80; ++i)
        titles << QString::number(i);
    dialog.SetData({}, titles.join(QStringLiteral("\r\n")), smallForm(), 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MappingListView *rows = dialog.mappingList();
    ASSERT_EQ(rows->model()->rowCount(), 95);
    QScrollBar *bar = rows->verticalScrollBar();
    // Starts away from the top, so that one step up is possible. The bar counts rows: 3 becomes 2
    // above the list, 3 again below it, and stays there inside.
    bar->setValue(3);
    QWidget *port = rows->viewport();
    // ScrollTick() takes a screen position, hence the mapping. Four pixels above the viewport give
    // -1, four below its edge give 1, and a point inside gives 0.
    EXPECT_EQ(rows->ScrollTick(port->mapToGlobal(QPoint(20, -4))), -1);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(rows->ScrollTick(port->mapToGlobal(QPoint(20, port->height() + 4))), 1);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(rows->ScrollTick(port->mapToGlobal(QPoint(20, 10))), 0);
    EXPECT_EQ(bar->value(), 3);
}

TEST(MappingDialogs, TheFixtureFormOffersItsTagsAndTableTitles)
{
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, testsupport::DataPath("/ui/data/mapping.qvf")), 1);
    const MappingForm form = MappingForm::FromDocument(engine.m_doc);
    EXPECT_TRUE(form.testDataExists);
    EXPECT_TRUE(form.hasTable && form.hasChart);
    const QStringList titles = ReadTestDataTitles(form.testDataPath, false, 0);
    CDistribute dialog;
    dialog.SetData(ReadDistributeValues(engine.m_doc), titles.join(QStringLiteral("\r\n")), form,
                   0);
    const QStringList &names = dialog.logic().FormTags();
    // The order is part of what is checked. In the table tags the first number runs faster,
    // G(1:1), G(2:1), G(3:1) and then G(1:2); the @T@ entries come last.
    QStringList expected{"price",  "Seal(Tag)", "Seal(Date)", "G(1:1)",     "G(2:1)",
                         "G(3:1)", "G(1:2)",    "G(2:2)",     "G(3:2)",     "Chart1(1:y)",
                         "Chart1(2:y)", "Chart1(1:x)", "Chart1(2:x)", "Data3", "Data10"};
    for (int c = 1; c <= 13; ++c)
        expected << QStringLiteral("@T@(%1)").arg(c);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(dialog.logic().RowCount(), 45);
    dialog.show();
    ASSERT_TRUE(dialog.button(1156)->isEnabled());
    dialog.button(1156)->click();
    // The click opens the window as a child of the dialog, so it is found by searching the
    // children for its type.
    CTableColmAsign *window = nullptr;
    for (QObject *child : dialog.children())
        if (auto *found = dynamic_cast<CTableColmAsign *>(child))
            window = found;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ColumnCount(), 5);
    EXPECT_TRUE(window->isVisible());
}

TEST(MappingDialogs, EmptyRowsKeepTheColumnColours)
{
    CDistribute dialog;
    dialog.SetData({}, QString(), smallForm(), 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MappingListView *rows = dialog.mappingList();
    // Taken from the viewport, so the rectangles from visualRect() can be used directly as
    // positions in the image.
    const QImage image = rows->viewport()->grab().toImage();
    const int last = rows->model()->rowCount() - 1;
    // Row 3, or the last one if there are fewer. The rows are empty, so the centre of a cell shows
    // the background and no text.
    QRect cell = rows->visualRect(rows->model()->index(std::min(last, 3), 0));
    QRect csv = rows->visualRect(rows->model()->index(std::min(last, 3), 1));
    EXPECT_EQ(QColor(image.pixel(cell.center())), LightYellow());
    EXPECT_EQ(QColor(image.pixel(csv.center())), LightGrey());
    // Below the rows the strips go on.
    const int bottom = image.height() - 2;
    // Applies when the rows end above the bottom of the viewport; otherwise there is no area below
    // them to look at.
    if (rows->visualRect(rows->model()->index(last, 0)).bottom() < bottom) {
        EXPECT_EQ(QColor(image.pixel(cell.center().x(), bottom)), LightYellow());
    }
}

} // namespace
