/*
 * Changes the cells of a CSV file in memory by blocks, rows and columns, and works out where a key
 * moves the focus. Copy() takes the text at once and remembers its range, but a cut removes
 * nothing until the next Paste(), called directly or from Insert(). After a plain copy the block
 * stays ready for further pastes; a pasted cut, a Delete() or a successful Insert() ends it. The
 * remembered range has to follow the cells when an insertion moves them.
 */
#include "ui/data/csveditgrid.h"

#include <algorithm>

QString CsvEditGrid::TooManyRowsMessage()
{
    return QStringLiteral("最大行数を超えます。追加できません");
}

QString CsvEditGrid::TooManyColumnsMessage()
{
    return QStringLiteral("最大列数を超えます。追加できません");
}

void CsvEditGrid::SetCell(int row, int column, const QString &text)
{
    file.setCell(row, column, text);
}

// Rows may differ in length, so the width is that of the longest one. Only the count changes; the
// rows keep their cells, empty ones included.
void CsvEditGrid::Trim()
{
    int widest = 0;
    for (const QStringList &row : file.rows)
        widest = std::max(widest, int(row.size()));
    file.columnCount = widest;
}

namespace {

// The range a kind spans in the file.
CsvEditGrid::Range spanOf(CsvEditGrid::Range r, int rows, int columns)
{
    // Rows 2 to 3 in a file of 5 columns span the columns 0 to 4. An empty file still gives one
    // column, so the span isn't turned around.
    if (r.kind == 2) {
        r.left = 0;
        r.right = std::max(columns, 1) - 1;
    } else if (r.kind == 3) {
        r.top = 0;
        r.bottom = std::max(rows, 1) - 1;
    }
    return r;
}

} // namespace

void CsvEditGrid::Copy(const Range &range, bool cut)
{
    m_copied = spanOf(range, rowCount(), columnCount());
    // 3 is a cut, 1 a copy and 0 nothing to paste. The text is taken now, so that a paste can
    // still write it after the cut cells are gone.
    m_pending = cut ? 3 : 1;
    m_block.clear();
    for (int r = m_copied.top; r <= m_copied.bottom; ++r) {
        std::vector<QString> row;
        for (int c = m_copied.left; c <= m_copied.right; ++c)
            row.push_back(Cell(r, c));
        m_block.push_back(std::move(row));
    }
}

void CsvEditGrid::ClearRange(const Range &range)
{
    const Range r = spanOf(range, rowCount(), columnCount());
    for (int row = r.top; row <= r.bottom && row < rowCount(); ++row) {
        QStringList &cells = file.rows[size_t(row)];
        for (int c = r.left; c <= r.right && c < cells.size(); ++c)
            cells[c].clear();
    }
}

void CsvEditGrid::RemoveRows(int at, int n)
{
    if (at < 0 || at >= rowCount() || n <= 0)
        return;
    // Stops at the file's end: at 8 with n 5 in a file of 10 rows, 2 rows go.
    n = std::min(n, rowCount() - at);
    file.rows.erase(file.rows.begin() + at, file.rows.begin() + at + n);
    Trim();
}

void CsvEditGrid::RemoveColumns(int at, int n)
{
    if (at < 0 || n <= 0)
        return;
    for (QStringList &cells : file.rows) {
        if (at < cells.size())
            cells.remove(at, std::min<qsizetype>(n, cells.size() - at));
    }
    Trim();
}

void CsvEditGrid::Paste(const Range &target)
{
    if (!m_pending || m_block.empty())
        return;
    Range at = target;
    if (m_pending == 3) {
        // The cut rows or columns go; a target after them moves up or left.
        const int rows = m_copied.bottom - m_copied.top + 1;
        const int columns = m_copied.right - m_copied.left + 1;
        if (m_copied.kind == 2) {
            RemoveRows(m_copied.top, rows);
            // With rows 2 to 3 cut and row 6 as the target, the target is row 4 once they are
            // gone.
            if (at.top > m_copied.bottom) {
                at.top -= rows;
                at.bottom -= rows;
            }
        } else if (m_copied.kind == 3) {
            RemoveColumns(m_copied.left, columns);
            if (at.left > m_copied.right) {
                at.left -= columns;
                at.right -= columns;
            }
        } else {
            ClearRange(m_copied);
        }
        m_pending = 0;
    }
    const int blockRows = int(m_block.size());
    const int blockColumns = int(m_block.front().size());
    // A single cell fills the whole target. A larger block goes in once from the target's top left
    // corner, whatever the target's size.
    if (blockRows == 1 && blockColumns == 1
        && (at.bottom > at.top || at.right > at.left)) {
        for (int r = at.top; r <= at.bottom; ++r) {
            for (int c = at.left; c <= at.right; ++c)
                SetCell(r, c, m_block[0][0]);
        }
        return;
    }
    for (int r = 0; r < blockRows; ++r) {
        for (int c = 0; c < blockColumns; ++c) {
            // Outside the grid the cell is dropped.
            SetCell(at.top + r, at.left + c, m_block[size_t(r)][size_t(c)]);
        }
    }
}

void CsvEditGrid::Delete(const Range &range)
{
    if (range.kind == 2)
        RemoveRows(range.top, range.bottom - range.top + 1);
    else if (range.kind == 3)
        RemoveColumns(range.left, range.right - range.left + 1);
    else
        ClearRange(range);
    // Rows or columns may have moved, so the remembered range may no longer fit; a waiting cut is
    // dropped.
    m_pending = 0;
}

bool CsvEditGrid::Insert(const Range &range, QString *message)
{
    if (range.kind == 2) {
        const int n = range.bottom - range.top + 1;
        if (rowCount() + 10 > CsvEditFile::kMaxRows) {
            if (message)
                *message = TooManyRowsMessage();
            return false;
        }
        // Below the file's last row nothing is inserted, as the spare rows there are empty
        // already.
        if (range.top < rowCount())
            file.rows.insert(file.rows.begin() + range.top, size_t(n), QStringList());
    } else if (range.kind == 3) {
        const int n = range.right - range.left + 1;
        if (columnCount() + 10 > CsvEditFile::kMaxColumns) {
            if (message)
                *message = TooManyColumnsMessage();
            return false;
        }
        for (QStringList &cells : file.rows) {
            if (range.left < cells.size()) {
                for (int k = 0; k < n; ++k)
                    cells.insert(range.left, QString());
            }
        }
        Trim();
    } else {
        return false;
    }
    // The clipboard goes into the new rows or columns when it holds such.
    if (m_pending && m_copied.kind == range.kind) {
        Range at = range;
        // The cut rows or columns below or right of the insertion moved on.
        if (m_pending == 3 && m_copied.kind == range.kind) {
            const int n = range.kind == 2 ? range.bottom - range.top + 1
                                          : range.right - range.left + 1;
            // Cut rows 5 to 6 stand at 7 to 8 after two rows are inserted at 2, and Paste() has to
            // remove them there.
            if (range.kind == 2 && m_copied.top >= range.top) {
                m_copied.top += n;
                m_copied.bottom += n;
            } else if (range.kind == 3 && m_copied.left >= range.left) {
                m_copied.left += n;
                m_copied.right += n;
            }
        }
        Paste(at);
    }
    m_pending = 0;
    return true;
}

std::optional<CsvEditFocus> MoveCsvEditFocus(const CsvEditFocus &from, int key,
                                             Qt::KeyboardModifiers keys, int rows, int columns)
{
    // The last of the 10 spare rows: a file of 3 rows lets the focus reach row 12.
    const int lastRow = std::min(rows + 9, CsvEditFile::kMaxRows - 1);
    const int lastColumn = std::min(columns + 9, CsvEditFile::kMaxColumns - 1);
    CsvEditFocus to = from;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: ++to.row; break;
    case Qt::Key_Up: --to.row; break;
    case Qt::Key_Left:
    case Qt::Key_Backtab: --to.column; break;
    case Qt::Key_Right: ++to.column; break;
    case Qt::Key_Tab:
        to.column += keys & Qt::ShiftModifier ? -1 : 1;
        break;
    case Qt::Key_Home: to.column = 0; break;
    case Qt::Key_End: to.column = std::max(columns - 1, 0); break;
    default: return std::nullopt;
    }
    // Up in row 0 or Tab in the last column stays in place rather than wrapping, and the key still
    // counts as a move.
    to.row = std::clamp(to.row, 0, lastRow);
    to.column = std::clamp(to.column, 0, lastColumn);
    return to;
}
