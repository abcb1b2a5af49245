#pragma once
// The one switch that makes every writer produce the same bytes on every run,
// so that tests can compare output with small reference files: fixed dates,
// identifiers drawn from a fixed seed, stable orders.
//
// On when set so here, else when the environment has NORVALE_DETERMINISTIC=1.

#include <QDateTime>
#include <QRandomGenerator>

#include <optional>

namespace output {

// The seed of outputRandom() in deterministic mode.
inline constexpr quint32 kDeterministicSeed = 20000101;

bool deterministicOutput();
// Overrides the environment for the whole process; std::nullopt returns to it.
void setDeterministicOutput(std::optional<bool> on);

// The creation time writers put into files: 2000-01-01T00:00:00Z in
// deterministic mode, else the current local time.
QDateTime outputTimestamp();

// A random source for file identifiers and salts. In deterministic mode every
// call starts the same sequence, so draw all of one file's values from one
// generator; otherwise it is seeded from the system.
QRandomGenerator outputRandom();

// Qt's hashes run in an order of the process's random seed, and that order
// reaches files Qt writes itself (the fonts of a printed PDF): a
// deterministic run, or one `asked` for on the command line, fixes the
// seed. Call first thing in main, before any hash is made.
void fixHashSeedForDeterministicRuns(bool asked);

// In the PDF file at `path` as Qt's writer made it, the creation time set to
// the deterministic one (the same moment, in the offset the file gives);
// false when the file cannot be read or written or names no creation time.
bool fixQtPdfCreationDate(const QString &path);

} // namespace output
