/*
 * Reads and changes the form's CSV settings for the designer and builds the request for its CSV
 * editor. The request joins the form's options with the data columns found from the current
 * selection. The skipped-row count goes through the editor's distributor settings and is undoable,
 * while the added CSV's header-row count is written straight into the document.
 */
#include "engine/edit/csvdataedit.h"

#include "engine/data/taglists.h"
#include "engine/edit/formeditor.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/design/tableareas.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>

int SetCsvSkipRows(FormEditor &editor, FormDocument &doc, int rows)
{
    FormEditor::DistributorSettings settings = editor.CurrentDistributorSettings();
    // Clamped before the comparison, so -3 on a form that already skips 0 rows is no change and
    // makes no undo step.
    rows = std::max(rows, 0);
    if (settings.skipLines == rows)
        return 0;
    settings.skipLines = rows;
    // The distributor settings' own recorder: undo gives the old count back
    // and has the data read again.
    return editor.SetDataRecordText(settings, doc.m_undoHistory.step);
}

int CollectBoundColumns(const FormEditor &editor, const FormDocument &doc,
                        std::vector<int> &columns)
{
    std::vector<SelectedBinding> selection;
    for (CDrawObj *object : editor.Selection()) {
        SelectedBinding binding;
        binding.printType = object->m_nPrintType;
        // Only objects whose data has an m_strTag give a tag; the others are still added, with the
        // binding's default one.
        VisitPrintObject(object, [&](auto &typed) {
            if constexpr (requires { typed.m_data.m_strTag; })
                binding.tag = typed.m_data.m_strTag;
        });
        // A table counts with the detail column picked on the canvas.
        int relation = 0, column = -1;
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(object);
            table && table->PickedArea(relation, column) && relation == tabledesign::kRelationDetail)
            binding.tableColumn = column;
        selection.push_back(binding);
    }
    return CollectBoundColumns(selection, doc.data.m_distributor.headerSet(), columns);
}

CsvEditorRequest CsvEditorRequestFor(const FormEditor &editor, const FormDocument &doc,
                                     const QString &path, bool tabSeparated)
{
    CsvEditorRequest request;
    request.path = path;
    const int code = doc.options.m_nTextDataType;
    // Codes 1 to 3 pass unchanged; 0 and anything else become 8.
    request.code = code >= 1 && code <= 3 ? code : 8;
    request.tabSeparated = tabSeparated;
    request.doubledQuotes = doc.options.m_bDoubleQuote != 0;
    CollectBoundColumns(editor, doc, request.boundColumns);
    return request;
}

int SetAddedCsvHeaderRows(FormDocument &doc, int rows)
{
    int &count = doc.data.m_nAddCsvS[0];
    // Writing the same count again returns 0, so the caller sees no change.
    if (rows < 0 || count == rows)
        return 0;
    count = rows;
    return 1;
}
