/*
 * Decides which curves a wall's path may follow, where the body lies around that path, and whether
 * a point touches the body. Width, heights and elevation sketch are read from the wall at each
 * call, so no copy here can go stale. The join box and the meeting test share the half width and
 * the path's level, so a change to one must be matched in the other.
 */
#include "building/walls/WallCurveDriver.h"

#include "building/walls/VWall.h"
#include "geometry/loops/CurveLoops.h"

namespace brelm {

const PersistentClass<WallCurveDriver, CurveDriver> WallCurveDriver::kClass{"WallCurveDriver"};

const VWall& WallCurveDriver::getWall() const {
    return static_cast<const VWall&>(*getElement());
}

bool WallCurveDriver::isWallPath(const GCurve& curve) {
    const bool isLineOrArc = curve.curveType() == CurveType::Line || curve.curveType() == CurveType::Arc;
    // A zero span along z keeps the path level, and the end test refuses an arc that closes on
    // itself.
    return isLineOrArc && CurveDriver().isValidCurve(curve) &&
           almostZero(curve.spanAlong(kZAxis, curve.getEndParams()).length()) &&
           !vecAlmostEqual(curve.getEnd(0), curve.getEnd(1), kShortCurveTolerance);
}

bool WallCurveDriver::allowCurveType(CurveType type) const {
    return type == (dynamic_cast<const CurvedWall*>(getElement()) ? CurveType::Arc : CurveType::Line);
}

bool WallCurveDriver::isValidCurve(const GCurve& curve) const {
    return allowCurveType(curve.curveType()) && isWallPath(curve);
}

Owner<GCurve> WallCurveDriver::getCenterCurve(VCurveShiftDir vertical, HCurveShiftDir horizontal) const {
    const VWall& wall = getWall();
    const double up = vertical == VCurveShiftDir::Top ? 1 : vertical == VCurveShiftDir::Bottom ? 0 : 0.5;
    const double right = horizontal == HCurveShiftDir::Right ? 0.5 : horizontal == HCurveShiftDir::Left ? -0.5 : 0;
    return wall.getPathCurveAt(wall.getHeightRange().at(up))->offset(right * wall.getWidth());
}

double WallCurveDriver::getWidth() const {
    return getWall().getWidth();
}

Outline WallCurveDriver::getJoinBox() const {
    Outline box = CurveDriver::getJoinBox().withMargin(getWidth() / 2);
    Interval heights = getWall().getHeightRange();
    // The path's level counts for joins even where the body does not reach it: a body from 1 to 4
    // on a path at 0 gets a box from 0 to 4, plus tolerance.
    heights.add(getStart().z);
    box.min.z = heights.low - kVertexTolerance;
    box.max.z = heights.high + kVertexTolerance;
    return box;
}

bool WallCurveDriver::isMetAt(const XYZ& point, JoinRole byRole) const {
    const VWall& wall = getWall();
    const GCurve& path = wall.getPathCurve();
    // Measured at the path's own level, so the distance is one in plan. The second test below
    // refuses a foot that lies beyond the path's ends.
    const CurveProjection foot = path.projectPoint(point.withZ(getStart().z));
    if (foot.distance > getWidth() / 2 + kVertexTolerance || path.distanceTo(foot.point) > kVertexTolerance) {
        return false;
    }
    const Interval heights = wall.getHeightRange();
    if (byRole == JoinRole::Wall) {
        // The top is left out: with heights 0 to 3, a wall whose path runs at 3 stands on this one
        // and is not met.
        return almostEqual(point.z, getStart().z, kVertexTolerance) ||
               (point.z >= heights.low - kVertexTolerance && point.z < heights.high - kVertexTolerance);
    }
    if (wall.hasElevationSketch()) {
        const XYZ across = getTangAtEnd(0).cross(kZAxis);
        return classifyPointInLoops(wall.getCenterLoops(), point, across, kVertexTolerance) != Containment::Outside;
    }
    return heights.contains(point.z, kVertexTolerance);
}

}  // namespace brelm
