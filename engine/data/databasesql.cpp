/*
 * Merges a form's SQL text, field names and where text into one statement by finding a few
 * keywords and cutting the text there, without parsing the SQL as a whole. BuildDatabaseSql finds
 * the column list and, when it is a lone star, fills in the field names; quotePrefixes asks
 * SplitSqlCommaList which FROM tables are quoted. The result then goes through AddSqlCondition,
 * which also works by itself on a finished statement. No function here keeps results between
 * calls.
 */
#include "engine/data/databasesql.h"

#include "engine/base/texthelpers.h"

namespace {

constexpr int kSelectLength = 6;  // "select"
constexpr int kFromLength = 4;    // "from"
// "from" must leave room for " x " after "select".
constexpr int kMinFromDistance = 7;

QString unquote(const QString &text, bool *quoted)
{
    *quoted = text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
    // A lone quote character counts as unquoted because two characters are needed; "" gives an
    // empty text with quoted set.
    return *quoted ? text.mid(1, text.size() - 2) : text;
}

// The field list with every "table." prefix of a quoted FROM table quoted.
QStringList quotePrefixes(const QString &sql, qsizetype from, const QStringList &fields)
{
    QString fromText = sql.mid(from + kFromLength);
    const qsizetype end = FindSqlClauseStart(fromText);
    if (end >= 0)
        fromText.truncate(end);
    QStringList quotedTables;
    for (const SqlListEntry &entry : SplitSqlCommaList(fromText))
        if (entry.quoted)
            quotedTables << entry.text;
    if (quotedTables.isEmpty())
        return fields;
    QStringList written;
    for (const QString &field : fields) {
        const qsizetype dot = field.indexOf(u'.');
        const QString table = dot > 0 ? field.left(dot) : QString();
        // With "T1" quoted in the FROM list, T1.name becomes "T1".name: the comparison heeds
        // letter case, and mid(dot) brings the dot along.
        written << (quotedTables.contains(table)
                        ? u'"' + table + u'"' + field.mid(dot)
                        : field);
    }
    return written;
}

} // namespace

bool IsSqlBlank(QChar c)
{
    return c.unicode() <= 13 || c == u' ' || c == QChar(0x3000);
}

QString TrimSqlEnd(QString text)
{
    while (!text.isEmpty() && IsSqlBlank(text.back()))
        text.chop(1);
    return text;
}

QString TrimSql(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsSqlBlank(text[i]))
        ++i;
    return TrimSqlEnd(text.mid(i));
}

std::vector<SqlListEntry> SplitSqlCommaList(const QString &text)
{
    std::vector<SqlListEntry> entries;
    if (TrimSqlEnd(text).isEmpty())
        return entries;
    QString rest = text;
    while (true) {
        // The blank after a comma does not hide the quote that opens an entry.
        qsizetype lead = 0;
        while (lead < rest.size() && IsSqlBlank(rest[lead]))
            ++lead;
        const bool quoted = rest.mid(lead).startsWith(u'"');
        if (quoted)
            rest = rest.mid(lead);
        // For "a,b", c the quoted search stops at the closing quote at 4, end becomes 5 and the
        // entry is a,b; a plain comma search would cut the name at 2.
        qsizetype end = quoted ? FindSqlKeyword(rest, QStringLiteral("\","))
                               : FindSqlKeyword(rest, QStringLiteral(","));
        SqlListEntry entry;
        if (end < 0) {
            // A text that ends in a comma leaves an empty rest, which adds no entry; an empty
            // place between two commas does give an entry.
            if (!rest.isEmpty()) {
                entry.text = unquote(rest, &entry.quoted);
                entries.push_back(entry);
            }
            break;
        }
        if (quoted)
            ++end;  // the quote belongs to the entry
        entry.text = unquote(TrimSqlEnd(rest.left(end)), &entry.quoted);
        entries.push_back(entry);
        rest = rest.mid(end + 1);
    }
    return entries;
}

QString BuildDatabaseSql(const QString &sql, const QString &where, const QStringList &fields)
{
    const qsizetype select = FindSqlKeyword(sql, QStringLiteral("select"));
    const qsizetype from = FindSqlKeyword(sql, QStringLiteral("from"));
    // A "from" that stands before "select" fails here too, since the distance is then negative.
    if (select < 0 || from < 0 || from - select < kMinFromDistance)
        return {};
    QString statement = sql;
    const QString columns = sql.mid(select + kSelectLength, from - select - kSelectLength).trimmed();
    // Without field names "*" stays: an empty column list is no statement.
    if (columns == u"*" && !fields.isEmpty()) {
        // The column list is known to be a lone star, so the first star after "select" is the one
        // to replace.
        const qsizetype star = statement.indexOf(u'*', select);
        statement.replace(star, 1, quotePrefixes(sql, from, fields).join(QStringLiteral(", ")));
    }
    return AddSqlCondition(statement, where);
}

QString AddSqlCondition(const QString &sql, const QString &condition)
{
    static const QString marker = QStringLiteral("<@@@>");
    if (sql.contains(marker)) {
        // An empty condition is put in as well, so that no marker stays behind in the statement.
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
        // The parentheses keep an "or" on either side from escaping the new "and": a=1 or b=2 with
        // the condition c=3 gives (c=3) and (a=1 or b=2).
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
