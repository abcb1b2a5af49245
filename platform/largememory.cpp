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
    char *const start = static_cast<char *>(sbrk(0));
    // A block larger than the heap's free top, taken from the heap rather
    // than mapped on its own, makes it grow now by the block and the room
    // asked for. Setting the pad has already stopped glibc from raising the
    // mapping threshold as large blocks come and go, so it is set where that
    // rise would end (32 MB): a page image made at every paint reuses heap
    // memory instead of being mapped, faulted in and unmapped each time.
    constexpr int kGrowBlock = 2 << 20;
    mallopt(M_MMAP_THRESHOLD, 2 * kGrowBlock);
    void *volatile grow = std::malloc(kGrowBlock);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    if (!grow)
        return;
    static_cast<char *volatile>(grow)[0] = 0;
    char *const end = static_cast<char *>(sbrk(0));
    std::free(grow);
    if (start != reinterpret_cast<char *>(-1) && end > start)
        AdviseHugePages(start, std::size_t(end - start));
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
