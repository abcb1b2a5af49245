// The print button's windows, headless: the password, report-choice, print
// and progress dialogs with scripted answers, and the print button of the
// control's window stepping through them into a PDF file on listed printers.

#include "control/window/controldialogs.h"
#include "control/window/printdialogs.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "output/print/printersystem.h"
#include "output/run/pdfrun.h"
#include "tests/control/window/windowhost.h"
#include "tests/support/cupsserver.h"
#include "tests/support/testpaths.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

constexpr int kWaitBound = 15000;  // ms: a bound, not a pause

template <class T>
T *part(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QStringLiteral("id%1").arg(id));
}

ListedPrinterSystem queues()
{
    ListedPrinterSystem s;
    const std::vector<PrinterPaper> papers{{QStringLiteral("A4"), 2100, 2970, 9},
                                           {QStringLiteral("Hagaki Own"), 1000, 1480, 43}};
    s.printers = {{QStringLiteral("Laser"), papers, {}},
                  {QStringLiteral("CupsPdf"), papers, {}},
                  {QStringLiteral("Gone"), {}, {}}};
    s.defaultName = QStringLiteral("Laser");
    s.bins[QStringLiteral("Laser")] = {{QStringLiteral("Tray 1"), 1, {}}};
    s.queues[QStringLiteral("Laser")] = {1, 3, QStringLiteral("Generic PCL Laser"),
                                         QStringLiteral("ipp://user:secret@host/printers/laser"),
                                         QStringLiteral("2階事務室")};
    s.queues[QStringLiteral("CupsPdf")] = {0, 0, QStringLiteral("Generic CUPS-PDF Printer"),
                                           QStringLiteral("cups-pdf:/"), QString()};
    return s;
}

// The listed queues, of which "Gone" cannot be opened.
struct Unopenable : ListedPrinterSystem {
    Unopenable() { static_cast<ListedPrinterSystem &>(*this) = ::queues(); }
    bool papers(const QString &printer, std::vector<PrinterPaper> *out) const override
    {
        return printer != QStringLiteral("Gone") && ListedPrinterSystem::papers(printer, out);
    }
};

PrintDialogRequest request(int pages = 5)
{
    PrintDialogRequest r;
    r.printer = QStringLiteral("Laser");
    r.maxPage = r.toPage = pages;
    r.settings.source = 1;
    return r;
}

// The jobs a run printed into files: out.pdf, out_2.pdf ... in turn, each by
// its document title.
QStringList jobTitles(const QString &first)
{
    QStringList titles;
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? first : output::pdf::SplitDocumentPath(first, n);
        if (!QFile::exists(path))
            return titles;
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(60000);
        QString title;
        for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(QStringLiteral("Title:")))
                title = line.mid(6).trimmed();
        }
        titles << title;
    }
}

int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt();
}

} // namespace

TEST(PrintWindows, PasswordDialogKeepsAskingUntilTheCheckSaysYes)
{
    QStringList typed;
    CPathWordDlg dialog([&](const QString &text) {
        typed << text;
        return text == QStringLiteral("secret");
    });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("印刷用パスワード"));
    QLineEdit *entry = part<QLineEdit>(&dialog, 202);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
    QTest::keyClicks(entry, QStringLiteral("wrong"));
    QTest::mouseClick(part<QPushButton>(&dialog, 209), Qt::LeftButton);
    // A wrong text: the entry is emptied and the dialog stays.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(entry->text().isEmpty());
    QTest::keyClicks(entry, QStringLiteral("secret"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(typed, (QStringList{QStringLiteral("wrong"), QStringLiteral("secret")}));
    // The typed text is not kept in the dialog.
    EXPECT_TRUE(entry->text().isEmpty());

    CPathWordDlg cancelled([](const QString &) { return true; });
    cancelled.show();
    QTest::mouseClick(part<QPushButton>(&cancelled, 2), Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(PrintWindows, ReportChoiceAnswersItsButtonsIds)
{
    const struct {
        int button;
        const char *caption;
    } rows[] = {{1, "全ﾚﾎﾟｰﾄ印刷"}, {7, "選択レポートのみ印刷"}, {2, "中止"}};
    for (const auto &row : rows) {
        CSelectAll dialog;
        dialog.show();
        QPushButton *button = part<QPushButton>(&dialog, row.button);
        ASSERT_NE(button, nullptr) << row.button;
        EXPECT_EQ(button->text(), QString::fromUtf8(row.caption));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), row.button);
        EXPECT_EQ(dialog.selectedOnly(), row.button == 7);
    }
}

TEST(PrintWindows, ProgressRangesAndTexts)
{
    CPrintProgress progress;
    EXPECT_EQ(progress.bar()->maximum(), 10);
    EXPECT_EQ(progress.bar()->value(), 0);
    progress.Start(6, 3);
    EXPECT_EQ(progress.bar()->minimum(), 0);
    EXPECT_EQ(progress.bar()->maximum(), 4);
    EXPECT_EQ(progress.bar()->value(), 1);
    EXPECT_TRUE(progress.text()->text().isEmpty());
    const struct {
        int page;
        int value;
        const char *text;
    } steps[] = {{3, 2, "1/4"}, {4, 3, "2/4"}, {6, 4, "4/4"}};
    for (const auto &s : steps) {
        progress.Step(s.page);
        EXPECT_EQ(progress.bar()->value(), s.value) << s.page;
        EXPECT_EQ(progress.text()->text(), QString::fromUtf8(s.text));
    }
    progress.Reset();
    EXPECT_EQ(progress.bar()->maximum(), 10);
    EXPECT_EQ(progress.bar()->value(), 0);
    EXPECT_TRUE(progress.text()->text().isEmpty());
}

TEST(PrintWindows, PrintDialogShowsTheQueueAndChecksOk)
{
    const Unopenable printers;
    CPrintDlg dialog(printers, request(5));
    QStringList told, asked;
    dialog.tell = [&](const QString &text) { told << text; };
    bool answer = false;
    dialog.ask = [&](const QString &text) {
        asked << text;
        return answer;
    };
    dialog.show();
    auto *box = part<QComboBox>(&dialog, 1470);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Laser"));
    EXPECT_EQ(part<QLabel>(&dialog, 1472)->text(),
              QStringLiteral("一時停止 印刷待ちドキュメント 3　個"));
    EXPECT_EQ(part<QLabel>(&dialog, 1473)->text(), QStringLiteral("Generic PCL Laser"));
    EXPECT_FALSE(part<QLabel>(&dialog, 1474)->text().contains(QStringLiteral("secret")));
    EXPECT_EQ(part<QLabel>(&dialog, 1478)->text(), QStringLiteral("2階事務室"));
    EXPECT_EQ(part<QLabel>(&dialog, 1491)->text(), QStringLiteral("A4"));
    EXPECT_EQ(part<QLabel>(&dialog, 1493)->text(), QStringLiteral("Tray 1"));
    EXPECT_TRUE(part<QLabel>(&dialog, 1494)->text().isEmpty());
    // "全て" at first: the range edits are off; copies 1, no collate.
    EXPECT_TRUE(part<QRadioButton>(&dialog, 1479)->isChecked());
    EXPECT_FALSE(part<QLineEdit>(&dialog, 1475)->isEnabled());
    auto *copies = part<QSpinBox>(&dialog, 1481);
    EXPECT_EQ(copies->value(), 1);
    EXPECT_FALSE(part<QCheckBox>(&dialog, 1482)->isEnabled());
    copies->stepDown();
    EXPECT_EQ(copies->value(), 1);
    copies->stepUp();
    EXPECT_TRUE(part<QCheckBox>(&dialog, 1482)->isEnabled());

    // A queue that cannot be opened: the old name back, with the message.
    box->setCurrentText(QStringLiteral("Gone"));
    dialog.OnPrinterChosen(QStringLiteral("Gone"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Laser"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.last(), QStringLiteral("ﾌﾟﾘﾝﾀを変更できませんでした"));

    // From 3 to 2 refused, the dialog stays; 9 is outside 1..5.
    part<QRadioButton>(&dialog, 1480)->click();
    EXPECT_TRUE(part<QLineEdit>(&dialog, 1475)->isEnabled());
    part<QLineEdit>(&dialog, 1475)->setText(QStringLiteral("3"));
    part<QLineEdit>(&dialog, 1476)->setText(QStringLiteral("2"));
    QTest::mouseClick(part<QPushButton>(&dialog, 1), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(told.last(), QStringLiteral("開始ページは終了ページより小さい値を設定してください。"));
    part<QLineEdit>(&dialog, 1476)->setText(QStringLiteral("9"));
    QTest::mouseClick(part<QPushButton>(&dialog, 1), Qt::LeftButton);
    EXPECT_EQ(told.last(),
              QStringLiteral("この値は有効な範囲を超えています。\n1から5の範囲で設定してください。"));
    part<QLineEdit>(&dialog, 1476)->setText(QStringLiteral("4"));

    // 51 copies ask; no keeps the dialog open with the copies back.
    copies->setValue(51);
    QTest::mouseClick(part<QPushButton>(&dialog, 1), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.last().contains(QStringLiteral("51")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(copies->value(), 51);
    answer = true;
    QTest::mouseClick(part<QPushButton>(&dialog, 1), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const PrintDialogRequest &r = dialog.Request();
    EXPECT_TRUE(r.pageRange);
    EXPECT_EQ(r.fromPage, 3);
    EXPECT_EQ(r.toPage, 4);
    EXPECT_EQ(r.settings.copies, 51);
    EXPECT_EQ(r.printer, QStringLiteral("Laser"));
}

TEST(PrintWindows, PrintDialogRestrictionPropertiesAndPrinterChange)
{
    const ListedPrinterSystem printers = queues();
    PrintDialogRequest only = request(1);
    only.restriction = 2;
    only.printer = QStringLiteral("CupsPdf");
    {
        CPrintDlg dialog(printers, only);
        auto *box = part<QComboBox>(&dialog, 1470);
        ASSERT_EQ(box->count(), 1);
        EXPECT_EQ(box->itemText(0), QStringLiteral("CupsPdf"));
        // One page: no page choice.
        EXPECT_FALSE(part<QRadioButton>(&dialog, 1480)->isEnabled());
    }

    CPrintDlg dialog(printers, request(3));
    dialog.tell = [](const QString &) {};
    int sheets = 0;
    dialog.properties = [&](PrintDialogRequest &r) {
        ++sheets;
        r.settings.paperCode = 43;
        r.settings.orientation = 2;
        r.settings.duplex = 2;
        return true;
    };
    dialog.show();
    QTest::mouseClick(part<QPushButton>(&dialog, 1471), Qt::LeftButton);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(part<QLabel>(&dialog, 1491)->text(), QStringLiteral("Hagaki Own"));
    EXPECT_EQ(part<QLabel>(&dialog, 1492)->text(), QStringLiteral("横"));
    EXPECT_EQ(part<QLabel>(&dialog, 1494)->text(), QStringLiteral("両面"));
    // Another queue takes the settings with it.
    auto *box = part<QComboBox>(&dialog, 1470);
    box->setCurrentText(QStringLiteral("CupsPdf"));
    dialog.OnPrinterChosen(QStringLiteral("CupsPdf"));
    EXPECT_EQ(part<QLabel>(&dialog, 1472)->text(), QStringLiteral("準備完了"));
    EXPECT_EQ(part<QLabel>(&dialog, 1474)->text(), QStringLiteral("cups-pdf:/"));
    QTest::mouseClick(part<QPushButton>(&dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Request().printer, QStringLiteral("CupsPdf"));
    EXPECT_EQ(dialog.Request().settings.paperCode, 43);
    EXPECT_EQ(dialog.Request().settings.duplex, 2);
    EXPECT_FALSE(dialog.Request().pageRange);
}

namespace {

// Scripted answers of the print button's dialogs; what was asked is kept.
class PrintScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    bool AskPrintPassword(QWidget *, const std::function<bool(const QString &)> &check) override
    {
        ++passwordAsked;
        for (const QString &text : passwords) {
            if (check(text))
                return true;
        }
        return false;
    }
    int ChooseReports(QWidget *) override
    {
        ++choiceAsked;
        return choice;
    }
    bool EditPrintJob(QWidget *, PrintDialogRequest &request) override
    {
        ++dialogAsked;
        lastRequest = request;
        if (edit)
            edit(request);
        return printOk;
    }
    void StartPrintProgress(QWidget *, int last, int first) override
    {
        progress << QStringLiteral("start %1 %2").arg(last).arg(first);
    }
    void StepPrintProgress(int page) override { progress << QStringLiteral("step %1").arg(page); }
    void HidePrintProgress() override { progress << QStringLiteral("hide"); }

    QStringList messages;
    QStringList passwords;
    int passwordAsked = 0;
    int choice = 7;
    int choiceAsked = 0;
    bool printOk = true;
    int dialogAsked = 0;
    PrintDialogRequest lastRequest;
    std::function<void(PrintDialogRequest &)> edit;
    QStringList progress;
};

// A control in a window over a temporary copy of the invoice, printing into
// out.pdf there on the listed printers.
struct PrintHost : FixtureWindowHost<PrintScript> {
    ListedPrinterSystem system = queues();

    PrintHost()
    {
        SetSystemPrinters(&system);
        control->control().SetAllowedOutputFolder(dir.path());
        control->control().SetPrintToFile(out());
    }
    ~PrintHost()
    {
        window.reset();
        SetSystemPrinters(nullptr);
    }
    QString out() const { return dir.filePath(QStringLiteral("out.pdf")); }
    void call(const char *method, const QStringList &arguments)
    {
        QVariantList args;
        for (const QString &a : arguments)
            args.append(a);
        control->control().Invoke(QString::fromUtf8(method), args);
    }
    bool show(const QString &data, const char *mode = "0")
    {
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        call("SetHomePath", {dir.path()});
        call("open", {QStringLiteral("invoice.qvf")});
        call("setData", {data});
        // printReport 1 prints only with the PDF output turned off.
        if (QByteArray(mode) == "1")
            call("setCommand", {QStringLiteral("pdf"), QStringLiteral("DeSelect"), QString(),
                                QString(), QString()});
        call("printReport", {QString::fromUtf8(mode)});
        window->show();
        return shown.wait(kWaitBound);
    }
    QAbstractButton *printButton() const { return control->button(toolbar::kPrint); }
};

} // namespace

TEST(PrintWindows, ThePrintButtonAsksThePrintDialogAndPrints)
{
    PrintHost host;
    ASSERT_TRUE(host.show(QStringLiteral("invoice.csv")));
    const int pages = host.control->GetRunPageCount();
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(host.printButton()->isEnabled());

    // Cancel: nothing printed, the preview shown again from its page.
    host.dialogs.printOk = false;
    QSignalSpy repainted(host.control, &TavrinXWidget::firstPageShown);
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.dialogAsked, 1);
    EXPECT_FALSE(QFile::exists(host.out()));
    EXPECT_TRUE(repainted.count() > 0 || repainted.wait(kWaitBound));
    EXPECT_EQ(host.dialogs.lastRequest.printer, QStringLiteral("Laser"));
    EXPECT_EQ(host.dialogs.lastRequest.maxPage, pages);
    // The dialog opens on the form's paper, whose name it shows from the start.
    EXPECT_EQ(host.dialogs.lastRequest.settings.paperCode, kPaperA4);
    {
        CPrintDlg shown(host.system, host.dialogs.lastRequest);
        EXPECT_EQ(part<QLabel>(&shown, 1491)->text(), QStringLiteral("A4"));
    }
    // One report: no report choice; no password.
    EXPECT_EQ(host.dialogs.choiceAsked, 0);
    EXPECT_EQ(host.dialogs.passwordAsked, 0);

    // OK with pages 2 to 2: one page printed, the progress over the range.
    host.dialogs.printOk = true;
    host.dialogs.edit = [](PrintDialogRequest &r) {
        r.pageRange = true;
        r.fromPage = r.toPage = 2;
    };
    host.dialogs.progress.clear();
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.dialogAsked, 2);
    ASSERT_TRUE(QFile::exists(host.out())) << host.dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(pdfPages(host.out()), 1);
    ASSERT_FALSE(host.dialogs.progress.isEmpty());
    EXPECT_TRUE(host.dialogs.progress.contains(QStringLiteral("start 2 2")))
        << host.dialogs.progress.join(u',').toStdString();
    EXPECT_EQ(host.dialogs.progress.constLast(), QStringLiteral("hide"));
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();

    // The pages still step through the preview after a print.
    QString error;
    EXPECT_TRUE(host.control->StepEveryPage([](int, const QImage &) { return true; }, &error))
        << error.toStdString();
}

TEST(PrintWindows, ThePrintPasswordIsAskedAndCheckedByTheControl)
{
    PrintHost host;
    QFile data(host.dir.filePath(QStringLiteral("locked.csv")));
    ASSERT_TRUE(data.open(QIODevice::Append));
    QFile plain(host.dir.filePath(QStringLiteral("invoice.csv")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    data.write(plain.readAll());
    data.write("[@PathWord]\nsecret\n");
    data.close();
    ASSERT_TRUE(host.show(QStringLiteral("locked.csv")));

    host.dialogs.passwords = {QStringLiteral("wrong")};
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.passwordAsked, 1);
    EXPECT_EQ(host.dialogs.messages, QStringList{QStringLiteral("パスワードは正しくありません")});
    EXPECT_EQ(host.dialogs.dialogAsked, 0);
    EXPECT_FALSE(QFile::exists(host.out()));

    host.dialogs.passwords = {QStringLiteral("wrong"), QStringLiteral("secret")};
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.passwordAsked, 2);
    EXPECT_EQ(host.dialogs.dialogAsked, 1);
    EXPECT_TRUE(QFile::exists(host.out()));
}

TEST(PrintWindows, AChainAsksWhichReportsAndModeThreePrintsItWithoutAsking)
{
    const QStringList kChainTitles{QStringLiteral("invoice.qvf_1"), QStringLiteral("objects.qvf_2")};
    {
        PrintHost host;
        ASSERT_TRUE(host.show(QStringLiteral("chain.csv")));
        ASSERT_GE(host.control->control().ReportCount(), 2);
        host.dialogs.choice = 2;  // "中止"
        QTest::mouseClick(host.printButton(), Qt::LeftButton);
        EXPECT_EQ(host.dialogs.choiceAsked, 1);
        EXPECT_EQ(host.dialogs.dialogAsked, 0);
        EXPECT_FALSE(QFile::exists(host.out()));

        host.dialogs.choice = 1;  // every report: the first job's dialog only
        QTest::mouseClick(host.printButton(), Qt::LeftButton);
        EXPECT_EQ(host.dialogs.choiceAsked, 2);
        EXPECT_EQ(host.dialogs.dialogAsked, 1);
        // One job per report of the chain, each named by its own.
        EXPECT_EQ(jobTitles(host.out()), kChainTitles)
            << host.dialogs.messages.join(u'\n').toStdString();
    }
    PrintHost host;
    ASSERT_TRUE(host.show(QStringLiteral("chain.csv"), "3"));
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.choiceAsked, 0);
    EXPECT_EQ(host.dialogs.dialogAsked, 0);
    EXPECT_EQ(jobTitles(host.out()), kChainTitles)
        << host.dialogs.messages.join(u'\n').toStdString();
}

TEST(PrintWindows, PrintReportOneShowsTheDialogAndNoOutputDisablesTheButton)
{
    PrintHost host;
    host.dialogs.printOk = false;
    ASSERT_TRUE(host.show(QStringLiteral("invoice.csv"), "1"));
    EXPECT_EQ(host.dialogs.dialogAsked, 1);
    EXPECT_FALSE(QFile::exists(host.out()));

    PrintHost quiet;
    ASSERT_TRUE(quiet.show(QStringLiteral("invoice.csv"), "-1"));
    EXPECT_FALSE(quiet.printButton()->isEnabled());
}

namespace {


// The print host on the private cupsd's queues, printing to them rather than
// into a file; empty cups() when the server is not running.
struct QueueHost {
    QueueHost()
    {
        host = std::make_unique<PrintHost>();
        SetSystemPrinters(&queues);
        host->control->control().SetPrintToFile(QString());
    }
    ~QueueHost() { host.reset(); }
    // The jobs the queue finished once `count` more than `before` have.
    std::map<int, QString> waitForJobs(size_t before, size_t count) const
    {
        return testsupport::WaitForJobs(cups, before, count, kWaitBound);
    }
    const testsupport::PrivateCupsServer server;
    const QString cups = server.folder;
    QtPrinterSystem queues;
    std::unique_ptr<PrintHost> host;
};

} // namespace

// 印刷 → 全ﾚﾎﾟｰﾄ印刷 on a real queue: the chain is read again from the first
// report's data and every report goes to the queue as a job of its own.
TEST(PrintWindows, EveryReportOfAChainReachesTheQueue)
{
    QueueHost q;
    ASSERT_FALSE(q.cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    PrintHost &host = *q.host;
    ASSERT_TRUE(host.show(QStringLiteral("chain.csv")));
    ASSERT_GE(host.control->control().ReportCount(), 2);
    const size_t before = testsupport::FinishedJobs(q.cups).size();
    host.dialogs.choice = 1;
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.dialogAsked, 1);
    EXPECT_EQ(host.dialogs.lastRequest.printer, QStringLiteral("norvale-pdf"));
    const std::map<int, QString> jobs = q.waitForJobs(before, 2);
    ASSERT_EQ(jobs.size(), before + 2) << host.dialogs.messages.join(u'\n').toStdString();
    auto last = jobs.rbegin();
    EXPECT_TRUE(last->second.startsWith(QStringLiteral("title=objects.qvf_2\n")))
        << last->second.toStdString();
    ++last;
    EXPECT_TRUE(last->second.startsWith(QStringLiteral("title=invoice.qvf_1\n")))
        << last->second.toStdString();
}

// The print button on a form of landscape JIS B5 naming its tray: the job is
// set up for the form's paper and takes the tray as the queue's InputSlot.
TEST(PrintWindows, ThePrintButtonsJobHasTheFormsPaperAndTray)
{
    QueueHost q;
    ASSERT_FALSE(q.cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    PrintHost &host = *q.host;
    QFile form(host.dir.filePath(QStringLiteral("invoice.qvf")));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    QByteArray bytes = form.readAll();
    form.close();
    ASSERT_TRUE(bytes.contains("A4,0,2970,2100,0"));
    bytes.replace("A4,0,2970,2100,0", "B5,1,2570,1820,0");
    bytes += "\r\n@PrintDevice\r\nnorvale-pdf\r\n\r\n@PrintDefaultSource\r\n2\r\n";
    ASSERT_TRUE(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
    form.write(bytes);
    form.close();
    ASSERT_TRUE(host.show(QStringLiteral("invoice.csv")));
    const size_t before = testsupport::FinishedJobs(q.cups).size();
    QTest::mouseClick(host.printButton(), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.dialogAsked, 1);
    EXPECT_EQ(host.dialogs.lastRequest.settings.paperCode, 13);  // JIS B5
    const std::map<int, QString> jobs = q.waitForJobs(before, 1);
    ASSERT_EQ(jobs.size(), before + 1) << host.dialogs.messages.join(u'\n').toStdString();
    const QString &job = jobs.rbegin()->second;
    const QStringList options =
        job.section(QStringLiteral("options="), 1).section(u'\n', 0, 0).split(u' ');
    EXPECT_TRUE(options.contains(QStringLiteral("media=B5"))) << job.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("InputSlot=Lower"))) << job.toStdString();
}

namespace {

// Two pages on the private cupsd's default queue, at the queue's own tray.
PrintDialogRequest queueRequest()
{
    PrintDialogRequest r = request(2);
    r.printer = QStringLiteral("norvale-pdf");
    r.settings.source = 0;
    return r;
}

} // namespace

// The print dialog on the private cupsd's queues: an accepting queue is ready,
// one that refuses jobs (cupsreject) is not, although both are idle.
TEST(PrintWindows, ARefusingQueueIsNotShownReady)
{
    const testsupport::PrivateCupsServer server;
    ASSERT_FALSE(server.folder.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    {
        QtPrinterSystem printers;
        CPrintDlg dialog(printers, queueRequest());
        dialog.show();
        EXPECT_EQ(part<QLabel>(&dialog, 1472)->text(), QStringLiteral("準備完了"));
        auto *box = part<QComboBox>(&dialog, 1470);
        const int refusing = box->findText(QStringLiteral("norvale-reject"));
        ASSERT_GE(refusing, 0);
        box->setCurrentIndex(refusing);
        emit box->textActivated(box->currentText());
        EXPECT_EQ(part<QLabel>(&dialog, 1472)->text(), QStringLiteral("一時停止*"));
    }
}

// 印刷 → 全ﾚﾎﾟｰﾄ印刷 over a chain whose two forms name two queues, the print
// dialog left as it opened: each report goes to its own form's queue. When
// the second form names a queue that refuses jobs, its report is not printed
// elsewhere: the window says so and only the first job is printed.
TEST(PrintWindows, EachReportOfAChainGoesToItsFormsQueue)
{
    const struct {
        const char *secondQueue;
        QStringList printers;  // the queues of the jobs printed, in turn
        QStringList messages;
    } rows[] = {
        {"norvale-pdf2", {QStringLiteral("norvale-pdf"), QStringLiteral("norvale-pdf2")}, {}},
        {"norvale-reject", {QStringLiteral("norvale-pdf")},
         {QStringLiteral("[norvale-reject]に印刷できません")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.secondQueue);
        QueueHost q;
        ASSERT_FALSE(q.cups.isEmpty()) << "the private cupsd did not start";
        PrintHost &host = *q.host;
        // The form's printer as its own section, after the header's first.
        const auto namePrinter = [&host](const char *form, const QByteArray &queue) {
            QFile file(host.dir.filePath(QString::fromLatin1(form)));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            QByteArray text = file.readAll();
            file.close();
            const QByteArray eol = text.contains("\r\n") ? "\r\n" : "\n";
            const qsizetype blank = text.indexOf(eol + eol);
            if (blank < 0)
                return false;
            text.insert(blank + 2 * eol.size(), "@PrintDevice" + eol + queue + eol + eol);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                   && file.write(text) == text.size();
        };
        ASSERT_TRUE(namePrinter("invoice.qvf", "norvale-pdf"));
        ASSERT_TRUE(namePrinter("objects.qvf", row.secondQueue));
        // The invoice's data, then one more report on the second form.
        for (const auto &[name, text] :
             {std::pair{"two.csv", "B-001,商品,1,100\n[@Chain]\nthe-second.csv,objects.qvf\n"},
              std::pair{"the-second.csv", "C-001,第二,2,200\n"}}) {
            QFile data(host.dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
            data.write(text);
        }
        ASSERT_TRUE(host.show(QStringLiteral("two.csv")));
        ASSERT_GE(host.control->control().ReportCount(), 2);
        const size_t before = testsupport::FinishedJobs(q.cups).size();
        host.dialogs.choice = 1;  // 全ﾚﾎﾟｰﾄ印刷
        QTest::mouseClick(host.printButton(), Qt::LeftButton);
        EXPECT_EQ(host.dialogs.dialogAsked, 1);
        EXPECT_EQ(host.dialogs.lastRequest.printer, QStringLiteral("norvale-pdf"));
        const std::map<int, QString> jobs = q.waitForJobs(before, size_t(row.printers.size()));
        QStringList printers;
        for (auto it = jobs.begin(); it != jobs.end(); ++it) {
            if (std::distance(jobs.begin(), it) >= std::ptrdiff_t(before))
                printers << it->second.section(QStringLiteral("printer="), 1).section(u'\n', 0, 0);
        }
        EXPECT_EQ(printers.join(u',').toStdString(), row.printers.join(u',').toStdString());
        EXPECT_EQ(host.dialogs.messages.join(u'\n').toStdString(),
                  row.messages.join(u'\n').toStdString());
    }
}

// The preview's page area on a default queue that prints A4 from 72 pt
// (25.4 mm) in from the left and 36 pt (12.7 mm) from the top: the page's
// printable area starts there, not at the 5 mm of no printer.
TEST(PrintWindows, ThePagesAreaIsTheDefaultQueuesImageableArea)
{
    const testsupport::PrivateCupsServer server;
    ASSERT_FALSE(server.folder.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    qputenv("PRINTER", "norvale-pdf2");
    {
        QtPrinterSystem queues;
        SetSystemPrinters(&queues);
        FixtureWindowHost<PrintScript> host;
        ASSERT_TRUE(host.ShowInvoice());
        const QRect area = host.control->control().PrinterPageArea();
        EXPECT_EQ(area.left(), 254);
        EXPECT_EQ(area.top(), 127);
        SetSystemPrinters(nullptr);
    }
    qunsetenv("PRINTER");
}

// "部単位で印刷" swaps the two pictures beside it (each page twice, or set
// by set); the range words are greyed with their edits while "全て" holds.
TEST(PrintWindows, TheCollatePicturesAndTheRangeWords)
{
    const ListedPrinterSystem printers = queues();
    CPrintDlg dialog(printers, request(5));
    dialog.show();
    auto *uncollated = part<QLabel>(&dialog, 1489);
    auto *collated = part<QLabel>(&dialog, 1490);
    ASSERT_TRUE(uncollated && collated);
    EXPECT_FALSE(uncollated->pixmap().isNull());
    EXPECT_FALSE(collated->pixmap().isNull());
    EXPECT_TRUE(uncollated->isVisible());
    EXPECT_FALSE(collated->isVisible());
    const auto word = [&dialog](const char *text) {
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text() == QString::fromUtf8(text))
                return label;
        return static_cast<QLabel *>(nullptr);
    };
    ASSERT_TRUE(word("ページから") && word("ページまで"));
    EXPECT_FALSE(word("ページから")->isEnabled());
    EXPECT_FALSE(word("ページまで")->isEnabled());

    part<QSpinBox>(&dialog, 1481)->setValue(2);
    QTest::mouseClick(part<QCheckBox>(&dialog, 1482), Qt::LeftButton, {},
                      QPoint(4, part<QCheckBox>(&dialog, 1482)->height() / 2));
    EXPECT_TRUE(part<QCheckBox>(&dialog, 1482)->isChecked());
    EXPECT_TRUE(collated->isVisible());
    EXPECT_FALSE(uncollated->isVisible());
    // Back to one copy: collation off, the page-by-page picture again.
    part<QSpinBox>(&dialog, 1481)->setValue(1);
    EXPECT_TRUE(uncollated->isVisible());
    EXPECT_FALSE(collated->isVisible());

    // Each button clicked on its mark.
    const auto clickMark = [](QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    };
    clickMark(part<QRadioButton>(&dialog, 1480));
    EXPECT_TRUE(word("ページから")->isEnabled());
    EXPECT_TRUE(word("ページまで")->isEnabled());
    clickMark(part<QRadioButton>(&dialog, 1479));
    EXPECT_FALSE(word("ページから")->isEnabled());
}

// "プロパティ" on a JIS B5 job across the paper: Qt's page set-up opens on
// the job's paper, not the queue's default A4, and OK keeps it.
TEST(PrintWindows, ThePropertiesShowTheJobsPaper)
{
    const testsupport::PrivateCupsServer server;
    ASSERT_FALSE(server.folder.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    {
        QtPrinterSystem printers;
        PrintDialogRequest r = queueRequest();
        r.settings.paperCode = 13;
        r.settings.orientation = 2;
        CPrintDlg dialog(printers, r);
        dialog.show();
        QString shown;
        bool across = false;
        {
            ModalAnswers answer([&](QWidget *modal) {
                auto *setup = qobject_cast<QDialog *>(modal);
                auto *papers = modal->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                if (!setup || !papers)
                    return;
                shown = papers->currentText();
                if (auto *landscape = modal->findChild<QRadioButton *>(QStringLiteral("landscape")))
                    across = landscape->isChecked();
                setup->accept();
            });
            QTest::mouseClick(part<QPushButton>(&dialog, 1471), Qt::LeftButton);
        }
        EXPECT_EQ(shown, QStringLiteral("JIS B5"));
        EXPECT_TRUE(across);
        EXPECT_EQ(dialog.Request().settings.paperCode, 13);
        EXPECT_EQ(dialog.Request().settings.orientation, 2);
        EXPECT_EQ(part<QLabel>(&dialog, 1491)->text(), QStringLiteral("JIS B5"));
    }
}
