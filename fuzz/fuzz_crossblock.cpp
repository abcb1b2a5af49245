// Cross-table blocks and data from outside: any lines read as a
// "@ClossTable" block build a table that takes the same lines as records,
// lays itself out, draws every sheet and writes a block that reads back.

#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "platform/dc/recordingdc.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QGuiApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_crossblock";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    CrossSettings settings;
    for (const QString &line : lines)
        ReadCrossBlockLine(QStringView(line).trimmed(), settings, 0, 0);
    CClossTblObj cross(settings);
    cross.host.fontHeight = [](int) { return 35; };

    // The lines serve as records too: header lines first, then rows, with a
    // break in the middle.
    for (const QString &line : lines.mid(0, 2)) {
        const QStringList parts = line.split(u',');
        cross.HeaderLines.emplace_back(parts.begin(), parts.end());
    }
    int fed = 0;
    for (const QString &line : lines.mid(0, 40)) {
        const QStringList parts = line.split(u',');
        const std::vector<QString> record(parts.begin(), parts.end());
        cross.ImportData(record.data(), int(record.size()));
        if (++fed == 10)
            cross.LoadRows();
    }
    cross.ComputeCross(nullptr, 0, 1);
    const int sheets = cross.Layout(8000);

    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    DrawerHost host;
    host.m_bPrinting = 1;
    for (int sheet = 1; sheet <= std::min(sheets, 6); ++sheet)
        cross.Draw(&dc, host, sheet);

    CrossSettings again;
    for (const QString &line : CrossBlockText(cross.s).split(u'\n', Qt::SkipEmptyParts))
        ReadCrossBlockLine(line, again, 0, 0);
    return 0;
}
