// The record reader on a real PostgreSQL server: column values of the
// server's own types read as their texts, and the connection stays read-only.
// CTest starts a private server (scripts/pg-test-server.sh) and names its
// socket folder in a state file; without it the tests are skipped.
#include "platform/rds.h"
#include "tests/platform/postgres/postgresfixture.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using pgtest::connectionFor;
using pgtest::Postgres;

} // namespace

TEST_F(Postgres, ServerTypesReadAsTheirTexts)
{
    CRds reader;
    ASSERT_EQ(reader.Open(connectionFor(folder)), 0) << reader.LastError().toStdString();
    ASSERT_EQ(reader.Execute(QStringLiteral("select * from vals order by id"), {}), 0)
        << reader.LastError().toStdString();
    struct Row {
        const char *column;
        const char *first;
        const char *second;
    };
    const Row rows[] = {
        {"id", "1", "2"},
        {"amount", "12345678901234567890.12345", "0.0000000001"},
        {"flag", "-1", "0"},
        {"day", "2024/03/05 00:00:00", ""},
        {"stamp", "2024/03/05 07:08:09", ""},
        {"pic", "", ""},
        {"ref", "12345678-1234-1234-1234-123456789abc", ""},
        {"ratio", "0.1", "1.5"},
        {"big", "9223372036854775807", "-1"},
        {"small", "-32768", "0"},
        {"name", "りんご", ""},
    };
    QString text;
    ASSERT_FALSE(reader.IsEOF());
    for (const Row &r : rows) {
        EXPECT_EQ(reader.GetColumnText(QString::fromUtf8(r.column), text, 10000), 0) << r.column;
        EXPECT_EQ(text, QString::fromUtf8(r.first)) << r.column;
    }
    EXPECT_FALSE(reader.MoveNext());
    for (const Row &r : rows) {
        reader.GetColumnText(QString::fromUtf8(r.column), text, 10000);
        EXPECT_EQ(text, QString::fromUtf8(r.second)) << r.column;
    }
    EXPECT_TRUE(reader.MoveNext());
}

TEST_F(Postgres, TheConnectionIsReadOnlyAndRunsOneStatement)
{
    CRds reader;
    ASSERT_EQ(reader.Open(connectionFor(folder)), 0) << reader.LastError().toStdString();
    EXPECT_EQ(reader.Execute(QStringLiteral("delete from vals"), {}), -3);
    EXPECT_EQ(reader.Execute(QStringLiteral("select id from vals; delete from vals"), {}), -2);
    EXPECT_EQ(reader.Execute(QStringLiteral("create table other (a integer)"), {}), -3);
    ASSERT_EQ(reader.Execute(QStringLiteral("select count(*) as n from vals"), {}), 0);
    QString text;
    reader.GetColumnText(QStringLiteral("n"), text, 100);
    EXPECT_EQ(text, QStringLiteral("2"));
    // A wrong database is a failed connection, not a crash or a hang.
    CRds other;
    EXPECT_EQ(other.Open(QStringLiteral("Provider=PostgreSQL;Data Source=%1;location=none;User ID=postgres")
                             .arg(folder)),
              2);
}

// Statements meant to write, each run one after the other on one reader:
// every one is refused or fails, and nothing is written, also not by a later
// statement of the same reader (no statement can leave read-only mode).
TEST_F(Postgres, StatementsThatWriteAreRefusedAndWriteNothing)
{
    const QString marker = folder + QStringLiteral("/program-ran");
    const QString statements[] = {
        QStringLiteral("select id from vals /* ' */; commit; begin read write; "
                       "insert into vals (id, name) values (99, $$x$$); commit; select 1 --'"),
        QStringLiteral("select id from vals -- '\n; insert into vals (id) values (99)"),
        QStringLiteral("select E'a\\'b'; insert into vals (id) values (99); select 1 --'"),
        QStringLiteral("select $a$ ' $a$; insert into vals (id) values (99); select 1 --'"),
        QStringLiteral("select /* /* */ ' */ 1; insert into vals (id) values (99); select 1 --'"),
        QStringLiteral("copy (select 1) to program 'touch %1'").arg(marker),
        QStringLiteral("set session characteristics as transaction read write"),
        QStringLiteral("set default_transaction_read_only = off"),
        QStringLiteral("commit"),
        QStringLiteral("do $$ begin insert into vals (id) values (99); end $$"),
        QStringLiteral("with w as (insert into vals (id) values (99) returning id) select id from w"),
        QStringLiteral("insert into vals (id) values (99) returning id"),
        QStringLiteral("select set_config('transaction_read_only', 'off', false)"),
        QStringLiteral("insert into vals (id) values (99)"),
    };
    CRds reader;
    ASSERT_EQ(reader.Open(connectionFor(folder)), 0) << reader.LastError().toStdString();
    for (const QString &sql : statements) {
        EXPECT_NE(reader.Execute(sql, {}), 0) << sql.toStdString();
        EXPECT_FALSE(reader.LastError().isEmpty()) << sql.toStdString();
        EXPECT_FALSE(reader.LastError().contains(u'\n')) << reader.LastError().toStdString();
    }
    // The reader still reads, and nothing was written.
    ASSERT_EQ(reader.Execute(QStringLiteral("select count(*) as n from vals where id = 99"), {}),
              0) << reader.LastError().toStdString();
    QString text;
    reader.GetColumnText(QStringLiteral("n"), text, 100);
    EXPECT_EQ(text, QStringLiteral("0"));
    reader.Close();
    CRds check;
    ASSERT_EQ(check.Open(connectionFor(folder)), 0);
    ASSERT_EQ(check.Execute(QStringLiteral("select count(*) as n from vals"), {}), 0);
    check.GetColumnText(QStringLiteral("n"), text, 100);
    EXPECT_EQ(text, QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(marker));
}

// A role that reaches the server's files, programs or other sessions runs
// no form statement unless the setting allows it: one line says why.
TEST_F(Postgres, APrivilegedRoleIsRefusedUnlessAllowed)
{
    struct Row {
        const char *user;
        const char *why;
    } rows[] = {{"postgres", "a superuser"}, {"filewriter", "pg_write_server_files"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.user);
        CRds reader;
        reader.SetLimits(RdsLimits{});
        EXPECT_EQ(reader.Open(connectionFor(folder, QString::fromUtf8(row.user))), 2);
        EXPECT_TRUE(reader.LastError().contains(QString::fromUtf8(row.why)))
            << reader.LastError().toStdString();
        EXPECT_TRUE(reader.LastError().contains(QStringLiteral("AllowPrivilegedRole")));
        EXPECT_FALSE(reader.LastError().contains(u'\n'));
        EXPECT_FALSE(reader.IsOpen());
        RdsLimits allowed;
        allowed.allowPrivilegedRole = true;
        reader.SetLimits(allowed);
        ASSERT_EQ(reader.Open(connectionFor(folder, QString::fromUtf8(row.user))), 0)
            << reader.LastError().toStdString();
        EXPECT_EQ(reader.Execute(QStringLiteral("select id from vals"), {}), 0);
    }
    CRds plain;
    plain.SetLimits(RdsLimits{});
    EXPECT_EQ(plain.Open(connectionFor(folder)), 0) << plain.LastError().toStdString();
}

// A statement that runs past the timeout is stopped by the server and fails
// with one line; closing a reader stops what the server still runs for it.
TEST_F(Postgres, AStatementStopsAtTheTimeout)
{
    RdsLimits limits;
    limits.statementTimeoutSeconds = 1;
    CRds reader;
    reader.SetLimits(limits);
    ASSERT_EQ(reader.Open(connectionFor(folder)), 0) << reader.LastError().toStdString();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(reader.Execute(QStringLiteral("select pg_sleep(3600)::text as name from (select 1) q"),
                             {}),
              -3);
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(reader.LastError().contains(QStringLiteral("timeout")))
        << reader.LastError().toStdString();
    EXPECT_FALSE(reader.LastError().contains(u'\n'));
    // The reader goes on reading under the same limit.
    ASSERT_EQ(reader.Execute(QStringLiteral("select count(*) as n from vals"), {}), 0)
        << reader.LastError().toStdString();
    QString text;
    reader.GetColumnText(QStringLiteral("n"), text, 100);
    EXPECT_EQ(text, QStringLiteral("2"));
    EXPECT_EQ(RdsLimits{}.statementTimeoutSeconds, 60);
}

// formtool --test-data says what the database did not give, one warning line
// per failure: a refused role, a statement that fails, a missing database.
TEST_F(Postgres, FormtoolWarnsOncePerDatabaseFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    struct Row {
        QString connection;
        const char *sql;
        const char *why;
    } rows[] = {
        {connectionFor(folder, QStringLiteral("postgres")), "select name from vals", "superuser"},
        {connectionFor(folder), "select nothing from vals", "nothing"},
        {connectionFor(folder).replace(QStringLiteral("location=postgres"),
                                       QStringLiteral("location=none")),
         "select name from vals", "none"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const QString form = QStringLiteral(
            "@EditorVer\r\n8.0.0\r\n\r\n"
            "@DBSet\r\nConnect:%1\r\nsql:%2\r\nname,Name\r\n\r\n"
            "@Font\r\n\"Arial\",9,P\r\n\r\n"
            "@Text\r\n\"Name\",100,-100,500,-200,0,0,0,0,0,0,0,0\r\n\r\n")
                                 .arg(row.connection, QString::fromUtf8(row.sql));
        const QString formPath = dir.filePath(QStringLiteral("F.qvf"));
        {
            QFile file(formPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(form.toUtf8());
            QFile kind(dir.filePath(QStringLiteral("TestData/F.inf")));
            ASSERT_TRUE(kind.open(QIODevice::WriteOnly));
            kind.write("0,4\r\n");
        }
        QProcess tool;
        tool.start(testsupport::ToolPath("/formtool"),
                   {QStringLiteral("render"), formPath, dir.filePath(QStringLiteral("out.png")),
                    QStringLiteral("--test-data")});
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QString log = QString::fromUtf8(tool.readAllStandardError());
        const QStringList warnings =
            log.split(u'\n').filter(QStringLiteral("database not read"));
        ASSERT_EQ(warnings.size(), 1) << log.toStdString();
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(row.why))) << log.toStdString();
        // The warning is the only line: no driver's words on a line of their own.
        EXPECT_EQ(log.trimmed().count(u'\n'), 0) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("User ID"))) << log.toStdString();
    }
}

// The report as it came: a form whose statement hides "commit; begin read
// write; insert" behind a quote in a block comment, read as test data (kind
// 4) by formtool. The statement is refused and nothing is written.
TEST_F(Postgres, AFormsStatementWritesNothingThroughFormtool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    const QString form = QStringLiteral(
        "@EditorVer\r\n8.0.0\r\n\r\n"
        "@DBSet\r\nConnect:%1\r\n"
        "sql:select name from vals /* ' */; commit; begin read write; "
        "insert into vals (id, name) values (99, $$x$$); commit; select 1 --'\r\n"
        "name,Name\r\n\r\n"
        "@Font\r\n\"Arial\",9,P\r\n\r\n"
        "@Text\r\n\"Name\",100,-100,500,-200,0,0,0,0,0,0,0,0\r\n\r\n")
                             .arg(connectionFor(folder));
    const QString formPath = dir.filePath(QStringLiteral("F.qvf"));
    {
        QFile file(formPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(form.toUtf8());
        QFile kind(dir.filePath(QStringLiteral("TestData/F.inf")));
        ASSERT_TRUE(kind.open(QIODevice::WriteOnly));
        kind.write("0,4\r\n");
    }
    QProcess tool;
    tool.start(testsupport::ToolPath("/formtool"),
               {QStringLiteral("render"), formPath, dir.filePath(QStringLiteral("out.png")),
                QStringLiteral("--test-data")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    CRds check;
    ASSERT_EQ(check.Open(connectionFor(folder)), 0);
    ASSERT_EQ(check.Execute(QStringLiteral("select count(*) as n from vals"), {}), 0);
    QString text;
    check.GetColumnText(QStringLiteral("n"), text, 100);
    EXPECT_EQ(text, QStringLiteral("2")) << tool.readAllStandardError().toStdString();
}

// The database dialog's listing: tables and views of no schema of their own
// (public), of the user's schema and of "dbo", named without the schema;
// another schema's tables are left out. Listing writes nothing.
TEST_F(Postgres, TablesAndViewsAreListedForTheUser)
{
    pgtest::runAsPostgres(folder, QStringLiteral("pg-list"), {
        "create or replace view vals_view as select id from vals",
        "create schema if not exists reader authorization reader",
        "create table if not exists reader.own_rows (a integer)",
        "create schema if not exists elsewhere",
        "create table if not exists elsewhere.hidden_rows (a integer)",
        "grant select on vals_view to reader",
    });
    CRds reader;
    ASSERT_EQ(reader.Open(connectionFor(folder)), 0) << reader.LastError().toStdString();
    EXPECT_EQ(reader.DriverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(reader.UserName(), QStringLiteral("reader"));
    QStringList tables;
    QStringList views;
    ASSERT_EQ(reader.ListTables(&tables, &views), 0) << reader.LastError().toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("vals")));
    EXPECT_TRUE(tables.contains(QStringLiteral("own_rows")));
    EXPECT_FALSE(tables.contains(QStringLiteral("hidden_rows")));
    EXPECT_FALSE(tables.contains(QStringLiteral("elsewhere.hidden_rows")));
    EXPECT_TRUE(views.contains(QStringLiteral("vals_view")));
    EXPECT_EQ(reader.QuoteIdentifier(QStringLiteral("vals")), QStringLiteral("\"vals\""));
    // A listed table reads through its quoted name.
    ASSERT_EQ(reader.Execute(QStringLiteral("Select * from %1").arg(reader.QuoteIdentifier(QStringLiteral("vals"))), {}), 0);
    EXPECT_TRUE(reader.ColumnNames().contains(QStringLiteral("amount")));
}
