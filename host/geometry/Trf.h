// An affine transform of space, held as the images of the origin and of the three axes. It also serves as a frame.
#pragma once

#include <array>
#include <optional>

#include "geometry/XYZ.h"

namespace brelm {

struct Trf {
    XYZ origin;
    std::array<XYZ, 3> basis{kXAxis, kYAxis, kZAxis};

    static constexpr Trf frame(const XYZ& origin, const XYZ& x, const XYZ& y, const XYZ& z) {
        return {origin, {x, y, z}};
    }
    static constexpr Trf translation(const XYZ& offset) { return {offset}; }
    /// A right-handed turn about the axis through `pivot`; quarter turns are exact.
    static Trf rotation(const XYZ& axis, double angle, const XYZ& pivot = kOrigin);
    static Trf mirror(const XYZ& planeOrigin, const XYZ& planeNormal);
    static Trf scaling(double factor, const XYZ& center = kOrigin);
    /// The rigid motion with the smallest turn that carries one point and direction onto another. Nothing when the
    /// directions are opposite or null, since no turn is then the smallest.
    static std::optional<Trf> minimalTransform(const XYZ& fromPoint, const XYZ& fromDirection, const XYZ& toPoint,
                                               const XYZ& toDirection);

    void setToTranslation(const XYZ& offset) { *this = translation(offset); }
    void setToRotation(const XYZ& axis, double angle) { *this = rotation(axis, angle); }
    void setToRotationAtPoint(const XYZ& axis, double angle, const XYZ& pivot) { *this = rotation(axis, angle, pivot); }
    void setToMirror(const XYZ& planeOrigin, const XYZ& planeNormal) { *this = mirror(planeOrigin, planeNormal); }

    constexpr const XYZ& getTransformedOrigin() const { return origin; }
    constexpr const XYZ& getTransformedBasisVector(int axis) const { return basis[axis]; }
    constexpr const std::array<XYZ, 3>& getVectors() const { return basis; }
    constexpr void setTransformedOrigin(const XYZ& point) { origin = point; }

    constexpr XYZ transformVector(const XYZ& v) const { return basis[0] * v.x + basis[1] * v.y + basis[2] * v.z; }
    constexpr XYZ transformPoint(const XYZ& p) const { return origin + transformVector(p); }
    /// The unit normal of the image of a plane, pointing to the image of the side that `normal` pointed to.
    XYZ transformNormal(const XYZ& normal) const;

    /// `outer * inner` applies `inner` first.
    constexpr Trf operator*(const Trf& inner) const {
        return frame(transformPoint(inner.origin), transformVector(inner.basis[0]), transformVector(inner.basis[1]),
                     transformVector(inner.basis[2]));
    }
    static constexpr Trf concatTrf(const Trf& outer, const Trf& inner) { return outer * inner; }
    /// Nothing when the transform flattens space.
    [[nodiscard]] std::optional<Trf> invert() const;
    /// The inverse of a transform that is known to have one, as every placement does; else the identity.
    [[nodiscard]] Trf inverse() const { return invert().value_or(Trf{}); }

    constexpr double determinant() const { return vecVolume(basis[0], basis[1], basis[2]); }
    constexpr bool hasReflection() const { return determinant() < 0; }
    /// The factor by which a conformal transform stretches lengths.
    double getScale() const { return basis[0].length(); }
    /// Whether it keeps angles: a rigid motion or a mirror, possibly with a uniform scale.
    bool isConformal() const;
    bool isTranslation() const;
    bool isIdentity() const { return isTranslation() && vecIsNull(origin); }
    /// Whether it sends all space to one point.
    bool isNull() const { return vecIsNull(basis[0]) && vecIsNull(basis[1]) && vecIsNull(basis[2]); }
    bool isFinite() const;
    /// Squares up axes that have drifted. False, changing nothing, when they are too far out to be meant as conformal.
    bool conformalize();

    bool isAlmostEqual(const Trf& other, double tolerance = kEpsilon) const;
    constexpr bool operator==(const Trf&) const = default;
};

}  // namespace brelm
