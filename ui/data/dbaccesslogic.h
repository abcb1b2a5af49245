#pragma once
// The rules of the database access dialog (356 "データベースアクセスダイアログ"),
// without widgets: parsing the SQL text, listing tables and views, reading
// the columns a statement offers, building the ordered field list, and what
// OK hands back. Every database access opens its own read-only reader and
// closes it before the handler returns; the password typed in this run is
// kept in memory only and never put into the connection string.

#include <QString>
#include <QStringList>

#include <functional>

class CRds;
#include <map>
#include <optional>
#include <vector>

namespace dbaccess {

// The texts of SplitSqlCommaList's entries (engine/data/databasesql.h).
QStringList SplitCommaList(const QString &text);

struct SqlParse {
    int result = 0;       // 0 cannot be split, 1 select list "*", 2 any other list
    QString fromText;     // the FROM list with the where text put in for " <@@@>"
    QStringList tables;   // its entries, trimmed, without their quotes
    QList<bool> quotedTables;  // per table: written in double quotes
    QStringList selected; // the select list's entries, trimmed (result 2)
};
// Keywords are found in any letter case, outside quotes and parentheses.
SqlParse ParseSql(const QString &sql, const QString &where);

// Our connection dialog's fields and the connection string they make
// (ParseRdsConnection reads it back). The password is not part of it.
struct ConnectionFields {
    int kind = 0;         // 0 SQLite file, 1 PostgreSQL, 2 ODBC
    QString database;     // file, database name or data source name
    QString host;
    QString port;         // empty for the default
    QString user;
};
// The string, or empty with `error` set to a one-line message.
QString BuildConnectionString(const ConnectionFields &fields, QString *error);
// The fields a stored string names (for the dialog's start).
ConnectionFields FieldsOfConnection(const QString &connection);

class DbAccessLogic {
public:
    struct FieldData {
        QString name;
        bool used = false;
    };

    // Texts of the dialog's edits.
    QString connect;
    QString sql;
    QString where;
    QString kind;          // the Qt driver's name, read-only
    QString selectedName;  // edit 1109
    QString user;
    // The password typed in this run (from the host at start).
    QString password;
    QStringList fields;    // the field list, in order
    int selected = -1;     // its selection
    QStringList tables;    // tables and views, sorted
    std::vector<FieldData> available;
    bool connected = false;
    bool companion = false;

    // Messages and questions (the dialog puts the shared asker here).
    std::function<void(const QString &text)> say;
    std::function<bool(const QString &text)> ask;
    // The field picker: the chosen names in picking order, or nothing when
    // cancelled.
    std::function<std::optional<QStringList>(const QStringList &candidates)> pick;
    // Runs database work (a connection, a statement) off the window's thread:
    // `work` runs on a thread of its own and `stop`, called when the user
    // stops it, makes it end soon; the call returns once `work` has ended,
    // false when the user stopped it (nothing is then taken from it). None:
    // the work runs here.
    std::function<bool(const std::function<void()> &work, const std::function<void()> &stop)>
        run;

    // Opening: reads the columns quietly, connects when a string is set, and
    // lists the form's field names (with or without a connection string).
    void Open(const QStringList &formFields);
    // 0 connected; 2 the connection cannot be made; 3 the tables and views
    // cannot be listed; 4 the string is not usable; 5 the user stopped it. A
    // password in `text` moves to the password and out of the string.
    int Connect(const QString &text);
    // The messages of Connect's results for "データベース選択" (apply false)
    // and "接続文字反映" (apply true); empty for 0 and 5.
    static QString ConnectMessage(int result, bool apply);
    // The message with the reader's one-line reason under it, when it gave one.
    QString ConnectReport(int result, bool apply) const;
    // "フィールド作成" (show) and the quiet read at opening.
    void ReadColumns(bool show);
    // A double click on a listed table.
    void TableDoubleClicked(const QString &name);
    // "末尾へ追加" and "フィールドの挿入".
    void AddField();
    void InsertField();
    void DeleteField();
    // The selected field list entry changed.
    void SelectField(int index);
    // The user typed a new name into edit 1109.
    void RenameField(const QString &typed);
    // "運用SQL表示": the statement the form will run, or empty after a message.
    QString RunSql();
    // OK: false keeps the dialog open (a question answered No).
    bool Accept();
    // The statement a listed table reads its columns with ("Select * from %s"),
    // with the name quoted as the data source quotes identifiers.
    QString QuotedTable(const QString &name) const;

private:
    static QString withReason(const QString &message, const QString &reason);
    // Runs `work` with a reader through `run`; false when the user stopped it.
    bool runReader(const std::function<void(CRds &reader)> &work);
    void tell(const QString &text);
    bool question(const QString &text);
    void addTableColumns(const QString &name);
    void insertAt(int index, bool atEnd);
    void markUsed(const QString &name, bool used);

    std::map<QString, QString> m_quoted;  // listed name -> identifier
    QString m_reason;  // the reader's words for the last Connect's failure
};

} // namespace dbaccess
