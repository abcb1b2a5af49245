// Excel output of a filled invoice (the sample form, its table over generated
// items): 500 pages written as one sheet of one workbook through the Excel
// run (cell registration, drawing into cells, finishing, the package saved),
// against the same 500 pages drawn through CFDC onto a 150-dpi QImage in the
// same run; and the Excel run of 100 pages, to see how the time grows with the
// pages. Targets: the workbook at most 1x the images' time, and 500 pages at
// most 5.5x the time of 100 (no cost that grows with the square of the pages).
#include "bench/benchmain.h"
#include "bench/samplepath.h"
#include "engine/device/fdc.h"
#include "engine/model/excelsettings.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/excel/excelbackend.h"
#include "output/run/excelrun.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 500;
constexpr int kFewPages = 100;
constexpr int kDpi = 150;
const QString kForm = BenchSamplePath("/invoice.qvf");

QTemporaryDir &workFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Item lines of the sample's kind (品番, 品名, 数量, 金額), as UTF-8 text,
// which the data reader recognises.
QString writeItems(int count)
{
    const QString path = workFolder().filePath(QStringLiteral("items%1.csv").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    static const QStringList names{QStringLiteral("ボールペン（黒）"), QStringLiteral("ノート A4 横罫"),
                                   QStringLiteral("付箋 75×75"), QStringLiteral("クリアファイル"),
                                   QStringLiteral("ホチキス針")};
    QString text;
    for (int i = 0; i < count; ++i) {
        const int quantity = i % 12 + 1;
        text += QStringLiteral("A-%1,%2 %3,%4,%5\r\n")
                    .arg(i + 1, 5, 10, QLatin1Char('0'))
                    .arg(names[i % names.size()])
                    .arg(i % 97)
                    .arg(quantity)
                    .arg(quantity * (120 + i % 50 * 10));
    }
    file.write(text.toUtf8());
    return path;
}

// An engine holding the invoice over enough items for `pages` pages.
struct Run {
    CShowCtrl engine;
    int pages = 0;
};

std::unique_ptr<Run> openRun(int pages)
{
    auto run = std::make_unique<Run>();
    run->engine.m_bControlHost = 1;
    if (!run->engine.OpenForm(nullptr, kForm))
        return nullptr;
    // Items per page from a first count, then a few more than the pages
    // asked need; the run writes the pages asked.
    constexpr int kProbe = 2000;
    if (!run->engine.LoadDataFile(writeItems(kProbe)))
        return nullptr;
    run->engine.CountPages(nullptr, 1);
    const int perPage = std::max(1, kProbe / std::max(1, run->engine.GetPageCount(0)));
    const QString data = writeItems((perPage + 1) * pages);
    if (!run->engine.OpenForm(nullptr, kForm) || !run->engine.LoadDataFile(data))
        return nullptr;
    run->engine.CountPages(nullptr, 1);
    run->pages = std::min(pages, run->engine.GetPageCount(0));
    return run;
}

int g_pagesWritten[2] = {0, 0};

void excelRun(benchmark::State &state, int pages, int slot)
{
    excel::RegisterExcelOutput();
    std::unique_ptr<Run> run = openRun(pages);
    if (!run || run->pages < pages) {
        state.SkipWithError("the invoice does not run to the pages asked");
        return;
    }
    const QString path = workFolder().filePath(QStringLiteral("invoice%1.xlsx").arg(pages));
    ExcelRunHost host;
    host.chooseSavePath = [path](const QString &) { return path; };
    host.openFile = [](const QString &) {};
    host.showMessage = [](const QString &) {};
    EXCELRUNINFO info;
    info.nFirstPage = 1;
    info.nLastPage = run->pages;
    info.ConvInfo = ExcelConvInfoOf(run->engine.m_doc.output);
    info.ConvInfo.nSheetMode = 0;  // one sheet, the pages one under another
    // One untimed run first: an engine's first workbook pays one-off costs
    // that the 100-page case, timed over more iterations, would otherwise
    // spread thinner than the 500-page case and so inflate the ratio.
    {
        CFDC device;
        if (!OutputExcel(run->engine, &device, info, QStringLiteral("invoice.qvf"), host)) {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
    for (auto _ : state) {
        CFDC device;
        if (!OutputExcel(run->engine, &device, info, QStringLiteral("invoice.qvf"), host)) {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
    g_pagesWritten[slot] = run->pages;
    state.counters["pages"] = run->pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_Xlsx500Pages(benchmark::State &state) { excelRun(state, kPages, 0); }
void BM_Xlsx100Pages(benchmark::State &state) { excelRun(state, kFewPages, 1); }

void BM_ImagePagesBaseline(benchmark::State &state)
{
    std::unique_ptr<Run> run = openRun(kPages);
    if (!run || run->pages < kPages) {
        state.SkipWithError("the invoice does not run to the pages asked");
        return;
    }
    for (auto _ : state) {
        for (int page = 1; page <= run->pages; ++page) {
            const QImage image = RenderRunPage(run->engine, page, kDpi);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["pages"] = run->pages;
}

BENCHMARK(BM_ImagePagesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xlsx500Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xlsx100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

class XlsxReporter : public RatioReporter
{
public:
    // CPU times beside the real times: on a loaded machine the real time is
    // mostly waiting.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_cpu[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        RatioReporter::ReportRuns(runs);
    }

    // The median over the repetitions of a's CPU time / b's, taken pairwise
    // (not the last repetition's); 0 when either did not run.
    double cpuRatio(const std::string &a, const std::string &b) const
    {
        const auto x = m_cpu.find(a), y = m_cpu.find(b);
        if (x == m_cpu.end() || y == m_cpu.end())
            return 0;
        return BenchMedianRatio(x->second, y->second);
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("\nExcel output of the invoice, %d pages on one sheet, against the same "
                    "pages drawn onto a %d-dpi image (target: at most 1x)\n",
                    kPages, kDpi);
        std::printf("  workbook / images: %.2fx real time, %.2fx CPU time\n",
                    medianRatio("BM_Xlsx500Pages", "BM_ImagePagesBaseline"),
                    cpuRatio("BM_Xlsx500Pages", "BM_ImagePagesBaseline"));
        std::printf("  workbook of %d pages / of %d pages: %.2fx real time, %.2fx CPU time "
                    "(target: at most 5.5x)\n",
                    kPages, kFewPages, medianRatio("BM_Xlsx500Pages", "BM_Xlsx100Pages"),
                    cpuRatio("BM_Xlsx500Pages", "BM_Xlsx100Pages"));
    }

private:
    std::map<std::string, std::vector<double>> m_cpu;
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication application(argc, argv);
    return RunBenchmarksWith<XlsxReporter>(argc, argv, 0.5);
}
