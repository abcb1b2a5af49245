// The text layout on the drawing device: measuring on the measuring context in
// MM_TEXT, explicit advances in ExtTextOut, fonts and colours put back.

#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/fittext.h"
#include "engine/device/textlayout.h"
#include "engine/device/textlayoutwalk.h"
#include "engine/device/verticaltext.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "tests/engine/device/recordingbackends.h"
#include "tests/support/guiapp.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The sign of the height matters with real fonts: a negative height is the em size, so -40 gives
// full-width characters an advance of 40, while a positive one is the height of the whole cell.
LOGFONT gothic(int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    platform::setFaceName(lf, QStringLiteral("ＭＳ ゴシック"));
    return lf;
}

// A device over a recorder, in MM_LOMETRIC, where a unit is 0.1 mm and y grows upwards. That is
// why the boxes in these tests have a negative bottom.
struct RecordingHarness {
    platform::RecordingDC gdi;
    CFDC dc;
    CFont font;
    RecordingHarness(int height = 40)
    {
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_LOMETRIC);
        const LOGFONT lf = gothic(height);
        font.CreateFontIndirect(&lf);
        dc.SelectFont(&font);
        // Drops the calls made by the setup, so a test sees just what its own drawing call sent.
        gdi.clear();
    }
    QStringList textCalls() const { return gdi.callsStartingWith(QStringLiteral("ExtTextOut")); }
};

TEST(FdcText, MeasuresInTextModeAndDrawsWithAdvances)
{
    RecordingHarness h;
    QString text = QStringLiteral("ab漢\ncd");
    RECT r{0, 0, 400, -200};
    DrawTextBox(&h.dc, text, &r, 0, 0, 0, 0, 0, 0);
    const QStringList calls = h.gdi.calls();
    const qsizetype save = calls.indexOf(QStringLiteral("SaveDC()"));
    ASSERT_GE(save, 0);
    // Mode 1 is MM_TEXT. It has to come right after SaveDC, so that the RestoreDC looked for below
    // brings MM_LOMETRIC back together with the rest of the state.
    EXPECT_EQ(calls[save + 1], QStringLiteral("SetMapMode(1)"));
    const qsizetype restore = calls.indexOf(QStringLiteral("RestoreDC(-1)"));
    ASSERT_GT(restore, save);
    const QStringList texts = h.textCalls();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_GT(calls.indexOf(texts[0]), restore) << "measuring ends before drawing";
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("ExtTextOut(0,0,4,"))) << texts[0].toStdString();
    // At height 40 the recorder gives 20 to a half-width character and 40 to a full-width one.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("[20 20 40]"))) << texts[0].toStdString();
    // The second line starts one line pitch lower: 39 units, one less than the height, and
    // negative because y grows upwards.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("ExtTextOut(0,-39,4,"))) << texts[1].toStdString();
    EXPECT_EQ(h.gdi.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(h.dc.GetCurrentFont(), &h.font);
}

TEST(FdcText, TagFontsAndColoursAreUndoneAfterTheCall)
{
    RecordingHarness h;
    // An unusual colour, so that a reset to some default would not pass for a restored one.
    h.dc.SetTextColor(RGB(1, 2, 3));
    // Neither tag is closed, so the font and the colour can only come back because the call itself
    // undoes them at its end. The 1 passed after the format below turns tag reading on.
    QString text = QStringLiteral("a<b>b<Font Color=ff0000>c");
    RECT r{0, 0, 400, -200};
    DrawTextBox(&h.dc, text, &r, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(h.textCalls().size(), 3);  // "a", bold "b", red "c"
    EXPECT_EQ(h.dc.GetCurrentFont(), &h.font);
    EXPECT_EQ(h.gdi.GetTextColor(), RGB(1, 2, 3));
    LOGFONT after;
    // The pointer check above would also hold if the caller's font object had been made bold in
    // place, so its weight is read back too.
    h.dc.GetCurrentFont()->GetLogFont(&after);
    EXPECT_EQ(after.lfWeight, FW_NORMAL);
}

TEST(FdcText, StrikeLineIsADoubleLine)
{
    RecordingHarness h;
    QString text = QStringLiteral("ab");
    RECT r{0, 0, 400, -200};
    DrawTextBox(&h.dc, text, &r, 0, 0, 0, 0, 1, 0);
    const QStringList lines = h.gdi.callsStartingWith(QStringLiteral("Polyline"));
    EXPECT_EQ(lines.size(), 2) << h.gdi.calls().join(QLatin1Char('\n')).toStdString();
}

TEST(FdcText, FittedTextLeavesTheCallersFontSelected)
{
    RecordingHarness h;
    QString text = QStringLiteral("あいうえおかきくけこ");
    // Ten full-width characters at height 40 need 400 units and the box has 200. The advances of
    // 20 expected below fill it exactly, so a line as wide as the box counts as fitting.
    RECT r{0, 0, 200, -100};
    DrawTextFitted(0, &h.dc, text, &r, DT_SINGLELINE, 0, 0, 0, 0);
    const QStringList texts = h.textCalls();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("[20 20 20 20 20 20 20 20 20 20]")))
        << texts[0].toStdString();
    EXPECT_EQ(h.dc.GetCurrentFont(), &h.font);
}

TEST(FdcText, VerticalDrawsEachCharacterAlone)
{
    RecordingHarness h;
    RECT r{0, 0, 400, -400};
    DrawVerticalTextBox(&h.dc, QStringLiteral("縦書き"), &r, 0, 0, 0, 0, 0);
    EXPECT_EQ(h.textCalls().size(), 3);
}

TEST(FdcText, ExcelModeHandsOverTheWholeTextWithoutTags)
{
    auto log = std::make_shared<CallLog>();
    CFDC dc;
    // The lambda holds its own reference to the log, which therefore lives as long as the factory
    // or the recorder needs it.
    dc.setExcelFactory([log] { return std::make_unique<RecordingExcel>(log); });
    dc.BeginExcel(EXCELOUTINFO{"book"});
    ASSERT_EQ(dc.GetOutputMode(), 3);
    // Starting the output may log calls of its own; the three counted below are one for each
    // drawing call.
    log->calls.clear();
    QString text = QStringLiteral("a<b>c");
    RECT r{0, 0, 100, -100};
    DrawTextBox(&dc, text, &r, DT_WORDBREAK, 1, 0, 0, 0, 0);
    QString vertical = QStringLiteral("縦");
    DrawVerticalTextBox(&dc, vertical, &r, 0, 0, 0, 0, 0);
    QString fitted = QStringLiteral("fit");
    DrawTextFitted(0, &dc, fitted, &r, 0, 0, 0, 0, 0);
    ASSERT_EQ(log->calls.size(), 3) << log->calls.join(QLatin1Char('\n')).toStdString();
    // The tag is taken out and "ac" goes over as one text with the caller's format, 0x10 being
    // DT_WORDBREAK. The other two calls pass format 0, so the bits seen there are the marks added
    // for vertical and fitted text.
    EXPECT_EQ(log->calls[0], QStringLiteral("excel:DrawText(ac,0,0,100,-100,0x10)"));
    EXPECT_EQ(log->calls[1], QStringLiteral("excel:DrawText(縦,0,0,100,-100,0xf000)"));
    EXPECT_EQ(log->calls[2], QStringLiteral("excel:DrawText(fit,0,0,100,-100,0xf00)"));
}

// Real fonts: advances come out in form units at any output resolution,
// because the measuring context is switched to MM_TEXT.
TEST(FdcTextFonts, AdvancesDoNotDependOnResolution)
{
    QList<int> seen;
    // At 254 dpi a unit of 0.1 mm is one pixel and at 508 dpi two, but at 600 dpi 40 units are
    // about 94.5 pixels. Advances measured in pixels and converted back could then be off by
    // rounding.
    for (double dpi : {254.0, 508.0, 600.0}) {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::PainterDC gdi(&image, dpi, dpi);
        CFDC dc;
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_LOMETRIC);
        CFont font;
        const LOGFONT lf = gothic(-40);
        font.CreateFontIndirect(&lf);
        dc.SelectFont(&font);
        FdcTextDevice device(dc);
        device.beginMeasuring();
        const TextBoxLayout l = LayoutTextBox(device, QStringLiteral("漢字ab"), 1000, 0, 0, 0, 0, 0);
        // Measuring has to be ended before the map mode is checked below, since it runs in
        // MM_TEXT.
        device.endMeasuring();
        EXPECT_EQ(l.advances, QList<int>({40, 40, 20, 20})) << dpi;
        EXPECT_EQ(gdi.GetMapMode(), MM_LOMETRIC);
    }
}

TEST(FdcTextFonts, DrawsGlyphsInsideTheirBox)
{
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in an inner block, so that painting has ended before the pixels are
        // read. At 254 dpi one unit is one pixel, so the box from x = 20 to 280 covers the same
        // pixel columns.
        platform::PainterDC gdi(&image, 254.0, 254.0);
        CFDC dc;
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_LOMETRIC);
        gdi.SetViewportOrg(0, 0);
        CFont font;
        const LOGFONT lf = gothic(-40);
        font.CreateFontIndirect(&lf);
        dc.SelectFont(&font);
        dc.SetBkMode(TRANSPARENT);
        QString text = QStringLiteral("■■■");
        RECT r{20, -20, 280, -100};
        DrawTextBox(&dc, text, &r, 0, 0, 0, 0, 0, 0);
    }
    // Counts the pixels darker than mid grey in columns x0 up to but not including x1, over the
    // full height.
    auto dark = [&image](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    // Three advances of 40 from x = 20 end at 140. Solid 40 by 40 squares would give 4800 dark
    // pixels, so 1000 leaves room for glyphs smaller than their cell.
    EXPECT_GT(dark(20, 140), 1000) << "three 4 mm squares from x = 2 mm";
    EXPECT_EQ(dark(0, 18), 0);
    EXPECT_EQ(dark(145, 300), 0);
}

} // namespace

namespace {

// A device in output mode 2, 3 or 4 with a 40-unit Gothic selected through it.
struct FileModeDevice {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    CFDC dc;
    CFont font;
    explicit FileModeDevice(int mode)
    {
        // A member cannot be captured by name, so the shared pointer is copied to a local first;
        // the factories then hold the log itself and not this object.
        auto l = log;
        dc.setExcelFactory([l] { return std::make_unique<RecordingExcel>(l); });
        dc.setHtmlFactory([l] { return std::make_unique<RecordingHtml>(l); });
        if (mode == 2)
            dc.BeginPdf(std::make_unique<RecordingPdf>(l), PDFDOCINFO{});
        else if (mode == 3)
            dc.BeginExcel(EXCELOUTINFO{"book"});
        else
            dc.BeginHtml(HTMLOUTINFO{"page"});
        const LOGFONT lf = gothic(-40);
        font.CreateFontIndirect(&lf);
        // The font is selected after the output has begun, so the selection passes through the
        // file mode under test.
        dc.SelectFont(&font);
        log->calls.clear();
    }
};

} // namespace

// The layout measures with the font selected through the device in every
// file mode: the same advances and line pitch in PDF, Excel and HTML output
// as on a raster device.
TEST(FdcTextFonts, FileModesMeasureWithTheSelectedFont)
{
    QImage image(400, 400, QImage::Format_RGB32);
    platform::PainterDC gdi(&image, 254.0, 254.0);
    CFDC raster;
    raster.AttachDC(&gdi);
    raster.SetMapMode(MM_LOMETRIC);
    CFont font;
    const LOGFONT lf = gothic(-40);
    font.CreateFontIndirect(&lf);
    raster.SelectFont(&font);
    const QString text = QStringLiteral("漢字ab\n漢字ab");
    FdcTextDevice reference(raster);
    reference.beginMeasuring();
    const TextBoxLayout expected = LayoutTextBox(reference, text, 1000, 0, 0, 0, 0, 0);
    reference.endMeasuring();
    // Checks the reference itself first: if the raster device measured nothing, equal but useless
    // results in the file modes would pass.
    ASSERT_EQ(expected.advances.mid(0, 4), QList<int>({40, 40, 20, 20}));
    ASSERT_LT(expected.lineHeight, -30);

    for (int mode = 2; mode <= 4; ++mode) {
        FileModeDevice d(mode);
        FdcTextDevice device(d.dc);
        device.beginMeasuring();
        const TextBoxLayout l = LayoutTextBox(device, text, 1000, 0, 0, 0, 0, 0);
        device.endMeasuring();
        EXPECT_EQ(l.advances, expected.advances) << "mode " << mode;
        EXPECT_EQ(l.lineHeight, expected.lineHeight) << "mode " << mode;
    }
}

// A line in one font reads the widths the device knows already; the second
// pass over the same line (every width known then) and the first give the
// walk's advances, a surrogate pair and half-width kana included.
TEST(FdcTextFonts, KnownWidthsGiveTheMeasuredAdvances)
{
    const QString text = QStringLiteral("漢字ab ｶﾅ\U0002000Bx");
    for (int mode = 2; mode <= 4; ++mode) {
        FileModeDevice d(mode);
        FdcTextDevice device(d.dc);
        // The first pass starts on a new device and the second finds the widths the first one
        // left.
        QList<int> passes[2];
        for (QList<int> &advances : passes) {
            device.beginMeasuring();
            advances = LayoutTextBox(device, text, 1000, DT_SINGLELINE, 0, 0, 0, 0).advances;
            device.endMeasuring();
        }
        device.beginMeasuring();
        // The walk comes last, so the first pass above really is the first use of this device.
        const TextBoxLayout walk =
            LayoutTextBoxByWalk(device, text, 1000, DT_SINGLELINE, 0, 0, 0, 0);
        device.endMeasuring();
        // There is one advance for each UTF-16 unit, so the surrogate pair takes two entries.
        ASSERT_EQ(walk.advances.size(), text.size()) << "mode " << mode;
        EXPECT_EQ(walk.advances.mid(0, 4), QList<int>({40, 40, 20, 20})) << "mode " << mode;
        EXPECT_EQ(passes[0], walk.advances) << "mode " << mode;
        EXPECT_EQ(passes[1], walk.advances) << "mode " << mode;
    }
}

// In HTML output each line is handed over at its own place: the second line
// below the first by the line pitch, the characters with their advances, and
// the caller's font selected again afterwards.
TEST(FdcTextFonts, HtmlLinesGoDownTheBox)
{
    FileModeDevice d(4);
    QString text = QStringLiteral("漢字ab\ncd");
    RECT r{0, 0, 1000, -400};
    DrawTextBox(&d.dc, text, &r, 0, 0, 0, 0, 0, 0);
    const QStringList lines = d.log->starting(QStringLiteral("html:ExtTextOut("));
    ASSERT_EQ(lines.size(), 2) << d.log->calls.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("html:ExtTextOut(0,0,"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[40 40 20 20])"))) << lines[0].toStdString();
    // The second comma-separated field is y: a call beginning "html:ExtTextOut(0,-39," would give
    // -39.
    const int secondY = lines[1].section(u',', 1, 1).toInt();
    EXPECT_LT(secondY, -30) << lines[1].toStdString();
    // In HTML output the selected font is looked up on the screen device that the output measures
    // with.
    EXPECT_EQ(d.dc.GetScreenDC()->GetCurrentFont(), &d.font);
}
