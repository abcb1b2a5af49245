// Drawing of a cross table: one sheet is one row page on the column pages
// folded onto it; each block gets its title and detail backgrounds, title
// rows, row backgrounds, data cells, ruled lines and frame through CFDC.

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "engine/device/frameregion.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/linkframe.h"
#include "engine/drawers/drawframe.h"
#include "engine/drawers/hostshapes.h"
#include "engine/macro/macrointerp.h"

#include <algorithm>
#include <memory>
#include <optional>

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
    std::optional<int> lineStyle, lineWidth;   // of the separator below the row
};

class BlockPainter {
public:
    BlockPainter(CClossTblObj &t, const CrossStyle &style, CFDC *dc, DrawerHost &host,
                 int page, int columnPage, int foldOffset, int shiftX)
        : t(t), s(t.s), style(style), dc(dc), host(host), page(page), columnPage(columnPage)
    {
        // Page 1, and a group's first page when groups start like page 1,
        // stand where page 1 does; a page beside others on a paper sheet is
        // moved right by its place there.
        const bool first = t.UsesFirstLayout(page);
        // A form's own place far off any paper stays within reach of it, so
        // that the edges measured from it stay numbers.
        static constexpr long long kReach = 2 * crosslimits::kMaxPaperDepth;
        const auto reach = [](long long v) { return int(std::clamp(v, -kReach, kReach)); };
        originX = reach(0LL + (first ? s.pnt.x : s.nextpnt.x) + shiftX);
        // A main table linked under the sub table starts below it on page 1.
        const int top = page == 1 && t.SubLinkTop && s.ClossNo == 0 ? *t.SubLinkTop
                        : first                                     ? s.pnt.y
                                                                    : s.nextpnt.y;
        originY = reach(0LL + top - foldOffset);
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
        positions = t.PagePositions(page);
        titleBottom = originY - s.TytlHi;
        bottom = titleBottom - positions * t.RowPitch;
    }

    int draw();
    // The canvas's frame, handles and picked-area mark of the block.
    void markForDesign();

private:
    void fill(const RECT &r, COLORREF colour, int rop = 0);
    void patternFill(const RECT &r, COLORREF colour, int code, int corners, bool outlineAlways);
    void paintTitleColumns();
    void paintBands();
    void drawBrackets();
    int fillSum2RowBand(const RECT &line, int startRow, int row, int mark);
    std::unique_ptr<CFont> styledFont(const CFont *base, int styleBits, bool turned) const;
    bool drawBarcodeCell(const CNTROL &entry, const RECT &cell, const QString &text);
    QString cellText(int row, int column) const;
    bool carryRepeats(int row, int column) const;
    bool singleRepeats(int row) const;
    bool joinCoversCarry(int row, int column) const;
    void drawTitles();
    std::vector<int> titleJoins(int titleRow) const;
    void drawTitleLines();
    int columnLineWidth(int column) const;
    int titleRowTop(int row) const;
    void paintRows();
    bool wholeRowFills(const CClossTblObj::CellValue &entry, int c) const;
    void drawRows();
    void drawLines();
    int rowLineThick(int row) const;
    static int recordedFor(int row, const std::vector<CClossTblObj::CellValue> &imported,
                           const std::vector<std::pair<int, int>> &fromMacros);
    CellMacro runCellMacros(int row, int column, bool forDrawing);
    COLORREF columnColour(const std::vector<CrossColorPair> &list, int column) const;
    bool joinCovers(int row, int edgeColumn) const;

    CClossTblObj &t;
    const CrossSettings &s;
    const CrossStyle &style;
    CFDC *dc;
    DrawerHost &host;
    int page, columnPage;
    int originX = 0, originY = 0, pitch = 0, left = 0, right = 0;
    int titleBottom = 0, bottom = 0, positions = 0, firstRow = 0, rowCount = 0;
    std::vector<int> shown, lefts;
    std::vector<int> rowTops;   // top of each data row of the block
    // (row, value) of the separators' kinds and widths the cell macros ask
    // for while the rows are drawn; the lines drawn after them read them.
    std::vector<std::pair<int, int>> macroLineStyles, macroLineWidths;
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

void BlockPainter::patternFill(const RECT &r, COLORREF colour, int code, int corners,
                               bool outlineAlways)
{
    // Gradients follow the frame's rounded corners.
    FillBoxInCode(dc, r, code, colour, style.round, corners, outlineAlways);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

void BlockPainter::paintTitleColumns()
{
    if (style.titleFillColors.empty())
        return;
    for (size_t n = 0; n < shown.size(); ++n) {
        const int c = shown[n];
        const COLORREF colour = columnColour(style.titleFillColors, c);
        if (colour == kNoColor)
            continue;
        const int x2 = n + 1 < lefts.size() ? lefts[n + 1] : right;
        // A narrow fixed column's bottom title reaches into the empty rows above.
        fill(RECT{lefts[n], titleRowTop(0) + t.TitleRowOffset(c), x2, titleBottom}, colour);
    }
}

void BlockPainter::paintBands()
{
    if (s.GyoSenSyu != 10)
        return;
    CBrush brush;
    const bool stock = s.bandColor == kNoColor;
    if (!stock)
        CreateFillBrush(dc, style.bandFill, s.bandColor, &brush);
    int q = 0;
    for (int k = 0; q < positions; ++k) {
        const int r = firstRow + k;
        const bool data = k < rowCount;
        if (data && t.Rows[size_t(r)].marker)
            continue;
        const int lines = data ? t.Rows[size_t(r)].lines : 1;
        // Band size 0 shades the 2nd, 4th, ... rows, any other size the 1st, 3rd, ...
        if ((s.bandSize == 0) == (k % 2 == 1)) {
            const int top = titleBottom - q * t.RowPitch;
            const RECT box{left, top, right, top - lines * t.RowPitch};
            const RECT grown = GrowRectToDevicePixel(dc, &box);
            dc->SelectStockObject(NULL_PEN);
            CGdiObject *previous = stock ? dc->SelectStockObject(LTGRAY_BRUSH) : dc->SelectBrush(&brush);
            dc->Rectangle(&grown);
            if (previous)
                dc->SelectBrush(static_cast<CBrush *>(previous));
        }
        q += lines;
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

int BlockPainter::fillSum2RowBand(const RECT &line, int startRow, int row, int mark)
{
    const int deciding = mark > 0 ? row : startRow - 1;
    if (deciding <= 0 || deciding >= int(t.Rows.size()))
        return -1;
    const PackedCells &cells = t.Rows[size_t(deciding)].cells;
    const QString first = cells.empty() ? QString() : cells.front();
    for (const CrossSumRow &sr : s.sumRows) {
        if (sr.column < 0 || sr.text.isEmpty() || !first.endsWith(sr.text))
            continue;
        if (sr.bandColor == kNoColor)
            return 0;
        fill(RECT{originX - pitch / 2, line.top, line.left, line.bottom}, sr.bandColor,
             R2_MASKPEN);
        return 1;
    }
    return 0;
}

void BlockPainter::drawBrackets()
{
    // A run of rows with the same non-zero mark gets a bracket |mark| cells in;
    // a mark that changes straight to another keeps the run's start.
    int y = titleBottom;
    int previous = 0, runStart = firstRow, runTop = titleBottom, lastRow = firstRow;
    const auto close = [&](int yEnd, int row) {
        const int x = std::abs(previous) * pitch + originX;
        host.SelectPen(dc, 1, 0, 0, 1, 0);
        dc->MoveTo(x, runTop);
        dc->LineTo(x, yEnd);
        fillSum2RowBand(RECT{x, runTop, x, yEnd}, runStart, row, previous);
    };
    for (int k = 0; k < rowCount; ++k) {
        const int r = firstRow + k;
        const CClossTblObj::Row &row = t.Rows[size_t(r)];
        if (row.marker)
            continue;
        const int mark = row.mark;
        if (mark != previous) {
            if (previous != 0)
                close(y, r);
            else {
                runStart = r;
                runTop = y;
            }
        }
        previous = mark;
        lastRow = r;
        y -= row.lines * t.RowPitch;
    }
    if (previous != 0)
        close(titleBottom - rowCount * t.RowPitch, lastRow);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

std::unique_ptr<CFont> BlockPainter::styledFont(const CFont *base, int styleBits,
                                                bool turned) const
{
    if (!base)
        base = host.DefaultFont();
    if (!base)
        return nullptr;
    LOGFONT lf = base->description();
    bool changed = styleBits >= 0 && ApplyFontStyleFlags(lf, styleBits);
    if (turned) {
        lf.lfEscapement = lf.lfOrientation = 900;
        changed = true;
    }
    if (!changed)
        return nullptr;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf))
        return nullptr;
    return font;
}

bool BlockPainter::drawBarcodeCell(const CNTROL &entry, const RECT &cell, const QString &text)
{
    // The column's display width sits in the entry's rounding-code byte.
    const int length = std::clamp(entry.nNumber, 0, 255);
    QString data = CopyByDisplayWidth(text, length, 1);
    if (!entry.bT)
        TrimTrailingBlanks(data);
    const int cellHeight = cell.top - cell.bottom;
    int height = cellHeight;
    int top = cell.top;
    // Bar symbols stay low in tall rows, in the middle; square codes take the cell.
    if (!entry.text.contains(QStringLiteral("QR-Model"))) {
        height = std::min(height, 100);
        top -= (cellHeight - height) / 2;
    }
    return host.DrawBarcodeSymbol(dc, entry.text, data, cell.left + 42, top,
                                  cell.right - cell.left - 84, -height, length)
           != 0;
}

QString BlockPainter::cellText(int row, int column) const
{
    const PackedCells &cells = t.Rows[size_t(row)].cells;
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)] : QString();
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
    return titleBottom + t.TitleRowTop(row);
}

int BlockPainter::columnLineWidth(int c) const
{
    // Edges of total spans (and, when asked, starts of key spans) take the
    // totals' width; -1 is the table's default width.
    const int folded = t.FoldColumn(c);
    int width = folded < kSlots ? s.VDOT[size_t(folded)] : -1;
    if (c >= s.FixedColumns && s.SumClmInf5 != 255 && s.SumClmInf5 != -1
        && ((t.ColumnSpanEdges[size_t(c)] & 0x02)
            || (s.SumClmInf6 && (t.ColumnSpanEdges[size_t(c)] & 0x01))))
        width = s.SumClmInf5;
    if (width == -1)
        width = s.DefVerDot == -1 ? 1 : s.DefVerDot;
    return width;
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
            if (f & CMacroInterp::LineStyleSet)
                out.lineStyle = context.lineStyle;
            if (f & CMacroInterp::LineWidthSet)
                out.lineWidth = context.lineWidth;
        } catch (const MacroError &) {
            // The cell keeps its text; the next entry still runs.
        }
    }
    return out;
}

bool BlockPainter::joinCoversCarry(int row, int column) const
{
    for (const CClossTblObj::Join &j : t.RunJoins) {
        if (j.row == row && j.count > 1 && j.column <= column && j.column + j.count > s.Marg[0])
            return true;
    }
    return false;
}

bool BlockPainter::joinCovers(int row, int edgeColumn) const
{
    for (const CClossTblObj::Join &j : t.RunJoins) {
        if (j.row == row && edgeColumn >= j.column && edgeColumn < j.column + j.count - 1)
            return true;
    }
    return false;
}

std::vector<int> BlockPainter::titleJoins(int titleRow) const
{
    // A column without titles follows its left neighbour; the fixed and the
    // repeated columns each start afresh.
    std::vector<int> joins(shown.size(), 1);
    int previous = 1;
    bool repeated = false;
    for (size_t n = 0; n < shown.size(); ++n) {
        if (shown[n] >= s.FixedColumns && !repeated) {
            repeated = true;
            previous = 1;
        }
        previous = joins[n] = t.TitleJoinsBelow(shown[n], titleRow, previous);
    }
    return joins;
}

void BlockPainter::drawTitles()
{
    // The main title font takes the main title's decoration for the whole call.
    CFont *mainBase = host.FontAt(s.font[0]);
    const std::unique_ptr<CFont> mainStyled = styledFont(mainBase, style.titleMainStyle, false);
    CFont *font = mainStyled ? mainStyled.get() : mainBase;
    CFont *previousFont = font ? dc->SelectFont(font) : nullptr;
    const COLORREF previousColour =
        s.colorT != kNoColor ? dc->SetTextColor(s.colorT) : dc->SetTextColor(0);
    const FitRules rules = host.m_bControl ? FitRules::Control : FitRules::Designer;
    for (int i = 0; i < std::max(1, s.TitleRows); ++i) {
        // Rows above the data's header lines have nothing to show; the bottom
        // row still shows the form's own titles.
        if (i > 0 && t.TitleRowToHeaderLine(i) < 0)
            continue;
        const int top = titleRowTop(i);
        const int rowBottom = i == 0 ? titleBottom : titleRowTop(i - 1);
        const std::vector<int> joins = i > 0 ? titleJoins(i) : std::vector<int>();
        int pageSpecific = 0;
        for (size_t n = 0; n < shown.size(); ++n) {
            const int j = shown[n];
            const bool specific = t.ColumnPage[size_t(j)] != 0;
            if (specific)
                ++pageSpecific;
            QString text = t.GetTitleText(i, j);
            // The first column of a column page repeats the title it continues.
            if (text.isEmpty() && specific && pageSpecific == 1 && !t.UnderTotalTitle(i, j))
                text = t.GetCarryTitleText(i, j);
            // Empty titles of a row above the bottom one join the cell to their
            // left, unless they stand under a total title. Only neighbours on
            // this column page join, and never across the end of the fixed columns.
            int width = (t.ColumnWidth[size_t(j)] + 1) * pitch;
            size_t merged = n;
            while (i > 0 && merged + 1 < shown.size()) {
                const int k = shown[merged + 1];
                if (k != shown[merged] + 1 || (k < s.FixedColumns) != (j < s.FixedColumns)
                    || (specific && t.ColumnPage[size_t(k)] != columnPage + 1)
                    || !t.GetTitleText(i, k).isEmpty() || t.UnderTotalTitle(i, k))
                    break;
                width += (t.ColumnWidth[size_t(k)] + 1) * pitch;
                ++merged;
            }
            RECT box{lefts[n] + pitch / 2, top, lefts[n] + pitch / 2 + width - pitch, rowBottom};
            const int offset = t.TitleRowOffset(j);
            if (i == 0)
                box.top += offset;
            // A cell over an empty one runs down into it; a narrow fixed
            // column's bottom title already fills the empty rows it reaches.
            const bool extended = i > 0 && joins[n] == 0;
            if (extended) {
                box.bottom = i == 1 ? titleBottom : titleRowTop(i - 2);
                if (offset > 0)
                    box.bottom = std::max<int>(box.bottom, titleRowTop(0) + offset);
            }
            const int d = std::max(rowBottom - top, -100) / 10;
            box.top += d;
            box.bottom -= d;
            const int folded = t.FoldColumn(j);
            UINT flags = UINT(NormalizeAlignCode(
                i == 0 && folded < kSlots ? s.tytlappos[size_t(folded)] : s.tytlMainappos));
            const int drawType =
                i == 0 ? CrossColumnLookup(style.titleDrawTypes, folded, s.DRAWTYPE[0])
                       : s.DRAWTYPE[0];
            const int vpos =
                i == 0 ? CrossColumnLookup(style.titleVpos, folded, s.Tytlvpos) : s.Tytlvpos;
            flags |= wrapFlags(drawType) | vposFlags(vpos);
            if (drawType != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            // Bottom-row cells: the column's own font and decoration.
            std::unique_ptr<CFont> cellFont;
            CFont *cellBase = nullptr;
            if (i == 0) {
                const int number = CrossColumnLookup(style.titleFonts, folded, -1);
                if (number >= 0 && number < host.FontCount())
                    cellBase = host.FontAt(number);
                const int bits = folded < kSlots ? style.titleStyles[size_t(folded)] : -1;
                cellFont = styledFont(cellBase ? cellBase : font, bits, false);
            }
            CFont *selected = cellFont ? cellFont.get() : cellBase;
            CFont *fontBefore = selected ? dc->SelectFont(selected) : nullptr;
            COLORREF cellColour =
                i == 0 ? columnColour(style.titleTextColors, j) : kNoColor;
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
            // The repeated columns' titles reaching the bottom row may stand
            // vertically; a zoom byte fits the text to its cell.
            const int zoom = s.TytlZoom[size_t((j >= s.FixedColumns ? 2 : 0) + (i > 0 ? 1 : 0))];
            const bool vertical = s.ClossInf10 == 1 && j >= s.FixedColumns && merged == n
                                  && (i == 0 || (i == 1 && extended));
            if (vertical) {
                text = ToVerticalForms(text);
                if (zoom)
                    DrawTextFitted(1, dc, text, &box, flags, 0, 0, 0, 0, rules);
                else
                    DrawVerticalTextBox(dc, text, &box, flags, 0, 0, 0, 0);
            } else if (zoom) {
                DrawTextFitted(0, dc, text, &box, flags, 0, 0, 0, 0, rules);
            } else {
                DrawTextBox(dc, text, &box, flags, 0, 0, 0, 0, 0);
            }
            if (cellColour != kNoColor)
                dc->SetTextColor(before);
            if (selected)
                dc->SelectFont(fontBefore);
            n = merged;
        }
    }
    dc->SetTextColor(previousColour);
    if (font)
        dc->SelectFont(previousFont);
}

void BlockPainter::drawTitleLines()
{
    // Between title rows, a line closes every cell that does not run down
    // into the row below; a narrow fixed column's line rises with its title.
    host.SelectPen(dc, 1, 0, 0, 1, 0);
    for (int i = 1; i < s.TitleRows; ++i) {
        const std::vector<int> joins = titleJoins(i);
        const int y = titleRowTop(i - 1);
        for (size_t n = 0; n < shown.size(); ++n) {
            if (joins[n] == 0)
                continue;
            const int c = shown[n];
            const int yy = i == 1 ? y + t.TitleRowOffset(c) : y;
            const int x2 = n + 1 < lefts.size() ? lefts[n + 1] : right;
            dc->MoveTo(lefts[n], yy);
            dc->LineTo(x2, yy);
        }
    }
    // Vertical lines part the cells of each title row; beside a narrow fixed
    // column's raised title they run up with it.
    const COLORREF vColour = s.colorV == kNoColor ? 0 : s.colorV;
    for (size_t n = 0; n < shown.size(); ++n) {
        const int c = shown[n];
        if (c + 1 >= t.FieldCount)
            continue;
        const int page = t.ColumnPage[size_t(c)], nextPage = t.ColumnPage[size_t(c + 1)];
        if (page != nextPage && page != 0 && nextPage != 0)
            continue;
        const int width = columnLineWidth(c);
        if (width < 1)
            continue;
        const int raisedTop =
            titleRowTop(0) + std::max(t.TitleRowOffset(c), t.TitleRowOffset(c + 1));
        const int x = n + 1 < lefts.size() ? lefts[n + 1] : right;
        host.SelectPen(dc, width, 0, vColour, 1, 0);
        for (int i = 0; i < std::max(1, s.TitleRows); ++i) {
            const int top = titleRowTop(i);
            if (!t.TitleNeedsVLine(c, i) && (i == 0 || top > raisedTop))
                continue;
            dc->MoveTo(x, top);
            dc->LineTo(x, i == 0 ? titleBottom : titleRowTop(i - 1));
        }
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// Whether a run-time fill of a whole row colours column c: the carry
// columns that merge repeated values keep their own background unless the
// entry starts at or before them.
bool BlockPainter::wholeRowFills(const CClossTblObj::CellValue &entry, int c) const
{
    return s.Marg[2] != 0 || c < s.Marg[0] || c > s.Marg[1]
           || (entry.start != 255 && c >= entry.start);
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
        // A whole-row fill outranks the cell macros' colours from the first
        // column it fills on.
        int firstWhole = kFields;
        for (const CClossTblObj::CellValue &v : t.RunFillColors) {
            if (empty || v.row != r || v.column != -1)
                continue;
            for (int j = 0; j < std::min(firstWhole, t.FieldCount); ++j) {
                if (wholeRowFills(v, j)) {
                    firstWhole = j;
                    break;
                }
            }
        }
        for (size_t n = 0; n < shown.size(); ++n) {
            const int c = shown[n];
            COLORREF colour = columnColour(s.VerPsColor, c);
            if (!empty) {
                for (const CClossTblObj::CellValue &v : t.RunFillColors) {
                    if (v.row == r && (v.column == c || (v.column == -1 && wholeRowFills(v, c))))
                        colour = COLORREF(v.value);
                }
                for (size_t e = 0; e < s.sumRows.size(); ++e) {
                    const CrossSumRow &sr = s.sumRows[e];
                    if (c >= sr.column && sr.bandColor != kNoColor
                        && t.RowMatchesSum2Row(r, int(e)))
                        colour = sr.bandColor;
                }
                const CellMacro macro = runCellMacros(r, c, false);
                if (macro.fillColor != kNoColor && (c < firstWhole || colour == kNoColor))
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

bool BlockPainter::carryRepeats(int row, int column) const
{
    // Every carry column from the first up to this one repeats the row above or is empty.
    for (int m = s.Marg[0]; m <= column; ++m) {
        const QString here = cellText(row, m);
        if (!here.isEmpty() && here != cellText(row - 1, m))
            return false;
    }
    return true;
}

bool BlockPainter::singleRepeats(int row) const
{
    return cellText(row, style.singleMerge) == cellText(row - 1, style.singleMerge);
}

void BlockPainter::drawRows()
{
    const COLORREF baseColour = s.colorC != kNoColor ? s.colorC : 0;
    const COLORREF previous = dc->SetTextColor(baseColour);
    const FitRules rules = host.m_bControl ? FitRules::Control : FitRules::Designer;
    const int inset = std::min(t.RowPitch / 12, t.FontHeight / 2);
    const int lastRow = firstRow + rowCount;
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
            bool joined = false;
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
                joined = true;
                break;
            }
            RECT cellBox{lefts[n] + pitch / 2, top, lefts[n] + pitch / 2 + (width - 1) * pitch,
                         rowBottom};
            if (c == 0 && row.mark != 0)
                cellBox.left = lefts[n] + pitch + std::abs(row.mark) * pitch;
            QString text = cellText(r, c);
            // Repeated carry values merge into the cell above (not at the page's
            // top); a cell that is not merged stretches over the rows below that
            // repeat it.
            RECT textBox = cellBox;
            bool covered = false;
            const bool carry = s.Marg[2] == 0 && c >= s.Marg[0] && c <= s.Marg[1];
            const bool single = style.singleMerge > 0 && c == style.singleMerge;
            if (single) {
                covered = k > 0 && singleRepeats(r);
                for (int below = r + 1; !covered && below < lastRow && singleRepeats(below); ++below)
                    textBox.bottom -= t.Rows[size_t(below)].lines * t.RowPitch;
            } else if (carry) {
                covered = k > 0 && carryRepeats(r, c);
                if (k == 0 && text.isEmpty()) {
                    // The page's first row shows the value it carries.
                    for (int above = r - 1; above >= 0 && text.isEmpty(); --above)
                        text = cellText(above, c);
                }
                for (int below = r + 1; !covered && below < lastRow && carryRepeats(below, c)
                                        && !joinCoversCarry(below, c);
                     ++below)
                    textBox.bottom -= t.Rows[size_t(below)].lines * t.RowPitch;
            }
            if (covered)
                text.clear();
            const int drawType = CrossColumnLookup(style.drawTypes, folded, s.DRAWTYPE[1]);
            const int vpos = CrossColumnLookup(style.vpos, folded, s.Vpos);
            UINT flags = align | wrapFlags(drawType);
            RECT box{textBox.left, textBox.top - inset, textBox.right, textBox.bottom + inset};
            if (drawType == 0 && vpos == 2) {
                // A single line at the top of a stretched or carried cell takes
                // the table's vertical position within the row.
                if (s.Vpos != 2 && !text.isEmpty()
                    && (textBox.bottom < rowBottom || (s.Marg[2] >= 0 && c >= s.Marg[0] && c <= s.Marg[1]))) {
                    box.bottom = rowBottom + inset;
                    flags |= vposFlags(s.Vpos);
                }
            } else {
                flags |= vposFlags(vpos);
            }
            if (drawType != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            const CellMacro macro = runCellMacros(r, c, true);
            if (macro.lineStyle)
                macroLineStyles.emplace_back(r, *macro.lineStyle);
            if (macro.lineWidth)
                macroLineWidths.emplace_back(r, *macro.lineWidth);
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
            for (size_t e = 0; e < s.sumRows.size(); ++e) {
                const CrossSumRow &sr = s.sumRows[e];
                if (c >= sr.column && sr.textColor != kNoColor && t.RowMatchesSum2Row(r, int(e)))
                    colour = sr.textColor;
            }
            if (macro.textColor != kNoColor)
                colour = macro.textColor;
            if (joinFill != kNoColor)
                fill(RECT{cellBox.left - pitch / 2, top, cellBox.right + pitch / 2, rowBottom},
                     joinFill);
            if (joined && joinText != kNoColor)
                colour = joinText;
            // Font: the cell's run-time font, the macro's, the column's, else the table's.
            CFont *base = nullptr;
            for (const CClossTblObj::CellValue &v : t.RunFonts) {
                if (v.row == r && (v.column == c || v.column == -1) && v.value >= 0
                    && v.value < host.FontCount()) {
                    base = host.FontAt(v.value);
                    break;
                }
            }
            if (!base && macro.font >= 1 && macro.font - 1 < host.FontCount())
                base = host.FontAt(macro.font - 1);
            if (!base) {
                const int number = CrossColumnLookup(style.bodyFonts, folded, -1);
                if (number >= 0 && number < host.FontCount())
                    base = host.FontAt(number);
            }
            if (!base)
                base = host.FontAt(s.font[1]);
            int styleBits = -1;
            for (const CClossTblObj::CellValue &v : t.RunHighlights) {
                if (v.row == r && (v.column == c || v.column == -1)) {
                    styleBits = v.value;
                    break;
                }
            }
            if (styleBits < 0)
                styleBits = macro.style >= 0 ? macro.style
                            : folded < kSlots ? style.bodyStyles[size_t(folded)]
                                              : -1;
            const int verticalCode = CrossColumnLookup(style.vertical, folded, 0);
            std::unique_ptr<CFont> styled =
                styledFont(base, styleBits, std::abs(verticalCode) >= 10);
            CFont *font = styled ? styled.get() : base;
            CFont *previousFont = font ? dc->SelectFont(font) : nullptr;
            const bool richText = CrossColumnLookup(style.richText, c, 0) > 0;
            const bool lineRules = CrossColumnLookup(style.lineRules, folded, 0) > 0;
            // Shrink: parameter 0 drops to two thirds of the height when the
            // text overflows, parameter 1 fits the text to the cell.
            int shrink = -1;
            if (t.ColumnFlags[size_t(folded)] & 0x020) {
                shrink = 0;
                for (const CNTROL &e : s.Cntrol) {
                    if (e.nColumn == folded && e.nKind == 6) {
                        shrink = e.bZ;
                        break;
                    }
                }
            }
            std::unique_ptr<CFont> smaller;
            if (shrink == 0 && font && !text.isEmpty()) {
                RECT measured = box;
                QString probe = text;
                DrawTextBox(dc, probe, &measured, flags | DT_CALCRECT, richText, 0, 0, 0,
                            lineRules);
                const int mw = std::abs(measured.right - measured.left);
                const int mh = std::abs(measured.top - measured.bottom);
                const int bw = std::abs(box.right - box.left);
                const int bh = std::abs(box.top - box.bottom);
                const int fh = std::abs(int(font->description().lfHeight));
                const bool overflow =
                    drawType == 0 ? mw > bw
                                  : mh > bh || mw > bw || (bh < 2 * fh && mh > fh * 4 / 3);
                if (overflow) {
                    LOGFONT lf = font->description();
                    lf.lfHeight = lf.lfHeight * 2 / 3;
                    lf.lfWidth = 0;
                    smaller = std::make_unique<CFont>();
                    if (smaller->CreateFontIndirect(&lf))
                        dc->SelectFont(smaller.get());
                }
            }
            const COLORREF before = colour != kNoColor ? dc->SetTextColor(colour) : 0;
            bool drawn = false;
            auto drawShapes = [&](const QString &shapesText) {
                HostShapeDrawer shapes(host);
                return DrawItemShape(dc, cellBox.left, cellBox.top, cellBox.right,
                                     cellBox.bottom, pitch, shapesText, &shapes);
            };
            if (!macro.drawItem.isEmpty()) {
                // A decoration macro's shapes lie under the cell's text.
                drawShapes(macro.drawItem);
            } else if (!covered && text.startsWith(u'@')) {
                // Data that names shapes ("@Line:...") is drawn as them; a
                // text that names none stays text.
                drawn = drawShapes(text) != 0;
            } else if (!covered) {
                const auto entry = std::find_if(s.Cntrol.begin(), s.Cntrol.end(),
                                                [&](const CNTROL &e) { return e.nColumn == folded; });
                if (entry != s.Cntrol.end() && entry->nKind == 3) {
                    // A barcode cell shows the symbol and no text.
                    if (!text.isEmpty())
                        drawBarcodeCell(*entry, cellBox, text);
                    drawn = true;
                } else if (entry != s.Cntrol.end() && entry->nKind == 4 && !text.isEmpty()) {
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
            if (!drawn && !text.isEmpty()) {
                if (t.ColumnTotalled[size_t(std::min(c, kFields - 1))] == 1
                    && text.startsWith(QChar(0x3000)))
                    text.remove(0, 1);
                if (shrink == 1) {
                    DrawTextFitted(verticalCode != 0, dc, text, &box, flags,
                                   verticalCode != 0 ? 0 : int(richText), 0, 0, 0, rules);
                } else if (verticalCode != 0) {
                    DrawVerticalTextBox(dc, text, &box, flags, 0, 0, 0, 0);
                } else {
                    DrawTextBox(dc, text, &box, flags, richText, 0, 0, 0, lineRules);
                }
            }
            if (colour != kNoColor)
                dc->SetTextColor(before);
            if (font)
                dc->SelectFont(previousFont);
        }
    }
    dc->SetTextColor(previous);
}

// The width code of the separator below a data row; -1 when the row asks
// for none of its own.
int BlockPainter::rowLineThick(int row) const
{
    // An extra total row thickens the line above it (position 1), below it
    // (0) or both (2), while its columns stand on this column page.
    for (size_t e = 0; e < s.sumRows.size(); ++e) {
        const CrossSumRow &sr = s.sumRows[e];
        if (sr.lineWidth == -1 || sr.column < 0
            || std::none_of(shown.begin(), shown.end(), [&](int c) { return c >= sr.column; }))
            continue;
        const bool before = sr.linePosition == 1 || sr.linePosition == 2;
        const bool after = sr.linePosition == 0 || sr.linePosition == 2;
        if ((before && t.RowMatchesSum2Row(row + 1, int(e)))
            || (after && t.RowMatchesSum2Row(row, int(e))))
            return sr.lineWidth;
    }
    return recordedFor(row, t.RunLineThick, macroLineWidths);
}

// The value recorded for the row at import (the last entry of the row), else
// the one its cell macros asked for (the last again); -1 when none.
int BlockPainter::recordedFor(int row, const std::vector<CClossTblObj::CellValue> &imported,
                              const std::vector<std::pair<int, int>> &fromMacros)
{
    int value = -1;
    for (const CClossTblObj::CellValue &v : imported) {
        if (v.row == row)
            value = v.value;
    }
    if (value != -1)
        return value;
    for (const auto &[r, v] : fromMacros) {
        if (r == row)
            value = v;
    }
    return value;
}

void BlockPainter::drawLines()
{
    // Row separators, below every data row and every empty position.
    const COLORREF hColour = s.colorH == kNoColor ? 0 : s.colorH;
    int y = titleBottom;
    int k = 0;
    int separator = 0;   // below the block's first position: 1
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
        ++separator;
        int width = s.GYODOT, kind = s.GyoSenSyu >= 9 ? 0 : s.GyoSenSyu;
        // With a carry step, every step-th separator crosses the carry
        // columns in the carry range's own kind and width; the others leave
        // them out.
        const bool carryStep = s.Marg[2] > 0 && separator % s.Marg[2] == 0;
        if (carryStep) {
            width = s.Marg[4] == -1 ? s.GYODOT : s.Marg[4];
            kind = s.Marg[3] >= 9 ? 0 : s.Marg[3];
        }
        if (data) {
            if (const int own = rowLineThick(r); own != -1)
                width = own;
            if (const int own = recordedFor(r, t.RunLineStyle, macroLineStyles); own != -1)
                kind = own;
        }
        int x0 = left;
        if (s.Marg[2] == -1) {
            // Row lines follow the row marks; every n-th separator has its own line.
            if (style.everyN >= 1 && k % style.everyN == style.everyN - 1) {
                if (style.everyNWidth != 255)
                    width = style.everyNWidth;
                if (style.everyNKind != 255)
                    kind = style.everyNKind >= 9 ? 0 : style.everyNKind;
            }
            const int mark = data ? t.Rows[size_t(r)].mark : 0;
            const int nextMark = k + 1 < rowCount ? t.Rows[size_t(r + 1)].mark : 0;
            if (mark > 0)
                x0 = originX + mark * pitch;
            else if (nextMark < 0)
                x0 = originX - nextMark * pitch;
        }
        if (width == 0)
            continue;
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
        // A single merge column merged into the next row leaves its part out.
        int gapLeft = right, gapRight = right;
        if (s.Marg[2] > 0 && !carryStep) {
            for (size_t n = 0; n < shown.size(); ++n) {
                if (shown[n] < s.Marg[0] || shown[n] > s.Marg[1])
                    continue;
                gapLeft = std::min(gapLeft, std::max(x0, lefts[n]));
                gapRight = n + 1 < lefts.size() ? lefts[n + 1] : right;
            }
        } else if (style.singleMerge > 0 && k + 1 < rowCount && singleRepeats(r + 1)) {
            for (size_t n = 0; n < shown.size(); ++n) {
                if (shown[n] == style.singleMerge) {
                    gapLeft = std::max(x0, lefts[n]);
                    gapRight = n + 1 < lefts.size() ? lefts[n + 1] : right;
                }
            }
        }
        if (x0 < gapLeft)
            DrawRuledLine(dc, x0, y, gapLeft, y, kind, false, 0);
        if (gapRight < right)
            DrawRuledLine(dc, gapRight, y, right, y, kind, false, 0);
    }

    drawTitleLines();

    // Column lines at the right edge of every column but the last.
    const COLORREF vColour = s.colorV == kNoColor ? 0 : s.colorV;
    for (size_t n = 0; n + 1 < shown.size(); ++n) {
        const int c = shown[n];
        const int width = columnLineWidth(c);
        if (width <= 0)
            continue;
        const int x = lefts[n + 1];
        host.SelectPen(dc, width, 0, vColour, 1, 0);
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

    const COLORREF fColour = s.colorF == kNoColor ? 0 : s.colorF;
    if (s.TytlKeisendot != 0) {
        host.SelectPen(dc, s.TytlKeisendot, s.TytlKeisensyu >= 9 ? 0 : s.TytlKeisensyu,
                       fColour, 1, 0);
        DrawRuledLine(dc, left, titleBottom, right, titleBottom, s.TytlKeisensyu, false, 0);
    }
    drawBrackets();
    // The designer's light frame (32861) reaches down to the area's end line.
    if (host.m_bObjectFrame && host.designerMarks())
        DrawObjectFrame(dc, host,
                        RECT{left, originY, right,
                             -(t.UsesFirstLayout(page) ? s.endline : s.nextendline)});
    if (s.Keisendot > 0) {
        host.SelectPen(dc, s.Keisendot, 0, fColour, 1, 0);
        CGdiObject *previousBrush = dc->SelectStockObject(NULL_BRUSH);
        if ((style.round != 0 && style.roundFlags != 0) || (style.roundFlags & 0xF0))
            DrawStyledRuleLine(dc, left, originY, right, bottom, style.round, s.Keisendot, 0,
                               BYTE(style.roundFlags));
        else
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

void BlockPainter::markForDesign()
{
    const bool first = t.UsesFirstLayout(page);
    // The frame reaches down to the area's end line, which a move or a
    // resize on the canvas sets.
    int areaBottom = -(first ? s.endline : s.nextendline);
    if (areaBottom >= originY)
        areaBottom = std::min(bottom, originY - 1);
    t.m_rect = RECT{left, originY, right, areaBottom};
    // The base's corner size is the frame's "round", which its grip drags.
    t.m_roundness = SIZE{s.round, s.round};
    t.m_table = TableGeometry{};
    t.m_table.titleHeight = s.TytlHi;
    t.m_table.underTitleHeight = t.RowPitch;
    t.m_table.hasSummary = 0;
    // Handles 300 and 301 stand on the tops of title rows 0 and 1, measured
    // up from the band's bottom line.
    const int titleRows = std::max(1, s.TitleRows);
    t.m_table.headerRows = titleRows;
    if (titleRows >= 2)
        t.m_table.headerHeight2 = t.TitleRowTop(0);
    if (titleRows >= 3)
        t.m_table.headerHeight3 = t.TitleRowTop(1) - t.TitleRowTop(0);
    TableHandlePoints &h = t.TableHandles();
    const int count = std::min<int>(int(lefts.size()), kMaxColumnPoints - 1);
    const int midFirstRow = titleBottom - t.RowPitch / 2;
    for (int k = 0; k <= count; ++k) {
        const int x = k < int(lefts.size()) ? lefts[size_t(k)] : right;
        h.titleColumns[size_t(k)] = POINT{x, originY};
        h.rowPoints[size_t(k)] = POINT{x, midFirstRow};
    }
    t.m_table.titleColumnCount = count;
    t.m_table.rowHandleCount = count;
    // Handle 13 + n stands at the right edge of the n-th column (point n + 1).
    t.m_nFirstRow = 1;
    DrawLinkFrame(dc, t.m_rcTableLink);
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

int BlockPainter::draw()
{
    // Rounded corners clip every fill and text of the block; the ruled lines
    // draw the frame's own arcs afterwards.
    CRgn clipRegion;
    const int corners = style.roundFlags & 0x0F;
    const bool clipped = style.round > 0 && corners != 0
                         && SelectRoundedFrameClip(dc, left, originY, right, bottom, style.round,
                                                   corners, clipRegion);
    if (s.colorY != kNoColor)
        patternFill(RECT{left, originY, right, titleBottom}, s.colorY, style.titleFill,
                    corners & 3, false);
    paintTitleColumns();
    if (s.colorP != kNoColor)
        patternFill(RECT{left, titleBottom, right, bottom}, s.colorP, style.detailFill, corners,
                    true);
    paintBands();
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
    if (clipped)
        dc->SelectClipRgn(nullptr);
    drawLines();
    return bottom;
}

} // namespace

int CClossTblObj::Draw(CFDC *dc, DrawerHost &host, int sheet, int shiftX)
{
    // Only a block drawn on the page shown is picked on the canvas.
    host.Marks().SetDrawn(*this, false);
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
    const CrossStyle style = CrossStyleOf(s);
    int lowest = 0;
    for (int f = 0; f < folds; ++f) {
        const int columnPage = index * folds + f;
        if (columnPage >= ColumnPageCount)
            break;
        BlockPainter painter(*this, style, dc, host, page, columnPage, f * height, shiftX);
        lowest = std::min(lowest, painter.draw());
        // The canvas picks and drags the block at the table's own place.
        if (f == 0 && !host.m_bPrinting)
            painter.markForDesign();
    }
    host.Marks().SetDrawn(*this, true);
    return lowest;
}
