/*
 * Edits a CSV file as a table and offers the choice of a tool for opening one. The dialog holds
 * the cells in m_grid, and the model reads and writes that same grid by reference, so a command
 * that changes the grid directly has to reset the model before the table shows it. Keys pressed in
 * the table pass through eventFilter(), which moves the focus or hands typing to the line edit
 * above, and each edit there is written to the current cell. SetSource() loads the file before the
 * dialog runs, and OnSave() writes the edits to disk.
 */
#include "ui/data/csveditdialog.h"

#include "engine/run/showctrl.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Empty rows and columns shown past the file's own, so that it can grow by typing.
// MoveCsvEditFocus() counts on the same number: its last row is the file's row count + 9, the
// index of the last spare row.
constexpr int kSpare = 10;
constexpr int kMaxCellEdit = 1000;
} // namespace

// A file of 3 rows shows 13; near the limit the spare rows shrink, so that the table stays within
// kMaxRows.
int CsvEditModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::min(m_grid.rowCount() + kSpare, CsvEditFile::kMaxRows);
}

int CsvEditModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0
                            : std::min(m_grid.columnCount() + kSpare, CsvEditFile::kMaxColumns);
}

QVariant CsvEditModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_grid.Cell(index.row(), index.column());
    if (role == Qt::BackgroundRole && boundColumns.count(index.column()))
        return QColor(224, 224, 224);
    return {};
}

QVariant CsvEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    if (boundColumns.count(section))
        return QStringLiteral("【 %1 】").arg(section + 1);
    return QString::number(section + 1);
}

bool CsvEditModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The sizes are taken before the write to learn whether the file grew. If it went from 5 to 8
    // rows, the table must go from 15 to 18, which dataChanged() can't tell the view, so the model
    // is reset. An edit inside the file sends the smaller signal, and the selection and the
    // current cell stay.
    const int rows = rowCount();
    const int columns = columnCount();
    m_grid.SetCell(index.row(), index.column(), value.toString().left(kMaxCellEdit));
    if (rows != rowCount() || columns != columnCount())
        Reset();
    else
        emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CsvEditModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

CCsvEditDlg::CCsvEditDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("470"));
    setWindowTitle(QStringLiteral("CSV編集"));
    setSizeGripEnabled(true);
    resize(900, 600);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("1700"));
    auto *limits = new QLabel(QStringLiteral("最大列数 500　最大行数 500"), this);
    m_cell = new QLineEdit(this);
    m_cell->setObjectName(QStringLiteral("1687"));
    m_cell->setMaxLength(kMaxCellEdit);
    m_cell->setEnabled(false);
    m_warning = new QLabel(this);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000"));
    m_warning->hide();
    m_model = new CsvEditModel(m_grid, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("1413"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Cells are edited through 1687: typing in the grid goes there.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->installEventFilter(this);
    m_cell->installEventFilter(this);
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("1272"));
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setEnabled(false);
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("1"));
    // As the default button it is pressed by a Return that no control takes, which is why
    // eventFilter() catches Return in the line edit.
    m_save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(limits);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_pathEdit, 1);
    bottom->addWidget(m_save);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_cell);
    layout->addWidget(m_warning);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    connect(m_save, &QPushButton::clicked, this, &CCsvEditDlg::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cell, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QModelIndex at = m_table->currentIndex();
        if (at.isValid()) {
            // Kept as numbers, because setData() may reset the model, which clears the current
            // cell and leaves `at` stale.
            const int row = at.row();
            const int column = at.column();
            m_model->setData(at, text, Qt::EditRole);
            // A cell beyond the file's rows or columns grows the list, which
            // is laid out anew: the cell stays the one the typing goes to.
            const QModelIndex again = m_model->index(row, column);
            if (m_table->currentIndex() != again)
                m_table->setCurrentIndex(again);
        }
        ShowCurrent(false);
    });
    connect(m_table, &QTableView::doubleClicked, this, [this] { EditCurrentCell(nullptr); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CCsvEditDlg::CurrentChanged);
    // UniqueConnection keeps a reset from adding a second connection, so that CurrentChanged()
    // runs once for each change.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &CCsvEditDlg::CurrentChanged, Qt::UniqueConnection);
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        const bool any = m_table->currentIndex().isValid();
        const CsvEditGrid::Range range = CurrentRange();
        QAction *cut = menu.addAction(QStringLiteral("切り取り"), this, &CCsvEditDlg::OnCut);
        cut->setEnabled(any && !m_grid.cutPending());
        menu.addAction(QStringLiteral("コピー（&C）\tCtrl+C"), this, &CCsvEditDlg::OnCopy)
            ->setEnabled(any);
        // Pasting needs a block of the same kind as the selection: rows go onto rows, columns onto
        // columns, cells onto cells.
        menu.addAction(QStringLiteral("貼り付け(&P)\tCtrl+V"), this, &CCsvEditDlg::OnPaste)
            ->setEnabled(m_grid.pending() && m_grid.copiedKind() == range.kind);
        menu.addAction(QStringLiteral("削除（&D）\tDel"), this, &CCsvEditDlg::OnDelete)
            ->setEnabled(any);
        menu.addSeparator();
        menu.addAction(QStringLiteral("挿入"), this, &CCsvEditDlg::OnInsert)
            ->setEnabled(range.kind == 2 || range.kind == 3);
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
}

void CCsvEditDlg::Message(const QString &text)
{
    if (showMessage)
        showMessage(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void CCsvEditDlg::SetSource(int code, bool doubledQuotes, const QString &path,
                            const std::vector<int> &boundColumns, bool tabSeparated)
{
    m_path = path;
    m_pathEdit->setText(path);
    m_model->boundColumns.clear();
    for (int c : boundColumns) {
        if (c >= 0 && c < 498)
            m_model->boundColumns.insert(c);
    }
    QString error;
    if (!LoadCsvEditFile(path, code, doubledQuotes, m_grid.file, &error, tabSeparated)) {
        // After a failed load the settings come from the arguments, as the save takes them from
        // m_grid.file. A path with ".tsv" anywhere in it, in upper or lower case, means tabs even
        // if the argument says otherwise.
        m_grid.file.tabSeparated =
            tabSeparated || path.contains(QStringLiteral(".tsv"), Qt::CaseInsensitive);
        m_grid.file.doubledQuotes = doubledQuotes;
        m_grid.file.code = code;
        Message(error);
    }
    if (m_grid.file.cut) {
        // Never written over: what did not fit would be lost.
        m_warning->setText(m_grid.file.warning);
        m_warning->show();
        m_save->setEnabled(false);
    }
    Refill();
}

// For changes made in m_grid past the model. The reset also clears the table's selection and
// current cell, so a caller has to read CurrentRange() before it.
void CCsvEditDlg::Refill()
{
    m_model->Reset();
}

void CCsvEditDlg::CurrentChanged()
{
    ShowCurrent(true);
}

void CCsvEditDlg::ShowCurrent(bool byClick)
{
    const QModelIndex at = m_table->currentIndex();
    if (!at.isValid())
        return;
    const QString text = m_grid.Cell(at.row(), at.column());
    m_cell->setEnabled(true);
    // Setting equal text would throw the cursor to the end while the user types in the middle.
    // setText() doesn't emit textEdited, so showing a cell doesn't write it back.
    if (m_cell->text() != text)
        m_cell->setText(text);
    const QString format = byClick ? QStringLiteral("( %1列 / %2行 )  文字長 = %3")
                                   : QStringLiteral("( %1 / %2 )  文字長 = %3");
    // The length is that of the whole cell: a text of 1200 characters is shown cut to 1000 in the
    // line edit but counted as 1200.
    m_status->setText(format.arg(at.column() + 1).arg(at.row()).arg(text.size()));
}

// Passes the sizes of the file and not of the table, because MoveCsvEditFocus() adds the spare
// rows and columns itself. For a key that is no move key it returns false, and eventFilter() goes
// on with it; a move stopped at an edge still returns true and uses the key up.
bool CCsvEditDlg::MoveFocus(int key, Qt::KeyboardModifiers keys)
{
    const QModelIndex current = m_table->currentIndex();
    CsvEditFocus from;
    if (current.isValid())
        from = CsvEditFocus{current.row(), current.column()};
    const std::optional<CsvEditFocus> to
        = MoveCsvEditFocus(from, key, keys, m_grid.rowCount(), m_grid.columnCount());
    if (!to)
        return false;
    const QModelIndex at = m_model->index(to->row, to->column);
    if (!at.isValid())
        return false;
    // The move keeps what the user works on: whole rows stay rows and whole
    // columns columns (the moved-to one alone), so that copy, paste, delete
    // and insert go on acting on them.
    const int kind = current.isValid() ? CurrentRange().kind : 1;
    QItemSelectionModel::SelectionFlags select = QItemSelectionModel::ClearAndSelect;
    if (kind == 2)
        select |= QItemSelectionModel::Rows;
    else if (kind == 3)
        select |= QItemSelectionModel::Columns;
    m_table->selectionModel()->setCurrentIndex(at, select);
    m_table->scrollTo(at);
    // When the cell changed, setCurrentIndex() has already run CurrentChanged(), which writes the
    // status in the form for a click. This call replaces it with the form for a key, so it has to
    // come last.
    ShowCurrent(false);
    return true;
}

void CCsvEditDlg::EditCurrentCell(QKeyEvent *typed)
{
    if (!m_table->currentIndex().isValid())
        m_table->selectionModel()->setCurrentIndex(m_model->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect);
    m_cell->setEnabled(true);
    m_cell->setFocus();
    m_cell->selectAll();
    if (typed && typed->matches(QKeySequence::Copy)) {
        // The whole cell, also past what the cell edit shows.
        const QModelIndex at = m_table->currentIndex();
        QGuiApplication::clipboard()->setText(m_grid.Cell(at.row(), at.column()));
        return;
    }
    if (typed) {
        // The character replaces the selected text, as if typed there.
        QKeyEvent copy(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
        // The event passes through eventFilter() again, now for the line edit; it isn't one of the
        // keys caught there, so it reaches the control. Ctrl+V and Ctrl+X come the same way and
        // act on the selected text.
        QCoreApplication::sendEvent(m_cell, &copy);
    }
}

namespace {

// Ctrl+C, Ctrl+V and Ctrl+X are the cell edit's own: copy the current
// cell's text, paste over it, cut it.
bool isCellClipboardKey(QKeyEvent *e)
{
    return e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste)
        || e->matches(QKeySequence::Cut);
}

// Backspace and Escape carry a control character, which isn't printable, and a function key
// carries no text. Shift is let through, so capital letters count as typed.
bool isTypedCharacter(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

// Returning true uses the key up; other events go on to the control. In the table Delete and F2
// are tested first, then the move keys, and what is left is tested for typing.
bool CCsvEditDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    const int key = e->key();
    if (watched == m_table) {
        if (key == Qt::Key_Delete) {
            OnDelete();
            return true;
        }
        if (key == Qt::Key_F2) {
            EditCurrentCell(nullptr);
            return true;
        }
        // Shift with an arrow widens the selection as the table does.
        const bool widen = (e->modifiers() & Qt::ShiftModifier)
            && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left
                || key == Qt::Key_Right);
        if (!widen && MoveFocus(key, e->modifiers()))
            return true;
        if (isTypedCharacter(e) || isCellClipboardKey(e)) {
            EditCurrentCell(e);
            return true;
        }
    } else if (watched == m_cell) {
        // Return has to stop here, or it would press the default save button. These keys step to
        // the next or previous row instead; Left and Right stay with the line edit for its cursor.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down
            || key == Qt::Key_Up) {
            m_table->setFocus();
            MoveFocus(key, Qt::NoModifier);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Whole rows are tested first, then whole columns, since their cells are in selectedIndexes() too
// and would make them kind 1. A fully selected table counts as rows.
CsvEditGrid::Range CCsvEditDlg::CurrentRange() const
{
    CsvEditGrid::Range r;
    const QItemSelectionModel *selection = m_table->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    const QModelIndexList columns = selection->selectedColumns();
    const QModelIndexList cells = selection->selectedIndexes();
    // Gives the smallest span that holds the list: rows 2 and 5 become 2 to 5. For rows, left and
    // right are both 0 here, as selectedRows() lists the cell in column 0; the grid's Copy()
    // widens them to the file's width.
    const auto spanOf = [&](const QModelIndexList &list) {
        r.top = r.left = INT_MAX;
        r.bottom = r.right = -1;
        for (const QModelIndex &i : list) {
            r.top = std::min(r.top, i.row());
            r.bottom = std::max(r.bottom, i.row());
            r.left = std::min(r.left, i.column());
            r.right = std::max(r.right, i.column());
        }
    };
    if (!rows.isEmpty()) {
        r.kind = 2;
        spanOf(rows);
    } else if (!columns.isEmpty()) {
        r.kind = 3;
        spanOf(columns);
    } else if (!cells.isEmpty()) {
        r.kind = 1;
        spanOf(cells);
    } else {
        const QModelIndex at = m_table->currentIndex();
        r.kind = 1;
        // An invalid index has row and column -1, so without a current cell this is the cell at 0,
        // 0.
        r.top = r.bottom = std::max(at.row(), 0);
        r.left = r.right = std::max(at.column(), 0);
    }
    return r;
}

void CCsvEditDlg::OnCopy()
{
    m_grid.Copy(CurrentRange(), false);
}

// Nothing changes in the table yet: the cut cells go when the block is pasted or inserted.
void CCsvEditDlg::OnCut()
{
    m_grid.Copy(CurrentRange(), true);
}

void CCsvEditDlg::OnPaste()
{
    m_grid.Paste(CurrentRange());
    Refill();
}

void CCsvEditDlg::OnDelete()
{
    m_grid.Delete(CurrentRange());
    Refill();
}

void CCsvEditDlg::OnInsert()
{
    QString message;
    if (!m_grid.Insert(CurrentRange(), &message)) {
        if (!message.isEmpty())
            Message(message);
        return;
    }
    Refill();
}

void CCsvEditDlg::OnSave()
{
    QString error;
    if (!SaveCsvEditFile(m_path, m_grid.file, &error)) {
        // The old file stays, and so does the dialog with the edits.
        Message(error);
        return;
    }
    accept();
}

// Gets the keys that the focused control didn't take, for example with the focus on a button. The
// line edit stays disabled until a cell has been current, and until then typed characters go on to
// QDialog.
void CCsvEditDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        OnDelete();
        return;
    }
    // A character typed where no control takes it goes to the cell, and so
    // do the clipboard keys (the menu copies and pastes blocks).
    if ((isTypedCharacter(event) || isCellClipboardKey(event)) && m_cell->isEnabled()) {
        EditCurrentCell(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

CCsvEditSelect::CCsvEditSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("476"));
    setWindowTitle(QStringLiteral("CSVファイルの編集ツール"));
    auto *layout = new QVBoxLayout(this);
    const char *ids[3] = {"1702", "1703", "1704"};
    const QString texts[3] = {QStringLiteral("専用エディターで編集"), QStringLiteral("エクセルで編集"),
                              QStringLiteral("メモ帳で編集")};
    // A button's position is the value choice() returns, so the ids and the texts must keep the
    // same order.
    for (int k = 0; k < 3; ++k) {
        m_choices[k] = new QRadioButton(texts[k], this);
        m_choices[k]->setObjectName(QString::fromLatin1(ids[k]));
        layout->addWidget(m_choices[k]);
    }
    m_choices[0]->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CCsvEditSelect::choice() const
{
    for (int k = 0; k < 3; ++k) {
        if (m_choices[k]->isChecked())
            return k;
    }
    return 0;
}

// The hook starts empty, and the returned reference lets a caller set it; once set, its answer
// replaces the dialog's.
std::function<bool(const CsvEditorRequest &)> &CsvEditorRunnerHook()
{
    static std::function<bool(const CsvEditorRequest &)> hook;
    return hook;
}

bool RunCsvEditorDialog(QWidget *parent, const CsvEditorRequest &request)
{
    if (CsvEditorRunnerHook())
        return CsvEditorRunnerHook()(request);
    CCsvEditDlg dialog(parent);
    dialog.SetSource(request.code, request.doubledQuotes, request.path, request.boundColumns,
                     request.tabSeparated);
    return dialog.exec() == QDialog::Accepted;
}

int EditDataInCsvEditor(CShowCtrl &engine, const QString &path, QWidget *parent)
{
    const CsvEditorRequest request = CsvEditorRequestFor(
        engine.Editor(), engine.m_doc, path, engine.m_runState.tabSeparated);
    // Only a save marks the engine; after a cancel the edits are dropped, so there is nothing to
    // read again.
    if (RunCsvEditorDialog(parent, request)) {
        engine.SetDataReloadNeeded();
        engine.SetFormChanged();
    }
    return 1;
}
