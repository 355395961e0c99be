// A closed range of numbers: the parameters of a curve, or a span of heights.
#pragma once

#include <algorithm>

#include "geometry/Tolerances.h"

namespace brelm {

struct Interval {
    double low = 0;
    double high = 0;

    /// The range between two numbers in either order.
    static constexpr Interval between(double a, double b) { return {std::min(a, b), std::max(a, b)}; }
    /// The range that holds nothing until a value is added.
    static constexpr Interval empty() { return {kHuge, -kHuge}; }
    static constexpr Interval everything() { return {-kHuge, kHuge}; }

    constexpr double operator[](int end) const { return end == 0 ? low : high; }
    constexpr double& operator[](int end) { return end == 0 ? low : high; }
    constexpr bool operator==(const Interval&) const = default;

    constexpr bool isEmpty() const { return low > high; }
    constexpr double length() const { return high - low; }
    constexpr double middle() const { return (low + high) / 2; }
    constexpr double at(double fraction) const { return (1 - fraction) * low + fraction * high; }
    constexpr double clamp(double value) const { return std::max(low, std::min(value, high)); }
    constexpr bool contains(double value, double tolerance = kEpsilon) const {
        return value >= low - tolerance && value <= high + tolerance;
    }
    constexpr Interval widened(double margin) const { return {low - margin, high + margin}; }
    /// Empty, with a negative length, when the two lie apart.
    constexpr Interval common(const Interval& other) const {
        return {std::max(low, other.low), std::min(high, other.high)};
    }
    constexpr void add(double value) { *this = {std::min(low, value), std::max(high, value)}; }
};

/// Whether the common length exceeds the tolerance, so that touching intervals meet only at a negative one.
constexpr bool intersectTwoIntervals(const Interval& a, const Interval& b, double tolerance) {
    return a.common(b).length() > tolerance;
}

}  // namespace brelm
