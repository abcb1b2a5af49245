#pragma once
// What the benchmarks of engine runs share: the clock, the seconds each part
// took, drawing pages of a run onto a recording device that keeps nothing,
// and a main under an offscreen GUI application.

#include "benchmain.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

inline std::map<std::string, double> &BenchSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

// Every repetition's seconds under each key, in the order they ran.
inline std::map<std::string, std::vector<double>> &BenchSamples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

// Keeps one repetition's seconds: the latest under BenchSeconds, all of them
// under BenchSamples.
inline void KeepSeconds(const std::string &key, double seconds)
{
    BenchSeconds()[key] = seconds;
    BenchSamples()[key].push_back(seconds);
}

// The median over repetitions of measured[i] / baseline[i]; 0 without samples.
// Google Benchmark runs all repetitions of one benchmark before the next, so
// the i-th samples of two keys are the i-th repetitions of each.
inline double MedianRatio(const std::string &measured, const std::string &baseline)
{
    const std::vector<double> &m = BenchSamples()[measured];
    const std::vector<double> &b = BenchSamples()[baseline];
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(m.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(m[i] / b[i]);
    if (ratios.empty())
        return 0;
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the first page drawn under a key put on the device: the text and the
// line/shape calls. A baseline that draws less than the measured draw makes
// the ratio meaningless, so the summary prints both.
struct PageDrawCounts {
    int texts = 0;
    int lines = 0;
};

inline std::map<std::string, PageDrawCounts> &BenchPageCounts()
{
    static std::map<std::string, PageDrawCounts> counts;
    return counts;
}

inline PageDrawCounts CountPageCalls(const platform::RecordingDC &gdi)
{
    PageDrawCounts counts;
    for (const QString &call : gdi.calls()) {
        const QString name = call.left(call.indexOf(u'('));
        if (name == u"TextOut" || name == u"ExtTextOut" || name == u"DrawText")
            ++counts.texts;
        else if (name == u"LineTo" || name == u"Polyline" || name == u"Rectangle"
                 || name == u"RoundRect" || name == u"Polygon" || name == u"PolyPolygon")
            ++counts.lines;
    }
    return counts;
}

// Prints one page's texts and lines under both keys; returns false (and says
// so) when the baseline draws fewer of either than the measured draw.
inline bool ReportPageCounts(const std::string &measured, const std::string &baseline)
{
    const PageDrawCounts m = BenchPageCounts()[measured];
    const PageDrawCounts b = BenchPageCounts()[baseline];
    std::printf("one page: %s %d texts, %d lines; %s %d texts, %d lines\n", measured.c_str(),
                m.texts, m.lines, baseline.c_str(), b.texts, b.lines);
    if (b.texts >= m.texts && b.lines >= m.lines)
        return true;
    std::printf("the %s draws less than the %s: the ratio compares unlike pages\n",
                baseline.c_str(), measured.c_str());
    return false;
}

// Draws pages 1 to `pages` as output (mode 100), or page 1 `pages` times in
// the design display without data, and keeps the time under `key`. The design
// display is the designer's: the engine must not be the control's variant
// (m_bControlHost), which draws no sample records and no design view.
inline void DrawPagesTimed(benchmark::State &state, CShowCtrl &engine, int pages, bool withData,
                           const char *key)
{
    if (!withData && engine.m_bControlHost) {
        state.SkipWithError("the design baseline needs the designer's engine");
        return;
    }
    platform::RecordingDC gdi;
    gdi.setLogQueries(false);
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int page = 1; page <= pages; ++page) {
            engine.DrawPage(&dc, withData ? 100 : 0, withData ? page : 1, 0);
            if (page == 1)
                BenchPageCounts()[key] = CountPageCalls(gdi);
            gdi.clear();
        }
        KeepSeconds(key, SecondsSince(start));
    }
    engine.m_pens.Clear();
    state.counters["pages/s"] = pages / BenchSeconds()[key];
}

// Runs the registered benchmarks; then `summary` prints the ratios.
template <class Summary>
int RunRunBenchmarks(int argc, char **argv, Summary summary)
{
    PrepareBenchmarkEnvironment();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary(BenchSeconds());
    return 0;
}
