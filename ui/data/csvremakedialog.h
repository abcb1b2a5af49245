#pragma once
// The CSV read-edit dialog (165 "CSVデータ読込時編集処理") and its sort-key
// dialog (249 "ソート条件"). The rules are csvremake's; these bind widgets.

#include "ui/data/csvremakelogic.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

class CSortInfo : public QDialog
{
public:
    explicit CSortInfo(QWidget *parent = nullptr);
    void SetKeys(const std::array<int, 18> &keys);
    std::array<int, 18> GetKeys() const { return m_keys.keys(); }
    QTreeWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QLineEdit *columnEdit() const { return m_column; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *orderBox() const { return m_order; }
    std::function<void(const QString &)> messageShown;

private:
    void refill(int select);
    void rowChanged();
    void add();
    void remove();
    void columnEdited();
    void say(const QString &text);
    int current() const;

    csvremake::SortKeys m_keys;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QLineEdit *m_column = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_order = nullptr;
    bool m_filling = false;
};

class CCsvDataRemake : public QDialog
{
public:
    // `sticker`: the form is a sticker sheet; `dataBreak`: it has a data
    // break column; `addedCsv`: it reads added CSV files.
    CCsvDataRemake(const CsvRemakeValues &values, bool sticker, bool dataBreak, bool addedCsv,
                   QWidget *parent = nullptr);
    CsvRemakeValues GetSettings() const;
    const csvremake::CsvRemakeTexts &texts() const { return m_texts; }
    void accept() override;

    QLineEdit *selectionEdit() const { return m_selection; }
    QLineEdit *printCountEdit() const { return m_printCount; }
    QPushButton *sortButton() const { return m_sort; }
    QLabel *sortSummary() const { return m_summary; }
    QRadioButton *modeRadio(int mode) const { return m_modes[mode]; }
    QLineEdit *startEdit() const { return m_start; }
    QLineEdit *endEdit() const { return m_end; }
    QLineEdit *maximumEdit() const { return m_maximum; }
    QLineEdit *breaksEdit() const { return m_breaks; }
    QCheckBox *axisSwapBox() const { return m_axisSwap; }
    QLabel *explanation() const { return m_explain; }
    QPushButton *operatorButton(int index) const { return m_operators[index]; }
    // The pictures of packing (1047) and unpacking (1659); one shows.
    QWidget *picture(int id) const { return id == 1659 ? m_unpackPicture : m_packPicture; }
    // One spin step of a field (1057 print count, 1058 start, 1059 end,
    // 1061 maximum).
    void spin(int spinId, int step);
    std::function<void(const QString &)> messageShown;
    // The sort-key dialog's run (tests work it themselves).
    std::function<bool(CSortInfo &)> runSortDialog;

private:
    void read();
    void showValues(bool edits);
    void applyEnabling();
    void chooseMode(int mode);
    void openSort();
    void insertOperator(const QString &op);
    void say(const QString &text);

    csvremake::CsvRemakeTexts m_texts;
    bool m_sticker = false;
    bool m_dataBreak = false;
    bool m_addedCsv = false;
    QLineEdit *m_selection = nullptr;
    QLineEdit *m_printCount = nullptr;
    QPushButton *m_sort = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_sortNote = nullptr;
    QRadioButton *m_modes[3] = {};
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QLineEdit *m_maximum = nullptr;
    QLineEdit *m_breaks = nullptr;
    QCheckBox *m_axisSwap = nullptr;
    QLabel *m_explain = nullptr;
    QPushButton *m_operators[8] = {};
    QWidget *m_printCountGroup = nullptr;
    QList<QWidget *> m_spins;
    QWidget *m_packPicture = nullptr;
    QWidget *m_unpackPicture = nullptr;
};

// A small picture of what the reshaping does: detail rows of one group
// packed into one row (pack), or one row split into detail rows (unpack).
class PackingPicture : public QWidget
{
public:
    explicit PackingPicture(bool unpack, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(196, 52); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_unpack = false;
};
