/*
 * Holds the rules of database access without touching a widget: it builds and takes apart
 * connection strings, finds tables and columns through an SQL statement, and edits the list of
 * form fields. Database work goes through runReader(), where a job fills local variables and the
 * members are updated after it has finished. Columns found by ReadColumns() and addTableColumns()
 * gather in available, and their used flags decide what insertAt() offers for picking. Messages,
 * questions, picking and threading are optional callbacks, so the rules also run without a window.
 */
#include "ui/data/dbaccesslogic.h"

#include "engine/base/texthelpers.h"
#include "engine/data/databasesql.h"
#include "platform/rds.h"

#include <algorithm>

namespace dbaccess {

namespace {

// Values that hold ";" or begin with a quote are quoted as the connection
// reader expects; a value with both kinds of quote cannot be written.
bool appendEntry(QStringList &parts, const QString &key, const QString &value)
{
    // An empty value counts as written, but its key is left out of the string.
    if (value.isEmpty())
        return true;
    // Outer blanks need quotes as well, since they would otherwise look like padding. A value such
    // as a"b'c meets none of these conditions and goes out unquoted, although it holds both kinds
    // of quote.
    const bool special = value.contains(u';') || value.startsWith(u'"') || value.startsWith(u'\'')
        || value != value.trimmed();
    if (!special) {
        parts << key + u'=' + value;
        return true;
    }
    if (value.contains(u'"') && value.contains(u'\''))
        return false;
    // Uses the kind of quote the value does not contain: a;b becomes "a;b", and a;"b becomes
    // 'a;"b'.
    const QChar quote = value.contains(u'"') ? u'\'' : u'"';
    parts << key + u'=' + quote + value + quote;
    return true;
}

} // namespace

QStringList SplitCommaList(const QString &text)
{
    QStringList entries;
    for (const SqlListEntry &entry : SplitSqlCommaList(text))
        entries << entry.text;
    return entries;
}

// Sorts a statement into three cases. Result 1 is a bare "*" and comes with the table names of the
// FROM list, result 2 is an explicit column list, and a statement without a usable select and from
// returns the parse as it was created.
SqlParse ParseSql(const QString &sql, const QString &where)
{
    SqlParse parse;
    const qsizetype select = FindSqlKeyword(sql, QStringLiteral("select"));
    if (select < 0)
        return parse;
    const qsizetype from = FindSqlKeyword(sql, QStringLiteral("from"));
    // 6 is the length of "select". At least one character must lie between it and "from", which
    // also rules out a "from" that comes first.
    const qsizetype listStart = select + 6;
    if (from < 0 || from - listStart < 1)
        return parse;
    // In "select a.x, b.y from a, b" the list starts at 6 and "from" at 16, so the ten characters
    // between give a.x and b.y and the result is 2. In "select * from t1, t2" the single entry is
    // "*" and the tables are read below.
    const QStringList list = SplitCommaList(sql.mid(listStart, from - listStart));
    if (list.size() != 1 || TrimSql(list.front()) != u"*") {
        for (const QString &entry : list)
            parse.selected << TrimSql(entry);
        parse.result = 2;
        return parse;
    }
    // Skips the four letters of "from" and the character after them.
    QString fromText = sql.mid(from + 5);
    // The condition is put in before the text is cut, so a clause that comes in with it ends the
    // FROM list just like one typed there.
    if (fromText.contains(QStringLiteral(" <@@@>")))
        fromText.replace(QStringLiteral("<@@@>"), where);
    const qsizetype end = FindSqlClauseStart(fromText);
    if (end >= 0)
        fromText.truncate(end);
    parse.fromText = fromText;
    for (const SqlListEntry &entry : SplitSqlCommaList(fromText)) {
        const QString table = TrimSql(entry.text);
        // An empty entry is skipped for both lists, because tables and quotedTables are paired by
        // index.
        if (table.isEmpty())
            continue;
        parse.tables << table;
        parse.quotedTables << entry.quoted;
    }
    parse.result = 1;
    return parse;
}

QString BuildConnectionString(const ConnectionFields &f, QString *error)
{
    // Stores the message if the caller wants it and returns an empty string, which callers take as
    // failure.
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    const QString database = f.database.trimmed();
    if (database.isEmpty())
        return fail(f.kind == 0 ? QStringLiteral("データベースファイルを指定してください。")
                                : QStringLiteral("データベース名を指定してください。"));
    // An empty port is fine and is left out later. One that is given must be a whole number from 1
    // to 65535, whatever the kind.
    if (!f.port.trimmed().isEmpty()) {
        bool ok = false;
        const int port = f.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return fail(QStringLiteral("ポート番号は1から65535の間で指定してください。"));
    }
    QStringList parts;
    bool written = true;
    switch (f.kind) {
    case 0:
        parts << QStringLiteral("Driver=QSQLITE");
        written = appendEntry(parts, QStringLiteral("Database"), database);
        break;
    case 1:
        parts << QStringLiteral("Driver=QPSQL");
        // The chain stops at the first value that cannot be written, and the parts gathered so far
        // are thrown away. Host db1, port 5432, database shop and no user give
        // "Driver=QPSQL;Host=db1;Port=5432;Database=shop".
        written = appendEntry(parts, QStringLiteral("Host"), f.host.trimmed())
            && appendEntry(parts, QStringLiteral("Port"), f.port.trimmed())
            && appendEntry(parts, QStringLiteral("Database"), database)
            && appendEntry(parts, QStringLiteral("User ID"), f.user.trimmed());
        break;
    case 2:
        // For this kind the database field holds the data source name, so it is written as DSN.
        written = appendEntry(parts, QStringLiteral("DSN"), database)
            && appendEntry(parts, QStringLiteral("UID"), f.user.trimmed());
        break;
    default: return fail(QStringLiteral("データベースの種類を選択してください。"));
    }
    if (!written)
        return fail(QStringLiteral("\"と'の両方を含む値は指定できません。"));
    if (error)
        error->clear();
    return parts.join(u';');
}

// The way back from a string to the boxes of the connection dialog. An unknown driver falls back
// to kind 0, a port of 0 or less becomes an empty box, and a password in the string is not carried
// over.
ConnectionFields FieldsOfConnection(const QString &connection)
{
    const RdsConnection c = ParseRdsConnection(connection);
    ConnectionFields f;
    f.kind = c.driver == u"QPSQL" ? 1 : c.driver == u"QODBC" ? 2 : 0;
    f.database = c.database;
    if (f.kind == 2) {
        // The data source name of "DSN=name;..." alone.
        for (const QString &entry : c.database.split(u';'))
            if (entry.startsWith(QStringLiteral("DSN="), Qt::CaseInsensitive))
                f.database = entry.mid(4);
    }
    f.host = c.host;
    f.port = c.port > 0 ? QString::number(c.port) : QString();
    f.user = c.user;
    return f;
}

void DbAccessLogic::tell(const QString &text)
{
    if (say)
        say(text);
}

bool DbAccessLogic::question(const QString &text)
{
    // With no one to ask, the answer is yes, so Accept() goes through without a window.
    return ask ? ask(text) : true;
}

void DbAccessLogic::Open(const QStringList &formFields)
{
    // With false this fills available and leaves fields alone, and a missing connection string
    // brings no message.
    ReadColumns(false);
    if (!connect.isEmpty())
        connected = Connect(connect) == 0;
    // The form's fields are listed even when its connection lives elsewhere:
    // OK must not drop them and their bindings.
    fields = formFields;
    // Columns the form already has are marked, so the picker does not offer them again. Names are
    // compared exactly.
    for (const QString &name : fields)
        for (FieldData &column : available)
            if (column.name == name)
                column.used = true;
    selected = -1;
}

// Returns 0 on success, 2 or 4 when the connection cannot be opened, 3 when the tables cannot be
// listed and 5 when the run was stopped. The new string is kept in every case, and setting
// connected is left to the caller.
int DbAccessLogic::Connect(const QString &text)
{
    const RdsConnection parsed = ParseRdsConnection(text);
    // A password inside the string replaces the known one and is cut out of the text that is
    // stored and shown. Without one, the earlier password stays in use.
    if (!parsed.password.isEmpty()) {
        password = parsed.password;
        connect = StripConnectionPassword(text);
    } else {
        connect = text;
    }
    // Worked out off the window's thread, then taken over here.
    struct Listed {
        int result = 2;
        QString reason, kind, user;
        QStringList names;
        std::map<QString, QString> quoted;
    } listed;
    // Copies, so the job does not read members while it runs on another thread.
    const QString connection = connect, secret = password;
    const bool finished = runReader([&](CRds &reader) {
        const int opened = reader.Open(connection, secret);
        if (opened != 0) {
            listed.result = opened == 1 ? 4 : 2;
            listed.reason = reader.LastError();
            return;
        }
        listed.kind = reader.DriverName();
        listed.user = reader.UserName();
        QStringList views;
        if (reader.ListTables(&listed.names, &views) != 0) {
            listed.result = 3;
            listed.reason = reader.LastError();
            return;
        }
        // Views are offered along with tables, in one sorted list without duplicates.
        listed.names << views;
        listed.names.sort();
        listed.names.removeDuplicates();
        // Quoting is the reader's business, and the reader ends with the job, so the quoted forms
        // are collected now for QuotedTable().
        for (const QString &name : listed.names)
            listed.quoted[name] = reader.QuoteIdentifier(name);
        listed.result = 0;
    });
    m_reason = finished ? listed.reason : QString();
    if (!finished)
        return 5;
    // When opening failed, the kind, user and tables of the previous connection stay. When only
    // the listing failed, kind and user are new and the tables are emptied.
    if (listed.result == 2 || listed.result == 4)
        return listed.result;
    kind = listed.kind;
    user = listed.user;
    tables.clear();
    m_quoted.clear();
    if (listed.result != 0)
        return listed.result;
    tables = listed.names;
    m_quoted = std::move(listed.quoted);
    return 0;
}

QString DbAccessLogic::ConnectMessage(int result, bool apply)
{
    // Success and a stop by the user bring no message. Result 4 takes the default branch, whose
    // text on apply says that the string is invalid.
    switch (result) {
    case 0:
    case 5: return {};
    case 1:
        return apply ? QStringLiteral("データソースが設定されていません。")
                     : QStringLiteral("データソースが設定されていません");
    case 2: return QStringLiteral("接続エラー2");
    case 3: return QStringLiteral("解析エラー3");
    default:
        return apply ? QStringLiteral("データソースが設定されていません。接続文字列が不正です。")
                     : QStringLiteral("データソースが設定されていません");
    }
}

QString DbAccessLogic::ConnectReport(int result, bool apply) const
{
    const QString message = ConnectMessage(result, apply);
    return message.isEmpty() ? message : withReason(message, m_reason);
}

QString DbAccessLogic::withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + u'\n' + reason;
}

// Gives the job a reader of its own, created inside it so that one thread opens, uses and closes
// the connection. The jobs write to local variables of their callers, so run must not return while
// one is still working. False means the results must not be used.
bool DbAccessLogic::runReader(const std::function<void(CRds &reader)> &work)
{
    auto stop = std::make_shared<RdsStopSwitch>();
    const auto job = [&] {
        CRds reader;
        reader.SetStopSwitch(stop);
        work(reader);
    };
    if (!run) {
        job();
        return true;
    }
    // The stop callback holds its own share of the switch, so the switch stays alive for as long
    // as the callback does.
    return run(job, [stop] { stop->Stop(); });
}

QString DbAccessLogic::QuotedTable(const QString &name) const
{
    const auto found = m_quoted.find(name);
    // A table the last listing did not contain keeps its plain name.
    return found == m_quoted.end() ? name : found->second;
}

void DbAccessLogic::ReadColumns(bool show)
{
    // Cleared before the read, so the list is empty if the read then fails or is stopped.
    if (show) {
        fields.clear();
        selected = -1;
    }
    if (connect.isEmpty()) {
        if (show)
            tell(QStringLiteral("データソースが設定されていません"));
        return;
    }
    // Worked out off the window's thread (the statement may run long), then
    // taken over here; a run the user stopped changes nothing.
    struct Read {
        QStringList messages;
        QStringList found;
        bool read = false;
    } result;
    const SqlParse parse = ParseSql(sql, where);
    QStringList queries;
    for (qsizetype i = 0; i < parse.tables.size(); ++i) {
        // A table the FROM list quotes is named the same way here.
        const QString &table = parse.tables[i];
        const QString named = parse.quotedTables[i] ? u'"' + table + u'"' : QuotedTable(table);
        // A result of "*" does not tell which table a column came from, so the tables are asked
        // one by one over the same FROM list: "t1, t2" gives t1.* and then t2.*. Passing both
        // values in one arg() call keeps a %1 inside a name from being replaced.
        queries << QStringLiteral("SELECT %1.* FROM %2").arg(named, parse.fromText);
    }
    const QString connection = connect, secret = password, statement = sql;
    const QString checked = AddSqlCondition(sql, where);
    const bool finished = runReader([&](CRds &reader) {
        if (reader.Open(connection, secret) != 0) {
            result.messages << withReason(QStringLiteral("データソースが設定されていません"),
                                          reader.LastError());
            return;
        }
        if (statement.isEmpty()) {
            result.messages << QStringLiteral("SQL文が未入力です。");
            return;
        }
        if (parse.result == 1) {
            for (qsizetype i = 0; i < queries.size(); ++i) {
                if (reader.Execute(queries[i], {}) != 0) {
                    result.messages << withReason(QStringLiteral("SQL解析エラー"),
                                                  reader.LastError());
                    return;
                }
                // The prefix keeps columns of the same name apart: id in t1 and in t2 become t1.id
                // and t2.id.
                for (const QString &column : reader.ColumnNames())
                    result.found << QStringLiteral("%1.%2").arg(parse.tables[i], column);
            }
        } else if (parse.result == 2) {
            if (reader.Execute(checked, {}) != 0) {
                result.messages << withReason(QStringLiteral("SQL解析エラー"),
                                              reader.LastError());
                return;
            }
            // With an explicit list the names are taken as the database reports them, without a
            // table prefix.
            result.found = reader.ColumnNames();
        } else {
            result.messages << QStringLiteral("SQL解析エラー");
        }
        // Runs the whole statement with its condition as the last check. The columns found are
        // taken over only if it passes.
        if (reader.Execute(checked, {}) != 0) {
            result.messages << withReason(QStringLiteral("SQL文法エラー"), reader.LastError());
            return;
        }
        result.read = true;
    });
    if (!finished)
        return;
    // The messages were collected in the job because say may open a window, which has to happen on
    // the caller's thread.
    for (const QString &message : result.messages)
        tell(message);
    if (!result.read)
        return;
    available.clear();
    // With show, the columns also go into fields, so they start as used. Otherwise they are free
    // for the picker.
    for (const QString &name : result.found)
        available.push_back({name, show});
    if (show)
        fields << result.found;
}

// Adds the columns of one table to those the picker can offer and leaves fields alone. If the
// connection cannot be opened it adds nothing and says nothing, while a failed query is reported.
void DbAccessLogic::addTableColumns(const QString &name)
{
    if (connect.isEmpty())
        return;
    QString message;
    QStringList columns;
    const QString connection = connect, secret = password;
    const QString query = QStringLiteral("Select * from %1").arg(QuotedTable(name));
    const bool finished = runReader([&](CRds &reader) {
        if (reader.Open(connection, secret) != 0)
            return;
        if (reader.Execute(query, {}) != 0) {
            message = withReason(QStringLiteral("SQL解析エラー"), reader.LastError());
            return;
        }
        columns = reader.ColumnNames();
    });
    if (!finished)
        return;
    if (!message.isEmpty())
        tell(message);
    for (const QString &column : columns)
        available.push_back({QStringLiteral("%1.%2").arg(name, column), false});
}

// Brings a table into the statement. An empty or unreadable statement is replaced by a plain
// select, "SELECT * FROM t1" followed by t2 becomes "SELECT * FROM t1, t2", and a statement with
// its own column list is left as it is.
void DbAccessLogic::TableDoubleClicked(const QString &name)
{
    if (name.isEmpty())
        return;
    const QString select = QStringLiteral("SELECT * FROM %1").arg(QuotedTable(name));
    if (sql.isEmpty()) {
        sql = select;
        return;
    }
    const SqlParse parse = ParseSql(sql, where);
    switch (parse.result) {
    case 0:
        sql = select;
        addTableColumns(name);
        break;
    case 1:
        // The name is compared exactly, case included, with the tables of the FROM list.
        if (parse.tables.contains(name)) {
            tell(QStringLiteral("すでにテーブルが存在しています。"));
            return;
        }
        sql = parse.tables.isEmpty() ? select
                                     : QStringLiteral("%1, %2").arg(sql, QuotedTable(name));
        addTableColumns(name);
        break;
    default: break;
    }
}

// Marks the first column of that name. A field that matches no column, such as a made-up one, is
// passed over silently.
void DbAccessLogic::markUsed(const QString &name, bool used)
{
    for (FieldData &column : available) {
        if (column.name == name) {
            column.used = used;
            return;
        }
    }
}

void DbAccessLogic::insertAt(int index, bool atEnd)
{
    index = std::clamp(index, 0, int(fields.size()));
    if (connected) {
        QStringList candidates;
        // Columns already in the field list are held back, so the picker cannot add them twice.
        for (const FieldData &column : available)
            if (!column.used)
                candidates << column.name;
        const std::optional<QStringList> chosen = pick ? pick(candidates) : std::nullopt;
        if (!chosen || chosen->isEmpty())
            return;
        // The names go in one after another in picking order: X and Y inserted at 1 into A, B give
        // A, X, Y, B, and Y ends up selected.
        for (const QString &name : *chosen) {
            fields.insert(index, name);
            selected = index;
            selectedName = name;
            markUsed(name, true);
            ++index;
        }
        return;
    }
    // Without a connection there are no columns to pick, so a name is made from the position:
    // appending to two fields gives number 3.
    const QString name = QStringLiteral("フィールド名%1").arg(index + 1);
    fields.insert(index, name);
    selected = index;
    selectedName = name;
    (void)atEnd;
}

void DbAccessLogic::AddField()
{
    insertAt(int(fields.size()), true);
}

void DbAccessLogic::InsertField()
{
    // Inserts ahead of the selected field, or at the front when none is selected.
    insertAt(selected < 0 ? 0 : selected, false);
}

void DbAccessLogic::DeleteField()
{
    if (selected < 0) {
        tell(QStringLiteral("削除したい項目を指定してください。"));
        return;
    }
    if (fields.isEmpty() || selected >= fields.size()) {
        tell(QStringLiteral("削除できる項目がありません。"));
        return;
    }
    const QString removed = fields.takeAt(selected);
    // The selection stays at the same index, which now holds the next field. After removing the
    // last of three it moves from 2 to 1, and after removing a single field it becomes -1 and the
    // name is emptied.
    if (selected >= fields.size())
        selected = int(fields.size()) - 1;
    // The column can be picked again.
    markUsed(removed, false);
    selectedName = selected >= 0 ? fields[selected] : QString();
}

void DbAccessLogic::SelectField(int index)
{
    // Any index outside the list, including the -1 of a list without a current row, means no
    // selection.
    selected = index >= 0 && index < fields.size() ? index : -1;
    selectedName = selected >= 0 ? fields[selected] : QString();
}

void DbAccessLogic::RenameField(const QString &typed)
{
    // The test covers the whole list, the selected field included, so typing its present name is
    // refused as well.
    if (fields.contains(typed)) {
        tell(QStringLiteral("すでにフィールド名は登録されています。中止します。"));
        return;
    }
    if (selected < 0 || selected >= fields.size()) {
        tell(QStringLiteral("項目を指定してください。"));
        return;
    }
    fields[selected] = typed;
    selectedName = typed;
}

QString DbAccessLogic::RunSql()
{
    if (sql.isEmpty()) {
        tell(QStringLiteral("SQL文が未入力です。"));
        return {};
    }
    // Builds the text for display and does not send it to the database.
    return BuildDatabaseSql(sql, where, fields);
}

bool DbAccessLogic::Accept()
{
    // The question is asked just when there are no fields, and a "no" ends the check before the
    // statement is touched.
    if (fields.isEmpty()
        && !question(QStringLiteral("フィールド名がありません。このまま保存しますか？")))
        return false;
    // Each line break of this form becomes one blank, so the words on either side stay apart.
    sql.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (sql.isEmpty() && !question(QStringLiteral("SQL文がありません。このまま保存しますか？")))
        return false;
    return true;
}

} // namespace dbaccess
