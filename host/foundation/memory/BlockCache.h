// The host's own front to the heap for small blocks. Each thread keeps the blocks of up to 1,032 bytes that it frees,
// by size, and hands them out again first, last freed first: an edit and its undo free and allocate tens of thousands
// of such blocks, and finding room for each anew in a heap that holds a large model costs several times more than
// reusing a block that was freed a moment ago. What a thread keeps is bounded; clearing a document's undo list hands it
// all back to the heap. Under the address sanitizer nothing is kept, so that every freed block is checked.
#pragma once

#include <cstddef>

namespace brelm {

/// The most that one thread keeps, in bytes, and the most blocks that it keeps of one size.
constexpr std::size_t kMaxCachedBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxCachedBlocksOfOneSize = 4096;

/// Whether freed blocks are kept at all in this build.
bool isBlockCacheOn();

/// The bytes of the blocks that this thread keeps for reuse.
std::size_t getCachedBlockBytes();

/// Hands the blocks that this thread keeps back to the heap.
void releaseCachedBlocks();

}  // namespace brelm
