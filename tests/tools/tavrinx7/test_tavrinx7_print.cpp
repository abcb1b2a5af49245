// The command-line host printing through a real print queue: a private
// cupsd (scripts/cups-test-server.sh, started by CTest) whose queue keeps
// each job's document and what the scheduler handed its backend. The pages
// are read back with pdftotext; job names, copies and sides as CUPS passed
// them on.

#include "platform/codepage.h"
#include "tests/support/cupsqueue.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs a tool (tavrinx7 unless named) against the private server.
int runHost(const QString &cups, const QStringList &args, QString *err,
            const char *tool = "/tavrinx7", QString *out = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), cups + QStringLiteral("/cups.sock"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(testsupport::ToolPath(tool), args);
    if (!process.waitForFinished(120000))
        return -1;
    *err = QString::fromUtf8(process.readAllStandardError());
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
}

// The one print job a tool run sends to the private server: its number (0
// when the tool failed or no job arrived, `error` saying why) and the title
// and options the backend kept.
struct SentJob {
    int id = 0;
    QString record;
    QString error;
};

SentJob sendOneJob(const QString &cups, const QStringList &args, const char *tool)
{
    SentJob job;
    const size_t before = testsupport::FinishedJobs(cups).size();
    if (runHost(cups, args, &job.error, tool) != 0)
        return job;
    const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
    if (jobs.size() != before + 1) {
        job.error += QStringLiteral("no job arrived");
        return job;
    }
    job.id = jobs.rbegin()->first;
    job.record = jobs.rbegin()->second;
    return job;
}

QString jobPdf(const QString &cups, const SentJob &job)
{
    return cups + QStringLiteral("/out/job-%1.pdf").arg(job.id);
}

QString field(const QString &job, const QString &key)
{
    for (const QString &line : job.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void writeForm(const QString &from, const QString &to, int spoolType = 0,
               const QString &paper = QString())
{
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("$SpoolTyp,0"), QStringLiteral("$SpoolTyp,%1").arg(spoolType));
    if (!paper.isEmpty())
        text.replace(QStringLiteral("A4,0,2970,2100,0"), paper);
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(platform::encodeText(text, platform::TextCode::ShiftJis));
}

// The invoice fixture as f.qvf in `dir` with its data as f.csv, its paper
// line replaced by `paper` and `sections` added at its end; false when a
// file cannot be written.
bool writeInvoice(const QTemporaryDir &dir, const QString &paper, const QString &sections = {})
{
    QFile in(testsupport::DataPath("/control/invoice.qvf"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString text = platform::decodeText(in.readAll(), platform::TextCode::ShiftJis);
    if (!text.contains(QStringLiteral("A4,0,2970,2100,0")))
        return false;
    text.replace(QStringLiteral("A4,0,2970,2100,0"), paper);
    text += sections;
    QFile out(dir.filePath(QStringLiteral("f.qvf")));
    return out.open(QIODevice::WriteOnly)
           && out.write(platform::encodeText(text, platform::TextCode::ShiftJis)) > 0
           && QFile::copy(testsupport::DataPath("/control/invoice.csv"),
                          dir.filePath(QStringLiteral("f.csv")));
}

// Each page's size as pdfinfo gives it ("516 x 729 pts"), one after another
// with "; " between.
std::string pageSizes(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("99"), pdf});
    info.waitForFinished(60000);
    static const QRegularExpression size(QStringLiteral(R"(^Page +\d+ size: +(\S+ x \S+ pts))"),
                                         QRegularExpression::MultilineOption);
    QStringList sizes;
    for (auto it = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput()));
         it.hasNext();)
        sizes << it.next().captured(1);
    return sizes.join(QStringLiteral("; ")).toStdString();
}

} // namespace

TEST(Tavrinx7Queue, DirectPrintReachesTheQueueWithCopiesAndSides)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    const size_t before = testsupport::FinishedJobs(cups).size();
    QString err;
    const int code = runHost(cups,
                             {QStringLiteral("SetHomePath"), testsupport::DataPath("/control"),
                              QStringLiteral("open"), QStringLiteral("invoice.qvf"),
                              QStringLiteral("setData"), QStringLiteral("invoice.csv"),
                              QStringLiteral("setCommand"), QStringLiteral("printer"),
                              QStringLiteral("DeviceName"), QString(),
                              QStringLiteral("norvale-pdf"), QString(),
                              QStringLiteral("setCommand"), QStringLiteral("printer"),
                              QStringLiteral("Copies"), QString(), QStringLiteral("2"),
                              QString(), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("Duplex"), QString(),
                              QStringLiteral("2"), QString(), QStringLiteral("printReport"),
                              QStringLiteral("2")},
                             &err);
    ASSERT_EQ(code, 0) << err.toStdString();
    const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
    ASSERT_EQ(jobs.size(), before + 1);
    const auto &[id, job] = *jobs.rbegin();
    EXPECT_EQ(field(job, QStringLiteral("title")), QStringLiteral("invoice.qvf"));
    EXPECT_EQ(field(job, QStringLiteral("copies")), QStringLiteral("2")) << job.toStdString();
    EXPECT_TRUE(field(job, QStringLiteral("options")).contains(QStringLiteral("sides=two-sided")))
        << job.toStdString();
    // Copies not asked to be collated go without "Collate".
    EXPECT_FALSE(field(job, QStringLiteral("options")).contains(QStringLiteral("Collate")))
        << job.toStdString();
    const QString text = pdfText(cups + QStringLiteral("/out/job-%1.pdf").arg(id));
    EXPECT_TRUE(text.contains(QStringLiteral("商品01号"))) << text.toStdString();
}

TEST(Tavrinx7Queue, SpoolTypeTwoSwitchFormGivesOneNamedJobPerFormEntry)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    const QString hosts = testsupport::DataPath("/hosts/");
    writeForm(hosts + "switch-a.txt", dir.filePath("a.qvf"));
    writeForm(hosts + "switch-b.txt", dir.filePath("b.qvf"));
    writeForm(hosts + "switch.txt", dir.filePath("switch.qvf"), 2);
    QFile::copy(hosts + "switch.csv", dir.filePath("switch.csv"));
    const size_t before = testsupport::FinishedJobs(cups).size();
    QString err;
    const int code = runHost(cups,
                             {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
                              QStringLiteral("switch.qvf"), QStringLiteral("setData"),
                              QStringLiteral("switch.csv"), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                              QStringLiteral("norvale-pdf"), QString(),
                              QStringLiteral("printReport"), QStringLiteral("2")},
                             &err);
    ASSERT_EQ(code, 0) << err.toStdString();
    const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 3);
    ASSERT_EQ(jobs.size(), before + 3);
    QStringList titles;
    auto it = jobs.rbegin();
    for (int i = 0; i < 3; ++i, ++it)
        titles.prepend(field(it->second, QStringLiteral("title")));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("switch"), QStringLiteral("switch_2"),
                                   QStringLiteral("switch_3")}));
}

// A switch form whose forms take different papers, printed as one job (spool
// type 0): each page reaches the queue on its own form's paper, in the
// control's print run and in formtool's (the designer's), in a job named
// after the switch form; formtool's print into a file alike. Form A is on JIS B5, form B on A4; the records pick A,
// B, A.
TEST(Tavrinx7Queue, EachPageOfASwitchFormIsPrintedOnItsFormsPaper)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    const QString hosts = testsupport::DataPath("/hosts/");
    writeForm(hosts + "switch-a.txt", dir.filePath("a.qvf"), 0,
              QStringLiteral("B5,0,2570,1820,0"));
    writeForm(hosts + "switch-b.txt", dir.filePath("b.qvf"));
    writeForm(hosts + "switch.txt", dir.filePath("switch.qvf"));
    QFile::copy(hosts + "switch.csv", dir.filePath("switch.csv"));
    const QString b5 = QStringLiteral("516 x 729 pts"), a4 = QStringLiteral("595 x 842 pts");
    const std::string expected = QStringList{b5, a4, b5}.join(QStringLiteral("; ")).toStdString();
    const QString form = dir.filePath(QStringLiteral("switch.qvf"));
    const QString data = dir.filePath(QStringLiteral("switch.csv"));
    const struct {
        const char *host;
        QStringList args;
        const char *tool;
    } rows[] = {
        {"the control",
         {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
          QStringLiteral("switch.qvf"), QStringLiteral("setData"), QStringLiteral("switch.csv"),
          QStringLiteral("setCommand"), QStringLiteral("printer"), QStringLiteral("DeviceName"),
          QString(), QStringLiteral("norvale-pdf"), QString(), QStringLiteral("printReport"),
          QStringLiteral("2")},
         "/tavrinx7"},
        {"formtool",
         {QStringLiteral("print"), form, QStringLiteral("--data"), data,
          QStringLiteral("--printer"), QStringLiteral("norvale-pdf")},
         "/formtool"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.host);
        const SentJob job = sendOneJob(cups, row.args, row.tool);
        ASSERT_NE(job.id, 0) << job.error.toStdString();
        EXPECT_EQ(pageSizes(jobPdf(cups, job)), expected);
        // The job is named after the control form, not the form of a page.
        EXPECT_EQ(field(job.record, QStringLiteral("title")).toStdString(), "switch");
    }
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QString err;
    ASSERT_EQ(runHost(cups,
                      {QStringLiteral("print"), form, QStringLiteral("--data"), data,
                       QStringLiteral("--pdf"), file},
                      &err, "/formtool"),
              0)
        << err.toStdString();
    EXPECT_EQ(pageSizes(file), expected);
}

// A queue that refuses jobs (cupsreject): the job handed to it fails, told in
// one line, with a failing exit status (printReport answers FALSE), and
// nothing reaches the queue's backend. formtool's print is the designer's
// print run; tavrinx7's printReport 2 is the control's, which its window's
// print button shares.
TEST(Tavrinx7Queue, AJobTheQueueRefusesIsAFailureInEveryHost)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    const QString queue = QStringLiteral("norvale-reject");
    struct Row {
        const char *name;
        const char *tool;
        QStringList args;
        QString line;  // the whole of standard error
    } rows[] = {
        {"formtool",
         "/formtool",
         {QStringLiteral("print"), testsupport::DataPath("/print/box.txt"),
          QStringLiteral("--data"), testsupport::DataPath("/print/names.csv"),
          QStringLiteral("--printer"), queue},
         QStringLiteral("formtool print: norvale-reject did not take the print job: "
                        "server-error-not-accepting-jobs\n")},
        {"tavrinx7",
         "/tavrinx7",
         {QStringLiteral("SetHomePath"), testsupport::DataPath("/control"), QStringLiteral("open"),
          QStringLiteral("invoice.qvf"), QStringLiteral("setData"), QStringLiteral("invoice.csv"),
          QStringLiteral("setCommand"), QStringLiteral("printer"), QStringLiteral("DeviceName"),
          QString(), queue, QString(), QStringLiteral("printReport"), QStringLiteral("2")},
         // The control's one line, and the host's line for the call that answered FALSE.
         QStringLiteral("[norvale-reject]に印刷できません\n"
                        "tavrinx7: printReport returned FALSE\n")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = testsupport::FinishedJobs(cups).size();
        QString err, out;
        const int code = runHost(cups, row.args, &err, row.tool, &out);
        EXPECT_EQ(code, 1) << err.toStdString() << out.toStdString();
        // Qt's own notes on the test machine's environment aside.
        QStringList lines = err.split(u'\n');
        lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("QStandardPaths:")); });
        EXPECT_EQ(lines.join(u'\n').toStdString(), row.line.toStdString());
        EXPECT_FALSE(out.contains(QStringLiteral("printed:"))) << out.toStdString();
        EXPECT_EQ(testsupport::FinishedJobs(cups).size(), before);
    }
}

// A form on landscape JIS B5 naming its printer and its tray: the control's
// job is set up for the form's paper (not the printer's A4) and takes the
// tray as the queue's InputSlot; an unasked collation sends no Collate.
TEST(Tavrinx7Queue, TheFormsPaperAndTrayReachTheQueue)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(writeInvoice(
        dir, QStringLiteral("B5,1,2570,1820,0"),
        QStringLiteral("\r\n@PrintDevice\r\nnorvale-pdf\r\n\r\n@PrintDefaultSource\r\n2\r\n")));
    const size_t before = testsupport::FinishedJobs(cups).size();
    QString err;
    const int code = runHost(cups,
                             {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
                              QStringLiteral("f.qvf"), QStringLiteral("setData"),
                              QStringLiteral("f.csv"), QStringLiteral("printReport"),
                              QStringLiteral("2")},
                             &err);
    ASSERT_EQ(code, 0) << err.toStdString();
    const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
    ASSERT_EQ(jobs.size(), before + 1);
    const auto &[id, job] = *jobs.rbegin();
    const QStringList options = field(job, QStringLiteral("options")).split(u' ');
    EXPECT_TRUE(options.contains(QStringLiteral("media=B5"))) << job.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("InputSlot=Lower"))) << job.toStdString();
    EXPECT_FALSE(field(job, QStringLiteral("options")).contains(QStringLiteral("Collate")))
        << job.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {cups + QStringLiteral("/out/job-%1.pdf").arg(id)});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Page size:       729 x 516 pts"))) << pdf.toStdString();
}

// The guide's own --command examples on the queue: the empty quoted word
// keeps the value in its place, so the copies and the queue named reach the
// job; a queue that refuses jobs is a failure, told once.
TEST(Tavrinx7Queue, TheCommandOptionsEmptyWordKeepsTheValuesInPlace)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    const QStringList run{QStringLiteral("--home"), testsupport::DataPath("/control"),
                          QStringLiteral("invoice.qvf"), QStringLiteral("--data"),
                          QStringLiteral("invoice.csv")};
    {
        const size_t before = testsupport::FinishedJobs(cups).size();
        QString err;
        const int code = runHost(cups,
                                 run + QStringList{QStringLiteral("--command"),
                                                   QStringLiteral("printer Copies \"\" 2"),
                                                   QStringLiteral("--command"),
                                                   QStringLiteral("printer DeviceName \"\" norvale-pdf2"),
                                                   QStringLiteral("--print")},
                                 &err);
        ASSERT_EQ(code, 0) << err.toStdString();
        const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
        ASSERT_EQ(jobs.size(), before + 1);
        const QString &job = jobs.rbegin()->second;
        EXPECT_EQ(field(job, QStringLiteral("copies")), QStringLiteral("2")) << job.toStdString();
        EXPECT_EQ(field(job, QStringLiteral("printer")), QStringLiteral("norvale-pdf2"))
            << job.toStdString();
    }
    const size_t before = testsupport::FinishedJobs(cups).size();
    QString err;
    const int code = runHost(cups,
                             run + QStringList{QStringLiteral("--command"),
                                               QStringLiteral("printer DeviceName \"\" norvale-reject"),
                                               QStringLiteral("--print")},
                             &err);
    EXPECT_EQ(code, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("[norvale-reject]に印刷できません\n")))
        << err.toStdString();
    EXPECT_EQ(testsupport::FinishedJobs(cups).size(), before);
}

// The paper a form names as the queue gets it: a postcard on a queue that
// lists none is printed on paper code 1 (Letter); a user size goes as a
// custom media of that size to a queue that takes custom sizes, the page of
// the document that size too.
TEST(Tavrinx7Queue, PostcardsAndUserSizesOnTheQueue)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    const struct {
        const char *paper;  // the form's "@PaperSize" line
        const char *queue;
        const char *media;
        const char *pageSize;  // pdfinfo's
    } rows[] = {
        {"はがき,0,1480,1000,0", "norvale-pdf", "media=Letter", "612 x 792 pts"},
        {"ユーザー,0,1800,1200,0", "norvale-pdf2", "media=Custom.120x180mm", "340 x 510 pts"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.paper);
        QTemporaryDir dir;
        ASSERT_TRUE(writeInvoice(dir, QString::fromUtf8(row.paper)));
        const size_t before = testsupport::FinishedJobs(cups).size();
        QString err;
        const int code =
            runHost(cups,
                    {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
                     QStringLiteral("f.qvf"), QStringLiteral("setData"), QStringLiteral("f.csv"),
                     QStringLiteral("setCommand"), QStringLiteral("printer"),
                     QStringLiteral("DeviceName"), QString(), QString::fromUtf8(row.queue),
                     QString(), QStringLiteral("printReport"), QStringLiteral("2")},
                    &err);
        ASSERT_EQ(code, 0) << err.toStdString();
        const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
        ASSERT_EQ(jobs.size(), before + 1);
        const auto &[id, job] = *jobs.rbegin();
        EXPECT_TRUE(field(job, QStringLiteral("options")).split(u' ').contains(
            QString::fromUtf8(row.media)))
            << job.toStdString();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {cups + QStringLiteral("/out/job-%1.pdf").arg(id)});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(pdf.contains(QStringLiteral("Page size:       ") + QString::fromUtf8(row.pageSize)))
            << pdf.toStdString();
    }
}

// A document name the data give (the field tagged "DocumentNameTag") is the
// print job's title in both hosts: a title names no file, so it needs no
// output folder to stand in.
TEST(Tavrinx7Queue, TheDataNameThePrintJob)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    writeForm(testsupport::DataPath("/hosts/docname.txt"), dir.filePath("dn.qvf"));
    QFile data(dir.filePath(QStringLiteral("dn.csv")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QStringLiteral(u"A,請求書_001\n").toUtf8());
    data.close();
    const struct {
        const char *tool;
        QStringList args;
    } rows[] = {
        {"/tavrinx7",
         {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"), QStringLiteral("dn.qvf"),
          QStringLiteral("setData"), QStringLiteral("dn.csv"), QStringLiteral("setCommand"),
          QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
          QStringLiteral("norvale-pdf"), QString(), QStringLiteral("printReport"),
          QStringLiteral("2")}},
        {"/formtool",
         {QStringLiteral("print"), dir.filePath(QStringLiteral("dn.qvf")), QStringLiteral("--data"),
          data.fileName(), QStringLiteral("--printer"), QStringLiteral("norvale-pdf")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tool);
        const SentJob job = sendOneJob(cups, row.args, row.tool);
        ASSERT_NE(job.id, 0) << job.error.toStdString();
        EXPECT_EQ(field(job.record, QStringLiteral("title")).toStdString(), "請求書_001");
    }
}

// A paper whose printable area reaches further out than that of the queue's
// default paper: norvale-pdf2's A4 keeps 72 points at the left and 36 at the
// top, its JIS B5 14 all round, as norvale-pdf's B5. A B5 form printed there
// is drawn and seen as on norvale-pdf, in both hosts, not cut to the A4's
// margins (which left its texts outside the page's clip).
TEST(Tavrinx7Queue, APaperWithWiderPrintableAreaThanTheQueuesDefaultIsNotCut)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    writeForm(testsupport::DataPath("/hosts/switch-a.txt"), dir.filePath("b5.qvf"), 0,
              QStringLiteral("B5,0,2570,1820,0"));
    QFile data(dir.filePath(QStringLiteral("b5.csv")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("A,12345\n");
    data.close();
    for (const char *tool : {"/formtool", "/tavrinx7"}) {
        SCOPED_TRACE(tool);
        QImage pages[2];
        for (int k = 0; k < 2; ++k) {
            const QString queue = QString::fromUtf8(k == 0 ? "norvale-pdf" : "norvale-pdf2");
            const QStringList args = QLatin1String(tool) == QLatin1String("/formtool")
                ? QStringList{QStringLiteral("print"), dir.filePath(QStringLiteral("b5.qvf")),
                              QStringLiteral("--data"), data.fileName(),
                              QStringLiteral("--printer"), queue}
                : QStringList{QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
                              QStringLiteral("b5.qvf"), QStringLiteral("setData"),
                              QStringLiteral("b5.csv"), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                              queue, QString(), QStringLiteral("printReport"),
                              QStringLiteral("2")};
            const SentJob job = sendOneJob(cups, args, tool);
            ASSERT_NE(job.id, 0) << job.error.toStdString();
            pages[k] = testsupport::RasterisedPdf(jobPdf(cups, job), dir, queue, 72);
            ASSERT_FALSE(pages[k].isNull());
        }
        EXPECT_EQ(pages[1].size(), QSize(516, 729));
        EXPECT_TRUE(pages[0] == pages[1]) << "the B5 page differs between the queues";
        // And it shows the form's caption and value.
        const QImage grey = pages[1].convertToFormat(QImage::Format_Grayscale8);
        int ink = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                ink += grey.constScanLine(y)[x] < 128 ? 1 : 0;
        EXPECT_GT(ink, 50);
    }
}

// formtool print takes the form's queue, tray, copies and sides, as the
// control does; its options change them.
TEST(Tavrinx7Queue, FormtoolPrintsTheFormsJobAndItsOptionsChangeIt)
{
    const QString cups = testsupport::CupsFolder();
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start (scripts/cups-test-server.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(writeInvoice(dir, QStringLiteral("B5,1,2570,1820,0"),
                             QStringLiteral("\r\n@PrintDevice\r\nnorvale-pdf\r\n\r\n"
                                            "@PrintDefaultSource\r\n2\r\n\r\n@PrintCopies\r\n2\r\n\r\n"
                                            "@PrintPhace\r\n3\r\n")));
    const struct {
        QStringList options;
        const char *printer;
        const char *copies;
        QStringList jobOptions;
    } rows[] = {
        {{},
         "norvale-pdf",
         "2",
         {QStringLiteral("media=B5"), QStringLiteral("InputSlot=Lower"),
          QStringLiteral("sides=two-sided-short-edge")}},
        {{QStringLiteral("--printer"), QStringLiteral("norvale-pdf2"), QStringLiteral("--tray"),
          QStringLiteral("Manual Feed"), QStringLiteral("--copies"), QStringLiteral("3"),
          QStringLiteral("--sides"), QStringLiteral("1")},
         "norvale-pdf2",
         "3",
         {QStringLiteral("media=B5"), QStringLiteral("InputSlot=Manual"),
          QStringLiteral("sides=one-sided")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.printer);
        const size_t before = testsupport::FinishedJobs(cups).size();
        QString err, out;
        const int code = runHost(cups,
                                 QStringList{QStringLiteral("print"), dir.filePath(QStringLiteral("f.qvf")),
                                             QStringLiteral("--data"), dir.filePath(QStringLiteral("f.csv"))}
                                     + row.options,
                                 &err, "/formtool", &out);
        ASSERT_EQ(code, 0) << err.toStdString();
        EXPECT_TRUE(out.endsWith(QStringLiteral(" on %1\n").arg(QString::fromUtf8(row.printer))))
            << out.toStdString();
        const std::map<int, QString> jobs = testsupport::WaitForJobs(cups, before, 1);
        ASSERT_EQ(jobs.size(), before + 1);
        const QString &job = jobs.rbegin()->second;
        EXPECT_EQ(field(job, QStringLiteral("printer")), QString::fromUtf8(row.printer));
        EXPECT_EQ(field(job, QStringLiteral("copies")), QString::fromUtf8(row.copies));
        const QStringList options = field(job, QStringLiteral("options")).split(u' ');
        for (const QString &option : row.jobOptions)
            EXPECT_TRUE(options.contains(option)) << option.toStdString() << "\n" << job.toStdString();
    }
    // A tray the queue does not have is refused in one line.
    QString err;
    EXPECT_EQ(runHost(cups,
                      {QStringLiteral("print"), dir.filePath(QStringLiteral("f.qvf")),
                       QStringLiteral("--tray"), QStringLiteral("Top Drawer")},
                      &err, "/formtool"),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("formtool print: norvale-pdf: no tray Top Drawer\n")))
        << err.toStdString();
}
