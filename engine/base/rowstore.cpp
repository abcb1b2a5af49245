#include "engine/base/rowstore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

std::size_t even(std::size_t n)
{
    return (n + 1) & ~std::size_t(1);
}

// Bytes of the range a row of `size` bytes takes: rows lie at even
// positions, and a row longer than a slot takes whole slots.
std::size_t span(std::size_t size, std::size_t slot)
{
    return size > slot ? (size + slot - 1) / slot * slot : even(size);
}

} // namespace

RowStore &RowStore::operator=(const RowStore &other)
{
    if (this == &other)
        return *this;
    clear();
    m_places.reserve(other.size());
    for (std::size_t r = 0; r < other.size(); ++r) {
        const std::uint8_t *row = other.rowBytes(r);
        const std::size_t size = cellcodec::RowSize(row);
        std::uint32_t place = 0;
        std::memcpy(allot(size, place), row, size);
        m_places.push_back(place);
    }
    return *this;
}

RowStore &RowStore::operator=(RowStore &&other) noexcept
{
    if (this == &other)
        return *this;
    m_blocks = std::move(other.m_blocks);
    m_slots = std::move(other.m_slots);
    m_places = std::move(other.m_places);
    m_end = std::exchange(other.m_end, 0);
    m_firstCapacity = std::exchange(other.m_firstCapacity, 0);
    m_blockBytes = std::exchange(other.m_blockBytes, 0);
    other.clear();  // a store moved from is an empty one
    return *this;
}

void RowStore::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_end = 0;
    m_firstCapacity = 0;
    m_blockBytes = 0;
    m_places.clear();
}

std::uint8_t *RowStore::addSlots(std::size_t size)
{
    const std::size_t count = std::max<std::size_t>(1, (size + kSlot - 1) / kSlot);
    // The first slot starts small and grows (see allot).
    const std::size_t bytes = m_slots.empty() && size <= kFirstSlot ? kFirstSlot : count * kSlot;
    m_slots.reserve(m_slots.size() + count);
    m_blocks.reserve(m_blocks.size() + 1);
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes]);
    std::uint8_t *base = block.get();
    m_blocks.push_back(std::move(block));
    m_blockBytes += bytes;
    if (m_slots.empty())
        m_firstCapacity = std::min(bytes, kSlot);
    for (std::size_t k = 0; k < count; ++k)
        m_slots.push_back(base + k * kSlot);
    return base;
}

std::uint8_t *RowStore::allot(std::size_t size, std::uint32_t &place)
{
    std::size_t start = m_end;
    const bool newSlots = size > kSlot || (start >> kSlotBits) >= m_slots.size()
                          || (start & (kSlot - 1)) + size > kSlot;
    if (newSlots)
        start = m_slots.size() << kSlotBits;  // at the end of the range
    if (start / 2 > 0xFFFFFFFFu)
        throw std::bad_alloc();
    if (newSlots) {
        addSlots(size);
    } else if (start + size > m_firstCapacity && (start >> kSlotBits) == 0) {
        // The first slot starts small and grows as it fills.
        const std::size_t bytes = std::min(kSlot, std::max(m_firstCapacity * 2, start + size));
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes]);
        std::memcpy(block.get(), m_blocks[0].get(), start);
        m_blockBytes += bytes - m_firstCapacity;
        m_slots[0] = block.get();
        m_blocks[0] = std::move(block);
        m_firstCapacity = bytes;
    }
    place = std::uint32_t(start / 2);
    m_end = start + span(size, kSlot);
    return m_slots[start >> kSlotBits] + (start & (kSlot - 1));
}

void RowStore::append(const QString *cells, std::size_t count)
{
    // Room for the longest the row could be, the rest given back once it
    // is written: the texts are read once.
    const std::size_t most = cellcodec::MaxEncodedSize(cells, count);
    std::uint32_t place = 0;
    std::uint8_t *at = allot(most, place);
    const std::size_t size = std::size_t(cellcodec::Encode(cells, count, at) - at);
    m_places.push_back(place);
    m_end = std::size_t(place) * 2 + span(size, kSlot);
}

void RowStore::pop_back()
{
    if (m_places.empty())
        return;
    const std::size_t start = std::size_t(m_places.back()) * 2;
    const std::size_t size = cellcodec::RowSize(rowBytes(m_places.size() - 1));
    // The last row's bytes are given back when nothing follows them.
    if (start + span(size, kSlot) == m_end)
        m_end = start;
    m_places.pop_back();
}

RowStore::Row RowStore::at(std::size_t i) const
{
    if (i >= size())
        throw std::out_of_range("RowStore::at: no such row");
    return Row(this, i);
}

void RowStore::setCell(std::size_t row, std::size_t cell, const QString &text)
{
    std::vector<QString> cells = cellcodec::Cells(rowBytes(row));
    if (cell >= cells.size())
        return;
    cells[cell] = text;
    assignRow(row, cells.data(), cells.size());
}

void RowStore::resizeRow(std::size_t row, std::size_t count)
{
    std::vector<QString> cells = cellcodec::Cells(rowBytes(row));
    cells.resize(count);
    assignRow(row, cells.data(), cells.size());
}

void RowStore::assignRow(std::size_t row, const QString *cells, std::size_t count)
{
    const std::size_t size = cellcodec::EncodedSize(cells, count);
    const std::size_t start = std::size_t(m_places[row]) * 2;
    const std::size_t oldSize = cellcodec::RowSize(rowBytes(row));
    const std::size_t end = m_end;
    if (start + span(oldSize, kSlot) == end) {
        // The newest bytes of the store: written again from where they begin.
        m_end = start;
    } else if (size <= oldSize) {
        // Shorter or as long: in place, the rest of the old bytes unused.
        cellcodec::Encode(cells, count, const_cast<std::uint8_t *>(rowBytes(row)));
        return;
    }
    std::uint32_t place = 0;
    std::uint8_t *at = nullptr;
    try {
        at = allot(size, place);
    } catch (...) {
        m_end = end;  // the row keeps its old bytes
        throw;
    }
    cellcodec::Encode(cells, count, at);
    m_places[row] = place;
}

std::size_t RowStore::bytesHeld() const
{
    return m_blockBytes + m_places.capacity() * sizeof(std::uint32_t)
           + m_slots.capacity() * sizeof(std::uint8_t *)
           + m_blocks.capacity() * sizeof(std::unique_ptr<std::uint8_t[]>);
}
