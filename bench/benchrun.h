#pragma once
// What the benchmarks of engine runs share: the clock, the seconds each part
// took, drawing pages of a run onto a recording device that keeps nothing,
// and a main under an offscreen GUI application.

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <map>
#include <string>

inline std::map<std::string, double> &BenchSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Draws pages 1 to `pages` as output (mode 100), or page 1 `pages` times in
// the design display without data, and keeps the time under `key`.
inline void DrawPagesTimed(benchmark::State &state, CShowCtrl &engine, int pages, bool withData,
                           const char *key)
{
    platform::RecordingDC gdi;
    gdi.setLogQueries(false);
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int page = 1; page <= pages; ++page) {
            engine.DrawPage(&dc, withData ? 100 : 0, withData ? page : 1, 0);
            gdi.clear();
        }
        BenchSeconds()[key] = SecondsSince(start);
    }
    engine.m_pens.Clear();
    state.counters["pages/s"] = pages / BenchSeconds()[key];
}

// Runs the registered benchmarks; then `summary` prints the ratios.
template <class Summary>
int RunRunBenchmarks(int argc, char **argv, Summary summary)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary(BenchSeconds());
    return 0;
}
