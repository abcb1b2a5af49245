// The data-connection pane and the CSV editor on large data: the pane's list
// built for 4,000 data columns with three tags each, and the editor opening
// a file of 500 x 500 cells, each beside reading the same file through
// SplitCsvLine alone, in the same run. Target: each at most 3x the plain read.
#include "engine/base/textfile.h"
#include "engine/data/csveditfile.h"
#include "engine/data/csvsplit.h"
#include "ui/data/datalinklist.h"

#include <QFile>
#include <QTemporaryDir>
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Input for all three benchmarks: the CSV grid on disk for the plain read and the editor, and
// source in memory for the pane's list.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    datalink::LinkSource source;

    Fixture()
    {
        QString text;
        for (int r = 0; r < 500; ++r) {
            for (int c = 0; c < 500; ++c) {
                if (c)
                    text += u',';
                // About one cell in seven is quoted and holds a comma, so splitting has to follow
                // the quotes. Row 0, column 7 gives "品名,7", while row 1, column 2 gives 値1-2.
                text += (r + c) % 7 == 0 ? QStringLiteral("\"品名,%1\"").arg(c)
                                         : QStringLiteral("値%1-%2").arg(r).arg(c);
            }
            text += u'\n';
        }
        path = dir.filePath(QStringLiteral("grid.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) <= 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        source.testDataKind = 2;
        for (int n = 1; n <= 4000; ++n) {
            // Column 1 gets Tag1_0(1), Tag1_1(1) and Tag1_2(1). Over 4,000 columns that makes
            // 12,000 entries beside 4,000 item names.
            for (int k = 0; k < 3; ++k)
                source.entries.push_back({n, QStringLiteral("Tag%1_%2(%3)").arg(n).arg(k).arg(n)});
            source.items << QStringLiteral("項目%1").arg(n);
        }
        source.largest = 3;
    }
};

// Built on the first call, so the cost falls before the timed loops, each of which fetches the
// reference first.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The yardstick for the other two: it splits each line but keeps no cells, as fields is reused
// from line to line. The sum of the returned counts is there to give the loop a result that cannot
// be optimized away.
void BM_PlainSplitRead(benchmark::State &state)
{
    Fixture &fx = fixture();
    for (auto _ : state) {
        CTextFile file;
        // BM_EditorOpen passes the same 8 for the same file; keep the two equal so that both read
        // it in the same way.
        file.Open(fx.path, "r", 8);
        QString line;
        QStringList fields;
        int cells = 0;
        while (file.ReadLine(line))
            cells += SplitCsvLine(fields, csvsplit::kMaxDataFields, line, false, false, false);
        file.Close();
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_PlainSplitRead)->Unit(benchmark::kMillisecond);

void BM_EditorOpen(benchmark::State &state)
{
    Fixture &fx = fixture();
    for (auto _ : state) {
        // A new object in each pass, so that every load starts empty. Freeing its rows at the end
        // of the pass counts towards the time.
        CsvEditFile file;
        QString error;
        LoadCsvEditFile(fx.path, 8, false, file, &error);
        benchmark::DoNotOptimize(file.rows.data());
    }
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);

// Reads no file; only the list is rebuilt from the source in memory. The list outlives the passes,
// so from the second one on Refresh works on a list that is already filled.
void BM_SetLinkData(benchmark::State &state)
{
    Fixture &fx = fixture();
    datalink::DataLinkList list;
    for (auto _ : state) {
        list.Refresh(fx.source);
        benchmark::DoNotOptimize(list.dataColumns());
    }
}
BENCHMARK(BM_SetLinkData)->Unit(benchmark::kMillisecond);

class PaneRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double plain = medianTime("BM_PlainSplitRead");
        // Both ratios divide by the plain read, so without its time nothing is printed. With 40 ms
        // for it and 80 ms for the editor, the line shows 2.00x.
        if (plain <= 0)
            return;
        std::printf("\nplain read of 500 x 500 cells %.1f ms; editor open %.2fx, "
                    "pane list of 4,000 columns x 3 tags %.2fx (median; target at most 3)\n",
                    plain, medianRatio("BM_EditorOpen", "BM_PlainSplitRead"),
                    medianRatio("BM_SetLinkData", "BM_PlainSplitRead"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWith<PaneRatioReporter>(argc, argv, 0.5);
}
