/*
 * Checks how text is shrunk to fit its box, on a fake device that records calls, so heights and
 * positions can be worked out by hand. A test draws a text into a box made by box(), looks at the
 * fonts and texts recorded, and in most cases ends with expectCallerStateBack. On the fake a
 * full-width character is as wide as the font height, a half-width one half of that rounded down,
 * and the line pitch is the height less one.
 */
#include "engine/device/fittext.h"
#include "engine/device/textlayout.h"
#include "faketextdevice.h"

#include <gtest/gtest.h>

namespace {

RECT box(int width, int height) { return RECT{0, 0, width, -height}; }

// Counts the fonts the fitting selected on the device; a text that fits at once selects none.
int fontSelections(const FakeTextDevice &dev) { return int(dev.callsOf(u"font"_qs).size()); }

// After drawing, the caller's font must be selected again and each scope and measuring section
// that was opened must be closed.
void expectCallerStateBack(const FakeTextDevice &dev)
{
    EXPECT_TRUE(SameFont(dev.font, dev.callerFont));
    EXPECT_TRUE(dev.scopes.isEmpty());
    EXPECT_EQ(dev.unbalancedScopes, 0);
    EXPECT_EQ(dev.measuringDepth, 0);
}

TEST(FittedText, TextThatFitsKeepsTheCallersFont)
{
    FakeTextDevice dev;
    QString text = u"ab"_qs;
    RECT r = box(100, 100);
    DrawTextFitted(0, dev, text, &r, 0, 0, 0, 0, 0);
    EXPECT_EQ(fontSelections(dev), 0);
    ASSERT_EQ(dev.texts().size(), 1);
    EXPECT_EQ(dev.texts()[0].font.lfHeight, 20);
    expectCallerStateBack(dev);
}

TEST(FittedText, MultiLineShrinksUntilTheBlockFits)
{
    FakeTextDevice dev;
    QString text = u"あいうえお"_qs;
    RECT r = box(60, 30);
    // At height 16 three characters (48) go on a line and two lines of 15 fill the 30 exactly. At
    // 17 the two lines would need 32.
    EXPECT_EQ(FittedFontHeight(0, dev, text, r, DT_WORDBREAK, 0, 0, 0, 0), 16);
    DrawTextFitted(0, dev, text, &r, DT_WORDBREAK, 0, 0, 0, 0);
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].text, u"あいう"_qs);
    EXPECT_EQ(calls[0].font.lfHeight, 16);
    EXPECT_EQ(calls[1].y, -15);
    expectCallerStateBack(dev);
}

TEST(FittedText, SingleLineStepsProportionallyInTheDesigner)
{
    FakeTextDevice dev;
    QString text = u"abcdefghij"_qs;
    RECT r = box(50, 100);
    DrawTextFitted(0, dev, text, &r, DT_SINGLELINE, 0, 0, 0, 0);
    // The ten characters are 70, 60 and 50 wide at these heights, so the third is the first to fit
    // the box of 50.
    EXPECT_EQ(fontSelections(dev), 3);  // 15, 13, 11
    ASSERT_EQ(dev.texts().size(), 1);
    EXPECT_EQ(dev.texts()[0].font.lfHeight, 11);
    expectCallerStateBack(dev);
}

TEST(FittedText, SingleLineStepsByOneInTheControl)
{
    FakeTextDevice dev;
    QString text = u"abcdefghij"_qs;
    RECT r = box(50, 100);
    DrawTextFitted(0, dev, text, &r, DT_SINGLELINE, 0, 0, 0, 0, FitRules::Control);
    // Height 12 still gives 60, so the search goes on to 11.
    EXPECT_EQ(fontSelections(dev), 9);  // 19 down to 11
    EXPECT_EQ(dev.texts()[0].font.lfHeight, 11);
    expectCallerStateBack(dev);
}

TEST(FittedText, StopsAtTenUnitsWhenNothingFits)
{
    // Forty characters cannot fit a box of 10 by 10, so each start height runs into the lower
    // limit.
    for (int height : {20, -20, 300}) {
        FakeTextDevice dev(height);
        QString text = QString(40, QChar(u'あ'));
        RECT r = box(10, 10);
        const int fitted = FittedFontHeight(0, dev, text, r, DT_WORDBREAK, 0, 0, 0, 0);
        EXPECT_LE(std::abs(fitted), 10) << height;
        EXPECT_GT(std::abs(fitted), 0) << height;
        EXPECT_EQ(fitted < 0, height < 0) << "the sign of the height is kept";
        DrawTextFitted(0, dev, text, &r, DT_WORDBREAK, 0, 0, 0, 0);
        EXPECT_FALSE(dev.texts().isEmpty()) << "drawn at the last height tried";
        expectCallerStateBack(dev);
    }
}

TEST(FittedText, EvenSpacingDrawsInCellsAtTheFittedHeight)
{
    FakeTextDevice dev;
    QString text = u"abcdefghij"_qs;
    RECT r = box(50, 100);
    DrawTextFitted(0, dev, text, &r, DT_SINGLELINE | DT_BOTTOM, 0, 0, 0, 1);
    // The fake stores the arguments of this call in its general fields, so x and y here are not
    // positions.
    const auto even = dev.callsOf(u"even"_qs);
    ASSERT_EQ(even.size(), 1);
    EXPECT_EQ(even[0].value, 11);   // height
    EXPECT_EQ(even[0].x, 0);        // format
    EXPECT_EQ(even[0].y, 2);        // bottom
    EXPECT_EQ(even[0].x2, -1);      // columns: the display width
    EXPECT_EQ(even[0].font.lfHeight, 11);
    EXPECT_TRUE(dev.texts().isEmpty());
    expectCallerStateBack(dev);
}

TEST(FittedText, VerticalSingleColumnShrinksByOne)
{
    FakeTextDevice dev;
    QString text = u"あいうえお"_qs;  // 5 x 19 = 95 high at height 20
    RECT r = box(100, 80);
    DrawTextFitted(1, dev, text, &r, DT_SINGLELINE, 0, 0, 0, 0);
    // Pitch |P| = h - 1: five characters fit 80 at h = 17.
    const auto calls = dev.texts();
    ASSERT_EQ(calls.size(), 5);
    // At 18 the column would be 5 x 17 = 85 high, more than 80; at 17 it is exactly 80.
    EXPECT_EQ(calls[0].font.lfHeight, 17);
    expectCallerStateBack(dev);
}

TEST(FittedText, ExcelAndEmptyInputs)
{
    FakeTextDevice excel;
    excel.mode = kOutputModeExcel;
    QString text = u"abc"_qs;
    RECT r = box(10, 10);
    DrawTextFitted(0, excel, text, &r, DT_CENTER, 0, 0, 0, 0);
    // A single call in the whole log means that nothing was measured and no font was selected.
    ASSERT_EQ(excel.calls.size(), 1);
    EXPECT_EQ(excel.calls[0].flags, DT_CENTER | kTextFittedMark);
    DrawTextFitted(0, excel, text, &r, DT_CALCRECT, 0, 0, 0, 0);
    EXPECT_EQ(excel.calls.size(), 1) << "measuring draws nothing in Excel output";

    FakeTextDevice dev;
    QString empty;
    DrawTextFitted(0, dev, empty, &r, 0, 0, 0, 0, 0);
    // Top and bottom are equal, so the box has width but no height.
    RECT flat{0, 0, 100, 0};
    DrawTextFitted(0, dev, text, &flat, 0, 0, 0, 0, 0);
    EXPECT_TRUE(dev.calls.isEmpty());
}

} // namespace
