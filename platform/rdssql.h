#pragma once
// Qt SQL behind a module of its own, libnorvale_qtsql.so, opened on the first
// database connection. A run that reads its data from files then loads
// neither the module nor Qt SQL: each library a program loads at start costs
// it the mapping and a place in every symbol look-up after it. CRds
// (platform/rds.h) is the one user; the module links Qt SQL and nothing of
// ours.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct RdsConnection;

// One Qt SQL connection and the statement running on it.
class RdsSqlConnection
{
public:
    virtual ~RdsSqlConnection() = default;

    // Opens with the parsed settings, the password to use (none when empty)
    // and the driver's connect options. False when it cannot: lastError().
    virtual bool open(const RdsConnection &settings, const QString &password,
                      const QString &options) = 0;
    virtual bool isOpen() = 0;
    // The connection's last error as one line: the server's own words (their
    // first line), else the driver's; empty when there is none.
    virtual QString lastError() = 0;
    // The driver's own connection ("sqlite3*" or "pg_conn*" by type name).
    virtual QVariant handle() = 0;
    virtual QString driverName() = 0;
    virtual QString userName() = 0;
    // The source's tables, or its views, as the driver names them.
    virtual QStringList tables(bool views) = 0;
    // A table name quoted as the driver needs it; unchanged without a driver.
    virtual QString escapeIdentifier(const QString &name) = 0;

    // Runs one statement, forward only, decimals kept as their exact text.
    // 0 when it returns rows (the first not yet read), 1 when it ran but
    // returns none, 2 when it failed (*error: one line).
    virtual int exec(const QString &sql, QString *error) = 0;
    virtual int columnCount() = 0;
    virtual QString columnName(int column) = 0;
    // The column's value type (a QMetaType id).
    virtual int columnType(int column) = 0;
    // Moves to the next row; false past the last.
    virtual bool next() = 0;
    virtual QVariant value(int column) = 0;
    // Drops the statement and its rows.
    virtual void endStatement() = 0;

    // Drops the statement, closes the connection and forgets its name.
    virtual void close() = 0;
};

class RdsSqlDrivers
{
public:
    virtual ~RdsSqlDrivers() = default;
    virtual bool isDriverAvailable(const QString &driver) = 0;
    // A connection on `driver` under a name of its own, not yet open.
    virtual std::unique_ptr<RdsSqlConnection> newConnection(const QString &driver,
                                                            const QString &name) = 0;
};

// The module's drivers, loaded on the first call. Null when the module cannot
// be loaded: the reason goes into *error.
RdsSqlDrivers *QtSqlDrivers(QString *error = nullptr);

// The name the module exports its one function under.
inline constexpr const char *kQtSqlEntry = "norvale_qtsql_drivers";
