#include "engine/table/joinlist.h"

#include <functional>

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
    // Most runs repeat one shape: the last one made is tried first.
    if (!m_shapes.empty() && m_shapes.back() == shape) {
        number = std::uint32_t(m_shapes.size() - 1);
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
    if (!m_entries.empty() && m_entries.back().row > join.nRow)
        m_sorted = false;
    m_entries.push_back({join.nRow, number});
}

void JoinList::clear()
{
    m_entries.clear();
    m_shapes.clear();
    m_shapeIndex.clear();
    m_sorted = true;
}

COLMKETUGO JoinList::operator[](std::size_t i) const
{
    const Entry &e = m_entries[i];
    const Shape &s = m_shapes[e.shape];
    return {e.row, s.first, s.count, s.text, s.fill, s.align, s.origin};
}

std::size_t JoinList::firstAtOrAfter(int row, std::size_t from) const
{
    std::size_t low = from;
    std::size_t high = m_entries.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (m_entries[mid].row < row)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

JoinList::Range JoinList::onRows(int first, int end) const
{
    if (!m_sorted)
        return Range(this, 0, m_entries.size());
    const std::size_t from = firstAtOrAfter(first, 0);
    return Range(this, from, firstAtOrAfter(end, from));
}
