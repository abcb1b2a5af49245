// Parse-and-evaluate of a typical item macro (arithmetic on two references, a
// comparison, a format method), against QJSEngine evaluating the same logic
// written in JavaScript, the engine comparable report tools script with.
// Both read the program text anew on every evaluation.
#include "engine/macro/macrointerp.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#ifdef HAVE_QJSENGINE
#include <QJSEngine>
#endif

namespace {

// The tests' smoke run (NORVALE_BENCH_SMOKE set) evaluates a hundred times:
// the script engine's 100,000 take half a minute.
const int kIterations = qEnvironmentVariableIsSet("NORVALE_BENCH_SMOKE") ? 100 : 100000;

// With the host's values 12 and 1500 the product is 18000, so the then branch runs and returns
// 1500 formatted as 1,500.
const QString kMacro = QStringLiteral(
    u"if [数量] * [単価] >= 10000 then return [単価].Using('#,###') else return 'small'");

class BenchHost : public MacroHost
{
public:
    // Both benchmarks check for 1,500, so a change here must be mirrored in the script's items and
    // in the two checks.
    QHash<QString, QString> items{{QStringLiteral(u"数量"), QStringLiteral("12")},
                                  {QStringLiteral(u"単価"), QStringLiteral("1500")}};

    // Returns 1 with the result filled in for a known name; for an unknown one returns 0 and
    // leaves the request untouched.
    int ExpandSystemVariables(MacroVariableRequest &request) override
    {
        const auto it = items.constFind(request.name);
        if (it == items.constEnd())
            return 0;
        request.result = *it;
        return 1;
    }
    int GetTableValueForMacro(int, const QString &, QString &, int, const QString *, int) override
    {
        return 0;
    }
    int ReferSubCsv(int, int, int, QString &) override { return 0; }
    int ReplaceBySubCsv(int, int, int, QString &) override { return 0; }
};

void BM_MacroInterp(benchmark::State &state)
{
    BenchHost host;
    QString result;
    for (auto _ : state) {
        // A fresh context per pass keeps registers from carrying over, and its construction counts
        // in the measured time.
        CMacroInterp context = CMacroInterp::InitForObject(QStringLiteral(u"金額"), 2);
        context.Evaluate(kMacro, 1, &host);
        result = context.textRegister;
        benchmark::DoNotOptimize(result);
    }
    // Checked once after the loop, on the last result, so the comparison stays out of the timing.
    if (result != u"1,500")
        state.SkipWithError("unexpected result");
    state.counters["evals/s"] = benchmark::Counter(double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
// The fixed count overrides the library's own choice, so both engines run equally often.
BENCHMARK(BM_MacroInterp)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_QJSENGINE
void BM_QJSEngine(benchmark::State &state)
{
    QJSEngine engine;
    // Defined once outside the timed loop. For 1500, using cuts off ',500', leaves '1' and joins
    // them to '1,500'; it never reads picture.
    engine.evaluate(QStringLiteral(
        u"var items = { '数量': '12', '単価': '1500' };"
        u"function item(name) { return Number(items[name]); }"
        u"function using(v, picture) {"
        u"  var s = String(Math.round(v)), out = '';"
        u"  while (s.length > 3) { out = ',' + s.slice(-3) + out; s = s.slice(0, -3); }"
        u"  return s + out; }"));
    const QString program = QStringLiteral(
        u"(item('数量') * item('単価') >= 10000) ? using(item('単価'), '#,###') : 'small'");
    QString result;
    for (auto _ : state) {
        // Passing the source text makes the engine take it anew each pass; converting the value to
        // a string is timed too.
        result = engine.evaluate(program).toString();
        benchmark::DoNotOptimize(result);
    }
    if (result != u"1,500")
        state.SkipWithError("unexpected result");
    state.counters["evals/s"] = benchmark::Counter(double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QJSEngine)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, because QJSEngine needs an application object when it
    // is constructed.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
