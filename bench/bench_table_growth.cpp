// How the runs of a table with branch subtotals grow with their records: the
// table form with subtotals (tests/data/table/sales.qvf) over generated
// records "支店N,品名M,q,q×100", written to PDF, to an Excel workbook, to an
// HTML page and as the table listing, each at 1x and 4x the records. Every
// case runs in a child process of its own (this program started again), so
// that its peak memory is its own: the parent reads the child's time from
// its output and its peak resident size from the kernel.
//
// Targets for 4x the work: at most 4.5x the time and 1.3x the peak memory
// (nothing done per page that walks all earlier records or pages, and no
// output held whole in memory).
//
//   bench_table_growth            all cases, then the ratios
//   bench_table_growth --quick    smaller sizes, for a first look
//   bench_table_growth [--quick] listing pdf ...   only the runs named
#include "bench/samplepath.h"
#include "engine/device/fdc.h"
#include "engine/model/excelsettings.h"
#include "engine/run/objectkinds.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "engine/table/tablelisting.h"
#include "engine/table/tblprtobj.h"
#include "output/excel/excelbackend.h"
#include "output/html/htmlwriter.h"
#include "output/run/excelrun.h"
#include "output/run/htmlrun.h"
#include "output/run/pdfrun.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const QString kForm = BenchFilePath("/../tests/data/table/sales.qvf");

// Records "支店N,品名N,q,q×100", each of a branch of its own: every record
// is followed by its subtotal row, about 15 records a page.
bool writeRecords(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const int q = i % 50 + 1;
        text += QStringLiteral("支店%1,品名%1,%2,%3\n").arg(i + 1).arg(q).arg(q * 100)
                    .toUtf8();
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    return file.write(text) == text.size();
}

// ---- one case, in the child ----------------------------------------------------------------

bool openRun(CShowCtrl &engine, const QString &data, int output)
{
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (!engine.OpenForm(nullptr, kForm))
        return false;
    if (!LoadData(engine, data).read)
        return false;
    engine.CountPages(nullptr, output);
    return true;
}

bool runPdf(const QString &data, const QString &out)
{
    CShowCtrl engine;
    if (!openRun(engine, data, 1))
        return false;
    output::pdf::PdfRunOptions options;
    return output::pdf::WriteRunPdf(engine, out + QStringLiteral("/run.pdf"), options, true)
        .written;
}

bool runXlsx(const QString &data, const QString &out)
{
    excel::RegisterExcelOutput();
    CShowCtrl engine;
    if (!openRun(engine, data, 1))
        return false;
    const QString path = out + QStringLiteral("/run.xlsx");
    ExcelRunHost host;
    host.chooseSavePath = [path](const QString &) { return path; };
    host.openFile = [](const QString &) {};
    host.showMessage = [](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    CFDC device;
    return OutputExcel(engine, &device, ExcelRunOf(engine), QStringLiteral("sales.qvf"), host) != 0;
}

bool runHtml(const QString &data, const QString &out)
{
    html::RegisterHtmlWriter();
    CShowCtrl engine;
    if (!openRun(engine, data, 1))
        return false;
    HtmlRunHost host;
    host.programDir = DefaultProgramDataDir();
    host.workDir = out;
    host.chooseSavePath = [out](const QString &name) {
        return out + u'/' + name + QStringLiteral(".html");
    };
    host.showMessage = [](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    host.openPage = [](const QString &) {};
    CFDC device;
    return OutputHtml(engine, &device, HtmlRunOf(engine), QStringLiteral("sales"), host) != 0;
}

bool runListing(const QString &data, const QString &out)
{
    CShowCtrl engine;
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (!engine.OpenForm(nullptr, kForm) || !LoadData(engine, data).read)
        return false;
    engine.CountPages(nullptr, 0);
    CTblPrtObj *table = engine.FormTable();
    QFile file(out + QStringLiteral("/listing.txt"));
    if (!table || !file.open(QIODevice::WriteOnly))
        return false;
    bool written = true;
    WriteTableListing(*table, [&](const QString &piece) {
        const QByteArray bytes = piece.toUtf8();
        written = written && file.write(bytes) == bytes.size();
    });
    return written;
}

int runCase(const std::string &kind, const QString &data, const QString &out)
{
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    if (kind == "pdf")
        done = runPdf(data, out);
    else if (kind == "xlsx")
        done = runXlsx(data, out);
    else if (kind == "html")
        done = runHtml(data, out);
    else if (kind == "listing")
        done = runListing(data, out);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
        std::fprintf(stderr, "bench_table_growth: the %s run failed\n", kind.c_str());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}

// ---- the parent ----------------------------------------------------------------------------

struct Measure {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs one case in a child; its seconds come back on a pipe.
Measure measure(const char *self, const std::string &kind, const QString &data,
                const QString &out)
{
    Measure m;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return m;
    const QByteArray dataArg = data.toLocal8Bit();
    const QByteArray outArg = out.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(self, self, "--case", kind.c_str(), dataArg.constData(), outArg.constData(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return m;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.seconds = std::atof(text.c_str());
    m.peakMb = double(usage.ru_maxrss) / 1024.0;  // kB on Linux
    return m;
}

struct Case {
    const char *kind;
    int records;  // at 1x
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--case") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::ensureRuntimeFolder();
        QGuiApplication app(argc, argv);
        RegisterObjectKinds();
        return runCase(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    // --quick runs a quarter of the sizes; --smoke a hundredth, only to see every run end.
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    std::vector<std::string> only;
    for (int i = quick || smoke ? 2 : 1; i < argc; ++i)
        only.emplace_back(argv[i]);
    const int scale = smoke ? 100 : quick ? 4 : 1;
    // Sizes at which each run takes about a second or more at 1x, so that
    // starting the program weighs little in the ratio.
    const std::vector<Case> cases = {
        {"pdf", 20000 / scale},
        {"xlsx", 20000 / scale},
        {"html", 3000 / scale},
        {"listing", 200000 / scale},
    };
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "bench_table_growth: no temporary folder\n");
        return 1;
    }
    std::printf("%-8s %9s %9s %10s %10s %11s %11s %8s %8s\n", "run", "records", "4x", "s 1x",
                "s 4x", "MB peak 1x", "MB peak 4x", "time x", "mem x");
    int failures = 0;
    for (const Case &c : cases) {
        if (!only.empty() && std::find(only.begin(), only.end(), c.kind) == only.end())
            continue;
        Measure at[2];
        int records[2] = {c.records, c.records * 4};
        for (int k = 0; k < 2; ++k) {
            const QString data = work.filePath(QStringLiteral("sales%1.csv").arg(records[k]));
            if (!QFileInfo::exists(data) && !writeRecords(data, records[k])) {
                std::fprintf(stderr, "bench_table_growth: %s not written\n",
                             data.toUtf8().constData());
                return 1;
            }
            const QString out = work.filePath(QStringLiteral("%1-%2").arg(c.kind).arg(k));
            QDir().mkpath(out);
            at[k] = measure(argv[0], c.kind, data, out);
            QDir(out).removeRecursively();
        }
        if (!at[0].ok || !at[1].ok) {
            std::printf("%-8s the run failed\n", c.kind);
            ++failures;
            continue;
        }
        const double timeRatio = at[0].seconds > 0 ? at[1].seconds / at[0].seconds : 0;
        const double memoryRatio = at[0].peakMb > 0 ? at[1].peakMb / at[0].peakMb : 0;
        std::printf("%-8s %9d %9d %10.2f %10.2f %11.1f %11.1f %7.2fx %7.2fx%s\n", c.kind,
                    records[0], records[1], at[0].seconds, at[1].seconds, at[0].peakMb,
                    at[1].peakMb, timeRatio, memoryRatio,
                    timeRatio <= 4.5 && memoryRatio <= 1.3 ? "" : "  (over target)");
        std::fflush(stdout);
    }
    std::printf("targets for 4x the records: time at most 4.5x, peak memory at most 1.3x\n");
    return failures == 0 ? 0 : 1;
}
