// CKQEditorView: the property sheet command (32801), the double click, the
// sheet a drawing tool opens after it made an object, and the form's image
// list (32809).

#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"

#include "designer/props/propertysheets.h"
#include "engine/edit/formeditor.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "ui/image/imagedialogs.h"

#include <QMouseEvent>

namespace designer {

void CKQEditorView::OpenPropertySheet(int chartKindFlag, bool justCreated)
{
    if (!formLoaded() || m_engine.Editor().Selection().empty())
        return;
    EndInPlaceEdit();
    OpenPropertySheetFor(m_engine, this, chartKindFlag, justCreated);
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
}

bool CKQEditorView::SheetCommandEnabled(int id, bool *enabled) const
{
    if (id == cmd::kImageList) {
        *enabled = formLoaded();
        return true;
    }
    if (id != cmd::kProperties)
        return false;
    *enabled = formLoaded() && CanOpenPropertySheet(m_engine);
    return true;
}

bool CKQEditorView::RunSheetCommand(int id)
{
    if (id != cmd::kProperties && id != cmd::kImageList)
        return false;
    bool enabled = false;
    if (!SheetCommandEnabled(id, &enabled) || !enabled)
        return true;
    if (id == cmd::kProperties) {
        OpenPropertySheet();
        return true;
    }
    EndInPlaceEdit();
    CImageListDlg dialog(this, m_engine);
    // The list opens no undo step: a changed list marks the form changed
    // and the canvas draws the new pictures.
    if (dialog.exec() == QDialog::Accepted && dialog.replaced()) {
        SetModified();
        viewport()->update();
        changed();
    }
    return true;
}

void CKQEditorView::openSheetOnDoubleClick(QPoint client)
{
    const QPoint form = clientToForm(client);
    FormEditor &editor = m_engine.Editor();
    CDrawObj *hit = editor.HitTest(POINT{form.x(), form.y()});
    if (!hit)
        return;
    // The first press of a double click selects the object; a double click
    // that arrives alone selects it here.
    if (!editor.IsSelected(hit))
        editor.Select(hit, 0);
    OpenPropertySheet();
}

} // namespace designer
