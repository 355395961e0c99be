/*
 * Finds where a point lands on a leader's curve or surface when it may move only in plan or only
 * in height. A curve is tried first and a surface only when there is no curve; with neither, the
 * answer is nothing. Helpers propose a place, and the tolerance is applied to it afterwards.
 */
#include "analysis/AnalyticalAutodetectTarget.h"

#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"

namespace brelm {
namespace {

std::optional<XYZ> nearestCrossing(const Surface& surface, const XYZ& point, const XYZ& direction) {
    std::optional<XYZ> nearest;
    // A vertical direction flattened with withZ(0) arrives here as null and has no line to
    // intersect.
    if (vecIsNull(direction)) {
        return nearest;
    }
    const GLine line = GLine::unbound(point, direction);
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(surface, line, Extent::Unbounded).points) {
        if (!nearest || vecDist(crossing.point, point) < vecDist(*nearest, point)) {
            nearest = crossing.point;
        }
    }
    return nearest;
}

XYZ reachCurveInPlan(const GCurve& curve, const XYZ& point) {
    const auto* line = dynamic_cast<const GLine*>(&curve);
    if (line && std::abs(line->getDirVec().z) > kAngleTolerance) {
        // Slides along the line to the point's height: from origin (0, 0, 0) with direction (0.6,
        // 0, 0.8), height 4 gives parameter 5 and the place (3, 0, 4).
        return line->evaluate((point.z - line->getOrigin().z) / line->getDirVec().z).withZ(point.z);
    }
    return curve.projectPoint(point).point.withZ(point.z);
}

/// A slanted member's end keeps to the member's own line, so that its line stays where its followers found it; any
/// other end moves straight up or down.
XYZ reachCurveInHeight(const GCurve& curve, const XYZ& point, const XYZ& along) {
    // Scaling by the length lets `along` be of any size; a null one fails the test and goes
    // vertical.
    if (std::abs(along.z) > kAngleTolerance * along.length()) {
        if (const auto crossing = intersectCurvesNearPnt(GLine::unbound(point, along), curve, point)) {
            return crossing->point;
        }
    }
    const auto crossing = intersectCurvesNearPnt(GLine::unbound(point, kZAxis), curve, point);
    return point.withZ((crossing ? crossing->point : curve.projectPoint(point).point).z);
}

}  // namespace

std::optional<XYZ> AnalyticalAutodetectTarget::reach(const XYZ& point, const XYZ& along) const {
    const auto ifNear = [&](const std::optional<XYZ>& place) {
        return place && vecDist(*place, point) <= m_tolerance + kEpsilon ? place : std::nullopt;
    };
    if (const GCurve* curve = getCurve()) {
        return ifNear(m_xy ? reachCurveInPlan(*curve, point) : reachCurveInHeight(*curve, point, along));
    }
    if (!m_surface) {
        return std::nullopt;
    }
    const SurfaceProjection foot = m_surface->projectPntToSurf(point);
    // A point already on the surface stays put, even where the search direction runs within the
    // surface.
    if (foot.distance <= kEpsilon) {
        return point;
    }
    if (!m_xy) {
        return ifNear(nearestCrossing(*m_surface, point, kZAxis));
    }
    const auto ahead = ifNear(nearestCrossing(*m_surface, point, along.withZ(0)));
    // A level surface has a vertical normal, which flattens to null, so the result is nothing.
    return ahead ? ahead : ifNear(nearestCrossing(*m_surface, point, m_surface->evaluateNormal(foot.uv).withZ(0)));
}

}  // namespace brelm
