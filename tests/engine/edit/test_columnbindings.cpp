// The table's column commands through the editor: the distributor items and
// the database field list that name table columns follow an insert, a
// delete and a move; the column-layout test file goes; each command is one
// step that one undo takes back to the form text.

#include "engine/data/testdatafiles.h"
#include "engine/edit/formeditor.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks the renumbering as a plain text function, without a form; the command tests below then
// see it at work on the distributor header. References count columns from 1, and only a complete
// "@T@(n)" is changed.
TEST(ColumnBindings, DistributionItemsFollowTheirColumns)
{
    struct Row {
        const char *name;
        const char *text;
        bool insert;
        // For an insert, `position` is the number of columns in front of the new ones: at 3,
        // reference 3 stays and 5 becomes 7 with a count of 2. For a delete it is the 0-based
        // index: 2 removes reference 3 together with its slash, and 5 becomes 4.
        int position, count;
        const char *expected;
    } rows[] = {
        {"insert 2 at 3: 3 stays, 5 becomes 7", "品番/@T@(3)/@T@(5)", true, 3, 2,
         "品番/@T@(3)/@T@(7)"},
        {"delete 2: 3 goes, 5 becomes 4", "品番/@T@(3)/@T@(5)", false, 2, 1, "品番/@T@(4)"},
        {"lines kept apart", "@T@(1)\r\n@T@(2)/x", true, 0, 1, "@T@(2)\r\n@T@(3)/x"},
        {"an item without its number stays", "@T@/@T@(2/@T@(2)", true, 0, 1,
         "@T@/@T@(2/@T@(3)"},
        {"the rest after the number is kept", "@T@(2)ab/c", false, 0, 1, "@T@(1)ab/c"},
        {"empty", "", true, 0, 1, ""},
    };
    for (const Row &row : rows) {
        // Names the failing row, since the rows share one expectation.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormEditor::RenumberTableReferences(QString::fromUtf8(row.text), row.insert,
                                                      row.position, row.count),
                  QString::fromUtf8(row.expected));
    }
}

// Opens the columns form and selects its table, since the column commands take no table argument.
// GoogleTest's ASSERT macros cannot be used in a constructor, so a failed opening leaves `table`
// null and each test checks that first.
struct ColumnsForm {
    QTemporaryDir dir;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;

    ColumnsForm()
    {
        if (testsupport::OpenFormFixture(engine, dir, "forms/columns.txt") != 1)
            return;
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        if (table)
            engine.Editor().Select(table, 0);
    }
    FormEditor &editor() { return engine.Editor(); }
    const DataSettings &data() const { return engine.m_doc.data; }
    // A missing field gives an empty list, so a wrong count shows up as a failed comparison
    // instead of a read past the end.
    QStringList tags(size_t field) const
    {
        return field < data().m_dbFields.size() ? data().m_dbFields[field].m_tags : QStringList();
    }
};

TEST(ColumnCommands, InsertRenumbersBindingsAndIsOneStep)
{
    ColumnsForm f;
    ASSERT_NE(f.table, nullptr);
    ASSERT_EQ(f.table->s.colmCnt, 5);
    ASSERT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n@T@(3)/@T@(5)\r\n備考"));
    testsupport::UndoRoundTrip trip(f.engine);
    // The count comes first and the position second, the reverse of RenumberTableReferences: two
    // columns go in behind the third, and five become seven.
    EXPECT_EQ(f.editor().InsertTableColumns(2, 3), 1);
    EXPECT_EQ(f.table->s.colmCnt, 7);
    EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n@T@(3)/@T@(7)\r\n備考"));
    // The database field list holds the same references as the header and has to change in step
    // with it.
    EXPECT_EQ(f.tags(1), (QStringList{QStringLiteral("@T@(3)"), QStringLiteral("@T@(7)")}));
    EXPECT_EQ(f.table->s.Cntrol[0].nColumn, 6);
    EXPECT_EQ(f.table->s.Cntrol[0].text, QStringLiteral("[3]*[6]"));
    EXPECT_TRUE(trip.Check());
    // Check has undone the insert, so the old numbers are expected again in both places.
    EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n@T@(3)/@T@(5)\r\n備考"));
    EXPECT_EQ(f.tags(1), (QStringList{QStringLiteral("@T@(3)"), QStringLiteral("@T@(5)")}));
}

TEST(ColumnCommands, DeleteDropsTheDeletedColumnsBindings)
{
    ColumnsForm f;
    ASSERT_NE(f.table, nullptr);
    testsupport::UndoRoundTrip trip(f.engine);
    // The index is 0-based, so 2 deletes the column that references call 3.
    EXPECT_EQ(f.editor().DeleteTableColumn(2), 1);
    EXPECT_EQ(f.table->s.colmCnt, 4);
    EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n@T@(4)\r\n備考"));
    EXPECT_EQ(f.tags(1), (QStringList{QStringLiteral("@T@(4)"), QString()}))
        << "the following items move up, the last is empty";
    // A macro cannot simply lose an operand, so the reference to the deleted column is marked with
    // its old number, while the one behind it moves down to 3.
    EXPECT_EQ(f.table->s.Cntrol[0].text, QStringLiteral("[<<<##3##>>>]*[3]"));
    EXPECT_TRUE(trip.Check());
}

TEST(ColumnCommands, AMovedColumnTakesItsBindingsAndMacros)
{
    ColumnsForm f;
    ASSERT_NE(f.table, nullptr);
    testsupport::UndoRoundTrip trip(f.engine);
    // The fourth column (0-based 3) becomes the first.
    EXPECT_EQ(f.editor().MoveTableColumn(3, 0), 1);
    // Counted from 1, column 4 becomes 1 and columns 1 to 3 become 2 to 4, while column 5 keeps
    // its number. That gives [4]*[1] in the macro and turns @T@(3) into @T@(4) in the header.
    EXPECT_EQ(f.table->s.len[0], 8);
    EXPECT_EQ(f.table->s.len[1], 8);
    EXPECT_EQ(f.table->s.len[2], 24);
    EXPECT_EQ(f.table->s.Cntrol[0].text, QStringLiteral("[4]*[1]"));
    EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n@T@(4)/@T@(5)\r\n備考"));
    EXPECT_TRUE(trip.Check());
}

TEST(ColumnCommands, TheColumnLayoutTestFileGoesAndNothingElse)
{
    ColumnsForm f;
    ASSERT_NE(f.table, nullptr);
    // The test files are looked for in a TestData folder beside the form and share its base name;
    // only the extension tells the layout file from the data.
    const QString folder = f.dir.filePath(QStringLiteral("TestData"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    const QString layout = folder + QStringLiteral("/fixture.txt");
    const QString csv = folder + QStringLiteral("/fixture.csv");
    ASSERT_TRUE(touch(layout));
    ASSERT_TRUE(touch(csv));
    // One column inserted at the very front is enough; the layout file is deleted as a side effect
    // of the command.
    EXPECT_EQ(f.editor().InsertTableColumns(1, 0), 1);
    EXPECT_FALSE(QFile::exists(layout));
    EXPECT_TRUE(QFile::exists(csv)) << "the form's test data stays";
}

TEST(DeleteTestDataFile, OnlyAWritableRegularFile)
{
    QTemporaryDir dir;
    // Only the path is needed to work out the folder and base name; the form file itself is never
    // created.
    const QString form = dir.filePath(QStringLiteral("Sales.qvf"));
    const QString folder = dir.filePath(QStringLiteral("TestData"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    {
        // The blocks share one folder, so each has to leave no Sales.txt behind for the next.
        SCOPED_TRACE("found whatever its case");
        ASSERT_TRUE(touch(folder + QStringLiteral("/SALES.TXT")));
        EXPECT_TRUE(DeleteTestDataFile(form));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/SALES.TXT")));
    }
    {
        SCOPED_TRACE("a link is not followed");
        const QString target = dir.filePath(QStringLiteral("precious.txt"));
        ASSERT_TRUE(touch(target));
        ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/Sales.txt")));
        // Neither the link nor its target may go: the function must look at the entry itself and
        // not at the file it points to.
        EXPECT_FALSE(DeleteTestDataFile(form));
        EXPECT_TRUE(QFile::exists(target));
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Sales.txt")).isSymLink());
        QFile::remove(folder + QStringLiteral("/Sales.txt"));
    }
    {
        SCOPED_TRACE("a read-only file is kept");
        const QString locked = folder + QStringLiteral("/Sales.txt");
        ASSERT_TRUE(touch(locked));
        // On Unix a file's own permissions do not prevent its removal, so the function has to
        // check for write access itself.
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
        EXPECT_FALSE(DeleteTestDataFile(form));
        EXPECT_TRUE(QFile::exists(locked));
        // Write access is given back so that the cleanup also works where a read-only file cannot
        // be removed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(locked);
    }
    {
        SCOPED_TRACE("the csv test data and a missing file");
        ASSERT_TRUE(touch(folder + QStringLiteral("/Sales.csv")));
        // With just the csv present there is no layout file, so the call returns false and leaves
        // the data alone.
        EXPECT_FALSE(DeleteTestDataFile(form));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Sales.csv")));
        // An empty form path names no file and must also give false.
        EXPECT_FALSE(DeleteTestDataFile(QString()));
    }
}

} // namespace
