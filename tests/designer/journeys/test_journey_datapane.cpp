// A user looks at a form's test data in the data-connection pane of the
// designer's main window: the form opens and the pane at the bottom shows
// the data's columns with the bound tag; one heading row is skipped through
// the pane's button (the list shows the titles) and Ctrl+Z brings it back;
// Ctrl on the open button runs the CSV editor on the test file, and a save
// there has the data read again.

#include "tests/designer/journeys/journey.h"

#include "designer/view/tagsearchdialog.h"

#include "ui/data/csveditdialog.h"
#include "ui/data/districonnect.h"
#include "ui/data/districonnectheader.h"
#include "ui/data/smalldatadialogs.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace journey;

QString DataForm()
{
    return FormHead()
           + QStringLiteral("@Distribute\nCode\n\n"
                            "@Text\n\"Code\",100,-100,500,-200,0,0,0,0,0,0,4,0\n\n");
}

// The form "order.qvf" in `dir` with its test data (Shift-JIS, CSV, no
// heading rows in the ".inf"); its path, or empty when a file failed.
QString WriteOrderForm(const QTemporaryDir &dir, const QString &csvText)
{
    const QString form = dir.filePath(QStringLiteral("order.qvf"));
    if (!WriteFormText(form, DataForm()) || !QDir(dir.path()).mkpath(QStringLiteral("TestData")))
        return {};
    QFile csv(dir.filePath(QStringLiteral("TestData/order.csv")));
    QFile inf(dir.filePath(QStringLiteral("TestData/order.inf")));
    if (!csv.open(QIODevice::WriteOnly) || !inf.open(QIODevice::WriteOnly))
        return {};
    csv.write(platform::encodeText(csvText, platform::TextCode::ShiftJis));
    inf.write("0,2\r\n");
    return form;
}

void settle(Designer &d)
{
    d.view->viewport()->repaint();
    // The pane hears of the read data once the paint is done.
    QApplication::processEvents();
}

// The designer started on "order.qvf" with the test data `csvText`, read
// and shown in the pane; the watcher answers the modal windows.
struct OrderSession {
    explicit OrderSession(const QString &csvText)
        : form(WriteOrderForm(dir, csvText)),
          csvPath(dir.filePath(QStringLiteral("TestData/order.csv")))
    {
        if (form.isEmpty())
            return;
        d = std::make_unique<Designer>(form);
        if (d->started)
            settle(*d);
    }
    bool ready() const { return d && d->started && d->frame->dataLinkPane(); }

    QTemporaryDir dir;
    const QString form;
    const QString csvPath;
    ModalWatcher modals;
    std::unique_ptr<Designer> d;
};

TEST(JourneyDataPane, DataShownRowsSkippedAndUndoneEditorOpened)
{
    OrderSession session(QStringLiteral("品番,品名,数量\r\nZX-81,ボールペン,8\r\n"));
    ASSERT_TRUE(session.ready());
    Designer &d = *session.d;
    ModalWatcher &modals = session.modals;
    const QString &csvPath = session.csvPath;
    datalink::CDistriConnect *pane = d.frame->dataLinkPane();
    QDockWidget *dock = d.frame->dock(designer::cmd::kDataLinkPaneId);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("ＣＳＶデータつなぎ情報"));
    // The canvas shows the test data, the pane its columns: the first
    // record's texts as item names, the tag under column 1.
    datalink::DataLinkList &list = pane->list();
    ASSERT_EQ(list.dataColumns(), 3);
    EXPECT_FALSE(list.vertical());
    EXPECT_EQ(list.cellText(0, 1), QStringLiteral("1列"));
    EXPECT_EQ(list.cellText(1, 1), QStringLiteral("品番"));
    EXPECT_EQ(list.cellText(2, 1), QStringLiteral("Code"));
    EXPECT_TRUE(pane->openButton()->isVisible());
    const QImage shot = d.frame->grab().toImage();
    if (const QByteArray keep = qgetenv("JOURNEY_GRAB_DIR"); !keep.isEmpty())
        shot.save(QString::fromLocal8Bit(keep) + QStringLiteral("/datapane.png"));
    const QRect cell = pane->listView()->visualRect(pane->model()->index(0, 1));
    const QPoint at = pane->listView()->viewport()->mapTo(d.frame, QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(QColor(shot.pixel(at)), QColor(51, 51, 102));

    // One heading row skipped through the pane's button and its input box.
    modals.work = [&](QDialog &dialog) {
        auto *input = dynamic_cast<CGeneralDlg *>(&dialog);
        if (!input)
            return false;
        EXPECT_EQ(input->label()->text(), QStringLiteral("設定するスキップ行数"));
        input->valueEdit()->setText(QStringLiteral("1"));
        input->accept();
        return true;
    };
    QTest::mouseClick(pane->skipButton(), Qt::LeftButton);
    modals.work = nullptr;
    EXPECT_EQ(d.engine().m_doc.data.m_nDistSkipLines, 1);
    settle(d);
    EXPECT_EQ(list.cellText(0, 2), QStringLiteral("品名"));
    EXPECT_EQ(list.cellText(1, 1), QStringLiteral("ZX-81"));
    EXPECT_TRUE(d.app->document()->isModified());

    // Ctrl+Z: no rows skipped, the pane as before.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    settle(d);
    EXPECT_EQ(d.engine().m_doc.data.m_nDistSkipLines, 0);
    EXPECT_EQ(list.cellText(0, 2), QStringLiteral("2列"));
    EXPECT_EQ(list.cellText(1, 1), QStringLiteral("品番"));

    // Ctrl on the open button: the CSV editor on the test file; its save
    // has the data read again.
    std::vector<CsvEditorRequest> editors;
    CsvEditorRunnerHook() = [&](const CsvEditorRequest &request) {
        editors.push_back(request);
        return true;
    };
    pane->hooks.keys = [] { return Qt::KeyboardModifiers(Qt::ControlModifier); };
    QTest::mouseClick(pane->openButton(), Qt::LeftButton);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(QFileInfo(editors[0].path).canonicalFilePath(), QFileInfo(csvPath).canonicalFilePath());
    EXPECT_EQ(d.engine().m_bDataReloadNeeded, 1);
    CsvEditorRunnerHook() = nullptr;
    settle(d);
    EXPECT_EQ(list.cellText(1, 2), QStringLiteral("品名"));

    // Docked at the left the list runs down the pane.
    d.frame->removeDockWidget(dock);
    d.frame->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->show();
    QApplication::processEvents();
    EXPECT_TRUE(list.vertical());
    EXPECT_EQ(pane->model()->rowCount(), 3);
}

// The user searches the pane for an item name (the dialog offers the bound
// columns' names); the next search offers it first (the history).
// The view's own tag search (32845) offers only the form's tags and marks
// the found tag in the pane too.
TEST(JourneyDataPane, SearchOffersCandidatesAndHistoryAndTheTagSearchMarksThePane)
{
    QTemporaryDir dir;
    const QString form = WriteOrderForm(dir, QStringLiteral("ZX-81,pen,8\r\n"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    settle(d);
    datalink::CDistriConnect *pane = d.frame->dataLinkPane();
    datalink::DataLinkList &list = pane->list();
    ASSERT_EQ(list.dataColumns(), 3);
    ASSERT_TRUE(pane->searchButton()->isVisible());

    // The dialog as the user works it: what it offers, then `text` searched.
    QStringList offered;
    QString text;
    std::function<void(designer::CDistriconnectKensakuDlg &)> check;
    modals.work = [&](QDialog &dialog) {
        auto *search = qobject_cast<designer::CDistriconnectKensakuDlg *>(&dialog);
        if (!search)
            return false;
        offered.clear();
        for (int i = 0; i < search->textCombo()->count(); ++i)
            offered << search->textCombo()->itemText(i);
        check(*search);
        search->textField()->setText(text);
        search->accept();
        return true;
    };
    text = QStringLiteral("pen");
    check = [](designer::CDistriconnectKensakuDlg &search) {
        EXPECT_TRUE(search.fieldButton(0)->isChecked());
    };
    QTest::mouseClick(pane->searchButton(), Qt::LeftButton);
    // The bound column's item name is offered.
    EXPECT_EQ(offered.value(0), QStringLiteral("ZX-81"));
    ASSERT_TRUE(list.highlighted());
    EXPECT_EQ(list.hitColumn(), 2);
    // Searched once, the text now comes first.
    QTest::mouseClick(pane->searchButton(), Qt::LeftButton);
    EXPECT_EQ(offered.mid(0, 2), (QStringList{"pen", "ZX-81"}));
    EXPECT_EQ(pane->searchHistory, QStringList{"pen"});

    // The view's tag search: tags only, compared whole; the pane marks the
    // tag's cell under column 1.
    d.click(1500, -1500);
    text = QStringLiteral("Code");
    check = [](designer::CDistriconnectKensakuDlg &search) {
        EXPECT_TRUE(search.fieldGroup()->isHidden());
        EXPECT_TRUE(search.matchButton(false)->isHidden());
    };
    d.command(32845);
    modals.work = nullptr;
    EXPECT_EQ(offered, QStringList{"Code"});
    ASSERT_TRUE(list.highlighted());
    EXPECT_EQ(list.hitRow(), 2);
    EXPECT_EQ(list.hitColumn(), 1);
}

// The user edits the test data in the CSV editor from the pane (Ctrl on the
// open button): Ctrl+C on a cell and Ctrl+V on another copy its text, a row
// number clicked then Up keeps a whole row selected, so Delete removes the
// title row; the save keeps the file's code and line ends and the pane
// shows the data read again.
TEST(JourneyDataPane, CsvEditorCopiesACellAndDeletesARowByTheKeyboard)
{
    OrderSession session(QStringLiteral("品番,品名,数量\r\nZX-81,ボールペン,8\r\n"));
    ASSERT_TRUE(session.ready());
    Designer &d = *session.d;
    datalink::CDistriConnect *pane = d.frame->dataLinkPane();

    bool worked = false;
    session.modals.work = [&](QDialog &dialog) {
        auto *editor = qobject_cast<CCsvEditDlg *>(&dialog);
        if (!editor)
            return false;
        worked = true;
        QTableView *table = editor->table();
        QAbstractItemModel *model = table->model();
        table->setFocus();
        table->setCurrentIndex(model->index(1, 0));
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        table->setFocus();
        table->setCurrentIndex(model->index(1, 1));
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->grid().Cell(1, 1), QStringLiteral("ZX-81"));
        table->setFocus();
        QHeaderView *rows = table->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          QPoint(5, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
        QTest::keyClick(table, Qt::Key_Up);
        QTest::keyClick(table, Qt::Key_Delete);
        EXPECT_EQ(editor->grid().rowCount(), 1);
        editor->saveButton()->click();
        return true;
    };
    pane->hooks.keys = [] { return Qt::KeyboardModifiers(Qt::ControlModifier); };
    QTest::mouseClick(pane->openButton(), Qt::LeftButton);
    session.modals.work = nullptr;
    ASSERT_TRUE(worked);
    QFile saved(session.csvPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("ZX-81,ZX-81,8\r\n"));
    settle(d);
    EXPECT_EQ(pane->list().cellText(1, 1), QStringLiteral("ZX-81"));
    EXPECT_EQ(pane->list().cellText(1, 2), QStringLiteral("ZX-81"));
}

// The user imports an added CSV twice from the pane's ｲﾝﾎﾟｰﾄ: the second
// time the designer asks before it replaces the file, and a file another
// program wrote as "order_@2@.CSV" is that same file: asked about and
// replaced, never kept beside a second one differing in case.
TEST(JourneyDataPane, AddedCsvImportAsksBeforeReplacingAndKeepsOneFile)
{
    const struct Row {
        const char *name;
        const char *existing;  // under TestData before the first import, or null
        int questionsFirst;    // overwrite questions at the first import
    } rows[] = {
        {"no added file yet", nullptr, 0},
        {"an added file in capitals", "order_@2@.CSV", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OrderSession session(QStringLiteral("品番,品名,数量\r\nZX-81,ボールペン,8\r\n"));
        ASSERT_TRUE(session.ready());
        Designer &d = *session.d;
        if (row.existing) {
            QFile old(session.dir.filePath(QStringLiteral("TestData/") + QLatin1String(row.existing)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }
        const QString source = session.dir.filePath(QStringLiteral("source.csv"));
        QFile sourceFile(source);
        ASSERT_TRUE(sourceFile.open(QIODevice::WriteOnly));
        sourceFile.write("A,B\r\n1,2\r\n");
        sourceFile.close();

        datalink::CDistriConnect *pane = d.frame->dataLinkPane();
        QTest::mouseClick(pane->addedCsvButton(), Qt::LeftButton);
        ASSERT_NE(pane->infoWindow(), nullptr);
        session.modals.work = [&](QDialog &dialog) { return AnswerFileDialog(dialog, source); };
        session.modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
        const auto questions = [&] {
            int n = 0;
            for (const ModalSeen &seen : session.modals.seen)
                n += seen.text == QStringLiteral("すでにデータファイルが存在します。\nファイルを上書きしますか？");
            return n;
        };
        QTest::mouseClick(pane->infoWindow()->importButton(), Qt::LeftButton);
        EXPECT_EQ(questions(), row.questionsFirst);
        QTest::mouseClick(pane->infoWindow()->importButton(), Qt::LeftButton);
        EXPECT_EQ(questions(), row.questionsFirst + 1);
        session.modals.work = nullptr;

        const QStringList added = QDir(session.dir.filePath(QStringLiteral("TestData")))
                                      .entryList({QStringLiteral("order_@2@.*")}, QDir::Files);
        ASSERT_EQ(added.size(), 1) << added.join(u' ').toStdString();
        EXPECT_EQ(FileBytes(session.dir.filePath(QStringLiteral("TestData/") + added[0])),
                  QByteArray("A,B\r\n1,2\r\n"));
    }
}

} // namespace
