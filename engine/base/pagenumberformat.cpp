/*
 * Expands "%d" and "%%" in a page-number format and counts its conversions, scanning the text unit
 * by unit. FormatPageNumberText and CountPageNumberFields both rely on conversionAt, so they agree
 * on what a conversion is. Both test for "%%" before calling it, because conversionAt only looks
 * at what follows a single "%".
 */
#include "engine/base/pagenumberformat.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxWidth = 64;

struct Conversion {
    qsizetype length = 0;  // characters from the "%" to the "d", both included
    bool zeroPad = false;
    bool leftAlign = false;
    int width = 0;
};

// A "%d" conversion that starts at pos, or length 0.
Conversion conversionAt(const QString &format, qsizetype pos)
{
    Conversion c;
    qsizetype i = pos + 1;
    const qsizetype n = format.size();
    for (; i < n; ++i) {
        if (format[i] == u'0')
            c.zeroPad = true;
        else if (format[i] == u'-')
            c.leftAlign = true;
        else
            break;
    }
    // Clamping after each digit keeps the int from overflowing however many digits follow: "%999d"
    // gives 9, then 64, then 64 again.
    for (; i < n && format[i] >= u'0' && format[i] <= u'9'; ++i)
        c.width = std::min(kMaxWidth, c.width * 10 + (format[i].unicode() - u'0'));
    if (i < n && format[i] == u'd')
        c.length = i - pos + 1;
    return c;
}

QString formatNumber(long long value, const Conversion &c)
{
    // The magnitude is negated as unsigned, since the lowest long long has no positive
    // counterpart.
    QString digits = QString::number(value < 0 ? -(unsigned long long)value : value);
    QString sign = value < 0 ? QStringLiteral("-") : QString();
    const qsizetype used = sign.size() + digits.size();
    if (used >= c.width)
        return sign + digits;
    // "-" overrides "0", as zeros after a number would change it. For -5, "%04d" gives "-005" and
    // "%-04d" gives "-5" and two spaces.
    const QString fill(c.width - used, c.zeroPad && !c.leftAlign ? u'0' : u' ');
    if (c.leftAlign)
        return sign + digits + fill;
    if (c.zeroPad)
        return sign + fill + digits;
    return fill + sign + digits;
}

} // namespace

QString FormatPageNumberText(const QString &format, std::initializer_list<long long> numbers)
{
    const std::vector<long long> values(numbers);
    size_t next = 0;
    QString out;
    out.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        const Conversion c = conversionAt(format, i);
        // Only the "%" is copied here; the loop then copies the rest as plain text.
        if (c.length == 0 || next >= values.size()) {
            out += u'%';
            continue;
        }
        out += formatNumber(values[next++], c);
        // Stops on the "d", which the loop's own step passes.
        i += c.length - 1;
    }
    return out;
}

int CountPageNumberFields(const QString &format)
{
    int count = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            ++i;
            continue;
        }
        const Conversion c = conversionAt(format, i);
        if (c.length > 0) {
            ++count;
            i += c.length - 1;
        }
    }
    return count;
}
