// The control's print run: a 100-page report (bench/invoice.txt over
// generated rows) printed by the control (printReport 2: the output run, its
// dispatcher and one print job) onto a PDF-mode QPrinter, next to
// FormPrinter::PrintPages of the same pages from an engine read once, in the
// same run. Target: the control at most 1.1 times the plain print run; the
// ratio is printed at the end.
#include "bench/benchmain.h"
#include "bench/samplepath.h"
#include "control/core/tavrinx7.h"
#include "engine/run/showctrl.h"
#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"
#include "output/run/printrun.h"
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPages = 100;
constexpr int kRowsPerPage = 30;  // the form's table (see bench/invoice.txt)

struct Report {
    QTemporaryDir dir;
    ListedPrinterSystem printers;
    bool ready = false;

    Report()
    {
        printers.printers = {{QStringLiteral("Laser"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}}};
        printers.defaultName = QStringLiteral("Laser");
        SetSystemPrinters(&printers);
        QFile source(BenchFilePath("/invoice.txt"));
        QFile form(dir.filePath(QStringLiteral("invoice.qvf")));
        QFile data(dir.filePath(QStringLiteral("invoice.csv")));
        if (!source.open(QIODevice::ReadOnly) || !form.open(QIODevice::WriteOnly)
            || !data.open(QIODevice::WriteOnly))
            return;
        // A plain form file is Shift-JIS text.
        form.write(platform::encodeText(QString::fromUtf8(source.readAll()),
                                        platform::TextCode::ShiftJis));
        form.close();
        QString rows;
        for (int i = 0; i < kPages * kRowsPerPage; ++i) {
            const int quantity = 1 + i % 9, price = 120 + (i * 37) % 48000;
            rows += QStringLiteral("A-%1,ボールペン（黒）,%2,%3,%4\r\n")
                        .arg(i + 1, 6, 10, QLatin1Char('0'))
                        .arg(quantity)
                        .arg(price)
                        .arg(quantity * price);
        }
        data.write(platform::encodeText(rows, platform::TextCode::ShiftJis));
        data.close();
        ready = true;
    }
    ~Report() { SetSystemPrinters(nullptr); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

Report &report()
{
    static Report shared;
    return shared;
}

// The plain print run: the engine read once, every page into one PDF job.
void BM_FormPrinterPages(benchmark::State &state)
{
    Report &r = report();
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    if (!r.ready || !engine.OpenForm(nullptr, r.path("invoice.qvf"))
        || !engine.LoadDataFile(r.path("invoice.csv"))) {
        state.SkipWithError("the report could not be read");
        return;
    }
    engine.CountPages(nullptr, 1);
    if (engine.GetPageCount(0) != kPages) {
        state.SkipWithError("the report does not have 100 pages");
        return;
    }
    PrinterDefaults defaults(r.printers);
    for (auto _ : state) {
        FormPrinter printer(engine, defaults);
        QPrinterDeviceMaker maker(r.path("plain.pdf"));
        if (printer.PrintPages(QStringLiteral("invoice"), PrintChoice{}, maker) != 1) {
            state.SkipWithError("the pages were not printed");
            return;
        }
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
}

// The control: printReport 2 over the same report, the form and data read
// and shown (printReport 0) once before the loop, as a page does before it
// prints.
void BM_ControlOutputReport(benchmark::State &state)
{
    Report &r = report();
    TavrinX7 control;
    control.Start();
    control.SetPrintToFile(r.path("control.pdf"));
    control.Invoke(QStringLiteral("SetHomePath"), {r.dir.path()});
    const bool opened =
        control.Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool()
                        && control.Invoke(QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool()
                        && control.Invoke(QStringLiteral("printReport"), {0}).toBool();
    if (!r.ready || !opened || control.RunPageCount() != kPages) {
        state.SkipWithError("the control's report does not have 100 pages");
        return;
    }
    for (auto _ : state) {
        if (!control.Invoke(QStringLiteral("printReport"), {2}).toBool()) {
            state.SkipWithError("the control did not print");
            return;
        }
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_FormPrinterPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlOutputReport)->Unit(benchmark::kMillisecond);

class PrintRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double ratio = medianRatio("BM_ControlOutputReport", "BM_FormPrinterPages");
        if (ratio > 0)
            std::printf("control print run / FormPrinter::PrintPages: %.2fx (median; target at "
                        "most 1.1x)\n",
                        ratio);
    }
};

} // namespace

int main(int argc, char **argv)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    return RunBenchmarksWith<PrintRatioReporter>(argc, argv, 2.0);
}
