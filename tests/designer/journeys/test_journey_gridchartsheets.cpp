// A user edits a grid's columns on its sheet (a title, a column inserted, a
// column written vertically), presses OK and takes it all back with one
// Ctrl+Z; opens a chart's sheet with a double click and renames a series;
// and changes a chart's kind with "ｸﾞﾗﾌ種類", finishes in the sheet that
// follows, and one Ctrl+Z takes back both the kind and the sheet.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/grid/gridcolumnpages.h"
#include "designer/props/proppage.h"
#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "tests/support/editundo.h"
#include "ui/chart/graphselectdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// Walks the form's objects in their order and returns the first whose dynamic type is T, or null
// when there is none, so each test asserts the result before using it.
template <class T>
T *firstOf(const Designer &d)
{
    for (CDrawObj *object : d.objects())
        if (auto *found = dynamic_cast<T *>(object))
            return found;
    return nullptr;
}

// Shows the sheet's page with `caption` as a click in the page list does.
CPropPage *show(CEditPropSheet &sheet, const QString &caption)
{
    // No object name is given, so this takes the first QListWidget that Qt finds in the sheet. It
    // has to be the page list, because the captions are matched against its rows.
    auto *list = sheet.findChild<QListWidget *>();
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == caption) {
            // Making the row current is what switches the page, so ActivePage() is read only
            // afterwards. An unknown caption changes nothing and gives null.
            list->setCurrentRow(row);
            return sheet.ActivePage();
        }
    return nullptr;
}

TEST(Journey, GridColumnsEditedOnTheSheetAndUndoneAtOnce)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("grid/meisai.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CGridObj *grid = firstOf<CGridObj>(d);
    ASSERT_NE(grid, nullptr);
    const QString before = testsupport::FormTextOf(d.engine());
    // A copy by value: the sheet changes grid->d, while the click position and the later
    // comparisons need the values from before.
    const GRIDDEFAULT old = grid->d;

    // Becomes true only if the handler reaches PressOk() and that succeeds, so a sheet that never
    // opened or lacked its title page fails the assertion below.
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // "タイトル欄　列設定": the first title typed anew.
        CPropPage *titles = show(*sheet, QStringLiteral("タイトル欄　列設定"));
        if (!titles)
            return false;
        auto *titleList = titles->findChild<QTableWidget *>(QStringLiteral("1260"));
        // Item views take mouse events on their viewport, and visualItemRect() answers in viewport
        // coordinates.
        QTest::mouseClick(titleList->viewport(), Qt::LeftButton, {},
                          titleList->visualItemRect(titleList->item(0, 0)).center());
        auto *text = titles->findChild<QLineEdit *>(QStringLiteral("1451"));
        // With the old title selected, the typed keys replace it instead of adding to it.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("CODE"));
        // "明細欄　列の設定": a column before the second, written vertically.
        CPropPage *columns = show(*sheet, QStringLiteral("明細欄　列の設定"));
        auto *list = columns->findChild<QTableWidget *>(QStringLiteral("1075"));
        // Row 1 is the second column, counted from 0; the new column goes in before it and takes
        // index 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1, 0)).center());
        QTest::mouseClick(columns->findChild<QPushButton *>(QStringLiteral("1133")),
                          Qt::LeftButton);
        columns->findChild<QCheckBox *>(QStringLiteral("1142"))->click();
        accepted = sheet->PressOk();
        return true;
    };
    // y decreases down the form: taking off the title height and 100 more lands in the detail
    // rows. The handler must be set before this, since the sheet is answered during the double
    // click.
    d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    EXPECT_EQ(grid->d.colmCnt, old.colmCnt + 1);
    EXPECT_EQ(grid->d.titles[0], QStringLiteral("CODE"));
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(grid->d.MojiTate.size(), 1u);
    EXPECT_EQ(grid->d.MojiTate[0].column, 1);

    // Emptied so that the count below covers only what the undo asks: one question for the title,
    // the column and the vertical writing together.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(grid->d.colmCnt, old.colmCnt);
    // Comparing the whole form text also catches a leftover in fields not checked singly.
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

TEST(Journey, ChartSheetOnADoubleClickAndTheKindCommandUndoneWithIt)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("chart/chart.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CGraphObj *chart = firstOf<CGraphObj>(d);
    ASSERT_NE(chart, nullptr);
    const RECT r = chart->m_rect;
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    const QString before = testsupport::FormTextOf(d.engine());

    // A double click opens "棒グラフ プロパティ"; a series renamed in place.
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // The cast passes a null page through as null, so the one check below covers both a
        // missing page and one of another type.
        auto *series = dynamic_cast<chartpages::CGraphSubsidiPropPage *>(
            show(*sheet, QStringLiteral("系列設定")));
        if (!series)
            return false;
        QListWidgetItem *first = series->List()->item(0);
        series->List()->setCurrentItem(first);
        series->List()->editItem(first);
        // The name is set on the item itself, not typed into the editor opened above.
        first->setText(QStringLiteral("売上高"));
        accepted = sheet->PressOk();
        return true;
    };
    d.doubleClick(x, y);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("棒グラフ プロパティ"));
    EXPECT_EQ(chart->Data.Series[0].Name, QStringLiteral("売上高"));
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    // The form must be back to its starting text here, since the end of the test compares with the
    // same copy.
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // "ｸﾞﾗﾌ種類": the line chart chosen, the sheet that follows finishes it.
    d.view->viewport()->repaint();
    // Selects the chart before the command runs; the double click above needed no such step.
    d.click(x, y);
    ASSERT_EQ(d.selection().size(), 1u);
    modals.seen.clear();
    QStringList titles;
    // One handler serves both dialogs in turn. It notes each title before looking at the type, so
    // a dialog it doesn't know would also raise the count checked below.
    modals.work = [&](QDialog &dialog) {
        titles << dialog.windowTitle();
        if (auto *kinds = dynamic_cast<uichart::CGraphSelectDlg *>(&dialog)) {
            // Choice 3 is the value GraphType is expected to hold afterwards; the chart started at
            // 0.
            kinds->ChoiceButton(3)->click();
            kinds->findChild<QPushButton *>(QStringLiteral("1"))->click();
            return true;
        }
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // Page 207 is fetched by number without being shown, and its data is changed directly.
        // Were it missing, the name check after the command would fail.
        auto *series = dynamic_cast<chartpages::CGraphSubsidiPropPage *>(sheet->Page(207));
        if (series)
            series->Logic().series[0].Name = QStringLiteral("実績");
        sheet->PressOk();
        return true;
    };
    d.view->RunCommand(32849);
    modals.work = nullptr;
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[1], QStringLiteral("折れ線グラフ プロパティ"));
    EXPECT_EQ(chart->Setting().GraphType, 3);
    EXPECT_EQ(chart->Data.Series[0].Name, QStringLiteral("実績"));
    modals.seen.clear();
    // The Yes answer set for the first undo is still in force and serves this one too.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    // A single question, with the kind and the text both restored, shows that the command and its
    // sheet form one undo step.
    EXPECT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(chart->Setting().GraphType, 0);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

} // namespace
