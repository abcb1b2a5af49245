#pragma once
// CRds: the record reader over a database, the one place that talks to
// Qt SQL. A form stores a connection string; it is parsed into a Qt SQL
// driver and its settings (SQLite file, PostgreSQL server, ODBC source or
// driver). Statements are the form author's and run read-only, one at a time;
// values never go into SQL text here. On PostgreSQL each statement runs in a
// read-only transaction under a statement timeout, and a privileged role is
// refused (RdsLimits): a read-only transaction alone does not stop server
// functions with side effects.
//
//     CRds reader;
//     if (reader.Open(connect, password) == 0 && reader.Execute(sql, names) == 0)
//         for (; !reader.IsEOF(); reader.MoveNext()) reader.GetColumnText(...);
//     reader.Close();

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

// A stored connection string taken apart.
struct RdsConnection {
    QString driver;    // "QSQLITE", "QPSQL", "QODBC"; empty for an unknown provider
    QString database;  // file (SQLite), database name (PostgreSQL), ODBC connection text
    QString host;
    int port = -1;
    QString user;
    QString password;  // only in older forms; never written back, shown or logged
};

// Parses "key=value;..." (keys in any case, values optionally in double
// quotes). Provider names SQLite, PostgreSQL and MSDASQL (ODBC; also a
// string with only "DSN=" or "Driver=") are known, and so is a Qt driver
// named outright ("Driver=QSQLITE;Database=file").
RdsConnection ParseRdsConnection(const QString &text);
// The connection string without its password entries, as the form stores it.
QString StripConnectionPassword(const QString &text);

// The text of one column value, by its Qt type: integers in decimal, a true
// boolean "-1", floating values shortest round-trip, decimal texts exact with
// fraction zeros cut, dates "yyyy/MM/dd hh:mm:ss", UUIDs as text; null and
// binary values are empty. `decimal` marks a numeric column whose value is
// kept as text for precision.
QString RdsValueText(const QVariant &value, bool decimal = false);

// What a form's statements may do on a server beyond reading, and how long
// connecting and one statement may take. The defaults come from the user
// settings (group "Database"): "AllowPrivilegedRole" (off), "StatementTimeout"
// (seconds, 60; 0 for none) and "ConnectTimeout" (seconds, 15; from 2 to
// 3600: a server that takes the connection and never answers must not hold
// the reader for ever).
struct RdsLimits {
    // A PostgreSQL role that is a superuser or may write or run programs on
    // the server or signal other sessions (pg_write_server_files,
    // pg_execute_server_program, pg_signal_backend) reaches the server's
    // files and processes from inside a read-only transaction (lo_export,
    // COPY TO PROGRAM, pg_terminate_backend, ...): its connections are
    // refused unless this is set.
    bool allowPrivilegedRole = false;
    int statementTimeoutSeconds = 60;
    int connectTimeoutSeconds = 15;
    static constexpr int kMinConnectTimeout = 2;  // libpq waits 2 s at the least
    static constexpr int kMaxConnectTimeout = 3600;

    static RdsLimits FromSettings();
};

// Stops a reader's work from another thread: a window's キャンセル while a
// worker thread runs the statement. The reader is handed the switch before it
// opens; Stop() stops the statement it runs at that moment (the server
// cancels a PostgreSQL statement, SQLite stops at its next step) and makes its
// later Open and Execute calls fail. Safe to call from any thread, any time.
class RdsStopSwitch
{
public:
    void Stop();
    bool IsStopped() const;

private:
    friend class CRds;
    // What stops the open connection's running statement; none once closed.
    void Arm(std::function<void()> stop);
    void Disarm();

    mutable std::mutex m_mutex;
    bool m_stopped = false;
    std::function<void()> m_stop;
};

class CRds {
public:
    CRds();
    ~CRds();
    CRds(const CRds &) = delete;
    CRds &operator=(const CRds &) = delete;

    // The limits for the next Open (the settings' until then).
    void SetLimits(const RdsLimits &limits) { m_limits = limits; }
    // The switch another thread may stop this reader's work with.
    void SetStopSwitch(std::shared_ptr<RdsStopSwitch> stop) { m_stop = std::move(stop); }
    // Opens and connects, read-only. `password`, when given, is the host's
    // (a stored one serves older forms). 0, 1 when the string names no usable
    // driver, 2 when the connection cannot be made or its role is refused. A
    // server that does not answer within the connect timeout fails with
    // LastError() saying so.
    int Open(const QString &connection, const QString &password = QString());
    // Runs one statement. 0; -1 when not connected; -2 when the text holds
    // more than one statement; -3 when the statement fails. A column takes
    // the form's field name at its place when that name contains its own.
    int Execute(const QString &sql, const QStringList &fieldNames);
    // Moves to the next row; true at the end.
    bool MoveNext();
    bool IsOpen() const { return m_nState >= 1; }
    bool IsEOF() const { return m_bEOF; }
    // The text of the named column (exact name) of the current row, cut to
    // capacity - 1 characters. 0, or 1 when no column has that name.
    int GetColumnText(const QString &name, QString &text, int capacity) const;
    const QStringList &ColumnNames() const { return m_columns; }
    // The connected source's tables and views, each sorted, read-only like the
    // rest: those of no schema, the connection user's schema and "dbo" (names
    // without the schema), never the system's own. 0, or -1 when not
    // connected or the listing fails.
    int ListTables(QStringList *tables, QStringList *views);
    // The Qt driver of the connection ("QSQLITE", ...) and its user name;
    // empty while closed.
    QString DriverName() const;
    QString UserName() const;
    // A table name as an identifier of the connected driver (quoted where it
    // must be), for statements made from a listed name; unchanged while closed.
    QString QuoteIdentifier(const QString &name) const;
    void Close();
    // Why the last call failed: the driver's words, never the connection string.
    const QString &LastError() const { return m_strError; }

private:
    bool stopped();

    RdsLimits m_limits = RdsLimits::FromSettings();
    std::shared_ptr<RdsStopSwitch> m_stop;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_nState = 0;  // 0 closed, 2 connected, 3 executed
    bool m_bEOF = true;
    QStringList m_columns;
    QString m_strError;
};
