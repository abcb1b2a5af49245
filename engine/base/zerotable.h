#pragma once
// A table of N items whose memory comes straight from the system, zeroed: a
// page of it becomes resident only when first read or written. A table by
// 16-bit code (a font's measured widths, a PDF font's widths and glyph boxes)
// then costs the pages of the codes a document uses, where a heap block
// filled first costs all of them; each fresh page is a fault, and on virtual
// machines a fault costs microseconds. Items are zero until written, so T is
// a plain value type.

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class T, std::size_t N>
class ZeroTable
{
    static_assert(std::is_trivial_v<T>);

public:
    ZeroTable()
    {
        void *items = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                           -1, 0);
        if (items == MAP_FAILED)
            throw std::bad_alloc();
        m_items = static_cast<T *>(items);
    }
    ~ZeroTable()
    {
        if (m_items)
            munmap(m_items, kBytes);
    }
    ZeroTable(ZeroTable &&other) noexcept : m_items(std::exchange(other.m_items, nullptr)) {}
    ZeroTable &operator=(ZeroTable &&other) noexcept
    {
        std::swap(m_items, other.m_items);
        return *this;
    }
    ZeroTable(const ZeroTable &) = delete;
    ZeroTable &operator=(const ZeroTable &) = delete;

    T *data() { return m_items; }
    const T *data() const { return m_items; }
    T &operator[](std::size_t i) { return m_items[i]; }
    const T &operator[](std::size_t i) const { return m_items[i]; }

private:
    static constexpr std::size_t kBytes = sizeof(T) * N;
    T *m_items = nullptr;
};
