// The engine's side of the cross tables: records of the main and sub data
// handed to their tables, breaks, the end of the data, and the sheets of a
// cross-tab run.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"

#include <algorithm>

CClossTblObj *CShowCtrl::FormCrossTable(int slot)
{
    if (slot < 0 || slot > 1)
        return nullptr;
    auto *cross = dynamic_cast<CClossTblObj *>(m_doc.m_pCrossTables[size_t(slot)]);
    if (!cross)
        return nullptr;
    // The services are wired on every use: the object may be newer than the
    // engine's last look at it.
    CrossHost &host = cross->host;
    host.macros = this;
    host.showMessage = [this](const QString &text) { ShowMessage(text); };
    host.fontHeight = [this](int number) {
        return FormDocument::FontHeightOf(number >= 0 && number < m_doc.FontCount()
                                              ? m_doc.FontAt(number)
                                              : m_doc.DefaultFont());
    };
    host.fontAt = [this](int number) {
        CFont *font = number >= 0 && number < m_doc.FontCount() ? m_doc.FontAt(number) : nullptr;
        return font ? font : m_doc.DefaultFont();
    };
    host.printing = m_bPrinting != 0;
    // A total line's forced break starts a new page of the main table, as a
    // break in the data does; the sub table stands on the first page only.
    host.insertPageBreak = nullptr;
    if (slot == 0)
        host.insertPageBreak = [this] { InsertPageBreak(); };
    return cross;
}

int CShowCtrl::PutCrossRecord(int slot, DataFields fields)
{
    CClossTblObj *cross = FormCrossTable(slot);
    if (!cross)
        return 0;
    if (!cross->HoldsData) {
        // The first record of a run replaces the design view's sample rows.
        cross->ResetWork();
        cross->HoldsData = true;
    }
    const std::vector<QString> record(fields.begin(), fields.end());
    const int taken = cross->ImportData(record.data(), int(record.size()));
    if (taken)
        m_bHasData = 1;  // a cross-table row is a data record of the run
    if (taken && !cross->Rows.empty()) {
        // Row marks: the slide column's value, else the extra total row's mark.
        CClossTblObj::Row &row = cross->Rows.back();
        const int column = cross->s.SlideSetColm;
        if (column >= 0 && column < int(record.size()))
            row.mark = std::clamp(record[size_t(column)].trimmed().toInt(), -10, 10);
        else
            row.mark = cross->MatchSum2Row(record.data(), int(record.size()));
    }
    return taken;
}

void CShowCtrl::InsertCrossBreak()
{
    if (CClossTblObj *cross = FormCrossTable(0); cross && cross->HoldsData)
        cross->LoadRows();
}

void CShowCtrl::FinishCrossData()
{
    for (int slot = 0; slot < 2; ++slot) {
        if (CClossTblObj *cross = FormCrossTable(slot); cross && cross->HoldsData)
            cross->ComputeCross(nullptr, 0, 1);
    }
}

int CShowCtrl::CountCrossSheets()
{
    int sheets = 1;
    // The sub table is laid out first: a main table linked under it starts
    // its first page at the sub table's bottom.
    const CClossTblObj *sub = nullptr;
    for (int slot : {1, 0}) {
        CClossTblObj *cross = FormCrossTable(slot);
        if (!cross)
            continue;
        if (slot == 0 || !cross->HoldsData)
            cross->HeaderLines = m_fixedRows[size_t(slot == 0 ? 0 : 1)].rows;
        cross->SubLinkTop.reset();
        cross->GroupStartsLikePage1 = m_doc.layout.m_bTblHedCr == 1;
        if (slot == 0 && sub && cross->s.SubLinkMode == 1)
            cross->SubLinkTop = int(std::clamp<long long>(
                (long long)sub->FirstPageBottom() + cross->s.SubLinkRows, -(1 << 28), 1 << 28));
        const int width = slot == 0 ? m_doc.layout.m_nCrossWidth : m_doc.layout.m_nCrossSubWidth;
        const int count = cross->Layout(width);
        // The sub table stands on the first page; the main table's sheets count.
        if (slot == 0)
            sheets = count;
        else
            sub = cross;
    }
    return std::max(1, sheets);
}
