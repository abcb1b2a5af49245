/*
 * Carries out the device's workbook operations on an in-memory workbook. The cell setters first
 * select a cell or an area on the current sheet and then change the selected range, whose pending
 * changes are committed by the next selection or by an explicit Commit. That is why changing
 * sheets, moving them and saving commit first. Columns and rows arrive zero-based, while sheet
 * positions count from 1. A workbook is opened on demand when an operation goes through sheet().
 */
#include "output/excel/excelbackend.h"

#include "engine/device/fdc.h"
#include "output/excel/exceldevice.h"
#include "output/excel/xlsmodel.h"

#include <algorithm>

namespace excel {

using namespace output::excel;

namespace {

std::uint8_t flag(bool on)
{
    return on ? 1 : kXlsUnsetByte;
}

// The model's alignment codes.
std::uint8_t horizontalCode(HAlign a)
{
    switch (a) {
    case HAlign::Right: return 0;
    case HAlign::Centre: return 1;
    case HAlign::Distributed: return 3;
    default: return 2;
    }
}

} // namespace

// Defined here because destroying the unique_ptr needs the complete XlsApplication, which the
// header merely declares.
ModelWorkbook::ModelWorkbook() = default;
ModelWorkbook::~ModelWorkbook() = default;

void ModelWorkbook::openWorkbook()
{
    // Replacing the application drops the former one, so m_book and m_sheet, plain pointers
    // obtained from it, are set anew right after.
    m_app = std::make_unique<XlsApplication>();
    m_app->SetName(QStringLiteral("Excel.Application"));
    m_book = m_app->Workbooks.Add(0);
    m_sheet = m_book->Worksheets.Item(1);
}

XlsWorksheet *ModelWorkbook::sheet()
{
    if (!m_sheet)
        openWorkbook();
    return m_sheet;
}

bool ModelWorkbook::addSheet()
{
    // Makes sure m_book exists; the current sheet stays the same until selectSheet.
    sheet();
    return m_book->Worksheets.Add() != nullptr;
}

int ModelWorkbook::sheetCount() const
{
    return m_book ? m_book->Worksheets.Count() : 0;
}

void ModelWorkbook::selectSheet(int position)
{
    sheet()->CurrentRange().Commit();
    // A position without a sheet leaves the current one in place.
    if (XlsWorksheet *s = m_book->Worksheets.Item(position))
        m_sheet = s;
}

void ModelWorkbook::moveFrontSheetBehind(int position)
{
    sheet()->CurrentRange().Commit();
    XlsWorksheet *front = m_book->Worksheets.Item(1);
    XlsWorksheet *after = m_book->Worksheets.Item(position);
    if (front && after)
        front->Move(after);
}

void ModelWorkbook::setColumnWidth(int column, double width)
{
    // Row 0 serves as the handle of the whole column.
    sheet()->RangeCell(column, 0)->PendingColumnWidth = float(width);
}

void ModelWorkbook::setRowHeight(int row, double height)
{
    sheet()->RangeCell(0, row)->PendingRowHeight = float(height);
}

void ModelWorkbook::setShrinkToFit(int column, int row)
{
    sheet()->RangeCell(column, row)->ShrinkToFit = 1;
}

void ModelWorkbook::setCell(int column, int row, const CellText &cell)
{
    // Formats and font go onto the range before the value is written. Colour 0 and a size of 0
    // points are not passed on, so the model's defaults stand; sizes stop at 409, Excel's largest.
    XlsRange *range = sheet()->RangeCell(column, row);
    range->NumberFormat.text = cell.numberFormat;
    if (cell.wrap)
        range->WrapText = 1;
    range->HorizontalAlignment = horizontalCode(cell.hAlign);
    if (cell.vAlign == VAlign::Top)
        range->VerticalAlignment = 2;
    else if (cell.vAlign == VAlign::Bottom)
        range->VerticalAlignment = 1;
    if (cell.vertical)
        range->Orientation = 4;
    XlsFont &font = range->Font;
    if (cell.fontColour != 0)
        font.colour = std::int32_t(cell.fontColour);
    if (cell.fontPoints > 0)
        font.size = std::int16_t(std::min(cell.fontPoints, 409));
    font.name = cell.fontName;
    font.charSet = std::int16_t(cell.charSet);
    font.underline = flag(cell.underline);
    font.italic = flag(cell.italic);
    font.strike = flag(cell.strikeOut);
    font.bold = flag(cell.bold);
    // Writing a value takes one-based positions, hence the + 1; an empty cell has its formats
    // committed instead.
    if (cell.value.isEmpty())
        range->Commit();
    else
        m_sheet->Cells.SetValue(row + 1, column + 1, cell.value);
}

void ModelWorkbook::selectArea(const CellArea &area)
{
    sheet()->RangeCells(area.firstColumn, area.firstRow, area.lastColumn, area.lastRow);
}

void ModelWorkbook::merge(const CellArea &area)
{
    selectArea(area);
    m_sheet->CurrentRange().MergePending = 1;
}

void ModelWorkbook::setEdge(const CellArea &area, int edge, const BorderStyle &style,
                            COLORREF colour)
{
    // Edges as the device numbers them: 0 top, 1 left, 2 bottom, 3 right.
    selectArea(area);
    XlsBorder &b = m_sheet->CurrentRange().Borders[edge];
    b.lineStyle = std::int16_t(style.lineStyle);
    b.weight = std::uint8_t(style.weight);
    b.colour = std::int32_t(colour);
}

void ModelWorkbook::setInterior(const CellArea &area, int pattern, COLORREF colour)
{
    selectArea(area);
    m_sheet->CurrentRange().Interior.colour = std::int32_t(colour);
    m_sheet->CurrentRange().Interior.SetPattern(pattern);
}

void ModelWorkbook::addEllipse(const CellAnchor &anchor, const BorderStyle &line, COLORREF colour)
{
    sheet()->CurrentRange().Commit();
    // 1 for dashed, 0 for continuous, 2 for the other line styles.
    const int dash = line.lineStyle == kDash ? 1 : line.lineStyle == kContinuous ? 0 : 2;
    m_sheet->Shapes()->AddShape(anchor.column, anchor.row, dash, line.weight, int(colour), -1);
    m_sheet->Shapes()->SetLastAnchor(anchor.dx, anchor.dy, anchor.width, anchor.height);
}

void ModelWorkbook::addPicture(const CellAnchor &anchor, const QByteArray &dib, COLORREF key)
{
    sheet()->RangeCell(anchor.column, anchor.row);
    // The anchor is meant for the picture just added, so a refused picture must not reach
    // SetLastAnchor.
    if (m_sheet->Pictures()->AddPicture(dib, int(key)))
        m_sheet->Pictures()->SetLastAnchor(anchor.dx, anchor.dy, anchor.width, anchor.height);
}

void ModelWorkbook::addName(const QString &name, int sheetIndex, int column, int row,
                            int lastColumn, int lastRow)
{
    sheet();
    m_book->AddName(name, sheetIndex, column, row, lastColumn, lastRow);
}

void ModelWorkbook::addRowBreak(int row)
{
    XlsRange *range = sheet()->RangeCell(0, row);
    m_sheet->AddRowBreak(range);
}

void ModelWorkbook::lockCell(int column, int row)
{
    sheet()->RangeCell(column, row)->Locked = 1;
    // Commits the lock at once instead of leaving it to the next selection.
    m_sheet->CurrentRange().Commit();
}

void ModelWorkbook::protect(const QString &password)
{
    sheet()->Protect(password);
}

void ModelWorkbook::setHeaderFooter(int part, const QString &text)
{
    XlsPageSetup &p = sheet()->PageSetup;
    // Parts 0 to 2 are the header's left, centre and right, 3 to 5 the footer's, the order in
    // which the device lists its texts; other numbers are ignored.
    QString *const parts[6] = {&p.LeftHeader, &p.CenterHeader, &p.RightHeader,
                               &p.LeftFooter, &p.CenterFooter, &p.RightFooter};
    if (part >= 0 && part < 6)
        *parts[part] = text;
}

void ModelWorkbook::setPageSetup(const PageSetupValues &v)
{
    XlsPageSetup &p = sheet()->PageSetup;
    p.paperKind = v.paperKind;
    p.topMargin = v.margins.top;
    p.bottomMargin = v.margins.bottom;
    p.leftMargin = v.margins.left;
    p.rightMargin = v.margins.right;
    p.headerMargin = v.margins.header;
    p.footerMargin = v.margins.footer;
    p.orientation = v.landscape ? 1 : 0;
    p.scale = v.scale;
}

void ModelWorkbook::rowsFinished(int row)
{
    // Every operation selects before it sets, so the last selection can be
    // committed now rather than by the next one; a pending row height or
    // column width stays (its commit decides how the next selection counts).
    XlsRange &range = sheet()->CurrentRange();
    // -1 means that nothing is pending.
    if (range.PendingRowHeight == -1.0f && range.PendingColumnWidth == -1.0f)
        range.Commit();
    m_sheet->SpoolRowsBefore(row);
}

bool ModelWorkbook::saveAs(const QString &path, QString *error)
{
    sheet()->CurrentRange().Commit();
    // SaveAs returns 0 on success; *error is written on failure, so it must not be null.
    if (m_book->SaveAs(path) == 0)
        return true;
    *error = m_book->LastError();
    return false;
}

void RegisterExcelOutput()
{
    // The lambda builds a fresh device with its own workbook at each call.
    CFDC::RegisterExcelBackend(
        [] { return std::make_unique<ExcelDevice>(std::make_unique<ModelWorkbook>()); });
}

} // namespace excel
