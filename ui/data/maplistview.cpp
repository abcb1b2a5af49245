/*
 * Shows rows of text in coloured columns, keeps m_picks told of the order in which rows are
 * clicked, and drags the picked rows to the list in dropTarget. A mouse press updates the
 * selection first and m_picks second; startDrag stores the ordered rows in m_dragRows, and the
 * target's DropAt reads them from the source and passes them to onDropped. Neither a drop nor a
 * typed label changes the model here: both go to callbacks, and SetRows brings new texts in.
 * SetColumns and EnableLabelEdit belong before the first SetRows, because items get their colours,
 * alignment and flags when created.
 */
#include "ui/data/maplistview.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

namespace mapping {

namespace {

// Marks a drag as coming from such a list. Its data stays empty, since the rows travel in the
// source list's m_dragRows.
const QString kRowsMime = QStringLiteral("application/x-kqeditor-mapping-rows");
constexpr int kScrollMilliseconds = 50;

} // namespace

// Edits labels in column 0 and keeps the view's m_editingRow in step: the row from createEditor
// on, -1 again after destroyEditor.
class MappingListView::EditDelegate : public QStyledItemDelegate {
public:
    explicit EditDelegate(MappingListView *view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != 0)
            return nullptr;
        // Recorded here and not in StartLabelEdit, because a double click opens the editor without
        // passing through that method.
        m_view->m_editingRow = index.row();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The dialog's logic decides what the row holds; the model follows it.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_view->m_onEdited)
            m_view->m_onEdited(index.row(), line->text());
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_view->m_editingRow = -1;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            using Key = CDistListLogic::EditKey;
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
                // Row and target are worked out before the editor closes, since closing it runs
                // destroyEditor, which resets m_editingRow to -1.
                const int row = m_view->m_editingRow;
                const int next = CDistListLogic::NextEditRow(
                    row, enter ? Key::Enter : key == Qt::Key_Down ? Key::Down : Key::Up,
                    m_view->m_model->rowCount());
                // With no row to move to, Enter goes to Qt's own handling, which commits and
                // closes, while Up and Down are swallowed and the editor stays open.
                if (next < 0)
                    return enter ? QStyledItemDelegate::eventFilter(object, event) : true;
                // The text must be committed while the editor still exists, and the editor closed
                // before the next one opens, as the view edits one item at a time.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_view->StartLabelEdit(next);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    MappingListView *m_view;
};

MappingListView::MappingListView(CDistListLogic &picks, QWidget *parent)
    : QTreeView(parent), m_picks(picks), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes one scroll bar step equal one row, which ScrollTick relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own drag scrolling is off because ScrollTick does that work.
    setAutoScroll(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    viewport()->setAutoFillBackground(false);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(kScrollMilliseconds);
    // Runs on the source list during a drag but scrolls the target. It polls the cursor because
    // the target gets no move events while the cursor is outside it.
    connect(m_scrollTimer, &QTimer::timeout, this, [this] {
        if (dropTarget)
            dropTarget->ScrollTick(QCursor::pos());
    });
}

// The alignments need an entry for every title, as they are indexed unchecked; the colours may be
// fewer, and columns without one stay unpainted.
void MappingListView::SetColumns(const QStringList &titles,
                                 const std::vector<Qt::Alignment> &alignments,
                                 const std::vector<int> &shares, const std::vector<QColor> &colours,
                                 const QColor &rightColour)
{
    m_model->setColumnCount(int(titles.size()));
    m_model->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < titles.size(); ++c)
        if (QStandardItem *head = m_model->horizontalHeaderItem(c))
            head->setTextAlignment(alignments[size_t(c)] | Qt::AlignVCenter);
    m_alignments = alignments;
    m_shares = shares;
    m_colours = colours;
    m_rightColour = rightColour;
    applyWidths();
}

// A list 420 wide gives 400 to share, so a share of 250 becomes 100 pixels; a share of 20 would be
// 8 and is raised to 10.
void MappingListView::applyWidths()
{
    const int w = width() - 20;
    for (size_t c = 0; c < m_shares.size(); ++c)
        setColumnWidth(int(c), std::max(10, w * m_shares[c] / 1000));
}

void MappingListView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    applyWidths();
}

// Reuses existing items and touches only changed texts, so selection and scroll position survive a
// refresh. Kept items also keep their old colours and flags.
void MappingListView::SetRows(int rowCount, const std::function<QString(int, int)> &text)
{
    const int columns = m_model->columnCount();
    if (m_model->rowCount() != rowCount)
        m_model->setRowCount(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString t = text(r, c);
            QStandardItem *item = m_model->item(r, c);
            if (!item) {
                item = new QStandardItem;
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
                if (c == 0 && m_onEdited)
                    flags |= Qt::ItemIsEditable;
                item->setFlags(flags);
                item->setForeground(QBrush(Qt::black));
                if (size_t(c) < m_colours.size())
                    item->setBackground(m_colours[size_t(c)]);
                if (size_t(c) < m_alignments.size())
                    item->setTextAlignment(m_alignments[size_t(c)] | Qt::AlignVCenter);
                item->setText(t);
                item->setToolTip(t);
                m_model->setItem(r, c, item);
            } else if (item->text() != t) {
                item->setText(t);
                item->setToolTip(t);
            }
        }
    }
}

std::vector<int> MappingListView::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order, so rows are sorted by position here; the order of
    // picking comes from m_picks.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection, skipping rows out of range; an empty list clears it. The first entry
// becomes the current row if it exists. m_picks is not told, so a caller that needs the pick order
// must set it.
void MappingListView::SelectRows(const std::vector<int> &rows)
{
    QItemSelection selection;
    for (const int r : rows)
        if (r >= 0 && r < m_model->rowCount())
            selection.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty() && rows.front() >= 0 && rows.front() < m_model->rowCount()) {
        // NoUpdate moves the current row without disturbing the selection just made.
        selectionModel()->setCurrentIndex(m_model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(rows.front(), 0));
    }
}

void MappingListView::EnableLabelEdit(std::function<void(int, const QString &)> onEdited)
{
    m_onEdited = std::move(onEdited);
    setItemDelegate(new EditDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked);
}

// Returns whether the editor really opened on the row: edit() reports nothing, but createEditor
// has set m_editingRow by the time it returns.
bool MappingListView::StartLabelEdit(int row)
{
    if (!m_onEdited || row < 0 || row >= m_model->rowCount())
        return false;
    const QModelIndex index = m_model->index(row, 0);
    SelectRows({row});
    m_picks.SetPicked({row});
    setCurrentIndex(index);
    edit(index);
    return m_editingRow == row;
}

void MappingListView::mousePressEvent(QMouseEvent *event)
{
    // Read before the base class handles the press, which moves the current row to the clicked
    // one.
    const int focused = currentIndex().isValid() ? currentIndex().row() : -1;
    QTreeView::mousePressEvent(event);
    const int row = indexAt(event->position().toPoint()).row();
    const Qt::KeyboardModifiers keys = event->modifiers();
    // A press below the last row arrives as row -1, and onClicked still runs.
    m_picks.OnLButtonDown(row, SelectedRows(), keys & Qt::ControlModifier,
                          keys & Qt::ShiftModifier, focused);
    if (onClicked)
        onClicked();
}

void MappingListView::keyPressEvent(QKeyEvent *event)
{
    // F2 needs exactly one selected row; with none or several the key is swallowed without effect.
    if (event->key() == Qt::Key_F2 && m_onEdited && state() != EditingState) {
        const std::vector<int> rows = SelectedRows();
        if (rows.size() == 1)
            StartLabelEdit(rows.front());
        return;
    }
    QTreeView::keyPressEvent(event);
    if (onClicked)
        onClicked();
}

std::vector<int> MappingListView::TakeDragRows()
{
    m_dragRows = m_picks.TakeSelectionOrder(SelectedRows());
    return m_dragRows;
}

// exec() returns only when the drag has ended, so the target's dropEvent runs inside it and
// m_dragRows must stay filled until afterwards.
void MappingListView::startDrag(Qt::DropActions)
{
    if (!dropTarget || TakeDragRows().empty())
        return;
    // Any picture of the picked rows serves: their first cells as shown.
    QRect area;
    // The picture spans from the first to the last picked row: picks 2 and 5 also show 3 and 4.
    // Rows scrolled out of view are cut off below, and if nothing is left the drag has no picture.
    for (const int r : m_dragRows)
        area = area.united(visualRect(m_model->index(r, 0)));
    area = area.intersected(viewport()->rect());
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(kRowsMime, QByteArray());
    drag->setMimeData(mime);
    if (!area.isEmpty()) {
        drag->setPixmap(viewport()->grab(area));
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - area.topLeft());
    }
    m_scrollTimer->start();
    // The result is not used: unlike the base class, this override removes no rows after a move,
    // as onDropped decides what happens.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    m_scrollTimer->stop();
    // Needed for drags that end without a drop, which would otherwise leave the highlight
    // standing. The selections are cleared after a cancelled drag too.
    dropTarget->setDropRow(-1);
    clearSelection();
    if (dropTarget != this)
        dropTarget->clearSelection();
    m_dragRows.clear();
}

void MappingListView::dragEnterEvent(QDragEnterEvent *event)
{
    auto *source = dynamic_cast<MappingListView *>(event->source());
    // A drag from another program has no source widget, so the cast gives null and it is refused.
    if (source && source->dropTarget == this && event->mimeData()->hasFormat(kRowsMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MappingListView::dragMoveEvent(QDragMoveEvent *event)
{
    // No source check is needed again, since move events follow an accepted enter. Over blank
    // space the row is -1, and DropAt ignores such a drop.
    setDropRow(indexAt(event->position().toPoint()).row());
    event->acceptProposedAction();
}

void MappingListView::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropRow(-1);
}

void MappingListView::dropEvent(QDropEvent *event)
{
    auto *source = dynamic_cast<MappingListView *>(event->source());
    if (!source || source->dropTarget != this) {
        event->ignore();
        return;
    }
    DropAt(source, event->position().toPoint(), event->modifiers());
    event->acceptProposedAction();
}

void MappingListView::DropAt(MappingListView *source, const QPoint &point,
                             Qt::KeyboardModifiers keys)
{
    const int row = indexAt(point).row();
    setDropRow(-1);
    if (row < 0 || !source || !onDropped)
        return;
    // Empty when DropAt is called without a running drag; the rows are then taken from the
    // source's present selection. The copy stays valid if the handler changes the source.
    const std::vector<int> rows = source->m_dragRows.empty() ? source->TakeDragRows()
                                                             : source->m_dragRows;
    onDropped(source, rows, row, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
}

// Moves one row per call, so at most 20 rows a second with the 50 ms timer. Only the height
// counts, not the sideways position, and -1 or 1 is returned even when the bar is already at its
// end.
int MappingListView::ScrollTick(const QPoint &globalPos)
{
    const QPoint at = viewport()->mapFromGlobal(globalPos);
    QScrollBar *bar = verticalScrollBar();
    if (at.y() < 0) {
        setDropRow(-1);
        bar->setValue(bar->value() - 1);
        return -1;
    }
    if (at.y() >= viewport()->height()) {
        setDropRow(-1);
        bar->setValue(bar->value() + 1);
        return 1;
    }
    return 0;
}

void MappingListView::setDropRow(int row)
{
    // Move events come in quick succession, so the list repaints only when the row changes.
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    viewport()->update();
}

// Paints in three layers: colour strips, then the rows by the base class, then grid lines and drop
// highlight on top. The first painter sits in its own block because it must end before the base
// class opens another on the same viewport.
void MappingListView::paintEvent(QPaintEvent *event)
{
    {
        // The column strips reach the bottom of the list, below the last row.
        QPainter painter(viewport());
        const int height = viewport()->height();
        int right = 0;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const int x = columnViewportPosition(c);
            const int w = columnWidth(c);
            if (size_t(c) < m_colours.size())
                painter.fillRect(QRect(x, 0, w, height), m_colours[size_t(c)]);
            right = std::max(right, x + w);
        }
        painter.fillRect(QRect(right, 0, viewport()->width() - right, height),
                         m_rightColour.isValid() ? m_rightColour : palette().base().color());
    }
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    // Grid lines, and the drop highlight of a drag.
    painter.setPen(QColor(160, 160, 160));
    const int rows = m_model->rowCount();
    const int height = viewport()->height();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        painter.drawLine(x, 0, x, height);
    }
    for (int r = 0; r < rows; ++r) {
        const QRect rect = visualRect(m_model->index(r, 0));
        // Rows run downwards, so the first one below the viewport ends the loop; rows above it are
        // merely skipped.
        if (rect.top() > height)
            break;
        if (rect.bottom() >= 0)
            painter.drawLine(0, rect.bottom(), viewport()->width(), rect.bottom());
    }
    if (m_dropRow >= 0) {
        QRect rect = visualRect(m_model->index(m_dropRow, 0));
        rect.setLeft(0);
        rect.setRight(viewport()->width());
        QColor highlight = palette().highlight().color();
        // Partly transparent, so the row's text stays readable beneath.
        highlight.setAlpha(110);
        painter.fillRect(rect, highlight);
    }
}

} // namespace mapping
