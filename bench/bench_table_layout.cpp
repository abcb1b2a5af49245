// The table's run: 100,000 records of 8 columns (3 with number pictures, 2
// break levels) imported, totalled and split into pages, next to the bare
// work of the same run: each numeric cell formatted once with its picture and
// each record copied into a row list. Target: at most 3 times the bare work.
#include "engine/base/numtext.h"
#include "engine/model/formdocument.h"
#include "engine/run/objectkinds.h"
#include "engine/table/tblprtobj.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Times two passes over one shared list of records and prints how they compare. Both benchmarks
// fetch the list from records() before their clock starts, so generating the text counts in
// neither time. timed() leaves the seconds of a pass in g_seconds under a name, and main reads
// them back by the same names once the benchmarks have run. The pictures in kPictures have to
// match those makeTable gives the table, or the two passes would format different text.
constexpr int kRecords = 100000;
constexpr int kColumns = 8;
const QStringList kPictures{QStringLiteral(","), QStringLiteral("#,###"),
                            QStringLiteral("##,###.##")};

std::map<std::string, double> g_seconds;

const std::vector<std::vector<QString>> &records()
{
    static const std::vector<std::vector<QString>> list = [] {
        std::vector<std::vector<QString>> out;
        out.reserve(kRecords);
        for (int n = 0; n < kRecords; ++n) {
            // The first two columns drive the breaks: the branch changes every 5,000 records and
            // the department every 500, which makes 20 and 200 groups. Record 5499, for example,
            // gets branch 1 and department 10. The largest product, 99,999 × 7 = 699,993, stays
            // well within an int.
            out.push_back({QStringLiteral("支店%1").arg(n / 5000),
                           QStringLiteral("部%1").arg(n / 500), QStringLiteral("品名%1").arg(n),
                           QStringLiteral("コード%1").arg(n % 97), QString::number(n % 1000),
                           QString::number(n * 7 % 100000), QString::number(n % 5000 * 3),
                           QStringLiteral("備考")});
        }
        return out;
    }();
    return list;
}

std::unique_ptr<CTblPrtObj> makeTable(FormDocument &doc)
{
    QStringList block = {
        QStringLiteral("!\"colmCnt\",8"),
        QStringLiteral("!\"len\",8,8,12,8,8,10,10,8"),
        QStringLiteral("!\"appos\",0,0,0,0,2,2,2,0"),
        QStringLiteral("!\"pnt\",100,-200"),
        QStringLiteral("!\"endline\",2700"),
        QStringLiteral("!\"nextpnt\",100,-100"),
        QStringLiteral("!\"nextendline\",2800"),
        QStringLiteral("!\"TytlHi\",60"),
        QStringLiteral("!\"CNTROL\",4,1,0,\",\""),
        QStringLiteral("!\"CNTROL\",5,1,0,\"#,###\""),
        QStringLiteral("!\"CNTROL\",6,1,0,\"##,###.##\""),
        QStringLiteral("!\"SYOUKEI\",0,\"%s 計\",\"4,5,6\",02,1,1,0"),
        QStringLiteral("!\"SYOUKEI\",1,\"%s 合計\",\"4,5,6\",01,0,1,0"),
    };
    qsizetype next = 0;
    bool unsupported = false;
    auto table = ReadTableBlock(
        &doc,
        [&](QStringView &line) {
            if (next >= block.size())
                return false;
            // The line handed over is only a view into block, so block must stay alive and
            // unchanged until ReadTableBlock returns.
            line = block[next++];
            return true;
        },
        0, 0, unsupported);
    table->m_nRowPitch = 40;
    table->CalcRowsPerPage({});
    return table;
}

template <class Work>
void timed(benchmark::State &state, const char *name, Work work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        // A later iteration overwrites the figure of an earlier one; both benchmarks are
        // registered with Iterations(1), so the single pass is what main reports.
        g_seconds[name] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows/s"] = kRecords / g_seconds[name];
}

void BM_BareWork(benchmark::State &state)
{
    const auto &list = records();
    timed(state, "bare", [&] {
        std::vector<std::vector<QString>> rows;
        rows.reserve(list.size());
        for (const std::vector<QString> &record : list) {
            std::vector<QString> row(record);
            // Cells 4 to 6 hold the numbers, and c - 4 picks the picture: cell 5 is formatted with
            // "#,###".
            for (int c = 4; c <= 6; ++c)
                row[size_t(c)] =
                    FormatNumberUsing(TextToNumber(record[size_t(c)]), kPictures[c - 4]);
            rows.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(rows.data());
    });
}

void BM_TableLayout(benchmark::State &state)
{
    const auto &list = records();
    FormDocument doc;
    auto table = makeTable(doc);
    timed(state, "table", [&] {
        table->ResetRunData();
        for (const std::vector<QString> &record : list)
            table->ImportRecord(record.data(), kColumns);
        table->AddRecord(nullptr, kColumns, 1);
        table->SplitPages({});
        benchmark::DoNotOptimize(table->m_pages.size());
    });
}

BENCHMARK(BM_BareWork)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    RegisterObjectKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a filter has no entry, and operator[] then yields 0, so the test
    // below skips the line instead of dividing by zero. With 0.10 s bare and 0.25 s for the table,
    // the ratio printed is 2.50.
    const double bare = g_seconds["bare"], table = g_seconds["table"];
    if (bare > 0 && table > 0)
        std::printf("\ntable layout: %.0f rows/s, bare work %.0f rows/s, ratio %.2f "
                    "(target at most 3.00)\n",
                    kRecords / table, kRecords / bare, table / bare);
    return 0;
}
