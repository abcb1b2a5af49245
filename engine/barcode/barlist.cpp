/*
 * Turns pattern strings into bar lists, tests single characters against the platform's class flags
 * and settles the width of one module. An encoder appends its patterns in modules; once
 * ApplyModuleWidthRule has given a width without refusing, ScaleBarList builds a second list in
 * drawing units. The functions share no state, and a list does not record its unit, so it must be
 * scaled exactly once.
 */
#include "engine/barcode/barlist.h"

#include "platform/chartype.h"

#include <cmath>

bool PassesHalfWidthTest(char16_t c)
{
    return (platform::charType3(c) & C3_HALFWIDTH) != 0;
}

bool PassesCode128Test(char16_t c)
{
    return (platform::charType3(c) & (C3_FULLWIDTH | C3_KATAKANA)) == 0;
}

bool PassesCustomerTest(char16_t c)
{
    const WORD t = platform::charType3(c);
    if (!(t & C3_HALFWIDTH) || (t & C3_SYMBOL))
        return false;
    return !((t & C3_KATAKANA) && (t & C3_FULLWIDTH));
}

int IndexOfSymbolChar(const char16_t *alphabet, char16_t c)
{
    for (int i = 0; alphabet[i] != 0; ++i) {
        if (alphabet[i] == c)
            return i;
    }
    return -1;
}

double TruncateUnits(double x)
{
    if (!std::isfinite(x))
        return x;
    const double nearest = std::round(x);
    // Quotients such as 300 / 100 can come out a hair below the whole number.
    if (nearest != 0.0 && std::fabs(x - nearest) <= std::fabs(nearest) * 1e-12)
        return nearest;
    return std::trunc(x);
}

ModuleWidth ApplyModuleWidthRule(double m, int ySign, bool fit, bool thinModuleWarning)
{
    ModuleWidth result;
    // NaN, an infinite or a negative m counts as 0, so it is refused with ySign +1 and becomes 1
    // with ySign -1.
    if (!std::isfinite(m) || m < 0.0)
        m = 0.0;
    if (ySign >= 0) {
        if (m < 1.0) {
            result.refused = true;
            return result;
        }
        result.thinWarning = thinModuleWarning && m < kThinModuleLimit;
    } else if (m < 1.0) {
        m = 1.0;
    }
    // Both branches leave m at 1 or more here, so truncation cannot give a zero width: 1.9 becomes
    // 1, 5.7 becomes 5.
    result.width = fit ? m : TruncateUnits(m);
    return result;
}

BarList ScaleBarList(const BarList &modules, double moduleWidth, double extension)
{
    BarList out;
    out.reserve(modules.size());
    for (const BARCODEDATA &e : modules)
        out.push_back({e.bar, e.width * moduleWidth, e.length * extension});
    return out;
}

double BarListLength(const BarList &bars)
{
    double sum = 0.0;
    for (const BARCODEDATA &e : bars)
        sum += e.width;
    return sum;
}

void AppendWidthPattern(BarList &bars, const char *widths, bool firstBar, double length)
{
    bool bar = firstBar;
    // "212" with firstBar true gives a bar of 2, a space of 1 and a bar of 2 modules.
    for (const char *p = widths; *p; ++p) {
        bars.push_back({bar ? 1 : 0, double(*p - '0'), bar ? length : 0.0});
        bar = !bar;
    }
}

void AppendBinaryPattern(BarList &bars, const char *pattern, double length)
{
    for (const char *p = pattern; *p; ++p) {
        const bool bar = *p == '1';
        bars.push_back({bar ? 1 : 0, 1.0, bar ? length : 0.0});
    }
}
