#include "engine/base/numtext.h"

#include "engine/base/reusedstring.h"
#include "engine/base/texthelpers.h"
#include "platform/cnumber.h"

#include <charconv>
#include <cstdint>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Fields wider than this are refused by clamping: a picture is at most 30
// characters, but a width written in it ("0#99999999") could ask for any size.
constexpr int kMaxFieldWidth = 300;

// The epsilon against floating-point noise for a magnitude, and how many
// decimals of such a number can be trusted.
double epsilonOfMagnitude(double a, int *trusted = nullptr)
{
    struct Row {
        double below;
        double epsilon;
        int trustedDecimals;
    };
    static const Row rows[] = {
        {1e1, 1e-14, 14}, {1e2, 1e-13, 13}, {1e3, 1e-12, 12}, {1e4, 1e-11, 11},
        {1e5, 1e-10, 10}, {1e6, 1e-9, 9},   {1e7, 1e-8, 8},   {1e8, 1e-7, 7},
        {1e9, 1e-6, 6},   {1e10, 1e-5, 5},  {1e11, 1e-4, 4},  {1e12, 1e-3, 3},
        {1e13, 1e-2, 2},  {1e15, 0.1, 1},
    };
    for (const Row &r : rows) {
        if (a < r.below) {
            if (trusted)
                *trusted = r.trustedDecimals;
            return r.epsilon;
        }
    }
    if (trusted)
        *trusted = 0;
    return 1.0;
}

double signedEpsilon(double x)
{
    const double e = epsilonOfMagnitude(std::fabs(x));
    return x < 0 ? -e : e;
}

// One fixed-point conversion of a non-negative finite value.
QByteArray fixedDigits(double a, int decimals, int *decpt)
{
    const QByteArray text = platform::formatFixed(a, decimals);
    const qsizetype dot = text.indexOf('.');
    const QByteArray intPart = dot < 0 ? text : text.left(dot);
    const QByteArray frac = dot < 0 ? QByteArray() : text.mid(dot + 1);
    if (intPart != "0") {
        *decpt = int(intPart.size());
        return intPart + frac;
    }
    qsizetype zeros = 0;
    while (zeros < frac.size() && frac[zeros] == '0')
        ++zeros;
    if (zeros == frac.size()) {
        *decpt = 0;
        return frac;
    }
    *decpt = -int(zeros);
    return frac.mid(zeros);
}

double digitsValue(const QByteArray &digits)
{
    double v = 0.0;
    if (digits.isEmpty())
        return 0.0;
    std::from_chars(digits.constData(), digits.constData() + digits.size(), v);
    return v;
}

bool isPictureDigit(QChar c)
{
    return c == u'#' || c == u'Z' || c == u'P' || c == u'B';
}

bool isBlankChar(QChar c)
{
    return c == u' ' || c == QChar(0x3000);
}

// The decimal number written at `pos`, or -1 when no digit is there.
int numberAt(const QString &text, qsizetype pos)
{
    int value = -1;
    for (qsizetype i = pos; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = qMin((value < 0 ? 0 : value) * 10 + (text[i].unicode() - u'0'), 1000000);
    return value;
}

QString overflowMarks(const QString &picture)
{
    return QString(GetDisplayWidth(picture), u'*');
}

} // namespace

QByteArray SafeFcvt(double x, int decimals, int *decpt, int *sign)
{
    int localDecpt = 0;
    int localSign = 0;
    if (!decpt)
        decpt = &localDecpt;
    if (!sign)
        sign = &localSign;
    *sign = x < 0 ? 1 : 0;
    *decpt = 0;
    if (!std::isfinite(x))
        return QByteArray();
    const double a = std::fabs(x);
    // A negative count rounds nothing away here, as in the run time.
    int d = qBound(0, decimals, 340);
    QByteArray digits = fixedDigits(a, d, decpt);
    if (d + *decpt > 14) {
        d = qMax(0, 15 - *decpt);
        digits = fixedDigits(a, d, decpt);
    }
    return digits;
}

double IntegerPartOf(double x)
{
    int decpt = 0;
    int sign = 0;
    const QByteArray digits = SafeFcvt(x, 10, &decpt, &sign);
    if (decpt <= 0)
        return 0.0;
    return digitsValue(digits.left(decpt));
}

int RoundWithEpsilon(double x)
{
    if (x == 0 || std::isnan(x))
        return 0;
    const double v = std::trunc(x + signedEpsilon(x));
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

double RoundingEpsilon(double x)
{
    int decpt = 0;
    int sign = 0;
    const QByteArray digits = SafeFcvt(x, 10, &decpt, &sign);
    const bool nine15 = digits.size() >= 15 && digits[14] == '9';
    const bool nine16 = digits.size() >= 16 && digits[15] == '9';
    return (nine15 || nine16) ? signedEpsilon(x) : 0.0;
}

void RoundAtDigit(int mode, double &x, int n)
{
    // k multiplications by ten give the scale: 10^(1-n) for n <= 0, 1 for
    // n = 1, 10^-(n-1) for n >= 2 (applied as a division so that the scale
    // itself carries no binary noise).
    const int k = n <= 0 ? 1 - n : (n == 1 ? 0 : n - 1);
    // A digit past the range of doubles makes the scale infinite: stop there
    // (a form's decimals can name any digit, and the loop would run billions
    // of times for nothing).
    double power = 1.0;
    for (int i = 0; i < k && std::isfinite(power); ++i)
        power *= 10.0;
    double addend = 0.0;
    if (mode == 5) {
        addend = 5.0;
    } else if (mode == 9) {
        // Shrinks with the scale so that noise in far digits does not round
        // up: whatever the digit, a value rounds up once it lies 1e-6 or more
        // past a multiple (2.000001 at n = 0 becomes 3, 2.0000000001 stays 2).
        static const double nines[] = {9.99999, 9.9999, 9.999, 9.99, 9.9};
        const int step = n <= 0 ? -n : k;
        addend = step < 5 ? nines[step] : 9.0;
    }
    const double a = std::fabs(x);
    const double scaled = n <= 0 ? a * power : (n == 1 ? a : a / power);
    if (!std::isfinite(scaled))
        return;
    double q = (addend + scaled) / 10.0;
    if (q < 2.1e9 && mode == 0)
        q += RoundingEpsilon(q);
    // Past two billion the 15-digit conversion keeps too few decimals and
    // would round a fraction such as .999999 up into the integer; a double
    // that large has no noise below 1e-6 to hide, so its floor is exact.
    const double integer = q < 2.1e9 ? IntegerPartOf(q) : std::floor(q);
    const double r = n <= 0 ? integer * 10.0 / power
                            : (n == 1 ? integer * 10.0 : integer * 10.0 * power);
    x = (x < 0 && r != 0) ? -r : r;
}

double RoundByMode(double x, int decimals, int code)
{
    if (code == 0)
        return x;
    const int mode = code == 2 ? 5 : (code == 3 ? 9 : 0);
    RoundAtDigit(mode, x, -decimals);
    return x;
}

void SplitDigitPair(int &tens, int &units, int packed)
{
    tens = packed / 10;
    units = packed % 10;
    if (units < 0) {
        units += 10;
        tens -= 1;
    }
}

QString NumberToText(double x)
{
    if (!std::isfinite(x))
        return QString::fromLatin1(platform::formatFixed(x, 0));
    // Whole numbers below 15 digits are written as they are (the digits below
    // give the same text); a table formats every amount of every row.
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        return QString::number(qint64(x));
    int decpt = 0;
    int sign = 0;
    QByteArray digits = SafeFcvt(x, 10, &decpt, &sign);
    qsizetype lastNonZero = digits.size();
    while (lastNonZero > 0 && digits[lastNonZero - 1] == '0')
        --lastNonZero;
    QString text;
    if (lastNonZero > 15) {
        // Only magnitudes of 1e15 and more get here: keep 15 significant
        // digits, rounding half up at the 16th (always incrementing the 15th
        // would add up to 9 units to exact integers such as 1e15 + 1).
        const bool up = digits[15] >= '5';
        for (qsizetype i = 15; i < digits.size(); ++i)
            digits[i] = '0';
        if (up) {
            qsizetype i = 14;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                digits[i] = char(digits[i] + 1);
            } else {
                digits.prepend('1');
                ++decpt;
            }
        }
        text = QString::fromLatin1(digits);
        if (decpt < text.size())
            text.insert(qMax(decpt, 0), u'.');
        else
            text.append(QString(decpt - text.size(), u'0') + u'.');
        if (text.startsWith(u'.'))
            text.prepend(u'0');
        if (sign)
            text.prepend(u'-');
    } else {
        text = QString::fromLatin1(platform::formatFixed(x, 6));
    }
    TrimFractionZeros(text);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString NumberToTextBiased(double x)
{
    return NumberToText(x + 0.0000001);
}

int TrimFractionZeros(QString &text)
{
    TrimTrailingBlanks(text);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return int(text.size());
}

QString FormatZeroPadded(int value, int width)
{
    if (width < 1)
        return QString();
    const QString digits = QString::number(qAbs(qint64(value)));
    const bool negative = value < 0;
    const qsizetype pad = width - digits.size() - (negative ? 1 : 0);
    QString text = (negative ? QStringLiteral("-") : QString())
        + QString(qMax<qsizetype>(pad, 0), u'0') + digits;
    return text.size() > width ? text.right(width) : text;
}

namespace {

// The value of `kept` (signs, points and digits only) as parseLeadingDouble
// reads it, without its string copies where that is exact: a sign, at most
// 19 digits making a whole below 2^53 and at most 22 decimals, divided once by
// an exact power of ten (one correctly rounded division, as from_chars
// rounds). Anything else goes the long way. Every amount of every imported
// row is read here, some twenty times a row.
double keptToNumber(const char *kept, int size)
{
    int i = 0;
    const bool negative = i < size && kept[i] == '-';
    if (negative)
        ++i;
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = 0;
    for (; i < size && kept[i] >= '0' && kept[i] <= '9'; ++i, ++digits)
        whole = whole * 10 + std::uint64_t(kept[i] - '0');
    if (i < size && kept[i] == '.') {
        for (++i; i < size && kept[i] >= '0' && kept[i] <= '9'; ++i, ++digits, ++decimals)
            whole = whole * 10 + std::uint64_t(kept[i] - '0');
    }
    if (digits == 0)
        return 0.0;
    constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 19 && decimals <= 22 && whole <= (std::uint64_t(1) << 53)) {
        const double value = double(whole) / kTens[decimals];
        return negative ? -value : value;
    }
    return platform::parseLeadingDouble(QString::fromLatin1(kept, size));
}

} // namespace

double TextToNumber(QStringView text)
{
    // Digits alone, the commonest count or amount: the value they make,
    // exactly what the general way below gives them (a whole below 2^53).
    if (const qsizetype n = text.size(); n > 0 && n <= 15) {
        std::uint64_t whole = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + std::uint64_t(c - u'0');
        }
        if (i == n)
            return double(whole);
    }
    if (text.size() > 30 || text.isEmpty())
        return 0.0;
    // A text that starts with none of a number's characters (a name, a code)
    // holds none: the reading below would stop at its first character.
    if (const char16_t first = text[0].unicode();
        !(first == u' ' || first == u',' || first == u'\\' || first == u'-' || first == u'.'
          || (first >= u'0' && first <= u'9') || first == u'△' || first == u'▲'))
        return 0.0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // At most one character kept per character of the text.
    char kept[32];
    int size = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ')
            break;
        if (c == u',' || c == u'\\')
            continue;
        if (c == u'-' || c == u'.' || (c >= u'0' && c <= u'9')) {
            kept[size++] = char(c.unicode());
        } else if (c == u'△' || c == u'▲') {
            // The mark stands for the minus sign; the blank that usually
            // follows it goes with it. Only a blank: a digit right after the
            // mark ("▲1,234") is part of the number.
            kept[size++] = '-';
            if (i + 1 < text.size() && isBlankChar(text[i + 1]))
                ++i;
        } else {
            break;
        }
    }
    return keptToNumber(kept, size);
}

QString FormatPictureDigits(double x, const QString &picture)
{
    if (!std::isfinite(x))
        return overflowMarks(picture);
    const bool suppress = picture.contains(u'Z') || picture.contains(u'P')
        || picture.contains(u'B');
    if (std::fabs(x) < 1e-8 && suppress) {
        QString blanks(GetDisplayWidth(picture), u' ');
        if (!blanks.isEmpty() && picture.contains(u'P'))
            blanks.back() = QChar(0xFF65);
        else if (!blanks.isEmpty() && picture.contains(u'B'))
            blanks.back() = u'-';
        return blanks;
    }

    // 1. Integer part.
    double integer = 0.0;
    if (std::fabs(x) <= 2.1e9) {
        integer = RoundWithEpsilon(x);
    } else {
        const QString t = NumberToText(x);
        const qsizetype dot = t.indexOf(u'.');
        integer = platform::parseLeadingDouble(dot < 0 ? QStringView(t) : QStringView(t).left(dot));
    }

    // 2. Carry hidden by floating-point noise.
    int decpt = 0;
    int sign = 0;
    const QByteArray digits = SafeFcvt(x, 10, &decpt, &sign);
    const char d15 = digits.size() >= 15 ? digits[14] : 0;
    const char d16 = digits.size() >= 16 ? digits[15] : 0;
    int trusted = 0;
    const double eps = epsilonOfMagnitude(std::fabs(x), &trusted);
    const double integerBefore = integer;
    if (d16 == '9' || (d16 == '8' && d15 == '9')) {
        const double frac = x - integer + (x < 0 ? -eps : eps);
        if (x >= 0 ? frac >= 1 : frac <= -1)
            integer += x >= 0 ? 1 : -1;
    } else {
        const double frac = x - integer;
        if (x >= 0 && frac < 1 && frac + 1e-9 >= 1)
            integer += 1;
        else if (x < 0 && frac > -1 && frac - 1e-9 <= -1)
            integer -= 1;
    }
    // A carry takes the value as the next whole number: its own decimals
    // (nines) must not follow it, or 0.999999999 would print as 1.99.
    const bool carried = integer != integerBefore;

    // 3. The integer text right-aligned in the picture's integer columns.
    QString out = picture;
    const qsizetype dot = picture.indexOf(u'.');
    const qsizetype intLength = dot < 0 ? picture.size() : dot;
    const QString intText = (integer == 0 && x < 0) ? QStringLiteral("-0") : NumberToText(integer);
    // A picture too small for the number must not print another amount (the
    // high digits or the minus sign silently dropped): the whole field
    // becomes "*" marks, as overflowing fields conventionally show.
    bool overflow = GetDisplayWidth(intText) > intLength;
    const QString aligned = CutByDisplayWidth(intText, int(intLength), false);

    // 4. Right to left through the picture's integer part.
    qsizetype a = aligned.size() - 1;
    for (qsizetype p = intLength - 1; p >= 0; --p) {
        const QChar c = picture[p];
        if ((c == u',' || c == u' ') && a >= 0 && aligned[a] == u'-') {
            out[p] = u'-';
            --a;
        } else if (isPictureDigit(c)) {
            out[p] = a >= 0 ? aligned[a] : QChar(u' ');
            if (a >= 0)
                --a;
        } else if (c == u',' && (a < 0 || aligned[a] == u' ')) {
            out[p] = u' ';
        }
    }
    for (; a >= 0; --a) {
        if (aligned[a] != u' ')
            overflow = true;
    }
    if (overflow)
        return overflowMarks(picture);

    // 5. The fraction, cut and never rounded.
    if (dot >= 0) {
        const QByteArray fraction = decpt <= 0 ? QByteArray(-decpt, '0') + digits
                                               : digits.mid(decpt);
        int filled = 0;
        for (qsizetype p = dot + 1; p < picture.size(); ++p) {
            if (!isPictureDigit(picture[p]))
                continue;
            char digit = '0';
            if (!carried && filled < 10 && filled < trusted && filled < fraction.size())
                digit = fraction[filled];
            out[p] = QChar(digit);
            ++filled;
        }
    }
    return out;
}

namespace {

enum class Mark { None, WhiteTriangle, BlackTriangle, ParenNegative, ParenAlways };

QString formatDigitPicture(double x, const QString &pic)
{
    const qsizetype last = qMax(pic.lastIndexOf(u'#'), pic.lastIndexOf(u'Z'));
    QString result = FormatPictureDigits(x, pic.left(last + 1)) + pic.mid(last + 1);
    // A leading yen sign moves up to the number.
    const qsizetype yen = result.indexOf(u'\\');
    if (yen >= 0) {
        qsizetype end = yen + 1;
        while (end < result.size() && result[end] == u' ')
            ++end;
        result.remove(yen + 1, end - yen - 1);
    }
    return result;
}

QString formatZeroPaddedPicture(double x, const QString &pic)
{
    int width = 0;
    if (pic.startsWith(QLatin1String("0#"))) {
        width = qMax(numberAt(pic, 2), 0);
        if (x < 0)
            width += 1;  // the minus sign costs no digit
    } else {
        width = qMax(numberAt(pic, 1), 0);
    }
    width = qMin(width, kMaxFieldWidth);
    const QString value = NumberToText(std::trunc(x));
    const bool negative = value.startsWith(u'-');
    const qsizetype pad = width - value.size();
    if (pad <= 0)
        return value;
    return (negative ? QStringLiteral("-") : QString()) + QString(pad, u'0')
        + (negative ? value.mid(1) : value);
}

QString formatDecimalPicture(double x, const QString &pic, bool *plain)
{
    enum class Fill { Zeros, BlanksB, Blanksb } fill = Fill::Zeros;
    int decimals = 0;
    qsizetype k = 0;
    if ((k = pic.indexOf(QLatin1String(".B"))) >= 0 && numberAt(pic, k + 2) >= 0) {
        decimals = numberAt(pic, k + 2);
        fill = Fill::BlanksB;
    } else if ((k = pic.indexOf(QLatin1String(".b"))) >= 0 && numberAt(pic, k + 2) >= 0) {
        decimals = numberAt(pic, k + 2);
        fill = Fill::Blanksb;
    } else if ((k = pic.indexOf(u'.')) >= 0 && numberAt(pic, k + 1) >= 0) {
        decimals = numberAt(pic, k + 1);
    }
    decimals = qMin(decimals, kMaxFieldWidth);

    QString prefix;
    QString number;
    const qsizetype comma = pic.indexOf(u',');
    const qsizetype point = pic.indexOf(u'.');
    *plain = false;
    if (comma >= 0) {
        prefix = pic.left(comma);
        const QString text = decimals > 0 ? NumberToTextBiased(x) : NumberToText(x);
        const bool negative = text.startsWith(u'-');
        const QString unsignedText = negative ? text.mid(1) : text;
        const qsizetype dot = unsignedText.indexOf(u'.');
        const QString intDigits = dot < 0 ? unsignedText : unsignedText.left(dot);
        if (negative)
            number += u'-';
        for (qsizetype i = 0; i < intDigits.size(); ++i) {
            if (i > 0 && (intDigits.size() - i) % 3 == 0)
                number += u',';
            number += intDigits[i];
        }
        if (dot >= 0)
            number += unsignedText.mid(dot);
    } else if (point >= 0) {
        prefix = pic.left(point);
        number = NumberToTextBiased(x);
    } else {
        prefix = pic;
        number = NumberToText(x);
        *plain = true;
    }

    if (decimals > 0) {
        qsizetype p = number.indexOf(u'.');
        if (p < 0) {
            number += u'.';
            p = number.size() - 1;
        }
        const qsizetype have = number.size() - p - 1;
        if (have > decimals)
            number.truncate(p + 1 + decimals);
        else if (have < decimals)
            number += QString(decimals - have, fill == Fill::Zeros ? u'0' : u' ');
        if (fill == Fill::BlanksB) {
            number.remove(p, 1);
            for (qsizetype q = number.size() - 1; q >= p && (number[q] == u'0' || number[q] == u' ');
                 --q)
                number[q] = u' ';
        } else if (fill == Fill::Blanksb) {
            qsizetype q = number.size() - 1;
            while (q >= 0 && number[q] == u' ')
                --q;
            if (q >= 0 && number[q] == u'.')
                number[q] = u' ';
        }
    }
    return prefix + number;
}

} // namespace

namespace {

// The three digits of every number below 1000, leading zeros included: a
// group of an amount is written from its table entry, not digit by digit.
struct DigitTriples {
    char16_t digits[1000][3];
    constexpr DigitTriples() : digits{}
    {
        for (int n = 0; n < 1000; ++n) {
            digits[n][0] = char16_t(u'0' + n / 100);
            digits[n][1] = char16_t(u'0' + n / 10 % 10);
            digits[n][2] = char16_t(u'0' + n % 10);
        }
    }
};
constexpr DigitTriples kDigitTriples;

} // namespace

int FormatNumberInto(double x, const QString &picture, char16_t *out)
{
    // The thousands picture "," on a whole number, the common amount column:
    // the same text as the general way (its sign, then the digits of
    // NumberToText grouped by three) without its intermediate strings.
    if (!(picture.size() == 1 && picture[0] == u',' && std::fabs(x) < 1e15
          && x == std::trunc(x)))
        return -1;
    const qint64 whole = qint64(x);
    std::uint64_t rest = std::uint64_t(whole < 0 ? -whole : whole);
    // The groups of three digits from the last, then written from the first
    // (below 1e15: at most five).
    // (below 1e15: at most five). An amount mostly fits 32 bits, whose
    // division is the cheaper.
    std::uint16_t groups[5];
    int count = 0;
    while (rest > UINT32_MAX) {
        groups[count++] = std::uint16_t(rest % 1000);
        rest /= 1000;
    }
    auto small = std::uint32_t(rest);
    do {
        groups[count++] = std::uint16_t(small % 1000);
        small /= 1000;
    } while (small);
    char16_t *o = out;
    if (whole < 0)
        *o++ = u'-';
    // The first group without its leading zeros.
    const unsigned head = groups[count - 1];
    const char16_t *digits = kDigitTriples.digits[head];
    if (head >= 100)
        *o++ = digits[0];
    if (head >= 10)
        *o++ = digits[1];
    *o++ = digits[2];
    for (int g = count - 2; g >= 0; --g) {
        digits = kDigitTriples.digits[groups[g]];
        o[0] = u',';
        o[1] = digits[0];
        o[2] = digits[1];
        o[3] = digits[2];
        o += 4;
    }
    return int(o - out);
}

QString FormatNumberUsing(double x, const QString &picture)
{
    char16_t buffer[kFormattedNumberRoom];
    if (const int length = FormatNumberInto(x, picture, buffer); length >= 0) {
        // An amount is most often stored or drawn and dropped at once.
        QString &text = ReusableString(length);
        std::memcpy(reinterpret_cast<char16_t *>(text.data()), buffer,
                    size_t(length) * sizeof(char16_t));
        return text;
    }
    QString pic = picture;
    TrimTrailingBlanks(pic);
    if (pic.isEmpty())
        return NumberToText(x);
    if (pic == QLatin1String("\\"))
        return pic + NumberToText(x);
    if (pic.size() > 30)
        return QString();

    Mark mark = Mark::None;
    qsizetype k = 0;
    if ((k = pic.indexOf(u'△')) >= 0) {
        mark = Mark::WhiteTriangle;
        pic.remove(k, 1);
    } else if ((k = pic.indexOf(u'▲')) >= 0) {
        mark = Mark::BlackTriangle;
        pic.remove(k, 1);
    } else if ((k = pic.indexOf(QLatin1String("(-)"))) >= 0) {
        mark = Mark::ParenNegative;
        pic.remove(k, 3);
    } else if ((k = pic.indexOf(QLatin1String("(*)"))) >= 0) {
        mark = Mark::ParenAlways;
        pic.remove(k, 3);
    }

    const bool zeroSuppressed = pic.contains(u'Z') && x == 0;
    QString result;
    const bool zeroPadded = pic.startsWith(QLatin1String("0#"))
        || (pic.startsWith(u'0') && numberAt(pic, 1) >= 1);
    if ((!pic.startsWith(QLatin1String("0#")) && pic.contains(u'#')) || pic == QLatin1String("Z")) {
        if (zeroSuppressed)
            return QString();
        result = formatDigitPicture(x, pic);
    } else if (zeroPadded) {
        if (zeroSuppressed)
            return QString();
        result = formatZeroPaddedPicture(x, pic);
    } else {
        if (zeroSuppressed)
            return QString();
        bool plain = false;
        result = formatDecimalPicture(x, pic, &plain);
        if (plain && mark != Mark::WhiteTriangle && mark != Mark::BlackTriangle)
            return result;
    }

    switch (mark) {
    case Mark::ParenAlways: {
        const qsizetype yen = result.indexOf(u'\\');
        if (yen >= 0) {
            result = result.left(yen) + QStringLiteral("(\\") + result.mid(yen + 1) + u')';
        } else {
            qsizetype i = 0;
            while (i < result.size() && isBlankChar(result[i]))
                ++i;
            result = u'(' + result.mid(i) + u')';
        }
        break;
    }
    case Mark::ParenNegative: {
        const qsizetype minus = result.indexOf(u'-');
        if (minus < 0)
            break;
        const qsizetype yen = result.indexOf(u'\\');
        if (yen >= 0) {
            result = result.left(yen) + QStringLiteral("(\\") + result.mid(minus + 1) + u')';
        } else {
            QString t = result.left(minus) + u'(' + result.mid(minus + 1);
            if (t.startsWith(u' '))
                t.remove(0, 1);
            result = t + u')';
        }
        break;
    }
    case Mark::WhiteTriangle:
    case Mark::BlackTriangle: {
        const qsizetype minus = result.indexOf(u'-');
        if (minus < 0)
            break;
        result[minus] = mark == Mark::WhiteTriangle ? QChar(u'△') : QChar(u'▲');
        if (result.startsWith(u' '))
            result.remove(0, 1);
        break;
    }
    case Mark::None:
        break;
    }
    return result;
}
