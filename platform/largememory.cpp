#include "platform/largememory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

std::size_t roundUp(std::size_t bytes)
{
    return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

void adviseHuge(void *begin, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // Without transparent huge pages the advice is refused and the range
    // simply keeps ordinary pages.
    madvise(begin, bytes, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

} // namespace

void *MapLargeBlock(std::size_t bytes)
{
    const std::size_t size = roundUp(bytes);
    if (size < bytes || size + kHugePageBytes < size)
        throw std::bad_alloc();
    // Mapped one huge page longer, then cut to a huge-page boundary: the
    // kernel only uses huge pages for whole aligned ranges.
    const std::size_t mapped = size + kHugePageBytes;
    void *area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t start = (first + kHugePageBytes - 1) & ~std::uintptr_t(kHugePageBytes - 1);
    if (start > first)
        munmap(area, start - first);
    const std::size_t tail = mapped - (start - first) - size;
    if (tail > 0)
        munmap(reinterpret_cast<void *>(start + size), tail);
    adviseHuge(reinterpret_cast<void *>(start), size);
    return reinterpret_cast<void *>(start);
}

void GrowHeapInHugePages(std::size_t bytes) noexcept
{
    if (bytes == 0 || bytes > (std::size_t(1) << 30))
        return;
    // The heap grows by this much more whenever it grows, and keeps it at
    // its top when memory is given back.
    if (mallopt(M_TOP_PAD, int(bytes)) == 0)
        return;
    // Blocks up to 32 MB come from the heap: glibc would raise its mapping
    // threshold there as large blocks come and go (setting the pad stops
    // that), and a block mapped on its own is faulted in 4 KB at a time
    // afresh each time (a page image made at every paint).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // The kernel backs only whole aligned 2 MB ranges with huge pages, and
    // only where no page of the range is in memory yet when it is first
    // touched; the heap's free top starts wherever the start-up left it.
    // A block that stays taken, reaching up to just below the next boundary,
    // makes the heap grow by it and the room asked for, and leaves the free
    // top's header, the only part of it glibc writes, below the boundary.
    // Only that block's header is ever written: it costs no memory.
    const struct mallinfo2 before = mallinfo2();
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end == std::uintptr_t(-1) || before.keepcost > end)
        return;
    const std::uintptr_t top = end - before.keepcost;
    constexpr std::uintptr_t kHeader = 2 * sizeof(std::size_t);
    constexpr std::uintptr_t kLeast = 4 * kHeader;  // a chunk glibc splits off
    std::uintptr_t boundary = (top + kLeast + kHeader + kHugePageBytes - 1)
                              & ~std::uintptr_t(kHugePageBytes - 1);
    // Larger than the free top, so that the heap grows now.
    while (boundary - kHeader - top < before.keepcost + kLeast)
        boundary += kHugePageBytes;
    // A chunk is the block and its 8-byte size field.
    static void *below = nullptr;
    below = std::malloc(std::size_t(boundary - kHeader - top) - sizeof(std::size_t));
    if (!below)
        return;
    const struct mallinfo2 after = mallinfo2();
    const auto grown = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (grown - after.keepcost != boundary - kHeader) {
        std::free(below);  // not taken from the top: the heap stays as it was
        below = nullptr;
        return;
    }
    AdviseHugePages(reinterpret_cast<void *>(boundary), std::size_t(grown - boundary));
}

void UnmapLargeBlock(void *block, std::size_t bytes) noexcept
{
    if (block)
        munmap(block, roundUp(bytes));
}

char *AdviseHugePages(void *begin, std::size_t bytes) noexcept
{
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t start = (first + kHugePageBytes - 1) & ~std::uintptr_t(kHugePageBytes - 1);
    const std::uintptr_t end = (first + bytes) & ~std::uintptr_t(kHugePageBytes - 1);
    if (end <= start || first + bytes < first)
        return nullptr;
    adviseHuge(reinterpret_cast<void *>(start), end - start);
    return reinterpret_cast<char *>(start);
}

} // namespace platform
