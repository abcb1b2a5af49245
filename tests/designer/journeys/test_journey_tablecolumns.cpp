// A user selects the sales table, opens its properties, inserts a detail
// column before the second one on "明細欄　列設定", makes it 12 wide and
// presses OK: the canvas shows the new column with the title and summary
// above and below it widened. One Ctrl+Z gives the table back.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablecolumnpages.h"
#include "designer/props/proppage.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace journey;

TEST(Journey, TableColumnInsertedOnTheDetailPageAndUndone)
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
    const int widthBefore = table->m_rect.right - table->m_rect.left;

    bool accepted = false;
    QString caption;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // The tab "明細欄　列設定" from the page list.
        auto *list = sheet->findChild<QListWidget *>();
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QStringLiteral("明細欄　列設定"))
                list->setCurrentRow(row);
        caption = sheet->ActivePage()->Caption();
        auto *page = dynamic_cast<tablepages::CTableColmPropPage *>(sheet->ActivePage());
        if (!page)
            return false;
        // The second column's row, then "列の挿入".
        QTableWidget *rows = page->List();
        const QRect cell = rows->visualItemRect(rows->item(1, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("1133")), Qt::LeftButton);
        // The new column 12 wide.
        auto *length = page->findChild<QSpinBox *>(QStringLiteral("1123"));
        length->setFocus();
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("12"));
        accepted = sheet->PressOk();
        return true;
    };
    // "プロパティ" on the selected table.
    d.click(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    d.command(designer::cmd::kProperties);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    EXPECT_EQ(caption, QStringLiteral("明細欄　列設定"));
    EXPECT_EQ(table->s.colmCnt, 5);
    EXPECT_EQ(table->s.len[1], 12);
    EXPECT_EQ(table->s.titleTexts[1], QStringLiteral("Title 2"));
    EXPECT_EQ(table->s.tytllen[1], 12);
    EXPECT_EQ(table->s.BottomLen[0], old.BottomLen[0] + 13);
    const QString after = testsupport::FormTextOf(d.engine());
    EXPECT_TRUE(after.contains(QStringLiteral("\"Title 2\"")));
    // The canvas draws the wider table: its frame follows the columns.
    d.view->viewport()->repaint();
    EXPECT_GT(table->m_rect.right - table->m_rect.left, widthBefore);

    // One Ctrl+Z asks once and gives the form back as it was.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral(
                  "テーブル　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    EXPECT_EQ(table->s.colmCnt, 4);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

} // namespace
