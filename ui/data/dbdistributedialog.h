/*
 * Declares two modal editors that each own a logic object and an asker for messages and questions.
 * The caller loads one with its Set method, lets the user work, and reads the outcome through
 * logic(). The widget accessors give direct reach to the controls.
 */
#pragma once
// "DBとの繋ぎ設定" (dialog 203): the database field of each item reference of
// the form (list 1110) picked from the database fields (list 1114). The
// rules are mapping::CDbDistributeLogic's; Enter never closes the dialog.
// "データオブジェクト作成" (dialog 185): the form's data objects, edited on
// copies (mapping::CDataObjLogic).

#include "ui/data/dataobjlogic.h"
#include "ui/data/dbdistributelogic.h"
#include "ui/data/maplistview.h"

#include <QDialog>

class CTableColmAsign;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CDbDistribute : public QDialog {
public:
    explicit CDbDistribute(QWidget *parent = nullptr);

    void SetData(const QStringList &fieldNames, const QStringList &references,
                 const QStringList &setFields, const std::array<int, 4> &breaks,
                 const std::array<int, 4> &shifts, const mapping::MappingForm &form,
                 int breakLocked);

    // The results are read here after the dialog was accepted. Changes made through it do not
    // redraw the lists.
    mapping::CDbDistributeLogic &logic() { return m_logic; }
    mapping::MappingListView *tagList() const { return m_refList; }
    mapping::MappingListView *fieldList() const { return m_fieldList; }
    QLineEdit *breakEdit() const { return m_break; }
    QLineEdit *shiftEdit() const { return m_shift; }
    QPushButton *initialButton() const { return m_initial; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showLists();
    void showFields();

    mapping::CDbDistributeLogic m_logic;
    mapping::WidgetAsker m_asker;
    // The widgets are children of the dialog, and Qt deletes them with it.
    mapping::MappingListView *m_refList = nullptr;
    mapping::MappingListView *m_fieldList = nullptr;
    QLineEdit *m_break = nullptr;
    QLineEdit *m_shift = nullptr;
    QGroupBox *m_shiftGroup = nullptr;
    QPushButton *m_initial = nullptr;
    QPushButton *m_titlesButton = nullptr;
    // Null until the titles button is first clicked.
    CTableColmAsign *m_titles = nullptr;
    // True once Open has run for the current data; SetData resets it.
    bool m_opened = false;
};

class CDataObjDlg : public QDialog {
public:
    explicit CDataObjDlg(QWidget *parent = nullptr);

    void SetObjects(const FormDocument &doc);
    mapping::CDataObjLogic &logic() { return m_logic; }
    QTreeWidget *list() const { return m_list; }
    QLineEdit *tagEdit() const { return m_tag; }
    QCheckBox *linkCheck() const { return m_link; }
    QPushButton *button(int id) const;

    void accept() override;

private:
    // Rebuilds the list; -1 selects nothing.
    void fill(int select);
    void updateControls();
    // -1 when no row is selected.
    int selectedRow() const;

    mapping::CDataObjLogic m_logic;
    mapping::WidgetAsker m_asker;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_tag = nullptr;
    QCheckBox *m_link = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_append = nullptr;
    QPushButton *m_delete = nullptr;
    bool m_filling = false;
};
