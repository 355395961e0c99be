// Where a face or an edge came from. A geometry step gives equal histories equal tags, so that references outlive
// the rebuilding of a solid.
#pragma once

#include <compare>

namespace brelm {

/// A geometry tags its own faces and edges below this. The tags from here on are its element's to give.
inline constexpr int kFirstElementTag = 4096;

enum class FaceOrigin {
    Unknown = -1,
    StartCap = 1,  ///< the profile itself, as the underside of a floor
    EndCap = 2,
    Side = 3,  ///< swept by the profile curve that the index names
    Cut = 5,   ///< left by a plane
};

struct FaceHist {
    FaceOrigin kind = FaceOrigin::Unknown;
    /// A profile curve's tag; for a curve without one, its place among all curves of the profile.
    int index = -1;

    auto operator<=>(const FaceHist&) const = default;
};

enum class EdgeOrigin {
    Unknown = -1,
    StartCap = 1,  ///< the profile curve that the index names
    EndCap = 2,    ///< the same curve at the far end
    Rail = 3,      ///< swept by the start of that curve
    Cut = 5,       ///< where a plane met the face whose tag is the index
    Curve = 27,    ///< made from the curve that the index names
};

struct EdgeHist {
    EdgeOrigin kind = EdgeOrigin::Unknown;
    int index = -1;

    auto operator<=>(const EdgeHist&) const = default;
};

}  // namespace brelm
