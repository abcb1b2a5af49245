// The control's print run: job names, a switch form printed page by page in
// one job or one job per form entry (into PDF files through the printer's
// own path), the range skip, the printer restriction and the print dialog's
// hook with what it changes carried to the job.

#include "control/core/tavrinxctrl.h"

#include "output/print/printersystem.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/testpaths.h"

namespace {

bool invoke(CTavrinXCtrl &c, const QString &method, const QVariantList &args)
{
    QString error;
    const QVariant result = c.Invoke(method, args, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return result.toBool();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}).trimmed().toInt();
}

QString pdfTitle(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    }
    return QString();
}

ListedPrinterSystem printers()
{
    ListedPrinterSystem s;
    const std::vector<PrinterPaper> a4{{QStringLiteral("A4"), 2100, 2970, 9}};
    s.printers = {{QStringLiteral("Laser"), a4, {}}, {QStringLiteral("PdfQueue"), a4, {}}};
    s.defaultName = QStringLiteral("Laser");
    s.queues[QStringLiteral("Laser")] = {0, 0, QStringLiteral("Generic PCL Laser"),
                                         QStringLiteral("ipp://host/printers/laser"), QString()};
    s.queues[QStringLiteral("PdfQueue")] = {0, 0, QStringLiteral("Generic CUPS-PDF Printer"),
                                            QStringLiteral("cups-pdf:/"), QString()};
    return s;
}

// A text fixture form written as a plain form file (Shift-JIS).
void writeForm(const QString &from, const QString &to, int spoolType = 0)
{
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("$SpoolTyp,0"), QStringLiteral("$SpoolTyp,%1").arg(spoolType));
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(platform::encodeText(text, platform::TextCode::ShiftJis));
}

// A started control printing into PDF files of a temporary folder, on the
// listed printers; the switch form and its two child forms lie in that folder.
struct Printing {
    QTemporaryDir dir;
    ListedPrinterSystem system = printers();
    CTavrinXCtrl *c = nullptr;
    std::unique_ptr<CTavrinXCtrl> owned;

    explicit Printing(int spoolType = 0)
    {
        SetSystemPrinters(&system);
        const QString hosts = testsupport::DataPath("/hosts/");
        writeForm(hosts + "switch-a.txt", dir.filePath("a.qvf"));
        writeForm(hosts + "switch-b.txt", dir.filePath("b.qvf"));
        writeForm(hosts + "switch.txt", dir.filePath("switch.qvf"), spoolType);
        QFile::copy(hosts + "switch.csv", dir.filePath("switch.csv"));
        QFile::copy(testsupport::DataPath("/control/invoice.qvf"), dir.filePath("invoice.qvf"));
        QFile::copy(testsupport::DataPath("/control/invoice.csv"), dir.filePath("invoice.csv"));
        owned = std::make_unique<CTavrinXCtrl>();
        c = owned.get();
        c->Start();
        c->m_strAllowedOutputFolder = dir.path();
        c->m_strPrintToFile = dir.filePath("out.pdf");
        invoke(*c, QStringLiteral("SetHomePath"), {dir.path()});
    }
    ~Printing()
    {
        owned.reset();
        SetSystemPrinters(nullptr);
    }
    QStringList written() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("out*.pdf")}, QDir::Files, QDir::Name);
    }
};

bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

} // namespace

using ControlPrint = GuiAppTest;

TEST_F(ControlPrint, SwitchFormPrintsEveryPageOfItsList)
{
    ASSERT_TRUE(haveTools()) << "qpdf and pdfinfo belong to the install script";
    Printing p;
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("switch.qvf")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("switch.csv")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("printReport"), {2}))
        << p.c->m_shownMessages.join(u'\n').toStdString();
    // One job over the whole list, named after the control form.
    ASSERT_EQ(p.written(), QStringList{QStringLiteral("out.pdf")});
    EXPECT_EQ(pdfPages(p.dir.filePath("out.pdf")), 3);
    EXPECT_EQ(pdfTitle(p.dir.filePath("out.pdf")), QStringLiteral("switch"));
}

TEST_F(ControlPrint, SpoolTypeTwoGivesOneJobPerFormEntry)
{
    ASSERT_TRUE(haveTools()) << "qpdf and pdfinfo belong to the install script";
    Printing p(2);
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("switch.qvf")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("switch.csv")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("printReport"), {2}))
        << p.c->m_shownMessages.join(u'\n').toStdString();
    const QStringList files = p.written();
    ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
    const QStringList titles{QStringLiteral("switch"), QStringLiteral("switch_2"),
                             QStringLiteral("switch_3")};
    const QStringList paths{p.dir.filePath("out.pdf"), p.dir.filePath("out_2.pdf"),
                            p.dir.filePath("out_3.pdf")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pdfPages(paths[i]), 1) << paths[i].toStdString();
        EXPECT_EQ(pdfTitle(paths[i]), titles[i]) << paths[i].toStdString();
    }
}

TEST_F(ControlPrint, JobNamesOfSingleForms)
{
    Printing p;
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
    struct Row {
        int reports, current;
        const char16_t *name;
    };
    for (const Row &r : {Row{1, 1, u"invoice.qvf"}, Row{2, 1, u"invoice.qvf_1"},
                         Row{3, 3, u"invoice.qvf_3"}}) {
        p.c->m_Reports.resize(size_t(r.reports), p.c->m_Reports.front());
        p.c->m_nCurReport = r.current;
        EXPECT_EQ(p.c->SingleFormJobName(), QString::fromUtf16(r.name)) << r.reports;
    }
}

TEST_F(ControlPrint, PagesOutsideTheFirstDialogsRangeAreSkipped)
{
    Printing p;
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("switch.qvf")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("switch.csv")}));
    p.c->m_nJobsDone = 2;
    p.c->m_nRangeFrom = 1;
    p.c->m_nRangeTo = 2;
    // Number 3 lies outside 1 to 2: counted, not printed.
    EXPECT_EQ(p.c->DispatchOutput(QStringLiteral("switch"), 0, true, 1, 1, 3), 1);
    EXPECT_EQ(p.c->m_nJobsDone, 3);
    EXPECT_TRUE(p.written().isEmpty());
}

TEST_F(ControlPrint, TheRestrictionRefusesPrintersOfTheWrongKind)
{
    struct Row {
        int restriction;
        const char *printer;
        bool refused;
    };
    for (const Row &r : {Row{1, "PdfQueue", true}, Row{1, "Laser", false},
                         Row{2, "Laser", true}, Row{2, "PdfQueue", false}}) {
        Printing p;
        ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
        ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
        invoke(*p.c, QStringLiteral("setCommand"),
               {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                QString::fromLatin1(r.printer), QString()});
        p.c->m_nNoElectronicPrinter = r.restriction;
        const bool printed = invoke(*p.c, QStringLiteral("printReport"), {2});
        EXPECT_EQ(printed, !r.refused) << r.restriction << r.printer;
        EXPECT_EQ(p.c->m_shownMessages.contains(
                      QStringLiteral("この帳票印刷に該当プリンタは使用できません。")),
                  r.refused)
            << r.restriction << r.printer;
        EXPECT_EQ(p.written().isEmpty(), r.refused);
    }
}

TEST_F(ControlPrint, TheDialogAsksOnceAndItsChoiceReachesTheJob)
{
    Printing p;
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
    invoke(*p.c, QStringLiteral("setCommand"),
           {QStringLiteral("pdf"), QStringLiteral("DeSelect"), QString(), QString(), QString()});
    int asked = 0;
    // Cancel: nothing printed, the call still fails quietly.
    p.c->m_printDialog = [&](PrintDialogRequest &request) {
        ++asked;
        EXPECT_EQ(request.printer, QStringLiteral("Laser"));
        return false;
    };
    invoke(*p.c, QStringLiteral("printReport"), {1});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(p.written().isEmpty());
    EXPECT_TRUE(p.c->m_shownMessages.isEmpty());

    // OK with 2 copies and the second page only.
    p.c->m_printDialog = [&](PrintDialogRequest &request) {
        ++asked;
        request.settings.copies = 2;
        request.pageRange = true;
        request.fromPage = request.toPage = 2;
        return true;
    };
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("printReport"), {1}));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(p.written(), QStringList{QStringLiteral("out.pdf")});
    EXPECT_EQ(pdfPages(p.dir.filePath("out.pdf")), 1);
    EXPECT_EQ(p.c->m_DialogChanges.copies, 2);
    // The printer was left as the dialog offered it: none is remembered.
    EXPECT_TRUE(p.c->m_DialogChanges.device.isEmpty());
    // The direct print asks nothing.
    invoke(*p.c, QStringLiteral("printReport"), {2});
    EXPECT_EQ(asked, 2);
    // Another printer chosen is remembered for the next run's first job.
    p.c->m_printDialog = [&](PrintDialogRequest &request) {
        ++asked;
        request.printer = QStringLiteral("PdfQueue");
        return true;
    };
    ASSERT_TRUE(invoke(*p.c, QStringLiteral("printReport"), {1}));
    EXPECT_EQ(p.c->m_DialogChanges.device, QStringLiteral("PdfQueue"));
}

// The print button over a switch form shown with printReport 0: with
// "CtrlFormConfirm" the first job asks for paper and each change of form
// asks again with its first page; without it, or after a direct print, no
// message comes. The progress follows the run unless "PrintingMessage" is off.
TEST_F(ControlPrint, PaperConfirmationAtTheFormsOfASwitchFormAndTheProgress)
{
    struct Row {
        bool confirm;
        bool progressOn;
        QStringList messages;
    };
    const QStringList both{QStringLiteral(" 用紙をセットしてださい "),
                           QStringLiteral(" 用紙を架け替えてください （開始Page=2）"),
                           QStringLiteral(" 用紙を架け替えてください （開始Page=3）")};
    for (const Row &r : {Row{true, true, both}, Row{false, false, {}}}) {
        Printing p;
        ASSERT_TRUE(invoke(*p.c, QStringLiteral("open"), {QStringLiteral("switch.qvf")}));
        ASSERT_TRUE(invoke(*p.c, QStringLiteral("setData"), {QStringLiteral("switch.csv")}));
        const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
        invoke(*p.c, QStringLiteral("setCommand"),
               {QStringLiteral("CtrlFormConfirm"), flag(r.confirm), QString(), QString(), QString()});
        invoke(*p.c, QStringLiteral("setCommand"),
               {QStringLiteral("PrintingMessage"), flag(r.progressOn), QString(), QString(),
                QString()});
        ASSERT_TRUE(invoke(*p.c, QStringLiteral("printReport"), {0}));
        QStringList progress;
        p.c->m_progressStart = [&](int last, int first) {
            progress << QStringLiteral("start %1 %2").arg(last).arg(first);
        };
        p.c->m_progressStep = [&](int page) { progress << QStringLiteral("step %1").arg(page); };
        p.c->m_progressHide = [&] { progress << QStringLiteral("hide"); };
        ASSERT_TRUE(p.c->OnPrint()) << p.c->m_shownMessages.join(u'\n').toStdString();
        EXPECT_EQ(p.c->m_shownMessages, r.messages) << r.confirm;
        if (r.progressOn) {
            // Shown by the run over its pages, then started by the first job
            // over the dialog's range (the whole list here).
            EXPECT_EQ(progress, (QStringList{QStringLiteral("start 3 1"), QStringLiteral("start 3 1"),
                                             QStringLiteral("step 1"),
                                             QStringLiteral("step 2"), QStringLiteral("step 3"),
                                             QStringLiteral("hide")}));
        } else {
            EXPECT_TRUE(progress.isEmpty()) << progress.join(u',').toStdString();
        }
        // Every page printed, each form change into a job of its own.
        int pages = 0;
        for (const QString &file : p.written())
            pages += pdfPages(p.dir.filePath(file));
        EXPECT_EQ(pages, 3);
    }
}
