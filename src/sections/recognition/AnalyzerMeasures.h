// How an analyser reads the end that it measures: the points of the fitted outline in the pattern frame, their
// roundings, and the radius and slope of each group.
#pragma once

#include <cmath>
#include <span>

#include "sections/recognition/SectionOutline.h"

namespace trabeon {

class OutlineReading {
public:
    OutlineReading(const Section& section, SectionDimensions& dim) : m_shape(section.outer), m_dim(dim) {}

    double x(int k) const { return m_shape.at(k).x; }
    double y(int k) const { return m_shape.at(k).y; }
    /// The ends of the rounding at point k; the point itself where the corner is sharp.
    const XYZ& S(int k) const { return m_shape.points[k].roundingStart; }
    const XYZ& E(int k) const { return m_shape.points[k].roundingEnd; }
    double R(int group) const { return m_dim.getRadius(group); }
    double A(int group) const { return m_dim.getAngle(group); }
    double W() const { return m_dim.slots[11]; }
    double H() const { return m_dim.slots[0]; }
    double& slot(int index) { return m_dim.slots[index]; }

private:
    const Shape& m_shape;
    SectionDimensions& m_dim;
};

/// Two measures agree when they differ by less than 1e-5, or by less than the tolerance given.
inline bool agree(double a, double b, double within = 1e-5) {
    return std::abs(a - b) < within;
}

/// Each with the next.
inline bool allAgree(std::initializer_list<double> values) {
    for (auto it = values.begin(); it + 1 < values.end(); ++it) {
        if (!agree(*it, *(it + 1))) {
            return false;
        }
    }
    return true;
}

/// Cold-formed sections are bent from one sheet, so an outer bend's radius is the inner one's plus the thickness.
inline bool followsBendRule(const SectionDimensions& dim, double thickness) {
    return agree(dim.getRadius(1) + thickness, dim.getRadius(2));
}

/// What a recognised section knows of its properties.
inline constexpr std::array<double, 15> kNoProperties{};

void appendPattern(ShapePattern& pattern, std::span<const ShapePatternSegment> segments);

}  // namespace trabeon
