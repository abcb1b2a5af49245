#pragma once
// "列 － ﾀｲﾄﾙ 参照" (dialog 211): a modeless list of column numbers and
// titles shown beside a sheet while the user sets column numbers.

#include <QDialog>
#include <QStringList>

class QTreeWidget;

class CTableColmAsign : public QDialog {
public:
    explicit CTableColmAsign(QWidget *parent);
    // Lists the titles as columns 1, 2, ... (data columns from `first`).
    void SetColumns(const QStringList &titles, int first = 1);
    int ColumnCount() const;
    QString TitleAt(int row) const;

private:
    QTreeWidget *m_list = nullptr;
};
