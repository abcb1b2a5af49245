#pragma once
// What the Excel device makes of pens, brushes and page settings: border
// styles, fill patterns, header and footer codes, paper kinds and margins.

#include "platform/dc/gditypes.h"

#include <QString>

namespace excel {

// Line styles of a cell border.
enum BorderLine : int { kContinuous = 0, kDash = -4115, kDot = -4118, kDashDot = 3 };

struct BorderStyle {
    bool draw = false;  // false for the null pen
    int lineStyle = kContinuous;
    int weight = 1;     // 1 thin, 2 medium, 3 thick
};

// The border of a pen (style, width in 0.1 mm).
BorderStyle BorderFromPen(const LOGPEN &pen);
// The fill pattern of a brush; -1 for a hollow brush (no fill).
int FillPatternFromBrush(const LOGBRUSH &brush);
// The pattern of the form's 8 x 8 fills (every other pixel in the fill
// colour): the sheet's half-tone pattern in that colour.
constexpr int kHalfTonePattern = 7;

// The header and footer insert codes of the settings dialog as the sheet's codes.
QString ConvertHeaderFooterCodes(QString text);
// The paper kind the sheet writer turns into a paper size code (any other: A4).
int PaperKindFromName(const QString &paperName);

struct PageMargins {
    int top = 0, bottom = 0, left = 0, right = 0, header = 0, footer = 0;  // points
};
// Margins given in 0.1 mm (0 or less: the defaults 6 mm top and bottom, 4.5 mm
// left and right; at least 10 mm above a header and below a footer).
PageMargins MarginsInPoints(double top, double bottom, double left, double right,
                            double header, double footer, bool hasHeader, bool hasFooter);

} // namespace excel
