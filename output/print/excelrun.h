#pragma once
// The Excel output run: every page of the loaded form is registered as cells
// and drawn through the Excel back end of the drawing device, then the
// workbook is finished, saved under the name the host confirms and opened.

#include "engine/device/outputinfo.h"
#include "output/print/excelcells.h"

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

// The device block of a run (the engine's data password and the form's lock
// settings; tag lists into *tags).
EXCELDEVINFO MakeExcelDevInfo(CShowCtrl &engine, const EXCELRUNINFO &run,
                              const QString &documentName, const ExcelRunHost &host,
                              ExcelTagLists *tags);

// 1 when the workbook was saved, else 0.
int OutputExcel(CShowCtrl &engine, CFDC *device, const EXCELRUNINFO &run,
                const QString &documentName, const ExcelRunHost &host);
