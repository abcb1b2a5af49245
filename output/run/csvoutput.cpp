#include "output/run/csvoutput.h"

namespace csvout {

QString CleanCsvValue(const QString &text, int kind)
{
    if (kind == kNumericColumn) {
        QString out;
        out.reserve(text.size());
        bool numberBegun = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u',' || u == u'-' || (u >= u'0' && u <= u'9'))
                numberBegun = true;
            if (u == u',' || u == u'\\' || u == u'\u00a5' || u == u' ' || u == u'\u3000')
                continue;
            if ((u == u'▲' || u == u'△') && !numberBegun) {
                out += u'-';
                numberBegun = true;
                continue;
            }
            out += c;
        }
        return out;
    }
    // RFC 4180: a field holding a separator, a quote or a line end is quoted,
    // its quotes doubled (a bare comma alone would split the record, a bare
    // quote or line end break it for every reader).
    bool quote = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString out = text;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace csvout
