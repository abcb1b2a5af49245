// The beginner step guide: the steps per context, the codes' help topics,
// and the guide's slots and buttons.

#include "designer/wizard/stepguide.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace wizard;

TEST(StepGuide, StepsPerContext)
{
    struct Case {
        const char *name;
        StepContext context;
        size_t count;
        int firstCode;
    };
    // The first flag off gives no steps at all, and the second off gives two starter steps
    // whatever the third value is. With both on, the third value picks the set. For value 1 the
    // last two matter as well: 1 and 1 give six steps from 2101, 2 and 3 give five from 2201.
    const Case cases[] = {
        {"no view", {false, false, 0, 1, 1}, 0, 0},
        {"no path", {true, false, 2, 1, 1}, 2, 1},
        {"plain", {true, true, 0, 1, 1}, 11, 1001},
        {"single sheet", {true, true, 1, 1, 1}, 6, 2101},
        {"label sheet", {true, true, 1, 2, 3}, 5, 2201},
        {"ladder", {true, true, 2, 1, 1}, 8, 3001},
        {"switch form", {true, true, 3, 1, 1}, 4, 4001},
        {"cross-tab", {true, true, 4, 1, 1}, 6, 5001},
        {"multi-page", {true, true, 5, 1, 1}, 4, 6001},
        {"Excel template", {true, true, 6, 1, 1}, 0, 0},
        {"outside data", {true, true, 8, 1, 1}, 0, 0},
    };
    for (const Case &c : cases) {
        const auto steps = GuideSteps(c.context);
        // Stops at the first wrong size, so front below is not called on a list that is
        // unexpectedly empty.
        ASSERT_EQ(steps.size(), c.count) << c.name;
        if (c.count) {
            EXPECT_EQ(steps.front().code, c.firstCode) << c.name;
        }
    }
    const auto label = GuideSteps({true, true, 1, 2, 3});
    // The trailing tab is part of the caption and has to match exactly.
    EXPECT_EQ(label.back().caption, QStringLiteral("運用に移行\t"));
    const auto plain = GuideSteps({true, true, 0, 1, 1});
    EXPECT_EQ(plain[4].caption, QStringLiteral("・デザイン\n・データ連携"));
    // Index 3 is code 1004, shown in slot 4 of the guide, because the list counts from zero and
    // the slots from one.
    EXPECT_TRUE(plain[3].bold);
    EXPECT_FALSE(plain[2].bold);
}

TEST(StepGuide, CodesToHelpTopicsAndActions)
{
    // A step can have a help topic without an action, as 1010 does. The last row is a code outside
    // the known steps: empty topic, no action.
    const std::tuple<int, const char16_t *, StepAction> cases[] = {
        {1, u"S_はじめに.htm", StepAction::None},
        {2, u"S_新規作成.htm", StepAction::None},
        {1004, u"S_集計_列数.htm", StepAction::TableColumns},
        {1010, u"S_集計_2頁目以降.htm", StepAction::None},
        {2103, u"S_下敷き表示.htm", StepAction::Paper},
        {2203, u"S_シール分割.htm", StepAction::StickerSettings},
        {3006, u"S_グループH設定.htm", StepAction::LadderGroupHeader},
        {4003, u"S_スイッチF.htm", StepAction::SwitchForm},
        {5006, u"S_クロス_折返表示.htm", StepAction::CrossTable},
        {6004, u"S_運用トップ.htm", StepAction::None},
        {7, u"", StepAction::None},
    };
    for (const auto &[code, topic, action] : cases) {
        EXPECT_EQ(StepHelpTopic(code), QString::fromUtf16(topic)) << code;
        EXPECT_EQ(StepActionOf(code), action) << code;
    }
}

TEST(StepGuide, SlotsButtonsAndCallbacks)
{
    CStepWzard guide;
    guide.resize(900, 62);
    StepContext context{true, false, 0, 1, 1};
    // Captures the local by reference, so assigning a new context and calling RefreshSteps is
    // enough to switch the steps.
    guide.context = [&] { return context; };
    std::vector<int> helped, performed;
    guide.showHelp = [&](int code) { helped.push_back(code); };
    guide.RefreshSteps();
    EXPECT_EQ(guide.shownSteps(), 2);
    EXPECT_EQ(guide.caption(1)->text(), QStringLiteral("はじめに"));
    // The guide has not been shown yet, so isVisible would be false for every child; isHidden
    // reads each widget's own state.
    EXPECT_TRUE(guide.performButton(1)->isHidden());
    EXPECT_TRUE(guide.caption(3)->isHidden());
    guide.helpButton(2)->click();
    EXPECT_EQ(helped, std::vector<int>{2});

    context = {true, true, 0, 1, 1};
    guide.RefreshSteps();
    EXPECT_EQ(guide.shownSteps(), 11);
    EXPECT_FALSE(guide.performButton(4)->isHidden());
    EXPECT_TRUE(guide.caption(4)->font().bold());
    EXPECT_EQ(guide.caption(4)->font().pixelSize(), 12);
    // Perform stays disabled until a perform callback is given.
    EXPECT_FALSE(guide.performButton(4)->isEnabled());
    guide.perform = [&](int code) { performed.push_back(code); };
    // The callback alone does not enable the button. Without this refresh, click on the disabled
    // button would do nothing.
    guide.RefreshSteps();
    guide.performButton(4)->click();
    guide.PerformStep(1005);  // no action
    // Exactly one entry: the click delivered 1004, and 1005 was dropped before reaching the
    // callback.
    EXPECT_EQ(performed, std::vector<int>{1004});

    // A slot outside 1 to 11 changes nothing.
    guide.SetStep(12, 9, true, true, true, QStringLiteral("x"), true);
    guide.SetStep(0, 9, true, true, true, QStringLiteral("x"), true);
    EXPECT_EQ(guide.shownSteps(), 11);

    // "以降表示しない": No changes nothing, Yes calls the switch.
    int never = 0;
    bool answer = false;
    QString asked;
    // Replaces the question box; answer is read at call time, so the same stub serves for No and
    // then for Yes.
    guide.ask = [&](const QString &q) {
        asked = q;
        return answer;
    };
    guide.neverShow = [&] { ++never; };
    auto *button = guide.findChild<QPushButton *>(QStringLiteral("c1060"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(never, 0);
    // Only the opening of the question is compared, up to and including the line break.
    EXPECT_TRUE(asked.startsWith(QStringLiteral("以降、初心者ガイドを表示しないようにしてよろしいか？\n")));
    answer = true;
    button->click();
    EXPECT_EQ(never, 1);

    auto *close = guide.findChild<QPushButton *>(QStringLiteral("c1048"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->toolTip(), QStringLiteral("一時的に非表示にします。再起動で再表示されます。"));
    // Qt holds back resize events for a hidden widget, so the guide must be visible for each
    // resize to move the close button.
    guide.show();
    for (int width : {1300, 1500}) {
        guide.resize(width, 62);
        // The button keeps to the right edge: at width 1300 it starts at x 1280, at 1500 at x
        // 1480.
        EXPECT_EQ(close->geometry(), QRect(guide.width() - 20, 0, 20, 20));
        // Confirms that the requested width was taken and not widened by the contents' minimum
        // size.
        EXPECT_EQ(guide.width(), width);
    }
}
