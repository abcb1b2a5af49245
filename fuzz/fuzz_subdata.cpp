// Sub-data files of a control form's stretch: any bytes read as the data set
// of a grid (the first byte chooses the skipped first line, the title line,
// the first data column and the row setting) must be read, fed and drawn
// without fault, the grid never holding more than its hundred rows.

#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "fuzz/fuzzinput.h"
#include "platform/dc/recordingdc.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t b = data[0];
    const QString file = WriteFuzzInput(data + 1, size - 1, QStringLiteral("run_@2@.csv"));
    if (file.isEmpty())
        return 0;
    CShowCtrl engine;
    static FunctionDiagnostics discard(nullptr);
    engine.m_pDiagnostics = &discard;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    GRIDDEFAULT d;
    d.Tag = QStringLiteral("G");
    d.colmCnt = 3;
    d.len = {};
    d.len[0] = d.len[1] = d.len[2] = 8;
    d.CharPitch = 20;
    d.RowPitch = 45;
    d.TytlHi = 65;
    d.pnt = POINT{100, -300};
    d.AddCsvNo = 2;
    d.AddCsvSkipFirst = b & 1;
    d.AddCsvTitleRow = (b >> 1) & 1;
    d.AddCsvStartColumn = (b >> 2) & 3;
    d.Rows = (b >> 4) & 1 ? 0 : 5;
    d.RowExpFG = (b >> 5) & 1;
    auto *grid = new CGridObj(d, &engine);
    engine.m_doc.m_objects.push_back(grid);
    engine.m_ctrl.dataPath = file.left(file.lastIndexOf(u'/') + 1) + QStringLiteral("run.csv");
    engine.LoadSubDataFiles(1);
    engine.FeedSubData(1);
    for (const auto &group : grid->DataGroups) {
        if (group.rowCount() > grid::kMaxRows)
            __builtin_trap();
    }
    platform::RecordingDC gdi;
    gdi.setLogQueries(false);
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, 100, 1, 0);
    engine.m_pens.Clear();
    return 0;
}
