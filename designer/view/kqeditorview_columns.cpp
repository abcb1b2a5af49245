// The canvas's table column commands: insert, delete and move detail or
// title columns through their small dialogs, and fit the column widths.
// Insert and delete also take a selected grid's columns.
// The engine does the work, one undo step per command.

#include "designer/view/kqeditorview.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "ui/table/columndialogs.h"

#include <QImage>

#include <algorithm>

namespace {

constexpr int kInsertColumns = 152;
constexpr int kDeleteColumn = 153;
constexpr int kInsertTitleColumns = 157;
constexpr int kDeleteTitleColumn = 158;
constexpr int kFitColumnWidths = 32856;
constexpr int kMoveColumn = 32945;

bool isColumnCommand(int id)
{
    return id == kInsertColumns || id == kDeleteColumn || id == kInsertTitleColumns
           || id == kDeleteTitleColumn || id == kFitColumnWidths || id == kMoveColumn;
}

// Insert and delete work on grids as on tables; the title-column, move and
// fit commands are the table's alone.
bool gridCommand(int id)
{
    return id == kInsertColumns || id == kDeleteColumn;
}

// The first selected table (or, for a grid command, grid).
const CDrawObj *selectedTable(const FormEditor &editor, int id)
{
    for (const CDrawObj *object : editor.Selection())
        if (object->m_nPrintType == kPrintTable
            || (gridCommand(id) && object->m_nPrintType == kPrintGrid))
            return object;
    return nullptr;
}

// The column picked in the object: a table's detail column, a grid's
// column in its title or detail.
bool columnPicked(const CDrawObj &object)
{
    if (object.m_nLinkKind != 2 || object.m_nLinkColumn == kNoLinkColumn)
        return false;
    if (object.m_nPrintType == kPrintGrid)
        return object.m_nLinkRelation == 2 || object.m_nLinkRelation == 3;
    return object.m_nLinkRelation == 3;
}

} // namespace

namespace designer {

bool CKQEditorView::ColumnCommandEnabled(int id, bool *enabled) const
{
    if (!isColumnCommand(id))
        return false;
    bool on = formLoaded() && selectedTable(m_engine.Editor(), id) != nullptr
              && m_engine.m_doc.layout.m_nSheetType != 4;
    if (id == kFitColumnWidths)
        on = formLoaded() && m_engine.Editor().CanFitSelectionToText();
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::RunColumnCommand(int id)
{
    bool enabled = false;
    if (!ColumnCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    FormEditor &editor = m_engine.Editor();
    if (id == kFitColumnWidths) {
        fitSelectionToText();
        return true;
    }
    const CDrawObj *table = selectedTable(editor, id);
    const bool picked = columnPicked(*table);
    const bool title = id == kInsertTitleColumns || id == kDeleteTitleColumn;
    const int count = editor.SelectedTableColumnCount(title ? 0 : 1);
    int changed = 0;
    switch (id) {
    case kInsertColumns:
    case kInsertTitleColumns: {
        CInsColmDlg dialog(count, title ? 1 : 0, this);
        if (!title && picked)
            dialog.logic().position = std::min(table->m_nLinkColumn + 1, count + 1);
        if (dialog.exec() != QDialog::Accepted)
            return true;
        const columndialogs::InsertColumns &v = dialog.logic();
        changed = title ? editor.InsertTableTitleColumns(v.count, v.position - 1)
                        : editor.InsertTableColumns(v.count, v.position - 1);
        break;
    }
    case kDeleteColumn:
    case kDeleteTitleColumn: {
        if (count <= 1) {
            ShowMessage(QStringLiteral("これ以上削除はできません"));
            return true;
        }
        CDelColmDlg dialog(count, picked ? table->m_nLinkColumn + 1 : 1, this);
        if (dialog.exec() != QDialog::Accepted)
            return true;
        const int column = dialog.logic().column - 1;
        changed = title ? editor.DeleteTableTitleColumn(column) : editor.DeleteTableColumn(column);
        break;
    }
    case kMoveColumn: {
        CRemoveColm dialog(count, this);
        if (dialog.exec() != QDialog::Accepted)
            return true;
        if (dialog.logic().destination > count) {
            reportMessage(QStringLiteral("列数より大きい列には移動できません"));
            return true;
        }
        changed = editor.MoveTableColumn(dialog.logic().source - 1,
                                         dialog.logic().destination - 1);
        break;
    }
    default: break;
    }
    if (changed) {
        m_engine.SetFormChanged();
        SetModified();
    }
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    this->changed();
    return true;
}

void CKQEditorView::fitSelectionToText()
{
    FormEditor &editor = m_engine.Editor();
    // Texts are measured as the screen shows them.
    QImage measure(1, 1, QImage::Format_RGB32);
    platform::PainterDC context(&measure, geometry().dpiX, geometry().dpiY);
    CFDC device;
    device.AttachDC(&context);
    int changed = 0;
    {
        FdcTextDevice text(device);
        changed = editor.FitSelectionToText(text);
    }
    device.DetachDC();
    if (changed)
        SetModified();
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    this->changed();
}

} // namespace designer
