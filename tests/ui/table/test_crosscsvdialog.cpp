// "サブ＿クロス集計CSVファイル選択": the file read through its bounds, the
// copy into the form's test data (replaced only when the user says so), and
// the dialog worked by clicks with its messages taken by the test's asker.

#include "ui/common/messageasker.h"
#include "ui/table/crosscsvdialog.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "tests/support/toldmessages.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using crosscsv::CrossCsvSelection;

// Gives the path back, or an empty string when the file can't be opened or is written short. The
// QFile closes at the end of this function, so the bytes are on disk before a test reads the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Two leading columns, then the same pair of headings four times: ten fields a line and six lines
// with the heading. The guesses and the preview sizes expected below rest on this shape.
QByteArray pairCsv()
{
    QByteArray text = "地区,支店,売上,数量,売上,数量,売上,数量,売上,数量\n";
    for (int r = 0; r < 5; ++r)
        text += "東,店" + QByteArray::number(r) + ",1,2,3,4,5,6,7,8\n";
    return text;
}

// A copy of the sales form in its own folder.
QString salesForm(const QTemporaryDir &dir)
{
    // Works on a copy because accepting a CSV creates a TestData folder beside the form, which
    // must not happen next to the shared test data.
    const QString form = dir.filePath(QStringLiteral("sales.qvf"));
    return QFile::copy(testsupport::DataPath("/table/sales.qvf"), form) ? form : QString();
}

TEST(CrossCsvSelection, ReadsTwoHundredLinesAndGuesses)
{
    QTemporaryDir dir;
    QByteArray text;
    // 250 lines go over the limit of 200; the rest is dropped and the read still counts as good,
    // with an empty message.
    for (int i = 0; i < 250; ++i)
        text += "k" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    CrossCsvSelection logic;
    EXPECT_EQ(logic.ReadFile(writeFile(dir, QStringLiteral("long.csv"), text)), QString());
    EXPECT_EQ(logic.preview.cells.size(), 200u);
    EXPECT_EQ(logic.ReadFile(writeFile(dir, QStringLiteral("pairs.csv"), pairCsv())), QString());
    EXPECT_EQ(logic.fixedColumns, 2);
    EXPECT_EQ(logic.dataItems, 2);
    EXPECT_EQ(logic.detailRow, 2);
    EXPECT_EQ(logic.ReadFile(dir.filePath(QStringLiteral("none.csv"))),
              QStringLiteral("該当のファイルはありません"));
    // A failed read leaves what was read before.
    EXPECT_EQ(logic.fixedColumns, 2);
}

TEST(CrossCsvSelection, CopiesIntoTheFormsTestData)
{
    QTemporaryDir dir;
    CrossCsvSelection logic;
    logic.formPath = salesForm(dir);
    ASSERT_FALSE(logic.formPath.isEmpty());
    EXPECT_EQ(logic.TargetPath(), dir.filePath(QStringLiteral("TestData/sales_@2@.csv")));
    // No file yet: the check says so.
    EXPECT_EQ(logic.Accept({}), QStringLiteral("CSVファイルが設定されていません。"));
    ASSERT_EQ(logic.ReadFile(writeFile(dir, QStringLiteral("pairs.csv"), pairCsv())), QString());
    // No target exists yet, so no question is due and an empty asker is enough.
    EXPECT_EQ(logic.Accept({}), QString());
    QFile copied(logic.TargetPath());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), pairCsv());
    // Closed so that the same QFile can be opened again further down; open() fails on a file that
    // is already open.
    copied.close();
    // The same target again: replaced only after the question.
    ASSERT_EQ(logic.ReadFile(writeFile(dir, QStringLiteral("other.csv"), "a,b\n1,2\n")), QString());
    QStringList asked;
    // Answering no ends with the same message as a failed import, and the target must still hold
    // the bytes of the first copy.
    EXPECT_EQ(logic.Accept([&](const QString &q) { asked << q; return false; }),
              QStringLiteral("CSVファイルがインポート出来ませんでした。"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("同じファイルがテストデータ内にあります。\n上書きしますか?")});
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), pairCsv());
    copied.close();
    EXPECT_EQ(logic.Accept([](const QString &) { return true; }), QString());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("a,b\n1,2\n"));
}

TEST(CrossCsvSelection, AFormNotSavedCannotImport)
{
    QTemporaryDir dir;
    CrossCsvSelection logic;
    ASSERT_EQ(logic.ReadFile(writeFile(dir, QStringLiteral("pairs.csv"), pairCsv())), QString());
    // The CSV itself was read, so this is the import message and not the one for a missing CSV:
    // without a form path there is no place to copy to.
    EXPECT_EQ(logic.Accept({}), QStringLiteral("CSVファイルがインポート出来ませんでした。"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("TestData"))).exists());
}

TEST(CrossCsvDialog, TheChosenFileIsPreviewedAndTheSumChecked)
{
    QTemporaryDir dir;
    const QString csv = writeFile(dir, QStringLiteral("pairs.csv"), pairCsv());
    QString startedIn;
    // The chooser is set for the whole class and not for one dialog, and it refers to locals of
    // this test. It is therefore reset right after the click, before those locals go away.
    CSelectClossCsvDlg::SetFileChooserForTests([&](QWidget *, const QString &folder) {
        startedIn = folder;
        return csv;
    });
    testsupport::Told told;
    CSelectClossCsvDlg dialog(nullptr, salesForm(dir));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("サブ＿クロス集計CSVファイル選択"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1200")), Qt::LeftButton);
    CSelectClossCsvDlg::SetFileChooserForTests({});
    EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
    auto *preview = dialog.findChild<QTableWidget *>(QStringLiteral("1413"));
    // Six lines of the file, and its ten fields plus a leading column with the line number, which
    // is why row index 1 shows "2" below.
    EXPECT_EQ(preview->rowCount(), 6);
    EXPECT_EQ(preview->columnCount(), 11);
    EXPECT_EQ(preview->item(1, 0)->text(), QStringLiteral("2"));
    auto *fixed = dialog.findChild<QSpinBox *>(QStringLiteral("1404"));
    auto *items = dialog.findChild<QSpinBox *>(QStringLiteral("1406"));
    EXPECT_EQ(fixed->value(), 2);
    EXPECT_EQ(items->value(), 2);
    // 20 + 11 = 31 is one over the limit of 30, so accept() must give one message and leave the
    // dialog unfinished.
    fixed->setValue(20);
    items->setValue(11);
    dialog.accept();
    EXPECT_EQ(told.texts, QStringList{QStringLiteral("固定列数＋ﾃﾞｰﾀｱｲﾃﾑ数 は 30 以下にしてください")});
    // QDialog::Rejected is 0 as well, so this says only that the dialog was not accepted.
    EXPECT_EQ(dialog.result(), 0);
    fixed->setValue(2);
    items->setValue(2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("TestData/sales_@2@.csv"))));
}

} // namespace
