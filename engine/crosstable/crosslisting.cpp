// The listing of a cross table for formtool and the tests.

#include "engine/crosstable/crosslisting.h"

#include "engine/crosstable/crossobj.h"

#include <QStringList>

// Builds the listing in one pass over the table, section by section in a fixed order, and only
// reads from it. Stored indexes from zero are printed from one, so row 0 is listed as 1 and level
// 0 as total1. An empty table still gives each heading, with a count of zero where the list is
// empty.
QString CrossTableListing(const CClossTblObj &cross)
{
    QString out;
    out += QStringLiteral("rows: %1\n").arg(cross.Rows.size());
    for (size_t i = 0; i < cross.Rows.size(); ++i) {
        const CClossTblObj::Row &row = cross.Rows[i];
        // The marker test comes first because a marker row re-added by ComputeCross also has level
        // -1 and would otherwise read as detail.
        const QString level = row.marker ? QStringLiteral("break")
            : row.level < 0              ? QStringLiteral("detail")
                                         : QStringLiteral("total%1").arg(row.level + 1);
        QStringList cells;
        for (const QString &cell : row.cells)
            cells << cell;
        // The cell text is filled in last, so a "%1" inside a cell is not taken for a placeholder
        // by a later arg().
        out += QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(i + 1)
                   .arg(level)
                   .arg(row.mark)
                   .arg(cells.join(u'|'));
    }
    out += QStringLiteral("pages: %1\n").arg(cross.PageList.size());
    for (size_t i = 0; i < cross.PageList.size(); ++i) {
        const CClossTblObj::PAGEINF &p = cross.PageList[i];
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                   .arg(i + 1)
                   .arg(p.FirstRow + 1)
                   .arg(p.RowCount)
                   .arg(p.GroupNo)
                   .arg(p.BreakAfter);
    }
    out += QStringLiteral("columns: %1\n").arg(cross.FieldCount);
    for (int c = 0; c < cross.FieldCount; ++c)
        out += QStringLiteral("%1\t%2\n").arg(c + 1).arg(cross.ColumnPage[size_t(c)]);
    out += QStringLiteral("sheets: %1\n").arg(cross.CountSheets());
    // Row pages standing where page 1 does (page 1, and group starts when
    // groups start like page 1).
    QStringList firstLayout;
    for (int page = 1; page <= int(cross.PageList.size()); ++page) {
        if (cross.UsesFirstLayout(page))
            firstLayout << QString::number(page);
    }
    out += QStringLiteral("page 1 layout: %1\n").arg(firstLayout.join(u' '));
    return out;
}
