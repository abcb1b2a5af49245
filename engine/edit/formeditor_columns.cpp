// The table's column commands on the selection: each selected table (and,
// for insert and delete, each selected grid) does its insert, delete, move
// or fit, the bindings that name its columns follow, and the form's
// column-layout test file goes, all in one step.

#include "engine/crosstable/crossobj.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/edithost.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"

#include <functional>

namespace {

// Runs `change` on every selected table (and `gridChange` on every selected
// grid) under one step; after a change the data and the layout are prepared
// again and the test file goes.
int onSelectedTables(FormDocument &doc, EditHost &host, const std::vector<CDrawObj *> &selection,
                     const std::function<int(CTblPrtObj &)> &change, bool columnsChanged,
                     const std::function<int(CGridObj &)> &gridChange = {})
{
    // The step stays open until the function returns, so the changes of all the objects, with the
    // renumbering of bindings done in the callbacks, fall inside it.
    UndoStep step(doc.m_undoHistory);
    int changed = 0;
    // Callers pass m_state.m_selection itself, so the loop walks a copy and stays valid if a
    // callback alters the selection.
    for (CDrawObj *object : std::vector<CDrawObj *>(selection)) {
        // Objects that are neither table nor grid fall through both tests. A grid is looked for
        // only when gridChange holds a function, because calling an empty std::function throws.
        if (auto *table = dynamic_cast<CTblPrtObj *>(object))
            changed |= change(*table);
        else if (auto *grid = gridChange ? dynamic_cast<CGridObj *>(object) : nullptr)
            changed |= gridChange(*grid);
    }
    // Results are OR-ed, so one object that changed is enough. When none did, the test file, the
    // reload flag and the view stay untouched.
    if (!changed)
        return 0;
    if (columnsChanged)
        DeleteTestDataFile(doc.header.m_strFormPath);
    host.SetFormChanged();
    host.SetDataReloadNeeded();
    if (doc.m_pView) {
        doc.m_pView->InvalidateAll();
        doc.m_pView->SetModified();
    }
    // The result is 0 or 1, not the number of tables or columns changed.
    return 1;
}

} // namespace

int FormEditor::InsertTableColumns(int count, int position, int width)
{
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        // Bindings are shifted only after the table has accepted the insert; a refusal leaves them
        // naming the same columns as before.
        if (!t.InsertDetailColumns(count, position, width))
            return 0;
        RenumberBindingsForInsert(position, count);
        return 1;
    }, true, [&](CGridObj &g) {
        // The bindings move by the count the grid reports, not by the count asked for: if 3 are
        // requested and it reports 2, they move by 2.
        const int inserted = g.InsertColumns(count, position);
        if (!inserted)
            return 0;
        RenumberGridBindingsForInsert(g.d.Tag, position, inserted);
        return 1;
    });
}

int FormEditor::DeleteTableColumn(int column)
{
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        if (!t.DeleteDetailColumn(column, false))
            return 0;
        RenumberBindingsForDelete(column);
        return 1;
    }, true, [&](CGridObj &g) {
        // As with tables, bindings follow only a delete that took place. The grid's Tag selects
        // which bindings are renumbered.
        if (!g.DeleteColumn(column))
            return 0;
        RenumberGridBindingsForDelete(g.d.Tag, column);
        return 1;
    });
}

int FormEditor::MoveTableColumn(int from, int to)
{
    // No grid callback is passed, so selected grids are skipped by a move.
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        if (!t.MoveDetailColumn(from, to))
            return 0;
        RenumberBindingsForMove(from, to);
        return 1;
    }, true);
}

int FormEditor::InsertTableTitleColumns(int count, int position)
{
    // Title columns are changed without renumbering any binding, but the test file is still
    // deleted.
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        return t.InsertTitleColumns(count, position);
    }, true);
}

int FormEditor::DeleteTableTitleColumn(int column)
{
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        return t.DeleteTitleColumn(column);
    }, true);
}

int FormEditor::FitTableColumnWidths(bool all)
{
    return onSelectedTables(m_doc, m_host, m_state.m_selection, [&](CTblPrtObj &t) {
        // Fitting changes widths and not the set or order of columns, so `false` keeps the test
        // file. The reload and redraw still happen when something was fitted.
        return t.FitColumnWidths(all);
    }, false);
}

int FormEditor::WidenGrid(CDrawObj *object)
{
    // A null object or one that is not a grid ends here with 0, as does a grid that wants no
    // further column for its present frame.
    auto *grid = dynamic_cast<CGridObj *>(object);
    if (!grid || !grid->WantsColumnFor(grid->m_rect))
        return 0;
    // The shared routine gets a list of this one grid, so the current selection plays no part. The
    // table callback is only there to fill a required argument.
    const std::vector<CDrawObj *> only{grid};
    return onSelectedTables(m_doc, m_host, only, [](CTblPrtObj &) { return 0; }, true,
                            [](CGridObj &g) {
                                // The column goes in at position colmCnt, behind the existing
                                // ones, so no binding has to be renumbered.
                                if (!g.InsertColumns(1, g.d.colmCnt))
                                    return 0;
                                // The frame is the columns' width until it is drawn again.
                                RECT &r = g.m_rect;
                                // The frame's left-hand side stays put even when the rectangle is
                                // mirrored. With a width of 250, left 100 and right 300 gives
                                // right 350; left 300 and right 100 gives left 350.
                                const int width = g.ColumnEdge(g.ColumnCount());
                                if (r.right >= r.left)
                                    r.right = r.left + width;
                                else
                                    r.left = r.right + width;
                                return 1;
                            });
}

int FormEditor::SelectedTableColumnCount(int area) const
{
    // The first table or grid in selection order decides the answer. Area 0 asks for a table's
    // title columns and other values for its detail columns; a grid ignores the area. With neither
    // selected the result is 0.
    for (CDrawObj *object : m_state.m_selection) {
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(object))
            return area == 0 ? table->s.TytlcolmCnt : table->s.colmCnt;
        if (const auto *grid = dynamic_cast<const CGridObj *>(object))
            return grid->ColumnCount();
    }
    return 0;
}

void FormEditor::FlagSelectedGrids()
{
    // Grids and tables get their flag and a redraw, cross tables only the redraw, and other
    // objects are passed over by the `continue`.
    for (CDrawObj *object : Selection()) {
        if (auto *grid = dynamic_cast<CGridObj *>(object))
            grid->RefitPitch = 1;
        else if (auto *table = dynamic_cast<CTblPrtObj *>(object))
            table->m_bRemeasure = 1;
        else if (!dynamic_cast<CClossTblObj *>(object))
            continue;
        InvalidateObject(object);
    }
}
