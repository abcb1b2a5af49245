/*
 * Turns measures, colours, names and bytes into the text that the HTML writer puts into its
 * markup. Measures go from 0.1 mm to points and on to pixels as floats, and the number texts all
 * end in AppendFixed, which writes into a caller's buffer. The escaping helpers differ by target:
 * element text, attribute values, or CSS strings that pass through the attribute escaping as well.
 * The functions keep no state of their own between calls.
 */
#include "output/html/htmlformat.h"

#include "engine/base/sinks/deterministic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace html {

// Scales the value to a whole number of last-place units, produces the digits backwards in a local
// buffer and copies them out around the decimal point. Decimals outside 1 to 9 are clamped.
char *AppendFixed(char *out, double value, int decimals)
{
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    decimals = std::clamp(decimals, 1, 9);
    const auto exact = [&] {
        return std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, decimals)
            .ptr;
    };
    // value x 10^decimals rounded to a whole number, then written with its
    // decimal point: the product is off by at most half a unit in its last
    // place (below 2^-13 under 2^40), so only a fraction within 0.001 of one
    // half could round otherwise than the exact value; those, and values too
    // large or not finite, take the exact (slow) path.
    const double scaled = value * kPowers[decimals];
    // The comparison is negated so that NaN, which fails every comparison, also takes the exact
    // path.
    if (!(std::fabs(scaled) < 1099511627776.0))
        return exact();
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-3)
        return exact();
    // floor goes down for negatives too: -12.3 gives whole -13 and fraction 0.7, and adding 1
    // yields the right -12.
    long long units = (long long)whole + (fraction > 0.5 ? 1 : 0);
    // A negative value keeps its sign even when it rounds to zero ("-0.000000").
    if (std::signbit(value)) {
        *out++ = '-';
        units = -units;
    }
    // Digits from the last, two at a time; at least one before the point.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[24];
    char *const end = digits + sizeof digits;
    char *first = end;
    // Digits still missing until all decimals and one digit before the point exist; zero or less
    // means enough.
    const auto needed = [&] { return int(first - end) + decimals + 1; };
    auto rest = (unsigned long long)units;
    // Small values are padded with zero pairs: 0.05 with 5 decimals is 5000 units, gives 00, 50
    // and one more 00, and comes out as 0.05000.
    while (rest >= 100 || needed() >= 2) {
        const unsigned pair = unsigned(rest % 100);
        rest /= 100;
        *--first = kPairs[2 * pair + 1];
        *--first = kPairs[2 * pair];
    }
    if (rest >= 10) {
        *--first = kPairs[2 * rest + 1];
        *--first = kPairs[2 * rest];
    } else if (rest > 0 || needed() >= 1) {
        *--first = char('0' + rest);
    }
    const char *point = end - decimals;
    while (first < point)
        *out++ = *first++;
    *out++ = '.';
    while (first < end)
        *out++ = *first++;
    return out;
}

float TenthMmToPt(int value)
{
    // 254 tenths of a millimetre are one inch, or 72 points.
    return float(double(value) * 72.0 / 254.0);
}

float PtToPx(float value)
{
    return float(double(value) / 72.0 * 96.0);
}

QString NumberText(float value)
{
    char buffer[kFixedRoom];
    return QString::fromLatin1(buffer, AppendFixed(buffer, double(value), 5) - buffer);
}

QString PtText(int value)
{
    return NumberText(TenthMmToPt(value));
}

void AppendPtText(QString &out, int value)
{
    char buffer[kFixedRoom + 2];
    char *end = AppendFixed(buffer, double(TenthMmToPt(value)), 5);
    *end++ = 'p';
    *end++ = 't';
    out += QLatin1StringView(buffer, end - buffer);
}

QString PxText(int value, bool roundUp)
{
    const double p = double(TenthMmToPx(value));
    const double magnitude = std::fabs(p);
    double rounded;
    // Used for element sizes: 254 gives exactly 96 pixels and stays 96, while 255 gives about
    // 96.38 and becomes 97. The small tolerance keeps float noise from adding a pixel.
    if (roundUp) {
        const double whole = std::floor(magnitude);
        rounded = magnitude - whole < 0.00001 ? whole : whole + 1.0;
    } else {
        rounded = std::floor(magnitude * 100000.0 + 0.5) / 100000.0;
    }
    char buffer[kFixedRoom];
    return QString::fromLatin1(buffer,
                               AppendFixed(buffer, p < 0 ? -rounded : rounded, 5) - buffer);
}

QString ColorText(COLORREF colour)
{
    // CLR_INVALID, which BlankFill sets, falls in this range and becomes an empty text.
    if (colour >= 0x1000000u)
        return QString();
    // "#%02X%02X%02X" of red, green and blue, without printf: every text
    // and shape asks for its colour.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const unsigned channels[] = {unsigned(GetRValue(colour)), unsigned(GetGValue(colour)),
                                 unsigned(GetBValue(colour))};
    char text[7] = {'#'};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = kHex[channels[i] >> 4];
        text[2 + 2 * i] = kHex[channels[i] & 15];
    }
    return QString::fromLatin1(text, 7);
}

int ChannelByte(COLOR16 channel)
{
    return (channel >> 8) & 0xFF;
}

COLORREF VertexColor(const TRIVERTEX &vertex)
{
    return RGB(ChannelByte(vertex.Red), ChannelByte(vertex.Green), ChannelByte(vertex.Blue));
}

QString EscapeText(const QString &text)
{
    QString s = text;
    // Has to run first, or the ampersands of the entities added below would be escaped again.
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    // Runs after the angle brackets are escaped, otherwise the break element itself would turn
    // into visible text.
    s.replace(QStringLiteral("\\n"), QStringLiteral("<br/>"));
    return s;
}

QString EscapeAttribute(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': s += QStringLiteral("&amp;"); break;
        case u'"': s += QStringLiteral("&quot;"); break;
        case u'\'': s += QStringLiteral("&#39;"); break;
        case u'<': s += QStringLiteral("&lt;"); break;
        case u'>': s += QStringLiteral("&gt;"); break;
        default:
            if (c.unicode() >= 0x20)
                s += c;
        }
    }
    return s;
}

QString CssStringText(const QString &text)
{
    // A quote or backslash would end the CSS string or the declaration early.
    QString s;
    for (const QChar c : text) {
        // Writes a CSS hex escape; the blank after the digits ends it, so a following letter such
        // as "a" is not read as another digit. A single quote becomes \27 and a blank.
        if (c == u'\'' || c == u'\\' || c == u';' || c == u'{' || c == u'}')
            s += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            s += c;
    }
    return EscapeAttribute(s);
}

QString Base64Lines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QString out;
    // Every 64 characters bring 2 more for CR LF, which is 1/32; the extra 2 cover a short last
    // line.
    out.reserve(encoded.size() + encoded.size() / 32 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 64) {
        out += QLatin1StringView(encoded.mid(i, 64));
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString FileToBase64(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // readAll can return part of a file when reading fails, so the error state is checked before
    // the bytes are used.
    if (file.error() != QFileDevice::NoError)
        return QString();
    return Base64Lines(bytes);
}

QString NewId()
{
    QRandomGenerator random = output::outputRandom();
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QString::asprintf("%08X", random.generate());
    return id;
}

int EnsureFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return 1;
    return QDir().mkpath(path) ? 1 : 0;
}

QString PlainDocumentName(const QString &name)
{
    QString s = name;
    s.replace(u'\\', u'/');
    s = s.section(u'/', -1);
    // Drops a drive prefix without a slash: "D:report" becomes "report".
    if (s.size() >= 2 && s.at(1) == u':')
        s = s.mid(2);
    QString clean;
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c != u':')
            clean += c;
    }
    // Takes off all leading dots, so ".." ends up empty and becomes "document", and ".x" becomes
    // "x".
    while (clean.startsWith(u'.'))
        clean.remove(0, 1);
    clean = clean.trimmed();
    return clean.isEmpty() ? QStringLiteral("document") : clean;
}

} // namespace html
