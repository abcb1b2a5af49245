#pragma once
// The four settings of an Excel-template control form ("@ExcelTenplCtrlForm"):
// the template's file name, the path it has in production, the sheet entry
// that receives the data and whether the first data line is skipped.

#include <QString>

class FormDocument;

struct ExcelTemplateValues {
    static constexpr int kProductionPathMax = 511;
    QString name;            // "$m_ExcelTmpName"
    QString productionPath;  // "$XslTmpOperatPath"
    QString sheet;           // "$XslTmpSheetIdx", "2 : Sheet2"
    int skipFirstLine = 0;   // "$SkipData"
    friend bool operator==(const ExcelTemplateValues &, const ExcelTemplateValues &) = default;
};

ExcelTemplateValues ReadExcelTemplateValues(const FormDocument &doc);

// Stores the four values (the production path cut to its 511 characters);
// true when any of them differed. No undo step: the dialog's caller marks
// the document modified instead.
bool StoreExcelTemplateValues(FormDocument &doc, const ExcelTemplateValues &values);
