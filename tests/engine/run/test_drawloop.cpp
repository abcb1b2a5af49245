// The first-page draw loop and the page image it renders.
#include "engine/run/drawloop.h"

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "tests/support/pagepixels.h"

#include <gtest/gtest.h>

namespace {

// Renders small forms built in memory to a page image and probes its pixels, so no form file or
// printer is needed. Each test fills a fresh engine's document directly, then asks for the first
// page or the paper size. Expected positions are in millimetres on the paper, which is the form
// position plus the 5 mm origin offset, and are turned into pixels at the resolution rendered. An
// image that cannot be made comes back null.
constexpr COLORREF kNone = 0xFFFFFFFFu;

// A form with one black-filled rectangle 40 x 20 mm whose top-left corner lies
// 10 mm right of and 10 mm below the form origin.
void addBlackRectangle(CShowCtrl &engine)
{
    LINE_PRNT_DATA d;
    d.m_nShape = 1;
    d.m_nPageDisp = 4;
    // Tenths of a millimetre with y growing upwards, so positions below the origin are negative:
    // 100 to 500 is 40 mm across, -100 to -300 is 20 mm down.
    d.m_rcPrint = RECT{100, -100, 500, -300};
    d.m_nLineWidth = 1;
    d.m_crLine = 0;
    d.m_crFill = 0;
    d.m_crPattern = kNone;
    engine.m_doc.m_objects.push_back(new CLinePrntObj(d, &engine));
}

} // namespace

TEST(DrawLoop, RendersThePaperAtTheResolutionWithTheFormOrigin5mmIn)
{
    CShowCtrl engine;
    addBlackRectangle(engine);
    const QImage image = RenderFirstPage(engine, 100);
    // Stops here on a null image, since the pixel probes below need a real one.
    ASSERT_FALSE(image.isNull());
    // A4 at 100 dpi.
    EXPECT_EQ(image.width(), 827);
    // 297 mm / 25.4 * 100 = 1169.3, rounded to 1169; the width is 826.8, rounded to 827.
    EXPECT_EQ(image.height(), 1169);
    // The rectangle spans 15 to 55 mm across and 15 to 35 mm down the paper.
    const auto px = [](double mm) { return testsupport::pixelAt(mm, 100); };
    // Ink is probed at least 1 mm inside the edges and paper 2 mm outside, so rounding to pixels
    // cannot flip a result.
    EXPECT_TRUE(testsupport::isInk(image.pixel(px(35), px(25))));
    EXPECT_TRUE(testsupport::isInk(image.pixel(px(16), px(16))));
    EXPECT_TRUE(testsupport::isInk(image.pixel(px(54), px(34))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(13), px(25))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(57), px(25))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(35), px(13))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(35), px(37))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(5, 5)));
    // Rendering must not leave the engine in its printing state.
    EXPECT_EQ(engine.m_bPrinting, 0);
}

TEST(DrawLoop, LandscapePaperIsTurned)
{
    CShowCtrl engine;
    engine.m_doc.paper.m_nOrientation = 1;
    const QSize size = FormPaperSize(engine);
    // The default portrait A4, 2100 x 2970 tenths of a millimetre, with its sides swapped.
    EXPECT_EQ(size, QSize(2970, 2100));
}

TEST(DrawLoop, RefusesResolutionsAndSizesOutOfRange)
{
    CShowCtrl engine;
    EXPECT_TRUE(RenderFirstPage(engine, 0).isNull());
    EXPECT_TRUE(RenderFirstPage(engine, 100000).isNull());
    engine.m_doc.paper.m_nPaperWidth = -5;
    EXPECT_TRUE(RenderFirstPage(engine, 150).isNull());
    // 200 m a side, which at 600 dpi would be about 4.7 million pixels each way.
    engine.m_doc.paper.m_nPaperWidth = 2000000;
    engine.m_doc.paper.m_nPaperHeight = 2000000;
    EXPECT_TRUE(RenderFirstPage(engine, 600).isNull());
}

TEST(DrawLoop, DrawsStaticTextsInTheirRectangles)
{
    CShowCtrl engine;
    STATIC_PRNT_DATA d;
    d.m_nPageDisp = 4;
    d.m_rcPrint = RECT{0, 0, 1000, -150};
    d.m_strText = QStringLiteral(u"御見積書");
    // Unlike a frame or background, the text must still leave ink with this value.
    d.m_crText = kNone;
    d.m_crFrame = kNone;
    d.m_crBack = kNone;
    CFont *font = new CFont;
    font->CreateFont(100, 0, 0, 0, 700, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                     QStringLiteral(u"ＭＳ ゴシック"));
    engine.AppendFont(font);
    d.m_pFont = FontRef::Unowned(font);
    engine.m_doc.m_objects.push_back(new CStaticPrntObj(d, &engine));
    const QImage image = RenderFirstPage(engine, 150);
    ASSERT_FALSE(image.isNull());
    // Ink inside the text's rectangle (5..105 mm across, 5..20 mm down), none below it.
    const auto px = [](double mm) { return testsupport::pixelAt(mm, 150); };
    int inside = 0, below = 0;
    for (int y = px(5); y < px(20); ++y)
        for (int x = px(5); x < px(105); ++x)
            inside += testsupport::isPaper(image.pixel(x, y)) ? 0 : 1;
    // Starts 2 mm under the rectangle's lower edge, leaving room for edge pixels.
    for (int y = px(22); y < px(40); ++y)
        for (int x = px(5); x < px(105); ++x)
            below += testsupport::isPaper(image.pixel(x, y)) ? 0 : 1;
    // A loose lower bound, as the exact count depends on the font's glyphs.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(below, 0);
}
