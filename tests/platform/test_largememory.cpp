// Large blocks start at a huge-page boundary and hold what is written to
// them; vectors using the allocator keep their items across the threshold;
// advice covers only the whole huge pages inside a range; a heap grown in
// huge pages hands out its next blocks from a huge-page boundary on, in a
// range the kernel may back with huge pages.
#include "platform/largememory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using platform::kHugePageBytes;

namespace {

std::uintptr_t address(const void *p) { return reinterpret_cast<std::uintptr_t>(p); }

} // namespace

TEST(LargeMemory, BlocksAreAlignedAndWritableToTheirLastByte)
{
    for (const std::size_t bytes : {kHugePageBytes, kHugePageBytes + 1, 5 * kHugePageBytes - 7}) {
        auto *block = static_cast<unsigned char *>(platform::MapLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(address(block) % kHugePageBytes, 0u) << bytes;
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[bytes - 1], 0xA5);
        platform::UnmapLargeBlock(block, bytes);
    }
    EXPECT_THROW(platform::MapLargeBlock(std::size_t(-1) - 10), std::bad_alloc);
}

TEST(LargeMemory, VectorsKeepTheirItemsWhenTheyGrowIntoLargeBlocks)
{
    std::vector<int, platform::LargeAllocator<int>> values;
    const int count = int(3 * kHugePageBytes / sizeof(int));
    for (int i = 0; i < count; ++i)
        values.push_back(i * 7);
    EXPECT_EQ(address(values.data()) % kHugePageBytes, 0u);
    for (int i = 0; i < count; i += 4099)
        ASSERT_EQ(values[size_t(i)], i * 7) << i;
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 63);
    std::vector<int, platform::LargeAllocator<int>> moved = std::move(values);
    EXPECT_EQ(moved.size(), 10u);
}

TEST(LargeMemory, AdviceCoversTheWholeHugePagesInsideARange)
{
    auto *block = static_cast<char *>(platform::MapLargeBlock(4 * kHugePageBytes));
    struct Case {
        std::size_t offset, bytes;
        std::ptrdiff_t first;  // offset of the first huge page, or -1 for none
    };
    const Case cases[] = {
        {0, kHugePageBytes, 0},
        {1, kHugePageBytes, -1},
        {1, 2 * kHugePageBytes, std::ptrdiff_t(kHugePageBytes)},
        {kHugePageBytes, 0, -1},
        {100, 4 * kHugePageBytes - 100, std::ptrdiff_t(kHugePageBytes)},
    };
    for (const Case &c : cases) {
        char *first = platform::AdviseHugePages(block + c.offset, c.bytes);
        if (c.first < 0) {
            EXPECT_EQ(first, nullptr) << c.offset << " " << c.bytes;
        } else {
            EXPECT_EQ(first, block + c.first) << c.offset << " " << c.bytes;
        }
    }
    platform::UnmapLargeBlock(block, 4 * kHugePageBytes);
}

namespace {

// The "THPeligible" line of /proc/self/smaps for the mapping holding `p`:
// 1 where the kernel may back it with huge pages; -1 when not found.
int hugePageEligible(const void *p)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        // A mapping's line starts "from-to perms"; its fields' lines "Name:".
        if (dash > 0 && space > dash && line[space - 1] != ':') {
            bool ok1 = false, ok2 = false;
            const auto from = std::uintptr_t(line.left(dash).toULongLong(&ok1, 16));
            const auto to = std::uintptr_t(line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16));
            inside = ok1 && ok2 && from <= address(p) && address(p) < to;
        } else if (inside && line.startsWith("THPeligible:")) {
            return line.mid(12).trimmed().toInt();
        }
    }
    return -1;
}

bool hugePagesOffered()
{
    QFile enabled(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return enabled.open(QIODevice::ReadOnly) && !enabled.readAll().contains("[never]");
}

} // namespace

// Runs in a process of its own (tests/own-process.txt): it sets the heap of
// the whole process.
TEST(LargeMemoryHeap, NextBlocksStartAtAHugePageBoundaryInAdvisedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator replaces glibc's heap, which this sets";
#endif
    platform::GrowHeapInHugePages(std::size_t(4) << 20);
    // Larger than any block the start freed, so that it comes from the top.
    void *block = std::malloc(std::size_t(256) << 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(address(block) % kHugePageBytes, 0u);
    if (hugePagesOffered()) {
        EXPECT_EQ(hugePageEligible(block), 1);
    }
    std::memset(block, 0x5A, std::size_t(256) << 10);
    EXPECT_EQ(static_cast<unsigned char *>(block)[(256 << 10) - 1], 0x5A);
    std::free(block);
}
