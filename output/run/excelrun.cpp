#include "output/run/excelrun.h"

#include "engine/data/dataengine.h"
#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "engine/model/excelsettings.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "engine/run/runner.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// The workbook's native charts: one for each object of a kind that makes one.
int countCharts(const CShowCtrl &engine)
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    int count = 0;
    for (int i = 0; CDrawObj *object = engine.ObjectAt(i); ++i) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        count += kind && kind->excelChart ? 1 : 0;
    }
    return count;
}

// Standard cell sizes (0.1 mm) a run takes for a form without its own.
constexpr int kUnsetCellStdHeight = 50;
constexpr int kUnsetCellStdWidth = 500;

// Pages kept in one workbook; beyond it the sheet's rows run out long before.
constexpr int kMaxRunPages = 100000;

} // namespace

QString ExcelRunRefusal(const EXCELRUNINFO &run)
{
    if (run.ConvInfo.nFormKind == 1 || run.nLastPage - run.nFirstPage + 1 <= kMaxRunPages)
        return QString();
    return QStringLiteral("保存できません、出力が%1ページを超えています。").arg(kMaxRunPages);
}

EXCELRUNINFO ExcelRunOf(const CShowCtrl &engine)
{
    EXCELRUNINFO run;
    run.nFirstPage = 1;
    run.nLastPage = std::max(1, engine.GetPageCount(0));
    run.ConvInfo = ExcelConvInfoOf(engine.m_doc.output);
    // A form that never had its cell sizes set (the new-form wizard switches
    // Excel output on and leaves them 0) gets the sizes the workbook is cut
    // with anyway: 5 mm rows fill empty stretches, and the width, which no
    // cut uses, the 50 mm a form without a table is given. The settings the
    // user sees before the run then pass their own check.
    if (run.ConvInfo.nCellStdHeight <= 0)
        run.ConvInfo.nCellStdHeight = kUnsetCellStdHeight;
    if (run.ConvInfo.nCellStdWidth <= 0)
        run.ConvInfo.nCellStdWidth = kUnsetCellStdWidth;
    return run;
}

EXCELDEVINFO MakeExcelDevInfo(CShowCtrl &engine, const EXCELRUNINFO &run,
                              const QString &documentName, const ExcelRunHost &host,
                              ExcelTagLists *tags)
{
    const EXCELCONVINFO &conv = run.ConvInfo;
    EXCELDEVINFO info;
    info.fileName = documentName;
    info.ConvInfo = conv;
    info.nOutputOn = 1;
    info.szPaperName = engine.m_doc.paper.m_szPaperName;
    info.nPaperWidth = engine.m_doc.paper.m_nPaperWidth;
    info.nPaperHeight = engine.m_doc.paper.m_nPaperHeight;
    info.nOrientation = engine.m_doc.paper.m_nOrientation ? 1 : 0;
    info.nLayoutMode = engine.m_doc.layout.m_nSheetType;
    if (conv.nSheetMode == 1) {
        info.nSheetPerPage = 1;
        info.nSheetPerTableBreak = conv.nSplitTableAtBreaks == 1 ? 1 : 0;
    }
    info.nPageBreakOutput = conv.nSheetMode == 2 ? 1 : 0;
    if (conv.nFormKind == 1)
        info.nPageBreakOutput = 0;
    if (conv.nSheetMode == 0 && engine.m_doc.control.m_nCtrlFormType == 0)
        info.nChartCount = countCharts(engine);

    // The data's "[@Security]" password locks the sheets unless the form has
    // its own lock password, which wins.
    const DataRunState &state = engine.RunState();
    if (state.security.madeByData && !state.security.value.userPassword.isEmpty()) {
        info.szSheetPassword = state.security.value.userPassword.left(129);
        info.nProtect = 1;
    }
    if (!conv.szLockPassword.isEmpty()) {
        info.szSheetPassword = conv.szLockPassword;
        info.nProtect = 1;
    }
    tags->lockTags = SplitSettingTags(conv.szLockTags);
    tags->nameTags = SplitSettingTags(conv.szCellNameTags);
    if (!tags->lockTags.isEmpty())
        info.nProtect = 1;
    info.nNamesPresent = tags->nameTags.isEmpty() ? 0 : 1;
    info.nNoSaveDialog = host.noSaveDialog ? 1 : 0;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    return info;
}

ExcelPageTarget::ExcelPageTarget(CShowCtrl &engine, CFDC &device, const EXCELDEVINFO &info,
                                 const ExcelTagLists &tags, int formKind)
    : m_engine(engine), m_device(device), m_info(info), m_tags(tags), m_formKind(formKind)
{
}

CFDC *ExcelPageTarget::Begin(int, int, QString *)
{
    return &m_device;
}

CFDC *ExcelPageTarget::BeforePage(CFDC *device, int page, int, QString *)
{
    // A new sheet per page, or only where the previous page ended a table break.
    if (m_sheetPage >= 1 && m_info.nSheetPerPage == 1
        && !(m_info.nSheetPerTableBreak == 1 && m_engine.m_bBreakPage == 0))
        device->SelectExcelSheet(m_info);
    RegisterExcelCells(device, m_engine, page, m_sheetPage, m_formKind, m_tags);
    ++m_sheetPage;
    return device;
}

bool ExcelPageTarget::End(CFDC *, bool completed, QString *)
{
    return completed;
}

void ExcelPageTarget::StartReport(const EXCELDEVINFO &next)
{
    // Each report of a chain begins a sheet of its own.
    if (m_info.nSheetPerPage != 1)
        m_device.SelectExcelSheet(next);
    m_sheetPage = m_info.nSheetPerPage == 1 ? 1 : 0;
}

OutputRunResult WriteExcelPages(CShowCtrl &engine, ExcelPageTarget &target,
                                const EXCELRUNINFO &run)
{
    const bool list = run.ConvInfo.nFormKind == 1;
    if (list) {
        // Laid out as a list before the first page registers its cells,
        // which follow the table's rows on that page.
        engine.SetContinuousOutput(1);
        engine.SetFormChanged();
        engine.CountPages(&target.Device(), 0);
    }
    OutputRunOptions pages;
    pages.firstPage = run.nFirstPage;
    // A list is its first page: the run lays every record out on it.
    pages.lastPage = list ? run.nFirstPage : run.nLastPage;
    const QString refused = ExcelRunRefusal(run);
    if (!refused.isEmpty()) {
        OutputRunResult result;
        result.error = refused;
        return result;
    }
    const OutputRunResult result = OutputRun(engine, target, pages);
    if (list) {
        engine.SetContinuousOutput(0);
        engine.SetFormChanged();
    }
    return result;
}

int OutputExcel(CShowCtrl &engine, CFDC *device, const EXCELRUNINFO &run,
                const QString &documentName, const ExcelRunHost &host)
{
    if (!device)
        return 0;
    ExcelTagLists tags;
    const EXCELDEVINFO info = MakeExcelDevInfo(engine, run, documentName, host, &tags);
    // A run longer than one workbook holds is refused, not cut short.
    if (const QString refused = ExcelRunRefusal(run); !refused.isEmpty()) {
        if (host.showMessage)
            host.showMessage(refused);
        return 0;
    }
    device->BeginExcel(info);
    ExcelPageTarget target(engine, *device, info, tags, run.ConvInfo.nFormKind);
    WriteExcelPages(engine, target, run);
    device->ExcelFinishWorkbook();
    int result = 0;
    if (device->SaveExcel(documentName)) {
        const QString path = device->GetExcelFileName();
        if (path.size() >= 6) {
            if (host.openFile)
                host.openFile(path);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        }
        result = 1;
    }
    device->EndExcel();
    return result;
}
