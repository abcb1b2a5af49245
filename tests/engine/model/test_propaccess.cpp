// Property requests of the print objects and the undo records they leave.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <gtest/gtest.h>

namespace {

// Fills in id and value alone; the other fields stay as PROPVALUE's own construction leaves them.
PROPVALUE request(int id, int value = 0)
{
    PROPVALUE p;
    p.id = id;
    p.value = value;
    return p;
}

PROPVALUE textRequest(int id, const QString &text)
{
    PROPVALUE p;
    p.id = id;
    p.text = text;
    return p;
}

// A colour request goes out under id 0, and subId picks which colour is meant. The COLORREF is
// carried as an int, so kColorNotSet can be sent the same way as an RGB value.
PROPVALUE colourRequest(int subId, COLORREF colour)
{
    PROPVALUE p;
    p.id = 0;
    p.subId = subId;
    p.colour = int(colour);
    return p;
}

// Every test starts from an empty history and opens the step of one action.
class PropertyTest : public ::testing::Test {
protected:
    // The history is cleared before the step is opened, so entries() counts from zero and the
    // SetProperty calls of a test gather in one step until the test opens another.
    void SetUp() override
    {
        engine.ClearUndoHistory();
        engine.m_doc.m_undoHistory.OpenStep();
    }
    size_t entries() const { return engine.m_doc.m_undoHistory.entries.size(); }
    // Undoes every entry of the newest step through the engine.
    int undo() { return engine.Editor().UndoLastStep(); }

    // Googletest builds a new fixture for each test, so no history is carried from one to the
    // next. The print objects in the test bodies point at this engine and are destroyed before it.
    CShowCtrl engine;
};

} // namespace

TEST_F(PropertyTest, LineRefusesUnknownLineKinds)
{
    CLinePrntObj line(&engine);
    // A refused value has to return 0 and leave neither a change nor an undo entry; 3 and -1 lie
    // just outside the accepted kinds, 2 is the highest one.
    EXPECT_EQ(line.SetProperty(request(18, 3)), 0);
    EXPECT_EQ(line.SetProperty(request(18, -1)), 0);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(line.SetProperty(request(18, 2)), 1);
    EXPECT_EQ(line.m_data.m_nLineKind, 2);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PropertyTest, TextFrameLineKindAlsoSetsAWidth)
{
    CStaticPrntObj text(&engine);
    // One request makes two changes here: the width goes from 0 to 1 together with the kind. Each
    // change has its own entry in the same step, so a single undo returns 2 and takes both back.
    EXPECT_EQ(text.SetProperty(request(18, 1)), 1);
    EXPECT_EQ(text.m_data.m_nLineKind, 1);
    EXPECT_EQ(text.m_data.m_nLineWidth, 1);
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(text.m_data.m_nLineKind, 0);
    EXPECT_EQ(text.m_data.m_nLineWidth, 0);
}

// The value of id 12 is a set of bits that are flipped in the present style, not a new style: 3
// with bit 1 flipped gives 2, 3 with 4 gives 7, and 9 with 8 gives 1.
TEST_F(PropertyTest, StyleToggle)
{
    CStrPrntObj text(&engine);
    const struct {
        int before, bits, after;
    } cases[] = {{3, 1, 2}, {3, 4, 7}, {0, 9, 9}, {9, 8, 1}};
    for (const auto &c : cases) {
        // Writing the field directly sets the starting style without passing through SetProperty.
        text.m_data.m_nStyle = std::int8_t(c.before);
        EXPECT_EQ(text.SetProperty(request(12, c.bits)), 1);
        EXPECT_EQ(text.m_data.m_nStyle, c.after) << c.before << " toggled by " << c.bits;
    }
}

TEST_F(PropertyTest, Colours)
{
    CStaticPrntObj text(&engine);
    EXPECT_EQ(text.SetProperty(colourRequest(1, RGB(255, 0, 0))), 0) << "no frame, no frame colour";
    EXPECT_EQ(text.SetProperty(colourRequest(5, RGB(0, 0, 255))), 1);
    EXPECT_EQ(text.m_data.m_crText, RGB(0, 0, 255));

    CLinePrntObj rect(&engine);
    rect.m_data.m_crFill = RGB(1, 2, 3);
    rect.m_data.m_crPattern = RGB(4, 5, 6);
    rect.m_data.m_nPattern = 7;
    // Taking the fill colour away also clears the pattern colour and sets the pattern to 0, so the
    // undo has to bring back three fields, not one.
    EXPECT_EQ(rect.SetProperty(colourRequest(2, kColorNotSet)), 1);
    EXPECT_EQ(rect.m_data.m_crFill, kColorNotSet);
    EXPECT_EQ(rect.m_data.m_crPattern, kColorNotSet);
    EXPECT_EQ(rect.m_data.m_nPattern, 0);
    // The text colour set above belongs to the same step, so this undo reaches the text object
    // too, which must still exist.
    undo();
    EXPECT_EQ(rect.m_data.m_crFill, RGB(1, 2, 3));
    EXPECT_EQ(rect.m_data.m_crPattern, RGB(4, 5, 6));
    EXPECT_EQ(rect.m_data.m_nPattern, 7);
}

TEST_F(PropertyTest, UnchangedRectangleRecordsNothing)
{
    CBarCodePrntObj barcode(&engine);
    barcode.m_data.m_rcPrint = RECT{0, 0, 100, -50};
    PROPVALUE p = request(5);
    p.rect = barcode.m_data.m_rcPrint;
    // Sending the rectangle the object already has counts as no change: the result is 0 and the
    // history stays empty.
    EXPECT_EQ(barcode.SetProperty(p), 0);
    EXPECT_EQ(entries(), 0u);
    p.rect = RECT{10, 0, 110, -50};
    EXPECT_EQ(barcode.SetProperty(p), 1);
    // m_rect must follow the printed rectangle after an accepted move.
    EXPECT_EQ(barcode.m_rect, p.rect);
}

TEST_F(PropertyTest, TagRenameRefillsSamplesAndUndoes)
{
    CStrPrntObj text(&engine);
    text.m_data.m_strTag = QStringLiteral("Text");
    text.FillSampleRows();
    EXPECT_EQ(text.SetProperty(textRequest(27, QStringLiteral("Amount"))), 1);
    EXPECT_EQ(text.m_data.m_strTag, QStringLiteral("Amount"));
    // The sample rows are built from the tag, so a rename has to rewrite them, and its undo has to
    // rewrite them again; otherwise row 2 would keep showing the other name.
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 2, 0), QStringLiteral("!Amount_02"));
    undo();
    EXPECT_EQ(text.m_data.m_strTag, QStringLiteral("Text"));
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 2, 0), QStringLiteral("!Text_02"));

    // Id 22 compares without regard to case and renames only the first sample.
    engine.m_doc.m_undoHistory.OpenStep();
    EXPECT_EQ(text.SetProperty(textRequest(22, QStringLiteral("TEXT"))), 0);
    EXPECT_EQ(text.SetProperty(textRequest(22, QStringLiteral("Price"))), 1);
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 1, 0), QStringLiteral("!Price"));
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 2, 0), QStringLiteral("!Text_02"));
}

TEST_F(PropertyTest, BarcodeLengthRefillsSamples)
{
    CBarCodePrntObj barcode(&engine);
    barcode.FillSampleRows();
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 1), QStringLiteral("0123"));
    EXPECT_EQ(barcode.SetProperty(request(40, 8)), 1);
    // The samples follow the code length: with 4 digits row 1 reads 0123, with 8 it reads
    // 01234567, and row 3 holds its own number padded with zeros to 8 digits.
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 1), QStringLiteral("01234567"));
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 3), QStringLiteral("00000003"));
}

TEST_F(PropertyTest, RatioFromText)
{
    CBarCodePrntObj barcode(&engine);
    EXPECT_EQ(barcode.SetProperty(textRequest(74, QStringLiteral("2.5"))), 1);
    EXPECT_DOUBLE_EQ(barcode.m_data.m_dRatio, 2.5);
    // The comparison is made on the parsed number, not on the text: 2.50 is still 2.5, so nothing
    // changes.
    EXPECT_EQ(barcode.SetProperty(textRequest(74, QStringLiteral("2.50"))), 0);
    // A new step keeps the undo below from also taking back the first change to 2.5.
    engine.m_doc.m_undoHistory.OpenStep();
    EXPECT_EQ(barcode.SetProperty(textRequest(74, QStringLiteral("abc"))), 1);
    EXPECT_DOUBLE_EQ(barcode.m_data.m_dRatio, 0);
    undo();
    EXPECT_DOUBLE_EQ(barcode.m_data.m_dRatio, 2.5);
}

TEST_F(PropertyTest, StaticNumberFormat)
{
    CStaticPrntObj text(&engine);
    text.m_data.m_strText = QStringLiteral("1234567");
    EXPECT_EQ(text.SetProperty(textRequest(54, QStringLiteral("#,###,###"))), 1);
    EXPECT_EQ(text.m_data.m_strText, QStringLiteral("1,234,567"));
    text.m_data.m_strText = QStringLiteral("合計");
    // Text that is not a number cannot be formatted, so the request is refused.
    EXPECT_EQ(text.SetProperty(textRequest(54, QStringLiteral("#,###"))), 0);
}

TEST_F(PropertyTest, FontMustBelongToTheEngine)
{
    CStaticPrntObj text(&engine);  // made while the palette is empty: the default font
    auto *font = new CFont;
    font->CreateFont(40, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                     QStringLiteral("ＭＳ ゴシック"));
    ASSERT_EQ(engine.AppendFont(font), 0);
    // This font is never appended to the engine, so the request that carries it must be refused.
    CFont stranger;
    PROPVALUE p = request(11);
    p.font = &stranger;
    EXPECT_EQ(text.SetProperty(p), 0);
    p.font = font;
    EXPECT_EQ(text.SetProperty(p), 1);
    EXPECT_EQ(text.m_data.m_pFont, font);
    undo();
    EXPECT_EQ(text.m_data.m_pFont, engine.DefaultFont());
}

TEST_F(PropertyTest, WidthFitNeedsAViewAndMeasuresThroughIt)
{
    CStrPrntObj text(&engine);
    text.m_data.m_rcPrint = RECT{100, -100, 200, -150};
    EXPECT_EQ(text.SetProperty(request(75, 10)), 0) << "no view to measure on";

    struct Ruler : DesignHost {
        QSizeF MeasureScreenText(const CFont *, const QString &text) override
        {
            return QSizeF(text.size() * 40.0, 39.0);  // 40 units a full-width character
        }
    } view;
    engine.m_doc.m_pView = &view;
    EXPECT_EQ(text.SetProperty(request(75, 10)), 1);
    // Ten characters at half of the 40 units the view reports are 200 wide, added to the left edge
    // at 100.
    EXPECT_EQ(text.m_data.m_rcPrint.right, 100 + 200);  // 10 half-width characters of 20
    text.m_data.m_nVertical = 1;
    EXPECT_EQ(text.SetProperty(request(75, 2)), 1);
    // With vertical text the bottom edge moves instead: two characters of 39 make 78, and y runs
    // downwards into negative values, from -100 to -178.
    EXPECT_EQ(text.m_data.m_rcPrint.bottom, -100 - 78);
    // The view is a local object and the engine outlives it, so the pointer is cleared before the
    // view goes.
    engine.m_doc.m_pView = nullptr;
}

TEST_F(PropertyTest, UnknownIdsChangeNothing)
{
    CPagePrntObj page(&engine);
    CTyleObject tile(0, 0, 0, 100, -100);
    EXPECT_EQ(page.SetProperty(request(1, 5)), 0) << "page has no page-display mode";
    EXPECT_EQ(page.SetProperty(request(999, 5)), 0);
    EXPECT_EQ(tile.SetProperty(request(2, 1)), 0);
    EXPECT_EQ(entries(), 0u);
}

// These setters open a step of their own when a text really changes, so each call can be undone by
// itself.
TEST_F(PropertyTest, TextSettersMakeTheirOwnStep)
{
    CBitmapPrntObj image(&engine);
    const int before = engine.m_doc.m_undoHistory.step;
    image.SetConditionText(QStringLiteral("[Amount] > 0"));
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, before + 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().step, before + 1);
    image.SetConditionText(QStringLiteral("[Amount] > 0"));
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, before + 1) << "an unchanged text opens no step";

    CStrPrntObj text(&engine);
    text.SetMacroTexts(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, before + 2);
    // Both macro texts were set by one call and share its step, so one undo takes back two
    // entries.
    EXPECT_EQ(undo(), 2);
    EXPECT_TRUE(text.m_data.m_strMacro.isEmpty());
    EXPECT_TRUE(text.m_data.m_strLoadMacro.isEmpty());
    text.SetSumTags(QStringLiteral("A"));
    text.SetSumTags(QStringLiteral("a"));
    EXPECT_EQ(text.m_data.m_strSumTags, QStringLiteral("A")) << "compared without case";
}
