#pragma once
// Constant lists shared by the chart, the designer's ribbon and the barcode
// code, built before main and kept for the whole run. Users index them
// directly and check the range first.

#include <QString>

#include <array>

// Chart kind names by kind number 0-18.
extern const std::array<QString, 19> ChartKindNames;
// Line style names by line style choice 0-3.
extern const std::array<QString, 4> LineStyleNames;
// Line width choices as texts.
extern const std::array<QString, 11> LineWidthChoices;
// Zoom choices in ribbon order.
extern const std::array<QString, 8> ZoomChoices;
// One-character texts of the barcode control codes, set by the barcode code
// in the order of its control-code names; only the first eight are used.
extern std::array<QString, 10> BarcodeControlCodeTexts;
