// The invoice of bench/invoice.txt to one HTML page (SVG mode, as formtool
// writes it: the page written beside its folder, then renamed into it), at a
// page count and at `factor` times it, each run a whole process of its own
// (this program started again) from a parent that has not started Qt, the
// two page counts taking turns in every repetition. For each it prints the
// processor and wall time, the peak memory, the page's bytes a page, and the
// bytes the run wrote against the page's size (each page written once: 1.0).
//
// Targets: at `factor` 5 the processor time at most 5.5 times that of the
// page count, peak memory at most 1.1 times, the bytes written at most 1.05
// times the page's size.
//
//   bench_invoice_html [--pages=N] [--factor=F] [--repetitions=N] [--smoke]
#include "bench/benchchild.h"
#include "bench/invoicedata.h"
#include "engine/device/fdc.h"
#include "engine/run/objectkinds.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/html/htmlwriter.h"
#include "output/run/htmlrun.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString formPath(const QString &folder) { return folder + QStringLiteral("/invoice.txt"); }

QString dataPath(const QString &folder, int pages)
{
    return folder + QStringLiteral("/invoice-%1.csv").arg(pages);
}

// The bytes this process has handed to write() so far.
long long bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// In a child: the form and the rows of each page count written into `folder`.
int prepare(const QString &folder, const std::vector<int> &pageCounts)
{
    if (!benchinvoice::WriteForm("invoice.txt", formPath(folder)))
        return 1;
    const benchinvoice::TableShape shape = benchinvoice::ReadTableShape(formPath(folder));
    if (shape.rowsPerPage <= 0)
        return 1;
    for (int pages : pageCounts)
        if (!benchinvoice::WriteRows(dataPath(folder, pages), qint64(pages) * shape.rowsPerPage))
            return 1;
    return 0;
}

// In a child: the run to HTML; prints the pages' bytes and the bytes written.
int runCase(const QString &folder, int pages)
{
    html::RegisterHtmlWriter();
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    if (!engine.OpenForm(nullptr, formPath(folder))
        || !LoadData(engine, dataPath(folder, pages)).read)
        return 1;
    engine.CountPages(nullptr, 1);
    const QString out = folder + QStringLiteral("/out-%1").arg(pages);
    QDir().mkpath(out);
    HtmlRunHost host;
    host.programDir = DefaultProgramDataDir();
    host.workDir = out;
    host.spoolDir = out;
    host.chooseSavePath = [out](const QString &name) {
        return out + u'/' + name + QStringLiteral(".html");
    };
    host.showMessage = [](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    QString saved;
    host.openPage = [&saved](const QString &path) { saved = path; };
    CFDC device;
    if (!OutputHtml(engine, &device, HtmlRunOf(engine), QStringLiteral("invoice"), host))
        return 1;
    std::printf("%d %lld %lld\n", engine.GetPageCount(0), QFileInfo(saved).size(),
                bytesWritten());
    return 0;
}

struct Case {
    int pages = 0;
    std::vector<double> cpu, user, system, wall, peak, written;
    double pageBytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && (std::strcmp(argv[1], "--prepare") == 0
                      || std::strcmp(argv[1], "--case") == 0)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::ensureRuntimeFolder();
        QGuiApplication app(argc, argv);
        RegisterObjectKinds();
        const QString folder = QString::fromLocal8Bit(argv[2]);
        if (std::strcmp(argv[1], "--case") == 0)
            return argc == 4 ? runCase(folder, std::atoi(argv[3])) : 2;
        std::vector<int> counts;
        for (int i = 3; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
        return prepare(folder, counts);
    }
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int pages = smoke ? 4 : benchchild::IntArgument(argc, argv, "--pages", 1000);
    const int factor = benchchild::IntArgument(argc, argv, "--factor", 5);
    const int repetitions = smoke ? 1 : benchchild::IntArgument(argc, argv, "--repetitions", 3);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "bench_invoice_html: no temporary folder\n");
        return 1;
    }
    const std::string self = argv[0];
    const std::string folder = work.path().toStdString();
    Case cases[2];
    cases[0].pages = pages;
    cases[1].pages = pages * factor;
    if (!benchchild::RunChild({self, "--prepare", folder, std::to_string(cases[0].pages),
                               std::to_string(cases[1].pages)})
             .ok) {
        std::fprintf(stderr, "bench_invoice_html: the form or its rows could not be written\n");
        return 1;
    }
    for (int r = 0; r < repetitions; ++r) {
        for (Case &c : cases) {
            const benchchild::Run run =
                benchchild::RunChild({self, "--case", folder, std::to_string(c.pages)});
            int drawn = 0;
            long long bytes = 0, written = 0;
            if (!run.ok
                || std::sscanf(run.output.c_str(), "%d %lld %lld", &drawn, &bytes, &written) != 3
                || drawn != c.pages || bytes <= 0) {
                std::fprintf(stderr, "bench_invoice_html: the run of %d pages failed\n", c.pages);
                return 1;
            }
            c.cpu.push_back(run.cpu());
            c.user.push_back(run.user);
            c.system.push_back(run.system);
            c.wall.push_back(run.wall);
            c.peak.push_back(run.peakMiB);
            c.written.push_back(written > 0 ? double(written) / double(bytes) : 0);
            c.pageBytes = double(bytes) / c.pages;
            QDir(work.filePath(QStringLiteral("out-%1").arg(c.pages))).removeRecursively();
        }
        std::printf("repetition %d: %d pages %.2f s of processor time, %d pages %.2f s\n", r + 1,
                    cases[0].pages, cases[0].cpu.back(), cases[1].pages, cases[1].cpu.back());
        std::fflush(stdout);
    }
    std::printf("\nthe invoice (bench/invoice.txt) to HTML, SVG mode, whole processes, medians "
                "(min to max) of %d paired runs\n",
                repetitions);
    std::printf("%-7s %22s %8s %8s %22s %10s %12s %16s\n", "pages", "processor s", "user",
                "system", "wall s", "peak MiB", "bytes/page", "written/page's");
    for (const Case &c : cases) {
        const benchchild::Spread cpu = benchchild::SpreadOf(c.cpu);
        const benchchild::Spread wall = benchchild::SpreadOf(c.wall);
        std::printf("%-7d %7.2f (%5.2f-%5.2f) %8.2f %8.2f %7.2f (%5.2f-%5.2f) %10.1f %12.0f "
                    "%16.3f\n",
                    c.pages, cpu.median, cpu.min, cpu.max, benchchild::SpreadOf(c.user).median,
                    benchchild::SpreadOf(c.system).median, wall.median, wall.min, wall.max,
                    benchchild::SpreadOf(c.peak).median, c.pageBytes,
                    benchchild::SpreadOf(c.written).median);
    }
    std::vector<double> cpuRatios, wallRatios;
    for (size_t i = 0; i < cases[0].cpu.size(); ++i) {
        if (cases[0].cpu[i] > 0)
            cpuRatios.push_back(cases[1].cpu[i] / cases[0].cpu[i]);
        if (cases[0].wall[i] > 0)
            wallRatios.push_back(cases[1].wall[i] / cases[0].wall[i]);
    }
    const benchchild::Spread cpuRatio = benchchild::SpreadOf(cpuRatios);
    const benchchild::Spread wallRatio = benchchild::SpreadOf(wallRatios);
    const double peakRatio = benchchild::SpreadOf(cases[1].peak).median
                             / std::max(1.0, benchchild::SpreadOf(cases[0].peak).median);
    std::printf("x%d pages: processor time x%.2f (%.2f-%.2f, target at most %.1f), wall x%.2f "
                "(%.2f-%.2f), peak memory x%.2f (at most 1.1), bytes written x%.3f of the "
                "page's (at most 1.05)\n",
                factor, cpuRatio.median, cpuRatio.min, cpuRatio.max, factor * 1.1,
                wallRatio.median, wallRatio.min, wallRatio.max, peakRatio,
                benchchild::SpreadOf(cases[1].written).median);
    return 0;
}
