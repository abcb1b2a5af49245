#pragma once
// The CSV editor's grid without widgets: the cells of the file, with the
// editing the dialog offers (cells, rectangles copied, cut and pasted, rows
// and columns inserted and deleted) within the 500 x 500 limits.

#include "engine/data/csveditfile.h"

#include <QRect>
#include <Qt>
#include <QString>

#include <optional>
#include <vector>

class CsvEditGrid {
public:
    CsvEditFile file;

    // Selection kinds: 1 cells, 2 rows, 3 columns.
    struct Range {
        int kind = 1;
        int top = 0, left = 0, bottom = 0, right = 0;  // inclusive; rows and data columns from 0
    };

    void SetCell(int row, int column, const QString &text);
    QString Cell(int row, int column) const { return file.cell(row, column); }
    int rowCount() const { return file.rowCount(); }
    int columnCount() const { return file.columnCount; }

    // Copy (cut: the range is emptied or removed when pasted).
    void Copy(const Range &range, bool cut);
    bool pending() const { return m_pending != 0; }
    bool cutPending() const { return m_pending == 3; }
    int copiedKind() const { return m_copied.kind; }
    // Pastes at the range: one copied cell fills the whole range, a block
    // goes to the range's top-left corner; cells beyond the grid are
    // dropped. After a cut the cut rows or columns are removed (cells
    // emptied) first.
    void Paste(const Range &at);
    void Delete(const Range &range);
    // Inserts empty rows or columns (as many as the range spans) at its
    // start; false with the message when the grid would pass its limit.
    bool Insert(const Range &range, QString *message);

    static QString TooManyRowsMessage();
    static QString TooManyColumnsMessage();

private:
    void RemoveRows(int at, int n);
    void RemoveColumns(int at, int n);
    void ClearRange(const Range &range);
    void Trim();

    std::vector<std::vector<QString>> m_block;
    Range m_copied;
    int m_pending = 0;  // 0 none, 1 copy, 3 cut
};

// The editor's focus cell: a row and a data column, both from 0.
struct CsvEditFocus {
    int row = 0;
    int column = 0;
    friend bool operator==(const CsvEditFocus &, const CsvEditFocus &) = default;
};

// Where a key moves the focus in a grid of `rows` by `columns` file cells
// (the list shows 10 spare rows and columns after them): Enter and Down one
// row down, Up one row up, Left and Shift+Tab one column left, Right and Tab
// one column right, Home to the first column, End to the file's last one;
// never above row 0, left of column 0 or past the spare rows and columns
// (nor the 500 x 500 grid). None for any other key.
std::optional<CsvEditFocus> MoveCsvEditFocus(const CsvEditFocus &from, int key,
                                             Qt::KeyboardModifiers keys, int rows, int columns);
