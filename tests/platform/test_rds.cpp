// The record reader over Qt SQL: connection strings, value texts, the
// read-only single-statement rule, column names, on temporary SQLite files.
#include "platform/rds.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// A SQLite file with the given statements run on it (writable, unlike the reader).
QString makeDatabase(const QTemporaryDir &dir, const QStringList &statements)
{
    const QString path = dir.filePath(QStringLiteral("t.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("rds-test-setup"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            EXPECT_TRUE(q.exec(s)) << s.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rds-test-setup"));
    return path;
}

int rowCount(const QString &path, const QString &table)
{
    CRds reader;
    if (reader.Open(QStringLiteral("Provider=SQLite;Data Source=") + path) != 0
        || reader.Execute(QStringLiteral("select count(*) as n from ") + table, {}) != 0)
        return -1;
    QString text;
    reader.GetColumnText(QStringLiteral("n"), text, 100);
    return text.toInt();
}

} // namespace

TEST(RdsConnection, ProvidersMapOntoQtDrivers)
{
    const RdsConnection sqlite =
        ParseRdsConnection(QStringLiteral("Provider=SQLite;Data Source=\"C:/a;b.db\""));
    EXPECT_EQ(sqlite.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(sqlite.database, QStringLiteral("C:/a;b.db"));

    const RdsConnection pg = ParseRdsConnection(QStringLiteral(
        "Provider=PostgreSQL OLE DB Provider;Data Source=db.example;location=sales;"
        "User ID=clerk;password=secret;Port=5433"));
    EXPECT_EQ(pg.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(pg.host, QStringLiteral("db.example"));
    EXPECT_EQ(pg.database, QStringLiteral("sales"));
    EXPECT_EQ(pg.user, QStringLiteral("clerk"));
    EXPECT_EQ(pg.password, QStringLiteral("secret"));
    EXPECT_EQ(pg.port, 5433);

    const RdsConnection odbc = ParseRdsConnection(QStringLiteral(
        "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=sales;UID=u;PWD=p\""));
    EXPECT_EQ(odbc.driver, QStringLiteral("QODBC"));
    EXPECT_EQ(odbc.database, QStringLiteral("DSN=sales;UID=u"));
    EXPECT_EQ(odbc.password, QStringLiteral("p"));

    EXPECT_EQ(ParseRdsConnection(QStringLiteral("Driver=QSQLITE;Database=test.db")).database,
              QStringLiteral("test.db"));
    EXPECT_TRUE(ParseRdsConnection(QStringLiteral("Provider=SQLOLEDB;Data Source=x")).driver.isEmpty());
}

TEST(RdsConnection, StoredStringsLoseTheirPassword)
{
    EXPECT_EQ(StripConnectionPassword(QStringLiteral(
                  "Provider=PostgreSQL;Data Source=h;User ID=u;Password=\"p;w\";Port=5432")),
              QStringLiteral("Provider=PostgreSQL;Data Source=h;User ID=u;Port=5432"));
    EXPECT_EQ(StripConnectionPassword(
                  QStringLiteral("Provider=MSDASQL;Extended Properties=\"DSN=s;PWD=x;UID=u\"")),
              QStringLiteral("Provider=MSDASQL;Extended Properties=\"DSN=s;UID=u\""));
}

TEST(RdsValueText, QtTypesReadAsTheirTexts)
{
    EXPECT_EQ(RdsValueText(QVariant(true)), QStringLiteral("-1"));
    EXPECT_EQ(RdsValueText(QVariant(false)), QStringLiteral("0"));
    EXPECT_EQ(RdsValueText(QVariant(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(RdsValueText(QVariant(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(RdsValueText(QVariant(1e20)), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(RdsValueText(QVariant(std::uint16_t(65535))), QStringLiteral("65535"));
    EXPECT_EQ(RdsValueText(QVariant(std::numeric_limits<qulonglong>::max())),
              QStringLiteral("18446744073709551615"));
    EXPECT_EQ(RdsValueText(QVariant(QStringLiteral("12.3400")), true), QStringLiteral("12.34"));
    EXPECT_EQ(RdsValueText(QVariant(QStringLiteral("123456789012345678901.0000001000")), true),
              QStringLiteral("123456789012345678901.0000001"));
    EXPECT_EQ(RdsValueText(QVariant(QStringLiteral("100")), true), QStringLiteral("100"));
    EXPECT_EQ(RdsValueText(QVariant(QStringLiteral("12.3400"))), QStringLiteral("12.3400"));
    EXPECT_EQ(RdsValueText(QVariant(QDate(2024, 3, 5))), QStringLiteral("2024/03/05 00:00:00"));
    EXPECT_EQ(RdsValueText(QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 500)))),
              QStringLiteral("2024/03/05 07:08:09"));
    const QUuid id = QUuid::fromString(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
    EXPECT_EQ(RdsValueText(QVariant(id)), QStringLiteral("12345678-1234-1234-1234-123456789abc"));
    EXPECT_EQ(RdsValueText(QVariant(QByteArray("\x01\x02", 2))), QString());
    EXPECT_EQ(RdsValueText(QVariant(QMetaType(QMetaType::Int))), QString());  // null
}

TEST(Rds, ReadsRowsByColumnNameOnSqlite)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(
        dir, {QStringLiteral("create table t (id integer, price real, name text, pic blob)"),
              QStringLiteral("insert into t values (1, 0.1, 'りんご  ', x'0102')"),
              QStringLiteral("insert into t values (2, 1.5, null, null)")});
    CRds reader;
    ASSERT_EQ(reader.Open(QStringLiteral("Provider=SQLite;Data Source=") + path), 0);
    // The form's field "t.name" contains the column's own name and is taken.
    ASSERT_EQ(reader.Execute(QStringLiteral("select id, price, name, pic from t order by id"),
                             {QStringLiteral("ID"), QStringLiteral("price"),
                              QStringLiteral("t.name")}),
              0);
    EXPECT_EQ(reader.ColumnNames(), (QStringList{QStringLiteral("id"), QStringLiteral("price"),
                                                 QStringLiteral("t.name"), QStringLiteral("pic")}));
    QString text;
    ASSERT_FALSE(reader.IsEOF());
    EXPECT_EQ(reader.GetColumnText(QStringLiteral("price"), text, 10000), 0);
    EXPECT_EQ(text, QStringLiteral("0.1"));
    reader.GetColumnText(QStringLiteral("t.name"), text, 10000);
    EXPECT_EQ(text, QStringLiteral("りんご  "));
    reader.GetColumnText(QStringLiteral("t.name"), text, 3);
    EXPECT_EQ(text, QStringLiteral("りん"));
    reader.GetColumnText(QStringLiteral("pic"), text, 10000);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(reader.GetColumnText(QStringLiteral("Price"), text, 10000), 1);  // exact names
    EXPECT_FALSE(reader.MoveNext());
    reader.GetColumnText(QStringLiteral("id"), text, 10000);
    EXPECT_EQ(text, QStringLiteral("2"));
    reader.GetColumnText(QStringLiteral("t.name"), text, 10000);
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(reader.MoveNext());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST(Rds, OpensReadOnlyAndRunsOneStatement)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir, {QStringLiteral("create table t (a integer)"),
                                            QStringLiteral("insert into t values (1)")});
    const QString connect = QStringLiteral("Provider=SQLite;Data Source=") + path;
    CRds reader;
    EXPECT_EQ(reader.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=x")), 1);
    EXPECT_EQ(reader.Execute(QStringLiteral("select a from t"), {}), -1);
    EXPECT_EQ(reader.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("none.db"))), 2);
    ASSERT_EQ(reader.Open(connect), 0);
    EXPECT_EQ(reader.Execute(QStringLiteral("select a from t; delete from t"), {}), -2);
    EXPECT_EQ(reader.Execute(QStringLiteral("delete from t"), {}), -3);
    // A ";" inside a quoted value or after the last statement is no second statement.
    EXPECT_EQ(reader.Execute(QStringLiteral("select a from t where 'x;delete from t' <> '';"), {}), 0);
    EXPECT_FALSE(reader.IsEOF());
    reader.Close();
    EXPECT_EQ(rowCount(path, QStringLiteral("t")), 1);
}

// The same statements on SQLite: refused or failing, nothing written. Quotes
// and comments hide no ";" from the statement splitter.
TEST(Rds, StatementsThatWriteAreRefusedAndWriteNothing)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir, {QStringLiteral("create table t (a text, b integer)"),
                                            QStringLiteral("insert into t values ('a', 1)")});
    const QString statements[] = {
        QStringLiteral("select a from t /* ' */; commit; begin; "
                       "insert into t values ('x', 99); commit; select 1 --'"),
        QStringLiteral("select a from t -- '\n; insert into t values ('x', 99)"),
        QStringLiteral("select \"a\" from t; insert into t values ('x', 99)"),
        QStringLiteral("select 'it''s'; insert into t values ('x', 99)"),
        QStringLiteral("with w as (select 1) insert into t values ('x', 99)"),
        QStringLiteral("insert into t values ('x', 99) returning b"),
        QStringLiteral("pragma query_only = 0"),
        QStringLiteral("attach database '%1' as other").arg(dir.filePath(QStringLiteral("o.db"))),
        QStringLiteral("select a from t /* never closed ; delete from t"),
    };
    CRds reader;
    ASSERT_EQ(reader.Open(QStringLiteral("Provider=SQLite;Data Source=") + path), 0);
    for (const QString &sql : statements) {
        EXPECT_NE(reader.Execute(sql, {}), 0) << sql.toStdString();
        EXPECT_FALSE(reader.LastError().isEmpty()) << sql.toStdString();
    }
    reader.Close();
    EXPECT_EQ(rowCount(path, QStringLiteral("t")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("o.db"))));
}

// Quotes, dollar quotes and comments that hold a ";" leave one statement.
TEST(Rds, QuotedSemicolonsAreNoSecondStatement)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir, {QStringLiteral("create table t (a text)"),
                                            QStringLiteral("insert into t values ('a;b')")});
    CRds reader;
    ASSERT_EQ(reader.Open(QStringLiteral("Provider=SQLite;Data Source=") + path), 0);
    for (const char *sql : {"select a from t where a <> 'x;y' /* ; */ -- ;",
                            "select a from t where a <> 'it''s;'",
                            "select \"a\" as \"x;y\" from t;"}) {
        EXPECT_EQ(reader.Execute(QString::fromUtf8(sql), {}), 0)
            << sql << ": " << reader.LastError().toStdString();
    }
}
