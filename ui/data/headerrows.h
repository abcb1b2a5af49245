#pragma once
// The header-rows window without widgets ("ヘッダー情報" for the main CSV's
// skipped heading rows, "サブCSVファイル情報" for the first added CSV): the
// rows it lists, its cell selection for a drag to the canvas, and the rules
// of the added CSV's detail start row.

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace headerrows {

// Rows kept of the main CSV, and of an added CSV, at the most.
constexpr int kMainRows = 1000;
constexpr int kAddedRows = 100;
constexpr int kColumns = 256;
// An added CSV's header-row count that was never set.
constexpr int kUnsetHeaderRows = 999;

struct Source {
    int csvNumber = 0;            // 0 the main CSV, 1 the first added CSV
    int skipRows = 0;             // the main CSV's skipped rows
    int headerRows = kUnsetHeaderRows;  // the added CSV's header-row count
    bool appended = false;        // the added CSV is appended to the main CSV
    int layoutMode = 0;           // 4 cross-tab form
    bool secondCrossTable = false;
    std::vector<std::vector<QString>> fixedRows;  // the kept rows of this CSV
    // The first cross table's own heading rows (the last skipped rows, which
    // it shows as its titles), and the rows the second cross table holds.
    int crossHeadingRows = 0;
    int secondCrossRows = 0;
};

// "ヘッダー情報" or "サブCSVファイル情報".
QString Caption(const Source &source);
// The rows listed: the skipped rows (at most 1000) or the added CSV's header
// rows (at most 100).
int RowCount(const Source &source);
QString Cell(const Source &source, int row, int column);
// Whether a listed row of the main CSV is one of the cross table's own
// heading rows in a cross-tab form (shown grey, white text).
bool IsCrossHeadingRow(const Source &source, int row);
// The added CSV's window of a form whose second cross table holds no rows
// tells so when it lists its rows.
bool TooFewRowsForCrossTable(const Source &source);
QString TooFewRowsMessage();
// Whether the detail start row is offered (added CSV of a cross-tab form
// with a second cross table, or appended to the main CSV).
bool OffersDetailStart(const Source &source);

struct SelectedCell {
    int row = 0;
    int column = 0;   // field from 0
    int flag = 0;     // 0 clicked, 1 added by a Shift range
    friend bool operator==(const SelectedCell &, const SelectedCell &) = default;
};

class Selection {
public:
    // A click on a cell; true when a drag starts.
    bool Click(int row, int column, bool ctrl, bool shift);
    const std::vector<SelectedCell> &cells() const { return m_cells; }
    void Clear() { m_cells.clear(); }

private:
    bool contains(int row, int column) const;
    std::vector<SelectedCell> m_cells;
    SelectedCell m_anchor;
};

// "更新" with the typed detail start row: the new header-row count, or none
// with the message to show (empty: refused silently, or nothing to do).
struct DetailStartResult {
    std::optional<int> headerRows;
    QString message;
};
DetailStartResult ApplyDetailStart(const Source &source, int value);
QString DetailStartRangeMessage();

// Where the window goes beside the docked pane (screen coordinates), by the
// frame's dock layout mode: 0, 1 above the pane and 2, 3 below it, right
// edges aligned; 4, 7 left of it and 5, 6 right of it, top edges aligned.
// A place not wholly inside the screen centres the window on the screen.
QPoint PlaceBesidePane(const QRect &pane, const QSize &window, int dockMode,
                       const QRect &screen);

// The import's question and failure texts.
QString OverwriteQuestion();
QString CopyFailedMessage();

} // namespace headerrows
