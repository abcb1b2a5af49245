#pragma once
// The statement a form's database read runs: the form's SQL text with its
// field list put in for "*" and its where condition merged in. The texts are
// the form author's; values from data never pass through here (they are bound
// by the reader).

#include <QString>
#include <QStringList>

// The statement to run: "*" as the whole column list becomes the field names
// joined by ", ", then the where text is added. Empty when the text has no
// "select" ... "from" with a column list between them.
QString BuildDatabaseSql(const QString &sql, const QString &where, const QStringList &fields);

// The statement with the condition added: every "<@@@>" replaced by it, else
// merged with an existing where clause, else put in front of an order or
// group clause, else appended.
QString AddSqlCondition(const QString &sql, const QString &condition);
