// The designer reads the data-column and header-cell drags of any drag
// source: whatever text arrives, the parsed lists stay within their bounds.
// The first byte picks the reader; the rest is UTF-8 text.

#include "engine/edit/dropbinding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString error;
    if (data[0] & 1) {
        std::vector<DropBinding::HeaderCell> cells;
        if (!DropBinding::ParseHeaderDrag(text, &cells, &error)) {
            if (error.isEmpty() || !cells.empty())
                std::abort();
            return 0;
        }
        if (cells.size() > std::size_t(DropBinding::kMaxDropColumns))
            std::abort();
        for (const DropBinding::HeaderCell &cell : cells)
            if (cell.sheet < 0 || cell.row < 0 || cell.column < 0 || cell.text.size() > 10000)
                std::abort();
        return 0;
    }
    int kind = 0;
    std::vector<int> columns;
    if (!DropBinding::ParseColumnDrag(text, &kind, &columns, &error)) {
        if (error.isEmpty() || !columns.empty())
            std::abort();
        return 0;
    }
    if ((kind != 1 && kind != 2) || columns.size() > std::size_t(DropBinding::kMaxDropColumns))
        std::abort();
    for (const int column : columns)
        if (column < 1 || column > DropBinding::kMaxDropColumns)
            std::abort();
    return 0;
}
