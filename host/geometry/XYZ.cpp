/*
 * Implements the vector operations that need a direction or an angle. The projections and the
 * angle about an axis split vectors with vecDecompose, which takes its direction from vecUnit, so
 * a null direction becomes a zero vector and not a division by zero.
 */
#include "geometry/XYZ.h"

#include <ostream>

namespace brelm {

XYZ XYZ::unit() const {
    return vecUnit(*this).value_or(XYZ{});
}

std::ostream& operator<<(std::ostream& out, const XYZ& p) {
    return out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

std::ostream& operator<<(std::ostream& out, const UV& p) {
    return out << '(' << p.u << ", " << p.v << ')';
}

std::optional<XYZ> vecUnit(const XYZ& v) {
    const double length = v.length();
    if (length <= kEpsilon || !std::isfinite(length)) {
        return std::nullopt;
    }
    return v / length;
}

int vecsAreParallel(const XYZ& a, const XYZ& b, double angleTolerance) {
    const std::optional<XYZ> unitA = vecUnit(a);
    const std::optional<XYZ> unitB = vecUnit(b);
    // The cross product of unit vectors has the sine of their angle as its length, small near both
    // 0 and π; the dot product then tells the two apart.
    if (!unitA || !unitB || !vecIsNull(unitA->cross(*unitB), angleTolerance)) {
        return 0;
    }
    return unitA->dot(*unitB) > 0 ? 1 : -1;
}

bool vecsAreOrthogonal(const XYZ& a, const XYZ& b, double angleTolerance) {
    return almostZero(a.unit().dot(b.unit()), angleTolerance);
}

// The arc tangent keeps its precision near 0 and π, where the arc cosine loses half of it.
double vecAngle(const XYZ& a, const XYZ& b) {
    return vecIsNull(a) || vecIsNull(b) ? 0 : std::atan2(a.cross(b).length(), a.dot(b));
}

double vecAngle(const XYZ& from, const XYZ& to, const XYZ& axis) {
    const XYZ a = vecDecompose(from, axis).across.unit();
    const XYZ b = vecDecompose(to, axis).across.unit();
    if (vecIsNull(a) || vecIsNull(b)) {
        return 0;
    }
    // The volume is the signed sine about the axis: X to Y is π/2 about +Z, but 3π/2 about -Z.
    return normalizeAngle(std::atan2(vecVolume(a, b, axis.unit()), a.dot(b)));
}

double normalizeAngle(double angle) {
    constexpr double kRounding = 1e-12;
    // Rounding down handles negative angles too: -π/2 gives -1 whole turns, hence 3π/2.
    const double turn = angle - kTwoPi * std::floor(angle / kTwoPi);
    return turn >= kTwoPi - kRounding || turn <= 0 ? 0 : turn;
}

VecParts vecDecompose(const XYZ& v, const XYZ& direction) {
    // With a null direction, `along` is zero and `across` is all of `v`.
    const XYZ unit = direction.unit();
    const XYZ along = unit * v.dot(unit);
    return {along, v - along};
}

XYZ vecPerpendicular(const XYZ& v) {
    return vecUnit(kZAxis.cross(v.unit())).value_or(kXAxis);
}

XYZ projectOnLine(const XYZ& point, const XYZ& origin, const XYZ& direction) {
    return origin + vecDecompose(point - origin, direction).along;
}

XYZ projectOnPlane(const XYZ& point, const XYZ& origin, const XYZ& normal) {
    return point - vecDecompose(point - origin, normal).along;
}

}  // namespace brelm
