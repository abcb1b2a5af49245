// The page-number drawer, the designer's tile marks, and the dispatch from a
// print type to its drawer.
#include "engine/drawers/drawframe.h"
#include "engine/drawers/objectdrawers.h"

#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/geometry.h"
#include "engine/drawers/imagedrawer.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/base/pagenumberformat.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

constexpr COLORREF kNotSet = 0xFFFFFFFFu;
// DrawPageObject reads the show mode as an unsigned byte, so a stored -3 arrives there as 253 and
// a comparison with -3 would never match.
constexpr int kShowReportFooter = 253;

// The user format with n alone when it has one number field, else with both.
QString userFormat(const QString &format, long long n, long long second)
{
    // A format such as "%d" gets n alone, while "%d / %d" gets both values, so page 3 with a
    // second value of 12 reads "3 / 12".
    if (CountPageNumberFields(format) <= 1)
        return FormatPageNumberText(format, {n});
    return FormatPageNumberText(format, {n, second});
}

LOGFONT pageFont(const CPagePrntObj &object, const DrawerHost &host)
{
    LOGFONT lf;
    // The object's own font goes before the host's default. When the chosen one is null or not
    // created, the built-in face below is used, and the style flags are applied in either case.
    const CFont *font = object.m_data.m_pFont ? object.m_data.m_pFont : host.DefaultFont();
    if (font && font->isCreated()) {
        font->GetLogFont(&lf);
    } else {
        lf.lfHeight = 35;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        platform::setFaceName(lf, QStringLiteral(u"ＭＳ 明朝"));
    }
    ApplyFontStyleFlags(lf, object.m_data.m_nStyle);
    return lf;
}

void drawInvertedFrame(CFDC *dc, DrawerHost &host, const RECT &r, COLORREF colour)
{
    // The XOR pen combines the colour with what is already on the canvas, and the null brush
    // leaves the inside of the box untouched. The raster mode has to be put back, or everything
    // drawn later would be XORed too; the pen ends as the plain one of width 1.
    host.SelectPen(dc, 1, 0, colour, 1, 0);
    {
        BrushScope noFill(dc, nullptr);
        const int previous = dc->SetROP2(R2_XORPEN);
        DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
        dc->SetROP2(previous);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

} // namespace

QString BuildPageNumberText(const PageNumberInput &in)
{
    const long long n = in.number;
    // Layout 4 gives formats 3 and 4 another meaning than the other layouts do: 4 is the same text
    // as 0, and 3 pairs the number with the count of cross-tab pages. Format 5 has a text only
    // here.
    if (in.layout == 4) {
        switch (in.format) {
        case 0:
        case 4: return FormatPageNumberText(QStringLiteral("Page = %d"), {n});
        case 1: return FormatPageNumberText(QStringLiteral(u"頁 %d"), {n});
        case 2: return FormatPageNumberText(QStringLiteral("- %d -"), {n});
        case 3: return userFormat(in.userFormat, n, in.crossPageCount);
        case 5: return userFormat(in.userFormat, n, in.blockCount);
        default: return QString();
        }
    }
    switch (in.format) {
    case 0: return FormatPageNumberText(QStringLiteral("Page = %d"), {n});
    case 1: return FormatPageNumberText(QStringLiteral(u"頁 %d"), {n});
    case 2: return FormatPageNumberText(QStringLiteral("- %d -"), {n});
    case 3: return userFormat(in.userFormat, n, in.total);
    case 4:
        // The position within a break needs a table or ladder, a known break and two positive
        // numbers; otherwise the text is empty rather than showing a meaningless "0 / 0".
        if (!in.hasTableOrLadder || !in.breakKnown || in.pageInBreak <= 0 || in.breakPages <= 0)
            return QString();
        return userFormat(in.userFormat, in.pageInBreak, in.breakPages);
    default: return QString();
    }
}

int DrawPageObject(CPagePrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host)
{
    if (!dc)
        return 0;
    const PAGE_PRNT_DATA &d = object.m_data;
    const int showMode = std::uint8_t(d.m_nShowMode);

    // 1. The page and the number to show.
    const int page = host.m_bPageOverride ? host.m_nOverridePage : info.nPage;
    // The value -999 stands for "no override", which keeps 0 and other negative first page numbers
    // usable.
    const int first =
        host.m_nFirstPageOverride != -999 ? host.m_nFirstPageOverride : host.m_nFirstPageNumber;
    // Page 1 shows the first page number itself: with a first number of 5, page 3 shows 7.
    int number = first + page - 1;
    int sheetsBefore = -1;
    const bool sheetNumbering = info.bPageArray && !host.m_bDesignCanvas;
    if (sheetNumbering) {
        // The nFirst of a sheet counts the pages before it. A second sheet with nFirst 4 and
        // nCount 4 holds pages 5 to 8; only page 5 goes on, and with a first number of 1 it shows
        // 2. A page found in no sheet keeps its plain page number.
        for (size_t i = 0; i < host.m_sheets.size(); ++i) {
            const SEELPAGEINFO &sheet = host.m_sheets[i];
            if (sheet.nFirst + 1 <= page && page <= sheet.nFirst + sheet.nCount) {
                if (page != sheet.nFirst + 1)
                    return 0;  // only the first page of a sheet carries its number
                sheetsBefore = int(i);
                break;
            }
        }
        if (sheetsBefore >= 0)
            number = sheetsBefore + 1 + first - 1;
    }
    // In print, a page whose own number would be below 1 carries none: with a first number of 0,
    // page 1 is left out and page 2 shows 1. The test uses the page, not the sheet number. Up to
    // here no font is selected, so a plain return is enough.
    if (host.m_bPrinting && first + page - 2 < 0)
        return 0;

    // 2. The font.
    const LOGFONT lf = pageFont(object, host);
    CFont font;
    CFont *previousFont = nullptr;
    if (font.CreateFontIndirect(&lf))
        previousFont = dc->SelectFont(&font);
    // From here on each return must go through this helper: the selected font is a local object
    // and has to leave the device before it is destroyed.
    auto finish = [&](int result) {
        if (previousFont)
            dc->SelectFont(previousFont);
        return result;
    };

    // 3. The designer's frame.
    if (host.m_bObjectFrame && host.designerMarks())
        drawInvertedFrame(dc, host, object.m_rect, 0xFFAAFF);

    // 4. Objects that show nothing here.
    if (showMode == 0)
        return finish(0);
    // A report-footer page shows only objects in the report-footer mode. The designer's frame has
    // been drawn by now, so an object that shows no number can still be seen there.
    if (host.m_bReportFooterPage && showMode != kShowReportFooter)
        return finish(0);
    if (showMode == kShowReportFooter && info.nLayout == 2 && info.nPage != info.nTotalPages)
        return finish(0);

    // 5 and 6. The text.
    PageNumberInput in;
    in.format = d.m_nFormat;
    in.userFormat = d.m_strFormat;
    in.layout = info.nLayout;
    in.number = number;
    in.hasTableOrLadder = host.m_bHasTable || info.nLayout == 2;
    if (info.nLayout == 4) {
        in.number = host.CrossTabPageNumber(page);
        in.crossPageCount = host.CrossTabPageCount();
        in.blockCount = host.m_nCrossBlockCount + 1;
    }
    int total = host.m_bPageOverride ? host.m_nOverridePageCount : info.nTotalPages;
    if (sheetNumbering && !host.m_sheets.empty())
        total = int(host.m_sheets.size());
    // The total moves with the first number so that both parts of the text agree: 3 pages starting
    // at 5 run from "5 / 7" to "7 / 7". The two break values below are moved in the same way.
    in.total = total + first - 1;
    if (d.m_nFormat == 4) {
        int inBreak = 0, breakPages = 0;
        in.breakKnown = host.BreakPageNumber(page, &inBreak, &breakPages);
        in.pageInBreak = inBreak + first - 1;
        in.breakPages = breakPages + first - 1;
    }
    QString text = BuildPageNumberText(in);

    // 7. Placement.
    RECT rect = d.m_rcPrint;
    const int area = object.m_nBand;
    // From page 2 of a ladder form the bands no longer lie where they were designed. Top and
    // bottom move by the same amount to keep the height; for bands 3 and 5 a band top of -1500
    // against an offset of -1200 gives a move of -300. Without a band top the object stays.
    if (info.nLayout == 2 && info.nPage >= 2) {
        if (area == 1 || area == 2) {
            rect.top += host.m_nLadderBandShift / 10;
            rect.bottom += host.m_nLadderBandShift / 10;
        } else if (area == 3 || area == 5) {
            int y = 0;
            if (host.LadderBandTop(area, info.nPage, &y)) {
                const int dy = y - host.GetBandOffset(area, info.nPage);
                rect.top += dy;
                rect.bottom += dy;
            }
        }
    }
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (host.m_bHasTable && (d.m_nTablePos == 1 || d.m_nTablePos == 2)) {
        // The box keeps its size but is placed anew, replacing any ladder move made above. With a
        // table right edge of 1900 and a head shift of -200, a box 300 wide and 50 high gets right
        // 1890, left 1590, bottom -197 and top -147.
        const int width = rect.right - rect.left;
        const int height = rect.top - rect.bottom;
        rect.right = host.m_nTableRight - 10;
        rect.left = rect.right - width;
        // Just above the head of the table as drawn on this page.
        rect.bottom = info.nTableHeadShift + 3;
        rect.top = rect.bottom + height;
        flags = DT_SINGLELINE | DT_VCENTER | (d.m_nTablePos == 1 ? DT_RIGHT : DT_LEFT);
    }

    // 8. The designer's attribute captions.
    if (host.m_nItemLabelOption == 5 && host.designerMarks())
        text = FormatTextAttributeNames(host.AttributeLabelFonts(), host.m_nItemLabelMode,
                                        host.FindFontIndex(d.m_pFont), d.m_nStyle, int(flags), 0,
                                        0, host.IsObjectHidden(&object));

    // 9 and 10. Colour and drawing.
    // Show mode 253 prints only with the report footer (on a ladder form's last
    // page, step 4 above); on every other page it shows nothing.
    const bool drawn = (showMode == 1 && page >= 2) || (showMode >= 10 && showMode <= 19)
                       || (showMode == kShowReportFooter && host.m_bReportFooterPage);
    // Mode 1 leaves out page 1, modes 10 to 19 show on every page that gets this far, and a mode
    // outside those tested above draws nothing.
    if (!drawn)
        return finish(0);
    COLORREF previousColour = 0;
    if (d.m_crText != kNotSet)
        previousColour = dc->SetTextColor(d.m_crText);
    {
        FdcTextDevice device(*dc);
        // The text routine gets a copy of the box, because rect is still needed unchanged for the
        // kept rectangle and the result.
        RECT box = rect;
        DrawTextBox(device, text, &box, flags, 0, 0, 0, 0, 0);
    }
    if (d.m_crText != kNotSet)
        dc->SetTextColor(previousColour);
    host.Marks().SetDrawn(object, true);
    // The placed rectangle is kept for the next drawing, whose designer's frame in step 3 is drawn
    // before the placement is worked out.
    object.m_rect = rect;
    // Taking the minimum with 0 keeps the promise that no drawer reports a y above 0: a box from
    // 50 down to 20 gives 0, one from -100 down to -150 gives -150.
    return finish(std::min(0, int(std::min(rect.top, rect.bottom))));
}

void DrawTileObject(CTyleObject &tile, CFDC *dc, DrawerHost &host, FormObjectOwner *engine)
{
    // The owner is set before the device test, so the tile has it even when nothing is drawn.
    tile.m_pEngine = engine;
    if (!dc)
        return;
    const RECT &r = tile.m_rcTile;
    if (host.m_bTileMode) {
        host.SelectPen(dc, 1, 2, 0xFF0000, 1, 0);
        // The selected tile leaves this brush empty, which BrushScope turns into the null brush,
        // so it appears hollow among the filled ones. The brush is declared outside the inner
        // block because it must outlive the scope that selects it.
        CBrush brush;
        if (tile.m_nTileNo != host.m_nSelectedTile)
            CreateFillBrush(dc, 0, 0xAAAAAA, &brush);
        {
            BrushScope fill(dc, &brush);
            DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
        }

        CFont font;
        font.CreateFont(50, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QStringLiteral(u"MS ゴシック"));
        CFont *previousFont = dc->SelectFont(&font);
        const COLORREF previousColour = dc->SetTextColor(0xEEEEEE);
        const int previousMode = dc->SetBkMode(OPAQUE);
        const COLORREF previousBack = dc->SetBkColor(0xBBBB00);
        // Tile numbers are stored from 0 and shown from 1. The text settings are then put back,
        // and the local font leaves the device before it is destroyed.
        dc->TextOut(r.right - 20, r.bottom + 20, QString::number(tile.m_nTileNo + 1));
        dc->SetBkColor(previousBack);
        dc->SetBkMode(previousMode);
        dc->SetTextColor(previousColour);
        if (previousFont)
            dc->SelectFont(previousFont);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
    } else if (host.m_bObjectFrame && host.designerMarks()) {
        host.SelectPen(dc, 1, 2, 0xBBBB00, 1, 0);
        {
            BrushScope noFill(dc, nullptr);
            DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
        }
        host.SelectPen(dc, 1, 0, 0, 1, 0);
    }
}

int DrawPrintObject(CDrawObj *object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                    int pageIndex)
{
    // An object of an unregistered kind, or of a kind without a drawer, draws nothing and gives 0,
    // which leaves the lowest y of the page as it was.
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(object);
    return kind && kind->draw ? kind->draw(*object, dc, info, host, pageIndex) : 0;
}
