// The grouping and area pages in the wizard's window: items dragged from
// the data item list onto the group list, the layout picture and the area
// lists with the mouse, the split pattern dialog, and what Finish hands over.

#include "designer/wizard/grouppages.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "wizardfixture.h"

#include "tests/support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using wizard::CWzdDivGrpListCtrl;
using wizard::Page;
using wizardtest::ClickRadio;
using wizardtest::Control;
using wizardtest::Fixture;

QPoint RowCentre(CWzdDivGrpListCtrl *list, int row)
{
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// A drag with the mouse: press on `from` of the source, move past the drag
// distance, then over `to` of the target widget and release there.
void Drag(CWzdDivGrpListCtrl *source, QPoint from, QWidget *target, QPoint to,
          Qt::KeyboardModifiers drop = {})
{
    QWidget *vp = source->viewport();
    QTest::mouseMove(vp, from);
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    QTest::mouseMove(vp, from + QPoint(0, 12));
    QTest::mouseMove(target, to - QPoint(2, 0));
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, drop, to);
}

struct GroupSheet {
    QTemporaryDir folder;
    wizard::CWzdFileNewSheet sheet;

    // To the grouping (radio 1000) or the area page (1001, 1048).
    explicit GroupSheet(int formRadio)
    {
        sheet.flow().workFolder = folder.path();
        sheet.flow().dataFilePath = Fixture("titled.csv");
        sheet.resize(900, 640);
        sheet.Begin();
        sheet.show();
        QTest::keyClicks(Control<QLineEdit>(Current(), 1062), QStringLiteral("sheet"));
        QTest::mouseClick(sheet.nextButton(), Qt::LeftButton);
        ClickRadio(Control<QRadioButton>(Current(), formRadio));
        // "便利機能": the convenience button of the form type.
        for (int id : {1113, 1114, 1115, 1116}) {
            auto *button = Control<QPushButton>(Current(), id);
            if (button && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
    }
    QWidget *Current() { return sheet.page(sheet.flow().current()); }
    CWzdDivGrpListCtrl *List(int id) { return Control<CWzdDivGrpListCtrl>(Current(), id); }
};

TEST(GroupingPageWindow, DragsItemsOntoTheGroupAndThePicture)
{
    GroupSheet f(1000);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step7);
    EXPECT_EQ(f.sheet.windowTitle(), QStringLiteral("便利機能"));
    CWzdDivGrpListCtrl *items = f.List(1413);
    CWzdDivGrpListCtrl *group = f.List(1114);
    ASSERT_TRUE(items && group);
    ASSERT_EQ(items->topLevelItemCount(), 4);
    EXPECT_EQ(items->topLevelItem(2)->text(0), QStringLiteral("単価"));
    EXPECT_EQ(items->topLevelItem(2)->text(1), QStringLiteral("100"));
    EXPECT_EQ(items->topLevelItem(0)->background(0).color(), QColor(255, 255, 207));
    EXPECT_EQ(items->topLevelItem(0)->background(1).color(), QColor(192, 192, 192));
    auto *tabs = Control<QTabBar>(f.Current(), 1061);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("ｸﾞﾙｰﾌﾟ 4"));
    EXPECT_EQ(group->topLevelItemCount(), 1);  // the blank end row

    // Ctrl-pick 単価 then 商品名, and drag them onto the blank end row.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(items, 2));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(items, 0));
    EXPECT_EQ(items->order().rows(), (std::vector<int>{2, 0}));
    Drag(items, RowCentre(items, 0), group->viewport(), RowCentre(group, 0));
    EXPECT_FALSE(items->dragging());
    const auto &current = f.sheet.flow().step7.current()->items;
    ASSERT_EQ(current.size(), 2u);
    EXPECT_EQ(current[0].column, 2);
    EXPECT_EQ(current[1].column, 0);
    ASSERT_EQ(group->topLevelItemCount(), 3);
    EXPECT_EQ(group->topLevelItem(0)->text(0), QStringLiteral("単価"));
    EXPECT_EQ(items->topLevelItem(2)->text(2), QStringLiteral("☆"));
    EXPECT_EQ(items->topLevelItem(1)->text(2), QString());

    // A row of the group moved onto the other.
    QTest::mouseClick(group->viewport(), Qt::LeftButton, {}, RowCentre(group, 1));
    Drag(group, RowCentre(group, 1), group->viewport(), RowCentre(group, 0));
    EXPECT_EQ(group->topLevelItem(0)->text(0), QStringLiteral("商品名"));

    // 数量 onto the picture's fourth box: it goes there and that tab opens.
    QWidget *picture = Control<QWidget>(f.Current(), 1087);
    const wizard::PTNDATA a = f.sheet.flow().step7.areas[3];
    const QPoint inBox((a.left + 10) * picture->logicalDpiX() / 96, (a.top + 10) * picture->logicalDpiY() / 96);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 3));
    Drag(items, RowCentre(items, 3), picture, inBox);
    EXPECT_EQ(tabs->currentIndex(), 3);
    ASSERT_EQ(f.sheet.flow().step7.groups[3]->items.size(), 1u);
    EXPECT_EQ(group->topLevelItem(0)->text(0), QStringLiteral("数量"));
    EXPECT_EQ(f.sheet.flow().step7.dropTargetBox, -1);

    // "解除" without a selected row.
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
            box->close();
        }
    });
    group->clearSelection();
    QTest::mouseClick(Control<QPushButton>(f.Current(), 1021), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("解除する項目が選択されていません。"));

    // Finish hands the groups over with their neighbours.
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step6);
    QTest::mouseClick(f.sheet.finishButton(), Qt::LeftButton);
    const NewFormRecord &r = f.sheet.flow().record;
    ASSERT_TRUE(r.groupsSet);
    ASSERT_EQ(r.groups.size(), 4u);
    EXPECT_EQ(r.groups[0].items.size(), 2u);
    EXPECT_EQ(r.groups[1].right, 2);
    EXPECT_EQ(r.groups[3].items.front().caption, QStringLiteral("数量"));
    EXPECT_EQ(r.groupAreas.size(), 4u);
    EXPECT_EQ(r.layoutTitle, QStringLiteral("sheet.qvf"));
}

TEST(GroupingPageWindow, SplitPatternDialogReplacesOrKeepsThePattern)
{
    GroupSheet f(1000);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step7);
    auto *tabs = Control<QTabBar>(f.Current(), 1061);
    auto choose = [&](int radio, bool ok) {
        QTimer::singleShot(0, [radio, ok] {
            auto *dialog = dynamic_cast<wizard::CWzdSplPtnDlg *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("分割パターンの選択"));
            Control<QRadioButton>(dialog, radio)->setChecked(true);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(Control<QToolButton>(f.Current(), 1023), Qt::LeftButton);
    };
    choose(215, true);  // "9分割"
    EXPECT_EQ(tabs->count(), 9);
    EXPECT_EQ(f.sheet.flow().step7.patternIndex, 7);
    choose(210, false);  // Cancel keeps it
    EXPECT_EQ(tabs->count(), 9);
    // Pressing a pattern's picture picks it too: "6分割".
    QTimer::singleShot(0, [] {
        auto *dialog = dynamic_cast<wizard::CWzdSplPtnDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(Control<QToolButton>(dialog, 1657)->isChecked());
        QTest::mouseClick(Control<QToolButton>(dialog, 1656), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QToolButton>(f.Current(), 1023), Qt::LeftButton);
    EXPECT_EQ(tabs->count(), 6);
    EXPECT_EQ(f.sheet.flow().step7.patternIndex, 6);
    choose(215, true);
    EXPECT_EQ(tabs->count(), 9);
    // Reopened, the current pattern's radio is the selected one.
    wizard::CWzdSplPtnDlg dialog;
    dialog.SetPattern(7, 1);
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 215)->isChecked());
    int index = -1;
    std::vector<wizard::PTNDATA> areas;
    dialog.GetPattern(index, areas);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(areas.front(), (wizard::PTNDATA{11, 56, 60, 82, 0, 0}));
}

TEST(GroupingPageWindow, ChosenPatternPictureStaysPressed)
{
    static constexpr int kRadios[] = {1605, 209, 210, 211, 212, 213, 214, 215};
    wizard::CWzdSplPtnDlg dialog;
    dialog.SetPattern(2, 0);
    dialog.show();
    auto pressed = [&] {
        std::vector<int> down;
        for (int i = 0; i < 8; ++i) {
            if (Control<QToolButton>(&dialog, 1650 + i)->isChecked())
                down.push_back(i);
        }
        return down;
    };
    EXPECT_EQ(pressed(), std::vector<int>{2});
    // Each radio in turn, then a press on a picture: one pressed picture, the chosen one.
    for (int i = 0; i < 8; ++i) {
        ClickRadio(Control<QRadioButton>(&dialog, kRadios[i]));
        EXPECT_EQ(pressed(), std::vector<int>{i});
    }
    QTest::mouseClick(Control<QToolButton>(&dialog, 1653), Qt::LeftButton);
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 211)->isChecked());
    EXPECT_EQ(pressed(), std::vector<int>{3});
    // Pressing the pressed picture again keeps it chosen.
    QTest::mouseClick(Control<QToolButton>(&dialog, 1653), Qt::LeftButton);
    EXPECT_EQ(pressed(), std::vector<int>{3});
    dialog.accept();
    int index = -1;
    std::vector<wizard::PTNDATA> areas;
    dialog.GetPattern(index, areas);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(areas.size(), 4u);
    // Landscape pictures on reopening with the current pattern pressed.
    dialog.SetPattern(7, 1);
    EXPECT_EQ(pressed(), std::vector<int>{7});
    EXPECT_GT(Control<QToolButton>(&dialog, 1657)->iconSize().width(),
              Control<QToolButton>(&dialog, 1657)->iconSize().height());
    if (const QString out = qEnvironmentVariable("KQ_WIZARD_GRABS"); !out.isEmpty())
        dialog.grab().save(out + QStringLiteral("/splitpattern.png"));
}

TEST(AreaPageWindow, DragsItemsIntoTheAreas)
{
    GroupSheet f(1001);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step8);
    CWzdDivGrpListCtrl *items = f.List(1413);
    CWzdDivGrpListCtrl *header = f.List(1119);
    CWzdDivGrpListCtrl *footer = f.List(1116);
    ASSERT_TRUE(items && header && footer);
    EXPECT_FALSE(f.List(1117)->isVisible());  // one detail row for a summary table
    // 単価 onto the header's free space.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 2));
    // Cells run side by side; the free space lies right of the blank end cell.
    ASSERT_TRUE(header->cellMode());
    ASSERT_EQ(header->RowAt(QPoint(20, 10)), 0);
    const QPoint free(header->width() - 20, header->height() / 2 - 4);
    ASSERT_EQ(header->RowAt(header->viewport()->mapFrom(header, free)), -1);
    Drag(items, RowCentre(items, 2), header, free);
    ASSERT_EQ(f.sheet.flow().step8.areas[0].size(), 1u);
    EXPECT_EQ(header->topLevelItem(0)->text(0), QStringLiteral("単価"));
    EXPECT_EQ(items->topLevelItem(2)->text(2), QStringLiteral("☆"));
    // The same item onto the footer's blank end cell moves it there.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 2));
    Drag(items, RowCentre(items, 2), footer->viewport(), RowCentre(footer, 0));
    EXPECT_TRUE(f.sheet.flow().step8.areas[0].empty());
    ASSERT_EQ(f.sheet.flow().step8.areas[4].size(), 1u);
    EXPECT_EQ(footer->topLevelItem(0)->text(0), QStringLiteral("単価"));
    const QRect cell0 = footer->visualItemRect(footer->topLevelItem(0));
    const QRect cell1 = footer->visualItemRect(footer->topLevelItem(1));
    EXPECT_EQ(cell1.top(), cell0.top());
    EXPECT_EQ(cell1.left(), cell0.left() + CWzdDivGrpListCtrl::kCellWidth);

    // The page drawing shows around the see-through area lists: the page
    // box's top edge above the header list, black.
    const QImage page = f.Current()->grab().toImage();
    const QRect headerBox = header->geometry();
    const QPoint pageEdge(headerBox.center().x(), headerBox.top() - 26);
    EXPECT_EQ(page.pixelColor(pageEdge), QColor(Qt::black));
    if (const QString out = qEnvironmentVariable("KQ_WIZARD_GRABS"); !out.isEmpty())
        page.save(out + QStringLiteral("/areapage.png"));

    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    QTest::mouseClick(f.sheet.finishButton(), Qt::LeftButton);
    const NewFormRecord &r = f.sheet.flow().record;
    ASSERT_TRUE(r.areasSet);
    EXPECT_EQ(r.areaItems[4].size(), 1u);
    EXPECT_EQ(r.tableTitle, 1);
}

} // namespace

namespace {

// What the user set on the area page stays when they go back, from the
// summary page and to the paper page, coming forward again with 次へ and
// with 便利機能 １; another form type's rows start afresh.
TEST(AreaPageWindow, AreasStayOverBackAndTheConvenienceButton)
{
    GroupSheet f(1001);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step8);
    CWzdDivGrpListCtrl *items = f.List(1413);
    CWzdDivGrpListCtrl *footer = f.List(1116);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 2));
    Drag(items, RowCentre(items, 2), footer->viewport(), RowCentre(footer, 0));
    ASSERT_EQ(f.sheet.flow().step8.areas[4].size(), 1u);
    auto *title = Control<QLineEdit>(f.Current(), 1024);
    ASSERT_NE(title, nullptr);
    testsupport::TypeText(title, QStringLiteral("月報"));
    const auto kept = [&f] {
        ASSERT_EQ(f.sheet.flow().current(), Page::Step8);
        ASSERT_EQ(f.sheet.flow().step8.areas[4].size(), 1u);
        EXPECT_EQ(f.List(1116)->topLevelItem(0)->text(0), QStringLiteral("単価"));
        EXPECT_EQ(Control<QLineEdit>(f.Current(), 1024)->text(), QStringLiteral("月報"));
    };

    // The summary page and back.
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step6);
    QTest::mouseClick(f.sheet.backButton(), Qt::LeftButton);
    kept();

    // Back to the paper page, and forward through 便利機能 １.
    QTest::mouseClick(f.sheet.backButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step3);
    QTest::mouseClick(Control<QPushButton>(f.Current(), 1113), Qt::LeftButton);
    kept();

    // A ladder form instead: its own rows, made afresh.
    QTest::mouseClick(f.sheet.backButton(), Qt::LeftButton);
    ClickRadio(Control<QRadioButton>(f.Current(), 1048));
    QTest::mouseClick(Control<QPushButton>(f.Current(), 1116), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step8);
    EXPECT_TRUE(f.sheet.flow().step8.areas[4].empty());
}

TEST(AreaPageWindow, LadderShowsThreeRowsOverAGreyStrip)
{
    GroupSheet f(1048);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step8);
    for (int id : {1115, 1117, 1118})
        EXPECT_TRUE(f.List(id)->isVisible()) << id;
    EXPECT_TRUE(Control<QLabel>(f.Current(), 1130)->isVisible());
    // Items dragged onto row 3 sit side by side there.
    CWzdDivGrpListCtrl *items = f.List(1413);
    CWzdDivGrpListCtrl *row3 = f.List(1118);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 0));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::ShiftModifier, RowCentre(items, 1));
    Drag(items, RowCentre(items, 1), row3->viewport(), RowCentre(row3, 0));
    ASSERT_EQ(f.sheet.flow().step8.areas[3].size(), 2u);
    EXPECT_EQ(row3->RowAt(RowCentre(row3, 0) + QPoint(CWzdDivGrpListCtrl::kCellWidth, 0)), 1);
    // The grey strip at the third row's bottom edge.
    const QImage page = f.Current()->grab().toImage();
    const QRect r = row3->geometry();
    EXPECT_EQ(page.pixelColor(r.right() - 3, r.bottom() - 1), QColor(220, 220, 220));
    if (const QString out = qEnvironmentVariable("KQ_WIZARD_GRABS"); !out.isEmpty())
        page.save(out + QStringLiteral("/ladderpage.png"));
}

} // namespace

namespace {

// At the wizard's own size an area list holds fewer cells than it has: a
// drag over its free space (here its scroll bar) scrolls its last cells
// into view, ending with the blank one, and the drop lands there.
TEST(AreaPageWindow, ADragOverANarrowAreaBringsItsLastCellsIntoView)
{
    QTemporaryDir folder;
    wizard::CWzdFileNewSheet sheet;
    sheet.flow().workFolder = folder.path();
    sheet.flow().dataFilePath = Fixture("titled.csv");
    sheet.Begin();
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const auto current = [&] { return sheet.page(sheet.flow().current()); };
    QTest::keyClicks(Control<QLineEdit>(current(), 1062), QStringLiteral("sheet"));
    QTest::mouseClick(sheet.nextButton(), Qt::LeftButton);
    ClickRadio(Control<QRadioButton>(current(), 1001));
    QTest::mouseClick(Control<QPushButton>(current(), 1113), Qt::LeftButton);
    ASSERT_EQ(sheet.flow().current(), Page::Step8);
    CWzdDivGrpListCtrl *items = Control<CWzdDivGrpListCtrl>(current(), 1413);
    CWzdDivGrpListCtrl *header = Control<CWzdDivGrpListCtrl>(current(), 1119);
    // Three items side by side: more than the list shows at this size.
    for (int row = 0; row < 3; ++row) {
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, row));
        const QModelIndex end = header->model()->index(header->topLevelItemCount() - 1, 0);
        header->doItemsLayout();
        header->scrollTo(end);
        const QRect blank = header->visualRect(end);
        Drag(items, RowCentre(items, row), header->viewport(), blank.center());
        ASSERT_EQ(sheet.flow().step8.areas[0].size(), size_t(row + 1));
    }
    QApplication::processEvents();
    QScrollBar *bar = header->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    // The fourth item over the list's scroll bar, then dropped there.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, RowCentre(items, 3));
    const QPoint overBar(header->width() / 2, header->height() - 8);
    QWidget *vp = items->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, RowCentre(items, 3));
    QTest::mouseMove(vp, RowCentre(items, 3) + QPoint(0, 12));
    QTest::mouseMove(header, overBar - QPoint(2, 0));
    QTest::mouseMove(header, overBar);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect blank = header->visualRect(header->model()->index(header->topLevelItemCount() - 1, 0));
    EXPECT_TRUE(header->viewport()->rect().contains(blank)) << blank.x() << "," << blank.right();
    QTest::mouseRelease(header, Qt::LeftButton, {}, overBar);
    ASSERT_EQ(sheet.flow().step8.areas[0].size(), 4u);
    EXPECT_EQ(header->topLevelItem(3)->text(0), QStringLiteral("数量"));
}

} // namespace
