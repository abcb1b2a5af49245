#pragma once
// Waiting, in a GoogleTest case, for what the event loop brings about.
// QTest's QTRY_ macros report a wait that runs out to QTest's own log, which
// a GoogleTest program never reads: the case returns early and passes. These
// wait the same way (events processed, up to five seconds) and then check
// with GoogleTest, so a wait that runs out fails the case.

#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {
inline constexpr int kEventuallyMs = 5000;
} // namespace testsupport

#define EXPECT_EVENTUALLY(condition)                                                             \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, testsupport::kEventuallyMs))    \
        << "still false after " << testsupport::kEventuallyMs << " ms: " #condition

#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                   \
    do {                                                                                         \
        [[maybe_unused]] const bool waited =                                                     \
            QTest::qWaitFor([&] { return (actual) == (expected); }, testsupport::kEventuallyMs); \
        EXPECT_EQ(actual, expected);                                                             \
    } while (0)
