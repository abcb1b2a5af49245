// The engine's side of cross-tab output: the row page of a sheet that an
// output run asks before it draws, and the sheet DrawPage goes back to.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Page numbers at and above this one name the second or the last page.
constexpr int kFirstPageCode = 10000000;

} // namespace

int CShowCtrl::GetClossTablePageInfo(int *page, CFDC *device)
{
    if (!page)
        return -1;
    // A page of a control-form run is a page of its stretch's form: that
    // form's cross table answers, and the stretch's offset goes back on.
    int offset = 0;
    int relative = *page;
    int entry = -1;
    const int inStretch = m_ctrl.active && !m_ctrl.building ? FindFormOfPage(&entry, *page) : -1;
    if (inStretch >= 0) {
        if (entry != m_ctrl.openEntry)
            SelectPageForm(device, *page);
        offset = m_ctrl.pages[size_t(entry)].nFirstPage - 1;
        relative = inStretch + 1;
    }
    // Pages side by side on a sheet are counted by the sheet list instead.
    if (m_doc.layout.m_nSheetType != 4 || m_doc.paper.m_nFoldCount > 0)
        return -1;
    CClossTblObj *cross = FormCrossTable(0);
    if (!cross)
        return -1;
    // Answer from the layout the next draw will use.
    if (cross->PageList.empty() || m_bLayoutChanged)
        CountCrossSheets();
    const int index = cross->GetClossTablePageInfo(&relative);
    *page = relative + offset;
    return std::clamp(index, 0, int(std::numeric_limits<std::int16_t>::max()));
}

int CShowCtrl::CrossTabSheetOfPage(int page)
{
    if (m_nCrossTablePage < 0 || page >= kFirstPageCode || m_doc.layout.m_nSheetType != 4
        || m_doc.paper.m_nFoldCount > 0)
        return page;
    const CClossTblObj *cross = FormCrossTable(0);
    return cross ? cross->SheetOfPage(page, m_nCrossTablePage) : page;
}
