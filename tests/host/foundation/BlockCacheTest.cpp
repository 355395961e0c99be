#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/Containers.h"
#include "foundation/memory/BlockCache.h"
#include "foundation/memory/RollbackReserve.h"

namespace brelm {
namespace {

class BlockCache : public testing::Test {
protected:
    void SetUp() override {
        if (!isBlockCacheOn()) {
            GTEST_SKIP() << "This build keeps no freed blocks.";
        }
        releaseCachedBlocks();
    }
    void TearDown() override { releaseCachedBlocks(); }
};

TEST_F(BlockCache, ReusesTheBlocksThatItKeepsLastFreedFirst) {
    Arr<void*> blocks;
    blocks.reserve(100);
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(::operator new(40));
    }
    for (void* block : blocks) {
        ::operator delete(block);
    }
    // Blocks of 25 to 40 bytes are all of one size.
    EXPECT_EQ(getCachedBlockBytes(), 100u * 40);
    for (int i = 99; i >= 0; --i) {
        void* block = ::operator new(25 + i % 16);
        EXPECT_EQ(block, blocks[i]);
        std::memset(block, 0xab, 25 + i % 16);
    }
    EXPECT_EQ(getCachedBlockBytes(), 0u);
    for (void* block : blocks) {
        ::operator delete(block, 40);
    }
    releaseCachedBlocks();
    EXPECT_EQ(getCachedBlockBytes(), 0u);
}

TEST_F(BlockCache, FilesABlockFreedWithItsSizeUnderTheSizeThatServesIt) {
    // Requests of 89 to 104 bytes are served by blocks of 104.
    void* block = ::operator new(100);
    ::operator delete(block, 100);
    EXPECT_EQ(getCachedBlockBytes(), 104u);
    void* again = ::operator new(89);
    EXPECT_EQ(again, block);
    std::memset(again, 0xab, 104);
    ::operator delete(again, 89);
    EXPECT_EQ(getCachedBlockBytes(), 104u);
}

TEST_F(BlockCache, KeepsNoLargeBlockAndNoMoreThanItsBounds) {
    ::operator delete(::operator new(1100));
    ::operator delete(::operator new(1033));
    ::operator delete(::operator new(1 << 20));
    EXPECT_EQ(getCachedBlockBytes(), 0u);
    // What this test program holds is far less than four times the least bound.
    ASSERT_EQ(getCachedBlockBound(), kMinCachedBlockBytes);

    // Of one size, no more than so many blocks.
    Arr<void*> small(kMinCachedBlocksOfOneSize + 10);
    for (void*& block : small) {
        block = ::operator new(16);
    }
    // Only the blocks freed below are counted.
    releaseCachedBlocks();
    for (void* block : small) {
        ::operator delete(block);
    }
    // The smallest blocks are of 24 bytes. The heap may give a block a little more room than it was asked for, and
    // such a block is kept among the next size up, of 40 bytes.
    EXPECT_GE(getCachedBlockBytes(), kMinCachedBlocksOfOneSize * 24);
    EXPECT_LE(getCachedBlockBytes(), kMinCachedBlocksOfOneSize * 24 + 10 * 40);

    // Of all sizes, no more than so many bytes: fewer blocks of the largest size that is kept fill them.
    Arr<void*> large(kMinCachedBlocksOfOneSize);
    for (void*& block : large) {
        block = ::operator new(1032);
    }
    for (void* block : large) {
        ::operator delete(block);
    }
    EXPECT_LE(getCachedBlockBytes(), kMinCachedBlockBytes);
    EXPECT_GT(getCachedBlockBytes(), kMinCachedBlockBytes - 1032);
}

TEST_F(BlockCache, KeepsMoreWhileItsThreadHoldsMore) {
    // Large blocks held count towards the bound as much as small ones.
    constexpr std::size_t kHeld = 12;
    Arr<void*> held(kHeld);
    for (void*& block : held) {
        block = ::operator new(kMinCachedBlockBytes);
    }
    const std::size_t bound = getCachedBlockBound();
    EXPECT_GE(bound, kHeld * kMinCachedBlockBytes / kCachedShareOfHeldBytes);
    EXPECT_LT(bound, (kHeld + 1) * kMinCachedBlockBytes / kCachedShareOfHeldBytes);

    // Blocks freed while it holds them fill the larger bound, and more than the least count of one size.
    Arr<void*> small(2 * kMinCachedBlocksOfOneSize);
    for (void*& block : small) {
        block = ::operator new(1000);
    }
    releaseCachedBlocks();
    for (void* block : small) {
        ::operator delete(block);
    }
    EXPECT_GE(getCachedBlockBytes(), small.size() * 1000);
    EXPECT_LE(getCachedBlockBytes(), small.size() * 1032);

    // Once they are freed, what it may keep falls back to the least bound, and freed blocks go back to the heap.
    for (void* block : held) {
        ::operator delete(block);
    }
    EXPECT_EQ(getCachedBlockBound(), kMinCachedBlockBytes);
    void* another = ::operator new(40);
    const std::size_t kept = getCachedBlockBytes();
    ::operator delete(another);
    EXPECT_EQ(getCachedBlockBytes(), kept);

    // Nor does a thread that frees more than it was handed keep less than the least bound.
    releaseCachedBlocks();
    void* handedHere = ::operator new(kMinCachedBlockBytes);
    std::size_t boundOfOther = 0;
    std::thread other([&] {
        ::operator delete(handedHere);
        boundOfOther = getCachedBlockBound();
    });
    other.join();
    EXPECT_EQ(boundOfOther, kMinCachedBlockBytes);
}

TEST_F(BlockCache, HandsEveryKeptBlockBackToTheHeap) {
    // Lists of several sizes and lengths, so that they run out one after another as they are walked side by side.
    constexpr std::size_t kSizesAndCounts[][2] = {{24, 1}, {40, 900}, {200, 3}, {520, 400}, {1032, 60}};
    Arr<void*> blocks;
    for (const auto [size, count] : kSizesAndCounts) {
        for (std::size_t i = 0; i < count; ++i) {
            blocks.push_back(::operator new(size));
        }
    }
    for (void* block : blocks) {
        ::operator delete(block);
    }
    const std::size_t kept = getCachedBlockBytes();
    ASSERT_GE(kept, (900 * 40 + 400 * 520 + 60 * 1032) * std::size_t{1});
    const std::size_t heldBefore = mallinfo2().uordblks;
    releaseCachedBlocks();
    EXPECT_EQ(getCachedBlockBytes(), 0u);
    // The heap may set a few blocks of each size aside for its own reuse, which it still counts as in use.
    const std::size_t setAside = 7 * (24 + 40 + 200 + 520 + 1032 + 5 * 16);
    EXPECT_LE(mallinfo2().uordblks + kept, heldBefore + setAside);
}

/// Hands back to the heap, through the blocks kept for reuse, more small blocks than the heap keeps of one size for its
/// own reuse.
void handBackSmallBlocks() {
    Arr<void*> blocks(2'000);
    for (void*& block : blocks) {
        block = ::operator new(40);
    }
    for (void* block : blocks) {
        ::operator delete(block);
    }
    releaseCachedBlocks();
}

TEST_F(BlockCache, TheHeapMergesTheSmallBlocksHandedBackAtOnceWhileAsked) {
    {
        const FreedBlocksMergedAtOnce merged;
        handBackSmallBlocks();
        // None of them waits in the heap's lists of small blocks set aside unmerged.
        EXPECT_EQ(mallinfo2().smblks, 0u);
    }
    handBackSmallBlocks();
    EXPECT_GT(mallinfo2().smblks, 0u);
}

/// The flags of the mapping that holds `address`, as the system lists them for the process.
std::string mappingFlagsAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        if (std::istringstream range(line); range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.starts_with("VmFlags:")) {
            return line;
        }
    }
    return "";
}

/// Whether the system takes the advice to back memory with large pages at all.
bool takesLargePageAdvice() {
    constexpr std::size_t kBytes = std::size_t{4} << 20;
    void* memory = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return false;
    }
    const bool taken = madvise(memory, kBytes, MADV_HUGEPAGE) == 0;
    munmap(memory, kBytes);
    return taken;
}

TEST_F(BlockCache, TheHeapAsksForLargePagesAsItGrowsAndInsideALargeBlock) {
    const int onTheStack = 0;
    if (mappingFlagsAt(&onTheStack).empty()) {
        GTEST_SKIP() << "The system does not list the process's mappings.";
    }
    if (!takesLargePageAdvice()) {
        GTEST_SKIP() << "The system gives no large pages.";
    }
    // Enough small blocks that the heap grows more than once.
    Arr<void*> small(100'000);
    for (void*& block : small) {
        block = ::operator new(1000);
    }
    void* large = ::operator new (std::size_t{48} << 20);
    EXPECT_NE(mappingFlagsAt(small.back()).find(" hg"), std::string::npos) << mappingFlagsAt(small.back());
    EXPECT_NE(mappingFlagsAt(static_cast<char*>(large) + (std::size_t{24} << 20)).find(" hg"), std::string::npos);
    ::operator delete(large);

    // Freed, the blocks let the heap hand its end back to the system; what it grows by again, from below where it
    // ended before, asks anew.
    const char* endBefore = static_cast<char*>(sbrk(0));
    for (void* block : small) {
        ::operator delete(block);
    }
    releaseCachedBlocks();
    malloc_trim(0);
    const char* shrunkEnd = static_cast<char*>(sbrk(0));
    ASSERT_LT(shrunkEnd, endBefore);
    for (void*& block : small) {
        block = ::operator new(1000);
    }
    ASSERT_GT(static_cast<char*>(sbrk(0)), shrunkEnd);
    EXPECT_NE(mappingFlagsAt(shrunkEnd).find(" hg"), std::string::npos) << mappingFlagsAt(shrunkEnd);
    for (void* block : small) {
        ::operator delete(block);
    }
}

// Room on a line of its own, as the indexes take for their entries, comes from the heap apart from the kept blocks,
// which it could not serve, and goes back there.
TEST_F(BlockCache, TakesRoomOnAWiderBoundaryApartFromTheKeptBlocks) {
    for (const std::size_t size : {std::size_t{40}, std::size_t{64}, std::size_t{3000}}) {
        void* block = ::operator new (size, std::align_val_t{64});
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;
        std::memset(block, 1, size);
        ::operator delete (block, size, std::align_val_t{64});
        EXPECT_EQ(getCachedBlockBytes(), 0u) << size;
    }
}

// A rollback that runs out of memory spends the reserve before it asks the new handler, which the embedding program
// may have made one of its own that throws at once: so too for room on a wider boundary.
TEST_F(BlockCache, ARollbackOutOfMemorySpendsTheReserveBeforeTheProgramsHandler) {
    static void* volatile taken = nullptr;
    constexpr std::size_t kRefused = std::numeric_limits<std::size_t>::max() / 4;
    for (const bool aligned : {false, true}) {
        keepRollbackReserve();
        ASSERT_TRUE(hasRollbackReserve());
        const std::new_handler hosts = std::set_new_handler([] { throw std::bad_alloc(); });
        {
            const RollbackRunning running;
            EXPECT_THROW(taken = aligned ? ::operator new (kRefused, std::align_val_t{64}) : ::operator new(kRefused),
                         std::bad_alloc);
            EXPECT_FALSE(hasRollbackReserve()) << aligned;
        }
        std::set_new_handler(hosts);
        // Taken again as the rollback ends.
        EXPECT_TRUE(hasRollbackReserve()) << aligned;
    }
    EXPECT_EQ(taken, nullptr);
}

TEST_F(BlockCache, EachThreadKeepsItsOwnBlocks) {
    std::size_t keptByOther = 0;
    std::thread other([&] {
        ::operator delete(::operator new(200));
        keptByOther = getCachedBlockBytes();
    });
    other.join();
    EXPECT_EQ(keptByOther, 200u);
    EXPECT_EQ(getCachedBlockBytes(), 0u);
}

}  // namespace
}  // namespace brelm
