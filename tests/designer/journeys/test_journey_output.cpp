// A user makes the workbook and the HTML page of a form from the designer's
// main window (each after its question), looks at the print preview (the
// rulers and panes make way while it is open and the window cannot be
// closed), and opens a how-to page from the Q&A questions.

#include "tests/designer/journeys/journey.h"

#include "designer/view/viewoutput.h"
#include "output/run/printrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDockWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace journey;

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

// Ctrl+P in the main window: Qt's print dialog, accepted, prints every page
// of the form into a PDF (never a printer); the pages were counted as the
// print began, and a dialog that moved the current folder does not leave it
// moved.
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
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.view->makePrintDevice = [pdf] { return std::make_unique<QPrinterDeviceMaker>(pdf); };
    int emptied = 0;
    const auto notify = d.view->notifyFrame;
    d.view->notifyFrame = [&emptied, notify](int code, int data) {
        emptied += code == 33;
        if (notify)
            notify(code, data);
    };
    const QString before = QDir::currentPath();
    bool dialogSeen = false;
    modals.work = [&](QDialog &dialog) {
        if (!qobject_cast<QPrintDialog *>(&dialog))
            return false;
        dialogSeen = true;
        QDir::setCurrent(elsewhere.path());  // as its print to a file may
        dialog.done(QDialog::Accepted);
        return true;
    };
    d.engine().ResetPageCount();  // what the screen counted is not used
    d.key(Qt::Key_P, Qt::ControlModifier);
    modals.work = nullptr;
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(QDir::currentPath(), before);
    QDir::setCurrent(before);
    ASSERT_TRUE(QFile::exists(pdf));
    const int pages = std::max(1, d.engine().GetPageCount(0));
    EXPECT_EQ(emptied, pages);
    EXPECT_FALSE(d.view->printRunning());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).count(u'\f'), pages);
}

} // namespace
