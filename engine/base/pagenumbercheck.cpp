#include "engine/base/pagenumbercheck.h"

#include "engine/base/pagenumberformat.h"

namespace {

constexpr int kMaxFields = 2;

} // namespace

QString PageNumberFormatMessage()
{
    return QStringLiteral("ﾌｫｰﾏｯﾄの設定が正しくありません");
}

bool IsValidPageNumberFormat(const QString &format)
{
    if (format.isEmpty() || !format.contains(u'%'))
        return false;
    // Every "%" starts "%%", a "%d" conversion ("%", flags "-" and "0", width
    // digits, "d"), or something refused. Scanned unit by unit, as the
    // expansion reads it: text that is not valid UTF-16 (a lone surrogate)
    // is checked like any other.
    int fields = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < n && format[i + 1] == u'%') {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && (format[j] == u'-' || format[j] == u'0'))
            ++j;
        while (j < n && format[j] >= u'0' && format[j] <= u'9')
            ++j;
        if (j >= n || format[j] != u'd' || ++fields > kMaxFields)
            return false;
        // A zero-padded field has exactly one width digit: "%03d", never "%0d".
        if (format[i + 1] == u'0' && j - i + 1 != 4)
            return false;
        i = j;
    }
    return true;
}

QString PageNumberSample(const QString &format)
{
    return FormatPageNumberText(format, {1, 3});
}
