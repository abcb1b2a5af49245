#pragma once
// A list that grows by blocks of a fixed number of entries instead of by
// copying itself into one twice as large: a list of a long run's rows keeps
// about its own size, never three times it while it moves, and an entry
// stays where it is. Entries are read by index.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T, std::size_t BlockBits = 14>
class BlockVector
{
public:
    static constexpr std::size_t kBlock = std::size_t(1) << BlockBits;

    BlockVector() = default;
    BlockVector(const BlockVector &other) { *this = other; }
    BlockVector &operator=(const BlockVector &other)
    {
        if (this == &other)
            return *this;
        clear();
        for (std::size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
        return *this;
    }
    BlockVector(BlockVector &&other) noexcept { *this = std::move(other); }
    BlockVector &operator=(BlockVector &&other) noexcept
    {
        m_blocks = std::move(other.m_blocks);
        m_size = std::exchange(other.m_size, 0);
        other.m_blocks.clear();
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T &operator[](std::size_t i) const { return m_blocks[i >> BlockBits][i & (kBlock - 1)]; }
    T &operator[](std::size_t i) { return m_blocks[i >> BlockBits][i & (kBlock - 1)]; }
    const T &back() const { return (*this)[m_size - 1]; }
    T &back() { return (*this)[m_size - 1]; }
    void push_back(const T &value)
    {
        if (m_size == m_blocks.size() * kBlock)
            m_blocks.push_back(std::make_unique<T[]>(kBlock));
        (*this)[m_size++] = value;
    }
    // The last block is kept for the next entry.
    void pop_back() { --m_size; }
    void clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_size = 0;
    }
    // Bytes of the blocks and their table.
    std::size_t bytesHeld() const
    {
        return m_blocks.size() * kBlock * sizeof(T) + m_blocks.capacity() * sizeof(void *);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_size = 0;
};
