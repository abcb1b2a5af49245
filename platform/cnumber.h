#pragma once
// Number conversions of the C run time, always in the C locale (Qt sets the
// user's locale at start-up, which would change the decimal point of
// strtod and printf).

#include <QByteArray>
#include <QStringView>

namespace platform {

// Like wcstod: skips leading white space, then reads an optional sign,
// digits with an optional point and an optional exponent. `used` gets the
// number of units read (0 when nothing converts, and the result is 0).
double parseLeadingDouble(QStringView text, qsizetype *used = nullptr);

// Exact decimal text of x with `decimals` digits after the point, rounded
// as printf "%.*f" does (no grouping, "-" for negative values, "inf"/"nan").
QByteArray formatFixed(double x, int decimals);

} // namespace platform
