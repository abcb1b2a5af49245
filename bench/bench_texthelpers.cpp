// Display-width and number-picture helpers run for every drawn field.
#include "engine/base/texthelpers.h"

#include <benchmark/benchmark.h>

// Times two text helpers on strings that mix full-width, half-width and ASCII characters. The
// strings are built before the loops, and DoNotOptimize keeps the compiler from dropping the
// unused results.
static void BM_GetDisplayWidth(benchmark::State &state)
{
    const QString text = QStringLiteral("株式会社ﾃﾞｰﾀ 請求書 No.12345 ○※ お支払期限");
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDisplayWidth(text));
}
BENCHMARK(BM_GetDisplayWidth);

static void BM_CutByDisplayWidth(benchmark::State &state)
{
    const QString text = QStringLiteral("株式会社ﾃﾞｰﾀ 請求書 No.12345");
    for (auto _ : state)
        benchmark::DoNotOptimize(CutByDisplayWidth(text, 20, false));
}
BENCHMARK(BM_CutByDisplayWidth);

BENCHMARK_MAIN();
