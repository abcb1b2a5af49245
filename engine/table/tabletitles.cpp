// Title cells of the table taken from a data record.

#include "engine/table/tabletitles.h"

#include "engine/table/tblprtobj.h"

#include <algorithm>

void TakeTableTitlesFromRecord(CTblPrtObj &table, const std::vector<DistributeList> &bindings,
                               const QString *fields, int count, int key)
{
    // The fixed rows open the run's data: the titles they give outlive the
    // first record.
    table.BeginRunData();
    const TBLSETTING &s = table.s;
    const int columns = std::clamp(s.colmCnt, 0, tablelimits::kColumns);
    const int titles = std::clamp(s.TytlcolmCnt, 0, tablelimits::kColumns);
    // Positions in half-width characters: the start of detail column j and
    // of title cell `title`; title cells are searched onward only.
    long long columnStart = 0;
    long long titleStart = 0;
    int title = 0;
    for (int j = 0; j < columns; ++j) {
        int source = bindings.empty() ? j : -1;
        for (const DistributeList &b : bindings)
            if (b.m_nItem == j) {
                source = b.m_nColumn;
                break;
            }
        if (fields && source >= 0 && source < count) {
            while (title < titles && titleStart < columnStart) {
                titleStart += std::clamp(s.tytllen[size_t(title)], 0, 10000) + 1LL;
                ++title;
            }
            if (title < titles && titleStart == columnStart)
                table.SetPageTitleText(title, fields[source], key);
        }
        columnStart += std::clamp(s.len[size_t(j)], 0, 10000) + 1LL;
    }
}
