/*
 * Takes the place of a real workbook in tests: drawing and sheet calls become text lines in a list
 * owned by the caller, in the order they arrive. Cell contents go both to that list and to a map,
 * while column widths and row heights go only to maps, so a test looks them up by position. A
 * password is kept apart from the log. Saving can be made to fail through a flag.
 */
#pragma once
// A workbook that records what the Excel device asks of it, one line per
// call, and keeps the cells for look-ups.

#include "output/excel/workbookport.h"

#include <QMap>
#include <QPair>
#include <QStringList>

namespace exceltest {

// Column comes before row: columns 1 to 3 of rows 2 to 4 give "1,2-3,4".
inline QString areaText(const excel::CellArea &a)
{
    return QStringLiteral("%1,%2-%3,%4")
        .arg(a.firstColumn)
        .arg(a.firstRow)
        .arg(a.lastColumn)
        .arg(a.lastRow);
}

class RecordingBook : public excel::WorkbookPort
{
public:
    // The list is not owned. It must not be null and has to outlive the book, as every logged call
    // appends to it.
    explicit RecordingBook(QStringList *log) : m_log(log) {}

    // Resets only the sheet count; the log and the maps keep what they hold.
    void openWorkbook() override { m_sheets = 1; add(QStringLiteral("open")); }
    bool addSheet() override
    {
        ++m_sheets;
        add(QStringLiteral("addSheet"));
        return true;
    }
    // Not logged, so asking for the count leaves the expected lines unchanged.
    int sheetCount() const override { return m_sheets; }
    void selectSheet(int position) override { add(QStringLiteral("select %1").arg(position)); }
    void moveFrontSheetBehind(int position) override
    {
        add(QStringLiteral("move behind %1").arg(position));
    }
    void setColumnWidth(int column, double width) override
    {
        widths[column] = width;
    }
    void setRowHeight(int row, double height) override { heights[row] = height; }
    void setShrinkToFit(int column, int row) override
    {
        add(QStringLiteral("shrink %1,%2").arg(column).arg(row));
    }
    void setCell(int column, int row, const excel::CellText &cell) override
    {
        // A second write to the same cell replaces the map entry, while the log shows both.
        cells[{column, row}] = cell;
        // The two-argument arg fills both texts in one pass, so a "%4" inside the cell's value is
        // not taken for a placeholder.
        add(QStringLiteral("cell %1,%2 %3 [%4]")
                .arg(column)
                .arg(row)
                .arg(cell.value, cell.numberFormat));
    }
    void merge(const excel::CellArea &area) override
    {
        add(QStringLiteral("merge ") + areaText(area));
    }
    void setEdge(const excel::CellArea &area, int edge, const excel::BorderStyle &style,
                 COLORREF colour) override
    {
        // Six hex digits, padded with zeros. COLORREF holds red in the low byte, so pure red
        // prints as 0000ff.
        add(QStringLiteral("edge%1 %2 style %3 weight %4 colour %5")
                .arg(edge).arg(areaText(area)).arg(style.lineStyle).arg(style.weight)
                .arg(colour, 6, 16, QLatin1Char('0')));
    }
    void setInterior(const excel::CellArea &area, int pattern, COLORREF colour) override
    {
        add(QStringLiteral("fill %1 pattern %2 colour %3").arg(areaText(area)).arg(pattern)
                .arg(colour, 6, 16, QLatin1Char('0')));
    }
    void addEllipse(const excel::CellAnchor &a, const excel::BorderStyle &, COLORREF) override
    {
        add(QStringLiteral("ellipse %1,%2 +%3,%4 %5x%6")
                .arg(a.column)
                .arg(a.row)
                .arg(a.dx)
                .arg(a.dy)
                .arg(a.width)
                .arg(a.height));
    }
    void addPicture(const excel::CellAnchor &a, const QByteArray &dib, COLORREF) override
    {
        // Logs only whether there is picture data, 1 or 0, not its bytes.
        add(QStringLiteral("picture %1,%2 +%3,%4 %5x%6 dib %7").arg(a.column).arg(a.row).arg(a.dx)
                .arg(a.dy).arg(a.width).arg(a.height).arg(dib.isEmpty() ? 0 : 1));
    }
    void addName(const QString &name, int sheetIndex, int column, int row, int lastColumn,
                 int lastRow) override
    {
        add(QStringLiteral("name %1 sheet %2 %3,%4-%5,%6").arg(name).arg(sheetIndex).arg(column)
                .arg(row).arg(lastColumn).arg(lastRow));
    }
    void addRowBreak(int row) override { add(QStringLiteral("break %1").arg(row)); }
    void rowsFinished(int row) override { add(QStringLiteral("finished %1").arg(row)); }
    void lockCell(int column, int row) override
    {
        add(QStringLiteral("lock %1,%2").arg(column).arg(row));
    }
    void protect(const QString &password) override
    {
        lastPassword = password;
        add(QStringLiteral("protect"));
    }
    void setHeaderFooter(int part, const QString &text) override
    {
        add(QStringLiteral("headerfooter %1 %2").arg(part).arg(text));
    }
    void setPageSetup(const excel::PageSetupValues &v) override
    {
        add(QStringLiteral("pagesetup paper %1 top %2 left %3 landscape %4")
                .arg(v.paperKind).arg(v.margins.top).arg(v.margins.left).arg(v.landscape ? 1 : 0));
    }
    bool saveAs(const QString &path, QString *error) override
    {
        // Logged before the outcome is decided, so a refused save leaves its line too.
        add(QStringLiteral("save ") + path);
        if (failSave) {
            *error = QStringLiteral("refused");
            return false;
        }
        return true;
    }

    QMap<QPair<int, int>, excel::CellText> cells;
    QMap<int, double> widths;
    QMap<int, double> heights;
    QString lastPassword;
    bool failSave = false;

private:
    void add(const QString &line) { m_log->append(line); }
    QStringList *m_log;
    int m_sheets = 1;
};

} // namespace exceltest
