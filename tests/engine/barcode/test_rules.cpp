// The rules every drawer shares: the module-width rule, the ratio, the type
// names and the character tests.

#include "engine/barcode/barcodetypes.h"
#include "engine/barcode/barlist.h"
#include "engine/barcode/twowidth.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

// Checks the functions that settle widths, ratios, names and characters against literal expected
// values, without drawing anything. The width rule and the type names are driven by tables, and a
// failing check prints the row's label or name; the rest is checked call by call. The tests share
// no state, so they can run in any order.
struct RuleCase {
    const char *name;
    double m;
    int ySign;
    bool fit;
    double width;
    bool refused;
    bool warned;
};

// The same 100.0 / 113, about 0.88, is refused with ySign 1 but raised to 1.0 with ySign -1. The
// warning goes by the width before truncation: 2.9999999999999996 still warns although its width
// comes out as 3.0.
const RuleCase kRuleCases[] = {
    {"100 units over 95 modules, whole units", 100.0 / 95, 1, false, 1.0, false, true},
    {"100 units over 95 modules, fit", 100.0 / 95, 1, true, 100.0 / 95, false, true},
    {"below one unit refused with y up", 100.0 / 113, 1, true, 0.0, true, false},
    {"below one pixel raised to one", 100.0 / 113, -1, false, 1.0, false, false},
    {"2.5 with fit: warning box and the symbol", 2.5, 1, true, 2.5, false, true},
    {"3.18 is not thin", 3.18, 1, false, 3.0, false, false},
    {"a hair below 3 truncates to 3", 2.9999999999999996, 1, false, 3.0, false, true},
    {"pixels never warn", 2.0, -1, false, 2.0, false, false},
};

class ModuleRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ModuleRule, RefusesWarnsAndTruncates)
{
    const RuleCase &c = GetParam();
    const ModuleWidth w = ApplyModuleWidthRule(c.m, c.ySign, c.fit, true);
    EXPECT_EQ(w.refused, c.refused) << c.name;
    EXPECT_EQ(w.thinWarning, c.warned) << c.name;
    // A refused row holds 0.0 only as a filler, so its width is not compared.
    if (!c.refused) {
        EXPECT_DOUBLE_EQ(w.width, c.width) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleRule, ::testing::ValuesIn(kRuleCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(ModuleRule, ControlHasNoThinWarning)
{
    EXPECT_FALSE(ApplyModuleWidthRule(2.0, 1, true, false).thinWarning);
    EXPECT_TRUE(ApplyModuleWidthRule(0.5, 1, true, false).refused);
}

TEST(ModuleRule, TwoWidthFormulasTruncateBeforeTheRule)
{
    // ITF, 4 digits, R = 3: 45 modules; a 450-unit frame gives 10.
    EXPECT_DOUBLE_EQ(ITFModuleCount(4, 3.0), 45.0);
    EXPECT_DOUBLE_EQ(ITFModuleWidth(450.0, 4, false, 3.0), 10.0);
    // 460 / 45 is about 10.2, and the fraction is already dropped here, before
    // ApplyModuleWidthRule sees the width.
    EXPECT_DOUBLE_EQ(ITFModuleWidth(460.0, 4, false, 3.0), 10.0);
    EXPECT_DOUBLE_EQ(ITFModuleCount(4, 2.5), 40.5);
    // The 5 counts start and stop, which leaves 3 data characters: 3 * (3R + 7) + 13 + 6R is 79 at
    // R = 3.
    EXPECT_DOUBLE_EQ(Code39ModuleCount(5, 3.0), 3 * 3.0 * 3 + 7 * 3 + 13 + 6 * 3.0);
}

TEST(Ratio, OnlyFitKeepsARatioWithinTwoToThree)
{
    EXPECT_EQ(EffectiveRatio(1.5, true), 3.0);
    EXPECT_EQ(EffectiveRatio(3.5, true), 3.0);
    EXPECT_EQ(EffectiveRatio(2.5, false), 3.0);
    // Both ends of the range belong to it: 2.0 and 3.0 are kept, while 1.5 and 3.5 fall back to
    // 3.0.
    EXPECT_EQ(EffectiveRatio(2.0, true), 2.0);
    EXPECT_EQ(EffectiveRatio(3.0, true), 3.0);
    EXPECT_EQ(EffectiveRatio(0.0, true), 3.0); // cells pass 0.0
}

struct NameCase {
    const char16_t *name;
    BarcodeKind kind;
};

// Names are matched exactly and by case, except that text may follow a customer name. The longer
// prefix with the full-width Ｆ has to win over the plain one, or both would give Customer.
const NameCase kNameCases[] = {
    {u"CODE128", BarcodeKind::Unknown},
    {u"code39", BarcodeKind::Unknown},
    {u"", BarcodeKind::Unknown},
    {u"JAN13_Flat", BarcodeKind::JAN13Flat},
    {u"カスタマバーコード", BarcodeKind::Customer},
    {u"カスタマバーコードX", BarcodeKind::Customer},
    {u"カスタマバーコードＦ", BarcodeKind::CustomerF},
    {u"カスタマバーコードＦ2", BarcodeKind::CustomerF},
    {u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", BarcodeKind::PrinterFont},
    {u"GS1-DataMatrix", BarcodeKind::GS1DataMatrix},
};

TEST(TypeNames, ExactNamesAndTheCustomerPrefix)
{
    for (const NameCase &c : kNameCases)
        EXPECT_EQ(BarcodeKindOfTypeName(QString::fromUtf16(c.name)), c.kind)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(TypeNames, TwentyNamesInThePageOrder)
{
    std::array<QString, 20> names;
    GetBarcodeTypeNames(names);
    EXPECT_EQ(names[0], QStringLiteral("ITF"));
    EXPECT_EQ(names[14], QString::fromUtf16(u"カスタマバーコード"));
    EXPECT_EQ(names[15], QString::fromUtf16(u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ"));
    EXPECT_EQ(names[19], QStringLiteral("GS1-DataMatrix"));
    for (const QString &n : names) {
        // The Ｆ name is recognised by BarcodeKindOfTypeName but is not offered in the list.
        EXPECT_NE(n, QString::fromUtf16(u"カスタマバーコードＦ"));
        EXPECT_NE(BarcodeKindOfTypeName(n), BarcodeKind::Unknown) << n.toStdString();
    }
}

TEST(CharacterTests, WhatEachTestRefuses)
{
    EXPECT_TRUE(PassesHalfWidthTest(u'7'));
    EXPECT_FALSE(PassesHalfWidthTest(u'７'));
    EXPECT_TRUE(PassesCode128Test(u'a'));
    EXPECT_FALSE(PassesCode128Test(u'ｱ')); // half-width katakana
    EXPECT_FALSE(PassesCode128Test(u'Ａ'));
    EXPECT_TRUE(PassesCustomerTest(u'-')); // the hyphen is not a symbol
    EXPECT_FALSE(PassesCustomerTest(u'+'));
    EXPECT_FALSE(PassesCustomerTest(u'ア'));
    // Positions count from 0 and are not digit values: '0' stands at 9. A character that is not in
    // the alphabet gives -1.
    EXPECT_EQ(IndexOfSymbolChar(kCode39Alphabet, u'0'), 9);
    EXPECT_EQ(IndexOfSymbolChar(kNw7Alphabet, u'a'), 20);
    EXPECT_EQ(IndexOfSymbolChar(kCustomerAlphabet, u'a'), -1);
}

TEST(MatrixModule, SmallerOfTheTwoSides)
{
    EXPECT_DOUBLE_EQ(MatrixModuleSize(100, -60, 21, 21), 60.0 / 21);
    // The row count comes before the column count: 180 / 18 and 80 / 8 both give 10, while swapped
    // counts would give 80 / 18, about 4.4.
    EXPECT_DOUBLE_EQ(MatrixModuleSize(180, 80, 8, 18), 10.0);
    // A matrix without modules gives 0.0 instead of a division by zero.
    EXPECT_EQ(MatrixModuleSize(100, 100, 0, 0), 0.0);
}

} // namespace
