// The tolerances and constants that all geometry shares. Lengths are feet and angles radians.
#pragma once

#include <numbers>

namespace brelm {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = 2 * kPi;

/// Lengths and angles that differ by no more than this are the same.
inline constexpr double kEpsilon = 1e-9;
/// Points this close together count as one vertex of a loop or a solid.
inline constexpr double kVertexTolerance = 0.0005233832795;
/// No curve of a model is shorter than this.
inline constexpr double kShortCurveTolerance = 0.0025602645572916664;
/// Directions within a tenth of a degree are the same to the eye.
inline constexpr double kAngleTolerance = kPi / 1800;
/// Larger than any coordinate of a model.
inline constexpr double kHuge = 1e30;

constexpr bool almostZero(double value, double tolerance = kEpsilon) {
    return value <= tolerance && value >= -tolerance;
}

constexpr bool almostEqual(double a, double b, double tolerance = kEpsilon) {
    return almostZero(a - b, tolerance);
}

constexpr double degreesToRadians(double degrees) {
    return degrees * kPi / 180;
}
constexpr double radiansToDegrees(double radians) {
    return radians * 180 / kPi;
}

}  // namespace brelm
