// The row-dependent ruled lines of one output page of the table: lines
// between rows with the overrides of data commands and macros, the every-N
// line and grouped display; caption bands of the title; the frame that leaves
// out erased slots; and the clip region of the rounded frame.

#include "engine/table/tablelines.h"

#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/frameregion.h"
#include "engine/device/geometry.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <climits>

using namespace tablelimits;

namespace {

COLORREF colourOr(COLORREF colour, COLORREF fallback)
{
    return colour == kNoColor ? fallback : colour;
}

// The first entry of the row; when the entry right after it names the same
// row, that later one (a second command for a row corrects the first).
int rowEntry(std::span<const HORIZINFO> list, int row)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].nRow != row)
            continue;
        if (i + 1 < list.size() && list[i + 1].nRow == row)
            return list[i + 1].nValue;
        return list[i].nValue;
    }
    return -1;
}

// A line segment in a pen of the width and kind; kinds of 9 and more keep the
// pen's width (the double line draws itself).
void ruled(CFDC *dc, DrawerHost &host, int width, int kind, COLORREF colour, int x1, int y1,
           int x2, int y2, bool vertical = false)
{
    if (width == 0 || (x1 == x2 && y1 == y2))
        return;
    CPen *previous = host.SelectPen(dc, width, kind >= 9 ? 0 : kind, colour, 0, 0);
    DrawRuledLine(dc, x1, y1, x2, y2, kind, vertical, 0);
    dc->SelectPen(previous);
}

// The same in a run of rules: the run's pens keep the pen between rules.
void ruled(TableRulePens &pens, CFDC *dc, int width, int kind, COLORREF colour, int x1, int y1,
           int x2, int y2)
{
    if (width == 0 || (x1 == x2 && y1 == y2))
        return;
    pens.use(width, kind >= 9 ? 0 : kind, colour);
    DrawRuledLine(dc, x1, y1, x2, y2, kind, false, 0);
}

// x of the left edge of column `column` counted from `from`, shown columns only.
long long columnsWidth(const CTblPrtObj &t, int from, int to, int pitch)
{
    long long w = 0;
    for (int c = std::max(0, from); c < std::min(to, kColumns); ++c)
        if (t.ColumnShown(c))
            w += (std::clamp(t.s.len[size_t(c)], 0, 10000) + 1LL) * pitch;
    return w;
}

int clampX(long long x)
{
    return int(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

int CTblPrtObj::GetRowLineThick(int row, int lastRow) const
{
    if (row > lastRow)
        return -1;
    // A data command's width for the row wins over a decoration macro's.
    const int width = rowEntry(m_lineWidthOrder.of(m_rowLineWidths, row, row + 1), row);
    return width != -1 ? width : rowEntry(m_pageLineWidths, row);
}

int CTblPrtObj::GetRowLineStyle(int row, int lastRow) const
{
    if (row > lastRow)
        return -1;
    const int style = rowEntry(m_lineStyleOrder.of(m_rowLineStyles, row, row + 1), row);
    return style != -1 ? style : rowEntry(m_pageLineStyles, row);
}

int DrawTableRowLines(CTblPrtObj &t, CFDC *dc, DrawerHost &host, const TablePageGeometry &g,
                      const TablePageRows &rows)
{
    const TBLSETTING &s = t.s;
    const int r = g.slotHeight;
    const int E = g.left, R = g.right, B = g.detailBottom;
    const int lastRow = g.firstRow + g.rows - 1;
    const COLORREF colour = colourOr(s.colorH, 0);
    const int count = int(rows.rows.size());
    // Row and line count of slot j; beyond the rows, one line of no row.
    auto rowOf = [&](int j) { return j < count ? rows.rows[size_t(j)] : lastRow + 1 + (j - count); };
    auto linesOf = [&](int j) { return j < count ? rows.lines[size_t(j)] : 1; };
    auto erased = [&](int j) { return t.SlotErased(j) && t.SlotErased(j + 1); };
    const int mode = s.Marg[0] >= 0 && s.Marg[1] >= s.Marg[0] ? s.Marg[2] : -1;
    TableRulePens pens(dc, host);

    int G = count > 0 ? g.titleBottom - r * linesOf(0) : g.titleBottom;
    int j = 0;
    // Slots of an area bigger than any sheet are not walked.
    constexpr int kMaxSlots = 100000;
    if (mode < 0) {
        const int N = s.NGyoCnt[0];
        for (; G > B && j < kMaxSlots; ++j) {
            const int n = rowOf(j);
            int width, kind;
            if (N > 0 && (j + 1) % N == 0 && s.NGyoCnt[1] != 255) {
                width = s.NGyoCnt[1];
                kind = s.NGyoCnt[2];
            } else {
                width = t.GetRowLineThick(n, lastRow);
                if (width == -1)
                    width = s.GYODOT;
                kind = s.GyoSenSyu;
            }
            if (const int style = t.GetRowLineStyle(n, lastRow); style != -1)
                kind = style;
            if (width != 0 && !erased(j))
                ruled(pens, dc, width == -1 ? 1 : width, kind, colour, E, G, R, G);
            G -= r * linesOf(j + 1);
        }
        return j;
    }

    const int first = std::clamp(s.Marg[0], 0, kColumns - 1);
    const int last = std::clamp(s.Marg[1], first, kColumns - 1);
    const int x1 = clampX(E + columnsWidth(t, 0, first, g.pitch));
    const int x2 = clampX(x1 + columnsWidth(t, first, last + 1, g.pitch));
    const int margKind = s.Marg[3];
    const int margWidth = s.Marg[4];
    if (mode > 0) {
        // Fixed groups: a group line every `mode` slots across the range.
        for (; G > B && j < kMaxSlots; ++j) {
            const bool groupLine = (j + 1) % mode == 0;
            const int n = rowOf(j);
            int kind = groupLine ? margKind : s.GyoSenSyu;
            if (const int style = t.GetRowLineStyle(n, lastRow); style != -1)
                kind = style;
            int width = t.GetRowLineThick(n, lastRow);
            if (width == -1)
                width = groupLine && margWidth != -1 ? margWidth : s.GYODOT;
            if (width != 0 && !erased(j)) {
                ruled(pens, dc, width == -1 ? 1 : width, kind, colour, E, G, x1, G);
                if (groupLine)
                    ruled(pens, dc, width == -1 ? 1 : width, kind, colour, x1, G, x2, G);
                ruled(pens, dc, width == -1 ? 1 : width, kind, colour, x2, G, R, G);
            }
            G -= r;
        }
        return j;
    }

    // Grouped display of equal values: under a row, the line leaves out the
    // columns the next row repeats (its merge state says from where it differs).
    // With a second range (its first column above 0) the first range's line
    // runs up to the second range's left edge and the second's from there.
    const bool second = s.SinglMarg[0] > 0 && s.SinglMarg[1] >= s.SinglMarg[0];
    const int firstB = std::clamp(s.SinglMarg[0], 0, kColumns - 1);
    const int lastB = std::clamp(s.SinglMarg[1], firstB, kColumns - 1);
    const int xs = second ? clampX(E + columnsWidth(t, 0, firstB, g.pitch)) : R;
    for (; G > B && j < kMaxSlots; ++j) {
        const int n = rowOf(j);
        const bool beyond = j + 1 >= count;
        const int next = beyond ? -1 : rows.rows[size_t(j + 1)];
        int width = t.GetRowLineThick(n, lastRow);
        if (width == -1)
            width = margWidth != -1 ? margWidth : s.GYODOT;
        const int style = t.GetRowLineStyle(n, lastRow);
        // Where the line under the row starts again within a range whose left
        // edge is `left` (from where the next row differs), and its kind there.
        const auto resumes = [&](const std::vector<std::uint8_t> &states, int rangeFirst,
                                 int rangeLast, int left, int &kind) {
            int v = next >= 0 && next < int(states.size()) ? states[size_t(next)] : 0xFF;
            if (v == 0xFF)
                v = 0;
            kind = beyond || v == rangeLast + 1 ? s.GyoSenSyu : margKind;
            if (style != -1)
                kind = style;
            return v < 1 ? left
                         : clampX(left + columnsWidth(t, rangeFirst, std::min(v, rangeLast + 1),
                                                      g.pitch));
        };
        if (width == 0 || erased(j)) {
            G -= r * linesOf(j + 1);
            continue;
        }
        const int w = width == -1 ? 1 : width;
        int kind = 0;
        const int xu = resumes(t.m_mergeA, first, last, x1, kind);
        ruled(pens, dc, w, kind, colour, E, G, x1, G);
        if (xu < xs)
            ruled(pens, dc, w, kind, colour, xu, G, xs, G);
        if (second) {
            const int xuB = resumes(t.m_mergeB, firstB, lastB, xs, kind);
            if (xuB < R)
                ruled(pens, dc, w, kind, colour, xuB, G, R, G);
        }
        G -= r * linesOf(j + 1);
    }
    return j;
}

void DrawTableTitleLines(const CTblPrtObj &t, CFDC *dc, DrawerHost &host,
                         const TablePageGeometry &g, const std::vector<int> &titleEdges)
{
    const TBLSETTING &s = t.s;
    if (s.TytlHi <= 0)
        return;
    const int p = g.pitch;
    const int h = std::clamp(t.m_nRowPitch, 1, 20000);
    const int carry = s.KurikosiKind != 0 ? h : 0;
    const int y0 = g.top;
    const COLORREF lineColour = colourOr(s.colorU, colourOr(s.colorV, 0));
    // Headings after the first title split mark stand on lines below: the
    // title's vertical lines end at that mark's boundary.
    int count = std::min(s.TytlcolmCnt, int(titleEdges.size()) - 1);
    if (s.tytlSplitCount > 0)
        count = std::clamp(s.tytlSplitPos[0] + 1, 0, count);
    auto drawn = [&](int c) { return c >= 0 && c < kColumns && t.m_titleWidths[size_t(c)] >= 0; };

    // Vertical lines: a boundary inside a caption band starts below the band.
    for (int k = 1; k < count; ++k) {
        const int x = titleEdges[size_t(k)];
        if (x + p >= g.right)
            break;
        if (!drawn(k - 1))
            continue;
        int c = 0;
        for (const TYTLKEISENINFO &band : s.tytlkeisen) {
            int hiddenInBand = 0;
            for (int col = band.nColumn; col < band.nColumn + band.nCount && col < kColumns; ++col)
                hiddenInBand += col >= 0 && !drawn(col) ? 1 : 0;
            if (band.nColumn < k && k < band.nColumn + band.nCount - hiddenInBand)
                c = std::max(c, band.nHeight);
        }
        const int w = s.TytlVDot[size_t(k - 1)] == -1 ? s.DefVerDot : s.TytlVDot[size_t(k - 1)];
        if (w > 0 && y0 - c > y0 - s.TytlHi + carry)
            ruled(dc, host, w, 0, lineColour, x, y0 - c, x, y0 - s.TytlHi + carry, true);
    }

    // Caption bands: the caption over its columns, the band's lower line under it.
    if (s.tytlkeisen.empty())
        return;
    const int fh = std::abs(dc->GetTextExtent(QStringLiteral("あ")).cy);
    const COLORREF textColour = dc->SetTextColor(0);
    dc->SetTextColor(textColour);
    for (const TYTLKEISENINFO &band : s.tytlkeisen) {
        if (band.nColumn < 0 || band.nCount < 1 || band.nColumn > count)
            continue;
        const int x1 = titleEdges[size_t(band.nColumn)];
        if (x1 > g.right)
            continue;
        const int x2 =
            std::min(titleEdges[size_t(std::min(band.nColumn + band.nCount, count))], g.right);
        if (x1 >= x2)
            continue;
        const int yb = y0 - band.nHeight;
        QString text = band.text;
        const int breaks = int(text.count(QStringLiteral("\\n")));
        RECT box{x1 + p / 2, yb + fh + 6, x2 - p / 2, yb};
        if (band.color != kNoColor)
            dc->SetTextColor(band.color);
        if (breaks > 0) {
            box.top += fh * breaks;
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            box.top = GetTextBlockTop(dc, box.left, box.top, box.right, box.bottom, text,
                                      DT_CENTER | DT_WORDBREAK, 1);
            DrawTextBox(dc, text, &box, DT_CENTER | DT_BOTTOM | DT_WORDBREAK, 0, 0, 0, 0, 0);
        } else {
            DrawTextBox(dc, text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0, 0, 0, 0);
        }
        dc->SetTextColor(textColour);
        if (band.nWidth != 0)
            ruled(dc, host, band.nWidth, 0, lineColour, x1, yb, x2, yb);
    }
}

void DrawTableFrameWithGaps(const CTblPrtObj &t, CFDC *dc, const TablePageGeometry &g,
                            const TablePageRows &rows, int slotsWalked)
{
    const TBLSETTING &s = t.s;
    const int letters = s.roundLetters & 0xFF;
    const int l = s.round / 2;
    const bool A = letters & 0x01, B = letters & 0x02, C = letters & 0x04, D = letters & 0x08;
    const bool rightOff = letters & 0x20, leftOff = letters & 0x80;
    const int left = g.left, right = g.right;
    auto side = [&](int x, int yTop, int yBottom) {
        if (yTop == yBottom)
            return;
        dc->MoveTo(x, yTop);
        dc->LineTo(x, yBottom);
    };
    const int titleBottom = g.titleBottom;
    // Through the title area, below a rounded corner.
    if (s.TytlHi != 0) {
        side(left, g.top - (A ? l : 0), titleBottom);
        side(right, g.top - (B ? l : 0), titleBottom);
    }
    const int count = int(rows.rows.size());
    int y = titleBottom;
    const int n = std::clamp(slotsWalked, 0, 100000);
    for (int j = 0; j < n; ++j) {
        const int height = g.slotHeight * (j < count ? rows.lines[size_t(j)] : 1);
        if (!t.SlotErased(j)) {
            if (!rightOff)
                side(right, y, y - height);
            if (!leftOff)
                side(left, y, y - height);
        }
        y -= height;
    }
    // The slot after them reaches the detail bottom.
    const bool summary = g.bottom != g.detailBottom;
    if (!t.SlotErased(n) && y > g.detailBottom) {
        const int endRight = g.detailBottom + (!summary && C ? l : 0);
        const int endLeft = g.detailBottom + (!summary && D ? l : 0);
        if (!rightOff && y > endRight)
            side(right, y, endRight);
        if (!leftOff && y > endLeft)
            side(left, y, endLeft);
    }
    if (summary) {
        side(left, g.detailBottom, g.bottom + (D ? l : 0));
        side(right, g.detailBottom, g.bottom + (C ? l : 0));
    }
    // Top and bottom edges with their corners; the sides were drawn above.
    int flags = letters | 0x20 | 0x80;
    if (s.TytlHi == 0 && t.SlotErased(0))
        flags |= 0x10;
    if (!summary && t.SlotErased(n))
        flags |= 0x40;
    DrawStyledRuleLine(dc, left, g.top, right, g.bottom, s.round, s.round, s.Keisendot,
                       BYTE(flags));
}

TableClip::TableClip(const CTblPrtObj &t, CFDC *dc, const TablePageGeometry &g) : m_dc(dc)
{
    const TBLSETTING &s = t.s;
    const int corners = s.roundLetters & 0x0F;
    const bool rounded = s.round != 0 && corners != 0;
    if (!dc || (!rounded && s.splitCount == 0))
        return;
    CRgn region;
    MakeRoundedFrameRegion(dc, g.left, g.top, g.right, g.bottom, rounded ? s.round : 0, corners,
                           region);
    // Narrowed into the clip in force, so that the table never draws outside
    // what the page allows.
    if (const CDC *attached = dc->GetAttachedDC())
        m_hadClip = attached->GetClipRgn(&m_saved) == 1;
    if (dc->SelectClipRgnMode(&region, RGN_AND) == RGN_ERROR)
        return;
    m_active = true;
}

void TableClip::release()
{
    if (!m_active)
        return;
    m_active = false;
    m_dc->SelectClipRgn(m_hadClip ? &m_saved : nullptr);
}

TableRulePens::~TableRulePens()
{
    release();
}

void TableRulePens::release()
{
    if (m_selected)
        m_dc->SelectPen(m_previous);
    m_selected = false;
}

void TableRulePens::use(int width, int kind, COLORREF colour)
{
    if (m_selected && width == m_width && kind == m_kind && colour == m_colour)
        return;
    CPen *previous = m_host.SelectPen(m_dc, width, kind, colour, 0, 0);
    if (!m_selected)
        m_previous = previous;
    m_selected = true;
    m_width = width;
    m_kind = kind;
    m_colour = colour;
}
