/*
 * Copies the Excel-template settings between the document's control block and a plain value
 * struct, where storing normalises the new values before comparing them with a fresh read.
 */
#include "engine/edit/exceltemplatesettings.h"

#include "engine/model/formdocument.h"

ExcelTemplateValues ReadExcelTemplateValues(const FormDocument &doc)
{
    ExcelTemplateValues v;
    v.name = doc.control.m_strExcelTmpName;
    v.productionPath = doc.control.m_strXslTmpOperatPath;
    v.sheet = doc.control.m_strXslTmpSheetIdx;
    v.skipFirstLine = doc.control.m_nSkipData;
    return v;
}

bool StoreExcelTemplateValues(FormDocument &doc, const ExcelTemplateValues &values)
{
    ExcelTemplateValues v = values;
    v.productionPath.truncate(ExcelTemplateValues::kProductionPathMax);
    // Any nonzero flag becomes 1, so 5 against a stored 1 is no change.
    v.skipFirstLine = v.skipFirstLine ? 1 : 0;
    if (ReadExcelTemplateValues(doc) == v)
        return false;
    doc.control.m_strExcelTmpName = v.name;
    doc.control.m_strXslTmpOperatPath = v.productionPath;
    doc.control.m_strXslTmpSheetIdx = v.sheet;
    doc.control.m_nSkipData = v.skipFirstLine;
    return true;
}
