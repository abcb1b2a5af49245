#pragma once
// The Excel output run: every page of the loaded form is registered as cells
// and drawn through the Excel back end of the drawing device, then the
// workbook is finished, saved under the name the host confirms and opened.

#include "engine/device/outputinfo.h"
#include "engine/run/runner.h"
#include "output/run/excelcells.h"

#include <QString>

#include <functional>

class CFDC;
class CShowCtrl;

struct EXCELRUNINFO {
    QString szOutputFile;      // set by the control's dialog; the run leaves it
    int nFirstPage = 1;
    int nLastPage = 1;
    EXCELCONVINFO ConvInfo{};
    int nExcelOutputSwitch = 0;
};

// What the run needs of its host.
struct ExcelRunHost {
    // The save dialog: given the proposed file name, the chosen path, or empty
    // when cancelled.
    std::function<QString(const QString &proposed)> chooseSavePath;
    std::function<void(const QString &text)> showMessage;
    // Opens a saved workbook; unset: the desktop's default handler.
    std::function<void(const QString &path)> openFile;
    bool noSaveDialog = false;  // save under the proposed name without asking
};

// A run as the document gives it: every page of the run, the form's own
// Excel settings. Hosts take this and change only what they choose.
EXCELRUNINFO ExcelRunOf(const CShowCtrl &engine);

// The device block of a run (the engine's data password and the form's lock
// settings; tag lists into *tags).
EXCELDEVINFO MakeExcelDevInfo(CShowCtrl &engine, const EXCELRUNINFO &run,
                              const QString &documentName, const ExcelRunHost &host,
                              ExcelTagLists *tags);

// 1 when the workbook was saved, else 0.
int OutputExcel(CShowCtrl &engine, CFDC *device, const EXCELRUNINFO &run,
                const QString &documentName, const ExcelRunHost &host);

// The pages of a run into a workbook that its owner begins, finishes and
// saves: each page's cells registered, a new sheet per page where the
// settings ask for one.
class ExcelPageTarget : public PageTarget
{
public:
    ExcelPageTarget(CShowCtrl &engine, CFDC &device, const EXCELDEVINFO &info,
                    const ExcelTagLists &tags, int formKind);
    CFDC *Begin(int firstPage, int lastPage, QString *error) override;
    CFDC *BeforePage(CFDC *device, int page, int k, QString *error) override;
    bool End(CFDC *device, bool completed, QString *error) override;
    // The next report of a chain begins: on a sheet of its own, settings `next`.
    void StartReport(const EXCELDEVINFO &next);
    CFDC &Device() { return m_device; }

private:
    CShowCtrl &m_engine;
    CFDC &m_device;
    EXCELDEVINFO m_info;
    const ExcelTagLists &m_tags;
    int m_formKind = 0;
    int m_sheetPage = 0;  // pages on sheets so far
};

// Why a run cannot go into one workbook (one line), or empty when it can: a
// paged run longer than a workbook holds is refused before anything is
// written, never cut short.
QString ExcelRunRefusal(const EXCELRUNINFO &run);

// The run's pages through `target`; a run ExcelRunRefusal refuses draws no page. The list form (form kind 1) lays the whole
// run out continuously, as one page without page breaks, for this run only:
// the engine's paged layout is back when it returns.
OutputRunResult WriteExcelPages(CShowCtrl &engine, ExcelPageTarget &target,
                                const EXCELRUNINFO &run);
