// Fill-code brushes, gradient fills clipped to shapes, cell shape texts and
// HTML object announcements.

#include "engine/device/fdc.h"
#include "engine/device/primitives.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

using platform::PainterDC;
using platform::RecordingDC;

namespace {

// A 254 dpi image in 0.1 mm with y up: one pixel per unit, logical (x, y)
// at pixel (x, height - y).
struct PixelPage {
    // The image comes first because gdi is built on its address, and dc comes last so that it goes
    // before its device.
    QImage image;
    PainterDC gdi;
    CFDC dc;
    explicit PixelPage(int w = 200, int h = 100)
        : image(w, h, QImage::Format_RGB32), gdi(&image, 254, 254)
    {
        image.fill(Qt::black);
        gdi.SetMapMode(MM_LOMETRIC);
        // The origin moves to the bottom edge because MM_LOMETRIC counts y upwards: on a page 100
        // high, logical y 100 lands on pixel row 0.
        gdi.SetViewportOrg(0, h);
        dc.AttachDC(&gdi);
    }
    QRgb at(int x, int y)
    {
        // Flushed first so that the image holds everything drawn so far. x and y are pixels from
        // the top left, and the mask drops the alpha byte, leaving 0xRRGGBB.
        gdi.flush();
        return image.pixel(x, y) & 0xFFFFFF;
    }
};

int red(QRgb c) { return qRed(c); }
int blue(QRgb c) { return qBlue(c); }

} // namespace

TEST(CreateFillBrush, HatchInTheNearestColourOrTheColourGiven)
{
    RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    CBrush brush;
    CreateFillBrush(&dc, 3, RGB(255, 0, 0), &brush);
    EXPECT_EQ(brush.description().style, BS_HATCHED);
    EXPECT_EQ(brush.description().hatch, HS_DIAGCROSS);
    EXPECT_EQ(brush.description().color, RGB(255, 0, 0));

    // The PDF device reports 0 as the nearest colour: the colour given is used.
    CFDC pdf;
    auto log = std::make_shared<CallLog>();
    pdf.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{});
    CreateFillBrush(&pdf, 1, RGB(0, 128, 0), &brush);
    EXPECT_EQ(brush.description().hatch, HS_BDIAGONAL);
    EXPECT_EQ(brush.description().color, RGB(0, 128, 0));

    CreateFillBrush(&dc, 0, RGB(1, 2, 3), &brush);
    EXPECT_EQ(brush.description().style, BS_SOLID);
    // The brush still holds the solid one from the call above. After code 10 it must hold nothing,
    // so the old object goes even when no new one is made.
    CreateFillBrush(&dc, 10, RGB(1, 2, 3), &brush);
    EXPECT_FALSE(brush.isCreated());
}

TEST(CreateFillBrush, PatternEightIsACheckerboardStartingInTheColour)
{
    PixelPage page(16, 16);
    CBrush brush;
    // 0x0000FF is a COLORREF, whose low byte is red, so the pixels read back below are 0xFF0000.
    CreateFillBrush(&page.dc, 8, 0x0000FF, &brush);
    ASSERT_EQ(brush.description().style, BS_PATTERN);
    CBrush *previous = page.dc.SelectBrush(&brush);
    page.dc.SelectStockObject(NULL_PEN);
    const RECT all{0, 16, 16, 0};
    page.dc.Rectangle(&all);
    // The brush is destroyed before the page, so it is taken out of the device first.
    page.dc.SelectBrush(previous);
    EXPECT_EQ(page.at(0, 0), 0xFF0000u);  // red, the pattern's top-left pixel
    EXPECT_EQ(page.at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(page.at(0, 1), 0xFFFFFFu);
    // The pattern repeats every 8 pixels, so (9,9) shows its pixel (1,1), where the checkerboard
    // is back on the colour.
    EXPECT_EQ(page.at(9, 9), 0xFF0000u);
}

TEST(CreateFillBrush, PatternsReachThePdfAndHtmlBackEnds)
{
    auto log = std::make_shared<CallLog>();
    CFDC pdf;
    pdf.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{});
    CBrush brush;
    CreateFillBrush(&pdf, 9, RGB(0, 0, 255), &brush);
    ASSERT_EQ(pdf.patternBrushes().size(), 1u);
    const auto &entry = pdf.patternBrushes().front();
    EXPECT_EQ(entry.key, &brush);
    EXPECT_EQ(entry.header.biWidth, 8);
    EXPECT_EQ(entry.header.biBitCount, 32);
    // Pattern C starts with two pixels in the colour: blue, green, red, 0.
    EXPECT_EQ(QByteArray(entry.bits.constData(), 4), QByteArray("\xff\x00\x00\x00", 4));
    // At 32 bits a pixel takes 4 bytes, so offset 8 is the third pixel, the first white one after
    // the two blue ones.
    EXPECT_EQ(QByteArray(entry.bits.constData() + 8, 4), QByteArray("\xff\xff\xff\x00", 4));

    CFDC html;
    html.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
    html.BeginHtml(HTMLOUTINFO{});
    log->calls.clear();
    CreateFillBrush(&html, 7, RGB(255, 0, 0), &brush);
    EXPECT_EQ(log->calls, QStringList({"html:SetPatternFill(7,0x0000ff)"}));
    EXPECT_EQ(brush.description().style, BS_PATTERN);
}

TEST(FillShape, SplitHorizontalGradientRunsOutToIn)
{
    PixelPage page(100, 20);
    const POINT rect[2] = {{0, 20}, {100, 0}};
    FillShape(&page.dc, rect, RGB(255, 0, 0), RGB(0, 0, 255), kShapeRectangle, 12, 2, 0, 0);
    // Fill colour at both side edges, the second colour in the middle.
    EXPECT_GT(red(page.at(0, 10)), 240);
    EXPECT_GT(red(page.at(99, 10)), 240);
    EXPECT_GT(blue(page.at(49, 10)), 230);
    EXPECT_GT(blue(page.at(51, 10)), 230);
    // Column 25 is halfway from the edge to the middle at 50, so red should be about 255 * (1 -
    // 25/50) = 127.5.
    EXPECT_NEAR(red(page.at(25, 10)), 128, 12);
}

TEST(FillShape, VerticalGradientAndUnsetColoursAreWhite)
{
    PixelPage page(20, 100);
    const POINT rect[2] = {{0, 100}, {20, 0}};
    FillShape(&page.dc, rect, CLR_INVALID, CLR_INVALID, kShapeRectangle, 13, 2, 0, 0);
    EXPECT_EQ(page.at(5, 0), 0xFFFFFFu);
    EXPECT_EQ(page.at(5, 99), 0xFFFFFFu);

    FillShape(&page.dc, rect, RGB(255, 0, 0), RGB(0, 0, 255), kShapeRectangle, 13, 2, 0, 0);
    // Code 13: the second colour at the top edge, the fill colour at the bottom.
    EXPECT_GT(blue(page.at(5, 0)), 240);
    EXPECT_GT(red(page.at(5, 99)), 240);
}

TEST(FillShape, RoundedCornersFollowTheMask)
{
    // Mask 0 leaves the corner square and mask 15 rounds it. Both colours are red and the page
    // starts black, so a black pixel at (1,1) means that nothing was painted there.
    for (int mask : {0, 15}) {
        PixelPage page(100, 100);
        const POINT rect[2] = {{0, 100}, {100, 0}};
        FillShape(&page.dc, rect, RGB(255, 0, 0), RGB(255, 0, 0), kShapeRoundRect, 10, 2, 40,
                  mask);
        const bool cornerFilled = page.at(1, 1) != 0;
        EXPECT_EQ(cornerFilled, mask == 0) << "mask " << mask;
        EXPECT_NE(page.at(50, 50), 0u);
        // The clip in force before is back afterwards: drawing reaches the corner.
        page.dc.FillSolidRect(0, 100, 3, -3, RGB(0, 255, 0));
        EXPECT_EQ(page.at(1, 1), 0x00FF00u);
    }
}

TEST(FillShape, EllipseStaysInsideItsBox)
{
    PixelPage page(100, 100);
    const POINT rect[2] = {{0, 100}, {100, 0}};
    FillShape(&page.dc, rect, RGB(255, 0, 0), RGB(255, 0, 0), kShapeEllipse, 11, 2, 0, 0);
    // This pixel is about 68 units from the centre (50,50), beyond the radius of 50, so it keeps
    // the page's black.
    EXPECT_EQ(page.at(2, 2), 0u);
    EXPECT_NE(page.at(50, 50), 0u);
}

TEST(FillShape, SplitGradientOnAPolygonShowsTheMeanAtTheMiddle)
{
    PixelPage page(100, 20);
    // The same area as a rectangle, but given as four counted points. The middle is then the mean,
    // (255 + 0) / 2 = 127.5 in both red and blue, where a rectangle reaches the second colour.
    const POINT polygon[4] = {{0, 20}, {100, 20}, {100, 0}, {0, 0}};
    FillShape(&page.dc, polygon, RGB(255, 0, 0), RGB(0, 0, 255), kShapePolygon, 12, 4, 0, 0);
    EXPECT_GT(red(page.at(0, 10)), 240);
    EXPECT_GT(red(page.at(99, 10)), 240);
    EXPECT_NEAR(red(page.at(49, 10)), 128, 12);
    EXPECT_NEAR(blue(page.at(49, 10)), 128, 12);
}

TEST(FillShape, ExcelGetsAPlainRectangle)
{
    auto log = std::make_shared<CallLog>();
    CFDC dc;
    dc.setExcelFactory([log] { return std::make_unique<RecordingExcel>(log); });
    dc.BeginExcel(EXCELOUTINFO{});
    log->calls.clear();
    // Only the first two points show up in the expected call, as left, top, right and bottom; the
    // third point is dropped.
    const POINT polygon[3] = {{10, 90}, {50, 20}, {0, 0}};
    FillShape(&dc, polygon, RGB(0, 255, 0), RGB(0, 0, 255), kShapePolygon, 12, 3, 0, 0);
    // The gradient's brush goes to the workbook and is put back around it.
    EXPECT_EQ(log->calls, QStringList({"excel:SelectBrush", "excel:RectangleRect(10,90,50,20)",
                                       "excel:SelectBrush"}));
}

namespace {

// Answers DrawItemShape's requests for pens and images by logging them in order, pens as width,
// kind, colour, end cap and join. No pen is really selected, so pen checks read this log and not
// the device's.
class FakeEngine : public ItemShapeHost
{
public:
    bool lineNew = true;
    QStringList log;
    CPen *SelectPen(CFDC *, int width, int kind, COLORREF colour, int endCap, int join) override
    {
        log << QStringLiteral("pen(%1,%2,%3,%4,%5)").arg(width).arg(kind)
                   .arg(platform::hexColor(colour)).arg(endCap).arg(join);
        return nullptr;
    }
    bool drawLineNew() const override { return lineNew; }
    void drawImage(CFDC *, const QString &name, const RECT &rect) override
    {
        log << "image(" + name + "," + platform::describeRect(&rect) + ")";
    }
};

// Runs a shape text over a fixed box and keeps two logs: gdi for the shapes drawn, engine for the
// pens and images asked for.
struct ShapeRun {
    RecordingDC gdi;
    CFDC dc;
    FakeEngine engine;
    ShapeRun()
    {
        dc.AttachDC(&gdi);
        gdi.setLogQueries(false);
    }
    int run(const QString &text, int pitch = 20)
    {
        return DrawItemShape(&dc, 1000, 2000, 1500, 1800, pitch, text, &engine);
    }
    QStringList drawn() const
    {
        QStringList out;
        for (const QString &c : gdi.calls())
            if (c.startsWith("Polyline") || c.startsWith("Rectangle") || c.startsWith("Ellipse"))
                out << c;
        return out;
    }
};

} // namespace

TEST(DrawItemShape, LineWithTheNewAndTheOldEndPoint)
{
    ShapeRun a;
    // The fields are x1, y1, x2, y2, kind, width and colour. Text x 0 lands at 990, ten left of
    // the box, so the new end is 990 + 100 = 1090. The colour is written RRGGBB: ff0000 becomes
    // the COLORREF 0x0000ff.
    EXPECT_EQ(a.run("@Line:0,0,100,0,0,5,ff0000"), 1);
    EXPECT_EQ(a.drawn(), QStringList({"Polyline([(990,2000) (1090,2000)])"}));
    EXPECT_EQ(a.engine.log, QStringList({"pen(5,0,0x0000ff,1,0)", "pen(1,0,0x000000,1,0)"}));

    ShapeRun b;
    b.engine.lineNew = false;
    // The old end point is 1000 + 10 + 100 = 1110, while the start stays at 990. The keyword is
    // accepted in lower case too.
    b.run("@line:0,0,100,0,0,5,ff0000");
    EXPECT_EQ(b.drawn(), QStringList({"Polyline([(990,2000) (1110,2000)])"}));
}

TEST(DrawItemShape, RectangleAndFilledEllipse)
{
    ShapeRun s;
    // Text y counts down from the box top, so 10,10 gives 1000,1990. The far corner 50,50 gives
    // 990 + 50 + 1 = 1041 and 2000 - 50 - 1 = 1949, one unit further because GDI leaves out the
    // right and bottom edges.
    EXPECT_EQ(s.run("@Rect:10,10,50,50,0,1,000000,NULL;@Ellipse:0,0,60,60,0,1,0000ff,ffff00"), 1);
    EXPECT_EQ(s.drawn(), QStringList({"Rectangle(1000,1990,1041,1949)",
                                      "Ellipse(990,2000,1051,1941)"}));
    EXPECT_TRUE(s.gdi.calls().contains("SelectObject(brush:solid,color=0x00ffff)"));
    EXPECT_TRUE(s.engine.log.contains("pen(1,0,0xff0000,1,0)"));
}

TEST(DrawItemShape, ShortSegmentsAreSkippedAndUnknownOnesEndTheText)
{
    ShapeRun a;
    EXPECT_EQ(a.run("@Line:0,0,10"), 1);
    EXPECT_TRUE(a.drawn().isEmpty());

    ShapeRun b;
    // The line before @Box is drawn, the valid one after it is not, and the result turns to 0.
    EXPECT_EQ(b.run("@Line:0,0,10,10,0,1,000000;@Box:1,1;@Line:0,0,5,5,0,1,000000"), 0);
    EXPECT_EQ(b.drawn().size(), 1);
    // The engine's default pen is back even after an unknown segment.
    EXPECT_EQ(b.engine.log.last(), "pen(1,0,0x000000,1,0)");
}

TEST(DrawItemShape, UpperCaseDigitsEndTheColourEarly)
{
    ShapeRun s;
    // Reading the colour stops at the first character that is not a digit or a lower-case hex
    // letter; here that is the very first, so the colour is black.
    s.run("@Line:0,0,10,0,0,1,FF0000");
    EXPECT_EQ(s.engine.log.first(), "pen(1,0,0x000000,1,0)");
}

TEST(DrawItemShape, ImagesAndOverlongTexts)
{
    ShapeRun s;
    EXPECT_EQ(s.run("@Image:logo.png"), 1);
    EXPECT_EQ(s.engine.log.first(), "image(logo.png,1000,2000,1500,1800)");

    ShapeRun t;
    // The text opens with a valid line, so an empty drawing shows that the length is checked
    // before the first segment is drawn.
    const QString longText = "@Line:0,0,1,1,0,1,000000;" + QString(kMaxItemShapeText, u'x');
    EXPECT_EQ(t.run(longText), 0);
    EXPECT_TRUE(t.drawn().isEmpty());
}

TEST(BeginHtmlObject, AnnouncesByPrintType)
{
    auto log = std::make_shared<CallLog>();
    CFDC dc;
    dc.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
    dc.BeginHtml(HTMLOUTINFO{});
    log->calls.clear();
    BeginHtmlObject(&dc, 7, 0, 100, 100, 0, nullptr, 0, 0, 0, "bar");
    EXPECT_TRUE(log->calls.isEmpty());
    BeginHtmlObject(&dc, 4, 0, 100, 100, 0, nullptr, 0, 3, 0, "Photo");
    EXPECT_EQ(log->calls, QStringList({"html:SetObjectId(Photo_3)"}));
    log->calls.clear();
    BeginHtmlObject(&dc, 9, 0, 100, 200, 0, nullptr, 0, 0, 0, "");
    EXPECT_EQ(log->calls,
              QStringList({"html:BeginObject(0)", "html:AddCanvasElement(0,100,200,0)"}));
    log->calls.clear();
    const POINT points[2] = {{1, 2}, {3, 4}};
    // The points are passed on to size the canvas, and the 1 before the name becomes the argument
    // of BeginObject.
    BeginHtmlObject(&dc, 2, 0, 0, 0, 0, points, 2, 0, 1, "");
    EXPECT_EQ(log->calls,
              QStringList({"html:BeginObject(1)", "html:CanvasForPoints([(1,2) (3,4)])"}));

    // Outside HTML output nothing is announced.
    RecordingDC gdi;
    CFDC screen;
    screen.AttachDC(&gdi);
    // Drops what attaching logged, so that an empty log means the call did nothing.
    gdi.clear();
    BeginHtmlObject(&screen, 4, 0, 100, 100, 0, nullptr, 0, 3, 0, "Photo");
    EXPECT_TRUE(gdi.calls().isEmpty());
}
