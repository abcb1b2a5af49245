#pragma once
// The form's file output settings as the designer's output commands edit
// them: what the settings dialog opens with, what its OK stores (on the
// view's recorder, one step), and the check that finds objects which would
// share workbook cells.

#include "engine/model/excelsettings.h"
#include "platform/wintypes.h"

#include <QString>

#include <vector>

class CDrawObj;
class FormDocument;
class FormEditor;

// What the file output dialog is given.
struct FileOutputInput {
    EXCELCONVINFO conv;
    int excelSwitch = 0;
    HTMLCONVINFO html;
    int csvMode = 0;
    QString title;
    bool hasChart = false;
    // Bit 0 several pages per sheet, 1 ladder groups, 2 a control form,
    // 3 a cross-tab form whose main cross table is split into a sub table.
    int flags = 0;
};

// "%s　縦" for portrait, "%s\t横" for landscape.
QString FileOutputTitle(const QString &paperName, int orientation);
int FileOutputFlags(const FormDocument &doc);

// Derives the standard cell sizes when the form has never had them (Excel
// output off, standard width 0) and turns negative real settings into 0.6
// before the values are read for the dialog.
FileOutputInput PrepareFileOutputSettings(FormEditor &editor, FormDocument &doc);

struct FileOutputOutcome {
    bool changed = false;        // something was recorded and stored
    bool csvRefused = false;     // CSV output without distributor settings
    bool excelSwitchedOn = false;
    bool tableStartAdvice = false;  // add the sentence on the table's second page
};

// "ディストリビュータ設定をしていないとCSV出力がされません。..."
QString CsvWithoutDistributorMessage();
// The advice when Excel output is newly on, with the table sentence.
QString ExcelLayoutAdvice(bool tableStart);

// Stores what the dialog's OK hands back: every changed field recorded on
// the view's recorder (kind 38) under one new step, closed by the dialog's
// marker 111 when anything was recorded. A CSV choice of 1 without
// distributor text is not stored (csvRefused); the rest is.
FileOutputOutcome ApplyFileOutputSettings(FormEditor &editor, FormDocument &doc,
                                          const EXCELCONVINFO &conv, int excelSwitch,
                                          const HTMLCONVINFO &html, int csvMode);

// ---- the cell overlap check
struct ExcelCellCandidate {
    CDrawObj *object = nullptr;
    RECT cell{};        // y negated, shrunk by 1 unit on every side
    int frameKind = 0;  // 4: a line
};
std::vector<ExcelCellCandidate> ExcelCellCandidates(const FormDocument &doc);
// Every object of a pair whose cells intersect and whose frame kinds are
// equal or one of them is 4, each once, in the order found.
std::vector<CDrawObj *> FindExcelCellOverlaps(const std::vector<ExcelCellCandidate> &candidates);
// "EXCELにコンバートしたときセルの重複する可能性ものがあります"
QString ExcelCellOverlapMessage();
