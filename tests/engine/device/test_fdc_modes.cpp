// What the drawing device hands to the PDF, Excel and HTML back ends beyond
// plain routing: object records, pattern brushes, clip regions, colours,
// measuring on the screen context, and its own answers per mode.

#include "engine/device/fdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

namespace {

// A device in PDF mode with its recording back end. The log is shared with the back end, so it can
// still be read whatever the device does with its writer.
struct PdfRun {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    CFDC dc;
    // Not owned: taken just before the writer is moved into the device, and valid only as long as
    // the device keeps it.
    RecordingPdf *pdf = nullptr;
    explicit PdfRun(std::unique_ptr<FontFaceResolver> resolver = nullptr)
    {
        auto p = std::make_unique<RecordingPdf>(log);
        pdf = p.get();
        dc.BeginPdf(std::move(p), PDFDOCINFO{}, std::move(resolver));
    }
};

// A device in Excel output for mode 3 and in HTML output for any other value; the tests pass 4 for
// that.
struct FileRun {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    CFDC dc;
    explicit FileRun(int mode)
    {
        // A local copy, so the factories hold the log itself and not a pointer to this struct.
        auto l = log;
        dc.setExcelFactory([l] { return std::make_unique<RecordingExcel>(l); });
        dc.setHtmlFactory([l] { return std::make_unique<RecordingHtml>(l); });
        if (mode == 3)
            dc.BeginExcel(EXCELOUTINFO{});
        else
            dc.BeginHtml(HTMLOUTINFO{});
        // Removes what the begin call logged, so tests can compare the whole log.
        log->calls.clear();
    }
};

// Builds the path from the requested face name, so a test can see that the selected font's
// description really reached the resolver.
class FixedFace : public FontFaceResolver
{
public:
    void describeFace(const LOGFONTW &font, GDIOBJINFO::FontFace *face) override
    {
        face->filePath = "/fonts/" + platform::faceName(font) + ".ttf";
        face->scripts = 2;
    }
};

} // namespace

TEST(FdcPdf, ExtendedPenKeepsEveryStyleEntry)
{
    PdfRun run;
    LOGBRUSH lb;
    lb.lbColor = RGB(255, 0, 0);
    const DWORD styles[3] = {8, 4, 2};
    // Dash lengths are a separate array that a plain pen record has no room for, which is why the
    // record carries styleEntries beside pen.
    CPen pen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 5, &lb, 3, styles);
    run.dc.SelectPen(&pen);
    ASSERT_EQ(run.pdf->selected.size(), 1u);
    const GDIOBJINFO &info = run.pdf->selected.front();
    EXPECT_EQ(info.used, 1);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.pen.lopnWidth.x, 5);
    EXPECT_EQ(info.pen.lopnColor, RGB(255, 0, 0));
    // The style word also holds the geometric and end-cap bits, so the line style has to be masked
    // out before comparing.
    EXPECT_EQ(info.pen.lopnStyle & PS_STYLE_MASK, UINT(PS_USERSTYLE));
    EXPECT_EQ(info.styleEntries, (std::vector<DWORD>{8, 4, 2}));
}

TEST(FdcPdf, StockObjectRecordsByIndex)
{
    PdfRun run;
    run.dc.SelectStockObject(NULL_PEN);
    run.dc.SelectStockObject(LTGRAY_BRUSH);
    run.dc.SelectStockObject(SYSTEM_FONT);
    // Index 9 is unassigned among the stock objects. The selection is still recorded, but with
    // kind 0, where brushes are 1, pens 2 and fonts 3.
    run.dc.SelectStockObject(9);
    ASSERT_EQ(run.pdf->selected.size(), 4u);
    EXPECT_EQ(run.pdf->selected[0].kind, 2);
    EXPECT_EQ(run.pdf->selected[0].pen.lopnStyle, UINT(PS_NULL));
    EXPECT_EQ(run.pdf->selected[1].kind, 1);
    EXPECT_EQ(run.pdf->selected[1].brush.lbColor, 0xC0C0C0u);
    EXPECT_EQ(run.pdf->selected[2].kind, 3);
    EXPECT_EQ(run.pdf->selected[3].kind, 0);
}

TEST(FdcPdf, LaterPatternRegistrationOfTheSameBrushWins)
{
    PdfRun run;
    CBrush brush;
    QImage first(8, 8, QImage::Format_RGB32), second(8, 8, QImage::Format_RGB32);
    first.fill(qRgb(1, 2, 3));
    second.fill(qRgb(4, 5, 6));
    CBitmap a, b;
    a.CreateFromImage(first);
    b.CreateFromImage(second);
    brush.CreatePatternBrush(&b);
    // The brush is the key, so the second registration replaces the first and the record carries
    // the bits of b.
    run.dc.RegisterPatternBrush(&brush, &a);
    run.dc.RegisterPatternBrush(&brush, &b);
    run.dc.SelectBrush(&brush);
    const GDIOBJINFO &info = run.pdf->selected.back();
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(info.brush.lbStyle, BS_PATTERN);
    EXPECT_EQ(info.pattern.header.biWidth, 8);
    // Blue first: the colour 4, 5, 6 is stored as 6, 5, 4.
    EXPECT_EQ(info.pattern.bits.left(3), QByteArray("\x06\x05\x04", 3));

    CBrush unregistered;
    unregistered.CreatePatternBrush(&a);
    run.dc.SelectBrush(&unregistered);
    // The pattern bits come from the registration alone. This brush was made from a bitmap too,
    // but was never registered, so its record has none.
    EXPECT_TRUE(run.pdf->selected.back().pattern.bits.isEmpty());
}

TEST(FdcPdf, FontsAreDescribedByTheResolver)
{
    PdfRun run(std::make_unique<FixedFace>());
    CFont font;
    font.CreateFont(35, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "MS Mincho");
    CFont *previous = run.dc.SelectFont(&font);
    EXPECT_NE(previous, nullptr);  // the screen context's font before
    const GDIOBJINFO &info = run.pdf->selected.back();
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.font.lfHeight, 35);
    // The path contains the face name given to CreateFont, so it can only have come through
    // FixedFace.
    EXPECT_EQ(info.face.filePath, "/fonts/MS Mincho.ttf");
    EXPECT_EQ(run.dc.GetCurrentFont(), &font);
}

TEST(FdcPdf, CombiningClipStartsFromTheRegionAlone)
{
    PdfRun run;
    CRgn a, b;
    a.CreateRectRgn(0, 0, 100, 100);
    b.CreateRectRgn(50, 50, 200, 200);
    // No clip is set yet, so there is nothing to intersect with and the region is taken as it is.
    run.dc.SelectClipRgnMode(&a, RGN_AND);
    run.dc.SelectClipRgnMode(&b, RGN_AND);
    run.dc.SelectClipRgn(nullptr);
    // After the null selection the device must have forgotten the earlier clip; otherwise this
    // would give (50,50,100,100) again.
    run.dc.SelectClipRgnMode(&b, RGN_AND);
    EXPECT_EQ(run.log->calls,
              QStringList({"pdf:SelectClipRgn(0,0,100,100)", "pdf:SelectClipRgn(50,50,100,100)",
                           "pdf:SelectClipRgn(null)", "pdf:SelectClipRgn(50,50,200,200)"}));
}

TEST(FdcPdf, AnIntersectionThatCameOutEmptyStaysAClip)
{
    PdfRun run;
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(20, 20, 30, 30);
    c.CreateRectRgn(0, 0, 100, 100);
    run.dc.SelectClipRgnMode(&a, RGN_AND);
    run.dc.SelectClipRgnMode(&b, RGN_AND);  // nothing visible now
    run.dc.SelectClipRgnMode(&c, RGN_AND);  // and still nothing
    // If the empty result were taken for no clip at all, the third region would be used alone and
    // everything in (0,0,100,100) would show again.
    EXPECT_EQ(run.log->calls.last(), "pdf:SelectClipRgn(0,0,0,0)");
}

TEST(FdcPdf, OwnAnswers)
{
    PdfRun run;
    // Black for any colour asked, unlike Excel output, which returns the colour itself.
    EXPECT_EQ(run.dc.GetNearestColor(RGB(1, 2, 3)), 0u);
    EXPECT_EQ(run.dc.PatBlt(0, 0, 10, 10, PATCOPY), 1);
    EXPECT_EQ(run.dc.StretchBlt(0, 0, 10, 10, nullptr, 0, 0, 10, 10, SRCCOPY), 1);
    EXPECT_EQ(run.dc.GetDeviceCaps(LOGPIXELSX), 720);
    EXPECT_EQ(run.dc.SetTextColor(RGB(9, 9, 9)), 0x123456u);
    // The caller gets no context in PDF mode, although m_hDC holds the screen context; Excel
    // output hands the screen context out.
    EXPECT_EQ(run.dc.GetDC(), nullptr);
    EXPECT_EQ(run.dc.m_hDC, run.dc.GetScreenDC());
    BITMAPINFO info{};
    const char bits[4] = {};
    EXPECT_EQ(run.dc.StretchDIBits(run.dc.m_hDC, 1, 2, 3, 4, 0, 0, 1, 1, bits, &info,
                                   DIB_RGB_COLORS, SRCCOPY, 0xFFFFFF),
              7);
    EXPECT_EQ(run.log->calls.last(), "pdf:StretchDIBits(1,2,3,4,key=0xffffff)");
}

TEST(FdcExcel, StockSelectionReturnsTheScreenContextsPreviousPen)
{
    FileRun run(3);
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    EXPECT_NE(run.dc.SelectPen(&red), nullptr);
    // The file back end has no notion of a previous object, so the answer comes from the screen
    // context, where the red pen was selected too.
    EXPECT_EQ(run.dc.SelectStockObject(NULL_PEN), &red);
    EXPECT_EQ(run.log->calls.last(), "excel:SelectStockObject(8)");
}

TEST(FdcExcel, OwnAnswers)
{
    FileRun run(3);
    EXPECT_EQ(run.dc.GetNearestColor(RGB(1, 2, 3)), RGB(1, 2, 3));
    RECT r{1, 2, 3, 4};
    EXPECT_TRUE(run.dc.DPtoLP(&r));
    EXPECT_EQ(r, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(run.dc.RectangleXY(1, 2, 3, 4), 0);
    // Neither the conversion, which leaves the rectangle alone, nor RectangleXY reaches the back
    // end. Only the forms that take a RECT do.
    EXPECT_TRUE(run.log->calls.isEmpty());
    EXPECT_EQ(run.dc.Rectangle(&r), 1);
    // The corner size is dropped: the log shows the same plain rectangle twice.
    EXPECT_EQ(run.dc.RoundRect(&r, 5, 5), 1);
    EXPECT_EQ(run.log->calls, QStringList({"excel:RectangleRect(1,2,3,4)",
                                           "excel:RectangleRect(1,2,3,4)"}));
    CFont font;
    font.CreateFont(40, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "MS Gothic");
    run.dc.SelectFont(&font);
    // Text isn't measured in Excel output. Even with a font selected the extent is zero and the
    // metrics call fails, so callers can't lay out text by it.
    EXPECT_EQ(run.dc.GetTextExtent("abc"), (SIZE{}));
    TEXTMETRICW tm;
    EXPECT_FALSE(run.dc.GetTextMetrics(&tm));
    EXPECT_EQ(run.dc.GetDC(), run.dc.GetScreenDC());
    EXPECT_EQ(run.dc.ExcelQueryReady(), 1);
    EXPECT_EQ(run.dc.LineTo(5, 6), 1);
    EXPECT_EQ(run.log->calls.last(), "excel:LineTo(5,6,2)");
}

TEST(FdcHtml, TextColourUnsetIsBlackAndThePreviousComesBack)
{
    FileRun run(4);
    EXPECT_EQ(run.dc.SetTextColor(RGB(1, 2, 3)), 0u);
    // CLR_INVALID puts the colour back to unset but still returns the one before, and the next
    // call then reads the unset state as black.
    EXPECT_EQ(run.dc.SetTextColor(CLR_INVALID), RGB(1, 2, 3));
    EXPECT_EQ(run.dc.SetTextColor(RGB(7, 7, 7)), 0u);
}

TEST(FdcHtml, MeasuresOnTheScreenContextWithTheSelectedFont)
{
    FileRun run(4);
    CFont font;
    font.CreateFont(40, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "MS Gothic");
    run.dc.SelectFont(&font);
    const SIZE one = run.dc.GetTextExtent("MM");
    const SIZE two = run.dc.GetTextExtent("MMMM");
    // Only relations are checked, and the height within 4 units of the 40 asked for, because exact
    // widths depend on the fonts installed.
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_NEAR(one.cy, 40, 4);
}

TEST(FdcHtml, ClipFlagsTellTheOneRegionFormFromTheCombiningForm)
{
    FileRun run(4);
    CRgn a, b;
    a.CreateRectRgn(0, 0, 100, 100);
    b.CreateRectRgn(50, 50, 200, 200);
    run.dc.SelectClipRgn(&a);
    run.dc.SelectClipRgnMode(&b, RGN_AND);
    run.dc.SelectClipRgnMode(nullptr, RGN_COPY);
    // The last number is 0 for SelectClipRgn and 1 for SelectClipRgnMode, even where the latter
    // only clears the clip. The second region is logged already intersected with the first.
    EXPECT_EQ(run.log->calls,
              QStringList({"html:SelectClipRgn(0,0,100,100,0)",
                           "html:SelectClipRgn(50,50,100,100,1)", "html:SelectClipRgn(null,1)"}));
}

TEST(FdcHtml, ObjectOperationsOnlyInHtmlOutput)
{
    platform::RecordingDC gdi;
    CFDC screen;
    screen.AttachDC(&gdi);
    // On a screen device the object calls do nothing and answer 0; the same call answers 1 in HTML
    // output below.
    EXPECT_EQ(screen.HtmlSetObjectId("x"), 0);
    EXPECT_EQ(screen.HtmlBeginObject(0), 0);
    EXPECT_EQ(screen.DetachDC(), &gdi);
    EXPECT_EQ(screen.GetOutputMode(), 1);

    FileRun run(4);
    EXPECT_EQ(run.dc.HtmlSetObjectId("x"), 1);
    // HTML output was started without an attached context, so there is none to give back.
    EXPECT_EQ(run.dc.DetachDC(), nullptr);
    BITMAPINFO info{};
    const char bits[4] = {};
    EXPECT_EQ(run.dc.StretchDIBits(run.dc.m_hDC, 0, 0, 1, 1, 0, 0, 1, 1, bits, &info,
                                   DIB_RGB_COLORS, SRCCOPY, CLR_INVALID),
              0);
}

TEST(FdcHtml, BeginTwiceWritesTheHeadTwiceIntoOneWriter)
{
    FileRun run(4);
    CHtmlDC *writer = run.dc.GetHtmlWriter();
    run.dc.BeginHtml(HTMLOUTINFO{"second"});
    EXPECT_EQ(run.dc.GetHtmlWriter(), writer);
    // FileRun has already begun once and cleared its log, so this is the head of the second call.
    // The unchanged pointer shows that no new writer was made.
    EXPECT_EQ(run.log->calls, QStringList({"html:WriteDocumentHead(second)"}));
}

TEST(FdcLifecycle, DestructorDeletesEveryBackEndInOrder)
{
    auto log = std::make_shared<CallLog>();
    {
        // The inner scope ends the device while the log lives on, so the calls made during
        // destruction can be read afterwards.
        CFDC dc;
        dc.setExcelFactory([log] { return std::make_unique<RecordingExcel>(log); });
        dc.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
        dc.BeginHtml(HTMLOUTINFO{});
        dc.BeginExcel(EXCELOUTINFO{});
        dc.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{});
        log->calls.clear();
    }
    // The HTML writer gets an explicit Destroy before it is deleted; the other two are just
    // deleted. The order is the reverse of the begin calls above.
    EXPECT_EQ(log->calls, QStringList({"pdf:~", "excel:~", "html:Destroy", "html:~"}));
}

TEST(FdcLifecycle, DefaultFactoriesServeDevicesWithoutTheirOwn)
{
    auto log = std::make_shared<CallLog>();
    // This registration is shared by all devices, and this device sets no factory of its own, so
    // BeginExcel has to fall back on it.
    CFDC::RegisterExcelBackend([log] { return std::make_unique<RecordingExcel>(log); });
    {
        CFDC dc;
        EXPECT_EQ(dc.BeginExcel(EXCELOUTINFO{"x"}), 5);
    }
    // Must be undone before the test ends, or later tests would find a default back end they
    // didn't ask for. It also sets up the next check, where no factory exists.
    CFDC::RegisterExcelBackend({});
    CFDC dc;
    EXPECT_EQ(dc.BeginExcel(EXCELOUTINFO{}), 0);
    EXPECT_EQ(dc.GetExcelDevice(), nullptr);
    EXPECT_EQ(dc.SaveExcel("x"), 0);  // no device: nothing, no crash
}
