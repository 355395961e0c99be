// The host's own front to the heap for small blocks. Each thread keeps the blocks of up to 1,032 bytes that it frees,
// by size, and hands them out again first, last freed first: an edit and its undo free and allocate tens of thousands
// of such blocks, and finding room for each anew in a heap that holds a large model costs several times more than
// reusing a block that was freed a moment ago.
//
// What a thread keeps is bounded by what it holds: a quarter of the room of the blocks that it has been handed and not
// yet freed, but at least 4 MB and at most 64 MB, and of one size at most one block for each kB of the bound. So an
// edit of every element of a model, which frees and takes again a good part of what the model holds, finds its blocks
// again, while a thread that holds a small model keeps little. A block is kept only if the bound allows it when it is
// freed; clearing a document's undo list hands them all back to the heap. Under the address sanitizer nothing is
// kept, so that every freed block is checked.
//
// The heap grows by 32 MB at a time and asks the system for pages of 2 MB across what it grows by, as does a block of
// 32 MB or more, which the heap maps by itself: a large model's steps read members all over it, and in small pages
// nearly every such read also waits for the table of pages. Where the system gives no large pages, the pages stay
// small, and the heap grows and holds its blocks just the same.
#pragma once

#include <cstddef>

namespace brelm {

/// The least that the bound of a thread's kept blocks comes to, in bytes, and the blocks of one size that it then
/// allows. The bound and the blocks of one size grow together.
constexpr std::size_t kMinCachedBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kMinCachedBlocksOfOneSize = 4096;
/// The most that one thread keeps, in bytes.
constexpr std::size_t kMaxCachedBlockBytes = std::size_t{64} << 20;
/// The share of what a thread holds that it may keep: one part in so many.
constexpr std::size_t kCachedShareOfHeldBytes = 4;

/// Whether freed blocks are kept at all in this build.
bool isBlockCacheOn();

/// The bytes of the blocks that this thread keeps for reuse.
std::size_t getCachedBlockBytes();

/// The most bytes that this thread may keep now, from what it holds.
std::size_t getCachedBlockBound();

/// Hands the blocks that this thread keeps back to the heap.
void releaseCachedBlocks();

/// While it lives, the heap merges each small block that it takes back with its free neighbours at once, rather than
/// setting it aside as it is, to be read again and merged when a large block is next asked for or freed: for letting go
/// of much that was made long before, as clearing the undo list does, where each block set aside would have left the
/// processor's caches by then. Nothing else changes: the heap hands out and counts the same blocks. Not to be nested.
class FreedBlocksMergedAtOnce {
public:
    FreedBlocksMergedAtOnce();
    ~FreedBlocksMergedAtOnce();
    FreedBlocksMergedAtOnce(const FreedBlocksMergedAtOnce&) = delete;
    FreedBlocksMergedAtOnce& operator=(const FreedBlocksMergedAtOnce&) = delete;
};

}  // namespace brelm
