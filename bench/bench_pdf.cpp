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

namespace {

constexpr int kPages = 1000;
constexpr int kDpi = 600;
const QString kForm = BenchSamplePath("/estimate.qvf");

struct Measure {
    double seconds = 0;
    qint64 bytes = 0;
};
std::map<std::string, Measure> g_results;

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
        g_results[key] = {secondsSince(start), QFileInfo(path).size()};
    }
    state.counters["pages/s"] = kPages / g_results[key].seconds;
    state.counters["bytes/page"] = double(g_results[key].bytes) / kPages;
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
        g_results["qt"] = {secondsSince(start), QFileInfo(path).size()};
    }
    state.counters["pages/s"] = kPages / g_results["qt"].seconds;
    state.counters["bytes/page"] = double(g_results["qt"].bytes) / kPages;
}

BENCHMARK(BM_QPdfWriterBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurPdfEmbedded)->Unit(benchmark::kMillisecond)->Iterations(1);

void report(const char *name, const Measure &m, const Measure &qt)
{
    if (m.seconds <= 0 || qt.seconds <= 0 || qt.bytes <= 0)
        return;
    std::printf("%-22s %8.1f pages/s %9.0f bytes/page   speed x%.2f, size x%.2f of QPdfWriter\n",
                name, kPages / m.seconds, double(m.bytes) / kPages, qt.seconds / m.seconds,
                double(m.bytes) / double(qt.bytes));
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
    const Measure qt = g_results["qt"];
    std::printf("\n%d pages of the estimate at %d dpi (target: faster and smaller than "
                "QPdfWriter)\n", kPages, kDpi);
    report("QPdfWriter (baseline)", qt, qt);
    report("ours, CID fonts", g_results["ours"], qt);
    report("ours, embedded fonts", g_results["embedded"], qt);
    return 0;
}
