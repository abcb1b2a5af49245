// Texts of the HTML page: spans in canvas mode, glyph outlines in SVG mode.

#include "tests/output/html/htmltesting.h"
#include "tests/support/golden.h"

#include "output/html/htmlfontcache.h"
#include "output/html/htmlformat.h"
#include "platform/dc/gdiobjects.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QRegularExpression>

using namespace htmltest;

namespace {

// Heights are in tenths of a millimetre. A positive height asks for the character cell, a negative
// one for the em.
LOGFONT gothic(int height, int weight = FW_NORMAL, const QString &face = QStringLiteral("ＭＳ ゴシック"))
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    platform::setFaceName(font, face);
    return font;
}

// The CFont is gone when this returns, while callers write their text afterwards. The tests
// therefore hold only as long as SelectFont needs nothing from the object later.
void selectFont(HtmlDocumentWriter &writer, const LOGFONT &description)
{
    CFont font;
    font.CreateFontIndirect(&description);
    writer.SelectFont(&font);
}

// The body lines of one text written as glyph outlines.
QString glyphPaths(const LOGFONT &font, const QString &text)
{
    // Mode 0 draws text as outlines. Y grows upwards from the top of the page, so -100 is 10 mm
    // down. The page is finished before its lines are read, so that they include what closing it
    // writes.
    OpenPage page(0);
    selectFont(page.writer, font);
    page.writer.SetTextColor(0);
    page.writer.TextOut(100, -100, text);
    page.finish();
    return page.bodyText();
}

} // namespace

// Three texts are written but one span is expected: a start left of x = 0 or above y = 0 drops the
// text. The origin lands 5 mm into the paper, which is 50 * 72 / 254 = 14.17323 pt, and a height
// of 35 is 9.92 pt, written as 10pt.
TEST(HtmlSpans, FontSizeDecorationAndEscapes)
{
    OpenPage page(1);
    LOGFONT font = gothic(35, 700);
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    selectFont(page.writer, font);
    page.writer.SetTextColor(RGB(0, 0, 255));
    page.writer.TextOut(0, 0, QStringLiteral("A<B"));
    page.writer.TextOut(-1, 0, QStringLiteral("left of the page"));
    page.writer.TextOut(0, 1, QStringLiteral("above the page"));
    page.finish();
    const auto spans = elementsNamed(page.body(), QStringLiteral("span"));
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].text, QStringLiteral("A<B"));
    // The parser has already decoded the entity in the span's text, so the escape itself is looked
    // for in the raw markup.
    EXPECT_TRUE(page.bodyText().contains(QStringLiteral(">A&lt;B</span>")));
    EXPECT_EQ(spans[0].attr(QStringLiteral("style")).toStdString(),
              std::string("position:absolute; left:14.17323pt; top:14.17323pt; "
                             "font-weight:bold; text-decoration:underline line-through; "
                             "color:#0000FF; white-space:nowrap; overflow:hidden; "
                             "font-family:'ＭＳ ゴシック'; font-size:10pt;"));
}

TEST(HtmlSpans, AdvancesDecideWhichCharactersFitTheBox)
{
    // One advance for each character of "abc". From the left, a and b end at 60 and fit in 70,
    // while c would end at 90 and is dropped. Aligned right in 50, c covers 20 to 50 and b -10 to
    // 20, so both stay; a lies wholly outside from -40 to -10. The span's width is that of the
    // rectangle, not of the kept characters.
    const int widths[3] = {30, 30, 30};
    const struct {
        const char *shows;
        UINT flags;
        RECT rect;
        const char *text;
        QString left, width;
    } cases[] = {
        {"left-aligned keeps two, box to the rectangle's right", 0, RECT{0, 0, 70, -100}, "ab",
         html::PtText(50), html::PtText(70)},
        {"right-aligned keeps the last two from the left edge", 2, RECT{0, 0, 50, -100}, "bc",
         html::PtText(50), html::PtText(50)},
        {"all fit", 0, RECT{0, 0, 200, -100}, "abc", html::PtText(50), html::PtText(200)},
    };
    for (const auto &c : cases) {
        // A fresh page for each case keeps the body down to one span.
        OpenPage page(1);
        selectFont(page.writer, gothic(35));
        page.writer.SetTextFlags(c.flags);
        page.writer.ExtTextOut(0, 0, 0, &c.rect, QStringLiteral("abc"), widths);
        page.finish();
        const auto spans = elementsNamed(page.body(), QStringLiteral("span"));
        ASSERT_EQ(spans.size(), 1) << c.shows;
        EXPECT_EQ(spans[0].text.toStdString(), c.text) << c.shows;
        const QString style = spans[0].attr(QStringLiteral("style"));
        EXPECT_TRUE(style.contains(QStringLiteral("left:%1pt;").arg(c.left)))
            << c.shows << ": " << style.toStdString();
        EXPECT_TRUE(style.contains(QStringLiteral("width:%1pt;").arg(c.width)))
            << c.shows << ": " << style.toStdString();
    }
}

TEST(HtmlSpans, HostileTextsAndFaceNamesStayText)
{
    const QString hostile = QStringLiteral("</span><script>alert(1)</script>\"'&x<b>");
    OpenPage page(1);
    selectFont(page.writer, gothic(35, FW_NORMAL, QStringLiteral("a'\"><i>b")));
    page.writer.TextOut(0, 0, hostile);
    const RECT box{0, 0, 1000, -100};
    page.writer.DrawText(hostile, const_cast<RECT *>(&box), 0);
    page.finish();
    QString error;
    const auto all = page.body(&error);
    // Parsing stops at the first error, so this has to pass before a missing element means
    // anything. On a list cut short, the three checks below could succeed by accident.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(elementsNamed(all, QStringLiteral("script")).isEmpty());
    EXPECT_TRUE(elementsNamed(all, QStringLiteral("i")).isEmpty());
    EXPECT_TRUE(elementsNamed(all, QStringLiteral("b")).isEmpty());
    const auto spans = elementsNamed(all, QStringLiteral("span"));
    // One span from TextOut and one from DrawText; both have to give back the whole text once
    // parsed.
    ASSERT_EQ(spans.size(), 2);
    for (const Element &span : spans)
        EXPECT_EQ(span.text, hostile);
}

TEST(HtmlGlyphs, ShortStringAsPathsMatchesItsGoldenText)
{
    const QString paths = glyphPaths(gothic(50), QStringLiteral("A1"));
    // Checked first so that a missing font is reported as such and not as a difference from the
    // golden file.
    ASSERT_TRUE(paths.contains(QStringLiteral("<path fill = \"#000000\" stroke = \"#000000\" "
                                              "stroke-width = \"0.05\" d = \"M ")))
        << "no IPA font found: " << paths.left(400).toStdString();
    QString error;
    // XML allows a single root element, so the body lines are wrapped in one.
    const auto all = parseElements(QStringLiteral("<body>") + paths + QStringLiteral("</body>"),
                                   &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << paths.toStdString();
    EXPECT_EQ(elementsNamed(all, QStringLiteral("path")).size(), 2);
    QString lines = paths;
    // Puts each path on its own line to make golden differences readable. The golden file holds
    // these added breaks, so changing this replacement means writing it anew.
    lines.replace(QStringLiteral("\" />"), QStringLiteral("\" />\n"));
    EXPECT_TRUE(testsupport::matchesGoldenBytes(lines.toUtf8(),
                                                QStringLiteral("output/html/glyphs-A1.txt")));
}

TEST(HtmlGlyphs, OnlyWeight700Thickens)
{
    const QString regular = glyphPaths(gothic(50, 400), QStringLiteral("I"));
    const QString bold = glyphPaths(gothic(50, 700), QStringLiteral("I"));
    const QString heavy = glyphPaths(gothic(50, 800), QStringLiteral("I"));
    // Without this, equal texts with no outline in them would satisfy the last check.
    ASSERT_TRUE(regular.contains(QStringLiteral("d = \"M ")));
    // Weight 800 has to match 400 exactly, so the thickening tests for 700 itself and not for 700
    // and above.
    EXPECT_NE(regular, bold);
    EXPECT_EQ(regular, heavy);
}

TEST(HtmlGlyphs, UnderlineAndEmptyText)
{
    LOGFONT font = gothic(50);
    font.lfUnderline = 1;
    const QString empty = glyphPaths(font, QString());
    // Empty text still writes its svg element, with nothing inside, even when the font is
    // underlined.
    EXPECT_TRUE(empty.contains(QStringLiteral("pt;\"></svg>"))) << empty.toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("<path")));
    const QString underlined = glyphPaths(font, QStringLiteral("_"));
    // The underline is a path of its own, starting at x = 0 with a stroke of 2, whereas a regular
    // glyph has 0.05.
    EXPECT_TRUE(underlined.contains(QStringLiteral("stroke-width = \"2\" d = \"M 0,")));
}

TEST(HtmlFontCache, VerticalFacesAndHeightsShareOneEntry)
{
    CHtmlFontCache cache;
    QString first, second, third;
    int index1 = -1, index2 = -1, index3 = -1;
    ASSERT_TRUE(cache.GetFontFile(gothic(35), &first, &index1));
    // The leading @ marks the vertical form of a face. It and the height are left out of the
    // comparison, so all three requests find the same file and add one entry.
    EXPECT_TRUE(cache.GetFontFile(gothic(120, FW_NORMAL, QStringLiteral("@ＭＳ ゴシック")),
                                  &second, &index2));
    EXPECT_TRUE(cache.GetFontFile(gothic(80), &third, &index3));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(index1, index2);
    EXPECT_EQ(cache.EntryCount(), 1);
    EXPECT_TRUE(first.contains(QStringLiteral("ipa"), Qt::CaseInsensitive)) << first.toStdString();
    QString none;
    int noIndex = -1;
    // An unknown face is refused instead of being given a substitute font.
    EXPECT_FALSE(cache.GetFontFile(gothic(35, FW_NORMAL, QStringLiteral("No Such Face Anywhere")),
                                   &none, &noIndex));
}

namespace {

// The extent of every point of a text's glyph paths, in pixels.
QRectF pathExtent(const QString &paths)
{
    QRectF box;
    // Matches an "x,y" pair only when a space follows it, which passes over single numbers such as
    // the stroke width.
    static const QRegularExpression point(QStringLiteral("(-?[0-9.]+),(-?[0-9.]+) "));
    for (auto it = point.globalMatch(paths); it.hasNext();) {
        const auto m = it.next();
        // The tiny size matters: Qt ignores a rectangle of zero width and height when uniting, so
        // a bare point would be lost. With no match at all the box stays empty, which callers test
        // for.
        box |= QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), 1e-6, 1e-6);
    }
    return box;
}

} // namespace

TEST(HtmlGlyphs, HeightsSizeTheEmAsOnTheOtherDevices)
{
    // A negative height is the em; a positive one the cell, which holds the
    // face's internal leading too, so its glyphs are smaller.
    const QRectF em = pathExtent(glyphPaths(gothic(-100), QStringLiteral(u"口")));
    const QRectF cell = pathExtent(glyphPaths(gothic(100), QStringLiteral(u"口")));
    // Also keeps the height ratios below from dividing by zero.
    ASSERT_FALSE(em.isEmpty());
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_GE(em.left(), 0);
    EXPECT_GE(em.top(), 0);
    // 100 units of 0.1 mm are 37.8 pixels; the glyph of 口 fills most of its em.
    EXPECT_GT(em.height(), 0.7 * 37.8);
    EXPECT_LT(em.height(), 37.8);
    // If the sign of the height were ignored, the ratio would be 1. A ratio of 1.1, for example,
    // means that a cell of 100 holds an em of about 91 and 9 of leading.
    EXPECT_GT(em.height() / cell.height(), 1.03);
    EXPECT_LT(em.height() / cell.height(), 1.2);
}
