// How two geometric figures lie to each other.
#pragma once

namespace brelm {

enum class SetComparisonResult {
    Disjoint = 4,    ///< two curves without a common point, or something parallel to a surface and apart from it
    Crossing = 8,    ///< they meet at isolated points, or two surfaces along curves
    Contained = 16,  ///< the curve lies in the surface
    Contains = 32,   ///< an unbounded curve holds the other curve, or two surfaces are one
    Overlap = 64,    ///< two bounded curves share a stretch
    Failure = 128,   ///< no answer; also a curve that misses a surface without being parallel to it
};

}  // namespace brelm
