// The symbol form: one barcode object per symbology, rendered by formtool at
// 300 dpi (the designer's drawing, form units) and drawn on a 300-dpi device
// that reports printing (device pixels), each frame cut out of the page and
// read back by an independent decoder. Turned symbols are read after turning
// the picture back; the customer barcode is read from its bar heights. A grid's
// barcode column is read back the same way.

#include "engine/barcode/customer.h"
#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "tests/engine/barcode/symbolreader.h"
#include "tests/engine/model/formtesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Draws barcodes by several routes into a 300-dpi picture and checks that each can be read from
// its own part of the page. The object frames come from the engine's document, cut() turns a frame
// into pixels, and ReadImage or readCustomerBars reads the piece. This works only while the
// drawing and cut() agree on kDpi and kInset, since a shifted origin would cut beside the symbol.
// Without the ZXing library the comparisons with the decoder are compiled out.
constexpr int kDpi = 300;
constexpr int kInset = 50;  // the form origin, 5 mm inside the paper
const QString kForm = testsupport::DataPath("/barcode/symbols.qvf");

// Converts tenths of a millimetre to pixels, with 254 tenths to the inch: 50 gives 59.06 and so
// 59, and the page width 2100 gives 2480. Each edge is rounded by itself from the paper's corner,
// so rounding errors do not add up across the page.
int px(double tenths)
{
    return int(std::lround(tenths * kDpi / 254.0));
}

// The object's frame on the page, with a quiet zone of white around it.
QImage cut(const QImage &page, const RECT &r, int margin = 30)
{
    // Form y grows upwards and picture rows grow downwards, so y is subtracted from the inset and
    // the larger y is the upper edge. A top of -50 gives px(100) = 118, less the margin of 30 is
    // row 88. Taking min and max accepts a frame whose corners are given in either order.
    const int left = px(kInset + std::min(r.left, r.right)) - margin;
    const int top = px(kInset - std::max(r.top, r.bottom)) - margin;
    const int right = px(kInset + std::max(r.left, r.right)) + margin;
    const int bottom = px(kInset - std::min(r.top, r.bottom)) + margin;
    return page.copy(left, top, right - left, bottom - top);
}

// One barcode object of the form, found by its tag, and what the decoder must report for it.
struct Expected {
    const char *tag;
#ifdef NORVALE_HAVE_ZXING
    ZXing::BarcodeFormat format;
#else
    // Stands in for the decoder's type so that the struct still compiles without the library.
    int format;
#endif
    std::string text;
    // Needed where format and text do not tell the whole story: GS1-128 is read as plain Code 128,
    // and only the identifier "]C1" shows that it was marked as GS1. "]d2" does the same for
    // DataMatrix.
    std::string identifier;  // empty: not checked
};

#ifdef NORVALE_HAVE_ZXING
using F = ZXing::BarcodeFormat;
// The symbols the decoder can read. The objects "customer" and "pdfauto" are left out because they
// are checked in other ways.
const std::vector<Expected> &expectations()
{
    static const std::vector<Expected> all = {
        {"jan13", F::EAN13, "4901234567894", ""},
        {"jan13flat", F::EAN13, "4901234567894", ""},
        {"jan8", F::EAN8, "49123456", ""},
        {"upca", F::UPCA, "036000291452", ""},
        {"upce", F::UPCE, "01234565", ""},
        {"itf", F::ITF, "14901234567891", ""},
        {"nw7", F::Codabar, "A1234B", ""},
        {"code39", F::Code39, "ABC-123", ""},
        {"code128a", F::Code128, "ABC", ""},
        {"code128b", F::Code128, "Abc-123", ""},
        {"code128c", F::Code128, "123456", ""},
        {"ean128", F::Code128, "0104912345678904", "]C1"},
        {"qrnumeric", F::QRCode, "01234567890123456789", ""},
        {"qralnum", F::QRCode, "HELLO WORLD 123", ""},
        {"qrbyte", F::QRCode, "https://example.com/?a=1", ""},
        {"qrkanji", F::QRCode, "漢字テスト", ""},
        {"qrbase64", F::QRCode, "Hello, world!", ""},
        {"qrv10", F::QRCode, "VERSION TEN", ""},
        {"pdfsized", F::PDF417, "PDF417 Test", ""},
        {"datamatrix", F::DataMatrix, "ABC123", ""},
        {"gs1datamatrix", F::DataMatrix, "0104912345678904", "]d2"},
    };
    return all;
}
#endif

std::map<QString, RECT> framesOf(CShowCtrl &engine)
{
    std::map<QString, RECT> frames;
    // Objects that are not barcodes are passed over. Two barcodes with the same tag would share
    // one entry, the later one winning, so a count of the map also shows that the tags are
    // distinct.
    for (CDrawObj *object : engine.m_doc.m_objects)
        if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object))
            frames[barcode->m_data.m_strTag] = barcode->m_data.m_rcPrint;
    return frames;
}

// The first page drawn as printed: a 300-dpi device that reports printing.
QImage printedPage(CShowCtrl &engine)
{
    QImage image(px(2100), px(2970), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be painted white before anything is
    // drawn.
    image.fill(Qt::white);
    PrepareFirstPageInfo(engine);
    {
        platform::PainterDC context(&image, kDpi, kDpi);
        // Printing is switched on in both the device and the engine. The engine's flag is set back
        // after the block, because the engine outlives this function.
        context.m_bPrinting = TRUE;
        CFDC dc;
        dc.AttachDC(&context);
        engine.m_bPrinting = 1;
        // This mapping mode counts in tenths of a millimetre with y upwards, the units of the
        // object frames. The viewport origin then puts form point 0, 0 at pixel 59, 59, where
        // cut() expects it.
        dc.SetMapMode(MM_LOMETRIC);
        context.SetViewportOrg(px(kInset), px(kInset));
        ShowCtrlDrawerHost host(engine);
        DrawFormPageObjects(engine, &dc, host, 0);
        // The pens are cleared while the device is still alive. The block then ends the life of
        // the host and both device contexts before the image they draw on is returned.
        engine.m_pens.Clear();
        context.EndDoc();
    }
    engine.m_bPrinting = 0;
    return image;
}

// The first page as printed, or as the designer shows it.
QImage pageAt300Dpi(CShowCtrl &engine, int printing)
{
    // printedPage prepares the page information itself; the other route has to do it here before
    // rendering.
    if (printing)
        return printedPage(engine);
    PrepareFirstPageInfo(engine);
    return RenderFirstPage(engine, kDpi);
}

// Reads each expected symbol from its frame on the page; `how` names the drawing route in failure
// messages. A missing tag ends this function only, not the test that called it.
void expectEveryReadBack(const QImage &page, const std::map<QString, RECT> &frames,
                         const char *how)
{
#ifdef NORVALE_HAVE_ZXING
    for (const Expected &e : expectations()) {
        SCOPED_TRACE(std::string(how) + " " + e.tag);
        const auto frame = frames.find(QString::fromLatin1(e.tag));
        ASSERT_NE(frame, frames.end());
        const ReadSymbol read = ReadImage(cut(page, frame->second), e.format);
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.text, e.text);
        if (!e.identifier.empty()) {
            EXPECT_EQ(read.identifier, e.identifier);
        }
    }
    // A PDF417 object without rows and columns is refused: its frame holds
    // the warning box, no symbol of a size chosen for it.
    SCOPED_TRACE(std::string(how) + " pdfauto");
    const auto unsized = frames.find(QStringLiteral("pdfauto"));
    ASSERT_NE(unsized, frames.end());
    EXPECT_FALSE(ReadImage(cut(page, unsized->second), ZXing::BarcodeFormat::PDF417).valid);
#else
    (void)page;
    (void)frames;
    (void)how;
#endif
}

// Bars of a customer barcode read from a picture: each dark column run is a
// bar, classed by whether it reaches the outer pitch above and below.
std::vector<CustomerBar> readCustomerBars(const QImage &picture)
{
    // One byte per pixel, so that a scan line can be indexed directly by x.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    struct Bar {
        // An empty extent: any dark pixel lowers top and raises bottom, and a bottom still at -1
        // means that the column had none.
        int top = 1 << 30, bottom = -1;
    };
    std::vector<Bar> bars;
    bool inBar = false;
    for (int x = 0; x < grey.width(); ++x) {
        Bar column;
        for (int y = 0; y < grey.height(); ++y) {
            if (grey.constScanLine(y)[x] < 128) {
                column.top = std::min(column.top, y);
                column.bottom = std::max(column.bottom, y);
            }
        }
        // A column without dark pixels ends the current bar, so neighbouring bars must be at least
        // one light column apart to be counted separately.
        if (column.bottom < 0) {
            inBar = false;
            continue;
        }
        // Only the first column of a run adds a bar; the following ones widen its extent. That
        // also means bars is not empty when back() is called.
        if (!inBar)
            bars.push_back(column);
        Bar &b = bars.back();
        b.top = std::min(b.top, column.top);
        b.bottom = std::max(b.bottom, column.bottom);
        inBar = true;
    }
    // The height is taken from the bars themselves, so the margin and the resolution do not
    // matter. The symbol must hold bars that reach the very top and the very bottom, as the long
    // start bar does.
    int top = 1 << 30, bottom = -1;
    for (const Bar &b : bars) {
        top = std::min(top, b.top);
        bottom = std::max(bottom, b.bottom);
    }
    // A symbol is six pitches high: a bar reaching three pitches out ends
    // within the outer pitch, one reaching one pitch ends two pitches in.
    const double pitch = (bottom - top) / 6.0;
    std::vector<CustomerBar> out;
    for (const Bar &b : bars) {
        // With a symbol from row 0 to row 60 the pitch is 10. A long bar covers 0 to 60, an
        // ascender 0 to 40, a descender 20 to 60 and a timing bar 20 to 40, so the limits at 10
        // and 50 lie well clear of each bar end.
        const bool up = b.top < top + pitch;
        const bool down = b.bottom > bottom - pitch;
        out.push_back(up && down ? CustomerBar::Long
                      : up       ? CustomerBar::Ascender
                      : down     ? CustomerBar::Descender
                                 : CustomerBar::Timing);
    }
    return out;
}

} // namespace

TEST(SymbolForm, RenderedByFormtoolReadsBack)
{
    REQUIRE_DECODER();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("symbols.png"));
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("render"), kForm, png, QStringLiteral("--dpi"), QStringLiteral("300")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    // The form is read again in this process, because the picture alone does not tell where the
    // objects lie.
    auto form = formtest::readForm(kForm);
    ASSERT_EQ(form->result, 1);
    const auto frames = framesOf(*form->engine);
    ASSERT_EQ(frames.size(), 24u);
    expectEveryReadBack(page, frames, "screen");

    // The customer barcode, bar by bar.
    const std::vector<CustomerBar> bars = readCustomerBars(cut(page, frames.at("customer"), 10));
    // Must stop the test on a wrong count, since the checks below index up to bars[66].
    ASSERT_EQ(int(bars.size()), kCustomerBarCount);
    const CustomerSymbol expected = EncodeCustomerBarcode(QStringLiteral("11300333-2-1"));
    // This compares the drawing with the encoder. The literal bars and values below check the
    // encoder too, which would otherwise confirm its own mistakes.
    EXPECT_EQ(bars, expected.bars);
    using B = CustomerBar;
    // Start and stop mirror each other, two bars at each end. Between them value i takes three
    // bars from index 2 + 3 * i: the first "-" is value 8 and starts at 26, the first CC4 is value
    // 12 and starts at 38.
    EXPECT_EQ((std::vector<B>{bars[0], bars[1]}), (std::vector<B>{B::Long, B::Descender}));
    EXPECT_EQ((std::vector<B>{bars[65], bars[66]}), (std::vector<B>{B::Descender, B::Long}));
    // "1" is 1, 1, 4; "-" is 4, 1, 4; CC4 is 4, 3, 2.
    EXPECT_EQ((std::vector<B>{bars[2], bars[3], bars[4]}),
              (std::vector<B>{B::Long, B::Long, B::Timing}));
    EXPECT_EQ((std::vector<B>{bars[26], bars[27], bars[28]}),
              (std::vector<B>{B::Timing, B::Long, B::Timing}));
    EXPECT_EQ((std::vector<B>{bars[38], bars[39], bars[40]}),
              (std::vector<B>{B::Timing, B::Descender, B::Ascender}));
    // The 12 characters are filled up with CC4, value 14, to 20 values. The last value is the
    // check digit: the others add up to 149, and 3 more gives 152, a multiple of 19.
    EXPECT_EQ(expected.values,
              (std::vector<int>{1, 1, 3, 0, 0, 3, 3, 3, 10, 2, 10, 1, 14, 14, 14, 14, 14, 14, 14,
                                14, 3}));
}

TEST(SymbolForm, DesignViewPdfReadsBack)
{
    // The form as designed written to PDF (no data): the device prints, so
    // every symbol must read back from the page rasterised at 300 dpi.
    REQUIRE_DECODER();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("symbols.pdf"));
    const testsupport::FormtoolRun run =
        testsupport::RunFormtool({QStringLiteral("render"), kForm, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QProcess raster;
    // With -singlefile pdftoppm writes just one page and adds no page number, so the result is
    // page.png.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(raster.waitForFinished(120000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    // The exit code is not looked at; a failed conversion shows here as a picture that cannot be
    // loaded.
    ASSERT_FALSE(page.isNull());
    auto form = formtest::readForm(kForm);
    ASSERT_EQ(form->result, 1);
    expectEveryReadBack(page, framesOf(*form->engine), "pdf");
}

TEST(SymbolForm, PrintedAtThreeHundredDpiReadsBack)
{
    REQUIRE_DECODER();
    auto form = formtest::readForm(kForm);
    ASSERT_EQ(form->result, 1);
    const QImage page = printedPage(*form->engine);
    expectEveryReadBack(page, framesOf(*form->engine), "printed");
    const std::vector<CustomerBar> bars =
        readCustomerBars(cut(page, framesOf(*form->engine).at("customer"), 10));
    // Only the number of bars is checked on this route, not their heights.
    EXPECT_EQ(int(bars.size()), kCustomerBarCount);
}

TEST(SymbolForm, TurnedSymbolsReadBack)
{
    REQUIRE_DECODER();
#ifdef NORVALE_HAVE_ZXING
    struct Turned {
        const char *kind;
        const char *data;
        int length;
        ZXing::BarcodeFormat format;
        std::string text;
    };
    const Turned turned[] = {
        {"JAN13", "4901234567894", 13, F::EAN13, "4901234567894"},
        {"CODE128B", "Abc-123", 7, F::Code128, "Abc-123"},
        {"CODE39", "ABC-123", 7, F::Code39, "ABC-123"},
        {"PDF417", "Turned", 6, F::PDF417, "Turned"},
    };
    // Each direction is drawn both as the designer shows it and as printed, with a new engine each
    // time so that no objects carry over.
    for (int direction : {1, 2}) {
        for (int printing : {0, 1}) {
            CShowCtrl engine;
            std::vector<RECT> frames;
            int x = 50;
            for (const Turned &t : turned) {
                BARCODE_PRNT_DATA d;
                d.m_nPageDisp = 4;
                d.m_rcPrint = RECT{x, -50, x + 250, -1050};
                d.m_strKind = QString::fromLatin1(t.kind);
                d.m_strFixedData = QString::fromLatin1(t.data);
                d.m_nDataLen = std::int16_t(t.length);
                d.m_nDirection = std::int8_t(direction);
                // Rows and columns are set for each kind, but it is PDF417 that needs them, as it
                // is refused without a size.
                d.m_nPdfRows = 6;
                d.m_nPdfCols = 2;
                d.m_nPdfLevel = 1;
                engine.m_doc.m_objects.push_back(new CBarCodePrntObj(d, &engine));
                frames.push_back(d.m_rcPrint);
                // Frames are 250 wide and start 400 apart, which leaves 150 of white between them.
                // The last one ends at 1500, inside the 2100 of the page.
                x += 400;
            }
            const QImage page = pageAt300Dpi(engine, printing);
            ASSERT_FALSE(page.isNull());
            for (size_t i = 0; i < frames.size(); ++i) {
                SCOPED_TRACE(std::string(turned[i].kind) + " direction "
                             + std::to_string(direction) + " printing "
                             + std::to_string(printing));
                // Positive angles turn a picture clockwise in Qt, so direction 1 is undone by a
                // turn to the left and direction 2 by one to the right. The wrong sign would leave
                // the symbol upside down.
                const QImage upright = cut(page, frames[i]).transformed(
                    QTransform().rotate(direction == 1 ? -90 : 90));
                const ReadSymbol read = ReadImage(upright, turned[i].format);
                EXPECT_TRUE(read.valid);
                EXPECT_EQ(read.text, turned[i].text);
            }
        }
    }
#endif
}

TEST(SymbolForm, GridBarcodeCellsReadBack)
{
    REQUIRE_DECODER();
#ifdef NORVALE_HAVE_ZXING
    for (int printing : {0, 1}) {
        SCOPED_TRACE("printing " + std::to_string(printing));
        CShowCtrl engine;
        GRIDDEFAULT d;
        d.Tag = QStringLiteral("G");
        d.colmCnt = 2;
        d.Rows = 2;
        d.CurRows = 2;
        d.len[0] = 4;
        d.len[1] = 30;
        d.WIDTH = 20;
        d.CharPitch = 20;
        d.RowPitch = 150;
        d.SpDot = 5;
        d.TytlHi = 65;
        d.pnt = POINT{200, -300};
        d.Cntrol = {{1, 3, 8, 0, 0, QStringLiteral("CODE39")}};
        auto *grid = new CGridObj(d, &engine);
        engine.m_doc.m_objects.push_back(grid);
        grid->ClearRowData();
        // One feed state is passed on through both rows, as they belong to the same run.
        GridFeedState run;
        grid->EvaluateCells({QStringLiteral("1"), QStringLiteral("ABC-1234")}, run, 0, 0, -1,
                            nullptr);
        grid->EvaluateCells({QStringLiteral("2"), QStringLiteral("9876543210")}, run, 0, 0, -1,
                            nullptr);
        // Set by hand because the rows are fed straight into the grid here.
        grid->m_bDataReceived = 1;
        const QImage page = pageAt300Dpi(engine, printing);
        ASSERT_FALSE(page.isNull());
        const int pitch = grid->d.RowPitch;
        const int x = 200 + 5 * 20;  // past the first column
        const int top = -300 - 65;
        // The second row is fed ten digits, of which the first eight are read back; "ABC-1234" is
        // exactly eight characters long.
        const char *expected[] = {"ABC-1234", "98765432"};
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            // Rows follow each other without a gap: row 0 covers y -365 to -515 and row 1 -515 to
            // -665. The cut therefore uses a margin of 10 pixels, which takes in less of the
            // neighbouring row than the usual 30.
            const RECT cell{x, top - row * pitch, x + 30 * 20, top - (row + 1) * pitch};
            const ReadSymbol read = ReadImage(cut(page, cell, 10), F::Code39);
            EXPECT_TRUE(read.valid);
            EXPECT_EQ(read.text, expected[row]);
        }
    }
#endif
}
