// Data files fed into a form: any bytes read as a data file into a sticker or
// ladder run (the first byte chooses the layout, the copy-count column, the
// sheet start and the ladder's room) must feed, mark and count sheets or
// ladder pages without fault, every ladder record on one detail row.

#include "engine/data/datafilereader.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

void addField(CShowCtrl &engine, const QString &tag, int top)
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_rcPrint = RECT{100, top, 800, top - 80};
    engine.m_doc.m_objects.push_back(new CStrPrntObj(d, &engine));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t b = data[0];
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    CShowCtrl engine;
    static FunctionDiagnostics discard(nullptr);
    engine.m_pDiagnostics = &discard;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    LayoutSettings &l = engine.m_doc.layout;
    l.m_nSheetType = (b & 1) ? 2 : 1;
    l.m_nStickerCols = 3;
    l.m_nStickerRows = 4;
    l.m_nStickerWidth = 7000;
    l.m_nStickerHeight = -3700;
    l.m_nStickerCountColumn = (b >> 1) & 3;
    if (l.m_nSheetType == 2) {
        // Room for 30 rows, or for none at all; a report footer or none.
        l.m_nLadderValues = {0, 20000, 0, -3000, -3500, (b >> 6) & 1 ? -3000 : -18000, -19000,
                             -1000, (b >> 7) & 1 ? -2000 : 0};
        auto group = std::make_unique<CRaderGroup>();
        group->m_strBreakTags[0] = QStringLiteral("A");
        group->m_nBreakTagCount = 1;
        group->m_bPageBreak = (b >> 3) & 1;
        group->m_nHeaderHeight = -500;
        group->m_nFooterHeight = -500;
        group->m_bHeaderEachPage = (b >> 2) & 1;
        l.m_ladderGroups.push_back(std::move(group));
        engine.LayoutLadderGroups();
    }
    addField(engine, QStringLiteral("A"), -100);
    addField(engine, QStringLiteral("B"), -200);
    addField(engine, QStringLiteral("MultiSeel_Page"), -300);
    engine.m_doc.data.m_strDistHeader = QStringLiteral("A\r\nB\r\nMultiSeel_Page");
    engine.SetDistributeHeaderText(engine.m_doc.data.m_strDistHeader, {-1, -1, -1, -1},
                                   {(b >> 4) & 1 ? 1 : -1, -1, -1, -1});
    engine.m_doc.data.m_nDistSkipLines = (b >> 5) & 1;
    engine.LoadDataFile(path);
    engine.CountPages(nullptr, 1);
    const int records = engine.m_nRecordCounter + engine.m_bRecordOpen;
    if (engine.GetPageCount(0) < 0)
        __builtin_trap();
    if (l.m_nSheetType == 1) {
        int placed = 0;
        for (const SEELPAGEINFO &sheet : engine.m_sheets)
            placed += sheet.nCount;
        if (placed > records)
            __builtin_trap();
    } else {
        // Every record is one detail row, in order, on some page.
        int row = 0;
        for (const CLaderPage &page : engine.m_ladderPages) {
            for (const LADERELEMENT &element : page.elements) {
                if (element.nBand == 2 && element.nRow != ++row)
                    __builtin_trap();
            }
        }
        if (row != records)
            __builtin_trap();
    }
    return 0;
}
