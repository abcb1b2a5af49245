// CShowCtrl: the small run setters and the aggregate picker.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"
#include "engine/model/drawobj.h"
#include "engine/table/tblprtobj.h"

#include <QStringList>

#include <algorithm>
#include <climits>

int CShowCtrl::SetDataMargin(int x, int y)
{
    m_nMarginX = x;
    m_nMarginY = y;
    return 1;
}

// The checks go from broad to narrow: either tag-data flag answers 1 whatever the mode, ladder
// groups answer for any mode but 0, and only then do break columns count.
int CShowCtrl::HasDataBreak(int mode) const
{
    const DataSettings &d = m_doc.data;
    if (d.m_bDistTagData || d.m_bTagDataMode)
        return 1;
    if (m_doc.layout.m_nSheetType == 2 && mode != 0 && !m_doc.layout.m_ladderGroups.empty())
        return 1;
    int result = 0;
    if (mode == 0 || mode == 3) {
        // Column 0 counts as set here, while the table levels below need a value above 0: a list
        // of -1 and 0 gives 1, an empty one adds nothing.
        for (const auto *columns :
             {&d.m_nDistBreak, &d.m_nDistSlide, &d.m_nDbBreak, &d.m_nDbSlide})
            result |= std::any_of(columns->begin(), columns->end(), [](int c) { return c >= 0; });
    }
    // A table, or else the main cross table, answers with its own break
    // columns instead (mode 3 asks for the distributor's alone).
    const auto anyBreakColumn = [](const std::vector<SYOUKEI> &levels) {
        return std::any_of(levels.begin(), levels.end(),
                           [](const SYOUKEI &level) { return level.breakColumns[0] > 0; });
    };
    if (mode != 3) {
        // This overwrites the result from the data settings: in mode 0 a break column found there
        // still ends as 0 when no level of the table has one.
        if (const auto *table = dynamic_cast<const CTblPrtObj *>(m_doc.m_pTable);
            table && m_doc.m_bHasTable)
            result = anyBreakColumn(table->s.Syoukei) ? 1 : 0;
        else if (const auto *cross = dynamic_cast<const CClossTblObj *>(m_doc.m_pCrossTables[0]))
            result = anyBreakColumn(cross->s.Syoukei) ? 1 : 0;
    }
    return result;
}

// GetMaxDataSourceNumber: with the grids (showctrl_grids.cpp).

double PickAggregate(int code, double sum, int count, double maximum, double minimum)
{
    switch (code) {
    case 0: return sum;
    // An empty set averages to 0 instead of dividing by zero; a sum of 10 over 4 gives 2.5.
    case 1: return count == 0 ? 0 : sum / count;
    case 2: return count;
    case 3: return maximum;
    case 4: return minimum;
    default: return 0;
    }
}
