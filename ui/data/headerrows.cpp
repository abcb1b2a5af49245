/*
 * Holds the rules for listing a CSV's heading rows, as functions over a Source and a small cell
 * selection, without any widgets. RowCount sets how many rows are listed, and Cell and
 * IsCrossHeadingRow stay within it. OffersDetailStart decides whether a detail start row applies,
 * and ApplyDetailStart checks an entry and converts it to a heading-row count. The rest picks a
 * window position and supplies message texts.
 */
#include "ui/data/headerrows.h"

#include <algorithm>

namespace headerrows {

QString Caption(const Source &source)
{
    return source.csvNumber == 0 ? QStringLiteral("ヘッダー情報")
                                 : QStringLiteral("サブCSVファイル情報");
}

int RowCount(const Source &source)
{
    if (source.csvNumber == 0)
        return std::clamp(source.skipRows, 0, kMainRows);
    return std::clamp(source.headerRows, 0, kAddedRows);
}

QString Cell(const Source &source, int row, int column)
{
    // RowCount can exceed the texts at hand and lines can differ in length, so both sizes are
    // checked; a gap gives an empty string.
    if (row < 0 || row >= RowCount(source) || row >= int(source.fixedRows.size()) || column < 0
        || column >= kColumns)
        return {};
    const std::vector<QString> &cells = source.fixedRows[size_t(row)];
    return column < int(cells.size()) ? cells[size_t(column)] : QString();
}

bool IsCrossHeadingRow(const Source &source, int row)
{
    // The headings are the last of the skipped rows: with skipRows 5 and crossHeadingRows 2, rows
    // 3 and 4 qualify.
    return source.csvNumber == 0 && source.layoutMode == 4 && row >= 0
        && row < RowCount(source) && row >= source.skipRows - source.crossHeadingRows;
}

bool TooFewRowsForCrossTable(const Source &source)
{
    return source.csvNumber >= 1 && source.secondCrossTable && source.secondCrossRows == 0;
}

QString TooFewRowsMessage()
{
    return QStringLiteral("このCSVはデータ行数が足りないので集計表が表示できません。");
}

bool OffersDetailStart(const Source &source)
{
    return source.csvNumber >= 1
        && ((source.layoutMode == 4 && source.secondCrossTable) || source.appended);
}

bool Selection::contains(int row, int column) const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [&](const SelectedCell &c) {
        return c.row == row && c.column == column;
    });
}

// Returns whether a drag may start. A press without Ctrl on a selected cell leaves the selection
// whole, so several cells can be dragged; Ctrl takes that cell out instead.
bool Selection::Click(int row, int column, bool ctrl, bool shift)
{
    if (row < 0 || column < 0)
        return false;
    if (contains(row, column)) {
        if (ctrl) {
            m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(),
                                         [&](const SelectedCell &c) {
                                             return c.row == row && c.column == column;
                                         }),
                          m_cells.end());
            return false;
        }
        return true;
    }
    if (ctrl) {
        m_cells.push_back(SelectedCell{row, column, 0});
        m_anchor = m_cells.back();
    } else if (!shift || m_cells.empty()) {
        m_cells.assign(1, SelectedCell{row, column, 0});
        m_anchor = m_cells.back();
    } else if (row >= m_anchor.row && column >= m_anchor.column) {
        // Only down and right of the anchor: the rectangle, row by row.
        m_cells.clear();
        // From anchor (1, 1) a Shift press on (2, 3) selects six cells; the anchor stays for the
        // next one.
        for (int r = m_anchor.row; r <= row; ++r)
            for (int c = m_anchor.column; c <= column; ++c)
                m_cells.push_back(SelectedCell{r, c, 1});
    }
    return true;
}

QString DetailStartRangeMessage()
{
    return QStringLiteral("明細行の位置を２から１００までに設定してください");
}

DetailStartResult ApplyDetailStart(const Source &source, int value)
{
    // A cross table accepts 2 to 100, giving 1 to 99 heading rows; otherwise 1 to 999 give 0 to
    // 998. Only the cross-table range adds a message when it refuses.
    DetailStartResult result;
    if (source.layoutMode == 4 && source.secondCrossTable) {
        if (value < 2 || value > 100) {
            result.message = DetailStartRangeMessage();
            return result;
        }
    } else if (value >= 1000) {
        return result;
    }
    if (value <= 0)
        return result;
    result.headerRows = value - 1;
    return result;
}

QPoint PlaceBesidePane(const QRect &pane, const QSize &window, int dockMode,
                       const QRect &screen)
{
    const int right = pane.x() + pane.width();
    QPoint at;
    switch (dockMode) {
    case 2:
    case 3: at = QPoint(right - window.width(), pane.y() + pane.height()); break;
    case 4:
    case 7: at = QPoint(pane.x() - window.width(), pane.y()); break;
    case 5:
    case 6: at = QPoint(right, pane.y()); break;
    default: at = QPoint(right - window.width(), pane.y() - window.height()); break;
    }
    // A window not wholly on the screen is centred instead: 520 by 260 on 1920 by 1080 at the
    // origin goes to (700, 410).
    if (!screen.contains(QRect(at, window)))
        at = QPoint(screen.x() + (screen.width() - window.width()) / 2,
                    screen.y() + (screen.height() - window.height()) / 2);
    return at;
}

QString OverwriteQuestion()
{
    return QStringLiteral("すでにデータファイルが存在します。\nファイルを上書きしますか？");
}

QString CopyFailedMessage()
{
    return QStringLiteral("ファイルがコピーできません。");
}

} // namespace headerrows
