// Whether two beams can be mitered, and the line and the plane along which they then meet.
#pragma once

#include <array>
#include <optional>

#include "foundation/Err.h"
#include "geometry/surfaces/Plane.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class GCurve;
}  // namespace brelm

namespace trabeon {

using MiterLine = std::array<XYZ, 2>;

/// The points at which the side edges of two beam ends cross, in the plane in which the beams meet. `Err::Parallel`
/// when they run in one line.
Err getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd, MiterLine& line);

/// Its normal points back into the beam. For beams that run in one line it is the square end, and points out.
std::optional<Plane> computeMiterPlane(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd);

/// The curve that a beam's miters are measured from: its insertion curve if it is justified, and else its centre line.
/// Null without one.
Owner<GCurve> getMiterAxis(const FamilyInstance& beam);

/// Two beams of one type, in one of the two kinds of common plane.
bool canMiterBeams(const FamilyInstance& a, const FamilyInstance& b);
/// Besides that, both ends are extended and allowed to join.
bool canMiterEnds(const FamilyInstance& a, int endA, const FamilyInstance& b, int endB);
bool inCommonVerticalPlane(const FamilyInstance& a, const FamilyInstance& b);
/// They share a work plane, or the planes of their curves coincide, and neither section is turned.
bool inCommonPlaneNoOffset(const FamilyInstance& a, const FamilyInstance& b);

}  // namespace trabeon
