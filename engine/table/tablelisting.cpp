/*
 * Writes a table's rows and then its pages as tab-separated lines, handed on in pieces.
 * TableListing only joins those pieces, so both entry points give the same text. Page numbers come
 * from m_pages as it stands: before a page split has filled it, each row shows page 0.
 */
#include "engine/table/tablelisting.h"

#include "engine/table/tblprtobj.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr qsizetype kPieceChars = 32 * 1024;  // UTF-16 units, about 64 kB

QString rowKindName(int kind)
{
    if (kind == CTblPrtObj::kRowDetail)
        return QStringLiteral("detail");
    if (kind == CTblPrtObj::kRowCategory)
        return QStringLiteral("category");
    if (kind == CTblPrtObj::kRowMarker)
        return QStringLiteral("break");
    // What is left is a 0-based level: 2 gives "total3".
    return QStringLiteral("total%1").arg(kind + 1);
}

} // namespace

void WriteTableListing(const CTblPrtObj &table, const std::function<void(const QString &)> &write)
{
    QString out;
    auto flush = [&](bool always) {
        // Tested after whole lines, so a piece never cuts a line but may run past kPieceChars.
        if (!out.isEmpty() && (always || out.size() >= kPieceChars)) {
            write(out);
            out.clear();
        }
    };
    const int rows = table.RowCount();
    out += QStringLiteral("rows: %1\n").arg(rows);
    // Rows lie on the pages in order: the page of a row is found by walking
    // the pages alongside the rows, not by searching them per row.
    const auto &pages = table.m_pages;
    size_t at = 0;
    for (int r = 0; r < rows; ++r) {
        const int kind = r < int(table.m_rowKinds.size()) ? table.m_rowKinds[size_t(r)] : -1;
        while (at < pages.size() && pages[at].nFirstRow + pages[at].nRows <= r)
            ++at;
        // A break row that the split stepped over lies between pages: with rows 0-9 on page 1 and
        // page 2 starting at 11, row 10 gets 0.
        const int page = at < pages.size() && r >= pages[at].nFirstRow ? int(at) + 1 : 0;
        const RowStore::Row cells = table.m_rows[size_t(r)];
        QStringList shown;
        // Spare cells behind the detail columns are left out.
        for (int c = 0; c < std::min(int(cells.size()), table.s.colmCnt); ++c)
            shown << cells[size_t(c)];
        // The cells are filled in last, so a "%1" in their text is not replaced.
        out += QStringLiteral("%1\t%2\t%3\t%4\n").arg(r + 1).arg(rowKindName(kind)).arg(page)
                   .arg(shown.join(u'|'));
        flush(false);
    }
    out += QStringLiteral("pages: %1\n").arg(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        const CTblPrtObj::PAGEINF &page = pages[p];
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(p + 1)
                   .arg(page.nFirstRow + 1)
                   .arg(page.nRows)
                   .arg(page.nKind)
                   .arg(page.nGroup)
                   .arg(page.bBreakEnd);
        flush(false);
    }
    flush(true);
}

QString TableListing(const CTblPrtObj &table)
{
    QString text;
    WriteTableListing(table, [&text](const QString &piece) { text += piece; });
    return text;
}
