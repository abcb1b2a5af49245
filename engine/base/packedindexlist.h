#pragma once
// A list of 32-bit values that mostly rise by small steps, such as where a
// store's rows lie or which rows a run of joins is on, kept in about 2 bytes
// an entry instead of 4: the entries go in groups of 64, each group keeping
// its first value once and each entry its distance from it in 16 bits. A
// group that gets an entry below its first value or too far above it (a row
// moved to the end, a list that went back) keeps its 64 values whole from
// then on, so that no list ever takes much more than a plain one would.
// Everything grows by blocks (BlockVector): the list is never copied whole.

#include "engine/base/blockvector.h"

#include <cstddef>
#include <cstdint>

class PackedIndexList
{
public:
    static constexpr std::size_t kGroupBits = 6;
    static constexpr std::size_t kGroup = std::size_t(1) << kGroupBits;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint32_t operator[](std::size_t i) const
    {
        const std::uint16_t distance = m_distances[i];
        const std::uint32_t base = m_bases[i >> kGroupBits];
        if (distance != kWhole)
            return base + distance;
        return m_whole[std::size_t(base) * kGroup + (i & (kGroup - 1))];
    }
    std::uint32_t back() const { return (*this)[m_size - 1]; }

    void push_back(std::uint32_t value)
    {
        if ((m_size & (kGroup - 1)) == 0) {
            m_bases.push_back(value);
            m_distances.push_back(0);
        } else {
            // A group made whole stays whole for its later entries.
            const bool whole = m_distances[m_size & ~(kGroup - 1)] == kWhole;
            m_distances.push_back(whole ? kWhole : 0);
            put(m_size, value);
        }
        ++m_size;
    }
    void pop_back()
    {
        --m_size;
        m_distances.pop_back();
        if ((m_size & (kGroup - 1)) == 0) {
            // The group is gone; a whole group's values stay in the pool
            // (groups are whole only after rows went back or far).
            m_bases.pop_back();
        }
    }
    void set(std::size_t i, std::uint32_t value) { put(i, value); }
    void clear()
    {
        m_distances.clear();
        m_bases.clear();
        m_whole.clear();
        m_size = 0;
    }
    // Bytes of the blocks and their tables.
    std::size_t bytesHeld() const
    {
        return m_distances.bytesHeld() + m_bases.bytesHeld() + m_whole.bytesHeld();
    }

private:
    static constexpr std::uint16_t kWhole = 0xFFFF;  // the entry's group keeps its values whole

    void put(std::size_t i, std::uint32_t value)
    {
        const std::size_t group = i >> kGroupBits;
        std::uint32_t &base = m_bases[group];
        std::uint16_t &distance = m_distances[i];
        if (distance != kWhole) {
            if (value >= base && value - base < kWhole) {
                distance = std::uint16_t(value - base);
                return;
            }
            makeWhole(group);
        }
        m_whole[std::size_t(base) * kGroup + (i & (kGroup - 1))] = value;
    }
    // The group's values move into the pool; its base becomes their place there.
    void makeWhole(std::size_t group)
    {
        const std::size_t first = group * kGroup;
        const std::size_t end = first + kGroup < m_distances.size() ? first + kGroup
                                                                    : m_distances.size();
        const std::uint32_t slot = std::uint32_t(m_whole.size() / kGroup);
        for (std::size_t i = first; i < first + kGroup; ++i)
            m_whole.push_back(i < end ? m_bases[group] + m_distances[i] : 0);
        m_bases[group] = slot;
        for (std::size_t i = first; i < end; ++i)
            m_distances[i] = kWhole;
    }

    BlockVector<std::uint16_t, 14> m_distances;  // per entry, blocks of 32 kB
    BlockVector<std::uint32_t, 11> m_bases;      // per group, blocks of 8 kB
    BlockVector<std::uint32_t, 12> m_whole;      // the whole groups' values
    std::size_t m_size = 0;
};
