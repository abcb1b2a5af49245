/*
 * Turns printed number texts into cell values with Excel number formats. A display format is
 * parsed into a record, and an Excel format with a positive and a negative part is built from it;
 * without a record the format is guessed from the text. FormatNumberCell joins both ways: it picks
 * the format, strips the text to match, and falls back to the text format "@" if no number is
 * left. Text and format are changed through the caller's pointers and belong together afterwards.
 */
#include "output/excel/cellformats.h"

#include "engine/base/numtext.h"

namespace excel {

namespace {

// A yen sign (the back slash of the Japanese code page) as a quoted literal.
const QString kYenQuoted = QStringLiteral("\"\\\"");
constexpr QChar kFilledTriangle = u'▲';
constexpr QChar kOpenTriangle = u'△';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void removeAll(QString *text, QChar c)
{
    text->remove(c);
}

} // namespace

// Returns an Excel format, or one of three special results: empty for "no number", "C" for text to
// be kept as it is, and "/" for a date. "1,234.50" gives "#,##0.00;-#,##0.00" and "12.5%" gives
// "0.0%".
QString GuessNumberFormat(const QString &text)
{
    if (text.isEmpty() || text.size() > 20)
        return {};
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    int decimals = 0, yen = 0, points = 0, slashes = 0, percents = 0, digits = 0;
    bool minus = false, comma = false;
    QChar mark;
    qsizetype afterPercent = -1;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++digits;
            if (points > 0)
                ++decimals;
        } else if (c == u'-' && i == start) {
            // Accepted as the first character after the blanks only. Further on, a minus reaches
            // the last branch and ends the guess, so "\-5" gets no format.
            minus = true;
        } else if (c == u'\\') {
            ++yen;
        } else if (c == u',') {
            comma = true;
        } else if (c == u'.') {
            ++points;
        } else if (c == kFilledTriangle || c == kOpenTriangle) {
            mark = c;
        } else if (c == u'/') {
            ++slashes;
        } else if (c == u'%') {
            ++percents;
            // Kept so that the check after the loop can insist on the percent sign being the last
            // character.
            afterPercent = i + 1;
        } else if (c == u' ' || c == u'年' || c == u'月' || c == u'日') {
            // Ends the scan at once: a blank inside the text or a date character makes it text,
            // whatever follows.
            return QStringLiteral("C");
        } else {
            return {};
        }
    }
    if (start == text.size())
        return {};  // blanks only: nothing to format
    if (points > 1 || percents > 1 || (percents == 1 && afterPercent != text.size()))
        return {};
    const bool sign = minus || !mark.isNull();
    if (slashes > 0) {
        // Dates stay text; a slash with a sign, point or yen sign is no number.
        return !sign && points == 0 && yen == 0 ? QStringLiteral("/") : QString();
    }
    // A text without digits ("-", "\") is no number.
    if (digits == 0)
        return {};
    const QStringView own = QStringView(text).mid(start);
    // Leading zeros would be lost in a number, so "007" stays text. A lone "0" and "0.5" are still
    // numbers.
    if (own.size() > 1 && own[0] == u'0' && yen == 0 && points == 0 && !sign)
        return QStringLiteral("C");
    QString base = comma ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (points == 1)
        base += u'.' + QString(decimals, u'0');
    if (percents == 1)
        return base + u'%';
    const QString neg = mark.isNull() ? QStringLiteral("-") : QString(mark);
    if (yen == 1)
        return kYenQuoted + base + u';' + kYenQuoted + neg + base;
    return base + u';' + neg + base;
}

// Returns 1 when the record was replaced and 0 when the format is refused, in which case the
// record is left alone. The position x and y survives in both cases. "ZZ,ZZZ.ZZ円" gives the comma
// flag, two decimals and the suffix "円".
int ParseDisplayFormat(EXCLUSING *record, const QString &format)
{
    EXCLUSING parsed;
    parsed.x = record->x;
    parsed.y = record->y;
    bool afterPoint = false;
    bool significant = false;  // a character other than a blank was read
    bool placeholderAfterPrefix = false;
    bool inPrefix = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        const bool first = i == 0;
        if (c == u'\\') {
            parsed.yenFlag = 1;
        } else if ((c == u'.' && i + 1 < n && format[i + 1] == u'B')
                   || (first && c == u'.' && n > 1 && format[1] == u'b')) {
            EXCLUSING text;
            text.x = record->x;
            text.y = record->y;
            text.textFlag = 1;
            *record = text;
            return 1;
        } else if (c == u'.') {
            afterPoint = true;
            // A digit after the point gives the number of decimals directly, so ".2" means the
            // same as ".ZZ". The index moves onto that digit, or it would be read again as part of
            // the suffix.
            if (i + 1 < n && format[i + 1] != u'#' && format[i + 1] != u'Z') {
                qsizetype j = i + 1;
                if (format[j] == u'B' || format[j] == u'b')
                    ++j;
                if (j < n && format[j] >= u'1' && format[j] <= u'9') {
                    parsed.decimals = format[j].unicode() - u'0';
                    i = j;
                }
            }
        } else if (c == u',') {
            parsed.commaFlag = 1;
        } else if (c == kOpenTriangle) {
            parsed.negativeMark = 1;
        } else if (c == u'#' || c == u'Z') {
            if (afterPoint)
                ++parsed.decimals;
            // A placeholder behind a prefix, as in "第ZZ", turns the whole format into text after
            // the loop.
            if (!parsed.prefix.isEmpty())
                placeholderAfterPrefix = true;
        } else if ((c == u' ' || c == u'\u3000') && !significant) {
            // Leaves the loop step before significant is set, so all leading blanks are dropped;
            // later ones belong to the prefix or suffix.
            continue;
        } else if (first) {
            if (c == u'0' && i + 1 < n && format[i + 1] >= u'1' && format[i + 1] <= u'9')
                return 0;
            // A prefix can start at the very first character only. Other characters that come
            // after a blank, sign or placeholder go to the suffix.
            inPrefix = true;
            parsed.prefix += c;
        } else if (inPrefix) {
            parsed.prefix += c;
        } else {
            parsed.suffix += c;
        }
        significant = true;
    }
    if (!parsed.prefix.isEmpty() && placeholderAfterPrefix) {
        EXCLUSING text;
        text.x = record->x;
        text.y = record->y;
        text.textFlag = 1;
        *record = text;
        return 1;
    }
    parsed.prefix.truncate(kMaxAffixLength);
    parsed.suffix.truncate(kMaxAffixLength);
    *record = parsed;
    return 1;
}

QString FormatFromDisplayFormat(const EXCLUSING &record)
{
    // "STR" is a marker for FormatNumberCell, which turns it into "@"; it is not an Excel format.
    if (record.textFlag)
        return QStringLiteral("STR");
    QString f;
    if (!record.prefix.isEmpty())
        f += u'"' + record.prefix + u'"';
    f += record.commaFlag ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (record.decimals > 0)
        f += u'.' + QString(record.decimals, u'0');
    if (!record.suffix.isEmpty())
        f += u'"' + record.suffix + u'"';
    const QString neg = record.negativeMark == 1   ? QStringLiteral("△")
                        : record.negativeMark == 2 ? QStringLiteral("▲")
                                                   : QStringLiteral("-");
    if (record.yenFlag)
        return u'¥' + f + u';' + u'¥' + neg + f;
    return f + u';' + neg + f;
}

// Returns 0 for no number, 1 for a whole number and 2 for one with a point. "\-1,234.5" gives 2,
// while a second point or a trailing blank gives 0.
int ClassifyNumberText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i == text.size())
        return 0;
    if (text[i] == u'\\')
        ++i;
    if (i < text.size() && text[i] == u'-')
        ++i;
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u',')
            return 0;
    }
    // A sign or yen sign alone is no number.
    if (digits == 0)
        return 0;
    return point ? 2 : 1;
}

// Tests the characters only, not their order, so an empty text or a lone "-" passes.
bool IsNumericText(const QString &text)
{
    for (QChar c : text) {
        if (!isDigit(c) && c != u',' && c != u'.' && c != u'-' && c != u' ')
            return false;
    }
    return true;
}

// The result tells whether the format uses a triangle, not whether the text held one. The mark is
// looked for after position 0 because it stands in the negative part: "0;△0" turns "△5" into "-5".
bool ReplaceNegativeMark(const QString &format, QString *text)
{
    if (format.indexOf(kFilledTriangle) > 0) {
        text->replace(kFilledTriangle, u'-');
        return true;
    }
    if (format.indexOf(kOpenTriangle) > 0) {
        text->replace(kOpenTriangle, u'-');
        return true;
    }
    return false;
}

// Returns 0 if nothing was recognised, with the format left untouched, 1 for text, 2 for a number
// and 3 for a number with a decimal point.
int FormatNumberCell(const EXCLUSING *record, QString *text, QString *format)
{
    // A format built from a record is not empty, so the guess below runs only when there is no
    // record.
    QString f = record ? FormatFromDisplayFormat(*record) : QString();
    int result = 0;
    if (!f.isEmpty()) {
        if (f == QLatin1String("STR")) {
            *format = QStringLiteral("@");
            return 1;
        }
        result = 2;
        if (!ReplaceNegativeMark(f, text) && !text->isEmpty()) {
            if (!record->prefix.isEmpty())
                text->remove(record->prefix);
            if (!record->suffix.isEmpty())
                text->remove(record->suffix);
        }
        // Separators go also from negative texts, which are stored as numbers too.
        if (record->yenFlag)
            removeAll(text, u'\\');
        if (record->commaFlag)
            removeAll(text, u',');
    } else {
        f = GuessNumberFormat(*text);
        if (f.isEmpty())
            return 0;
        if (f == QLatin1String("C") || f.contains(u'/')) {
            *format = QStringLiteral("@");
            return 1;
        }
        // Excel multiplies by 100 when it shows a percent format, so "12.5%" has to be stored as
        // 0.125.
        if (f.contains(u'%')) {
            *text = NumberToText(TextToNumber(*text) / 100);
            *format = f;
            return 2;
        }
        ReplaceNegativeMark(f, text);
        removeAll(text, u'\\');
        removeAll(text, u',');
        result = 2;
    }
    *format = f;
    // Has the last word: if the stripped text is still no number, the format chosen above is
    // replaced by "@".
    switch (ClassifyNumberText(*text)) {
    case 0:
        *format = QStringLiteral("@");
        return 1;
    case 2:
        result = 3;
        break;
    default:
        break;
    }
    // A yen sign can still be here when the record has no yen flag, since the classification
    // accepts one in front.
    if (text->startsWith(u'\\'))
        text->remove(0, 1);
    return result;
}

// The guessing half of FormatNumberCell without the final classification. The text is changed only
// when a number format is returned, not for "@" or an empty result.
QString RawNumberFormat(QString *text)
{
    const QString f = GuessNumberFormat(*text);
    if (f.isEmpty())
        return {};
    if (f == QLatin1String("C") || f == QLatin1String("/"))
        return QStringLiteral("@");
    if (f.contains(u'%')) {
        *text = NumberToText(TextToNumber(*text) / 100);
        return f;
    }
    ReplaceNegativeMark(f, text);
    removeAll(text, u'\\');
    removeAll(text, u',');
    return f;
}

} // namespace excel
