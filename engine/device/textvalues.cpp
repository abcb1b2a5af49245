/*
 * Reads an integer from the start of a text and scales one integer by a ratio of two others. The
 * functions are independent and keep no state.
 */
#include "engine/device/textvalues.h"

#include <algorithm>
#include <climits>
#include <cmath>

int LeadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // Clamping at each digit keeps the product within long long.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
    return int(negative ? -value : value);
}

int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return int(std::llround(double(a) * double(b) / double(c)));
}
