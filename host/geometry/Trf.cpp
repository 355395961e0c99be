/*
 * Builds turns, mirrors, scalings and smallest turns between directions, and inverts, tests and
 * squares up transforms. The turn, mirror and scaling builders work out the axes first, then let
 * keepingFixed choose the origin that holds the given point still. isConformal and conformalize
 * share one test of the axes, the first at a strict tolerance and the second at a loose one.
 */
#include "geometry/Trf.h"

#include <algorithm>

namespace brelm {
namespace {

// The sine or cosine of a whole number of quarter turns, without the dust that π's rounding leaves.
double withoutDust(double value) {
    // The cosine of kHalfPi comes out near 6e-17 and becomes 0 here, so a quarter turn of X about
    // Z is exactly Y.
    return almostZero(value, 1e-15) ? 0 : value;
}

Trf keepingFixed(Trf linear, const XYZ& point) {
    // Solves origin + L(point) = point; whatever origin came in is overwritten.
    linear.origin = point - linear.transformVector(point);
    return linear;
}

bool axesAreSquare(const Trf& trf, double tolerance) {
    const double scale = trf.getScale();
    for (int i = 0; i < 3; ++i) {
        if (!almostEqual(trf.basis[i].length(), scale, tolerance * scale) ||
            !vecsAreOrthogonal(trf.basis[i], trf.basis[(i + 1) % 3], tolerance)) {
            return false;
        }
    }
    // Three null axes pass the loop, since their lengths agree and null vectors count as
    // orthogonal, so zero scale is refused here.
    return scale > kEpsilon;
}

}  // namespace

Trf Trf::rotation(const XYZ& axis, double angle, const XYZ& pivot) {
    Trf turn;
    const std::optional<XYZ> unit = vecUnit(axis);
    if (!unit) {
        return turn;
    }
    const double cosine = withoutDust(std::cos(angle));
    const double sine = withoutDust(std::sin(angle));
    for (XYZ& v : turn.basis) {
        const auto [along, across] = vecDecompose(v, *unit);
        // Only the part across the axis turns; the cross product is that part a quarter turn
        // further on.
        v = along + across * cosine + unit->cross(v) * sine;
    }
    return keepingFixed(turn, pivot);
}

Trf Trf::mirror(const XYZ& planeOrigin, const XYZ& planeNormal) {
    Trf reflection;
    for (XYZ& v : reflection.basis) {
        v -= 2 * vecDecompose(v, planeNormal).along;
    }
    return keepingFixed(reflection, planeOrigin);
}

Trf Trf::scaling(double factor, const XYZ& center) {
    return keepingFixed(frame(kOrigin, kXAxis * factor, kYAxis * factor, kZAxis * factor), center);
}

std::optional<Trf> Trf::minimalTransform(const XYZ& fromPoint, const XYZ& fromDirection, const XYZ& toPoint,
                                         const XYZ& toDirection) {
    if (vecIsNull(fromDirection) || vecIsNull(toDirection) || vecsAreParallel(fromDirection, toDirection) == -1) {
        return std::nullopt;
    }
    // Directions that already agree give a cross product too short for an axis, so rotation
    // answers the identity and the motion is a plain shift.
    Trf motion = rotation(fromDirection.unit().cross(toDirection.unit()), vecAngle(fromDirection, toDirection));
    motion.origin = toPoint - motion.transformVector(fromPoint);
    return motion;
}

XYZ Trf::transformNormal(const XYZ& normal) const {
    // Cross products of the axes carry normals correctly under uneven scale: with X doubled, (1,
    // 1, 0) becomes (1, 2, 0) before scaling to unit length. A mirror flips their sign, which the
    // division below undoes.
    const XYZ image =
        basis[1].cross(basis[2]) * normal.x + basis[2].cross(basis[0]) * normal.y + basis[0].cross(basis[1]) * normal.z;
    const double length = image.length();
    return length > 0 ? image / (hasReflection() ? -length : length) : XYZ{};
}

std::optional<Trf> Trf::invert() const {
    const double volume = determinant();
    // Measured against the axis lengths, so a uniform scale of 0.001, with volume 1e-9, still
    // inverts. The negated comparison also turns away NaN.
    if (!(std::abs(volume) > kEpsilon * basis[0].length() * basis[1].length() * basis[2].length())) {
        return std::nullopt;
    }
    Trf inverted;
    for (int row = 0; row < 3; ++row) {
        const XYZ cofactors = basis[(row + 1) % 3].cross(basis[(row + 2) % 3]) / volume;
        for (int column = 0; column < 3; ++column) {
            inverted.basis[column][row] = cofactors[column];
        }
    }
    inverted.origin = -inverted.transformVector(origin);
    return inverted;
}

bool Trf::isConformal() const {
    return axesAreSquare(*this, kEpsilon);
}

bool Trf::isTranslation() const {
    return isAlmostEqual(translation(origin));
}

bool Trf::isFinite() const {
    return origin.isFinite() && std::ranges::all_of(basis, &XYZ::isFinite);
}

bool Trf::conformalize() {
    if (!axesAreSquare(*this, kAngleTolerance)) {
        return false;
    }
    const double meanScale = std::cbrt(std::abs(determinant()));
    const double scale = almostEqual(meanScale, 1, kAngleTolerance) ? 1 : meanScale;
    const XYZ x = basis[0].unit();
    const XYZ y = vecDecompose(basis[1], x).across.unit();
    // X keeps its direction, Y loses its part along X, and Z is rebuilt from both, negated for a
    // mirror so that handedness survives.
    basis = {x * scale, y * scale, x.cross(y) * (hasReflection() ? -scale : scale)};
    return true;
}

bool Trf::isAlmostEqual(const Trf& other, double tolerance) const {
    const auto same = [tolerance](const XYZ& a, const XYZ& b) { return vecAlmostEqual(a, b, tolerance); };
    return same(origin, other.origin) && std::ranges::equal(basis, other.basis, same);
}

}  // namespace brelm
