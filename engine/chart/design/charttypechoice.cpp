/*
 * Converts between a dialog choice and a pair of chart kind and 3-D mode, using one table in which
 * the position plus 11 is the choice.
 */
#include "engine/chart/design/charttypechoice.h"

#include <array>
#include <cstddef>

namespace chartdesign {

namespace {

// Choices 11-20 in order; 0-10 are the flat kinds themselves.
constexpr std::array<ChartType, 10> kSolidChoices{{
    {0, 1}, {0, 2}, {1, 1}, {1, 2}, {9, 1}, {9, 2}, {10, 1}, {10, 2}, {5, 1}, {11, 0},
}};

} // namespace

int ChartTypeToChoice(int kind, int mode3d)
{
    if (kind == 11)
        return kStockChoice;
    // The last pair is the stock chart, already answered above for any mode. {9, 2} is found at 5
    // and gives 16.
    for (std::size_t i = 0; i + 1 < kSolidChoices.size(); ++i) {
        if (kSolidChoices[i] == ChartType{kind, mode3d})
            return int(i) + 11;
    }
    return kind;
}

ChartType ChoiceToChartType(int choice)
{
    if (choice >= 0 && choice <= 10)
        return {choice, 0};
    if (choice >= 11 && choice < kChoiceCount)
        return kSolidChoices[std::size_t(choice - 11)];
    return {};
}

} // namespace chartdesign
