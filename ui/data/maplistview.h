#pragma once
// The drag lists of the mapping dialogs: a report list over one model with
// the column colours (painted down to the bottom, so empty rows keep them),
// an ordered memory of the picked rows (in the dialog's logic), label
// editing of the first column where the dialog allows it, with Enter, Down
// and Up moving the edit, and drag and drop with scrolling while the cursor
// is held above or below the target list.

#include "ui/data/distributelogic.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <vector>

class QStandardItemModel;
class QTimer;

namespace mapping {

class MappingListView : public QTreeView {
public:
    MappingListView(CDistListLogic &picks, QWidget *parent = nullptr);

    QStandardItemModel *model() const { return m_model; }
    // Column headers, alignments, width shares (of the width less 20, in
    // 1/1000) and background colours; `rightColour` fills right of the last
    // column (invalid: the list's own background).
    void SetColumns(const QStringList &titles, const std::vector<Qt::Alignment> &alignments,
                    const std::vector<int> &shares, const std::vector<QColor> &colours,
                    const QColor &rightColour = QColor());
    // Makes the model hold exactly these rows' texts (cells past a row's
    // list are empty), changing only what differs.
    void SetRows(int rowCount, const std::function<QString(int row, int column)> &text);

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int> &rows);
    int DropRow() const { return m_dropRow; }

    // Label editing of column 0: `onEdited(row, text)` stores a typed text.
    void EnableLabelEdit(std::function<void(int row, const QString &text)> onEdited);
    bool StartLabelEdit(int row);
    int EditingRow() const { return m_editingRow; }

    // A click on a row after the view updated its selection.
    std::function<void()> onClicked;
    // A drop onto this list: source list, its rows in taken order, drop row,
    // Ctrl and Shift as held at the drop.
    std::function<void(MappingListView *source, const std::vector<int> &rows, int dropRow,
                       bool ctrl, bool shift)>
        onDropped;
    // The list drops go to (list 1110); null: this list takes no drops.
    MappingListView *dropTarget = nullptr;

    // What a drop at `point` (viewport) with these keys does; public for
    // the dialogs' tests, which cannot run a platform drag.
    void DropAt(MappingListView *source, const QPoint &point, Qt::KeyboardModifiers keys);
    // One tick of the drag scroll: the cursor at `globalPos`; -1 scrolled
    // up, 1 down, 0 not.
    int ScrollTick(const QPoint &globalPos);
    std::vector<int> TakeDragRows();

    class EditDelegate;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidths();
    void setDropRow(int row);

    CDistListLogic &m_picks;
    QStandardItemModel *m_model = nullptr;
    std::vector<int> m_shares;
    std::vector<QColor> m_colours;
    QColor m_rightColour;
    std::vector<Qt::Alignment> m_alignments;
    std::function<void(int, const QString &)> m_onEdited;
    int m_editingRow = -1;
    int m_dropRow = -1;
    QTimer *m_scrollTimer = nullptr;
    std::vector<int> m_dragRows;
    friend class EditDelegate;
};

// The colours of the mapping lists.
inline QColor LightYellow() { return QColor(255, 255, 207); }
inline QColor LightGrey() { return QColor(192, 192, 192); }

} // namespace mapping
