#pragma once
// The main of the benchmarks that report a ratio against a baseline measured
// in the same run: the console output, then the reporter's own summary line.

#include <benchmark/benchmark.h>

template <class Reporter>
int RunBenchmarksWith(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
