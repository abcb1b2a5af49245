// A user opens the sales table's property sheet, adds a third tier of totals
// on the page "小計 平均 最大" that breaks on the branch column and sums the
// amounts, presses OK and saves; formtool then prints the new total rows.
// One Ctrl+Z gives the table back.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tabletotalspage.h"
#include "designer/props/proppage.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

TEST(Journey, TableTotalsTierAddedSavedAndUndone)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("out.qvf"));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/table/sales.qvf"), form));
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    const QString before = testsupport::FormTextOf(d.engine());
    const TBLSETTING old = table->s;
    ASSERT_EQ(old.Syoukei.size(), 2u);

    bool accepted = false;
    QString pageCaption;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // The page picked from the list as a user picks it.
        auto *list = sheet->findChild<QListWidget *>();
        const auto rows = list->findItems(QStringLiteral("小計 平均 最大"), Qt::MatchExactly);
        if (rows.isEmpty())
            return true;
        list->setCurrentItem(rows.front());
        auto *page = dynamic_cast<tablepages::CTableKeiPropPage *>(sheet->ActivePage());
        if (!page)
            return true;
        pageCaption = page->Caption();
        auto find = [page](auto *type, const char *name) {
            auto *w = page->findChild<std::remove_pointer_t<decltype(type)> *>(
                QString::fromLatin1(name));
            page->EnsureVisible(w);
            QApplication::processEvents();
            return w;
        };
        auto clickRadio = [](QRadioButton *radio) {
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        };
        // "ﾗﾝｸ3", then "追加".
        clickRadio(find((QRadioButton *)nullptr, "1149"));
        QTest::mouseClick(find((QPushButton *)nullptr, "1066"), Qt::LeftButton);
        // Break on the branch column.
        QTest::keyClicks(find((QLineEdit *)nullptr, "1073"), QStringLiteral("1"));
        // Column 4 summed: its cell, then "合計".
        auto *columns = page->ColumnList();
        page->EnsureVisible(columns);
        QApplication::processEvents();
        const QRect cell = columns->visualItemRect(columns->item(0, 4));
        QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, cell.center());
        clickRadio(find((QRadioButton *)nullptr, "1159"));
        accepted = sheet->PressOk();
        return true;
    };
    // A double click on the rows, below the title cells.
    d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(pageCaption, QStringLiteral("小計 平均 最大"));
    // Only the sheet itself was met: no message on the way.
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("テーブルプロパティ"));
    ASSERT_EQ(table->s.Syoukei.size(), 3u);
    EXPECT_EQ(table->s.Syoukei[2].caption, QStringLiteral("大計"));
    EXPECT_EQ(table->s.Syoukei[2].breakColumns[0], 1);
    EXPECT_EQ(table->s.Syoukei[2].calc[3], 1);
    EXPECT_TRUE(testsupport::FormTextOf(d.engine())
                    .contains(QStringLiteral("!\"SYOUKEI\",2,\"大計\",\"3\",01,")));

    // One Ctrl+Z asks once and gives the table back.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral(
                  "テーブル　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    EXPECT_EQ(table->s.Syoukei.size(), 2u);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // Done again, saved, and the run of the saved form has a total row of
    // tier 3 per branch.
    accepted = false;
    modals.seen.clear();
    modals.answer = nullptr;
    d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    ASSERT_EQ(table->s.Syoukei.size(), 3u);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("table"), form, QStringLiteral("--data"),
         testsupport::DataPath("/table/sales.csv")});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    const QString printed = QString::fromUtf8(run.output);
    EXPECT_EQ(printed.count(QStringLiteral("\ttotal3\t")), 4) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("\ttotal3\t2\t大計|||　32,500\n")))
        << qPrintable(printed);
}

} // namespace
