/*
 * Shows CSV heading rows in a table and turns the cells pressed there into a drag. The dialog
 * holds one source and one selection; the table model only refers to them, so a change to either
 * has to be followed by a reset or repaint of the model. Presses go from the event filter through
 * PressCell to the selection, and a long enough move packs the selected cells as MIME data. A new
 * detail start row is checked by headerrows and handed to the owner through a hook, and a short
 * timer then reads the rows back.
 */
#include "ui/data/districonnectheader.h"

#include "engine/edit/dropbinding.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace datalink {

int HeaderRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : headerrows::RowCount(m_source);
}

int HeaderRowsModel::columnCount(const QModelIndex &parent) const
{
    // One more than the CSV fields: column 0 holds the row number, so field n sits in list column
    // n + 1.
    return parent.isValid() ? 0 : headerrows::kColumns + 1;
}

QVariant HeaderRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::DisplayRole)
        return column == 0 ? QString::number(row + 1)
                           : headerrows::Cell(m_source, row, column - 1);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole)
        return {};
    const bool background = role == Qt::BackgroundRole;
    if (column == 0)
        return background ? QVariant(QColor(192, 192, 192)) : QVariant();
    // highlightRow counts from 1 and highlightColumn from field 0, while the index counts rows
    // from 0 and has the fields from column 1 on. SetHighlight(2, 1, true) thus marks index row 0,
    // column 3. The resting value -1 matches no cell.
    bool marked = highlightRow == row + 1 && highlightColumn == column - 1;
    for (const headerrows::SelectedCell &c : m_selection.cells())
        marked = marked || (c.row == row && c.column == column - 1);
    if (marked) {
        if (!background)
            return QColor(Qt::black);
        // Green wins over red when a cell is both highlighted and selected.
        return highlightRow == row + 1 && highlightColumn == column - 1 ? QColor(0, 255, 0)
                                                                        : QColor(255, 0, 0);
    }
    // The cross table's own heading rows: grey, in white.
    if (headerrows::IsCrossHeadingRow(m_source, row))
        return background ? QColor(119, 119, 119) : QColor(Qt::white);
    return background ? QColor(Qt::white) : QColor(Qt::black);
}

QVariant HeaderRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section == 0 ? QString() : QString::number(section);
}

void HeaderRowsModel::Repaint()
{
    // With no rows the bottom right index would be invalid, so nothing is signalled.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

CDistriConnectHeader::CDistriConnectHeader(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("257"));
    setWindowTitle(QStringLiteral("ヘッダー情報"));
    setModal(false);
    resize(520, 260);
    m_model = new HeaderRowsModel(m_source, m_selection, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("1049"));
    m_table->setModel(m_model);
    // The view's own selection is off; headerrows::Selection decides what is selected and the
    // model paints it.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultSectionSize(50);
    m_table->setColumnWidth(0, 30);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the table.
    m_table->viewport()->installEventFilter(this);

    m_import = new QPushButton(QStringLiteral("ｲﾝﾎﾟｰﾄ"), this);
    m_import->setObjectName(QStringLiteral("1423"));
    m_importText = new QLabel(QStringLiteral("CSVﾌｧｲﾙを取り込みます　"), this);
    m_importText->setObjectName(QStringLiteral("1424"));
    m_open = new QToolButton(this);
    m_open->setObjectName(QStringLiteral("1425"));
    m_open->setText(QStringLiteral("開"));
    m_startLabel = new QLabel(QStringLiteral("（ｻﾌﾞCSV）明細開始行"), this);
    m_startLabel->setObjectName(QStringLiteral("1439"));
    m_start = new QSpinBox(this);
    m_start->setObjectName(QStringLiteral("1412"));
    // The range is wider than what ApplyDetailStart accepts, so an entry such as 0 or 1500 reaches
    // that check instead of being clamped by the spin box.
    m_start->setRange(-9999, 99999);
    m_update = new QPushButton(QStringLiteral("更新"), this);
    m_update->setObjectName(QStringLiteral("1440"));
    m_update->hide();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_import);
    tools->addWidget(m_importText);
    tools->addWidget(m_open);
    tools->addStretch(1);
    tools->addWidget(m_startLabel);
    tools->addWidget(m_start);
    tools->addWidget(m_update);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    // A change made by setValue shows the button too, which is why SetSource blocks the signal
    // while it fills in the start row.
    connect(m_start, &QSpinBox::valueChanged, this, [this] { m_update->show(); });
    connect(m_update, &QPushButton::clicked, this, &CDistriConnectHeader::OnUpdate);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (hooks.importFile) {
            hooks.importFile();
            // Starting a running timer begins the 100 ms again, so an import and an update close
            // together lead to one read.
            m_refill.start();
        }
    });
    m_refill.setObjectName(QStringLiteral("136"));
    m_refill.setSingleShot(true);
    m_refill.setInterval(100);
    connect(&m_refill, &QTimer::timeout, this, [this] {
        if (hooks.readSource)
            FillRows(hooks.readSource());
    });
    connect(m_open, &QToolButton::clicked, this, [this] {
        if (hooks.openFile)
            hooks.openFile();
    });
    // OK checks the entry but does not hand it on; setHeaderRows is called from OnUpdate alone. An
    // entry refused with a message, such as 150 for a cross table, goes back to the previous one
    // and the window stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (headerrows::OffersDetailStart(m_source)) {
            const headerrows::DetailStartResult r
                = headerrows::ApplyDetailStart(m_source, m_start->value());
            if (!r.message.isEmpty()) {
                if (hooks.showMessage)
                    hooks.showMessage(r.message);
                else
                    QMessageBox::warning(this, windowTitle(), r.message);
                m_start->setValue(m_previousStart);
                return;
            }
        }
        close();
    });
    SetSource(m_source);
}

void CDistriConnectHeader::SetSource(const headerrows::Source &source)
{
    m_source = source;
    // Selected cells are positions in the previous rows and mean nothing in the new ones.
    m_selection.Clear();
    m_model->Reset();
    m_table->setColumnWidth(0, 30);
    setWindowTitle(headerrows::Caption(source));
    const bool added = source.csvNumber >= 1;
    m_import->setVisible(added);
    m_importText->setVisible(added);
    m_importText->setText(source.appended ? QStringLiteral("ﾒｲﾝCSVの末尾に追加します")
                                          : QStringLiteral("CSVﾌｧｲﾙを取り込みます　"));
    m_open->setVisible(added);
    const bool start = headerrows::OffersDetailStart(source);
    m_startLabel->setVisible(start);
    m_start->setVisible(start);
    // The detail starts on the row after the headings: 3 heading rows give 4, and ApplyDetailStart
    // turns 4 back into 3.
    m_previousStart = source.headerRows + 1;
    {
        const QSignalBlocker quiet(m_start);
        m_start->setValue(m_previousStart);
    }
    m_update->hide();
    // Comes last because a message box holds up this method until it is closed; by now the table
    // and controls are filled.
    WarnOfTooFewRows();
}

// Takes only the row counts, the texts and the cross-table values. The CSV number, layoutMode and
// appended keep what SetSource stored.
void CDistriConnectHeader::FillRows(const headerrows::Source &source)
{
    const int csvNumber = m_source.csvNumber;
    m_source.skipRows = source.skipRows;
    m_source.headerRows = source.headerRows;
    m_source.fixedRows = source.fixedRows;
    m_source.crossHeadingRows = source.crossHeadingRows;
    m_source.secondCrossTable = source.secondCrossTable;
    m_source.secondCrossRows = source.secondCrossRows;
    m_source.csvNumber = csvNumber;
    m_selection.Clear();
    m_model->Reset();
    m_table->setColumnWidth(0, 30);
    WarnOfTooFewRows();
}

void CDistriConnectHeader::WarnOfTooFewRows()
{
    if (!headerrows::TooFewRowsForCrossTable(m_source))
        return;
    if (hooks.showMessage)
        hooks.showMessage(headerrows::TooFewRowsMessage());
    else
        QMessageBox::information(this, windowTitle(), headerrows::TooFewRowsMessage());
}

void CDistriConnectHeader::SetHighlight(int column, int row, bool on)
{
    // Dropping the selection leaves the highlight as the one marked cell; PressCell does the
    // reverse and drops the highlight.
    m_selection.Clear();
    m_model->highlightRow = on ? row : -1;
    m_model->highlightColumn = on ? column : -1;
    m_model->Repaint();
}

bool CDistriConnectHeader::PressCell(int row, int column, Qt::KeyboardModifiers keys)
{
    m_model->highlightRow = m_model->highlightColumn = -1;
    if (column <= 0)
        return false;
    // Selection counts fields without the number column: a press on row 2, list column 3 becomes
    // Click(2, 2).
    const bool drag = m_selection.Click(row, column - 1, keys & Qt::ControlModifier,
                                        keys & Qt::ShiftModifier);
    m_model->Repaint();
    return drag;
}

// Packs the cells in the order they have in the selection, with rows and fields counted from 0.
// The caller owns the result; eventFilter passes it to QDrag, which takes it over.
QMimeData *CDistriConnectHeader::MimeForDrag() const
{
    std::vector<DropBinding::HeaderCell> cells;
    for (const headerrows::SelectedCell &c : m_selection.cells())
        cells.push_back(DropBinding::HeaderCell{m_source.csvNumber, c.row, c.column,
                                                headerrows::Cell(m_source, c.row, c.column)});
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kHeaderDragMimeType),
                  DropBinding::HeaderDragText(cells).toUtf8());
    return mime;
}

void CDistriConnectHeader::OnUpdate()
{
    const headerrows::DetailStartResult r = headerrows::ApplyDetailStart(m_source, m_start->value());
    // No count means the entry was refused: with a message when it is outside a cross table's
    // range, otherwise silently.
    if (!r.headerRows) {
        if (!r.message.isEmpty()) {
            if (hooks.showMessage)
                hooks.showMessage(r.message);
            else
                QMessageBox::warning(this, windowTitle(), r.message);
        }
        // The previous value comes back; a value of 0 or less does nothing.
        if (!r.message.isEmpty() || m_start->value() >= 1000)
            m_start->setValue(m_previousStart);
        return;
    }
    // Entering 6 makes this 5, and the reset below lists the new number of rows at once, within
    // RowCount's limit. Rows that have no text in fixedRows show empty until the refill brings it.
    m_source.headerRows = *r.headerRows;
    m_previousStart = m_start->value();
    if (hooks.setHeaderRows)
        hooks.setHeaderRows(*r.headerRows);
    m_model->Reset();
    m_update->hide();
    m_refill.start();
}

bool CDistriConnectHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            const QModelIndex at = m_table->indexAt(e->position().toPoint());
            // PressCell runs only for a left press on a real cell; any other press disarms the
            // drag.
            m_dragArmed = e->button() == Qt::LeftButton && at.isValid()
                && PressCell(at.row(), at.column(), e->modifiers());
            m_pressAt = e->position().toPoint();
            // The press ends here, so the table does not act on it as well.
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (m_dragArmed && (e->buttons() & Qt::LeftButton)
                && (e->position().toPoint() - m_pressAt).manhattanLength()
                    >= QApplication::startDragDistance()) {
                // Disarmed before exec, which runs its own event loop until the drop, so further
                // moves cannot start a second drag.
                m_dragArmed = false;
                auto *drag = new QDrag(this);
                drag->setMimeData(MimeForDrag());
                drag->exec(Qt::CopyAction);
            }
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDistriConnectHeader::closeEvent(QCloseEvent *event)
{
    // The base class deals with the close first, so receivers of closed() run after it.
    QDialog::closeEvent(event);
    emit closed();
}

} // namespace datalink
