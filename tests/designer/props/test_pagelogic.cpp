// The logic of the display, position and corner pages, without widgets.

#include "designer/props/dispage.h"
#include "designer/props/rectpage.h"

#include "engine/model/drawobj.h"

#include <gtest/gtest.h>

namespace {

// A text object in the ladder layout, where only the band varies. The band decides about the data
// group: in 3 it is shown, in 2 it is hidden.
DispPageContext ladderText(int band)
{
    DispPageContext c;
    c.layoutMode = 2;
    c.printType = kPrintText;
    c.objectKind = kKindText;
    c.band = band;
    return c;
}

TEST(DispPageLogic, ReportFooterIsShownWithOnlyTheFoldChoiceEnabledAndStoredAgain)
{
    DispPageContext c;
    c.printType = kPrintLine;
    c.foldCount = 1;
    DispPageLogic logic;
    int dataSet = -1;
    // The data set goes in by pointer because opening the page can already change the stored
    // value, as the ladder band 3 test shows.
    logic.Activate(c, DispPageLogic::kReportFooter, &dataSet, 0);
    // Choices count from 1 but modeEnabled counts from 0, so choice 10 is the entry at index 9.
    EXPECT_EQ(DispPageLogic::ChoiceOfMode(logic.mode), 10);
    for (int i = 0; i < DispPageLogic::kModeChoices; ++i)
        EXPECT_EQ(logic.modeEnabled[size_t(i)], i == 9) << "choice " << i;
    // Both outputs start with values that differ from the expected ones, so the checks prove that
    // Leave writes them.
    int mode = 0;
    int cross = 5;
    logic.Leave(&mode, &cross);
    EXPECT_EQ(mode, -3);
    EXPECT_EQ(cross, 0);  // a normal form stores 0
}

struct ChangeDataCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    int modeBefore;
    int modeAfter;
};

class DispPageChangeData : public ::testing::TestWithParam<ChangeDataCase> {};

TEST_P(DispPageChangeData, ChoosingDataChangeAtPageBreaksAdjustsTheMode)
{
    DispPageContext c;
    c.printType = kPrintText;
    DispPageLogic logic;
    int dataSet = 0;
    logic.Activate(c, GetParam().modeBefore, &dataSet, 0);
    // Mode 3 does not go with changing data and moves to 4, while mode 2 does and stays. The data
    // set takes the number of the clicked button.
    logic.ClickChangeData(1);
    EXPECT_EQ(logic.mode, GetParam().modeAfter);
    EXPECT_EQ(logic.dataSet, 1);
    // The four choices that contradict changing data are off.
    for (int i : {0, 1, 3, 5})
        EXPECT_FALSE(logic.modeEnabled[size_t(i)]);
    EXPECT_TRUE(logic.modeEnabled[2]);
}

INSTANTIATE_TEST_SUITE_P(Modes, DispPageChangeData,
                         ::testing::Values(ChangeDataCase{"LastPageOnly", 3, 4},
                                           ChangeDataCase{"PageBreakTop", 2, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DispPageLogic, ATextFieldInLadderBandThreeOpensOnTheSecondButtonAndStoresTwo)
{
    DispPageLogic logic;
    int dataSet = 1;
    // The stored data set is 1, but this band works with 2. Activate writes the 2 back through the
    // pointer at once, without waiting for Leave.
    logic.Activate(ladderText(3), 4, &dataSet, 0);
    EXPECT_TRUE(logic.dataGroupVisible);
    EXPECT_EQ(logic.dataButtonShown, 2);
    EXPECT_EQ(logic.dataSet, 2);
    EXPECT_EQ(dataSet, 2);
    EXPECT_FALSE(logic.dispTypeVisible);
}

TEST(DispPageLogic, DetailBandHidesTheDataGroup)
{
    DispPageLogic logic;
    int dataSet = 0;
    // Differs from the band 3 case in the band and the starting data set; the mode is the same.
    logic.Activate(ladderText(2), 4, &dataSet, 0);
    EXPECT_FALSE(logic.dataGroupVisible);
}

TEST(DispPageLogic, NormalDataTurnsBreakModesIntoEveryPage)
{
    DispPageContext c;
    c.printType = kPrintBitmap;
    DispPageLogic logic;
    int dataSet = 1;
    logic.Activate(c, 8, &dataSet, 0);
    // The reverse of choosing a data change: mode 8 falls back to 4, choices 2 and 8 go off, and
    // choice 0, which a data change forbids, is available.
    logic.ClickNormalData();
    EXPECT_EQ(logic.mode, 4);
    EXPECT_FALSE(logic.modeEnabled[2]);
    EXPECT_FALSE(logic.modeEnabled[8]);
    EXPECT_TRUE(logic.modeEnabled[0]);
}

TEST(DispPageLogic, ALoadTimeMacroDisablesTheDataChangeButtons)
{
    DispPageContext c;
    c.printType = kPrintText;
    // Besides the print type this is the only field set, so the disabled buttons are tied to the
    // macro.
    c.loadMacro = QStringLiteral("x=1");
    DispPageLogic logic;
    int dataSet = 0;
    logic.Activate(c, 4, &dataSet, 0);
    EXPECT_FALSE(logic.dataButtonsEnabled);
}

TEST(DispPageLogic, MixedSheetLeavesCrossDisplayAloneUntouched)
{
    for (int layout : {0, 1, 2, 4}) {
        DispPageContext c;
        c.layoutMode = layout;
        c.mixed = true;
        c.multi = true;
        DispPageLogic logic;
        int dataSet = -1;
        // -1 means that the objects differ. It must survive Activate and Leave in each of these
        // layouts, or OK would write one common value over all of them; the outputs start at 0 to
        // show that -1 is really written.
        logic.Activate(c, -1, &dataSet, -1);
        int mode = 0;
        int cross = 0;
        logic.Leave(&mode, &cross);
        EXPECT_EQ(mode, -1) << layout;
        EXPECT_EQ(cross, -1) << layout;
        EXPECT_EQ(logic.dataSet, -1) << layout;
    }
}

TEST(DispPageLogic, MixedCrossTabSheetOffersTheWrappedPartOnlyWhenAllObjectsTakeIt)
{
    DispPageContext c;
    c.layoutMode = 4;
    c.mixed = true;
    DispPageLogic logic;
    int dataSet = -1;
    logic.Activate(c, -1, &dataSet, -1);
    EXPECT_TRUE(logic.crossVisible);
    EXPECT_FALSE(logic.crossThirdVisible);
    c.crossWrapAllowed = true;
    // The same logic object is opened again, so Activate has to work out the visibility anew and
    // not keep the earlier result.
    logic.Activate(c, -1, &dataSet, -1);
    EXPECT_TRUE(logic.crossThirdVisible);
}

TEST(RectPageLogic, ShowsYDownwardsAndRoundTrips)
{
    RectPageLogic logic;
    // Stored y values fall going down, so the bottom, -500, is less than the top, -400. Show turns
    // the sign round to 400 and 500, which gives a height of 100.
    logic.Set(RECT{100, -400, 300, -500}, 0, 0, 10);
    const RectPageLogic::Shown s = logic.Show();
    EXPECT_EQ(s.left, 100);
    EXPECT_EQ(s.top, 400);
    EXPECT_EQ(s.right, 300);
    EXPECT_EQ(s.bottom, 500);
    EXPECT_EQ(s.width, 200);
    EXPECT_EQ(s.height, 100);
    // Reading back unedited values must give the same rectangle, or confirming the page would move
    // the object.
    logic.Read(s);
    EXPECT_EQ(logic.Rect(), (RECT{100, -400, 300, -500}));
}

TEST(RectPageLogic, DisplayOffsetsShiftTheShownCoordinatesBothWays)
{
    RectPageLogic logic;
    // The offsets are added after the sign is turned: 100 + 20 = 120 and 400 + 30 = 430. Read
    // takes them off again before storing.
    logic.Set(RECT{100, -400, 300, -500}, 20, 30, 10);
    const RectPageLogic::Shown s = logic.Show();
    EXPECT_EQ(s.left, 120);
    EXPECT_EQ(s.top, 430);
    logic.Read(s);
    EXPECT_EQ(logic.Rect(), (RECT{100, -400, 300, -500}));
}

TEST(RectPageLogic, WidthOnARightAlignedFieldKeepsTheRightEdge)
{
    RectPageLogic::Shown s{100, 400, 300, 500, 200, 100};
    // With the flag set the left edge moves, 300 - 50 = 250; without it the right edge does, 100 +
    // 50 = 150.
    RectPageLogic::WidthTyped(&s, 50, true);
    EXPECT_EQ(s.right, 300);
    EXPECT_EQ(s.left, 250);
    RectPageLogic::Shown t{100, 400, 300, 500, 200, 100};
    RectPageLogic::WidthTyped(&t, 50, false);
    EXPECT_EQ(t.left, 100);
    EXPECT_EQ(t.right, 150);
    // The flag works the same way for heights: the bottom stays and the top becomes 500 - 30 =
    // 470.
    RectPageLogic::HeightTyped(&t, 30, true);
    EXPECT_EQ(t.bottom, 500);
    EXPECT_EQ(t.top, 470);
}

TEST(RectPageLogic, TypedCoordinateUpdatesWidthAtOnce)
{
    // The width of 200 is out of date on purpose, since the edges give 350 - 100 = 250.
    RectPageLogic::Shown s{100, 400, 350, 500, 200, 100};
    RectPageLogic::CoordinatesTyped(&s);
    EXPECT_EQ(s.width, 250);
}

TEST(RectPageLogic, WidthForCharacters)
{
    // 17 full-width characters 340 wide: a half-width character is 10.
    EXPECT_EQ(RectPageLogic::WidthForCharacters(5, 340, false, 40), 50);
    EXPECT_EQ(RectPageLogic::WidthForCharacters(0, 340, false, 40), 0);
    // Zero characters give no width without the flag but 26 with it. That matches two thirds of
    // 40, as the 53 below matches four thirds, both cut to whole numbers.
    EXPECT_EQ(RectPageLogic::WidthForCharacters(0, 340, true, 40), 26);
    EXPECT_EQ(RectPageLogic::HeightForFont(true, 40), 53);
    // 200 is the last count accepted; negative counts are refused.
    EXPECT_TRUE(RectPageLogic::CharactersValid(200));
    EXPECT_FALSE(RectPageLogic::CharactersValid(201));
    EXPECT_FALSE(RectPageLogic::CharactersValid(-1));
    // Reading stops at the first character that is not part of the number, and text without a
    // leading number counts as 0 instead of failing.
    EXPECT_EQ(RectPageLogic::LeadingNumber(QStringLiteral("-12ab")), -12);
    EXPECT_EQ(RectPageLogic::LeadingNumber(QStringLiteral("ab")), 0);
}

TEST(RoundPageLogic, FlagsF5RoundUpperLeftAndLowerRightWithNoSides)
{
    RoundPageLogic logic;
    // The low four bits are the corners: 5 is binary 0101, so corners 0 and 2 are round. The high
    // four bits work the other way round, a set bit meaning that the side is not drawn, so F
    // leaves out all four.
    logic.Set(50, 0xF5, 100);
    EXPECT_TRUE(logic.CornerRounded(0));
    EXPECT_FALSE(logic.CornerRounded(1));
    EXPECT_TRUE(logic.CornerRounded(2));
    EXPECT_FALSE(logic.CornerRounded(3));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(logic.SideDrawn(i));
    // The inversion applies when packing too: four undrawn sides give the high F, while all
    // corners round with all sides drawn gives 0x0F.
    EXPECT_EQ(RoundPageLogic::FlagsFrom({true, false, true, false}, {false, false, false, false}),
              0xF5);
    EXPECT_EQ(RoundPageLogic::FlagsFrom({true, true, true, true}, {true, true, true, true}),
              0x0F);
}

} // namespace
