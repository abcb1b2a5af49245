// The information button's dialogs, headless: the About texts, the text-code
// mapping, the error list, the archive password and the form picker with
// scripted answers; from the control's toolbar the error list with Shift,
// the About box otherwise, and a text-code change that reads the report on
// show again.

#include "control/window/controldialogs.h"
#include "control/window/infodialogs.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/control/window/windowhost.h"
#include "tests/support/testpaths.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitBound = 15000;  // ms: a bound, not a pause

template <class T>
T *part(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QStringLiteral("id%1").arg(id));
}

} // namespace

TEST(InfoDialogs, AboutTextsAndTextCodes)
{
    const AboutTexts plain = AboutTextsFor(0, QStringLiteral("8.0.0"), QStringLiteral("7.1"));
    EXPECT_EQ(plain.title, QStringLiteral("About TavrinX Control"));
    EXPECT_EQ(plain.controlLine, QStringLiteral("TavrinX Control, Version 8.0.0"));
    EXPECT_EQ(plain.formLine, QStringLiteral("Form File,         Version 7.1"));
    EXPECT_TRUE(plain.icon);
    const AboutTexts own = AboutTextsFor(1, QStringLiteral("8.0.0"), QStringLiteral("7.1"));
    EXPECT_EQ(own.title, QStringLiteral("About Control"));
    EXPECT_EQ(own.controlLine, QStringLiteral("Control,    Version 8.0.0"));
    EXPECT_EQ(own.formLine, QStringLiteral("Form File, Version 7.1"));
    EXPECT_FALSE(own.icon);

    const struct {
        int code, index;
    } rows[] = {{8, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, -1}, {5, -1}};
    for (const auto &r : rows) {
        EXPECT_EQ(TextCodeIndex(r.code), r.index) << r.code;
        if (r.index >= 0) {
            EXPECT_EQ(TextCodeOfIndex(r.index), r.code);
        }
    }
    EXPECT_EQ(TextCodeOfIndex(-1), -1);
}

TEST(InfoDialogs, ErrorListPasswordTextCodeAndPicker)
{
    CErrLiatDlg errors(QStringLiteral("1行目 エラー\n2行目 エラー\n"));
    EXPECT_EQ(errors.windowTitle(), QStringLiteral("エラーリスト"));
    ASSERT_EQ(errors.list()->count(), 3);
    EXPECT_EQ(errors.list()->item(1)->text(), QStringLiteral("2行目 エラー"));
    EXPECT_TRUE(errors.list()->item(2)->text().isEmpty());
    EXPECT_EQ(CErrLiatDlg(QStringLiteral("one")).list()->count(), 1);

    CFilePassword password;
    password.show();
    EXPECT_EQ(password.entry()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(password.entry(), QStringLiteral("pass"));
    QTest::mouseClick(part<QPushButton>(&password, 1), Qt::LeftButton);
    EXPECT_EQ(password.result(), QDialog::Accepted);
    EXPECT_EQ(password.password(), QStringLiteral("pass"));
    CFilePassword cancelled;
    cancelled.show();
    QTest::keyClicks(cancelled.entry(), QStringLiteral("x"));
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.password().isEmpty());

    CTextCodeType codes(TextCodeIndex(1));
    EXPECT_EQ(codes.windowTitle(), QStringLiteral("テキストの文字コード"));
    EXPECT_TRUE(part<QRadioButton>(&codes, 212)->isChecked());
    EXPECT_EQ(part<QRadioButton>(&codes, 214)->text(), QStringLiteral("UTF8"));
    codes.show();
    part<QRadioButton>(&codes, 214)->click();
    QTest::mouseClick(part<QPushButton>(&codes, 1), Qt::LeftButton);
    EXPECT_EQ(codes.index(), 3);

    CEasyFileSelectDlg picker({QStringLiteral("a.qvf"), QStringLiteral("b.qvf"),
                               QStringLiteral("c.qvf")});
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("フォームファイル選択"));
    EXPECT_EQ(picker.list()->currentRow(), 0);
    EXPECT_EQ(picker.chosen(), 0);
    picker.show();
    QListWidgetItem *third = picker.list()->item(2);
    const QRect rect = picker.list()->visualItemRect(third);
    QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(picker.list()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(picker.chosen(), 2);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST(InfoDialogs, AboutBoxChangesTheTextCodeThroughItsDialog)
{
    const AboutTexts texts = AboutTextsFor(0, QStringLiteral("8.0.0"), QStringLiteral("7.1"));
    CAboutDlg about(texts, 1, false);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About TavrinX Control"));
    EXPECT_EQ(part<QLabel>(&about, 208)->text(), texts.controlLine);
    EXPECT_EQ(part<QLabel>(&about, 211)->text(), texts.formLine);
    about.show();
    EXPECT_FALSE(part<QPushButton>(&about, 237)->isVisible());
    int shownWith = -5;
    about.askTextCode = [&](int index) {
        shownWith = index;
        return 3;
    };
    QTest::mouseClick(part<QPushButton>(&about, 210), Qt::LeftButton);
    EXPECT_EQ(shownWith, 1);
    EXPECT_EQ(about.textCode(), 3);
    // Cancelled: the code stays.
    about.askTextCode = [](int) { return -2; };
    QTest::mouseClick(part<QPushButton>(&about, 210), Qt::LeftButton);
    EXPECT_EQ(about.textCode(), 3);

    CAboutDlg own(AboutTextsFor(1, QString(), QString()), -1, true);
    own.show();
    EXPECT_FALSE(part<QLabel>(&own, 212)->isVisible());
    EXPECT_TRUE(part<QPushButton>(&own, 237)->isVisible());
}

namespace {

class InfoScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    void ShowErrorList(QWidget *, const QString &text) override { errorLists << text; }
    int ShowAbout(QWidget *, const AboutTexts &texts, int textCode, bool pdfButton,
                  bool plain) override
    {
        abouts << texts.title + (pdfButton ? QStringLiteral(" pdf") : QString())
                      + (plain ? QStringLiteral(" plain") : QString());
        lines << texts.controlLine + u'|' + texts.formLine;
        shownCode = textCode;
        return newCode ? newCode : textCode;
    }
    int ChooseFile(QWidget *, const QStringList &names) override
    {
        offered = names;
        return 1;
    }

    QStringList messages, errorLists, abouts, offered, lines;
    int shownCode = -5;
    int newCode = 0;
};

struct InfoHost : FixtureWindowHost<InfoScript> {
    QVariant call(const char *method, const QVariantList &arguments)
    {
        return control->control().Invoke(QString::fromUtf8(method), arguments);
    }
    bool show(const QString &form, const QString &data)
    {
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        call("SetHomePath", {dir.path()});
        call("open", {form});
        call("setData", {data});
        call("printReport", {QStringLiteral("0")});
        window->show();
        return shown.wait(kWaitBound);
    }
};

} // namespace

TEST(InfoDialogs, TheInformationButtonsFromTheToolbar)
{
    InfoHost host;
    QFile::copy(testsupport::DataPath("/control/errors.csv"), host.dir.filePath("bad.csv"));
    ASSERT_TRUE(host.show(QStringLiteral("invoice.qvf"), QStringLiteral("invoice.csv")));
    // Shift without errors: the About box.
    host.control->OnInfo(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(host.dialogs.abouts, QStringList{QStringLiteral("About TavrinX Control pdf")});
    EXPECT_TRUE(host.dialogs.errorLists.isEmpty());
    QTest::mouseClick(host.control->button(toolbar::kInfo), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.abouts.size(), 2);
    // The control's file version (8, 0, 0, 45) and the form's editor version.
    EXPECT_EQ(host.dialogs.lines.constLast(),
              QStringLiteral("TavrinX Control, Version 8.0.0.45|Form File,         Version 8,0,0,0"));
    // The script's AboutBox: the plain box.
    host.call("AboutBox", {});
    EXPECT_EQ(host.dialogs.abouts.constLast(), QStringLiteral("About TavrinX Control plain"));
    EXPECT_TRUE(host.dialogs.lines.constLast().startsWith(
        QStringLiteral("TavrinX Control, Version 8.0.0.45|")));

    // Errors collected: Shift shows their list.
    host.call("setData", {QStringLiteral("bad.csv")});
    const QString errors = host.control->control().ReportErrorText();
    ASSERT_FALSE(errors.isEmpty());
    host.control->OnInfo(Qt::ShiftModifier);
    EXPECT_EQ(host.dialogs.errorLists, QStringList{errors});
    // Without Shift: the About box all the same.
    host.control->OnInfo({});
    EXPECT_EQ(host.dialogs.errorLists.size(), 1);
    EXPECT_EQ(host.dialogs.abouts.size(), 4);
}

TEST(InfoDialogs, ATextCodeChangeReadsTheReportOnShowAgain)
{
    InfoHost host;
    ASSERT_TRUE(host.show(QStringLiteral("invoice.qvf"), QStringLiteral("chain.csv")));
    ASSERT_GE(host.control->control().ReportCount(), 2);
    host.control->OnNextReport();
    ASSERT_EQ(host.control->control().CurrentReport(), 2);
    const QString form = host.control->control().FormName();
    EXPECT_EQ(form, QStringLiteral("objects.qvf"));
    host.dialogs.newCode = 3;
    QSignalSpy again(host.control, &TavrinXWidget::firstPageShown);
    host.control->OnInfo({});
    ASSERT_TRUE(again.count() > 0 || again.wait(kWaitBound));
    EXPECT_EQ(host.dialogs.shownCode, -1);
    EXPECT_EQ(host.control->control().DataTextCode(), 3);
    // Still the second report, in its own form, from page 1.
    EXPECT_EQ(host.control->control().CurrentReport(), 2);
    EXPECT_EQ(host.control->control().FormName(), form);
    EXPECT_EQ(host.control->control().CurrentPage(), 1);
    QString error;
    EXPECT_TRUE(host.control->StepEveryPage([](int, const QImage &) { return true; }, &error))
        << error.toStdString();
}

TEST(InfoDialogs, AFormNamePatternOpensItsFileOrAsksAmongSeveral)
{
    InfoHost host;
    ASSERT_TRUE(host.show(QStringLiteral("inv*.qvf"), QStringLiteral("invoice.csv")));
    EXPECT_EQ(host.control->control().FormName(), QStringLiteral("invoice.qvf"));
    EXPECT_TRUE(host.dialogs.offered.isEmpty());
    host.call("open", {QStringLiteral("*.qvf")});
    EXPECT_EQ(host.dialogs.offered, (QStringList{"invoice.qvf", "objects.qvf"}));
    EXPECT_EQ(host.control->control().FormName(), QStringLiteral("objects.qvf"));
}
