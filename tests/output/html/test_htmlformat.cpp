/*
 * Checks the helpers that turn page values into HTML text: lengths, colours, escaped strings, file
 * names, Base64 and ids. Most tests run a small table of inputs through one helper and compare
 * whole strings, so a single changed digit or character fails. The number tests go further and
 * hold the fast decimal writer against two standard conversions over fixed and random values. The
 * tests share no objects, but one switches the process-wide numeric locale and has to put it back,
 * because the printf comparison depends on it.
 */
#include "output/html/htmlformat.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using namespace html;

TEST(HtmlNumbers, PointAndPixelTextsOfTenthMillimetres)
{
    // The expected digits are those of float arithmetic: 2100 * 72 / 254 is 595.27559, but the
    // nearest float prints as 595.27557. The pixel width 793.70074 is not even the float nearest
    // to 793.70079, so changing the order of the float steps can break a row. Rounding up goes
    // away from zero, so -3.77953 becomes -4.
    const struct {
        const char *shows;
        QString actual;
        const char *expected;
    } cases[] = {
        {"A4 width in points", PtText(2100), "595.27557"},
        {"A4 height in points", PtText(2970), "841.88977"},
        {"A4 width in pixels, five decimals", PxText(2100), "793.70074"},
        {"A4 width rounded up", PxText(2100, true), "794.00000"},
        {"1 mm in points", PtText(10), "2.83465"},
        {"1 mm in pixels", PxText(10), "3.77953"},
        {"1 mm rounded up", PxText(10, true), "4.00000"},
        {"zero", PxText(0), "0.00000"},
        {"zero rounded up", PxText(0, true), "0.00000"},
        {"negative by magnitude", PxText(-10), "-3.77953"},
        {"negative rounded up by magnitude", PxText(-10, true), "-4.00000"},
        {"10 mm wide box", PxText(100, true), "38.00000"},
        {"5 mm high box", PxText(50, true), "19.00000"},
        {"blue first in a COLORREF is red first in CSS", ColorText(0x0000FF), "#FF0000"},
        {"mixed colour", ColorText(RGB(0x12, 0xAB, 0x0C)), "#12AB0C"},
        {"no colour", ColorText(CLR_INVALID), ""},
        {"first value beyond colours", ColorText(0x1000000), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected) << c.shows;
    // A channel is a 16-bit value whose high byte counts: 0x0A00 gives 0x0A, which is 10.
    EXPECT_EQ(ChannelByte(0x0A00), 10);
    EXPECT_EQ(ChannelByte(0xFF00), 255);
}

// The glyph outlines' "%f" and the styles' "%.5f" numbers come from a fast
// writer; every character must be what the exact conversion and printf give,
// ties and signs included.
TEST(HtmlNumbers, FixedDecimalsEqualTheExactConversion)
{
    // The longest row, -1.7e308 with six decimals, takes 317 characters: sign, 309 digits, point
    // and decimals. 400 is enough for it.
    const auto exact = [](double v, int decimals) {
        char buffer[400];
        return std::string(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, v,
                                         std::chars_format::fixed, decimals).ptr);
    };
    const auto printed = [](double v, int decimals) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        return std::string(buffer);
    };
    // The string is built from what AppendFixed returns, so no terminating zero is needed.
    // kFixedRoom has to hold the same 317 characters.
    const auto fast = [](double v, int decimals) {
        char buffer[kFixedRoom];
        return std::string(buffer, AppendFixed(buffer, v, decimals));
    };
    // 0.0078125 is a true tie at six decimals and goes to the even 0.007812. -2.5e-7 has to keep
    // its sign as -0.000000, and 999999.9999995 carries through every digit at five decimals.
    const double rows[] = {0.0, -0.0, 1.0, -1.0, 0.0078125, -0.0078125, 0.03125, 2.5e-7,
                           -2.5e-7, 4e-7, -4e-7, 5e-7, 0.1234565, 1234.5678905,
                           999999.9999995, 1.0e6, 1.5e6, 1.0e12, -3.0e15, 1e300, -1.7e308,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    for (const int decimals : {5, 6}) {
        for (const double v : rows) {
            EXPECT_EQ(fast(v, decimals), exact(v, decimals)) << v << " " << decimals;
            // C leaves printf some choice in spelling infinities and NaN, so those are compared
            // with to_chars alone.
            if (std::isfinite(v)) {
                EXPECT_EQ(fast(v, decimals), printed(v, decimals)) << v << " " << decimals;
            }
        }
    }
    // What the pages write: font units times a scale of a few hundredths,
    // points of 0.1 mm values as floats, and ties made on purpose (an odd
    // number of 2^-7 steps).
    std::mt19937_64 random(67);
    // The fixed seed repeats the same values on each run with the same standard library.
    std::uniform_int_distribution<int> units(-70000, 70000);
    std::uniform_real_distribution<double> scale(0.001, 0.2);
    for (int i = 0; i < 200000; ++i) {
        const double v = units(random) * scale(random);
        ASSERT_EQ(fast(v, 6), exact(v, 6)) << v;
        const double points = double(float(units(random) * 72.0 / 254.0));
        ASSERT_EQ(fast(points, 5), printed(points, 5)) << points;
        // Setting the lowest bit makes the count odd, so the seventh decimal is the last and is a
        // 5. For example 3 / 128 = 0.0234375 lies midway between 0.023437 and 0.023438 and goes to
        // the even one.
        const double tie = std::ldexp(double(units(random) | 1), -7);
        ASSERT_EQ(fast(tie, 6), exact(tie, 6)) << tie;
        ASSERT_EQ(fast(tie, 5), printed(tie, 5)) << tie;
    }
}

TEST(HtmlNumbers, WrittenInTheCLocaleWhateverTheUsersLocale)
{
    // A later setlocale call may overwrite the returned text, so it is copied before the locale
    // changes.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // Both locales write a decimal comma. If neither is installed, the call changes nothing and
    // the text is checked in the current locale.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const QString text = PtText(2100);
    // Restored before the check, so that nothing after the conversion runs in the foreign locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, QStringLiteral("595.27557"));
}

TEST(HtmlText, EscapesNeverLetTextBecomeMarkup)
{
    // Escaping must not touch its own output: were & replaced after <, the second row would give
    // &amp;lt;.
    const struct {
        const char *shows;
        QString input;
        const char *expected;
    } cases[] = {
        {"less-than", QStringLiteral("A<B"), "A&lt;B"},
        {"all three, entities not escaped again", QStringLiteral("<&\""), "&lt;&amp;&quot;"},
        {"greater-than", QStringLiteral("a>b"), "a&gt;b"},
        {"backslash n is a line break", QStringLiteral("a\\nb"), "a<br/>b"},
        {"a real line feed stays", QStringLiteral("a\nb"), "a\nb"},
        {"entity text is escaped", QStringLiteral("&lt;"), "&amp;lt;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeText(c.input).toStdString(), c.expected) << c.shows;
    EXPECT_EQ(EscapeAttribute(QStringLiteral("a\"b'<c>&")).toStdString(),
              "a&quot;b&#39;&lt;c&gt;&amp;");
    // A face name stands in single quotes inside a double-quoted style attribute, so either quote
    // could end it early.
    const QString css = CssStringText(QStringLiteral("x';\"><b>"));
    EXPECT_FALSE(css.contains(u'"'));
    EXPECT_FALSE(css.contains(u'<'));
    EXPECT_FALSE(css.contains(u'\''));
}

TEST(HtmlText, DocumentNamesBecomePlainFileNames)
{
    // Only the part after the last slash, backslash or drive colon is kept, then leading dots go.
    // When nothing is left, as with "sub/..", the name is "document".
    const struct {
        const char *input;
        const char *expected;
    } cases[] = {
        {"Order", "Order"},
        {"../../etc/passwd", "passwd"},
        {"C:\\out\\Order", "Order"},
        {"D:Order", "Order"},
        {"..", "document"},
        {"sub/..", "document"},
        {"", "document"},
        {".hidden", "hidden"},
        {"請求書", "請求書"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlainDocumentName(QString::fromUtf8(c.input)).toStdString(), c.expected)
            << c.input;
}

TEST(HtmlText, Base64InLinesOf64WithCrLfAfterEveryLine)
{
    EXPECT_EQ(Base64Lines(QByteArray()), QString());
    // 48 bytes make exactly 64 characters, plus CR and LF: 66.
    const QString one = Base64Lines(QByteArray(48, 'x'));
    EXPECT_EQ(one.size(), 66);
    EXPECT_TRUE(one.endsWith(QStringLiteral("\r\n")));
    const QString two = Base64Lines(QByteArray(49, 'x'));
    const QStringList lines = two.split(QStringLiteral("\r\n"));
    // The break after the last line leaves an empty third piece when splitting.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 64);
    EXPECT_EQ(lines[1], QStringLiteral("eA=="));
    EXPECT_EQ(lines[2], QString());
    // fromBase64 skips the line breaks by default, so the wrapped text decodes as it is.
    EXPECT_EQ(QByteArray::fromBase64(two.toLatin1()), QByteArray(49, 'x'));
    EXPECT_EQ(FileToBase64(QStringLiteral("/nonexistent/file.png")), QString());
}

TEST(HtmlText, NewIdsAre32HexDigits)
{
    const QString a = NewId();
    EXPECT_EQ(a.size(), 32);
    EXPECT_FALSE(a.contains(u'-'));
    for (const QChar c : a)
        EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'F')) << a.toStdString();
}
