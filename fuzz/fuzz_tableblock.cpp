// "@Table" blocks from outside: any lines read as a table block must give a
// table that is set up, filled with sample rows, fed, split into pages and
// written back without a fault.

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/model/formdocument.h"
#include "engine/table/tabledraw.h"
#include "platform/dc/recordingdc.h"
#include "engine/table/tblprtobj.h"

#include <QString>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 1 << 20)));
    // Lines up to the first "--" line are the block; the rest are records.
    const QStringList lines = text.split(u'\n');
    const qsizetype split = lines.indexOf(QStringLiteral("--"));
    const QStringList block = split < 0 ? lines : lines.mid(0, split);
    const QStringList records = split < 0 ? QStringList() : lines.mid(split + 1);
    static FormDocument doc;
    qsizetype next = 0;
    bool unsupported = false;
    std::unique_ptr<CTblPrtObj> table = ReadTableBlock(
        &doc,
        [&](QStringView &line) {
            if (next >= block.size())
                return false;
            line = block[next++];
            return !line.trimmed().isEmpty();
        },
        0, 0, unsupported);
    table->FillSampleRows();
    table->SplitPages({});
    table->ResetRunData();
    for (const QString &record : records.mid(0, 200)) {
        if (record == u"[@BREAK]") {
            table->AddPageBreakRow(QString());
            continue;
        }
        const QStringList fields = record.split(u',');
        std::vector<QString> values(fields.begin(), fields.end());
        table->ImportRecord(values.data(), int(values.size()));
    }
    table->AddRecord(nullptr, table->s.colmCnt, 1);
    table->InitBottomSums();
    table->CalcRowsPerPage({});
    table->SplitPages({});
    for (int p = 1; p <= int(table->m_pages.size()); ++p) {
        table->ComputeSummarySums(1, p);
        table->ComputeSummarySums(2, p);
        table->IsGroupStart(p);
    }
    table->TableValueText(QStringLiteral("Table.sum(3:2)"), 1, true);
    // Every page drawn on a device that keeps nothing.
    platform::RecordingDC recording(254.0, QSize(400, 400));
    recording.setLogQueries(false);
    CFDC dc;
    dc.AttachDC(&recording);
    DrawerHost host;
    for (int p = 1; p <= std::min(int(table->m_pages.size()), 50); ++p) {
        DrawTablePage(*table, &dc, host, p);
        recording.clear();
    }
    QString out;
    table->WriteTableBlock(out, false);
    return 0;
}
