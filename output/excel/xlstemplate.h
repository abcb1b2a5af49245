#pragma once
// Filling an Excel template: the template's entries are read into the
// workbook, copied to the output unchanged (or with the small edits a
// template-to-workbook copy needs), one of its sheets is replaced by rows of
// data, and its shared strings are continued by the new texts.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace output::excel {

// Template state of a workbook between opening and saving.
struct XlsTemplateState {
    std::int32_t replacedSheetPosition = -1;  // position of the replacing sheet
    std::int32_t replacedSheetEntry = -1;     // template entry it replaces
    std::int32_t replacedSheetNumber = 0;
    std::int32_t stringCount = 0;   // strings taken over (index of the first new one)
    std::int32_t uniqueCount = 0;   // the template part's "uniqueCount"
    std::int32_t count = 0;         // and "count"
    QString stringPrefix;           // text before "<sst"
    QString stringNamespace;        // xmlns="…"
    QString stringItems;            // between the "<sst" start tag and "</sst>"
    bool hasSharedStrings = false;
    bool sheetWritten = false;
};

struct SharedStringsSplit {
    QString prefix, xmlNamespace, items;
    std::int32_t uniqueCount = 0, count = 0;
};
// Splits a shared-string part; false when its shape is not the expected one.
bool SplitSharedStringsXml(const QString &text, SharedStringsSplit &out);

struct SheetSplit {
    QString head, middle, tail;
    QString rows;  // the template's own rows, between "<sheetData>" and "</sheetData>"
};
// Splits a worksheet part around its dimension and rows; false when the
// part lacks "<worksheet", "<dimension …>" or its sheet data.
bool SplitSheetXml(const QString &text, SheetSplit &out);

// The kind of a template by its extension (after the last "."): "xlsx" for
// .xlsx/.xltx, "xlsm" for .xlsm/.xltm, empty for anything else.
QString TemplateOutputExtension(const QString &path);

} // namespace output::excel
