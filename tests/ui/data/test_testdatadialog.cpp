// The test-data dialog (161): the kind it opens with, what choosing a kind
// says, OK through the engine (the ".inf" file keeps the kind), the refusal
// of a database kind without a database, and the replacement of the test file.

#include "engine/data/testdatafiles.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "ui/data/testdatadialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testdata::TestDataChoice;

// A form path inside a temporary folder, its test file beside it and an engine that has opened
// nothing. The form file itself is never written, since the dialog's logic works from its path.
// The members stand in this order for a reason: form is initialised from dir, and QTemporaryDir
// deletes the folder when the fixture goes.
struct TestDataForm {
    QTemporaryDir dir;
    QString form = dir.filePath(QStringLiteral("f.qvf"));
    CShowCtrl engine;

    // The folder has to exist before write() runs, because opening a QFile for writing creates a
    // file but not its parent folder.
    TestDataForm()
    {
        QDir(dir.path()).mkdir(QStringLiteral("TestData"));
        write(QStringLiteral("TestData/f.csv"), "A,B\r\n1,2\r\n");
    }
    // Replaces the whole file, as WriteOnly truncates, so a test can call it again to swap one
    // ".inf" for another. The name is relative to the temporary folder.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // A missing file reads as an empty array, so a comparison with the expected bytes fails when
    // the ".inf" was not written.
    QByteArray inf()
    {
        QFile file(dir.filePath(QStringLiteral("TestData/f.inf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST(TestDataChoiceLogic, KindsSayTheirTextsAndMapToTheirEvents)
{
    TestDataChoice choice;
    EXPECT_EQ(choice.Choose(0), QString());
    EXPECT_EQ(choice.Description(), TextsForTestDataKind(0).description);
    EXPECT_EQ(choice.Choose(2),
              QStringLiteral("この設定では　該当ﾃﾞｰﾀがない時、ｺﾝﾄﾛｰﾙが表示されませんので注意ください"));
    EXPECT_EQ(choice.kind, 2);
    // A kind out of range says nothing and leaves the earlier choice, here 2, standing.
    EXPECT_EQ(choice.Choose(9), QString());
    EXPECT_EQ(choice.kind, 2);
    // The index is the kind: kind 0 maps to 45 and kinds 1 to 5 to 40 up to 44. An unknown kind
    // gets the event of kind 0.
    const int events[] = {45, 40, 41, 42, 43, 44};
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(TestDataChoice::EventOfKind(kind), events[kind]) << kind;
    EXPECT_EQ(TestDataChoice::EventOfKind(7), 45);
}

// The kind is the second number on the first line of the ".inf". Kind 4 needs a database and this
// engine has none, so ForForm goes back to 0 and gives the reason through the message; kind 2 is
// taken as stored.
TEST(TestDataChoiceLogic, DatabaseKindWithoutADatabaseFallsBack)
{
    TestDataForm f;
    f.write(QStringLiteral("TestData/f.inf"), "0,4\r\n");
    QString message;
    const TestDataChoice choice = TestDataChoice::ForForm(f.engine, f.form, &message);
    EXPECT_EQ(choice.kind, 0);
    EXPECT_EQ(message, QStringLiteral("ﾃﾞｰﾀ表示をADO以外に再設定してください"));
    f.write(QStringLiteral("TestData/f.inf"), "0,2\r\n");
    // Cleared so that the last check sees only what the second call writes.
    message.clear();
    EXPECT_EQ(TestDataChoice::ForForm(f.engine, f.form, &message).kind, 2);
    EXPECT_TRUE(message.isEmpty());
}

TEST(TestDataDialogWidget, ChoosingCsvAndOkWritesTheKind)
{
    TestDataForm f;
    TestDataDialog dialog(TestDataChoice::ForForm(f.engine, f.form, nullptr));
    QStringList told;
    dialog.messageShown = [&](const QString &text) { told << text; };
    ASSERT_TRUE(dialog.kindButton(0)->isChecked());
    // The database kind cannot be picked either, which matches the fallback in ForForm.
    EXPECT_FALSE(dialog.kindButton(4)->isEnabled());
    QTest::mouseClick(dialog.kindButton(2), Qt::LeftButton);
    EXPECT_EQ(dialog.choice().kind, 2);
    // The one text is the warning that Choose(2) returns; the hook receives it at the click,
    // before anything is written.
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(dialog.descriptionLabel()->text(), TextsForTestDataKind(2).description);
    // Apply writes the file and returns the kind it wrote. No ".inf" existed before, so the result
    // is a single line.
    EXPECT_EQ(dialog.choice().Apply(f.engine), 2);
    EXPECT_EQ(f.inf(), QByteArray("0,2\r\n"));
}

// OK writes the chosen kind through the one ".inf" writer: the lines after
// the first belong to others and stay.
TEST(TestDataDialogWidget, OkKeepsTheLinesItDoesNotOwn)
{
    TestDataForm f;
    // Only the 1 in the first line may turn into 2. The other two lines are of no use to the
    // dialog and show whether it rewrites more than its own.
    f.write(QStringLiteral("TestData/f.inf"), "0,1\r\n9,1,2,3\r\nx\r\n");
    TestDataDialog dialog(TestDataChoice::ForForm(f.engine, f.form, nullptr));
    dialog.messageShown = [](const QString &) {};
    EXPECT_EQ(dialog.choice().kind, 1);
    QTest::mouseClick(dialog.kindButton(2), Qt::LeftButton);
    EXPECT_EQ(dialog.choice().Apply(f.engine), 2);
    EXPECT_EQ(f.inf(), QByteArray("0,2\r\n9,1,2,3\r\nx\r\n"));
}

TEST(TestDataDialogWidget, ReplacingTheTestFileCopiesTheChosenFile)
{
    TestDataForm f;
    f.write(QStringLiteral("other.tsv"), "X\tY\r\n");
    TestDataDialog dialog(TestDataChoice::ForForm(f.engine, f.form, nullptr));
    QStringList told;
    dialog.messageShown = [&](const QString &text) { told << text; };
    dialog.chooseSource = [&] { return f.dir.filePath(QStringLiteral("other.tsv")); };
    QTest::mouseClick(dialog.replaceButton(), Qt::LeftButton);
    // The copy takes the form's base name and the source's extension: other.tsv becomes f.tsv. The
    // old f.csv has to go, or the form would have two test files.
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("TestData/f.tsv"))));
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("TestData/f.csv"))));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("ファイルがコピーされました。")));
}

// "CSVファイル編集": the data file the designer was started with goes to the
// desktop's program; else the first additional file ("追加CSV") or the main
// test file, made from the form's data columns when it is missing.
TEST(TestDataChoiceLogic, TheFileToEdit)
{
    // Each row gives the state to set up and the path and external flag that EditFilePath must
    // answer with. An empty dataPath means that no data file was handed over at the start.
    struct Row {
        const char *name;
        QString dataPath;
        bool additional;
        bool removeMain;
        QString expected;  // file name under the form's folder, or the data path
        bool external;
        QString existing;  // a file made first under the form's folder
    } rows[] = {
        {"the main test file", {}, false, false, "TestData/f.csv", false, {}},
        {"the first additional file", {}, true, false, "TestData/f_@2@.csv", false, {}},
        {"an additional file written in capitals is that file", {}, true, false,
         "TestData/f_@2@.CSV", false, "TestData/f_@2@.CSV"},
        {"the started data file", "/data/in.csv", false, false, "/data/in.csv", true, {}},
        {"a missing test file is made", {}, false, true, "TestData/f.csv", false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TestDataForm f;
        if (row.removeMain) {
            ASSERT_TRUE(QFile::remove(f.dir.filePath(QStringLiteral("TestData/f.csv"))));
        }
        if (!row.existing.isEmpty()) {
            QFile made(f.dir.filePath(row.existing));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        TestDataChoice choice = TestDataChoice::ForForm(f.engine, f.form, nullptr);
        choice.dataPath = row.dataPath;
        choice.additional = row.additional;
        // Used for the row whose file is missing. The header's two lines become two columns of the
        // new file, and "@T@" comes out as "Table", so the file begins with "Code,Table(".
        choice.distributorHeader = QStringLiteral("Code\r\n@T@(1)");
        // Starts as the opposite of the expected value, so a call that leaves the flag alone fails
        // the check.
        bool external = !row.external;
        QString message;
        const QString path = choice.EditFilePath(&external, &message);
        EXPECT_EQ(external, row.external);
        EXPECT_TRUE(message.isEmpty());
        // The started data file is an absolute path and is compared as it stands; it does not have
        // to exist. The other names are taken under the temporary folder.
        const QString expected = row.expected.startsWith(u'/') ? row.expected
                                                               : f.dir.filePath(row.expected);
        EXPECT_EQ(QFileInfo(path).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
        if (row.removeMain) {
            QFile made(path);
            ASSERT_TRUE(made.open(QIODevice::ReadOnly));
            // Eleven bytes are just the length of "Code,Table(", so what follows the bracket is
            // left open.
            EXPECT_EQ(made.readAll().left(11), QByteArray("Code,Table("));
        }
    }
}

TEST(TestDataDialogWidget, EditButtonHandsTheFileOnOrSaysWhyNot)
{
    TestDataForm f;
    TestDataDialog dialog(TestDataChoice::ForForm(f.engine, f.form, nullptr));
    QStringList edited;
    // The exclamation mark records the external flag in the same string, so the plain "f.csv"
    // below also proves that the flag was false.
    dialog.editTestFile = [&](const QString &path, bool external) {
        edited << QFileInfo(path).fileName() + (external ? QStringLiteral("!") : QString());
    };
    QTest::mouseClick(dialog.editButton(), Qt::LeftButton);
    EXPECT_EQ(edited, QStringList{QStringLiteral("f.csv")});
    // A test folder that cannot be made: the reason, nothing opened.
    QStringList said;
    dialog.messageShown = [&](const QString &text) { said << text; };
    ASSERT_TRUE(QFile::remove(f.dir.filePath(QStringLiteral("TestData/f.csv"))));
    ASSERT_TRUE(QDir(f.dir.filePath(QStringLiteral("TestData"))).removeRecursively());
    // The folder must be gone first, as a file cannot take the name of an existing folder. With
    // this file in its place the folder cannot be created again.
    f.write(QStringLiteral("TestData"), "a file where the folder goes");
    QTest::mouseClick(dialog.editButton(), Qt::LeftButton);
    // Still the one entry from the first click: a failed path must not reach the editor hook.
    EXPECT_EQ(edited.size(), 1);
    EXPECT_EQ(said, QStringList{QStringLiteral("ファイルを作成できませんでした。")});
}

} // namespace
