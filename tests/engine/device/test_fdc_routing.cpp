// Which back end each call of the drawing device reaches in each output mode,
// and what the device answers itself.

#include "engine/device/fdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

using platform::RecordingDC;

namespace {

struct Harness {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    RecordingDC gdi;
    CFDC dc;
    RecordingPdf *pdf = nullptr;

    Harness()
    {
        auto l = log;
        dc.setExcelFactory([l] { return std::make_unique<RecordingExcel>(l); });
        dc.setHtmlFactory([l] { return std::make_unique<RecordingHtml>(l); });
    }
    void enter(int mode)
    {
        switch (mode) {
        case 1: dc.AttachDC(&gdi); break;
        case 2: {
            auto p = std::make_unique<RecordingPdf>(log);
            pdf = p.get();
            dc.BeginPdf(std::move(p), PDFDOCINFO{});
            break;
        }
        case 3: dc.BeginExcel(EXCELOUTINFO{"book"}); break;
        case 4: dc.BeginHtml(HTMLOUTINFO{"page"}); break;
        default: break;
        }
        log->calls.clear();
        gdi.clear();
    }
    // Where a call went: "gdi", "pdf", "excel", "html" or "" (nowhere).
    QString reached() const
    {
        QStringList where;
        if (!gdi.calls().isEmpty())
            where << "gdi";
        for (const char *b : {"pdf", "excel", "html"})
            if (log->has(QString(b) + ":"))
                where << b;
        return where.join(',');
    }
};

} // namespace

struct RouteCase {
    const char *name;
    std::function<void(CFDC &)> call;
    const char *expected[5];  // modes 0..4
};

class FdcRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(FdcRouting, ReachesTheBackEndOfEachMode)
{
    const RouteCase &c = GetParam();
    for (int mode = 0; mode <= 4; ++mode) {
        Harness h;
        h.enter(mode);
        c.call(h.dc);
        EXPECT_EQ(h.reached(), QString(c.expected[mode])) << c.name << " in mode " << mode;
    }
}

static const RECT kBox{100, 500, 400, 200};
static const POINT kPoints[3] = {{0, 0}, {100, 0}, {100, -100}};

INSTANTIATE_TEST_SUITE_P(
    Table, FdcRouting,
    ::testing::Values(
        RouteCase{"RectangleXY", [](CFDC &dc) { dc.RectangleXY(1, 2, 3, 4); },
                  {"", "gdi", "pdf", "", "html"}},
        RouteCase{"Rectangle", [](CFDC &dc) { dc.Rectangle(&kBox); },
                  {"", "gdi", "pdf", "excel", "html"}},
        RouteCase{"RoundRect", [](CFDC &dc) { dc.RoundRect(&kBox, 10, 10); },
                  {"", "gdi", "", "excel", ""}},
        RouteCase{"Polygon", [](CFDC &dc) { dc.Polygon(kPoints, 3); },
                  {"", "gdi", "", "excel", ""}},
        RouteCase{"LineTo", [](CFDC &dc) { dc.LineTo(5, 6); },
                  {"", "gdi", "pdf", "excel", ""}},
        RouteCase{"Pie", [](CFDC &dc) { dc.Pie(&kBox, 0, 0, 1, 1); },
                  {"", "gdi", "pdf", "", ""}},
        RouteCase{"TextOut", [](CFDC &dc) { dc.TextOut(1, 2, "abc"); },
                  {"", "gdi", "pdf", "", "html"}},
        RouteCase{"DrawText",
                  [](CFDC &dc) {
                      RECT r = kBox;
                      dc.DrawText("abc", &r, 0);
                  },
                  {"", "gdi", "", "excel", ""}},
        RouteCase{"SetMapMode", [](CFDC &dc) { dc.SetMapMode(MM_LOMETRIC); },
                  {"", "gdi", "pdf", "", ""}},
        RouteCase{"SelectClipRgn",
                  [](CFDC &dc) {
                      CRgn rgn;
                      rgn.CreateRectRgn(0, 0, 10, 10);
                      dc.SelectClipRgn(&rgn);
                  },
                  {"", "gdi", "pdf", "", "html"}},
        RouteCase{"GradientFill",
                  [](CFDC &dc) {
                      TRIVERTEX v[2];
                      GRADIENT_RECT g{0, 1};
                      dc.GradientFill(dc.m_hDC, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
                  },
                  {"", "gdi", "pdf", "", "html"}},
        RouteCase{"StartPage", [](CFDC &dc) { dc.StartPage(); },
                  {"", "gdi", "", "excel", "html"}},
        RouteCase{"StartDoc", [](CFDC &dc) { dc.StartDoc(nullptr); },
                  {"", "gdi", "", "", ""}},
        RouteCase{"SelectStockObject", [](CFDC &dc) { dc.SelectStockObject(NULL_PEN); },
                  {"", "gdi", "pdf", "excel", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FdcModes, NewDeviceAnswersNeutrally)
{
    CFDC dc;
    EXPECT_EQ(dc.GetOutputMode(), 0);
    EXPECT_EQ(dc.GetAttachedDC(), nullptr);
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), -1);
    EXPECT_EQ(dc.SetTextColor(CLR_INVALID), CLR_INVALID);
    EXPECT_EQ(dc.MoveTo(5, 5), (POINT{}));
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(dc.DPtoLP(&r));
    EXPECT_EQ(dc.GetTextExtent("abc"), (SIZE{}));
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), nullptr);
}

TEST(FdcModes, AttachInExcelModeKeepsTheExcelDevice)
{
    Harness h;
    h.enter(3);
    h.dc.AttachDC(&h.gdi);
    EXPECT_EQ(h.dc.GetOutputMode(), 1);
    EXPECT_NE(h.dc.GetExcelDevice(), nullptr);
    h.dc.EndExcel();
    EXPECT_EQ(h.dc.GetExcelDevice(), nullptr);
    EXPECT_TRUE(h.log->has("excel:~"));
}

TEST(FdcModes, BeginExcelTwiceReusesTheDevice)
{
    Harness h;
    EXPECT_EQ(h.dc.BeginExcel(EXCELOUTINFO{"a"}), 5);
    CExcellDC *first = h.dc.GetExcelDevice();
    h.dc.BeginExcel(EXCELOUTINFO{"b"});
    EXPECT_EQ(h.dc.GetExcelDevice(), first);
    EXPECT_EQ(h.log->calls, QStringList({"excel:OpenWorkbook(a)", "excel:OpenWorkbook(b)"}));
    EXPECT_EQ(h.dc.excelInfo().fileName, "b");
}

TEST(FdcModes, EndLeavesTheModeAndLaterCallsReachNothing)
{
    Harness h;
    h.enter(4);
    h.dc.EndHtml();
    EXPECT_EQ(h.dc.GetOutputMode(), 4);
    EXPECT_EQ(h.log->calls, QStringList({"html:Destroy", "html:~"}));
    h.log->calls.clear();
    EXPECT_EQ(h.dc.RectangleXY(1, 2, 3, 4), 0);
    EXPECT_TRUE(h.log->calls.isEmpty());
}

TEST(FdcModes, IsPrintingByMode)
{
    for (int mode = 1; mode <= 4; ++mode) {
        Harness h;
        h.enter(mode);
        EXPECT_EQ(h.dc.IsPrinting(), mode == 2 || mode == 3) << mode;
    }
}

TEST(FdcModes, DocumentCallsReturnZeroInFileModes)
{
    for (int mode = 2; mode <= 4; ++mode) {
        Harness h;
        h.enter(mode);
        EXPECT_EQ(h.dc.StartDoc(nullptr), 0);
        EXPECT_EQ(h.dc.EndDoc(), 0);
    }
    Harness h;
    h.enter(2);
    EXPECT_EQ(h.dc.StartPage(), 0);
}

TEST(FdcModes, ExcelPageCallsAreSwapped)
{
    Harness h;
    h.enter(3);
    EXPECT_EQ(h.dc.StartPage(), 3);
    EXPECT_EQ(h.dc.EndPage(), 4);
    EXPECT_EQ(h.log->calls, QStringList({"excel:EndPage", "excel:FinishSheetLayout"}));
}

// What each device says it can do; drawers ask these instead of the mode.
TEST(FdcCapabilities, EachModeAnswersItsOwn)
{
    struct Row {
        int mode;
        bool raster, cells, markup, imageFiles, dibs, composites;
    };
    const Row rows[] = {
        {1, true, false, false, false, true, false},
        {2, false, false, false, false, true, false},
        {3, false, true, false, false, true, true},
        {4, false, false, true, true, false, true},
    };
    for (const Row &row : rows) {
        Harness h;
        h.enter(row.mode);
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(h.dc.HasRaster(), row.raster);
        EXPECT_EQ(h.dc.LaysOutInCells(), row.cells);
        EXPECT_EQ(h.dc.WantsObjectMarkup(), row.markup);
        EXPECT_EQ(h.dc.WantsImageFiles(), row.imageFiles);
        EXPECT_EQ(h.dc.TakesDibs(), row.dibs);
        EXPECT_EQ(h.dc.DrawsCompositesAsPictures(), row.composites);
        EXPECT_FALSE(h.dc.IsPreview()) << "only an attached print preview is one";
    }
}

// A program that links no back end draws on screens only; a registered back
// end serves every device of the process.
TEST(FdcBackends, RegisteredBackEndsServeEveryDevice)
{
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeExcel)) << "this test program links none";
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeGdi));
    {
        CFDC dc;
        EXPECT_FALSE(dc.BeginPdf(PDFDOCINFO{}));
        EXPECT_EQ(dc.BeginExcel(EXCELOUTINFO{"book"}), 0) << "nothing to open a workbook";
    }
    auto log = std::make_shared<CallLog>();
    CFDC::RegisterExcelBackend([log] { return std::make_unique<RecordingExcel>(log); });
    CFDC::RegisterPdfBackend([log] { return std::make_unique<RecordingPdf>(log); });
    EXPECT_TRUE(CFDC::HasBackend(CFDC::ModeExcel));
    EXPECT_TRUE(CFDC::HasBackend(CFDC::ModePdf));
    CFDC first, second;
    first.BeginExcel(EXCELOUTINFO{"a"});
    second.BeginExcel(EXCELOUTINFO{"b"});
    EXPECT_NE(first.GetExcelDevice(), nullptr);
    EXPECT_NE(second.GetExcelDevice(), nullptr);
    EXPECT_NE(first.GetExcelDevice(), second.GetExcelDevice());
    CFDC pdf;
    EXPECT_TRUE(pdf.BeginPdf(PDFDOCINFO{}));
    EXPECT_EQ(pdf.GetOutputMode(), CFDC::ModePdf);
    CFDC::RegisterExcelBackend(nullptr);
    CFDC::RegisterPdfBackend(nullptr);
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeExcel));
}
