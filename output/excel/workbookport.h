#pragma once
// What the Excel device asks of the workbook: the operations it uses, in cell
// coordinates (columns and rows from 0) and points. The workbook model serves
// them in files; tests serve them with a recording workbook.

#include "output/excel/sheetstyle.h"

#include <QByteArray>
#include <QString>

namespace output::excel {
class XlsChart;
}

namespace excel {

struct CellArea {
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
};

enum class HAlign { Left, Centre, Right, Distributed };
enum class VAlign { Top, Centre, Bottom };

// The look and value of one text cell.
struct CellText {
    QString value;
    QString numberFormat;   // empty: none; "@": text
    bool wrap = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool vertical = false;
    COLORREF fontColour = 0;  // 0: the default (black)
    int fontPoints = 0;       // 0: the default
    QString fontName;
    int charSet = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

// A drawing anchored at a cell, with offsets and size in points.
struct CellAnchor {
    int column = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
};

struct PageSetupValues {
    int paperKind = 1;
    PageMargins margins;
    bool landscape = false;
    int scale = 100;
};

class WorkbookPort
{
public:
    virtual ~WorkbookPort() = default;

    // A workbook of one sheet; the current sheet is the one at position 1.
    virtual void openWorkbook() = 0;
    // Adds a sheet in front of the others; false when the workbook is full.
    virtual bool addSheet() = 0;
    virtual int sheetCount() const = 0;
    // Makes the sheet at this 1-based position current.
    virtual void selectSheet(int position) = 0;
    // Moves the sheet at the front behind the sheet at this 1-based position.
    virtual void moveFrontSheetBehind(int position) = 0;

    virtual void setColumnWidth(int column, double width) = 0;
    virtual void setRowHeight(int row, double height) = 0;
    virtual void setShrinkToFit(int column, int row) = 0;
    virtual void setCell(int column, int row, const CellText &cell) = 0;
    virtual void merge(const CellArea &area) = 0;
    // edge 0 top, 1 left, 2 bottom, 3 right of every cell of the area's outline.
    virtual void setEdge(const CellArea &area, int edge, const BorderStyle &style,
                         COLORREF colour) = 0;
    virtual void setInterior(const CellArea &area, int pattern, COLORREF colour) = 0;
    virtual void addEllipse(const CellAnchor &anchor, const BorderStyle &line, COLORREF colour) = 0;
    // dib: a packed DIB; key below 0x1000000: the colour made transparent.
    virtual void addPicture(const CellAnchor &anchor, const QByteArray &dib, COLORREF key) = 0;

    // A defined name of a cell or, with lastColumn >= 0, of an area.
    virtual void addName(const QString &name, int sheetIndex, int column, int row,
                         int lastColumn, int lastRow) = 0;
    virtual void addRowBreak(int row) = 0;
    // Cells are unlocked unless marked; then the sheet is locked for editing.
    virtual void lockCell(int column, int row) = 0;
    virtual void protect(const QString &password) = 0;
    virtual void setHeaderFooter(int part, const QString &text) = 0;  // 0-2 header, 3-5 footer
    virtual void setPageSetup(const PageSetupValues &values) = 0;

    // The rows of the current sheet before `row` will not be written again:
    // the workbook may write them out and let go of them.
    virtual void rowsFinished(int row) { (void)row; }

    // Writes the package; false with a reason when it was not written.
    virtual bool saveAs(const QString &path, QString *error) = 0;

    // ---- native charts (a book without them keeps these defaults) ----
    // The 1-based position of the current sheet; 0 when unknown.
    virtual int currentSheet() const { return 0; }
    // A text into a cell of the sheet at this 1-based position, without
    // changing the current sheet.
    virtual void setDataText(int position, int column, int row, const QString &text)
    {
        (void)position; (void)column; (void)row; (void)text;
    }
    // A new chart framed by the cells on the sheet at this position, or nothing.
    virtual output::excel::XlsChart *addChart(int position, const CellArea &cells)
    {
        (void)position; (void)cells;
        return nullptr;
    }
    // The spreadsheet version the book imitates: above 11 it has 16384 columns.
    virtual int applicationVersion() const { return 12; }
};

} // namespace excel
