// A path says where a node sits in the analytical octree. Its lowest three bits hold the depth, 0 for the root, and
// each further group of three the octant taken at one level. Paths are stored in files.
#pragma once

#include <cstdint>

#include "shared/Trabeon.h"

namespace trabeon {

using OctreePath = std::uint32_t;
using OctreePaths = Set<OctreePath>;

inline constexpr OctreePath kOctreeRootPath = 0;
inline constexpr int kMaxOctreeDepth = 7;
/// An octant's number has 4 set for the upper half in x, 2 in y and 1 in z.
inline constexpr int kNumOctants = 8;

constexpr int depthOfPath(OctreePath path) {
    return path & 7;
}

/// `level` counts from 1.
constexpr int octantOfPath(OctreePath path, int level) {
    return (path >> 3 * level) & 7;
}

constexpr OctreePath childPath(OctreePath path, int octant) {
    const int depth = depthOfPath(path) + 1;
    return depth | (path & ~7u) | (octant << 3 * depth);
}

/// Not for the root.
constexpr OctreePath parentPath(OctreePath path) {
    const int depth = depthOfPath(path);
    return (depth - 1) | (path & ((1u << 3 * depth) - 1) & ~7u);
}

}  // namespace trabeon
