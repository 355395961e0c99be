// What a miter between two members is worked out from.
#pragma once

#include <array>
#include <optional>

#include "geometry/curves/GCurve.h"

namespace brelm {

class CurveDriver;

struct JoinAngle {
    /// In plan, in radians, from the way into the join along the first member to the way out along the second; left is
    /// positive.
    double angle = 0;
    /// Seen from above the two run in one line, so the angle says nothing.
    bool collinear = false;
    /// For each member: its tangent must be reversed to run that way.
    std::array<bool, 2> reversed{};
};

JoinAngle getJoinAngle(const CurveDriver& first, int firstEnd, const CurveDriver& second, int secondEnd);

namespace AdjustEndGStep {

/// Of a member's long edges, the leftmost and the rightmost at one end, seen from the tip of the normal and in the
/// direction of the centre curve. Nothing for fewer than two.
std::optional<std::array<const GCurve*, 2>> getCurvesForJoin(const OwnerArr<GCurve>& edges, const GCurve& center,
                                                             int end, const XYZ& normal);

}  // namespace AdjustEndGStep

}  // namespace brelm
