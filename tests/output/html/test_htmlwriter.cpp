// The HTML writer as the drawing device drives it: page structure, head,
// shapes, fills, clipping, images and saving.

#include "tests/output/html/htmltesting.h"

#include "engine/base/sinks/deterministic.h"
#include "output/html/htmlformat.h"
#include "platform/dc/gdiobjects.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace htmltest;

namespace {

// Gives the full path of each file under the folder, at any depth. Hidden files are left out
// because QDir::Hidden is not asked for, so a name starting with a dot does not count.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // QDirIterator promises no order. Callers index the result and expect ht_cross_1.png before
    // ht_cross_2.png, so the list has to be sorted.
    out.sort();
    return out;
}

// The page's images apart from the toolbar's logo.
QList<Element> drawnImages(const QList<Element> &all, const QString &name)
{
    QList<Element> out;
    for (const Element &e : elementsNamed(all, name)) {
        // An image with alt text is taken for the logo. If drawn images ever got alt text, they
        // would drop out of this list and the counts in the image and hatch tests would fail.
        if (e.attr(QStringLiteral("alt")).isEmpty())
            out << e;
    }
    return out;
}

// Takes references because the writer is handed addresses. With parameters passed by value, those
// addresses would point at copies that end with this call.
void selectPenAndBrush(HtmlDocumentWriter &w, CPen &pen, CBrush &brush)
{
    w.SelectPen(&pen);
    w.SelectBrush(&brush);
}

} // namespace

// Writes two pages in each drawing mode and checks the wrapper elements. OpenPage has the first
// page already open, which is why the body begins with EndPage, and finish closes the second one.
TEST(HtmlDocument, PagesAreSectionsOfThePapersSize)
{
    // Mode 0 writes shapes as SVG elements, mode 1 as script calls on a canvas. The page structure
    // has to be the same in both.
    for (int mode : {0, 1}) {
        OpenPage page(mode);
        page.writer.EndPage();
        page.writer.NextPage(page.writer.info());
        page.writer.StartPage();
        page.finish();
        const QString body = page.bodyText();
        // The closing quote is part of the searched text, so this does not also match the "section
        // pageBreak" class. The first page must not carry the break, or printing could start with
        // an empty sheet.
        EXPECT_EQ(body.count(QStringLiteral("<div class=\"section\" ")), 1) << mode;
        EXPECT_EQ(body.count(QStringLiteral("<div class=\"section pageBreak\" ")), 1) << mode;
        // Lengths inside the writer are tenths of a millimetre. A4 is 2100 by 2970, and 2100 * 72
        // / 254 gives 595.27557pt, 2970 * 72 / 254 gives 841.88977pt.
        EXPECT_TRUE(body.contains(QStringLiteral(
            "<div class=\"selection\" id=\"page-1\"  width=\"595.27557pt\" height=\"841.88977pt\" "
            "style=\"position:relative; width:595.27557pt; height:841.88977pt; "
            "background-color:#FFFFFF;\">")))
            << mode;
        EXPECT_TRUE(body.contains(QStringLiteral("id=\"page-2\"")));
        QString error;
        const auto elements = page.body(&error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(elementsNamed(elements, QStringLiteral("div")).size(), 9);
        // No canvas was drawn into: no script block.
        EXPECT_EQ(page.writer.tailLines(), QStringList({"</body>", "</html>"}));
    }
}

// The fitted height is known only when the body ends, so the page's opening line, written long
// before, has to receive it afterwards. Without the list type the same call leaves the paper
// height alone.
TEST(HtmlDocument, AListPageFitsTheLastPagesHeightToItsContent)
{
    for (int listType : {0, 1}) {
        QTemporaryDir work;
        HTMLOUTPUTINFO info = pageInfo(1, work.path());
        info.nListType = listType;
        OpenPage page(1, info);
        page.finish(-1000);
        // The content ends at -1000, that is 1000 tenths of a millimetre below the top. The list
        // page becomes 1100 high, 100 more than its content, while the ordinary page stays at
        // 2970.
        const QString expected = listType ? html::PtText(1100) : html::PtText(2970);
        // The opening line of the page is found by position. Adding or removing a line before it
        // in the body moves it and breaks this index.
        const QString line = page.writer.bodyLines().at(4);
        EXPECT_TRUE(line.contains(QStringLiteral("height=\"%1pt\"").arg(expected)))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("height:%1pt").arg(expected)));
        // The print button belongs to the ordinary form only, so its markup must be absent when
        // the list type is 1.
        EXPECT_EQ(page.writer.headLines().join(QString()).contains(QStringLiteral("printbtn\" type")),
                  listType == 0);
    }
}

TEST(HtmlDocument, HeadLinksScriptsInCanvasModeAndCarriesTheStyleInSvgMode)
{
    OpenPage canvas(1);
    const QStringList head = canvas.writer.headLines();
    // indexOf on a QStringList compares whole entries. The link must be one head line with exactly
    // this text, and the lines after it are then checked relative to its position.
    const qsizetype link = head.indexOf(QStringLiteral(
        "<link rel=\"stylesheet\" href=\"/opt/forms/QvfHtml/script/tavrinhtml.css\" "
        "type=\"text/css\" />"));
    ASSERT_GE(link, 0);
    EXPECT_EQ(head.at(link + 1), QStringLiteral("<script type=\"text/javascript\" "
                                                "src=\"/opt/forms/QvfHtml/script/canvas.js\"></script>"));
    // The next three lines form a conditional comment. Only Internet Explorer before version 9
    // reads what is inside it, so other browsers never load vmlcanvas.js.
    EXPECT_EQ(head.at(link + 2), QStringLiteral("<!--[if lt IE 9]>"));
    EXPECT_TRUE(head.at(link + 3).contains(QStringLiteral("vmlcanvas.js")));
    EXPECT_EQ(head.at(link + 4), QStringLiteral("<![endif]-->"));
    // count also compares whole entries, so the "<style media=print>" line is not counted here.
    // Canvas mode takes its screen styles from the linked sheet and keeps only the print block
    // inline.
    EXPECT_EQ(head.count(QStringLiteral("<style>")), 0);
    EXPECT_EQ(head.count(QStringLiteral("<style media=print>")), 1);

    QTemporaryDir work;
    HTMLOUTPUTINFO info = pageInfo(0, work.path());
    info.nLandscape = 1;
    OpenPage svg(0, info);
    const QStringList svgHead = svg.writer.headLines();
    // The SVG page has to stand without further files, so neither a style sheet link nor a script
    // may appear in its head.
    EXPECT_FALSE(svgHead.join(QString()).contains(QStringLiteral("<link")));
    EXPECT_FALSE(svgHead.join(QString()).contains(QStringLiteral("<script")));
    const qsizetype print = svgHead.indexOf(QStringLiteral("<style media=print>"));
    const qsizetype screen = svgHead.indexOf(QStringLiteral("<style>"));
    ASSERT_GE(print, 0);
    EXPECT_GT(screen, print);
    // The landscape setting acts through the print sheet, on the third line after the tag that
    // opens it.
    EXPECT_EQ(svgHead.at(print + 3), QStringLiteral("\tsize: landscape;"));
    // The screen sheet: "<style>", the blocks, "</style>".
    const qsizetype end = svgHead.indexOf(QStringLiteral("</style>"), screen);
    // Both tags are included in the count, so 118 lines lie between them. A changed style line
    // count needs a new number here.
    EXPECT_EQ(end - screen + 1, 120);
}

// Follows one box from drawing units to markup. The svg element carries the place on the page in
// points, and the rect inside it carries the size in pixels.
TEST(HtmlShapes, SvgRectangleOfTheBoxExample)
{
    OpenPage page(0);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    selectPenAndBrush(page.writer, pen, brush);
    // The order matters: BeginObject opens the object, AddCanvasElement gives it an area, and the
    // shape is then written relative to that area.
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(200, -300, 300, -350);
    page.writer.Rectangle(200, -300, 300, -350);
    page.finish();
    const QString body = page.bodyText();
    // Left is (200 + 50) * 72 / 254 = 70.86614pt and top is (300 + 50) * 72 / 254 = 99.21260pt, so
    // the element sits 50 tenths in from both edges. The pixel size is whole: 37.79528 becomes 38
    // and 18.89764 becomes 19.
    EXPECT_TRUE(body.contains(QStringLiteral(
        "<svg id=\"cvsid_1\"  width=\"38.00000px\" height=\"19.00000px\" "
        "style=\"position:absolute;  left:70.86614pt;  top:99.21260pt;  width:28.34646pt;  "
        "height:14.17323pt;\">")))
        << body.toStdString();
    const auto rects = elementsNamed(page.body(), QStringLiteral("rect"));
    ASSERT_EQ(rects.size(), 1);
    // The rect keeps the exact size, 100 * 96 / 254 = 37.79528, although the element around it is
    // rounded to 38. Fractions are lost only on the outer element.
    EXPECT_EQ(rects[0].attr(QStringLiteral("width")), QStringLiteral("37.79528"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("height")), QStringLiteral("18.89764"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("fill")), QStringLiteral("#FF0000"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("stroke")), QStringLiteral("#000000"));
}

// SVG does not allow a negative width or height on a rect, so swapped corners have to be sorted
// before the size is taken. Unsorted, x would be 37.79528 and the width -37.79528.
TEST(HtmlShapes, ARectangleGivenRightToLeftIsWrittenWithOrderedCorners)
{
    OpenPage page(0);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush brush(RGB(0, 0, 0));
    selectPenAndBrush(page.writer, pen, brush);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(200, -300, 300, -350);
    page.writer.Rectangle(300, -350, 200, -300);
    page.finish();
    const auto rects = elementsNamed(page.body(), QStringLiteral("rect"));
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].attr(QStringLiteral("x")), QStringLiteral("0.00000"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("y")), QStringLiteral("0.00000"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("width")), QStringLiteral("37.79528"));
    EXPECT_EQ(rects[0].attr(QStringLiteral("height")), QStringLiteral("18.89764"));
}

// Checks the two script lines a canvas polyline produces, first the point array and then the call
// that draws it, and where they end up in the finished page.
TEST(HtmlShapes, CanvasPolylinePointsAndCalls)
{
    OpenPage page(1);
    CPen pen(PS_DASH, 10, RGB(0, 0, 255));
    CBrush brush(RGB(0, 255, 0));
    selectPenAndBrush(page.writer, pen, brush);
    // Drawing y grows upwards, script y downwards. The second point (100, -50) therefore becomes
    // 37.79528, 18.89764, both positive.
    const POINT points[2] = {{0, 0}, {100, -50}};
    page.writer.BeginObject(1);
    // Takes the canvas area from the bounds of the points instead of from given corners. These
    // points span 100 by 50, which gives the 38 by 19 pixel canvas checked below.
    page.writer.CanvasForPoints(points, 2);
    page.writer.PolylineShape(points, 2);
    page.finish();
    const QStringList calls = page.writer.canvasCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], QStringLiteral("var Ply1_pt=[[0.00000,0.00000],[37.79528,18.89764]];"));
    // Two points draw no fill; the open flag of the object is passed on.
    EXPECT_EQ(calls[1].toStdString(), std::string("CanvasDraw_PolyLine( \"cvsid_1\", Ply1_pt, 2, 1, 4.0, 2, "
                                       "\"#0000FF\", -1, \"\", \"\", \"\", \"\", 0.00000, 0.00000, "
                                       "0.00000, 0.00000 );"));
    const QString page_ = page.writer.DocumentText();
    EXPECT_TRUE(page_.contains(QStringLiteral("<canvas id=\"cvsid_1\"  width=\"38.00000px\" "
                                              "height=\"19.00000px\"")))
        << bodyOf(page_).toStdString();
    EXPECT_TRUE(page_.contains(QStringLiteral("function canvasDraw(){var Ply1_pt")));
    // The calls are wrapped in a function in a script block placed after the page's content, so
    // the canvas elements already exist when the browser reaches it.
    EXPECT_TRUE(page_.endsWith(QStringLiteral("}</script></body></html>")));
}

// A canvas is asked for, but the null pen makes LineTo draw nothing. The page must then hold
// neither the canvas element nor the CANVASHTML marker that stands in its place while the page is
// being built.
TEST(HtmlShapes, NothingDrawnLeavesNoCanvasAndNoPenDrawsNoLine)
{
    OpenPage page(1);
    CPen none(PS_NULL, 0, COLORREF(0));
    page.writer.SelectPen(&none);
    page.writer.MoveTo(0, 0);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(0, 0, 100, -100);
    page.writer.LineTo(100, -100);
    page.finish();
    EXPECT_TRUE(page.writer.canvasCalls().isEmpty());
    EXPECT_FALSE(page.writer.DocumentText().contains(QStringLiteral("<canvas")));
    EXPECT_FALSE(page.writer.DocumentText().contains(QStringLiteral("CANVASHTML")));
}

// Two adjoining gradient fills are joined into one definition, and the Rectangle that follows uses
// it in place of the black brush. The fills have to come before the shape for that.
TEST(HtmlFills, ThreeColourGradientHasStopsAtZeroHalfAndAll)
{
    OpenPage page(0);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush brush(RGB(0, 0, 0));
    selectPenAndBrush(page.writer, pen, brush);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(0, -100, 200, -200);
    TRIVERTEX first[2];
    // TRIVERTEX colour channels are 16 bits wide with the visible value in the high byte, so
    // 0xFF00 is full intensity and comes out as FF.
    first[0] = TRIVERTEX{0, -100, 0xFF00, 0, 0, 0};
    first[1] = TRIVERTEX{100, -200, 0, 0xFF00, 0, 0};
    TRIVERTEX second[2];
    // The second fill starts at x 100, where the first one ended, and with the same green. That
    // shared edge is written as one stop, which is why three are expected and not four.
    second[0] = TRIVERTEX{100, -100, 0, 0xFF00, 0, 0};
    second[1] = TRIVERTEX{200, -200, 0, 0, 0xFF00, 0};
    // The two numbers are indexes into the vertex array, so the same mesh serves both fills.
    GRADIENT_RECT mesh{0, 1};
    page.writer.GradientFill(first, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    page.writer.GradientFill(second, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    page.writer.Rectangle(0, -100, 200, -200);
    page.finish();
    const auto all = page.body();
    const auto stops = elementsNamed(all, QStringLiteral("stop"));
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].attr(QStringLiteral("offset")), QStringLiteral("0%"));
    EXPECT_EQ(stops[0].attr(QStringLiteral("stop-color")), QStringLiteral("#FF0000"));
    // The join lies at x 100 of a total width of 200, hence 100 / 200 = 50%.
    EXPECT_EQ(stops[1].attr(QStringLiteral("offset")), QStringLiteral("50%"));
    EXPECT_EQ(stops[1].attr(QStringLiteral("stop-color")), QStringLiteral("#00FF00"));
    EXPECT_EQ(stops[2].attr(QStringLiteral("offset")), QStringLiteral("100%"));
    EXPECT_EQ(stops[2].attr(QStringLiteral("stop-color")), QStringLiteral("#0000FF"));
    const auto rects = elementsNamed(all, QStringLiteral("rect"));
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].attr(QStringLiteral("fill")), QStringLiteral("url('#1')"));
    // The definition comes before the shape that uses it.
    const QString body = page.bodyText();
    EXPECT_LT(body.indexOf(QStringLiteral("<defs>")), body.indexOf(QStringLiteral("<rect")));
    // A horizontal gradient's line runs at the lower vertex plus half the difference.
    const auto gradient = elementsNamed(all, QStringLiteral("linearGradient"));
    ASSERT_EQ(gradient.size(), 1);
    // The vertices are 100 apart in height, so half the difference is 50 and the expected value is
    // 150.
    EXPECT_EQ(gradient[0].attr(QStringLiteral("y1")), html::PxText(150));
}

// A canvas takes its hatch from an image, so each hatched shape writes a tile to the work folder
// and names it in its call. The number in the file name and in the image id goes up with each
// shape, even with the same brush.
TEST(HtmlFills, CanvasCrossHatchesWriteOneImageEach)
{
    OpenPage page(1);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush hatch(HS_CROSS, RGB(0, 0, 255));
    selectPenAndBrush(page.writer, pen, hatch);
    for (int i = 0; i < 2; ++i) {
        page.writer.BeginObject(0);
        page.writer.AddCanvasElement(0, -100 * i, 100, -100 * i - 50);
        page.writer.Rectangle(0, -100 * i, 100, -100 * i - 50);
    }
    // Looked at before finish, while the tiles are still separate files. In the finished page they
    // are embedded as data, as the last check shows.
    const QStringList files = filesBelow(page.work.path());
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("/ht_cross_1.png")));
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("/ht_cross_2.png")));
    const QImage tile(files[0]);
    EXPECT_EQ(tile.size(), QSize(6, 6));
    // The cross is drawn along the edges of the 6 by 6 tile, so the right-hand column has the
    // brush colour and the top left-hand area next to it stays white. Repeating the tile closes
    // the grid.
    EXPECT_EQ(tile.pixel(5, 0), qRgb(0, 0, 255));
    EXPECT_EQ(tile.pixel(0, 0), qRgb(255, 255, 255));
    page.finish();
    const QStringList calls = page.writer.canvasCalls();
    EXPECT_TRUE(calls[0].contains(QStringLiteral("\"HtImg2_1\"")));
    EXPECT_TRUE(calls[1].contains(QStringLiteral("\"HtImg2_2\"")));
    const auto images = drawnImages(page.body(), QStringLiteral("img"));
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].attr(QStringLiteral("id")), QStringLiteral("HtImg2_1"));
    EXPECT_TRUE(images[0].attr(QStringLiteral("src")).startsWith(QStringLiteral("data:image/png;base64,iVBOR")));
}

TEST(HtmlFills, TwoDocumentsSharingAWorkFolderKeepTheirOwnHatchImages)
{
    // Deterministic output gives every document the same id; their image
    // folders must still differ, or the second overwrites the first's tiles.
    output::setDeterministicOutput(true);
    QTemporaryDir work;
    // Both pages are open and drawn into before either is finished. One page after the other would
    // not show a clash, as the first would have read its tile before the second wrote its own.
    OpenPage blue(1, pageInfo(1, work.path()));
    OpenPage red(1, pageInfo(1, work.path()));
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush blueHatch(HS_CROSS, RGB(0, 0, 255));
    CBrush redHatch(HS_CROSS, RGB(255, 0, 0));
    selectPenAndBrush(blue.writer, pen, blueHatch);
    selectPenAndBrush(red.writer, pen, redHatch);
    for (OpenPage *page : {&blue, &red}) {
        page->writer.BeginObject(0);
        page->writer.AddCanvasElement(0, 0, 100, -50);
        page->writer.Rectangle(0, 0, 100, -50);
    }
    blue.finish();
    red.finish();
    // Reads the tile back out of the finished page, not from disk, so it tests what a viewer would
    // see. A null image is returned unless the page has exactly one drawn image.
    const auto tileOf = [](const OpenPage &page) {
        const auto images = drawnImages(page.body(), QStringLiteral("img"));
        if (images.size() != 1)
            return QImage();
        const QString src = images[0].attr(QStringLiteral("src"));
        // Takes the text after the first comma of the data address, which is its base64 part.
        return QImage::fromData(QByteArray::fromBase64(
            src.section(u',', 1).toLatin1()), "PNG");
    };
    EXPECT_EQ(tileOf(blue).pixel(5, 0), qRgb(0, 0, 255));
    EXPECT_EQ(tileOf(red).pixel(5, 0), qRgb(255, 0, 0));
    // The setting outlives this test, so it is put back for the tests that run after it.
    output::setDeterministicOutput(std::nullopt);
}

// In SVG mode a hatch needs no image file: it becomes a pattern of two lines on a 6 by 6 cell, and
// the polygon refers to it by id. The id begins with linearGradient although the element is a
// pattern, and the two texts must agree.
TEST(HtmlFills, SvgCrossHatchIsAPatternAfterTheShape)
{
    OpenPage page(0);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush hatch(HS_CROSS, RGB(0, 0, 255));
    selectPenAndBrush(page.writer, pen, hatch);
    const POINT points[3] = {{0, 0}, {100, 0}, {50, -100}};
    page.writer.BeginObject(0);
    page.writer.CanvasForPoints(points, 3);
    page.writer.PolygonShape(points, 3);
    page.finish();
    const auto all = page.body();
    const auto patterns = elementsNamed(all, QStringLiteral("pattern"));
    ASSERT_EQ(patterns.size(), 1);
    EXPECT_EQ(patterns[0].attr(QStringLiteral("id")), QStringLiteral("linearGradient1"));
    EXPECT_EQ(patterns[0].attr(QStringLiteral("width")), QStringLiteral("6"));
    EXPECT_EQ(elementsNamed(all, QStringLiteral("line")).size(), 2);
    const auto polygons = elementsNamed(all, QStringLiteral("polygon"));
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].attr(QStringLiteral("fill")), QStringLiteral("url('#linearGradient1')"));
}

// The region covers only part of the shapes. Selecting it writes its points and a clip call,
// selecting null writes the reset, and the two shapes drawn in between share that single clip.
TEST(HtmlClip, CanvasClipSurroundsTheCallsDrawnWhileItWasSelected)
{
    OpenPage page(1);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush brush(RGB(0, 0, 0));
    selectPenAndBrush(page.writer, pen, brush);
    CRgn region;
    region.CreateRectRgn(0, -100, 50, -50);
    page.writer.SelectClipRgn(&region, 0);  // before any object: ignored
    page.writer.SelectClipRgn(nullptr, 0);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(0, 0, 100, -100);
    page.writer.SelectClipRgn(&region, 0);
    page.writer.Rectangle(0, 0, 100, -100);
    page.writer.Ellipse(0, 0, 100, -100);
    page.writer.SelectClipRgn(nullptr, 0);
    page.finish();
    const QStringList calls = page.writer.canvasCalls();
    // Five lines are two for the clip, two for the shapes and one for the reset. The region
    // selected before BeginObject left no call and used up no number, since the points are still
    // called Clp1_pt.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("var Clp1_pt=[[")));
    EXPECT_EQ(calls[1], QStringLiteral("CanvasDraw_Cliping( \"cvsid_1\", Clp1_pt, 4 );"));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("CanvasDraw_Rectangle(")));
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("CanvasDraw_Ellipse(")));
    EXPECT_EQ(calls[4], QStringLiteral("CanvasDraw_ClipReset( \"cvsid_1\" );"));
}

// The shape refers to its clip by id, while the clip's path is filled in later over the SVGCLIPSVG
// marker. A marker left in the text would mean that step did not happen.
TEST(HtmlClip, SvgClipPathIsFilledInAtSave)
{
    OpenPage page(0);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush brush(RGB(0, 0, 0));
    selectPenAndBrush(page.writer, pen, brush);
    CRgn region;
    region.CreateRectRgn(0, -100, 50, -50);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(0, 0, 100, -100);
    page.writer.SelectClipRgn(&region, 0);
    page.writer.Rectangle(0, 0, 100, -100);
    page.writer.SelectClipRgn(nullptr, 0);
    page.finish();
    const auto all = page.body();
    const auto clips = elementsNamed(all, QStringLiteral("clipPath"));
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].attr(QStringLiteral("id")), QStringLiteral("cliptag1"));
    const auto paths = elementsNamed(all, QStringLiteral("path"));
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(paths[0].attr(QStringLiteral("d")).startsWith(QStringLiteral("M")));
    EXPECT_EQ(elementsNamed(all, QStringLiteral("rect"))[0].attr(QStringLiteral("clip-path")),
              QStringLiteral("url(#cliptag1)"));
    EXPECT_FALSE(page.writer.DocumentText().contains(QStringLiteral("SVGCLIPSVG")));
}

TEST(HtmlImages, BitmapsScaleWithTheResolutionAndLoseTheirWhite)
{
    // Zero stands for no choice and is turned into 100, which the check of info() further down
    // confirms.
    for (int resolution : {0, 100, 200}) {
        QTemporaryDir work;
        HTMLOUTPUTINFO info = pageInfo(1, work.path());
        info.nImageResolution = resolution;
        OpenPage page(1, info);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The left half is black and the right half stays white, so one pixel at each end of the
        // top row shows both results: white turns fully transparent and black stays opaque.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateFromImage(picture));
        const RECT dest{100, -100, 200, -150};
        EXPECT_EQ(page.writer.WriteImage(&bitmap, dest, QStringLiteral("chart"), dest), 1);
        // Top and bottom are both -100, so the target has no height. The call returns 0 and writes
        // no file, which is why only chart_1.png is found below.
        EXPECT_EQ(page.writer.WriteImage(&bitmap, RECT{100, -100, 200, -100},
                                         QStringLiteral("chart"), dest),
                  0);
        const QStringList files = filesBelow(work.path());
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].endsWith(QStringLiteral("/chart_1.png")));
        const QImage png(files[0]);
        const double scale = resolution == 200 ? 2.0 : 1.0;
        // The scale is applied before the fraction is cut off. 100 tenths are 37.795 pixels,
        // giving 37 at scale 1 and int(75.59) = 75 at scale 2, not 74.
        EXPECT_EQ(png.width(), int(html::TenthMmToPx(100) * scale)) << resolution;
        EXPECT_EQ(png.height(), int(html::TenthMmToPx(50) * scale)) << resolution;
        EXPECT_EQ(qAlpha(png.pixel(png.width() - 1, 0)), 0) << "white became transparent";
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 255);
        EXPECT_EQ(page.writer.info().nImageResolution, resolution == 0 ? 100 : resolution);
        page.finish();
        const auto images = drawnImages(page.body(), QStringLiteral("img"));
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images[0].attr(QStringLiteral("id")), QStringLiteral("chart_1"));
        // The size shown on the page does not depend on the resolution. At 200 the file has twice
        // the pixels in the same space, so it is only finer.
        EXPECT_EQ(images[0].attr(QStringLiteral("width")), html::NumberText(html::TenthMmToPx(100)));
    }
}

// Two files share the name logo.png, so the name alone cannot tell them apart. Each image must
// carry the bytes of the path it was drawn from.
TEST(HtmlImages, PictureFilesOfOneNameFromTwoFoldersStayTwoImages)
{
    QTemporaryDir pictures;
    QDir(pictures.path()).mkpath(QStringLiteral("a"));
    QDir(pictures.path()).mkpath(QStringLiteral("b"));
    for (const char *folder : {"a", "b"}) {
        QFile file(pictures.filePath(QStringLiteral("%1/logo.png").arg(QLatin1String(folder))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is plain text, not a real picture. It is still expected back unchanged, so
        // the writer must embed the bytes without reading them as an image.
        file.write(QByteArray("picture ") + folder);
    }
    for (int mode : {0, 1}) {
        OpenPage page(mode);
        const RECT place{0, 0, 100, -100};
        // The quote and the tags in this id would end the attribute and start a script element if
        // written as they are. The parse error check and the search for script elements below
        // would show that.
        page.writer.SetObjectId(QStringLiteral("\"><script>x</script>"));
        page.writer.DrawImageFile(pictures.filePath(QStringLiteral("a/logo.png")),
                                  QStringLiteral("logo.png"), &place);
        page.writer.DrawImageFile(pictures.filePath(QStringLiteral("b/logo.png")),
                                  QStringLiteral("logo.png"), &place);
        page.finish();
        QString error;
        const auto all = page.body(&error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << page.bodyText().toStdString();
        EXPECT_TRUE(elementsNamed(all, QStringLiteral("script")).isEmpty());
        const QString element = mode ? QStringLiteral("img") : QStringLiteral("image");
        const QString source = mode ? QStringLiteral("src") : QStringLiteral("xlink:href");
        const auto images = drawnImages(all, element);
        ASSERT_EQ(images.size(), 2) << mode;
        const QString prefix = QStringLiteral("data:image/png;base64,");
        QByteArray decoded[2];
        for (int i = 0; i < 2; ++i) {
            const QString src = images[i].attr(source);
            ASSERT_TRUE(src.startsWith(prefix));
            decoded[i] = QByteArray::fromBase64(src.mid(prefix.size()).toLatin1());
        }
        EXPECT_EQ(decoded[0], QByteArray("picture a"));
        EXPECT_EQ(decoded[1], QByteArray("picture b"));
    }
}

// Takes a page with a hatch tile through the whole save: choosing the path, writing the page and
// clearing the work folder.
TEST(HtmlSave, PageGoesIntoAFolderOfItsNameAndTheWorkFolderIsRemoved)
{
    QTemporaryDir out;
    QTemporaryDir work;
    QStringList messages;
    HTMLOUTPUTINFO info = pageInfo(1, work.path());
    info.chooseSavePath = [&out](const QString &name) {
        return out.filePath(name + QStringLiteral(".html"));
    };
    info.showMessage = [&messages](const QString &text) { messages << text; };
    OpenPage page(1, info);
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CBrush hatch(HS_CROSS, RGB(0, 0, 255));
    selectPenAndBrush(page.writer, pen, hatch);
    page.writer.BeginObject(0);
    page.writer.AddCanvasElement(0, 0, 100, -100);
    page.writer.Rectangle(0, 0, 100, -100);
    page.finish();
    // The folder parts of the proposed name are dropped, and the chosen Order.html is saved as
    // Order/Order.html. SaveHtml returns 1 on success, unlike SaveFile, which returns 0.
    EXPECT_EQ(page.writer.SaveHtml(QStringLiteral("../../Order")), 1);
    const QString expected = out.filePath(QStringLiteral("Order/Order.html"));
    EXPECT_EQ(page.writer.GetFileName(), expected);
    QFile saved(expected);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // DocumentText is asked for after the save, so it has to keep working once the work folder has
    // been emptied.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), page.writer.DocumentText());
    EXPECT_TRUE(filesBelow(work.path()).isEmpty());
    // Checks for left-over folders as well, since filesBelow lists files only and would not see an
    // empty one.
    EXPECT_FALSE(QDir(work.path() + QStringLiteral("/HtmlWork")).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot).size());
    EXPECT_TRUE(messages.isEmpty());
}

// Each refusal must return 0 and show exactly one message, the one that fits its cause.
TEST(HtmlSave, RefusedPathsShowTheirMessageAndKeepTheOldPage)
{
    QTemporaryDir out;
    const struct {
        const char *shows;
        QString chosen;
        const char *message;
    } cases[] = {
        {"brackets in the name", out.filePath(QStringLiteral("a[1].html")),
         "保存できません、ファイル名に不正な文字が含まれていませんか。"},
        {"page path is a folder in use", out.filePath(QStringLiteral("busy.html")),
         "保存できません、使用中では有りませんか。"},
    };
    // busy/busy.html is a folder holding a file: it cannot be replaced.
    QDir(out.path()).mkpath(QStringLiteral("busy/busy.html/inside"));
    for (const auto &c : cases) {
        QStringList messages;
        QTemporaryDir work;
        HTMLOUTPUTINFO info = pageInfo(0, work.path());
        const QString chosen = c.chosen;
        info.chooseSavePath = [chosen](const QString &) { return chosen; };
        info.showMessage = [&messages](const QString &text) { messages << text; };
        OpenPage page(0, info);
        page.finish();
        EXPECT_EQ(page.writer.SaveHtml(QStringLiteral("x")), 0) << c.shows;
        ASSERT_EQ(messages.size(), 1) << c.shows;
        EXPECT_EQ(messages[0].toStdString(), c.message) << c.shows;
    }
    // The failed save must leave what was at the target path untouched.
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("busy/busy.html/inside"))).isDir());
    // A cancelled dialog saves nothing.
    OpenPage cancelled(0);
    cancelled.finish();
    EXPECT_EQ(cancelled.writer.SaveHtml(QStringLiteral("x")), 0);
}

// Draws the same shapes twice, each time on a newly opened page. Anything that differs from run to
// run, such as a random id or a temporary path, would make the texts differ.
TEST(HtmlSave, SameDrawingGivesTheSameBytes)
{
    output::setDeterministicOutput(true);
    QString pages[2];
    for (QString &text : pages) {
        OpenPage page(1);
        CPen pen(PS_SOLID, 5, RGB(1, 2, 3));
        CBrush brush(HS_BDIAGONAL, RGB(4, 5, 6));
        selectPenAndBrush(page.writer, pen, brush);
        page.writer.BeginObject(0);
        page.writer.AddCanvasElement(0, 0, 300, -300);
        const RECT box{0, 0, 300, -300};
        page.writer.RoundRect(&box, 25, 25);
        page.writer.Ellipse(0, 0, 300, -300);
        page.finish();
        text = page.writer.DocumentText();
    }
    output::setDeterministicOutput(std::nullopt);
    EXPECT_EQ(pages[0], pages[1]);
    // The corner size 25 is halved in whole numbers, so the radius is 12 and not 12.5.
    EXPECT_TRUE(pages[0].contains(html::PxText(12) + QStringLiteral(", ") + html::PxText(12)));
}

// Pages written before the last leave memory through the spool file; the page
// saved is the same as the one written from memory, in both drawing modes
// and for the list form, whose last page's height is fitted at the end.
TEST(HtmlSave, SpooledPagesGiveTheSamePage)
{
    for (int mode : {0, 1}) {
        for (int listType : {0, 1}) {
            QString text[2];
            for (int spooled : {0, 1}) {
                QTemporaryDir work;
                HTMLOUTPUTINFO info = pageInfo(mode, work.path());
                info.nListType = listType;
                HtmlDocumentWriter writer;
                // A threshold of 0 keeps the document in memory and 1 sends earlier pages to the
                // spool, as the spooledLines check confirms. It is set before the head is written,
                // as OpenPage would not leave room for it.
                writer.SetSpoolThreshold(spooled ? 1 : 0);
                writer.WriteDocumentHead(info);
                writer.BeginBody();
                CPen pen(PS_SOLID, 1, COLORREF(0));
                CBrush brush(RGB(0, 0, 0));
                CRgn region;
                region.CreateRectRgn(0, -100, 50, -50);
                for (int page = 0; page < 3; ++page) {
                    if (page > 0)
                        writer.NextPage(info);
                    writer.StartPage();
                    selectPenAndBrush(writer, pen, brush);
                    writer.BeginObject(0);
                    // Each page is one unit taller than the one before it. Pages lost, repeated or
                    // swapped on their way through the spool would therefore change the text.
                    writer.AddCanvasElement(0, 0, 100, -100 - page);
                    // The clip adds a part that is filled in late, so the comparison also covers
                    // such parts on pages that have already left memory.
                    writer.SelectClipRgn(&region, 0);
                    writer.Rectangle(0, 0, 100, -100 - page);
                    writer.SelectClipRgn(nullptr, 0);
                    writer.EndPage();
                }
                writer.EndBody(-1000);
                writer.EndDocument();
                EXPECT_EQ(writer.spooledLines() > 0, spooled == 1) << mode << listType;
                if (spooled) {
                    // Proves that page 1 is really gone from memory, so DocumentText has to read
                    // it back from the spool to give the whole page.
                    EXPECT_FALSE(writer.bodyLines().join(QString()).contains(
                        QStringLiteral("id=\"page-1\"")));
                }
                text[spooled] = writer.DocumentText();
                if (spooled) {
                    // The save copies the spool: the file holds the same page.
                    const QString path = work.filePath(QStringLiteral("out.html"));
                    ASSERT_EQ(writer.SaveFile(path), 0);
                    QFile saved(path);
                    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
                    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text[1]);
                }
            }
            // Two empty texts would be equal too, so the comparison below only means something
            // after this check.
            EXPECT_FALSE(text[0].isEmpty());
            EXPECT_EQ(text[1], text[0]) << "mode " << mode << " list " << listType;
        }
    }
}

// A page whose first pages left memory is written once: its head and those
// pages went into the file in the spool folder, the save appends the rest and
// renames that very file into place (the saved page is the spooled file).
TEST(HtmlSave, SpooledPageIsRenamedIntoPlaceNotCopied)
{
    QTemporaryDir work;
    HTMLOUTPUTINFO info = pageInfo(0, work.path());
    // The spool folder and the target lie in the same temporary folder. A rename works only within
    // one file system, so a target elsewhere could not show what this test checks.
    info.szSpoolDir = work.path();
    HtmlDocumentWriter writer;
    writer.SetSpoolThreshold(1);
    writer.WriteDocumentHead(info);
    writer.BeginBody();
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            writer.NextPage(info);
        writer.StartPage();
        writer.EndPage();
    }
    writer.EndBody(-1000);
    writer.EndDocument();
    ASSERT_GT(writer.spooledLines(), 0);
    // The spool file's name starts with a dot, so without QDir::Hidden it would not be listed.
    const QStringList spooled = QDir(work.path()).entryList(
        {QStringLiteral(".page.*.tmp")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(spooled.size(), 1);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(work.filePath(spooled[0])).constData(), &before), 0);
    // Reading the text must not use up or move the spool, because the save below still needs that
    // file.
    const QString text = writer.DocumentText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
    const QString path = work.filePath(QStringLiteral("out/page.html"));
    QDir().mkpath(work.filePath(QStringLiteral("out")));
    ASSERT_EQ(writer.SaveFile(path), 0);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    // A rename keeps the inode number. A copy made while the spool file still exists gets a
    // different one, so equal numbers show that the data was not written twice.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the spooled file itself";
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    EXPECT_TRUE(QDir(work.path()).entryList({QStringLiteral(".page.*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    // The page reads back as saved.
    EXPECT_EQ(writer.DocumentText(), text);
}
