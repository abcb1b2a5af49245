#pragma once
// The main of the benchmarks that report a ratio against a baseline measured
// in the same run: the console output, then the reporter's own summary line.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The usual console table, keeping the mean time of every benchmark by name
// for a ratio printed after the run.
class TimeKeepingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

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
