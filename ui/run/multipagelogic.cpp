#include "ui/run/multipagelogic.h"

namespace rundialogs {

namespace {

QString WithoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' ') || s.endsWith(u'\t'))
        s.chop(1);
    return s;
}

} // namespace

std::array<MultiPageRow, MultiPageLogic::kRows> MultiPageLogic::RowsOf(
    const std::vector<CTRLFORM> &entries)
{
    std::array<MultiPageRow, kRows> rows{};
    for (size_t i = 0; i < entries.size() && i < rows.size(); ++i) {
        const CTRLFORM &e = entries[i];
        rows[i].name = WithoutTrailingBlanks(e.formFile);
        rows[i].single = e.kind == 1 || e.kind == 2 || e.kind == -1;
        rows[i].onePage = e.kind == 2;
    }
    return rows;
}

int MultiPageLogic::MultiRowFlag(const std::array<MultiPageRow, kRows> &rows)
{
    for (const MultiPageRow &r : rows)
        if (!r.name.isEmpty() && !r.single)
            return 1;
    return 0;
}

bool MultiPageLogic::OnePageEnabled(const MultiPageRow &row, int multiRow, bool breakColumnSet)
{
    return row.single && (multiRow != 0 || breakColumnSet);
}

std::vector<CTRLFORM> MultiPageLogic::Entries(const std::array<MultiPageRow, kRows> &rows)
{
    std::vector<CTRLFORM> entries;
    int number = 1;
    for (const MultiPageRow &r : rows) {
        if (r.name.isEmpty())
            continue;
        CTRLFORM e;
        e.formFile = r.name;
        if (!e.formFile.contains(u'.'))
            e.formFile += QStringLiteral(".qvf");
        e.kind = r.onePage ? 2 : (r.single ? 1 : 0);
        e.data = QString::number(number++);
        entries.push_back(e);
    }
    return entries;
}

} // namespace rundialogs
