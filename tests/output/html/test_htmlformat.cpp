#include "output/html/htmlformat.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace html;

TEST(HtmlNumbers, PointAndPixelTextsOfTenthMillimetres)
{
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
    EXPECT_EQ(ChannelByte(0x0A00), 10);
    EXPECT_EQ(ChannelByte(0xFF00), 255);
}

TEST(HtmlNumbers, WrittenInTheCLocaleWhateverTheUsersLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const QString text = PtText(2100);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, QStringLiteral("595.27557"));
}

TEST(HtmlText, EscapesNeverLetTextBecomeMarkup)
{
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
    const QString css = CssStringText(QStringLiteral("x';\"><b>"));
    EXPECT_FALSE(css.contains(u'"'));
    EXPECT_FALSE(css.contains(u'<'));
    EXPECT_FALSE(css.contains(u'\''));
}

TEST(HtmlText, DocumentNamesBecomePlainFileNames)
{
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
    const QString one = Base64Lines(QByteArray(48, 'x'));
    EXPECT_EQ(one.size(), 66);
    EXPECT_TRUE(one.endsWith(QStringLiteral("\r\n")));
    const QString two = Base64Lines(QByteArray(49, 'x'));
    const QStringList lines = two.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 64);
    EXPECT_EQ(lines[1], QStringLiteral("eA=="));
    EXPECT_EQ(lines[2], QString());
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
