// The database access dialog: the SQL text taken apart, the comma lists, our
// connection strings, and the dialog's handlers on a SQLite file with the
// tables A and B and a view (read, never written: the file's bytes are the
// same afterwards), an unreachable file, the field list's rules and OK.

#include "engine/edit/datasettings.h"
#include "engine/run/dbpassword.h"
#include "engine/run/showctrl.h"
#include "platform/rds.h"
#include "tests/support/guiapp.h"
#include "ui/common/messageasker.h"
#include "ui/data/dbaccessdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dbaccess::DbAccessLogic;
using dbaccess::ParseSql;
using dbaccess::SplitCommaList;

// A SQLite file with tables A (id, x), B (id, y) and the view V.
struct SqliteFixture {
    // The three members below are initialised in the order they are declared: path asks dir for
    // its folder and connect is built from path, so moving one above the member it uses would read
    // an object not yet constructed. The temporary directory removes itself, and the database file
    // with it, when the fixture goes out of scope.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("fixture.db"));
    QString connect = QStringLiteral("Driver=QSQLITE;Database=") + path;
    // What the file held once the tables were filled. Tests compare a fresh read() with it at
    // their end, so a write that changes the file fails them.
    QByteArray bytes;

    // The inner block ends the lives of the query and the database handle before removeDatabase()
    // is called. Qt warns that the connection is still in use, and queries stop working, when a
    // handle outlives that call.
    SqliteFixture()
    {
        {
            // A connection name of its own leaves Qt's default connection alone. The name is
            // registered for the whole process, so it must be free again before the next fixture
            // is built.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("fixture-writer"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("create table A (id integer, x text)"));
            q.exec(QStringLiteral("create table B (id integer, y text)"));
            q.exec(QStringLiteral("create view V as select A.x, B.y from A, B where A.id = B.id"));
            q.exec(QStringLiteral("insert into A values (1, 'a')"));
            q.exec(QStringLiteral("insert into B values (1, 'b')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture-writer"));
        bytes = read();
    }
    // Opens the file anew on each call, so the result is what is on disk at that moment. A file
    // that cannot be opened gives an empty array.
    QByteArray read() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Stands in for the message boxes: statements go to said, questions to asked, both in the order
// they come, so a test can address them by index.
struct Heard {
    QStringList said;
    QStringList asked;
    // Looked up when a question is asked, not when attach() runs, so a test can change its mind
    // between two calls.
    bool answer = true;
    // The callbacks hold a pointer to this object, so it has to stay in place and outlive each use
    // of the logic. One object may serve several logics, whose messages then share the same lists.
    void attach(DbAccessLogic &logic)
    {
        logic.say = [this](const QString &t) { said << t; };
        logic.ask = [this](const QString &t) {
            asked << t;
            return answer;
        };
    }
};

TEST(DbAccessParse, SqlTextsSplitAsTheDialogReadsThem)
{
    // In these cases result 1 goes with a star statement and its tables, 2 with a list of columns,
    // and 0 leaves both lists empty. The marker <@@@> is where the separate condition goes: "where
    // A.id = 1" ends the table list and leaves "A", while "A.id = 1" without the keyword runs on
    // into the table entry as "A A.id = 1".
    struct Case {
        const char *sql;
        const char *where;
        int result;
        QStringList tables;
        QStringList selected;
    } cases[] = {
        {"select * from A, B where A.id = B.id", "", 1, {"A", "B"}, {}},
        {"select a, b from T", "", 2, {}, {"a", "b"}},
        {"Select * From A, B Order By A.id", "", 1, {"A", "B"}, {}},
        {"SELECT * FROM A <@@@>", "where A.id = 1", 1, {"A"}, {}},
        {"SELECT * FROM A <@@@>", "A.id = 1", 1, {"A A.id = 1"}, {}},
        {"select * from A group by x", "", 1, {"A"}, {}},
        {"select count(a, b), c from T", "", 2, {}, {"count(a, b)", "c"}},
        {"update A set x = 1", "", 0, {}, {}},
        {"select from A", "", 2, {}, {}},
        {"select *", "", 0, {}, {}},
    };
    for (const Case &c : cases) {
        const auto parse = ParseSql(QString::fromUtf8(c.sql), QString::fromUtf8(c.where));
        // The statement is printed with each failure, because all cases share these three lines.
        EXPECT_EQ(parse.result, c.result) << c.sql;
        EXPECT_EQ(parse.tables, c.tables) << c.sql;
        EXPECT_EQ(parse.selected, c.selected) << c.sql;
    }
}

TEST(DbAccessParse, CommaListsKeepQuotedEntriesAndAnySize)
{
    // Blanks alone make an empty list, not a list of one empty entry.
    EXPECT_EQ(SplitCommaList(QStringLiteral("  ")), QStringList());
    // The blank before a comma is dropped from an unquoted entry.
    EXPECT_EQ(SplitCommaList(QStringLiteral("a ,b")), (QStringList{"a", "b"}));
    // Double quotes shield the comma inside them and are removed. The blank in front of an
    // unquoted entry stays, so the second one is " z".
    EXPECT_EQ(SplitCommaList(QStringLiteral("\"x, y\", z")), (QStringList{"x, y", " z"}));
    // Single quotes shield the comma as well, but remain part of the entry.
    EXPECT_EQ(SplitCommaList(QStringLiteral("'p,q', r")), (QStringList{"'p,q'", " r"}));
    // The blank after a comma does not hide the quote that opens the entry.
    EXPECT_EQ(SplitCommaList(QStringLiteral("\"A\", \"B\"")), (QStringList{"A", "B"}));
    // The ideographic space U+3000 counts as a blank before an opening quote, and the quoted comma
    // still does not split: three entries, not four.
    EXPECT_EQ(SplitCommaList(QStringLiteral("\"A\",\u3000\"B, C\",d")), (QStringList{"A", "B, C", "d"}));
    QStringList many;
    for (int i = 0; i < 1500; ++i)
        many << QStringLiteral("c%1").arg(i);
    EXPECT_EQ(SplitCommaList(many.join(u',')), many);
    // One entry of 300 characters has to come back whole, just as the 1500 short ones above do.
    const QString longName(300, u'n');
    EXPECT_EQ(SplitCommaList(longName), QStringList{longName});
}

TEST(DbAccessConnection, FieldsMakeStringsTheReaderReadsBack)
{
    dbaccess::ConnectionFields f;
    QString error;
    // The semicolon also separates the parts of a connection string, so the builder has to protect
    // it for the reader to get the whole path back and not just "/tmp/a". The untouched kind
    // yields SQLite.
    f.database = QStringLiteral("/tmp/a;b.db");
    const QString sqlite = dbaccess::BuildConnectionString(f, &error);
    EXPECT_EQ(ParseRdsConnection(sqlite).driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(ParseRdsConnection(sqlite).database, QStringLiteral("/tmp/a;b.db"));
    // The values are kind, database, host, port and user, in that order. Kind 1 gives the
    // PostgreSQL driver, and the port travels as text until the reader turns it into the number
    // 5433.
    f = {1, QStringLiteral("sales"), QStringLiteral("db.local"), QStringLiteral("5433"),
         QStringLiteral("alice")};
    const RdsConnection pg = ParseRdsConnection(dbaccess::BuildConnectionString(f, &error));
    EXPECT_EQ(pg.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.user, QStringLiteral("alice"));
    EXPECT_TRUE(pg.password.isEmpty());
    EXPECT_EQ(dbaccess::FieldsOfConnection(dbaccess::BuildConnectionString(f, &error)).database,
              QStringLiteral("sales"));
    // Only kind and database change here; host, port and user still hold the PostgreSQL values.
    // The driver follows kind, and the data source name with its blank survives the way back
    // through FieldsOfConnection().
    f.kind = 2;
    f.database = QStringLiteral("Sales DSN");
    EXPECT_EQ(ParseRdsConnection(dbaccess::BuildConnectionString(f, &error)).driver,
              QStringLiteral("QODBC"));
    EXPECT_EQ(dbaccess::FieldsOfConnection(dbaccess::BuildConnectionString(f, &error)).database,
              QStringLiteral("Sales DSN"));
    // 0 and 65536 lie just outside the range 1 to 65535, and "x1" is no number. Each is refused
    // with an empty string, and the reason is put in error.
    for (const char *port : {"0", "65536", "x1"}) {
        f = {1, QStringLiteral("d"), {}, QString::fromUtf8(port), {}};
        EXPECT_TRUE(dbaccess::BuildConnectionString(f, &error).isEmpty()) << port;
        EXPECT_EQ(error, QStringLiteral("ポート番号は1から65535の間で指定してください。"));
    }
    // A SQLite source without a file name is refused too, again by an empty string.
    f = {0, {}, {}, {}, {}};
    EXPECT_TRUE(dbaccess::BuildConnectionString(f, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(DbAccessReader, ListsTablesAndViewsReadOnly)
{
    SqliteFixture fixture;
    CRds reader;
    ASSERT_EQ(reader.Open(fixture.connect), 0);
    QStringList tables;
    QStringList views;
    ASSERT_EQ(reader.ListTables(&tables, &views), 0);
    EXPECT_EQ(tables, (QStringList{"A", "B"}));
    EXPECT_EQ(views, QStringList{"V"});
    EXPECT_EQ(reader.DriverName(), QStringLiteral("QSQLITE"));
    // The quoting is the driver's own; for SQLite it is a pair of double quotes.
    EXPECT_EQ(reader.QuoteIdentifier(QStringLiteral("A")), QStringLiteral("\"A\""));
    reader.Close();
    // Success is 0 in this class, so -1 tells the caller that a closed reader lists nothing.
    EXPECT_EQ(reader.ListTables(&tables, &views), -1);
    EXPECT_EQ(fixture.read(), fixture.bytes);
}

TEST(DbAccessLogicTest, ConnectResultsAndTheirMessages)
{
    SqliteFixture fixture;
    DbAccessLogic logic;
    EXPECT_EQ(logic.Connect(fixture.connect), 0);
    // The view V stands in the same list as the tables, whereas CRds::ListTables() hands the two
    // out separately.
    EXPECT_EQ(logic.tables, (QStringList{"A", "B", "V"}));
    EXPECT_EQ(logic.kind, QStringLiteral("QSQLITE"));
    // The folder "missing" does not exist either, which keeps SQLite from creating the file and
    // makes the open fail with 2.
    EXPECT_EQ(logic.Connect(QStringLiteral("Driver=QSQLITE;Database=")
                            + fixture.dir.filePath(QStringLiteral("missing/none.db"))),
              2);
    // This string names no driver, and the answer is 4, the code whose message calls the
    // connection string malformed, not the 2 of a source that cannot be reached.
    EXPECT_EQ(logic.Connect(QStringLiteral("Provider=Nothing;x=1")), 4);
    // A password typed into the string moves out of it.
    logic.Connect(fixture.connect + QStringLiteral(";Password=secret"));
    EXPECT_EQ(logic.password, QStringLiteral("secret"));
    EXPECT_FALSE(logic.connect.contains(QStringLiteral("secret")));
    // The second argument picks the wording: for code 1 it decides whether the sentence ends with
    // a full stop. Code 0 has no message at all.
    EXPECT_EQ(DbAccessLogic::ConnectMessage(1, false), QStringLiteral("データソースが設定されていません"));
    EXPECT_EQ(DbAccessLogic::ConnectMessage(1, true), QStringLiteral("データソースが設定されていません。"));
    EXPECT_EQ(DbAccessLogic::ConnectMessage(2, true), QStringLiteral("接続エラー2"));
    EXPECT_EQ(DbAccessLogic::ConnectMessage(3, false), QStringLiteral("解析エラー3"));
    EXPECT_EQ(DbAccessLogic::ConnectMessage(4, true),
              QStringLiteral("データソースが設定されていません。接続文字列が不正です。"));
    EXPECT_EQ(DbAccessLogic::ConnectMessage(0, true), QString());
    EXPECT_EQ(fixture.read(), fixture.bytes);
}

TEST(DbAccessLogicTest, FieldsReadFromTheStatement)
{
    SqliteFixture fixture;
    DbAccessLogic logic;
    Heard heard;
    heard.attach(logic);
    // The string is set without a call to Connect(), so ReadColumns() has to reach the source from
    // connect by itself.
    logic.connect = fixture.connect;
    logic.sql = QStringLiteral("select * from A, B where A.id = B.id");
    logic.ReadColumns(true);
    // A star over tables puts the table in front of each column, which keeps the two id columns
    // apart: A (id, x) and B (id, y) give four distinct names.
    EXPECT_EQ(logic.fields, (QStringList{"A.id", "A.x", "B.id", "B.y"}));
    // Columns named in the statement are listed as written, without a table in front.
    logic.sql = QStringLiteral("select x, y from V");
    logic.ReadColumns(true);
    EXPECT_EQ(logic.fields, (QStringList{"x", "y"}));
    // The statements so far raised no message, so the indexes 0, 1 and 2 below belong to the three
    // failures that follow.
    EXPECT_TRUE(heard.said.isEmpty()) << heard.said.join(u'|').toStdString();
    logic.sql = QStringLiteral("Select * From A");
    logic.ReadColumns(true);
    EXPECT_EQ(logic.fields, (QStringList{"A.id", "A.x"}));
    logic.sql.clear();
    logic.ReadColumns(true);
    EXPECT_EQ(heard.said.value(0), QStringLiteral("SQL文が未入力です。"));
    logic.sql = QStringLiteral("select * from Missing");
    logic.ReadColumns(true);
    // The dialog's words, and the reader's one-line reason under them.
    EXPECT_TRUE(heard.said.value(1).startsWith(QStringLiteral("SQL解析エラー\n")))
        << heard.said.value(1).toStdString();
    EXPECT_TRUE(heard.said.value(1).contains(QStringLiteral("Missing")))
        << heard.said.value(1).toStdString();
    // The one line break is the one after the heading, so the reason itself must have been brought
    // down to a single line.
    EXPECT_EQ(heard.said.value(1).count(u'\n'), 1);
    logic.connect.clear();
    logic.ReadColumns(true);
    EXPECT_EQ(heard.said.value(2), QStringLiteral("データソースが設定されていません"));
    EXPECT_EQ(fixture.read(), fixture.bytes);
}

TEST(DbAccessLogicTest, DoubleClickedTablesBuildTheStatement)
{
    SqliteFixture fixture;
    DbAccessLogic logic;
    Heard heard;
    heard.attach(logic);
    ASSERT_EQ(logic.Connect(fixture.connect), 0);
    // With no statement yet, the double click writes a whole one, with the table quoted as the
    // driver does it. The list of available columns stays empty at this point.
    logic.TableDoubleClicked(QStringLiteral("A"));
    EXPECT_EQ(logic.sql, QStringLiteral("SELECT * FROM \"A\""));
    EXPECT_TRUE(logic.available.empty());
    logic.sql = QStringLiteral("SELECT * FROM A where A.id = 1");
    logic.TableDoubleClicked(QStringLiteral("B"));
    EXPECT_EQ(logic.sql, QStringLiteral("SELECT * FROM A where A.id = 1, \"B\""));
    // The size is asserted first, because the next line reads element 1 directly. The two entries
    // are the columns of B, the table just added.
    ASSERT_EQ(logic.available.size(), 2u);
    EXPECT_EQ(logic.available[1].name, QStringLiteral("B.y"));
    // A is already in the statement, though written there without quotes, and is answered with a
    // message.
    logic.TableDoubleClicked(QStringLiteral("A"));
    EXPECT_EQ(heard.said.value(0), QStringLiteral("すでにテーブルが存在しています。"));
    // A statement that names its columns is left as it is: a double click extends star statements.
    logic.sql = QStringLiteral("select x from A");
    logic.TableDoubleClicked(QStringLiteral("B"));
    EXPECT_EQ(logic.sql, QStringLiteral("select x from A"));
    EXPECT_EQ(fixture.read(), fixture.bytes);
}

TEST(DbAccessLogicTest, FieldListWithoutAConnection)
{
    DbAccessLogic logic;
    Heard heard;
    heard.attach(logic);
    // Nothing is selected in a new logic, so there is nothing to delete and the user is told so.
    logic.DeleteField();
    EXPECT_EQ(heard.said.value(0), QStringLiteral("削除したい項目を指定してください。"));
    // Without a connection there are no columns to pick from, so each call adds a numbered
    // placeholder, starting at 1.
    logic.AddField();
    logic.AddField();
    EXPECT_EQ(logic.fields, (QStringList{"フィールド名1", "フィールド名2"}));
    logic.AddField();
    // Rows count from 0, so this is the third one. The insertion puts a row into the list and the
    // selection remains at 2.
    logic.SelectField(2);
    logic.InsertField();
    EXPECT_EQ(logic.fields,
              (QStringList{"フィールド名1", "フィールド名2", "フィールド名3", "フィールド名3"}));
    EXPECT_EQ(logic.selected, 2);
    // A name that another row holds is refused with a message; the rename after it, to an unused
    // name, goes to the selected row 2.
    logic.RenameField(QStringLiteral("フィールド名1"));
    EXPECT_EQ(heard.said.value(1), QStringLiteral("すでにフィールド名は登録されています。中止します。"));
    logic.RenameField(QStringLiteral("amount"));
    EXPECT_EQ(logic.fields.value(2), QStringLiteral("amount"));
    // Deleting the last of four rows leaves the selection past the end, so it moves back to row 2,
    // and selectedName has to follow it.
    logic.SelectField(3);
    logic.DeleteField();
    EXPECT_EQ(logic.selected, 2);
    EXPECT_EQ(logic.selectedName, QStringLiteral("amount"));
    // -1 clears the selection, and a rename then has no row to work on.
    logic.SelectField(-1);
    logic.RenameField(QStringLiteral("other"));
    EXPECT_EQ(heard.said.value(2), QStringLiteral("項目を指定してください。"));
    // RunSql() replaces the star with the field list and adds the condition. The keyword "where"
    // is supplied, because the condition text "k = 1" comes without it.
    logic.sql = QStringLiteral("select * from T");
    logic.where = QStringLiteral("k = 1");
    EXPECT_EQ(logic.RunSql(),
              QStringLiteral("select フィールド名1, フィールド名2, amount from T where k = 1"));
}

TEST(DbAccessLogicTest, PickerAddsInPickingOrderAndMarksUsed)
{
    SqliteFixture fixture;
    DbAccessLogic logic;
    logic.connect = fixture.connect;
    logic.sql = QStringLiteral("select * from A, B");
    // The form has no fields here, so the list starts empty and what it holds later comes from the
    // picker alone.
    logic.Open({});
    ASSERT_TRUE(logic.connected);
    QStringList offered;
    // Takes the place of the picker dialog. It notes what was offered and returns names in an
    // order that differs from the offer, so the check on fields can tell picking order from column
    // order.
    logic.pick = [&](const QStringList &candidates) -> std::optional<QStringList> {
        offered = candidates;
        return QStringList{"B.y", "A.id"};
    };
    logic.AddField();
    EXPECT_EQ(offered, (QStringList{"A.id", "A.x", "B.id", "B.y"}));
    EXPECT_EQ(logic.fields, (QStringList{"B.y", "A.id"}));
    // The two names taken the first time, B.y and A.id, are no longer offered, which leaves A.x
    // and B.id.
    logic.AddField();
    EXPECT_EQ(offered, (QStringList{"A.x", "B.id"}));
    // Row 0 is B.y. Deleting it releases the name, so the picker must offer it once more below.
    logic.SelectField(0);
    logic.DeleteField();
    // An empty optional is how a cancelled picker answers; the offer is still recorded for the
    // check.
    logic.pick = [&](const QStringList &candidates) -> std::optional<QStringList> {
        offered = candidates;
        return std::nullopt;
    };
    logic.InsertField();
    EXPECT_TRUE(offered.contains(QStringLiteral("A.x")) && offered.contains(QStringLiteral("B.y")));
}

TEST(DbAccessLogicTest, OpeningListsTheFormsFieldsEvenWithoutAConnection)
{
    DbAccessLogic logic;
    Heard heard;
    heard.attach(logic);
    // An empty connection string is an ordinary state for a form: its field names are listed and
    // no message appears.
    logic.Open({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(logic.fields, (QStringList{"a", "b"}));
    EXPECT_FALSE(logic.connected);
    EXPECT_TRUE(heard.said.isEmpty());
    // A string of a source that cannot be reached says so and keeps the names.
    DbAccessLogic unreachable;
    // The list of messages is still empty here, as checked above, so index 0 below belongs to this
    // second logic.
    heard.attach(unreachable);
    unreachable.connect = QStringLiteral("Driver=QSQLITE;Database=/nonexistent/dir/x.db");
    unreachable.Open({QStringLiteral("a")});
    EXPECT_TRUE(heard.said.value(0).startsWith(QStringLiteral("データソースが設定されていません\n")))
        << heard.said.value(0).toStdString();
    EXPECT_EQ(heard.said.value(0).count(u'\n'), 1);
    EXPECT_EQ(unreachable.fields, QStringList{"a"});
    // The failed connection leaves the numbered names in use. One field is already listed, so the
    // new one gets number 2.
    unreachable.AddField();
    EXPECT_EQ(unreachable.fields.value(1), QStringLiteral("フィールド名2"));
}

TEST(DbAccessLogicTest, OkAsksAndJoinsLines)
{
    DbAccessLogic logic;
    Heard heard;
    heard.attach(logic);
    // The first "no" ends Accept() with false, so the question about the missing field names is
    // the only one asked this time.
    heard.answer = false;
    EXPECT_FALSE(logic.Accept());
    EXPECT_EQ(heard.asked.value(0), QStringLiteral("フィールド名がありません。このまま保存しますか？"));
    heard.answer = true;
    EXPECT_TRUE(logic.Accept());
    // Index 2, because the second Accept() starts over: 0 is the question refused above, 1 the
    // same question now answered yes, and 2 the one about the missing statement.
    EXPECT_EQ(heard.asked.value(2), QStringLiteral("SQL文がありません。このまま保存しますか？"));
    logic.fields = {QStringLiteral("a")};
    // The pair of carriage return and line feed becomes one blank, not two, and keeps "*" and
    // "from" apart.
    logic.sql = QStringLiteral("select *\r\nfrom T");
    heard.asked.clear();
    EXPECT_TRUE(logic.Accept());
    EXPECT_EQ(logic.sql, QStringLiteral("select * from T"));
    EXPECT_TRUE(heard.asked.isEmpty());
}

// The form's settings through OK: the password never reaches the form, a
// form with fields and no connection string keeps them and their tags.
TEST(DbAccessApply, FieldsKeepTheirTagsAndThePasswordStaysOut)
{
    CShowCtrl engine;
    FormDocument &doc = engine.m_doc;
    doc.data.m_dbFields = {DBFIELD{QStringLiteral("a"), {QStringLiteral("tagA")}},
                           DBFIELD{QStringLiteral("b"), {QStringLiteral("tagB")}}};
    CDBDlg dialog(engine);
    // The form has fields but no statement, so accept() will ask whether to save anyway; the
    // answer has to be ready before that.
    dialog.logic().ask = [](const QString &) { return true; };
    for (const DBFIELD &field : doc.data.m_dbFields)
        dialog.AddFieldName(field.m_strName);
    dialog.Open();
    dialog.accept();
    DatabaseValues values{dialog.GetConnectString(), dialog.GetSql(), dialog.GetWhere(),
                          dialog.GetFieldNames()};
    EXPECT_EQ(values.fields, (QStringList{"a", "b"}));
    // Row "a" goes, "b" moves from second to first, and "c" is new. Tags follow the name and not
    // the position, so tagB has to turn up at index 0 and "c" starts without tags.
    values.fields = QStringList{"b", "c"};
    values.connect = QStringLiteral("Driver=QPSQL;Host=h;Database=d;Password=pw");
    const DatabaseOutcome outcome = ApplyDatabaseValues(engine.Editor(), doc, values);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(doc.data.m_strConnect.contains(QStringLiteral("pw")));
    ASSERT_EQ(doc.data.m_dbFields.size(), 2u);
    EXPECT_EQ(doc.data.m_dbFields[0].m_tags, QStringList{"tagB"});
    EXPECT_TRUE(doc.data.m_dbFields[1].m_tags.isEmpty());
    // One undo step brings the texts and the old fields back.
    EXPECT_GT(engine.Editor().UndoLastStep(), 0);
    EXPECT_TRUE(doc.data.m_strConnect.isEmpty());
    ASSERT_EQ(doc.data.m_dbFields.size(), 2u);
    EXPECT_EQ(doc.data.m_dbFields[0].m_strName, QStringLiteral("a"));
    // Nothing is left to undo, which shows that the texts and the fields had been recorded
    // together as one step.
    EXPECT_FALSE(engine.Editor().CanUndo());
    // Puts "b" and "c" back, so that the refusal below has a state to preserve.
    ApplyDatabaseValues(engine.Editor(), doc, values);
    values.fields.clear();
    // The loop includes the limit itself and so makes one name more than allowed. The whole change
    // is then refused and the document keeps its two fields.
    for (int i = 0; i <= kMaxDatabaseFields; ++i)
        values.fields << QStringLiteral("f%1").arg(i);
    EXPECT_EQ(ApplyDatabaseValues(engine.Editor(), doc, values).refusal,
              TooManyDatabaseFieldsMessage());
    EXPECT_EQ(doc.data.m_dbFields.size(), 2u);
}

// The widgets: the Delete key works only in the field list, the picker's
// Shift range, the companion flag through its setter.
TEST(DbAccessDialog, DeleteKeyOnlyInTheFieldList)
{
    CShowCtrl engine;
    CDBDlg dialog(engine);
    dialog.AddFieldName(QStringLiteral("a"));
    dialog.AddFieldName(QStringLiteral("b"));
    QStringList said;
    dialog.logic().say = [&](const QString &t) { said << t; };
    dialog.logic().ask = [](const QString &) { return true; };
    dialog.Open();
    dialog.show();
    dialog.activateWindow();
    // Focus is settled through window events, so they are handled before keys are sent.
    QApplication::processEvents();
    dialog.whereEdit()->setFocus();
    // With text in the edit, Delete has its usual meaning there, and the field list has to keep
    // both rows.
    dialog.whereEdit()->setText(QStringLiteral("k"));
    QTest::keyClick(dialog.whereEdit(), Qt::Key_Delete);
    EXPECT_EQ(dialog.fieldList()->count(), 2);
    dialog.fieldList()->setFocus();
    QApplication::processEvents();
    dialog.fieldList()->setCurrentRow(0);
    QTest::keyClick(dialog.fieldList(), Qt::Key_Delete);
    // Asserted, because item(0) on an empty list would be null and the next line dereferences it.
    ASSERT_EQ(dialog.fieldList()->count(), 1);
    EXPECT_EQ(dialog.fieldList()->item(0)->text(), QStringLiteral("b"));
    dialog.companionBox()->setChecked(true);
    dialog.accept();
    // accept() writes this flag to the document itself; the texts and field names go there through
    // ApplyDatabaseValues().
    EXPECT_EQ(engine.m_doc.data.m_bConnectInQva, 1);
}

// The user types a statement over quoted tables, with blanks after the
// comma, and clicks フィールド作成: every field is "table.column" without the
// quotes, OK stores them so, and the statement the run sends (運用SQL表示)
// names each quoted table in quotes in the field list as the FROM list does.
TEST(DbAccessDialog, QuotedTablesGiveThePlainFieldNamesAndTheRunQuotesThem)
{
    SqliteFixture fixture;
    CShowCtrl engine;
    CDBDlg dialog(engine);
    // Must come before Open(), which works with the connection string it finds.
    dialog.SetConnectString(fixture.connect);
    QStringList said;
    dialog.logic().say = [&](const QString &t) { said << t; };
    dialog.logic().ask = [](const QString &) { return true; };
    dialog.Open();
    said.clear();  // opening without a statement says so
    dialog.show();
    QApplication::processEvents();
    dialog.sqlEdit()->setFocus();
    dialog.sqlEdit()->selectAll();
    QTest::keyClicks(dialog.sqlEdit(), QStringLiteral("SELECT * FROM \"A\",  \"B\""));
    QTest::mouseClick(dialog.button(1003), Qt::LeftButton);
    QStringList shown;
    for (int i = 0; i < dialog.fieldList()->count(); ++i)
        shown << dialog.fieldList()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"A.id", "A.x", "B.id", "B.y"}));
    QString run;
    // Receives the message dialog in place of showing it, so the click below returns at once and
    // the text can be read from its edit.
    dialog.runMessageDialog = [&](CDBMsgDlg &message) { run = message.edit()->toPlainText(); };
    QTest::mouseClick(dialog.button(1110), Qt::LeftButton);
    // Just the table part of each field is quoted, and the FROM list keeps the two blanks the user
    // typed.
    EXPECT_EQ(run, QStringLiteral("SELECT \"A\".id, \"A\".x, \"B\".id, \"B\".y FROM \"A\",  \"B\""));
    dialog.accept();
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    DatabaseValues values{dialog.GetConnectString(), dialog.GetSql(), dialog.GetWhere(),
                          dialog.GetFieldNames()};
    ApplyDatabaseValues(engine.Editor(), engine.m_doc, values);
    QStringList stored;
    for (const DBFIELD &field : engine.m_doc.data.m_dbFields)
        stored << field.m_strName;
    EXPECT_EQ(stored, (QStringList{"A.id", "A.x", "B.id", "B.y"}));
    EXPECT_EQ(fixture.read(), fixture.bytes);
}

TEST(DbAccessDialog, PickerKeepsThePickingOrderAndShiftRanges)
{
    CDBFieldDlg picker;
    for (const char *name : {"n0", "n1", "n2", "n3", "n4"})
        picker.AddCandidate(QString::fromUtf8(name));
    picker.show();
    QApplication::processEvents();
    QListWidget *list = picker.list();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it.
    const auto click = [&](int row, Qt::KeyboardModifiers keys) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, r.center());
    };
    // Row 3 is picked before row 1, and the result keeps that order.
    click(3, {});
    click(1, Qt::ControlModifier);
    EXPECT_EQ(picker.Chosen(), (QStringList{"n3", "n1"}));
    // A plain click drops the earlier picks and sets the start of the range. Shift then adds the
    // rows from 1 to 3, counted from that start.
    click(1, {});
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(picker.Chosen(), (QStringList{"n1", "n2", "n3"}));
    // The same upwards: the range runs from row 4 back to row 2, so the names come in falling
    // order.
    click(4, {});
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(picker.Chosen(), (QStringList{"n4", "n3", "n2"}));
    // Without candidates the picker explains itself in a label. It has to be shown first, since a
    // child of a hidden window is not visible.
    CDBFieldDlg empty;
    empty.show();
    QApplication::processEvents();
    EXPECT_TRUE(empty.message()->isVisible());
    EXPECT_EQ(empty.message()->text(), QStringLiteral("追加できるデータがありません。"));
}

TEST(DbAccessDialog, ConnectionDialogMasksThePasswordAndKeepsItOutOfTheString)
{
    CDbConnectDlg connection(QString{});
    QStringList said;
    // Catches the text of the refused port, so that no message box waits for a click.
    connection.messageShown = [&](const QString &t) { said << t; };
    EXPECT_EQ(connection.passwordEdit()->echoMode(), QLineEdit::Password);
    connection.kindBox()->setCurrentIndex(1);
    connection.databaseEdit()->setText(QStringLiteral("sales"));
    connection.portEdit()->setText(QStringLiteral("99999"));
    connection.passwordEdit()->setText(QStringLiteral("pw"));
    connection.accept();
    // A new QDialog already has this result, so the check shows that accept() did not go through
    // with port 99999.
    EXPECT_EQ(connection.result(), QDialog::Rejected);
    EXPECT_EQ(said.value(0), QStringLiteral("ポート番号は1から65535の間で指定してください。"));
    connection.portEdit()->setText(QStringLiteral("5432"));
    connection.accept();
    EXPECT_EQ(connection.result(), QDialog::Accepted);
    // The password leaves the dialog through password() alone; the string, which can be stored,
    // does not contain it.
    EXPECT_FALSE(connection.connection().contains(QStringLiteral("pw")));
    EXPECT_EQ(connection.password(), QStringLiteral("pw"));
}

} // namespace
