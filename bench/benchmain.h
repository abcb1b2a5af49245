#pragma once
// The main of the benchmarks that report a ratio against a baseline measured
// in the same run: the console output, then the reporter's own summary line.
//
// Every benchmark program runs without a display (QT_QPA_PLATFORM=offscreen
// unless set) and takes --benchmark_min_time from its command line; the
// programs give their own default when it is not there. With
// --benchmark_repetitions=N a ratio is the median of the N ratios of the
// repetitions taken pairwise.

#include "engine/run/objectkinds.h"
#include "platform/paths.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The median of the values; 0 when there are none.
inline double BenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median over pairs of a[i] / b[i] (pairs with b[i] <= 0 left out).
inline double BenchMedianRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    }
    return BenchMedian(ratios);
}

// Call first in main, before any Qt application is made.
inline void PrepareBenchmarkEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ensureRuntimeFolder();
    RegisterObjectKinds();
}

// The arguments with --benchmark_min_time=`seconds` added when none was given.
class BenchmarkArguments
{
public:
    BenchmarkArguments(int argc, char **argv, double defaultMinTimeSeconds)
    {
        bool given = false;
        for (int i = 0; i < argc; ++i) {
            m_pointers.push_back(argv[i]);
            given = given || std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
        }
        if (!given) {
            m_extra = "--benchmark_min_time=" + std::to_string(defaultMinTimeSeconds);
            m_pointers.push_back(m_extra.data());
        }
        m_argc = int(m_pointers.size());
        m_pointers.push_back(nullptr);
    }
    BenchmarkArguments(const BenchmarkArguments &) = delete;
    BenchmarkArguments &operator=(const BenchmarkArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    std::string m_extra;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};

// Keeps the time of every repetition of every benchmark (by function name).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median over the repetitions of numerator / denominator; 0 when either
    // did not run.
    double medianRatio(const std::string &numerator, const std::string &denominator) const
    {
        return BenchMedianRatio(times(numerator), times(denominator));
    }

    // Median time of a benchmark over its repetitions; 0 when it did not run.
    double medianTime(const std::string &name) const { return BenchMedian(times(name)); }

private:
    const std::vector<double> &times(const std::string &name) const
    {
        static const std::vector<double> none;
        const auto found = m_times.find(name);
        return found == m_times.end() ? none : found->second;
    }

    std::map<std::string, std::vector<double>> m_times;
};

// Runs the benchmarks with a reporter derived from RatioReporter, which
// prints its summary in Finalize().
template <class Reporter>
int RunBenchmarksWith(int argc, char **argv, double defaultMinTimeSeconds)
{
    PrepareBenchmarkEnvironment();
    BenchmarkArguments arguments(argc, argv, defaultMinTimeSeconds);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    if (benchmark::ReportUnrecognizedArguments(arguments.argc(), arguments.argv()))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
