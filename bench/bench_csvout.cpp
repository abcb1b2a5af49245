// The output dialog's CSV file of values: WriteCsvData over 100,000 records
// of the CSV table form (tests/data/control/csvout.qvf: four columns, one of
// them numeric), next to reading the same records through the data layer's
// reader into a fresh engine, in the same run. Target: writing takes at most
// 1.5 times as long as reading.
//
// The records are generated once into a temporary folder (2,000 of them in
// the test suite's smoke run).
#include "bench/samplepath.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/run/csvoutput.h"

#include <QFile>
#include <QTemporaryDir>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kForm = BenchFilePath("/../tests/data/control/csvout.qvf");

// Both benchmarks share this one set of records. engine stays null when the file cannot be written
// or loaded, and each benchmark tests that before it starts. Members are destroyed in reverse
// order, so the engine is gone before dir removes the folder.
struct Fixture {
    QTemporaryDir dir;
    QString data;
    QString out;
    int records = 0;
    std::unique_ptr<CShowCtrl> engine;

    Fixture()
    {
        records = qEnvironmentVariableIsSet("NORVALE_BENCH_SMOKE") ? 2000 : 100000;
        data = dir.filePath(QStringLiteral("records.csv"));
        out = dir.filePath(QStringLiteral("out.csv"));
        QFile file(data);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(data));
            return;
        }
        QByteArray text;
        for (int i = 0; i < records; ++i) {
            const int q = i % 50 + 1;
            // Every fourth name holds a comma, every amount a thousands comma.
            const QString name = i % 4 == 0 ? QStringLiteral("\"品名%1, 特\"").arg(i)
                                            : QStringLiteral("品名%1").arg(i);
            // Record 4 becomes A-4,"品名4, 特",5,"5,004": the last three digits are padded with zeros
            // so that the amount reads as a proper thousands group. The names hold no percent
            // sign, so the later arg calls cannot replace anything inside them.
            text += QStringLiteral("A-%1,%2,%3,\"%4,%5\"\r\n")
                        .arg(i)
                        .arg(name)
                        .arg(q)
                        .arg(q)
                        .arg(i % 1000, 3, 10, QLatin1Char('0'))
                        .toUtf8();
            // Writes in pieces of about 1 MiB to keep the buffer small; the write after the loop
            // takes the rest.
            if (text.size() > (1 << 20)) {
                file.write(text);
                text.clear();
            }
        }
        file.write(text);
        // Closing flushes the file, which load() then reads by its path.
        file.close();
        engine = load();
    }

    // Returns an engine holding the form and all the records, or null if either step fails. The
    // form is opened first, since the data is loaded into it.
    std::unique_ptr<CShowCtrl> load() const
    {
        auto e = std::make_unique<CShowCtrl>();
        e->SetHostRole({.controlHost = true, .checkMacrosOnOpen = false, .trustDataPaths = true});
        if (!e->OpenForm(nullptr, kForm) || !LoadData(*e, data).read)
            return nullptr;
        return e;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Repeats the steps of load() instead of calling it, so that only LoadData is timed. Keep the role
// the same in both places, or the engine that is read into differs from the one that is written
// from.
void BM_ReadRecords(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.engine) {
        state.SkipWithError("the form or its records do not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<CShowCtrl>();
        engine->SetHostRole(
            {.controlHost = true, .checkMacrosOnOpen = false, .trustDataPaths = true});
        const bool opened = engine->OpenForm(nullptr, kForm);
        state.ResumeTiming();
        if (!opened || !LoadData(*engine, fx.data).read) {
            state.SkipWithError("read failed");
            break;
        }
        // Freeing the records of a whole engine takes time as well, so it is kept out of the
        // reading time.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fx.records);
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

// Writes from the fixture's loaded engine to the same output path in each pass, so no reading is
// timed.
void BM_WriteCsvData(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.engine) {
        state.SkipWithError("the form or its records do not load");
        return;
    }
    for (auto _ : state) {
        const csvout::CsvWriteResult written =
            csvout::WriteCsvData(*fx.engine, fx.out, 1);
        // A run that wrote fewer records would look faster than it is, so the count must equal the
        // fixture's.
        if (written.result != 1 || written.records != fx.records) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * fx.records);
}
BENCHMARK(BM_WriteCsvData)->Unit(benchmark::kMillisecond);

class CsvRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double read = medianTime("BM_ReadRecords");
        const double write = medianTime("BM_WriteCsvData");
        // Without a time for both there is no ratio. Returning here also avoids calling fixture(),
        // which would generate the records just to print their number.
        if (read <= 0 || write <= 0)
            return;
        std::printf("\n%d records: read %.0f ms, WriteCsvData %.0f ms, ratio %.2f "
                    "(median; target at most 1.50)\n",
                    fixture().records, read, write,
                    medianRatio("BM_WriteCsvData", "BM_ReadRecords"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWith<CsvRatioReporter>(argc, argv, 2.0);
}
