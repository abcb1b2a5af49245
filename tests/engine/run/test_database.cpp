// A form bound to a database: rows read through the record reader feed the
// form as the same rows given as "[@DbCsv]" data do; the form's condition
// cannot turn into a second statement, and the file is opened read-only.
// The designer's test data of the same form: its TestData folder's files and
// source kind.
#include "engine/data/databasesql.h"
#include "engine/data/testdatafiles.h"
#include "engine/model/designhost.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/testpaths.h"
#include "tests/support/runrows.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testsupport::RunRows;

// The values serve several tests at once: price 0 lets "price > 0" drop B-2, the doubled quote is
// SQL for the value C'3, and the spaces after pear are there to be trimmed by the form's "@DbTrim"
// setting.
const QStringList kRows{QStringLiteral("('A-1', 120, 'apple')"),
                        QStringLiteral("('B-2', 0, 'skipped')"),
                        QStringLiteral("('C''3', 75.5, 'pear  ')")};

// Each test gets a fresh temporary folder with its own shop.db of three rows, so a test may add
// rows or files without affecting another. The form, its TestData folder and the database all live
// in that folder.
class DatabaseForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("shop.db"));
        {
            // The connection has a name of its own, and the inner block ends the life of both the
            // handle and the query before removeDatabase. Qt warns that a connection is still in
            // use if either of them outlives that call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("dbform-setup"));
            db.setDatabaseName(dbPath);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The price column is real, so 120 is stored as a floating point number; the tests
            // that expect "120" therefore also check that no decimals appear in the text.
            ASSERT_TRUE(q.exec(QStringLiteral("create table items (code text, price real, name text)")));
            for (const QString &row : kRows)
                ASSERT_TRUE(q.exec(QStringLiteral("insert into items values ") + row));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dbform-setup"));
    }

    // A sticker form whose three fields take the database fields code, price, name.
    std::unique_ptr<CShowCtrl> openForm(const QString &where)
    {
        // The base name "shop" matters: the test data files are looked up under the same name, as
        // TestData/shop.csv, shop.tsv and shop.inf.
        const QString formPath = dir.filePath(QStringLiteral("shop.qvf"));
        QFile file(formPath);
        // EXPECT is used here and below because gtest's ASSERT macros return without a value and
        // do not compile in a function that returns a pointer.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the path or the
        // condition is not taken for a placeholder. The objects under "@Text" stand in the order
        // Code, Price, Name, which is why tests address them as ObjectAt(0) to ObjectAt(2). An
        // empty condition leaves a bare "where:" line.
        const QString text = QStringLiteral(
            "@EditorVer\r\n8.0.0\r\n\r\n"
            "@DbTrim\r\n1\r\n\r\n"
            "@DBSet\r\nConnect:Provider=SQLite;Data Source=%1\r\nsql:select * from items\r\n"
            "where:%2\r\ncode,Code\r\nprice,Price\r\nname,Name\r\n\r\n"
            "@Font\r\n\"Arial\",9,P\r\n\r\n"
            "@Text\r\n"
            "\"Code\",100,-100,500,-200,0,0,0,0,0,0,0,0\r\n"
            "\"Price\",100,-300,500,-400,0,0,0,0,0,0,0,0\r\n"
            "\"Name\",100,-500,500,-600,0,0,0,0,0,0,0,0\r\n\r\n")
                                 .arg(dbPath, where);
        file.write(text.toUtf8());
        file.close();
        auto engine = std::make_unique<CShowCtrl>();
        engine->m_bCheckMacrosOnOpen = 0;
        EXPECT_EQ(engine->OpenForm(nullptr, formPath), 1) << engine->FormFileError().toStdString();
        // The form text has no layout section, so the sheet is set by hand: stickers in 2 columns
        // and 3 rows. This comes before the reset and section calls below, which prepare the run
        // for the form as it then stands.
        LayoutSettings &l = engine->m_doc.layout;
        l.m_nSheetType = 1;
        l.m_nStickerCols = 2;
        l.m_nStickerRows = 3;
        l.m_nStickerWidth = 9000;
        l.m_nStickerHeight = -5000;
        engine->ResetRun();
        engine->ResetFormState();
        engine->AssignSections();
        // Must come before any rows are read: the lists built here from the form's objects are
        // what later connects a record's fields to them.
        engine->BuildDistributeListsFromForm();
        return engine;
    }

    // Joins the form's own statement, condition and field names into one SQL text and runs it over
    // the form's connection string. The tests expect 0 for success, including a query that finds
    // no row, and -1 for a condition that carries a second statement.
    int readDatabase(CShowCtrl &engine)
    {
        const DataSettings &d = engine.m_doc.data;
        QStringList names;
        for (const DBFIELD &f : d.m_dbFields)
            names << f.m_strName;
        return engine.ReadDatabase(d.m_strConnect, BuildDatabaseSql(d.m_strSql, d.m_strWhere, names));
    }

    // Flattens what the objects would print, record by record, so two records give six values in
    // the order code, price, name. Records count from 1, objects from 0. An object that is not a
    // CStrPrntObj yields "?", which makes the comparison fail instead of dereferencing null.
    static QStringList fedValues(CShowCtrl &engine)
    {
        QStringList values;
        for (int row = 1; row <= engine.m_nRecordCounter; ++row) {
            for (int i = 0; i < 3; ++i) {
                auto *field = dynamic_cast<CStrPrntObj *>(engine.ObjectAt(i));
                values << (field ? field->GetRowText(RunRows(engine), row, 0)
                                 : QStringLiteral("?"));
            }
        }
        return values;
    }

    // Counts the rows over a connection separate from the engine's, so it sees what is really in
    // the file. The result is -1 when the database does not open or the query yields nothing, for
    // instance because the table is gone; that can never equal an expected count.
    int itemCount()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("dbform-count"));
        db.setDatabaseName(dbPath);
        int n = -1;
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select count(*) from items"), db);
            n = q.next() ? q.value(0).toInt() : -1;
            db.close();
        }
        // The handle is replaced by an empty one first, since removeDatabase expects no live
        // QSqlDatabase for that connection. The query is already gone with its block.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dbform-count"));
        return n;
    }

    QString formPath() const { return dir.filePath(QStringLiteral("shop.qvf")); }

    // Creates the TestData folder on first use and overwrites a file of the same name, so loops
    // can call it again for every case. A failed ASSERT leaves only this helper, not the calling
    // test.
    void writeTestFile(const QString &name, const QByteArray &bytes)
    {
        QDir(dir.path()).mkpath(QStringLiteral("TestData"));
        QFile file(dir.filePath(QStringLiteral("TestData/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString dbPath;
};

// A design view that keeps the codes the engine sends to the designer's frame.
struct NotifiedView : DesignHost {
    // Kept in order of arrival and compared as a whole, so an extra, missing or swapped code fails
    // a test.
    std::vector<int> codes;
    void NotifyFrame(int code) override { codes.push_back(code); }
};

// Two rows here against three in the database: the record count alone shows which of the two
// sources was read.
const QByteArray kCsvRows = "[@Distribute]\r\nCode,Price,Name\r\nA-1,120,apple\r\nB-2,7,fig\r\n";

} // namespace

TEST_F(DatabaseForm, RowsFeedTheFormLikeTheSameRowsFromCsv)
{
    // The condition removes the row with price 0, leaving two of the three records and so six
    // values.
    auto fromDb = openForm(QStringLiteral("price > 0"));
    ASSERT_EQ(fromDb->m_doc.data.m_dbFields.size(), 3u);
    ASSERT_EQ(readDatabase(*fromDb), 0);

    const QString csvPath = dir.filePath(QStringLiteral("rows.csv"));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The same two surviving rows, typed as they are stored, with the trailing spaces after pear.
    // Both paths have to trim them to match the expected list.
    csv.write("[@DbCsv]\r\nA-1,120,apple\r\nC'3,75.5,pear  \r\n");
    csv.close();
    auto fromCsv = openForm(QStringLiteral("price > 0"));
    ASSERT_EQ(fromCsv->LoadDataFile(csvPath), 1);

    const QStringList expected{QStringLiteral("A-1"), QStringLiteral("120"), QStringLiteral("apple"),
                               QStringLiteral("C'3"), QStringLiteral("75.5"), QStringLiteral("pear")};
    EXPECT_EQ(fedValues(*fromDb), expected);
    EXPECT_EQ(fedValues(*fromCsv), expected);
    EXPECT_EQ(fromDb->m_nRecordCounter, fromCsv->m_nRecordCounter);
}

TEST_F(DatabaseForm, TheDesignViewReadsAHundredRows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("dbform-many"));
        db.setDatabaseName(dbPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The recursive query counts i from 1 to 150 and inserts rows such as ('X1', 1, 'n'). With
        // the three rows from SetUp the table holds 153.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
            "insert into items select 'X' || i, i, 'n' from n")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dbform-many"));
    auto engine = openForm(QString());
    // The flag is set after the form is opened and before the read, and it caps the read at 100
    // records. The second engine below is opened without it and gets all 153.
    engine->m_bDesignDisplay = 1;
    ASSERT_EQ(readDatabase(*engine), 0);
    EXPECT_EQ(engine->m_nRecordCounter, 100);
    engine = openForm(QString());
    ASSERT_EQ(readDatabase(*engine), 0);
    EXPECT_EQ(engine->m_nRecordCounter, 153);
}

TEST_F(DatabaseForm, AConditionCannotAddAStatementOrWrite)
{
    struct Case {
        const char *where;
        int result;
        int records;
    };
    // In the first condition the doubled quote is an escaped quote, so the whole text is the
    // single value "x'; drop table items; --", which matches no row: success with 0 records. The
    // second finds C'3. In the last two the semicolon stands outside quotes, so the read is
    // refused with -1 and no record is fed.
    const Case cases[] = {
        // A quoted value stays a value, whatever it holds.
        {"code = 'x''; drop table items; --'", 0, 0},
        {"code = 'C''3'", 0, 1},
        {"price > 0; drop table items", -1, 0},
        {"1=1; delete from items", -1, 0},
    };
    for (const Case &c : cases) {
        auto engine = openForm(QString::fromUtf8(c.where));
        EXPECT_EQ(readDatabase(*engine), c.result) << c.where;
        EXPECT_EQ(engine->m_nRecordCounter, c.records) << c.where;
        // Checked after every case, including the accepted ones, to show that neither the drop nor
        // the delete reached the file.
        EXPECT_EQ(itemCount(), 3) << c.where;
    }
}

TEST_F(DatabaseForm, AnUnknownProviderOrMissingFileIsNotRead)
{
    // ReadDatabase is called directly here, past the form's own settings, to tell its two refusals
    // apart: 1 for a provider it does not know, 2 for an SQLite file that does not exist. Neither
    // may leave records behind.
    auto engine = openForm(QString());
    EXPECT_EQ(engine->ReadDatabase(QStringLiteral("Provider=SQLOLEDB;Data Source=x"),
                                   QStringLiteral("select * from items")),
              1);
    EXPECT_EQ(engine->ReadDatabase(QStringLiteral("Provider=SQLite;Data Source=")
                                       + dir.filePath(QStringLiteral("none.db")),
                                   QStringLiteral("select * from items")),
              2);
    EXPECT_EQ(engine->m_nRecordCounter, 0);
}

TEST_F(DatabaseForm, TheKindFileChoosesWhatTheLoaderReads)
{
    // The designer hears the kind (40-45), then 50 (an SQL text and no
    // distributor header) and 51 (a connection string and an SQL text).
    struct Case {
        const char *name;
        QByteArray kindLine;
        int kind;
        int records;
        std::vector<int> notified;
    };
    // The kind is the last number on the line. The code sent first depends on it: kind 1 gives 40,
    // 2 gives 41, 4 gives 43, 5 gives 44, and 0 gives 45. A number outside the known kinds, such
    // as 9, is treated as 0, so nothing is read although shop.csv exists. The codes 50 and 51 are
    // the same throughout because openForm always supplies a connection and a statement.
    const Case cases[] = {
        {"CsvOnly", "0,2\r\n", 2, 2, {41, 50, 51}},
        {"SixteenFieldsTakeTheLast", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n", 1, 2, {40, 50, 51}},
        {"DefaultReadsNothing", "0,0\r\n", 0, 0, {45, 50, 51}},
        {"DatabaseOnly", "0,4\r\n", 4, 3, {43, 50, 51}},
        // The form names its connection: "by the form" reads the test file.
        {"ByFormWithAConnectionTakesTheCsv", "0,5\r\n", 5, 2, {44, 50, 51}},
        {"UnknownKindCountsAsDefault", "0,9\r\n", 0, 0, {45, 50, 51}},
    };
    for (const Case &c : cases) {
        writeTestFile(QStringLiteral("shop.csv"), kCsvRows);
        writeTestFile(QStringLiteral("shop.inf"), c.kindLine);
        auto engine = openForm(QString());
        NotifiedView view;
        // The engine holds a plain pointer to a view on the stack. The view is declared after the
        // engine and so is destroyed before it; the pointer is cleared once loading is done so
        // that it never dangles.
        engine->m_doc.m_pView = &view;
        engine->LoadTestData(formPath());
        engine->m_doc.m_pView = nullptr;
        EXPECT_EQ(engine->m_nTestDataKind, c.kind) << c.name;
        EXPECT_EQ(engine->m_nRecordCounter, c.records) << c.name;
        EXPECT_EQ(view.codes, c.notified) << c.name;
    }
}

TEST_F(DatabaseForm, TheDesignerHearsTheFormsDataSources)
{
    writeTestFile(QStringLiteral("shop.csv"), kCsvRows);
    writeTestFile(QStringLiteral("shop.inf"), "0,2\r\n");
    struct Case {
        const char *name;
        QString path;
        bool distributor;
        bool connection;
        bool sql;
        std::vector<int> notified;
    };
    // Code 50 turns into 49 when there is a distributor header or no statement, and 51 turns into
    // 52 when either the connection or the statement is missing. Without a form path only 45 is
    // sent, even though shop.inf holds kind 2.
    const Case cases[] = {
        {"NoFormOnlyReportsDefault", QString(), false, true, true, {45}},
        {"DistributorHeader", formPath(), true, true, true, {41, 49, 51}},
        {"NoStatement", formPath(), false, true, false, {41, 49, 52}},
        {"NoConnection", formPath(), false, false, true, {41, 50, 52}},
    };
    for (const Case &c : cases) {
        auto engine = openForm(QString());
        DataSettings &d = engine->m_doc.data;
        // The settings are altered after opening, since the form text written by openForm has both
        // a connection and a statement and no distributor header.
        if (c.distributor)
            d.m_strDistHeader = QStringLiteral("Code,Price,Name");
        if (!c.connection)
            d.m_strConnect.clear();
        if (!c.sql)
            d.m_strSql.clear();
        NotifiedView view;
        engine->m_doc.m_pView = &view;
        engine->LoadTestData(c.path);
        engine->m_doc.m_pView = nullptr;
        EXPECT_EQ(view.codes, c.notified) << c.name;
    }
}

TEST_F(DatabaseForm, ALoneTsvIsReadTabSeparated)
{
    // No shop.csv is written in this test, so kind 2 has to fall back on the tab-separated file.
    // The comma in "A,B" must stay inside the value, and the header names only Code and Name,
    // which are objects 0 and 2.
    writeTestFile(QStringLiteral("shop.tsv"), "[@Distribute]\r\nCode\tName\r\nA,B\tpear\r\n");
    writeTestFile(QStringLiteral("shop.inf"), "0,2\r\n");
    auto engine = openForm(QString());
    engine->LoadTestData(formPath());
    ASSERT_EQ(engine->m_nRecordCounter, 1);
    const auto fieldText = [&](int index) {
        return dynamic_cast<CStrPrntObj *>(engine->ObjectAt(index))
            ->GetRowText(RunRows(engine), 1, 0);
    };
    EXPECT_EQ(fieldText(0), QStringLiteral("A,B"));
    EXPECT_EQ(fieldText(2), QStringLiteral("pear"));
}

TEST_F(DatabaseForm, AdditionalFilesAreReadWhileMarked)
{
    writeTestFile(QStringLiteral("shop.csv"), kCsvRows);
    writeTestFile(QStringLiteral("shop.inf"), "0,2\r\n");
    // The number in the name is one above the index of its data set: "_@2@" fills m_fixedRows[1]
    // and "_@3@" fills m_fixedRows[2]. The upper-case extension checks that the file is found
    // regardless of case.
    writeTestFile(QStringLiteral("shop_@2@.CSV"), "k1,v1\r\nk2,v2\r\n");
    writeTestFile(QStringLiteral("shop_@3@.csv"), "x,y\r\n");
    struct Case {
        int s0, t0, s1, t1;
        int set1Rows, set2Rows, records;
    };
    // A file is read if its S value is 999 or its T value is 1, and the first slot with neither
    // stops the search. In the second case slot two is marked but never reached. In the third the
    // two rows of the first extra file join the two main rows, giving 4 records and empty sub data
    // sets.
    const Case cases[] = {
        {999, 0, 999, 0, 2, 1, 2},  // sub data sets kept apart
        {0, 0, 999, 0, 0, 0, 2},    // the first one not marked ends the files
        {0, 1, 0, 0, 0, 0, 4},      // type 1 feeds the objects; the next is not marked
    };
    for (const Case &c : cases) {
        auto engine = openForm(QString());
        DataSettings &d = engine->m_doc.data;
        d.m_nAddCsvCount = 2;
        d.m_nAddCsvS = {c.s0, c.s1, 999, 999, 999};
        // The casts are required: braces do not allow an int variable to be narrowed to an 8-bit
        // element.
        d.m_nAddCsvT = {std::uint8_t(c.t0), std::uint8_t(c.t1), 0, 0, 0};
        engine->LoadTestData(formPath());
        EXPECT_EQ(engine->m_fixedRows[1].count(), c.set1Rows) << c.s0 << c.t0;
        EXPECT_EQ(engine->m_fixedRows[2].count(), c.set2Rows) << c.s0 << c.t0;
        EXPECT_EQ(engine->m_nRecordCounter, c.records) << c.s0 << c.t0;
    }
}

TEST(TestDataKindFile, WrittenAsTheDialogAndTheLoaderReadIt)
{
    QTemporaryDir dir;
    const TestDataFiles files =
        TestDataFiles::ForForm(dir.filePath(QStringLiteral("form.v2.qvf")));
    // Only ".qvf" goes: "form.qvf" beside it has test data of its own.
    EXPECT_EQ(files.name, QStringLiteral("form.v2"));
    // With no file yet, the two readers differ: the loader's answers -1, while the other returns
    // the default passed to it. After the write both give 4, and the default of 0 no longer
    // counts.
    EXPECT_EQ(ReadLoaderSourceKind(files), -1);
    EXPECT_EQ(ReadSourceKind(files, 3), 3);
    QString error;
    ASSERT_TRUE(WriteSourceKind(files, 4, &error));
    QFile written(files.kindPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("0,4\r\n"));
    EXPECT_EQ(ReadLoaderSourceKind(files), 4);
    EXPECT_EQ(ReadSourceKind(files, 0), 4);

    QFile blocker(dir.filePath(QStringLiteral("x")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should go
    blocker.close();
    // The data folder is named after an existing plain file, so it cannot be created. The write
    // has to return false and set the message rather than fail silently.
    const TestDataFiles blocked{dir.filePath(QStringLiteral("x")), QStringLiteral("f")};
    EXPECT_FALSE(WriteSourceKind(blocked, 1, &error));
    EXPECT_EQ(error, QStringLiteral("ファイルを作成できませんでした。"));
}

// The one writer of the ".inf" file: its first line is the kind, every byte
// after that line belongs to other readers and stays; a file it may not
// write stays as it was.
TEST(TestDataKindFile, TheWriterKeepsTheLinesItDoesNotOwn)
{
    struct Row {
        const char *name;
        std::optional<QByteArray> before;  // none: no file
        bool readOnly;
        bool written;
        QByteArray after;
    };
    // These bytes are not valid UTF-8, so a writer that passed the rest of the file through a
    // Unicode string could damage them. Comparing raw bytes catches that.
    const QByteArray memo = "\x83\x81\x83\x82\r\n";  // "メモ" in Shift-JIS
    // The whole first line is replaced, however many numbers it had, and becomes "0,4". It keeps
    // its own line ending, so a file with bare line feeds stays that way; a line without an end,
    // an empty file and a missing file get a carriage return and line feed.
    const Row rows[] = {
        {"no file", std::nullopt, false, true, "0,4\r\n"},
        {"one line", QByteArray("0,2\r\n"), false, true, "0,4\r\n"},
        {"one line without its end", QByteArray("0,2"), false, true, "0,4\r\n"},
        {"empty", QByteArray(""), false, true, "0,4\r\n"},
        {"more lines", "0,2\r\n9,1,2,3\r\n" + memo, false, true, "0,4\r\n9,1,2,3\r\n" + memo},
        {"a long first line", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,2\r\nx", false, true,
         "0,4\r\nx"},
        {"line feeds", QByteArray("0,2\nx\ny\n"), false, true, "0,4\nx\ny\n"},
        {"read-only", QByteArray("0,2\r\nx\r\n"), true, false, "0,2\r\nx\r\n"},
    };
    for (const Row &row : rows) {
        QTemporaryDir dir;
        const TestDataFiles files = TestDataFiles::ForForm(dir.filePath(QStringLiteral("f.qvf")));
        // A row without content also leaves the data folder uncreated, so the writer has to make
        // both folder and file.
        if (row.before) {
            ASSERT_TRUE(QDir().mkpath(files.dataFolder()));
            QFile file(files.kindPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*row.before);
            file.close();
            if (row.readOnly)
                file.setPermissions(QFile::ReadOwner);
        }
        QString error;
        EXPECT_EQ(WriteSourceKind(files, 4, &error), row.written) << row.name;
        // The error text must be empty exactly when the write succeeded; the string is new for
        // each row, so no earlier message can linger.
        EXPECT_EQ(error.isEmpty(), row.written) << row.name;
        QFile written(files.kindPath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << row.name;
        EXPECT_EQ(written.readAll(), row.after) << row.name;
        // The refused row is left out because its file still holds kind 2.
        if (row.written) {
            EXPECT_EQ(ReadSourceKind(files, -1), 4) << row.name;
        }
    }
}

TEST_F(DatabaseForm, ChoosingACsvKindWithoutAFileFallsBackToDefault)
{
    auto engine = openForm(QString());
    QStringList shown;
    FunctionDiagnostics sink([&](const Diagnostic &d) { shown << d.text; });
    // The sink is declared after the engine and is destroyed first, so the pointer is cleared at
    // the end of the test.
    engine->m_pDiagnostics = &sink;
    // The return value is the kind in effect, not the one asked for: 0 while there is no CSV file,
    // with one message shown. The ".inf" file still records 2, so the same call succeeds once the
    // file exists.
    EXPECT_EQ(engine->ApplyTestDataKind(formPath(), 2), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("ＣＳＶファイルがありません。")});
    const TestDataFiles files = TestDataFiles::ForForm(formPath());
    EXPECT_EQ(ReadSourceKind(files, -1), 2);  // the choice is kept

    writeTestFile(QStringLiteral("shop.csv"), kCsvRows);
    EXPECT_EQ(engine->ApplyTestDataKind(formPath(), 2), 2);
    EXPECT_EQ(engine->m_nRecordCounter, 2);
    engine->m_pDiagnostics = nullptr;
}

TEST(TestDataFiles, EditCreatesTheFileFromTheHeader)
{
    QTemporaryDir dir;
    const TestDataFiles files = TestDataFiles::ForForm(dir.filePath(QStringLiteral("f.qvf")));
    QString error;
    // The header holds one field name per line. They are joined with commas into a single line,
    // and the table binding "@T@(1)" is written as "Table(1)".
    const QString path = EnsureMainTestFile(files, QStringLiteral("Name\r\n@T@(1)\r\nPrice"),
                                            false, {}, 0, &error);
    ASSERT_EQ(path, files.mainCsvPath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Name,Table(1),Price\r\n"));
    file.close();
    // An existing file is kept as it is.
    EXPECT_EQ(EnsureMainTestFile(files, QString(), true, {}, 0, &error), path);

    // A second form name gives a path that does not exist yet, so the file is really created. With
    // an empty header, the true flag produces the "[@TableData]" line, and each name in the list
    // gets a "[@GridData]" line after it, in list order.
    const TestDataFiles other = TestDataFiles::ForForm(dir.filePath(QStringLiteral("g.qvf")));
    QFile made(EnsureMainTestFile(other, QString(), true,
                                  {QStringLiteral("G1"), QStringLiteral("G2")}, 0, &error));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), QByteArray("[@TableData]\r\n[@GridData],G1\r\n[@GridData],G2\r\n"));
}

// A new test file is written in the form's data code, the code it is read
// in: a Japanese header comes back as it was.
TEST(TestDataFiles, ANewFileIsWrittenInTheFormsDataCode)
{
    const QString header = QStringLiteral("氏名\r\n住所");
    // Types 0 and 1 share one encoding. The encoding name only labels a failure; the bytes
    // compared are chosen by the type further down.
    const struct {
        int textDataType;
        const char *encoding;  // iconv's name of the bytes expected
    } rows[] = {{0, "CP932"}, {1, "CP932"}, {2, "EUC-JP"}, {3, "UTF-8"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.textDataType);
        QTemporaryDir dir;
        const TestDataFiles files = TestDataFiles::ForForm(dir.filePath(QStringLiteral("f.qvf")));
        QString error;
        QFile made(EnsureMainTestFile(files, header, false, {}, row.textDataType, &error));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        const QByteArray bytes = made.readAll();
        // Only the first header field is compared, as raw bytes at the very start of the file. For
        // type 3 this also means that no byte order mark may precede the text.
        const QByteArray expected = row.textDataType == 3 ? QByteArray("\xE6\xB0\x8F\xE5\x90\x8D")
                                    : row.textDataType == 2 ? QByteArray("\xBB\xE1\xCC\xBE")
                                                            : QByteArray("\x8E\x81\x96\xBC");
        EXPECT_TRUE(bytes.startsWith(expected)) << row.encoding << ": " << bytes.toHex().constData();
    }
}

TEST(TestDataFiles, ReplacingKeepsTheSourceKindAndRefusesItself)
{
    QTemporaryDir dir;
    const TestDataFiles files = TestDataFiles::ForForm(dir.filePath(QStringLiteral("f.qvf")));
    QString error;
    const QString own = EnsureMainTestFile(files, QStringLiteral("A"), false, {}, 0, &error);
    QString message;
    // The path is upper-cased and the temporary folder's part is then put back, so
    // /tmp/ab/TestData/f.csv becomes /tmp/ab/TESTDATA/F.CSV. It must still be recognised as the
    // form's own file, which takes a comparison that ignores case.
    EXPECT_FALSE(ReplaceTestFile(files, own.toUpper().replace(dir.path().toUpper(), dir.path()),
                                 false, &message));
    EXPECT_EQ(message, QStringLiteral("自分自身はコピーできません。"));

    const QString source = dir.filePath(QStringLiteral("new.TSV"));
    QFile src(source);
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("a\tb\r\n");
    src.close();
    // Replacing a CSV by a tab-separated file must also remove the old CSV; otherwise two main
    // files would exist side by side. The source's extension is recognised in upper case too.
    ASSERT_TRUE(ReplaceTestFile(files, source, false, &message)) << message.toStdString();
    EXPECT_FALSE(QFile::exists(files.mainCsvPath()));
    EXPECT_EQ(files.existingMain(), files.mainTsvPath());

    EXPECT_FALSE(ReplaceTestFile(files, dir.filePath(QStringLiteral("missing.csv")), false, &message));
    EXPECT_EQ(message, QStringLiteral("ファイルがコピーできません。"));
    EXPECT_EQ(files.existingMain(), files.mainTsvPath());  // nothing lost
}

// Database rows reach the form's table by its "@T@(n)" bindings: the name
// field to column 2, the code to column 1, the price to column 3.
TEST_F(DatabaseForm, RowsReachTheTableByTheirBindings)
{
    QFile table(testsupport::DataPath("/run/tablerows/table.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString tableText = QString::fromUtf8(table.readAll());
    const QString formPath = dir.filePath(QStringLiteral("shoptable.qvf"));
    QFile file(formPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // arg() is applied to the literal alone, before the table text is appended, so percent signs
    // in the table text cannot be taken for placeholders. Everything before "@Table" in the data
    // file is dropped because the sections written here take its place.
    file.write(QStringLiteral("@EditorVer\r\n8.0.0\r\n\r\n@DbTrim\r\n1\r\n\r\n"
                              "@DBSet\r\nConnect:Provider=SQLite;Data Source=%1\r\n"
                              "sql:select * from items\r\ncode,@T@(1)\r\nprice,@T@(3)\r\n"
                              "name,@T@(2)\r\n\r\n@Font\r\n\"Arial\",9,P\r\n\r\n")
                   .arg(dbPath)
                   .toUtf8()
               + tableText.mid(tableText.indexOf(QStringLiteral("@Table"))).toUtf8());
    file.close();
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, formPath), 1) << engine.FormFileError().toStdString();
    engine.BuildDistributeListsFromForm();
    ASSERT_EQ(readDatabase(engine), 0);
    ASSERT_NE(engine.FormTable(), nullptr);
    using Rows = std::vector<std::vector<QString>>;
    Rows rows;
    // Only the first three columns are bound, so the rest are left out; the minimum keeps the copy
    // within a shorter row.
    for (const std::vector<QString> &row : engine.FormTable()->m_rows)
        rows.emplace_back(row.begin(), row.begin() + std::min<size_t>(row.size(), 3));
    // The query returns code, price, name, so the second and third values change places: ('A-1',
    // 120, 'apple') becomes A-1, apple, 120. With no condition set, the row with price 0 appears
    // as well.
    EXPECT_EQ(rows,
              (Rows{{"A-1", "apple", "120"}, {"B-2", "skipped", "0"}, {"C'3", "pear", "75.5"}}));
}

// "By the form" with an SQL text and no connection string goes to the
// database (which cannot be reached without a connection): the test file
// is not read.
TEST_F(DatabaseForm, ByFormWithoutAConnectionReadsTheDatabase)
{
    writeTestFile(QStringLiteral("shop.csv"), kCsvRows);
    writeTestFile(QStringLiteral("shop.inf"), "0,5\r\n");
    auto engine = openForm(QString());
    // The connection is the only difference from the kind 5 case in
    // TheKindFileChoosesWhatTheLoaderReads, where the same files give 2 records. Here the count
    // must stay 0 and the database's failure message must be reported.
    engine->m_doc.data.m_strConnect.clear();
    CollectingDiagnostics messages;
    engine->m_pDiagnostics = &messages;
    engine->LoadTestData(formPath());
    engine->m_pDiagnostics = nullptr;
    EXPECT_EQ(engine->m_nRecordCounter, 0);
    const QString refused = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが読み込めませんでした。");
    EXPECT_TRUE(messages.texts().contains(refused)) << messages.texts().join(u'|').toStdString();
}
