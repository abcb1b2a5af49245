// The web host's bridge and its rules for pages, without a web engine: the
// test calls the bridge's slots as a page's script would.

#include "control/web/webbridge.h"

#include "control/web/webcallpolicy.h"
#include "control/window/controldialogs.h"
#include "control/window/tavrinxwidget.h"
#include "engine/base/textfile.h"
#include "output/print/printersystem.h"
#include "output/pdf/pdfsettings.h"
#include "platform/settings.h"
#include "control/window/toolbar.h"
#include "tests/control/web/lookupwatch.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "tests/output/excel/templatefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWaitBound = 10000;  // ms
// The web home an untrusted page's rules are checked against where the
// fixture folder stands in for its server.
const QString kServer = QStringLiteral("https://forms.example/app/");

class ScriptedDialogs : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override
    {
        messages.append(text);
        if (whileOpen)
            whileOpen();
    }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    bool EditPrintJob(QWidget *, PrintDialogRequest &) override
    {
        ++printDialogs;
        return printOk;
    }

    // The output dialog's CSV button pressed; the save and PDF dialogs
    // answered as scripted.
    int ShowOutput(QWidget *parent, const FileOutButtons &buttons, const StickerChoice &) override
    {
        if (excelOnce) {
            excelOnce = false;
            return kOutputExcelRequested;
        }
        csvWritten = buttons.csv && buttons.writeCsv && buttons.writeCsv(parent);
        return 0;
    }
    QString AskSavePath(QWidget *, const SaveRequest &request) override
    {
        proposals << request.proposed;
        return savePath;
    }
    bool EditPdfPrint(QWidget *, PDFPROPINFO &info, const QString &) override
    {
        ++pdfDialogs;
        info.nSaveCheck = 1;
        info.nSaveToOpen = 1;
        return true;
    }
    void OpenWrittenFile(const QString &path) override { opened << path; }

    QStringList messages;
    int printDialogs = 0;
    bool printOk = false;
    std::function<void()> whileOpen;
    bool csvWritten = false;
    bool excelOnce = false;  // the output dialog's Excel button, once
    QStringList proposals;
    QString savePath;
    int pdfDialogs = 0;
    QStringList opened;
};

struct Answer {
    int call;
    QVariant result;
    QString error;
};

struct Page {
    explicit Page(bool trusted = true, const QString &home = testsupport::DataPath("/control"))
        : bridge(&surface, &dialogs)
    {
        bridge.Reset(WebCallPolicy(trusted, home), home);
        bridge.SetLog([this](const QString &line) { log.append(line); });
        QObject::connect(&bridge, &WebBridge::answered,
                         [this](int call, const QVariant &result, const QString &error) {
                             answers.push_back({call, result, error});
                         });
        surface.resize(800, 600);
    }
    void call(int number, const QString &name, const QVariantList &arguments = {})
    {
        bridge.invoke(1, number, name, arguments);
    }
    void start()
    {
        bridge.control(1)->OnTimer(TavrinXWidget::kStartTimer);
    }
    // Control 1 with `form` and `data` of the page's home (calls 1 to 3),
    // laid over the whole surface and started: null when its first page does
    // not show.
    TavrinXWidget *showForm(const QString &form, const QString &data)
    {
        bridge.create(1);
        call(1, QStringLiteral("open"), {form});
        call(2, QStringLiteral("setData"), {data});
        call(3, QStringLiteral("printReport"), {0});
        bridge.place(1, 0, 0, 800, 600);
        surface.show();
        TavrinXWidget *control = bridge.control(1);
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        start();
        return shown.count() > 0 || shown.wait(kWaitBound) ? control : nullptr;
    }

    QWidget surface;
    ScriptedDialogs dialogs;
    WebBridge bridge;
    QStringList log;
    std::vector<Answer> answers;
};

TEST(WebBridge, MethodNamesReachTheControlWhateverTheirCase)
{
    Page page;
    page.bridge.create(1);
    ASSERT_NE(page.bridge.control(1), nullptr);
    page.call(1, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    page.call(2, QStringLiteral("PrintReport"), {0});
    page.call(3, QStringLiteral("printreport"), {0});
    page.call(4, QStringLiteral("printReport"), {0});
    page.call(5, QStringLiteral("setPreviewZoom"), {100});
    page.call(6, QStringLiteral("PrintTheReport"), {0});
    ASSERT_EQ(page.answers.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page.answers[i].call, i + 1);
        EXPECT_EQ(page.answers[i].result, QVariant(true)) << i;
        EXPECT_TRUE(page.answers[i].error.isEmpty()) << page.answers[i].error.toStdString();
    }
    // A method without a result answers null; an unknown name is an error.
    EXPECT_FALSE(page.answers[4].result.isValid());
    EXPECT_TRUE(page.answers[4].error.isEmpty());
    EXPECT_EQ(page.answers[5].call, 6);
    EXPECT_TRUE(page.answers[5].error.contains(QStringLiteral("no such method")));
    EXPECT_FALSE(page.bridge.allTrue());
    EXPECT_EQ(page.log.at(1), QStringLiteral("call PrintReport(0) = TRUE"));

    // The stored calls replay at the start: page 1 of the invoice with data.
    page.start();
    EXPECT_TRUE(page.dialogs.messages.isEmpty()) << page.dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(page.bridge.control(1)->control().FormName(), QStringLiteral("invoice.qvf"));
    EXPECT_GE(page.bridge.control(1)->control().RunPageCount(), 2);
    EXPECT_EQ(page.log.constLast(), QStringLiteral("started: control 1"));
}

TEST(WebBridge, CallsWaitWhileAMessageOfTheControlIsOpen)
{
    Page page;
    page.bridge.create(1);
    page.start();
    // No form: printReport shows a message; a call arriving meanwhile waits.
    size_t answeredWhileOpen = 99;
    page.dialogs.whileOpen = [&] {
        page.dialogs.whileOpen = nullptr;
        page.call(11, QStringLiteral("setPreviewZoom"), {100});
        answeredWhileOpen = page.answers.size();
    };
    QSignalSpy answered(&page.bridge, &WebBridge::answered);
    page.call(10, QStringLiteral("printReport"), {0});
    EXPECT_EQ(answeredWhileOpen, 0u);
    ASSERT_EQ(page.dialogs.messages, QStringList{QStringLiteral("フォームファイルが設定されていません")});
    while (page.answers.size() < 2 && answered.wait(kWaitBound)) {
    }
    ASSERT_EQ(page.answers.size(), 2u);
    EXPECT_EQ(page.answers[0].call, 10);
    EXPECT_EQ(page.answers[0].result, QVariant(false));
    EXPECT_EQ(page.answers[1].call, 11);
    EXPECT_TRUE(page.log.contains(QStringLiteral("message: フォームファイルが設定されていません")));
}

// A new document while a dialog of the control is open: the control is
// detached at once, its later dialogs answer as cancelled without showing,
// the call that opened the dialog is answered to no one (the new document
// numbers its calls afresh), and the control goes only after the dialog has
// returned.
TEST(WebBridge, ANewDocumentWhileADialogIsOpenDetachesTheControl)
{
    Page page;
    page.bridge.create(1);
    page.start();
    QPointer<TavrinXWidget> old = page.bridge.control(1);
    bool aliveWhileOpen = false;
    bool navigated = false;
    page.dialogs.whileOpen = [&] {
        if (navigated)
            return;
        navigated = true;
        page.bridge.Reset(WebCallPolicy(true), testsupport::DataPath("/control"));
        aliveWhileOpen = !old.isNull() && page.bridge.detachedCount() == 1;
        // The detached control's next message is not shown.
        old->control().Invoke(QStringLiteral("setData"), {QStringLiteral("x.csv")});
        // The new document makes its control meanwhile.
        page.bridge.create(1);
    };
    page.call(10, QStringLiteral("printReport"), {0});
    EXPECT_TRUE(aliveWhileOpen);
    EXPECT_EQ(page.dialogs.messages,
              QStringList{QStringLiteral("フォームファイルが設定されていません")});
    EXPECT_TRUE(page.answers.empty());
    EXPECT_TRUE(page.log.contains(
        QStringLiteral("call printReport(0) ended after its page had gone")))
        << page.log.join(u'\n').toStdString();
    ASSERT_EQ(page.bridge.controlCount(), 1);
    EXPECT_NE(page.bridge.control(1), old.data());
    EXPECT_EQ(page.bridge.detachedCount(), 0);
    ASSERT_FALSE(old.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // The new document's own calls are served and answered.
    page.call(11, QStringLiteral("setPreviewZoom"), {100});
    ASSERT_EQ(page.answers.size(), 1u);
    EXPECT_EQ(page.answers[0].call, 11);
    EXPECT_TRUE(page.answers[0].error.isEmpty());
}

// The same with the desktop's dialogs, whose boxes run loops of their own:
// the page goes while the control's message box or print dialog (a trusted
// page's printReport 1, an untrusted page's printReport 2) is open. The box
// closes as cancelled, nothing is deleted under it, and the control goes
// once its loop has returned.
TEST(WebBridge, ADocumentGoingWhileADesktopDialogIsOpenClosesItFirst)
{
    ListedPrinterSystem printers;
    printers.printers = {{QStringLiteral("Laser"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}}};
    printers.defaultName = QStringLiteral("Laser");
    SetSystemPrinters(&printers);
    struct Row {
        const char *name;
        bool trusted;
        std::vector<std::pair<QString, QVariantList>> calls;
    };
    const std::pair<QString, QVariantList> form[] = {
        {QStringLiteral("open"), {QStringLiteral("invoice.qvf")}},
        {QStringLiteral("setData"), {QStringLiteral("invoice.csv")}}};
    const Row rows[] = {
        {"MessageBox", true, {{QStringLiteral("printReport"), {0}}}},
        {"PrintDialog",
         true,
         {form[0], form[1],
          {QStringLiteral("setCommand"),
           {QStringLiteral("pdf"), QStringLiteral("DeSelect"), QString(), QString(), QString()}},
          {QStringLiteral("printReport"), {1}}}},
        // An untrusted page's printReport 2 asks with the print dialog.
        {"UntrustedDirectPrint", false, {form[0], form[1], {QStringLiteral("printReport"), {2}}}},
    };
    const QString kFixtures = testsupport::DataPath("/control");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget surface;
        surface.resize(800, 600);
        WebBridge bridge(&surface);
        QStringList log;
        bridge.SetLog([&](const QString &line) { log.append(line); });
        // The untrusted page's server stands in the fixture folder.
        bridge.Reset(WebCallPolicy(row.trusted, row.trusted ? kFixtures : kServer), kFixtures);
        int answered = 0;
        QObject::connect(&bridge, &WebBridge::answered, [&] { ++answered; });
        bridge.create(1);
        bridge.control(1)->OnTimer(TavrinXWidget::kStartTimer);
        QPointer<TavrinXWidget> old = bridge.control(1);
        // The page goes as soon as a dialog shows.
        QTimer watch;
        watch.setInterval(5);
        bool reset = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!reset && QApplication::activeModalWidget()) {
                reset = true;
                bridge.Reset(WebCallPolicy(row.trusted, kFixtures), kFixtures);
            }
        });
        watch.start();
        int call = 0;
        for (const auto &[name, arguments] : row.calls)
            bridge.invoke(1, ++call, name, arguments);
        watch.stop();
        EXPECT_TRUE(reset) << log.join(u'\n').toStdString();
        EXPECT_EQ(answered, call - 1) << log.join(u'\n').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_FALSE(old.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(old.isNull());
        EXPECT_EQ(bridge.controlCount(), 0);
    }
    SetSystemPrinters(nullptr);
}

// A page whose calls open box after box on the desktop: the first three
// About boxes in a row are plain, each later one carries the check offering
// to stop the page. Closed unticked, the next box offers it again; ticked,
// the page's AboutBox calls are refused without a box (answered as a refused
// call is) and the boxes of its other calls stay unshown. A new document
// starts afresh with a plain box. `ticked`: the box, from 1, whose check the
// user takes.
TEST(WebBridge, APageOpeningBoxAfterBoxIsOfferedToStopIt)
{
    QWidget surface;
    surface.resize(800, 600);
    WebBridge bridge(&surface);
    QStringList log;
    bridge.SetLog([&](const QString &line) { log.append(line); });
    bridge.Reset(WebCallPolicy(false, kServer), kServer);
    std::vector<Answer> answers;
    QObject::connect(&bridge, &WebBridge::answered,
                     [&](int call, const QVariant &result, const QString &error) {
                         answers.push_back({call, result, error});
                     });
    bridge.create(1);
    bridge.control(1)->OnTimer(TavrinXWidget::kStartTimer);

    // The user closes each box as it shows, noting the check it carries.
    constexpr int ticked = 5;
    QStringList checks;  // per box shown: its check's text, empty for none
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto *check = box->findChild<QCheckBox *>();
        checks << (check ? check->text() : QString());
        if (check && checks.size() == ticked)
            check->setChecked(true);
        box->accept();
    });
    user.start();
    for (int call = 1; call <= 7; ++call)
        bridge.invoke(1, call, QStringLiteral("AboutBox"), {});
    const QString offer = QStringLiteral("このページにこれ以上ダイアログを表示させない");
    EXPECT_EQ(checks, (QStringList{QString(), QString(), QString(), offer, offer}));
    ASSERT_EQ(answers.size(), 7u);
    for (const Answer &answer : answers) {
        EXPECT_FALSE(answer.result.isValid()) << answer.call;
        EXPECT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
    }
    EXPECT_EQ(log.count(QStringLiteral(
                  "call AboutBox() = (no result) (the user stopped this page's dialogs)")),
              2)
        << log.join(u'\n').toStdString();

    // Another call's message box is not shown either; its call answers as
    // the control does when the box is closed.
    bridge.invoke(1, 8, QStringLiteral("printReport"), {0});
    ASSERT_EQ(answers.size(), 8u);
    EXPECT_EQ(answers.back().result, QVariant(false));
    EXPECT_EQ(checks.size(), ticked);
    EXPECT_TRUE(log.contains(QStringLiteral("message: フォームファイルが設定されていません")));

    // The page loaded again shows its boxes again, plain.
    bridge.Reset(WebCallPolicy(false, kServer), kServer);
    bridge.create(1);
    bridge.control(1)->OnTimer(TavrinXWidget::kStartTimer);
    bridge.invoke(1, 1, QStringLiteral("AboutBox"), {});
    EXPECT_EQ(checks.size(), ticked + 1);
    EXPECT_EQ(checks.value(ticked), QString());
}

TEST(WebBridge, AWindowsDrivePathIsReportedAsNotFound)
{
    Page page;
    page.bridge.create(1);
    page.start();
    page.call(1, QStringLiteral("open"), {QStringLiteral("C:\\samples\\qvf\\S_写し納品.qvf")});
    ASSERT_EQ(page.answers.size(), 1u);
    EXPECT_EQ(page.answers[0].result, QVariant(false));
    EXPECT_EQ(page.bridge.control(1)->control().FormName(), QString());
}

TEST(WebBridge, TheElementsRectangleBecomesTheControlsAndANewDocumentDropsIt)
{
    Page page;
    page.bridge.SetScale(1.5);
    page.bridge.create(1);
    TavrinXWidget *control = page.bridge.control(1);
    EXPECT_TRUE(control->isHidden());
    page.bridge.place(1, 10, 20, 400, 300);
    EXPECT_EQ(control->geometry(), QRect(15, 30, 600, 450));
    EXPECT_FALSE(control->isHidden());
    // An empty element (the direct-print page's) hides it; nonsense is bounded.
    page.bridge.place(1, 0, 0, 0, 0);
    EXPECT_TRUE(control->isHidden());
    page.bridge.place(1, qQNaN(), 1e300, 100, 100);
    EXPECT_EQ(control->geometry().topLeft(), QPoint(0, (1 << 20) * 3 / 2));
    // Numbers are given once each, up to the limit.
    page.bridge.create(1);
    page.bridge.create(WebBridge::kMaxControls + 1);
    EXPECT_EQ(page.bridge.controlCount(), 1);

    page.bridge.Reset(WebCallPolicy(true), QString());
    EXPECT_EQ(page.bridge.controlCount(), 0);
    page.call(1, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    ASSERT_EQ(page.answers.size(), 1u);
    EXPECT_TRUE(page.answers[0].error.contains(QStringLiteral("no control")));
}

TEST(WebBridge, AnUntrustedPageNeitherWritesNorClosesTheHost)
{
    // Its home is its server's folder (nothing listens there).
    Page page(false, QStringLiteral("https://127.0.0.1:9/forms/"));
    QWidget window;
    page.bridge.SetHostWindow(&window);
    page.bridge.create(1);
    page.call(1, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    page.call(2, QStringLiteral("setCommand"),
              {QStringLiteral("process"), QStringLiteral("ShutDown"), QString(), QString(),
               QString()});
    page.call(3, QStringLiteral("setCommand"),
              {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
               QStringLiteral("PDF"), QStringLiteral("out.pdf")});
    // Printing is left to the print dialog (the user's say), not refused.
    page.call(4, QStringLiteral("printReport"), {2});
    ASSERT_EQ(page.answers.size(), 4u);
    EXPECT_EQ(page.answers[0].result, QVariant(true));
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(page.answers[i].result, QVariant(false)) << i;
    EXPECT_EQ(page.answers[3].result, QVariant(true));
    EXPECT_EQ(page.log.at(2), QStringLiteral("call setCommand(\"printer\", \"DeviceName\", \"\", "
                                             "\"PDF\", \"out.pdf\") = FALSE (an untrusted page "
                                             "cannot write files)"));
    page.start();
    EXPECT_TRUE(page.bridge.control(1)->control().LastWritten().isEmpty());
    EXPECT_FALSE(page.bridge.control(1)->quitPending());
}

// Printing: a trusted page's printReport 2 prints without asking; an
// untrusted page's 1 and 2 print only through the print dialog (cancelled:
// nothing), and the page's preview steps through its pages afterwards.
TEST(WebBridge, AnUntrustedPagePrintsOnlyThroughThePrintDialog)
{
    QTemporaryDir dir;
    ListedPrinterSystem printers;
    printers.printers = {{QStringLiteral("Laser"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}}};
    printers.defaultName = QStringLiteral("Laser");
    SetSystemPrinters(&printers);
    struct Row {
        bool trusted;
        int mode;
        bool pdfOff;  // printReport 1 prints only with the PDF output off
        bool ok;
        int dialogs;
        bool printed;
    } rows[] = {{true, 2, false, false, 0, true},
                {false, 2, false, false, 1, false},
                {false, 1, true, false, 1, false},
                {false, 2, false, true, 1, true}};
    int n = 0;
    for (const Row &row : rows) {
        // An untrusted page whose server is simulated by the fixture folder.
        Page page(row.trusted);
        page.bridge.Reset(WebCallPolicy(row.trusted, kServer),
                          testsupport::DataPath("/control"));
        page.dialogs.printOk = row.ok;
        page.bridge.create(1);
        const QString out = dir.filePath(QStringLiteral("out%1.pdf").arg(++n));
        page.bridge.control(1)->control().SetPrintToFile(out);
        page.call(1, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        page.call(2, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
        page.call(3, QStringLiteral("setCommand"),
                  {QStringLiteral("pdf"), row.pdfOff ? QStringLiteral("DeSelect") : QString(),
                   QString(), QString(), QString()});
        page.call(4, QStringLiteral("printReport"), {row.mode});
        ASSERT_EQ(page.answers.size(), 4u);
        EXPECT_EQ(page.answers[3].result, QVariant(true)) << n;
        page.bridge.place(1, 0, 0, 800, 600);
        page.surface.show();
        QSignalSpy shown(page.bridge.control(1), &TavrinXWidget::firstPageShown);
        page.start();
        EXPECT_EQ(page.dialogs.printDialogs, row.dialogs) << n;
        EXPECT_EQ(QFile::exists(out), row.printed) << n;
        ASSERT_TRUE(shown.count() > 0 || shown.wait(kWaitBound)) << n;
        QString error;
        EXPECT_TRUE(page.bridge.control(1)->StepEveryPage(
            [](int, const QImage &) { return true; }, &error))
            << n << " " << error.toStdString();
    }
    SetSystemPrinters(nullptr);
}

// A form an untrusted page's control reads names web resources only, as the
// page's own calls do: an image object naming a file elsewhere on the disk
// is not drawn, and an Excel template in a local folder is not read (no save
// dialog follows). A trusted page's control reads both. The fixture folder
// stands in for the untrusted page's server.
TEST(WebBridge, AnUntrustedPagesFormsNameWebResourcesOnly)
{
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const QString secret = elsewhere.filePath(QStringLiteral("secret.png"));
    // A colour nothing else on the page has (a picture not found is marked in red).
    const QRgb colour = qRgb(0, 128, 255);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(secret));
    const QString folder = elsewhere.filePath(QStringLiteral("tmpl"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile book(folder + QStringLiteral("/book.xltm"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write(templatefixture::makeTemplate(true));
    book.close();
    QFile invoice(testsupport::DataPath("/control/invoice.qvf"));
    ASSERT_TRUE(invoice.open(QIODevice::ReadOnly));
    const QByteArray form = invoice.readAll();
    // The picture on the invoice; the template form of the invoice.
    const struct {
        const char *name;
        QByteArray text;
    } forms[] = {
        {"picture.qvf",
         form + "\r\n@Bitmap\r\n\"secret\",\"" + secret.toUtf8()
             + "\",100,-400,2000,-2600,0,0,0\r\n\r\n"},
        {"template.qvf",
         form + "\r\n@ExcelConvInfo\r\n1,0,0,0,0,0,0,0,0,0,0,0\r\n\r\n@ExcelTenplCtrlForm\r\n"
                "$m_ExcelTmpName,book.xltm\r\n$XslTmpOperatPath,"
             + folder.toUtf8() + "\r\n$XslTmpSheetIdx,2\r\n\r\n"},
    };
    for (const auto &f : forms) {
        QFile file(dir.filePath(QLatin1String(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.text);
    }
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/invoice.csv"),
                            dir.filePath(QStringLiteral("invoice.csv"))));
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        Page picture(trusted);
        picture.bridge.Reset(WebCallPolicy(trusted, kServer), dir.path());
        TavrinXWidget *control =
            picture.showForm(QStringLiteral("picture.qvf"), QStringLiteral("invoice.csv"));
        ASSERT_NE(control, nullptr);
        int shown = -1;
        QString error;
        EXPECT_TRUE(control->StepEveryPage(
            [&](int number, const QImage &grab) {
                if (number == 1 && shown < 0) {
                    shown = 0;
                    for (int y = 0; y < grab.height(); ++y)
                        for (int x = 0; x < grab.width(); ++x)
                            shown += grab.pixel(x, y) == colour;
                }
                return true;
            },
            &error))
            << error.toStdString();
        EXPECT_EQ(shown > 10000, trusted) << shown;
        EXPECT_TRUE(trusted || shown == 0) << shown;

        Page excel(trusted);
        excel.bridge.Reset(WebCallPolicy(trusted, kServer), dir.path());
        control = excel.showForm(QStringLiteral("template.qvf"), QStringLiteral("invoice.csv"));
        ASSERT_NE(control, nullptr);
        excel.dialogs.excelOnce = true;
        QTest::mouseClick(control->button(toolbar::kOutput), Qt::LeftButton);
        const QString refused =
            QStringLiteral("[%1/book.xltm]はこのページからは読めません").arg(folder);
        EXPECT_EQ(excel.dialogs.messages.contains(refused), !trusted)
            << excel.dialogs.messages.join(u'\n').toStdString();
        // The save dialog comes only after the template has been read.
        EXPECT_EQ(excel.dialogs.proposals.size(), trusted ? 1 : 0)
            << excel.dialogs.messages.join(u'\n').toStdString();
    }
}

// Every local name an untrusted page's form gives (the image list's folders
// and entries, the template picture, an image object, the Excel template
// folder) is refused before anything is looked for: nothing under those
// names is asked of the file system, from the open through every page to the
// Excel output. A trusted page's control looks them up, which shows that the
// watch sees the look-ups the control makes.
TEST(WebBridge, AnUntrustedPagesFormLooksUpNoLocalNameItGives)
{
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const QString probe = elsewhere.path();
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(QDir(probe).mkpath(QStringLiteral("img")));
    ASSERT_TRUE(QDir(probe).mkpath(QStringLiteral("tmpl")));
    for (const char *name : {"img/logo.png", "t.png", "p.png"})
        ASSERT_TRUE(picture.save(probe + u'/' + QLatin1String(name)));
    QFile book(probe + QStringLiteral("/tmpl/book.xltm"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write(templatefixture::makeTemplate(true));
    book.close();
    QFile invoice(testsupport::DataPath("/control/invoice.qvf"));
    ASSERT_TRUE(invoice.open(QIODevice::ReadOnly));
    const QByteArray p = probe.toUtf8();
    const QByteArray form = invoice.readAll()
        + "\r\n@BitmapList\r\n\"" + p + "/img\",\"" + p + "/img\"\r\n\"logo\",\"logo.png\"\r\n"
          "\"abs\",\"" + p + "/img/logo.png\"\r\n\r\n"
          "@TemplateFile\r\n\"" + p + "/t.png\",1,0,0\r\n\r\n"
          "@Bitmap\r\n\"p\",\"" + p + "/p.png\",100,-400,2000,-2600,0,0,0\r\n\r\n"
          "@ExcelConvInfo\r\n1,0,0,0,0,0,0,0,0,0,0,0\r\n\r\n@ExcelTenplCtrlForm\r\n"
          "$m_ExcelTmpName,book.xltm\r\n$XslTmpOperatPath," + p + "/tmpl\r\n$XslTmpSheetIdx,2\r\n\r\n";
    QFile file(dir.filePath(QStringLiteral("probe.qvf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(form);
    file.close();
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/invoice.csv"),
                            dir.filePath(QStringLiteral("invoice.csv"))));
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        Page page(trusted);
        page.bridge.Reset(WebCallPolicy(trusted, kServer), dir.path());
        lookupwatch::Start(probe.toStdString());
        TavrinXWidget *control =
            page.showForm(QStringLiteral("probe.qvf"), QStringLiteral("invoice.csv"));
        QString error;
        const bool stepped = control && control->StepEveryPage(
            [](int, const QImage &) { return true; }, &error);
        if (control) {
            page.dialogs.excelOnce = true;
            QTest::mouseClick(control->button(toolbar::kOutput), Qt::LeftButton);
        }
        const std::vector<std::string> seen = lookupwatch::Stop();
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(stepped) << error.toStdString();
        std::string list;
        for (const std::string &path : seen)
            list += path + "\n";
        EXPECT_EQ(seen.empty(), !trusted) << list;
    }
}

// The refused Excel template of an untrusted page's form is named as the form
// gives it, never joined to a folder of the host's.
TEST(WebBridge, TheRefusedTemplateIsNamedAsTheFormGivesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile invoice(testsupport::DataPath("/control/invoice.qvf"));
    ASSERT_TRUE(invoice.open(QIODevice::ReadOnly));
    const QByteArray form = invoice.readAll();
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/invoice.csv"),
                            dir.filePath(QStringLiteral("invoice.csv"))));
    const struct {
        const char *folder;
        const char *shown;
    } rows[] = {
        {"file:///srv/forms/tmpl", "[file:///srv/forms/tmpl/book.xltm]"},
        {"tmpl", "[tmpl/book.xltm]"},
        {"..\\tmpl\\", "[..\\tmpl\\book.xltm]"},
        {"/srv/forms/tmpl/", "[/srv/forms/tmpl/book.xltm]"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder);
        QFile file(dir.filePath(QStringLiteral("template.qvf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(form + "\r\n@ExcelConvInfo\r\n1,0,0,0,0,0,0,0,0,0,0,0\r\n\r\n"
                          "@ExcelTenplCtrlForm\r\n$m_ExcelTmpName,book.xltm\r\n$XslTmpOperatPath,"
                   + QByteArray(row.folder) + "\r\n$XslTmpSheetIdx,2\r\n\r\n");
        file.close();
        Page page(false);
        page.bridge.Reset(WebCallPolicy(false, kServer), dir.path());
        TavrinXWidget *control =
            page.showForm(QStringLiteral("template.qvf"), QStringLiteral("invoice.csv"));
        ASSERT_NE(control, nullptr);
        page.dialogs.excelOnce = true;
        QTest::mouseClick(control->button(toolbar::kOutput), Qt::LeftButton);
        const QString refused =
            QString::fromUtf8(row.shown) + QStringLiteral("はこのページからは読めません");
        EXPECT_TRUE(page.dialogs.messages.contains(refused))
            << page.dialogs.messages.join(u'\n').toStdString();
    }
}

// The host's document check runs before each create and call: when it finds
// another document committed (and resets the bridge), a call of the old one
// finds no control and no call is served under the old document's trust.
TEST(WebBridge, ACallAfterTheDocumentChangedFindsNoControl)
{
    Page page;
    page.bridge.create(1);
    page.call(1, QStringLiteral("setPreviewZoom"), {100});
    ASSERT_EQ(page.answers.size(), 1u);
    EXPECT_TRUE(page.answers[0].error.isEmpty());
    int checks = 0;
    page.bridge.SetDocumentCheck([&] {
        if (++checks == 1)
            page.bridge.Reset(WebCallPolicy(false, QStringLiteral("https://example.com/")),
                              QStringLiteral("https://example.com/"));
    });
    page.call(2, QStringLiteral("setCommand"),
              {QStringLiteral("process"), QStringLiteral("ShutDown"), QString(), QString(),
               QString()});
    ASSERT_EQ(page.answers.size(), 2u);
    EXPECT_TRUE(page.answers[1].error.contains(QStringLiteral("no control")))
        << page.answers[1].error.toStdString();
    // The new document's own control is untrusted.
    page.bridge.create(1);
    page.call(3, QStringLiteral("setCommand"),
              {QStringLiteral("process"), QStringLiteral("ShutDown"), QString(), QString(),
               QString()});
    ASSERT_EQ(page.answers.size(), 3u);
    EXPECT_EQ(page.answers[2].result, QVariant(false));
    EXPECT_EQ(checks, 3);
}

// The call log shows a long argument cut, and an address without its user
// information and query.
TEST(WebBridge, TheCallLogIsBoundedAndShowsNoCredentials)
{
    Page page;
    page.bridge.create(1);
    page.call(1, QStringLiteral("open"), {QString(50000, u'x')});
    page.call(2, QStringLiteral("setData"),
              {QStringLiteral("https://user:SECRET@example.com/a.csv?token=T")});
    ASSERT_EQ(page.log.size(), 2);
    EXPECT_LT(page.log[0].size(), 400) << page.log[0].left(300).toStdString();
    EXPECT_TRUE(page.log[0].contains(QStringLiteral("(50000 characters)")));
    EXPECT_EQ(page.log[1],
              QStringLiteral("call setData(\"https://example.com/a.csv\") = TRUE"));
}

struct PolicyRow {
    const char *name;
    bool trusted;
    const char *method;
    QVariantList arguments;
    bool allowed;
    QVariant result;  // of a refused call
};

class WebCallPolicyRows : public ::testing::TestWithParam<PolicyRow>
{
};

TEST_P(WebCallPolicyRows, DecidesTheCall)
{
    const PolicyRow &row = GetParam();
    const WebCallPolicy::Verdict verdict =
        WebCallPolicy(row.trusted, kServer)
            .Check(QString::fromUtf8(row.method), row.arguments);
    EXPECT_TRUE(verdict.error.isEmpty());
    EXPECT_EQ(verdict.allowed, row.allowed);
    if (!row.allowed) {
        EXPECT_EQ(verdict.result, row.result);
        EXPECT_FALSE(verdict.reason.isEmpty());
    }
}

QVariantList words(const char *a, const char *b, const char *c, const char *d, const char *e)
{
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c),
            QString::fromUtf8(d), QString::fromUtf8(e)};
}

const QVariant kFalse(false);

INSTANTIATE_TEST_SUITE_P(
    Pages, WebCallPolicyRows,
    ::testing::Values(
        PolicyRow{"UntrustedPdfPath", false, "setCommand",
                  words("printer", "DeviceName", "", "PDF", "/tmp/x.pdf"), false, kFalse},
        PolicyRow{"UntrustedPdfInAnyCase", false, "SETCOMMAND",
                  words("printer", "DeviceName", "", "pdf", ""), false, kFalse},
        PolicyRow{"UntrustedExcel", false, "setCommand",
                  words("printer", "DeviceName", "", "EXCEL", "a.xlsx"), false, kFalse},
        PolicyRow{"UntrustedExcelPath", false, "setCommand",
                  words("excel", "path", "", "a.xlsx", ""), false, kFalse},
        PolicyRow{"UntrustedShutDown", false, "setCommand",
                  words("process", "ShutDown", "", "", ""), false, kFalse},
        PolicyRow{"UntrustedPrinterCopies", false, "setCommand",
                  words("printer", "Copies", "", "2", ""), true, {}},
        PolicyRow{"UntrustedDirectPrintAsksTheDialog", false, "PrintReport", {2}, true, {}},
        PolicyRow{"UntrustedPrintAsksTheDialog", false, "printReport", {QStringLiteral("1")},
                  true, {}},
        PolicyRow{"UntrustedOtherOutputMode", false, "printReport", {10}, false, kFalse},
        PolicyRow{"UntrustedPreview", false, "printReport", {0}, true, {}},
        PolicyRow{"UntrustedNoOutput", false, "printReport", {-1}, true, {}},
        PolicyRow{"UntrustedLocalForm", false, "open", {QStringLiteral("/etc/passwd")}, false,
                  kFalse},
        PolicyRow{"UntrustedFileUrl", false, "setData", {QStringLiteral("file:///etc/x.csv")},
                  false, kFalse},
        PolicyRow{"UntrustedDrivePath", false, "open",
                  {QStringLiteral("C:\\samples\\qvf\\S_写し納品.qvf")}, false, kFalse},
        PolicyRow{"UntrustedLocalSubFormHasNoResult", false, "setSubForm",
                  {QStringLiteral("/x.qvf")}, false, {}},
        PolicyRow{"UntrustedLocalHome", false, "SetHomePath", {QStringLiteral("/home")}, false,
                  kFalse},
        PolicyRow{"UntrustedRelativeForm", false, "open", {QStringLiteral("qvf/a.qvf")}, true,
                  {}},
        PolicyRow{"UntrustedParentForm", false, "open", {QStringLiteral("../../a.qvf")}, true,
                  {}},
        PolicyRow{"UntrustedRelativeHome", false, "SetHomePath", {QStringLiteral("../secret")},
                  false, kFalse},
        PolicyRow{"UntrustedHomeUpAndOut", false, "SetHomePath",
                  {QStringLiteral("../../../../../../../../")}, false, kFalse},
        PolicyRow{"UntrustedEmptyHome", false, "SetHomePath", {QString()}, false, kFalse},
        PolicyRow{"UntrustedWebHome", false, "sethomepath",
                  {QStringLiteral("https://example.com/forms/")}, true, {}},
        PolicyRow{"UntrustedHostlessWebHome", false, "SetHomePath",
                  {QStringLiteral("http:///etc")}, false, kFalse},
        PolicyRow{"TrustedRelativeHome", true, "SetHomePath", {QStringLiteral("../forms")}, true,
                  {}},
        PolicyRow{"UntrustedHttpsData", false, "setData2",
                  {QStringLiteral("https://example.com/a.csv")}, true, {}},
        PolicyRow{"TrustedPdfPath", true, "setCommand",
                  words("printer", "DeviceName", "", "PDF", "/tmp/x.pdf"), true, {}},
        PolicyRow{"TrustedShutDown", true, "setCommand",
                  words("process", "ShutDown", "", "", ""), true, {}},
        PolicyRow{"TrustedDirectPrint", true, "PrintReport", {2}, true, {}},
        PolicyRow{"TrustedLocalForm", true, "open", {QStringLiteral("/srv/a.qvf")}, true, {}}),
    [](const ::testing::TestParamInfo<PolicyRow> &info) { return info.param.name; });

// An untrusted page whose own home is local (a file page outside the start
// folder) gives no relative names: they would read the host's files.
TEST(WebCallPolicy, AnUntrustedPageWithALocalHomeNamesOnlyAddresses)
{
    const WebCallPolicy policy(false, QStringLiteral("/srv/pages"));
    for (const char *method : {"open", "setData", "setData6", "setArchiveData", "setSubForm"}) {
        SCOPED_TRACE(method);
        EXPECT_FALSE(policy.Check(QString::fromUtf8(method), {QStringLiteral("a.qvf")}).allowed);
        EXPECT_FALSE(policy.Check(QString::fromUtf8(method), {QString()}).allowed);
        EXPECT_TRUE(policy.Check(QString::fromUtf8(method),
                                 {QStringLiteral("https://example.com/a.qvf")})
                        .allowed);
    }
    EXPECT_TRUE(WebCallPolicy(true, QStringLiteral("/srv/pages"))
                    .Check(QStringLiteral("open"), {QStringLiteral("a.qvf")})
                    .allowed);
}

// Names with a colon are not addresses: under a web home the control reads
// them from the page's server, and with a local home (or none) the page may
// not give them at all. Asked of the resolver the control reads with.
TEST(WebCallPolicy, AnUntrustedPagesNamesAreWhatTheResolverMakesOfThem)
{
    const QString web = QStringLiteral("https://example.com/app/");
    const struct {
        const char *name;
        bool underWebHome;  // allowed under the web home
    } rows[] = {
        {"qq:/../../../home/u/secret.qvf", true},
        {"http:/home/u/secret.qvf", true},
        {"https:/home/u/secret.qvf", true},
        {"HTTP:/home/u/secret.qvf", true},
        {"../secret/a:b.qvf", true},
        {"ab:c.qvf", true},
        {"a:b.qvf", false},  // a drive letter
        {"C:\\forms\\a.qvf", false},
        {"c:a.qvf", false},
        {"\\\\server\\a.qvf", false},
        {"/home/u/secret.qvf", false},
        {"file:///home/u/secret.qvf", false},
        {"~/secret.qvf", false},
        {"", false},
    };
    for (const auto &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(row.name);
        for (const char *method : {"open", "setData", "setData3", "setArchiveData", "setSubForm"}) {
            EXPECT_EQ(WebCallPolicy(false, web).Check(QString::fromUtf8(method), {name}).allowed,
                      row.underWebHome)
                << method;
            for (const QString &home : {QStringLiteral("/srv/pages"), QString()}) {
                EXPECT_FALSE(WebCallPolicy(false, home)
                                 .Check(QString::fromUtf8(method), {name})
                                 .allowed)
                    << method;
            }
        }
        if (row.underWebHome) {
            QString folder, file;
            EXPECT_EQ(ResolveFormPath(folder, file, name, web), 1);
            EXPECT_TRUE(folder.startsWith(web.chopped(1))) << folder.toStdString();
        }
    }
}

TEST(WebCallPolicy, OversizedCallsAreErrorsForEveryPage)
{
    for (bool trusted : {true, false}) {
        const WebCallPolicy policy(trusted);
        QVariantList many(WebCallPolicy::kMaxArguments + 1, QStringLiteral("x"));
        EXPECT_FALSE(policy.Check(QStringLiteral("setCommand"), many).error.isEmpty());
        const QString longText(WebCallPolicy::kMaxArgumentLength + 1, u'a');
        EXPECT_FALSE(policy.Check(QStringLiteral("open"), {longText}).error.isEmpty());
        const QString longName(WebCallPolicy::kMaxNameLength + 1, u'a');
        EXPECT_FALSE(policy.Check(longName, {}).error.isEmpty());
        const QString atLimit(WebCallPolicy::kMaxArgumentLength, u'a');
        EXPECT_TRUE(policy.Check(QStringLiteral("open"), {atLimit}).error.isEmpty());
    }
}

struct TrustRow {
    const char *name;
    const char *page;
    bool trusted;
};

class PageTrustRows : public ::testing::TestWithParam<TrustRow>
{
};

TEST_P(PageTrustRows, DecidesByFolderOrOrigin)
{
    QString error;
    const QList<QUrl> origins = {*PageTrust::ParseOrigin(QStringLiteral("https://intra.example"),
                                                         &error),
                                 *PageTrust::ParseOrigin(QStringLiteral("http://127.0.0.1:8080/"),
                                                         &error)};
    const PageTrust trust(QUrl::fromLocalFile(QStringLiteral("/srv/pages/start.html")), origins);
    EXPECT_EQ(trust.IsTrusted(QUrl(QString::fromUtf8(GetParam().page))), GetParam().trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageTrustRows,
    ::testing::Values(TrustRow{"StartPage", "file:///srv/pages/start.html", true},
                      TrustRow{"SameFolder", "file:///srv/pages/other.html", true},
                      TrustRow{"SubFolder", "file:///srv/pages/sub/a.html", true},
                      TrustRow{"FolderWithTheSamePrefix", "file:///srv/pages2/a.html", false},
                      TrustRow{"ParentFolder", "file:///srv/a.html", false},
                      TrustRow{"UpAndOut", "file:///srv/pages/../secret/a.html", false},
                      TrustRow{"NetworkShareOfTheSamePath", "file://srv/pages/l", false},
                      TrustRow{"LocalHostShare", "file://localhost/srv/pages/a.html", false},
                      TrustRow{"DoubledSlash", "file:///srv//pages/a.html", true},
                      TrustRow{"TrustedOrigin", "https://intra.example/forms/a.html", true},
                      TrustRow{"TrustedOriginOtherCase", "https://INTRA.example/a.html", true},
                      TrustRow{"OtherPort", "https://intra.example:8443/a.html", false},
                      TrustRow{"PlainHttpOfAnHttpsOrigin", "http://intra.example/a.html", false},
                      TrustRow{"TrustedPort", "http://127.0.0.1:8080/a.html", true},
                      TrustRow{"UntrustedPort", "http://127.0.0.1:8081/a.html", false},
                      TrustRow{"OtherHost", "https://example.com/a.html", false},
                      TrustRow{"DataPage", "data:text/html,x", false},
                      TrustRow{"BlankPage", "about:blank", false}),
    [](const ::testing::TestParamInfo<TrustRow> &info) { return info.param.name; });

TEST(PageTrust, ARemoteStartPageTrustsNoLocalFile)
{
    const PageTrust trust(QUrl(QStringLiteral("https://intra.example/a.html")), {});
    EXPECT_FALSE(trust.IsTrusted(QUrl::fromLocalFile(QStringLiteral("/tmp/a.html"))));
    EXPECT_FALSE(trust.IsTrusted(QUrl(QStringLiteral("https://intra.example/b.html"))));
}

// A start page reached through a link (A/link.html -> B/page.html): the page
// and the start folder are both compared canonical, so the start page and its
// neighbours in either folder are trusted, and nothing else.
TEST(PageTrust, AStartPageThroughALinkIsTrusted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("A")), b = dir.filePath(QStringLiteral("B"));
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    for (const QString &path : {b + QStringLiteral("/page.html"), a + QStringLiteral("/next.html"),
                                dir.filePath(QStringLiteral("outside.html"))}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(b + QStringLiteral("/page.html"), a + QStringLiteral("/link.html")));
    const QUrl start = QUrl::fromLocalFile(a + QStringLiteral("/link.html"));
    const PageTrust trust(start, {});
    EXPECT_TRUE(trust.IsTrusted(start));
    EXPECT_TRUE(trust.IsTrusted(QUrl::fromLocalFile(b + QStringLiteral("/page.html"))));
    EXPECT_TRUE(trust.IsTrusted(QUrl::fromLocalFile(a + QStringLiteral("/next.html"))));
    EXPECT_FALSE(trust.IsTrusted(QUrl::fromLocalFile(dir.filePath(QStringLiteral("outside.html")))));
    // The folder itself through a link: the same.
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("linked"))));
    const QUrl viaFolder = QUrl::fromLocalFile(dir.filePath(QStringLiteral("linked/next.html")));
    EXPECT_TRUE(PageTrust(viaFolder, {}).IsTrusted(viaFolder));
}

TEST(PageTrust, OriginsAreOnlySchemeHostAndPort)
{
    for (const char *bad : {"intra.example", "ftp://intra.example", "https://intra.example/x",
                            "https://user@intra.example", "https://intra.example/?a=1",
                            "javascript:alert(1)", ""}) {
        QString error;
        EXPECT_FALSE(PageTrust::ParseOrigin(QString::fromUtf8(bad), &error)) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("--trust "))) << bad;
    }
    QString error;
    const std::optional<QUrl> origin =
        PageTrust::ParseOrigin(QStringLiteral("HTTPS://Intra.Example/"), &error);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->toString(), QStringLiteral("https://intra.example:443"));
}

} // namespace

// The output dialog's CSV file and the PDF button through the web host: the
// save dialog names the files (an untrusted page cannot name them itself),
// the PDF's own dialog gives the settings, and the page steps through its
// pages afterwards.
TEST(WebBridge, TheCsvAndPdfDialogsFromTheToolbar)
{
    QTemporaryDir dir;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The settings store keeps the folder it found first: the group goes.
    platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
    // An untrusted page whose server is simulated by the fixture folder.
    Page page(false);
    page.bridge.Reset(WebCallPolicy(false, kServer), testsupport::DataPath("/control"));
    TavrinXWidget *control =
        page.showForm(QStringLiteral("csvout.qvf"), QStringLiteral("csvout.csv"));
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(page.answers.size(), 3u);

    page.dialogs.savePath = dir.filePath(QStringLiteral("data.csv"));
    QTest::mouseClick(control->button(toolbar::kOutput), Qt::LeftButton);
    EXPECT_TRUE(page.dialogs.csvWritten);
    EXPECT_EQ(page.dialogs.proposals, QStringList{QStringLiteral("data.csv")});
    QFile golden(testsupport::DataPath("/golden/control/csvout-values.csv"));
    QFile written(page.dialogs.savePath);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
    EXPECT_EQ(page.dialogs.messages, QStringList{QStringLiteral("CSVファイルを出力しました")});

    QAbstractButton *pdf = control->button(toolbar::kSavePdf);
    ASSERT_TRUE(pdf->isVisible() && pdf->isEnabled());
    page.dialogs.savePath = dir.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(page.dialogs.pdfDialogs, 1);
    EXPECT_TRUE(QFile::exists(page.dialogs.savePath));
    EXPECT_EQ(page.dialogs.opened, QStringList{page.dialogs.savePath});
    QString error;
    EXPECT_TRUE(control->StepEveryPage([](int, const QImage &) { return true; }, &error))
        << error.toStdString();
    platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
    qunsetenv("XDG_CONFIG_HOME");
}

// A page of a folder that keeps its forms, underlays and data in folders of
// their own: the form's underlay, named relative to the form, shows beside
// it, and a further data set named with its sub-folders is read from there.
TEST(WebBridge, APagesSubFoldersHoldTheUnderlayAndTheData)
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(name).path()));
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QFile form(testsupport::DataPath("/control/csvout.qvf"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    // A 16 x 16 red bitmap under the page, 10 mm in.
    const QByteArray pixels = QByteArray("\x00\x00\xff", 3).repeated(16 * 16);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    write(QStringLiteral("forms/img/under.bmp"),
          QByteArray("BM") + le32(54 + pixels.size()) + le32(0) + le32(54) + le32(40) + le32(16)
              + le32(16) + le16(1) + le16(24) + le32(0) + le32(pixels.size()) + le32(2835)
              + le32(2835) + le32(0) + le32(0) + pixels);
    QByteArray text = form.readAll();
    ASSERT_TRUE(text.contains("A4,0,2970,2100,0\r\n"));
    text.replace("A4,0,2970,2100,0\r\n", "A4,0,2970,2100,0,M2\r\n");
    write(QStringLiteral("forms/csvout.qvf"),
          text + "\r\n@TemplateFile\r\n\"img/under.bmp\",1,100,-100\r\n\r\n");
    QFile data(testsupport::DataPath("/control/csvout.csv"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray lines = data.readAll();
    write(QStringLiteral("data/main/csvout.csv"), lines);
    write(QStringLiteral("data/more/second.csv"), lines);

    Page page(true, dir.path());
    TavrinXWidget *control = page.showForm(QStringLiteral("forms/csvout.qvf"),
                                           QStringLiteral("data/main/csvout.csv"));
    ASSERT_NE(control, nullptr) << page.dialogs.messages.join(u'\n').toStdString();
    page.call(4, QStringLiteral("setData2"), {QStringLiteral("data/more/second.csv")});
    ASSERT_EQ(page.answers.size(), 4u);
    EXPECT_EQ(page.answers.back().result, QVariant(true));
    EXPECT_TRUE(page.dialogs.messages.isEmpty()) << page.dialogs.messages.join(u'\n').toStdString();
    const QImage grab = control->grab().toImage();
    int red = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            const QRgb p = grab.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 4) << "the underlay beside the form";
}
