/*
 * Shows numbered column titles in a two-column list that is filled in one go and read back from
 * the list's own rows, with no second copy kept.
 */
#include "designer/props/columnreference.h"

#include <QTreeWidget>
#include <QVBoxLayout>

CTableColmAsign::CTableColmAsign(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("列 － ﾀｲﾄﾙ 参照"));
    setModal(false);
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("列"), QStringLiteral("ﾀｲﾄﾙ")});
    m_list->setRootIsDecorated(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

void CTableColmAsign::SetColumns(const QStringList &titles, int first)
{
    m_list->clear();
    // With `first` = 3, two titles get the numbers 3 and 4.
    for (int i = 0; i < titles.size(); ++i)
        new QTreeWidgetItem(m_list, {QString::number(first + i), titles[i]});
}

int CTableColmAsign::ColumnCount() const
{
    return m_list->topLevelItemCount();
}

QString CTableColmAsign::TitleAt(int row) const
{
    // Rows count from 0, whatever `first` was; a row outside the list gives null and so an empty
    // string.
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    return item ? item->text(1) : QString();
}
