/*
 * Finds the plan angle at which two members meet from their end tangents, and picks a member's
 * outermost long edges at one end.
 */
#include "families/positioning/JoinGeometry.h"

#include <algorithm>

#include "essentials/drivers/CurveDriver.h"

namespace brelm {

JoinAngle getJoinAngle(const CurveDriver& first, int firstEnd, const CurveDriver& second, int secondEnd) {
    // Tangents follow their curves, so at end 0 the first points away from the join, and at end 1
    // the second points into it.
    const std::array<bool, 2> reversed{firstEnd == 0, secondEnd == 1};
    const XYZ in = first.getTangAtEnd(firstEnd) * (reversed[0] ? -1 : 1);
    const XYZ out = second.getTangAtEnd(secondEnd) * (reversed[1] ? -1 : 1);
    // Going in along +X and out along +Y gives atan2(1, 0), a quarter turn to the left. Doubling
    // straight back also counts as collinear.
    return {std::atan2(vecCross2d(in, out), in.withZ(0).dot(out)), almostZero(vecCross2d(in, out)), reversed};
}

std::optional<std::array<const GCurve*, 2>> AdjustEndGStep::getCurvesForJoin(const OwnerArr<GCurve>& edges,
                                                                             const GCurve& center, int end,
                                                                             const XYZ& normal) {
    if (edges.size() < 2) {
        return std::nullopt;
    }
    const XYZ left = normal.cross(center.getEndTangent(end));
    // The least distance to the left is the rightmost edge. The result puts the left edge first
    // and points into the caller's edges, which must outlive it.
    const auto [rightmost, leftmost] =
        std::ranges::minmax_element(edges, {}, [&](const Owner<GCurve>& edge) { return edge->getEnd(end).dot(left); });
    return std::array<const GCurve*, 2>{leftmost->get(), rightmost->get()};
}

}  // namespace brelm
