// Drawing of a grid: whether it shows on the page, which data groups it shows
// and where, and the painting of backgrounds, titles, rows of cells, ruled
// lines, group titles and the frame through CFDC.

#include "engine/grid/gridobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/fittext.h"
#include "engine/device/frameregion.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"
#include "engine/drawers/hostshapes.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/printinfo.h"

#include <algorithm>
#include <cstdlib>

using namespace grid;

namespace {

using G = GRIDDEFAULT;

constexpr UINT kOneLine = DT_SINGLELINE;
constexpr UINT kWordWrap = DT_WORDBREAK;
constexpr UINT kCharWrap = 0xF0000;

// The result is ORed into the DT_ flags of a title or cell. Draw types other than 0, 2 and 3 add
// nothing, and type 0 is also the one whose "\n" pairs the callers leave unconverted.
UINT wrapFlags(int drawType)
{
    switch (drawType) {
    case 0: return kOneLine;
    case 2: return kWordWrap;
    case 3: return kCharWrap;
    default: return 0;
    }
}

// Position 1 is the bottom and 2 the top, which needs no flag because DT_TOP is 0. Every other
// value centres the text vertically.
UINT vposFlags(int vpos)
{
    return vpos == 1 ? DT_BOTTOM : vpos == 2 ? 0 : DT_VCENTER;
}

// The two characters "\n" of a title or cell become a line break.
QString withLineBreaks(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    return text;
}

// The colour of each column in one detail row: the column's entry, then the
// cell entries of the row (kept sorted by row).
std::array<COLORREF, kMaxColumns> rowColours(const std::vector<VERCOLORINFO> &columns,
                                             const std::vector<COLMCOLORINFO> &cells, int row)
{
    // Column entries are written first and cell entries over them, so a cell's own colour wins. If
    // several entries name the same place, the last one counts, and columns without an entry stay
    // at kNoColor.
    std::array<COLORREF, kMaxColumns> colour;
    colour.fill(kNoColor);
    for (const VERCOLORINFO &e : columns) {
        if (e.column >= 0 && e.column < kMaxColumns)
            colour[size_t(e.column)] = e.colour;
    }
    for (const COLMCOLORINFO &e : cells) {
        // Stopping here relies on the entries being sorted by row: an entry for this row placed
        // after one for a later row would be ignored.
        if (e.row > row)
            break;
        if (e.row == row && e.column >= 0 && e.column < kMaxColumns)
            colour[size_t(e.column)] = e.colour;
    }
    return colour;
}

// Shapes of a cell drawn through the drawer host.

} // namespace

// The state of one draw of one grid.
class GridPainter {
public:
    GridPainter(CGridObj &grid, CFDC *dc, const PrintInfo &info, DrawerHost &host)
        : g(grid), s(grid.d), dc(dc), info(info), host(host)
    {
        // Printing turns design mode off even on the design canvas, so the design-only rules below
        // never affect a printed page.
        design = host.m_bDesignCanvas && !host.m_bPrinting;
    }

    int draw();

private:
    bool appears() const;
    void collectPasses(std::vector<int> &keys) const;
    void layout();
    // Returns the y of the grid's lower edge, or 0 when the pass draws nothing.
    int drawPass(int pass, int key);
    void fillRect(const RECT &r, int code, COLORREF colour);
    void drawTitles(int top, int left);
    void fillRowBand(int row, int left, int top);
    void fillColumnColors(int left, int top, int row);
    void drawRulerMarks(int top, int bottom, int left);
    void drawRowLines(int rows, int top, int bottom, int left, int right);
    bool drawBarcodeCell(const grid::CNTROL &entry, int left, int top, int right, int bottom,
                         const QString &text);
    bool drawSpecialCell(int column, int left, int top, int right, int bottom,
                         const QString &text, bool noInset, bool shape);
    void drawRow(int groupIndex, int row, int left, int top);
    void drawVerticalLines(int left, int top, int bottom, int rows);
    void markColumnHandles(int left, int top);
    void drawGroupTitles(int left, int top);
    // Clips to the rounded frame when corners are rounded; false when not.
    bool clipRounded(int left, int top, int right, int bottom, CRgn &region);

    CGridObj &g;
    // This is a reference to the grid's own settings, not a copy. What the painter stores here,
    // such as CurRows and ExactPitch, stays in the grid after the draw.
    GRIDDEFAULT &s;
    CFDC *dc;
    const PrintInfo &info;
    DrawerHost &host;
    bool design = false;
    int columns = 0;                              // drawn columns
    // Entry j is the left edge of column j, measured from the grid's left side. The extra entry
    // makes xs[columns] the right edge and so the width of the whole grid.
    std::array<int, kMaxColumns + 1> xs{};
    // Entry j is the distance from the foot of the titles down to the top of row j. Since y grows
    // upwards, these distances are subtracted from a y position.
    std::array<int, kMaxRows + 1> ys{};
    int x = 0, y = 0;                             // the grid's origin (pnt moved)
    CFont titleFont;
    CFont detailFont;
    // First cell used on the current sheet. It matters only while stickerPasses is set, when
    // drawPass moves each pass to its own place on the sheet.
    int stickerStart = 0;
    bool stickerPasses = false;
    int passKey = 1;  // the group key of the pass being drawn
};

// The tests run from the general to the particular, and the first that fails hides the grid.
// draw() has already reset the grid's state by then, so a hidden grid keeps no marks from an
// earlier draw.
bool GridPainter::appears() const
{
    const int layout = info.nLayout;
    if (layout == 4 && s.SEPARATEPAGEPRT == 0 && host.m_nCrossBlockCounter > 0)
        return false;
    // On the design canvas such a grid is still drawn, and draw() crosses it out in red at the
    // end.
    if (s.UnDispFG && !design)
        return false;
    if (layout == 2 && design) {
        // While a ladder is being designed, grids with PRINTPAGE -3 and all the others exclude
        // each other: m_bReportFooterEdit decides which of the two sets shows.
        const bool footer = s.PRINTPAGE == -3;
        if (footer != (host.m_bReportFooterEdit == 1))
            return false;
    }
    const bool normal = layout == 0 || layout == 4;
    // PRINTPAGE picks the page: 0 the first, 2 the last, 1 the end of a break and 4 the start of
    // one. Other values pass on each page. In layout 2 value 1 is not tested, and band 2 skips the
    // whole choice.
    if (normal || (layout == 2 && g.m_nBand != 2)) {
        bool pass = true;
        switch (s.PRINTPAGE) {
        case 0: pass = info.nPage == 1; break;
        case 2: pass = info.nPage == info.nTotalPages; break;
        case 1: pass = !normal || info.bBreakEnd; break;
        // Shown at the top after each break: on a ladder too, only on a
        // page that follows one.
        case 4: pass = info.bBreakStart; break;
        default: break;
        }
        // A ladder that is not being printed shows the grid even if the page test failed.
        if (!pass && !(layout == 2 && !host.m_bPrinting))
            return false;
    }
    if (layout == 2 && info.nPage > 1 && g.m_nBand == 0)
        return false;
    return true;
}

// Fills keys with one entry for each pass, and drawPass uses the entry to find its data group. If
// the list stays empty, draw() returns before it lays out or paints anything.
void GridPainter::collectPasses(std::vector<int> &keys) const
{
    const int band = g.m_nBand;
    switch (info.nLayout) {
    case 0:
    case 4:
        // With no data groups there is nothing to draw, unless FRAMEDIDP is 1, which asks for the
        // empty grid. DATAKAIPG 1 uses the page number as key, so page 3 shows group 3. Otherwise
        // each page shows group 1.
        if (!g.DataGroups.empty() || s.FRAMEDIDP == 1)
            keys.push_back(s.DATAKAIPG == 1 ? std::max(info.nPage, 1) : 1);
        return;
    case 1:
        // Each sheet continues the numbering where the one before it stopped: with nFirst 12 and
        // nCount 3 the keys are 13, 14 and 15. DATAKAIPG 1 takes just the first of them. The index
        // is checked against m_sheets because the page may have no sheet, and the key is then 1.
        if ((band == 2 || s.DATAKAIPG) && info.nPage >= 1
            && int(host.m_sheets.size()) >= info.nPage) {
            const SEELPAGEINFO &sheet = host.m_sheets[size_t(info.nPage - 1)];
            const int passes = s.DATAKAIPG == 1 ? 1 : sheet.nCount;
            for (int p = 0; p < passes; ++p)
                keys.push_back(sheet.nFirst + 1 + p);
            return;
        }
        keys.push_back(1);
        return;
    case 2: {
        // Filter 1 leaves out band 2, and filter 2 leaves out the other bands.
        if ((host.m_nLadderBandFilter == 1 && band == 2)
            || (host.m_nLadderBandFilter == 2 && band != 2))
            return;
        const CLaderPage *page = nullptr;
        for (const CLaderPage &p : host.m_ladderPages) {
            if (p.nPage == info.nPage) {
                page = &p;
                break;
            }
        }
        if (!page)
            return;
        // These bands repeat on a page, so each of their elements gives a pass with its own row as
        // key.
        if (band == 2 || band > 500) {
            for (const LADERELEMENT &e : page->elements) {
                if (e.nBand == band)
                    keys.push_back(e.nRow);
            }
        } else if ((band == 1 || band == 3 || band == 4) && s.DATAKAIPG == 1) {
            // One pass is enough here, and its key is the row of the band's first element on the
            // page. A band with no element on the page adds no key.
            for (const LADERELEMENT &e : page->elements) {
                if (e.nBand == band) {
                    keys.push_back(e.nRow);
                    break;
                }
            }
        } else {
            keys.push_back(1);
        }
        if (host.m_bSingleRowLadder && keys.size() > 1)
            keys.resize(1);
        // Bands below the group bands show consecutive keys from the first.
        if (band < 100) {
            // Only the first row number is kept and the rest are counted up from it. For band 2,
            // drawPass looks the key up again among the page's elements to find the vertical
            // position.
            for (size_t p = 1; p < keys.size(); ++p)
                keys[p] = keys.front() + int(p);
        }
        return;
    }
    default: return;
    }
}

// Works out the edges and the origin once per draw, and the passes share them. The font has to be
// fitted to the pitch before this is called.
void GridPainter::layout()
{
    // With existColmLine set, the unused columns on the right are dropped, but the design canvas
    // still shows them all so that they can be edited.
    columns = (s.existColmLine == 1 && !design) ? std::min(g.UsedColumns, g.ColumnCount())
                                                  : g.ColumnCount();
    for (int j = 0; j <= columns; ++j)
        xs[size_t(j)] = g.ColumnEdge(j);
    for (int j = 0; j <= kMaxRows; ++j)
        ys[size_t(j)] = g.RowEdge(j);
    x = s.pnt.x;
    y = s.pnt.y;
    // A ladder is left out because drawPass takes the vertical position from the ladder element
    // there.
    if (info.nLayout != 2) {
        if (s.PrintAt == 1 || s.PrintAt == 3)
            y += info.nTableEndShift;
        else if (s.PrintAt == 2)
            y += info.nTableHeadShift;
        if (s.TSIDE == 1 && host.m_bHasTable) {
            // Puts the grid's right edge at the table's right edge, with pnt.x as a further
            // offset. For a table ending at 1000, a grid 400 wide and pnt.x 0, x becomes 600.
            x += host.m_nTableRight - xs[size_t(columns)];
        } else if (s.TSIDE == 2 && host.m_bHasTable) {
            x += host.m_nTableLeft;
        } else if (s.TSIDE != 1 && s.TSIDE != 2) {
            // Only the horizontal part of the shift is used. A grid with TSIDE 1 or 2 on a page
            // without a table gets no sideways shift at all.
            int dx = 0, dy = 0;
            FramePageArrayShift(info, host, &dx, &dy);
            x += dx;
        }
    }
}

void GridPainter::fillRect(const RECT &r, int code, COLORREF colour)
{
    CBrush brush;
    CreateFillBrush(dc, code, colour, &brush);
    // Without a pen the rectangle gets no outline, so the fill leaves no border that would show
    // beside the ruled lines.
    dc->SelectStockObject(NULL_PEN);
    {
        // The inner block ends the scope while the brush still exists. The pen is then set back to
        // the plain one, as later drawing must not inherit the null pen.
        BrushScope scope(dc, &brush);
        DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

void GridPainter::fillRowBand(int row, int left, int top)
{
    // A flexible grid has heights only for the rows in flexcolmhi, and rows beyond them get no
    // band.
    if (s.flexgrid == 1 && row >= int(s.flexcolmhi.size()))
        return;
    CBrush brush;
    COLORREF penColour = RGB(192, 192, 192);
    if (s.BandColor == kNoColor) {
        brush.CreateSolidBrush(RGB(192, 192, 192));
    } else {
        CreateFillBrush(dc, s.BANDAMI, s.BandColor, &brush);
        penColour = s.BandColor;
    }
    // Unlike fillRect, this draws the outline too, in the colour of the band itself. Without a
    // BandColor both are plain light grey.
    host.SelectPen(dc, 1, 0, penColour, 1, 0);
    const int x1 = left;
    const int x2 = x1 + xs[size_t(columns)];
    {
        BrushScope scope(dc, &brush);
        DrawRectOutline(dc, x1, top - s.TytlHi - ys[size_t(row)], x2,
                        top - s.TytlHi - ys[size_t(row + 1)]);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

void GridPainter::fillColumnColors(int left, int top, int row)
{
    const std::array<COLORREF, kMaxColumns> colour = rowColours(s.VerPsColor, s.CellBackColor, row);
    // Neighbouring coloured cells should meet without an outline between them, so no pen is used.
    dc->SelectStockObject(NULL_PEN);
    for (int c = 0; c < columns; ++c) {
        if (colour[size_t(c)] == kNoColor)
            continue;
        CBrush brush;
        brush.CreateSolidBrush(colour[size_t(c)]);
        RECT r{left + xs[size_t(c)], top - s.TytlHi - ys[size_t(row)], left + xs[size_t(c + 1)],
               top - s.TytlHi - ys[size_t(row + 1)]};
        r = GrowRectToDevicePixel(dc, &r);
        BrushScope scope(dc, &brush);
        dc->Rectangle(&r);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// Draws thin upright lines between the digits of a column, counted from the right. It measures
// with the font that is selected in dc, so drawPass has to select the detail font first.
void GridPainter::drawRulerMarks(int top, int bottom, int left)
{
    if (dc->LaysOutInCells() || s.Kugiri.empty())
        return;
    const SIZE ten = dc->GetTextExtent(QStringLiteral("1234567890"));
    // The average width over ten digits is more exact than the width of one digit in whole units.
    double f = ten.cx / 10.0;
    if (f <= 0)
        f = s.CharPitch;
    // A width of zero would keep the loop below from ever reaching the start of the column.
    if (f <= 0)
        return;
    s.ExactPitch = f;
    for (const KUGIRI &e : s.Kugiri) {
        if (e.column < 0 || e.column >= columns)
            continue;
        // Both ends are shifted by half a digit, so a mark falls between two digits and not
        // through one.
        const double start = left + f / 2 + xs[size_t(e.column)];
        const double end = left + f / 2 + xs[size_t(e.column + 1)] - s.CharPitch;
        int n = 1;
        int k = 0;
        // Walks leftwards one digit at a time, with k counting digits from the right. For first 2
        // and offset 0 there is a mark of kind 0 at k = 2, then marks of kind 1 at 5, 8 and 11.
        // For first 0 and offset 0 there are only marks of kind 1, at 3, 6 and 9.
        for (double px = end; px > start; px -= f, ++k) {
            int kind = -1;
            if (e.first >= 1 && k == e.first + e.offset)
                kind = 0;
            else if (k == e.first + e.offset + 3 * n) {
                kind = 1;
                ++n;
            }
            if (kind < 0)
                continue;
            const int lx = int(px - 0.5);
            host.SelectPen(dc, 1, kind, e.colour, 1, 0);
            dc->MoveTo(lx, top - s.TytlHi);
            dc->LineTo(lx, bottom - 1);
        }
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// Needs drawRow to have run for all rows of the pass: the macros there set RowLineKind and
// RowLineWidth, and GetMergedCellText leaves in RowMergeMark how far each row is merged with the
// one above.
void GridPainter::drawRowLines(int rows, int top, int bottom, int left, int right)
{
    const COLORREF colour = s.Color[G::H];
    bool perRow = false;
    // If no row has its own width or kind, one pen serves for all the lines and is selected once.
    // Otherwise segment() selects a pen for each piece.
    for (int r = 0; r < rows && r < kMaxRows; ++r)
        perRow = perRow || g.RowLineWidth[size_t(r)] != -1 || g.RowLineKind[size_t(r)] != -1;
    // A double line is drawn with a pen of kind 0, while DrawRuledLine still gets the real kind
    // and so can tell the two apart.
    auto penKind = [](int kind) { return kind == kRuledLineDouble ? 0 : kind; };
    if (!perRow)
        host.SelectPen(dc, s.GYODOT, penKind(s.GyoSenSyu), colour, 1, 0);
    const int m3 = s.Marg[2];
    // Marg[0] and Marg[1] are the first and last column of the merged or grouped range. They are
    // clamped because they may lie outside the drawn columns, and xs is indexed with them and the
    // column after.
    const int m1 = std::clamp(s.Marg[0], 0, std::max(columns - 1, 0));
    const int m2 = std::clamp(s.Marg[1], 0, std::max(columns - 1, 0));
    const int xa = left + xs[size_t(m1)];
    const int xaRight = left + xs[size_t(m1 + 1)];
    const int xb = left + xs[size_t(std::min(m2 + 1, columns))];
    auto segment = [&](int x0, int x1, int ly, int width, int kind) {
        if (x1 <= x0 || width == 0)
            return;
        if (perRow)
            host.SelectPen(dc, width, penKind(kind), colour, 1, 0);
        DrawRuledLine(dc, x0, ly, x1, ly, kind, false, 0);
    };
    // The loop is bounded by the lower edge and not by rows, so the empty rows of a fixed grid are
    // ruled as well. The line that would fall on the edge itself is left to the frame.
    for (int r = 0; r < kMaxRows; ++r) {
        const int ly = top - s.TytlHi - ys[size_t(r + 1)];
        if (ly <= bottom)
            break;
        const int width = g.RowLineWidth[size_t(r)] != -1 ? g.RowLineWidth[size_t(r)] : s.GYODOT;
        const int rowKind = g.RowLineKind[size_t(r)];
        // A negative Marg[2] means there is no range, and the line runs across the full width.
        if (m3 < 0) {
            segment(left, right - 1, ly, width, rowKind != -1 ? rowKind : s.GyoSenSyu);
        } else if (m3 > 0) {
            const int kind = rowKind != -1 ? rowKind : s.GyoSenSyu;
            // Inside the range only each m3-th row gets a line. With m3 = 3 these are the lines
            // under rows 3, 6 and 9, while the columns on either side are ruled under each row.
            const bool grouped = (r + 1) % m3 == 0;
            segment(left, xa, ly, width, kind);
            if (grouped)
                segment(xa, xb, ly, width, rowKind != -1 ? rowKind : s.Marg[3]);
            segment(xb, right - 1, ly, width, kind);
        } else {
            // The mark of the row below is 0 if nothing in it is merged upwards, otherwise one
            // more than the last merged column. With a range of columns 0 to 2 and columns 0 and 1
            // merged, next is 2, so the line starts at the left edge of column 2 and leaves the
            // merged cells open.
            const int next = r + 1 < kMaxRows ? g.RowMergeMark[size_t(r + 1)] : 0;
            const int v = next <= 0 ? 0 : std::max(s.Marg[0] + 1, next);
            const int xv = v > s.Marg[0] ? left + xs[size_t(std::clamp(v, 0, columns))] : xa;
            int kind = s.Marg[3];
            int w = s.Marg[4] != -1 ? s.Marg[4] : width;
            // The range's own line style separates groups. Below the stored rows, and where the
            // whole range is merged and no new group starts, the ordinary style of the row is
            // used.
            if (r >= rows || next == s.Marg[1] + 1) {
                kind = rowKind != -1 ? rowKind : s.GyoSenSyu;
                w = width;
            }
            segment(left, xa, ly, width, rowKind != -1 ? rowKind : s.GyoSenSyu);
            if (next == -1)
                segment(xa, xv, ly, w, kind);
            else if (next == 1)
                segment(xaRight, xv, ly, w, kind);
            segment(xv, right - 1, ly, w, kind);
        }
    }
}

// Returns false if the host could not draw the symbol, and drawRow then writes the cell's text
// instead.
bool GridPainter::drawBarcodeCell(const CNTROL &entry, int left, int top, int right,
                                  int bottom, const QString &text)
{
    // The character count of a barcode column sits in its rounding-code byte.
    const int length = entry.code;
    QString data = CopyByDisplayWidth(text, length, 1);
    // An entry without the flag treats blanks at the end as padding, not as part of the code.
    if (!entry.flag)
        TrimTrailingBlanks(data);
    // Leaves 8 units free above and below. The top has the larger y, so it is moved down by
    // subtracting, and cellHeight comes out positive.
    top -= 8;
    bottom += 8;
    const int cellHeight = top - bottom;
    int height = cellHeight;
    // Bar symbols stay low in tall rows; square codes take the whole cell.
    if (!entry.text.contains(QStringLiteral("QR-Model")))
        height = std::min(height, 100);
    int symbolTop = top;
    // Places a symbol lower than its cell. With 200 units of room and a height of 100, Vpos 0
    // starts it 50 below the top, Vpos 1 sets it on the bottom, and other values leave it at the
    // top.
    if (s.Vpos == 0)
        symbolTop = top - (cellHeight - height) / 2;
    else if (s.Vpos == 1)
        symbolTop = bottom + height;
    // The height is passed as negative because the symbol extends downwards from symbolTop. The 20
    // units on each side keep the bars away from the column lines.
    return host.DrawBarcodeSymbol(dc, entry.text, data, left + 20, symbolTop, right - left - 40,
                                  -height, length)
           != 0;
}

// Returns true if the cell is finished, in which case drawRow writes no text. False also covers a
// shape text that names no shape and a column without a special entry.
bool GridPainter::drawSpecialCell(int column, int left, int top, int right, int bottom,
                                  const QString &text, bool noInset, bool shape)
{
    // A text that starts with "@", from a drawing macro or from the data,
    // names shapes: they are drawn in its place (a text that names none is
    // drawn as text).
    if (shape || text.startsWith(u'@')) {
        HostShapeDrawer shapes(host);
        return DrawItemShape(dc, left, top, right, bottom, s.CharPitch, text, &shapes) != 0;
    }
    // The first entry for the column decides, and later ones for the same column are not looked
    // at.
    const CNTROL *entry = nullptr;
    for (const CNTROL &e : s.Cntrol) {
        if (e.column == column) {
            entry = &e;
            break;
        }
    }
    if (!entry)
        return false;
    switch (entry->kind) {
    case 3: return drawBarcodeCell(*entry, left, top, right, bottom, text);
    case 4: {
        // An empty image name counts as drawn, so the cell stays blank.
        if (text.isEmpty())
            return true;
        // With noInset the caller has already applied the column's own vertical offset, and the
        // standard 4 units would come on top of it.
        RECT r{left, noInset ? top : top - 4, right, noInset ? bottom : bottom + 4};
        // Image names from data are resolved inside the image folders only.
        DrawImage(dc, host.imageContext(), text, &r, 1);
        return true;
    }
    case 5: {
        // Only empty cells are struck through. A cell with text goes back to drawRow as ordinary
        // text.
        if (!text.isEmpty())
            return false;
        const int pitch = s.CharPitch;
        host.SelectPen(dc, 1, 0, s.Color[G::H], 1, 0);
        // The cell rectangle was narrowed by half a pitch on each side. Adding it back makes the
        // diagonal run from the real left edge of the column to its right edge.
        dc->MoveTo(left - pitch / 2, bottom);
        dc->LineTo(right + pitch / 2, top);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
        return true;
    }
    default: return false;
    }
}

// Draws one row from left to right, and must be called from the top row down, because
// GetMergedCellText compares each row with marks left by the cells before it. For each cell it
// gets the text, lets macros change it, chooses colour and font, and then draws a shape, symbol,
// image or text.
void GridPainter::drawRow(int groupIndex, int row, int left, int top)
{
    const int pitch = s.CharPitch;
    const GRIDDATA_ITEM *group =
        groupIndex >= 0 && groupIndex < int(g.DataGroups.size())
            ? &g.DataGroups[size_t(groupIndex)] : nullptr;
    const bool stored = group && row < group->rowCount();
    const int rowTop = top - s.TytlHi - ys[size_t(row)];
    const int rowBottom = top - s.TytlHi - ys[size_t(row + 1)];

    const std::array<COLORREF, kMaxColumns> colour =
        rowColours(s.VerTxColor, s.CellTextColor, row);

    for (int c = 0; c < columns; ++c) {
        // Half a character is kept free on both sides. Column edges at 100 and 200 with a pitch of
        // 10 give a cell from 105 to 195.
        RECT cell{left + pitch / 2 + xs[size_t(c)], rowTop,
                  left + pitch / 2 + xs[size_t(c + 1)] - pitch, rowBottom};
        UINT flags = UINT(NormalizeAlignCode(s.appos[size_t(c)]));
        bool covered = false;
        QString text;
        // Column 0 is read even without a stored row, because its text may come from the fixed
        // labels in Static. The call may also move cell.bottom down over merged rows, so the
        // rectangles below are built after it.
        if (stored || c == 0)
            text = g.GetMergedCellText(groupIndex, row, c, covered, cell, ys.data());
        const int drawType = g.GetColumnDrawType(1, c);
        flags |= wrapFlags(drawType);
        int vpos = g.GetColumnVPos(1, c);

        // Insets from the column's offsets.
        const auto offset = c < kOffsetSlots ? g.ColumnOffsets[size_t(c)]
                                             : std::array<int, 2>{kNoOffset, kNoOffset};
        // Without an offset of its own the column uses a twelfth of the row pitch, but at most
        // half the font height: a pitch of 60 and a font height of 30 give 5.
        const int vInset = offset[1] != kNoOffset ? offset[1]
                                                   : std::min(s.RowPitch / 12, g.FontHeight / 2);
        // The offset counts from the column's edge, and cell already lies half a pitch inside it.
        const int hInset = offset[0] != kNoOffset ? offset[0] - pitch / 2 : 0;
        RECT inner{cell.left + hInset, cell.top - vInset, cell.right - hInset,
                   cell.bottom + vInset};
        RECT special = offset[1] != kNoOffset ? inner : cell;
        // One-line text at the top of a merged block is placed within the block's first row by the
        // grid's own Vpos. That puts it level with the unmerged cells beside it and not against
        // the upper line.
        if (drawType == 0 && vpos == 2 && s.Vpos != 2 && !text.isEmpty()
            && (cell.bottom < rowBottom || (c >= s.Marg[0] && c <= s.Marg[1]))) {
            vpos = s.Vpos;
            inner.bottom = rowBottom + vInset;
        }
        flags |= vposFlags(vpos);

        // Draw-time macros.
        COLORREF macroColour = kNoColor;
        int macroFont = -1, macroStyle = -1, strike = 0, join = 1;
        QString shape;
        if (stored) {
            // All macros of the column run in their stored order, and a later one overrides what
            // an earlier one set.
            for (const CNTROL &e : s.Cntrol) {
                if (e.kind != 9 || e.column != c || e.text.isEmpty())
                    continue;
                QString macro = e.text;
                // A macro starting with "case " tests the cell itself, so the missing head is
                // added. Columns count from 1 in macros: for c = 2 the head is "switch [3] ".
                if (macro.startsWith(QStringLiteral("case ")))
                    macro = QStringLiteral("switch [%1] ").arg(c + 1) + macro;
                const std::vector<QString> &cells = group->rows[size_t(row)];
                CMacroInterp context = CMacroInterp::InitForCell(
                    9, s.Tag, int(cells.size()), cells.data(),
                    std::span<const quint16>(g.ColumnFlags.data(), g.ColumnFlags.size()), c, row);
                // The record the pass shows: the page's in the normal layout,
                // the cell's, band row's or block's elsewhere.
                const int callerRow = std::max(passKey, 1);
                try {
                    const double value = context.Evaluate(macro, callerRow, host.macroHost());
                    const int f = context.resultFlags;
                    // A covered cell belongs to the block above and must stay without text.
                    // Colours, line styles and joins from its macro still take effect.
                    if (!covered && (f & CMacroInterp::ResultNumber)) {
                        const int index = g.KindOneIndex[size_t(c)];
                        if ((g.ColumnFlags[size_t(c)] & 0x1) && index < int(s.Cntrol.size())) {
                            const CNTROL &fmt = s.Cntrol[size_t(index)];
                            int places = 0, mode = 0;
                            SplitDigitPair(places, mode, fmt.code);
                            text = FormatNumberUsing(RoundByMode(value, places, mode), fmt.text);
                        } else {
                            text = NumberToText(value);
                        }
                    } else if (!covered && (f & CMacroInterp::ResultText)) {
                        text = context.textRegister;
                        if (g.ColumnFlags[size_t(c)] & 0x2) {
                            for (const CNTROL &date : s.Cntrol) {
                                if (date.column == c && date.kind == 2) {
                                    text = FormatDateText(text, date.text);
                                    break;
                                }
                            }
                        }
                    }
                    if (f & CMacroInterp::TextColorSet)
                        macroColour = COLORREF(context.textColor);
                    if (f & CMacroInterp::FontNoSet)
                        macroFont = context.fontIndex;
                    if (f & CMacroInterp::FontStyleSet)
                        macroStyle = context.fontStyle;
                    if ((f & CMacroInterp::ColmJoinSet) && context.colmJoin > 1) {
                        // With 4 columns, a join of 3 starting at c = 2 is cut down to 2.
                        join = std::min(context.colmJoin, columns - c);
                        for (int k = c; k <= c + join - 2 && k < kMaxColumns; ++k)
                            g.JoinMap[size_t(row)][size_t(k)] = 0;
                        // Makes drawVerticalLines go row by row, since a line drawn in one stroke
                        // could not leave a gap.
                        g.Joined = true;
                        // A join reaches no further than the last drawn column.
                        for (int k = c + 1; k < c + join; ++k)
                            inner.right += pitch * (s.len[size_t(k)] + 1);
                    }
                    if (f & CMacroInterp::LineStyleSet)
                        g.RowLineKind[size_t(row)] = context.lineStyle;
                    if (f & CMacroInterp::LineWidthSet)
                        g.RowLineWidth[size_t(row)] = context.lineWidth;
                    if (f & CMacroInterp::StrikeOutSet)
                        strike = context.strikeOut;
                    if (f & CMacroInterp::DrawItemSet)
                        shape = context.drawItemText;
                    // The horizontal alignment sits in the two lowest DT_ bits. They are cleared
                    // first because ORing centre and right together would give neither.
                    if (f & CMacroInterp::DrawHPosSet)
                        flags = (flags & ~UINT(3)) | UINT(NormalizeAlignCode(context.drawHPos));
                } catch (const MacroError &) {
                    // The cell keeps its text; the next macros still run.
                }
            }
        }
        if (drawType != 0)
            text = withLineBreaks(text);

        // Colour and font.
        const COLORREF textColour = macroColour != kNoColor ? macroColour : colour[size_t(c)];
        COLORREF previousColour = 0;
        const bool colourSet = textColour != kNoColor;
        if (colourSet)
            previousColour = dc->SetTextColor(textColour);
        const CFont *base = nullptr;
        // The font comes from the macro if its number exists, then from the column's own entry,
        // then from the grid's detail font.
        if (macroFont >= 0 && macroFont < host.FontCount())
            base = host.FontAt(macroFont);
        if (!base) {
            for (const FONTINFO &e : s.MeiFont) {
                if (e.column == c && e.font) {
                    base = e.font;
                    break;
                }
            }
        }
        const bool ownChoice = base != nullptr;
        if (!base)
            base = &detailFont;
        LOGFONT lf;
        base->GetLogFont(&lf);
        const int vertical = [&] {
            for (const COLMKAZARI &e : s.MojiTate) {
                if (e.column == c)
                    return e.value;
            }
            return -1;
        }();
        // Font angles are given in tenths of a degree, so 900 turns the text by 90 degrees. Any
        // value from 0 up also selects the vertical drawing further down, and -1 means ordinary
        // text.
        if (vertical >= 10) {
            lf.lfEscapement = 900;
            lf.lfOrientation = 900;
        }
        const int tags = [&] {
            for (const COLMKAZARI &e : s.DrawMode) {
                if (e.column == c)
                    return e.value;
            }
            return 0;
        }();
        const int kinsoku = [&] {
            for (const COLMKAZARI &e : s.Kinsok) {
                if (e.column == c)
                    return e.value;
            }
            return 0;
        }();
        const int style = macroStyle >= 0 ? macroStyle : s.FontKazari[size_t(c)];
        const bool styled = ApplyFontStyleFlags(lf, style);
        CFont cellFont;
        CFont *previousFont = nullptr;
        // drawPass has already selected the detail font, so a new font is created only if this
        // cell differs from it.
        if (styled || vertical >= 0 || ownChoice) {
            cellFont.CreateFontIndirect(&lf);
            previousFont = dc->SelectFont(&cellFont);
        }
        const bool shrink = (g.ColumnFlags[size_t(c)] & 0x20) != 0;
        CFont shrunk;
        // With parameter 0 the text is measured and made smaller once. Parameter 1 leaves the
        // fitting to DrawTextFitted below.
        if (shrink && g.ColumnKind6Param[size_t(c)] == 0 && !text.isEmpty()) {
            // Measuring works on copies, because DT_CALCRECT writes its result into the rectangle
            // and inner is still needed for drawing.
            RECT measured = inner;
            QString copy = text;
            DrawTextBox(dc, copy, &measured, flags | DT_CALCRECT, tags, 0, 0, 0, 0);
            const int width = measured.right - measured.left;
            const int height = std::abs(measured.top - measured.bottom);
            const int boxWidth = inner.right - inner.left;
            const int boxHeight = std::abs(inner.top - inner.bottom);
            const int fh = std::abs(lf.lfHeight);
            bool smaller = false;
            // One-line text only has to fit in width. Wrapped text also has to fit in height, and
            // in a box lower than two lines it may not exceed 4/3 of the font height: with a font
            // of 30 and a box of 50, a measured height of 45 is already too much.
            if (drawType == 0)
                smaller = width > boxWidth;
            else
                smaller = height > boxHeight || width > boxWidth
                          || (boxHeight < 2 * fh && height > fh * 4 / 3);
            if (smaller) {
                LOGFONT small = lf;
                // A height of -30 becomes -20. The width is set to 0 so that the system picks one
                // to suit the new height and does not keep the old width.
                small.lfHeight = lf.lfHeight * 2 / 3;
                small.lfWidth = 0;
                shrunk.CreateFontIndirect(&small);
                CFont *before = dc->SelectFont(&shrunk);
                // Keeps the font that was selected before the cell started, even when two fonts
                // were selected in turn.
                if (!previousFont)
                    previousFont = before;
            }
        }

        // A grid that has received no data shows nothing in a run that has data.
        if (!g.m_bDataReceived && host.m_nDataSourceKind == 2 && !(c == 0 && !s.Static.empty()))
            text.clear();
        // A grid without a fixed number of rows shows this notice in the cells of its first row on
        // the canvas, in place of their text.
        if (!host.m_bPrinting && !host.m_bControl && s.Rows == 0 && row == 0)
            text = QStringLiteral(u"可変長");

        bool drawn = false;
        // A macro's shape is drawn in addition to the cell's content, and in a covered cell too.
        // Its result is ignored, so the text still follows.
        if (!shape.isEmpty())
            drawSpecialCell(c, special.left, special.top, special.right, special.bottom, shape,
                            offset[1] != kNoOffset, true);
        if (!covered)
            drawn = drawSpecialCell(c, special.left, special.top, special.right, special.bottom,
                                    text, offset[1] != kNoOffset, false);
        if (!drawn && !covered && !text.isEmpty()) {
            if (shrink && g.ColumnKind6Param[size_t(c)] == 1) {
                DrawTextFitted(vertical >= 0 ? 1 : 0, dc, text, &inner, flags, tags, 0, 0, 0);
            } else if (vertical >= 0) {
                DrawVerticalTextBox(dc, text, &inner, flags, 0, 0, 0, 0);
            } else {
                if (strike)
                    host.SelectPen(dc, strike, 0, kNoColor, 1, 0);
                DrawTextBox(dc, text, &inner, flags, tags, 0, 0, strike ? 1 : 0, kinsoku);
                if (strike)
                    host.SelectPen(dc, 1, 0, 0, 1, 0);
            }
        }
        // The fonts of this cell are destroyed at the end of the loop body, so the earlier font
        // must be selected again before that.
        if (previousFont)
            dc->SelectFont(previousFont);
        if (colourSet)
            dc->SetTextColor(previousColour);
        if (join > 1)
            c += join - 1;
    }
}

// Each column can replace the font, text colour and text of the grid's titles. Its changes are
// undone before the next column, and the grid-wide font and colour at the end.
void GridPainter::drawTitles(int top, int left)
{
    if (s.TytlHi < 1)
        return;
    CFont *previousFont = dc->SelectFont(&titleFont);
    const COLORREF titleColour = s.Color[G::T];
    COLORREF previousColour = 0;
    if (titleColour != kNoColor)
        previousColour = dc->SetTextColor(titleColour);
    const int titleBottom = top - s.TytlHi;
    for (int c = 0; c < columns; ++c) {
        LOGFONT lf;
        bool own = false;
        for (const FONTINFO &e : s.TytlFont) {
            if (e.column == c && e.font) {
                e.font->GetLogFont(&lf);
                own = true;
                break;
            }
        }
        if (!own)
            titleFont.GetLogFont(&lf);
        const bool styled = ApplyFontStyleFlags(lf, s.tytlFontKazari[size_t(c)]);
        CFont columnFont;
        CFont *before = nullptr;
        if (styled || own) {
            columnFont.CreateFontIndirect(&lf);
            before = dc->SelectFont(&columnFont);
        }
        // A title set for the run goes before the stored one, and an empty one counts as not set.
        QString text = g.RunTitles[size_t(c)].isEmpty() ? s.titles[size_t(c)]
                                                         : g.RunTitles[size_t(c)];
        UINT flags = UINT(NormalizeAlignCode(s.tytlappos[size_t(c)]));
        const int drawType = g.GetColumnDrawType(0, c);
        flags |= wrapFlags(drawType);
        if (drawType != 0)
            text = withLineBreaks(text);
        flags |= vposFlags(g.GetColumnVPos(0, c));
        int h = 10;
        for (const TYTLKEISENINFO &e : s.TytlKeisen) {
            // Under a group title the column's title starts below the group's line, not at the top
            // of the grid. Other columns keep 10 units free.
            if (c >= e.first && c < e.first + e.count) {
                h = e.height;
                break;
            }
        }
        RECT r{left + xs[size_t(c)] + s.CharPitch / 2, top - h,
               left + xs[size_t(c + 1)] - s.CharPitch / 2, titleBottom + 10};
        COLORREF columnColour = kNoColor;
        for (const VERCOLORINFO &e : s.TytlClmTxColor) {
            if (e.column == c) {
                columnColour = e.colour;
                break;
            }
        }
        COLORREF beforeColour = 0;
        if (columnColour != kNoColor)
            beforeColour = dc->SetTextColor(columnColour);
        if (!text.isEmpty())
            DrawTextBox(dc, text, &r, flags, 0, 0, 0, 0, 0);
        if (columnColour != kNoColor)
            dc->SetTextColor(beforeColour);
        // Has to happen before columnFont goes out of scope, since a font should not be destroyed
        // while it is selected.
        if (before)
            dc->SelectFont(before);
    }
    if (titleColour != kNoColor)
        dc->SetTextColor(previousColour);
    dc->SelectFont(previousFont);
}

// The canvas drags column widths by these points: the left edge, then the
// right edge of every column, in the middle of the first detail row.
void GridPainter::markColumnHandles(int left, int top)
{
    TableHandlePoints &h = g.TableHandles();
    // One more point than columns is stored, so the limit of kMaxColumnPoints - 1 keeps the last
    // index inside the array.
    const int count = std::clamp(columns, 0, kMaxColumnPoints - 1);
    const int y = top - s.TytlHi - s.RowPitch / 2;
    for (int k = 0; k <= count; ++k)
        h.rowPoints[size_t(k)] = POINT{left + xs[size_t(k)], y};
    g.m_table.rowHandleCount = count;
    g.m_table.titleHeight = s.TytlHi;
    g.m_nFirstRow = 1;
}

void GridPainter::drawVerticalLines(int left, int top, int bottom, int rows)
{
    // drawRowLines leaves its last pen selected, so the plain one is set again here.
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    const COLORREF v = s.Color[G::V];
    // U is the colour of the lines between titles and falls back to the colour V of the detail
    // lines.
    const COLORREF u = s.Color[G::U] != kNoColor ? s.Color[G::U] : v;
    const int titleBottom = top - s.TytlHi;
    for (int j = 1; j < columns; ++j) {
        const int width = s.VDOT[size_t(j - 1)] != -1 ? s.VDOT[size_t(j - 1)] : s.DefVertDot;
        int start = 0;
        for (const TYTLKEISENINFO &e : s.TytlKeisen) {
            if (e.first < j && j < e.first + e.count)
                start = std::max(start, e.height);
        }
        const int lx = left + xs[size_t(j)];
        // After a join the line is drawn in pieces: the title part first, then one piece for each
        // row whose JoinMap entry is still -1.
        if (g.Joined) {
            host.SelectPen(dc, width, 0, u, 1, 0);
            if (width != 0 && top - start > titleBottom) {
                dc->MoveTo(lx, top - start);
                dc->LineTo(lx, titleBottom);
            }
            host.SelectPen(dc, width, 0, v, 1, 0);
            const int count = s.Rows != 0 ? s.Rows : rows;
            for (int r = 0; r < count && r < kMaxRows; ++r) {
                if (g.JoinMap[size_t(r)][size_t(j - 1)] != -1 || width == 0)
                    continue;
                const int y1 = titleBottom - ys[size_t(r)];
                // The last piece is cut at the grid's lower edge.
                const int y2 = std::max(titleBottom - ys[size_t(r + 1)], bottom);
                if (y1 <= bottom)
                    break;
                dc->MoveTo(lx, y1);
                dc->LineTo(lx, y2);
            }
        } else if (width != 0) {
            host.SelectPen(dc, width, 0, v, 1, 0);
            dc->MoveTo(lx, top - start);
            dc->LineTo(lx, bottom);
            // The title part is drawn a second time over the full line, so this has to come after
            // it.
            if (s.Color[G::U] != kNoColor && s.TytlHi > 0) {
                host.SelectPen(dc, width, 0, u, 1, 0);
                dc->MoveTo(lx, top - start);
                dc->LineTo(lx, titleBottom);
            }
        }
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

void GridPainter::drawGroupTitles(int left, int top)
{
    if (s.TytlKeisen.empty())
        return;
    CFont *previousFont = dc->SelectFont(&titleFont);
    const COLORREF lineColour = s.Color[G::U] != kNoColor ? s.Color[G::U] : s.Color[G::V];
    for (const TYTLKEISENINFO &e : s.TytlKeisen) {
        // A group may reach past the drawn columns when unused ones are left out, and clamping
        // keeps xs within range.
        const int first = std::clamp(e.first, 0, columns);
        const int last = std::clamp(e.first + e.count, 0, columns);
        const int x1 = left + xs[size_t(first)];
        const int x2 = left + xs[size_t(last)];
        const int ly = top - e.height;
        QString text = e.text;
        int height = g.FontHeight;
        // The breaks must be counted before withLineBreaks replaces them. Each one adds a line to
        // the height, so one break with a font height of 30 gives 60.
        const int breaks = int(text.count(QStringLiteral("\\n")));
        height += breaks * g.FontHeight;
        UINT flags = breaks > 0 ? 0x19 : 0x25;
        text = withLineBreaks(text);
        // The text stands directly on the group's line at ly, and grows upwards from it when it
        // has more lines.
        RECT r{x1 + s.CharPitch / 2, ly + height, x2 - s.CharPitch / 2, ly + 6};
        const COLORREF before = dc->SetTextColor(e.colour);
        if (!text.isEmpty())
            DrawTextBox(dc, text, &r, flags, 0, 0, 0, 0, 0);
        dc->SetTextColor(before);
        if (e.lineWidth != 0) {
            host.SelectPen(dc, e.lineWidth, 0, lineColour, 1, 0);
            dc->MoveTo(x1, ly);
            dc->LineTo(x2, ly);
        }
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    dc->SelectFont(previousFont);
}

// The region belongs to the caller, which has to keep it until it has removed the clip again.
bool GridPainter::clipRounded(int left, int top, int right, int bottom, CRgn &region)
{
    if (s.round <= 0 || s.RoundCorners == 0)
        return false;
    return SelectRoundedFrameClip(dc, left, top, right, bottom, s.round, s.RoundCorners, region);
}

// Paints the grid once for one key. Backgrounds come first, then titles, cells, ruled lines and
// group titles, and the frame last, so that each layer covers the one before. The cells must
// precede the lines because drawRow records the merges, joins and line styles that the line
// methods read.
int GridPainter::drawPass(int pass, int key)
{
    passKey = key;
    std::fill(g.RowMergeMark.begin(), g.RowMergeMark.end(), 0);
    int groupIndex = -1;
    // A grid fed with a single group shows that group in every pass, whatever the key.
    if ((g.SingleGroupFeed || s.AddCsvNo > 0) && !g.DataGroups.empty())
        groupIndex = 0;
    else
        groupIndex = g.FindGroup(key);
    if (groupIndex < 0 && s.FRAMEDIDP != 1)
        return 0;
    const GRIDDATA_ITEM *group = groupIndex >= 0 ? &g.DataGroups[size_t(groupIndex)] : nullptr;

    int rowsDrawn = 0, storedRows = 0;
    // A fixed grid draws all its rows, filled or not. On the design canvas a grid without a row
    // count shows one row so that there is something to work on.
    if (design || (s.RowExpFG == 0 && s.Rows > 0)) {
        rowsDrawn = s.Rows != 0 ? s.Rows : (design ? 1 : 0);
        storedRows = group ? group->rowCount() : 0;
    } else {
        // Otherwise the grid grows with its data: it ends at the last filled row, and with
        // RowExpFG 1 at no more than Rows.
        const int last = group ? g.LastFilledRow(*group) : -1;
        rowsDrawn = last + 1;
        if (s.RowExpFG == 1 && s.Rows > 0)
            rowsDrawn = std::min(rowsDrawn, s.Rows);
        storedRows = rowsDrawn;
    }
    rowsDrawn = std::clamp(rowsDrawn, 0, kMaxRows);
    storedRows = std::clamp(storedRows, 0, kMaxRows);
    // -1 means that a stored row has not yet been compared with the one above. Rows beyond the
    // data keep 0, which counts as not merged.
    for (int r = 0; r < storedRows; ++r)
        g.RowMergeMark[size_t(r)] = -1;
    // GetMergedCellText takes its limit from this value, so it must be set before the first row is
    // drawn.
    s.CurRows = storedRows;
    const int detail = rowsDrawn == 0 ? 0
                       : s.Rows == 0 ? ys[size_t(rowsDrawn)]
                                     : ys[size_t(std::min(rowsDrawn, s.Rows))];

    int top = y;
    // Starts half a character left of the origin. Cells are inset by the same amount, so their
    // text begins exactly at x.
    int left = x - s.CharPitch / 2;
    switch (info.nLayout) {
    case 1:
        // Only band 2 is repeated over a sheet, and other bands are drawn in the first pass alone.
        if (pass > 0 && g.m_nBand != 2)
            return 0;
        if (stickerPasses) {
            FrameCopies copies;
            copies.startCell = stickerStart;
            POINT offset{};
            FrameCopyOffset(FrameObject{}, info, host, copies, pass, 0, &offset);
            left += offset.x;
            top += offset.y;
        }
        break;
    case 2: {
        const int band = g.m_nBand;
        const int offset = host.GetBandOffset(band, info.nPage);
        bool found = false;
        for (const CLaderPage &page : host.m_ladderPages) {
            if (page.nPage != info.nPage)
                continue;
            for (const LADERELEMENT &e : page.elements) {
                if (e.nBand != band)
                    continue;
                // Repeating bands must match the key as well, as several elements of the same band
                // can be on the page.
                if ((band == 2 || band >= 500) && e.nRow != key)
                    continue;
                top = y + (e.nY - offset);
                found = true;
                break;
            }
            if (found)
                break;
        }
        if (!found)
            return 0;
        break;
    }
    default: break;
    }
    const int right = left + xs[size_t(columns)];
    const int titleBottom = top - s.TytlHi;
    const int bottom = titleBottom - detail;

    if (dc->WantsObjectMarkup())
        BeginHtmlObject(dc, CGridObj::kPrintType, left, top, right, bottom, nullptr, 0, -1, -1,
                        QString());

    // Declared at this level so that it outlives all the drawing that is clipped to it.
    CRgn roundClip;
    const bool clipped = clipRounded(left, top, right, bottom, roundClip);

    // Backgrounds.
    if (s.Color[G::Y] != kNoColor)
        fillRect(RECT{left, top, right, top - s.TytlHi - 1}, s.TYTLAMI, s.Color[G::Y]);
    // Colours of single title columns are painted over the common title background.
    for (const VERCOLORINFO &e : s.TytlClmPsColor) {
        if (e.column < 0 || e.column >= columns || e.colour == kNoColor)
            continue;
        fillRect(RECT{left + xs[size_t(e.column)], top, left + xs[size_t(e.column + 1)],
                      top - s.TytlHi - 1},
                 0, e.colour);
    }
    if (s.Color[G::P] != kNoColor && detail > 0)
        fillRect(RECT{left, titleBottom, right, bottom}, s.AMI, s.Color[G::P]);
    if (s.GyoSenSyu == 10) {
        for (int r = 0; r < rowsDrawn; ++r) {
            // With BandSize set, rows 0, 2 and 4 get a band. With BandSize 0 it is rows 1, 3 and
            // 5.
            if ((s.BandSize != 0) == (r % 2 == 0))
                fillRowBand(r, left, top);
        }
    }
    // The designer's light frame (32861), once, around the rectangle this
    // pass gives the grid: the titles and lines then draw over it.
    if (pass == 0 && host.m_bObjectFrame && host.designerMarks())
        DrawObjectFrame(dc, host, RECT{left, top, right, bottom});

    drawTitles(top, left);

    // Detail.
    COLORREF previousColour = 0;
    const bool detailColour = s.Color[G::C] != kNoColor;
    if (detailColour)
        previousColour = dc->SetTextColor(s.Color[G::C]);
    // All cell backgrounds are painted before any text, since the text of a joined or merged cell
    // reaches into its neighbours and would be covered.
    for (int r = 0; r < rowsDrawn; ++r)
        fillColumnColors(left, top, r);
    CFont *previousFont = dc->SelectFont(&detailFont);
    drawRulerMarks(top, bottom, left);
    if (group || !s.Static.empty()) {
        // The labels in Static can be more numerous than the data rows, so the larger count is
        // taken, then limited to the rows that are drawn.
        int count = std::max(group ? group->rowCount() : 0, int(s.Static.size()));
        count = std::min(count, rowsDrawn);
        if (s.RowExpFG == 0 && s.Rows > 0)
            count = std::min(count, s.Rows);
        for (int r = 0; r < count; ++r)
            drawRow(groupIndex, r, left, top);
    }
    dc->SelectFont(previousFont);
    if (detailColour)
        dc->SetTextColor(previousColour);
    drawRowLines(storedRows, top, bottom, left, right);

    drawVerticalLines(left, top, bottom, rowsDrawn);
    drawGroupTitles(left, top);
    if (s.TytlKeisendot[0] > 0 && rowsDrawn > 0 && s.TytlHi > 0) {
        const int kind = s.TytlKeisendot[1] == 0xFFFF ? 0 : s.TytlKeisendot[1];
        host.SelectPen(dc, s.TytlKeisendot[0], kind == kRuledLineDouble ? 0 : kind,
                       s.Color[G::F], 1, 0);
        DrawRuledLine(dc, left, titleBottom, right - 1, titleBottom, kind, false, 0);
    }
    // The clip is lifted before the frame is drawn, as the frame runs along the clip's own edge
    // and would be partly cut off.
    if (clipped) {
        host.SetStickerClip(dc, 0);
        dc->SelectClipRgn(nullptr);
    }
    if (s.Keisendot > 0) {
        host.SelectPen(dc, s.Keisendot, 0, s.Color[G::F], 1, 0);
        BrushScope hollow(dc, nullptr);
        if ((s.round > 0 && s.RoundCorners != 0) || s.RoundCorners > 15)
            DrawStyledRuleLine(dc, left, top, right, bottom, s.round, s.round, s.Keisendot,
                               BYTE(s.RoundCorners));
        else
            DrawRectOutline(dc, left, top, right, bottom);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    // The canvas works with one rectangle per grid, so only the first pass records it, along with
    // the column handles.
    if (!host.m_bPrinting && pass == 0) {
        g.m_rect = RECT{left, top, right, bottom};
        g.DesignFrame = g.m_rect;
        markColumnHandles(left, top);
    }
    // Passes that returned early never get here, so the mark set to false in draw() stays unless
    // something was really drawn.
    host.Marks().SetDrawn(g, true);
    return bottom;
}

// Resets the state that macros and merging leave in the grid, decides whether and for which keys
// to draw, prepares the fonts and edges, and then runs the passes. Returns the lowest y reached,
// or 0 if nothing was drawn.
int GridPainter::draw()
{
    g.RowLineKind.fill(-1);
    g.RowLineWidth.fill(-1);
    for (auto &row : g.JoinMap)
        row.fill(-1);
    g.Joined = false;
    g.RowMergeMark.fill(-1);
    g.m_roundness = SIZE{s.round, s.round};
    host.Marks().SetDrawn(g, false);
    if (!appears())
        return 0;
    // Has to come before detailFont is copied from OwnFont below and before the passes use
    // CharPitch.
    if (s.CharPitch <= 0 || g.RefitPitch || !g.OwnFont.isCreated())
        g.FitFontToPitch(dc);

    std::vector<int> keys;
    collectPasses(keys);
    if (keys.empty())
        return 0;
    // The same test as in collectPasses: only if the keys came from a sheet does each pass get its
    // own place on it.
    if (info.nLayout == 1 && (g.m_nBand == 2 || s.DATAKAIPG) && info.nPage >= 1
        && int(host.m_sheets.size()) >= info.nPage) {
        stickerPasses = true;
        stickerStart = host.m_sheets[size_t(info.nPage - 1)].nStartCell;
    }

    LOGFONT lf;
    CFont *title = g.ColumnFont(0, -1);
    if (title && title->isCreated())
        title->GetLogFont(&lf);
    else
        lf.lfHeight = 35;
    titleFont.CreateFontIndirect(&lf);
    LOGFONT dl;
    g.OwnFont.GetLogFont(&dl);
    detailFont.CreateFontIndirect(&dl);
    layout();

    int lowest = 0;
    // Positions further down the page are smaller, so the lowest edge is the minimum. A pass that
    // draws nothing returns 0 and does not change it.
    for (size_t p = 0; p < keys.size(); ++p)
        lowest = std::min(lowest, drawPass(int(p), keys[p]));

    if (!host.m_bPrinting && s.UnDispFG && design) {
        host.SelectPen(dc, 1, 0, RGB(255, 0, 0), 1, 0);
        dc->MoveTo(g.m_rect.left, g.m_rect.top);
        dc->LineTo(g.m_rect.right, g.m_rect.bottom);
        dc->MoveTo(g.m_rect.left, g.m_rect.bottom);
        dc->LineTo(g.m_rect.right, g.m_rect.top);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
    }
    return lowest;
}

// Returns the text of a cell and joins equal cells that stand below each other. A cell equal to
// the one above becomes covered and empty, and the first cell of a run gets a taller rectangle.
// RowMergeMark carries the progress within a row, so each cell must be asked for once per pass,
// from left to right and from the top down. A second call for a covered cell would no longer
// report it as covered.
QString CGridObj::GetMergedCellText(int groupIndex, int row, int column, bool &covered,
                                    RECT &cell, const int *ys) const
{
    covered = false;
    const GRIDDATA_ITEM *group = groupIndex >= 0 && groupIndex < int(DataGroups.size())
                                     ? &DataGroups[size_t(groupIndex)] : nullptr;
    auto textAt = [&](int r, int c) -> QString {
        // A fixed label replaces the data in column 0, also for comparing. Cells outside the data
        // read as empty, so two empty cells in the range count as equal.
        if (c == 0 && r < int(d.Static.size()))
            return d.Static[size_t(r)];
        if (!group || r < 0 || r >= group->rowCount()
            || c >= int(group->rows[size_t(r)].size()))
            return QString();
        return group->rows[size_t(r)][size_t(c)];
    };
    const QString text = textAt(row, column);
    // Merging applies only with Marg[2] at 0 and only inside the column range. Other cells leave
    // the marks alone.
    if (d.Marg[2] != 0 || column < d.Marg[0] || column > d.Marg[1])
        return text;
    int limit = column == 0 ? std::max(group ? group->rowCount() : 0, int(d.Static.size()))
                            : (group ? group->rowCount() : 0);
    limit = std::min(limit, int(d.CurRows));
    if (d.Rows > 0)
        limit = std::min(limit, d.Rows);
    limit = std::clamp(limit, 0, kMaxRows);
    // The method is const for its callers but has to record the merge for drawRowLines.
    auto &marks = const_cast<std::array<int, kMaxRows> &>(RowMergeMark);
    if (row > 0 && row < limit && text == textAt(row - 1, column)) {
        const int mark = marks[size_t(row)];
        // A column may merge only if the one before it in the range merged too, which the mark
        // shows by being equal to this column, or if it is the first one tested. With column 0
        // merged the mark is 1, so column 1 may follow. If column 0 differs, the mark becomes 0
        // and column 1 stays separate even with equal text.
        if (mark == -1 || mark == column || (column == 0 && mark == 0)) {
            marks[size_t(row)] = column + 1;
            covered = true;
            return QString();
        }
    } else if (row < kMaxRows && marks[size_t(row)] == -1) {
        marks[size_t(row)] = 0;
    }
    int run = 0;
    const int from = std::max(d.Marg[0], 0);
    for (int r = row + 1; r < limit; ++r) {
        bool same = true;
        // A row joins the run only if the range's columns up to this one all repeat, the same
        // condition under which that row will later report itself covered.
        for (int c = from; c <= column; ++c) {
            if (textAt(r, c) != textAt(r - 1, c)) {
                same = false;
                break;
            }
        }
        if (!same)
            break;
        ++run;
    }
    // Row edges at 0, 40, 80 and 120 with two equal rows below row 0 lower the bottom by 120 - 40
    // = 80, which covers rows 1 and 2.
    if (run > 0 && ys)
        cell.bottom -= ys[row + 1 + run] - ys[row + 1];
    return text;
}

int CGridObj::Draw(CFDC *dc, const PrintInfo &info, DrawerHost &host, int previewDraw)
{
    if (!dc)
        return 0;
    PreviewDraw = previewDraw;
    // The painter lives for this one call, so edges, fonts and sheet positions are worked out anew
    // for each draw.
    GridPainter painter(*this, dc, info, host);
    return painter.draw();
}
