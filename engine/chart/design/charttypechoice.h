#pragma once
// The chart-type dialog's 21 choices and the chart kind and 3-D mode each
// stands for: 0-10 the flat kinds, 11-18 the prism and cylinder bars, 19 the
// 3-D pie, 20 the stock chart. Both the dialog's caller and the chart-type
// command convert through these two.

namespace chartdesign {

struct ChartType {
    int kind = 0;
    int mode3d = 0;   // 0 flat, 1 prism, 2 cylinder
    friend bool operator==(const ChartType &, const ChartType &) = default;
};

constexpr int kChoiceCount = 21;
constexpr int kStockChoice = 20;

// The choice for a chart; a pair without a 3-D choice gives the kind itself.
int ChartTypeToChoice(int kind, int mode3d);
// The kind and mode of a choice; a value outside 0-20 gives (0, 0).
ChartType ChoiceToChartType(int choice);

} // namespace chartdesign
