// The engine's side of cross-tab output: the row page of a sheet that an
// output run asks before it draws, and the sheet DrawPage goes back to.
// Forms printing several pages side by side count paper sheets instead: a
// paper sheet is named by the first sheet on it.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Page numbers at and above this one name the second or the last page.
constexpr int kFirstPageCode = 10000000;

} // namespace

bool CShowCtrl::BuildCrossSideBySideSheets()
{
    const int n = m_doc.paper.m_nFoldCount;
    const CClossTblObj *cross = FormCrossTable(0);
    if (n <= 0 || !cross)
        return false;
    m_sheets = cross->SideBySideSheets(int(std::min<long long>(n + 1LL, 32767)));
    return true;
}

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
    if (m_doc.layout.m_nSheetType != 4)
        return -1;
    CClossTblObj *cross = FormCrossTable(0);
    if (!cross)
        return -1;
    const bool sideBySide = m_doc.paper.m_nFoldCount > 0;
    // Answer from the layout the next draw will use.
    if (cross->PageList.empty() || m_bLayoutChanged || (sideBySide && m_sheets.empty())) {
        CountCrossSheets();
        if (sideBySide)
            BuildCrossSideBySideSheets();
    }
    int index = 0;
    if (sideBySide) {
        const int papers = int(m_sheets.size());
        if (relative >= 1 && relative <= papers) {
            int sheet = m_sheets[size_t(relative - 1)].nFirst + 1;
            index = cross->GetClossTablePageInfo(&sheet);
            relative = sheet;
        } else if (relative > papers) {
            // Past the last paper sheet: past the last row page by as much,
            // so that the way back lands past the last paper sheet again.
            relative = int(std::min<long long>(
                (long long)cross->PageList.size() + relative - papers, kFirstPageCode - 1));
        }
    } else {
        index = cross->GetClossTablePageInfo(&relative);
    }
    *page = relative + offset;
    return std::clamp(index, 0, int(std::numeric_limits<std::int16_t>::max()));
}

int CShowCtrl::CrossTabSheetOfPage(int page)
{
    if (m_nCrossTablePage < 0 || page >= kFirstPageCode || m_doc.layout.m_nSheetType != 4)
        return page;
    const CClossTblObj *cross = FormCrossTable(0);
    if (!cross)
        return page;
    if (m_doc.paper.m_nFoldCount <= 0)
        return cross->SheetOfPage(page, m_nCrossTablePage);
    // Side by side: the paper sheet that holds the row page's sheet.
    const int pages = int(cross->PageList.size());
    const int papers = int(m_sheets.size());
    if (page > pages)
        return int(std::min<long long>((long long)papers + page - pages, kFirstPageCode - 1));
    const int sheet = cross->SheetOfPage(page, m_nCrossTablePage) - 1;
    for (int p = 0; p < papers; ++p) {
        const SEELPAGEINFO &entry = m_sheets[size_t(p)];
        if (entry.nFirst <= sheet && sheet < entry.nFirst + entry.nCount)
            return p + 1;
    }
    return papers + 1;
}
