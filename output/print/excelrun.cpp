/*
 * Prints a range of form pages into an Excel workbook through the drawing device. MakeExcelDevInfo
 * turns the conversion settings, paper and passwords into the device block and fills the tag
 * lists; OutputExcel passes that block to BeginExcel and works until EndExcel. For each page the
 * cells are registered first and the page is drawn after, since the sheet's grid comes from the
 * registered rectangles. The workbook is finished before it is saved, and the engine's cross-tab
 * page and pens are reset in between.
 */
#include "output/print/excelrun.h"

#include "engine/data/dataengine.h"
#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/print/printbreaks.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Pages kept in one workbook; beyond it the sheet's rows run out long before.
constexpr int kMaxRunPages = 100000;

// The loop ends at the first null ObjectAt returns, so it needs no object count.
int countCharts(const CShowCtrl &engine)
{
    int count = 0;
    for (int i = 0; CDrawObj *object = engine.ObjectAt(i); ++i)
        count += object->m_nPrintType == kPrintChart ? 1 : 0;
    return count;
}

} // namespace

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
    // Sheet mode 1 asks for a sheet per page; with nSplitTableAtBreaks at 1 the page loop in
    // OutputExcel changes sheets only where m_bBreakPage is set.
    if (conv.nSheetMode == 1) {
        info.nSheetPerPage = 1;
        info.nSheetPerTableBreak = conv.nSplitTableAtBreaks == 1 ? 1 : 0;
    }
    info.nPageBreakOutput = conv.nSheetMode == 2 ? 1 : 0;
    // A list run draws a single page, so form kind 1 clears the flag even in sheet mode 2.
    if (conv.nFormKind == 1)
        info.nPageBreakOutput = 0;
    if (conv.nSheetMode == 0 && engine.m_doc.control.m_nCtrlFormType == 0)
        info.nChartCount = countCharts(engine);

    // The data's "[@Security]" password locks the sheets unless the form has
    // its own lock password, which wins.
    const DataRunState &state = engine.RunState();
    if (state.security.madeByData && !state.security.value.userPassword.isEmpty()) {
        // At most the first 129 characters of the data's password are used.
        info.szSheetPassword = state.security.value.userPassword.left(129);
        info.nProtect = 1;
    }
    // Tested after the data's password so that this assignment overwrites it.
    if (!conv.szLockPassword.isEmpty()) {
        info.szSheetPassword = conv.szLockPassword;
        info.nProtect = 1;
    }
    tags->lockTags = SplitSettingTags(conv.szLockTags);
    tags->nameTags = SplitSettingTags(conv.szCellNameTags);
    // Lock tags switch protection on by themselves, even if neither source gave a password.
    if (!tags->lockTags.isEmpty())
        info.nProtect = 1;
    info.nNamesPresent = tags->nameTags.isEmpty() ? 0 : 1;
    info.nNoSaveDialog = host.noSaveDialog ? 1 : 0;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    return info;
}

int OutputExcel(CShowCtrl &engine, CFDC *device, const EXCELRUNINFO &run,
                const QString &documentName, const ExcelRunHost &host)
{
    if (!device)
        return 0;
    ExcelTagLists tags;
    const EXCELDEVINFO info = MakeExcelDevInfo(engine, run, documentName, host, &tags);
    engine.SetFormChanged();
    device->BeginExcel(info);
    int last = run.nLastPage;
    if (run.ConvInfo.nFormKind == 1)
        last = run.nFirstPage;  // a list is its first page
    // Caps the run by count, not by page number: from page 5 the last page drawn is at most
    // 100004.
    last = std::min(last, run.nFirstPage + kMaxRunPages - 1);
    // page is the form's page number and k counts from 0 within the run: pages 3 to 5 give k 0, 1
    // and 2. The first page never selects a new sheet.
    for (int page = run.nFirstPage, k = 0; page <= last; ++page, ++k) {
        // A new sheet per page, or only where the previous page ended a table break.
        if (k >= 1 && info.nSheetPerPage == 1
            && !(info.nSheetPerTableBreak == 1 && engine.m_bBreakPage == 0))
            device->SelectExcelSheet(info);
        RegisterExcelCells(device, engine, page, k, run.ConvInfo.nFormKind, tags);
        device->StartPage();
        engine.DrawPage(device, 100, CrossTabPageToDraw(engine, device, page), 0);
        device->EndPage();
    }
    ClearCrossTabPage(engine);
    device->ExcelFinishWorkbook();
    // The pens were made for this device.
    engine.m_pens.Clear();
    int result = 0;
    if (device->SaveExcel(documentName)) {
        const QString path = device->GetExcelFileName();
        // A shorter path is not opened, yet the run still counts as saved: "a.xls" has 5
        // characters, "a.xlsx" has 6.
        if (path.size() >= 6) {
            if (host.openFile)
                host.openFile(path);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        }
        result = 1;
    }
    // Reached whether or not the save succeeded, so each BeginExcel gets its EndExcel.
    device->EndExcel();
    return result;
}
