#pragma once
// Lists of per-row entries of a table run (joins, colours, fonts, line
// settings) found by row. Entries come as the rows are stored, so a list is
// almost always in row order and the entries of a row are found by a search;
// a cell that walked every entry of the run would grow with the square of
// the rows. A list that ever went back a row is answered whole, and callers
// test each entry's row as before.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

class RowOrderCheck
{
public:
    // The entries of `list` that may lie on rows [first, end), in list order.
    // Lists only grow or are cleared; reset() must follow a clear.
    template <class T>
    std::span<const T> of(const std::vector<T> &list, int first, int end) const
    {
        // Most runs name no entries at all: asked at every row of a page.
        if (list.empty()) {
            m_checked = 0;
            m_sorted = true;
            return {};
        }
        return search(list, first, end);
    }
    void reset() const
    {
        m_checked = 0;
        m_sorted = true;
    }

private:
    template <class T>
    std::span<const T> search(const std::vector<T> &list, int first, int end) const
    {
        if (list.size() < m_checked)
            reset();
        for (std::size_t i = std::max<std::size_t>(m_checked, 1); i < list.size() && m_sorted; ++i)
            m_sorted = list[i - 1].nRow <= list[i].nRow;
        m_checked = list.size();
        if (!m_sorted)
            return list;
        const auto from = std::partition_point(list.begin(), list.end(),
                                               [first](const T &e) { return e.nRow < first; });
        const auto to = std::partition_point(from, list.end(),
                                             [end](const T &e) { return e.nRow < end; });
        return {from, to};
    }

    mutable std::size_t m_checked = 0;
    mutable bool m_sorted = true;
};
