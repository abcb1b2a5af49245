#pragma once
// The rows a table keeps for a run, a row per data record: each row packed
// as in cellcodec (engine/base/packedcells.h), rows one after another in
// blocks of 64 kB, and per row only where it lies (4 bytes). A record thus
// takes about its size in the data file, with no allocation per row or cell;
// texts become QStrings only when a cell is read. A row rewritten longer
// than it was moves to the end.
//
// Rows are read through Row (read-only, by copies) and written through
// RowRef, both of which name the row by its number, so that they stay valid
// when other rows are added or rewritten.

#include "engine/base/packedcells.h"

#include <QString>

#include <cstddef>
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
    void reserve(std::size_t rows) { m_places.reserve(rows); }

    void push_back(const std::vector<QString> &cells) { append(cells.data(), cells.size()); }
    void push_back(std::initializer_list<QString> cells) { append(cells.begin(), cells.size()); }
    void push_back(const PackedCells &cells) { push_back(cells.toVector()); }
    void append(const QString *cells, std::size_t count);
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
        return m_slots[at >> kSlotBits] + (at & (kSlot - 1));
    }
    // Bytes the store holds: its blocks and its tables.
    std::size_t bytesHeld() const;

private:
    // Rows lie at even positions of one range of bytes made of 64 kB slots
    // (a row longer than a slot takes whole slots of its own), so that a
    // row's place fits 32 bits: 8 GB of rows. The first slot grows from
    // 1 kB, so that a table of a few rows stays small.
    static constexpr std::size_t kSlotBits = 16;
    static constexpr std::size_t kSlot = std::size_t(1) << kSlotBits;
    static constexpr std::size_t kFirstSlot = std::size_t(1) << 10;

    // Room for `size` bytes at the end of the range; returns where they go
    // and sets `place`. Throws std::bad_alloc when the range is full.
    std::uint8_t *allot(std::size_t size, std::uint32_t &place);
    std::uint8_t *addSlots(std::size_t size);

    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::vector<std::uint8_t *> m_slots;   // where each slot of the range begins
    std::size_t m_end = 0;                 // position of the next row's bytes
    std::size_t m_firstCapacity = 0;       // the first slot while it grows
    std::size_t m_blockBytes = 0;
    std::vector<std::uint32_t> m_places;   // per row: its position / 2
};
