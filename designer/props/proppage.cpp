/*
 * Holds the behaviour common to the sheet's pages: access to the sheet's shared values, and the
 * activation step that a page overriding OnSetActive calls before its own work.
 */
#include "designer/props/proppage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetime.h"

CPropPage::CPropPage(CEditPropSheet &sheet, int dialogId, const QString &caption, int pageCode)
    : m_sheet(sheet), m_dialogId(dialogId), m_caption(caption), m_pageCode(pageCode)
{
}

CPropPage::~CPropPage() = default;

EditSheetValues &CPropPage::Values() const
{
    return m_sheet.Values();
}

void CPropPage::OnSetActive()
{
    // A page with code 0 leaves the last stored code standing.
    if (m_pageCode > 0)
        m_sheet.Values().lastPageCode = m_pageCode;
    SetImeOpen(this, false);
}
