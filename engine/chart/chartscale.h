#pragma once
// Scale arithmetic shared by the bar, horizontal-bar and line renderers:
// automatic value ranges, the unit of large scale values ("x1,000"), where the
// ticks of a scale start, how finely a step is divided by minor marks, and the
// texts of tick and item labels. Plain functions without a device, so that
// the rules can be checked as tables.

#include <QString>

namespace chartscale {

struct ValueRange {
    double min = 0.0;
    double max = 0.0;
};

// The automatic range of a value axis from the largest and smallest value
// (for stacked charts the largest sum and 0). A margin of a 25th of the data
// range is added on top, and below when the minimum is negative or lies far
// from 0 (at or above a 3.5th of the range; strictly above with strictBelow).
// One repeated value v gives 0 to 1.1 v, or 0.9 v to 1.1 v when v is negative
// (a range that runs downwards); all values 0 give -1 to 1, or 1 to 0 with
// zeroRunsDown (the line chart's right axis).
ValueRange AutoValueRange(double dataMax, double dataMin, bool strictBelow = false,
                          bool zeroRunsDown = false);

// A step that a scale walk can use: finite and above 0. Any other step draws
// no scale (the walks would never end).
bool StepUsable(double step);

// The whole part of a / b (with the rounding epsilon of its magnitude, so a
// quotient a hair below a whole number counts as that number), and the rest
// of the quotient in *fraction.
int SplitQuotient(double a, double b, double *fraction);

// Index k of the first major tick (at k x step) of a scale from min to max
// drawn over `length` units: a first multiple that lies less than one unit
// inside the scale's start is kept, else the next one.
int FirstTickIndex(double min, double max, double step, int length);

// Minor divisions of one step that is `distance` units long on the axis.
int MinorDivisions(int distance);

// The unit by which the labels of a scale from min to max are divided: 1, or
// 1000, 1000000 ... when the larger magnitude of lo and hi (the user's range
// of a fixed left axis, else min and max) exceeds 9999.
double ScaleUnit(double lo, double hi, double min, double max);

// "x" and the unit with digit grouping: "x1,000".
QString UnitText(double unit);

// The label of a tick value: with a unit other than 1 the value in that unit
// cut to one decimal; else grouped ("12,500") or plain ("12500").
QString TickLabel(double value, double unit, bool grouping);

// A label that may be written turned by -90 degrees: Latin letters, digits,
// blanks and ( ) . , - / + * % \ $ ! only (an empty text counts).
bool IsPlainLabelText(const QString &text);

// The replacements that make a label readable in upright vertical writing
// with a horizontal font: dashes become vertical bars, "(株)" "㈱", brackets
// wedges.
QString VerticalLabelText(const QString &text);

} // namespace chartscale
