// PDF output of a 1,000-page filled estimate (the sample form, every page
// drawn as designed with its values): our PDF device through CFDC mode 2,
// with CID fonts and with embedded fonts, against the same pages drawn
// through CFDC mode 1 onto a QPdfWriter with its default settings, in the
// same run. Reports pages/s and bytes/page of each and the ratios. Target:
// more pages/s and fewer bytes/page than QPdfWriter.
#include "bench/benchmain.h"
#include "bench/samplepath.h"
#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/run/pdfrun.h"
#include "platform/dc/painterdc.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kDpi = 600;
const QString kForm = BenchSamplePath("/estimate.qvf");

struct Measure {
    double seconds = 0;
    qint64 bytes = 0;
};
// Every repetition's measure under each key, in the order they ran; Google
// Benchmark runs all repetitions of one benchmark before the next, so the
// i-th measures of two keys are their i-th repetitions.
std::map<std::string, std::vector<Measure>> g_results;

// The median over repetitions of the seconds, with the bytes of the last one.
Measure medianOf(const std::string &key)
{
    const std::vector<Measure> &all = g_results[key];
    if (all.empty())
        return {};
    std::vector<double> seconds;
    for (const Measure &m : all)
        seconds.push_back(m.seconds);
    return {BenchMedian(seconds), all.back().bytes};
}

// The median over repetitions of QPdfWriter's seconds / `key`'s seconds.
double medianSpeedRatio(const std::string &key)
{
    std::vector<double> ours, qt;
    for (const Measure &m : g_results[key])
        ours.push_back(m.seconds);
    for (const Measure &m : g_results["qt"])
        qt.push_back(m.seconds);
    return BenchMedianRatio(qt, ours);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool loadForm(CShowCtrl &engine)
{
    if (!engine.ReadFormFile(kForm, nullptr, 0))
        return false;
    PrepareFirstPageInfo(engine);
    return true;
}

void ours(benchmark::State &state, bool embed, const char *key)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    if (!loadForm(engine)) {
        state.SkipWithError("the sample form is not readable");
        return;
    }
    output::pdf::RegisterPdfOutput();
    const QString path = dir.filePath(QStringLiteral("ours.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        output::pdf::PdfRunOptions options;
        options.dpi = kDpi;
        options.embedFonts = embed;
        PDFDOCINFO info = output::pdf::MakePdfDocInfo(engine, path, options);
        info.nPageCount = kPages;
        CFDC dc;
        dc.StartPdf(info);
        ShowCtrlDrawerHost host(engine);
        for (int page = 0; page < kPages; ++page) {
            dc.StartPdfPage();
            dc.SetMapMode(MM_LOMETRIC);
            DrawFormPageObjects(engine, &dc, host, 0);
            dc.EndPdfPage();
        }
        if (dc.SavePdf() != 1)
            state.SkipWithError("the PDF was not written");
        engine.m_pens.Clear();
        g_results[key].push_back({secondsSince(start), QFileInfo(path).size()});
    }
    state.counters["pages/s"] = kPages / g_results[key].back().seconds;
    state.counters["bytes/page"] = double(g_results[key].back().bytes) / kPages;
}

void BM_OurPdf(benchmark::State &state) { ours(state, false, "ours"); }
void BM_OurPdfEmbedded(benchmark::State &state) { ours(state, true, "embedded"); }

void BM_QPdfWriterBaseline(benchmark::State &state)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    if (!loadForm(engine)) {
        state.SkipWithError("the sample form is not readable");
        return;
    }
    const QString path = dir.filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            QPdfWriter writer(path);
            writer.setResolution(kDpi);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            platform::PainterDC context(&writer, kDpi, kDpi);
            context.StartDoc(nullptr);
            CFDC dc;
            dc.AttachDC(&context);
            ShowCtrlDrawerHost host(engine);
            const int inset = int(50 * kDpi / 254.0 + 0.5);
            for (int page = 0; page < kPages; ++page) {
                context.StartPage();
                dc.SetMapMode(MM_LOMETRIC);
                context.SetViewportOrg(inset, inset);
                DrawFormPageObjects(engine, &dc, host, 0);
                context.EndPage();
            }
            engine.m_pens.Clear();
            context.EndDoc();
        }
        g_results["qt"].push_back({secondsSince(start), QFileInfo(path).size()});
    }
    state.counters["pages/s"] = kPages / g_results["qt"].back().seconds;
    state.counters["bytes/page"] = double(g_results["qt"].back().bytes) / kPages;
}

BENCHMARK(BM_QPdfWriterBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurPdfEmbedded)->Unit(benchmark::kMillisecond)->Iterations(1);

// The medians over the repetitions: pages/s, and the speed ratio taken pairwise.
void report(const char *name, const std::string &key)
{
    const Measure m = medianOf(key);
    const Measure qt = medianOf("qt");
    if (m.seconds <= 0 || qt.seconds <= 0 || qt.bytes <= 0)
        return;
    std::printf("%-22s %8.1f pages/s %9.0f bytes/page   speed x%.2f, size x%.2f of QPdfWriter\n",
                name, kPages / m.seconds, double(m.bytes) / kPages,
                key == "qt" ? 1.0 : medianSpeedRatio(key), double(m.bytes) / double(qt.bytes));
}

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d pages of the estimate at %d dpi, medians of %zu repetition(s) (target: "
                "faster and smaller than QPdfWriter)\n", kPages, kDpi, g_results["qt"].size());
    report("QPdfWriter (baseline)", "qt");
    report("ours, CID fonts", "ours");
    report("ours, embedded fonts", "embedded");
    return 0;
}
