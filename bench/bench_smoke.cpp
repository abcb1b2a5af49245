// Placeholder benchmark so the folder builds; real benchmarks sit beside it.
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

static void BM_DecodeShiftJisLine(benchmark::State &state)
{
    const QByteArray line = platform::encodeText(QStringLiteral("請求書番号,品名,数量,単価\r\n"),
                                                 platform::TextCode::ShiftJis);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::decodeText(line, platform::TextCode::ShiftJis));
}
BENCHMARK(BM_DecodeShiftJisLine);
BENCHMARK_MAIN();
