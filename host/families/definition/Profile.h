// The cross-section of a family's solid: closed loops of lines and arcs whose corners are formulas.
//
// Seen from the end of a framing member, u is its y and v its z; seen from above a column or footing, u is x and v y.
#pragma once

#include <optional>

#include "families/definition/Formula.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

struct ProfileCorner {
    static const PersistentClass<ProfileCorner> kClass;

    Formula u = 0;
    Formula v = 0;
    /// Rounds the corner between two lines with this radius, in feet.
    Formula fillet = 0;
    /// Makes the edge to the next corner an arc that turns left through this angle in radians, or right for a negative
    /// one.
    double turn = 0;
};

using ProfileLoop = Arr<ProfileCorner>;
/// The outer loop, then its holes.
using Profile = Arr<ProfileLoop>;

/// The curves of a loop, with u and v along the frame's x and y axes. Nothing when the values leave no such loop: a
/// fillet that does not fit, say. Corners that fall together count as one.
std::optional<CurveLoop> evaluateLoop(const ProfileLoop& loop, const FormulaValues& values, const Trf& frame = {});

/// The line between the points, or the arc that turns through the angle about the normal.
Owner<GCurve> makeLineOrArc(const XYZ& start, const XYZ& end, double turn, const XYZ& normal = kZAxis);

// Common loops, centred on the origin.

ProfileLoop rectangleLoop(const Formula& width, const Formula& height, const Formula& fillet = 0);
/// Two half circles.
ProfileLoop circleLoop(const Formula& diameter);
ProfileLoop iShapeLoop(const Formula& width, const Formula& height, const Formula& flangeThickness,
                       const Formula& webThickness, const Formula& webFillet = 0);

}  // namespace brelm
