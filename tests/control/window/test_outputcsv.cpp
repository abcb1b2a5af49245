// The output dialog's CSV button from the control's toolbar: the choice of
// data for raw lines, the save dialog (cancel keeps the dialog open), the
// file against its golden copy and the control's messages.

#include "control/window/controldialogs.h"
#include "control/window/outputdialog.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/control/window/windowhost.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real output dialog, its CSV button clicked; the data choice and the
// save dialog scripted.
class CsvScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    int ShowOutput(QWidget *parent, const FileOutButtons &b, const StickerChoice &sheet) override
    {
        buttons = b;
        CFileOutDlg dialog(b, sheet, parent);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("id226")),
                          Qt::LeftButton);
        closed = dialog.result() == QDialog::Accepted;
        return 0;
    }
    int ChooseCsvData(QWidget *) override
    {
        ++choices;
        return choice;
    }
    QString AskSavePath(QWidget *, const SaveRequest &request) override
    {
        proposed = request.proposed;
        filter = request.filter;
        return savePath;
    }
    QStringList messages;
    QString filter;
    FileOutButtons buttons;
    bool closed = false;
    int choices = 0;
    int choice = 0;
    QString proposed;
    QString savePath;
};

struct CsvHost : FixtureWindowHost<CsvScript> {
    // The CSV fixture with the form's CSV mode `mode`.
    explicit CsvHost(int mode)
    {
        QByteArray form = readAll(testsupport::DataPath("/control/csvout.qvf"));
        form.replace("@CsvOutFg\r\n1", "@CsvOutFg\r\n" + QByteArray::number(mode));
        QFile out(dir.filePath(QStringLiteral("csvout.qvf")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(form);
        out.close();
        QFile::copy(testsupport::DataPath("/control/csvout.csv"), dir.filePath("csvout.csv"));
    }
    void load(bool second)
    {
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        TavrinX7 &c = control->control();
        c.Invoke(QStringLiteral("SetHomePath"), {dir.path()});
        c.Invoke(QStringLiteral("open"), {QStringLiteral("csvout.qvf")});
        c.Invoke(QStringLiteral("setData"), {QStringLiteral("csvout.csv")});
        if (second)
            c.Invoke(QStringLiteral("setData2"), {QStringLiteral("csvout.csv")});
        c.Invoke(QStringLiteral("printReport"), {0});
        window->show();
        ASSERT_TRUE(shown.wait(15000));
    }
    void clickOutput()
    {
        QAbstractButton *output = control->button(toolbar::kOutput);
        ASSERT_TRUE(output->isEnabled());
        QTest::mouseClick(output, Qt::LeftButton);
    }
};

} // namespace

TEST(OutputCsv, ValuesFromTheToolbarWithCancelAndAnUnwritableFile)
{
    CsvHost host(1);
    host.load(false);
    // Cancelled save dialog: the dialog stays, nothing written, nothing said.
    host.clickOutput();
    EXPECT_TRUE(host.dialogs.buttons.csv);
    EXPECT_FALSE(host.dialogs.buttons.excel);
    EXPECT_FALSE(host.dialogs.closed);
    EXPECT_EQ(host.dialogs.proposed, QStringLiteral("data.csv"));
    EXPECT_EQ(host.dialogs.filter, QStringLiteral("(*.CSV)"));
    EXPECT_EQ(host.dialogs.choices, 0);
    EXPECT_TRUE(host.dialogs.messages.isEmpty());
    // A folder in the file's place: told, the dialog stays.
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir(host.dir.path()).mkdir(QStringLiteral("taken")));
    host.clickOutput();
    EXPECT_FALSE(host.dialogs.closed);
    EXPECT_EQ(host.dialogs.messages, QStringList{QStringLiteral("ファイルが書き込みできません")});
    // Written: the golden file, the message, the dialog closed.
    host.dialogs.messages.clear();
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("data.csv"));
    host.clickOutput();
    EXPECT_TRUE(host.dialogs.closed);
    EXPECT_EQ(host.dialogs.messages, QStringList{QStringLiteral("CSVファイルを出力しました")});
    EXPECT_EQ(readAll(host.dialogs.savePath),
              readAll(testsupport::DataPath("/golden/control/csvout-values.csv")));
}

TEST(OutputCsv, RawLinesOfTheChosenData)
{
    CsvHost host(2);
    host.load(true);
    // The second data holds more lines than one: the user chooses; cancel
    // keeps the dialog open and asks for no file.
    host.dialogs.choice = -1;
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("raw.csv"));
    host.clickOutput();
    EXPECT_EQ(host.dialogs.choices, 1);
    EXPECT_FALSE(host.dialogs.closed);
    EXPECT_TRUE(host.dialogs.proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(host.dialogs.savePath));
    for (const int choice : {0, 1}) {
        host.dialogs.choice = choice;
        QFile::remove(host.dialogs.savePath);
        host.clickOutput();
        EXPECT_TRUE(host.dialogs.closed) << choice;
        EXPECT_EQ(readAll(host.dialogs.savePath),
                  readAll(testsupport::DataPath("/golden/control/csvout-raw.csv")))
            << choice;
    }
}

TEST(OutputCsv, TheChoiceDialogAnswersItsRadioButtons)
{
    COutCsvSelsct dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
    EXPECT_EQ(dialog.findChild<QRadioButton *>(QStringLiteral("id213"))->text(),
              QStringLiteral("メインCSVデータ"));
    EXPECT_EQ(dialog.findChild<QRadioButton *>(QStringLiteral("id214"))->text(),
              QStringLiteral("サブCSVデータ"));
    dialog.show();
    EXPECT_EQ(dialog.chosen(), 0);
    QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("id214")), Qt::LeftButton);
    EXPECT_EQ(dialog.chosen(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("id1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A further data set named with a sub-folder is read from that folder, not
// by its bare name from the main data's folder; a web page's "data/x.csv"
// and a script's "data\x.csv" alike.
TEST(OutputCsv, ASecondDataSetIsReadFromItsOwnSubFolder)
{
    for (const char *named : {"more/deeper/csvout2.csv", "more\\deeper\\csvout2.csv"}) {
        SCOPED_TRACE(named);
        CsvHost host(2);
        ASSERT_TRUE(QDir(host.dir.path()).mkpath(QStringLiteral("more/deeper")));
        ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/csvout.csv"),
                                host.dir.filePath(QStringLiteral("more/deeper/csvout2.csv"))));
        QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
        TavrinX7 &c = host.control->control();
        c.Invoke(QStringLiteral("SetHomePath"), {host.dir.path()});
        c.Invoke(QStringLiteral("open"), {QStringLiteral("csvout.qvf")});
        c.Invoke(QStringLiteral("setData"), {QStringLiteral("csvout.csv")});
        c.Invoke(QStringLiteral("setData2"), {QString::fromUtf8(named)});
        c.Invoke(QStringLiteral("printReport"), {0});
        host.window->show();
        ASSERT_TRUE(shown.wait(15000));
        EXPECT_TRUE(host.dialogs.messages.isEmpty())
            << host.dialogs.messages.join(u'\n').toStdString();
        EXPECT_TRUE(c.FailedReplays().isEmpty()) << c.FailedReplays().join(u' ').toStdString();
        // The sub data's own lines, written from the output dialog.
        host.dialogs.choice = 1;
        host.dialogs.savePath = host.dir.filePath(QStringLiteral("raw.csv"));
        host.clickOutput();
        EXPECT_TRUE(host.dialogs.closed);
        EXPECT_EQ(readAll(host.dialogs.savePath),
                  readAll(testsupport::DataPath("/golden/control/csvout-raw.csv")));
    }
}
