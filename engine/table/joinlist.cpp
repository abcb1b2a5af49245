/*
 * Stores each join as a packed row plus a shape number named once per run, and puts the whole
 * record together again when one is read. push_back alone decides how much is shared and whether
 * the list is still in row order. onRows relies on that order for its two searches, and answers
 * with indexes that operator[] turns into joins one at a time.
 */
#include "engine/table/joinlist.h"

#include <algorithm>
#include <functional>
#include <iterator>

std::size_t JoinList::ShapeHash::operator()(const Shape &s) const
{
    std::size_t h = 0;
    for (const std::uint64_t v :
         {std::uint64_t(std::uint32_t(s.first)), std::uint64_t(std::uint32_t(s.count)),
          std::uint64_t(s.text), std::uint64_t(s.fill), std::uint64_t(std::uint32_t(s.align)),
          std::uint64_t(std::uint32_t(s.origin))})
        h = h * 1000003u ^ std::hash<std::uint64_t>()(v);
    return h;
}

void JoinList::push_back(const COLMKETUGO &join)
{
    const Shape shape{join.nFirst, join.nCount, join.textColor, join.fillColor, join.nAlign,
                      join.nOrigin};
    std::uint32_t number;
    // Most runs repeat one shape: the last join's is tried first.
    if (!m_runs.empty() && m_shapes[m_runs.back().shape] == shape) {
        number = m_runs.back().shape;
    } else {
        const auto found = m_shapeIndex.find(shape);
        if (found != m_shapeIndex.end()) {
            number = found->second;
        } else {
            number = std::uint32_t(m_shapes.size());
            m_shapes.push_back(shape);
            m_shapeIndex.emplace(shape, number);
        }
    }
    if (!m_rows.empty() && int(m_rows.back()) > join.nRow)
        m_sorted = false;
    // A run opens only when the shape changes, and before the row is added, so its first index is
    // the new join's: shapes A, A, B give runs at 0 and 2.
    if (m_runs.empty() || m_runs.back().shape != number)
        m_runs.push_back({std::uint32_t(m_rows.size()), number});
    m_rows.push_back(std::uint32_t(join.nRow));
}

void JoinList::clear()
{
    m_rows.clear();
    m_runs.clear();
    m_shapes.clear();
    m_shapeIndex.clear();
    m_sorted = true;
}

COLMKETUGO JoinList::operator[](std::size_t i) const
{
    // A single run needs no search. Otherwise the last run starting at or before i holds the join;
    // the first run starts at 0, so prev has an element to step to.
    auto run = m_runs.begin();
    if (m_runs.size() > 1)
        run = std::prev(std::partition_point(
            m_runs.begin(), m_runs.end(), [i](const ShapeRun &r) { return r.first <= i; }));
    const Shape &s = m_shapes[run->shape];
    return {int(m_rows[i]), s.first, s.count, s.text, s.fill, s.align, s.origin};
}

std::size_t JoinList::firstAtOrAfter(int row, std::size_t from) const
{
    std::size_t low = from;
    std::size_t high = m_rows.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (int(m_rows[mid]) < row)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

JoinList::Range JoinList::onRows(int first, int end) const
{
    if (!m_sorted)
        return Range(this, 0, m_rows.size());
    // The second search begins where the first ended, so the range cannot run backwards even when
    // end is below first.
    const std::size_t from = firstAtOrAfter(first, 0);
    return Range(this, from, firstAtOrAfter(end, from));
}
