/*
 * Turns drawing calls in 0.1 mm coordinates into cells, borders, merged areas, shapes and pictures
 * of a workbook behind WorkbookPort. A page first registers its rectangles; BuildColumnGrid makes
 * the boundaries from them, StartPage writes widths and heights, the drawing calls snap their
 * coordinates to the grid, and FinishSheetLayout settles merges, names and locks. Grid rows count
 * from the page's top, so a row needs m_rowBase added before it reaches the workbook;
 * FinishSheetLayout moves that base past the page's rows. FinishWorkbook and SaveXlsx close the
 * run.
 */
#include "output/excel/exceldevice.h"

#include "engine/base/sinks/deterministic.h"
#include "platform/dc/dib.h"
#include "platform/dc/gdiobjects.h"

#include <QDebug>
#include <QFileInfo>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace excel {

namespace {

// The sheet's limits: columns A to XFD, rows 1 to 1,048,576.
constexpr int kSheetColumns = 16384;
constexpr int kMaxSheets = 256;
constexpr int kMaxCellText = 32767;

// The values of the Win32 DrawText flags DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM and
// DT_SINGLELINE.
constexpr UINT kCentre = 0x1, kRight = 0x2, kVCentre = 0x4, kBottom = 0x8, kSingleLine = 0x20;
constexpr UINT kVerticalWriting = 0xF000, kEvenSpacing = 0xF00000, kOtherLayout = 0xF00;

const QString kPageBreakMarker = QStringLiteral("~改~ペ~ー~ジ~");
const QString kBadNameMessage
    = QStringLiteral("保存できません、ファイル名に不正な文字が含まれていませんか。");
const QString kInUseMessage = QStringLiteral("保存できません、使用中では有りませんか。");
const QString kSheetsRunOutMessage =
    QStringLiteral("保存できません、出力がシートの最大数（%1枚）を超えています。");
const QString kRowsPastSheetMessage =
    QStringLiteral("保存できません、出力がシートの最大行数（%1行）を超えています。");

// True for a single-line text with none of the alignment flags, that is left and top.
// ExtTextOutCells lets such a text reach over neighbouring cells and puts its merge off.
bool singleLine(UINT flags)
{
    return (flags & kSingleLine) && !(flags & (kCentre | kRight | kVCentre | kBottom));
}

} // namespace

ExcelDevice::ExcelDevice(std::unique_ptr<WorkbookPort> book) : m_book(std::move(book))
{
    m_font.lfHeight = 0;
}

ExcelDevice::~ExcelDevice() = default;

// ---- workbook and sheets ---------------------------------------------------------------

void ExcelDevice::resetGrid()
{
    m_grid.resetAll();
    m_rowBase = 0;
    m_columnsGiven = false;
}

void ExcelDevice::applySettings(const EXCELDEVINFO &info)
{
    m_info = info;
    GridSettings s;
    // The minimums come from the members, which OpenWorkbook takes from its info, so a later
    // BeginSheet keeps those of the opening.
    s.cellMinWidth = m_cellMinWidth;
    s.cellMinHeight = m_cellMinHeight;
    s.cellStdHeight = info.ConvInfo.nCellStdHeight;
    s.scaleX = info.ConvInfo.nScaleX;
    s.scaleY = info.ConvInfo.nScaleY;
    s.vertGridAsRules = info.ConvInfo.nVertGridAsRules;
    m_grid.setSettings(s);
}

int ExcelDevice::OpenWorkbook(const EXCELDEVINFO &info)
{
    resetGrid();
    m_cellMinWidth = info.ConvInfo.nCellMinWidth;
    m_cellMinHeight = info.ConvInfo.nCellMinHeight;
    applySettings(info);
    m_pagesStarted = 0;
    m_pagesFinished = 0;
    m_rowsPastSheet = false;
    m_sheetsRunOut = false;
    m_namesFlag = false;
    m_sheetCount = 1;
    m_named.clear();
    m_namedAreas.clear();
    m_pageEndRows.clear();
    m_headerSet = m_footerSet = false;
    m_pageMerges.clear();
    m_runPassword.clear();
    m_book->openWorkbook();
    // Chart data sheets go in front of the output sheet.
    const int charts = std::clamp(info.nChartCount, 0, kMaxSheets - 1);
    // One sheet stays free for the output. With 3 charts there are 4 sheets: the added ones take
    // positions 1 to 3 and the output sheet is selected at 4. A sheet that cannot be added ends
    // the loop, and m_sheetCount holds what was reached.
    for (int i = 0; i < charts && m_book->addSheet(); ++i)
        ++m_sheetCount;
    m_book->selectSheet(m_sheetCount);
    m_charts = ChartRecords{};
    m_charts.reservedSheets = m_sheetCount - 1;
    // Index of the last column, counted from 0: XFD from version 12 on, IV before.
    m_charts.columnLimit = m_book->applicationVersion() > 11 ? 16383 : 255;
    const EXCELCONVINFO &c = info.ConvInfo;
    const QString texts[6] = {c.szHeaderLeft, c.szHeaderCenter, c.szHeaderRight,
                              c.szFooterLeft, c.szFooterCenter, c.szFooterRight};
    for (int part = 0; part < 6; ++part) {
        if (texts[part].isEmpty())
            continue;
        m_book->setHeaderFooter(part, ConvertHeaderFooterCodes(texts[part]));
        (part < 3 ? m_headerSet : m_footerSet) = true;
    }
    return 1;
}

void ExcelDevice::BeginSheet(const EXCELDEVINFO &info)
{
    resetGrid();
    applySettings(info);
    m_pagesStarted = 0;
    m_pagesFinished = 0;
    m_pageMerges.clear();
    if (!info.nSheetPerPage)
        return;
    // The new sheet comes in front and is selected at position 1, so the pages pile up in reverse;
    // ReorderSheets turns them round before saving. If no sheet can be added, m_sheetsRunOut makes
    // SaveXlsx refuse.
    if (m_book->sheetCount() < kMaxSheets && m_book->addSheet())
        ++m_sheetCount;
    else
        m_sheetsRunOut = true;  // the page would be written over the last sheet
    m_book->selectSheet(1);
    // Every sheet of a sheet-per-page output carries the header and footer.
    const EXCELCONVINFO &c = info.ConvInfo;
    const QString texts[6] = {c.szHeaderLeft, c.szHeaderCenter, c.szHeaderRight,
                              c.szFooterLeft, c.szFooterCenter, c.szFooterRight};
    for (int part = 0; part < 6; ++part) {
        if (!texts[part].isEmpty())
            m_book->setHeaderFooter(part, ConvertHeaderFooterCodes(texts[part]));
    }
}

// ---- drawing state ---------------------------------------------------------------------

int ExcelDevice::SaveDC()
{
    // Pen, brush, font and position are not part of a saved state, and the return value is 1
    // rather than a level.
    m_saved.push_back({m_mapMode, m_textColour});
    return 1;
}

int ExcelDevice::RestoreDC(int n)
{
    const int count = int(m_saved.size());
    int index;
    if (n == -1)
        index = count - 1;
    else if (n >= 1 && n <= count)
        index = n - 1;
    else
        return 0;
    if (index < 0)
        return 0;
    m_mapMode = m_saved[size_t(index)].mapMode;
    m_textColour = m_saved[size_t(index)].textColour;
    m_saved.erase(m_saved.begin() + index);
    return 1;
}

COLORREF ExcelDevice::SetBkColor(COLORREF c)
{
    const COLORREF old = m_bkColour;
    m_bkColour = c;
    return old;
}

COLORREF ExcelDevice::SetTextColor(COLORREF c)
{
    const COLORREF old = m_textColour;
    m_textColour = c;
    return old;
}

int ExcelDevice::SetMapMode(int mode)
{
    const int old = m_mapMode;
    m_mapMode = mode;
    return old;
}

void ExcelDevice::SelectStockObject(int index)
{
    const auto solid = [this](COLORREF c) {
        m_brush = LOGBRUSH{};
        m_brush.lbStyle = BS_SOLID;
        m_brush.lbColor = c;
    };
    const auto pen = [this](UINT style, int width, COLORREF c) {
        m_pen = LOGPEN{};
        m_pen.lopnStyle = style;
        m_pen.lopnWidth.x = width;
        m_pen.lopnColor = c;
    };
    // The numbers are those of GDI's stock brushes 0 to 5 and stock pens 6 to 8; other numbers,
    // such as those of fonts, leave pen and brush as they are.
    switch (index) {
    case 0: solid(0xFFFFFF); break;
    case 1: solid(0xCCCCCC); break;
    case 2: solid(0xAAAAAA); break;
    case 3: solid(0x888888); break;
    case 4: solid(0); break;
    case 5:
        m_brush = LOGBRUSH{};
        m_brush.lbStyle = BS_HOLLOW;
        m_brush.lbColor = 0xFFFFFF;
        break;
    case 6: pen(PS_SOLID, 1, 0xFFFFFF); break;
    case 7: pen(PS_SOLID, 1, 0); break;
    case 8: pen(PS_NULL, 0, 0); break;
    default: break;
    }
}

void ExcelDevice::SelectPen(CPen *pen)
{
    m_pen = LOGPEN{};
    if (!pen)
        return;
    if (pen->GetLogPen(&m_pen))
        return;
    EXTLOGPEN ext;
    std::vector<DWORD> styles;
    if (!pen->GetExtLogPen(&ext, &styles))
        return;
    // The pen type and line style; end caps and joins do not reach a border.
    UINT style = UINT(ext.elpPenStyle) & 0xF000F;
    // For a geometric pen with its own two-part pattern: dashes and gaps of 8 count as dotted,
    // dashes of 32 with gaps of 8 as dashed. Other patterns keep the style bits from the mask.
    if ((style & 0x10000) && styles.size() == 2) {
        if (styles[0] == 8 && styles[1] == 8)
            style = PS_DOT;
        else if (styles[0] == 32 && styles[1] == 8)
            style = PS_DASH;
    }
    m_pen.lopnStyle = style;
    m_pen.lopnWidth.x = LONG(ext.elpWidth);
    m_pen.lopnColor = ext.elpColor;
}

void ExcelDevice::SelectBrush(CBrush *brush)
{
    m_brush = LOGBRUSH{};
    if (brush)
        brush->GetLogBrush(&m_brush);
    // A pattern brush carries no colour of its own: the cells take the
    // colour its pattern is drawn in (the form's fills are that colour on
    // white), not black.
    if (brush && m_brush.lbStyle == BS_PATTERN) {
        // Looks row by row for a pixel that is not white and reads on while the colour is still 0;
        // an all-white pattern leaves it at 0. RGB() packs the parts again because a QRgb holds
        // red in its higher bytes and a COLORREF in its lowest.
        const QImage &pattern = brush->description().pattern;
        for (int y = 0; y < pattern.height() && m_brush.lbColor == 0; ++y) {
            for (int x = 0; x < pattern.width(); ++x) {
                const QRgb pixel = pattern.pixel(x, y);
                if ((pixel & 0xFFFFFFu) != 0xFFFFFFu) {
                    m_brush.lbColor = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
                    break;
                }
            }
        }
    }
}

void ExcelDevice::SelectFont(CFont *font)
{
    m_font = LOGFONT{};
    if (font)
        font->GetLogFont(&m_font);
}

// ---- cell grid -----------------------------------------------------------------------------

int ExcelDevice::AddGridRect(const RECT *rect, int kind, int ignored, int value,
                             const QString &format, int locked, const QString &name)
{
    (void)ignored;
    // Up to 10 mm outside the left or top edge is let through; beyond that the rectangle gives no
    // boundary at all.
    if (!rect || rect->left <= -101 || rect->top >= 101)
        return 0;
    if (value != 0)
        m_valueRects.push_back({int(rect->left), int(rect->top), value});
    const bool oneAxis = kind >= 10 && kind <= 29;
    // The position is kept now and turned into a cell by BuildColumnGrid, as the page's grid is
    // not built yet. A refused format leaves no record, and the text is then handled like one
    // without a format.
    if (!format.isEmpty() && !oneAxis) {
        EXCLUSING record;
        record.x = rect->left;
        record.y = rect->top;
        if (ParseDisplayFormat(&record, format))
            m_formats.push_back(record);
    }
    if (locked != 0) {
        // A locked rectangle does not take part in naming. Of several rectangles with the same
        // name the first one counts, also across pages, since m_named is cleared by OpenWorkbook
        // and not at a page's end.
        m_locked.push_back({int(rect->left), int(rect->top), 0, 0});
    } else if (!name.isEmpty()) {
        const bool known = std::any_of(m_named.begin(), m_named.end(),
                                       [&](const NamedCell &n) { return n.name == name; });
        if (!known) {
            m_named.push_back({int(rect->left), int(rect->top), 0, 0, name, false});
            m_namesFlag = true;
        }
    }
    m_grid.addCorners(*rect, kind);
    return 1;
}

void ExcelDevice::SetTableBand(int top, int bottom, int pitch, int ignored, int count,
                               const int *positions)
{
    (void)ignored;
    ListBand band;
    band.top = top;
    band.bottom = bottom;
    // buildRows needs a positive pitch to get down through the band; a pitch of 0 would add empty
    // rows up to the limit.
    band.pitch = pitch > 0 ? pitch : 50;
    if (positions && count > 0)
        band.positions.assign(positions, positions + std::min(count, 10000));
    m_grid.setBand(std::move(band));
}

int ExcelDevice::BuildColumnGrid()
{
    if (!m_grid.hasCorners())
        return 0;
    // The pages of one sheet share its columns, so they are fixed before the first page is
    // finished, and later pages make rows alone.
    if (m_pagesFinished == 0)
        m_grid.buildColumns();
    m_grid.buildRows();

    std::stable_sort(m_valueRects.begin(), m_valueRects.end(),
                     [](const ValueRect &a, const ValueRect &b) {
                         return a.y != b.y ? a.y > b.y : a.x < b.x;
                     });
    const std::vector<int> &rows = m_grid.rowBounds();
    const std::vector<int> &columns = m_grid.columnBounds();
    for (const ValueRect &v : m_valueRects) {
        if (!(v.value & 1))
            continue;
        // A top on a boundary belongs to the row below it: with rows 0, -50, -100 a y of -50 gives
        // row 1. This is a containment test and not the nearest boundary that the other records
        // use.
        int j = -1;
        for (int k = 0; k + 1 < int(rows.size()); ++k) {
            if (rows[size_t(k)] >= v.y && v.y > rows[size_t(k) + 1]) {
                j = k;
                break;
            }
        }
        if (j < 0)
            continue;
        int i = std::max(0, m_grid.columnCount() - 1);
        for (int k = 0; k + 1 < int(columns.size()); ++k) {
            if (columns[size_t(k)] <= v.x && v.x < columns[size_t(k) + 1]) {
                i = k;
                break;
            }
        }
        if (cellOnSheet(i, m_rowBase + j))
            m_book->setShrinkToFit(i, m_rowBase + j);
    }
    // Same snapping as for texts in ExtTextOutCells, which finds a record by comparing column and
    // sheet row; the two must stay alike.
    for (EXCLUSING &f : m_formats) {
        f.column = m_grid.nearestColumn(f.x);
        f.row = m_rowBase + m_grid.nearestRow(f.y);
    }
    for (LockedCell &l : m_locked) {
        l.column = m_grid.nearestColumn(l.x);
        l.row = m_rowBase + m_grid.nearestRow(l.y);
    }
    for (NamedCell &n : m_named) {
        if (n.given)
            continue;
        n.column = m_grid.nearestColumn(n.x);
        n.row = m_rowBase + m_grid.nearestRow(n.y);
    }
    return 1;
}

int ExcelDevice::StartPage()
{
    ++m_pagesStarted;
    // buildRows has used the lowest y by now; without the reset the next page could get a boundary
    // down there as well.
    m_grid.resetLowestY();
    const int scaleX = m_grid.settings().scaleX;
    const int scaleY = m_grid.settings().scaleY;
    if (!m_columnsGiven) {
        for (int i = 0; i < m_grid.columnCount() && i < kSheetColumns; ++i)
            m_book->setColumnWidth(
                i, float(CellGrid::ColumnWidthFromTenthMm(m_grid.columnWidth(i), scaleX)));
        m_columnsGiven = true;
    }
    for (int j = 0; j < m_grid.rowCount() && m_rowBase + j < m_sheetRows; ++j) {
        // Row heights in the grid are negative, hence the sign. A row of 50 is 14.17 points and at
        // 100 percent goes out as 14.88.
        const double points = -double(m_grid.rowHeight(j)) * 72 / 254;
        m_book->setRowHeight(m_rowBase + j, float(CellGrid::RowHeightFromPoints(points, scaleY)));
    }
    return 1;
}

bool ExcelDevice::cellOnSheet(int column, int sheetRow) const
{
    return column >= 0 && column < kSheetColumns && sheetRow >= 0 && sheetRow < m_sheetRows;
}

// ---- texts ---------------------------------------------------------------------------------

int ExcelDevice::DrawText(const QString &text, RECT *rect, UINT format)
{
    if (!rect)
        return 0;
    return ExtTextOutCells(rect->left, rect->top, format, rect, text);
}

int ExcelDevice::ExtTextOutCells(int x, int y, UINT flags, const RECT *rect, const QString &given)
{
    if (!rect || x < 0 || y > 0)
        return 0;
    // The text ends at its first zero, as the drawing calls hand it.
    QString text
        = given.left(given.indexOf(QChar(0)) >= 0 ? given.indexOf(QChar(0)) : given.size());
    if (text.startsWith(QStringLiteral("==")))
        text.prepend(u'*');  // not a formula
    if (rect->top == rect->bottom || rect->left == rect->right)
        return 0;
    const ListBand &band = m_grid.band();
    // From the second page on, a list form drops texts outside the band, so headings and footings
    // are not repeated between the list's rows.
    if (listForm() && m_pagesStarted > 1 && (y < band.bottom || y > band.top))
        return 0;

    // A boundary index is also the index of the column to its right, so the right edge gives one
    // column too many. Boundaries 0, 100, 200, 300 with x = 100 and right = 300 give 1 and 3, so
    // columns 1 to 2. If both edges snap to one boundary the text keeps a single column.
    int firstColumn = m_grid.nearestColumn(x);
    int lastColumn = m_grid.nearestColumn(rect->right);
    if (firstColumn < lastColumn)
        --lastColumn;
    // The height is measured from the snapped top, so a text slightly off the grid keeps its
    // number of rows. With rows 0, -50, -100, y = -55 and a height of 45, the top snaps to -50 and
    // the bottom comes to -95, nearest to -100: one row. snappedY starts as y because snapRow may
    // leave it alone.
    int snappedY = y;
    const int firstRow = m_grid.snapRow(y, &snappedY);
    int lastRow = m_grid.snapRow(snappedY + (rect->bottom - rect->top), nullptr);
    if (firstRow < lastRow)
        --lastRow;
    if (firstColumn < 0 || lastColumn < 0 || firstRow < 0 || lastRow < 0)
        return 0;
    if (listForm() && text == kPageBreakMarker)
        return 1;

    const bool oneLine = singleLine(flags);
    const std::vector<int> &rows = m_grid.rowBounds();
    if (oneLine) {
        // A one-line text taller than its rows also takes the next row when that is at most 1.5 mm
        // high and the text is outside the band. The tests on rowCount come first, as rowHeight
        // reads the boundary after the row.
        const int rowCount = m_grid.rowCount();
        const int span
            = lastRow + 1 <= rowCount ? rows[size_t(firstRow)] - rows[size_t(lastRow) + 1] : 0;
        if (span < std::abs(rect->top - rect->bottom) && firstRow < rowCount
            && lastRow + 1 < rowCount && -m_grid.rowHeight(lastRow + 1) <= 15
            && (band.empty() || !band.contains(y)))
            ++lastRow;
        // Kept with page rows, without m_rowBase; FinishSheetLayout adds it.
        if (lastColumn > firstColumn || lastRow > firstRow)
            m_deferredMerges.push_back({firstColumn, firstRow, lastColumn, lastRow});
    }
    // Same condition as the push above, so pop_back further down removes exactly this text's
    // entry.
    const bool deferred = oneLine && (lastColumn > firstColumn || lastRow > firstRow);

    const int sheetRow = m_rowBase + firstRow;
    if (!cellOnSheet(firstColumn, sheetRow) || !cellOnSheet(lastColumn, m_rowBase + lastRow))
        return 0;
    QString format;
    bool numeric = false;
    switch (m_info.ConvInfo.nNumberMode) {
    case 1: {
        const EXCLUSING *record = nullptr;
        for (const EXCLUSING &f : m_formats) {
            if (f.column == firstColumn && f.row == sheetRow) {
                record = &f;
                break;
            }
        }
        if (!FormatNumberCell(record, &text, &format))
            format.clear();
        // This decides below whether a one-line text merges at once: Excel lets a text run over
        // into empty neighbours but shows ### for a number that does not fit.
        if (oneLine)
            numeric = IsNumericText(text);
        break;
    }
    case 2:
        format = QStringLiteral("@");
        break;
    default:
        format = RawNumberFormat(&text);
        break;
    }

    const CellArea area{firstColumn, sheetRow, lastColumn, m_rowBase + lastRow};
    const bool several = lastColumn != firstColumn || lastRow != firstRow;
    // Texts that are not one-line merge over their cells here, before setCell writes to the first
    // of them.
    if ((several && !oneLine) || (several && oneLine && numeric)
        || (flags & (kEvenSpacing | kOtherLayout))) {
        if (several) {
            mergeOnce(area);
            if (deferred)
                m_deferredMerges.pop_back();  // merged already
        }
        if (m_namesFlag)
            m_namedAreas.push_back({m_sheetCount, area});
    }

    CellText cell;
    cell.value = text.left(kMaxCellText);
    cell.numberFormat = format;
    cell.wrap = !(flags & kSingleLine);
    cell.hAlign = (flags & kRight)          ? HAlign::Right
                  : (flags & kCentre)       ? HAlign::Centre
                  : (flags & kEvenSpacing)  ? HAlign::Distributed
                                            : HAlign::Left;
    cell.vertical = (flags & kVerticalWriting) != 0;
    cell.vAlign = (flags & kBottom) ? VAlign::Bottom
        : (flags & kVCentre)        ? VAlign::Centre
                                    : VAlign::Top;
    cell.fontColour = m_textColour;
    // The font height can be negative, as in GDI, so its absolute value counts: 42 gives 12
    // points.
    cell.fontPoints = CellGrid::TenthMmToPoints(std::abs(int(m_font.lfHeight)));
    cell.fontName = QString::fromUtf16(m_font.lfFaceName);
    cell.charSet = m_font.lfCharSet;
    cell.bold = m_font.lfWeight == FW_BOLD;
    cell.italic = m_font.lfItalic != 0;
    cell.underline = m_font.lfUnderline != 0;
    cell.strikeOut = m_font.lfStrikeOut != 0;
    m_book->setCell(firstColumn, sheetRow, cell);
    return 1;
}

// ---- borders, shapes, pictures ----------------------------------------------------------------

POINT ExcelDevice::MoveTo(int x, int y)
{
    const POINT old = m_pos;
    m_pos = {x, y};
    return old;
}

int ExcelDevice::LineTo(int x, int y, int kind)
{
    if (kind == 2 && y == m_pos.y) {
        // A level rule borders the row above and the row below it.
        const int r = m_grid.nearestRow(y);
        // Row above first, as its bottom edge, then the row below, as its top edge. The first call
        // moves m_pos to the end, so the start is put back for the second. On the grid's last
        // boundary there is no row below, and the position is merely moved on.
        const POINT start = m_pos;
        bool drew = false;
        if (r >= 0 && m_rowBase + r > 0) {
            DrawBorderSegment(x, y, 0);
            drew = true;
        }
        if (r < 0 || r >= m_grid.rowCount()) {
            m_pos = {x, y};
            return 1;
        }
        if (drew)
            m_pos = start;
        kind = 1;
    }
    DrawBorderSegment(x, y, kind);
    return 1;
}

// Kind 0 puts the line on the far edge of the cells before it (right or bottom), other kinds on
// the near edge of the cells after it (left or top). The edge numbers are 0 top, 1 left, 2 bottom,
// 3 right. A vertical line at column boundary 2 from row boundary 1 to 4 with kind 1 becomes edge
// 1 of column 2, rows 1 to 3.
int ExcelDevice::DrawBorderSegment(int x, int y, int kind)
{
    const BorderStyle style = BorderFromPen(m_pen);
    if (!style.draw)
        return 0;
    const POINT from = m_pos;
    // Moved before the tests on the grid, so the next line starts here even if this one is dropped
    // below.
    m_pos = {x, y};
    CellArea area;
    int edge = -1;
    if (x == from.x && y != from.y) {
        const int c = m_grid.nearestColumn(x) - (kind == 0 ? 1 : 0);
        const int f = m_grid.nearestRow(from.y);
        const int h = m_grid.nearestRow(y);
        if (c < 0 || f < 0 || h < 0 || f == h)
            return 0;
        area = {c, m_rowBase + std::min(f, h), c, m_rowBase + std::max(f, h) - 1};
        edge = kind != 0 ? 1 : 3;
    } else if (y == from.y && x != from.x) {
        const int r = m_grid.nearestRow(y) - (kind == 0 ? 1 : 0);
        const int e = m_grid.nearestColumn(from.x);
        const int g = m_grid.nearestColumn(x);
        if (r < 0 || e < 0 || g < 0 || e == g)
            return 0;
        area = {std::min(e, g), m_rowBase + r, std::max(e, g) - 1, m_rowBase + r};
        edge = kind != 0 ? 0 : 2;
    } else {
        return 0;  // slanted or a point
    }
    if (!cellOnSheet(area.firstColumn, area.firstRow)
        || !cellOnSheet(area.lastColumn, area.lastRow))
        return 0;
    m_book->setEdge(area, edge, style, m_pen.lopnColor);
    return 1;
}

int ExcelDevice::Polyline(const POINT *points, int count)
{
    if (!points || count <= 0)
        return 1;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].x, points[i].y, 2);
    return 1;
}

int ExcelDevice::RectangleRect(const RECT *r)
{
    if (!r)
        return 0;
    // FillRectCells reads corners 0 and 2, which must be opposite ones, left top and right bottom.
    const POINT corners[4] = {{r->left, r->top}, {r->right, r->top}, {r->right, r->bottom},
                              {r->left, r->bottom}};
    return FillRectCells(corners, 4);
}

int ExcelDevice::FillRectCells(const POINT *points, int count)
{
    if (!points || count < 3)
        return 1;
    const BorderStyle style = BorderFromPen(m_pen);
    const int pattern = FillPatternFromBrush(m_brush);
    if (!style.draw && pattern < 0)
        return 1;
    const POINT &lt = points[0];
    const POINT &rb = points[2];
    const ListBand &band = m_grid.band();
    // On later pages of a list form a rectangle must reach into the band.
    if (listForm() && m_pagesStarted > 1 && (lt.y <= band.bottom || rb.y >= band.top))
        return 0;
    // Boundary indexes to cell indexes: 1 and 4 give cells 1 to 3, while 2 and 2 give cell 2
    // alone, so a thin rectangle still takes one cell.
    const auto span = [](int a, int b, int *first, int *last) {
        *first = b < a ? a - 1 : a;
        *last = a < b ? b - 1 : b;
    };
    const int i1 = m_grid.nearestColumn(lt.x), i2 = m_grid.nearestColumn(rb.x);
    const int j1 = m_grid.nearestRow(lt.y), j2 = m_grid.nearestRow(rb.y);
    if (i1 < 0 || i2 < 0 || j1 < 0 || j2 < 0)
        return 1;
    CellArea area;
    int firstRow, lastRow;
    span(i1, i2, &area.firstColumn, &area.lastColumn);
    span(j1, j2, &firstRow, &lastRow);
    area.firstRow = m_rowBase + firstRow;
    area.lastRow = m_rowBase + lastRow;
    if (area.firstColumn < 0 || area.firstRow < 0 || !cellOnSheet(area.lastColumn, area.lastRow))
        return 1;
    if (style.draw) {
        BorderStyle edges = style;
        if (m_pen.lopnColor != 0 && int(m_pen.lopnStyle) == PS_DASHDOT)
            edges.weight = 1;
        for (int edge = 0; edge < 4; ++edge)
            m_book->setEdge(area, edge, edges, m_pen.lopnColor);
    }
    if (pattern >= 0)
        m_book->setInterior(area, pattern, m_brush.lbColor);
    return 1;
}

CellAnchor ExcelDevice::anchorAt(int left, int top, int width, int height) const
{
    // The offset is taken from the nearest boundary and may be negative: with boundaries 0 and
    // 100, left = 90 gives column 1 and dx = -3. The height carries the same factor 1.05 as the
    // row heights, so the object keeps in step with its rows; its sign is dropped, as DrawBitmap
    // passes hd as it comes.
    CellAnchor a;
    a.column = std::max(0, m_grid.nearestColumn(left));
    const int r = std::max(0, m_grid.nearestRow(top));
    a.row = m_rowBase + r;
    a.dx = CellGrid::TenthMmToPoints(left - m_grid.columnBounds()[size_t(a.column)]);
    a.dy = CellGrid::TenthMmToPoints(m_grid.rowBounds()[size_t(r)] - top);
    a.width = int(CellGrid::TenthMmToPoints(width) * m_grid.settings().scaleX / 100.0);
    a.height = std::abs(
        int(CellGrid::TenthMmToPoints(height) * m_grid.settings().scaleY / 100.0 * 1.05));
    return a;
}

int ExcelDevice::EllipseRect(const RECT *r)
{
    if (!r)
        return 0;
    const int left = std::min(r->left, r->right), right = std::max(r->left, r->right);
    const int top = std::max(r->top, r->bottom), bottom = std::min(r->top, r->bottom);
    BorderStyle line = BorderFromPen(m_pen);
    if (!line.draw)
        return 0;
    if (int(m_pen.lopnStyle) == PS_DASHDOT)
        line.weight = m_pen.lopnWidth.x > 3 ? 2 : 1;
    const CellAnchor anchor = anchorAt(left, top, right - left, bottom - top);
    if (!cellOnSheet(anchor.column, anchor.row))
        return 1;
    m_book->addEllipse(anchor, line, m_pen.lopnColor);
    return 1;
}

int ExcelDevice::DrawBitmap(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws,
                            int hs, const void *bits, const BITMAPINFO *info, UINT usage,
                            DWORD rop, COLORREF key)
{
    (void)hdc; (void)xs; (void)ys; (void)ws; (void)hs; (void)usage; (void)rop;
    const ListBand &band = m_grid.band();
    if (listForm()) {
        // The first page takes pictures above the band too, such as one in a heading; later pages
        // take those inside the band. m_rowBase is 0 until a page with rows is finished.
        if (m_rowBase == 0 ? yd < band.bottom : (yd > band.top || yd < band.bottom))
            return 1;
    }
    if (!info || !bits)
        return 1;
    // The picture upright, whichever way its rows run.
    const QImage image = platform::dibToImage(info, bits);
    if (image.isNull())
        return 1;
    const QByteArray dib = platform::imageToPackedDib(image);
    const CellAnchor anchor = anchorAt(xd, yd, wd, hd);
    if (!dib.isEmpty() && cellOnSheet(anchor.column, anchor.row))
        m_book->addPicture(anchor, dib, key);
    return 1;
}

int ExcelDevice::StretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source,
                                   const QByteArray &dib, COLORREF key)
{
    (void)hdc; (void)source;
    if (!dest)
        return 1;
    const ListBand &band = m_grid.band();
    if (listForm()) {
        const int top = dest->top;
        if (m_rowBase == 0 ? top < band.bottom : (top > band.top || top < band.bottom))
            return 1;
    }
    const CellAnchor anchor =
        anchorAt(dest->left, dest->top, dest->right - dest->left, dest->top - dest->bottom);
    if (!dib.isEmpty() && cellOnSheet(anchor.column, anchor.row))
        m_book->addPicture(anchor, dib, key);
    return 1;
}

// ---- finishing and saving ----------------------------------------------------------------------

int ExcelDevice::FinishSheetLayout()
{
    // Merges come before m_rowBase moves on, since their rows count from the page's top. One-line
    // texts within a single row stay unmerged here and simply run over their neighbours.
    for (const CellArea &a : m_deferredMerges) {
        if (a.lastRow > a.firstRow)
            mergeOnce({a.firstColumn, m_rowBase + a.firstRow, a.lastColumn, m_rowBase + a.lastRow});
    }
    for (NamedCell &n : m_named) {
        // A tag is named where it is first met.
        if (n.given)
            continue;
        n.given = true;
        int lastColumn = -1, lastRow = -1;
        for (const NamedArea &a : m_namedAreas) {
            if (a.sheet == m_sheetCount && a.area.firstColumn == n.column
                && a.area.firstRow == n.row) {
                lastColumn = a.area.lastColumn;
                lastRow = a.area.lastRow;
                break;
            }
        }
        if (cellOnSheet(n.column, n.row))
            m_book->addName(n.name, m_sheetCount - 1, n.column, n.row, lastColumn, lastRow);
    }
    m_namedAreas.clear();
    m_rowBase += m_grid.rowCount();
    // Cells past the end were skipped by cellOnSheet; SaveXlsx refuses to save because of this
    // flag.
    if (m_rowBase > m_sheetRows)
        m_rowsPastSheet = true;
    if (m_info.nPageBreakOutput)
        m_pageEndRows.push_back(m_rowBase);
    // Sticker layouts on a shared sheet keep rows, corners and pending merges; the merges are
    // applied again for the next page, with m_rowBase moved on.
    const bool keepStickerGrid = m_info.nLayoutMode == 1 && m_info.nSheetPerPage != 1;
    if (!keepStickerGrid) {
        m_pageMerges.clear();
        m_grid.resetRows(false);
        m_deferredMerges.clear();
        m_valueRects.clear();
        if (m_info.nSheetPerPage == 1)
            ApplyPageSetup();
    }
    // Cells are locked first, then the sheet is protected. The password is settled once and
    // reused, so the sheets of one workbook share it.
    if (m_info.nProtect == 1) {
        for (const LockedCell &l : m_locked) {
            if (cellOnSheet(l.column, l.row))
                m_book->lockCell(l.column, l.row);
        }
        if (m_runPassword.isEmpty()) {
            m_runPassword = m_info.szSheetPassword;
            if (m_runPassword.isEmpty()) {
                // Not guessable: whoever needs to unprotect sets a lock password.
                QRandomGenerator random = output::outputRandom();
                m_runPassword = QStringLiteral("Lk7qZ") + QString::number(random.generate64());
            }
        }
        m_book->protect(m_runPassword);
    }
    m_locked.clear();
    m_formats.clear();
    ++m_pagesFinished;
    // The page's rows are done: the workbook need not hold them to the save.
    // Sticker layouts keep their grid for the next page, and chart data is
    // read back from the cells when the charts are built.
    if (!keepStickerGrid && m_info.nChartCount <= 0)
        m_book->rowsFinished(std::min(m_rowBase, m_sheetRows));
    return 1;
}

// Merged areas must not overlap (the file would not open cleanly): an area
// that meets one merged before on the page stays unmerged.
void ExcelDevice::mergeOnce(const CellArea &area)
{
    // Two areas overlap when they do so in columns and in rows. Columns 0 to 2 in row 0 and
    // columns 2 to 3 in rows 0 to 1 share a cell, so the second is left out.
    for (const CellArea &m : m_pageMerges) {
        if (area.firstColumn <= m.lastColumn && m.firstColumn <= area.lastColumn
            && area.firstRow <= m.lastRow && m.firstRow <= area.lastRow)
            return;
    }
    m_pageMerges.push_back(area);
    m_book->merge(area);
}

void ExcelDevice::ApplyPageSetup()
{
    const EXCELCONVINFO &c = m_info.ConvInfo;
    PageSetupValues v;
    v.margins = MarginsInPoints(c.dMarginTop, c.dMarginBottom, c.dMarginLeft, c.dMarginRight,
                                c.dHeaderMargin, c.dFooterMargin, m_headerSet, m_footerSet);
    v.paperKind = PaperKindFromName(m_info.szPaperName);
    v.landscape = m_info.nOrientation == 1;
    v.scale = 100;
    m_book->setPageSetup(v);
}

int ExcelDevice::FinishWorkbook()
{
    if (m_info.nPageBreakOutput) {
        bool reached = false;
        // With pages ending at 40, 80 and 120 and m_rowBase at 120, breaks go to 40 and 80; 120
        // sets reached, so no break follows the last page.
        for (int r : m_pageEndRows) {
            if (r < m_rowBase && r < m_sheetRows)
                m_book->addRowBreak(r);
            else
                reached = true;
        }
        if (!reached && m_rowBase < m_sheetRows)
            m_book->addRowBreak(m_rowBase);
    }
    if (m_info.nSheetPerPage == 0)
        ApplyPageSetup();
    BuildCharts();
    return 1;
}

void ExcelDevice::ReorderSheets()
{
    const int n = m_book->sheetCount();
    // Reverses the sheets: C B A becomes B A C, then A B C. A second run would turn them round
    // again. Chart data sheets in front of the output sheet end up behind it in the same way.
    for (int i = n - 1; i >= 1; --i)
        m_book->moveFrontSheetBehind(i + 1);
}

QString ExcelDevice::DefaultFileName(const QString &documentName)
{
    // Only the file's own name counts: folders, drives and ".." of a name that
    // came with the data are dropped.
    QString name = documentName;
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.size() >= 2 && name[1] == u':')
        name = name.mid(2);
    // Cuts at the first dot: C:\data\list.v2.csv becomes list.xlsx.
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        name = QStringLiteral("Book");
    return name + QStringLiteral(".xlsx");
}

bool ExcelDevice::IsValidExcelFileName(const QString &path)
{
    return !path.contains(u'[') && !path.contains(u']');
}

bool ExcelDevice::DeleteExistingFile(const QString &path) const
{
    // The save replaces the file in one step; only a file that cannot be
    // replaced counts as in use.
    const QFileInfo info(path);
    // Nothing is deleted here; the result says whether the save may replace the path. A link whose
    // target is gone does not exist for QFileInfo, so links are asked for separately.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    // Replacing needs write access to the folder rather than to the file.
    return QFileInfo(info.absolutePath()).isWritable();
}

bool ExcelDevice::saveTo(const QString &path, QString *error)
{
    if (!DeleteExistingFile(path)) {
        *error = path + QStringLiteral(": cannot be replaced");
        return false;
    }
    return m_book->saveAs(path, error);
}

void ExcelDevice::message(const QString &text) const
{
    if (m_info.showMessage)
        m_info.showMessage(text);
    else
        qWarning().noquote() << text;
}

int ExcelDevice::SaveXlsx(const QString &name)
{
    // Cells past the sheet's end were never written: saving the rest would
    // drop data without a word.
    if (m_rowsPastSheet) {
        message(kRowsPastSheetMessage.arg(m_sheetRows));
        return 0;
    }
    if (m_sheetsRunOut) {
        message(kSheetsRunOutMessage.arg(kMaxSheets));
        return 0;
    }
    const QString proposed = DefaultFileName(name);
    if (m_info.nSheetPerPage || m_book->sheetCount() > 1)
        ReorderSheets();
    m_savedPath = proposed;
    QString error;
    if (m_info.nNoSaveDialog) {
        // The proposed name has no folder, so the file goes to the working directory; a name with
        // brackets fails without a message.
        if (!IsValidExcelFileName(proposed))
            return 0;
        return saveTo(proposed, &error) ? 1 : 0;
    }
    if (!m_info.chooseSavePath)
        return 0;
    // The limit of 100 rounds ends the loop if the callback keeps returning a name that is
    // refused.
    QString initial = proposed;
    // The dialog comes back after each refusal until a name is taken or it is cancelled.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = m_info.chooseSavePath(initial);
        if (path.isEmpty())
            return 0;
        m_savedPath = path;
        if (!IsValidExcelFileName(path)) {
            message(kBadNameMessage);
        } else if (!saveTo(path, &error)) {
            message(kInUseMessage);
        } else {
            return 1;
        }
        initial = path;
    }
    return 0;
}

} // namespace excel
