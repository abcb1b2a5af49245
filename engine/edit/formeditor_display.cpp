// FormEditor: the canvas's display switches (order numbers, object frames)
// and the form's move lock.

#include "engine/edit/formeditor.h"

#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"

namespace {

void repaint(FormDocument &doc)
{
    if (doc.m_pView)
        doc.m_pView->InvalidateAll();
}

} // namespace

void FormEditor::ShowDrawingOrder(int flag)
{
    m_state.m_bShowDrawingOrder = flag != 0 ? 1 : 0;
    repaint(m_doc);
}

void FormEditor::SetObjectFrameDisplay(int on)
{
    m_state.m_bObjectFrame = on != 0 ? 1 : 0;
    repaint(m_doc);
}

void FormEditor::SetMoveLock(int on)
{
    m_doc.locks.m_bFormLock = on != 0 ? 1 : 0;
    // Nothing moves now: the selection tool replaces a drawing tool.
    if (on)
        SetDrawShape(kDrawShapeSelect);
}

bool FormEditor::MoveLocked() const
{
    return m_doc.locks.m_bFormLock != 0;
}
