// The ladder area dialog's logic without widgets: shown and stored values
// with both view shifts, the checks in order with their focus, the margins'
// report-header rule, the lower-data boundary put under the detail boundary,
// and the fill radios.

#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"
#include "ui/run/ladderarealogic.h"

#include <gtest/gtest.h>

using rundialogs::LadderAreaLogic;

namespace {

// A ladder form: header at -1000, rows of 500 from -3000, limit -25000,
// footer -26000 (0.01 mm, y up).
LayoutSettings Ladder()
{
    LayoutSettings l;
    l.m_nSheetType = 2;
    // Indexes 0 and 1 are the paper's left and right, 2 the first page's header boundary, 3 the
    // header boundary, 4 the lower data boundary, 5 the detail's lower boundary and 6 the footer
    // boundary. Indexes 2 to 6 must keep falling, or Check() refuses the form before a test
    // reaches its own case.
    l.m_nLadderValues = {1000, 19000, -1000, -3000, -3500, -25000, -26000, -2000, -1500};
    return l;
}

}  // namespace

TEST(LadderAreaLogic, ShownAndStoredRoundTripWithShifts)
{
    const struct {
        int xshift, yshift;
    } shifts[] = {{0, 0}, {1000, 500}, {-30, 70}};
    for (const auto &sh : shifts) {
        SCOPED_TRACE(sh.xshift);
        LadderAreaLogic d(false);
        d.LoadSettings(Ladder(), sh.xshift, sh.yshift);
        EXPECT_EQ(d.shown(0), 1000 + sh.xshift);
        EXPECT_EQ(d.shown(1), 19000 + sh.xshift);
        // Vertical boundaries are shown with the sign turned and yshift added: -1000 with a yshift
        // of 500 shows 1500. Index 8 turns the sign after adding, so its shift works the other
        // way: -1500 with 500 shows 1000.
        EXPECT_EQ(d.shown(2), sh.yshift + 1000);
        EXPECT_EQ(d.shown(3), sh.yshift + 3000);
        EXPECT_EQ(d.shown(8), -(-1500 + sh.yshift));
        const auto a = d.GetSettings(sh.xshift, sh.yshift);
        // GetSettings must be given the shifts LoadSettings got, or the stored values would move
        // by the difference.
        EXPECT_EQ(a.values, Ladder().m_nLadderValues);
        EXPECT_EQ(a.colour, kColorNotSet);
    }
}

TEST(LadderAreaLogic, ChecksInOrderWithMessagesAndFocus)
{
    struct Case {
        int index, value;  // one shown field changed from the form's
        bool margins;
        int field;
        const char *message;
    };
    // Each row changes one value of a valid form, so the first failing check is known. Rows come
    // in pairs around a limit: a lower data boundary of 2999 is refused against the header's 3000,
    // while 3000 itself passes.
    const Case cases[] = {
        {8, -1, false, 1087, "0 から 300000 までの整数を入力してください。"},
        {8, 300001, false, 1087, "0 から 300000 までの整数を入力してください。"},
        {0, -1, false, 1067, "用紙左上は０から20000の間で設定してください"},
        {0, 20001, false, 1067, "用紙左上は０から20000の間で設定してください"},
        {2, 499, false, 0, ""},
        {2, 499, true, 1069, "1ページ目ヘッダ境界は500からヘッダ境界の間で設定してください"},
        {2, -1, false, 1069, "1ページ目ヘッダ境界は０からヘッダ境界の間で設定してください"},
        {2, 3000, false, 1084, "ヘッダ境界は1ページ目ヘッダ境界と下側データ境界の間で設定してください"},
        {4, 2999, false, 1084, "ヘッダ境界は1ページ目ヘッダ境界と下側データ境界の間で設定してください"},
        {4, 3000, false, 0, ""},
        {5, 3400, false, 1085, "下側データ境界はヘッダ境界と明細欄下側境界の間で設定してください"},
        {6, 24999, false, 1070, "明細欄下側境界は下側データ境界とフッタ境界の間で設定してください"},
        {1, 999, false, 1068, "用紙右上は用紙左上から20000の間で設定してください"},
        {1, 20001, false, 1068, "用紙右上は用紙左上から20000の間で設定してください"},
        {6, 29001, false, 1086, "フッタ境界は明細欄下側境界から29000の間で設定してください"},
        {7, -99999, false, 0, ""},  // the later pages' start is not checked
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        LadderAreaLogic d(c.margins);
        d.LoadSettings(Ladder(), 0, 0);
        d.SetLimits(20000, 29000);
        d.SetShown(c.index, c.value);
        const auto r = d.Check();
        EXPECT_EQ(r.field, c.field);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
}

// Check() lets the two boundaries be equal, and GetSettings separates them: the lower one goes 1
// unit further down when the form has groups and 10 units when it has none.
TEST(LadderAreaLogic, EqualDetailAndLowerDataStoreTheLowerOneBelow)
{
    for (bool groups : {false, true}) {
        SCOPED_TRACE(groups);
        LayoutSettings l = Ladder();
        if (groups)
            l.m_ladderGroups.push_back(std::make_unique<CRaderGroup>());
        LadderAreaLogic d(false);
        d.LoadSettings(l, 0, 0);
        d.SetLimits(20000, 29000);
        d.SetShown(4, 3000);
        EXPECT_FALSE(d.Check());
        const auto a = d.GetSettings(0, 0);
        EXPECT_EQ(a.values[3], -3000);
        EXPECT_EQ(a.values[4], groups ? -3001 : -3010);
    }
}

TEST(LadderAreaLogic, FillRadiosDriveTheColourControls)
{
    LadderAreaLogic d(false);
    d.LoadSettings(Ladder(), 0, 0);
    EXPECT_EQ(d.fillRadio(), 0);
    EXPECT_FALSE(d.colourControlsEnabled());
    // Choosing a fill brings in the grey by itself, as the loaded form has no colour set.
    d.ChooseFill(1);
    EXPECT_TRUE(d.colourControlsEnabled());
    EXPECT_EQ(d.colour(), RGB(128, 128, 128));
    d.ChooseStart(1);
    auto a = d.GetSettings(0, 0);
    EXPECT_EQ(a.stripe, 1);
    EXPECT_EQ(a.stripeStart, 1);
    EXPECT_EQ(a.colour, RGB(128, 128, 128));
    // Going back to no fill also drops the colour on storing, so a form without stripes never
    // keeps the grey.
    d.ChooseFill(0);
    EXPECT_FALSE(d.colourControlsEnabled());
    a = d.GetSettings(0, 0);
    EXPECT_EQ(a.stripe, 0);
    EXPECT_EQ(a.colour, kColorNotSet);
}
