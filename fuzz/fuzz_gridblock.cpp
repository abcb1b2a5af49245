// Grid blocks from outside: any lines read as a "@Grid" block must build a
// grid that takes records, draws and writes a block that reads back cleanly.

#include "fuzzapp.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/grid/gridblock.h"
#include "engine/model/printinfo.h"
#include "platform/dc/recordingdc.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MakeFuzzApplication<QGuiApplication>();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    GridBlockReader reader(0, 0, [](int) { return FontRef(); });
    for (const QString &line : lines)
        reader.ReadLine(QStringView(line).trimmed());
    CGridObj grid(reader.definition, nullptr);
    for (const auto &[type, colour] : reader.colours)
        grid.AddAttrEntry(type, colour);
    grid.PrepareColumnAttributes();

    // The block's own lines serve as records: two groups of rows.
    GridFeedState run;
    for (int record = 0; record < 2; ++record) {
        run.recordPosition = record;
        for (const QString &line : lines.mid(0, 8)) {
            const QStringList parts = line.split(u',');
            grid.EvaluateCells(std::vector<QString>(parts.begin(), parts.end()), run, 0,
                               record == 0, -1, nullptr);
        }
    }
    grid.m_bDataReceived = 1;
    grid.PackEmptyRows();

    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    DrawerHost host;
    host.m_bPrinting = 1;
    PrintInfo info;
    info.nPage = 1;
    info.nTotalPages = 1;
    grid.Draw(&dc, info, host, 0);

    QString block;
    WriteGridBlock(block, grid, [](const CFont *) { return -1; });
    GridBlockReader again(0, 0, [](int) { return FontRef(); });
    for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts).mid(1))
        again.ReadLine(line);
    return 0;
}
