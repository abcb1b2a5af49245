// Drawing of a cross table: one sheet is one row page on the column pages
// folded onto it; each block gets its title and detail backgrounds, title
// rows, row backgrounds, data cells, ruled lines and frame through CFDC.

#include "engine/crosstable/crossobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"
#include "engine/drawers/hostshapes.h"
#include "engine/macro/macrointerp.h"

#include <algorithm>

using namespace crosslimits;

namespace {

UINT wrapFlags(int drawType)
{
    switch (drawType) {
    case 0: return DT_SINGLELINE;
    case 2: return DT_WORDBREAK;
    case 3: return 0xF0000;
    default: return 0;
    }
}

UINT vposFlags(int vpos)
{
    return vpos == 1 ? DT_BOTTOM : vpos == 2 ? 0 : DT_VCENTER;
}

// What a draw-time macro asked of one cell.
struct CellMacro {
    bool number = false, text = false;
    double value = 0;
    QString textValue;
    COLORREF textColor = kNoColor, fillColor = kNoColor;
    int font = -1, style = -1, hpos = -1;
    QString drawItem;
};

class BlockPainter {
public:
    BlockPainter(CClossTblObj &t, CFDC *dc, DrawerHost &host, int page, int columnPage,
                 int foldOffset)
        : t(t), s(t.s), dc(dc), host(host), page(page), columnPage(columnPage)
    {
        const bool first = page == 1;
        originX = first ? s.pnt.x : s.nextpnt.x;
        originY = (first ? s.pnt.y : s.nextpnt.y) - foldOffset;
        pitch = t.CellWidth;
        for (int c = 0; c < t.FieldCount; ++c) {
            if (t.ColumnPage[size_t(c)] == 0 || t.ColumnPage[size_t(c)] == columnPage + 1)
                shown.push_back(c);
        }
        int x = originX - pitch / 2;
        for (int c : shown) {
            lefts.push_back(x);
            x += (t.ColumnWidth[size_t(c)] + 1) * pitch;
        }
        left = originX - pitch / 2;
        right = x;
        const CClossTblObj::PAGEINF &p = t.PageList[size_t(page - 1)];
        firstRow = p.FirstRow;
        rowCount = p.RowCount;
        int lines = 0;
        for (int r = firstRow; r < firstRow + rowCount; ++r)
            lines += t.Rows[size_t(r)].marker ? 0 : t.Rows[size_t(r)].lines;
        positions = lines;
        if (s.OutlineType == 0 && (p.BreakAfter || lines == 0))
            positions = std::max(lines, first ? t.Page1Rows : t.NextPageRows);
        titleBottom = originY - s.TytlHi;
        bottom = titleBottom - positions * t.RowPitch;
    }

    int draw();

private:
    void fill(const RECT &r, COLORREF colour, int rop = 0);
    void drawTitles();
    int titleRowTop(int row) const;
    void paintRows();
    void drawRows();
    void drawLines();
    CellMacro runCellMacros(int row, int column, bool forDrawing);
    COLORREF columnColour(const std::vector<CrossColorPair> &list, int column) const;
    bool joinCovers(int row, int edgeColumn) const;

    CClossTblObj &t;
    const CrossSettings &s;
    CFDC *dc;
    DrawerHost &host;
    int page, columnPage;
    int originX = 0, originY = 0, pitch = 0, left = 0, right = 0;
    int titleBottom = 0, bottom = 0, positions = 0, firstRow = 0, rowCount = 0;
    std::vector<int> shown, lefts;
    std::vector<int> rowTops;   // top of each data row of the block
};

void BlockPainter::fill(const RECT &r, COLORREF colour, int rop)
{
    CBrush brush;
    brush.CreateSolidBrush(colour);
    dc->SelectStockObject(NULL_PEN);
    RECT grown = GrowRectToDevicePixel(dc, &r);
    const int previous = rop ? dc->SetROP2(rop) : 0;
    {
        BrushScope scope(dc, &brush);
        dc->Rectangle(&grown);
    }
    if (rop)
        dc->SetROP2(previous);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

COLORREF BlockPainter::columnColour(const std::vector<CrossColorPair> &list, int column) const
{
    const int folded = t.FoldColumn(column);
    for (const CrossColorPair &p : list) {
        if (p.column == folded)
            return p.color;
    }
    return kNoColor;
}

int BlockPainter::titleRowTop(int row) const
{
    // Row 0 lies at the bottom of the title band.
    const int n = std::max(1, s.TitleRows);
    if (n == 1)
        return originY;
    const int h1 = s.Tytl_1_Hi[0] > 0 ? s.Tytl_1_Hi[0] : s.TytlHi / n;
    const int h2 = s.Tytl_1_Hi[1] > 0 ? s.Tytl_1_Hi[1] : (s.TytlHi - h1) / (n - 1);
    if (row == 0)
        return titleBottom + h1;
    if (row == 1)
        return n == 2 ? originY : titleBottom + h1 + h2;
    if (row >= n - 1)
        return originY;
    const int rest = s.TytlHi - h1 - h2;
    return titleBottom + h1 + h2 + rest * (row - 1) / (n - 2);
}

CellMacro BlockPainter::runCellMacros(int row, int column, bool forDrawing)
{
    CellMacro out;
    if (!t.HasKind9Columns)
        return out;
    const CClossTblObj::Row &data = t.Rows[size_t(row)];
    const int folded = t.FoldColumn(column);
    std::vector<QString> values(size_t(std::min(t.FieldCount + 6, kFields)));
    for (size_t i = 0; i < values.size() && i < data.cells.size(); ++i) {
        values[i] = data.cells[i];
        if (forDrawing && t.ColumnTotalled[i] && values[i].startsWith(QChar(0x3000)))
            values[i].remove(0, 1);
    }
    for (const CNTROL &e : s.Cntrol) {
        if (e.nKind != 9 || e.nColumn != folded || e.text.isEmpty())
            continue;
        QString text = e.text;
        if (text.startsWith(QStringLiteral("case ")))
            text = QStringLiteral("switch [%1] ").arg(e.nColumn + 1) + text;
        CMacroInterp context = CMacroInterp::InitForCell(
            9, QStringLiteral("ClossTable"), int(values.size()), values.data(),
            std::span<const quint16>(t.ColumnFlags.data(), t.ColumnFlags.size()), column, -1);
        try {
            const double value = context.Evaluate(text, row + 1, host.macroHost(), 1);
            const int f = context.resultFlags;
            if (f & CMacroInterp::ResultNumber) {
                out.number = true;
                out.value = value;
            } else if (f & CMacroInterp::ResultText) {
                out.text = true;
                out.textValue = context.textRegister;
            }
            if (f & CMacroInterp::TextColorSet)
                out.textColor = COLORREF(context.textColor);
            if (f & CMacroInterp::PastColorSet)
                out.fillColor = COLORREF(context.pastColor);
            if (f & CMacroInterp::FontNoSet)
                out.font = context.fontIndex;
            if (f & CMacroInterp::FontStyleSet)
                out.style = context.fontStyle;
            if (f & CMacroInterp::DrawHPosSet)
                out.hpos = context.drawHPos;
            if (f & CMacroInterp::DrawItemSet)
                out.drawItem = context.drawItemText;
        } catch (const MacroError &) {
            // The cell keeps its text; the next entry still runs.
        }
    }
    return out;
}

bool BlockPainter::joinCovers(int row, int edgeColumn) const
{
    for (const CClossTblObj::Join &j : t.RunJoins) {
        if (j.row == row && edgeColumn >= j.column && edgeColumn < j.column + j.count - 1)
            return true;
    }
    return false;
}

void BlockPainter::drawTitles()
{
    CFont *font = host.FontAt(s.font[0]);
    CFont *previousFont = font ? dc->SelectFont(font) : nullptr;
    const COLORREF previousColour =
        s.colorT != kNoColor ? dc->SetTextColor(s.colorT) : dc->SetTextColor(0);
    for (int i = 0; i < std::max(1, s.TitleRows); ++i) {
        const int top = titleRowTop(i);
        const int rowBottom = i == 0 ? titleBottom : titleRowTop(i - 1);
        int pageSpecific = 0;
        for (size_t n = 0; n < shown.size(); ++n) {
            const int j = shown[n];
            if (t.ColumnPage[size_t(j)] != 0)
                ++pageSpecific;
            QString text = t.GetTitleText(i, j);
            const auto totalAbove = [&](int column) {
                for (int k = i + 1; k < s.TitleRows; ++k) {
                    const QString above = t.GetTitleText(k, column);
                    if (!above.isEmpty())
                        return s.SumLabel.isEmpty() || t.IsTotalLabel(above);
                }
                return false;
            };
            if (text.isEmpty() && pageSpecific == 1 && !totalAbove(j) && j >= s.FixedColumns)
                text = t.GetCarryTitleText(i, j);
            // Empty titles of a row above the bottom one join the cell to their left.
            int width = (t.ColumnWidth[size_t(j)] + 1) * pitch;
            size_t merged = n;
            while (i > 0 && merged + 1 < shown.size()) {
                const int k = shown[merged + 1];
                if (!t.GetTitleText(i, k).isEmpty() || totalAbove(k) || k < s.FixedColumns)
                    break;
                width += (t.ColumnWidth[size_t(k)] + 1) * pitch;
                ++merged;
            }
            RECT box{lefts[n] + pitch / 2, top, lefts[n] + pitch / 2 + width - pitch, rowBottom};
            const int d = std::max(box.bottom - box.top, -100) / 10;
            box.top += d;
            box.bottom -= d;
            const int folded = t.FoldColumn(j);
            UINT flags = UINT(NormalizeAlignCode(
                i == 0 && folded < kSlots ? s.tytlappos[size_t(folded)] : s.tytlMainappos));
            flags |= wrapFlags(s.DRAWTYPE[0]) | vposFlags(s.Tytlvpos);
            if (s.DRAWTYPE[0] != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            COLORREF cellColour = kNoColor;
            if (s.tytlCntrolKind == 9 && !s.tytlCntrolText.isEmpty()) {
                CMacroInterp context = CMacroInterp::InitForCrossTable(j, i, text);
                try {
                    const double value = context.Evaluate(s.tytlCntrolText, 1, host.macroHost());
                    if (context.resultFlags & CMacroInterp::ResultNumber)
                        text = NumberToText(value);
                    else if (context.resultFlags & CMacroInterp::ResultText)
                        text = context.textRegister;
                    if (context.resultFlags & CMacroInterp::TextColorSet)
                        cellColour = COLORREF(context.textColor);
                } catch (const MacroError &) {
                    // The title keeps its text.
                }
            }
            const COLORREF before = cellColour != kNoColor ? dc->SetTextColor(cellColour) : 0;
            DrawTextBox(dc, text, &box, flags, 0, 0, 0, 0, 0);
            if (cellColour != kNoColor)
                dc->SetTextColor(before);
            n = merged;
        }
    }
    dc->SetTextColor(previousColour);
    if (font)
        dc->SelectFont(previousFont);
}

void BlockPainter::paintRows()
{
    int q = 0;
    for (int k = 0; q < positions; ++k) {
        const int r = firstRow + k;
        const bool empty = k >= rowCount;
        if (!empty && t.Rows[size_t(r)].marker)
            continue;
        const int lines = empty ? 1 : t.Rows[size_t(r)].lines;
        const int top = titleBottom - q * t.RowPitch;
        const int rowBottom = top - lines * t.RowPitch;
        if (!empty)
            rowTops.push_back(top);
        // Band shading of every other row.
        if (s.GyoSenSyu == 10 && ((s.bandSize == 0) == (k % 2 == 1)))
            fill(RECT{left, top, right, rowBottom},
                 s.bandColor == kNoColor ? RGB(192, 192, 192) : s.bandColor);
        for (size_t n = 0; n < shown.size(); ++n) {
            const int c = shown[n];
            COLORREF colour = columnColour(s.VerPsColor, c);
            if (!empty) {
                for (const CClossTblObj::CellValue &v : t.RunFillColors) {
                    if (v.row == r && (v.column == c || v.column == -1))
                        colour = COLORREF(v.value);
                }
                for (const CrossSumRow &sr : s.sumRows) {
                    if (sr.column >= 0 && c >= sr.column && sr.bandColor != kNoColor
                        && sr.column < int(t.Rows[size_t(r)].cells.size())
                        && !sr.text.isEmpty()
                        && t.Rows[size_t(r)].cells[size_t(sr.column)].endsWith(sr.text))
                        colour = sr.bandColor;
                }
                const CellMacro macro = runCellMacros(r, c, false);
                if (macro.fillColor != kNoColor)
                    colour = macro.fillColor;
            }
            if (colour == kNoColor)
                continue;
            const int cellRight = n + 1 < lefts.size() ? lefts[n + 1] : right;
            // The fill combines with the bands below it (AND of the colour bits).
            fill(RECT{lefts[n], top, cellRight, rowBottom - 1}, colour, R2_MASKPEN);
        }
        q += lines;
    }
}

void BlockPainter::drawRows()
{
    const COLORREF baseColour = s.colorC != kNoColor ? s.colorC : 0;
    const COLORREF previous = dc->SetTextColor(baseColour);
    size_t shownRow = 0;
    for (int k = 0; k < rowCount; ++k) {
        const int r = firstRow + k;
        const CClossTblObj::Row &row = t.Rows[size_t(r)];
        if (row.marker)
            continue;
        const int top = rowTops[shownRow++];
        const int rowBottom = top - row.lines * t.RowPitch;
        int joinedUpTo = -1;
        for (size_t n = 0; n < shown.size(); ++n) {
            const int c = shown[n];
            if (c <= joinedUpTo)
                continue;
            const int folded = t.FoldColumn(c);
            UINT align = UINT(NormalizeAlignCode(folded < kSlots ? s.appos[size_t(folded)] : 0));
            int width = t.ColumnWidth[size_t(c)] + 1;
            COLORREF joinText = kNoColor, joinFill = kNoColor;
            for (const CClossTblObj::Join &j : t.RunJoins) {
                if (j.row != r || j.column != c || j.count < 2)
                    continue;
                width = 0;
                for (size_t m = n; m < shown.size() && shown[m] < c + j.count; ++m) {
                    width += t.ColumnWidth[size_t(shown[m])] + 1;
                    joinedUpTo = shown[m];
                }
                if (j.align >= 0 && j.align <= 2)
                    align = UINT(NormalizeAlignCode(j.align));
                joinText = j.textColor;
                joinFill = j.fillColor;
                break;
            }
            RECT cellBox{lefts[n] + pitch / 2, top, lefts[n] + pitch / 2 + (width - 1) * pitch,
                         rowBottom};
            if (c == 0 && row.mark != 0)
                cellBox.left = lefts[n] + pitch + std::abs(row.mark) * pitch;
            QString text = c < int(row.cells.size()) ? row.cells[size_t(c)] : QString();
            // Repeated carry values merge into the cell above (not at the page's top).
            bool covered = false;
            if (s.Marg[2] == 0 && c >= s.Marg[0] && c <= s.Marg[1] && k > 0) {
                covered = true;
                for (int m = s.Marg[0]; m <= c && covered; ++m) {
                    const CClossTblObj::Row &above = t.Rows[size_t(r - 1)];
                    const QString here = m < int(row.cells.size()) ? row.cells[size_t(m)] : QString();
                    const QString there =
                        m < int(above.cells.size()) ? above.cells[size_t(m)] : QString();
                    covered = here.isEmpty() || here == there;
                }
                if (covered)
                    text.clear();
            }
            const int drawType = s.DRAWTYPE[1];
            UINT flags = align | wrapFlags(drawType) | vposFlags(s.Vpos);
            if (drawType != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            const int inset = std::min(t.RowPitch / 12, t.FontHeight / 2);
            RECT box{cellBox.left, cellBox.top - inset, cellBox.right, cellBox.bottom + inset};
            const CellMacro macro = runCellMacros(r, c, true);
            if (!covered && macro.number) {
                const int control = t.ColumnCntrol[size_t(folded)];
                if ((t.ColumnFlags[size_t(folded)] & 0x001) && control >= 0) {
                    const CNTROL &fmt = s.Cntrol[size_t(control)];
                    int places = 0, mode = 0;
                    SplitDigitPair(places, mode, fmt.nNumber);
                    text = FormatNumberUsing(RoundByMode(macro.value, places, mode), fmt.text).trimmed();
                } else {
                    text = NumberToText(macro.value);
                }
            } else if (!covered && macro.text) {
                text = macro.textValue;
                const int control = t.ColumnCntrol[size_t(folded)];
                if ((t.ColumnFlags[size_t(folded)] & 0x002) && control >= 0)
                    text = FormatDateText(text, s.Cntrol[size_t(control)].text);
            }
            if (macro.hpos >= 0)
                flags = (flags & ~UINT(3)) | UINT(NormalizeAlignCode(macro.hpos));
            COLORREF colour = columnColour(s.VerTxColor, c);
            for (const CClossTblObj::CellValue &v : t.RunTextColors) {
                if (v.row == r && (v.column == c || v.column == -1))
                    colour = COLORREF(v.value);
            }
            for (const CrossSumRow &sr : s.sumRows) {
                if (sr.column >= 0 && c >= sr.column && sr.textColor != kNoColor
                    && sr.column < int(row.cells.size()) && !sr.text.isEmpty()
                    && row.cells[size_t(sr.column)].endsWith(sr.text))
                    colour = sr.textColor;
            }
            if (macro.textColor != kNoColor)
                colour = macro.textColor;
            if (joinFill != kNoColor)
                fill(RECT{cellBox.left - pitch / 2, top, cellBox.right + pitch / 2, rowBottom},
                     joinFill);
            if (joinText != kNoColor)
                colour = joinText;
            // Fonts: the cell's, the macro's, else the table's.
            int fontNumber = s.font[1];
            if (macro.font >= 1 && macro.font - 1 < host.FontCount())
                fontNumber = macro.font - 1;
            for (const CClossTblObj::CellValue &v : t.RunFonts) {
                if (v.row == r && (v.column == c || v.column == -1)
                    && v.value < host.FontCount()) {
                    fontNumber = v.value;
                    break;
                }
            }
            CFont *font = host.FontAt(fontNumber);
            CFont *previousFont = font ? dc->SelectFont(font) : nullptr;
            const COLORREF before = colour != kNoColor ? dc->SetTextColor(colour) : 0;
            bool drawn = false;
            if (!macro.drawItem.isEmpty()) {
                // Shapes come only from a macro: "@..." in the data is text.
                HostShapeDrawer shapes(host);
                DrawItemShape(dc, cellBox.left, cellBox.top, cellBox.right, cellBox.bottom,
                              pitch, macro.drawItem, &shapes);
            } else if (!covered) {
                const auto entry = std::find_if(s.Cntrol.begin(), s.Cntrol.end(),
                                                [&](const CNTROL &e) { return e.nColumn == folded; });
                if (entry != s.Cntrol.end() && entry->nKind == 4 && !text.isEmpty()) {
                    RECT image = cellBox;
                    // Image names from data resolve inside the image folders only.
                    DrawImage(dc, host.imageContext(), text, &image, 1);
                    drawn = true;
                } else if (entry != s.Cntrol.end() && entry->nKind == 5 && text.isEmpty()) {
                    host.SelectPen(dc, 1, 0, s.colorH == kNoColor ? 0 : s.colorH, 1, 0);
                    dc->MoveTo(cellBox.left - pitch / 2, rowBottom);
                    dc->LineTo(cellBox.right + pitch / 2, top);
                    host.SelectPen(dc, 1, 0, 0, 1, 0);
                    drawn = true;
                }
            }
            if (!drawn && !text.isEmpty())
                DrawTextBox(dc, text, &box, flags, 0, 0, 0, 0, 0);
            if (colour != kNoColor)
                dc->SetTextColor(before);
            if (font)
                dc->SelectFont(previousFont);
        }
    }
    dc->SetTextColor(previous);
}

void BlockPainter::drawLines()
{
    // Row separators, below every data row and every empty position.
    const COLORREF hColour = s.colorH == kNoColor ? 0 : s.colorH;
    int y = titleBottom;
    int k = 0;
    for (int q = 0; q < positions; ++k) {
        const int r = firstRow + k;
        const bool data = k < rowCount;
        if (data && t.Rows[size_t(r)].marker)
            continue;
        const int lines = data ? t.Rows[size_t(r)].lines : 1;
        y -= lines * t.RowPitch;
        q += lines;
        if (q >= positions)
            break;
        int width = s.GYODOT, kind = s.GyoSenSyu >= 9 ? 0 : s.GyoSenSyu;
        if (data) {
            for (const CClossTblObj::CellValue &v : t.RunLineThick) {
                if (v.row == r)
                    width = v.value;
            }
            for (const CClossTblObj::CellValue &v : t.RunLineStyle) {
                if (v.row == r)
                    kind = v.value;
            }
        }
        if (width == 0)
            continue;
        int x0 = left;
        // Carry columns merged into the next row leave their part of the line out.
        if (s.Marg[2] == 0 && k + 1 < rowCount) {
            const CClossTblObj::Row &next = t.Rows[size_t(r + 1)];
            const CClossTblObj::Row &here = t.Rows[size_t(r)];
            int mergeEnd = s.Marg[0];
            for (int m = s.Marg[0]; m <= s.Marg[1]; ++m) {
                const QString a = m < int(next.cells.size()) ? next.cells[size_t(m)] : QString();
                const QString b = m < int(here.cells.size()) ? here.cells[size_t(m)] : QString();
                if (!a.isEmpty() && a != b)
                    break;
                mergeEnd = m + 1;
            }
            if (mergeEnd > s.Marg[0]) {
                int xFirst = left, xEnd = left;
                for (size_t n = 0; n < shown.size(); ++n) {
                    if (shown[n] == s.Marg[0])
                        xFirst = lefts[n];
                    if (shown[n] < mergeEnd)
                        xEnd = n + 1 < lefts.size() ? lefts[n + 1] : right;
                }
                host.SelectPen(dc, width, kind, hColour, 1, 0);
                if (xFirst > left)
                    DrawRuledLine(dc, left, y, xFirst, y, kind, false, 0);
                x0 = xEnd;
            }
        }
        host.SelectPen(dc, width, kind, hColour, 1, 0);
        if (x0 < right)
            DrawRuledLine(dc, x0, y, right, y, kind, false, 0);
    }

    // Column lines at the right edge of every column but the last.
    const COLORREF vColour = s.colorV == kNoColor ? 0 : s.colorV;
    for (size_t n = 0; n + 1 < shown.size(); ++n) {
        const int c = shown[n];
        const int folded = t.FoldColumn(c);
        int width = folded < kSlots ? s.VDOT[size_t(folded)] : -1;
        if (c >= s.FixedColumns && s.SumClmInf5 != 255 && s.SumClmInf5 != -1
            && ((t.ColumnSpanEdges[size_t(c)] & 0x02)
                || (s.SumClmInf6 && (t.ColumnSpanEdges[size_t(c)] & 0x01))))
            width = s.SumClmInf5;
        if (width == -1)
            width = s.DefVerDot == -1 ? 1 : s.DefVerDot;
        if (width <= 0)
            continue;
        const int x = lefts[n + 1];
        host.SelectPen(dc, width, 0, vColour, 1, 0);
        // Title rows above the bottom one join empty titles to their left.
        for (int i = 0; i < std::max(1, s.TitleRows); ++i) {
            const int top = titleRowTop(i);
            const int rowBottom = i == 0 ? titleBottom : titleRowTop(i - 1);
            if (i > 0 && shown[n + 1] >= s.FixedColumns && t.GetTitleText(i, shown[n + 1]).isEmpty())
                continue;
            dc->MoveTo(x, top);
            dc->LineTo(x, rowBottom);
        }
        // Within the rows, a join over the edge removes it in that row.
        int yTop = titleBottom;
        for (size_t m = 0; m < rowTops.size(); ++m) {
            int r = firstRow;
            for (int seen = -1; r < firstRow + rowCount; ++r) {
                if (!t.Rows[size_t(r)].marker && ++seen == int(m))
                    break;
            }
            const int rowBottom = rowTops[m] - t.Rows[size_t(r)].lines * t.RowPitch;
            if (joinCovers(r, c)) {
                if (yTop != rowTops[m]) {
                    dc->MoveTo(x, yTop);
                    dc->LineTo(x, rowTops[m]);
                }
                yTop = rowBottom;
            }
        }
        if (yTop != bottom) {
            dc->MoveTo(x, yTop);
            dc->LineTo(x, bottom);
        }
    }

    // Lines between the title rows.
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    for (int i = 1; i < s.TitleRows; ++i) {
        const int yy = titleRowTop(i - 1);
        for (size_t n = 0; n < shown.size(); ++n) {
            const int c = shown[n];
            // A fixed column keeps one cell over rows without titles.
            if (c < s.FixedColumns && t.GetTitleText(i - 1, c).isEmpty())
                continue;
            const int x2 = n + 1 < lefts.size() ? lefts[n + 1] : right;
            dc->MoveTo(lefts[n], yy);
            dc->LineTo(x2, yy);
        }
    }

    const COLORREF fColour = s.colorF == kNoColor ? 0 : s.colorF;
    if (s.TytlKeisendot != 0) {
        host.SelectPen(dc, s.TytlKeisendot, s.TytlKeisensyu >= 9 ? 0 : s.TytlKeisensyu,
                       fColour, 1, 0);
        DrawRuledLine(dc, left, titleBottom, right, titleBottom, s.TytlKeisensyu, false, 0);
    }
    if (s.Keisendot > 0) {
        host.SelectPen(dc, s.Keisendot, 0, fColour, 1, 0);
        CGdiObject *previousBrush = dc->SelectStockObject(NULL_BRUSH);
        DrawRectOutline(dc, left, originY, right, bottom);
        if (previousBrush)
            dc->SelectBrush(static_cast<CBrush *>(previousBrush));
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    t.DrawnLeft = left;
    t.DrawnRight = right;
    t.DrawnTop = originY;
    t.DrawnBottom = bottom;
}

int BlockPainter::draw()
{
    if (s.colorY != kNoColor)
        fill(RECT{left, originY, right, titleBottom}, s.colorY);
    if (s.colorP != kNoColor)
        fill(RECT{left, titleBottom, right, bottom}, s.colorP);
    // Titles of total-key columns take the key colour down through the rows.
    if (!s.SumKey.isEmpty() && s.SumColor != kNoColor) {
        for (size_t n = 0; n < shown.size(); ++n) {
            const int d = t.KeyTitleDepth[size_t(shown[n])];
            if (d == 0 || t.ColumnPage[size_t(shown[n])] != columnPage + 1)
                continue;
            const int x2 = n + 1 < lefts.size() ? lefts[n + 1] : right;
            fill(RECT{lefts[n], titleRowTop(d - 1), x2, bottom}, s.SumColor);
        }
    }
    drawTitles();
    paintRows();
    drawRows();
    drawLines();
    return bottom;
}

} // namespace

int CClossTblObj::Draw(CFDC *dc, DrawerHost &host, int sheet)
{
    if (!dc || PageList.empty() || CellWidth <= 0 || RowPitch <= 0)
        return 0;
    int index = 0;
    const int page = SheetToPage(std::max(1, sheet), &index);
    // The sub table stands on the first page only.
    if (page < 1 || (s.ClossNo == 1 && page > 1))
        return 0;
    if (PageList[size_t(page - 1)].RowCount == 0 && Rows.empty() && FieldCount == 0)
        return 0;
    const int height = GetPageHeight(page);
    const int folds = RowsPerPage(page, height);
    int lowest = 0;
    for (int f = 0; f < folds; ++f) {
        const int columnPage = index * folds + f;
        if (columnPage >= ColumnPageCount)
            break;
        BlockPainter painter(*this, dc, host, page, columnPage, f * height);
        lowest = std::min(lowest, painter.draw());
    }
    return lowest;
}
