#pragma once
// Settings records of the file outputs, passed by value through the drawing
// device to the back ends. The device only copies them whole; their fields
// belong to the back ends (PDF, Excel, HTML), which add them as they are built.

#include "engine/model/excelsettings.h"

#include <QString>

#include <cstdint>
#include <functional>

// One PDF document of a run. Lengths in 0.1 mm; texts are kept as QString
// (the file keeps what the fields hold, without a length limit of their own).
struct PDFDOCINFO {
    int nDpi = 600;            // dots per inch of the page content (100 to 2000)
    int nPaperWidth = 2100;    // portrait sense
    int nPaperHeight = 2970;
    int nOrientation = 0;      // 0 portrait, 1 landscape
    int nFontEmbedded = 0;     // 1: every TrueType face is embedded
    int nUseEudc = 1;          // 1: private-use characters are placed as runs of their own
    float fSourceDpi = 600.0f; // dots per inch of MM_TEXT coordinates
    float fDpiX = 0.0f;        // set by the device at every page start
    float fDpiY = 0.0f;
    float fOffsetX = 50.0f;    // shift of every drawing, right and down
    float fOffsetY = 50.0f;
    float fOffsetX2 = 0.0f;    // second shift, MM_TEXT and clip rectangles only
    float fOffsetY2 = 0.0f;
    QString szFilePath;
    int nDocStarted = 0;
    QString szOwnerPassword;   // secrets: never logged
    QString szUserPassword;
    int nPermission = 60;      // 4 print, 8 edit all, 16 copy, 32 edit
    int nEncryptMode = 3;      // 1 RC4 40-bit, 2 revision 3 40-bit, 3 revision 3 128-bit
    int nPageCount = 0;
    int nTemplateLayer = 0;    // 1: background templates may go to the optional layer
    QString szOpenFromDate;    // YYYY/MM/DD, empty: no limit
    QString szOpenFromTime;    // HH:MM:SS, empty: start of the day
    QString szOpenFromAlert;
    QString szOpenUntilDate;
    QString szOpenUntilTime;   // empty: end of the day
    QString szOpenUntilAlert;
};

// The Excel device's settings of one run, built by the Excel output run and
// copied into the device when the workbook and every sheet start.
struct EXCELDEVINFO {
    QString fileName;              // the run's document name (logs)
    int nPageBreakOutput = 0;      // 1: a page break above every later page of a sheet
    int nLayoutMode = 0;           // the form's layout mode (1 sticker sheets)
    EXCELCONVINFO ConvInfo{};
    int nSheetPerPage = 0;
    int nSheetPerTableBreak = 0;   // with nSheetPerPage: new sheets only at table breaks
    QString szPaperName{};
    int nPaperWidth = 0;           // 0.1 mm, portrait sense
    int nPaperHeight = 0;
    int nOrientation = 0;          // 1 landscape
    QString szSheetPassword{};     // a secret: never logged
    int nOutputOn = 0;
    int nProtect = 0;              // 1: sheets are locked for editing
    int nNamesPresent = 0;         // 1: cell-name tags were given
    int nChartCount = 0;           // chart data sheets reserved at the start
    int nNoSaveDialog = 0;         // 1: saved under the default name without asking
    // The save dialog: given the proposed file name, the chosen path, or empty
    // when cancelled. Unset: saving is cancelled unless nNoSaveDialog is set.
    std::function<QString(const QString &proposed)> chooseSavePath{};
    // Shows a message to the user; unset: messages go to the diagnostics log.
    std::function<void(const QString &text)> showMessage{};
};
using EXCELOUTINFO = EXCELDEVINFO;

// The HTML writer's settings: the form's four "@HtmlConvInfo" values and the
// page, as the HTML run fills them.
struct HTMLOUTPUTINFO {
    QString fileName;
    int nOutput = 0;           // output enabled for the form
    int nListType = 0;         // 0 form image, 1 list (page height fitted to the content)
    int nImageResolution = 0;  // percent; the run turns 0 into 100
    int nDrawMode = 0;         // 0 SVG, 1 canvas
    std::int16_t nPaperWidth = 0;   // 0.1 mm, already turned for landscape
    std::int16_t nPaperHeight = 0;
    std::int16_t nLandscape = 0;
    std::int16_t nPageCount = 0;
    QString szDocumentName{};
    QString szProgramDir{};  // the program's data folder
    QString szSupportDir{};  // szProgramDir + "/QvfHtml": base of the support-file links
    QString szWorkDir{};     // holds the image work folder "HtmlWork" (the user's cache folder)
    // Where the page's file is written while its pages are drawn: the save
    // renames it into place when it lies in the same file system, else
    // copies it there. Best the folder the page is saved in (or beside it);
    // empty: the system's temporary folder.
    QString szSpoolDir{};
    // The save dialog: given the document name, the chosen page path, or empty
    // when cancelled. Unset: saving is cancelled.
    std::function<QString(const QString &name)> chooseSavePath{};
    // Shows a message to the user; unset: messages go to the diagnostics log.
    std::function<void(const QString &text)> showMessage{};
};
using HTMLOUTINFO = HTMLOUTPUTINFO;
