// A user makes the workbook and the HTML page of a form from the designer's
// main window (each after its question), looks at the print preview (the
// rulers and panes make way while it is open and the window cannot be
// closed), and opens a how-to page from the Q&A questions.

#include "tests/designer/journeys/journey.h"

#include "designer/view/viewoutput.h"
#include "output/run/printrun.h"
#include "tests/support/testpaths.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// Answers the print dialog as a user printing into a PDF file: the file
// printer, the file's name, Print. `chosen` runs once both are set.
bool printIntoPdf(QDialog &dialog, const QString &pdf, const std::function<void()> &chosen = {})
{
    if (!qobject_cast<QPrintDialog *>(&dialog))
        return false;
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    if (!printers || !file || !buttons)
        return false;
    const int index = printers->findText(QStringLiteral("PDF ファイルに出力"));
    if (index < 0)
        return false;
    printers->setCurrentIndex(index);
    file->setText(pdf);
    if (chosen)
        chosen();
    QPushButton *print = nullptr;
    for (QAbstractButton *b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            print = qobject_cast<QPushButton *>(b);
    }
    if (!print)
        return false;
    print->click();
    return true;
}

int pdfPages(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        return -1;
    return int(QString::fromUtf8(text.readAllStandardOutput()).count(u'\f'));
}

TEST(Journey, ExcelHtmlPreviewAndAHowToPage)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("normal.qvf"));
    {
        QFile fixture(testsupport::DataPath("/forms/normal.txt"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(fixture.readAll())));
    }
    QStringList saved;
    designer::OutputHostHooks::chooseSavePath = [&](const QString &proposed, const QString &) {
        return dir.filePath(QStringLiteral("out-") + QFileInfo(proposed).fileName());
    };
    designer::OutputHostHooks::openFile = [&saved](const QString &path) { saved << path; };
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &) { return QMessageBox::Ok; };
    Designer d(form);
    ASSERT_TRUE(d.started);

    d.command(140);
    d.command(32937);
    ASSERT_EQ(saved.size(), 2) << modals.lastText().toStdString();
    EXPECT_TRUE(saved[0].endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(saved[1].endsWith(QStringLiteral(".html")));
    for (const QString &path : saved)
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    QStringList questions;
    for (const ModalSeen &seen : modals.seen)
        questions << seen.text;
    EXPECT_TRUE(questions.contains(QStringLiteral("EXCELファイルを作成します。実行しても良いですか？")));
    EXPECT_TRUE(questions.contains(QStringLiteral("HTMLファイルを作成します。実行しても良いですか？")));

    bool previewSeen = false, rulersDuring = true, closeLockedDuring = false;
    modals.work = [&](QDialog &dialog) {
        if (!qobject_cast<QPrintPreviewDialog *>(&dialog))
            return false;
        previewSeen = true;
        rulersDuring = d.frame->rulersShown();
        closeLockedDuring = d.frame->closeLocked();
        return false;
    };
    const bool rulersBefore = d.frame->rulersShown();
    d.command(57609);
    modals.work = nullptr;
    EXPECT_TRUE(previewSeen);
    EXPECT_FALSE(rulersDuring);
    EXPECT_TRUE(closeLockedDuring);
    EXPECT_EQ(d.frame->rulersShown(), rulersBefore);
    EXPECT_FALSE(d.frame->closeLocked());

    QStringList pages;
    d.frame->openHelpPage = [&pages](const QString &path) {
        pages << path;
        return true;
    };
    d.command(9066);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("help/html/Q_エクセル出力チュートリアル.htm")));
    EXPECT_TRUE(QFile::exists(pages[0]));

    designer::OutputHostHooks::chooseSavePath = nullptr;
    designer::OutputHostHooks::openFile = nullptr;
}

// Ctrl+P in the main window: in Qt's print dialog the user chooses its file
// printer ("PDF ファイルに出力") and a file name and presses 印刷; every page of
// the form goes into that file (never a printer, whether one is installed or
// not); the pages were counted as the print began, and a dialog that moved
// the current folder does not leave it moved.
TEST(Journey, CtrlPPrintsEveryPageIntoAPdf)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString form = dir.filePath(QStringLiteral("normal.qvf"));
    {
        QFile fixture(testsupport::DataPath("/forms/normal.txt"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(fixture.readAll())));
    }
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    ModalWatcher modals;
    QStringList told;  // what the print says in boxes
    modals.answer = [&told](const QMessageBox &box) {
        told << box.text();
        return QMessageBox::Ok;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    int emptied = 0;
    const auto notify = d.view->notifyFrame;
    d.view->notifyFrame = [&emptied, notify](int code, int data) {
        emptied += code == 33;
        if (notify)
            notify(code, data);
    };
    const QString before = QDir::currentPath();
    QString chosen;
    modals.work = [&](QDialog &dialog) {
        return printIntoPdf(dialog, pdf, [&] {
            chosen = QStringLiteral("PDF ファイルに出力");
            QDir::setCurrent(elsewhere.path());  // as its print to a file may
        });
    };
    d.engine().ResetPageCount();  // what the screen counted is not used
    told.clear();                 // what opening the form said
    d.key(Qt::Key_P, Qt::ControlModifier);
    modals.work = nullptr;
    ASSERT_EQ(chosen, QStringLiteral("PDF ファイルに出力"));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
    QDir::setCurrent(before);
    ASSERT_TRUE(QFile::exists(pdf));
    const int pages = std::max(1, d.engine().GetPageCount(0));
    EXPECT_EQ(emptied, pages);
    EXPECT_FALSE(d.view->printRunning());
    EXPECT_EQ(pdfPages(pdf), pages);
}

// A form whose test data are a database table of 150 rows, a page a row: the
// canvas reads 100 rows at most, and Ctrl+P prints a page for every row, the
// last row's value on the last page.
TEST(Journey, CtrlPPrintsEveryDatabaseRowOfTheTestData)
{
    constexpr int kRows = 150;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    const QString database = dir.filePath(QStringLiteral("rows.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows-db"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table vals (id integer, name text)")));
        db.transaction();
        for (int i = 1; i <= kRows; ++i)
            q.exec(QStringLiteral("insert into vals values (%1, 'row%1')").arg(i));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows-db"));
    const QString form = dir.filePath(QStringLiteral("F.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@SeetType\n1,1,9000,-5000,0,0,0\n\n"  // a record a page
                                   "@DBSet\nConnect:Driver=QSQLITE;Database=%1\n"
                                   "sql:select name from vals order by id\nname,Name\n\n"
                                   "@Text\n\"Name\",100,-100,900,-300,0,0,0,0,0,0,0,0\n\n")
                        .arg(database)));
    {
        QFile kind(dir.filePath(QStringLiteral("TestData/F.inf")));
        ASSERT_TRUE(kind.open(QIODevice::WriteOnly));
        kind.write("0,4\r\n");  // test data: the database
    }
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    ModalWatcher modals;
    QStringList told;
    modals.answer = [&told](const QMessageBox &box) {
        told << box.text();
        return QMessageBox::Ok;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    // The folder pane's data button shows the test data; the canvas reads
    // its rows apart from its paint.
    d.frame->folderPane()->button(designer::CSubPane::kDataCsv)->click();
    EXPECT_EQ(d.app->document()->displayDataChoice, 4) << "the database's test data";
    for (int i = 0; i < 50 && d.engine().GetPageCount(0) < 100; ++i) {
        d.view->viewport()->repaint();
        QTest::qWait(20);
    }
    EXPECT_EQ(d.engine().GetPageCount(0), 100) << "the canvas reads 100 rows";
    modals.work = [&](QDialog &dialog) { return printIntoPdf(dialog, pdf); };
    d.key(Qt::Key_P, Qt::ControlModifier);
    modals.work = nullptr;
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), kRows);
    QProcess last;
    last.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(kRows),
                                             QStringLiteral("-l"), QString::number(kRows), pdf,
                                             QStringLiteral("-")});
    ASSERT_TRUE(last.waitForFinished(20000));
    EXPECT_TRUE(last.readAllStandardOutput().contains("row150"));
}

} // namespace
