#pragma once
// The private PostgreSQL server of the database tests: CTest starts it
// (scripts/pg-test-server.sh) and names its socket folder in a state file;
// without it the tests are skipped. The fixture sets up the table "vals" and
// the roles "reader" (may read it) and "filewriter" (may also write server
// files).

#include "tests/support/testpaths.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <initializer_list>

namespace pgtest {

// The private server's socket folder, or empty when none runs.
inline QString serverFolder()
{
    QFile file(testsupport::PostgresStatePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

// A form's connection: by default as "reader", a role that may log in and
// read the table and nothing more (the server's own "postgres" is a superuser,
// which the reader refuses).
inline QString connectionFor(const QString &folder, const QString &user = QStringLiteral("reader"))
{
    return QStringLiteral("Provider=PostgreSQL OLE DB Provider;Data Source=%1;location=postgres;"
                          "User ID=%2")
        .arg(folder, user);
}

// Runs `statements` as the server's own superuser, on a connection of the
// test's own named `name` (the tables, views and roles the tests read).
inline void runAsPostgres(const QString &folder, const QString &name,
                          std::initializer_list<const char *> statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(folder);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const char *s : statements)
            ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class Postgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = serverFolder();
        if (folder.isEmpty())
            GTEST_SKIP() << "no private PostgreSQL server (scripts/pg-test-server.sh)";
        // The test's own writable connection sets the table up.
        runAsPostgres(folder, QStringLiteral("pg-setup"), {
            // The listing test's view depends on the table: it goes with it.
            "drop table if exists vals cascade",
            "create table vals (id integer, amount numeric(30,10), flag boolean, "
            "day date, stamp timestamp, pic bytea, ref uuid, ratio double precision, "
            "big bigint, small smallint, name text)",
            "insert into vals values (1, 12345678901234567890.1234500000, true, "
            "'2024-03-05', '2024-03-05 07:08:09.5', '\\x0102', "
            "'12345678-1234-1234-1234-123456789abc', 0.1, 9223372036854775807, -32768, "
            "'りんご')",
            "insert into vals values (2, 0.0000000001, false, null, null, null, null, "
            "1.5, -1, 0, null)",
            "do $$ begin if not exists (select from pg_roles where rolname = 'reader') "
            "then create role reader login; end if; "
            "if not exists (select from pg_roles where rolname = 'filewriter') "
            "then create role filewriter login in role pg_write_server_files; end if; "
            "end $$",
            "grant select on vals to reader, filewriter",
        });
    }

    QString folder;
};

} // namespace pgtest
