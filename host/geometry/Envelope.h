// A rectangle in the parameter plane of a surface. A new one is not set.
#pragma once

#include "geometry/Interval.h"
#include "geometry/XYZ.h"

namespace brelm {

struct Envelope {
    UV min{1, 1};
    UV max{-1, -1};

    constexpr bool operator==(const Envelope&) const = default;
    constexpr bool isSet() const { return min.u <= max.u && min.v <= max.v; }
    constexpr UV center() const { return (min + max) / 2; }
    constexpr Interval span(int axis) const { return {min[axis], max[axis]}; }
    /// Corners 0 to 3, counter-clockwise from the lowest, so that 2 is the highest.
    constexpr UV getCorner(int index) const {
        return {index == 1 || index == 2 ? max.u : min.u, index >= 2 ? max.v : min.v};
    }
    constexpr bool pntInside(const UV& point, double tolerance = kEpsilon) const {
        return isSet() && span(0).contains(point.u, tolerance) && span(1).contains(point.v, tolerance);
    }
    constexpr void addPoint(const UV& point) {
        *this = !isSet() ? Envelope{point, point}
                         : Envelope{{std::min(min.u, point.u), std::min(min.v, point.v)},
                                    {std::max(max.u, point.u), std::max(max.v, point.v)}};
    }
};

}  // namespace brelm
