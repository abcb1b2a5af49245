// The step guide in the frame's top pane: refreshed when a form is opened
// or closed, its help through the frame's opener, and its two ways of
// hiding (for this run, and for good through the settings file).

#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/view/commandids.h"
#include "designer/view/controlformdialog.h"
#include "designer/view/kqeditorview.h"
#include "designer/wizard/stepguide.h"
#include "engine/run/contextcode.h"
#include "tests/support/editundo.h"
#include "ui/run/controlformdialogs.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// A frame with its own document and settings. The frame is declared after both, so it is destroyed
// before the objects it was built on.
struct GuideFrame {
    explicit GuideFrame(QSettings *store = nullptr)
    {
        // The settings must be loaded before the frame is built: a stored wish to hide the guide
        // has to take effect without any further call.
        if (store)
            settings.Load(*store);
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(1200, 800);
        frame->openHelpPage = [this](const QString &path) {
            opened.push_back(path);
            return true;
        };
    }
    wizard::CStepWzard *guide() const { return frame->stepGuide(); }
    QDockWidget *pane() const { return frame->dock(cmd::kStepGuidePaneId); }
    // Opens a fixture without sending the form-opened event, so the guide still shows its old
    // steps. Callers broadcast kFormOpenedEvent themselves when they need it refreshed.
    bool open(const char *fixture)
    {
        if (testsupport::OpenFormFixture(doc.engine(), dir, fixture) != 1)
            return false;
        // The document names the form first, as the folder pane does.
        doc.setFormPath(dir.filePath(QStringLiteral("fixture.qvf")));
        return frame->FindDesignView()->OpenDocumentForm(doc.formPath());
    }

    QTemporaryDir dir;
    UserSettings settings;
    CKQEditorDoc doc;
    std::unique_ptr<CMainFrame> frame;
    std::vector<QString> opened;
};

TEST(StepGuidePane, FillsThePaneAndFollowsTheOpenForm)
{
    GuideFrame f;
    ASSERT_TRUE(f.guide());
    EXPECT_EQ(f.pane()->widget(), f.guide());
    // The height is given for 96 dpi and scaled up, so at 144 dpi it is one and a half times as
    // large. Multiplying first matters in integers, since 144 / 96 alone would be cut to 1.
    EXPECT_EQ(f.guide()->height(), kStepGuideHeight * f.frame->logicalDpiY() / 96);
    // No form: the first two steps.
    EXPECT_EQ(f.guide()->shownSteps(), 2);
    ASSERT_TRUE(f.open("forms/ladder.txt"));
    EXPECT_EQ(f.guide()->shownSteps(), 2);  // not told yet
    f.frame->BroadcastViewEvent(0, kFormOpenedEvent, 0);
    EXPECT_EQ(f.guide()->shownSteps(), 8);
    EXPECT_EQ(f.guide()->code(1), 3001);
    EXPECT_EQ(f.guide()->caption(6)->text(), QStringLiteral("グループ\nヘッダー設定"));
    // Help opens the step's topic in the help folder's html folder.
    f.guide()->helpButton(4)->click();
    // Only the end of the path is compared, because the folder in front of it depends on where the
    // program is.
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_TRUE(f.opened.back().endsWith(QStringLiteral("/help/html/S_ラダー_領域.htm")));
    // The perform buttons run their step through the view.
    EXPECT_TRUE(f.guide()->performButton(4)->isEnabled());
}

// ▶ beside 設定方法 of a switch form and of a multi-page form opens that
// form's dialog; OK with a change marks the form changed.
TEST(StepGuidePane, TheSettingStepOfSwitchAndMultiPageFormsOpensTheirDialog)
{
    // The hooks are static and hold references to this test's local counters. Clearing them in a
    // destructor also covers the early return of a failed ASSERT; a hook left behind would reach
    // dead variables in a later test.
    struct HooksReset {
        ~HooksReset()
        {
            ExcelDialogHooks::runSwitchForm = nullptr;
            ExcelDialogHooks::runMultiPage = nullptr;
        }
    } reset;
    int switchRuns = 0, multiRuns = 0;
    // Plays the user: enters a new default form in both the dialog's state and its box, then
    // accepts. Returning true is the OK that leaves the document modified.
    ExcelDialogHooks::runSwitchForm = [&](rundialogs::CSwitchFormDlg &dialog) {
        ++switchRuns;
        dialog.state().defaultForm = QStringLiteral("b");
        dialog.defaultBox()->setEditText(QStringLiteral("b"));
        dialog.accept();
        return true;
    };
    // Returns false, as a cancelled dialog would, so the multi-page row expects an unmodified
    // document.
    ExcelDialogHooks::runMultiPage = [&](rundialogs::CMultiPageFormDlg &) {
        ++multiRuns;
        return false;
    };
    // The run counts are totals over the rows so far, as the counters are not reset. The second
    // row therefore still expects one switch run, which shows that its click opened only the
    // multi-page dialog. Reordering the rows means changing these numbers.
    const struct Row {
        const char *fixture;
        int code;
        int switchRuns, multiRuns;
        bool modified;
    } rows[] = {
        {"hosts/switch.txt", 4003, 1, 0, true},
        {"run/switchform/multi.txt", 6003, 1, 1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fixture);
        GuideFrame f;
        ASSERT_TRUE(f.open(row.fixture));
        f.frame->BroadcastViewEvent(0, kFormOpenedEvent, 0);
        // The step is looked up by its code because its position depends on the form. Steps count
        // from 1, so -1 means not found and the test stops before clicking.
        int step = -1;
        for (int i = 1; i <= f.guide()->shownSteps(); ++i)
            if (f.guide()->code(i) == row.code)
                step = i;
        ASSERT_GT(step, 0);
        ASSERT_TRUE(f.guide()->performButton(step)->isEnabled());
        f.guide()->performButton(step)->click();
        EXPECT_EQ(switchRuns, row.switchRuns);
        EXPECT_EQ(multiRuns, row.multiRuns);
        EXPECT_EQ(f.doc.isModified(), row.modified);
    }
}

TEST(StepGuidePane, LabelSheetAndClosedForm)
{
    GuideFrame f;
    ASSERT_TRUE(f.open("forms/label.txt"));
    f.frame->BroadcastViewEvent(0, kFormOpenedEvent, 0);
    EXPECT_EQ(FormContextCode(f.doc.engine()), 1);
    // A label form has fewer steps than the ladder form's eight.
    ASSERT_EQ(f.guide()->shownSteps(), 5);
    EXPECT_EQ(f.guide()->caption(5)->text(), QStringLiteral("運用に移行\t"));
    EXPECT_FALSE(f.guide()->performButton(3)->isHidden());
}

TEST(StepGuidePane, CloseButtonHidesUntilRestart)
{
    GuideFrame f;
    // isHidden() asks only whether the pane itself was hidden; isVisible() would also need the
    // frame to be on screen.
    EXPECT_FALSE(f.pane()->isHidden());
    f.guide()->findChild<QPushButton *>(QStringLiteral("c1048"))->click();
    EXPECT_TRUE(f.pane()->isHidden());
    EXPECT_TRUE(f.frame->stepGuideClosed());
    // Arranging the panes again must not bring back a guide that was closed for this run.
    f.frame->ArrangeDockPanes(-3);
    EXPECT_TRUE(f.pane()->isHidden());
    // The setting stays 0, which is what separates closing from never showing again: a new frame
    // shows the guide.
    EXPECT_EQ(f.settings.stepWizard, 0);
    GuideFrame restarted;
    EXPECT_FALSE(restarted.pane()->isHidden());
}

TEST(StepGuidePane, NeverShowAgainIsKeptInTheSettingsFile)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    {
        GuideFrame f(&store);
        EXPECT_FALSE(f.pane()->isHidden());
        bool answer = false;
        // Captures the answer by reference, so the same hook refuses the first click and agrees to
        // the second. Refusing must leave both pane and setting untouched.
        f.guide()->ask = [&](const QString &) { return answer; };
        auto *button = f.guide()->findChild<QPushButton *>(QStringLiteral("c1060"));
        button->click();
        EXPECT_FALSE(f.pane()->isHidden());
        EXPECT_EQ(f.settings.stepWizard, 0);
        answer = true;
        button->click();
        EXPECT_TRUE(f.pane()->isHidden());
        EXPECT_EQ(f.settings.stepWizard, 1);
        // The click changes the settings only in memory; without this call the choice would be
        // lost with the frame.
        f.settings.Save(store);
    }
    // Writes the file now, as the first store is still alive when the second one opens the same
    // path.
    store.sync();
    QSettings again(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    GuideFrame restarted(&again);
    EXPECT_TRUE(restarted.pane()->isHidden());
}

} // namespace
