/*
 * Shows a table's column numbers and headings in a two-column list window. Each way of setting the
 * columns hands its arguments to m_columns, which works out the rows, and fill() then rebuilds the
 * list from them. ColumnCount and TitleAt answer from the list widget, so they reflect the last
 * fill.
 */
#include "ui/table/columnreference.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

CTableColmAsign::CTableColmAsign(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("列 － ﾀｲﾄﾙ 参照"));
    setModal(false);
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("列番号"), QStringLiteral("タイトル")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->header()->setMinimumSectionSize(10);
    m_list->setColumnWidth(0, 25);
    m_list->setColumnWidth(1, 85);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

void CTableColmAsign::SetColumns(int rows, int headings, const std::vector<int> &widths,
                                 const std::vector<int> &headingWidths, const QStringList &texts)
{
    m_columns.SetColumns(rows, headings, widths, headingWidths, texts);
    fill();
}

void CTableColmAsign::SetColumnsFromList(int count, const std::vector<int> &widths,
                                         const QStringList &texts)
{
    m_columns.SetColumnsFromList(count, widths, texts);
    fill();
}

void CTableColmAsign::SetColumnsFromData(const QStringList &texts)
{
    m_columns.SetColumnsFromData(texts);
    fill();
}

void CTableColmAsign::fill()
{
    m_list->clear();
    for (const columntitles::Row &row : m_columns.Rows()) {
        auto *item = new QTreeWidgetItem(m_list, {row.number, row.heading});
        // Rows are shown selected, which needs the MultiSelection mode set in the constructor.
        item->setSelected(true);
    }
    // NoUpdate makes the top row current without touching the selection, so the rows selected
    // above stay selected.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void CTableColmAsign::ShowBeside(QWidget *owner)
{
    // Shown first: the window has its final size only then.
    show();
    if (owner) {
        const QRect frame = owner->frameGeometry();
        move(frame.left() - frameGeometry().width(), frame.top());
    }
    raise();
    // show() and raise() can bring this window to the front, so activating the owner has to come
    // last.
    if (owner)
        owner->activateWindow();
}

int CTableColmAsign::ColumnCount() const
{
    return m_list->topLevelItemCount();
}

QString CTableColmAsign::TitleAt(int row) const
{
    // topLevelItem gives null for a row outside the list; that becomes an empty title.
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    return item ? item->text(1) : QString();
}
