#include "engine/base/pagenumbercheck.h"

#include "engine/base/pagenumberformat.h"

#include <QRegularExpression>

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
    // Every "%" starts "%%", a "%d" conversion, or something refused.
    static const QRegularExpression token(QStringLiteral("%%|%[-0]*[0-9]*d|%"));
    int fields = 0;
    QRegularExpressionMatchIterator it = token.globalMatch(format);
    while (it.hasNext()) {
        const QString match = it.next().captured(0);
        if (match == QLatin1String("%%"))
            continue;
        if (match.size() == 1 || ++fields > kMaxFields)
            return false;
        // A zero-padded field has exactly one width digit: "%03d", never "%0d".
        if (match[1] == u'0' && match.size() != 4)
            return false;
    }
    return true;
}

QString PageNumberSample(const QString &format)
{
    return FormatPageNumberText(format, {1, 3});
}
