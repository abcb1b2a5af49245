// The canvas as its rules have it, seen in the real main window: the
// summary columns of a table are dragged where the summary is shown, the
// data buttons show the test data the form's ".inf" names as it opens, the
// 表示 menu ticks the panes that show, and the right-click menus offer and
// enable what the selection allows.

#include "tests/designer/journeys/journey.h"

#include "engine/table/tblprtobj.h"

#include <QDir>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

// The sales table (tests/data/table/sales.qvf): summary columns 34 and 12
// wide under detail columns of 8, 16, 8 and 12, pitch 25.
constexpr int kPitch = 25;

// The form's summary widths as saved and read back by formtool.
QString SavedSummaryWidths(const QTemporaryDir &dir, const QString &form)
{
    const QString text = UnpackedForm(dir, form);
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(QStringLiteral("!\"BottomLen\"")))
            return line;
    }
    return QString();
}

TEST(JourneyCanvasRules, SummaryColumnsAreDraggedOnThePageThatShowsThem)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);

    // Page 1 holds sample rows only; the summary is on the last page. The
    // table selected there has no summary boundary to take: a drag just
    // under the table, right of the 合計 column's edge, leaves the widths.
    d.click(table->m_rect.left + 100, table->m_rect.top - 100);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    const int edge = table->m_rect.left + 35 * kPitch;  // after 34 + 1 cells
    d.drag(edge, table->m_rect.bottom - 50, edge + 4 * kPitch, table->m_rect.bottom - 50);
    EXPECT_EQ(table->s.BottomLen[0], 34);
    EXPECT_EQ(table->s.BottomLen[1], 12);

    // "最終ページを編集": the summary 合計 | amount shows at the table's
    // foot, and its boundary moves four cells right; the next column gives
    // them up, so the summary keeps its width.
    QTest::mouseClick(d.frame->folderPane()->button(CSubPane::kTab3), Qt::LeftButton);
    QApplication::processEvents();
    d.click(table->m_rect.left + 100, table->m_rect.top - 100);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    const POINT handle = table->HandlePoint(201);
    ASSERT_EQ(handle.x, edge);
    d.drag(handle.x, handle.y, handle.x + 4 * kPitch, handle.y);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SavedSummaryWidths(dir, form), QStringLiteral("!\"BottomLen\",\"38\",\"8\""));
}

// "sales.qvf" with its test data: the CSV file and the ".inf" whose first
// line is `infLine`.
QString SalesWithTestData(const QTemporaryDir &dir, const QByteArray &infLine)
{
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    if (form.isEmpty() || !QDir(dir.path()).mkpath(QStringLiteral("TestData")))
        return {};
    QFile csv(dir.filePath(QStringLiteral("TestData/sales.csv")));
    QFile inf(dir.filePath(QStringLiteral("TestData/sales.inf")));
    if (!csv.open(QIODevice::WriteOnly) || !inf.open(QIODevice::WriteOnly))
        return {};
    csv.write("1,A,3,400\r\n2,B,5,600\r\n");
    inf.write(infLine + "\r\n");
    return form;
}

TEST(JourneyCanvasRules, TheDataButtonsShowTheInfOfTheFormThatOpens)
{
    const struct {
        QByteArray inf;
        int button;
    } rows[] = {{"0,0", CSubPane::kDataDef},
                {"0,1", CSubPane::kDataDefCsv},
                {"0,2", CSubPane::kDataCsv},
                {"0,5", CSubPane::kDataProp}};
    for (const auto &row : rows) {
        QTemporaryDir dir;
        const QString form = SalesWithTestData(dir, row.inf);
        ASSERT_FALSE(form.isEmpty());
        ModalWatcher modals;
        Designer d(form);
        ASSERT_TRUE(d.started);
        d.view->viewport()->repaint();
        QApplication::processEvents();
        CSubPane *pane = d.frame->folderPane();
        for (int id : {CSubPane::kDataDef, CSubPane::kDataDefCsv, CSubPane::kDataCsv,
                       CSubPane::kDataProp})
            EXPECT_EQ(pane->button(id)->isChecked(), id == row.button) << row.inf.constData()
                                                                        << " button " << id;
    }
}

TEST(JourneyCanvasRules, TheViewMenuTicksThePanesThatShow)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    QMenu *view = nullptr;
    for (QAction *menu : d.frame->menuBar()->actions()) {
        if (menu->text() == QStringLiteral("表示"))
            view = menu->menu();
    }
    ASSERT_NE(view, nullptr);
    auto ticked = [&](const QString &text) {
        for (QAction *item : view->actions()) {
            if (item->text() == text)
                return item->isCheckable() && item->isChecked();
        }
        return false;
    };
    EXPECT_TRUE(ticked(QStringLiteral("ファイル情報")));
    EXPECT_TRUE(ticked(QStringLiteral("CSVデータ繋ぎ情報")));
    d.command(designer::cmd::kFilePane);
    d.command(designer::cmd::kDataLinkPane);
    EXPECT_FALSE(ticked(QStringLiteral("ファイル情報")));
    EXPECT_FALSE(ticked(QStringLiteral("CSVデータ繋ぎ情報")));
    d.command(designer::cmd::kDataLinkPane);
    EXPECT_TRUE(ticked(QStringLiteral("CSVデータ繋ぎ情報")));
}

// The right-click menu at the form point (x, y): each item's text with its
// state, "-" for off and "*" for ticked.
QStringList MenuAt(Designer &d, int x, int y)
{
    QStringList items;
    d.view->showContextMenu = [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->isSeparator())
                continue;
            items << action->text() + (action->isEnabled() ? QString() : QStringLiteral("-"))
                    + (action->isChecked() ? QStringLiteral("*") : QString());
        }
    };
    const QPoint at = d.client(x, y);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(d.view->viewport(), &event);
    d.view->showContextMenu = nullptr;
    return items;
}

TEST(JourneyCanvasRules, RightClickMenusOfferWhatTheSelectionAllows)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("menus.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@Static\n\"請求書\",100,-100,900,-200,0,0,0,0,1,0,4,0\n"
                                   "\"御中\",100,-300,900,-400,0,0,0,0,1,0,4,0\n\n")));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);

    // Nothing selected, nothing locked: the selection tool is the one
    // marked, paste has nothing to paste and there is no lock to lift.
    EXPECT_EQ(MenuAt(d, 1500, -2000),
              (QStringList{"解除*", "移動", "ズーム", "用紙設定", "貼り付け(&P)-",
                           "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け", "Tag検索", "選択ロック（一回毎）-",
                           "追加選択ロック-", "選択ロック全解除-"}));

    // Two statics: the object menu with the items the form allows them.
    d.click(500, -150);
    d.click(500, -350, Qt::ShiftModifier);
    ASSERT_EQ(d.selection().size(), 2u);
    EXPECT_EQ(MenuAt(d, 500, -350),
              (QStringList{"プロパティ（&P）", "選択*", "格子に合わせる-", "コピー（&C）",
                           "貼り付け(&P)-", "複写", "削除（&D）", "グループ設定", "グループ解除-",
                           "カラム幅調整", "選択ロック（一回毎）", "追加選択ロック",
                           "選択ロック全解除-", "テキストオブジェクトに切り替え",
                           "Tag名をCSVタイトル欄から取得-"}));
}

TEST(JourneyCanvasRules, TheTableMenuDoesNotDeleteTheTable)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CDrawObj *table = d.engine().m_doc.m_pTable;
    ASSERT_NE(table, nullptr);
    d.click(table->m_rect.left + 100, table->m_rect.top - 100);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    const QStringList items = MenuAt(d, table->m_rect.left + 100, table->m_rect.top - 100);
    EXPECT_TRUE(items.contains(QStringLiteral("削除（&D）-"))) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("選択ロック全解除-")));
    EXPECT_TRUE(items.contains(QStringLiteral("列の挿入")));
}

} // namespace
