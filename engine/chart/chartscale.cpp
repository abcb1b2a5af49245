/*
 * Turns the data limits of a chart into a value axis: a range with margins, the index of its first
 * tick, its minor divisions, and the unit and text of its labels. The functions keep no state
 * between calls and work on plain numbers and strings. FirstTickIndex builds on SplitQuotient,
 * which gives it both the whole part and the rest. Two further functions test and rewrite label
 * text for vertical writing.
 */
#include "engine/chart/chartscale.h"

#include "engine/base/numtext.h"

#include <cmath>

namespace chartscale {

ValueRange AutoValueRange(double dataMax, double dataMin, bool strictBelow, bool zeroRunsDown)
{
    ValueRange r;
    const double d = dataMax - dataMin;
    if (d != 0.0) {
        r.max = dataMax;
        r.min = dataMin;
    } else if (dataMax == 0.0) {
        r.max = zeroRunsDown ? 0.0 : 1.0;
        r.min = zeroRunsDown ? 1.0 : -1.0;
    } else if (dataMax > 0.0) {
        r.max = 1.1 * dataMax;
        r.min = 0.0;
    } else {
        // Both ends are scaled from the value: the range runs downwards and
        // the scale walks draw no ticks on it.
        r.max = 1.1 * dataMax;
        r.min = 0.9 * dataMin;
    }
    // The distance from 0 is judged before the margin goes on. Data from 50 to 100 has d = 50 and
    // a limit of about 14.3, so the range becomes 48 to 102; data from 10 to 100 starts at 0 and
    // ends at 103.6.
    const bool farFromZero = strictBelow ? r.min > d / 3.5 : r.min >= d / 3.5;
    if (r.min < 0.0 || farFromZero)
        r.min -= d / 25.0;
    else
        r.min = 0.0;
    r.max += d / 25.0;
    return r;
}

bool StepUsable(double step)
{
    return std::isfinite(step) && step > 0.0;
}

int SplitQuotient(double a, double b, double *fraction)
{
    const double q = a / b;
    const int n = RoundWithEpsilon(q);
    if (fraction)
        *fraction = q - n;
    return n;
}

int FirstTickIndex(double min, double max, double step, int length)
{
    double f = 0.0;
    int n = SplitQuotient(min, step, &f);
    const int h = std::abs(length);
    // A zero length or an empty range keeps the index as it is, which also keeps both divisions
    // away from 0.
    if (h != 0 && max != min && 1.0 / h < f / (max - min))
        ++n;
    return n;
}

int MinorDivisions(int distance)
{
    if (distance <= 50)
        return 1;
    if (distance <= 100)
        return 2;
    if (distance <= 300)
        return 5;
    return 10;
}

double ScaleUnit(double lo, double hi, double min, double max)
{
    double a = std::max(std::fabs(lo), std::fabs(hi));
    double r = max - min;
    double unit = 1.0;
    // A large magnitude alone is not enough: 20000 to 20500 keeps unit 1 because its range is
    // below 1000. 0 to 5000000 takes two rounds and gives 1000000.
    if (!(a > 9999.0 && r / 1000.0 > 1.0))
        return unit;
    // Bounded: each round divides a finite magnitude by 1000.
    for (int round = 0; round < 120; ++round) {
        r /= 1000.0;
        if (r <= 1.0)
            break;
        a /= 1000.0;
        unit *= 1000.0;
        if (a <= 1000.0)
            break;
    }
    return unit;
}

QString UnitText(double unit)
{
    return QStringLiteral("x") + FormatNumberUsing(unit, QStringLiteral(","));
}

QString TickLabel(double value, double unit, bool grouping)
{
    if (unit != 1.0) {
        // The small push away from 0 keeps the cut from losing a tenth to rounding error:
        // 12399.9999999 in thousands gives 12.4, not 12.3.
        const double biased = value >= 0.0 ? value + 0.001 : value - 0.001;
        return NumberToText(std::trunc(biased / unit * 10.0) / 10.0);
    }
    if (grouping)
        return FormatNumberUsing(value, QStringLiteral(","));
    return NumberToText(value);
}

bool IsPlainLabelText(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '(' && u <= '9')
                        || u == ' ' || u == '!' || u == '$' || u == '%' || u == '\\';
        if (!ok)
            return false;
    }
    return true;
}

QString VerticalLabelText(const QString &text)
{
    // Order matters: the bracketed company marks go before the lone brackets.
    static const struct {
        const char16_t *from;
        const char16_t *to;
    } kReplacements[] = {
        {u"-", u"|"},          {u"_", u"|"},          {u"\u2015", u"\uFF5C"},
        {u"\u2010", u"\uFF5C"}, {u"\uFF0D", u"\uFF5C"}, {u"\u30FC", u"\uFF5C"},
        {u"（株）", u"㈱"},    {u"(株)", u"㈱"},      {u"（有）", u"㈲"},
        {u"(有)", u"㈲"},      {u"（", u"∧"},         {u"(", u"∧"},
        {u"）", u"∨"},         {u")", u"∨"},
    };
    QString out = text;
    for (const auto &r : kReplacements)
        out.replace(QString::fromUtf16(r.from), QString::fromUtf16(r.to));
    return out;
}

} // namespace chartscale
