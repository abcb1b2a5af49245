#pragma once
// The added-CSV dialogs: the type of a second CSV file (278 "追加CSVファイルのタイプ")
// and the sub-CSV number an object reads (311), with an optional name that
// replaces the number in the sub-CSV file's name "%s_@%s@.csv". The plain
// classes hold their rules; RunAddCsvSelect is the one entry the grid and
// chart pages call.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace addcsv {

// Which type radios are enabled for the current value (0 apart, 1
// appended, 2 none): a form that reads a second file can only keep its mode
// or give the file up.
struct TypeEnabling {
    bool separate = false;
    bool appended = false;
    bool none = true;
};
TypeEnabling TypeEnablingOf(int current);

class SelectLogic {
public:
    static constexpr int kMaxSlots = 50;
    static constexpr int kMaxName = 15;
    // Stores at most 50 numbers.
    void SetSlots(const std::vector<int> &numbers, int current, const QString &name);
    const std::vector<int> &numbers() const { return m_numbers; }
    // "No_%d" per number.
    QStringList Items() const;
    // The row of the current number, or -1.
    int InitialRow() const;
    // The list's selection changed (or the list was left): -1 empties the name.
    void Select(int row);
    int row() const { return m_row; }
    bool nameEnabled() const { return m_row >= 0; }
    QString name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // OK: the refusal of a name that is not a file name part, or empty.
    static QString CheckName(const QString &name);
    // The chosen number and name; 2 and "" without a selection.
    int GetSelection(QString *name) const;

private:
    std::vector<int> m_numbers;
    int m_current = 0;
    int m_row = -1;
    QString m_name;
};

} // namespace addcsv

class CAddCsvTypeDlg : public QDialog
{
public:
    explicit CAddCsvTypeDlg(int current, QWidget *parent = nullptr);
    int GetValue() const;
    QRadioButton *radio(int value) const { return m_radios[value]; }

private:
    QRadioButton *m_radios[3] = {};
};

class CAddCsvSelectDlg : public QDialog
{
public:
    explicit CAddCsvSelectDlg(QWidget *parent = nullptr);
    void SetSlots(const std::vector<int> &numbers, int current, const QString &name);
    int GetSelection(QString *name) const;
    QComboBox *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    void accept() override;
    // Tests hear the refusal here.
    std::function<void(const QString &)> messageShown;

private:
    void selectionChanged();
    addcsv::SelectLogic m_logic;
    QComboBox *m_list = nullptr;
    QLineEdit *m_name = nullptr;
};

// Runs the selection over `parent`: true on OK with the chosen number and
// name part.
bool RunAddCsvSelect(QWidget *parent, const std::vector<int> &numbers, int current,
                     const QString &name, int *chosen, QString *chosenName);
