// Which back end each call of the drawing device reaches in each output mode,
// and what the device answers itself.

#include "engine/device/fdc.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

using platform::RecordingDC;

namespace {

// Drives a CFDC through output modes 0 to 4 with recording back ends plugged in, and checks which
// recorder each call lands on and what the device answers itself. A Harness holds one device, the
// context to attach and a call log shared with its back ends. The usual path is enter(), which
// picks a mode and wipes both logs, then a call on dc, then reached() or a direct look at the log.
// The routing table repeats that path for each operation in each mode. The later tests cover mode
// changes, capabilities and the back-end registry, which belongs to the process and so must be
// emptied again.
struct Harness {
    // Shared with the back ends rather than owned by one of them, so entries written while a back
    // end is being destroyed, such as "html:~", can still be read afterwards.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    RecordingDC gdi;
    // Declared after gdi, so it is destroyed first and the attached context outlives the device
    // that points to it.
    CFDC dc;
    RecordingPdf *pdf = nullptr;

    Harness()
    {
        // A lambda that named the member log would capture this instead; the local copy gives each
        // factory its own share of the log.
        auto l = log;
        // The factories are set on this one device, so tests using Harness do not touch the
        // process-wide registry. PDF needs no factory here, because enter() hands the back end
        // over directly.
        dc.setExcelFactory([l] { return std::make_unique<RecordingExcel>(l); });
        dc.setHtmlFactory([l] { return std::make_unique<RecordingHtml>(l); });
    }
    // Puts a device that has not begun anything into the given mode. Mode 0 falls to the default
    // branch and leaves the device as constructed, which is how the table covers a device with no
    // output.
    void enter(int mode)
    {
        switch (mode) {
        case 1: dc.AttachDC(&gdi); break;
        case 2: {
            auto p = std::make_unique<RecordingPdf>(log);
            // The raw pointer has to be taken before the move, since p is null once BeginPdf has
            // received it. The device owns the object from then on, so this pointer is good only
            // as long as the device keeps its back end.
            pdf = p.get();
            dc.BeginPdf(std::move(p), PDFDOCINFO{});
            break;
        }
        case 3: dc.BeginExcel(EXCELOUTINFO{"book"}); break;
        case 4: dc.BeginHtml(HTMLOUTINFO{"page"}); break;
        default: break;
        }
        // Entering a mode logs calls of its own; BeginExcel, for one, records
        // "excel:OpenWorkbook(book)". Wiping both logs last leaves only what the tested call
        // causes.
        log->calls.clear();
        gdi.clear();
    }
    // Where a call went: "gdi" for the attached context, and the back-end
    // operations reached, in order ("pdf:RoundRect", "excel:RectangleRect"),
    // or "" for nowhere.
    QString reached() const
    {
        // The attached context and the back ends log separately, so their relative order is not
        // known. "gdi" is put first, and once, however many calls the context received.
        QStringList where;
        if (!gdi.calls().isEmpty())
            where << "gdi";
        for (const QString &call : log->calls) {
            // Cuts the arguments off, so "pdf:RoundRect(1,2)" becomes "pdf:RoundRect". An entry
            // without a parenthesis, such as "html:~", stays whole, because indexOf gives -1 and
            // left(-1) returns the full string.
            const QString name = call.left(call.indexOf(u'('));
            // Only neighbouring repeats are merged: A, A, B gives "A,B", but A, B, A keeps all
            // three. An operation repeated in a row therefore looks the same as a single call.
            if (where.isEmpty() || where.last() != name)
                where << name;
        }
        return where.join(',');
    }
};

} // namespace

struct RouteCase {
    // Also becomes part of the GoogleTest name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    std::function<void(CFDC &)> call;
    // Indexed by the mode number itself, so the order of the strings matters. An empty string
    // means that neither the context nor a back end was reached.
    const char *expected[5];  // modes 0..4
};

class FdcRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(FdcRouting, ReachesTheBackEndOfEachMode)
{
    const RouteCase &c = GetParam();
    for (int mode = 0; mode <= 4; ++mode) {
        // A new harness for each mode keeps selected objects, mapping and back ends of one mode
        // from leaking into the next.
        Harness h;
        h.enter(mode);
        c.call(h.dc);
        // EXPECT rather than ASSERT lets the remaining modes run after a mismatch, so one run
        // shows the whole row of the table.
        EXPECT_EQ(h.reached(), QString(c.expected[mode])) << c.name << " in mode " << mode;
    }
}

// Left, top, right, bottom with the y axis pointing up: top 500 lies above bottom 200, giving a
// box 300 wide and 300 high.
static const RECT kBox{100, 500, 400, 200};
static const POINT kPoints[3] = {{0, 0}, {100, 0}, {100, -100}};
// There is no terminating null, so calls that take this array must be given the count 3.
static const QChar kChars[3] = {u'a', u'b', u'c'};
// One advance for each character of "abc"; a longer text in the ExtTextOut row would need a longer
// array.
static const int kAdvances[3] = {10, 10, 10};

// Each operation with the back-end operation it becomes in modes 0 to 4, as
// the routing table of the drawing device gives it.
INSTANTIATE_TEST_SUITE_P(
    Table, FdcRouting,
    ::testing::Values(
        // objects
        RouteCase{"SelectStockObject", [](CFDC &dc) { dc.SelectStockObject(NULL_PEN); },
                  {"", "gdi", "pdf:StockObjectInfo,pdf:SelectObject", "excel:SelectStockObject",
                   "html:SelectStockObject"}},
        RouteCase{"SelectPen",
                  [](CFDC &dc) {
                      // Static so that the pen outlives this lambda. The harness and its device
                      // are destroyed only after the call returns, and a pointer kept from the
                      // selection must not dangle until then. The brush and font below are static
                      // for the same reason.
                      static CPen pen(PS_SOLID, 1, COLORREF(0));
                      dc.SelectPen(&pen);
                  },
                  {"", "gdi", "pdf:SelectObject", "excel:SelectPen", "html:SelectPen"}},
        RouteCase{"SelectBrush",
                  [](CFDC &dc) {
                      static CBrush brush(RGB(1, 2, 3));
                      dc.SelectBrush(&brush);
                  },
                  {"", "gdi", "pdf:SelectObject", "excel:SelectBrush", "html:SelectBrush"}},
        RouteCase{"SelectFont",
                  [](CFDC &dc) {
                      static CFont font;
                      // The font object is shared by all five runs of this row, but its
                      // description is set again in each of them.
                      font.CreateFont(40, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                                      QStringLiteral("Arial"));
                      dc.SelectFont(&font);
                  },
                  {"", "gdi", "pdf:SelectObject", "excel:SelectFont", "html:SelectFont"}},
        // colours and modes
        RouteCase{"SetTextColor", [](CFDC &dc) { dc.SetTextColor(0xFF); },
                  {"", "gdi", "pdf:SetTextColor", "excel:SetTextColor", "html:SetTextColor"}},
        RouteCase{"SetBkColor", [](CFDC &dc) { dc.SetBkColor(0xFF); },
                  {"", "gdi", "pdf:SetBkColor", "", "html:SetBkColor"}},
        RouteCase{"GetBkColor", [](CFDC &dc) { dc.GetBkColor(); },
                  {"", "", "pdf:GetBkColor", "", ""}},
        RouteCase{"SetBkMode", [](CFDC &dc) { dc.SetBkMode(OPAQUE); },
                  {"", "gdi", "pdf:SetBkMode", "", "html:SetBkMode"}},
        RouteCase{"GetBkMode", [](CFDC &dc) { dc.GetBkMode(); },
                  {"", "", "pdf:GetBkMode", "", ""}},
        RouteCase{"SetROP2", [](CFDC &dc) { dc.SetROP2(R2_XORPEN); },
                  {"", "gdi", "pdf:SetROP2", "", ""}},
        RouteCase{"SetPolyFillMode", [](CFDC &dc) { dc.SetPolyFillMode(2); },
                  {"", "gdi", "pdf:SetPolyFillMode", "", ""}},
        RouteCase{"SetStretchBltMode", [](CFDC &dc) { dc.SetStretchBltMode(COLORONCOLOR); },
                  {"", "gdi", "pdf:SetStretchBltMode", "", ""}},
        // mapping
        RouteCase{"SetMapMode", [](CFDC &dc) { dc.SetMapMode(MM_LOMETRIC); },
                  {"", "gdi", "pdf:SetMapMode", "", ""}},
        RouteCase{"GetMapMode", [](CFDC &dc) { dc.GetMapMode(); },
                  {"", "", "pdf:GetMapMode", "", ""}},
        RouteCase{"GetViewportExt", [](CFDC &dc) { dc.GetViewportExt(); },
                  {"", "", "pdf:GetExtent", "", ""}},
        RouteCase{"SetViewportExt", [](CFDC &dc) { dc.SetViewportExt(10, 20); },
                  {"", "gdi", "pdf:SetViewportExt", "", ""}},
        RouteCase{"GetWindowOrg", [](CFDC &dc) { dc.GetWindowOrg(); },
                  {"", "", "pdf:GetWindowOrg", "", ""}},
        RouteCase{"SetWindowOrg", [](CFDC &dc) { dc.SetWindowOrg(1, 2); },
                  {"", "gdi", "pdf:SetWindowOrg", "", ""}},
        RouteCase{"SetWindowOrgPt", [](CFDC &dc) { dc.SetWindowOrgPt(POINT{1, 2}); },
                  {"", "gdi", "pdf:SetWindowOrgPoint", "", ""}},
        RouteCase{"GetWindowExt", [](CFDC &dc) { dc.GetWindowExt(); },
                  {"", "", "pdf:GetExtent", "", ""}},
        RouteCase{"SetWindowExtXY", [](CFDC &dc) { dc.SetWindowExtXY(10, 20); },
                  {"", "gdi", "pdf:SetWindowExt", "", ""}},
        RouteCase{"DPtoLP",
                  [](CFDC &dc) {
                      // The conversion writes its result back through the pointer, so it works on
                      // a copy and leaves the shared constant box alone.
                      RECT r = kBox;
                      dc.DPtoLP(&r);
                  },
                  {"", "gdi", "pdf:DPtoLP", "", ""}},
        RouteCase{"DPtoLPSize",
                  [](CFDC &dc) {
                      SIZE size{10, 10};
                      dc.DPtoLPSize(&size);
                  },
                  // the recording context does not log the size form
                  {"", "", "pdf:DPtoLPSize", "", ""}},
        RouteCase{"LPtoDP",
                  [](CFDC &dc) {
                      POINT p[1] = {{1, 2}};
                      dc.LPtoDP(p, 1);
                  },
                  {"", "gdi", "pdf:LPtoDP", "", ""}},
        RouteCase{"LPtoDPRect",
                  [](CFDC &dc) {
                      RECT r = kBox;
                      dc.LPtoDPRect(&r);
                  },
                  {"", "gdi", "pdf:LPtoDPRect", "", ""}},
        // clipping
        RouteCase{"GetClipBox",
                  [](CFDC &dc) {
                      RECT r{};
                      dc.GetClipBox(&r);
                  },
                  {"", "gdi", "pdf:GetClipBox", "", ""}},
        RouteCase{"SelectClipRgn",
                  [](CFDC &dc) {
                      CRgn rgn;
                      rgn.CreateRectRgn(0, 0, 10, 10);
                      dc.SelectClipRgn(&rgn);
                  },
                  {"", "gdi", "pdf:SelectClipRgn", "", "html:SelectClipRgn"}},
        RouteCase{"SelectClipRgnMode",
                  [](CFDC &dc) {
                      CRgn rgn;
                      rgn.CreateRectRgn(0, 0, 10, 10);
                      // Both ways of selecting a clip region arrive at the back ends under the
                      // name SelectClipRgn. Since reached() drops the arguments, this row shows
                      // where the call goes, not how the regions are combined.
                      dc.SelectClipRgnMode(&rgn, RGN_AND);
                  },
                  {"", "gdi", "pdf:SelectClipRgn", "", "html:SelectClipRgn"}},
        // lines and shapes
        RouteCase{"MoveTo", [](CFDC &dc) { dc.MoveTo(5, 6); },
                  {"", "gdi", "pdf:MoveTo", "excel:MoveTo", "html:MoveTo"}},
        RouteCase{"MoveToPt", [](CFDC &dc) { dc.MoveToPt(POINT{5, 6}); },
                  {"", "gdi", "pdf:MoveToPoint", "excel:MoveToPoint", "html:MoveToPoint"}},
        RouteCase{"LineTo", [](CFDC &dc) { dc.LineTo(5, 6); },
                  {"", "gdi", "pdf:LineTo", "excel:LineTo", "html:LineTo"}},
        RouteCase{"LineToPt", [](CFDC &dc) { dc.LineToPt(POINT{5, 6}); },
                  {"", "gdi", "pdf:LineToPoint", "excel:LineToPoint", "html:LineToPoint"}},
        RouteCase{"Polyline", [](CFDC &dc) { dc.Polyline(kPoints, 3); },
                  {"", "gdi", "pdf:Polyline", "excel:Polyline", "html:PolylineShape"}},
        RouteCase{"Polygon", [](CFDC &dc) { dc.Polygon(kPoints, 3); },
                  {"", "gdi", "pdf:Polygon", "excel:FillRectCells", "html:PolygonShape"}},
        RouteCase{"RectangleXY", [](CFDC &dc) { dc.RectangleXY(1, 2, 3, 4); },
                  {"", "gdi", "pdf:Rectangle", "", "html:Rectangle"}},
        RouteCase{"Rectangle", [](CFDC &dc) { dc.Rectangle(&kBox); },
                  {"", "gdi", "pdf:RectangleRect", "excel:RectangleRect", "html:RectangleRect"}},
        RouteCase{"RoundRect", [](CFDC &dc) { dc.RoundRect(&kBox, 10, 10); },
                  {"", "gdi", "pdf:RoundRect", "excel:RectangleRect", "html:RoundRect"}},
        RouteCase{"Ellipse", [](CFDC &dc) { dc.Ellipse(&kBox); },
                  {"", "gdi", "pdf:Ellipse", "excel:EllipseRect", "html:Ellipse"}},
        RouteCase{"Arc", [](CFDC &dc) { dc.Arc(&kBox, 0, 0, 1, 1); },
                  {"", "gdi", "pdf:Arc", "", "html:Arc"}},
        RouteCase{"Pie", [](CFDC &dc) { dc.Pie(&kBox, 0, 0, 1, 1); },
                  {"", "gdi", "pdf:Pie", "", ""}},
        // fills, blits and pictures
        RouteCase{"FillRect",
                  [](CFDC &dc) {
                      CBrush brush(RGB(1, 2, 3));
                      dc.FillRect(&kBox, &brush);
                  },
                  {"", "gdi", "pdf:FillRect", "", ""}},
        RouteCase{"FillSolidRectRect", [](CFDC &dc) { dc.FillSolidRect(&kBox, 0xFF); },
                  {"", "gdi", "pdf:FillSolidRect", "", ""}},
        RouteCase{"FillSolidRectXY", [](CFDC &dc) { dc.FillSolidRect(1, 2, 3, 4, 0xFF); },
                  {"", "gdi", "pdf:FillSolidRect", "", ""}},
        RouteCase{"PatBlt", [](CFDC &dc) { dc.PatBlt(1, 2, 3, 4, PATCOPY); },
                  {"", "gdi", "", "", ""}},
        RouteCase{"StretchBlt",
                  [](CFDC &dc) { dc.StretchBlt(1, 2, 3, 4, nullptr, 0, 0, 1, 1, SRCCOPY); },
                  {"", "gdi", "", "", ""}},
        RouteCase{"StretchDIBits",
                  [](CFDC &dc) {
                      BITMAPINFO info{};
                      // Describes a single 24-bit pixel. Its 3 bytes are padded to a 4-byte row,
                      // as DIB rows must be, which is why bits holds 4 bytes and the last argument
                      // of the call is 4.
                      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                      info.bmiHeader.biWidth = 1;
                      info.bmiHeader.biHeight = 1;
                      info.bmiHeader.biPlanes = 1;
                      info.bmiHeader.biBitCount = 24;
                      const char bits[4] = {};
                      dc.StretchDIBits(dc.m_hDC, 1, 2, 3, 4, 0, 0, 1, 1, bits, &info,
                                       DIB_RGB_COLORS, SRCCOPY, CLR_INVALID, 4);
                  },
                  {"", "gdi", "pdf:StretchDIBits", "excel:DrawBitmap", ""}},
        RouteCase{"ExcelStretchDIBitsCell",
                  [](CFDC &dc) {
                      const RECT source{0, 0, 1, 1};
                      // This call has a destination in Excel mode only. Even with a context
                      // attached it leaves nothing in the gdi log, unlike StretchDIBits above.
                      dc.ExcelStretchDIBitsCell(dc.m_hDC, &kBox, &source, QByteArray(44, '\0'),
                                                CLR_INVALID);
                  },
                  {"", "", "", "excel:StretchDIBitsCell", ""}},
        RouteCase{"GradientFill",
                  [](CFDC &dc) {
                      TRIVERTEX v[2];
                      // The two numbers are indices into v, naming the vertices for the upper-left
                      // and lower-right corners. They have to stay below the vertex count of 2
                      // passed along.
                      GRADIENT_RECT g{0, 1};
                      dc.GradientFill(dc.m_hDC, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
                  },
                  {"", "gdi", "pdf:GradientFill", "", "html:GradientFill"}},
        // text
        RouteCase{"TextOut", [](CFDC &dc) { dc.TextOut(1, 2, "abc"); },
                  {"", "gdi", "pdf:CallTextOut", "", "html:TextOut"}},
        RouteCase{"TextOutChars", [](CFDC &dc) { dc.TextOutChars(1, 2, kChars, 3); },
                  {"", "gdi", "pdf:TextOut", "", "html:TextOut"}},
        RouteCase{"ExtTextOut",
                  [](CFDC &dc) { dc.ExtTextOut(1, 2, 0, &kBox, "abc", kAdvances); },
                  {"", "gdi", "pdf:CallExtTextOut", "", "html:ExtTextOut"}},
        RouteCase{"DrawText",
                  [](CFDC &dc) {
                      RECT r = kBox;
                      dc.DrawText("abc", &r, 0);
                  },
                  {"", "gdi", "pdf:DrawText", "excel:DrawText", "html:DrawText"}},
        RouteCase{"DrawTextChars",
                  [](CFDC &dc) {
                      // DrawTextChars takes a pointer to a rectangle it may change, so each run
                      // gets a fresh copy of the box.
                      RECT r = kBox;
                      dc.DrawTextChars(kChars, 3, &r, 0);
                  },
                  {"", "gdi", "pdf:DrawText", "excel:DrawText", "html:DrawText"}},
        // documents and pages
        RouteCase{"StartDoc", [](CFDC &dc) { dc.StartDoc(nullptr); },
                  {"", "gdi", "", "", ""}},
        RouteCase{"StartPage", [](CFDC &dc) { dc.StartPage(); },
                  {"", "gdi", "", "excel:StartPage", "html:StartPage"}},
        RouteCase{"EndPage", [](CFDC &dc) { dc.EndPage(); },
                  {"", "gdi", "", "excel:FinishSheetLayout", "html:EndPage"}},
        RouteCase{"EndDoc", [](CFDC &dc) { dc.EndDoc(); },
                  {"", "gdi", "", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

// A rectangle fill reaches the PDF device as the box it covers, whichever
// way the rectangle's y axis points: the fill runs from y down by cy.
TEST(FdcModes, RectangleFillReachesThePdfAsItsBox)
{
    // The width is right minus left, 400 - 100 = 300 in both cases. The height is top minus
    // bottom: 500 - 200 = 300 with y up and 200 - 500 = -300 with y down. The sign has to survive,
    // as it tells the back end on which side of y the box lies.
    const struct {
        RECT box;
        const char *expected;
    } cases[] = {
        {{100, 500, 400, 200}, "pdf:FillSolidRect(100,500,300,300,0x0000ff)"},  // y up
        {{100, 200, 400, 500}, "pdf:FillSolidRect(100,200,300,-300,0x0000ff)"}, // y down
    };
    for (const auto &c : cases) {
        Harness h;
        h.enter(2);
        h.dc.FillSolidRect(&c.box, 0xFF);
        // Stops the test here if nothing was logged, because reading calls[0] of an empty list
        // would be out of range.
        ASSERT_EQ(h.log->calls.size(), 1);
        EXPECT_EQ(h.log->calls[0], QString::fromLatin1(c.expected));
    }
}

// With no mode begun, each query has a fixed answer instead of a failure: -1 for a device
// capability, CLR_INVALID for a colour, zeroed points and sizes, and null for a previous object.
// Callers can therefore use a device before attaching anything.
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
    EXPECT_FALSE(dc.DrawsShapes()) << "a device without a mode draws nothing";
    EXPECT_FALSE(dc.IsVectorPage());
}

// The output mode and the ownership of a back end are separate. Attaching a context switches the
// mode to 1 while the Excel device lives on, and only EndExcel destroys it, as the "excel:~" entry
// shows.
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

// The second BeginExcel opens another workbook on the same back end: the pointer is unchanged and
// no "excel:~" appears between the two entries. enter() is not used here, because it would clear
// the first OpenWorkbook from the log. The stored info follows the latest call.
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

// Ending HTML output tells the back end to Destroy and then deletes it, in that order, but the
// mode number stays 4. Drawing calls must therefore cope with a mode whose back end is gone;
// RectangleXY answers 0 and logs nothing.
TEST(FdcModes, EndLeavesTheModeAndLaterCallsReachNothing)
{
    Harness h;
    h.enter(4);
    h.dc.EndHtml();
    EXPECT_EQ(h.dc.GetOutputMode(), 4);
    EXPECT_EQ(h.log->calls, QStringList({"html:Destroy", "html:~"}));
    // Drops the Destroy and destructor entries so that the emptiness check below sees only the
    // rectangle call.
    h.log->calls.clear();
    EXPECT_EQ(h.dc.RectangleXY(1, 2, 3, 4), 0);
    EXPECT_TRUE(h.log->calls.isEmpty());
}

TEST(FdcModes, IsPrintingByMode)
{
    for (int mode = 1; mode <= 4; ++mode) {
        Harness h;
        h.enter(mode);
        // Only PDF and Excel count as printing. The plain recording context attached in mode 1
        // does not, and neither does HTML output.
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
    // StartPage is checked for PDF alone, since Excel and HTML pass it on to their back ends and
    // the answer is then not fixed at 0.
    Harness h;
    h.enter(2);
    EXPECT_EQ(h.dc.StartPage(), 0);
}

// Closing a page in Excel mode arrives as FinishSheetLayout, not under the name EndPage. The
// differing results 3 and 4 tell the two calls apart, and the log fixes their order.
TEST(FdcModes, ExcelPageCallsAreSwapped)
{
    Harness h;
    h.enter(3);
    EXPECT_EQ(h.dc.StartPage(), 3);
    EXPECT_EQ(h.dc.EndPage(), 4);
    EXPECT_EQ(h.log->calls, QStringList({"excel:StartPage", "excel:FinishSheetLayout"}));
}

// What each device says it can do; drawers ask these instead of the mode.
TEST(FdcCapabilities, EachModeAnswersItsOwn)
{
    struct Row {
        int mode;
        // The rows below are filled by position, so this field order must match theirs. A swap of
        // two flags would still compile.
        bool raster, cells, markup, imageFiles, dibs, composites, shapes, vectorPage;
    };
    // Read by column, mode 1 has raster, DIBs and shapes; mode 2 has DIBs, shapes and a vector
    // page; mode 3 has cells, DIBs and composites as pictures; mode 4 has markup, image files and
    // composites as pictures.
    const Row rows[] = {
        {1, true, false, false, false, true, false, true, false},
        {2, false, false, false, false, true, false, true, true},
        {3, false, true, false, false, true, true, false, false},
        {4, false, false, true, true, false, true, false, false},
    };
    for (const Row &row : rows) {
        Harness h;
        h.enter(row.mode);
        // Adds the mode to each failure message in this pass, which the checks below do not print
        // themselves.
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(h.dc.HasRaster(), row.raster);
        EXPECT_EQ(h.dc.LaysOutInCells(), row.cells);
        EXPECT_EQ(h.dc.WantsObjectMarkup(), row.markup);
        EXPECT_EQ(h.dc.WantsImageFiles(), row.imageFiles);
        EXPECT_EQ(h.dc.TakesDibs(), row.dibs);
        EXPECT_EQ(h.dc.DrawsCompositesAsPictures(), row.composites);
        EXPECT_EQ(h.dc.DrawsShapes(), row.shapes);
        EXPECT_EQ(h.dc.IsVectorPage(), row.vectorPage);
        EXPECT_FALSE(h.dc.IsPreview()) << "only an attached print preview is one";
    }
}

// A program that links no back end draws on screens only; a registered back
// end serves every device of the process.
TEST(FdcBackends, RegisteredBackEndsServeEveryDevice)
{
    // Holds only while nothing is registered in this process, so it must run before the
    // registrations below, and other tests must not leave a back end behind.
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeExcel)) << "this test program links none";
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeGdi));
    {
        // With no factory to call, both ways of beginning fail by their return value, false for
        // PDF and 0 for Excel.
        CFDC dc;
        EXPECT_FALSE(dc.BeginPdf(PDFDOCINFO{}));
        EXPECT_EQ(dc.BeginExcel(EXCELOUTINFO{"book"}), 0) << "nothing to open a workbook";
    }
    auto log = std::make_shared<CallLog>();
    // The lambda holds its own share of the log, so the registry keeps the log alive until the
    // factory is replaced or cleared.
    CFDC::RegisterExcelBackend([log] { return std::make_unique<RecordingExcel>(log); });
    CFDC::RegisterPdfBackend([log] { return std::make_unique<RecordingPdf>(log); });
    EXPECT_TRUE(CFDC::HasBackend(CFDC::ModeExcel));
    EXPECT_TRUE(CFDC::HasBackend(CFDC::ModePdf));
    // The registry stores a factory, not a device: each BeginExcel makes its own back end, hence
    // the two different pointers.
    CFDC first, second;
    first.BeginExcel(EXCELOUTINFO{"a"});
    second.BeginExcel(EXCELOUTINFO{"b"});
    EXPECT_NE(first.GetExcelDevice(), nullptr);
    EXPECT_NE(second.GetExcelDevice(), nullptr);
    EXPECT_NE(first.GetExcelDevice(), second.GetExcelDevice());
    CFDC pdf;
    // This form of BeginPdf takes its back end from the registry, whereas the one used by enter()
    // is given the object.
    EXPECT_TRUE(pdf.BeginPdf(PDFDOCINFO{}));
    EXPECT_EQ(pdf.GetOutputMode(), CFDC::ModePdf);
    // Registering null removes the factory. Without this the registrations would outlast the test
    // and change what later tests in the same process see.
    CFDC::RegisterExcelBackend(nullptr);
    CFDC::RegisterPdfBackend(nullptr);
    EXPECT_FALSE(CFDC::HasBackend(CFDC::ModeExcel));
}
