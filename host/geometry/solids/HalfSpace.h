// One side of a plane, in the bare form that cutting works with.
#pragma once

#include "geometry/XYZ.h"

namespace brelm {

/// A point this close to a cutting plane lies on it. Far above the rounding errors of a site some miles across,
/// far below anything that is built.
inline constexpr double kOnPlaneTolerance = 1e-8;

struct HalfSpace {
    XYZ origin;
    /// The unit normal of the plane, pointing into the half-space.
    XYZ inward;

    /// Negative outside.
    constexpr double depthOf(const XYZ& point) const { return (point - origin).dot(inward); }
    constexpr HalfSpace opposite() const { return {origin, -inward}; }

    /// 1 inside, -1 outside, 0 on the plane.
    constexpr int sideOf(const XYZ& point) const {
        const double depth = depthOf(point);
        return depth > kOnPlaneTolerance ? 1 : depth < -kOnPlaneTolerance ? -1 : 0;
    }
};

}  // namespace brelm
