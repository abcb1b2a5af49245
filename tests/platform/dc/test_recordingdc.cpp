// The recording device context, the selection rules shared by every device
// context, and painting through a caller's painter (widgets) and onto paged
// devices.

#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

using platform::PainterDC;
using platform::RecordingDC;

// Every call adds one line of text in call order, and the whole list is compared, so an extra or
// missing entry fails too. The pen's colour is logged as the COLORREF number, which holds red in
// its low byte: RGB(255, 0, 0) reads 0x0000ff.
TEST(RecordingDC, LogsCallsWithTheirArguments)
{
    RecordingDC dc;
    CPen pen(PS_DASH, 0, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    const POINT points[2] = {{5, 6}, {7, 8}};
    dc.Polygon(points, 2);
    dc.TextOut(10, 20, "a\"b");
    EXPECT_EQ(dc.calls(), QStringList({"SelectObject(pen:style=0x1,width=0,color=0x0000ff)",
                                       "MoveTo(1,2)", "LineTo(3,4)",
                                       "Polygon([(5,6) (7,8)])", "TextOut(10,20,\"a\\\"b\")"}));
    // LineTo left the position at its end point; Polygon and TextOut must not move it.
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{3, 4}));
}

TEST(RecordingDC, PolyPolygonLogsEveryPointAndTheCounts)
{
    RecordingDC dc;
    const POINT points[5] = {{0, 0}, {4, 0}, {4, 4}, {1, 1}, {2, 1}};
    const int counts[2] = {3, 2};
    EXPECT_TRUE(dc.PolyPolygon(points, counts, 2));
    // These counts also add up to the five points, so the refusal comes from the polygon of a
    // single point. The refused call is still logged, with its counts but without points.
    const int bad[2] = {4, 1};
    EXPECT_FALSE(dc.PolyPolygon(points, bad, 2));
    EXPECT_EQ(dc.calls(), QStringList({"PolyPolygon([(0,0) (4,0) (4,4) (1,1) (2,1)],[3 2])",
                                       "PolyPolygon([],[4 1])"}));
}

TEST(RecordingDC, FixedMetricsIndependentOfFonts)
{
    RecordingDC dc;
    dc.setLogQueries(false);
    CFont font;
    font.CreateFont(40, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Mincho");
    dc.SelectObject(&font);
    // The text is two Latin letters, a hiragana and a half-width katakana: narrow characters count
    // 20 and the wide one 40, which makes 100.
    EXPECT_EQ(dc.GetTextExtent(QString::fromUtf8("Ab\xe3\x81\x82\xef\xbd\xb1")),
              (SIZE{20 + 20 + 40 + 20, 40}));
    // The extra is added after each character, the last one included: 2 * (20 + 2) = 44.
    dc.SetTextCharacterExtra(2);
    EXPECT_EQ(dc.GetTextExtent("ab").cx, 44);
    TEXTMETRICW tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 40);
    EXPECT_EQ(tm.tmAscent, 32);
    // Only the setters are logged; the queries were switched off.
    EXPECT_EQ(dc.calls().size(), 2);
}

TEST(RecordingDC, DrawTextWrapsAndMeasuresInLogicalUnits)
{
    // At 254 dots per inch a 0.1 mm unit of MM_LOMETRIC is exactly one pixel, so no rounding blurs
    // the expected numbers.
    RecordingDC dc(254);
    dc.setLogQueries(false);
    dc.SetMapMode(MM_LOMETRIC);
    CFont font;
    font.CreateFont(40, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS Mincho");
    dc.SelectObject(&font);
    RECT r{0, 500, 100, 0};
    // Nine characters of 20 need 180 units but only 100 are there, so the text breaks at the space
    // into two lines of 80 by 40. DT_CALCRECT writes the size back into the rectangle; y grows
    // upwards here, so the bottom becomes 500 - 80 = 420.
    const int height = dc.DrawText("aaaa bbbb", &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(r, (RECT{0, 500, 80, 420}));
}

TEST(DeviceContextObjects, SelectionReturnsThePreviousObjectAndEmptyOnesAreRefused)
{
    RecordingDC dc;
    CBrush red(RGB(255, 0, 0));
    CBrush empty;
    EXPECT_EQ(dc.SelectObject(&red), stockObjectFor(WHITE_BRUSH));
    // A brush that was never created is refused with null and must leave the red one selected, as
    // the next two checks show.
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc.GetCurrentBrush(), &red);
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &red);
    // A palette is not selected this way, although it is a stock object.
    EXPECT_EQ(dc.SelectStockObject(DEFAULT_PALETTE), nullptr);
    // Stock objects are shared by all contexts, so deleting one must fail.
    EXPECT_FALSE(stockObjectFor(BLACK_PEN)->DeleteObject());
    EXPECT_EQ(stockObjectFor(99), nullptr);
}

// The pen dies at the end of the inner block while still selected, so the context has to take its
// values at selection and not keep reading through the pointer.
TEST(DeviceContextObjects, ADeletedSelectedPenIsNeverRead)
{
    RecordingDC dc;
    {
        CPen pen(PS_SOLID, 7, RGB(1, 2, 3));
        dc.SelectObject(&pen);
    }
    EXPECT_EQ(dc.currentPen().width, 7);
    dc.Rectangle(0, 0, 10, 10);  // draws with the copy, not the dead object
}

TEST(DeviceContextObjects, PenCreationChecksItsArguments)
{
    CPen pen;
    LOGBRUSH lb;
    // A user style needs its dash lengths: none at all and more than 16 are both refused, and so
    // is the simple form, which has no way to pass them.
    EXPECT_FALSE(pen.CreatePen(PS_USERSTYLE | PS_GEOMETRIC, 1, &lb, 0, nullptr));
    const DWORD many[17] = {};
    EXPECT_FALSE(pen.CreatePen(PS_USERSTYLE | PS_GEOMETRIC, 1, &lb, 17, many));
    EXPECT_FALSE(pen.CreatePen(PS_USERSTYLE, 1, RGB(0, 0, 0)));
    LOGPEN lp;
    ASSERT_TRUE(pen.CreatePen(PS_DOT, 3, RGB(0, 0, 255)));
    EXPECT_TRUE(pen.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    const DWORD two[2] = {8, 8};
    // The object already holds the dotted pen; creating again replaces it with the extended one.
    ASSERT_TRUE(pen.CreatePen(PS_USERSTYLE | PS_GEOMETRIC, 1, &lb, 2, two));
    EXPECT_FALSE(pen.GetLogPen(&lp));  // an extended pen has no simple description
    EXTLOGPEN elp;
    std::vector<DWORD> styles;
    EXPECT_TRUE(pen.GetExtLogPen(&elp, &styles));
    EXPECT_EQ(elp.elpNumEntries, 2u);
    EXPECT_EQ(styles, (std::vector<DWORD>{8, 8}));
}

TEST(DeviceContextRegions, CombineAndCompare)
{
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 0, 15, 10);
    // The squares share x from 5 to 10, which is one rectangle and therefore simple. XOR keeps 0
    // to 5 and 10 to 15, two separate pieces, and is complex.
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    RECT box;
    c.GetRgnBox(&box);
    EXPECT_EQ(box, (RECT{5, 0, 10, 10}));
    EXPECT_EQ(c.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(c.CombineRgn(&a, nullptr, RGN_AND), RGN_ERROR);
    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_TRUE(ellipse.PtInRegion(10, 10));
    EXPECT_FALSE(ellipse.PtInRegion(0, 0));
    const POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    CRgn polygon;
    polygon.CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(polygon.PtInRegion(2, 2));
    // The slanted side runs along x + y = 10, so (8,8) lies beyond it although it is inside the
    // bounding box.
    EXPECT_FALSE(polygon.PtInRegion(8, 8));
    CRgn copy;
    copy.CopyRgn(&polygon);
    EXPECT_TRUE(copy.EqualRgn(&polygon));
}

// Regions from outside coordinates (a damaged form's chart or frame) are cut
// to a square far beyond any device: the scan conversion loses memory on
// outlines taller than 65,535 rows, which the sanitizer pass reports.
TEST(DeviceContextRegions, HugeOutlinesAreCutToTheBoundSquare)
{
    // The value fits in an int, but the width from -kHuge to kHuge, 3,000,000,000, does not, so
    // arithmetic on the sides is tried as well.
    constexpr int kHuge = 1500000000;
    const POINT triangle[3] = {{0, 0}, {kHuge, 0}, {0, kHuge}};
    CRgn ellipse, rounded, polygon;
    ellipse.CreateEllipticRgn(-kHuge, -kHuge, kHuge, kHuge);
    rounded.CreateRoundRectRgn(-kHuge, -kHuge, kHuge, kHuge, 400, 400);
    polygon.CreatePolygonRgn(triangle, 3, WINDING);
    for (const CRgn *region : {&ellipse, &rounded, &polygon}) {
        RECT box{};
        region->GetRgnBox(&box);
        // From -4096 to 57344 is 61,440 rows, which stays under the 65,535 limit.
        EXPECT_GE(box.left, -4096);
        EXPECT_LE(box.right, 57344);
        EXPECT_LE(box.bottom, 57344);
        EXPECT_TRUE(region->PtInRegion(100, 100));
    }
    // This point is inside the bound square but left of the triangle's side at x = 0: cutting must
    // not widen the shape.
    EXPECT_FALSE(polygon.PtInRegion(-10, 100));
}

namespace {

// A widget that draws through the device context in its paint event: a black
// square, then an inverting frame over half of it.
class MarkWidget : public QWidget
{
public:
    MarkWidget() { resize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PainterDC dc(&painter);
        dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, 10, 20, RGB(0, 0, 0));
        dc.SetROP2(R2_NOT);
        // Without a brush only the outline is inverted; a filled rectangle would invert its inside
        // too.
        dc.SelectStockObject(NULL_BRUSH);
        // The right and bottom sides are exclusive, so the frame covers pixels 5 to 14. Its left
        // side falls on black and its right side on white, which tests both directions.
        dc.Rectangle(5, 5, 15, 15);
        const RECT r{2, 2, 4, 4};
        dc.InvertRect(&r);
    }
};

} // namespace

TEST(PainterDCWidget, InvertingSelectionMarksWorkOnWidgets)
{
    MarkWidget widget;
    // grab() runs the paint event into a pixmap, so the widget need not be shown. The masks below
    // drop the alpha byte.
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(5, 10) & 0xFFFFFF, 0xFFFFFFu);  // black inverted
    EXPECT_EQ(image.pixel(14, 10) & 0xFFFFFF, 0x000000u);  // white inverted
    EXPECT_EQ(image.pixel(8, 10) & 0xFFFFFF, 0x000000u);   // inside: untouched
    EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PainterDCPaged, PagesOfAPagedDeviceBecomePagesOfTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    {
        // The writer and its context live in this block so that the PDF is complete before it is
        // read back.
        QPdfWriter writer(path);
        writer.setResolution(300);
        PainterDC dc(&writer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        ASSERT_GT(dc.StartDoc(nullptr), 0);
        for (int page = 0; page < 3; ++page) {
            EXPECT_GT(dc.StartPage(), 0);
            dc.SetMapMode(MM_LOMETRIC);
            // MM_LOMETRIC counts y upwards, so the origin goes to the bottom of the page; with it
            // at the top, these positive heights would lie off the paper.
            dc.SetViewportOrg(0, dc.GetDeviceCaps(VERTRES));
            dc.Rectangle(100, 1000, 500, 500);
            // Raster inversions have no effect on paper: they draw nothing.
            dc.SetROP2(R2_NOT);
            dc.Rectangle(100, 1000, 500, 500);
            dc.SetROP2(R2_COPYPEN);
            EXPECT_GT(dc.EndPage(), 0);
        }
        EXPECT_GT(dc.EndDoc(), 0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // "/Type /Page" also matches the start of "/Type /Pages", the page tree's own entry, so those
    // are taken off: with one tree node, 4 - 1 = 3.
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 3);
}
