#pragma once
// The statement a form's database read runs: the form's SQL text with its
// field list put in for "*" and its where condition merged in. The texts are
// the form author's; values from data never pass through here (they are bound
// by the reader).

#include <QString>
#include <QStringList>

#include <vector>

// The blanks around SQL text: control characters, spaces and ideographic
// spaces.
bool IsSqlBlank(QChar c);
QString TrimSqlEnd(QString text);
QString TrimSql(const QString &text);

// One entry of a select or FROM list: its text, and whether the list wrote
// it in double quotes (a quoted table name keeps its letter case on servers
// that fold unquoted names).
struct SqlListEntry {
    QString text;
    bool quoted = false;
};

// The comma list of a select or FROM list: an entry whose first character
// after the blanks is a double quote ends at the next `",`, any other at the
// next comma (commas in single quotes or parentheses do not count); trailing
// blanks go, and an entry quoted at both ends loses its quotes (and the
// blanks before them). No limit on entries or their length.
std::vector<SqlListEntry> SplitSqlCommaList(const QString &text);

// The statement to run: "*" as the whole column list becomes the field names
// joined by ", ", then the where text is added. A field "table.column" whose
// table the FROM list names in double quotes is written with that table in
// quotes, as the FROM list names it. Empty when the text has no "select" ...
// "from" with a column list between them.
QString BuildDatabaseSql(const QString &sql, const QString &where, const QStringList &fields);

// The statement with the condition added: every "<@@@>" replaced by it, else
// merged with an existing where clause, else put in front of an order or
// group clause, else appended.
QString AddSqlCondition(const QString &sql, const QString &condition);
