// The step guide in the frame's top pane: refreshed when a form is opened
// or closed, its help through the frame's opener, and its two ways of
// hiding (for this run, and for good through the settings file).

#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/view/commandids.h"
#include "designer/view/kqeditorview.h"
#include "designer/wizard/stepguide.h"
#include "engine/run/contextcode.h"
#include "tests/support/editundo.h"

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace designer;

struct GuideFrame {
    explicit GuideFrame(QSettings *store = nullptr)
    {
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
    bool open(const char *fixture)
    {
        if (testsupport::OpenFormFixture(doc.engine(), dir, fixture) != 1)
            return false;
        return frame->FindDesignView()->OpenDocumentForm(dir.filePath(QStringLiteral("fixture.qvf")));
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
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_TRUE(f.opened.back().endsWith(QStringLiteral("/help/html/S_ラダー_領域.htm")));
    // The perform buttons run their step through the view.
    EXPECT_TRUE(f.guide()->performButton(4)->isEnabled());
}

TEST(StepGuidePane, LabelSheetAndClosedForm)
{
    GuideFrame f;
    ASSERT_TRUE(f.open("forms/label.txt"));
    f.frame->BroadcastViewEvent(0, kFormOpenedEvent, 0);
    EXPECT_EQ(FormContextCode(f.doc.engine()), 1);
    ASSERT_EQ(f.guide()->shownSteps(), 5);
    EXPECT_EQ(f.guide()->caption(5)->text(), QStringLiteral("運用に移行\t"));
    EXPECT_FALSE(f.guide()->performButton(3)->isHidden());
}

TEST(StepGuidePane, CloseButtonHidesUntilRestart)
{
    GuideFrame f;
    EXPECT_FALSE(f.pane()->isHidden());
    f.guide()->findChild<QPushButton *>(QStringLiteral("c1048"))->click();
    EXPECT_TRUE(f.pane()->isHidden());
    EXPECT_TRUE(f.frame->stepGuideClosed());
    f.frame->ArrangeDockPanes(-3);
    EXPECT_TRUE(f.pane()->isHidden());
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
        f.guide()->ask = [&](const QString &) { return answer; };
        auto *button = f.guide()->findChild<QPushButton *>(QStringLiteral("c1060"));
        button->click();
        EXPECT_FALSE(f.pane()->isHidden());
        EXPECT_EQ(f.settings.stepWizard, 0);
        answer = true;
        button->click();
        EXPECT_TRUE(f.pane()->isHidden());
        EXPECT_EQ(f.settings.stepWizard, 1);
        f.settings.Save(store);
    }
    store.sync();
    QSettings again(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    GuideFrame restarted(&again);
    EXPECT_TRUE(restarted.pane()->isHidden());
}

} // namespace
