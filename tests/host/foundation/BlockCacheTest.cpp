#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "foundation/Containers.h"
#include "foundation/memory/BlockCache.h"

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

TEST_F(BlockCache, KeepsNoLargeBlockAndNoMoreThanItsBounds) {
    ::operator delete(::operator new(1100));
    ::operator delete(::operator new(1033));
    ::operator delete(::operator new(1 << 20));
    EXPECT_EQ(getCachedBlockBytes(), 0u);

    // Of one size, no more than so many blocks.
    Arr<void*> small(kMaxCachedBlocksOfOneSize + 10);
    for (void*& block : small) {
        block = ::operator new(16);
    }
    for (void* block : small) {
        ::operator delete(block);
    }
    // The smallest blocks are of 24 bytes.
    EXPECT_EQ(getCachedBlockBytes(), kMaxCachedBlocksOfOneSize * 24);

    // Of all sizes, no more than so many bytes: fewer blocks of the largest size that is kept fill them.
    Arr<void*> large(kMaxCachedBlocksOfOneSize);
    for (void*& block : large) {
        block = ::operator new(1032);
    }
    for (void* block : large) {
        ::operator delete(block);
    }
    EXPECT_LE(getCachedBlockBytes(), kMaxCachedBlockBytes);
    EXPECT_GT(getCachedBlockBytes(), kMaxCachedBlockBytes - 1032);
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
