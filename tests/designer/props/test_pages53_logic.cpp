// The line, colour, condition, free-line and page-number pages without
// widgets: what each shows for a kind, what its controls change, and what
// leaving it keeps or refuses.

#include "designer/props/conditionpage.h"
#include "designer/props/freelinepages.h"
#include "designer/props/linepages.h"
#include "designer/props/pagenumberpage.h"

#include "engine/base/pagenumbercheck.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- line page

struct ShapeRow {
    const char *name;
    // Kind and shape go into ShapeSheetItems together because neither settles the outcome alone.
    // Shape 1 occurs for both rectangles and for the open free line, and kind 7 can be filled with
    // shape 0 but not with shape 1.
    int kind;
    int shape;
    // Passed on as the fourth sheet item. In this table it is 1 exactly where the sharp join box
    // is expected.
    int joinsAllowed;
    // From here on the fields are expected results, not input for the pages.
    bool arrows;
    bool sharpJoin;
    bool canFill;
};

const ShapeRow kShapes[] = {
    {"straight line", 3, 0, 0, true, false, false},
    {"rectangle", 4, 1, 1, false, true, true},
    {"rounded rectangle", 5, 1, 0, false, false, true},
    {"ellipse", 6, 2, 0, false, false, true},
    {"closed free line", 7, 0, 1, false, true, true},
    {"open free line", 7, 1, 0, false, false, false},
};

// Runs one sheet per row through the line page and the colour page, since both decide from the
// same items what they offer.
TEST(LinePages, EachKindShowsItsControls)
{
    for (const ShapeRow &row : kShapes) {
        SCOPED_TRACE(row.name);
        // The third item, the sharp join, is 1 for every row, even for kinds that cannot have one.
        // That way the check on line.sharpJoin shows that Activate really clears it and does not
        // just find a 0.
        const ShapeSheetItems sheet{row.kind, row.shape, 1, row.joinsAllowed};
        LineSenPageLogic line;
        line.Activate(sheet);
        EXPECT_EQ(line.showArrows(), row.arrows);
        EXPECT_EQ(line.showSharpJoin(), row.sharpJoin);
        // A kind without the box hands back no sharp joins, whatever the object had.
        EXPECT_EQ(line.sharpJoin, row.sharpJoin ? 1 : 0);

        LineColorPageLogic colour;
        // Set before Activate so that the effect is visible: a kind that can be filled keeps
        // RGB(1, 2, 3), and the others have it replaced by kColorNotSet.
        colour.fill = RGB(1, 2, 3);
        colour.Activate(sheet);
        EXPECT_EQ(colour.canFill(), row.canFill);
        EXPECT_EQ(colour.fillRadiosEnabled(), row.canFill);
        EXPECT_EQ(colour.fill, row.canFill ? RGB(1, 2, 3) : kColorNotSet);
        EXPECT_EQ(colour.patternEnabled(), row.canFill);
    }
}

// The width has two ways in with different rules. SpinWidth clamps to 0..127, while SetWidthText
// refuses a bad value with a message and leaves the old width alone.
TEST(LinePages, WidthStaysWithinWhatTheObjectKeeps)
{
    LineSenPageLogic line;
    line.lineWidth = -1;  // unset in the form
    EXPECT_EQ(line.shownWidth(), 0);
    // Stepping starts from the shown width, not the stored one: -1 is shown as 0, so one step up
    // gives 1. Adding to the raw -1 would give 0.
    line.SpinWidth(1);
    EXPECT_EQ(line.lineWidth, 1);
    line.SpinWidth(-1);
    EXPECT_EQ(line.lineWidth, 0);
    line.SpinWidth(-1);
    EXPECT_EQ(line.lineWidth, 0);
    QString message;
    EXPECT_TRUE(line.SetWidthText(QStringLiteral("0"), &message));
    EXPECT_EQ(line.lineWidth, 0);
    EXPECT_TRUE(line.SetWidthText(QStringLiteral("127"), &message));
    EXPECT_EQ(line.lineWidth, 127);
    // At the upper end a step is absorbed: 127 + 1 stays 127, with no message involved.
    line.SpinWidth(1);
    EXPECT_EQ(line.lineWidth, 127);
    // Typed text is not clamped like a step: 128 does not become 127 but is refused, as are -1 and
    // the fraction 1.5. The width is still 127 after all three.
    EXPECT_FALSE(line.SetWidthText(QStringLiteral("128"), &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(line.SetWidthText(QStringLiteral("-1"), &message));
    EXPECT_FALSE(line.SetWidthText(QStringLiteral("1.5"), &message));
    EXPECT_EQ(line.lineWidth, 127);
}

// Follows one rectangle from no fill to fill and back. The two colours move together: ChooseFill
// makes both white and ChooseNoFill unsets both.
TEST(LinePages, FillOnGivesWhiteOffGivesNone)
{
    LineColorPageLogic colour;
    // The items are kind, shape, sharp join and joins allowed, so this is the rectangle of the
    // table above, without sharp joins.
    colour.Activate(ShapeSheetItems{4, 1, 0, 1});
    EXPECT_EQ(colour.fillChoice, 0);
    EXPECT_FALSE(colour.fillButtonEnabled());

    colour.ChooseFill();
    EXPECT_EQ(colour.fill, RGB(255, 255, 255));
    EXPECT_EQ(colour.second, RGB(255, 255, 255));
    EXPECT_TRUE(colour.fillButtonEnabled());
    EXPECT_TRUE(colour.showFillSwatch());

    // 12 lies in the range 10 to 15 that shows a second colour, so the later check that it is
    // hidden is due to the missing fill and not to the pattern.
    colour.ChoosePattern(12);
    EXPECT_TRUE(colour.showSecondColor());
    colour.ChooseNoFill();
    EXPECT_EQ(colour.fill, kColorNotSet);
    EXPECT_EQ(colour.second, kColorNotSet);
    // Off hides the second colour whatever pattern is chosen.
    EXPECT_FALSE(colour.showSecondColor());
    EXPECT_FALSE(colour.patternEnabled());
}

// The rows sit on the edges of the range: 9 is the last pattern without a second colour, 10 the
// first with one and 15 the highest one tried that is accepted.
TEST(LinePages, OnlyGradientsTakeASecondColour)
{
    const struct {
        int pattern;
        bool second;
    } rows[] = {{0, false}, {9, false}, {10, true}, {15, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pattern);
        LineColorPageLogic colour;
        colour.Activate(ShapeSheetItems{4, 1, 0, 1});
        // Needed before the pattern is chosen, because without a fill the second colour stays
        // hidden for gradients too and the rows for 10 and 15 would fail.
        colour.ChooseFill();
        colour.ChoosePattern(row.pattern);
        EXPECT_EQ(colour.showSecondColor(), row.second);
    }
    LineColorPageLogic colour;
    // 16 is one past the range and is not taken over: the pattern of this fresh page is still 0.
    colour.ChoosePattern(16);
    EXPECT_EQ(colour.pattern, 0);
}

// ---------------------------------------------------------------- condition page

struct Asked {
    // Counts the calls, so that a test can tell a question that was never asked from one that was
    // answered Yes.
    int questions = 0;
    int checks = 0;
    bool answer = true;
    bool checkResult = true;
    // The returned function captures this, so the Asked object has to outlive the Leave or
    // ChangeTab call it is handed to. The tests keep it as a local next to the page.
    ConditionPageLogic::AskYesNo ask()
    {
        return [this](const QString &title, const QString &text) {
            ++questions;
            EXPECT_EQ(title, QStringLiteral("積算処理"));
            // Only the ending of the question is compared; the text before the line break is left
            // open.
            EXPECT_TRUE(text.endsWith(QStringLiteral("\n実施しますか")));
            return answer;
        };
    }
    ConditionPageLogic::CheckText check()
    {
        // Ignores the text and returns the preset result, so these tests cover when the page
        // checks and what it does with the answer, not the macro syntax.
        return [this](const QString &) {
            ++checks;
            return checkResult;
        };
    }
};

TEST(ConditionPage, EmptyTextLeavesUnchecked)
{
    // The items are the print type, the display text, the load-time text, the accumulation name
    // and the data set. Setup and then Activate are called on the same sheet before a page is
    // used.
    ConditionSheetItems sheet{1, QString(), QString(), QString(), -1};
    ConditionPageLogic page;
    page.Setup(sheet);
    page.Activate(sheet);
    Asked asked;
    // Empty text passes without being checked, and because it equals what the sheet holds the page
    // does not count as changed.
    EXPECT_TRUE(page.Leave(sheet, asked.ask(), asked.check()));
    EXPECT_EQ(asked.checks, 0);
    EXPECT_FALSE(page.changed);
}

// Leave cuts ordinary spaces, full-width spaces and line breaks from the end only. The leading two
// spaces and the full-width one are still there in the stored text, so an indented first line
// survives.
TEST(ConditionPage, TrailingBreaksAndSpacesGoLeadingStay)
{
    ConditionSheetItems sheet{1, QString(), QString(), QString(), -1};
    ConditionPageLogic page;
    page.Setup(sheet);
    page.Activate(sheet);
    page.SetText(QStringLiteral("  \u3000[A] = 1 \r\n\r\n \u3000"));
    Asked asked;
    ASSERT_TRUE(page.Leave(sheet, asked.ask(), asked.check()));
    EXPECT_EQ(asked.checks, 1);
    EXPECT_EQ(sheet.displayMacro, QStringLiteral("  \u3000[A] = 1"));
    EXPECT_TRUE(page.changed);
}

// Leave writes to the sheet only after the check has passed: when it fails, Leave returns false
// and displayMacro is still empty.
TEST(ConditionPage, FailedCheckStays)
{
    ConditionSheetItems sheet{2, QString(), QString(), QString(), -1};
    ConditionPageLogic page;
    page.Setup(sheet);
    page.Activate(sheet);
    page.SetText(QStringLiteral("if [X"));
    Asked asked;
    asked.checkResult = false;
    EXPECT_FALSE(page.Leave(sheet, asked.ask(), asked.check()));
    EXPECT_TRUE(sheet.displayMacro.isEmpty());
}

// The question depends on the text having changed. The first row presets the answer No and still
// expects Leave to succeed, which works only if nothing is asked; with [B] the same No keeps the
// page.
TEST(ConditionPage, AccumulationQuestionOnlyForAChangedText)
{
    const struct {
        const char *name;
        QString text;
        bool answer;
        int questions;
        bool leaves;
    } rows[] = {
        {"unchanged text asks nothing", QStringLiteral("[A]"), false, 0, true},
        {"changed text answered Yes leaves", QStringLiteral("[B]"), true, 1, true},
        {"changed text answered No stays", QStringLiteral("[B]"), false, 1, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Print type 6 with the name Sum1 is the case in which a changed text leads to the
        // accumulation question.
        ConditionSheetItems sheet{6, QStringLiteral("[A]"), QString(), QStringLiteral("Sum1"), 0};
        ConditionPageLogic page;
        page.Setup(sheet);
        page.Activate(sheet);
        page.SetText(row.text);
        Asked asked;
        asked.answer = row.answer;
        EXPECT_EQ(page.Leave(sheet, asked.ask(), asked.check()), row.leaves);
        EXPECT_EQ(asked.questions, row.questions);
    }
}

// The second tab needs print type 6 together with data set 0: with data set 1 the same type has
// one tab, though the panel kind stays 10. Print type -1 also gets panel kind 10, but a single
// tab.
TEST(ConditionPage, TabsAndPanelKinds)
{
    const struct {
        int printType;
        int dataSet;
        int tabs;
        int kind;
    } rows[] = {{1, -1, 1, 60}, {2, -1, 1, 60}, {4, -1, 1, 40}, {5, -1, 1, 0},
                {6, 0, 2, 10}, {6, 1, 1, 10}, {7, -1, 1, 50}, {13, -1, 1, 100},
                {-1, -1, 1, 10}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.printType);
        ConditionSheetItems sheet{row.printType, QString(), QString(), QString(), row.dataSet};
        ConditionPageLogic page;
        page.Setup(sheet);
        page.Activate(sheet);
        EXPECT_EQ(page.tabs().size(), row.tabs);
        EXPECT_EQ(page.panelKind(), row.kind);
    }
}

// The page holds one text at a time, so ChangeTab has to store the current one before it loads the
// other. Here [C] goes to displayMacro, [B] is loaded, and after the edit Leave stores [D] in
// loadMacro without touching [C].
TEST(ConditionPage, LoadTimeTabKeepsItsOwnText)
{
    ConditionSheetItems sheet{6, QStringLiteral("[A]"), QStringLiteral("[B]"), QString(), 0};
    ConditionPageLogic page;
    page.Setup(sheet);
    page.Activate(sheet);
    // The sheet already has a load-time text, [B], and the marker is set for it while the first
    // tab is showing.
    EXPECT_EQ(page.loadMarker(), QStringLiteral("*"));
    page.SetText(QStringLiteral("[C]"));
    Asked asked;
    ASSERT_TRUE(page.ChangeTab(1, sheet, asked.check()));
    EXPECT_EQ(sheet.displayMacro, QStringLiteral("[C]"));
    EXPECT_EQ(page.text, QStringLiteral("[B]"));
    // The panel kind follows the tab as well as the print type: type 6 has 10 on its first tab and
    // 11 on the load-time tab.
    EXPECT_EQ(page.panelKind(), 11);
    page.SetText(QStringLiteral("[D]"));
    ASSERT_TRUE(page.Leave(sheet, asked.ask(), asked.check()));
    EXPECT_EQ(sheet.loadMacro, QStringLiteral("[D]"));
    EXPECT_EQ(sheet.displayMacro, QStringLiteral("[C]"));
}

TEST(ConditionPage, ExamplesAndNote)
{
    for (int type : {1, 2, 4, 5, 6, 7}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(ConditionPageLogic::ExampleText(type).startsWith(QStringLiteral("　【例】")));
        // Print type 6 is the exception among the types listed: it has an example like the others
        // but no editing note.
        EXPECT_EQ(ConditionPageLogic::ShowsEditingNote(type), type != 6);
    }
    EXPECT_TRUE(ConditionPageLogic::ExampleText(1).contains(
        QStringLiteral("if [Tag1]　= '冷蔵庫'  then LineColor(ff00ff) ")));
    EXPECT_TRUE(ConditionPageLogic::ShowsEditingNote(-1));
    EXPECT_EQ(ConditionPageLogic::EditingNote(),
              QStringLiteral("* 編集画面では編集都合上\n  常にオブジェクトは表示され\n　ます。"));
}

// RGB keeps red in the lowest byte, so printing the number as hex would put blue first: RGB(0,
// 0x12, 0xab) is 0xab1200 but has to read 0012ab. The leading zeros must stay to make six digits.
TEST(ConditionPage, ColourTextIsRedFirst)
{
    EXPECT_EQ(ConditionPageLogic::ColorText(RGB(255, 0, 0)), QStringLiteral("ff0000"));
    EXPECT_EQ(ConditionPageLogic::ColorText(RGB(0, 0x12, 0xab)), QStringLiteral("0012ab"));
}

TEST(ConditionPage, TextIsLimited)
{
    ConditionPageLogic page;
    // Text that is too long is cut to the limit and not refused.
    page.SetText(QString(1200, u'a'));
    EXPECT_EQ(page.text.size(), ConditionPageLogic::kMaxTextLength);
}

TEST(ConditionPage, PanelStandsLeftOfTheSheetOnScreen)
{
    // x is the sheet's left edge minus the panel width and a gap of 10: 500 - 200 - 10 = 290. y
    // ends up 50 above the sheet's top, 300 - 50 = 250.
    EXPECT_EQ(ConditionPageLogic::PanelPosition(QRect(500, 300, 400, 300), QSize(200, 400)),
              QPoint(290, 250));
    // The same sums give 100 - 200 - 10 = -110 and 20 - 50 = -30, and both are raised to 0 so that
    // the panel does not start off the screen.
    EXPECT_EQ(ConditionPageLogic::PanelPosition(QRect(100, 20, 400, 300), QSize(200, 400)),
              QPoint(0, 0));
}

// ---------------------------------------------------------------- free line

TEST(FreeLinePages, OpeningRemovesJoinsAndFill)
{
    // A closed free line with sharp joins. The pages share these items: the free-line page writes
    // them in Leave and the line and colour pages read them in Activate, so the order of the calls
    // matters.
    ShapeSheetItems sheet{7, 0, 1, 1};
    PolyPageLogic poly;
    poly.Activate(sheet);
    EXPECT_EQ(poly.open, 0);
    poly.open = 1;
    poly.Leave(sheet);
    EXPECT_EQ(sheet.shapeCode, 1);
    EXPECT_EQ(sheet.sharpJoin, 0);
    EXPECT_EQ(sheet.joinsAllowed, 0);
    LineSenPageLogic line;
    line.Activate(sheet);
    EXPECT_FALSE(line.showSharpJoin());
    LineColorPageLogic colour;
    colour.Activate(sheet);
    EXPECT_FALSE(colour.canFill());

    // Closing the line again makes the join box available but does not bring back the old setting:
    // sharpJoin was cleared on opening and stays 0.
    poly.open = 0;
    poly.Leave(sheet);
    // The line page has to be activated again, as it works on what it took from the sheet the last
    // time.
    line.Activate(sheet);
    EXPECT_TRUE(line.showSharpJoin());
    EXPECT_EQ(line.sharpJoin, 0);
}

// Builds points at (0, 0), (100, -50), (200, -100) and so on, with y negative downwards. Activate
// also selects the first point, which is why the tests can delete without calling Select.
PolyDotPageLogic pointsPage(int count)
{
    PolyDotPageLogic page;
    for (int i = 0; i < count; ++i)
        page.points.push_back(POINT{i * 100, -i * 50});
    page.Activate();
    return page;
}

TEST(FreeLinePages, PointLimits)
{
    PolyDotPageLogic two = pointsPage(2);
    // Delete, CanInsert and CanAppend return the refusal as text, and an empty string means the
    // action is allowed. Two points are the minimum.
    EXPECT_EQ(two.Delete(), QStringLiteral("点数は２点以上必要です。"));
    EXPECT_EQ(two.points.size(), 2u);

    PolyDotPageLogic ten = pointsPage(10);
    EXPECT_EQ(ten.CanInsert(), QStringLiteral("これ以上追加できません。"));
    EXPECT_EQ(ten.CanAppend(), QStringLiteral("これ以上追加できません。"));
    // Append enforces the limit of ten itself and does not rely on the caller having asked
    // CanAppend.
    ten.Append(POINT{1, 1});
    EXPECT_EQ(ten.points.size(), 10u);

    // One drawn with more points keeps them and can still lose some.
    PolyDotPageLogic twelve = pointsPage(12);
    EXPECT_TRUE(twelve.Delete().isEmpty());
    EXPECT_EQ(twelve.points.size(), 11u);

    PolyDotPageLogic three = pointsPage(3);
    // -1 means that no point is selected. With three points the count limits do not apply, so the
    // messages that follow are about the missing selection.
    three.Select(-1);
    EXPECT_EQ(three.Delete(), QStringLiteral("削除したい点のを指定してください。"));
    EXPECT_EQ(three.CanInsert(), QStringLiteral("追加したい点の場所を指定してください。"));
}

TEST(FreeLinePages, AddDialogProposesOneMillimetreRightAndDown)
{
    // The proposal is the given point plus 10 each way, with y shown positive downwards: (0, 0)
    // gives 10 and 10, and (200, -300) gives 210 and 310.
    PolyNewDotLogic append(POINT{0, 0});
    EXPECT_EQ(append.xText, QStringLiteral("10"));
    EXPECT_EQ(append.yText, QStringLiteral("10"));
    POINT p;
    // Accept turns the sign of y back, so 10 is stored as -10. The message pointer may be null.
    ASSERT_TRUE(append.Accept(&p, nullptr));
    EXPECT_EQ(p, (POINT{10, -10}));

    PolyNewDotLogic insert(POINT{200, -300});
    EXPECT_EQ(insert.xText, QStringLiteral("210"));
    EXPECT_EQ(insert.yText, QStringLiteral("310"));

    insert.yText.clear();
    QString message;
    EXPECT_FALSE(insert.Accept(&p, &message));
    EXPECT_EQ(message, QStringLiteral("数値を入力してください。"));
}

TEST(FreeLinePages, InsertGoesBeforeTheSelectedPoint)
{
    PolyDotPageLogic page = pointsPage(3);
    page.Select(1);
    // The new point takes index 1 and the old one moves to index 2. Row labels are numbered by
    // position, so the last becomes 4.
    page.Insert(POINT{7, -7});
    ASSERT_EQ(page.points.size(), 4u);
    EXPECT_EQ(page.points[1], (POINT{7, -7}));
    EXPECT_EQ(page.RowLabels().last(), QStringLiteral("点4"));
}

TEST(FreeLinePages, PointAboveTheTopKeepsItsPlace)
{
    PolyDotPageLogic page;
    page.points = {POINT{10, 40}, POINT{20, -60}};
    page.Activate();
    EXPECT_EQ(page.shownY(), -40);
    // Writing back the text just shown must not move the point: y 40 is shown as -40, and the text
    // -40 is stored as 40 again.
    page.SetYText(QString::number(page.shownY()));
    EXPECT_EQ(page.points[0].y, 40);
    page.Select(1);
    EXPECT_EQ(page.shownY(), 60);
    // Text is read up to the first character that is not part of a number, so 75abc counts as 75
    // and is stored as -75. Text without a leading number, like the x below, counts as 0.
    page.SetYText(QStringLiteral("75abc"));
    EXPECT_EQ(page.points[1].y, -75);
    page.SetXText(QStringLiteral("x"));
    EXPECT_EQ(page.points[1].x, 0);
}

TEST(FreeLinePages, DisplayOffsetsComeAndGo)
{
    PolyDotPageLogic page;
    page.points = {POINT{10, -20}, POINT{30, -40}};
    page.offsetX = 100;
    page.offsetY = 200;
    // Activate adds the offsets in the shown direction, so y moves down: 10 + 100 = 110 and -20 -
    // 200 = -220. Leave takes them off again, so the two calls have to come in pairs or the points
    // drift.
    page.Activate();
    EXPECT_EQ(page.points[0], (POINT{110, -220}));
    page.Leave();
    EXPECT_EQ(page.points[0], (POINT{10, -20}));
}

// ---------------------------------------------------------------- page number

TEST(PageNumberPage, Samples)
{
    // The sample is made for page 1 of 3. Styles 0 to 2 have fixed texts and ignore the empty
    // format, while the others need one or two integer fields. In printf terms %s would treat the
    // number as an address and %n would write through one, so neither may pass.
    const struct {
        const char *name;
        int style;
        QString format;
        bool valid;
        QString sample;
    } rows[] = {
        {"Page", 0, QString(), true, QStringLiteral("Page = 1")},
        {"kanji", 1, QString(), true, QStringLiteral("頁 1")},
        {"dashed", 2, QString(), true, QStringLiteral("-1-")},
        {"default format", 3, QStringLiteral("Page=%d/%d"), true, QStringLiteral("Page=1/3")},
        {"zero padded", 4, QStringLiteral("%03d/%03d"), true, QStringLiteral("001/003")},
        {"one field", 3, QStringLiteral("%d"), true, QStringLiteral("1")},
        {"percent sign", 3, QStringLiteral("%d%%"), true, QStringLiteral("1%")},
        {"left aligned", 3, QStringLiteral("[%-3d]"), true, QStringLiteral("[1  ]")},
        {"zero without width", 3, QStringLiteral("%0d"), false, QString()},
        {"hex", 3, QStringLiteral("%x"), false, QString()},
        {"string", 3, QStringLiteral("%d %s"), false, QString()},
        {"count written", 3, QStringLiteral("%n"), false, QString()},
        {"three fields", 3, QStringLiteral("%d/%d/%d"), false, QString()},
        {"no percent", 3, QStringLiteral("Page"), false, QString()},
        {"empty", 5, QString(), false, QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        PagePageLogic page;
        page.style = row.style;
        page.format = row.format;
        // A known old value shows that a refused format leaves the last good sample standing.
        page.sample = QStringLiteral("old");
        QString message;
        EXPECT_EQ(page.RefreshSample(&message), row.valid);
        if (row.valid) {
            EXPECT_EQ(page.sample, row.sample);
        } else {
            EXPECT_EQ(message, QStringLiteral("ﾌｫｰﾏｯﾄの設定が正しくありません"));
            EXPECT_EQ(page.sample, QStringLiteral("old"));
            EXPECT_FALSE(page.Leave(&message));
        }
    }
}

// Choosing a style can also replace the format: 3 fills an empty one with the default, 4 keeps
// what was typed, and 5 puts in its own even over a typed format.
TEST(PageNumberPage, StylesProposeFormats)
{
    PagePageLogic page;
    QString message;
    ASSERT_TRUE(page.ChooseStyle(3, &message));
    EXPECT_EQ(page.format, QStringLiteral("Page=%d/%d"));
    page.format = QStringLiteral("%d of %d");
    ASSERT_TRUE(page.ChooseStyle(4, &message));
    EXPECT_EQ(page.format, QStringLiteral("%d of %d"));
    ASSERT_TRUE(page.ChooseStyle(5, &message));
    EXPECT_EQ(page.format, QStringLiteral("%d - %d"));
    EXPECT_EQ(page.sample, QStringLiteral("1 - 3"));
    // Going back to the default also renews the sample, without a separate RefreshSample.
    ASSERT_TRUE(page.UseDefaultFormat(&message));
    EXPECT_EQ(page.sample, QStringLiteral("Page=1/3"));
}

TEST(PageNumberPage, FormWithoutTableLeavesEveryPageAtItsRectangle)
{
    PagePageLogic page;
    page.style = 0;
    // Show mode 1 and position 1 are the settings a form without a table cannot offer. Leave
    // replaces them with 11 and 0 even though the user changed nothing.
    page.storedShow = 1;
    page.position = 1;
    page.formHasTable = false;
    QString message;
    page.Activate(&message);
    EXPECT_FALSE(page.fromSecondPageEnabled());
    EXPECT_FALSE(page.tableRightEnabled());
    ASSERT_TRUE(page.Leave(&message));
    EXPECT_EQ(page.storedShow, 11);
    EXPECT_EQ(page.position, 0);
}

TEST(PageNumberPage, LayoutModesEnableStyles)
{
    PagePageLogic page;
    // The enabled states are read straight from layoutMode, without Activate in between: 4 enables
    // the split style, 0 the per-break style and 1 neither of them.
    page.layoutMode = 4;
    EXPECT_TRUE(page.splitStyleEnabled());
    EXPECT_FALSE(page.perBreakStyleEnabled());
    page.layoutMode = 1;
    EXPECT_FALSE(page.splitStyleEnabled());
    EXPECT_FALSE(page.perBreakStyleEnabled());
    page.layoutMode = 0;
    EXPECT_TRUE(page.perBreakStyleEnabled());
}

TEST(PageNumberPage, SeveralObjectsUntouchedStayUnchanged)
{
    // The run without a table matters most: for a single object Leave would force show mode 11 and
    // position 0 there, but with several objects -1 has to stay, meaning that each keeps its own
    // value.
    for (bool table : {true, false}) {
    SCOPED_TRACE(table);
    PagePageLogic page;
    page.formHasTable = table;
    page.several = true;
    page.storedShow = -1;
    QString message;
    ASSERT_TRUE(page.Activate(&message));
    EXPECT_TRUE(page.sample.isEmpty());
    ASSERT_TRUE(page.Leave(&message));
    EXPECT_EQ(page.style, -1);
    EXPECT_EQ(page.storedShow, -1);
    EXPECT_EQ(page.position, -1);
    EXPECT_TRUE(page.format.isEmpty());
    }
}

} // namespace
