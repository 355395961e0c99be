// An axis-aligned box in space. A new one is empty; one of zero thickness is not.
#pragma once

#include "geometry/Interval.h"
#include "geometry/XYZ.h"

namespace brelm {

struct Trf;

struct Outline {
    XYZ min{kHuge, kHuge, kHuge};
    XYZ max{-kHuge, -kHuge, -kHuge};

    static constexpr Outline at(const XYZ& point) { return {point, point}; }
    /// The box between two opposite corners in any order.
    static Outline around(const XYZ& a, const XYZ& b);

    constexpr bool operator==(const Outline&) const = default;
    constexpr bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }

    constexpr const XYZ& getMinimumPoint() const { return min; }
    constexpr const XYZ& getMaximumPoint() const { return max; }
    constexpr XYZ center() const { return midpoint(min, max); }
    constexpr XYZ size() const { return max - min; }
    constexpr Interval span(int axis) const { return {min[axis], max[axis]}; }
    /// Corners 0 to 7: bits 0, 1 and 2 choose the upper x, y and z.
    constexpr XYZ getCorner(int index) const {
        return {index & 1 ? max.x : min.x, index & 2 ? max.y : min.y, index & 4 ? max.z : min.z};
    }

    constexpr void setMinimumPoint(const XYZ& point) { min = point; }
    constexpr void setMaximumPoint(const XYZ& point) { max = point; }
    void setOutline(const XYZ& a, const XYZ& b) { *this = around(a, b); }
    constexpr void makeEmpty() { *this = {}; }
    void addPoint(const XYZ& point);
    void add(const Outline& other);
    /// Grows every side by the margin. An empty box stays empty.
    void addMargin(double margin);
    /// Scales the box about its centre.
    void inflate(double factor);
    /// Keeps what both boxes hold. False, leaving this one empty, when they lie apart.
    bool setToIntersection(const Outline& other);

    [[nodiscard]] Outline withMargin(double margin) const;
    /// The smallest box around the transformed corners.
    [[nodiscard]] Outline transformed(const Trf& trf) const;

    // The tolerance grows this box, or shrinks it when negative; touching counts. An empty box meets nothing.
    bool contains(const XYZ& point, double tolerance = kEpsilon) const;
    bool containsOtherOutline(const Outline& other, double tolerance = kEpsilon) const;
    bool intersects(const Outline& other, double tolerance = kEpsilon) const;

    bool isAlmostEqual(const Outline& other, double tolerance = kEpsilon) const;
};

std::ostream& operator<<(std::ostream& out, const Outline& box);

}  // namespace brelm
