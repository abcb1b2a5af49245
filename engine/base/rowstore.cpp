#include "engine/base/rowstore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include <unistd.h>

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

// Filled blocks kept in memory before the oldest is spilled: a run of
// ordinary length (some 100,000 invoice rows, 3,000 pages) writes nothing for
// its rows, and a long one keeps this much, so that its memory stays flat
// from a few thousand pages on.
constexpr std::size_t kKeptBytes = std::size_t(4) << 20;

} // namespace

RowStore &RowStore::operator=(const RowStore &other)
{
    if (this == &other)
        return *this;
    clear();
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
    m_slots = std::move(other.m_slots);
    m_places = std::move(other.m_places);
    m_end = std::exchange(other.m_end, 0);
    m_blockBytes = std::exchange(other.m_blockBytes, 0);
    m_filledSlots = std::exchange(other.m_filledSlots, 0);
    m_spill = std::move(other.m_spill);
    m_spillEnd = std::exchange(other.m_spillEnd, 0);
    m_spillTried = std::exchange(other.m_spillTried, false);
    m_spillStopped = std::exchange(other.m_spillStopped, false);
    m_cache = std::move(other.m_cache);
    m_reads = std::exchange(other.m_reads, 0);
    m_lastSpilled = std::exchange(other.m_lastSpilled, SIZE_MAX);
    m_lastSpilledBytes = std::exchange(other.m_lastSpilledBytes, nullptr);
    other.clear();  // a store moved from is an empty one
    return *this;
}

void RowStore::clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_end = 0;
    m_blockBytes = 0;
    m_filledSlots = 0;
    m_spill.reset();
    m_spillEnd = 0;
    m_spillTried = false;
    m_spillStopped = false;
    for (CachedSlot &cached : m_cache)
        cached = CachedSlot();
    m_reads = 0;
    m_lastSpilled = SIZE_MAX;
    m_lastSpilledBytes = nullptr;
    m_places.clear();
}

std::uint8_t *RowStore::addSlots(std::size_t size)
{
    const std::size_t count = std::max<std::size_t>(1, (size + kSlot - 1) / kSlot);
    // The first slot starts small and grows (see allot).
    const std::size_t bytes = m_slots.empty() && size <= kFirstSlot ? kFirstSlot : count * kSlot;
    m_slots.reserve(m_slots.size() + count);
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes]);
    std::uint8_t *base = block.get();
    m_blockBytes += bytes;
    for (std::size_t k = 0; k < count; ++k) {
        Slot slot;
        slot.bytes = base + k * kSlot;
        slot.length = count == 1 ? std::uint32_t(bytes) : 0;
        if (k == 0)
            slot.block = std::move(block);
        m_slots.push_back(std::move(slot));
    }
    return base;
}

void RowStore::spillFilledSlots()
{
    for (; m_filledSlots < m_slots.size() && m_blockBytes > kKeptBytes; ++m_filledSlots) {
        Slot &slot = m_slots[m_filledSlots];
        if (slot.length == 0 || !slot.block)
            continue;  // part of a block longer than a slot: kept as it is
        if (!m_spillTried) {
            m_spillTried = true;
            m_spill.reset(std::tmpfile());
        }
        if (!m_spill || m_spillStopped)
            return;
        ssize_t written;
        do {
            written = pwrite(fileno(m_spill.get()), slot.bytes, slot.length, off_t(m_spillEnd));
        } while (written < 0 && errno == EINTR);
        if (written != ssize_t(slot.length)) {
            // A full disk: this block and the next ones stay in memory; the
            // blocks written before stay readable.
            m_spillStopped = true;
            return;
        }
        slot.spilledAt = m_spillEnd;
        m_spillEnd += slot.length;
        slot.block.reset();
        slot.bytes = nullptr;
        m_blockBytes -= slot.length;
    }
}

const std::uint8_t *RowStore::spilledSlot(std::size_t slot) const
{
    ++m_reads;
    CachedSlot *target = &m_cache[0];
    for (CachedSlot &cached : m_cache) {
        if (cached.slot == slot) {
            cached.lastRead = m_reads;
            m_lastSpilled = slot;
            m_lastSpilledBytes = cached.bytes.get();
            return cached.bytes.get();
        }
        if (cached.lastRead < target->lastRead)
            target = &cached;
    }
    const Slot &spilled = m_slots[slot];
    if (!target->bytes)
        target->bytes.reset(new std::uint8_t[kSlot]);
    if (target->slot == m_lastSpilled)
        m_lastSpilled = SIZE_MAX;  // its bytes are about to be replaced
    target->slot = SIZE_MAX;
    std::size_t done = 0;
    while (done < spilled.length) {
        const ssize_t n = pread(fileno(m_spill.get()), target->bytes.get() + done,
                                spilled.length - done, off_t(spilled.spilledAt + off_t(done)));
        if (n < 0 && errno == EINTR)
            continue;  // a signal, not a failure
        if (n <= 0)
            throw std::runtime_error("RowStore: a block of rows could not be read back from "
                                     "the spill file");
        done += std::size_t(n);
    }
    target->slot = slot;
    target->lastRead = m_reads;
    m_lastSpilled = slot;
    m_lastSpilledBytes = target->bytes.get();
    return target->bytes.get();
}

std::uint8_t *RowStore::writableRowBytes(std::size_t row)
{
    const std::size_t at = std::size_t(m_places[row]) * 2;
    Slot &slot = m_slots[at >> kSlotBits];
    if (!slot.bytes) {
        const std::uint8_t *spilled = spilledSlot(at >> kSlotBits);
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[slot.length]);
        std::memcpy(block.get(), spilled, slot.length);
        for (CachedSlot &cached : m_cache)
            if (cached.slot == at >> kSlotBits)
                cached.slot = SIZE_MAX;
        m_lastSpilled = SIZE_MAX;
        slot.bytes = block.get();
        slot.block = std::move(block);
        slot.spilledAt = -1;
        m_blockBytes += slot.length;
    }
    return slot.bytes + (at & (kSlot - 1));
}

std::uint8_t *RowStore::allot(std::size_t size, std::uint32_t &place)
{
    std::size_t start = m_end;
    // A row never goes into a spilled block (rows given back at its end may
    // have moved the end into it).
    const bool newSlots = size > kSlot || (start >> kSlotBits) >= m_slots.size()
                          || (start & (kSlot - 1)) + size > kSlot
                          || !m_slots[start >> kSlotBits].bytes;
    if (newSlots)
        start = m_slots.size() << kSlotBits;  // at the end of the range
    if (start / 2 > 0xFFFFFFFFu)
        throw std::bad_alloc();
    if (newSlots) {
        // No row goes into the slots before the new ones again.
        spillFilledSlots();
        addSlots(size);
    } else if (start + size > m_slots[0].length && (start >> kSlotBits) == 0) {
        // The first slot starts small and grows as it fills.
        Slot &first = m_slots[0];
        const std::size_t bytes = std::min(kSlot, std::max(std::size_t(first.length) * 2,
                                                           start + size));
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes]);
        std::memcpy(block.get(), first.bytes, start);
        m_blockBytes += bytes - first.length;
        first.bytes = block.get();
        first.block = std::move(block);
        first.length = std::uint32_t(bytes);
    }
    place = std::uint32_t(start / 2);
    m_end = start + span(size, kSlot);
    return m_slots[start >> kSlotBits].bytes + (start & (kSlot - 1));
}

template <typename Text>
void RowStore::appendCells(const Text *cells, std::size_t count)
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

void RowStore::append(const QString *cells, std::size_t count)
{
    appendCells(cells, count);
}

void RowStore::append(const QStringView *cells, std::size_t count)
{
    appendCells(cells, count);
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
        cellcodec::Encode(cells, count, writableRowBytes(row));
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
    m_places.set(row, place);
}

std::size_t RowStore::bytesHeld() const
{
    std::size_t cached = 0;
    for (const CachedSlot &slot : m_cache)
        cached += slot.bytes ? kSlot : 0;
    return m_blockBytes + cached + m_places.bytesHeld()
           + m_slots.capacity() * sizeof(Slot);
}

std::size_t RowStore::spilledBlocks() const
{
    return std::size_t(std::count_if(m_slots.begin(), m_slots.end(),
                                     [](const Slot &slot) { return slot.spilledAt >= 0; }));
}
