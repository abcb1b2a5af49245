#pragma once
// One mark per record of a run (per stored row of a table run): bits 0-7 the
// groups that break before it, bit 8 a new page or sheet. The low byte and
// the page bit are kept apart, in blocks of 65,536 records made only when a
// mark in them is set: a run of a million records whose every record breaks
// keeps about 1.1 MB, one that never breaks next to nothing, and the marks
// are never copied whole as the run grows. Bits above 8 are not kept.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

class RecordMarks
{
public:
    static constexpr std::uint16_t kPageBit = 0x100;

    // A mark to read and set, as a std::uint16_t.
    class Ref
    {
    public:
        Ref(RecordMarks *marks, std::size_t i) : m_marks(marks), m_index(i) {}
        operator std::uint16_t() const { return m_marks->get(m_index); }
        Ref &operator=(std::uint16_t mark)
        {
            m_marks->put(m_index, mark);
            return *this;
        }
        Ref &operator|=(std::uint16_t bits)
        {
            m_marks->put(m_index, std::uint16_t(m_marks->get(m_index) | bits));
            return *this;
        }

    private:
        RecordMarks *m_marks;
        std::size_t m_index;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::uint16_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::uint16_t;

        const_iterator(const RecordMarks *marks, std::size_t i) : m_marks(marks), m_index(i) {}
        std::uint16_t operator*() const { return m_marks->get(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const RecordMarks *m_marks;
        std::size_t m_index;
    };

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint16_t operator[](std::size_t i) const { return get(i); }
    Ref operator[](std::size_t i) { return Ref(this, i); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

    // `count` marks, each `mark`.
    void assign(std::size_t count, std::uint16_t mark)
    {
        m_blocks.clear();
        m_size = 0;
        resize(count, mark);
    }
    // Marks past `count` are dropped; new ones are `mark`.
    void resize(std::size_t count, std::uint16_t mark)
    {
        const std::size_t old = m_size;
        m_blocks.resize((count + kBlock - 1) >> kBlockBits);
        for (std::size_t i = count; i < old && i < m_blocks.size() * kBlock; ++i)
            put(i, 0);  // the kept block's marks past the end
        m_size = count;
        if (mark != 0)
            for (std::size_t i = old; i < count; ++i)
                put(i, mark);
    }
    void clear() { assign(0, 0); }
    void shrink_to_fit() { m_blocks.shrink_to_fit(); }

private:
    static constexpr std::size_t kBlockBits = 16;
    static constexpr std::size_t kBlock = std::size_t(1) << kBlockBits;
    struct Block {
        std::unique_ptr<std::uint8_t[]> groups;  // kBlock bytes, made at the first group bit
        std::unique_ptr<std::uint64_t[]> pages;  // kBlock bits, made at the first page bit
    };

    std::uint16_t get(std::size_t i) const
    {
        const Block &block = m_blocks[i >> kBlockBits];
        const std::size_t at = i & (kBlock - 1);
        std::uint16_t mark = block.groups ? block.groups[at] : 0;
        if (block.pages && (block.pages[at >> 6] >> (at & 63) & 1) != 0)
            mark |= kPageBit;
        return mark;
    }
    void put(std::size_t i, std::uint16_t mark)
    {
        Block &block = m_blocks[i >> kBlockBits];
        const std::size_t at = i & (kBlock - 1);
        const std::uint8_t groups = std::uint8_t(mark & 0xFF);
        if (groups != 0 && !block.groups)
            block.groups = std::make_unique<std::uint8_t[]>(kBlock);
        if (block.groups)
            block.groups[at] = groups;
        const bool page = (mark & kPageBit) != 0;
        if (page && !block.pages)
            block.pages = std::make_unique<std::uint64_t[]>(kBlock / 64);
        if (block.pages) {
            const std::uint64_t bit = std::uint64_t(1) << (at & 63);
            block.pages[at >> 6] = page ? block.pages[at >> 6] | bit : block.pages[at >> 6] & ~bit;
        }
    }

    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};
