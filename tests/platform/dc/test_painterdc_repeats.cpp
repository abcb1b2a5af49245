// What the QPainter device context keeps between drawings to draw repeated
// shapes, tall fills and measurements faster: the pixels and numbers must be
// those it gives without keeping anything.

#include "platform/dc/painterdc.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using platform::PainterDC;

namespace {

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The first pixel where two images differ, as text; empty when they agree.
std::string firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

struct MarkerCase {
    const char *name;
    int penStyle;   // PS_NULL for no outline
    int penWidth;   // 0.1 mm
    int brush;      // 0 solid, 1 none, 2 hatched
    bool clipped;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.name;
}

class RepeatedMarkers : public testing::TestWithParam<MarkerCase>
{
};

// Draws the same markers (circles, triangles, squares) at several places,
// twice over, in form units at 300 dpi, as a chart draws its series markers.
void drawMarkers(PainterDC &dc, const MarkerCase &c)
{
    dc.SetMapMode(MM_LOMETRIC);
    CPen pen(c.penStyle, c.penWidth, RGB(0x20, 0x40, 0xC0));
    CBrush solid(RGB(0xC0, 0x30, 0x10));
    CBrush other(RGB(0x30, 0xB0, 0x60));
    CBrush hatched(HS_DIAGCROSS, RGB(0x10, 0x80, 0x10));
    dc.SelectObject(&pen);
    if (c.brush == 0)
        dc.SelectObject(&solid);
    else if (c.brush == 1)
        dc.SelectStockObject(NULL_BRUSH);
    else
        dc.SelectObject(&hatched);
    CRgn clip;
    if (c.clipped) {
        clip.CreateEllipticRgn(30, 20, 330, 170);
        dc.SelectClipRgn(&clip);
    }
    const int sizes[] = {11, 22, 23, 40};
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 24; ++i) {
            const int r = sizes[i % 4];
            // Odd steps put the boxes on every fraction of a device pixel;
            // the last ones run off the image.
            const int x = -20 + i * 37 + pass * 3;
            const int y = -10 - (i * 29) % 160 - pass * 5;
            const RECT box{x - r, y + r, x + r, y - r};
            // The second time round every other mark in another colour.
            if (c.brush == 0)
                dc.SelectObject(pass == 1 && i % 2 ? &other : &solid);
            switch (i % 3) {
            case 0: dc.Ellipse(&box); break;
            case 1: {
                const POINT triangle[3] = {{x, y + r}, {x - r, y - r / 2}, {x + r, y - r / 2}};
                dc.Polygon(triangle, 3);
                break;
            }
            default: dc.Rectangle(&box); break;
            }
        }
    }
    dc.SelectClipRgn(nullptr);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_P(RepeatedMarkers, DrawnAsTheirOutlinesWouldDrawThem)
{
    const MarkerCase &c = GetParam();
    QImage own = whiteImage(360, 200);
    {
        PainterDC dc(&own, 300, 300);
        drawMarkers(dc, c);
    }
    // A context on a caller's painter keeps nothing and draws every outline.
    QImage outlines = whiteImage(360, 200);
    {
        QPainter painter(&outlines);
        PainterDC dc(&painter, 300, 300);
        drawMarkers(dc, c);
    }
    EXPECT_EQ(firstDifference(own, outlines), "");
    EXPECT_NE(own, whiteImage(360, 200));
}

const MarkerCase kMarkerCases[] = {
    {"hair pen, solid fill", PS_SOLID, 0, 0, false},
    {"0.2 mm pen, solid fill", PS_SOLID, 2, 0, false},
    {"0.4 mm pen, no fill", PS_SOLID, 4, 1, false},
    {"0.4 mm pen, solid fill, clipped", PS_SOLID, 4, 0, true},
    {"inside-frame pen", PS_INSIDEFRAME, 6, 0, false},
    {"no pen, solid fill", PS_NULL, 0, 0, true},
    {"dashed pen", PS_DASH, 0, 0, false},
    {"hatched fill", PS_SOLID, 2, 2, false},
};
INSTANTIATE_TEST_SUITE_P(PainterDCRepeats, RepeatedMarkers, testing::ValuesIn(kMarkerCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(PainterDCRepeats, TallGradientUnderAClipFillsAsOneFill)
{
    // A wall of a 3-D pie: a horizontal gradient over many rows, clipped to
    // the band between two ellipses.
    QImage image = whiteImage(400, 420);
    CRgn lower, upper, band;
    lower.CreateEllipticRgn(20, 60, 380, 400);
    upper.CreateEllipticRgn(20, 10, 380, 350);
    band.CreateRectRgn(0, 0, 0, 0);
    band.CombineRgn(&lower, &upper, RGN_DIFF);
    {
        PainterDC dc(&image, 96, 96);
        dc.SelectClipRgn(&band);
        TRIVERTEX v[2]{};
        v[0].x = 10;
        v[0].y = 5;
        v[0].Red = 0xE000;
        v[0].Green = 0x4000;
        v[1].x = 390;
        v[1].y = 410;
        v[1].Blue = 0xD000;
        v[1].Green = 0x2000;
        GRADIENT_RECT g{0, 1};
        ASSERT_TRUE(dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    }
    QImage once = whiteImage(400, 420);
    {
        QPainter painter(&once);
        painter.setClipRegion(band.region());
        QLinearGradient gradient(10, 0, 390, 0);
        gradient.setColorAt(0, QColor(0xE0, 0x40, 0x00));
        gradient.setColorAt(1, QColor(0x00, 0x20, 0xD0));
        painter.fillRect(QRectF(10, 5, 380, 405), QBrush(gradient));
    }
    EXPECT_EQ(firstDifference(image, once), "");
}

TEST(PainterDCRepeats, EllipticRegionsAreThoseOfTheirRectangles)
{
    // More rectangles than are kept, each asked for twice in turn.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i) {
            const QRect r(3 * i, 2 * i, 40 + 7 * i, 30 + 5 * i);
            CRgn region;
            region.CreateEllipticRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
            EXPECT_EQ(region.region(), QRegion(r, QRegion::Ellipse)) << "rectangle " << i;
        }
    }
}

TEST(PainterDCRepeats, MetricsAndExtentsStayWithTheirFontAndMapping)
{
    QImage image = whiteImage(10, 10);
    PainterDC dc(&image, 300, 300);
    CFont large, small;
    large.CreateFont(-50, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Gothic");
    small.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Gothic");
    auto measure = [&](CFont &font) {
        dc.SelectObject(&font);
        TEXTMETRICW tm;
        EXPECT_TRUE(dc.GetTextMetrics(&tm));
        const SIZE one = dc.GetTextExtent("W");
        return std::tuple(tm.tmHeight, tm.tmAscent, tm.tmAveCharWidth, one.cx, one.cy);
    };
    const auto largeFirst = measure(large);
    const auto smallFirst = measure(small);
    EXPECT_NE(largeFirst, smallFirst);
    EXPECT_EQ(measure(large), largeFirst);
    EXPECT_EQ(measure(small), smallFirst);
    // A context of another resolution on the same thread measures in its own.
    QImage other = whiteImage(10, 10);
    PainterDC screen(&other, 96, 96);
    screen.SelectObject(&large);
    TEXTMETRICW tm;
    ASSERT_TRUE(screen.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmDigitizedAspectY, 96);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmDigitizedAspectY, 300);
    EXPECT_EQ(measure(large), largeFirst);
}

// Chart labels: digits, signs, kana and kanji and a character outside the
// basic plane, at advances of their own, drawn twice (the second time from
// what the first kept).
void drawLabels(PainterDC &dc)
{
    const QString texts[] = {QStringLiteral(u"12.5％ 区分3"), QStringLiteral(u"売上高 ｶﾅ 𠮷野家"),
                             QStringLiteral(u"1,234,567")};
    CFont font;
    font.CreateFont(-40, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Gothic");
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(0x10, 0x20, 0xA0));
    for (int pass = 0; pass < 2; ++pass) {
        int y = 10 + pass * 90;
        for (const QString &text : texts) {
            std::vector<int> advances(size_t(text.size()), 0);
            for (qsizetype i = 0; i < text.size(); ++i)
                advances[size_t(i)] = text.at(i).isLowSurrogate() ? 0 : 37 + int(i % 3) * 5;
            dc.ExtTextOut(7, y, 0, nullptr, text, advances.data());
            y += 30;
        }
    }
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(PainterDCRepeats, TextAtItsOwnAdvancesLandsAsCharacterByCharacter)
{
    QImage image = whiteImage(700, 200);
    {
        PainterDC dc(&image, 300, 300);
        drawLabels(dc);
    }
    // A context on a caller's painter draws the characters one by one.
    QImage expected = whiteImage(700, 200);
    {
        QPainter painter(&expected);
        PainterDC dc(&painter, 300, 300);
        drawLabels(dc);
    }
    EXPECT_EQ(firstDifference(image, expected), "");
    EXPECT_NE(image, whiteImage(700, 200));
}

} // namespace
