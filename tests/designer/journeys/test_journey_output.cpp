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
        chosen = printers->currentText();
        file->setText(pdf);
        QDir::setCurrent(elsewhere.path());  // as its print to a file may
        QPushButton *print = nullptr;
        for (QAbstractButton *b : buttons->buttons()) {
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                print = qobject_cast<QPushButton *>(b);
        }
        if (!print)
            return false;
        print->click();
        return true;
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
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    ASSERT_EQ(text.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).count(u'\f'), pages);
}

} // namespace
