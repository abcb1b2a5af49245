#include "engine/data/databasesql.h"

#include "engine/base/texthelpers.h"

namespace {

constexpr int kSelectLength = 6;  // "select"
// "from" must leave room for " x " after "select".
constexpr int kMinFromDistance = 7;

} // namespace

QString BuildDatabaseSql(const QString &sql, const QString &where, const QStringList &fields)
{
    const qsizetype select = FindSqlKeyword(sql, QStringLiteral("select"));
    const qsizetype from = FindSqlKeyword(sql, QStringLiteral("from"));
    if (select < 0 || from < 0 || from - select < kMinFromDistance)
        return {};
    QString statement = sql;
    const QString columns = sql.mid(select + kSelectLength, from - select - kSelectLength).trimmed();
    // Without field names "*" stays: an empty column list is no statement.
    if (columns == u"*" && !fields.isEmpty()) {
        const qsizetype star = statement.indexOf(u'*', select);
        statement.replace(star, 1, fields.join(QStringLiteral(", ")));
    }
    return AddSqlCondition(statement, where);
}

QString AddSqlCondition(const QString &sql, const QString &condition)
{
    static const QString marker = QStringLiteral("<@@@>");
    if (sql.contains(marker)) {
        QString statement = sql;
        return statement.replace(marker, condition);
    }
    if (condition.isEmpty())
        return sql;
    static const QString whereWord = QStringLiteral(" where ");
    const qsizetype where = FindSqlKeyword(sql, whereWord);
    if (where >= 0) {
        const qsizetype conditionStart = where + whereWord.size();
        const QString rest = sql.mid(conditionStart);
        const qsizetype clause = FindOrderOrGroupBy(rest);
        const QString old = clause >= 0 ? rest.left(clause) : rest;
        QString statement = sql.left(conditionStart) + u'(' + condition
            + QStringLiteral(") and (") + old + u')';
        if (clause >= 0)
            statement += rest.mid(clause);
        return statement;
    }
    const qsizetype clause = FindOrderOrGroupBy(sql);
    if (clause >= 0)
        return sql.left(clause) + whereWord + condition + u' ' + sql.mid(clause);
    return sql + whereWord + condition;
}
