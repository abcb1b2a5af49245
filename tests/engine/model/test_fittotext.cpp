// Fit to text: the frame of a static text or text field takes the size the
// text layout measures, through a device with fixed advances.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"
#include "tests/engine/drawers/faketextdevice.h"

#include <gtest/gtest.h>

namespace {

// Each test fits an object built on its own, not one read from a form, and compares its frame with
// numbers worked out from the 40-high font appended here.
class FitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FitToText is expected to leave a change that can be undone, so a step must be open
        // before a test runs; clearing first starts it from an empty history.
        engine.ClearUndoHistory();
        engine.m_doc.m_undoHistory.OpenStep();
        auto *font = new CFont;
        font->CreateFontIndirect(&description);
        engine.AppendFont(font);
    }

    const LOGFONT description = makeFont(40);  // half-width characters 20 wide
    CShowCtrl engine;
    FakeTextDevice device;
};

} // namespace

TEST_F(FitTest, OneLineStaticGetsItsWidthPlusTwoThirdsOfTheFont)
{
    CStaticPrntObj text(&engine);
    text.m_data.m_strText = QStringLiteral("ABCD");
    text.m_data.m_rcPrint = RECT{100, -100, 400, -150};
    EXPECT_EQ(text.FitToText(device), 1);
    // Four characters of 20 give 80, and two thirds of 40, cut to a whole number, give 26, so the
    // right edge lands at 100 + 106 = 206.
    EXPECT_EQ(text.m_data.m_rcPrint, (RECT{100, -100, 100 + 4 * 20 + 26, -150}));
    EXPECT_EQ(text.m_rect, text.m_data.m_rcPrint);
    EXPECT_EQ(device.unbalancedScopes, 0);
    engine.Editor().UndoLastStep();
    EXPECT_EQ(text.m_data.m_rcPrint, (RECT{100, -100, 400, -150}));
}

TEST_F(FitTest, SeveralLinesSetTheBottomAndABoxAddsRoom)
{
    CStaticPrntObj single(&engine);
    single.m_data.m_strText = QStringLiteral("AB");
    // Display type 1 keeps the width and moves the bottom instead. Heights run downwards into
    // negative numbers, so a taller frame has a smaller bottom.
    single.m_data.m_nDispType = 1;
    single.m_data.m_rcPrint = RECT{0, 0, 400, -10};
    ASSERT_EQ(single.FitToText(device), 1);
    const int lineBottom = single.m_data.m_rcPrint.bottom;
    EXPECT_LT(lineBottom, -10);

    CStaticPrntObj plain(&engine);
    plain.m_data.m_strText = QStringLiteral("AB\\nCD");  // the file's line break
    plain.m_data.m_nDispType = 1;
    plain.m_data.m_rcPrint = RECT{0, 0, 400, -10};
    ASSERT_EQ(plain.FitToText(device), 1);
    const int plainBottom = plain.m_data.m_rcPrint.bottom;
    EXPECT_EQ(plainBottom, 2 * lineBottom) << "two lines";
    EXPECT_EQ(plain.m_data.m_rcPrint.right, 400) << "only the height changes";

    CStaticPrntObj boxed(&engine);
    boxed.m_data.m_strText = plain.m_data.m_strText;
    boxed.m_data.m_nDispType = 1;
    boxed.m_data.m_nFrameKind = 1;
    boxed.m_data.m_rcPrint = RECT{0, 0, 400, -10};
    ASSERT_EQ(boxed.FitToText(device), 1);
    // Frame kind 1 adds a third of the font height, 40 / 3 = 13, below the text.
    EXPECT_EQ(boxed.m_data.m_rcPrint.bottom, plainBottom - 13);
}

TEST_F(FitTest, LongTextsAreLeftAlone)
{
    CStaticPrntObj text(&engine);
    text.m_data.m_strText = QString(151, QLatin1Char('x'));
    // One character is already wider than this frame, so a fit that did take place would show.
    text.m_data.m_rcPrint = RECT{0, 0, 10, -10};
    EXPECT_EQ(text.FitToText(device), 0);
    EXPECT_EQ(text.m_data.m_rcPrint, (RECT{0, 0, 10, -10}));
}

TEST_F(FitTest, TextFieldMeasuresItsLongestValueAsItWillPrint)
{
    CStrPrntObj field(&engine);
    field.m_data.m_rcPrint = RECT{0, 0, 10, -50};
    // The second row is the longer one. Unformatted it would give 7 * 20 + 26 = 166, so a right
    // edge of 206 shows that the format is applied before measuring.
    field.m_aSampleRows = {STR_ITEM{1, QStringLiteral("7")},
                           STR_ITEM{2, QStringLiteral("1234567")}};
    field.m_data.m_nConvert = 1;
    field.m_data.m_strFormat = QStringLiteral("#,###,###");
    ASSERT_EQ(field.FitToText(device), 1);
    // "1,234,567": nine half-width characters.
    EXPECT_EQ(field.m_data.m_rcPrint.right, 9 * 20 + 26);

    field.m_aSampleRows = {STR_ITEM{1, QString()}};
    ASSERT_EQ(field.FitToText(device), 1);
    EXPECT_EQ(field.m_data.m_rcPrint.right, 26) << "an empty text still gets the margin";
}
