#pragma once
// The designer's editing of a form's CSV test-data settings: the heading
// rows skipped (one undo step), the data columns bound to the selection,
// and what the CSV editor is told when it opens the form's data file.

#include <QString>

#include <vector>

class FormDocument;
class FormEditor;

// The number of leading CSV rows kept apart as heading rows (negative counts
// as 0). A change is one undo step on the form's undo list, marks the
// layout changed and the data for reload; 1 when it changed.
int SetCsvSkipRows(FormEditor &editor, FormDocument &doc, int rows);

// Appends the data column (from 0) bound to each selected object, in
// selection order; the count appended. A table adds the column bound to the
// detail column picked on the canvas.
int CollectBoundColumns(const FormEditor &editor, const FormDocument &doc,
                        std::vector<int> &columns);

// A data file to open in the designer's CSV editor.
struct CsvEditorRequest {
    QString path;
    int code = 8;                   // CTextFile code: 1, 2, 3 ("@TxDataType"), else 8 to detect
    bool tabSeparated = false;      // the data read last were tab-separated
    bool doubledQuotes = false;     // "@DoubleQut"
    std::vector<int> boundColumns;  // data columns (from 0) of the selected objects
};
CsvEditorRequest CsvEditorRequestFor(const FormEditor &editor, const FormDocument &doc,
                                     const QString &path, bool tabSeparated);

// The first added CSV's header-row count (its detail rows start after
// them); 1 when it changed. Refused below 0.
int SetAddedCsvHeaderRows(FormDocument &doc, int rows);
