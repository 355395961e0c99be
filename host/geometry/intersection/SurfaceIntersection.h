// Where a curve or another surface meets a surface. Envelopes do not limit the surfaces.
#pragma once

#include "geometry/curves/GLine.h"
#include "geometry/intersection/SetComparisonResult.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

struct SurfaceCrossing {
    XYZ point;
    UV uv;
    double param = 0;
};

struct SurfaceCurveIntersection {
    /// Crossing, Contained, Disjoint for a curve that keeps its distance, and Failure for any other miss.
    SetComparisonResult result = SetComparisonResult::Failure;
    /// In order along the curve; empty unless the result is Crossing.
    Arr<SurfaceCrossing> points;

    bool crosses() const { return result == SetComparisonResult::Crossing; }
};

/// Ends that touch the surface and points of tangency count as crossings.
SurfaceCurveIntersection intersectSurfWithCurve(const Surface& surface, const GCurve& curve,
                                                Extent extent = Extent::Bounded, double tolerance = kEpsilon);
SurfaceCurveIntersection intersectPlaneWithLine(const Plane& plane, const GLine& line, Extent extent = Extent::Bounded,
                                                double tolerance = kEpsilon);

struct SurfaceIntersection {
    /// Crossing, Disjoint, Contains for one and the same surface, and Failure for cylinders that are not parallel.
    SetComparisonResult result = SetComparisonResult::Disjoint;
    /// Unbound lines, or one circle or ellipse. The line of two planes runs along the cross product of their normals.
    OwnerArr<GCurve> curves;
};

SurfaceIntersection intersectSurfaces(const Surface& first, const Surface& second);
/// The one line of `intersectSurfaces` for two planes that cross, made on the spot; nothing for parallel planes.
std::optional<GLine> lineWherePlanesMeet(const Plane& first, const Plane& second);

}  // namespace brelm
