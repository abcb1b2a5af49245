#include "output/print/printbreaks.h"

#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "output/print/printrun.h"

#include <utility>

namespace {

CrossTabPaging &crossTabPaging()
{
    static CrossTabPaging paging;
    return paging;
}

} // namespace

void RegisterCrossTabPaging(CrossTabPaging paging)
{
    crossTabPaging() = std::move(paging);
}

int CrossTabPageToDraw(CShowCtrl &engine, int page)
{
    const CrossTabPaging &paging = crossTabPaging();
    if (engine.m_doc.layout.m_nSheetType != 4 || !paging.pageToDraw)
        return page;
    return paging.pageToDraw(engine, page);
}

void ClearCrossTabPage(CShowCtrl &engine)
{
    const CrossTabPaging &paging = crossTabPaging();
    if (paging.clear)
        paging.clear(engine);
}

void FormPrinter::TakeBreaksFromEngine()
{
    breaks = PrintBreaks{};
    for (const CLaderPage &page : m_engine.m_ladderPages) {
        // The first page of a break block after the first page starts the
        // group that a new job begins with.
        const int starts = page.nPage > 1 && page.nPageInBlock == 1 ? 1 : 0;
        breaks.ladderPages.push_back(LadderPageEntry{page.nPage, page.nRows, starts});
    }
    const CTblPrtObj *table = m_engine.m_doc.m_bHasTable ? m_engine.FormTable() : nullptr;
    if (table) {
        CShowCtrl *engine = &m_engine;
        breaks.tableGroupStart = [engine](int page) {
            // The table may have been replaced since: ask for it again.
            const CTblPrtObj *current = engine->FormTable();
            if (!current)
                return false;
            const auto *sheets = current->m_sheets.empty() ? nullptr : &current->m_sheets;
            return current->IsGroupStart(page, sheets) == 1;
        };
    }
}
