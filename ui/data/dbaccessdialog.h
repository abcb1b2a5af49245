#pragma once
// The database access dialog (356 "データベースアクセスダイアログ"), its field
// picker (358), the run-SQL display (357 "SQL文") and our connection dialog
// (kind, database or file, host, port, user, masked password). The rules are
// dbaccess::DbAccessLogic's; these bind widgets to it. The dialog reads the
// form's database settings from its caller and hands them back after OK;
// only the companion-file flag and the password typed in this run reach the
// engine from OK itself.

#include "ui/data/dbaccesslogic.h"

#include <QDialog>

#include <functional>

class CShowCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CDBFieldDlg : public QDialog
{
public:
    explicit CDBFieldDlg(QWidget *parent = nullptr);
    void AddCandidate(const QString &name);
    // The names in the order the user picked them.
    const QStringList &Chosen() const { return m_chosen; }
    QListWidget *list() const { return m_list; }
    QLabel *message() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    QStringList m_candidates;
    QStringList m_chosen;
    int m_lastClicked = 0;
    bool m_shift = false;
    QListWidget *m_list = nullptr;
    QLabel *m_message = nullptr;
};

class CDBMsgDlg : public QDialog
{
public:
    explicit CDBMsgDlg(QWidget *parent = nullptr);
    void SetText(const QString &text);
    QPlainTextEdit *edit() const { return m_edit; }

private:
    QPlainTextEdit *m_edit = nullptr;
};

// Our connection dialog: builds a connection string ParseRdsConnection reads.
class CDbConnectDlg : public QDialog
{
public:
    explicit CDbConnectDlg(const QString &connection, QWidget *parent = nullptr);
    QString connection() const { return m_connection; }
    // The typed password (kept out of the string); wiped with the dialog.
    QString password() const;
    void accept() override;
    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *hostEdit() const { return m_host; }
    QLineEdit *portEdit() const { return m_port; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    std::function<void(const QString &)> messageShown;
    ~CDbConnectDlg() override;

private:
    void kindChanged();
    QString m_connection;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_database = nullptr;
    QPushButton *m_browse = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

class CDBDlg : public QDialog
{
public:
    explicit CDBDlg(CShowCtrl &engine, QWidget *parent = nullptr);
    void SetConnectString(const QString &text) { m_logic.connect = text; }
    void SetSql(const QString &text) { m_logic.sql = text; }
    void SetWhere(const QString &text) { m_logic.where = text; }
    void AddFieldName(const QString &name);
    // Runs the opening (OnInitDialog); exec() does it itself when not done.
    void Open();

    int GetFieldCount() const { return int(m_logic.fields.size()); }
    QString GetFieldName(int index) const { return m_logic.fields.value(index); }
    QStringList GetFieldNames() const { return m_logic.fields; }
    QString GetConnectString() const { return m_logic.connect; }
    QString GetSql() const { return m_logic.sql; }
    QString GetWhere() const { return m_logic.where; }

    int exec() override;
    void accept() override;

    dbaccess::DbAccessLogic &logic() { return m_logic; }
    QListWidget *tableList() const { return m_tables; }
    QListWidget *fieldList() const { return m_fields; }
    QLineEdit *connectEdit() const { return m_connect; }
    QLineEdit *kindEdit() const { return m_kind; }
    QPlainTextEdit *sqlEdit() const { return m_sql; }
    QLineEdit *whereEdit() const { return m_where; }
    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *companionBox() const { return m_companion; }
    QPushButton *button(int id) const;

    // Tests: the connection dialog, the picker and the run-SQL display.
    std::function<bool(CDbConnectDlg &)> runConnectDialog;
    std::function<bool(CDBFieldDlg &)> runFieldDialog;
    std::function<void(CDBMsgDlg &)> runMessageDialog;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void read();
    void showValues();
    void selectDatabase();
    void applyConnectString();
    void tableDoubleClicked();
    void createFields();
    void showRunSql();

    CShowCtrl &m_engine;
    dbaccess::DbAccessLogic m_logic;
    QStringList m_formFields;
    bool m_opened = false;
    bool m_showing = false;
    bool m_fieldFocus = false;
    QPushButton *m_buttons[8] = {};
    QLineEdit *m_kind = nullptr;
    QLineEdit *m_connect = nullptr;
    QCheckBox *m_companion = nullptr;
    QListWidget *m_tables = nullptr;
    QPlainTextEdit *m_sql = nullptr;
    QLineEdit *m_where = nullptr;
    QListWidget *m_fields = nullptr;
    QLineEdit *m_name = nullptr;
};
