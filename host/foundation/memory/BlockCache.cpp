// The global operator new and delete go through the block cache. This file is a unit of its own, so that no other
// code of the host is compiled beside these definitions and bound to them directly: a program that replaces them
// again, as the fault tests do, then sees every allocation.
#include "foundation/memory/BlockCache.h"
#include "foundation/memory/RollbackReserve.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)

namespace brelm {

bool isBlockCacheOn() {
    return false;
}

std::size_t getCachedBlockBytes() {
    return 0;
}

std::size_t getCachedBlockBound() {
    return 0;
}

void releaseCachedBlocks() {}

FreedBlocksMergedAtOnce::FreedBlocksMergedAtOnce() = default;

FreedBlocksMergedAtOnce::~FreedBlocksMergedAtOnce() = default;

}  // namespace brelm

#else

namespace brelm {
namespace {

/// Blocks come in sizes that step by `kGrain` from `kSmallest` to `kLargestCached`. The heap gives each block a header
/// of one word and rounds the whole to `kGrain`, so these sizes fill their room with nothing to spare.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kSmallest = 24;
constexpr std::size_t kSizes = 64;
constexpr std::size_t kLargestCached = kSmallest + kGrain * (kSizes - 1);

/// The bound allows one block of each size for so many bytes.
constexpr std::size_t kBoundBytesForEachBlockOfOneSize = kMinCachedBlockBytes / kMinCachedBlocksOfOneSize;

std::size_t blockSizeAt(std::size_t index) {
    return kSmallest + kGrain * index;
}

struct FreeBlock {
    FreeBlock* next;
};

/// Plain data, so that the thread's copy needs no construction and reaching it costs no call.
struct Cache {
    FreeBlock* heads[kSizes];
    std::uint32_t counts[kSizes];
    std::size_t bytes;
    /// The room of the blocks that this thread has taken from the heap, less that of the blocks that it has given back
    /// to it. Less `bytes`, that is what the thread holds; a block freed by another thread than the one that took it
    /// counts on each of them.
    std::int64_t heapBytes;
    /// Whether the thread's end will hand the blocks back.
    bool isHookedToThreadEnd;
    /// Once the thread is ending, freed blocks go straight back to the heap.
    bool isClosed;
};

thread_local Cache t_cache __attribute__((tls_model("initial-exec")));

pthread_key_t g_threadEnd;
pthread_once_t g_threadEndOnce = PTHREAD_ONCE_INIT;

/// Hands the kept blocks back to the heap, walking the lists of all sizes side by side. A block's successor is known
/// only once the block is read, and in a large heap most kept blocks have left the processor's caches: one list
/// walked alone waits for each of its blocks in turn, while side by side the next block of every list is on its way
/// as the others are handed back.
void release(Cache& cache) {
    FreeBlock* walks[kSizes];
    std::size_t count = 0;
    for (std::size_t index = 0; index < kSizes; ++index) {
        if (FreeBlock* block = std::exchange(cache.heads[index], nullptr)) {
            __builtin_prefetch(block);
            walks[count++] = block;
        }
        cache.counts[index] = 0;
    }
    while (count > 0) {
        for (std::size_t walk = 0; walk < count;) {
            FreeBlock* block = walks[walk];
            FreeBlock* next = block->next;
            __builtin_prefetch(next);
            std::free(block);
            if (next) {
                walks[walk++] = next;
            } else {
                walks[walk] = walks[--count];
            }
        }
    }
    cache.heapBytes -= static_cast<std::int64_t>(cache.bytes);
    cache.bytes = 0;
}

void onThreadEnd(void* cache) {
    static_cast<Cache*>(cache)->isClosed = true;
    release(*static_cast<Cache*>(cache));
}

void hookToThreadEnd(Cache& cache) {
    pthread_once(&g_threadEndOnce, [] { pthread_key_create(&g_threadEnd, onThreadEnd); });
    // Without the hook the blocks would outlive the thread, so none is kept.
    cache.isHookedToThreadEnd = pthread_setspecific(g_threadEnd, &cache) == 0;
    cache.isClosed = !cache.isHookedToThreadEnd;
}

/// The smallest size of block that serves a request of `size` bytes, as an index.
std::size_t sizeIndexOf(std::size_t size) {
    return size <= kSmallest ? 0 : (size - kSmallest + kGrain - 1) / kGrain;
}

[[gnu::always_inline]] inline std::size_t boundOf(const Cache& cache) {
    const std::int64_t held = cache.heapBytes - static_cast<std::int64_t>(cache.bytes);
    const std::int64_t share = held / static_cast<std::int64_t>(kCachedShareOfHeldBytes);
    return std::clamp(static_cast<std::size_t>(std::max<std::int64_t>(share, 0)), kMinCachedBlockBytes,
                      kMaxCachedBlockBytes);
}

/// Whether the thread may keep one more block of `bytes` at `index`. Most often the least bound answers, without
/// working out the bound from what the thread holds.
[[gnu::always_inline]] inline bool isWithinBound(const Cache& cache, std::size_t index, std::size_t bytes) {
    if (cache.counts[index] < kMinCachedBlocksOfOneSize && cache.bytes + bytes <= kMinCachedBlockBytes) {
        return true;
    }
    const std::size_t bound = boundOf(cache);
    return cache.counts[index] < bound / kBoundBytesForEachBlockOfOneSize && cache.bytes + bytes <= bound;
}

inline void keep(Cache& cache, void* memory, std::size_t index, std::size_t bytes) noexcept {
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = cache.heads[index];
    cache.heads[index] = block;
    ++cache.counts[index];
    cache.bytes += bytes;
}

// A large model's members lie all over a heap of gigabytes, and each step reads a few of them. In pages of 4 kB the
// processor's table of pages in use covers a few megabytes, so that nearly every member read waits for the page table
// as well as for the member; in pages of 2 MB it covers gigabytes. Where the system gives large pages only to memory
// that asks for them, the heap asks for them as it grows, and grows by many of them at a time: each time it grows,
// the large page where it last ended has already been touched in small pages, so that the more it grows at once, the
// less of it that costs. Blocks of less than `kLargestBlockOfTheHeap` come from the heap, as they would once the heap
// had freed one such block that it mapped by itself; a larger block is mapped by itself, unless the heap has room for
// it at its end, and asks for large pages inside. Only the heap that grows at the program's break asks: that of each
// other thread stays in small pages.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr int kHeapGrowth = 32 << 20;
constexpr int kLargestBlockOfTheHeap = 32 << 20;
/// The heap keeps up to so much free room at its end before it hands any back to the system.
constexpr int kHeapRoomKept = 2 * kLargestBlockOfTheHeap;

constexpr std::uintptr_t largePageBelow(std::uintptr_t address) {
    return address & ~(kLargePage - 1);
}

constexpr std::uintptr_t largePageAbove(std::uintptr_t address) {
    return largePageBelow(address + kLargePage - 1);
}

/// From where the heap asks for large pages: what it held before is left in small pages. None until the settings
/// below are made.
std::atomic<std::uintptr_t> g_heapStart{0};
/// Where the heap ended when it was last looked at.
std::atomic<std::uintptr_t> g_heapEnd{0};

std::uintptr_t heapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

/// Asks for large pages from `from`, on a large page, to `to`. Advice only: where it is not taken, the pages stay
/// small.
void askForLargePages(std::uintptr_t from, std::uintptr_t to) {
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
}

[[gnu::constructor]] void growTheHeapByLargePages() {
    mallopt(M_TOP_PAD, kHeapGrowth);
    mallopt(M_MMAP_THRESHOLD, kLargestBlockOfTheHeap);
    mallopt(M_TRIM_THRESHOLD, kHeapRoomKept);
    const std::uintptr_t end = heapEnd();
    g_heapEnd.store(end, std::memory_order_relaxed);
    g_heapStart.store(largePageAbove(end), std::memory_order_relaxed);
}

/// Asks for large pages inside a block large enough that the heap may have mapped it by itself, and across the whole
/// heap once its end has moved since it was last looked at. The heap hands room at its end back to the system as it
/// frees, and what it then grows by again is new memory, in small pages, even below an end seen before; so each move of
/// the end asks for the whole heap, where the system only has to mark what it grew by. An end read by one thread and
/// kept after another's at worst asks once more. Only a heap that shrank and grew back to the very end last seen before
/// it was looked at again keeps what it grew by in small pages.
void askForLargePagesAfterTaking(void* memory, std::size_t size) {
    if (size >= static_cast<std::size_t>(kLargestBlockOfTheHeap)) {
        const auto start = reinterpret_cast<std::uintptr_t>(memory);
        askForLargePages(largePageAbove(start), largePageBelow(start + size));
    }
    const std::uintptr_t start = g_heapStart.load(std::memory_order_relaxed);
    if (start == 0) {
        return;
    }
    if (const std::uintptr_t end = heapEnd(); end != g_heapEnd.load(std::memory_order_relaxed)) {
        g_heapEnd.store(end, std::memory_order_relaxed);
        askForLargePages(start, end);
    }
}

/// Room of `size` bytes, from a multiple of `alignment` where that is not 0. A refusal gives back the rollback reserve
/// before it asks any new handler.
void* takeFromHeap(std::size_t size, std::size_t alignment = 0) {
    for (;;) {
        if (void* memory = alignment == 0 ? std::malloc(size) : std::aligned_alloc(alignment, size)) {
            askForLargePagesAfterTaking(memory, size);
            return memory;
        }
        if (giveBackRollbackReserve()) {
            continue;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

/// What `allocate` takes from the heap: a block of the size that serves a small request, or a large one's room.
[[gnu::noinline]] void* allocateFromHeap(std::size_t size) {
    Cache& cache = t_cache;
    if (size <= kLargestCached) {
        // Each block of one size is as large as the others, so that any of them serves any request of that size.
        const std::size_t bytes = blockSizeAt(sizeIndexOf(size));
        void* memory = takeFromHeap(bytes);
        cache.heapBytes += static_cast<std::int64_t>(bytes);
        return memory;
    }
    void* memory = takeFromHeap(size);
    cache.heapBytes += static_cast<std::int64_t>(malloc_usable_size(memory));
    return memory;
}

/// A kept block where there is one, handed out in the caller without a call; otherwise one from `allocateFromHeap`.
[[gnu::always_inline]] inline void* allocate(std::size_t size) {
    Cache& cache = t_cache;
    if (size <= kLargestCached) {
        const std::size_t index = sizeIndexOf(size);
        if (FreeBlock* block = cache.heads[index]) {
            FreeBlock* next = block->next;
            cache.heads[index] = next;
            // The next request of this size reads the block after this one, which may have left the processor's
            // caches since it was freed: fetching it now spares that request the wait.
            __builtin_prefetch(next);
            --cache.counts[index];
            cache.bytes -= blockSizeAt(index);
            return block;
        }
    }
    return allocateFromHeap(size);
}

/// Keeps the block of `bytes` at `index` where the bound allows it, or hands it back to the heap: what `keepOrFree`
/// does not decide itself.
[[gnu::noinline]] void keepOrFreeSlowly(Cache& cache, void* memory, std::size_t index, std::size_t bytes) noexcept {
    if (!cache.isHookedToThreadEnd && !cache.isClosed) {
        hookToThreadEnd(cache);
    }
    if (!cache.isClosed && isWithinBound(cache, index, bytes)) {
        keep(cache, memory, index, bytes);
        return;
    }
    cache.heapBytes -= static_cast<std::int64_t>(bytes);
    std::free(memory);
}

/// Keeps the block or hands it back, as `keepOrFreeSlowly` does. Nearly every block is freed by a thread that keeps
/// blocks, within the bound: that is decided in the caller, without a call, and the rest goes to `keepOrFreeSlowly`.
[[gnu::always_inline]] inline void keepOrFree(Cache& cache, void* memory, std::size_t index,
                                              std::size_t bytes) noexcept {
    if (cache.isHookedToThreadEnd && !cache.isClosed && isWithinBound(cache, index, bytes)) {
        keep(cache, memory, index, bytes);
        return;
    }
    keepOrFreeSlowly(cache, memory, index, bytes);
}

void deallocate(void* memory) noexcept {
    if (!memory) {
        return;
    }
    Cache& cache = t_cache;
    // A block is filed by the room that the heap gave it, which is at least what it was asked for: so a block from
    // anywhere still serves every request that it is handed out for.
    const std::size_t room = malloc_usable_size(memory);
    if (room >= kSmallest && room < kLargestCached + kGrain) {
        // The largest size of block that fits in the room.
        const std::size_t index = (room - kSmallest) / kGrain;
        keepOrFree(cache, memory, index, blockSizeAt(index));
        return;
    }
    cache.heapBytes -= static_cast<std::int64_t>(room);
    std::free(memory);
}

/// A block whose caller gives the size that it asked for. The heap gives a request of that size at least the room of
/// the size of block that serves it, as `allocate` does, so the block is filed under that size without reading the
/// heap's header before it: a container that frees a buffer whose contents it never read would otherwise wait for
/// that memory only to learn its size.
void deallocate(void* memory, std::size_t size) noexcept {
    if (!memory || size > kLargestCached) {
        deallocate(memory);
        return;
    }
    const std::size_t index = sizeIndexOf(size);
    assert(malloc_usable_size(memory) >= blockSizeAt(index));
    keepOrFree(t_cache, memory, index, blockSizeAt(index));
}

/// The heap's room for a request on a boundary of `alignment` bytes, a power of two, in a whole number of them.
void* allocateAligned(std::size_t size, std::size_t alignment) {
    if (size > std::numeric_limits<std::size_t>::max() - alignment) {
        throw std::bad_alloc();
    }
    const std::size_t rounded = std::max((size + alignment - 1) & ~(alignment - 1), alignment);
    void* memory = takeFromHeap(rounded, alignment);
    t_cache.heapBytes += static_cast<std::int64_t>(malloc_usable_size(memory));
    return memory;
}

void deallocateAligned(void* memory) noexcept {
    if (memory) {
        t_cache.heapBytes -= static_cast<std::int64_t>(malloc_usable_size(memory));
        std::free(memory);
    }
}

}  // namespace

bool isBlockCacheOn() {
    return true;
}

std::size_t getCachedBlockBytes() {
    return t_cache.bytes;
}

std::size_t getCachedBlockBound() {
    return boundOf(t_cache);
}

void releaseCachedBlocks() {
    release(t_cache);
}

namespace {

/// The largest request that the heap sets aside unmerged, as the C library has it unless told otherwise.
constexpr int kLargestRequestSetAside = 64 * sizeof(std::size_t) / 4;

}  // namespace

// With no request small enough to be set aside, each small block is merged as it is freed. Changing the limit merges
// what was set aside before, once.
FreedBlocksMergedAtOnce::FreedBlocksMergedAtOnce() {
    mallopt(M_MXFAST, 0);
}

FreedBlocksMergedAtOnce::~FreedBlocksMergedAtOnce() {
    mallopt(M_MXFAST, kLargestRequestSetAside);
}

}  // namespace brelm

// The library's operators of new and delete in their other forms, for arrays and without throwing, come to these; the
// containers free their blocks with a size.
void* operator new(std::size_t size) {
    return brelm::allocate(size);
}

// Room on a wider boundary than the heap's own, as the indexes take for entries on lines of their own, comes from the
// heap apart from the kept blocks, which could not serve it, and gives back the rollback reserve as the rest does.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return brelm::allocateAligned(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept {
    brelm::deallocateAligned(memory);
}

void operator delete(void* memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    brelm::deallocateAligned(memory);
}

void operator delete(void* memory) noexcept {
    brelm::deallocate(memory);
}

void operator delete(void* memory, std::size_t size) noexcept {
    brelm::deallocate(memory, size);
}

#endif
