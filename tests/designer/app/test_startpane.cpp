// KQEditor's start through the folder pane: the command line's form is
// listed with its folder and opened by being chosen; without arguments the
// last run's form opens again; a form that is not there is reported.

#include "designer/app/kqeditorapp.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/subpane.h"
#include "designer/view/kqeditorview.h"
#include "tests/support/formtext.h"
#include "tests/support/guiapp.h"

#include <QAbstractButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// Builds an application whose ini file already holds a last folder and form, as an earlier run
// would leave them. The defaults stand for a first start with nothing remembered. The values go in
// before the store is handed over, since the application owns it from then on.
std::unique_ptr<CKQEditorApp> App(const QTemporaryDir &dir, const QString &folder = QString(),
                                  const QString &file = QString())
{
    CKQEditorApp::InitEngineServices();
    auto store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                             QSettings::IniFormat);
    store->setValue(QStringLiteral("TavrinDezo/8/kqzdir"), folder);
    store->setValue(QStringLiteral("TavrinDezo/8/kqzfile"), file);
    auto app = std::make_unique<CKQEditorApp>(std::move(store));
    app->setInteractive(false);
    // Fixed to false so that a Ctrl key really held during the test run cannot turn the start into
    // an empty one.
    app->ctrlHeld = [] { return false; };
    return app;
}

TEST(StartThroughThePane, TheCommandLinesFormIsChosenInItsFolder)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("Rule.QVF"));
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", form));
    // A second form in the folder proves that the right one is picked from the list, not merely
    // the only one.
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", dir.filePath(QStringLiteral("other.qvf"))));
    auto app = App(dir);
    ASSERT_TRUE(app->InitInstance({form}));
    CSubPane *pane = app->frame()->folderPane();
    EXPECT_EQ(pane->workFolder(), dir.path());
    // Names are listed without their ending and sorted regardless of case; by character code,
    // "Rule" would come before "other".
    EXPECT_EQ(pane->formNames(), QStringList({"other", "Rule"}));
    EXPECT_EQ(pane->selectedText(), QStringLiteral("Rule"));
    // The path keeps the .QVF spelling from the command line.
    EXPECT_EQ(app->document()->formPath(), form);
    EXPECT_EQ(app->document()->currentFolder(), dir.path());
    EXPECT_TRUE(app->frame()->FindDesignView()->formLoaded());
    EXPECT_EQ(app->document()->title(), QStringLiteral("Rule"));
    // The exit keeps the folder and the form for the next start.
    app->ExitInstance();
    // Both keys were seeded empty, so these values can only come from this run. The form is stored
    // by its bare name, the same shape the next start expects.
    EXPECT_EQ(app->store().value(QStringLiteral("TavrinDezo/8/kqzdir")).toString(), dir.path());
    EXPECT_EQ(app->store().value(QStringLiteral("TavrinDezo/8/kqzfile")).toString(),
              QStringLiteral("Rule"));
}

TEST(StartThroughThePane, WithoutArgumentsTheLastFormOpensAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", dir.filePath(QStringLiteral("rule.qvf"))));
    // The remembered form is named without .qvf; the pane finds the file through its list entry.
    auto app = App(dir, dir.path(), QStringLiteral("rule"));
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->frame()->folderPane()->selectedText(), QStringLiteral("rule"));
    EXPECT_TRUE(app->frame()->FindDesignView()->formLoaded());
}

TEST(StartThroughThePane, CtrlHeldStartsEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", dir.filePath(QStringLiteral("rule.qvf"))));
    auto app = App(dir, dir.path(), QStringLiteral("rule"));
    // Replaced before InitInstance, because the key is consulted during the start. It overrides
    // the remembered folder and form, which are both valid here.
    app->ctrlHeld = [] { return true; };
    ASSERT_TRUE(app->InitInstance({}));
    CSubPane *pane = app->frame()->folderPane();
    EXPECT_TRUE(pane->workFolder().isEmpty());
    // Not even the root item exists, unlike a listed folder, whose root is there whether or not a
    // form is chosen.
    EXPECT_EQ(pane->tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(app->frame()->FindDesignView()->formLoaded());
    for (int id : {CSubPane::kDelete, CSubPane::kCopy, CSubPane::kRename})
        EXPECT_FALSE(pane->button(id)->isEnabled()) << id;
}

TEST(StartThroughThePane, AFormThatIsNotThereIsReported)
{
    QTemporaryDir dir;
    auto app = App(dir);
    // The folder exists and only the file is missing, so the start fails because of the form
    // itself.
    EXPECT_FALSE(app->InitInstance({dir.filePath(QStringLiteral("none.qvf"))}));
    EXPECT_TRUE(app->startError().contains(QStringLiteral("none.qvf")));
    // The frame must exist even after a failed start, as it is still asked for its view here.
    EXPECT_FALSE(app->frame()->FindDesignView()->formLoaded());
}

} // namespace
