#include "engine/base/sinks/deterministic.h"

#include <atomic>

namespace output {

namespace {

// -1: follow the environment; 0 or 1: set by setDeterministicOutput.
std::atomic<int> g_override{-1};

} // namespace

bool deterministicOutput()
{
    const int set = g_override.load(std::memory_order_relaxed);
    if (set >= 0)
        return set == 1;
    // Read on every call so that a test can change it with qputenv.
    return qEnvironmentVariableIntValue("NORVALE_DETERMINISTIC") == 1;
}

void setDeterministicOutput(std::optional<bool> on)
{
    g_override.store(on ? int(*on) : -1, std::memory_order_relaxed);
}

QDateTime outputTimestamp()
{
    if (deterministicOutput())
        return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return QDateTime::currentDateTime();
}

QRandomGenerator outputRandom()
{
    if (deterministicOutput())
        return QRandomGenerator(kDeterministicSeed);
    return QRandomGenerator::securelySeeded();
}

} // namespace output
