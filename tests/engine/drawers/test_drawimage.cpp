// Drawing images by name through the drawing device: where each size mode
// puts the picture, what each output mode receives, the missing-image mark,
// and a few pixels on a real raster device.

#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"

#include "tests/engine/device/recordingbackends.h"
#include "tests/platform/dc/emfwriter.h"
#include "imagefixtures.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::RecordingDC;

namespace {

// The Excel and HTML calls the shared recording back ends do not log.
class ImageExcel : public RecordingExcel
{
public:
    // The one log is handed to the base class and kept here too, so calls recorded at either level
    // land in a single list in the order they happen.
    explicit ImageExcel(std::shared_ptr<CallLog> log) : RecordingExcel(log), m_log(log) {}
    // The bitmap bytes are logged just as "dib" or "empty", so a test can tell that a picture
    // arrived without depending on its encoding. The destination is logged as four edges, not as
    // place and size.
    int StretchDIBitsCell(HDC, const RECT *dest, const RECT *, const QByteArray &dib,
                          COLORREF key) override
    {
        m_log->add(QStringLiteral("excel:StretchDIBitsCell(%1,%2,key=%3)")
                       .arg(fixtures::rectText(*dest)).arg(dib.isEmpty() ? "empty" : "dib")
                       .arg(platform::hexColor(key)));
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};

class ImageHtml : public RecordingHtml
{
public:
    explicit ImageHtml(std::shared_ptr<CallLog> log) : RecordingHtml(log), m_log(log) {}
    // The path is cut down to its last part because the temporary directory has a different name
    // on each run. The name is logged as it was asked for, so a test can compare it with the
    // resolved file.
    int DrawImageFile(const QString &path, const QString &name, const RECT *rect) override
    {
        m_log->add(QStringLiteral("html:DrawImageFile(%1,%2,%3)")
                       .arg(path.section('/', -1), name, fixtures::rectText(*rect)));
        return 1;
    }
    // Logged so that the missing-image mark, which is drawn with lines, can be detected in HTML
    // output as well.
    BOOL LineTo(int x, int y) override
    {
        m_log->add(QStringLiteral("html:LineTo(%1,%2)").arg(x).arg(y));
        return 1;
    }

private:
    std::shared_ptr<CallLog> m_log;
};

class DrawImageTest : public ::testing::Test {
protected:
    // Writes the picture files, then wires the context to the fixture's own cache and list, and
    // last gives the device its Excel and HTML back ends. The tests start with no output open and
    // choose one through enter().
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // 200 × 100 pixels, no resolution; 100 × 100 at 100 dpi.
        fixtures::writeFile(dir.path() + "/wide.bmp", fixtures::makeBmp24(200, 100, 0));
        // BMP resolution is in pixels per metre: 3937 is 100 dpi, so 100 pixels make one inch, or
        // 254 units of 0.1 mm. The expected natural sizes below rest on this.
        fixtures::writeFile(dir.path() + "/dpi100.bmp", fixtures::makeBmp24(100, 100, 3937));
        fixtures::writeFile(dir.path() + "/scan.tif", fixtures::makeTiff({200, 100, 0, 0, 0, 0}));
        // 378 pixels at 3780 per metre are 100 mm, or 1000 units, and 189 pixels are 500 units.
        fixtures::writeFile(dir.path() + "/phys.png", fixtures::makePng(378, 189, 3780));
        const QRgb palette[4] = {qRgb(255, 0, 255), qRgb(0, 0, 255), qRgb(0, 255, 0),
                                 qRgb(0, 0, 0)};
        // Two pixels side by side: the left takes palette entry 0, magenta, which is also the
        // transparent one, and the right takes entry 1, blue.
        fixtures::writeFile(dir.path() + "/key.gif", fixtures::makeGif(2, 1, {0, 1}, palette, 0));
        fixtures::writeFile(dir.path() + "/photo.jpg", fixtures::makeJpeg(96, 48, 0, 1, 1));
        // The context holds pointers to the cache and the list, so entries a test adds to the list
        // later are seen without setting the context up again.
        context.cache = &cache;
        cache.setMessageHandler([this](const QString &text) { messages.append(text); });
        context.imageList = &list;
        context.folders.folder = dir.path();
        // The factories capture a copy of the shared pointer, so each back end they make keeps the
        // log alive and writes to the same one the tests read.
        auto l = log;
        dc.setExcelFactory([l] { return std::make_unique<ImageExcel>(l); });
        dc.setHtmlFactory([l] { return std::make_unique<ImageHtml>(l); });
    }

    // Opens one output by its mode number: 1 records device calls in gdi, while 2, 3 and 4 are
    // PDF, Excel and HTML and record in log. Another number leaves the device as it was.
    void enter(int mode)
    {
        switch (mode) {
        case 1: dc.AttachDC(&gdi); break;
        case 2: dc.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{}); break;
        case 3: dc.BeginExcel(EXCELOUTINFO{"book"}); break;
        case 4: dc.BeginHtml(HTMLOUTINFO{"page"}); break;
        default: break;
        }
        // Opening an output may itself be recorded, so both records are emptied last and a test
        // sees just the calls made after this point.
        log->calls.clear();
        gdi.clear();
    }
    QStringList gdiCalls(const QString &prefix) const { return gdi.callsStartingWith(prefix); }

    QTemporaryDir dir;
    ImageCache cache;
    QStringList messages;
    std::vector<ImageListEntry> list;
    ImageDrawContext context;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    RecordingDC gdi;
    // Declared after gdi and log, so it is destroyed before them and the attached device still
    // exists while it goes away.
    CFDC dc;
};

// Rectangles are in a y-up system, so top is larger than bottom: {0, 1000, 1000, 0} is 1000 wide
// and 1000 high.
struct ModeCase {
    const char *file;
    int sizeMode;
    RECT rect;
    RECT drawn; // the rectangle afterwards, and where StretchDIBits puts the picture
};

} // namespace

// Mode 0 fills the rectangle. Modes 1 and 3 fit the picture with its proportions kept, at the top
// left or centred: 200 × 100 pixels in 1000 × 1000 become 1000 × 500, from 1000 to 500 or from 750
// to 250. Modes 2 and 4 use the natural size, at the top left or centred: 254 units in {100, 1000,
// 900, 0} end at 354 and 746, or lie 127 either side of the centre (500, 500).
TEST_F(DrawImageTest, SizeModesPlaceThePicture)
{
    const ModeCase cases[] = {
        {"wide.bmp", 0, {0, 1000, 1000, 0}, {0, 1000, 1000, 0}},
        {"wide.bmp", 1, {0, 1000, 1000, 0}, {0, 1000, 1000, 500}},
        {"wide.bmp", 3, {0, 1000, 1000, 0}, {0, 750, 1000, 250}},
        {"wide.bmp", 2, {100, 1000, 900, 0}, {100, 1000, 900, 0}},  // no resolution: stretched
        {"dpi100.bmp", 2, {100, 1000, 900, 0}, {100, 1000, 354, 746}},
        {"dpi100.bmp", 4, {100, 1000, 900, 0}, {373, 627, 627, 373}},
        {"scan.tif", 2, {0, 500, 500, 0}, {0, 500, 500, 0}},         // no resolution tags
        {"scan.tif", 3, {0, 500, 500, 0}, {0, 375, 500, 125}},
        {"phys.png", 2, {0, 2000, 2000, 0}, {0, 2000, 1000, 1500}},
        // A picture without resolution: 96 × 48 pixels at 96 dpi.
        {"photo.jpg", 2, {0, 1000, 1000, 0}, {0, 1000, 254, 873}},
    };
    enter(1);
    for (const ModeCase &c : cases) {
        gdi.clear();
        // DrawImage can rewrite the rectangle it is given, so each case works on a copy.
        RECT rect = c.rect;
        ASSERT_EQ(DrawImage(&dc, context, QString::fromUtf8(c.file), &rect, c.sizeMode), 1)
            << c.file << " mode " << c.sizeMode;
        EXPECT_EQ(fixtures::rectText(rect), fixtures::rectText(c.drawn)) << c.file << " mode " << c.sizeMode;
        const QStringList blits = gdiCalls("StretchDIBits(");
        // This check has to be fatal, because blits[0] is read below.
        ASSERT_EQ(blits.size(), 1) << c.file << " mode " << c.sizeMode;
        // The device takes place and size, not edges, and the height is bottom minus top, so it is
        // negative here: 500 - 1000 gives -500. The closing comma keeps -50 from matching -500.
        const QString where = QStringLiteral("StretchDIBits(%1,%2,%3,%4,")
                                  .arg(c.drawn.left).arg(c.drawn.top)
                                  .arg(c.drawn.right - c.drawn.left)
                                  .arg(c.drawn.bottom - c.drawn.top);
        EXPECT_TRUE(blits[0].startsWith(where)) << blits[0].toStdString() << " vs "
                                                << where.toStdString();
    }
}

// With the last argument true the rectangle is worked out as for drawing, but nothing reaches the
// device.
TEST_F(DrawImageTest, MeasuringDrawsNothing)
{
    enter(1);
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "wide.bmp", &rect, 3, true), 1);
    EXPECT_EQ(fixtures::rectText(rect), "(0,750,1000,250)");
    // A missing file has no size to fit, so the rectangle stays as given; the call still returns 1
    // and leaves out the mark.
    RECT missing {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "nothing.bmp", &missing, 3, true), 1);
    EXPECT_EQ(fixtures::rectText(missing), "(0,1000,1000,0)");
    EXPECT_TRUE(gdiCalls("StretchDIBits").isEmpty());
    EXPECT_TRUE(gdiCalls("LineTo").isEmpty());
}

TEST_F(DrawImageTest, NamesThatDrawNothingAndModesThatDrawNothing)
{
    enter(1);
    // One rectangle serves all four calls, so the check at the end shows that none of them changed
    // it.
    RECT rect {0, 1000, 1000, 0};
    EXPECT_EQ(DrawImage(&dc, context, "", &rect, 0), 0);
    EXPECT_EQ(DrawImage(&dc, context, "[]", &rect, 0), 0);
    // A name of 512 characters is refused with 0, like an empty name or an empty list reference.
    // These draw no mark either, unlike a name that merely cannot be found.
    EXPECT_EQ(DrawImage(&dc, context, QString(512, 'x'), &rect, 0), 0);
    // Size mode 5 counts as drawn and returns 1, although it neither draws nor moves the
    // rectangle.
    EXPECT_EQ(DrawImage(&dc, context, "wide.bmp", &rect, 5), 1);
    EXPECT_EQ(fixtures::rectText(rect), "(0,1000,1000,0)");
    EXPECT_TRUE(gdi.calls().filter("StretchDIBits").isEmpty());
    EXPECT_TRUE(gdi.calls().filter("LineTo").isEmpty());
}

// The mark is a square of 30 units at the top left corner with both diagonals: from (100,500) it
// reaches 130 across and 470 down. Four lines form the square and two the diagonals.
TEST_F(DrawImageTest, MissingImageMarkOffTheCanvas)
{
    enter(1);
    RECT rect {100, 500, 900, 0};
    ASSERT_EQ(DrawImage(&dc, context, "nothing.png", &rect, 0), 1);
    // Six of the nine calls are the lines checked below, which leaves three moves.
    EXPECT_EQ(gdiCalls("MoveTo").size() + gdiCalls("LineTo").size(), 9);
    const QStringList lines = gdiCalls("LineTo");
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "LineTo(100,470)");
    EXPECT_EQ(lines[1], "LineTo(130,470)");
    EXPECT_EQ(lines[2], "LineTo(130,500)");
    EXPECT_EQ(lines[3], "LineTo(100,500)");
    EXPECT_EQ(lines[4], "LineTo(130,470)");
    EXPECT_EQ(lines[5], "LineTo(100,470)");
    // The same for refused names and for undecodable files.
    for (const char *name : {"../wide.bmp", "/dev/zero", "C:\\img\\a.bmp", "[none]"}) {
        // Emptied for each name, or the count of six lines would add up from one name to the next.
        gdi.clear();
        RECT r {100, 500, 900, 0};
        EXPECT_EQ(DrawImage(&dc, context, name, &r, 0), 1) << name;
        EXPECT_EQ(gdiCalls("LineTo").size(), 6) << name;
    }
}

// On the design canvas a missing picture is shown by a 33 × 19 image stretched over the whole
// rectangle, in place of the small line mark. The width is 900 - 100 = 800 and the height 0 - 500
// = -500.
TEST_F(DrawImageTest, MissingImageMarkOnTheDesignCanvas)
{
    enter(1);
    context.designCanvas = true;
    RECT rect {100, 500, 900, 0};
    ASSERT_EQ(DrawImage(&dc, context, "nothing.png", &rect, 0), 1);
    const QStringList blits = gdiCalls("StretchBlt(");
    ASSERT_EQ(blits.size(), 1);
    EXPECT_TRUE(blits[0].startsWith("StretchBlt(100,500,800,-500,dc,0,0,33,19,"))
        << blits[0].toStdString();
    EXPECT_TRUE(gdiCalls("LineTo").isEmpty());
}

// A transparent GIF colour reaches the PDF writer as the colour key, the last argument of the
// call, which is why the ends of the logged strings are compared.
TEST_F(DrawImageTest, PdfGetsTheGifKeyAsColourKey)
{
    enter(2);
    RECT rect {0, 100, 200, 0};
    ASSERT_EQ(DrawImage(&dc, context, "key.gif", &rect, 0), 1);
    EXPECT_TRUE(log->has("pdf:StretchDIBits(0,100,200,-100,key=")) << log->calls.join('\n').toStdString();
    const QStringList calls = log->calls.filter("pdf:StretchDIBits");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].endsWith(platform::hexColor(RGB(255, 0, 255)) + ")"))
        << calls[0].toStdString();
    // A bitmap has no key.
    log->calls.clear();
    RECT r2 {0, 100, 200, 0};
    DrawImage(&dc, context, "wide.bmp", &r2, 0);
    const QStringList bmp = log->calls.filter("pdf:StretchDIBits");
    ASSERT_EQ(bmp.size(), 1);
    // A COLORREF colour leaves its top byte zero, so the all-ones value cannot be mistaken for a
    // real colour and stands for no key.
    EXPECT_TRUE(bmp[0].endsWith(platform::hexColor(0xFFFFFFFFu) + ")")) << bmp[0].toStdString();
}

// The two kinds of picture take different Excel calls: a BMP goes to StretchDIBitsCell with the
// edges of the fitted rectangle, a GIF to DrawBitmap with place, size and colour key.
TEST_F(DrawImageTest, ExcelAnchorsBitmapsAndPictures)
{
    enter(3);
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "wide.bmp", &rect, 1), 1);
    EXPECT_TRUE(log->has("excel:StretchDIBitsCell((0,1000,1000,500),dib,"))
        << log->calls.join('\n').toStdString();
    log->calls.clear();
    RECT r2 {0, 100, 200, 0};
    DrawImage(&dc, context, "key.gif", &r2, 0);
    EXPECT_TRUE(log->has("excel:DrawBitmap(0,100,200,-100,key=")) << log->calls.join('\n').toStdString();
}

TEST_F(DrawImageTest, HtmlGetsTheResolvedFileAndTheMeasuredRectangle)
{
    enter(4);
    RECT rect {0, 1000, 1000, 0};
    // The lookup ignores case: the path handed over is that of the real file, wide.bmp, while the
    // name keeps the spelling of the request.
    ASSERT_EQ(DrawImage(&dc, context, "WIDE.BMP", &rect, 3), 1);
    EXPECT_TRUE(log->has("html:DrawImageFile(wide.bmp,WIDE.BMP,(0,750,1000,250))"))
        << log->calls.join('\n').toStdString();
    // A name the path rules refuse is never handed to the HTML writer.
    log->calls.clear();
    RECT r2 {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "../outside.bmp", &r2, 0), 1);
    EXPECT_FALSE(log->has("html:DrawImageFile")) << log->calls.join('\n').toStdString();
    // The refused name still leaves a trace on the page, because the mark is drawn with the
    // writer's own lines.
    EXPECT_TRUE(log->has("html:LineTo"));
}

TEST_F(DrawImageTest, ListReferencesDrawTheirDecodedImage)
{
    ImageListEntry logo;
    logo.id = "logo";
    logo.fileName = "dpi100.bmp";
    // Decoding happens here, so this must come before the file is removed below.
    ASSERT_TRUE(loadImageListEntry(context.folders, &logo, &cache));
    list.push_back(logo);
    // The file is gone: the list still draws what it decoded.
    QFile::remove(dir.path() + "/dpi100.bmp");
    enter(1);
    RECT rect {100, 1000, 900, 0};
    // The reference matches the id "logo" without regard to case, and the natural size still comes
    // from the resolution read when the entry was loaded.
    ASSERT_EQ(DrawImage(&dc, context, "[LOGO]", &rect, 2), 1);
    EXPECT_EQ(fixtures::rectText(rect), "(100,1000,354,746)");
    EXPECT_EQ(gdiCalls("StretchDIBits(").size(), 1);
}

TEST_F(DrawImageTest, PixelsOnARasterDevice)
{
    // 254 dpi: one logical unit (0.1 mm) is one pixel; MM_LOMETRIC, y up.
    QImage page(200, 100, QImage::Format_RGB32);
    // Red occurs in neither picture, so a red pixel afterwards means that nothing was painted
    // there.
    page.fill(qRgb(255, 0, 0));
    {
        // The inner block ends the painter before the page is read. The device is declared after
        // the painter, so it goes first and does not outlive what it is attached to.
        platform::PainterDC painter(&page, 254, 254);
        painter.SetMapMode(MM_LOMETRIC);
        CFDC device;
        device.AttachDC(&painter);
        // The GIF's first pixel is transparent (magenta), the second blue.
        RECT rect {0, 0, 100, -50};
        ASSERT_EQ(DrawImage(&device, context, "key.gif", &rect, 0), 1);
        // A bitmap at its physical size: 100 pixels at 100 dpi are 254 units,
        // cut by the page's right edge.
        RECT bmp {120, 0, 200, -100};
        ASSERT_EQ(DrawImage(&device, context, "dpi100.bmp", &bmp, 2), 1);
        // Pending drawing has to reach the image before its pixels are checked.
        painter.flush();
    }
    EXPECT_EQ(page.pixel(10, 10), qRgb(255, 0, 0));  // transparent: the page shows
    EXPECT_EQ(page.pixel(90, 40), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(10, 70), qRgb(255, 0, 0));  // below the picture
    // The fixture bitmap's colour is x * 16 + y (blue only) at 100 dpi.
    const QRgb p = page.pixel(121, 1);
    // The point lies one pixel inside the bitmap, which starts at x = 120. The page had red 255
    // there, so red 0 shows that the bitmap was painted.
    EXPECT_EQ(qRed(p), 0);
    EXPECT_EQ(qGreen(p), 0);
}

// Bitmap rows may be stored bottom up and the page's y axis points up, so a sign error in either
// place would turn a picture over. One picture in three formats checks this for each decoder.
TEST_F(DrawImageTest, PicturesStayUprightOnAYUpPage)
{
    // Top half red, bottom half blue, for every decoder.
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(0, 0, 255));
    // Rows 0 and 1 of the QImage are the top half, since its y runs downwards.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            source.setPixel(x, y, qRgb(255, 0, 0));
    fixtures::writeFile(dir.path() + "/updown.png", fixtures::encodeQImage(source, "PNG"));
    fixtures::writeFile(dir.path() + "/updown.bmp", fixtures::encodeQImage(source, "BMP"));
    fixtures::writeFile(dir.path() + "/updown.jpg", fixtures::encodeQImage(source, "JPG", 100));
    for (const char *name : {"updown.png", "updown.bmp", "updown.jpg"}) {
        QImage page(100, 100, QImage::Format_RGB32);
        page.fill(qRgb(255, 255, 255));
        {
            platform::PainterDC painter(&page, 254, 254);
            painter.SetMapMode(MM_LOMETRIC);
            CFDC device;
            device.AttachDC(&painter);
            RECT rect {0, 0, 100, -100};
            ASSERT_EQ(DrawImage(&device, context, name, &rect, 0), 1) << name;
            painter.flush();
        }
        // Limits are used instead of exact colours because JPEG is lossy even at quality 100.
        EXPECT_GT(qRed(page.pixel(50, 10)), 200) << name;   // top of the page: red
        EXPECT_LT(qBlue(page.pixel(50, 10)), 60) << name;
        EXPECT_GT(qBlue(page.pixel(50, 90)), 200) << name;  // bottom: blue
        EXPECT_LT(qRed(page.pixel(50, 90)), 60) << name;
    }
}

namespace {

// 200 × 100 mm (2000 × 1000 units) at 10 reference pixels a millimetre: red
// left half, blue right half, drawn as two filled rectangles.
QByteArray twoColourMetafile(bool truncated = false)
{
    // The frame is in 0.01 mm, so 20000 × 10000 is 200 × 100 mm. Dividing by 10 gives the natural
    // size in drawing units, 2000 × 1000.
    testemf::EmfWriter w(RECT{0, 0, 20000, 10000}, SIZE{2000, 1000}, SIZE{200, 100});
    // The null pen leaves out the outlines, so each half is pure fill up to its edge.
    w.createBrush(1, BS_SOLID, RGB(255, 0, 0)).selectObject(1).selectStock(NULL_PEN);
    w.rectangle(RECT{0, 0, 1000, 1000});
    // The inserted record claims a size of 100000 bytes, far more than the file holds. It sits
    // between the two rectangles, so playback has drawn the red half by the time it meets the
    // fault.
    if (truncated)
        w.raw(testemf::Bytes().u32(43).u32(100000).rect(RECT{}).data());
    w.createBrush(2, BS_SOLID, RGB(0, 0, 255)).selectObject(2);
    w.rectangle(RECT{1000, 0, 2000, 1000});
    return w.bytes(!truncated);
}

} // namespace

// Metafiles follow the same five modes, with the frame in place of pixels and resolution. For mode
// 4 in 3000 × 3000 the centre is 1500, so the picture runs from 500 to 2500 across and from 2000
// to 1000 in height.
TEST_F(DrawImageTest, MetafilesFitByTheirFrame)
{
    fixtures::writeFile(dir.path() + "/two.emf", twoColourMetafile());
    const ModeCase cases[] = {
        {"two.emf", 0, {0, 3000, 3000, 0}, {0, 3000, 3000, 0}},
        {"two.emf", 1, {0, 3000, 3000, 0}, {0, 3000, 3000, 1500}},
        {"two.emf", 3, {0, 3000, 3000, 0}, {0, 2250, 3000, 750}},
        {"two.emf", 2, {100, 3000, 3000, 0}, {100, 3000, 2100, 2000}},  // frame / 10
        {"two.emf", 4, {0, 3000, 3000, 0}, {500, 2000, 2500, 1000}},
    };
    enter(1);
    for (const ModeCase &c : cases) {
        gdi.clear();
        // Each case is first measured and then drawn from the same starting rectangle, so the two
        // paths must agree on the result.
        RECT measured = c.rect;
        ASSERT_EQ(DrawImage(&dc, context, c.file, &measured, c.sizeMode, true), 1);
        EXPECT_EQ(fixtures::rectText(measured), fixtures::rectText(c.drawn)) << c.sizeMode;
        EXPECT_TRUE(gdi.calls().isEmpty()) << c.sizeMode;
        RECT rect = c.rect;
        ASSERT_EQ(DrawImage(&dc, context, c.file, &rect, c.sizeMode), 1);
        EXPECT_EQ(fixtures::rectText(rect), fixtures::rectText(c.drawn)) << c.sizeMode;
        // The blue half: from the middle of the fitted rectangle to its right.
        const int middle = (c.drawn.left + c.drawn.right) / 2;
        // On this device a metafile is played record by record, so its shapes arrive as Rectangle
        // calls and not as one bitmap. The second is the blue half; in mode 2 it starts at (100 +
        // 2100) / 2 = 1100.
        const QStringList shapes = gdiCalls("Rectangle(");
        ASSERT_EQ(shapes.size(), 2) << gdi.calls().join('\n').toStdString();
        EXPECT_TRUE(shapes[1].startsWith(QStringLiteral("Rectangle(%1,").arg(middle)))
            << c.sizeMode << " " << shapes[1].toStdString();
    }
    // HTML: the file and the rectangle measured by the frame.
    enter(4);
    RECT rect {0, 3000, 3000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "two.emf", &rect, 3), 1);
    EXPECT_TRUE(log->has("html:DrawImageFile(two.emf,two.emf,(0,2250,3000,750))"))
        << log->calls.join('\n').toStdString();
    // Sound metafiles must not cause a report in either output, in any of the draws above.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DrawImageTest, MetafileFaultsAndNonMetafiles)
{
    fixtures::writeFile(dir.path() + "/cut.emf", twoColourMetafile(true));
    // The content is a valid bitmap; just the extension claims a metafile.
    fixtures::writeFile(dir.path() + "/fake.emf", fixtures::makeBmp24(4, 4, 0));
    enter(1);
    // What came before the fault is drawn; the fault is reported once.
    for (int i = 0; i < 2; ++i) {
        gdi.clear();
        RECT rect {0, 1000, 2000, 0};
        ASSERT_EQ(DrawImage(&dc, context, "cut.emf", &rect, 0), 1);
        // One rectangle of two: the red half came before the faulty record, the blue half after
        // it.
        EXPECT_EQ(gdiCalls("Rectangle(").size(), 1);
    }
    // Two draws give one message, so a repeated picture does not repeat its report.
    ASSERT_EQ(messages.size(), 1);
    // The report carries the record's claimed size, which sets it apart from the message for files
    // that are no metafile at all.
    EXPECT_TRUE(messages[0].contains("100000")) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QString::fromUtf8("EMF形式")));
    // A missing file: the mark, no report.
    messages.clear();
    gdi.clear();
    RECT rect {0, 1000, 2000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "absent.emf", &rect, 0), 1);
    EXPECT_EQ(gdiCalls("LineTo(").size(), 6);
    EXPECT_TRUE(messages.isEmpty());
    // A ".emf" that is no metafile: the mark and the report, once.
    for (int i = 0; i < 2; ++i) {
        gdi.clear();
        RECT r {0, 1000, 2000, 0};
        ASSERT_EQ(DrawImage(&dc, context, "fake.emf", &r, 0), 1);
        EXPECT_EQ(gdiCalls("LineTo(").size(), 6);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("EMF形式の画像は表示できません。")));
}

TEST_F(DrawImageTest, MetafilesFromTheListAndOnPictureDevices)
{
    fixtures::writeFile(dir.path() + "/two.emf", twoColourMetafile());
    ImageListEntry logo;
    logo.id = "emf";
    logo.fileName = "two.emf";
    ASSERT_TRUE(loadImageListEntry(context.folders, &logo, &cache));
    // The kind is settled at loading, so drawing by reference needs neither the file nor its
    // extension.
    EXPECT_EQ(logo.kind, ImageListEntry::Kind::Metafile);
    list.push_back(logo);
    QFile::remove(dir.path() + "/two.emf");
    // PDF: the played picture goes through the picture route.
    enter(2);
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "[EMF]", &rect, 1), 1);
    // For a metafile the fitted rectangle is written back to the caller on this route too: 2000 ×
    // 1000 in a width of 1000 gives a height of 500.
    EXPECT_EQ(fixtures::rectText(rect), "(0,1000,1000,500)");
    EXPECT_TRUE(log->has("pdf:StretchDIBits(0,1000,1000,-500,key="))
        << log->calls.join('\n').toStdString();
    // Excel: as a picture, not as a bitmap anchored at a cell.
    enter(3);
    RECT cell {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, context, "[emf]", &cell, 3), 1);
    EXPECT_TRUE(log->has("excel:DrawBitmap(0,750,1000,-500,key="))
        << log->calls.join('\n').toStdString();
    EXPECT_FALSE(log->has("excel:StretchDIBitsCell"));
    // A raster page: red on the left, blue on the right, upright.
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(qRgb(255, 255, 255));
    {
        platform::PainterDC painter(&page, 254, 254);
        painter.SetMapMode(MM_LOMETRIC);
        CFDC device;
        device.AttachDC(&painter);
        // At 254 dpi this rectangle covers the 200 × 100 page exactly, with the colours meeting at
        // x = 100.
        RECT r {0, 0, 200, -100};
        ASSERT_EQ(DrawImage(&device, context, "[emf]", &r, 0), 1);
        painter.flush();
    }
    EXPECT_EQ(page.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(150, 50), qRgb(0, 0, 255));
    EXPECT_TRUE(messages.isEmpty());
}

// A PNG or TIFF file that is there but does not decode draws nothing and
// still counts as drawn; only a file that cannot be read gets the mark.
TEST_F(DrawImageTest, UndecodablePngAndTiffDrawNothing)
{
    fixtures::writeFile(dir.path() + "/broken.png", QByteArray("\x89PNG\r\n\x1a\nnot a png", 17));
    // The length is given explicitly because the text holds a zero byte, at which a plain string
    // would end. Both files begin with the proper signature, followed by rubbish.
    fixtures::writeFile(dir.path() + "/broken.tif", QByteArray("II*\0garbage", 11));
    enter(1);
    for (const char *name : {"broken.png", "broken.tif"}) {
        gdi.clear();
        RECT rect {100, 500, 900, 0};
        EXPECT_EQ(DrawImage(&dc, context, name, &rect, 0), 1) << name;
        // The whole record must be empty, which rules out the mark as well as a picture.
        EXPECT_TRUE(gdi.calls().isEmpty()) << name << ": " << gdi.calls().join('\n').toStdString();
        EXPECT_EQ(fixtures::rectText(rect), "(100,500,900,0)") << name;
    }
}

// Pictures of the general loader are drawn in a copy of the rectangle: the
// caller's rectangle changes only for the natural size at the top left.
TEST_F(DrawImageTest, PicturesWriteBackOnlyTheNaturalSizeAtTheTopLeft)
{
    struct Row {
        const char *file;
        int sizeMode;
        const char *after;
        const char *drawnAt;  // StretchDIBits place and size
    };
    // In the centred natural size, 96 × 48 pixels at 96 dpi are 254 × 127 units. Half of 127 is
    // cut to 63, so the height runs from 563 to 437 and comes out as 126, where the top-left mode
    // keeps 127. The bitmap row shows the contrast: there the fitted rectangle is written back.
    const Row rows[] = {
        {"photo.jpg", 1, "(0,1000,1000,0)", "StretchDIBits(0,1000,1000,-500,"},
        {"photo.jpg", 3, "(0,1000,1000,0)", "StretchDIBits(0,750,1000,-500,"},
        {"photo.jpg", 2, "(0,1000,254,873)", "StretchDIBits(0,1000,254,-127,"},
        {"photo.jpg", 4, "(0,1000,1000,0)", "StretchDIBits(373,563,254,-126,"},
        {"key.gif", 1, "(0,1000,1000,0)", "StretchDIBits(0,1000,1000,-500,"},
        {"key.gif", 3, "(0,1000,1000,0)", "StretchDIBits(0,750,1000,-500,"},
        {"wide.bmp", 1, "(0,1000,1000,500)", "StretchDIBits(0,1000,1000,-500,"},
    };
    enter(1);
    for (const Row &row : rows) {
        gdi.clear();
        RECT rect {0, 1000, 1000, 0};
        ASSERT_EQ(DrawImage(&dc, context, row.file, &rect, row.sizeMode), 1);
        EXPECT_EQ(fixtures::rectText(rect), row.after) << row.file << " mode " << row.sizeMode;
        const QStringList blits = gdi.calls().filter("StretchDIBits(");
        const QStringList keyed = gdi.calls().filter("StretchBlt(");
        // A picture may arrive through either call. With neither, the string stays empty and the
        // comparison fails, instead of reading from an empty list.
        const QString drawn = blits.isEmpty() ? (keyed.isEmpty() ? QString() : keyed[0]) : blits[0];
        if (QString(row.file) != "key.gif") {
            EXPECT_TRUE(drawn.startsWith(row.drawnAt))
                << row.file << " mode " << row.sizeMode << ": " << drawn.toStdString();
        }
    }
}

// Output mode 4 hands the file over whatever becomes of it, and never changes
// the caller's rectangle; names the path rules refuse stay refused.
TEST_F(DrawImageTest, HtmlHandsOverMissingFilesAndKeepsTheCallersRectangle)
{
    fixtures::writeFile(dir.path() + "/broken.png", QByteArray("\x89PNG\r\n\x1a\nnot a png", 17));
    struct Row {
        const char *name;
        int sizeMode;
        const char *handed;
    };
    // Files that can be measured are handed over with the fitted rectangle. The missing and the
    // broken ones have no size, so they get the full rectangle in whatever size mode.
    const Row rows[] = {
        {"wide.bmp", 3, "html:DrawImageFile(wide.bmp,wide.bmp,(0,750,1000,250))"},
        {"photo.jpg", 2, "html:DrawImageFile(photo.jpg,photo.jpg,(0,1000,254,873))"},
        {"gone.png", 3, "html:DrawImageFile(gone.png,gone.png,(0,1000,1000,0))"},
        {"gone.jpg", 2, "html:DrawImageFile(gone.jpg,gone.jpg,(0,1000,1000,0))"},
        {"broken.png", 1, "html:DrawImageFile(broken.png,broken.png,(0,1000,1000,0))"},
    };
    enter(4);
    for (const Row &row : rows) {
        log->calls.clear();
        RECT rect {0, 1000, 1000, 0};
        EXPECT_EQ(DrawImage(&dc, context, row.name, &rect, row.sizeMode), 1) << row.name;
        // Comparing the whole list also checks that the file is handed over exactly once.
        EXPECT_EQ(log->calls.filter("html:DrawImageFile"), QStringList{row.handed})
            << row.name << ": " << log->calls.join('\n').toStdString();
        EXPECT_FALSE(log->has("html:LineTo")) << row.name;
        // The fitted rectangle goes to the writer alone: wide.bmp is handed over as
        // (0,750,1000,250), yet the caller still has the rectangle it passed in.
        EXPECT_EQ(fixtures::rectText(rect), "(0,1000,1000,0)") << row.name;
    }
}
