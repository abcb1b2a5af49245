// A user opens the sales table's property sheet with a double click on its
// rows, changes a value on the position, ruled-line, character and colour
// pages, presses OK, and takes the whole sheet back with one Ctrl+Z.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"

#include <QColorDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace journey;

TEST(Journey, TableSheetChangedOnEveryPageAndUndoneAtOnce)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    const QString before = testsupport::FormTextOf(d.engine());
    const TBLSETTING old = table->s;

    QStringList pagesSeen;
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        auto *list = sheet->findChild<QListWidget *>();
        // Page by page, as the user picks them from the list; the controls are
        // looked up on the page shown (pages reuse their dialog ids).
        auto show = [&](int row) {
            list->setCurrentRow(row);
            pagesSeen << sheet->ActivePage()->Caption();
        };
        // "表示位置": the page-1 x one step to the right.
        show(0);
        auto *x = sheet->ActivePage()->findChild<QSpinBox *>(QStringLiteral("1046"));
        x->setFocus();
        QTest::keyClick(x, Qt::Key_Up);
        // "罫線": the outer frame one step wider.
        show(1);
        auto *frame = sheet->ActivePage()->findChild<QSpinBox *>(QStringLiteral("1124"));
        frame->setFocus();
        QTest::keyClick(frame, Qt::Key_Up);
        // "文字設定": two spaces around the data.
        show(3);
        auto *spaces = sheet->ActivePage()->findChild<QSpinBox *>(QStringLiteral("1053"));
        spaces->selectAll();
        QTest::keyClicks(spaces, QStringLiteral("2"));
        // "色設定": red for the title text, from the colour dialog.
        show(4);
        QTimer colourAnswer;
        colourAnswer.setInterval(5);
        QObject::connect(&colourAnswer, &QTimer::timeout, [] {
            if (auto *colours = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
                colours->setCurrentColor(QColor(255, 0, 0));
                colours->accept();
            }
        });
        colourAnswer.start();
        QTest::mouseClick(sheet->ActivePage()->findChild<QPushButton *>(QStringLiteral("1154")), Qt::LeftButton);
        colourAnswer.stop();
        accepted = sheet->PressOk();
        return true;
    };
    // A double click on the rows, below the title cells.
    const int x = old.pnt.x + 100;
    const int y = old.pnt.y - old.TytlHi - 100;
    d.doubleClick(x, y);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("テーブルプロパティ"));
    EXPECT_EQ(pagesSeen, (QStringList{QStringLiteral("表示位置"), QStringLiteral("罫線"),
                                      QStringLiteral("文字設定"), QStringLiteral("色設定")}));
    EXPECT_EQ(table->s.pnt.x, old.pnt.x + 1);
    EXPECT_EQ(table->s.Keisendot, old.Keisendot + 1);
    EXPECT_EQ(table->s.AddSpace, 2);
    EXPECT_EQ(table->s.colorT, 0x0000FFu);
    EXPECT_NE(testsupport::FormTextOf(d.engine()), before);

    // One Ctrl+Z asks once and gives the whole sheet back.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral(
                  "テーブル　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    EXPECT_EQ(table->s.colorT, old.colorT);
    EXPECT_EQ(table->s.pnt.x, old.pnt.x);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // Closing asks before the changes of this session go.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::No; };
    d.key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral("データが変更されています。保存してもいいですか？"));
    EXPECT_FALSE(d.view->formLoaded());
}

} // namespace
