#include "platform/rds.h"

#include "platform/rdssql.h"
#include "platform/settings.h"
#include "platform/sharedlibrary.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QTime>
#include <QUuid>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<QString, QString>;

// "key=value;key="quoted;value";..." in order; keys keep their spelling.
std::vector<Entry> splitEntries(const QString &text)
{
    std::vector<Entry> entries;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && text[j] == u' ')
            ++j;
        QString value;
        if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
            const QChar quote = text[j];
            qsizetype close = text.indexOf(quote, j + 1);
            if (close < 0)
                close = n;
            value = text.mid(j + 1, close - j - 1);
            j = text.indexOf(u';', close);
            i = j < 0 ? n : j + 1;
        } else {
            const qsizetype end = text.indexOf(u';', j);
            value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            entries.emplace_back(key, value);
    }
    return entries;
}

bool isPasswordKey(const QString &key)
{
    return key.compare(u"Password", Qt::CaseInsensitive) == 0
        || key.compare(u"Pwd", Qt::CaseInsensitive) == 0;
}

QString valueOf(const std::vector<Entry> &entries, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *key : keys) {
        for (const Entry &e : entries) {
            if (e.first.compare(QStringView(key), Qt::CaseInsensitive) == 0)
                return e.second;
        }
    }
    return {};
}

int portOf(const std::vector<Entry> &entries)
{
    bool ok = false;
    const int port = valueOf(entries, {u"Port"}).toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : -1;
}

QString joinEntries(const std::vector<Entry> &entries)
{
    QStringList parts;
    for (const auto &[key, value] : entries) {
        const bool special = value.contains(u';') || value.startsWith(u'"')
            || value.startsWith(u'\'') || value != value.trimmed();
        if (!special) {
            parts << key + u'=' + value;
            continue;
        }
        // Quoted with the quote it does not hold; a value holding both keeps
        // no ";" so that it cannot end early and start another entry.
        const QChar quote = value.contains(u'"') ? u'\'' : u'"';
        QString kept = value;
        if (kept.contains(quote))
            kept.replace(quote, u' ').replace(u';', u' ');
        parts << key + u'=' + quote + kept + quote;
    }
    return parts.join(u';');
}

// Trailing blanks go; with a point, fraction zeros and then the point too.
QString cutFractionZeros(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The end of a "$tag$" opening at `i` (the index after its second "$"), or
// -1 when the "$" there opens no dollar quote.
qsizetype dollarTagEnd(const QString &sql, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
        ++j;
    if (j >= sql.size() || sql[j] != u'$' || (j > i + 1 && sql[i + 1].isDigit()))
        return -1;
    return j + 1;
}

// More than one statement: a ";" outside quotes and comments with text after
// it. Quotes are '...' (doubled quotes inside), E'...' (backslash escapes),
// "..." and $tag$...$tag$; comments are "--" to the line end and "/* */",
// nested as PostgreSQL nests them. An unclosed quote or comment counts as
// more than one statement: the text is not what it seems.
bool holdsSeveralStatements(const QString &sql)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const bool escapes = c == u'\'' && i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e')
                && (i < 2 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == u'_'));
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (escapes && sql[j] == u'\\') {
                    ++j;
                } else if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c)
                        ++j;  // a doubled quote stays inside
                    else
                        break;
                }
            }
            if (j >= n)
                return true;
            i = j;
        } else if (c == u'$' && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))
                   && dollarTagEnd(sql, i) > 0) {
            const qsizetype open = dollarTagEnd(sql, i);
            const QString tag = sql.mid(i, open - i);
            const qsizetype close = sql.indexOf(tag, open);
            if (close < 0)
                return true;
            i = close + tag.size() - 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0)
                return false;
            i = end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int depth = 1;
            qsizetype j = i + 2;
            for (; j < n && depth > 0; ++j) {
                if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*')
                    ++depth, ++j;
                else if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/')
                    --depth, ++j;
            }
            if (depth > 0)
                return true;
            i = j - 1;
        } else if (c == u';') {
            for (qsizetype j = i + 1; j < n; ++j) {
                if (!sql[j].isSpace() && sql[j] != u';')
                    return true;
            }
            return false;
        }
    }
    return false;
}

// libpq, opened when a PostgreSQL connection is first checked (Qt's driver
// has loaded it by then, so this only looks its functions up).
struct LibPq {
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQtransactionStatus) transactionStatus = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetCancel) getCancel = nullptr;
    decltype(&::PQcancel) cancel = nullptr;
    decltype(&::PQfreeCancel) freeCancel = nullptr;
    decltype(&::PQprepare) prepare = nullptr;
    decltype(&::PQresultErrorField) resultErrorField = nullptr;
    decltype(&::PQdescribePrepared) describePrepared = nullptr;
    decltype(&::PQnfields) nfields = nullptr;
    QString error;  // why there is no libpq; empty when loaded
};

const LibPq &pq()
{
    static const LibPq api = [] {
        LibPq l;
        l.error = platform::OpenSharedLibrary("libpq.so.5", {
            {"PQerrorMessage", l.errorMessage},
            {"PQexec", l.exec},
            {"PQresultStatus", l.resultStatus},
            {"PQclear", l.clear},
            {"PQtransactionStatus", l.transactionStatus},
            {"PQntuples", l.ntuples},
            {"PQgetvalue", l.getvalue},
            {"PQgetCancel", l.getCancel},
            {"PQcancel", l.cancel},
            {"PQfreeCancel", l.freeCancel},
            {"PQprepare", l.prepare},
            {"PQresultErrorField", l.resultErrorField},
            {"PQdescribePrepared", l.describePrepared},
            {"PQnfields", l.nfields}});
        return l;
    }();
    return api;
}

// sqlite3_interrupt, looked up in the library Qt's SQLite driver loaded.
using SqliteInterrupt = void (*)(void *);
SqliteInterrupt sqliteInterrupt()
{
    static const SqliteInterrupt interrupt = [] {
        SqliteInterrupt found = nullptr;
        const QString error =
            platform::OpenSharedLibrary("libsqlite3.so.0", {{"sqlite3_interrupt", found}});
        return error.isEmpty() ? found : nullptr;
    }();
    return interrupt;
}

// The SQLite connection under a Qt SQLite connection, or null.
void *sqliteHandle(RdsSqlConnection &db)
{
    const QVariant handle = db.handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void *const *>(handle.constData());
}

// The libpq connection under a Qt PostgreSQL connection, or null.
PGconn *pgConnection(RdsSqlConnection &db)
{
    const QVariant handle = db.handle();
    // Qt names the type by libpq's struct: "pg_conn*" (older Qt "PGconn*").
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    if (!pq().error.isEmpty())
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// Why a PostgreSQL connection has no libpq connection to check statements on.
QString noPgConnection()
{
    return pq().error.isEmpty() ? QStringLiteral("no PostgreSQL connection") : pq().error;
}

QString pgError(PGconn *conn)
{
    return QString::fromUtf8(pq().errorMessage(conn)).trimmed().section(u'\n', 0, 0);
}

bool pgCommand(PGconn *conn, const char *command)
{
    PGresult *result = pq().exec(conn, command);
    const bool ok = pq().resultStatus(result) == PGRES_COMMAND_OK;
    pq().clear(result);
    return ok;
}

// Every form statement runs inside a read-only transaction this reader
// began itself, whatever the session's defaults say, with the statement
// timeout set for that transaction alone; a failed statement's transaction is
// rolled back and a new one begun.
bool pgReadOnlyTransaction(PGconn *conn, int timeoutSeconds)
{
    if (pq().transactionStatus(conn) == PQTRANS_INTRANS)
        return true;
    if (pq().transactionStatus(conn) == PQTRANS_INERROR)
        pgCommand(conn, "ROLLBACK");
    const QByteArray timeout = QByteArray("SET LOCAL statement_timeout = ")
                               + QByteArray::number(qint64(std::max(0, timeoutSeconds)) * 1000);
    return pq().transactionStatus(conn) == PQTRANS_IDLE
        && pgCommand(conn, "BEGIN TRANSACTION READ ONLY")
        && pq().transactionStatus(conn) == PQTRANS_INTRANS
        && pgCommand(conn, timeout.constData());
}

// Why the connection's role may not run form statements (a superuser, or a
// member of a role that reaches the server's files, programs or other
// sessions), or an empty text.
QString pgPrivilegedRole(PGconn *conn)
{
    PGresult *result = pq().exec(
        conn,
        "select current_user, coalesce((select rolsuper from pg_roles"
        " where rolname = current_user), false),"
        " coalesce((select string_agg(rolname, ', ' order by rolname) from pg_roles"
        " where rolname in ('pg_write_server_files', 'pg_execute_server_program',"
        " 'pg_signal_backend') and pg_has_role(current_user, oid, 'MEMBER')), '')");
    QString why;
    if (pq().resultStatus(result) != PGRES_TUPLES_OK || pq().ntuples(result) != 1) {
        why = QStringLiteral("the role's rights could not be read: ") + pgError(conn);
    } else {
        const QString role = QString::fromUtf8(pq().getvalue(result, 0, 0));
        const bool super = qstrcmp(pq().getvalue(result, 0, 1), "t") == 0;
        const QString members = QString::fromUtf8(pq().getvalue(result, 0, 2));
        if (super || !members.isEmpty())
            why = QStringLiteral("the database role \"%1\" is %2: form statements are not run "
                                 "with it (setting Database/AllowPrivilegedRole)")
                      .arg(role, super ? QStringLiteral("a superuser")
                                       : QStringLiteral("a member of ") + members);
    }
    pq().clear(result);
    return why;
}

// Stops the statement the server is running for `conn`, if any.
void pgCancelRunning(PGconn *conn)
{
    if (pq().transactionStatus(conn) != PQTRANS_ACTIVE)
        return;
    if (PGcancel *cancel = pq().getCancel(conn)) {
        char error[256];
        pq().cancel(cancel, error, int(sizeof error));
        pq().freeCancel(cancel);
    }
}

// The server parses the text as one prepared statement (the extended
// protocol takes exactly one) and describes it without running it: 0 when it
// is one statement returning rows, -2 for several, -3 for anything else.
int pgCheckStatement(PGconn *conn, const QString &sql, int timeoutSeconds, QString *error)
{
    if (!pgReadOnlyTransaction(conn, timeoutSeconds)) {
        *error = QStringLiteral("no read-only transaction: ") + pgError(conn);
        return -3;
    }
    const QByteArray text = sql.toUtf8();
    PGresult *prepared = pq().prepare(conn, "", text.constData(), 0, nullptr);
    const bool parsed = pq().resultStatus(prepared) == PGRES_COMMAND_OK;
    const QString sqlState = QString::fromUtf8(pq().resultErrorField(prepared, PG_DIAG_SQLSTATE));
    pq().clear(prepared);
    if (!parsed) {
        *error = pgError(conn);
        pgReadOnlyTransaction(conn, timeoutSeconds);
        // 42601: syntax error, which is what several commands give.
        return sqlState == u"42601" && error->contains(u"multiple commands") ? -2 : -3;
    }
    PGresult *described = pq().describePrepared(conn, "");
    const bool rows =
        pq().resultStatus(described) == PGRES_COMMAND_OK && pq().nfields(described) > 0;
    pq().clear(described);
    if (!rows) {
        *error = QStringLiteral("the statement returns no rows");
        pgReadOnlyTransaction(conn, timeoutSeconds);
        return -3;
    }
    return 0;
}

std::atomic<int> g_connectionSerial{0};

} // namespace

RdsLimits RdsLimits::FromSettings()
{
    RdsLimits limits;
    const QString group = QStringLiteral("Database");
    limits.allowPrivilegedRole =
        platform::readSetting(group, QStringLiteral("AllowPrivilegedRole"), false).toBool();
    bool ok = false;
    const int seconds = platform::readSetting(group, QStringLiteral("StatementTimeout"),
                                              limits.statementTimeoutSeconds)
                            .toInt(&ok);
    // A day at the most: the value becomes milliseconds for the server.
    if (ok && seconds >= 0)
        limits.statementTimeoutSeconds = std::min(seconds, 86400);
    const int connect = platform::readSetting(group, QStringLiteral("ConnectTimeout"),
                                              limits.connectTimeoutSeconds)
                            .toInt(&ok);
    if (ok && connect > 0)
        limits.connectTimeoutSeconds = connect;
    limits.connectTimeoutSeconds = std::clamp(limits.connectTimeoutSeconds, kMinConnectTimeout,
                                              kMaxConnectTimeout);
    return limits;
}

RdsConnection ParseRdsConnection(const QString &text)
{
    const std::vector<Entry> entries = splitEntries(text);
    RdsConnection c;
    const QString provider = valueOf(entries, {u"Provider"});
    c.user = valueOf(entries, {u"User ID", u"UID", u"User"});
    c.password = valueOf(entries, {u"Password", u"Pwd"});
    // A Qt driver named outright ("Driver=QSQLITE;Database=...").
    const QString named = valueOf(entries, {u"Driver"});
    const bool qtNamed = provider.isEmpty()
        && (named == u"QSQLITE" || named == u"QPSQL" || named == u"QODBC");
    if (qtNamed && named != u"QODBC") {
        c.driver = named;
        c.host = valueOf(entries, {u"Host", u"Server"});
        c.database = valueOf(entries, {u"Database", u"Data Source", u"Initial Catalog"});
        c.port = portOf(entries);
    } else if (qtNamed) {
        c.driver = named;
        c.database = valueOf(entries, {u"Database", u"Data Source"});
    } else if (provider.contains(u"sqlite", Qt::CaseInsensitive)) {
        c.driver = QStringLiteral("QSQLITE");
        c.database = valueOf(entries, {u"Data Source", u"Database"});
    } else if (provider.contains(u"postgres", Qt::CaseInsensitive)
               || provider.contains(u"pgnp", Qt::CaseInsensitive)) {
        c.driver = QStringLiteral("QPSQL");
        c.host = valueOf(entries, {u"Host", u"Server", u"Data Source"});
        c.database = valueOf(entries, {u"Initial Catalog", u"Database", u"Location"});
        c.port = portOf(entries);
    } else if (provider.contains(u"msdasql", Qt::CaseInsensitive)
               || (provider.isEmpty() && !valueOf(entries, {u"DSN", u"Driver"}).isEmpty())) {
        c.driver = QStringLiteral("QODBC");
        const QString extended = valueOf(entries, {u"Extended Properties"});
        std::vector<Entry> odbc = extended.isEmpty() ? entries : splitEntries(extended);
        std::erase_if(odbc, [](const Entry &e) {
            return isPasswordKey(e.first) || e.first.compare(u"Provider", Qt::CaseInsensitive) == 0
                || e.first.compare(u"Extended Properties", Qt::CaseInsensitive) == 0;
        });
        if (c.password.isEmpty() && !extended.isEmpty())
            c.password = valueOf(splitEntries(extended), {u"Password", u"Pwd"});
        c.database = joinEntries(odbc);
    }
    return c;
}

QString StripConnectionPassword(const QString &text)
{
    std::vector<Entry> entries = splitEntries(text);
    bool changed = std::erase_if(entries, [](const Entry &e) { return isPasswordKey(e.first); }) > 0;
    for (Entry &e : entries) {
        if (e.first.compare(u"Extended Properties", Qt::CaseInsensitive) != 0)
            continue;
        const QString stripped = StripConnectionPassword(e.second);
        changed = changed || stripped != e.second;
        e.second = stripped;
    }
    // A string without a password is kept exactly as the author wrote it.
    return changed ? joinEntries(entries) : text;
}

QString RdsValueText(const QVariant &value, bool decimal)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd 00:00:00"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QUuid:
        return value.toUuid().toString(QUuid::WithoutBraces);
    case QMetaType::QString:
        return decimal ? cutFractionZeros(value.toString()) : value.toString();
    default:
        return {};  // binary and anything without a text form
    }
}

struct CRds::Impl {
    std::unique_ptr<RdsSqlConnection> db;
    std::vector<bool> decimal;  // per column: a numeric kept as text
};

CRds::CRds() = default;

CRds::~CRds()
{
    Close();
}

int CRds::Open(const QString &connection, const QString &password)
{
    Close();
    if (stopped())
        return 2;
    const RdsConnection c = ParseRdsConnection(connection);
    if (c.driver.isEmpty()) {
        m_strError = QStringLiteral("unknown database provider");
        return 1;
    }
    QString noModule;
    RdsSqlDrivers *drivers = QtSqlDrivers(&noModule);
    if (!drivers || !drivers->isDriverAvailable(c.driver)) {
        m_strError = drivers ? QStringLiteral("database driver %1 is not installed").arg(c.driver)
                             : noModule;
        return 1;
    }
    m_impl = std::make_unique<Impl>();
    m_impl->db = drivers->newConnection(c.driver,
                                        QStringLiteral("norvale-rds-%1").arg(++g_connectionSerial));
    RdsSqlConnection &db = *m_impl->db;
    // The host's password first; a stored one only serves older forms.
    const QString secret = password.isEmpty() ? c.password : password;
    // Form statements read: the connection itself refuses writes. A server
    // is given the connect timeout to answer in (libpq and the ODBC driver
    // manager count it for the whole log-in).
    const int timeout = std::clamp(m_limits.connectTimeoutSeconds, RdsLimits::kMinConnectTimeout,
                                   RdsLimits::kMaxConnectTimeout);
    QString options;
    if (c.driver == u"QSQLITE")
        options = QStringLiteral("QSQLITE_OPEN_READONLY");
    else if (c.driver == u"QPSQL")
        options = QStringLiteral("connect_timeout=%1;options='-c default_transaction_read_only=on'")
                      .arg(timeout);
    else if (c.driver == u"QODBC")
        options = QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1")
                      .arg(timeout);
    QElapsedTimer connecting;
    connecting.start();
    if (!db.open(c, secret, options)) {
        // A log-in that took the time allowed ran out of it, whatever words
        // (or language) the driver found for that. The drivers count whole
        // seconds from a clock of seconds: the time runs out up to a second
        // early.
        m_strError = c.driver != u"QSQLITE" && connecting.elapsed() >= qint64(timeout - 1) * 1000
            ? QStringLiteral("the database server did not answer within %1 s").arg(timeout)
            : db.lastError();
        Close();
        return 2;
    }
    if (c.driver == u"QPSQL") {
        PGconn *conn = pgConnection(db);
        if (!conn || !pgReadOnlyTransaction(conn, m_limits.statementTimeoutSeconds)) {
            m_strError = conn ? pgError(conn) : noPgConnection();
            Close();
            return 2;
        }
        if (!m_limits.allowPrivilegedRole) {
            if (const QString why = pgPrivilegedRole(conn); !why.isEmpty()) {
                m_strError = why;
                Close();
                return 2;
            }
        }
    }
    // What stops a running statement from another thread: the server's
    // cancel request (made for this connection now), or SQLite's interrupt.
    if (m_stop) {
        PGconn *conn = c.driver == u"QPSQL" ? pgConnection(db) : nullptr;
        if (conn) {
            if (PGcancel *cancel = pq().getCancel(conn)) {
                std::shared_ptr<PGcancel> request(cancel, pq().freeCancel);
                m_stop->Arm([request] {
                    char error[256];
                    pq().cancel(request.get(), error, int(sizeof error));
                });
            }
        } else if (void *handle = sqliteHandle(db); handle && sqliteInterrupt()) {
            m_stop->Arm([handle] { sqliteInterrupt()(handle); });
        }
    }
    m_nState = 2;
    return 0;
}

bool CRds::stopped()
{
    if (!m_stop || !m_stop->IsStopped())
        return false;
    m_strError = QStringLiteral("stopped");
    return true;
}

void RdsStopSwitch::Stop()
{
    // Under the lock: the reader's thread cannot close the connection (and
    // SQLite's handle with it) while the stop reaches it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    if (m_stop)
        m_stop();
}

bool RdsStopSwitch::IsStopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

void RdsStopSwitch::Arm(std::function<void()> stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = std::move(stop);
}

void RdsStopSwitch::Disarm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = nullptr;
}

int CRds::Execute(const QString &sql, const QStringList &fieldNames)
{
    if (m_nState < 2 || !m_impl)
        return -1;
    if (stopped())
        return -3;
    m_columns.clear();
    m_bEOF = true;
    RdsSqlConnection &db = *m_impl->db;
    db.endStatement();
    if (holdsSeveralStatements(sql)) {
        m_strError = QStringLiteral("more than one SQL statement");
        return -2;
    }
    const bool postgres = db.driverName() == u"QPSQL";
    PGconn *pg = postgres ? pgConnection(db) : nullptr;
    if (postgres) {
        if (!pg)
            m_strError = noPgConnection();
        const int checked =
            pg ? pgCheckStatement(pg, sql, m_limits.statementTimeoutSeconds, &m_strError) : -1;
        if (checked != 0)
            return checked == -2 ? -2 : -3;
    }
    QString failure;
    if (const int ran = db.exec(sql, &failure); ran != 0) {
        // One line: the server's first line says what failed.
        m_strError = ran == 1 ? QStringLiteral("the statement returns no rows") : failure;
        db.endStatement();
        if (pg)
            pgReadOnlyTransaction(pg, m_limits.statementTimeoutSeconds);
        return -3;
    }
    // The statement left the transaction it ran in read-only and open.
    if (pg && pq().transactionStatus(pg) != PQTRANS_INTRANS
        && pq().transactionStatus(pg) != PQTRANS_ACTIVE) {
        m_strError = QStringLiteral("the statement left its read-only transaction");
        db.endStatement();
        return -3;
    }
    const int count = db.columnCount();
    m_impl->decimal.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const QString own = db.columnName(i);
        const bool formName = i < fieldNames.size() && !own.isEmpty() && fieldNames[i].contains(own);
        m_columns << (formName ? fieldNames[i] : own);
        const int type = db.columnType(i);
        m_impl->decimal[size_t(i)] = type == QMetaType::Double || type == QMetaType::Float;
    }
    m_nState = 3;
    m_bEOF = !db.next();
    return 0;
}

bool CRds::MoveNext()
{
    if (m_nState == 3 && m_impl && !m_bEOF)
        m_bEOF = !m_impl->db->next();
    else
        m_bEOF = true;
    return m_bEOF;
}

int CRds::GetColumnText(const QString &name, QString &text, int capacity) const
{
    text.clear();
    const qsizetype column = m_columns.indexOf(name);
    if (column < 0)
        return 1;
    if (m_nState != 3 || m_bEOF || !m_impl)
        return 0;
    text = RdsValueText(m_impl->db->value(int(column)), m_impl->decimal[size_t(column)]);
    if (capacity > 0 && text.size() > capacity - 1)
        text.truncate(capacity - 1);
    return 0;
}

namespace {

// Keeps a listed name when its schema is none, the user's or "dbo"; the
// name without its schema, or empty.
QString listedName(const QString &entry, const QString &user)
{
    const qsizetype dot = entry.indexOf(u'.');
    if (dot < 0)
        return entry.startsWith(u"sqlite_") ? QString() : entry;
    const QString schema = entry.left(dot);
    const bool kept = schema.compare(u"dbo", Qt::CaseInsensitive) == 0
        || (!user.isEmpty() && schema.compare(user, Qt::CaseInsensitive) == 0);
    return kept ? entry.mid(dot + 1) : QString();
}

} // namespace

int CRds::ListTables(QStringList *tables, QStringList *views)
{
    if (m_nState < 2 || !m_impl || !m_impl->db->isOpen())
        return -1;
    const QString user = UserName();
    const auto list = [&](bool listViews, QStringList *out) {
        if (!out)
            return;
        out->clear();
        for (const QString &entry : m_impl->db->tables(listViews)) {
            const QString name = listedName(entry, user);
            if (!name.isEmpty() && !out->contains(name))
                out->append(name);
        }
        out->sort();
    };
    list(false, tables);
    list(true, views);
    if (const QString error = m_impl->db->lastError(); !error.isEmpty()) {
        m_strError = error;
        return -1;
    }
    return 0;
}

QString CRds::DriverName() const
{
    return m_impl && m_nState >= 2 ? m_impl->db->driverName() : QString();
}

QString CRds::UserName() const
{
    return m_impl && m_nState >= 2 ? m_impl->db->userName() : QString();
}

QString CRds::QuoteIdentifier(const QString &name) const
{
    if (!m_impl || m_nState < 2)
        return name;
    return m_impl->db->escapeIdentifier(name);
}

void CRds::Close()
{
    m_columns.clear();
    m_bEOF = true;
    m_nState = 0;
    if (!m_impl)
        return;
    // Nothing may stop a connection that is going (SQLite's handle dies with it).
    if (m_stop)
        m_stop->Disarm();
    RdsSqlConnection &db = *m_impl->db;
    // A run that stops while the server still works on its statement stops
    // the statement too.
    if (db.isOpen() && db.driverName() == u"QPSQL") {
        if (PGconn *pg = pgConnection(db))
            pgCancelRunning(pg);
    }
    db.close();
    m_impl.reset();
}

RdsSqlDrivers *QtSqlDrivers(QString *error)
{
    static QString failure;
    static RdsSqlDrivers *const drivers = []() -> RdsSqlDrivers * {
        void *entry = platform::OpenOwnModule("libnorvale_qtsql.so", kQtSqlEntry, &failure);
        return entry ? reinterpret_cast<RdsSqlDrivers *(*)()>(entry)() : nullptr;
    }();
    if (!drivers && error)
        *error = failure;
    return drivers;
}
