// Drawing one output page of the table: area fills, title texts, the detail
// rows, the summary area and the ruled lines, through the drawing device.

#include "engine/table/tabledraw.h"

#include "engine/base/numtext.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"
#include "engine/drawers/linkframe.h"
#include "engine/model/formdocument.h"
#include "engine/table/tablelines.h"
#include "engine/table/tablerowdraw.h"
#include "engine/table/tablesummary.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <climits>

using namespace tablelimits;

namespace {

UINT alignmentFlags(int code)
{
    switch (code) {
    case 1: return DT_CENTER;
    case 2: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

UINT verticalFlags(int code)
{
    switch (code) {
    case 1: return DT_BOTTOM;
    case 2: return DT_TOP;
    default: return DT_VCENTER;
    }
}

UINT drawTypeFlags(int type)
{
    switch (type) {
    case 0: return DT_SINGLELINE;
    case 2: return DT_WORDBREAK;
    case 3: return DT_WORDBREAK;
    default: return 0;
    }
}

COLORREF colourOr(COLORREF colour, COLORREF fallback)
{
    return colour == kNoColor ? fallback : colour;
}

// The value of the first entry for a column, else the area's default.
int columnValue(const std::vector<COLMKAZARI> &list, int column, int fallback)
{
    for (const COLMKAZARI &k : list)
        if (k.nColumn == column)
            return k.nValue;
    return fallback;
}

// Keeps the device's font and text colour for the time of one drawing.
class DeviceStateKeeper {
public:
    explicit DeviceStateKeeper(CFDC *dc)
        : m_dc(dc), m_font(dc->GetCurrentFont()), m_colour(dc->SetTextColor(0))
    {
        dc->SetTextColor(m_colour);
    }
    ~DeviceStateKeeper()
    {
        m_dc->SelectFont(m_font);
        m_dc->SetTextColor(m_colour);
    }

private:
    CFDC *m_dc;
    CFont *m_font;
    COLORREF m_colour;
};

} // namespace

QString TableTitleText(const CTblPrtObj &table, int column)
{
    if (column < 0 || column >= kColumns)
        return QString();
    if (!table.m_runTitleTexts[size_t(column)].isEmpty())
        return table.m_runTitleTexts[size_t(column)];
    for (const TEXT_ITEM &item : table.m_pageTitleTexts)
        if (item.nColumn == column)
            return item.text;
    return column < int(table.s.titleTexts.size()) ? table.s.titleTexts[size_t(column)]
                                                    : QString();
}

QString TableSummaryText(const CTblPrtObj &table, int column)
{
    if (column < 0 || column >= kColumns)
        return QString();
    if (!table.m_runSummaryTexts[size_t(column)].isEmpty())
        return table.m_runSummaryTexts[size_t(column)];
    return column < int(table.s.bottomTexts.size()) ? table.s.bottomTexts[size_t(column)]
                                                     : QString();
}

TablePageGeometry TablePagePlace(const CTblPrtObj &t, int page)
{
    TablePageGeometry g;
    const TBLSETTING &s = t.s;
    const int pages = int(t.m_pages.size());
    if (page < 1)
        page = 1;
    if (page > pages)
        return g;
    const CTblPrtObj::PAGEINF &e = t.m_pages[size_t(page - 1)];
    g.page = page;
    g.firstRow = e.nFirstRow;
    g.rows = e.nRows;
    g.lastTablePage = page == pages || (page < pages && t.m_pages[size_t(page)].nKind == 2);
    g.lastOfGroup = page == pages || t.m_pages[size_t(page)].nGroup != e.nGroup;
    g.firstOfGroup = page == 1 || t.m_pages[size_t(page - 2)].nGroup != e.nGroup;
    const bool firstArea = page == 1 || (t.m_bRestartAreas && g.firstOfGroup);
    g.firstArea = firstArea;
    const POINT origin = firstArea ? s.pnt : s.nextpnt;
    // Sizes from a file are held to what a sheet of paper can show, so that
    // every coordinate drawn stays within int.
    constexpr int kMaxPlace = 1000000000;
    g.pitch = std::clamp(t.m_nCharPitch, 1, 20000);
    g.slotHeight = std::clamp(t.m_nRowPitch, 1, 20000) * (std::clamp(s.splitCount, 0, 2) + 1);
    g.x = std::clamp(int(origin.x), -kMaxPlace, kMaxPlace);
    g.top = std::clamp(int(origin.y), -kMaxPlace, kMaxPlace);
    g.left = g.x - g.pitch / 2;
    g.right = g.left + std::clamp(t.m_nTableWidth, -kMaxPlace, kMaxPlace);
    return g;
}

TablePageGeometry TablePageLayout(const CTblPrtObj &t, int page)
{
    TablePageGeometry g = TablePagePlace(t, page);
    if (g.page == 0)
        return g;
    page = g.page;
    const TBLSETTING &s = t.s;
    const int pages = int(t.m_pages.size());
    const CTblPrtObj::PAGEINF &e = t.m_pages[size_t(page - 1)];
    const bool firstArea = g.firstArea;
    int used = 0;
    for (int r = e.nFirstRow; r < e.nFirstRow + e.nRows && r < t.RowCount(); ++r)
        if (!e.markersInside || !t.IsPageBreakRow(r))
            used += r < int(t.m_lineCounts.size()) ? t.m_lineCounts[size_t(r)] : 1;
    g.linesUsed = used;
    const bool summary = s.BottomColmCnt > 0;
    // The summary of type 0 ends the table: on its last page, or on the page
    // before a last page that holds only a grid.
    const bool beforeGridPage = page == pages - 1 && t.m_pages[size_t(page)].nKind == 2;
    g.summaryHere = summary
                    && (s.BottomType == 1 || (s.BottomType == 2 && g.lastOfGroup)
                        || (s.BottomType == 0
                            && ((page == pages && e.nKind != 2) || beforeGridPage)));
    const int rows = firstArea ? t.m_nPage1Rows : t.m_nPage2Rows;
    const int rowsWithSummary = firstArea ? t.m_nPage1RowsWithSummary : t.m_nPage2RowsWithSummary;
    int L = rows;
    // The last page keeps room inside its frame for a grid placed there: the
    // area less the reserve, in slots (with summary columns only on later
    // pages; the first page's counts already decide).
    const bool reserveHere = t.m_nGridReserve > 0 && page == pages;
    const long long areaDepth = firstArea ? 1LL * s.endline + s.pnt.y : 1LL * s.nextendline
                                                                          + s.nextpnt.y;
    const auto reservedSlots = [&](int bottom) {
        return int(std::clamp<long long>(
            (areaDepth - s.TytlHi - bottom - t.m_nGridReserve) / g.slotHeight, 0, INT_MAX));
    };
    if (summary && reserveHere && !firstArea)
        L = reservedSlots(s.BottomHi);
    else if (!summary && reserveHere)
        L = reservedSlots(0);
    else if (summary) {
        if (s.BottomType == 1)
            L = rowsWithSummary;
        else if (s.BottomType == 2)
            L = e.nRows <= rowsWithSummary ? rowsWithSummary : rows;
        else
            L = g.lastTablePage ? rowsWithSummary : rows;
    }
    if (s.OutlineType != 0 || (!e.bBreakEnd && used != 0))
        L = used;
    // Areas from a file may be any size: empty slots drawn below the rows
    // are bounded by what a sheet of paper can hold.
    constexpr int kMaxEmptySlots = 10000;
    g.lineSlots = std::clamp(L, 0, std::max(used, kMaxEmptySlots));
    auto clampY = [](long long y) { return int(std::clamp<long long>(y, -2000000000LL, 2000000000LL)); };
    g.titleBottom = clampY(1LL * g.top - s.TytlHi);
    g.detailBottom = clampY(1LL * g.titleBottom - 1LL * g.slotHeight * g.lineSlots);
    g.bottom = clampY(1LL * g.detailBottom - (g.summaryHere ? s.BottomHi : 0));
    return g;
}

namespace {

// The right edges of the shown detail columns before the first second-line
// split (x of each boundary), by column; hidden columns take no room.
std::vector<int> detailBoundaries(const CTblPrtObj &t, const TablePageGeometry &g)
{
    const int upTo = t.s.splitCount > 0 ? std::clamp(t.s.splitPos[0], 0, t.s.colmCnt)
                                        : std::clamp(t.s.colmCnt, 0, kColumns);
    std::vector<int> edges;
    long long x = g.left;
    edges.push_back(g.left);
    for (int c = 0; c < upTo; ++c) {
        if (t.ColumnShown(c))
            x += (std::clamp(t.s.len[size_t(c)], 0, 10000) + 1LL) * g.pitch;
        edges.push_back(int(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2)));
    }
    return edges;
}

std::vector<int> areaBoundaries(const TablePageGeometry &g, int count,
                                const TBLSETTING::Cols<int> &widths)
{
    std::vector<int> edges;
    long long x = g.left;
    edges.push_back(g.left);
    for (int c = 0; c < std::clamp(count, 0, kColumns); ++c) {
        x += (std::clamp(widths[size_t(c)], -1, 10000) + 1LL) * g.pitch;
        edges.push_back(int(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2)));
    }
    return edges;
}

void line(CFDC *dc, DrawerHost &host, int width, int kind, COLORREF colour, int x1, int y1,
          int x2, int y2)
{
    if (width <= 0)
        return;
    CPen *previous = host.SelectPen(dc, width, kind, colour, 0, 0);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectPen(previous);
}

// The same in a run of rules, the pen kept between them.
void line(TableRulePens &pens, CFDC *dc, int width, int kind, COLORREF colour, int x1, int y1,
          int x2, int y2)
{
    if (width <= 0)
        return;
    pens.use(width, kind, colour);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Selects the engine font of a number (the default font for -1 or a number
// outside the table); a table of no form keeps the device's font.
CFont *selectFontNumbered(CFDC *dc, const CTblPrtObj &t, int number)
{
    if (!t.m_pDoc)
        return nullptr;
    CFont *font = t.m_pDoc->FontAt(number);
    if (!font)
        font = t.m_pDoc->DefaultFont();
    if (font)
        dc->SelectFont(font);
    return font;
}

// A box of the table filled in a fill code: solid as a plain fill, the
// other codes as every object fills them.
void fillBox(CFDC *dc, DrawerHost &host, const RECT &box, int code, COLORREF colour, int round,
             int letters)
{
    if (code <= 0 || code > 15) {
        dc->FillSolidRect(&box, colour);
        return;
    }
    FillBoxInCode(dc, box, code, colour, round, letters);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// The picked area or column, dotted, two pixels inside its rectangle.
void drawLinkFrame(const CTblPrtObj &t, CFDC *dc)
{
    DrawLinkFrame(dc, t.m_rcTableLink);
}

} // namespace

int DrawTablePage(CTblPrtObj &t, CFDC *dc, DrawerHost &host, int page, int shiftX)
{
    const TBLSETTING &s = t.s;
    // The objects placed at the table's head or end follow its frame; on a
    // page where the table draws nothing they stand at the top of its area.
    const int areaTop = page > 1 ? s.nextpnt.y : s.pnt.y;
    t.m_nFrameTop = areaTop;
    t.m_nFrameBottom = areaTop;
    if (!dc || (s.colmCnt == 0 && s.TytlcolmCnt == 0))
        return 1;
    // A table drawn before any page count (the design view) splits its rows now.
    if (t.m_pages.empty() && t.RowCount() > 0)
        t.SplitPages({});
    // In hidden-column mode the columns that received no data are hidden.
    t.SaveHideColumns();
    // The designer's canvas without run data shows every column.
    t.CalcTableWidth(std::max(1, page), host.m_bDesignCanvas && !t.m_bHoldsData ? 1 : 0);
    TablePageGeometry g = TablePageLayout(t, page);
    if (g.page == 0)
        return 1;
    g.x += shiftX;
    g.left += shiftX;
    g.right += shiftX;
    const CTblPrtObj::PAGEINF &e = t.m_pages[size_t(g.page - 1)];
    if (e.nKind == 2 && !host.m_bPrinting && !host.m_bControl && !t.m_bGridNoticeShown) {
        // Once per form, on the screen: the table's frame of selection stays
        // on the page before, the grid alone moved on.
        t.m_bGridNoticeShown = 1;
        if (t.m_host.showMessage)
            t.m_host.showMessage(
                QStringLiteral("最終ﾍﾟｰｼﾞにｸﾞﾘｯﾄﾞが入りきらなかったのでグリッドだけ次ページに"
                               "表示します。\nテーブルの選択枠は残っています。注意してください\n"
                               "以降このフォームではメッセージは表示しません"),
                false);
    }
    if (e.nRows == 0 && e.nKind != 1)
        return 1;
    t.LoadPageErasedRows(g.page);
    t.ResetMergeStates();
    t.MapHiddenColumnWidths(s.TytlcolmCnt, t.m_titleWidths, s.tytllen);
    t.MapHiddenColumnWidths(s.BottomColmCnt, t.m_bottomWidths, s.BottomLen);
    // Made before the keeper, so that the keeper has put the device's own
    // font back before this one ends.
    CFont detailFont;
    DeviceStateKeeper keeper(dc);
    host.Marks().SetDrawn(t, true);
    const int p = g.pitch;
    const int h = std::clamp(t.m_nRowPitch, 1, 20000);
    const int carry = s.KurikosiKind != 0 ? h : 0;
    const bool restart = t.m_bRestartAreas && g.firstOfGroup;

    // Fills and texts stay inside a rounded frame.
    TableClip clip(t, dc, g);

    // Title columns' edges; a title column over hidden detail columns narrows or goes.
    const std::vector<int> titleEdges = areaBoundaries(g, s.TytlcolmCnt, t.m_titleWidths);

    // Fills: the title, each title column's own colour, the detail area, the bands.
    if (s.TytlHi > 0 && s.colorY != kNoColor)
        fillBox(dc, host, RECT{g.left, g.top, g.right, g.titleBottom + carry}, s.TYTLAMI,
                s.colorY, s.round, s.roundLetters & 0x03);
    if (s.TytlHi > 0 && !s.TytlClmPsColor.empty()) {
        for (const VERCOLORINFO &v : s.TytlClmPsColor) {
            const int c = v.nColumn;
            if (v.color == kNoColor || c < 0 || c + 1 >= int(titleEdges.size())
                || titleEdges[size_t(c)] == titleEdges[size_t(c + 1)])
                continue;
            fillBox(dc, host,
                    RECT{titleEdges[size_t(c)], g.top, titleEdges[size_t(c + 1)],
                         g.titleBottom},
                    0, v.color, s.round, 0);
        }
    }
    if (s.colorP != kNoColor && g.lineSlots > 0)
        fillBox(dc, host, RECT{g.left, g.titleBottom, g.right, g.detailBottom}, s.AMI, s.colorP,
                s.round, s.roundLetters & 0x0F);
    if (s.GyoSenSyu == 10) {
        // A band covers a whole row, however many lines it takes: the rows
        // of the page in turn, then one line a slot below them.
        const int bandCode = s.bandColor == kNoColor ? 0 : s.BANDAMI;
        const COLORREF band = colourOr(s.bandColor, RGB(192, 192, 192));
        int linesBefore = 0;
        int r = e.nFirstRow;
        const int rowsEnd = std::min(e.nFirstRow + e.nRows, t.RowCount());
        for (int slot = 0; linesBefore < g.lineSlots; ++slot) {
            while (r < rowsEnd && e.markersInside && t.IsPageBreakRow(r))
                ++r;
            const int lines = r < rowsEnd ? std::clamp(t.RowLineCount(r), 1, 10000) : 1;
            if ((s.bandStart == 0) == (slot % 2 == 1)) {
                const RECT box{g.left, g.titleBottom - linesBefore * g.slotHeight, g.right,
                               g.titleBottom - (linesBefore + lines) * g.slotHeight};
                fillBox(dc, host, box, bandCode, band, s.round, 0);
            }
            linesBefore += lines;
            ++r;
        }
    }

    // Title texts.
    if (s.TytlHi > 0) {
        CFont *titleFont = selectFontNumbered(dc, t, s.titleFontNumber);
        dc->SetTextColor(colourOr(s.colorT, 0));
        // Title split marks stack the headings in lines of the title font's
        // height, centred in the title; a mark starts the next line at its
        // indent.
        const int marks = std::clamp(s.tytlSplitCount, 0, 2);
        int lineHeight = 0;
        if (marks > 0 && titleFont) {
            LOGFONT lf{};
            titleFont->GetLogFont(&lf);
            lineHeight = std::clamp(std::abs(int(lf.lfHeight)), 0, 20000);
        }
        // A stacked line keeps its whole height: the 1 mm insets of a single
        // heading would leave a box lower than the text, which is clipped.
        const int inset = marks > 0 ? 0 : 10;
        int top = g.top;
        int bottom = g.titleBottom + carry;
        if (marks > 0) {
            top = g.top - (s.TytlHi - lineHeight * (marks + 1)) / 2;
            bottom = top - lineHeight;
        }
        long long x = g.x;
        // The headings are one line each, mostly: placed by their known widths.
        OneLineTexts titleTexts(dc);
        for (int c = 0; c < std::min(s.TytlcolmCnt, kColumns); ++c) {
            for (int m = 0; m < marks; ++m) {
                if (s.tytlSplitPos[size_t(m)] == c) {
                    x = g.x + 1LL * s.tytlSplitIndent[size_t(m)] * p;
                    top -= lineHeight;
                    bottom -= lineHeight;
                }
            }
            const int width = t.m_titleWidths[size_t(c)];
            if (width < 0)
                continue;
            const int left = int(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2));
            x += (width + 1LL) * p;
            RECT box{left, top - inset, left + p * width + 1, bottom + inset};
            for (const TYTLKEISENINFO &band : s.tytlkeisen)
                if (c >= band.nColumn && c < band.nColumn + band.nCount) {
                    box.top -= band.nHeight;
                    break;
                }
            const int type = columnValue(s.TYTLDRAWCOLMTYP, c, s.drawTypeTitle);
            QString text = TableTitleText(t, c);
            if (type != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            const UINT flags = alignmentFlags(s.tytlappos[size_t(c)]) | drawTypeFlags(type)
                               | verticalFlags(columnValue(s.TYTLCOLMVPOS, c, s.Tytlvpos));
            COLORREF own = kNoColor;
            for (const VERCOLORINFO &v : s.TytlClmTxColor)
                if (v.nColumn == c) {
                    own = v.color;
                    break;
                }
            const COLORREF before = own != kNoColor ? dc->SetTextColor(own) : 0;
            titleTexts.draw(text, box, flags);
            if (own != kNoColor)
                dc->SetTextColor(before);
        }
        if (s.KurikosiKind != 0)
            DrawTableCarryForward(t, dc, g, restart ? 1 : 0);
    }

    // Cell fills, then the detail rows.
    int linesBefore = 0;
    std::vector<int> rowTops;
    std::vector<int> rowIndexes;
    rowTops.reserve(size_t(std::clamp(e.nRows, 0, 10000)));
    rowIndexes.reserve(rowTops.capacity());
    for (int r = e.nFirstRow; r < e.nFirstRow + e.nRows && r < t.RowCount(); ++r) {
        if (e.markersInside && t.IsPageBreakRow(r))
            continue;
        const int lines =
            std::clamp(r < int(t.m_lineCounts.size()) ? t.m_lineCounts[size_t(r)] : 1, 1, 10000);
        if (!t.SlotErased(r - e.nFirstRow))
            FillTableRowBackground(t, dc, g, r, false, linesBefore, host.macroHost());
        rowTops.push_back(g.titleBottom - linesBefore * g.slotHeight);
        rowIndexes.push_back(r);
        linesBefore += lines;
    }
    for (int slot = linesBefore; slot < g.lineSlots; ++slot)
        FillTableRowBackground(t, dc, g, -1, true, slot, host.macroHost());
    if (t.m_fittedFont.lfHeight != 0 && detailFont.CreateFontIndirect(&t.m_fittedFont))
        dc->SelectFont(&detailFont);
    dc->SetTextColor(colourOr(s.colorC, 0));
    DrawTableDigitMarks(t, dc, host, g);
    // What the decoration macros of this page's cells ask of its ruled lines.
    t.m_pageLineWidths.clear();
    t.m_pageLineStyles.clear();
    t.m_pageJoins.clear();
    {
        TableCellFonts cellFonts(dc);
        const TableColumnPlan columns(t, g);
        int offset = 0;
        for (size_t i = 0; i < rowIndexes.size(); ++i) {
            const int r = rowIndexes[i];
            DrawTableRowBlock(t, dc, host, g, r, offset, cellFonts, columns);
            offset += std::clamp(r < int(t.m_lineCounts.size()) ? t.m_lineCounts[size_t(r)] : 1,
                                 1, 10000);
        }
    }
    std::vector<int> rowBottoms;
    rowBottoms.reserve(rowIndexes.size());
    for (size_t i = 0; i < rowIndexes.size(); ++i)
        rowBottoms.push_back(i + 1 < rowTops.size() ? rowTops[i + 1]
                                                    : g.titleBottom - linesBefore * g.slotHeight);
    const int rowsDepth = g.slotHeight * linesBefore - g.top + s.TytlHi;

    // Summary area.
    const std::vector<int> summaryEdges = areaBoundaries(g, s.BottomColmCnt, t.m_bottomWidths);
    if (g.summaryHere && s.BottomHi > 0) {
        dc->SetTextColor(colourOr(s.colorB, 0));
        DrawTableSummaryArea(t, dc, g, summaryEdges);
    }

    // Ruled lines, outside the clip: between the rows, the vertical lines of
    // each area, the separators and the outer frame on top of them.
    clip.release();
    // Rules are drawn with the pen alone: a brush left from the fills would
    // paint the path that joined rules make on a device that fills paths.
    CGdiObject *fillBrush = dc->SelectStockObject(NULL_BRUSH);
    TablePageRows pageRows;
    pageRows.rows = rowIndexes;
    pageRows.tops = rowTops;
    pageRows.lines.reserve(rowIndexes.size());
    for (int r : rowIndexes)
        pageRows.lines.push_back(
            std::clamp(r < int(t.m_lineCounts.size()) ? t.m_lineCounts[size_t(r)] : 1, 1, 10000));
    pageRows.end = g.titleBottom - linesBefore * g.slotHeight;
    const int slotsWalked = DrawTableRowLines(t, dc, host, g, pageRows);
    const std::vector<int> edges = detailBoundaries(t, g);
    const JoinList::Range pageJoins =
        t.JoinsOfRows(e.nFirstRow, e.nFirstRow + e.nRows);
    const auto joinsPageRow = [&](const COLMKETUGO &j) {
        return j.nRow >= e.nFirstRow && j.nRow < e.nFirstRow + e.nRows && j.nCount >= 2;
    };
    const bool pageHasJoins = std::any_of(pageJoins.begin(), pageJoins.end(), joinsPageRow)
                              || std::any_of(t.m_pageJoins.begin(), t.m_pageJoins.end(),
                                             joinsPageRow);
    const int detailColumns = int(edges.size()) - 1;
    TableRulePens columnPens(dc, host);
    for (int c = 0; c + 1 < detailColumns; ++c) {
        if (!t.ColumnShown(c))
            continue;
        const int x = edges[size_t(c + 1)];
        const int w = s.VDOT[size_t(c)] == -1 ? s.DefVerDot : s.VDOT[size_t(c)];
        const COLORREF colour = colourOr(s.colorV, 0);
        // The carry-forward band takes the column's own width, -1 as 1.
        const int carryWidth = s.VDOT[size_t(c)] == -1 ? 1 : s.VDOT[size_t(c)];
        if (s.KurikosiKind != 0 && s.TytlHi > 0 && carryWidth >= 1)
            line(columnPens, dc, carryWidth, 0, colour, x, g.titleBottom + carry, x,
                 g.titleBottom);
        if (!pageHasJoins && !t.m_bAnyErased) {
            line(columnPens, dc, w, 0, colour, x, g.titleBottom, x, g.detailBottom);
            continue;
        }
        // Row by row: a join over the boundary or an erased slot leaves it out.
        for (size_t i = 0; i < rowIndexes.size(); ++i) {
            const int r = rowIndexes[i];
            const JoinList::Range rowJoins = t.JoinsOfRows(r, r + 1);
            const auto over = [&](const COLMKETUGO &j) {
                return j.nRow == r && c >= j.nFirst && c < j.nFirst + j.nCount - 1;
            };
            const bool joined = std::any_of(rowJoins.begin(), rowJoins.end(), over)
                                || std::any_of(t.m_pageJoins.begin(), t.m_pageJoins.end(), over);
            if (!joined && !t.SlotErased(int(i)))
                line(columnPens, dc, w, 0, colour, x, rowTops[i], x, rowBottoms[i]);
        }
        const int end = rowBottoms.empty() ? g.titleBottom : rowBottoms.back();
        if (end > g.detailBottom)
            line(columnPens, dc, w, 0, colour, x, end, x, g.detailBottom);
    }
    columnPens.release();
    if (s.TytlHi > 0) {
        selectFontNumbered(dc, t, s.titleFontNumber);
        dc->SetTextColor(colourOr(s.colorT, 0));
        DrawTableTitleLines(t, dc, host, g, titleEdges);
    }
    // The separator under the title and the carry-forward line keep their
    // kind (a double line drawn upwards) in the engine's pen for it.
    auto separator = [&](int width, int kind, COLORREF colour, int y) {
        if (width == 0)
            return;
        CPen *previous = host.SelectPen(dc, width, kind, colour, 0, 0);
        DrawRuledLine(dc, g.left, y, g.right, y, kind, false, -1);
        dc->SelectPen(previous);
    };
    if (s.TytlHi != 0 || !t.SlotErased(0))
        separator(s.TytlKeisendot, s.TytlKeisensyu, colourOr(s.colorF, 0),
                  g.titleBottom + carry);
    if (carry)
        separator(s.GYODOT, s.GyoSenSyu, colourOr(s.colorH, 0), g.titleBottom);
    if (g.summaryHere && s.BottomHi > 0) {
        for (int c = 0; c + 1 < s.BottomColmCnt && c + 1 < int(summaryEdges.size()); ++c) {
            const int x = summaryEdges[size_t(c + 1)];
            if (t.m_bottomWidths[size_t(c)] < 0 || x + p >= g.right)
                continue;
            const int w =
                s.BottomTytlVDot[size_t(c)] == -1 ? s.DefVerDot : s.BottomTytlVDot[size_t(c)];
            line(dc, host, w, 0, colourOr(s.colorW, colourOr(s.colorV, 0)), x, g.detailBottom, x,
                 g.bottom);
        }
        if (s.BottomKeisendot != 0) {
            // In its kind; a double line (9) in a solid pen of the width,
            // about the boundary.
            const int kind = s.BottomKeisensyu;
            CPen *previous = host.SelectPen(dc, s.BottomKeisendot, kind == 9 ? 0 : kind,
                                            colourOr(s.colorF, 0), 0, 0);
            DrawRuledLine(dc, g.left, g.detailBottom, g.right, g.detailBottom, kind, false, 0);
            dc->SelectPen(previous);
        }
    }
    // The designer's light frame (32861) marks the table's whole area, down
    // to the end line of the page's area, under the outer frame.
    if (host.m_bObjectFrame && host.designerMarks())
        DrawObjectFrame(dc, host,
                        RECT{g.left, g.top, g.right, -(g.firstArea ? s.endline : s.nextendline)});
    if (t.m_bAnyErased && s.Keisendot > 0) {
        // Erased slots leave gaps in the frame's sides.
        CPen *previous = host.SelectPen(dc, s.Keisendot, 0, colourOr(s.colorF, 0), 1, 0);
        CGdiObject *brush = dc->SelectStockObject(NULL_BRUSH);
        DrawTableFrameWithGaps(t, dc, g, pageRows, slotsWalked);
        if (auto *kept = dynamic_cast<CBrush *>(brush))
            dc->SelectBrush(kept);
        dc->SelectPen(previous);
    } else {
        DrawTableFrame(t, dc, host, g);
    }
    if (auto *kept = dynamic_cast<CBrush *>(fillBrush))
        dc->SelectBrush(kept);
    DrawTableBreakdownCaption(t, dc, host, g, rowsDepth);
    t.m_nFrameTop = g.top;
    t.m_nFrameBottom = g.bottom;
    if (host.designerMarks()) {
        drawLinkFrame(t, dc);
        // The canvas hits, selects and drags the table by what was drawn.
        t.SetDesignGeometry(g.page, g.left, g.right, g.top, g.detailBottom, g.bottom,
                            g.slotHeight);
    }
    return g.lastTablePage ? 1 : 0;
}

void DrawTableFrame(const CTblPrtObj &t, CFDC *dc, DrawerHost &host, const TablePageGeometry &g)
{
    const TBLSETTING &s = t.s;
    if (s.Keisendot <= 0)
        return;
    const COLORREF frame = colourOr(s.colorF, 0);
    const int corners = s.roundLetters & 0x0F;
    const int sides = s.roundLetters & 0xF0;
    if ((s.round != 0 && corners != 0) || sides != 0) {
        // Rounded corners and switched-off sides, drawn as one outline.
        CPen *previous = host.SelectPen(dc, s.Keisendot, 0, frame, 1, 0);
        CGdiObject *brush = dc->SelectStockObject(NULL_BRUSH);
        DrawStyledRuleLine(dc, g.left, g.top, g.right, g.bottom, s.round, s.round, s.Keisendot,
                           BYTE(s.roundLetters & 0xFF));
        if (auto *kept = dynamic_cast<CBrush *>(brush))
            dc->SelectBrush(kept);
        dc->SelectPen(previous);
        return;
    }
    TableRulePens pens(dc, host);
    line(pens, dc, s.Keisendot, 0, frame, g.left, g.top, g.right, g.top);
    line(pens, dc, s.Keisendot, 0, frame, g.right, g.top, g.right, g.bottom);
    line(pens, dc, s.Keisendot, 0, frame, g.right, g.bottom, g.left, g.bottom);
    line(pens, dc, s.Keisendot, 0, frame, g.left, g.bottom, g.left, g.top);
}
