// The octree's self-check: builds a second tree from the elements' present boxes, and writes a journal comment for each
// node at which the stored tree differs from it. It repairs nothing.
#pragma once

namespace trabeon {

enum class OctreeCheckMode { normal = 0, rebuilding = 1, comparing = 2 };

/// One for all documents. Only `rebuilding` changes how the octree behaves.
extern OctreeCheckMode s_octreeCheckMode;

inline bool isOctreeCheckRebuilding() {
    return s_octreeCheckMode == OctreeCheckMode::rebuilding;
}

}  // namespace trabeon
