#pragma once
// The dialogs of the two control forms that list the forms of the open
// form's folder: "マルチページフォーム" and "スイッチフォーム". Their rules are
// MultiPageState's and SwitchFormState's; these windows bind the controls.
// OK keeps the result; ApplyToEngine stores it and tells whether it changed
// anything.

#include "ui/run/formclass.h"
#include "ui/run/multipagelogic.h"
#include "ui/run/switchformlogic.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct ControlFormSettings;

namespace rundialogs {

// "行挿入", "行削除", "↑上へ", "↓下へ" beside each dialog's list.
struct RowButtons {
    QPushButton *insert = nullptr, *remove = nullptr, *up = nullptr, *down = nullptr;
    QPushButton *byId(int id) const;  // 1021, 1028, 1033, 1034
};

class CMultiPageFormDlg : public QDialog
{
public:
    CMultiPageFormDlg(const ControlFormSettings &control, const QString &folder,
                      QWidget *parent = nullptr);

    MultiPageState &state() { return m_state; }
    MultiPageValues result() const { return m_result; }
    // Stores the result of OK; true when it differs from what was there.
    bool ApplyToEngine(ControlFormSettings &control) const;

    QTableWidget *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *breakEdit() const { return m_break; }
    QComboBox *formBox() const { return m_forms; }
    QCheckBox *onePageBox() const { return m_onePage; }
    QLabel *note() const { return m_note; }
    QPushButton *button(int id) const { return m_rows.byId(id); }
    QButtonGroup *numbering() const { return m_numbering; }

    void accept() override;

private:
    void showRows();
    void showSelected();
    void showNumbering();

    MultiPageState m_state;
    MultiPageValues m_result;
    std::vector<ListedForm> m_listed;
    bool m_busy = false;
    QTableWidget *m_list;
    QLineEdit *m_name, *m_break;
    QComboBox *m_forms;
    QCheckBox *m_onePage;
    QLabel *m_note;
    RowButtons m_rows;
    QButtonGroup *m_spool, *m_skip, *m_numbering;
};

class CSwitchFormDlg : public QDialog
{
public:
    CSwitchFormDlg(const ControlFormSettings &control, const QString &folder,
                   QWidget *parent = nullptr);

    SwitchFormState &state() { return m_state; }
    SwitchFormValues result() const { return m_result; }
    bool ApplyToEngine(ControlFormSettings &control) const;

    QTableWidget *list() const { return m_list; }
    QLineEdit *valueEdit() const { return m_value; }
    QLineEdit *formEdit() const { return m_form; }
    QLineEdit *columnEdit() const { return m_column; }
    QComboBox *formBox() const { return m_forms; }
    QComboBox *defaultBox() const { return m_default; }
    QPushButton *button(int id) const { return m_rows.byId(id); }
    QWidget *spinButton(bool up) const;
    QButtonGroup *spool() const { return m_spool; }

    void accept() override;

private:
    void showRows();
    void showRow(int row);
    void showSelected();

    SwitchFormState m_state;
    SwitchFormValues m_result;
    bool m_busy = false;
    QTableWidget *m_list;
    QLineEdit *m_column, *m_value, *m_form;
    QComboBox *m_forms, *m_default;
    QWidget *m_spinUp, *m_spinDown;
    QCheckBox *m_stop;
    RowButtons m_rows;
    QButtonGroup *m_spool, *m_skip, *m_serial;
};

}  // namespace rundialogs
