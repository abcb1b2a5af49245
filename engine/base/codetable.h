#pragma once
// A table by 16-bit code (a font's measured widths, a PDF font's widths and
// glyph boxes) whose items are zero until written, kept in blocks of 64
// codes made when a code of the block is first written. A document's few
// hundred codes, spread over the kanji's 20,000, then cost a few pages of
// memory; a table laid out by code touched a page (and took a page fault,
// microseconds on a virtual machine) for nearly every kanji a page drew.
// Reading a code of a block never written reads a shared block of zeros.
// The items stay where they are while the table lives, and so does
// items(), when the table itself is moved.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class CodeTable
{
    static_assert(std::is_trivial_v<T>);

public:
    static constexpr unsigned kBlockBits = 6;
    static constexpr unsigned kBlockSize = 1u << kBlockBits;
    static constexpr unsigned kBlocks = 0x10000u >> kBlockBits;

    class Items
    {
    public:
        // The item of `code`: zero where none was written.
        T operator[](char16_t code) const
        {
            return m_blocks[code >> kBlockBits][code & (kBlockSize - 1)];
        }

    private:
        friend class CodeTable;
        // Each block's items; the shared zeros for a block never written.
        T *m_blocks[kBlocks];
        std::vector<std::unique_ptr<T[]>> m_owned;
    };

    CodeTable() : m_items(new Items)
    {
        alignas(T) static const T zeros[kBlockSize] = {};
        // Never written through: slot() makes the block first.
        std::fill(std::begin(m_items->m_blocks), std::end(m_items->m_blocks),
                  const_cast<T *>(zeros));
        m_zeros = zeros;
    }

    T operator[](char16_t code) const { return (*m_items)[code]; }

    // The item of `code` to write; its block is made (zero) on first use.
    T &slot(char16_t code)
    {
        T *&block = m_items->m_blocks[code >> kBlockBits];
        if (block == m_zeros) {
            m_items->m_owned.push_back(std::make_unique<T[]>(kBlockSize));
            block = m_items->m_owned.back().get();
        }
        return block[code & (kBlockSize - 1)];
    }

    // The items, at an address that outlives a move of the table.
    const Items &items() const { return *m_items; }

private:
    std::unique_ptr<Items> m_items;
    const T *m_zeros = nullptr;
};
