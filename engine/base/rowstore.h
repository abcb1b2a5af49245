#pragma once
// The rows a table keeps for a run, a row per data record: each row packed
// as in cellcodec (engine/base/packedcells.h), rows one after another in
// blocks of 64 kB, and per row only where it lies (about 2 bytes: rows
// follow one another, see PackedIndexList). A record thus
// takes about its size in the data file, with no allocation per row or cell;
// texts become QStrings only when a cell is read. A row rewritten longer
// than it was moves to the end.
//
// Filled blocks stay in memory up to 4 MiB (rowstore.cpp); past that the
// oldest goes to an unnamed spill file, and reading one of its rows brings it
// back into one of a few cached blocks. A short run writes nothing for its
// rows; a run of many pages keeps about 4 MiB and the cache, not every
// record: rows are read page by page, in order. No spill file: all stay.
//
// Rows are read through Row (read-only, by copies) and written through
// RowRef, both of which name the row by its number, so that they stay valid
// when other rows are added or rewritten. The bytes a row's reading gives
// stay valid until rows of kCachedSlots other spilled blocks have been read.

#include "engine/base/packedindexlist.h"
#include "engine/base/packedcells.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

class RowStore
{
public:
    class Row : public cellcodec::CellReader<Row>
    {
    public:
        Row(const RowStore *store, std::size_t index) : m_store(store), m_index(index) {}
        const std::uint8_t *bytes() const { return m_store->rowBytes(m_index); }

    private:
        const RowStore *m_store;
        std::size_t m_index;
    };

    class RowRef : public cellcodec::CellReader<RowRef>
    {
    public:
        RowRef(RowStore *store, std::size_t index) : m_store(store), m_index(index) {}
        const std::uint8_t *bytes() const { return m_store->rowBytes(m_index); }
        operator Row() const { return Row(m_store, m_index); }

        // Cell i becomes `text` (nothing happens for i >= size()).
        void set(std::size_t i, const QString &text) const { m_store->setCell(m_index, i, text); }
        void resize(std::size_t count) const { m_store->resizeRow(m_index, count); }
        const RowRef &operator=(const std::vector<QString> &cells) const
        {
            m_store->assignRow(m_index, cells.data(), cells.size());
            return *this;
        }
        const RowRef &operator=(const PackedCells &cells) const
        {
            return *this = cells.toVector();
        }

    private:
        RowStore *m_store;
        std::size_t m_index;
    };

    using const_iterator = IndexIterator<RowStore, Row>;

    RowStore() = default;
    RowStore(const RowStore &other) { *this = other; }
    RowStore &operator=(const RowStore &other);
    RowStore(RowStore &&other) noexcept { *this = std::move(other); }
    RowStore &operator=(RowStore &&other) noexcept;

    std::size_t size() const { return m_places.size(); }
    bool empty() const { return m_places.empty(); }
    // Forgets every row and gives the blocks back.
    void clear();
    // The places grow by blocks: nothing to reserve.
    void reserve(std::size_t) {}

    void push_back(const std::vector<QString> &cells) { append(cells.data(), cells.size()); }
    void push_back(std::initializer_list<QString> cells) { append(cells.begin(), cells.size()); }
    void push_back(const PackedCells &cells) { push_back(cells.toVector()); }
    void append(const QString *cells, std::size_t count);
    // A row of texts held elsewhere (an empty view is an empty cell).
    void append(const QStringView *cells, std::size_t count);
    void pop_back();

    Row operator[](std::size_t i) const { return Row(this, i); }
    RowRef operator[](std::size_t i) { return RowRef(this, i); }
    // As operator[], throwing std::out_of_range for a row that is not there.
    Row at(std::size_t i) const;
    Row back() const { return Row(this, size() - 1); }
    RowRef back() { return RowRef(this, size() - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    void setCell(std::size_t row, std::size_t cell, const QString &text);
    void resizeRow(std::size_t row, std::size_t count);
    void assignRow(std::size_t row, const QString *cells, std::size_t count);

    // The encoded row (see cellcodec).
    const std::uint8_t *rowBytes(std::size_t row) const
    {
        const std::size_t at = std::size_t(m_places[row]) * 2;
        const std::size_t k = at >> kSlotBits;
        const std::uint8_t *slot = m_slots[k].bytes;
        if (!slot)
            slot = k == m_lastSpilled ? m_lastSpilledBytes : spilledSlot(k);
        return slot + (at & (kSlot - 1));
    }
    // Bytes the store holds in memory: its blocks, its cache and its tables.
    std::size_t bytesHeld() const;
    // Blocks written to the spill file and out of memory.
    std::size_t spilledBlocks() const;

private:
    // Rows lie at even positions of one range of bytes made of 64 kB slots
    // (a row longer than a slot takes whole slots of its own), so that a
    // row's place fits 32 bits: 8 GB of rows. The first slot grows from
    // 1 kB, so that a table of a few rows stays small.
    static constexpr std::size_t kSlotBits = 16;
    static constexpr std::size_t kSlot = std::size_t(1) << kSlotBits;
    static constexpr std::size_t kFirstSlot = std::size_t(1) << 10;

    // Spilled blocks read back and kept, the least recently read replaced
    // first: a page's rows lie in one or two blocks, and a reader compares
    // two rows at most at a time.
    static constexpr std::size_t kCachedSlots = 4;

    struct Slot {
        std::uint8_t *bytes = nullptr;            // nullptr while only in the spill file
        std::unique_ptr<std::uint8_t[]> block;    // the block that begins at this slot
        std::uint32_t length = 0;  // a one-slot block's bytes; 0 inside a longer block
        std::int64_t spilledAt = -1;              // its place in the spill file
    };
    struct CachedSlot {
        std::size_t slot = SIZE_MAX;
        std::uint64_t lastRead = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
    };
    struct FileCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    // Room for `size` bytes at the end of the range; returns where they go
    // and sets `place`. Throws std::bad_alloc when the range is full.
    std::uint8_t *allot(std::size_t size, std::uint32_t &place);
    std::uint8_t *addSlots(std::size_t size);
    template <typename Text>
    void appendCells(const Text *cells, std::size_t count);
    // The oldest filled one-slot blocks go to the spill file, past 4 MiB.
    void spillFilledSlots();
    // A spilled slot's bytes, read back into the cache; throws
    // std::runtime_error when the spill file cannot be read.
    const std::uint8_t *spilledSlot(std::size_t slot) const;
    // The row's bytes for writing in place: a spilled block comes back into
    // memory for good.
    std::uint8_t *writableRowBytes(std::size_t row);

    std::vector<Slot> m_slots;             // the range, slot by slot
    std::size_t m_end = 0;                 // position of the next row's bytes
    std::size_t m_blockBytes = 0;          // block bytes in memory
    PackedIndexList m_places;  // per row: its position / 2
    std::size_t m_filledSlots = 0;         // slots before this one were considered for spilling
    std::unique_ptr<std::FILE, FileCloser> m_spill;
    std::int64_t m_spillEnd = 0;
    bool m_spillTried = false;
    bool m_spillStopped = false;
    mutable std::array<CachedSlot, kCachedSlots> m_cache;
    mutable std::uint64_t m_reads = 0;
    // The spilled slot read last and its cached bytes: rows are read in runs.
    mutable std::size_t m_lastSpilled = SIZE_MAX;
    mutable const std::uint8_t *m_lastSpilledBytes = nullptr;
};
