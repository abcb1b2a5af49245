#pragma once
// The form's file-output settings as typed records: how the Excel device cuts a
// page into cells and sets up its sheets, and how the HTML writer draws. The
// form file keeps them as the value lists of OutputSettings ("@ExcelConvInfo",
// "@ExcelOptionInfo", "@ExcelProtectInfo", "@HtmlConvInfo"); these records are
// what the output runs and dialogs work on, each on its own copy.

#include <QString>
#include <QStringList>

struct OutputSettings;

struct EXCELCONVINFO {
    int nExcelOutput = 0;
    int nCellMinWidth = 20;     // 0.1 mm: narrower gaps between edges make no column
    int nCellMinHeight = 10;    // 0.1 mm: lower gaps make no row
    int nCellStdWidth = 0;      // 0.1 mm
    int nCellStdHeight = 0;     // 0.1 mm: rows of empty stretches (0: 5 mm)
    int nSheetMode = 0;         // 0 one sheet, 1 a sheet per page, 2 page breaks between pages
    int nSplitTableAtBreaks = 0;
    int nFormKind = 0;          // 0 form image, 1 list (first page only), 2 hidden list choice
    int nVertGridAsRules = 0;
    int nScaleX = 100;          // percent
    int nScaleY = 100;
    int nNumberMode = 0;        // 0 raw, 1 formatted numbers, 2 text
    // Margins in 0.1 mm as the settings dialog shows them; 0 or less: the
    // device's default.
    double dHeaderMargin = 0;
    double dFooterMargin = 0;
    double dMarginLeft = -0.1;
    double dMarginRight = -0.1;
    double dMarginTop = -0.1;
    double dMarginBottom = -0.1;
    QString szHeaderLeft, szHeaderCenter, szHeaderRight;  // 200 characters each
    QString szFooterLeft, szFooterCenter, szFooterRight;
    QString szLockPassword;  // 30 characters; a secret: never logged
    QString szLockTags;      // tags followed by one blank each, 1000 characters
    QString szCellNameTags;  // the same, 1001 characters
};

struct HTMLCONVINFO {
    int nOutput = 0;
    int nListType = 0;          // 0 form image, 1 list
    int nImageResolution = 100; // percent; a run takes 0 as 100
    int nDrawMode = 0;          // 0 SVG, 1 canvas
};

// The Excel record of the form's stored settings (field order of the file).
EXCELCONVINFO ExcelConvInfoOf(const OutputSettings &stored);
// Writes the record back into the stored settings, the texts cut to their
// capacities; the form writer then writes both sections.
void StoreExcelConvInfo(const EXCELCONVINFO &info, OutputSettings *stored);

HTMLCONVINFO HtmlConvInfoOf(const OutputSettings &stored);
void StoreHtmlConvInfo(const HTMLCONVINFO &info, OutputSettings *stored);

// Tags of a "tag tag " list (split at blanks, empty pieces dropped).
QStringList SplitSettingTags(const QString &tags);
