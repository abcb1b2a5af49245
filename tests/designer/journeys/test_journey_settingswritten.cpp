// The designer's settings are written when they change, not only at a clean
// exit: a run that ends without its exit (a crash, a kill) keeps the work
// folder the user chose, the form opened in it and the recent folders.

#include "designer/app/subpane.h"
#include "journey.h"
#include "tests/support/eventually.h"
#include "tests/support/testpaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

// A value of the settings file as the next start reads it.
QString Stored(const QString &file, const QString &key)
{
    QSettings store(file, QSettings::IniFormat);
    return store.value(key).toString();
}

TEST(Journey, TheWorkFolderIsKeptWhenTheDesignerEndsWithoutItsExit)
{
    QTemporaryDir dir;
    const QString first = QDir::cleanPath(dir.filePath(QStringLiteral("first")));
    const QString second = QDir::cleanPath(dir.filePath(QStringLiteral("second")));
    QDir().mkpath(first);
    QDir().mkpath(second);
    const QString sample = testsupport::DataPath("/../../samples/estimate.qvf");
    ASSERT_TRUE(QFile::copy(sample, first + QStringLiteral("/a.qvf")));
    ASSERT_TRUE(QFile::copy(sample, second + QStringLiteral("/b.qvf")));
    ASSERT_TRUE(QFile::copy(sample, second + QStringLiteral("/c.qvf")));

    ModalWatcher modals;
    modals.work = [&](QDialog &dialog) {
        return dialog.windowTitle()
                   == QStringLiteral("Qvfファイルがあるフォルダーまたは新規作成する作業フォルダーを指定してください")
            && AnswerFileDialog(dialog, second);
    };
    auto d = std::make_unique<Designer>(first + QStringLiteral("/a.qvf"));
    ASSERT_TRUE(d->started);
    const QString settings = d->settingsDir.filePath(QStringLiteral("settings.ini"));
    CSubPane *pane = d->frame->folderPane();

    // The work folder chosen with the pane's button: in the file at once.
    QTest::mouseClick(pane->button(CSubPane::kChangeFolder), Qt::LeftButton);
    ASSERT_EQ(pane->workFolder(), second);
    EXPECT_EVENTUALLY_EQ(Stored(settings, QStringLiteral("TavrinDezo/8/kqzdir")), second);
    EXPECT_EQ(Stored(settings, QStringLiteral("KQEditor/Recent Dir List/dir1")), first);

    // A form chosen in it: in the file too.
    ClickItem(*pane, FormItem(*pane, QStringLiteral("c")));
    ASSERT_EQ(d->app->document()->formPath(), second + QStringLiteral("/c.qvf"));
    EXPECT_EVENTUALLY_EQ(Stored(settings, QStringLiteral("TavrinDezo/8/kqzfile")),
                         QStringLiteral("c"));

    // The designer goes without its exit: the file is as the last change left it.
    QTemporaryDir kept;
    const QString copy = kept.filePath(QStringLiteral("settings.ini"));
    d->app->document()->SetModifiedFlag(false);
    d->frame = nullptr;
    d->view = nullptr;
    d->app.reset();
    ASSERT_TRUE(QFile::copy(settings, copy));
    d.reset();
    EXPECT_EQ(Stored(copy, QStringLiteral("TavrinDezo/8/kqzdir")), second);
    EXPECT_EQ(Stored(copy, QStringLiteral("TavrinDezo/8/kqzfile")), QStringLiteral("c"));

    // The next start opens the folder and the form of the run that was cut short.
    designer::CKQEditorApp again(std::make_unique<QSettings>(copy, QSettings::IniFormat));
    again.setInteractive(false);
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(again.frame()->folderPane()->workFolder(), second);
    EXPECT_EQ(again.document()->formPath(), second + QStringLiteral("/c.qvf"));
}

} // namespace
