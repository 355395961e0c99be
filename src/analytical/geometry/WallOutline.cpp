/*
 * Places points relative to a wall's outline, and from that sorts its curves into base, top and
 * ends. A point is projected onto the surface, a ray rises from its foot, and the parity of the
 * outline's crossings gives the zone. Base and top curves are those whose two ends are placed
 * alike, while end curves are found by direction and nearness instead. The curves in the results
 * are plain pointers into the caller's loops or list, which must outlive them.
 */
#include "analytical/geometry/WallOutline.h"

#include <map>
#include <utility>

#include "analytical/geometry/CurveLimiting.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Surface.h"
#include "shared/ScalarCompare.h"

namespace trabeon::AnalyticalUtil {
namespace {

/// The least cosine between an end curve of a wall and the wall's upward direction.
constexpr double kUprightCosine = 0.95;

/// Counts where the outline crosses the ray that rises from a point of the surface.
class RisingRay {
public:
    RisingRay(const Surface& surface, const XYZ& foot, const XYZ& up, double tol)
        : m_surface(surface), m_line(GLine::unbound(foot, up)), m_tol(tol) {}

    // Call this with the curves in loop order, because a crossing at a curve's end is judged by
    // the side left by the previous one.
    void cross(const GCurve& curve) {
        // The parameter along the ray stays raw to be compared with the tolerance and zero, while
        // that on the curve is normalized so that its ends are 0 and 1.
        const CurveIntersection met =
            intersectCurves(m_line, curve, Extent::Unbounded, Extent::Bounded, ParamScale::Raw, ParamScale::Normalized);
        for (const CurveCrossing& crossing : met.points) {
            const bool near = std::abs(crossing.firstParam) < m_tol;
            m_onBoundary |= near;
            // The ray's line is unbounded, so crossings below the foot turn up and are dropped
            // here, apart from those within the tolerance. The range test must stand first:
            // counts() also records a side, which a dropped crossing must not change.
            if ((near || crossing.firstParam >= 0) && counts(curve, crossing.secondParam)) {
                ++m_crossings;
            }
        }
    }

    int getCrossings() const { return m_crossings; }

    WallPlacement::Zone getZone() const {
        using enum WallPlacement::Zone;
        // In a rectangular wall a point inside meets only the top, which is odd. A point on the
        // base meets base and top, which is even, and one on the top meets only the top.
        const bool odd = m_crossings % 2 != 0;
        return m_onBoundary ? (odd ? OnTop : OnBase) : (odd ? Inside : Outside);
    }

private:
    /// Two curves that meet on the ray count once where the outline passes through, and twice where it turns back.
    bool counts(const GCurve& curve, double fraction) {
        const bool atStart = scalarAlmostEqual(fraction, 0);
        if (!atStart && !scalarAlmostEqual(fraction, 1)) {
            return true;
        }
        const int side = findSide(curve, atStart ? 0 : 1);
        // Where the outline passes through, the sides are for example 1 and then -1, and only the
        // first counts. Where it turns back they are 1 and 1, and both count.
        const int previous = std::exchange(m_previousSide, side);
        return previous == 0 || previous == side;
    }

    /// The side of the ray to which the curve runs on from its end.
    int findSide(const GCurve& curve, int end) const {
        // The tangent at the last end points out of the curve, so it is reversed to make both
        // cases point into it.
        const XYZ inward = end == 0 ? curve.getEndTangent(0) : -curve.getEndTangent(1);
        const XYZ normal = m_surface.evaluateNormal(m_surface.projectPntToSurf(curve.getEnd(end)).uv);
        // The sign tells on which side of the ray the curve leaves, seen along the surface normal
        // at that very end, so it also works on a curved wall. Zero means that the curve sets off
        // along the ray.
        const double volume = vecVolume(inward, normal, m_line.getDirVec());
        return almostZero(volume) ? 0 : volume > 0 ? 1 : -1;
    }

    const Surface& m_surface;
    GLine m_line;
    double m_tol;
    int m_crossings = 0;
    int m_previousSide = 0;
    bool m_onBoundary = false;
};

std::optional<WallPlacement> placeOnWall(const Surface& surface, const OwnerArr<GCurve>& curves, double tol,
                                         const XYZ& point) {
    const SurfaceProjection foot = surface.projectPntToSurf(point);
    // Lifting the foot by one unit and projecting it back gives the direction in which the surface
    // rises. On a level surface the lifted point falls back onto the foot, and there is no such
    // direction.
    const SurfaceProjection above = surface.projectPntToSurf(foot.point + kZAxis);
    const XYZ up = above.point - foot.point;
    if (vecIsNull(up)) {
        return std::nullopt;
    }
    RisingRay ray(surface, foot.point, up, tol);
    for (const Owner<GCurve>& curve : curves) {
        if (curve) {
            ray.cross(*curve);
        }
    }
    // The second value is set when the point lies off the surface, or when the surface leans so
    // much that the lifted point leaves it.
    return WallPlacement{ray.getZone(), foot.distance > tol || above.distance > tol, ray.getCrossings()};
}

/// The box around the points, as high as the wall.
Outline findColumnAround(const Arr<XYZ>& points, const Outline& wallBox) {
    Outline column;
    for (const XYZ& point : points) {
        column.addPoint(point);
    }
    // The ray runs through the full height of the wall. A box around the points alone would lose
    // the base or top curves, and the parity would be wrong.
    column.min.z = std::min(column.min.z, wallBox.min.z);
    column.max.z = std::max(column.max.z, wallBox.max.z);
    return column;
}

struct EndCurve {
    const GCurve* curve = nullptr;
    double distance = kHuge;
};

EndCurve findEndCurve(const OwnerArr<CurveLoop>& loops, const XYZ& endPoint, const XYZ& direction) {
    std::multimap<double, const GCurve*> upright;
    for (const Owner<CurveLoop>& loop : loops) {
        for (const GCurve& curve : *loop) {
            for (const int end : {0, 1}) {
                const double rise = curve.evaluateDerivatives(curve.getEndParam(end)).first.dot(direction);
                // The cosine allows a lean of about 18 degrees: 10 degrees gives 0.985 and passes,
                // 20 degrees gives 0.94 and does not. The absolute value admits curves that run
                // downwards too.
                if (std::abs(rise) > kUprightCosine) {
                    upright.emplace(rise, &curve);
                }
            }
        }
    }
    EndCurve nearest;
    // The map yields the curves by increasing rise, so those running down come first. As only a
    // smaller distance replaces the choice, they win a tie, and a curve entered for both its ends
    // does no harm.
    for (const auto& [rise, curve] : upright) {
        if (const double distance = curve->projectPoint(endPoint).distance; distance < nearest.distance) {
            nearest = {curve, distance};
        }
    }
    return nearest;
}

}  // namespace

std::optional<Arr<WallPlacement>> determinePlacementOfPoints(const Surface& surface, const OwnerArr<GCurve>& curves,
                                                             double tol, const Arr<XYZ>& points, const Outline* box) {
    std::optional<OwnerArr<GCurve>> near;
    if (box && !points.empty()) {
        // Filtering is only a shortcut for the loop below, but its failure ends the whole call.
        // Without a box the full list is used.
        near = analyticalFilterAnalyticalCurves(findColumnAround(points, *box).withMargin(tol), curves, tol);
        if (!near) {
            return std::nullopt;
        }
    }
    Arr<WallPlacement> placements;
    for (const XYZ& point : points) {
        const std::optional<WallPlacement> placement = placeOnWall(surface, near ? *near : curves, tol, point);
        // One point that cannot be placed voids the result, so the list returned always matches
        // the points one for one.
        if (!placement) {
            return std::nullopt;
        }
        placements.push_back(*placement);
    }
    return placements;
}

std::optional<BaseAndTopCurves> getBaseAndTopWallCurves(const Surface& surface, const OwnerArr<GCurve>& curves,
                                                        double tol) {
    BaseAndTopCurves found;
    for (const Owner<GCurve>& curve : curves) {
        if (!curve) {
            continue;
        }
        // Each curve is tested against the whole outline, so the work grows with the square of
        // their number: four curves make eight rays with four curves each. An upright side has one
        // end on the base and one on the top, and joins neither list.
        const auto ends = determinePlacementOfPoints(surface, curves, tol, {curve->getEnd(0), curve->getEnd(1)});
        if (!ends) {
            return std::nullopt;
        }
        if (ends->front().isOnBase() && ends->back().isOnBase()) {
            found.base.push_back(curve.get());
        } else if (ends->front().isOnTop() && ends->back().isOnTop()) {
            found.top.push_back(curve.get());
        }
    }
    return found;
}

WallEndCurves findEndCurves(const OwnerArr<CurveLoop>& loops, const XYZ& startPoint, const XYZ& endPoint,
                            const XYZ& up) {
    const EndCurve start = findEndCurve(loops, startPoint, up);
    const EndCurve end = findEndCurve(loops, endPoint, up);
    // One curve may not serve both ends. If it is 0.3 from the start and 4 from the end, the start
    // keeps it and the end gets null; at equal distances the end keeps it. When neither end has a
    // curve, both results are null.
    if (start.curve != end.curve) {
        return {start.curve, end.curve};
    }
    return start.distance >= end.distance ? WallEndCurves{nullptr, end.curve} : WallEndCurves{start.curve, nullptr};
}

}  // namespace trabeon::AnalyticalUtil
