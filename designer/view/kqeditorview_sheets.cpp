// CKQEditorView: the property sheet command (32801), the double click and
// the sheet a drawing tool opens after it made an object.

#include "designer/view/kqeditorview.h"

#include "designer/props/propertysheets.h"
#include "engine/edit/formeditor.h"
#include "engine/run/showctrl.h"

#include <QMouseEvent>

namespace designer {

namespace {

constexpr int kCmdProperties = 32801;

} // namespace

void CKQEditorView::OpenPropertySheet(int chartKindFlag, bool justCreated)
{
    if (!formLoaded() || m_engine.Editor().Selection().empty())
        return;
    OpenPropertySheetFor(m_engine, this, chartKindFlag, justCreated);
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
}

bool CKQEditorView::SheetCommandEnabled(int id, bool *enabled) const
{
    if (id != kCmdProperties)
        return false;
    *enabled = formLoaded() && !m_engine.Editor().Selection().empty();
    return true;
}

bool CKQEditorView::RunSheetCommand(int id)
{
    if (id != kCmdProperties)
        return false;
    OpenPropertySheet();
    return true;
}

void CKQEditorView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !formLoaded()) {
        ui::PageDesk::mouseDoubleClickEvent(event);
        return;
    }
    // The first press of the double click selected the object under it.
    if (m_engine.Editor().HitTest([&] {
            const QPoint form = clientToForm(event->position().toPoint());
            return POINT{form.x(), form.y()};
        }())) {
        OpenPropertySheet();
    }
    event->accept();
}

} // namespace designer
