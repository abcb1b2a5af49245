#pragma once
// "列 － ﾀｲﾄﾙ 参照" (dialog 211): a modeless list of the column numbers of a
// table, grid or cross table with the heading over each, shown beside the
// dialog that opened it. It only shows; the rows come from ColumnTitleList.

#include "ui/table/columntitles.h"

#include <QDialog>

class QTreeWidget;

class CTableColmAsign : public QDialog {
public:
    explicit CTableColmAsign(QWidget *parent);

    void SetColumns(int rows, int headings, const std::vector<int> &widths,
                    const std::vector<int> &headingWidths, const QStringList &texts);
    void SetColumnsFromList(int count, const std::vector<int> &widths, const QStringList &texts);
    void SetColumnsFromData(const QStringList &texts);

    // Places the window with its right edge on the owner's left edge, the
    // tops in line, and shows it without taking the focus from the owner.
    void ShowBeside(QWidget *owner);

    int ColumnCount() const;
    QString TitleAt(int row) const;
    QTreeWidget *List() const { return m_list; }

private:
    void fill();

    columntitles::ColumnTitleList m_columns;
    QTreeWidget *m_list = nullptr;
};
