// The module behind RdsSqlDrivers: every call into Qt SQL that the database
// reader makes. It links Qt SQL and nothing of ours.

#include "platform/rds.h"
#include "platform/rdssql.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

// A driver's error as one line: the server's own words (their first line),
// else the driver's ("QPSQL: Unable to connect" is what Qt adds below them).
QString oneLine(const QSqlError &error)
{
    for (const QString &text : {error.databaseText(), error.driverText()}) {
        const QString line = text.trimmed().section(u'\n', 0, 0).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return error.text().trimmed().section(u'\n', 0, 0);
}

class Connection final : public RdsSqlConnection
{
public:
    Connection(const QString &driver, const QString &name)
        : m_name(name), m_db(QSqlDatabase::addDatabase(driver, name))
    {
    }
    ~Connection() override { close(); }

    bool open(const RdsConnection &c, const QString &password, const QString &options) override
    {
        m_db.setDatabaseName(c.database);
        if (!c.host.isEmpty())
            m_db.setHostName(c.host);
        if (c.port > 0)
            m_db.setPort(c.port);
        if (!c.user.isEmpty())
            m_db.setUserName(c.user);
        if (!password.isEmpty())
            m_db.setPassword(password);
        if (!options.isEmpty())
            m_db.setConnectOptions(options);
        return m_db.open();
    }
    bool isOpen() override { return m_db.isOpen(); }
    QString lastError() override
    {
        const QSqlError error = m_db.lastError();
        return error.isValid() ? oneLine(error) : QString();
    }
    QVariant handle() override { return m_db.driver() ? m_db.driver()->handle() : QVariant(); }
    QString driverName() override { return m_db.driverName(); }
    QString userName() override { return m_db.userName(); }
    QStringList tables(bool views) override { return m_db.tables(views ? QSql::Views : QSql::Tables); }
    QString escapeIdentifier(const QString &name) override
    {
        return m_db.driver() ? m_db.driver()->escapeIdentifier(name, QSqlDriver::TableName) : name;
    }

    int exec(const QString &sql, QString *error) override
    {
        QSqlQuery &query = m_query.emplace(m_db);
        query.setForwardOnly(true);
        // Decimals arrive as their exact text.
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // SQLite compiles one statement only (Qt refuses a text with more).
        if (query.exec(sql) && query.isSelect()) {
            m_record = query.record();
            return 0;
        }
        if (query.isActive())
            return 1;
        if (error)
            *error = oneLine(query.lastError());
        return 2;
    }
    int columnCount() override { return m_record.count(); }
    QString columnName(int column) override { return m_record.fieldName(column); }
    int columnType(int column) override { return m_record.field(column).metaType().id(); }
    bool next() override { return m_query && m_query->next(); }
    QVariant value(int column) override { return m_query ? m_query->value(column) : QVariant(); }
    void endStatement() override
    {
        m_query.reset();
        m_record = QSqlRecord();
    }

    void close() override
    {
        if (m_name.isEmpty())
            return;
        endStatement();
        m_db.close();
        // The name is let go once no handle of the connection is left.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_query;
    QSqlRecord m_record;
};

class Drivers final : public RdsSqlDrivers
{
public:
    bool isDriverAvailable(const QString &driver) override
    {
        return QSqlDatabase::isDriverAvailable(driver);
    }
    std::unique_ptr<RdsSqlConnection> newConnection(const QString &driver,
                                                    const QString &name) override
    {
        return std::make_unique<Connection>(driver, name);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) RdsSqlDrivers *norvale_qtsql_drivers()
{
    static Drivers drivers;
    return &drivers;
}
