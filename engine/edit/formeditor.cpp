// FormEditor: construction and the resets between forms.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"

FormEditor::FormEditor(FormDocument &doc, EditHost &host) : m_doc(doc), m_host(host)
{
    m_state.m_undo.SetHistory(&m_doc.m_undoHistory);
    m_state.m_view.m_undo.SetHistory(&m_doc.m_undoHistory);
}

FormEditor::~FormEditor()
{
    m_state.m_selection.clear();
    deleteOwned(m_state.m_deletedObjects);
    DeleteListedObjects();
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
}

void FormEditor::DeleteListedObjects()
{
    for (auto &list : m_state.m_listedObjects)
        deleteOwned(list);
    m_state.m_listedObjects.clear();
}
