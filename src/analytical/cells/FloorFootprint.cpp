/*
 * Flattens a loop once, on construction, into a polygon in the plane's own parameters, so that
 * points are tested in two dimensions, while curves are tested against the loop itself.
 */
#include "analytical/cells/FloorFootprint.h"

#include "analytical/geometry/Intersections.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

// Loop and plane are kept by reference, so both must outlive the footprint.
FloorFootprint::FloorFootprint(const CurveLoop& loop, const Plane& plane) : m_loop(loop), m_plane(plane) {
    for (const XYZ& point : polyLineFromCurveLoop(loop)) {
        m_polygon.push_back(plane.projectPntToSurf(point).uv);
    }
}

bool FloorFootprint::isCrossedBy(const GCurve& curve) const {
    return AnalyticalUtil::isOverlapWithCurveLoopOnPlane(curve, m_loop, m_plane);
}

bool FloorFootprint::covers(const XYZ& point, double tolerance) const {
    const UV uv = m_plane.projectPntToSurf(point).uv;
    // The tolerance widens the edge test alone.
    return pntInsidePolygon(uv, m_polygon) || pntOnPolygon(uv, m_polygon, tolerance);
}

}  // namespace trabeon
