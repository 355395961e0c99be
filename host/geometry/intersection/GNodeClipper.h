// Clips curves to a convex region: the side of each of some planes that its normal points to.
#pragma once

#include <cstdint>

#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

enum class NodeClipStatus : std::uint32_t { Untouched = 0, Clipped = 1, Outside = 0x80000000 };

struct ClippedCurve {
    NodeClipStatus status = NodeClipStatus::Outside;
    /// What lies inside, in order along the curve and with its parameters; nothing unless the status is Clipped.
    OwnerArr<GCurve> pieces;
};

class GNodeClipper {
public:
    explicit GNodeClipper(Arr<Plane> planes) : m_planes(std::move(planes)) {}
    /// Keeps the inside of a box.
    explicit GNodeClipper(const Outline& box);

    /// What lies on a plane is kept, but a curve that only touches the region at a point is outside.
    ClippedCurve clipGNode(const GCurve& curve) const;
    /// The parameters of what is kept, rising.
    Arr<Interval> findKeptRanges(const GCurve& curve) const;
    bool contains(const XYZ& point) const;

private:
    Arr<Plane> m_planes;
};

}  // namespace brelm
