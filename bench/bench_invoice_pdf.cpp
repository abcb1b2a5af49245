// The invoice run to PDF: bench/invoice.txt (A4, title, customer block, a
// five-column table with Japanese item names and thousands pictures, page
// numbers "n / N": about 160 texts a page) over generated rows, through the
// whole run (form read, data load, page count, every page through the PDF
// device, file saved), against bare QPainter on QPdfWriter drawing the same
// texts from the same rows, in two ways: every cell's four borders drawn, and
// every rule drawn once. The rows a page come from the form's table, so both
// sides draw the same pages. Like with like: both sides embed their fonts
// (QPdfWriter always does; ours is asked to, the control through settings of
// its own), and the QPdfWriter program reads its data as ours does, streamed
// a line at a time.
//
// Each side is measured twice: in this process, and as a whole process
// (ours: the command-line control `tavrinx7`; QPdfWriter: bench_bareqpdf, a
// program linked with Qt alone that runs the same drawing code,
// bench/qpdfinvoice.h), start-up included. The runs take turns in every
// repetition; medians are printed with their smallest and largest. At ten
// times the pages every series runs once more; peak memory is given for the
// whole processes only. `tavrinx7`'s start-up is the time from its start
// until it opens the data file. Its one-page run's page faults are printed
// against those of the bare QPdfWriter program writing the same page with
// the same faces, and of a bare Qt program (bench_bareqt). With
// --instructions=1, callgrind counts the instructions a page of both whole
// processes (the runs at --count-pages pages and at one page, their
// difference over the pages less one), and the instructions before the first
// record is read against the bare Qt program's.
//
// Targets (whole process, one core): at least 2,000 pages/s and 12 times the
// rules-once QPdfWriter program (by instructions a page; the wall time's
// ratio is printed beside it with its spread), start-up to the first record
// read at most 50 ms, at most 4 kB a page, peak memory at 10 times the pages
// no more than 1.3 times; a one-page run's page faults at most 1.5 times the
// bare QPdfWriter program's one page, its instructions to the first record
// at most 1.05 times the bare Qt program's. The file written once: the bytes
// the run writes (write_bytes of /proc/PID/io, in process and of the
// tavrinx7 process) at most 1.05 times the file's size.
//
// --long=N runs only our run over N pages (a month's billing: 1000000) as a
// process of its own, after a run of --pages pages, and prints the pages a
// second, the peak memory of both, the file's size and the bytes written.
//
//   bench_invoice_pdf [--repetitions=N] [--pages=N] [--memory=0] [--process=0]
//                     [--instructions=1] [--count-pages=N] [--tavrinx7=PATH]
//                     [--bare=PATH] [--bare-qpdf=PATH]
//   bench_invoice_pdf --long=N [--pages=N]
#include "bench/benchchild.h"
#include "bench/benchmain.h"
#include "bench/invoicedata.h"
#include "bench/qpdfinvoice.h"
#include "bench/samplepath.h"

QString BenchTavrinx7Path();
QString BenchBareQtPath();
QString BenchBareQPdfPath();
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "output/run/pdfrun.h"
#include "platform/fontsubst.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDpi = qpdfinvoice::kDpi;
// The rows a page of the form's table (read from the form at start).
int g_rowsPerPage = 0;
// The table's row pitch, 0.1 mm.
int g_rowPitch = 52;
struct Measure {
    double seconds = 0;
    qint64 bytes = 0;
    int pages = 0;
    long peakKiB = 0;
    double firstOpen = 0;  // seconds from start to the data file opened, 0: not seen
    long faults = 0;       // page faults of a whole process
    qint64 written = -1;   // bytes the run wrote (write_bytes), -1: not known
};

// write_bytes of /proc/PROCESS/io: the bytes the process has sent, or caused
// to be sent, to storage; -1 when it cannot be read.
qint64 writeBytes(const char *process)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/io", process);
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return -1;
    qint64 bytes = -1;
    char line[128];
    while (std::fgets(line, sizeof line, file)) {
        long long value = 0;
        if (std::sscanf(line, "write_bytes: %lld", &value) == 1)
            bytes = value;
    }
    std::fclose(file);
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString formPath(const QString &folder) { return folder + QStringLiteral("/invoice.txt"); }

QString dataPath(const QString &folder, int pages)
{
    return folder + QStringLiteral("/invoice-%1.csv").arg(pages);
}

bool writeForm(const QString &folder)
{
    return benchinvoice::WriteForm("invoice.txt", formPath(folder));
}

bool writeData(const QString &folder, int pages)
{
    return benchinvoice::WriteRows(dataPath(folder, pages), qint64(pages) * g_rowsPerPage);
}

// The rows a page and the row pitch of the form's table, as the engine lays
// it out; false when the form or its table cannot be read.
bool readTableShape(const QString &folder)
{
    const benchinvoice::TableShape shape = benchinvoice::ReadTableShape(formPath(folder));
    if (shape.rowsPerPage <= 0)
        return false;
    g_rowsPerPage = shape.rowsPerPage;
    g_rowPitch = shape.rowPitch;
    return true;
}

// ---- ours: the whole run --------------------------------------------------------------------

Measure runOurs(const QString &folder, int pages)
{
    Measure m;
    const QString pdf = folder + QStringLiteral("/ours.pdf");
    const qint64 writtenBefore = writeBytes("self");
    const auto start = std::chrono::steady_clock::now();
    {
        // Opened as the control opens a form for its PDF run.
        CShowCtrl engine;
        engine.m_bControlHost = 1;
        if (!engine.OpenForm(nullptr, formPath(folder)))
            return m;
        if (!LoadData(engine, dataPath(folder, pages)).read)
            return m;
        engine.CountPages(nullptr, 1);
        output::pdf::PdfRunOptions options;
        options.dpi = kDpi;
        // Embedded, as QPdfWriter embeds its fonts: like with like.
        options.embedFonts = true;
        const output::pdf::PdfRunResult result = output::pdf::WriteRunPdf(engine, pdf, options,
                                                                          true);
        if (!result.written)
            return m;
        m.pages = result.pages;
    }
    m.seconds = secondsSince(start);
    const qint64 writtenAfter = writeBytes("self");
    if (writtenBefore >= 0 && writtenAfter >= 0)
        m.written = writtenAfter - writtenBefore;
    m.bytes = QFileInfo(pdf).size();
    return m;
}

// ---- QPdfWriter: the same texts and rules, drawn by QPainter --------------------------------

using qpdfinvoice::Rules;

// The families the form's two faces stand for, as the device substitutes
// them: the QPdfWriter program draws with the same faces.
QString bodyFamily() { return platform::substituteFontFamily(QStringLiteral("ＭＳ ゴシック")); }
QString titleFamily() { return platform::substituteFontFamily(QStringLiteral("ＭＳ 明朝")); }

QString qtPdfPath(const QString &folder, Rules rules)
{
    return folder + (rules == Rules::Once ? QStringLiteral("/qt-once.pdf")
                                          : QStringLiteral("/qt-four.pdf"));
}

// The bare QPdfWriter program's code (bench/qpdfinvoice.h), run in this process.
Measure runQt(const QString &folder, int pages, Rules rules)
{
    Measure m;
    const QString pdf = qtPdfPath(folder, rules);
    const auto start = std::chrono::steady_clock::now();
    m.pages = qpdfinvoice::DrawInvoice(dataPath(folder, pages), pdf,
                                       {g_rowsPerPage, g_rowPitch}, rules, bodyFamily(),
                                       titleFamily());
    if (m.pages <= 0)
        return Measure{};
    m.seconds = secondsSince(start);
    m.bytes = QFileInfo(pdf).size();
    return m;
}

// ---- whole processes ---------------------------------------------------------------------------

// This program started again for our run in process, the rows a page given.
int childMain(const char *which, int pages, int rowsPerPage, int rowPitch, const QString &folder)
{
    g_rowsPerPage = rowsPerPage;
    g_rowPitch = rowPitch;
    if (std::strcmp(which, "ours") != 0)
        return 2;
    const Measure m = runOurs(folder, pages);
    std::printf("CHILD %d\n", m.pages);
    return m.pages > 0 ? 0 : 1;
}

// --launch [--first-open=FILE] PROGRAM ARGS...: runs PROGRAM as this
// process's child and prints its wall time and peak resident size. Done
// before Qt starts: the kernel counts the resident size of the process that
// calls exec into the child's peak, so the program is started from this small
// process rather than from the measuring one, whose peak would be counted
// instead. With --first-open, also the time until the child first opens FILE
// (its data: the first record is read right after), seen through inotify, so
// that the child runs as a user runs it, without a probe of its own.
int launchMain(int argc, char **argv)
{
    const char *watched = nullptr;
    if (argc > 1 && std::strncmp(argv[0], "--first-open=", 13) == 0) {
        watched = argv[0] + 13;
        ++argv;
        --argc;
    }
    int notify = -1;
    if (watched) {
        notify = inotify_init1(IN_CLOEXEC);
        if (notify >= 0 && inotify_add_watch(notify, watched, IN_OPEN) < 0) {
            ::close(notify);
            notify = -1;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    double firstOpen = 0;
    if (notify >= 0) {
        // The child that never opens the file ends the wait when it exits.
        for (;;) {
            pollfd ready{notify, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0) {
                firstOpen = secondsSince(start);
                break;
            }
            siginfo_t exited{};
            if (waitid(P_PID, id_t(pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0
                || exited.si_pid != 0)
                break;
        }
        ::close(notify);
    }
    // The child's bytes written, read while it is ended but not yet reaped.
    siginfo_t ended{};
    qint64 written = -1;
    if (waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT) == 0) {
        const std::string child = std::to_string(pid);
        written = writeBytes(child.c_str());
    }
    const double seconds = secondsSince(start);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::printf("LAUNCH %.6f %ld %d %.6f %ld %lld\n", seconds, long(usage.ru_maxrss),
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), firstOpen,
                long(usage.ru_minflt + usage.ru_majflt), static_cast<long long>(written));
    std::fflush(stdout);
    return 0;
}

// A whole process: its wall time and peak from --launch, its pages and size
// from the PDF it wrote.
// The pages of a PDF file: its page objects (neither writer compresses them).
int pdfPages(const QString &pdf)
{
    // Read in pieces: a long run's file is gigabytes.
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QByteArray kPage = "/Type /Page";
    int count = 0;
    QByteArray carried;
    for (;;) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        const QByteArray bytes = carried + piece;
        // A match needs the byte after it; the last few bytes wait for the next piece.
        const qsizetype end = bytes.size() - kPage.size();
        for (qsizetype at = bytes.indexOf(kPage); at >= 0 && at < end;
             at = bytes.indexOf(kPage, at + kPage.size())) {
            if (bytes[at + kPage.size()] != 's')
                ++count;
        }
        carried = bytes.right(kPage.size());
    }
    return count;
}

// The settings folder of the control's runs (XDG_CONFIG_HOME): PDF fonts
// embedded, as QPdfWriter embeds them.
QString g_configHome;

// `program` as a whole process, through --launch; with `pdf`, the pages and
// size of the PDF it wrote (none written: the run failed).
Measure inProcess(const QString &program, const QStringList &arguments, const QString &pdf,
                  const QString &watched = {})
{
    Measure m;
    if (!pdf.isEmpty())
        QFile::remove(pdf);
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!g_configHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), g_configHome);
        launcher.setProcessEnvironment(environment);
    }
    QStringList launch{QStringLiteral("--launch")};
    if (!watched.isEmpty())
        launch << QStringLiteral("--first-open=") + watched;
    launcher.start(QCoreApplication::applicationFilePath(), launch << program << arguments);
    if (!launcher.waitForFinished(-1))
        return m;
    for (const QByteArray &line : launcher.readAllStandardOutput().split('\n')) {
        double seconds = 0, firstOpen = 0;
        long peak = 0, faults = 0;
        long long written = -1;
        int code = -1;
        if (std::sscanf(line.constData(), "LAUNCH %lf %ld %d %lf %ld %lld", &seconds, &peak,
                        &code, &firstOpen, &faults, &written)
                == 6
            && code == 0) {
            m.seconds = seconds;
            m.peakKiB = peak;
            m.firstOpen = firstOpen;
            m.faults = faults;
            m.written = written;
        }
    }
    if (m.seconds <= 0 || (!pdf.isEmpty() && !QFile::exists(pdf)))
        return Measure{};
    if (!pdf.isEmpty()) {
        m.bytes = QFileInfo(pdf).size();
        m.pages = pdfPages(pdf);
    }
    return m;
}

QString g_tavrinx7;

// The control's command line, as a user runs it: `pages` pages into `pdf`.
QStringList oursCommand(const QString &folder, int pages, const QString &pdf)
{
    return {g_tavrinx7,
            QStringLiteral("SetHomePath"),
            folder,
            QStringLiteral("open"),
            QFileInfo(formPath(folder)).fileName(),
            QStringLiteral("setData"),
            QFileInfo(dataPath(folder, pages)).fileName(),
            QStringLiteral("setCommand"),
            QStringLiteral("printer"),
            QStringLiteral("DeviceName"),
            QString(),
            QStringLiteral("PDF"),
            pdf,
            QStringLiteral("printReport"),
            QStringLiteral("2")};
}

Measure oursWhole(const QString &folder, int pages)
{
    const QString pdf = folder + QStringLiteral("/ours-process.pdf");
    const QStringList command = oursCommand(folder, pages, pdf);
    return inProcess(command.first(), command.mid(1), pdf, dataPath(folder, pages));
}

// Our run as this program's child (the control's start-up left out).
Measure childWhole(const QString &folder, int pages)
{
    return inProcess(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child"), QStringLiteral("ours"), QString::number(pages),
                      QString::number(g_rowsPerPage), QString::number(g_rowPitch), folder},
                     folder + QStringLiteral("/ours.pdf"));
}

QString g_bareQPdf;

// The bare QPdfWriter program (bench_bareqpdf) over the same data, the same faces.
// The bare QPdfWriter program's command line over the same data, the same faces.
QStringList bareCommand(Rules rules, const QString &folder, int pages, const QString &pdf)
{
    return {g_bareQPdf,
            rules == Rules::Once ? QStringLiteral("once") : QStringLiteral("four"),
            dataPath(folder, pages),
            pdf,
            QString::number(g_rowsPerPage),
            QString::number(g_rowPitch),
            bodyFamily(),
            titleFamily()};
}

Measure bareWhole(Rules rules, const QString &folder, int pages)
{
    const QString pdf = qtPdfPath(folder, rules);
    const QStringList command = bareCommand(rules, folder, pages, pdf);
    return inProcess(command.first(), command.mid(1), pdf);
}

// The font files a PDF embeds (its /FontFile, /FontFile2 and /FontFile3
// entries; font descriptors are not compressed by either writer).
int embeddedFonts(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/FontFile"));
}

QString textArgument(int argc, char **argv, const char *name, const QString &fallback)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return QString::fromLocal8Bit(argv[i] + length + 1);
    }
    return fallback;
}

struct Series {
    explicit Series(const char *n) : name(n) {}
    const char *name;
    std::vector<double> rates;
    Measure last, big;
};

double rate(const Measure &m) { return m.seconds > 0 ? m.pages / m.seconds : 0.0; }

// The median and the smallest and largest of some figures, as one text.
std::string spreadText(const std::vector<double> &values, const char *format)
{
    if (values.empty())
        return "-";
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    char text[128];
    const std::string f = std::string(format) + " (" + format + "-" + format + ")";
    std::snprintf(text, sizeof text, f.c_str(), BenchMedian(values), sorted.front(),
                  sorted.back());
    return text;
}

// The bytes a run wrote against its file's size.
std::string writtenText(const Measure &m)
{
    if (m.written < 0 || m.bytes <= 0)
        return "not measured";
    char text[128];
    std::snprintf(text, sizeof text, "%lld bytes written for a %lld-byte file (x%.3f)",
                  static_cast<long long>(m.written), static_cast<long long>(m.bytes),
                  double(m.written) / double(m.bytes));
    return text;
}

// --long: our run over `pages` and over `longPages` pages, each a process of
// its own, with their peak memory, the file's size and the bytes written.
int longRun(const QString &folder, int pages, int longPages)
{
    if (!writeData(folder, pages) || !writeData(folder, longPages)) {
        std::fprintf(stderr, "bench_invoice_pdf: the data could not be written\n");
        return 1;
    }
    std::printf("a long run: the invoice (%d rows a page) to PDF, fonts embedded, as a process "
                "of its own\n",
                g_rowsPerPage);
    for (const int n : {pages, longPages}) {
        const Measure m = childWhole(folder, n);
        if (m.seconds <= 0 || m.pages != n) {
            std::fprintf(stderr, "bench_invoice_pdf: the run of %d pages failed (%d written)\n",
                         n, m.pages);
            return 1;
        }
        std::printf("%9d pages: %.1f s, %.0f pages/s, peak %.1f MiB, %lld bytes (%.0f a page), "
                    "%s\n",
                    n, m.seconds, rate(m), m.peakKiB / 1024.0, static_cast<long long>(m.bytes),
                    double(m.bytes) / n, writtenText(m).c_str());
        std::fflush(stdout);
        QFile::remove(folder + QStringLiteral("/ours.pdf"));
    }
    return 0;
}

// Instructions counted by callgrind: the whole run of `args`, or, with
// `before`, the run up to the first call of that function. -1 without
// valgrind or when the count cannot be read.
double callgrindInstructions(const QStringList &args, const QString &before)
{
    QTemporaryDir out;
    QStringList valgrind{QStringLiteral("--tool=callgrind"),
                         QStringLiteral("--callgrind-out-file=") + out.filePath(QStringLiteral("cg"))};
    if (!before.isEmpty())
        valgrind << QStringLiteral("--dump-before=") + before;
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    if (!g_configHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), g_configHome);
        run.setProcessEnvironment(environment);
    }
    run.start(QStringLiteral("valgrind"), valgrind + args);
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
        return -1;
    // The first part dumped holds what ran before the function; without a
    // dump, the whole run is in the file itself.
    const QStringList parts = QDir(out.path()).entryList({QStringLiteral("cg*")}, QDir::Files,
                                                         QDir::Name);
    if (parts.isEmpty())
        return -1;
    QString chosen = parts.first();
    for (const QString &part : parts)
        if (part.endsWith(QStringLiteral(".1")))
            chosen = part;
    return benchchild::CallgrindTotal(out.filePath(chosen).toStdString());
}


// A page's instructions by callgrind: the whole run of command(pages) less
// the whole run of command(1), over pages - 1. -1 when either is not counted.
template <class Command>
double instructionsAPage(Command command, int pages)
{
    const double many = callgrindInstructions(command(pages), QString());
    const double one = callgrindInstructions(command(1), QString());
    if (many <= 0 || one <= 0 || pages < 2)
        return -1;
    return (many - one) / (pages - 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--launch") == 0)
        return launchMain(argc - 2, argv + 2);
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    output::pdf::RegisterPdfOutput();
    if (argc == 7 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                         QString::fromLocal8Bit(argv[6]));

    const int repetitions = benchchild::IntArgument(argc, argv, "--repetitions", 5);
    const int pages = benchchild::IntArgument(argc, argv, "--pages", 1000);
    const int bigPages = pages * 10;
    const bool memory = benchchild::IntArgument(argc, argv, "--memory", 1, 0) != 0;
    const bool process = benchchild::IntArgument(argc, argv, "--process", 1, 0) != 0;
    const bool instructions = benchchild::IntArgument(argc, argv, "--instructions", 0, 0) != 0;
    const int longPages = benchchild::IntArgument(argc, argv, "--long", 0, 0);
    g_tavrinx7 = textArgument(argc, argv, "--tavrinx7", BenchTavrinx7Path());
    const int countPages = benchchild::IntArgument(argc, argv, "--count-pages", 100, 2);
    const QString bare = textArgument(argc, argv, "--bare", BenchBareQtPath());
    g_bareQPdf = textArgument(argc, argv, "--bare-qpdf", BenchBareQPdfPath());
    if (process && !QFileInfo(g_tavrinx7).isExecutable()) {
        std::fprintf(stderr, "bench_invoice_pdf: no tavrinx7 at %s (--tavrinx7=PATH)\n",
                     qPrintable(g_tavrinx7));
        return 1;
    }
    if (process && !QFileInfo(g_bareQPdf).isExecutable()) {
        std::fprintf(stderr, "bench_invoice_pdf: no bench_bareqpdf at %s (--bare-qpdf=PATH)\n",
                     qPrintable(g_bareQPdf));
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.path();
    if (!writeForm(folder) || !readTableShape(folder)) {
        std::fprintf(stderr, "bench_invoice_pdf: the form or its table could not be read\n");
        return 1;
    }
    if (longPages > 0)
        return longRun(folder, pages, longPages);
    if (!writeData(folder, pages) || !writeData(folder, 1)
        || (memory && !writeData(folder, bigPages))
        || (instructions && process && !writeData(folder, countPages))) {
        std::fprintf(stderr, "bench_invoice_pdf: the data could not be written\n");
        return 1;
    }
    // The control's settings of its own: its PDF fonts embedded.
    g_configHome = folder + QStringLiteral("/config");
    {
        QSettings settings(g_configHome + QStringLiteral("/Norvale/Norvale.ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tavrin/PDF/PDF_PropData/FontEmbedded"),
                          QStringLiteral("1"));
    }

    // Paired runs, in turns: every series once per repetition.
    Series oursIn{"ours, in process"}, oursProc{"ours, tavrinx7"},
        onceIn{"QPdfWriter rules once, in process"}, onceProc{"QPdfWriter rules once, process"},
        fourIn{"QPdfWriter four borders, in process"},
        fourProc{"QPdfWriter four borders, process"};
    std::vector<double> procOnce, procFour, inOnce, inFour, firstRecord;
    for (int r = 0; r < repetitions; ++r) {
        oursIn.last = runOurs(folder, pages);
        onceIn.last = runQt(folder, pages, Rules::Once);
        fourIn.last = runQt(folder, pages, Rules::FourBorders);
        if (process) {
            oursProc.last = oursWhole(folder, pages);
            onceProc.last = bareWhole(Rules::Once, folder, pages);
            fourProc.last = bareWhole(Rules::FourBorders, folder, pages);
        }
        for (Series *s : {&oursIn, &onceIn, &fourIn}) {
            if (s->last.seconds <= 0) {
                std::fprintf(stderr, "bench_invoice_pdf: a run failed (%s)\n", s->name);
                return 1;
            }
            s->rates.push_back(rate(s->last));
        }
        if (oursIn.last.pages != onceIn.last.pages || oursIn.last.pages != fourIn.last.pages) {
            std::fprintf(stderr, "bench_invoice_pdf: the pages differ: ours %d, QPdfWriter %d\n",
                         oursIn.last.pages, onceIn.last.pages);
            return 1;
        }
        inOnce.push_back(oursIn.rates.back() / onceIn.rates.back());
        inFour.push_back(oursIn.rates.back() / fourIn.rates.back());
        if (process) {
            for (Series *s : {&oursProc, &onceProc, &fourProc}) {
                if (s->last.seconds <= 0) {
                    std::fprintf(stderr, "bench_invoice_pdf: a run failed (%s)\n", s->name);
                    return 1;
                }
                s->rates.push_back(rate(s->last));
            }
            if (oursProc.last.firstOpen > 0)
                firstRecord.push_back(oursProc.last.firstOpen * 1000);
            procOnce.push_back(oursProc.rates.back() / onceProc.rates.back());
            procFour.push_back(oursProc.rates.back() / fourProc.rates.back());
        }
        std::printf("repetition %d: ours %.1f pages/s in process, %.1f as tavrinx7; QPdfWriter "
                    "rules once %.1f, four borders %.1f (in process)\n",
                    r + 1, oursIn.rates.back(), process ? oursProc.rates.back() : 0.0,
                    onceIn.rates.back(), fourIn.rates.back());
        std::fflush(stdout);
    }
    // Fonts embedded, read from the files of the last repetition: both sides
    // must embed, or the comparison is not of like with like.
    const int oursFonts = embeddedFonts(folder + QStringLiteral("/ours.pdf"));
    const int qtFonts = embeddedFonts(folder + QStringLiteral("/qt-once.pdf"));
    const int controlFonts = process ? embeddedFonts(folder + QStringLiteral("/ours-process.pdf"))
                                     : oursFonts;
    if (oursFonts <= 0 || qtFonts <= 0 || controlFonts <= 0) {
        std::fprintf(stderr, "bench_invoice_pdf: a side embeds no fonts (ours %d, tavrinx7 %d, "
                             "QPdfWriter %d)\n",
                     oursFonts, controlFonts, qtFonts);
        return 1;
    }

    // Ten times the pages, each series once: every figure measured in this
    // run. In process the rate only (the process's peak is the benchmark's
    // own); peak memory of whole processes.
    if (memory) {
        oursIn.big = runOurs(folder, bigPages);
        onceIn.big = runQt(folder, bigPages, Rules::Once);
        fourIn.big = runQt(folder, bigPages, Rules::FourBorders);
        if (process) {
            oursProc.big = oursWhole(folder, bigPages);
            onceProc.big = bareWhole(Rules::Once, folder, bigPages);
            fourProc.big = bareWhole(Rules::FourBorders, folder, bigPages);
        }
    }

    std::printf("\n%d pages of the invoice (%d rows a page, from the form) at %d dpi, fonts "
                "embedded on both sides, medians (min-max) of %d paired runs\n",
                oursIn.last.pages, g_rowsPerPage, kDpi, repetitions);
    std::printf("%-36s %24s %11s %9s | %9s %9s  (%d pages)\n", "", "pages/s", "bytes/page",
                "peak MiB", "pages/s", "peak MiB", bigPages);
    auto line = [&](const Series &s, bool whole) {
        if (s.rates.empty())
            return;
        const auto peak = [&](const Measure &m) {
            return whole && m.peakKiB > 0 ? QString::number(m.peakKiB / 1024.0, 'f', 1)
                                          : QStringLiteral("-");
        };
        std::printf("%-36s %24s %11.0f %9s | %9s %9s\n", s.name,
                    spreadText(s.rates, "%.0f").c_str(),
                    s.last.pages ? double(s.last.bytes) / s.last.pages : 0.0,
                    qPrintable(peak(s.last)),
                    memory ? qPrintable(QString::number(rate(s.big), 'f', 0)) : "-",
                    qPrintable(peak(s.big)));
    };
    line(oursProc, true);
    line(oursIn, false);
    line(onceProc, true);
    line(onceIn, false);
    line(fourProc, true);
    line(fourIn, false);
    std::printf("fonts embedded: ours %d font file(s) (tavrinx7 %d), QPdfWriter %d (subsets of "
                "the faces drawn)\n",
                oursFonts, controlFonts, qtFonts);
    std::printf("the file written once (write_bytes against the file's size, target at most "
                "1.05): in process %s",
                writtenText(oursIn.last).c_str());
    if (memory)
        std::printf(", at %d pages %s", bigPages, writtenText(oursIn.big).c_str());
    if (process) {
        std::printf("; as tavrinx7 %s", writtenText(oursProc.last).c_str());
        if (memory)
            std::printf(", at %d pages %s", bigPages, writtenText(oursProc.big).c_str());
    }
    std::printf("\n");
    std::printf("ours in process: x%s of QPdfWriter rules once, x%s of four borders\n",
                spreadText(inOnce, "%.2f").c_str(), spreadText(inFour, "%.2f").c_str());
    if (process) {
        const Measure &p = oursProc.last;
        std::printf("ours as tavrinx7: x%s of QPdfWriter rules once, x%s of four borders (whole "
                    "processes)\n",
                    spreadText(procOnce, "%.2f").c_str(), spreadText(procFour, "%.2f").c_str());
        std::printf("targets, whole process: %.0f pages/s (at least 2000), start-up to the "
                    "first record read %.1f ms (at most 50), %.0f bytes/page (at most 4000), "
                    "peak memory x%.2f from %d to %d pages (at most 1.3)\n",
                    BenchMedian(oursProc.rates),
                    firstRecord.empty() ? 0.0 : BenchMedian(firstRecord),
                    p.pages ? double(p.bytes) / p.pages : 0.0,
                    p.peakKiB > 0 && oursProc.big.peakKiB > 0
                        ? double(oursProc.big.peakKiB) / p.peakKiB
                        : 0.0,
                    pages, bigPages);

        // Against the rules-once QPdfWriter program: by instructions a page
        // (callgrind over both whole processes at `countPages` and at one
        // page; the difference over countPages - 1 leaves start-up and the
        // save's fixed work out) and by wall time as whole processes.
        std::string byInstructions = "not counted (--instructions=1)";
        if (instructions) {
            const double ours = instructionsAPage(
                [&](int n) {
                    return oursCommand(folder, n,
                                       folder + QStringLiteral("/counted-%1.pdf").arg(n));
                },
                countPages);
            const double qt = instructionsAPage(
                [&](int n) {
                    return bareCommand(Rules::Once, folder, n,
                                       folder + QStringLiteral("/counted-qt-%1.pdf").arg(n));
                },
                countPages);
            char text[256];
            if (ours > 0 && qt > 0)
                std::snprintf(text, sizeof text,
                              "x%.2f (ours %.0f, QPdfWriter %.0f instructions a page; callgrind, "
                              "%d pages less 1)",
                              qt / ours, ours, qt, countPages);
            else
                std::snprintf(text, sizeof text, "not counted (valgrind not found)");
            byInstructions = text;
        }
        std::printf("against the rules-once QPdfWriter program (bench_bareqpdf), target at "
                    "least 12: by instructions a page %s; by wall time x%s (median (min-max) of "
                    "%d paired whole processes)\n",
                    byInstructions.c_str(), spreadText(procOnce, "%.2f").c_str(),
                    int(procOnce.size()));

        // Start-up: a one-page run of tavrinx7 against the bare QPdfWriter
        // program writing the same page with the same faces, and against a
        // bare Qt program (a QGuiApplication made and left); whole processes,
        // in turns.
        if (QFileInfo(bare).isExecutable()) {
            std::vector<double> oneFaults, qpdfFaults, bareFaults, oneMs, qpdfMs, bareMs,
                qpdfRatios, bareRatios;
            for (int r = 0; r < repetitions; ++r) {
                const Measure one = oursWhole(folder, 1);
                const Measure qpdf = bareWhole(Rules::Once, folder, 1);
                const Measure empty = inProcess(bare, {}, QString());
                if (one.faults <= 0 || qpdf.faults <= 0 || empty.faults <= 0)
                    continue;
                oneFaults.push_back(double(one.faults));
                qpdfFaults.push_back(double(qpdf.faults));
                bareFaults.push_back(double(empty.faults));
                qpdfRatios.push_back(double(one.faults) / double(qpdf.faults));
                bareRatios.push_back(double(one.faults) / double(empty.faults));
                oneMs.push_back(one.seconds * 1000);
                qpdfMs.push_back(qpdf.seconds * 1000);
                bareMs.push_back(empty.seconds * 1000);
            }
            std::printf("start-up: a one-page run as tavrinx7 %s page faults, %s ms; the bare "
                        "QPdfWriter program's one page %s page faults, %s ms; a bare Qt program "
                        "%s page faults, %s ms; page faults x%s of the QPdfWriter program's "
                        "(target at most 1.5), x%s of the bare Qt program's\n",
                        spreadText(oneFaults, "%.0f").c_str(), spreadText(oneMs, "%.1f").c_str(),
                        spreadText(qpdfFaults, "%.0f").c_str(),
                        spreadText(qpdfMs, "%.1f").c_str(),
                        spreadText(bareFaults, "%.0f").c_str(),
                        spreadText(bareMs, "%.1f").c_str(),
                        spreadText(qpdfRatios, "%.2f").c_str(),
                        spreadText(bareRatios, "%.2f").c_str());
            if (instructions) {
                const double toFirst = callgrindInstructions(
                    oursCommand(folder, 1, folder + QStringLiteral("/one.pdf")),
                    QStringLiteral("*CTestDataDlg::ReadDataFile*"));
                const double bareAll = callgrindInstructions({bare}, QString());
                if (toFirst > 0 && bareAll > 0)
                    std::printf("start-up instructions (callgrind): to the first record read "
                                "%.1f M, a bare Qt program %.1f M: x%.3f (target at most "
                                "1.05)\n",
                                toFirst / 1e6, bareAll / 1e6, toFirst / bareAll);
                else
                    std::printf("start-up instructions: not counted (valgrind not found)\n");
            }
        }
    }
    return 0;
}
