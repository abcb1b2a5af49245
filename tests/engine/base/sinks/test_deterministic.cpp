#include "engine/base/sinks/deterministic.h"
#include "tests/engine/base/sinks/sinktesting.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace output;
using sinktest::DeterministicScope;
using sinktest::EnvironmentScope;

namespace {

std::array<quint32, 4> draw(QRandomGenerator random)
{
    return {random.generate(), random.generate(), random.generate(), random.generate()};
}

TEST(DeterministicOutput, FixedTimeAndRepeatableRandomSource)
{
    DeterministicScope on(true);
    EXPECT_EQ(outputTimestamp(), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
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
        setDeterministicOutput(std::nullopt);
    }
}

} // namespace
