#pragma once
// Memory for the large, long-lived lists of a run (a value per record for
// each field of a sticker or ladder run), in ranges the kernel may back with
// 2 MB pages. Touching fresh memory 4 KB at a time costs a fault per page,
// and on virtual machines a fault costs microseconds: a run writing a few
// megabytes of values spent more time in faults than in reading its data.
// Pages are still only made resident when touched.

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// The size of a huge page, and the least allocation placed in its own
// huge-page range.
constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Maps at least `bytes` at a huge-page boundary and asks for huge pages
// there; throws std::bad_alloc when the memory cannot be mapped.
void *MapLargeBlock(std::size_t bytes);
// Gives back a block MapLargeBlock returned for the same `bytes`.
void UnmapLargeBlock(void *block, std::size_t bytes) noexcept;

// Asks for huge pages over the whole huge pages that lie in [begin, begin +
// bytes) of memory the caller already has, and returns the first of them,
// or nullptr when none fits.
char *AdviseHugePages(void *begin, std::size_t bytes) noexcept;

// Grows the heap by `bytes` at once and asks for huge pages over it, for a
// program that makes many small objects at its start (the designer's widgets,
// some 10 MB of them): each fresh 4 KB page of a heap growing bit by bit costs
// a fault, a 2 MB page one for 512. Pages are still only made resident when
// touched; the heap keeps that much room at its top while the program runs,
// and its next blocks start at a huge-page boundary (the few hundred KB the
// start-up made stay where they are). Call first thing in main; at most 1 GB.
void GrowHeapInHugePages(std::size_t bytes) noexcept;

// An allocator for vectors that may grow large: small allocations come from
// the usual heap, large ones from MapLargeBlock. All instances are equal.
template <class T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U> &) noexcept {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < kHugePageBytes)
            return std::allocator<T>().allocate(n);
        return static_cast<T *>(MapLargeBlock(n * sizeof(T)));
    }
    void deallocate(T *items, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kHugePageBytes)
            std::allocator<T>().deallocate(items, n);
        else
            UnmapLargeBlock(items, n * sizeof(T));
    }

    template <class U>
    friend bool operator==(const LargeAllocator &, const LargeAllocator<U> &) noexcept
    {
        return true;
    }
};

} // namespace platform
