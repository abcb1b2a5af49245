#pragma once
// Inside the workbook model: the rows of a sheet written ahead of the save.
//
// A row is written once nothing can change it any more. Its cells cannot
// carry the numbers of the styles part yet: the styles are numbered in the
// order a save meets them, sheet after sheet, and depend on what the rest of
// the run sets (a locked cell anywhere changes every cell's look). So a
// written row names each cell's look by its place in the sheet's own list of
// looks, marked by a byte that no written text holds; the save numbers the
// list in its order (which is the order a whole save would have met the
// looks) and puts the numbers in place as the rows go into the package.

#include "output/excel/xlsmodel.h"

#include <QHash>
#include <QTemporaryFile>

#include <memory>
#include <vector>

namespace output::excel {

// A cell's look as the rows resolve it, before the styles part numbers it.
struct XlsPendingFormat {
    XlsFontRecord font;
    QString numberFormat;  // the kept-as-typed marks already as "@"
    bool bordered = false;
    XlsBorderRecord border;
    XlsFillRecord fill;
    // Alignment, wrapping, locking, orientation and shrinking; no ids.
    XlsCellFormat layout;
};

// Marks a look's place in a written row ("s=\"\x01" place "\"").
inline constexpr char kXlsLookMark = '\x01';

struct XlsWorksheet::Spool {
    std::vector<XlsPendingFormat> looks;
    QHash<QByteArray, int> lookIndex;
    // The styles-part number of each look, for the save under way.
    std::vector<int> numbers;
    // Written rows not yet in the file, and the file (made on first need).
    QByteArray text;
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileBytes = 0;
    QString error;
    // The record the rows' walk stopped at, by its sort key (row, column,
    // sequence): the walk goes on from there when the records are sorted anew.
    bool cursorSet = false;
    XlsWriteOrder cursor;
    // Per gradient-fill area waiting for the save: whether a written row
    // held a cell inside it (those cells are released).
    std::vector<char> fillHoldsCell;
    // The text of the last row height written: a run sets the same few
    // heights on every page, and the general number text is slow.
    bool heightSet = false;
    float height = 0;
    QByteArray heightText;
};

// The border record of a cell from the edge grids; false when it has no edge.
bool XlsCellBorder(XlsWorksheet &sheet, int row, int column, XlsBorderRecord &record);
// The record's id in the workbook's border list (1-based), appended when new.
int XlsBorderNumber(XlsWorkbook &book, const XlsBorderRecord &record);

} // namespace output::excel
