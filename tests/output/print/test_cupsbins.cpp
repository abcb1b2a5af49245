// The trays of a print queue as the private cupsd (scripts/cups-test-server.sh,
// started by CTest) describes them: its "InputSlot" choices in order, each
// with the bin number a form keeps for it and the queue's own word.

#include "output/print/printersystem.h"
#include "tests/support/cupsserver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CupsPrinterSystem, TraysAreTheQueuesInputSlots)
{
    const testsupport::PrivateCupsServer server;
    ASSERT_FALSE(server.folder.isEmpty()) << "the private cupsd is not running";
    QtPrinterSystem printers;
    const std::vector<PaperBin> bins = printers.paperBins(QStringLiteral("norvale-pdf"));
    ASSERT_EQ(bins.size(), 3u);
    const struct {
        const char *name;
        int bin;
        const char *key;
    } expected[] = {{"Upper Tray", 1, "Upper"}, {"Lower Tray", 2, "Lower"},
                    {"Manual Feed", 4, "Manual"}};
    for (size_t i = 0; i < bins.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(bins[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(bins[i].bin, expected[i].bin);
        EXPECT_EQ(bins[i].key, QString::fromUtf8(expected[i].key));
    }
    // A tray is found by its name or by the queue's word for it.
    for (const auto &[name, bin] : {std::pair{"Manual Feed", 4}, std::pair{"Lower", 2},
                                    std::pair{"Lower Tray", 2}, std::pair{"lower", 0},
                                    std::pair{"Top Drawer", 0}})
        EXPECT_EQ(FindPaperBinByName(printers, QStringLiteral("norvale-pdf"),
                                     QString::fromUtf8(name)),
                  bin)
            << name;
    // A queue that does not exist names no trays.
    EXPECT_TRUE(printers.paperBins(QStringLiteral("no-such-queue")).empty());
    EXPECT_TRUE(printers.paperBins(QString()).empty());
}

} // namespace
