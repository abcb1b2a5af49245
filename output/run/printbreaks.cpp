// The break pages of a run as the print run and the PDF split read them.
#include "output/run/printrun.h"

#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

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
