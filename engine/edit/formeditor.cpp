// FormEditor: construction and the resets between forms.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/layoutbands.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"

FormEditor::FormEditor(FormDocument &doc, EditHost &host) : m_doc(doc), m_host(host)
{
    m_state.m_undo.SetHistory(&m_doc.m_undoHistory);
    m_state.m_view.m_undo.SetHistory(&m_doc.m_undoHistory);
}

FormEditor::~FormEditor()
{
    LayoutBands::ForgetLadderSnapshots(m_doc);
    // The host may be gone already (the engine holds the editor): the kept
    // objects are deleted without telling it.
    for (CDrawObj *object : m_state.m_deletedObjects)
        delete object;
    for (auto &list : m_state.m_listedObjects) {
        for (CDrawObj *object : list)
            delete object;
    }
}

void FormEditor::deleteOwned(std::vector<CDrawObj *> &objects)
{
    for (CDrawObj *object : objects) {
        m_host.ForgetObject(*object);
        delete object;
    }
    objects.clear();
}

void FormEditor::ForgetFormObjects()
{
    // The selection only refers to objects: it goes first.
    m_state.m_selection.clear();
    m_state.m_selectedGroups.fill(0);
    deleteOwned(m_state.m_deletedObjects);
    // The kind locks and tile mode belong to the form that is going.
    m_state.m_kindLocks.fill(0);
    m_state.m_bTileEditMode = 0;
    m_state.m_nSelectedTile = -1;
    m_state.m_bRubberBand = 0;
    // A form opens with all its ladder parts shown.
    m_state.m_nLadderDisplayPart = 0;
    m_state.m_selectionFrame.m_rect = RECT{};
    m_state.m_selectionFrame.m_nCount = 0;
}

void FormEditor::DeleteListedObjects()
{
    for (auto &list : m_state.m_listedObjects)
        deleteOwned(list);
    m_state.m_listedObjects.clear();
}
