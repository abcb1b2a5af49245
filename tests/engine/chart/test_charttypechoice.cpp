// The chart-type dialog's choices and the chart kind and 3-D mode behind
// each, both ways.

#include "engine/chart/design/charttypechoice.h"

#include <gtest/gtest.h>

namespace {

using chartdesign::ChartType;
using chartdesign::ChartTypeToChoice;
using chartdesign::ChoiceToChartType;

TEST(ChartTypeChoice, ChartsGiveTheirChoices)
{
    struct Row {
        int kind, mode, choice;
    } rows[] = {
        {0, 0, 0},  {0, 1, 11}, {0, 2, 12}, {1, 1, 13}, {1, 2, 14}, {9, 1, 15},
        {9, 2, 16}, {10, 1, 17}, {10, 2, 18}, {5, 1, 19},
        // A pie in cylinder mode has no 3-D choice: the flat pie.
        {5, 2, 5},  {11, 0, 20}, {11, 2, 20}, {3, 1, 3}, {8, 0, 8},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ChartTypeToChoice(r.kind, r.mode), r.choice) << r.kind << "," << r.mode;
}

TEST(ChartTypeChoice, ChoicesGiveTheirChartsAndComeBack)
{
    EXPECT_EQ(ChoiceToChartType(19), (ChartType{5, 1}));
    EXPECT_EQ(ChoiceToChartType(20), (ChartType{11, 0}));
    EXPECT_EQ(ChoiceToChartType(7), (ChartType{7, 0}));
    EXPECT_EQ(ChoiceToChartType(21), (ChartType{0, 0}));
    EXPECT_EQ(ChoiceToChartType(-1), (ChartType{0, 0}));
    for (int choice = 0; choice < chartdesign::kChoiceCount; ++choice) {
        const ChartType t = ChoiceToChartType(choice);
        EXPECT_EQ(ChartTypeToChoice(t.kind, t.mode3d), choice) << choice;
    }
}

} // namespace
