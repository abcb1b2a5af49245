#include "platform/sharedlibrary.h"

#include <QString>
#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The shared objects loaded when the program started, before any test ran
// (static initialisers run after the dynamic loader has mapped every needed
// library).
std::vector<std::string> loadedObjects()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

const std::vector<std::string> g_atStart = loadedObjects();

bool loadedAtStart(const char *stem)
{
    for (const std::string &path : g_atStart) {
        const std::string file = path.substr(path.rfind('/') + 1);
        if (file.rfind(stem, 0) == 0)
            return true;
    }
    return false;
}

using Cosine = double (*)(double);

} // namespace

// This program links every library of ours, as the tools do: none of them
// may bring the fetching, database, printing or TIFF libraries in at start.
TEST(SharedLibrary, NetworkDatabaseAndQueueLibrariesAreNotLoadedAtStart)
{
    ASSERT_FALSE(g_atStart.empty());
    for (const char *stem : {"libcurl.so", "libpq.so", "libcups.so", "libgnutls.so",
                             "libssl.so", "libkrb5.so", "libldap", "libavahi-client.so",
                             "libtiff.so", "libwebp.so", "libLerc.so", "libjbig.so"})
        EXPECT_FALSE(loadedAtStart(stem)) << stem << " is loaded at program start";
}

TEST(SharedLibrary, FillsEveryFunctionOrNoneWithOneLineNamingWhatIsMissing)
{
    struct Case {
        const char *name;
        const char *library;
        const char *second;  // the function after "cos"
        const char *errorPart;  // empty when the library opens
    };
    const Case cases[] = {
        {"opens", "libm.so.6", "sin", ""},
        {"no such library", "libnorvale-missing.so.9", "sin", "libnorvale-missing.so.9"},
        {"no such function", "libm.so.6", "norvale_no_such_function",
         "has no function norvale_no_such_function"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cosine cosine = nullptr;
        Cosine second = nullptr;
        const QString error =
            platform::OpenSharedLibrary(c.library, {{"cos", cosine}, {c.second, second}});
        if (!*c.errorPart) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_NE(cosine, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
            EXPECT_DOUBLE_EQ(second(0.0), 0.0);
            continue;
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not load ") + c.library))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
        EXPECT_FALSE(error.contains(u'\n'));
        EXPECT_EQ(cosine, nullptr);
        EXPECT_EQ(second, nullptr);
    }
}
