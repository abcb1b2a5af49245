// Cross-table blocks and data from outside: any lines read as a
// "@ClossTable" block build a table that takes the same lines as records,
// lays itself out, draws every sheet and writes a block that reads back.

#include "fuzzapp.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossprops.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "platform/dc/recordingdc.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MakeFuzzApplication<QGuiApplication>();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    CrossSettings settings;
    for (const QString &line : lines)
        ReadCrossBlockLine(QStringView(line).trimmed(), settings, 0, 0);
    CClossTblObj cross(settings);
    cross.host.fontHeight = [](int) { return 35; };

    // The designer's requests on the parts of the table rewrite the kept
    // lines read from outside.
    cross.FieldCount = std::clamp(settings.Columns(), 0, crosslimits::kFields);
    cross.ColumnPage.fill(1);
    const PropertyId ids[] = {PropertyId::Style,      PropertyId::DispType,
                              PropertyId::VAlign,     PropertyId::Pattern,
                              PropertyId::CornerSize, PropertyId::CornerFlags,
                              PropertyId::MergeStart2, PropertyId::MergeEnd2};
    for (int kind : {1, 2}) {
        for (int relation : {2, 3}) {
            for (PropertyId id : ids) {
                cross.m_nLinkKind = kind;
                cross.m_nLinkRelation = relation;
                cross.m_nLinkColumn = int(size % 40);
                PROPVALUE request;
                request.id = int(id);
                request.value = size > 0 ? int(data[0]) - 64 : 1;
                SetCrossProperty(cross, request);
            }
            // The colours of the part: lines, fill and text, none among them.
            for (int type : {1, 2, 5}) {
                PROPVALUE request;
                request.id = int(PropertyId::Color);
                request.subId = type;
                request.colour = size > 0 && data[0] & 1 ? -1 : int(size * 0x10101);
                SetCrossProperty(cross, request);
            }
        }
    }
    cross.FieldCount = 0;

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

    // The canvas's title and row handles and the alignments, with heights
    // and a reference taken from the input.
    for (int handle : {10, 11, 300, 301}) {
        const int v = size > 1 ? int(data[1]) * 4 - 300 : 40;
        cross.m_table.titleHeight = v;
        cross.m_table.underTitleHeight = v / 2;
        cross.m_table.headerHeight2 = v / 3;
        cross.m_table.headerHeight3 = v / 4;
        cross.DragTitleHandle(handle);
    }
    // The corner grip let go at a size taken from the input.
    cross.m_roundness = SIZE{size > 3 ? int(data[3]) * 300 - 2000 : 40, 15};
    cross.DragCorner();
    (void)cross.HandlePoint(9);
    for (int kind : {1, 2, 3, 4, 5, 6, 10, 11}) {
        const int v = size > 2 ? int(data[2]) * 100 : 500;
        cross.AlignArea(v, -v, v * 2, -v * 3, kind, kind % 2 + 1);
    }

    CrossSettings again;
    for (const QString &line : CrossBlockText(cross.s).split(u'\n', Qt::SkipEmptyParts))
        ReadCrossBlockLine(line, again, 0, 0);
    return 0;
}
