/*
 * Keeps texts in the order they were added and finds the index of a given one. The characters lie
 * packed in blocks, a place per index tells where, and a linearly probed hash table leads from a
 * text back to its index. Its slots hold index + 1, so that 0 can mark a free one. Adding a text
 * grows the table first, then probes, then stores.
 */
#include "output/excel/xlssharedstrings.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace output::excel {

QStringView XlsSharedStrings::view(qsizetype i) const
{
    const Place &p = m_places[std::size_t(i)];
    if (p.length == 0)
        return {};
    return QStringView(m_blocks[p.block].get() + p.offset, qsizetype(p.length));
}

// Needs a non-empty table whose size is a power of two, for the mask, and with a free slot, which
// ends the probe for an absent text.
std::size_t XlsSharedStrings::slotOf(QStringView text, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t item = m_slots[at];
        if (item == 0 || view(qsizetype(item - 1)) == text)
            return at;
    }
}

int XlsSharedStrings::indexOf(QStringView text) const
{
    if (m_slots.empty())
        return -1;
    const std::uint32_t item = m_slots[slotOf(text, qHash(text))];
    return item == 0 ? -1 : int(item - 1);
}

void XlsSharedStrings::store(QStringView text)
{
    const std::size_t length = std::size_t(text.size());
    Place place;
    place.length = std::uint32_t(length);
    if (length > 0) {
        // m_used counts only in the last block; what is left of earlier blocks stays unused.
        if (m_blocks.empty() || m_used + length > m_blockSizes.back()) {
            // A text longer than a block gets a block of its own.
            const std::size_t units = std::max(kBlockUnits, length);
            m_blocks.push_back(std::make_unique<char16_t[]>(units));
            m_blockSizes.push_back(units);
            m_used = 0;
        }
        place.block = std::uint32_t(m_blocks.size() - 1);
        place.offset = std::uint32_t(m_used);
        std::memcpy(m_blocks.back().get() + m_used, text.utf16(), length * sizeof(char16_t));
        m_used += length;
    }
    m_places.push_back(place);
}

void XlsSharedStrings::grow()
{
    // Kept at most half full, so that a probe ends soon.
    if (2 * (m_indexed + 1) <= m_slots.size())
        return;
    std::vector<std::uint32_t> table(std::max<std::size_t>(1024, m_slots.size() * 2), 0);
    const std::size_t mask = table.size() - 1;
    for (const std::uint32_t item : m_slots) {
        if (item == 0)
            continue;
        // Indexed texts are all distinct, so the first free slot will do without comparing.
        std::size_t at = qHash(view(qsizetype(item - 1))) & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = item;
    }
    m_slots = std::move(table);
}

// Always adds a new index, even for a duplicate; lookups keep giving the first one.
int XlsSharedStrings::append(QStringView text)
{
    grow();
    const std::size_t slot = slotOf(text, qHash(text));
    const int index = int(m_places.size());
    store(text);
    if (m_slots[slot] == 0) {
        m_slots[slot] = std::uint32_t(index + 1);
        ++m_indexed;
    }
    return index;
}

int XlsSharedStrings::intern(QStringView text)
{
    grow();
    const std::size_t slot = slotOf(text, qHash(text));
    if (m_slots[slot] != 0)
        return int(m_slots[slot] - 1);
    const int index = int(m_places.size());
    store(text);
    // The slot found above still holds, as store() leaves the table alone.
    m_slots[slot] = std::uint32_t(index + 1);
    ++m_indexed;
    return index;
}

void XlsSharedStrings::clear()
{
    m_blocks.clear();
    m_blockSizes.clear();
    m_used = 0;
    m_places.clear();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_indexed = 0;
}

} // namespace output::excel
