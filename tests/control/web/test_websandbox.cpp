// The web host's check before it starts the web engine: as root, the engine
// starts only with its sandbox switched off, and the user is told how.

#include "control/web/websandbox.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: root and environment are the inputs to WebEngineSandboxProblem, refused
// says whether a message must come back, and name only labels a failure.
struct SandboxCase {
    const char *name;
    bool root;
    std::vector<std::pair<const char *, const char *>> environment;
    bool refused;
};

// The flags must be matched as whole words: "--no-sandboxing" is still refused, while
// "--no-sandbox" counts even after another flag and two spaces.
const SandboxCase kCases[] = {
    {"an ordinary user", false, {}, false},
    {"an ordinary user with engine flags", false, {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}},
     false},
    {"root", true, {}, true},
    {"root with other engine flags", true, {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}}, true},
    {"root with a flag that only starts like it", true,
     {{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandboxing"}}, true},
    {"root, sandbox off by the engine's variable", true, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}},
     false},
    {"root, sandbox off among the engine flags", true,
     {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu  --no-sandbox"}}, false},
};

TEST(WebEngineSandbox, RootIsToldWhatToDoUnlessTheSandboxIsOff)
{
    for (const SandboxCase &c : kCases) {
        // Starts empty rather than as a copy of the system environment, so it holds just the row's
        // variables.
        QProcessEnvironment environment;
        for (const auto &[name, value] : c.environment)
            environment.insert(QLatin1String(name), QLatin1String(value));
        const QString problem = WebEngineSandboxProblem(c.root, environment);
        // An empty string means the engine may start, so this checks both directions.
        EXPECT_EQ(!problem.isEmpty(), c.refused) << c.name << ": " << problem.toStdString();
        if (c.refused) {
            EXPECT_FALSE(problem.contains(u'\n')) << c.name;
            EXPECT_TRUE(problem.contains(QStringLiteral("ordinary user"))) << c.name;
            // The advice must name the same setting that an earlier row shows being accepted for
            // root.
            EXPECT_TRUE(problem.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1"))) << c.name;
        }
    }
}

} // namespace
