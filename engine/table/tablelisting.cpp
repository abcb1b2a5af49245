#include "engine/table/tablelisting.h"

#include "engine/table/tblprtobj.h"

#include <QStringList>

#include <algorithm>

QString TableListing(const CTblPrtObj &table)
{
    QString out;
    const int rows = table.RowCount();
    out += QStringLiteral("rows: %1\n").arg(rows);
    for (int r = 0; r < rows; ++r) {
        const int kind = r < int(table.m_rowKinds.size()) ? table.m_rowKinds[size_t(r)] : -1;
        QString name;
        if (kind == CTblPrtObj::kRowDetail)
            name = QStringLiteral("detail");
        else if (kind == CTblPrtObj::kRowCategory)
            name = QStringLiteral("category");
        else if (kind == CTblPrtObj::kRowMarker)
            name = QStringLiteral("break");
        else
            name = QStringLiteral("total%1").arg(kind + 1);
        int position = 0;
        const int page = std::max(0, table.RowPositionInPage(position, r));
        const RowStore::Row cells = table.m_rows[size_t(r)];
        QStringList shown;
        for (int c = 0; c < std::min(int(cells.size()), table.s.colmCnt); ++c)
            shown << cells[size_t(c)];
        out += QStringLiteral("%1\t%2\t%3\t%4\n").arg(r + 1).arg(name).arg(page)
                   .arg(shown.join(u'|'));
    }
    out += QStringLiteral("pages: %1\n").arg(table.m_pages.size());
    for (size_t p = 0; p < table.m_pages.size(); ++p) {
        const CTblPrtObj::PAGEINF &page = table.m_pages[p];
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(p + 1)
                   .arg(page.nFirstRow + 1)
                   .arg(page.nRows)
                   .arg(page.nKind)
                   .arg(page.nGroup)
                   .arg(page.bBreakEnd);
    }
    return out;
}
