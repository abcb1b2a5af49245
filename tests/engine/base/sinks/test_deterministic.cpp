/*
 * Checks the switch that makes output repeatable: with it on, the timestamp is fixed and the
 * random source restarts from a known seed; with it off, both vary. The switch follows an
 * environment variable until code sets it, and a value set in code wins. The last test rewrites
 * the creation date inside small hand-made PDF fragments on disk.
 */
#include "engine/base/sinks/deterministic.h"
#include "tests/engine/base/sinks/sinktesting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace output;
using sinktest::DeterministicScope;
using sinktest::EnvironmentScope;

namespace {

// The generator is taken by value, so drawing does not advance the caller's. Four values make an
// accidental match between two fresh generators practically impossible.
std::array<quint32, 4> draw(QRandomGenerator random)
{
    return {random.generate(), random.generate(), random.generate(), random.generate()};
}

TEST(DeterministicOutput, FixedTimeAndRepeatableRandomSource)
{
    DeterministicScope on(true);
    EXPECT_EQ(outputTimestamp(), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    // Comparing two QDateTime values compares moments, whatever their offsets, so the UTC offset
    // needs its own check.
    EXPECT_EQ(outputTimestamp().offsetFromUtc(), 0);
    EXPECT_EQ(draw(outputRandom()), draw(outputRandom()));
    EXPECT_EQ(draw(outputRandom()), draw(QRandomGenerator(kDeterministicSeed)));
}

TEST(DeterministicOutput, OffGivesTheCurrentTimeAndFreshRandomValues)
{
    DeterministicScope off(false);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(outputTimestamp().secsTo(now)), 5);
    EXPECT_NE(draw(outputRandom()), draw(outputRandom()));
}

TEST(DeterministicOutput, EnvironmentUnlessSetInCode)
{
    const struct {
        const char *name;
        std::optional<QByteArray> environment;
        std::optional<bool> inCode;
        bool expected;
    } cases[] = {
        {"variable unset", std::nullopt, std::nullopt, false},
        {"variable 1", QByteArray("1"), std::nullopt, true},
        {"variable 0", QByteArray("0"), std::nullopt, false},
        {"variable empty", QByteArray(""), std::nullopt, false},
        {"code says on", std::nullopt, true, true},
        {"code says off over variable 1", QByteArray("1"), false, false},
    };
    for (const auto &c : cases) {
        EnvironmentScope environment("NORVALE_DETERMINISTIC", c.environment);
        setDeterministicOutput(c.inCode);
        EXPECT_EQ(deterministicOutput(), c.expected) << c.name;
        // Hands the decision back to the environment; otherwise the value from this row would
        // override the variable in the rows and tests that follow.
        setDeterministicOutput(std::nullopt);
    }
}

// Qt's PDF writer dates a file by the clock, in the machine's offset: the
// date becomes the deterministic moment in that offset, each byte in place.
TEST(DeterministicOutput, QtPdfCreationDateBecomesTheFixedMoment)
{
    // The fixed moment is midnight UTC on 1 January 2000. At +09'00' that reads 09:00 the same
    // day, at -03'30' it reads 20:30 on 31 December 1999. Old and new dates have equal length, so
    // no other byte moves.
    const struct {
        const char *name;
        QByteArray written;
        QByteArray expected;  // empty: refused, the file as it was
    } cases[] = {
        {"UTC", "1 0 obj\n<<\n/CreationDate (D:20261218035117Z)\n>>",
         "1 0 obj\n<<\n/CreationDate (D:20000101000000Z)\n>>"},
        {"east of UTC", "/CreationDate (D:20261218125117+09'00')\n",
         "/CreationDate (D:20000101090000+09'00')\n"},
        {"west of UTC, half an hour", "/CreationDate (D:20261218002117-03'30')\n",
         "/CreationDate (D:19991231203000-03'30')\n"},
        {"no creation date", "/Producer (Qt)\n", {}},
        {"cut short", "/CreationDate (D:2026121", {}},
        {"an offset that is none", "/CreationDate (D:20261218035117+9x'00')\n", {}},
        {"no offset", "/CreationDate (D:20261218035117)\n", {}},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qt.pdf"));
        {
            // The inner scope closes the file, so its bytes are on disk before the date is
            // rewritten.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.written);
        }
        EXPECT_EQ(fixQtPdfCreationDate(path), !c.expected.isEmpty()) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.expected.isEmpty() ? c.written : c.expected) << c.name;
    }
    EXPECT_FALSE(fixQtPdfCreationDate(QStringLiteral("/nonexistent/qt.pdf")));
}

} // namespace
