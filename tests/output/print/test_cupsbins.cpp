// The trays of a print queue as the private cupsd (scripts/cups-test-server.sh,
// started by CTest) describes them: its "InputSlot" choices in order,
// numbered from 1.

#include "output/print/printersystem.h"
#include "tests/support/testpaths.h"

#include <cups/cups.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString cupsFolder()
{
    QFile state(testsupport::CupsStatePath());
    if (!state.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(state.readAll()).trimmed();
}

TEST(CupsPrinterSystem, TraysAreTheQueuesInputSlots)
{
    const QString folder = cupsFolder();
    ASSERT_FALSE(folder.isEmpty()) << "the private cupsd is not running";
    const QByteArray socket = (folder + QStringLiteral("/cups.sock")).toUtf8();
    cupsSetServer(socket.constData());
    QtPrinterSystem printers;
    const std::vector<PaperBin> bins = printers.paperBins(QStringLiteral("norvale-pdf"));
    ASSERT_EQ(bins.size(), 2u);
    EXPECT_EQ(bins[0].name, QStringLiteral("Upper Tray"));
    EXPECT_EQ(bins[0].bin, 1);
    EXPECT_EQ(bins[1].name, QStringLiteral("Manual Feed"));
    EXPECT_EQ(bins[1].bin, 2);
    EXPECT_EQ(FindPaperBinByName(printers, QStringLiteral("norvale-pdf"),
                                 QStringLiteral("Manual Feed")),
              2);
    // A queue that does not exist names no trays.
    EXPECT_TRUE(printers.paperBins(QStringLiteral("no-such-queue")).empty());
    EXPECT_TRUE(printers.paperBins(QString()).empty());
    cupsSetServer(nullptr);
}

} // namespace
