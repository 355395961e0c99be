// Points and vectors in space (XYZ) and in a parameter plane (UV), and the vector algebra on them.
#pragma once

#include <cmath>
#include <iosfwd>
#include <optional>

#include "geometry/Tolerances.h"

namespace brelm {

struct XYZ {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr XYZ operator-() const { return {-x, -y, -z}; }
    constexpr XYZ operator+(const XYZ& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr XYZ operator-(const XYZ& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr XYZ operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr XYZ operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr XYZ& operator+=(const XYZ& v) { return *this = *this + v; }
    constexpr XYZ& operator-=(const XYZ& v) { return *this = *this - v; }
    constexpr XYZ& operator*=(double s) { return *this = *this * s; }
    constexpr XYZ& operator/=(double s) { return *this = *this / s; }
    /// Exact; geometry compares with vecAlmostEqual.
    constexpr bool operator==(const XYZ&) const = default;

    constexpr double dot(const XYZ& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr XYZ cross(const XYZ& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    constexpr double lengthSquared() const { return dot(*this); }
    double length() const { return std::sqrt(lengthSquared()); }
    /// The zero vector when this one is too short to have a direction.
    XYZ unit() const;
    constexpr XYZ withZ(double height) const { return {x, y, height}; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

constexpr XYZ operator*(double s, const XYZ& v) {
    return v * s;
}

inline constexpr XYZ kOrigin{0, 0, 0};
inline constexpr XYZ kXAxis{1, 0, 0};
inline constexpr XYZ kYAxis{0, 1, 0};
inline constexpr XYZ kZAxis{0, 0, 1};

struct UV {
    double u = 0;
    double v = 0;

    constexpr double operator[](int axis) const { return axis == 0 ? u : v; }
    constexpr double& operator[](int axis) { return axis == 0 ? u : v; }

    constexpr UV operator-() const { return {-u, -v}; }
    constexpr UV operator+(const UV& p) const { return {u + p.u, v + p.v}; }
    constexpr UV operator-(const UV& p) const { return {u - p.u, v - p.v}; }
    constexpr UV operator*(double s) const { return {u * s, v * s}; }
    constexpr UV operator/(double s) const { return {u / s, v / s}; }
    constexpr UV& operator+=(const UV& p) { return *this = *this + p; }
    constexpr UV& operator-=(const UV& p) { return *this = *this - p; }
    constexpr bool operator==(const UV&) const = default;

    constexpr double dot(const UV& p) const { return u * p.u + v * p.v; }
    constexpr double cross(const UV& p) const { return u * p.v - v * p.u; }
    double length() const { return std::sqrt(dot(*this)); }
};

constexpr UV operator*(double s, const UV& p) {
    return p * s;
}

std::ostream& operator<<(std::ostream& out, const XYZ& p);
std::ostream& operator<<(std::ostream& out, const UV& p);

constexpr double vecDot(const XYZ& a, const XYZ& b) {
    return a.dot(b);
}
constexpr XYZ vecCross(const XYZ& a, const XYZ& b) {
    return a.cross(b);
}
/// The signed volume that three vectors span; positive when they are right-handed.
constexpr double vecVolume(const XYZ& a, const XYZ& b, const XYZ& c) {
    return a.cross(b).dot(c);
}
constexpr XYZ vecLinCom(double s, const XYZ& a, double t, const XYZ& b) {
    return s * a + t * b;
}
constexpr XYZ midpoint(const XYZ& a, const XYZ& b) {
    return (a + b) / 2;
}
/// Exactly `a` at fraction 0 and exactly `b` at 1.
constexpr XYZ interpolate(const XYZ& a, const XYZ& b, double fraction) {
    return vecLinCom(1 - fraction, a, fraction, b);
}

inline double vecLength(const XYZ& v) {
    return v.length();
}
inline double vecDist(const XYZ& a, const XYZ& b) {
    return (a - b).length();
}
constexpr bool vecIsNull(const XYZ& v, double tolerance = kEpsilon) {
    return v.lengthSquared() <= tolerance * tolerance;
}
constexpr bool vecAlmostEqual(const XYZ& a, const XYZ& b, double tolerance = kEpsilon) {
    return vecIsNull(a - b, tolerance);
}

/// Nothing when the vector is too short to have a direction.
std::optional<XYZ> vecUnit(const XYZ& v);
inline XYZ asUnitOrZero(const XYZ& v) {
    return v.unit();
}

/// 1 for the same direction, -1 for opposite ones, else 0; a null vector is parallel to nothing.
int vecsAreParallel(const XYZ& a, const XYZ& b, double angleTolerance = kEpsilon);
inline int vecsAreParallelApprox(const XYZ& a, const XYZ& b) {
    return vecsAreParallel(a, b, kAngleTolerance);
}
/// A null vector is orthogonal to everything.
bool vecsAreOrthogonal(const XYZ& a, const XYZ& b, double angleTolerance = kEpsilon);

/// The angle between two vectors, in [0, π].
double vecAngle(const XYZ& a, const XYZ& b);
/// The right-handed turn about `axis` from one vector to the other, both seen along it, in [0, 2π).
double vecAngle(const XYZ& from, const XYZ& to, const XYZ& axis);
/// The same angle in [0, 2π); one that falls a rounding error short of a full turn is 0.
double normalizeAngle(double angle);

struct VecParts {
    XYZ along;
    XYZ across;
};
/// Splits a vector into its part along a direction of any length and the rest.
VecParts vecDecompose(const XYZ& v, const XYZ& direction);
/// A unit vector at right angles to `v`: the horizontal one to its left, or +X when `v` is vertical.
XYZ vecPerpendicular(const XYZ& v);

/// The foot of a point on a line or a plane; direction and normal may have any length.
XYZ projectOnLine(const XYZ& point, const XYZ& origin, const XYZ& direction);
XYZ projectOnPlane(const XYZ& point, const XYZ& origin, const XYZ& normal);

// The same measures in plan, where heights are ignored.
constexpr double vecCross2d(const XYZ& a, const XYZ& b) {
    return a.x * b.y - a.y * b.x;
}
constexpr double vecCross2d(const UV& a, const UV& b) {
    return a.cross(b);
}
inline double vecLength2d(const XYZ& v) {
    return v.withZ(0).length();
}
inline double vecDist2d(const XYZ& a, const XYZ& b) {
    return vecLength2d(a - b);
}
constexpr bool vecIsNull2d(const XYZ& v, double tolerance = kEpsilon) {
    return vecIsNull(v.withZ(0), tolerance);
}
constexpr bool vecAlmostEqual2d(const XYZ& a, const XYZ& b, double tolerance = kEpsilon) {
    return vecIsNull2d(a - b, tolerance);
}
inline int vecsAreParallel2d(const XYZ& a, const XYZ& b) {
    return vecsAreParallel(a.withZ(0), b.withZ(0));
}

}  // namespace brelm
