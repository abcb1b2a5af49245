/*
 * Rewrites a date or time text by a format text, and puts today's date into a marked place of a
 * text. FormatDateText tries the value as a time first, then has parseDate read it as a date, and
 * then picks the era name, era initial, weekday or plain date form. The helpers that parse and
 * format return an empty optional for what they cannot handle, and FormatDateText then gives the
 * value back unchanged. FormatCurrentDate sends today's digits through the same path.
 */
#include "engine/base/dateformat.h"

#include "engine/base/formgrammar.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"

#include <optional>
#include <tuple>

namespace {

// Applies to the value and to the format alike; a longer one makes FormatDateText return the value
// as it came.
constexpr qsizetype kMaxArgumentLength = 100;

// The offset makes an era's first calendar year its year 1: 2019 - 2018 is 1, and 2024 gives 6.
// Names must stay two characters long, since parsing skips two and the 和年 form removes two.
struct Era {
    const char16_t *name;
    char16_t initial;
    int year, month, day;  // first day
    int offset;            // era year = Western year - offset
};

// Newest first: the first era whose first day is not after the date is its era.
constexpr Era kEras[] = {
    {u"令和", u'R', 2019, 5, 1, 2018}, {u"平成", u'H', 1989, 1, 8, 1988},
    {u"昭和", u'S', 1926, 12, 25, 1925}, {u"大正", u'T', 1912, 7, 30, 1911},
    {u"明治", u'M', 1868, 9, 8, 1867},
};

const char *const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
const char *const kMonthShortPoint[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.",
                                        "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
const char *const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday first.
const char16_t *const kWeekdaysJapanese[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
const char *const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char *const kWeekdaysShort[] = {"Sun.", "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat."};

// Two full-width spaces, as long as an era name, so that removing two characters for 和年 works
// without an era too.
const QString kNoEraName = QStringLiteral("\u3000\u3000");
const QString kNoEraInitial = QStringLiteral("\u3000");
const QString kFirstYear = QStringLiteral("元");
const QString kNoWeekday = QStringLiteral("＿");

// A date given without a day means the first of the month. Month 0 means none was read.
struct Ymd {
    int year = 0, month = 0, day = 1;
};

// Compares year, month and day in that order: 2019-04-30 is before 令和 and falls to 平成. Dates
// before 1868-09-08 have no era and give null.
const Era *eraOf(const Ymd &d)
{
    for (const Era &era : kEras) {
        if (std::tie(d.year, d.month, d.day) >= std::tie(era.year, era.month, era.day))
            return &era;
    }
    return nullptr;
}

int numberAfter(const QString &text, qsizetype index)
{
    return index < 0 ? 0 : formfile::parseInt(QStringView(text).mid(index));
}

// The caller limits the day to 1 to 31, so testing for 11, 12 and 13 themselves is enough: 12
// gives 12th, 22 gives 22nd.
QString ordinal(int day)
{
    const char *suffix = "th";
    if (day % 10 == 1 && day != 11)
        suffix = "st";
    else if (day % 10 == 2 && day != 12)
        suffix = "nd";
    else if (day % 10 == 3 && day != 13)
        suffix = "rd";
    return QString::number(day) + QLatin1StringView(suffix);
}

// Needs i inside the text. The result is at least 1, so a loop that advances by it always moves
// on.
qsizetype runLength(QStringView text, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < text.size() && text[i + n] == text[i])
        ++n;
    return n;
}

// ---- times ----

std::optional<QString> formatTime(const QString &format, int hours, int minutes, int seconds)
{
    QString out;
    const QStringView f(format);
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        // Stays negative for a character that is no field letter, which is then copied as it is.
        int value = -1;
        bool fullWidth = false;
        if (c == u'H' || c == u'M' || c == u'S') {
            value = c == u'H' ? hours : c == u'M' ? minutes : seconds;
        } else if (c == u'Ｈ' || c == u'Ｍ' || c == u'Ｓ') {
            value = c == u'Ｈ' ? hours : c == u'Ｍ' ? minutes : seconds;
            fullWidth = true;
        }
        if (value < 0) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype n = runLength(f, i);
        if (!fullWidth && n > 2)
            return std::nullopt;
        // Only full-width runs can still be longer than two here. The rest of the run starts a new
        // field: ＨＨＨ at 9 hours gives ０９ and then ９.
        n = std::min<qsizetype>(n, 2);
        QString digits = n == 2 ? FormatZeroPadded(value, 2) : QString::number(value);
        out.append(fullWidth ? ToFullWidth(digits) : digits);
        i += n;
    }
    return out;
}

// Six characters can be hhmmss or yymmdd, so the format decides: "123456" is a time under HH:MM
// and a date under yymmdd.
bool isTimeValue(const QString &value, const QString &format)
{
    if (format.contains(u"yy") || (format.contains(u"mm") && format.contains(u"dd"))
        || value.contains(u'/') || value.size() != 6)
        return false;
    static const QStringList alone = {QStringLiteral("HH"), QStringLiteral("MM"), QStringLiteral("SS"), QStringLiteral("H"), QStringLiteral("M"), QStringLiteral("S")};
    return alone.contains(format) || format.contains(u"HH:MM") || format.contains(u"HH時MM分");
}

// ---- dates ----

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// Reads three shapes: numbers with a separator, 年月日 text with or without an era, and bare digits.
// Month and day are not range-checked here; the formatting steps do that where they need it.
std::optional<Ymd> parseDate(const QString &value)
{
    Ymd d;
    qsizetype sep = -1;
    // The first separator kind found, in this order, is used for both splits. Without a second one
    // the day stays 1, so "2024/5" is 2024-05-01.
    for (QChar s : {QChar(u'/'), QChar(u'-'), QChar(u'.')}) {
        if (value.contains(s)) {
            const qsizetype first = value.indexOf(s);
            const qsizetype second = value.indexOf(s, first + 1);
            d.year = formfile::parseInt(value);
            d.month = numberAfter(value, first + 1);
            if (second >= 0)
                d.day = numberAfter(value, second + 1);
            sep = first;
            break;
        }
    }
    if (sep < 0 && value.contains(u'年') && value.contains(u'月')) {
        const Era *named = nullptr;
        for (const Era &era : kEras) {
            if (value.startsWith(QStringView(era.name)))
                named = &era;
        }
        // For 令和元年5月1日 the rest after the name starts with 元年, so the year is 1 + 2018 = 2019.
        if (named) {
            const QStringView rest = QStringView(value).mid(2);
            const int year = rest.startsWith(u"元年") ? 1 : formfile::parseInt(rest);
            d.year = year + named->offset;
        } else {
            d.year = formfile::parseInt(value);
            if (d.year == 0)
                return std::nullopt;
        }
        d.month = numberAfter(value, value.indexOf(u'年') + 1);
        if (value.contains(u'日'))
            d.day = numberAfter(value, value.indexOf(u'月') + 1);
    } else if (sep < 0) {
        if (!allDigits(value))
            return std::nullopt;
        const qsizetype n = value.size();
        if (n != 5 && n != 6 && n != 8)
            return std::nullopt;
        // The last four digits are month and day, and the year takes what is left: "60507" is year
        // 6, "240507" year 24 and "20240507" year 2024.
        const qsizetype yearDigits = n - 4;
        d.year = value.left(yearDigits).toInt();
        d.month = value.mid(yearDigits, 2).toInt();
        d.day = value.mid(yearDigits + 2, 2).toInt();
    }
    // Two-digit years up to 80 belong to the 2000s and later ones to the 1900s: 80 is 2080, 81 is
    // 1981. Era years already have their offset added and are not touched.
    if (d.year >= 0 && d.year < 100)
        d.year += d.year <= 80 ? 2000 : 1900;
    return d;
}

// The year to print comes separately, as it may be an era year; month and day come from d.
// Characters that are no pattern are copied.
std::optional<QString> formatDate(const QString &format, const Ymd &d, int year, bool eraMode)
{
    QString out;
    const QStringView f(format);
    // Only the English month names need a valid month; the numeric patterns print whatever was
    // read.
    const bool monthKnown = d.month >= 1 && d.month <= 12;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QStringView at = f.mid(i);
        if (c == u'y') {
            const qsizetype n = runLength(f, i);
            if (n == 3 || n > 4)
                return std::nullopt;
            out += n == 2 ? FormatZeroPadded(year % 100, 2) : QString::number(year);
            i += n;
        } else if (c == u'm') {
            // The longer patterns are tested before the plain run of m, which would otherwise
            // consume their first letters.
            if (at.startsWith(u"month")) {
                if (!monthKnown)
                    return std::nullopt;
                out += QLatin1StringView(kMonthNames[d.month - 1]);
                i += 5;
                continue;
            }
            if (at.startsWith(u"mmp")) {
                if (!monthKnown)
                    return std::nullopt;
                out += QLatin1StringView(kMonthShortPoint[d.month - 1]);
                i += 3;
                continue;
            }
            const qsizetype n = runLength(f, i);
            if (n >= 4)
                return std::nullopt;
            if (n == 3) {
                if (!monthKnown)
                    return std::nullopt;
                out += QLatin1StringView(kMonthShort[d.month - 1]);
            } else {
                out += n == 2 ? FormatZeroPadded(d.month, 2) : QString::number(d.month);
            }
            i += n;
        } else if (at.startsWith(u"dth")) {
            // The ordinals go to 31; a larger day has no English name here.
            if (d.day < 1 || d.day > 31)
                return std::nullopt;
            out += ordinal(d.day);
            i += 3;
        } else if (c == u'd') {
            const qsizetype n = runLength(f, i);
            if (n >= 3)
                return std::nullopt;
            out += n == 2 ? FormatZeroPadded(d.day, 2) : QString::number(d.day);
            i += n;
        } else if (c == u'ｙ') {
            // One or four ｙ print the whole year, with year 1 of an era as 元. Two print two
            // digits, so the same year gives ０１.
            if (at.startsWith(u"ｙｙｙｙ") || !at.startsWith(u"ｙｙ")) {
                out += eraMode && year == 1 ? kFirstYear : ToFullWidth(QString::number(year));
                i += at.startsWith(u"ｙｙｙｙ") ? 4 : 1;
            } else {
                out += ToFullWidth(FormatZeroPadded(year % 100, 2));
                i += 2;
            }
        } else if (c == u'ｍ' || c == u'ｄ') {
            const int value = c == u'ｍ' ? d.month : d.day;
            // Long runs do not fail here, unlike half-width ones: ｍｍｍ is read as a two-digit month
            // and then a plain one.
            const bool two = at.size() > 1 && at[1] == c;
            out += ToFullWidth(two ? FormatZeroPadded(value, 2) : QString::number(value));
            i += two ? 2 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Replaces the first 週, or else the first Weekday, and copies the rest of the format without
// reading date patterns. The caller has checked that one of the two is present.
std::optional<QString> formatWeekday(const QString &format, const Ymd &d)
{
    // Weekdays are named for 1970-01-02 to 2038-01-19 only; other dates
    // show the placeholder.
    const auto ymd = [](int y, int m, int day) { return std::tuple(y, m, day); };
    const auto given = ymd(d.year, d.month, d.day);
    if (d.month < 1 || d.day < 1 || given < ymd(1970, 1, 2) || given > ymd(2038, 1, 19))
        return kNoWeekday;
    if (d.month > 12 || d.day > 31)
        return std::nullopt;
    // A day past the month's end runs into the next month, as calendar times do.
    const QDate date = QDate(d.year, d.month, 1).addDays(d.day - 1);
    if (!date.isValid())
        return std::nullopt;
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, as the name tables
    // expect.
    const int weekday = date.dayOfWeek() % 7;  // Sunday 0
    qsizetype at = format.indexOf(u'週');
    qsizetype length = 1;
    QString name;
    if (at >= 0) {
        name = QString::fromUtf16(kWeekdaysJapanese[weekday]);
    } else {
        at = format.indexOf(u"Weekday");
        length = 7;
        // The point belongs to the pattern and the short names bring their own, so "Weekday."
        // becomes "Tue." with a single point.
        if (at + length < format.size() && format[at + length] == u'.') {
            ++length;
            name = QLatin1StringView(kWeekdaysShort[weekday]);
        } else {
            name = QLatin1StringView(kWeekdays[weekday]);
        }
    }
    return format.left(at) + name + format.mid(at + length);
}

} // namespace

QString FormatDateText(const QString &value, const QString &format)
{
    if (value.isEmpty() || value.size() > kMaxArgumentLength || format.isEmpty()
        || format.size() > kMaxArgumentLength)
        return value;

    // Missing seconds count as 0.
    if (value.contains(u':')) {
        const qsizetype first = value.indexOf(u':');
        const qsizetype second = value.indexOf(u':', first + 1);
        return formatTime(format, formfile::parseInt(value), numberAfter(value, first + 1),
                          second < 0 ? 0 : numberAfter(value, second + 1))
            .value_or(value);
    }
    // Must come before parseDate, which would accept the same six digits as a date.
    if (isTimeValue(value, format)) {
        return formatTime(format, value.left(2).toInt(), value.mid(2, 2).toInt(),
                          value.mid(4, 2).toInt())
            .value_or(value);
    }

    const std::optional<Ymd> date = parseDate(value);
    if (!date)
        return value;
    const Ymd &d = *date;
    const Era *era = eraOf(d);

    // Position of whichever era mark comes first, or -1 when there is neither; only that mark is
    // replaced.
    const qsizetype eraName = [&format] {
        const qsizetype a = format.indexOf(u"和暦");
        const qsizetype b = format.indexOf(u"和年");
        return a < 0 ? b : b < 0 ? a : std::min(a, b);
    }();
    if (eraName >= 0) {
        QString copy = format;
        // The name goes in before formatting because formatDate copies its characters unchanged.
        copy.replace(eraName, 2, era ? QString::fromUtf16(era->name) : kNoEraName);
        const int year = era ? d.year - era->offset : d.year;
        std::optional<QString> out = formatDate(copy, d, year, true);
        if (!out)
            return value;
        // 和年 asks for the era year without the name: "和年yy" in 2024 becomes "令和06" and then "06".
        // Removing from position 0 counts on the mark opening the format.
        if (format.contains(u"和年"))
            out->remove(0, 2);
        return *out;
    }
    const qsizetype initial = format.indexOf(u"W暦");
    if (initial >= 0) {
        QString copy = format;
        // The capital initials are safe to insert, as formatDate reacts to lower-case letters
        // only.
        copy.replace(initial, 2, era ? QString(QChar(era->initial)) : kNoEraInitial);
        const int year = era ? d.year - era->offset : d.year;
        return formatDate(copy, d, year, true).value_or(value);
    }
    if (format.contains(u'週') || format.contains(u"Weekday"))
        return formatWeekday(format, d).value_or(value);
    return formatDate(format, d, d.year, false).value_or(value);
}

QString FormatCurrentDate(const QString &text)
{
    return FormatCurrentDate(text, QDate::currentDate());
}

// Only the first "\<...>" is replaced.
QString FormatCurrentDate(const QString &text, const QDate &today)
{
    const qsizetype open = text.indexOf(u"\\<");
    if (open < 0)
        return text;
    const qsizetype close = text.indexOf(u'>', open + 2);
    if (close < 0) {
        QString out = text;
        out.remove(u'<');
        return out;
    }
    const QString format = text.mid(open + 2, close - open - 2);
    // Any other character means this is no date format, so the text stays and just loses its angle
    // brackets.
    static const QString allowed = QStringLiteral("/ymdｙｍｄ年月日和暦");
    for (QChar c : format) {
        if (!allowed.contains(c)) {
            QString out = text;
            out.remove(u'<');
            out.remove(u'>');
            return out;
        }
    }
    const QString digits = today.toString(QStringLiteral("yyyyMMdd"));
    // Keeps the backslash and drops both brackets: on 2024-05-07 "\<yy/mm>" becomes "\24/05". An
    // empty format gives the eight digits themselves.
    return text.left(open + 1) + FormatDateText(digits, format) + text.mid(close + 1);
}
