// The sticker dialogs' logic without widgets: the sheet's shown and stored
// values, the single-sticker defaults, the direction, the spins, OK's checks
// in order (16-bit fields included), and the display area's defaults, clear,
// shapes and texts.

#include "engine/model/formdocument.h"
#include "ui/run/stickerlogic.h"

#include <gtest/gtest.h>

using rundialogs::DisplayAreaLogic;
using rundialogs::StickerTypeLogic;

namespace {

LayoutSettings Sheet(int cols, int rows)
{
    LayoutSettings l;
    l.m_nSheetType = 1;
    // The form holds the counts in 16 bits, so callers must pass values that fit.
    l.m_nStickerCols = std::int16_t(cols);
    l.m_nStickerRows = std::int16_t(rows);
    l.m_nStickerWidth = 9000;
    // Heights are stored negative, and the logic shows this one as 4000.
    l.m_nStickerHeight = -4000;
    l.m_nStickerStartX = 300;
    l.m_nStickerStartY = -200;
    l.m_nStickerOrder = 1;
    return l;
}

// The defaults go in before the sheet, and they differ from every size and start in Sheet(), so a
// test can see whether they were taken.
StickerTypeLogic Loaded(int cols, int rows, int xshift = 0, int yshift = 0)
{
    StickerTypeLogic d;
    d.SetSingleStickerDefaults(-500, -500, 21000, 29700);
    d.LoadSettings(Sheet(cols, rows), xshift, yshift);
    return d;
}

}  // namespace

TEST(StickerTypeLogic, ShowsAndStoresWithTheViewShifts)
{
    StickerTypeLogic d = Loaded(3, 4, 100, 50);
    EXPECT_EQ(d.columns(), 3);
    EXPECT_EQ(d.rows(), 4);
    EXPECT_EQ(d.width(), 9000);
    EXPECT_EQ(d.height(), 4000);
    // Starts are shown with the shift added: 300 + 100 is 400 and -200 + 50 is -150. GetSettings
    // takes the same shifts off again, while sizes and counts are not shifted.
    EXPECT_EQ(d.hstart(), 400);
    EXPECT_EQ(d.vstart(), -150);
    EXPECT_EQ(d.direction(), 1);
    EXPECT_TRUE(d.directionEnabled());
    EXPECT_FALSE(d.Check(100, 50));
    const auto s = d.GetSettings(100, 50);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.width, 9000);
    EXPECT_EQ(s.height, -4000);
    EXPECT_EQ(s.hstart, 300);
    EXPECT_EQ(s.vstart, -200);
    EXPECT_EQ(s.order, 1);
}

// The defaults come in on the edit that completes 1 x 1, whichever field that is. From 3 x 4,
// setting the columns to 1 gives 1 x 4 and changes nothing yet; setting the rows to 1 then
// replaces all four values.
TEST(StickerTypeLogic, OneByOneTakesTheSingleStickerDefaultsInEitherOrder)
{
    struct Case {
        const char *name;
        bool columnsFirst;
        int cols, rows;
        bool replaced;
    };
    const Case cases[] = {
        {"columns then rows", true, 1, 1, true},
        {"rows then columns", false, 1, 1, true},
        {"two by one", true, 2, 1, false},
        {"one by two", false, 1, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StickerTypeLogic d = Loaded(3, 4);
        if (c.columnsFirst) {
            d.EditColumns(c.cols);
            d.EditRows(c.rows);
        } else {
            d.EditRows(c.rows);
            d.EditColumns(c.cols);
        }
        EXPECT_EQ(d.width(), c.replaced ? 21000 : 9000);
        EXPECT_EQ(d.height(), c.replaced ? 29700 : 4000);
        EXPECT_EQ(d.hstart(), c.replaced ? -500 : 300);
        EXPECT_EQ(d.vstart(), c.replaced ? -500 : -200);
    }
}

TEST(StickerTypeLogic, OneColumnForcesRowByRowAndSpinsStayAtOne)
{
    // The sheet is stored with order 1, but with one column the direction is forced to 0 already
    // on loading.
    StickerTypeLogic opened = Loaded(1, 5);
    EXPECT_FALSE(opened.directionEnabled());
    EXPECT_EQ(opened.direction(), 0);

    StickerTypeLogic d = Loaded(2, 2);
    EXPECT_EQ(d.direction(), 1);
    d.SpinColumns(-1);
    EXPECT_EQ(d.columns(), 1);
    EXPECT_FALSE(d.directionEnabled());
    EXPECT_EQ(d.direction(), 0);
    d.SpinColumns(-1);
    EXPECT_EQ(d.columns(), 1);
    d.SpinRows(-1);
    // The second step down must stay at 1, since a count of 0 is not allowed.
    d.SpinRows(-1);
    EXPECT_EQ(d.rows(), 1);
    EXPECT_EQ(d.width(), 21000);  // 1 x 1 reached through the spins
    d.SpinColumns(+1);
    EXPECT_EQ(d.columns(), 2);
    // A second column makes the direction a choice again.
    EXPECT_TRUE(d.directionEnabled());
}

TEST(StickerTypeLogic, OkRefusesInOrderWithTheFieldToFocus)
{
    struct Case {
        int cols, rows, width, height, hstart, vstart;
        int field;
        const char *message;
    };
    // Several rows have more than one bad value, which fixes the order of the checks: columns,
    // rows, height, then width. In the fourth row both sizes are 0 and the height is named.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 1039, "列数は１以上に設定してください。"},
        {1, 0, 0, 0, 0, 0, 1108, "行数は１以上に設定してください。"},
        {1, -3, 0, 0, 0, 0, 1108, "行数は１以上に設定してください。"},
        {1, 1, 0, 0, 0, 0, 1382, "高さは１以上に設定してください。"},
        {1, 1, 0, 1, 0, 0, 1381, "幅は１以上に設定してください。"},
        {40000, 1, 1, 1, 0, 0, 1039, "列数は１から32767の間で設定してください。"},
        {1, 40000, 1, 1, 0, 0, 1108, "行数は１から32767の間で設定してください。"},
        // 40000 would be stored as -25536: refused, with the shown range.
        {1, 1, 1, 1, 40000, 0, 1065, "横開始位置は-32668から32867の間で設定してください。"},
        {1, 1, 1, 1, 0, -40000, 1066, "縦開始位置は-32718から32817の間で設定してください。"},
        {1, 1, 1, 1, 32867, -32718, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        StickerTypeLogic d = Loaded(2, 2);
        // Sets all six values as they are, without the 1 x 1 defaults. Otherwise the zero sizes in
        // the 1 x 1 rows would be replaced before Check() saw them.
        d.SetFields(c.cols, c.rows, c.width, c.height, c.hstart, c.vstart);
        // The allowed range is that of 16 bits moved by the shift: -32768 + 100 to 32767 + 100
        // across, and -32768 + 50 to 32767 + 50 down. The last row sits exactly on two of these
        // ends and passes.
        const auto r = d.Check(100, 50);
        EXPECT_EQ(r.field, c.field);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
}

TEST(DisplayAreaLogic, DefaultsClearShapesAndTexts)
{
    PaperSettings paper;
    LayoutSettings layout;
    layout.m_nStickerWidth = 5000;
    layout.m_nStickerHeight = -3000;
    DisplayAreaLogic d;
    d.Load(paper, layout);
    // An area that was never set opens with empty texts, not zeros, and so without the shapes.
    EXPECT_TRUE(d.width().isEmpty());
    EXPECT_FALSE(d.shapesEnabled());
    d.FillDefaults();
    EXPECT_EQ(d.width(), "490");
    EXPECT_EQ(d.height(), "290");
    EXPECT_EQ(d.hstart(), "50");
    EXPECT_EQ(d.vstart(), "50");
    EXPECT_TRUE(d.shapesEnabled());
    d.ChooseShape(2);
    EXPECT_TRUE(d.cornerEnabled());
    EXPECT_EQ(d.corner(), "100");
    // Another shape disables the corner field but keeps its text, and the 100 is still stored
    // below.
    d.ChooseShape(1);
    EXPECT_FALSE(d.cornerEnabled());
    EXPECT_EQ(d.corner(), "100");
    auto a = d.GetSettings();
    EXPECT_EQ(a.width, 490);
    EXPECT_EQ(a.height, 290);
    EXPECT_EQ(a.shape, 1);
    EXPECT_EQ(a.corner, 100);

    // Clearing also resets the shape to 0. The empty texts pass Check() and are stored as 0.
    d.ClearAll();
    EXPECT_FALSE(d.shapesEnabled());
    EXPECT_EQ(d.shape(), 0);
    EXPECT_FALSE(d.Check());
    a = d.GetSettings();
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0);
    EXPECT_EQ(a.corner, 0);

    // One size text alone does not offer the shapes.
    d.SetTexts("", "", "10", "", "");
    // The shapes need both the width and the height; here only the width has a text.
    EXPECT_FALSE(d.shapesEnabled());
}

TEST(DisplayAreaLogic, OpensOnASetAreaAndRefusesStartsBeyondSixteenBits)
{
    PaperSettings paper;
    paper.m_nLabelLeft = 12;
    paper.m_nLabelTop = 34;
    paper.m_nLabelWidth = 400;
    paper.m_nLabelHeight = 200;
    paper.m_nLabelShape = 2;
    paper.m_nLabelCorner = 0;
    DisplayAreaLogic d;
    d.Load(paper, LayoutSettings{});
    EXPECT_EQ(d.hstart(), "12");
    EXPECT_EQ(d.height(), "200");
    EXPECT_EQ(d.shape(), 2);
    // A stored corner of 0 opens as an empty field, even though shape 2 is chosen.
    EXPECT_TRUE(d.corner().isEmpty());

    struct Case {
        const char *hstart, *vstart, *corner;
        int field;
    };
    // The starts and the corner must fit 16 bits, with no shift involved. -32769 is one too low,
    // while the last row passes with both ends of the range and a text that is no number, which
    // counts as 0.
    const Case cases[] = {
        {"40000", "0", "", 1065},
        {"0", "-32769", "", 1066},
        {"0", "0", "70000", 1163},
        {"abc", "-32768", "32767", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hstart);
        // Replaces all five texts, so nothing is left over from the row before.
        d.SetTexts(c.hstart, c.vstart, "1", "1", c.corner);
        EXPECT_EQ(d.Check().field, c.field);
    }
    EXPECT_EQ(DisplayAreaLogic::TextValue("abc"), 0);
    EXPECT_EQ(DisplayAreaLogic::TextValue(""), 0);
    EXPECT_EQ(DisplayAreaLogic::TextValue("-7"), -7);
}
