// Chart blocks from outside: any lines read as a "@Graph" block must build a
// chart that takes data lines, draws every kind and writes a block that
// reads back to the same settings.

#include "fuzzapp.h"
#include "engine/chart/graphblock.h"
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/model/printinfo.h"
#include "platform/dc/recordingdc.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MakeFuzzApplication<QGuiApplication>();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    GraphBlockReader reader(0, 0, 0, [](int) { return FontRef(); });
    for (const QString &line : lines)
        reader.ReadLine(QStringView(line).trimmed());
    CGraphObj chart(reader.definition, nullptr);

    // The block's own lines serve as data lines of the chart.
    PrintInfo info;
    for (int record = 0; record < 2; ++record) {
        info.nDataRow = record;
        for (const QString &line : lines.mid(0, 6)) {
            const QStringList parts = line.split(u',');
            const std::vector<QString> fields(parts.begin(), parts.end());
            chart.SetItemLabels(chart.Data.Tag, record == 1, false, true, record, int(fields.size()),
                                fields.data(), &info);
        }
    }
    chart.m_bDataReceived = 1;

    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    DrawerHost host;
    host.m_bPrinting = 1;
    ChartPageContext page;
    page.info.nPage = 1;
    page.info.nTotalPages = 1;
    chart.DrawChart(&dc, host, page);

    QString block;
    WriteGraphBlock(block, chart.Data, [](const CFont *) { return -1; });
    GraphBlockReader again(0, 0, 0, [](int) { return FontRef(); });
    for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts).mid(1))
        again.ReadLine(line);
    if (again.definition.Series.size() != chart.Data.Series.size()
        || again.definition.Items.size() != chart.Data.Items.size())
        std::abort();
    return 0;
}
