// The test-data dialog (161): the kind it opens with, what choosing a kind
// says, OK through the engine (the ".inf" file keeps the kind), the refusal
// of a database kind without a database, and the replacement of the test file.

#include "engine/data/testdatafiles.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "ui/data/testdatadialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testdata::TestDataChoice;

struct TestDataForm {
    QTemporaryDir dir;
    QString form = dir.filePath(QStringLiteral("f.qvf"));
    CShowCtrl engine;

    TestDataForm()
    {
        QDir(dir.path()).mkdir(QStringLiteral("TestData"));
        write(QStringLiteral("TestData/f.csv"), "A,B\r\n1,2\r\n");
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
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
    EXPECT_EQ(choice.Choose(9), QString());
    EXPECT_EQ(choice.kind, 2);
    const int events[] = {45, 40, 41, 42, 43, 44};
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(TestDataChoice::EventOfKind(kind), events[kind]) << kind;
    EXPECT_EQ(TestDataChoice::EventOfKind(7), 45);
}

TEST(TestDataChoiceLogic, DatabaseKindWithoutADatabaseFallsBack)
{
    TestDataForm f;
    f.write(QStringLiteral("TestData/f.inf"), "0,4\r\n");
    QString message;
    const TestDataChoice choice = TestDataChoice::ForForm(f.engine, f.form, &message);
    EXPECT_EQ(choice.kind, 0);
    EXPECT_EQ(message, QStringLiteral("ﾃﾞｰﾀ表示をADO以外に再設定してください"));
    f.write(QStringLiteral("TestData/f.inf"), "0,2\r\n");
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
    EXPECT_FALSE(dialog.kindButton(4)->isEnabled());
    QTest::mouseClick(dialog.kindButton(2), Qt::LeftButton);
    EXPECT_EQ(dialog.choice().kind, 2);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(dialog.descriptionLabel()->text(), TextsForTestDataKind(2).description);
    EXPECT_EQ(dialog.choice().Apply(f.engine), 2);
    EXPECT_EQ(f.inf(), QByteArray("0,2\r\n"));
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
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("TestData/f.tsv"))));
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("TestData/f.csv"))));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("ファイルがコピーされました。")));
}

} // namespace
