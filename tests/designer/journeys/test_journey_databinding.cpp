// A user binds a form to its test data on the designer's main window: the
// form opens with its CSV test data, two data columns dropped on empty
// paper become two bound text fields (Ctrl+Z takes them back), a column
// dropped on a caption gives it the first row's text, the tag search and
// the tags-from-titles command run from the menus, the test-data dialog
// switches the shown data, and the form is saved and read back with formtool.

#include "tests/designer/journeys/journey.h"
#include "tests/support/eventually.h"
#include "tests/support/formtoolrun.h"

#include "designer/app/subpane.h"
#include "designer/view/tagsearchdialog.h"
#include "engine/chart/graphobj.h"
#include "engine/edit/csvdataedit.h"
#include "engine/model/distsettings.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/districonnect.h"
#include "ui/data/districonnectheader.h"
#include "ui/data/testdatadialog.h"

#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

QString DataForm()
{
    return FormHead()
           + QStringLiteral("@Distribute\nCode\nS1\nY1\n\n"
                            "@Text\n\"Code\",100,-100,500,-200,0,0,0,0,0,0,4,0\n\n"
                            "@Static\n\"見出し\",100,-400,700,-500,0,0,0,0,1,0,4,0\n\n");
}

// The test data: a title line, then two records.
QString TestCsv()
{
    return QStringLiteral("品番,品名,数量(個),金額(円)\r\nA-01,ボールペン,8,6080\r\n"
                          "A-02,ノート,2,1000\r\n");
}

// The data-link pane's release over the canvas at a form point.
void DropColumns(Designer &d, const QString &drag, int x, int y,
                 Qt::KeyboardModifiers keys = {})
{
    QMimeData mime;
    mime.setData(QString::fromLatin1(designer::kDataColumnsMime), drag.toUtf8());
    // As a drag arrives: it enters the canvas, then drops.
    QDragEnterEvent enter(d.client(x, y), Qt::CopyAction, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(d.view->viewport(), &enter);
    QDropEvent drop(QPointF(d.client(x, y)), Qt::CopyAction, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(d.view->viewport(), &drop);
    QApplication::processEvents();
}

CDrawObj *FieldTagged(Designer &d, const QString &tag)
{
    return d.engine().Editor().FindObjectByTag(tag);
}

QStringList HeaderLines(Designer &d)
{
    return SplitDistributeText(d.engine().m_doc.data.m_strDistHeader);
}

// The form "order.qvf" with its test CSV shown as CSV data (".inf" kind 2).
bool WriteOrderForm(const QTemporaryDir &dir, const QString &text)
{
    if (!WriteFormText(dir.filePath(QStringLiteral("order.qvf")), text)
        || !QDir(dir.path()).mkpath(QStringLiteral("TestData")))
        return false;
    QFile csv(dir.filePath(QStringLiteral("TestData/order.csv")));
    QFile inf(dir.filePath(QStringLiteral("TestData/order.inf")));
    return csv.open(QIODevice::WriteOnly)
           && csv.write(platform::encodeText(TestCsv(), platform::TextCode::ShiftJis)) > 0
           && inf.open(QIODevice::WriteOnly) && inf.write("0,2\r\n") == 5;
}

TEST(JourneyDataBinding, ColumnsDroppedBoundUndoneSearchedRenamedAndSaved)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("order.qvf"));
    ASSERT_TRUE(WriteOrderForm(dir, DataForm()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    // The folder pane's "Csv" button shows the form with its test CSV: its
    // titles are what a drop names.
    QAbstractButton *csvData = d.frame->folderPane()->button(designer::CSubPane::kDataCsv);
    ASSERT_NE(csvData, nullptr);
    csvData->click();
    d.view->viewport()->repaint();
    ASSERT_EQ(d.engine().m_runState.headingTitles.value(2), QStringLiteral("数量(個)"));

    // Columns 3 and 4 dropped on empty paper: two fields named from the
    // titles, bound to their columns, selected.
    const size_t before = d.objects().size();
    DropColumns(d, QStringLiteral("1;3,4"), 900, -900);
    ASSERT_EQ(d.objects().size(), before + 2);
    ASSERT_NE(FieldTagged(d, QStringLiteral("数量")), nullptr);
    ASSERT_NE(FieldTagged(d, QStringLiteral("金額")), nullptr);
    EXPECT_EQ(d.selection().size(), 2u);
    EXPECT_EQ(HeaderLines(d), (QStringList{"Code", "", "数量", "金額"}));
    EXPECT_TRUE(d.app->document()->isModified());
    const QImage dropped = d.frame->grab().toImage();
    dropped.save(dir.filePath(QStringLiteral("dropped.png")));
    if (const QByteArray keep = qgetenv("JOURNEY_GRAB_DIR"); !keep.isEmpty())
        dropped.save(QString::fromLocal8Bit(keep) + QStringLiteral("/databinding.png"));
    EXPECT_EQ(dropped.size(), kWindow);

    // Ctrl+Z takes the whole drop back.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.objects().size(), before);
    EXPECT_EQ(HeaderLines(d), QStringList{QStringLiteral("Code")});

    // Two columns on one text field are refused in Japanese, nothing written.
    DropColumns(d, QStringLiteral("1;1,2"), 300, -150);
    EXPECT_EQ(modals.lastText(),
              QStringLiteral("出力先のオブジェクトが正しくありません。変更は反映されませんでした。"));
    EXPECT_EQ(HeaderLines(d), QStringList{QStringLiteral("Code")});

    // A column dropped on the caption gives it the first record's text.
    DropColumns(d, QStringLiteral("1;2"), 300, -450);
    EXPECT_NE(FindStatic(d.objects(), QStringLiteral("ボールペン")), nullptr);

    // Column 1 dropped again and the field bound to it; the tag search
    // from the menu finds the field and its column.
    DropColumns(d, QStringLiteral("1;2"), 300, -150);
    EXPECT_EQ(HeaderLines(d), (QStringList{"", "Code"}));
    d.click(1500, -1500);
    ASSERT_TRUE(d.selection().empty());
    modals.work = [&](QDialog &dialog) {
        auto *search = qobject_cast<designer::CDistriconnectKensakuDlg *>(&dialog);
        if (!search)
            return false;
        search->textField()->setText(QStringLiteral("Code"));
        search->accept();
        return true;
    };
    ASSERT_TRUE(d.frame->action(32845) && d.frame->action(32845)->isEnabled());
    d.command(32845);
    modals.work = nullptr;
    ASSERT_EQ(d.selection().size(), 1u);
    EXPECT_EQ(d.selection().front(), FieldTagged(d, QStringLiteral("Code")));
    EXPECT_EQ(d.view->lastSearchColumn(), 2);

    // Its tag from the CSV title of its column, from the menu.
    ASSERT_TRUE(d.frame->action(32846) && d.frame->action(32846)->isEnabled());
    d.command(32846);
    ASSERT_NE(FieldTagged(d, QStringLiteral("品名")), nullptr);
    EXPECT_EQ(HeaderLines(d), (QStringList{"", "品名"}));

    // The test-data dialog: the CSV only, said in Japanese, kept in ".inf".
    QStringList toldInDialog;
    modals.work = [&](QDialog &dialog) { return ChooseTestDataKind(dialog, 1, toldInDialog); };
    d.command(32827);
    modals.work = nullptr;
    EXPECT_EQ(toldInDialog, QStringList{QStringLiteral(
                                "この設定では　該当ﾃﾞｰﾀがない時、ﾃﾞﾌｫﾙﾄ値を表示 ＜編集用＞")});
    {
        QFile inf(dir.filePath(QStringLiteral("TestData/order.inf")));
        ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
        EXPECT_EQ(inf.readAll(), QByteArray("0,1\r\n"));
    }

    // Saved, and the binding is in the file formtool reads.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    const QString text = dir.filePath(QStringLiteral("order.txt"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("unpack"), form, text}).exitCode, 0);
    QFile unpacked(text);
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(unpacked.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("@Distribute\n,品名\n"))) << qPrintable(written);
    EXPECT_TRUE(written.contains(QStringLiteral("\"ボールペン\"")));
}

// A bar chart with its legend: the legend's samples are where its series
// take a dropped column.
QString ChartBlock()
{
    return QStringLiteral("@Graph\n!\"Tag\",\"Chart1\"\n!\"RECT\",1000,-300,1900,-900\n"
                          "!\"GRAPHTYPE\",0\n!\"MODE\",0,0,0\n!\"FONT\",0,0,0\n"
                          "!\"LINE\",0,1,0,0,1,0\n!\"SCALE\",0,0,0,0,0\n!\"DATA\",0,0\n"
                          "!\"SUBSIDI\",0,0,1,0,0,0,ff,\"S1\",1,0,0\n"
                          "!\"SUBSIDI\",0,0,1,0,0,0,ff00,\"S2\",1,0,0\n"
                          "!\"HANREI\",1\n\n");
}

// The data-link pane's header-information window from the ribbon (the same
// command hides it), a column dropped on a chart's second series, and the
// test file edited from the test-data dialog: the CSV editor gets the test
// file, a missing one is made first from the form's data columns.
TEST(JourneyDataBinding, PaneWindowChartAndTestFileFromTheCommands)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("order.qvf"));
    const QString csvPath = dir.filePath(QStringLiteral("TestData/order.csv"));
    ASSERT_TRUE(WriteOrderForm(dir, DataForm() + ChartBlock()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.frame->folderPane()->button(designer::CSubPane::kDataCsv)->click();
    d.view->viewport()->repaint();
    d.frame->UpdateCommands();

    datalink::CDistriConnect *pane = d.frame->dataLinkPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(d.frame->action(1409)->isEnabled());
    EXPECT_FALSE(d.frame->action(1409)->isChecked());
    d.command(1409);
    QApplication::processEvents();
    ASSERT_NE(pane->infoWindow(), nullptr);
    EXPECT_TRUE(pane->infoWindow()->isVisible());
    EXPECT_TRUE(pane->headerButton()->isChecked());
    EXPECT_TRUE(d.frame->action(1409)->isChecked());
    d.command(1409);
    QApplication::processEvents();
    EXPECT_EQ(pane->infoWindow(), nullptr);
    EXPECT_FALSE(pane->headerButton()->isChecked());
    EXPECT_FALSE(d.frame->action(1409)->isChecked());
    // The pane's own button and the window's close box check and uncheck
    // the command as well.
    pane->headerButton()->click();
    ASSERT_NE(pane->infoWindow(), nullptr);
    EXPECT_TRUE(d.frame->action(1409)->isChecked());
    pane->infoWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(d.frame->action(1409)->isChecked());
    // Hiding the pane closes its window.
    d.command(1409);
    ASSERT_NE(pane->infoWindow(), nullptr);
    d.command(designer::cmd::kDataLinkPane);
    EXPECT_EQ(pane->infoWindow(), nullptr);
    EXPECT_FALSE(d.frame->action(1409)->isChecked());
    d.command(designer::cmd::kDataLinkPane);
    EXPECT_FALSE(d.frame->dock(designer::cmd::kDataLinkPaneId)->isHidden());
    // No second CSV: its window stays out of reach.
    EXPECT_FALSE(d.frame->action(1423)->isEnabled());

    // The chart's drawing placed its legend samples: column 3 dropped on the
    // second one feeds series 2; with Shift its x labels.
    auto *chart = dynamic_cast<CGraphObj *>(FieldTagged(d, QStringLiteral("Chart1")));
    ASSERT_NE(chart, nullptr);
    ASSERT_GE(chart->HitAreaCount, 2);
    const RECT sample = MakeNormalRect(chart->HitAreas[1].rect);
    const int sx = (sample.left + sample.right) / 2;
    const int sy = (sample.top + sample.bottom) / 2;
    DropColumns(d, QStringLiteral("1;3"), sx, sy);
    EXPECT_EQ(HeaderLines(d).value(2), QStringLiteral("Chart1(2:y)"));
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(HeaderLines(d).value(2), QString());

    std::vector<CsvEditorRequest> editors;
    CsvEditorRunnerHook() = [&](const CsvEditorRequest &request) {
        editors.push_back(request);
        return false;
    };
    const auto editFromDialog = [&] {
        modals.work = [&](QDialog &dialog) {
            auto *data = qobject_cast<TestDataDialog *>(&dialog);
            if (!data)
                return false;
            EXPECT_TRUE(data->editButton()->isEnabled());
            data->editButton()->click();
            data->reject();
            return true;
        };
        d.command(32827);
        modals.work = nullptr;
    };
    editFromDialog();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(QFileInfo(editors[0].path).canonicalFilePath(),
              QFileInfo(csvPath).canonicalFilePath());

    // Without a test file the button makes one whose first line names the
    // form's data columns, then edits it.
    ASSERT_TRUE(QFile::remove(csvPath));
    editFromDialog();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(QFileInfo(editors[1].path).canonicalFilePath(),
              QFileInfo(csvPath).canonicalFilePath());
    QFile made(csvPath);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray first = made.readAll();
    EXPECT_EQ(first.trimmed(), QByteArray("Code"));
    CsvEditorRunnerHook() = nullptr;
}

// The data-link pane keeps where the user was in a wide data file when the
// frame hides and shows it again (its command, full screen), also when the
// list is refreshed meanwhile.
TEST(JourneyDataBinding, HiddenAndShownPaneKeepsItsScrollPosition)
{
    QTemporaryDir dir;
    QString titles, record;
    for (int c = 1; c <= 60; ++c) {
        const QString comma = c == 1 ? QString() : QStringLiteral(",");
        titles += comma + QStringLiteral("項目%1").arg(c);
        record += comma + QStringLiteral("値%1").arg(c);
    }
    const QString form = dir.filePath(QStringLiteral("wide.qvf"));
    ASSERT_TRUE(WriteFormText(form, DataForm()));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    QFile csv(dir.filePath(QStringLiteral("TestData/wide.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    const QString text = titles + QStringLiteral("\r\n") + record + QStringLiteral("\r\n");
    csv.write(platform::encodeText(text, platform::TextCode::ShiftJis));
    csv.close();
    QFile inf(dir.filePath(QStringLiteral("TestData/wide.inf")));
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    inf.write("0,2\r\n");
    inf.close();
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.frame->folderPane()->button(designer::CSubPane::kDataCsv)->click();
    d.view->viewport()->repaint();
    QApplication::processEvents();

    datalink::CDistriConnect *pane = d.frame->dataLinkPane();
    QScrollBar *bar = pane->listView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 10) << "60 columns run past the pane";
    const int where = bar->maximum() / 2;
    bar->setValue(where);

    d.command(designer::cmd::kDataLinkPane);
    ASSERT_TRUE(d.frame->dock(designer::cmd::kDataLinkPaneId)->isHidden());
    d.frame->RefreshDataLinkPane();
    QApplication::processEvents();
    d.command(designer::cmd::kDataLinkPane);
    EXPECT_EVENTUALLY_EQ(bar->value(), where);

    bar->setValue(where / 2);
    d.command(designer::cmd::kFullScreen);
    d.command(designer::cmd::kFullScreen);
    EXPECT_EVENTUALLY_EQ(bar->value(), where / 2);
}

// On a cross-tab form whose data skip two heading lines, the header window
// of 1409 greys the one the cross table shows as its title row.
TEST(JourneyDataBinding, CrossTabHeaderWindowGreysTheCrossTitleRow)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("crosstable/cross.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    // Two heading lines skipped, as the pane's skip button sets them.
    ASSERT_TRUE(SetCsvSkipRows(d.engine().Editor(), d.engine().m_doc, 2));
    ASSERT_EQ(d.engine().m_doc.data.m_nDistSkipLines, 2);
    d.frame->UpdateCommands();
    ASSERT_TRUE(d.frame->action(1409)->isEnabled());
    d.command(1409);
    QApplication::processEvents();
    datalink::CDistriConnectHeader *info = d.frame->dataLinkPane()->infoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(d.frame->action(1409)->isChecked());
    ASSERT_EQ(info->model()->rowCount(), 2);
    const auto background = [&](int row) {
        return info->model()->data(info->model()->index(row, 1), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0), QColor(Qt::white));
    EXPECT_EQ(background(1), QColor(119, 119, 119));
}

} // namespace
