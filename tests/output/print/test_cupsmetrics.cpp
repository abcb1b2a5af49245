// The printable area the engine asks the default printer for, on the
// private cupsd (scripts/cups-test-server.sh): the default queue's imageable
// area for the paper, in 0.1 mm from the paper's top left corner.

#include "engine/device/geometry.h"
#include "output/print/pagemetrics.h"
#include "output/print/printersystem.h"
#include "tests/support/cupsserver.h"

#include <gtest/gtest.h>

namespace {

// The queue's description says, in points from the paper's lower left
// corner: A4 (595 x 842) "14 14 581 828", JIS B5 (516 x 729) "14 14 502 715".
TEST(CupsPageMetrics, TheDefaultQueuesImageableArea)
{
    const testsupport::PrivateCupsServer server;
    ASSERT_FALSE(server.folder.isEmpty()) << "the private cupsd is not running";
    QtPrinterSystem queues;
    SetSystemPrinters(&queues);
    AskDefaultQueueForPageMetrics();
    const struct {
        const char *paper;
        RECT area;  // 14 pt = 49.4 units, 581 pt = 2049.6, 828 pt = 2921.0 ...
    } rows[] = {
        {"A4", {49, 49, 2049, 2921}},
        {"B5", {49, 49, 1770, 2522}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.paper);
        RECT area{};
        GetPrinterPageMetrics(&area, QString::fromLatin1(row.paper), 0, 0);
        EXPECT_EQ(area.left, row.area.left);
        EXPECT_EQ(area.top, row.area.top);
        EXPECT_EQ(area.right, row.area.right);
        EXPECT_EQ(area.bottom, row.area.bottom);
    }
    // No default printer: the engine's own 5 mm.
    const ListedPrinterSystem none;
    SetSystemPrinters(const_cast<ListedPrinterSystem *>(&none));
    RECT area{};
    GetPrinterPageMetrics(&area, QStringLiteral("A4"), 0, 0);
    EXPECT_EQ(area.left, 50);
    EXPECT_EQ(area.bottom, 2920);
    setDefaultPrinterQuery({});
    SetSystemPrinters(nullptr);
}

} // namespace
