#include "designer/props/textpagecommon.h"

std::optional<int> ReadPageNumber(const QString &text, int emptyValue)
{
    if (text.isEmpty())
        return emptyValue;
    // Digits only, a minus sign first at most: "+5" and "5-" are no numbers.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'-' && i == 0 && text.size() > 1)
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Nine digits at most keep the value inside an int.
    if (text.size() > (text.startsWith(u'-') ? 10 : 9))
        return std::nullopt;
    return text.toInt();
}

QString PageRangePrompt(int minimum, int maximum)
{
    return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(minimum).arg(maximum);
}

QString PageNumberPrompt()
{
    return QStringLiteral("整数を入力してください。");
}

QString PageLengthPrompt(int maximum)
{
    return QStringLiteral("%1 文字以内で入力してください。").arg(maximum);
}
