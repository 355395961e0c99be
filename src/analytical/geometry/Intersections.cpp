/*
 * Decides within a tolerance whether lines, curves, points and faces meet, and mostly also where.
 * Pairs of lines are solved exactly in a common plane, while other pairs of curves are lengthened
 * and compared by tessellation samples. Most tests follow one pattern: project a point onto the
 * target, then check both its distance and how far its foot lies beyond an end. No state is kept
 * between calls, except for the list of envelopes that a caller may pass along for one face.
 */
#include "analytical/geometry/Intersections.h"

#include <algorithm>

#include "analytical/geometry/CurveLimiting.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "geometry/surfaces/Projection.h"

namespace trabeon::AnalyticalUtil {
namespace {

// The line comes by value, so trimming it to the wider range leaves the caller's own line as it
// was.
GLine lengthenedLine(GLine line, double tol) {
    line.trim(line.getEndParams().widened(tol));
    return line;
}

/// Whether the foot lies on the curve or less than `reach` beyond its nearer end.
bool footIsWithinReach(const GCurve& curve, const CurveProjection& foot, double reach) {
    return foot.within || vecDist(foot.point, curve.getEnd(foot.nearerEnd)) < reach;
}

/// The points of the target that the tessellation of the other curve comes near to.
Arr<XYZ> findPointsNearSamples(const GCurve& sampled, const GCurve& target, double tol) {
    // What is collected is the foot on the target and not the sample itself, so these points lie
    // on the target. A sample whose foot falls beyond the target's ends is dropped, however near
    // it is.
    Arr<XYZ> near;
    for (const XYZ& sample : tessellateCurve(sampled).points) {
        const CurveProjection foot = target.projectPoint(sample);
        if (foot.within && foot.distance < tol + kEpsilon) {
            near.push_back(foot.point);
        }
    }
    // With a small tolerance a true crossing can fall between two samples.
    if (near.empty()) {
        for (const CurveCrossing& crossing : intersectCurves(sampled, target).points) {
            near.push_back(crossing.point);
        }
    }
    return near;
}

/// Of equally near points the last.
XYZ findNearestPoint(const Arr<XYZ>& points, const XYZ& to) {
    // An empty list would give back a default point that is no answer, so the caller has to rule
    // that out first.
    XYZ nearest;
    double best = kHuge;
    for (const XYZ& point : points) {
        if (const double distance = vecDist(point, to); distance < best + kEpsilon) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

}  // namespace

std::optional<XYZ> intersectAnalyticalLines(const GLine& first, const GLine& second, double tol) {
    // The cross product is normal to both lines and is null when they are parallel. The plane
    // built from it below contains the second line and runs parallel to the first.
    const XYZ normal = first.getDirVec().cross(second.getDirVec());
    if (tol < kEpsilon || vecIsNull(normal)) {
        return std::nullopt;
    }
    const double reach = tol + kEpsilon;
    const Plane plane(normal, second.getOrigin());
    // As the first line runs parallel to this plane, the distance of its origin is the gap between
    // the two lines along their whole length.
    if (distPointToPlane(first.getOrigin(), plane) > reach) {
        return std::nullopt;
    }
    // Lines that pass at a small gap have no common point. Projecting the first onto the plane of
    // the second removes the gap, so that an ordinary intersection finds the crossing.
    const GLine projected(plane.projectPntToPlane(first.getEnd(0)), plane.projectPntToPlane(first.getEnd(1)));
    const CurveIntersection meeting = intersectCurves(lengthenedLine(projected, tol), lengthenedLine(second, tol));
    if (meeting.points.size() != 1) {
        return std::nullopt;
    }
    // The crossing was found on the projection, so it is carried back to the first line. With a
    // tolerance of 0.1 and end parameters 0 and 10, a foot at 10.05 is accepted and one at 10.2 is
    // refused.
    const CurveProjection foot = first.projectPoint(meeting.points.front().point);
    if (foot.param <= first.getEndParam(0) - reach || foot.param >= first.getEndParam(1) + reach) {
        return std::nullopt;
    }
    return foot.point;
}

bool analyticalLinesMeet(const GLine& first, const GLine& second, double tol) {
    if (tol < kEpsilon || vecsAreParallel(first.getDirVec(), second.getDirVec()) == 0) {
        return intersectAnalyticalLines(first, second, tol).has_value();
    }
    const double reach = tol + kEpsilon;
    // Parallel lines have no single crossing, so ends are tested instead. They are those of the
    // first line, which makes the order of the arguments matter.
    return std::ranges::any_of(first.getEnds(), [&](const XYZ& end) {
        const CurveProjection foot = second.closestPoint(end);
        return foot.distance < reach && footIsWithinReach(second, foot, reach);
    });
}

std::optional<XYZ> intersectAnalyticalCurves(const GCurve& first, const GCurve& second, double tol) {
    if (first.curveType() == CurveType::Line && second.curveType() == CurveType::Line) {
        return intersectAnalyticalLines(static_cast<const GLine&>(first), static_cast<const GLine&>(second), tol);
    }
    const Owner<GCurve> longFirst = analyticalExtendCurveByTolerance(first, tol);
    const Owner<GCurve> longSecond = analyticalExtendCurveByTolerance(second, tol);
    if (!longFirst || !longSecond) {
        return std::nullopt;
    }
    // The curve with more tessellation points leaves smaller gaps between its samples. With 20
    // points against 5 the first is sampled and the answer lies on the second; at equal counts the
    // first is sampled too.
    const bool sampleFirst = longFirst->getNumTessPnts() >= longSecond->getNumTessPnts();
    const GCurve& target = sampleFirst ? *longSecond : *longFirst;
    const Arr<XYZ> near = findPointsNearSamples(sampleFirst ? *longFirst : *longSecond, target, tol);
    if (near.empty()) {
        return std::nullopt;
    }
    const XYZ atStart = findNearestPoint(near, longSecond->getEnd(0));
    const XYZ atEnd = findNearestPoint(near, longSecond->getEnd(1));
    return vecDist(atStart, target.getEnd(0)) < vecDist(atEnd, target.getEnd(1)) + kEpsilon ? atStart : atEnd;
}

LineAndPlaneMeeting intersectAnalyticalLineAndPlane(const GLine& line, const OwnerArr<CurveLoop>& loops, double tol) {
    const std::optional<Plane> plane = loops.empty() || !loops.front() ? std::nullopt : loops.front()->getPlane();
    Geometry geometry;
    // The face is held by a raw pointer obtained from the local geometry, which therefore has to
    // stay in scope until the last test.
    const Face* face = plane ? geometry.addFace(loops, *plane) : nullptr;
    if (!face) {
        return {};
    }
    const SurfaceCurveIntersection meeting = intersectPlaneWithLine(*plane, lengthenedLine(line, tol));
    // Without a crossing there is no point to report. For a line parallel to the plane the
    // distance of its start holds for its whole length, so one end decides.
    if (!meeting.crosses()) {
        return {distPointToPlane(line.getEnd(0), *plane) <= tol, std::nullopt};
    }
    const XYZ& hit = meeting.points.front().point;
    return {intersectPointWithFace(hit, *face, tol), hit};
}

CurveCrossings intersectAnalyticalLineAndCurveArray(const GLine& line, const OwnerArr<GCurve>& curves, double tol) {
    const Interval atStart{line.getEndParam(0) - 2 * tol, line.getEndParam(0)};
    const Interval atEnd{line.getEndParam(1), line.getEndParam(1) + 2 * tol};
    CurveCrossings crossings;
    for (const Owner<GCurve>& curve : curves) {
        if (!curve) {
            continue;
        }
        for (const CurveCrossing& crossing : intersectCurves(line, *curve, Extent::Bounded, Extent::Unbounded).points) {
            // The curve was intersected as if it had no ends, so crossings far out on its
            // extension must be dropped. If it stops 0.05 short of the line and the tolerance is
            // 0.1, the crossing is kept.
            if (curve->distanceTo(crossing.point) <= tol) {
                crossings.points.push_back(crossing.point);
                crossings.interior |= !atStart.contains(crossing.firstParam) && !atEnd.contains(crossing.firstParam);
            }
        }
    }
    return crossings;
}

bool intersectPointWithFace(const XYZ& point, const Face& face, double tol, Arr<Envelope>* envelopes) {
    const SurfaceProjection foot = face.projectPntToSurf(point);
    if (foot.distance > tol + kEpsilon) {
        return false;
    }
    const auto holdsFoot = [&foot](const Envelope& envelope) { return envelope.pntInside(foot.uv); };
    // The envelopes know only surface parameters, so they can be asked only after the distance to
    // the surface has passed. A hit returns before the costlier test of the face.
    if (envelopes && std::ranges::any_of(*envelopes, holdsFoot)) {
        return true;
    }
    const FaceLocation location = face.isPntWithinFace(foot.uv, tol);
    // The test may succeed without naming an interior rectangle, and then there is nothing to
    // remember.
    if (envelopes && location.isWithin() && location.interior.isSet()) {
        envelopes->push_back(location.interior);
    }
    return location.isWithin();
}

bool checkPointCoincidenceWithCurve(const GCurve& curve, const XYZ& point, double tol) {
    // The tolerance limits two things separately: the distance from the curve, and how far the
    // foot may lie past the nearer end.
    const CurveProjection foot = curve.closestPoint(point);
    return foot.distance <= tol && footIsWithinReach(curve, foot, tol);
}

bool isOverlapWithCurveLoopOnPlane(const GCurve& curve, const CurveLoop& loop, const Plane& plane) {
    const Owner<GCurve> projection = projectCurveOnToPlane(curve, plane);
    // A curve whose projection lies wholly inside the loop crosses no side and gives false, as
    // does a curve without a projection.
    return projection && std::ranges::any_of(loop.getCurves(), [&projection](const Owner<GCurve>& side) {
               return intersectCurves(*projection, *side).crosses();
           });
}

}  // namespace trabeon::AnalyticalUtil
