// A text is as large in a PDF file as on an image: both turn a font height
// and width into glyph sizes by one rule, so that the layout's advances,
// measured on the screen context, fit the glyphs drawn.

#include "pdftesting.h"

#include "platform/dc/painterdc.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <QTemporaryDir>

using pdftest::Document;

namespace {

// The box of the dark pixels of an image.
QRect inkBounds(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct SizeCase {
    const char *name;
    LONG height;
    LONG width;
    const char *face;
    const char16_t *text;
};

class PdfFontSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(PdfFontSize, GlyphsAsLargeAsOnAnImage)
{
    REQUIRE_TOOL("pdftoppm");
    const SizeCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    CFont font;
    font.CreateFont(c.height, c.width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    QString::fromUtf8(c.face));

    Document doc;
    ASSERT_TRUE(doc.ok);
    doc.page();
    doc.dc.SelectFont(&font);
    doc.dc.TextOut(300, -300, text);
    ASSERT_FALSE(doc.save().isEmpty());
    QTemporaryDir dir;
    const QImage page = pdftest::FirstPageImage(doc.path(), dir.path(), 254);
    ASSERT_FALSE(page.isNull());
    const QRect pdf = inkBounds(page);

    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::PainterDC dc(&image, 254, 254);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SelectObject(&font);
        dc.TextOut(100, -100, text);
        dc.flush();
    }
    const QRect drawn = inkBounds(image);
    ASSERT_FALSE(drawn.isEmpty());
    // One pixel is 0.1 mm; a few pixels of anti-aliasing either way.
    EXPECT_NEAR(pdf.width(), drawn.width(), 4 + drawn.width() / 50);
    EXPECT_NEAR(pdf.height(), drawn.height(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfFontSize,
    ::testing::Values(SizeCase{"CellHeightGothic", 100, 0, "ＭＳ ゴシック", u"口ーA8口"},
                      SizeCase{"CellHeightMincho", 100, 0, "ＭＳ 明朝", u"口ーA8口"},
                      SizeCase{"EmHeightGothic", -100, 0, "ＭＳ ゴシック", u"口ーA8口"},
                      SizeCase{"WidenedGothic", 100, 60, "ＭＳ ゴシック", u"口ーA8口"},
                      SizeCase{"NarrowedMincho", 100, 35, "ＭＳ 明朝", u"口ーA8口"},
                      SizeCase{"WidenedLatin", 100, 60, "Arial", u"HOW wide 88"}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

} // namespace
