// Scale arithmetic of the bar and line charts as tables: automatic ranges,
// tick starts, minor divisions, units of large values and label texts.

#include "engine/chart/chartscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace chartscale;

namespace {

// min and max are the expected axis ends, and min may be the larger one when the axis runs
// downwards.
struct RangeCase {
    const char *name;
    double dataMax, dataMin;
    bool strict;
    double min, max;
    bool zeroRunsDown = false;
};

// The margin is a 25th of the spread: 110 and 10 give 100 / 25 = 4, so the top is 114. A minimum
// from zero up to a 3.5th of the spread pulls the start to 0: 10 is below 28.6, while 30 is above
// 70 / 3.5 = 20 and keeps its margin, 27.2. Equal values have no spread, so a tenth of the value
// is used: 40 gives 0 to 44, -10 gives -9 to -11.
const RangeCase kRanges[] = {
    {"spread_near_zero_starts_at_zero", 110, 10, false, 0, 114},
    {"spread_far_from_zero_keeps_margin", 100, 30, false, 27.2, 102.8},
    {"all_equal_positive", 40, 40, false, 0, 44},
    {"all_equal_positive_right", 40, 40, true, 0, 44},
    {"all_equal_negative_runs_down", -10, -10, false, -9, -11},
    {"all_equal_negative_right", -10, -10, true, -9, -11},
    {"all_zero", 0, 0, false, -1, 1},
    {"all_zero_right", 0, 0, true, -1, 1},
    {"all_zero_line_right_runs_down", 0, 0, true, 1, 0, true},
    {"stacked_sums", 60, 0, false, 0, 62.4},
    {"negative_minimum_gets_margin", 50, -50, false, -54, 54},
    // The minimum exactly at a 3.5th of the range: the left axis keeps the
    // margin, the right axis starts at 0.
    {"boundary_left", 35 + 35 / 3.5, 35 / 3.5, false, 35 / 3.5 - 35 / 25.0, 35 + 35 / 3.5 + 1.4},
    {"boundary_right", 35 + 35 / 3.5, 35 / 3.5, true, 0, 35 + 35 / 3.5 + 1.4},
};

class AutoRange : public testing::TestWithParam<RangeCase> {};

TEST_P(AutoRange, GivesTheAxis)
{
    const RangeCase &c = GetParam();
    // The maximum is passed before the minimum, the reverse of the result's order.
    const ValueRange r = AutoValueRange(c.dataMax, c.dataMin, c.strict, c.zeroRunsDown);
    EXPECT_NEAR(r.min, c.min, 1e-9);
    EXPECT_NEAR(r.max, c.max, 1e-9);
    // Only one repeated negative value, or zeros on the line chart's right
    // axis, give a range that runs downwards.
    const bool downward = (c.dataMax == c.dataMin && c.dataMax < 0) || c.zeroRunsDown;
    // Code that uses the range has to cope with min above max, so the table fixes exactly when
    // that happens.
    EXPECT_EQ(r.min > r.max, downward);
}

// Case names become part of the test names, so they must be unique in their table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AutoRange, testing::ValuesIn(kRanges),
                         [](const auto &info) { return std::string(info.param.name); });

struct TickCase {
    const char *name;
    double min, max, step;
    int length;
    int first;
};

// The index times the step is the first tick drawn: 27.2 with step 20 gives 2, the tick at 40, and
// -54 gives -2, the tick at -40. One unit of the 600 long axis from 20.05 to 100 is about 0.13, so
// the tick at 20, only 0.05 before the start, still counts.
const TickCase kTicks[] = {
    {"zero_start", 0, 100, 20, 600, 0},
    {"start_between_ticks", 27.2, 102.8, 20, 600, 2},
    {"start_a_hair_below_a_tick", 19.9999999999999, 100, 20, 600, 1},
    {"start_within_one_unit", 20.05, 100, 20, 600, 1},
    {"negative_start", -54, 54, 20, 600, -2},
};

class FirstTick : public testing::TestWithParam<TickCase> {};

TEST_P(FirstTick, StartsAtTheFirstTickInside)
{
    const TickCase &c = GetParam();
    EXPECT_EQ(FirstTickIndex(c.min, c.max, c.step, c.length), c.first);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstTick, testing::ValuesIn(kTicks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MinorDivisions, FollowTheStepLength)
{
    // The limits 50, 100 and 300 belong to the smaller number of divisions; each is tested
    // together with the next length above it.
    const std::pair<int, int> rows[] = {{0, 1},  {50, 1},  {51, 2},   {60, 2},   {100, 2},
                                        {101, 5}, {300, 5}, {301, 10}, {5000, 10}};
    for (const auto &[distance, divisions] : rows)
        EXPECT_EQ(MinorDivisions(distance), divisions) << distance;
}

// Adding a step of 0 never reaches the end of the scale, and a negative one moves away from it, so
// such steps have to be refused before a walk starts.
TEST(Steps, OnlyFinitePositiveStepsWalk)
{
    EXPECT_TRUE(StepUsable(0.5));
    EXPECT_FALSE(StepUsable(0));
    EXPECT_FALSE(StepUsable(-20));
    EXPECT_FALSE(StepUsable(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(StepUsable(std::nan("")));
}

struct UnitCase {
    const char *name;
    double lo, hi, min, max;
    QString unitText;  // empty: no unit
};

// The unit needs both large values and a wide enough range: 20000 to 20500 spans only 500 and gets
// none. In the last row the first pair, 0 to 100, decides, although the second pair reaches 50000.
const UnitCase kUnits[] = {
    {"thousands", 0, 50000, 0, 50000, QStringLiteral("x1,000")},
    {"millions", 0, 5000000, 0, 5000000, QStringLiteral("x1,000,000")},
    {"quarter_million", 0, 250000, 0, 250000, QStringLiteral("x1,000")},
    {"up_to_9999_none", 0, 9999, 0, 9999, QString()},
    {"narrow_range_none", 20000, 20500, 20000, 20500, QString()},
    {"fixed_user_range_decides", 0, 100, 0, 50000, QString()},
};

class Unit : public testing::TestWithParam<UnitCase> {};

TEST_P(Unit, DividesLargeScales)
{
    const UnitCase &c = GetParam();
    const double unit = ScaleUnit(c.lo, c.hi, c.min, c.max);
    // Without a unit the divisor must be exactly 1, which leaves the values as they are.
    if (c.unitText.isEmpty())
        EXPECT_EQ(unit, 1.0);
    else
        EXPECT_EQ(UnitText(unit), c.unitText);
}

INSTANTIATE_TEST_SUITE_P(Cases, Unit, testing::ValuesIn(kUnits),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TickLabel, UnitGroupingAndPlain)
{
    EXPECT_EQ(TickLabel(25000, 1000, false), QStringLiteral("25"));
    EXPECT_EQ(TickLabel(12500, 1000, false), QStringLiteral("12.5"));
    // -12.55 becomes -12.5 and not -12.6: the second decimal is cut off, not rounded.
    EXPECT_EQ(TickLabel(-12550, 1000, false), QStringLiteral("-12.5"));
    EXPECT_EQ(TickLabel(1234.5, 1, true), QStringLiteral("1,234.5"));
    EXPECT_EQ(TickLabel(1234.5, 1, false), QStringLiteral("1234.5"));
    // The sum is slightly more than 0.3 as a double, and the label must not show that remainder.
    EXPECT_EQ(TickLabel(0.1 + 0.2, 1, false), QStringLiteral("0.3"));
}

// An empty text counts as plain, and so do the listed ASCII signs, but the underscore and # do
// not, nor does any text with a Japanese character.
TEST(LabelText, PlainLabelsTurn)
{
    EXPECT_TRUE(IsPlainLabelText(QStringLiteral("ABC-1")));
    EXPECT_TRUE(IsPlainLabelText(QString()));
    EXPECT_TRUE(IsPlainLabelText(QStringLiteral("$ 10% (x)\\!")));
    EXPECT_FALSE(IsPlainLabelText(QStringLiteral("4月")));
    EXPECT_FALSE(IsPlainLabelText(QStringLiteral("a_b")));
    EXPECT_FALSE(IsPlainLabelText(QStringLiteral("a#")));
}

TEST(LabelText, UprightReplacements)
{
    EXPECT_EQ(VerticalLabelText(QStringLiteral("(株)テスト")), QStringLiteral("㈱テスト"));
    // The bracketed 有 has to be matched as a whole before single brackets are replaced; otherwise
    // the full-width brackets would turn into ∧ and ∨, as they do around the 1 in the next case.
    EXPECT_EQ(VerticalLabelText(QStringLiteral("（有）A-B_C")), QStringLiteral("㈲A|B|C"));
    EXPECT_EQ(VerticalLabelText(QStringLiteral("データー（1）")), QStringLiteral("デ｜タ｜∧1∨"));
    // ASCII hyphens and underscores become an ASCII bar, whereas these wider dashes become the
    // full-width one.
    EXPECT_EQ(VerticalLabelText(QStringLiteral("a―b‐c－d")), QStringLiteral("a｜b｜c｜d"));
}

} // namespace
