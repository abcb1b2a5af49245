// A user makes the workbook and the HTML page of a form from the designer's
// main window (each after its question), looks at the print preview (the
// rulers and panes make way while it is open and the window cannot be
// closed), and opens a how-to page from the Q&A questions.

#include "tests/designer/journeys/journey.h"

#include "designer/view/viewoutput.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDockWidget>
#include <QPrintPreviewDialog>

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

} // namespace
