#pragma once
// What each stored row of a table run is (-1 detail, 0-7 a total's level,
// 8 category, 9 page-break marker), half a byte a row in blocks of a fixed
// size: a run of a million rows keeps half a megabyte, and the list is never
// copied whole as it grows.

#include "engine/base/blockvector.h"
#include "engine/base/packedcells.h"

#include <cstddef>
#include <cstdint>

class RowKindList
{
public:
    using const_iterator = IndexIterator<RowKindList, std::int8_t>;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Kinds -1 to 14 are kept.
    std::int8_t operator[](std::size_t i) const
    {
        return std::int8_t(((m_pairs[i >> 1] >> ((i & 1) * 4)) & 0xF) - 1);
    }
    std::int8_t back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

    void push_back(int kind)
    {
        const std::uint8_t code = std::uint8_t((kind + 1) & 0xF);
        if ((m_size & 1) == 0)
            m_pairs.push_back(code);
        else
            m_pairs.back() = std::uint8_t((m_pairs.back() & 0x0F) | (code << 4));
        ++m_size;
    }
    void pop_back()
    {
        --m_size;
        if ((m_size & 1) == 0)
            m_pairs.pop_back();
        else
            m_pairs.back() &= 0x0F;
    }
    void clear()
    {
        m_pairs.clear();
        m_size = 0;
    }

private:
    BlockVector<std::uint8_t, 15> m_pairs;  // two rows a byte, blocks of 32 kB
    std::size_t m_size = 0;
};
