/*
 * Shows the columns of a linked CSV file in a small table pane from which they are dragged to a
 * drop target. The list object holds the data, selection, search hit and orientation; the model
 * only turns them into text and colours, so a change in the list shows once the model is reset or
 * repainted. Mouse and key events reach the pane through an event filter, go to the list and come
 * back as a repaint, a drag or a hook call. Work outside the pane, such as storing a skip count or
 * importing a file, goes through optional hooks, which are tested before each call. New data
 * enters through SetLinkData, which also resizes and rearranges everything.
 */
#include "ui/data/districonnect.h"

#include "ui/data/csveditdialog.h"
#include "ui/data/districonnectheader.h"
#include "ui/data/smalldatadialogs.h"

#include "engine/edit/dropbinding.h"
#include "platform/launch.h"

#include <QApplication>
#include <QDockWidget>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace datalink {

// The tests run in the order Ctrl, Shift, Alt, so with several keys held the first match wins:
// Ctrl+Shift gives 0, Shift+Alt gives 1. No value means that none of the three is held and the
// caller has to ask.
std::optional<int> ToolForKeys(Qt::KeyboardModifiers keys)
{
    if (keys & Qt::ControlModifier)
        return 0;
    if (keys & Qt::ShiftModifier)
        return 1;
    if (keys & Qt::AltModifier)
        return 2;
    return std::nullopt;
}

// Held keys decide first, then `ask`, and the dialog opens only when no `ask` was given. An empty
// result from `ask` is passed on as it is and does not fall back to the dialog; callers take an
// empty result as a cancel.
std::optional<int> ChooseCsvTool(Qt::KeyboardModifiers keys, QWidget *parent,
                                 const std::function<std::optional<int>()> &ask)
{
    if (const std::optional<int> tool = ToolForKeys(keys))
        return tool;
    if (ask)
        return ask();
    CCsvEditSelect select(parent);
    if (select.exec() == QDialog::Accepted)
        return select.choice();
    return std::nullopt;
}

int DataLinkModel::rowCount(const QModelIndex &parent) const
{
    // A table model has no child items, so a valid parent must report 0 rows; the same holds for
    // the columns below.
    return parent.isValid() ? 0 : m_list.listRows();
}

int DataLinkModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.listColumns();
}

// Answers three roles: text, background and foreground. The colour is chosen by priority: the
// search hit comes first, then the kind of the cell, and the selection changes only kinds 0 and 1.
QVariant DataLinkModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::DisplayRole)
        return m_list.cellText(row, column);
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole)
        return {};
    const bool background = role == Qt::BackgroundRole;
    if (m_list.highlighted() && m_list.hitRow() == row && m_list.hitColumn() == column)
        return background ? QColor(255, 0, 0) : QColor(Qt::black);
    const int kind = m_list.rowKind(row, column);
    // Selection is asked by data column and not by cell, so every cell that maps to a selected
    // data column changes colour together, in either orientation.
    const bool selected = m_list.isSelected(m_list.dataColumnAt(row, column));
    switch (kind) {
    case -1:
        // The empty foreground leaves the text colour to the view's palette.
        return background ? QVariant(QColor(192, 192, 192)) : QVariant();
    case 0:
    case 1: {
        const QColor dark = kind == 0 ? QColor(51, 51, 102) : QColor(85, 85, 136);
        // A selected cell swaps its two colours: kind 0 is normally white on (51, 51, 102) and
        // becomes (51, 51, 102) on white.
        if (selected)
            return background ? QColor(Qt::white) : dark;
        return background ? dark : QColor(Qt::white);
    }
    default:
        return background ? QColor(Qt::white) : QColor(Qt::black);
    }
}

// Redraws the cells without a reset, which suits changes of selection or highlight. It does not
// announce a new row or column count; that takes the Reset in SetLinkData. An empty table is
// skipped because index(-1, -1) would be no valid corner.
void DataLinkModel::Repaint()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

CDistriConnect::CDistriConnect(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("103"));
    setMinimumSize(120, 60);
    m_model = new DataLinkModel(m_list, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("1049"));
    m_view->setModel(m_model);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // The view's own selection is off because the selection lives in the list and the model paints
    // it.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(true);
    m_view->verticalHeader()->setDefaultSectionSize(17);
    // Two filters are needed: mouse events arrive at the viewport, while key and focus events
    // arrive at the view itself.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);

    const auto button = [this](const char *id, const QString &tip, const QString &text,
                               bool checkable) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(id));
        b->setToolTip(tip);
        b->setText(text);
        b->setCheckable(checkable);
        b->setFixedSize(24, 24);
        return b;
    };
    m_search = button("1247", QStringLiteral("検索"), QStringLiteral("検"), false);
    m_open = button("1246", QStringLiteral("CSVをｴｸｾﾙで表示"), QStringLiteral("開"), false);
    m_skip = button("1208", QStringLiteral("CSVﾌｧｲﾙ N 行ｽｷｯﾌﾟ"), QStringLiteral("飛"), true);
    m_unbind = button("1267", QStringLiteral("ﾄﾞﾛｯﾌﾟでTagのﾃﾞｰﾀ結合を切る"), QStringLiteral("切"),
                      false);
    m_header = button("1409", QStringLiteral("ヘッダー情報"), QStringLiteral("頭"), true);
    m_addedCsv = button("1423", QStringLiteral("追加CSVファイル情報"), QStringLiteral("追"), true);
    // The button is checkable, so `on` is its state after the click: the first click opens the
    // window and the second closes it.
    connect(m_header, &QToolButton::clicked, this,
            [this](bool on) { on ? OpenInfoWindow(0) : CloseChildWindow(); });
    connect(m_addedCsv, &QToolButton::clicked, this,
            [this](bool on) { on ? OpenInfoWindow(1) : CloseChildWindow(); });
    connect(m_search, &QToolButton::clicked, this, &CDistriConnect::OnSearch);
    connect(m_open, &QToolButton::clicked, this, &CDistriConnect::OnOpenCsv);
    connect(m_skip, &QToolButton::clicked, this, &CDistriConnect::OnSkipRows);
    // This uses pressed, not clicked, because a drag has to begin while the mouse button is still
    // down; clicked comes only after the release.
    connect(m_unbind, &QToolButton::pressed, this, [this] { StartDrag(2); });
    // This must stay last: it touches the model, the view and all six buttons, so they have to
    // exist by now.
    SetLinkData(LinkSource{});
}

// Takes over new data and brings model, titles, buttons, column widths and layout in line with it.
// Returns 1 when the list has data, else 0. SetVertical calls it too, with the list's own source,
// to rebuild the table after a turn.
int CDistriConnect::SetLinkData(const LinkSource &source)
{
    // The list keeps its scroll position over a refresh.
    const int h = m_view->horizontalScrollBar() ? m_view->horizontalScrollBar()->value() : 0;
    const int v = m_view->verticalScrollBar() ? m_view->verticalScrollBar()->value() : 0;
    m_list.Refresh(source);
    // The refresh may change the number of rows and columns, so the model is reset before the
    // loops below measure its cells.
    m_model->Reset();
    QWidget *dock = parentWidget();
    setWindowTitle(m_list.caption());
    if (dock)
        dock->setWindowTitle(m_list.caption());
    const ButtonStates &b = m_list.buttons();
    m_search->setVisible(b.search);
    m_open->setVisible(b.open);
    m_unbind->setVisible(b.unbind);
    m_skip->setVisible(b.skipRows);
    m_skip->setEnabled(b.skipRowsEnabled);
    // setChecked does not emit clicked, so showing the state here does not run OnSkipRows.
    m_skip->setChecked(source.skipRows > 0);
    m_skip->setToolTip(QStringLiteral("CSVﾌｧｲﾙ %1 行ｽｷｯﾌﾟ").arg(source.skipRows));
    m_header->setVisible(b.headerInfo);
    m_addedCsv->setVisible(b.addedCsv);
    // Column 0 is a hidden spacer; the others fit their texts within 50..140.
    m_view->setColumnWidth(0, 0);
    m_view->setColumnHidden(0, true);
    const QFontMetrics metrics(m_view->font());
    for (int c = 1; c < m_model->columnCount(); ++c) {
        int width = 0;
        for (int r = 0; r < m_model->rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(m_list.cellText(r, c)) + 8);
        // A widest text of 30 pixels gives 38 and is raised to 50, one of 100 gives 108, and one
        // of 200 gives 208 and is cut to 140. A column without text gets 50.
        m_view->setColumnWidth(c, std::clamp(width, 50, 140));
    }
    m_view->verticalHeader()->setDefaultSectionSize(m_list.vertical() ? 22 : 17);
    // The old position goes back only after the sizes are set. A scroll bar limits the value to
    // its range, so a list that became shorter stops at its end.
    m_view->horizontalScrollBar()->setValue(h);
    m_view->verticalScrollBar()->setValue(v);
    Arrange();
    return m_list.hasData() ? 1 : 0;
}

// Left and right make the list vertical, top and bottom horizontal. Any other value, such as no
// area, keeps the present orientation.
void CDistriConnect::SetDockArea(Qt::DockWidgetArea area)
{
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        SetVertical(true);
    else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
        SetVertical(false);
}

// An unchanged orientation needs only a new layout. A real turn changes the table's shape, so it
// goes through SetLinkData, which calls Arrange itself.
void CDistriConnect::SetVertical(bool vertical)
{
    if (vertical == m_list.vertical()) {
        Arrange();
        return;
    }
    m_list.SetVertical(vertical);
    SetLinkData(m_list.source());
}

// Places the controls for the present size, orientation and button states. Only the list gets a
// size; the buttons are fixed at 24 by 24 and are just moved.
void CDistriConnect::Arrange()
{
    const ButtonStates &b = m_list.buttons();
    const LinkSource &s = m_list.source();
    const PaneLayout p = ArrangeControls(width(), height(), m_list.vertical(), b,
                                         !s.entries.empty(), s.layoutMode, s.skipRows,
                                         s.addCsvCount);
    m_view->setGeometry(p.list);
    m_search->move(p.search.topLeft());
    m_skip->move(p.skipRows.topLeft());
    m_open->move(p.open.topLeft());
    m_unbind->move(p.unbind.topLeft());
    m_header->move(p.headerInfo.topLeft());
    m_addedCsv->move(p.addedCsv.topLeft());
}

void CDistriConnect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// Kind 1 carries the selected data columns; any other kind carries an empty column list and no
// plain text. The caller owns the result, and StartDrag hands it to the QDrag.
QMimeData *CDistriConnect::MimeForDrag(int kind) const
{
    const std::vector<int> columns = kind == 1 ? m_list.selection() : std::vector<int>{};
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragMimeType),
                  DropBinding::ColumnDragText(kind, columns).toUtf8());
    // The row-0 text of the first column, for a drop target that shows it.
    if (!columns.empty())
        mime->setText(m_list.vertical() ? m_list.cellText(columns.front() - 1, 1)
                                        : m_list.cellText(0, columns.front()));
    return mime;
}

// Kind 2, from the unbind button, drops the selection first. exec returns only when the drag has
// ended, so the repaint shows the state after the drop.
void CDistriConnect::StartDrag(int kind)
{
    if (kind == 2)
        m_list.ClearSelection();
    auto *drag = new QDrag(this);
    drag->setMimeData(MimeForDrag(kind));
    drag->exec(Qt::CopyAction);
    m_model->Repaint();
}

// Translates the cell to its data column and lets the list apply the click with Ctrl and Shift.
// The result tells the event filter whether this press may turn into a drag.
bool CDistriConnect::PressCell(int row, int column, Qt::KeyboardModifiers keys)
{
    const bool drag = m_list.Click(m_list.dataColumnAt(row, column),
                                   keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    m_model->Repaint();
    return drag;
}

void CDistriConnect::DoubleClickCell(int row, int column)
{
    const int n = m_list.dataColumnAt(row, column);
    const QString tag = m_list.DoubleClick(n);
    if (!tag.isEmpty() && hooks.selectTag)
        hooks.selectTag(tag);
    // cycled() is read after DoubleClick, as it reports on that very call.
    if (m_list.cycled() && hooks.statusText)
        hooks.statusText(m_list.StatusText(n));
}

bool CDistriConnect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            const QModelIndex at = m_view->indexAt(e->position().toPoint());
            // The order of the conditions matters: PressCell changes the selection, so it runs
            // only for a left press on a real cell. Any other press just disarms the drag.
            m_dragArmed = e->button() == Qt::LeftButton && at.isValid()
                && PressCell(at.row(), at.column(), e->modifiers());
            m_pressAt = e->position().toPoint();
            // The press is consumed, so the table does not add its own handling to the list's.
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Releases are not watched; a move without the left button is what disarms a drag
            // whose press has ended.
            if (!(e->buttons() & Qt::LeftButton)) {
                m_dragArmed = false;
            } else if (m_dragArmed
                       && (e->position().toPoint() - m_pressAt).manhattanLength()
                           >= QApplication::startDragDistance()) {
                // Disarmed before the drag starts, because StartDrag runs a nested event loop and
                // one press may start only one drag.
                m_dragArmed = false;
                StartDrag(1);
            }
            return false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto *e = static_cast<QMouseEvent *>(event);
            const QModelIndex at = m_view->indexAt(e->position().toPoint());
            if (at.isValid())
                DoubleClickCell(at.row(), at.column());
            return true;
        }
    }
    // Losing the focus ends the list's cycling; the event itself still goes on to the view.
    if (watched == m_view && event->type() == QEvent::FocusOut)
        m_list.ForgetCycling();
    if (watched == m_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        RepeatSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Catches F3 while the pane itself has the focus, as after OpenInfoWindow; while the table has it,
// the event filter does the same.
void CDistriConnect::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        RepeatSearch();
        return;
    }
    QWidget::keyPressEvent(event);
}

// With a skip count set, the button offers to stop skipping, which means 0 rows; otherwise it asks
// for a count. `rows` stays empty after a cancel, a "no" or text that is not a number, and then
// nothing is stored. A negative count is dropped as well.
void CDistriConnect::OnSkipRows()
{
    const int current = m_list.source().skipRows;
    std::optional<int> rows;
    if (current > 0) {
        const QString text = QStringLiteral("ＣＳＶ %1 行スキップ機能を止めますか").arg(current);
        std::optional<bool> yes;
        if (hooks.askYesNo) {
            yes = hooks.askYesNo(text);
        } else {
            yes = QMessageBox::warning(this, QString(), text, QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        }
        if (yes.value_or(false))
            rows = 0;
    } else if (hooks.askSkipRows) {
        rows = hooks.askSkipRows();
    } else {
        CGeneralDlg dialog(this);
        dialog.SetValues(1, QStringLiteral("設定するスキップ行数"), {QStringLiteral("1")});
        if (dialog.exec() == QDialog::Accepted) {
            bool ok = false;
            const int n = dialog.GetValues().value(0).trimmed().toInt(&ok);
            if (ok)
                rows = n;
        }
    }
    if (rows && *rows >= 0 && hooks.setSkipRows)
        hooks.setSkipRows(*rows);
    // The click has already toggled the checkable button, so it is set back to the real state.
    // After a cancel with 0 rows skipped, it is released again.
    m_skip->setChecked(m_list.source().skipRows > 0);
}

void CDistriConnect::OnOpenCsv()
{
    const QString path = DataFileToOpen(m_list.source().formPath,
                                        hooks.startedDataPath ? hooks.startedDataPath() : QString());
    if (path.isEmpty())
        return;
    // Without a hook the keys are read from the system at this moment, so a key held during the
    // click counts.
    const Qt::KeyboardModifiers keys = hooks.keys ? hooks.keys()
                                                  : QApplication::queryKeyboardModifiers();
    const std::optional<int> tool = ChooseCsvTool(keys, this, hooks.chooseTool);
    if (!tool)
        return;
    if (*tool == 0) {
        if (hooks.editInCsvEditor)
            hooks.editInCsvEditor(path);
        return;
    }
    // The spreadsheet and the text editor: whatever the desktop opens the file with.
    if (hooks.openWithHandler)
        hooks.openWithHandler(path);
    else
        platform::openWithDefaultHandler(path);
}

// Shows the header information (kind 0) or the added CSV file (any other kind). There is one
// window for both: the same kind reuses it with freshly read data, another kind replaces it.
void CDistriConnect::OpenInfoWindow(int kind)
{
    kind = kind == 0 ? 0 : 1;
    // This must run before the lines below, since closing unchecks both buttons and sets
    // m_infoKind to -1.
    if (m_info && m_infoKind != kind)
        CloseChildWindow();
    m_infoKind = kind;
    m_header->setChecked(kind == 0);
    m_addedCsv->setChecked(kind != 0);
    if (!m_info) {
        m_info = new CDistriConnectHeader(this);
        // These callbacks look up the pane's hook when they are called, so a hook set later still
        // works. showMessage below is copied once, when the window is created.
        m_info->hooks.setHeaderRows = [this](int rows) {
            if (hooks.setAddedHeaderRows)
                hooks.setAddedHeaderRows(rows);
        };
        m_info->hooks.importFile = [this] {
            if (hooks.importAddedCsv)
                hooks.importAddedCsv();
        };
        m_info->hooks.openFile = [this] {
            if (hooks.openAddedCsv)
                hooks.openAddedCsv();
        };
        if (hooks.showMessage)
            m_info->hooks.showMessage = hooks.showMessage;
        m_info->hooks.readSource = [this] {
            headerrows::Source source;
            source.csvNumber = m_infoKind < 0 ? 0 : m_infoKind;
            return hooks.headerSource ? hooks.headerSource(source.csvNumber) : source;
        };
        connect(m_info, &CDistriConnectHeader::closed, this, [this] {
            m_header->setChecked(false);
            m_addedCsv->setChecked(false);
            if (m_info) {
                // The signal comes from the window itself, so it is deleted later and not inside
                // its own call.
                m_info->deleteLater();
                m_info = nullptr;
                m_infoKind = -1;
            }
        });
    }
    headerrows::Source source;
    source.csvNumber = kind;
    if (hooks.headerSource)
        source = hooks.headerSource(source.csvNumber);
    m_info->SetSource(source);
    m_info->show();
    PlaceChildWindow();
    m_info->raise();
    // Showing the window may take the keyboard, so the focus returns to the pane and F3 keeps
    // repeating the search.
    setFocus();
}

// Moves the window next to the pane only while the pane is docked. Without a dock, or with a
// floating one, the window stays where it is.
void CDistriConnect::PlaceChildWindow()
{
    auto *dock = qobject_cast<QDockWidget *>(parentWidget());
    if (!m_info || !dock || dock->isFloating())
        return;
    QScreen *screen = dock->screen();
    if (!screen)
        return;
    const QRect pane(dock->mapToGlobal(QPoint(0, 0)), dock->size());
    const int mode = hooks.dockLayout ? hooks.dockLayout() : 0;
    m_info->move(headerrows::PlaceBesidePane(pane, m_info->frameGeometry().size(), mode,
                                             screen->geometry()));
}

// Works without an open window too, since deleting a null pointer does nothing. The pointer is
// cleared because other methods test it to see whether a window is open.
void CDistriConnect::CloseChildWindow()
{
    m_header->setChecked(false);
    m_addedCsv->setChecked(false);
    delete m_info;
    m_info = nullptr;
    m_infoKind = -1;
}

// Keeps the orientation with the position, because the same scroll values mean other cells once
// the list has turned.
void CDistriConnect::RememberScroll()
{
    m_scroll = QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    m_scrollRemembered = true;
    m_scrollVertical = m_list.vertical();
}

void CDistriConnect::RestoreScroll()
{
    // A pane that turned while hidden (moved to another side) starts afresh.
    if (!m_scrollRemembered || m_scrollVertical != m_list.vertical())
        return;
    // A remembered position is applied once; a later call does nothing until RememberScroll has
    // run again.
    m_scrollRemembered = false;
    // The list's ranges follow its new size only once it is laid out.
    m_view->doItemsLayout();
    m_view->horizontalScrollBar()->setValue(m_scroll.x());
    m_view->verticalScrollBar()->setValue(m_scroll.y());
}

void CDistriConnect::OnSearch()
{
    if (!hooks.askSearch)
        return;
    const std::optional<DataLinkList::Search> search = hooks.askSearch(m_list.lastSearch);
    // Cancel changes nothing, not even the last search.
    if (!search)
        return;
    // Only a search of kind 0 with some text enters the history.
    if (search->kind == 0 && !search->text.isEmpty())
        searchHistory = UpdateSearchHistory(searchHistory, search->text);
    m_list.RunSearch(*search);
    ShowSearchHit();
    m_view->setFocus();
}

bool CDistriConnect::FindTag(const QString &text, bool partial)
{
    const bool found = m_list.FindTag(text, partial);
    ShowSearchHit();
    return found;
}

// Repaints in any case, also after a miss, and scrolls only when there is a hit, so a failed
// search leaves the view where it was.
void CDistriConnect::ShowSearchHit()
{
    m_model->Repaint();
    if (m_list.highlighted())
        m_view->scrollTo(m_model->index(m_list.hitRow(), m_list.hitColumn()));
}

void CDistriConnect::RepeatSearch()
{
    m_list.RepeatSearch();
    ShowSearchHit();
}

} // namespace datalink
