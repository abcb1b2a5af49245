// Drawing of the symbols through the device: the entry's dispatch and device
// restore, the bar painter and text positions, the warning box, the matrix
// module rule, the customer pitch, the picture path of pages and workbooks,
// and the barcode object's copies of data.

#include "engine/barcode/barcodeobject.h"
#include "engine/barcode/customer.h"
#include "engine/barcode/drawbarcode.h"
#include "engine/model/printobjs.h"
#include "tests/engine/drawers/drawertesting.h"
#include "tests/engine/barcode/symbolreader.h"
#include "tests/engine/model/formtesting.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Draws barcodes into recording devices and compares the logged calls as text, so positions,
// colours and order are all visible to a test. It works from the entry DrawBarcode down to the
// painters and drawers called directly, then through the picture path of HTML pages, and ends with
// DrawBarcodeObject, which adds rules taken from the object and the host. Units are 0.1 mm with y
// growing upwards, hence the negative heights; the printing tests without fit expect device pixels
// with y downwards. plain() gives the default settings, which hold no font.
BarcodeDrawSettings plain()
{
    return BarcodeDrawSettings{};
}

// Counts outlined rectangles, which are either the warning box or the bars of a customer barcode.
// Bars of the linear and matrix symbols are logged as FillSolidRect and don't count here.
int rectangles(const RecordedPage &p)
{
    return int(p.calls(QStringLiteral("Rectangle(")).size());
}

} // namespace

// ---- entry -----------------------------------------------------------------------------------

TEST(DrawBarcodeEntry, NamesThatDrawNothing)
{
    // Names must match exactly: CODE128 lacks its set letter, and lower case is not folded. The
    // printer font kind is no symbol for this entry either.
    for (const char16_t *name : {u"CODE128", u"code39", u"", u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", u"QR"}) {
        RecordedPage p;
        EXPECT_EQ(DrawBarcode(0, &p.dc, QString::fromUtf16(name), QStringLiteral("ABC"), 0, 0,
                              800, -200, plain()),
                  0)
            << QString::fromUtf16(name).toStdString();
        EXPECT_TRUE(p.drawing().isEmpty());
    }
    RecordedPage p;
    EXPECT_EQ(DrawBarcode(0, &p.dc, QStringLiteral("CODE39"), QString(), 0, 0, 800, -200,
                          plain()),
              0);
    // The whole log is examined here, state changes included, which asks more than the drawing()
    // check above.
    EXPECT_TRUE(p.rec.calls().isEmpty()) << "empty data leaves the device untouched";
}

TEST(DrawBarcodeEntry, TextWithoutAFontDrawsNothing)
{
    RecordedPage p;
    BarcodeDrawSettings s;
    // Asking for text without giving a font stops the whole symbol, bars included.
    s.textPosition = 1;
    EXPECT_EQ(DrawBarcode(0, &p.dc, QStringLiteral("CODE39"), QStringLiteral("AB"), 0, 0, 1000,
                          -200, s),
              0);
    EXPECT_TRUE(p.drawing().isEmpty());
}

TEST(DrawBarcodeEntry, CustomerNamesByPrefix)
{
    // In form units a 700-unit frame gives the normal pitch 5 and the F pitch 5.26.
    struct Case {
        const char16_t *name;
        int firstBarWidth;
    };
    // The name is matched by its beginning, so trailing characters are tolerated.
    for (const Case &c : {Case{u"カスタマバーコード", 5}, Case{u"カスタマバーコードX", 5},
                          Case{u"カスタマバーコードＦ", 5}, Case{u"カスタマバーコードＦ2", 5}}) {
        RecordedPage p;
        ASSERT_EQ(DrawBarcode(0, &p.dc, QString::fromUtf16(c.name), QStringLiteral("1130033"),
                              0, 0, 700, -100, plain()),
                  1);
        EXPECT_EQ(rectangles(p), kCustomerBarCount);
    }
    // The F variant keeps the fraction: the 67th bar starts at 132 x 5.26.
    RecordedPage normal, fitted;
    DrawBarcode(0, &normal.dc, QStringLiteral(u"カスタマバーコード"), QStringLiteral("1"), 0, 0,
                700, -100, plain());
    DrawBarcode(0, &fitted.dc, QStringLiteral(u"カスタマバーコードＦ"), QStringLiteral("1"), 0,
                0, 700, -100, plain());
    // Bar 67 lies 66 bars and 66 gaps after the first, 132 pitches: 132 x 5 = 660, and 132 x 700 /
    // 133 = 694.7, cut to 694.
    EXPECT_TRUE(normal.calls("Rectangle(").last().startsWith("Rectangle(660,"));
    EXPECT_TRUE(fitted.calls("Rectangle(").last().startsWith("Rectangle(694,"));
    // 600 units: pitch base 4.51 refuses the normal variant and the F variant.
    RecordedPage refused;
    EXPECT_EQ(DrawBarcode(0, &refused.dc, QStringLiteral(u"カスタマバーコードＦ"),
                          QStringLiteral("1"), 0, 0, 600, -100, plain()),
              0);
}

TEST(DrawBarcodeEntry, PrintingWithoutFitDrawsInDevicePixelsAndRestores)
{
    platform::RecordingDC rec{600.0, QSize(5000, 7000)};
    rec.m_bPrinting = TRUE;
    CFDC dc;
    dc.AttachDC(&rec);
    // Map mode, origin and background are set to unusual values first, so that the checks after
    // the call can tell restored state from defaults.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowOrg(10, -20);
    const COLORREF background = dc.SetBkColor(0x123456);
    (void)background;
    // Clears the log so that what follows was caused by DrawBarcode alone.
    rec.clear();
    ASSERT_EQ(DrawBarcode(1, &dc, QStringLiteral("CODE128B"), QStringLiteral("ABC"), 100, -100,
                          680, -200, plain()),
              1);
    // Mode 1 is MM_TEXT, one unit per pixel with y downwards.
    EXPECT_TRUE(rec.calls().contains("SetMapMode(1)"));
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(dc.GetWindowOrg().x, 10);
    EXPECT_EQ(dc.GetWindowOrg().y, -20);
    EXPECT_EQ(dc.GetBkColor(), COLORREF(0x123456));
    // 680 units at 600 dpi are 1606 pixels: 68 modules of 23 pixels, y down.
    const QStringList bars = rec.callsStartingWith("FillSolidRect(");
    ASSERT_FALSE(bars.isEmpty());
    // Drops the 14 characters of "FillSolidRect(" and leaves left, top, right and bottom as fields
    // 0 to 3.
    const QStringList first = bars.first().mid(14).split(u',');
    // Start B opens with a bar two modules wide, so the first rectangle spans 46 pixels.
    EXPECT_EQ(first[2].toInt() - first[0].toInt(), 2 * 23);
    EXPECT_LT(first[1].toInt(), first[3].toInt());
    // A printing device never gets the warning box.
    EXPECT_FALSE(rec.calls().join(' ').contains("0x00ffff"));
}

TEST(DrawBarcodeEntry, TurnedTextFontFollowsTheYSign)
{
    CFont font;
    font.CreateFont(35, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    QStringLiteral(u"ＭＳ ゴシック"));
    BarcodeDrawSettings s;
    s.font = &font;
    s.textPosition = 1;
    s.orientation = 1;
    RecordedPage screen;
    ASSERT_EQ(DrawBarcode(0, &screen.dc, QStringLiteral("CODE39"), QStringLiteral("AB"), 0, 0,
                          300, -1200, s),
              1);
    // The font angle is in tenths of a degree. With y upwards the turned text has 900; the
    // printing device below draws with y downwards, so the same orientation needs -900.
    EXPECT_TRUE(screen.fontAt("TextOut(").contains("esc=900,")) << screen.fontAt("TextOut(").toStdString();

    platform::RecordingDC rec{300.0, QSize(5000, 7000)};
    rec.m_bPrinting = TRUE;
    CFDC dc;
    dc.AttachDC(&rec);
    dc.SetMapMode(MM_LOMETRIC);
    rec.clear();
    ASSERT_EQ(DrawBarcode(1, &dc, QStringLiteral("CODE39"), QStringLiteral("AB"), 0, 0, 300,
                          -1200, s),
              1);
    EXPECT_TRUE(rec.callsStartingWith("SelectObject(font:").first().contains("esc=-900,"))
        << rec.callsStartingWith("SelectObject(font:").first().toStdString();
}

// ---- bar painter and text --------------------------------------------------------------------

TEST(BarPainter, ZonesLengthsAndReturnedFrame)
{
    // An element is a bar flag, a width in modules and an extra length. The extra 4 makes a bar
    // reach 4 units further into the text zone and -4 makes it stop 4 short. The widths add up to
    // 5.5, which shows how fractions are cut.
    const BarList bars{{1, 2.0, 0.0}, {0, 1.0, 0.0}, {1, 1.0, 4.0}, {1, 1.5, -4.0}};
    struct Case {
        int orientation, textPosition;
        QStringList rects;
        RECT returned;
    };
    const RECT frame{0, 0, 100, -50};
    // The text zone of 10 units lies below or above the bars for orientation 0, and to the left or
    // right of them when turned. Orientation 1 runs from the top down, orientation 2 from the
    // bottom up, where -50 + 5.5 = -44.5 becomes -44. The returned frame is shortened along the
    // run to 5 units or its turned equal, but keeps its full extent across it, zone included.
    const Case cases[] = {
        {0, 1, {"FillSolidRect(0,0,2,-40,0x000000)", "FillSolidRect(3,0,4,-44,0x000000)", "FillSolidRect(4,0,5,-36,0x000000)"},
         RECT{0, 0, 5, -50}},
        {0, 2, {"FillSolidRect(0,-10,2,-50,0x000000)", "FillSolidRect(3,-6,4,-50,0x000000)", "FillSolidRect(4,-14,5,-50,0x000000)"},
         RECT{0, 0, 5, -50}},
        {1, 1, {"FillSolidRect(10,0,100,-2,0x000000)", "FillSolidRect(6,-3,100,-4,0x000000)", "FillSolidRect(14,-4,100,-5,0x000000)"},
         RECT{0, 0, 100, -5}},
        {2, 1, {"FillSolidRect(0,-48,90,-50,0x000000)", "FillSolidRect(0,-46,94,-47,0x000000)", "FillSolidRect(0,-44,86,-46,0x000000)"},
         RECT{0, -44, 100, -50}},
    };
    for (const Case &c : cases) {
        RecordedPage p;
        const RECT r = PaintBarList(&p.dc, bars, frame, 10, c.orientation, c.textPosition, 1);
        EXPECT_EQ(p.calls("FillSolidRect("), c.rects) << c.orientation << "/" << c.textPosition;
        EXPECT_EQ(r.left, c.returned.left);
        EXPECT_EQ(r.top, c.returned.top);
        EXPECT_EQ(r.right, c.returned.right);
        EXPECT_EQ(r.bottom, c.returned.bottom);
    }
}

TEST(BarPainter, TextSpreadsOverTheRun)
{
    RecordedPage p;
    DrawBarcodeText(&p.dc, QStringLiteral("4901234567894"), RECT{100, 0, 195, -50}, 12, 0, 1, 1);
    const QStringList texts = p.calls("TextOut(");
    ASSERT_EQ(texts.size(), 13);
    // step 95 / 13 = 7; x = 3.5 + 100 - 3, y = bottom + f
    EXPECT_TRUE(texts[0].startsWith("TextOut(100,-38,")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("TextOut(107,-38,"));
    RecordedPage none;
    // Text position 0 means no text, so the call must leave the page empty.
    DrawBarcodeText(&none.dc, QStringLiteral("12"), RECT{0, 0, 95, -50}, 12, 0, 0, 1);
    EXPECT_TRUE(none.drawing().isEmpty());
}

TEST(BarDrawers, ModuleRuleWarningAndRefusal)
{
    BarDrawArgs a;
    a.frame = RECT{0, 0, 250, -150};
    // JAN13 in 250 units: m 2.5 -> 2 whole units, under the warning box, e = 8.
    RecordedPage warned;
    // The box doesn't mean failure: the symbol is still drawn and the result is 1.
    EXPECT_EQ(DrawJAN13(&warned.dc, QStringLiteral("4901234567894"), a, true), 1);
    EXPECT_EQ(warned.calls("Rectangle("), QStringList{"Rectangle(0,0,250,-150)"});
    EXPECT_TRUE(warned.brushAt("Rectangle(").contains("0x00ffff"));
    EXPECT_LT(warned.rec.calls().indexOf("Rectangle(0,0,250,-150)"),
              warned.rec.calls().indexOf(warned.calls("FillSolidRect(").first()))
        << "the bars are drawn over the box";
    const QStringList rects = warned.calls("FillSolidRect(");
    ASSERT_FALSE(rects.isEmpty());
    // The end guard ends at 200 units: 100 modules of 2 (5-module space included).
    EXPECT_TRUE(rects.last().startsWith("FillSolidRect(198,0,200,"));
    // Guards reach e further than the data bars.
    EXPECT_EQ(rects[0], "FillSolidRect(10,0,12,-150,0x000000)");
    // The 5-module space puts the first guard bar at 10. The guard takes 3 modules to 16, and the
    // next digit opens with three light modules, so its bar starts at 22. It ends at -142, 8 units
    // above the guards.
    EXPECT_EQ(rects[2], "FillSolidRect(22,0,24,-142,0x000000)") << rects[2].toStdString();

    RecordedPage wrong;
    // The last digit should be 4, so the number is refused: the result is 0, with the box and no
    // bars.
    EXPECT_EQ(DrawJAN13(&wrong.dc, QStringLiteral("4901234567890"), a, true), 0);
    EXPECT_EQ(wrong.calls("Rectangle("), QStringList{"Rectangle(0,0,250,-150)"});
    EXPECT_TRUE(wrong.calls("FillSolidRect(").isEmpty());
    RecordedPage thin;
    // The same arguments are changed step by step from here on. 90 units over 100 modules cut to a
    // module of 0, so nothing but the box is drawn.
    a.frame = RECT{0, 0, 90, -150};
    EXPECT_EQ(DrawJAN13(&thin.dc, QStringLiteral("4901234567894"), a, true), 0);
    EXPECT_EQ(rectangles(thin), 1);
    // Device pixels raise the module to one pixel and draw wider than the frame.
    RecordedPage pixels;
    // A ySign of -1 stands for device pixels with y downwards, so the frame's bottom becomes
    // positive. The last bar starts at 99, beyond the 90 of the frame.
    a.ySign = -1;
    a.frame = RECT{0, 0, 90, 150};
    EXPECT_EQ(DrawJAN13(&pixels.dc, QStringLiteral("4901234567894"), a, true), 1);
    EXPECT_TRUE(pixels.calls("FillSolidRect(").last().startsWith("FillSolidRect(99,"));
}

TEST(BarDrawers, FitFillsTheFrame)
{
    BarDrawArgs a;
    a.frame = RECT{0, 0, 1000, -150};
    a.fit = 1;
    RecordedPage p;
    // CODE128B ABC: 68 modules, ending with the 2-module stop bar.
    ASSERT_EQ(DrawCode128(&p.dc, QStringLiteral("ABC"), a, 2), 1);
    const QStringList last = p.calls("FillSolidRect(").last().mid(14).split(u',');
    // Fitted modules keep their fraction: 1000 / 68 = 14.7, so the stop bar, two modules wide,
    // starts at 66 x 14.7 = 970. Without fit the module is cut to 14 and the symbol ends at 952.
    EXPECT_EQ(last[0].toInt(), 970);
    EXPECT_GE(last[2].toInt(), 999);
    a.fit = 0;
    RecordedPage whole;
    ASSERT_EQ(DrawCode128(&whole.dc, QStringLiteral("ABC"), a, 2), 1);
    EXPECT_TRUE(whole.calls("FillSolidRect(").last().startsWith("FillSolidRect(924,0,952,"));
}

TEST(BarDrawers, Nw7ModuleFromTheCountOfTwoWideCharacters)
{
    // "A1:2B" in a 901-unit frame: 63 modules counted, modules of 14 units;
    // the colon's third wide element makes the symbol 65 modules, 910 units.
    BarDrawArgs a;
    a.frame = RECT{0, 0, 901, -150};
    RecordedPage p;
    ASSERT_EQ(DrawNW7(&p.dc, QStringLiteral("A1:2B"), a, 3.0), 1);
    const QStringList bars = p.calls("FillSolidRect(");
    // Five characters of four bars each; the gaps and inner spaces are not painted.
    ASSERT_EQ(bars.size(), 5 * 4);
    EXPECT_TRUE(bars.first().startsWith("FillSolidRect(0,0,14,")) << bars.first().toStdString();
    // B ends in a wide bar of 3 x 14 = 42 units. The symbol is allowed to run past the 901-unit
    // frame to 910.
    EXPECT_TRUE(bars.last().startsWith("FillSolidRect(868,0,910,")) << bars.last().toStdString();
}

// ---- matrix symbols -------------------------------------------------------------------------

TEST(MatrixDrawers, QrModulesFromTheRectangle)
{
    RecordedPage p;
    // Version 1 in 100 x 60: m = 60 / 21 = 2.857, truncated to 2, squares of 3.
    ASSERT_EQ(DrawQrCode(&p.dc, QStringLiteral("1"), RECT{0, 0, 100, -60}, 2, 0, 1, -1, 0, 1,
                         1, 0, 0),
              1);
    // The box covers the given rectangle and not the square symbol, and it accompanies a
    // successful result because modules of 2 units are thin.
    EXPECT_EQ(p.calls("Rectangle("), QStringList{"Rectangle(0,0,100,-60)"});
    const QStringList squares = p.calls("FillSolidRect(");
    ASSERT_FALSE(squares.isEmpty());
    // The finder's top row: squares at x 0, 2 ... 12, y = top - 0 - 2, 3 units
    // each way, as one run.
    EXPECT_EQ(squares.first(), "FillSolidRect(0,-2,15,1,0x000000)") << squares.first().toStdString();

    struct Case {
        RECT rect;
        int ySign, mask, result, squares;
    };
    // 15 units over 21 modules are less than one whole unit, which is refused with y upwards. In
    // device pixels the same size is raised to one pixel and drawn. Mask 9 is refused whatever the
    // room, as QR masks run from 0 to 7; -1 leaves the choice to the encoder.
    for (const Case &c : {Case{RECT{0, 0, 100, -15}, 1, -1, 0, 0},
                          Case{RECT{0, 0, 100, 15}, -1, -1, 1, 1},
                          Case{RECT{0, 0, 100, -100}, 1, 9, 0, 0}}) {
        RecordedPage q;
        EXPECT_EQ(DrawQrCode(&q.dc, QStringLiteral("1"), c.rect, 2, 0, 1, c.mask, 0, c.ySign, 1,
                             0, 0),
                  c.result);
        // The squares field is a yes or no here, not a count.
        EXPECT_EQ(!q.calls("FillSolidRect(").isEmpty(), c.squares == 1);
        if (c.result == 0) {
            EXPECT_EQ(rectangles(q), 1) << "the warning box marks the refusal";
        }
    }
}

TEST(MatrixDrawers, DataMatrixRefusalsShowTheBox)
{
    // A refusal shows the box even though 200 units would leave plenty of room, so it is the data
    // that is marked.
    RecordedPage kanji;
    EXPECT_EQ(DrawDataMatrix(&kanji.dc, QStringLiteral(u"漢字"), RECT{0, 0, 200, -200}, 100, 1, 1,
                             0, false),
              0);
    EXPECT_EQ(rectangles(kanji), 1);
    RecordedPage ok;
    EXPECT_EQ(DrawDataMatrix(&ok.dc, QStringLiteral("A"), RECT{0, 0, 200, -200}, 100, 1, 1, 0,
                             false),
              1);
    EXPECT_TRUE(ok.calls("Rectangle(").isEmpty()) << "20-unit modules need no box";
}

// ---- the picture path ----------------------------------------------------------------------

namespace {

// Takes the place of the page writer and keeps what it is handed: a line with name, pixel size and
// target rectangle for comparison, and the last picture for decoding.
class PictureHtml : public CHtmlDC
{
public:
    QStringList images;
    QImage last;
    int WriteImage(CBitmap *bitmap, const RECT &rect, const QString &name, const RECT &) override
    {
        // The image is kept by value, so it stays usable after the bitmap passed in is gone.
        last = bitmap->image();
        images << QStringLiteral("%1 %2x%3 at %4,%5,%6,%7")
                      .arg(name)
                      .arg(last.width())
                      .arg(last.height())
                      .arg(rect.left)
                      .arg(rect.top)
                      .arg(rect.right)
                      .arg(rect.bottom);
        return 1;
    }
};

// The device owns the writer; the pointer kept here merely borrows it and is valid as long as the
// device holds it. The factory captures this object's address, so an HtmlPage must not be copied
// or moved.
struct HtmlPage {
    CFDC dc;
    PictureHtml *writer = nullptr;
    HtmlPage()
    {
        dc.setHtmlFactory([this] {
            auto made = std::make_unique<PictureHtml>();
            writer = made.get();
            return made;
        });
        // Has to follow setHtmlFactory, since the factory is asked for the writer when the HTML
        // output begins. The tests rely on writer being set by then.
        dc.BeginHtml(HTMLOUTINFO{});
    }
};

} // namespace

TEST(BarcodePicture, PagesGetASquareQrAndAWiderJan13)
{
    HtmlPage page;
    ASSERT_NE(page.writer, nullptr);
    BarcodeDrawSettings s;
    s.qrLevel = 1;
    ASSERT_EQ(DrawBarcode(0, &page.dc, QStringLiteral("QR-Model2"), QStringLiteral("HELLO 123"),
                          100, -100, 300, -200, s),
              1);
    ASSERT_EQ(page.writer->images.size(), 1);
    // The last two position arguments are width and height: 300 x 200 at (100, -100). The QR code
    // takes the shorter side, so its rectangle ends at 300 and -300.
    EXPECT_EQ(page.writer->images[0], "Bacode 200x200 at 100,-100,300,-300");
#ifdef NORVALE_HAVE_ZXING
    // The picture reaches to the symbol's edge, so a white margin of 40 pixels on each side is
    // added for the decoder.
    QImage quiet(page.writer->last.width() + 80, page.writer->last.height() + 80,
                 QImage::Format_RGB32);
    quiet.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, which completes the
    // painting before the picture is read.
    QPainter(&quiet).drawImage(40, 40, page.writer->last);
    const ReadSymbol read = ReadImage(quiet, ZXing::BarcodeFormat::QRCode);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, "HELLO 123");
#endif

    ASSERT_EQ(DrawBarcode(0, &page.dc, QStringLiteral("JAN13"), QStringLiteral("4901234567894"),
                          0, -500, 600, -150, plain()),
              1);
    ASSERT_EQ(page.writer->images.size(), 2);
    // The picture is 630 pixels wide while its target rectangle keeps the requested 600, so the
    // page scales it down.
    EXPECT_EQ(page.writer->images[1], "Bacode 630x150 at 0,-500,600,-650");

    // A refused symbol makes no picture.
    EXPECT_EQ(DrawBarcode(0, &page.dc, QStringLiteral("JAN13"), QStringLiteral("4901234567890"),
                          0, -500, 600, -150, plain()),
              0);
    EXPECT_EQ(page.writer->images.size(), 2);
}

// ---- the barcode object --------------------------------------------------------------------

TEST(BarcodeObject, PreparedTextByKind)
{
    struct Case {
        const char16_t *kind;
        const char16_t *data;
        int length;
        bool noTrim;
        const char16_t *expected;
    };
    // The length cuts or pads depending on the kind. CODE39 is padded to 8 only with noTrim, JAN13
    // is cut to 12, and QR and customer barcodes ignore the length. Full-width characters count as
    // two: in the fifth row the full-width A and B use up 3, and C is dropped.
    const Case cases[] = {
        {u"CODE39", u"AB", 8, false, u"AB"},
        {u"CODE39", u"AB", 8, true, u"AB      "},
        {u"JAN13", u"49012345678941", 12, false, u"490123456789"},
        {u"QR-Model2", u"49012345678941", 2, false, u"49012345678941"},
        {u"CODE39", u"ＡBC", 3, false, u"ＡB"},
        {u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", u"1234", 2, false, u"12"},
        {u"カスタマバーコード", u"1130033 ", 3, false, u"1130033"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrepareBarcodeText(QString::fromUtf16(c.kind), QString::fromUtf16(c.data),
                                     c.length, c.noTrim),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.kind).toStdString();
}

namespace {

PrintInfo firstPage()
{
    PrintInfo info;
    info.nPage = 1;
    info.nTotalPages = 1;
    return info;
}

// Builds an object with fixed data and no form behind it. Its rectangle includes the right and
// bottom edge, so a width of 700 units is written as 0 to 699.
CBarCodePrntObj barcodeObject(const QString &kind, const QString &fixed, int length,
                              RECT rect = RECT{0, 0, 800, -200})
{
    BARCODE_PRNT_DATA d;
    d.m_nPageDisp = 4;
    d.m_rcPrint = rect;
    d.m_strKind = kind;
    d.m_strFixedData = fixed;
    d.m_nDataLen = std::int16_t(length);
    return CBarCodePrntObj(d, nullptr);
}

} // namespace

TEST(BarcodeObject, LongDataShowsTheLengthErrorAndRefusedDataItsText)
{
    TestHost host;
    RecordedPage p;
    CBarCodePrntObj tooLong = barcodeObject(QStringLiteral("QR-Model2"), QString(3000, u'1'), 4);
    // 3000 characters are one too many. The object then draws an error text in place of the symbol
    // and returns 0, where a normal call returns the bottom of the rectangle.
    EXPECT_EQ(DrawBarcodeObject(tooLong, &p.dc, firstPage(), host), 0);
    ASSERT_EQ(p.calls("DrawText(").size(), 1);
    EXPECT_TRUE(p.calls("DrawText(").first().contains(u"文字長ｴﾗｰ"));
    EXPECT_TRUE(p.calls("FillSolidRect(").isEmpty());

    RecordedPage q;
    CBarCodePrntObj fits = barcodeObject(QStringLiteral("QR-Model2"), QString(2999, u'1'), 4,
                                         RECT{0, 0, 2000, -2000});
    // 2999 characters pass although the planned length is 4, because QR data is not cut to it.
    EXPECT_EQ(DrawBarcodeObject(fits, &q.dc, firstPage(), host), -2000);
    EXPECT_FALSE(q.calls("FillSolidRect(").isEmpty());

    RecordedPage refused;
    CBarCodePrntObj wrong = barcodeObject(QStringLiteral("JAN13"),
                                          QStringLiteral("4901234567890"), 13);
    // Refused data differs from overlong data: the data itself is written in place of the symbol
    // and the bottom is still returned.
    EXPECT_EQ(DrawBarcodeObject(wrong, &refused.dc, firstPage(), host), -200);
    ASSERT_EQ(refused.calls("DrawText(").size(), 1);
    EXPECT_TRUE(refused.calls("DrawText(").first().contains("4901234567890"));
}

// Thin modules get the warning box under the symbol on the designer's screen;
// the control marks refused data only, for objects and for table cells.
TEST(BarcodeObject, TheControlShowsNoThinModuleBox)
{
    // JAN13 in 250 units: modules of 2, thinner than 3.18.
    CBarCodePrntObj thin = barcodeObject(QStringLiteral("JAN13"),
                                         QStringLiteral("4901234567894"), 13, RECT{0, 0, 249, -150});
    // This object keeps the default width of 801 units, about 8 per module, so a box around it
    // can't come from thin modules.
    CBarCodePrntObj refused = barcodeObject(QStringLiteral("JAN13"),
                                            QStringLiteral("4901234567890"), 13);
    for (const int control : {0, 1}) {
        SCOPED_TRACE(control);
        TestHost host;
        host.m_bControl = control;
        RecordedPage symbol;
        DrawBarcodeObject(thin, &symbol.dc, firstPage(), host);
        // In the control the thin symbol is drawn as usual and just its box is left out.
        EXPECT_EQ(rectangles(symbol), control ? 0 : 1);
        EXPECT_FALSE(symbol.calls("FillSolidRect(").isEmpty());
        RecordedPage wrong;
        DrawBarcodeObject(refused, &wrong.dc, firstPage(), host);
        EXPECT_EQ(rectangles(wrong), 1) << "a refusal is marked in both";
    }
}

TEST(BarcodeObject, RectFitFlagMakesTheCustomerBarcodeFitted)
{
    TestHost host;
    CBarCodePrntObj customer = barcodeObject(QStringLiteral(u"カスタマバーコード"),
                                             QStringLiteral("1"), 4, RECT{0, 0, 699, -99});
    RecordedPage normal;
    DrawBarcodeObject(customer, &normal.dc, firstPage(), host);
    // The same object is drawn again with nothing but this host flag changed, so the difference in
    // the last bar comes from the flag: pitch 5 puts it at 660, the fitted pitch of 5.26 at 694.
    host.m_bZipBarcodeRectFit = 1;
    RecordedPage fitted;
    DrawBarcodeObject(customer, &fitted.dc, firstPage(), host);
    EXPECT_TRUE(normal.calls("Rectangle(").last().startsWith("Rectangle(660,"));
    EXPECT_TRUE(fitted.calls("Rectangle(").last().startsWith("Rectangle(694,"));
}

TEST(BarcodeObject, PrinterFontKindWritesItsText)
{
    TestHost host;
    CBarCodePrntObj printer = barcodeObject(QStringLiteral(u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ"),
                                            QStringLiteral("*123*"), 5);
    printer.m_data.m_strPrinterFont = QStringLiteral("IPAGothic");
    // The size is in tenths of a point, so 80 is 8 points.
    printer.m_data.m_nPrinterPoint = 80;
    RecordedPage screen;
    DrawBarcodeObject(printer, &screen.dc, firstPage(), host);
    // On the screen the text is written by DrawText; on the printing device below the test looks
    // for a single TextOut at the origin.
    EXPECT_EQ(screen.calls("DrawText(").size(), 1);

    // At 720 dpi a point is exactly 10 pixels, which keeps the expected font height whole.
    platform::RecordingDC rec{720.0, QSize(5000, 7000)};
    rec.m_bPrinting = TRUE;
    CFDC dc;
    dc.AttachDC(&rec);
    dc.SetMapMode(MM_LOMETRIC);
    rec.clear();
    host.m_bPrinting = 1;
    DrawBarcodeObject(printer, &dc, firstPage(), host);
    const QStringList texts = rec.callsStartingWith("TextOut(");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith("TextOut(0,0,")) << texts.first().toStdString();
    // 8 points are raised to 10: 100 pixels at 720 dpi.
    EXPECT_TRUE(rec.callsStartingWith("SelectObject(font:").first().contains("height=-100,"))
        << rec.callsStartingWith("SelectObject(font:").first().toStdString();
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
}

TEST(BarcodeObject, PlannedLengthHeldWithinTheTextBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lengths.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("@EditorVer\r\n8.0.0\r\n\r\n@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n"
               "@Font\r\n\"Arial\",10,P\r\n\r\n@Barcode\r\n"
               "\"CODE39\",\"a\",0,0,100,-100,0,0,4,-5,0,0\r\n"
               "\"CODE39\",\"b\",0,0,100,-100,0,0,4,5000,0,0\r\n"
               "\"CODE39\",\"c\",0,0,100,-100,0,0,4,2999,0,0\r\n");
    // Closing writes out the buffered lines before the form reader opens the file.
    file.close();
    auto form = formtest::readForm(path);
    ASSERT_EQ(form->result, 1);
    std::vector<int> lengths;
    // Collects the lengths in document order, which the comparison takes to be the order of the
    // lines in the file.
    for (CDrawObj *object : form->engine->m_doc.m_objects)
        if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object))
            lengths.push_back(barcode->m_data.m_nDataLen);
    // A negative length is the data's own, held as -1.
    EXPECT_EQ(lengths, (std::vector<int>{-1, 2999, 2999}));

    CBarCodePrntObj object = barcodeObject(QStringLiteral("CODE39"), QString(), 4);
    PROPVALUE request;
    request.id = int(PropertyId::DataLength);
    // 40000 does not fit in 16 bits, where it would turn negative, so the value has to be limited
    // before it is stored.
    request.value = 40000;
    object.SetProperty(request);
    EXPECT_EQ(object.m_data.m_nDataLen, 2999);
    request.value = -3;
    object.SetProperty(request);
    // Setting the property treats negatives differently from loading: -3 becomes 0, while -5 in a
    // file became -1.
    EXPECT_EQ(object.m_data.m_nDataLen, 0);
}

TEST(BarcodeObject, PlannedLengthMinusOneDrawsTheDatasOwnLength)
{
    // CODE39 "ABC-123" with its asterisks is 9 characters: 143 modules, a
    // 1430-unit frame (right - left + 1) gives modules of 10 units, and the
    // last bar ends at 1430. The length -1 survives a save.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.txt"));
    // The data field holds a K in front of ABC-123. It isn't part of the data, since the nine
    // characters counted below are ABC-123 and two asterisks.
    ASSERT_TRUE(formtest::writePlainForm(
        path, QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                             "@Font\n\"Arial\",10,P\n\n@Barcode\n"
                             "\"CODE39\",\"own\",0,0,1429,-200,0,0,4,-1,0,0,\"KABC-123\",\"F0\"\n")));
    auto form = formtest::readForm(path);
    ASSERT_EQ(form->result, 1);
    auto *barcode = dynamic_cast<CBarCodePrntObj *>(form->engine->m_doc.m_objects.front());
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->m_data.m_nDataLen, -1);
    TestHost host;
    RecordedPage p;
    EXPECT_EQ(DrawBarcodeObject(*barcode, &p.dc, firstPage(), host), -200);
    // Neither an error text nor the refused data was written, so -1 is taken as a valid length.
    EXPECT_TRUE(p.calls("DrawText(").isEmpty());
    const QStringList bars = p.calls("FillSolidRect(");
    // A CODE39 character has five bars, so 45 bars confirm that nothing was cut or padded.
    ASSERT_EQ(bars.size(), 9 * 5);
    EXPECT_TRUE(bars.first().startsWith("FillSolidRect(0,0,10,")) << bars.first().toStdString();
    EXPECT_TRUE(bars.last().startsWith("FillSolidRect(1420,0,1430,")) << bars.last().toStdString();

    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    ASSERT_EQ(form->engine->WriteFormFile(saved), 1);
    // Looks for -1 in its place among the saved fields, so that reloading gives the data's own
    // length again and not a fixed count.
    EXPECT_TRUE(formtest::unpackForm(saved).contains(QStringLiteral("1429,-200,0,0,4,-1,0,0")))
        << formtest::unpackForm(saved).toStdString();
}
