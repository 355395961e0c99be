/*
 * Finds where a curve meets a surface and where two surfaces meet. For a curve, findHits picks a
 * formula or a search by the types involved and gives either a verdict on the whole curve or
 * candidate parameters; intersectSurfWithCurve then moves each candidate within bounds, measures
 * it to the surface and keeps the distinct ones that touch. Surfaces that run along a cylinder's
 * axis are reduced to that same question by cutting one circle of the cylinder. A surface that is
 * not a plane is taken to be a cylinder where a formula needs its type.
 */
#include "geometry/intersection/SurfaceIntersection.h"

#include <algorithm>
#include <span>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GPolyLine.h"
#include "geometry/curves/Sampling.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

// Either a verdict on the whole curve, or parameters among which are all at which it meets the surface.
struct SurfaceHits {
    // When set, the parameters are empty. When unset and no parameter survives the distance test,
    // the curve gets Failure.
    std::optional<SetComparisonResult> verdict;
    Arr<double> params;
};

SurfaceHits atConstantDistance(double distance, double tolerance) {
    return {almostZero(distance, tolerance) ? SetComparisonResult::Contained : SetComparisonResult::Disjoint, {}};
}

SurfaceHits lineHitsPlane(const GLine& line, const Plane& plane, bool bounded, double tolerance) {
    const double rise = line.getDirVec().dot(plane.getNorm());
    // A segment that stays within the tolerance counts as lying in the plane even if it tilts
    // slightly through it. One shorter than twice the tolerance could do so at a plain crossing,
    // so it is left to the tests below.
    if (bounded && line.length() > 2 * tolerance && curveLiesInPlane(line, plane, tolerance)) {
        return {SetComparisonResult::Contained, {}};
    }
    if (almostZero(rise)) {
        return atConstantDistance(plane.signedDistance(line.getMidpoint()), tolerance);
    }
    // An origin 3 above the plane and a rise of -0.5 per unit meet it at 6. The ends are seen to
    // later.
    return {std::nullopt, {-plane.signedDistance(line.getOrigin()) / rise}};
}

SurfaceHits conicHitsPlane(const GConic& conic, const Plane& plane, double tolerance) {
    const double a = conic.getXVec().dot(plane.getNorm()) * conic.getRadiusX();
    const double b = conic.getYVec().dot(plane.getNorm()) * conic.getRadiusY();
    const double height = plane.signedDistance(conic.getCenter());
    // Along the conic the distance is height + a·cos t + b·sin t, which swings by hypot(a, b)
    // about the height: 5 either way for a = 3 and b = 4. Without a swing the height speaks for
    // the whole curve.
    if (std::hypot(a, b) <= tolerance) {
        return atConstantDistance(height, tolerance);
    }
    return {std::nullopt, solveCosSin(a, b, -height, tolerance)};
}

SurfaceHits lineHitsCylinder(const GLine& line, const CylSurf& cylinder, double tolerance) {
    // With the parts along the axis dropped, this is a flat problem of a line and a circle.
    const XYZ start = vecDecompose(line.getOrigin() - cylinder.getCenter(), cylinder.getAxis()).across;
    const XYZ heading = vecDecompose(line.getDirVec(), cylinder.getAxis()).across;
    if (vecIsNull(heading)) {
        return atConstantDistance(cylinder.signedDistance(line.getMidpoint()), tolerance);
    }
    const double nearest = -start.dot(heading) / heading.lengthSquared();
    const double gap = (start + heading * nearest).length();
    const double radius = cylinder.getRadius();
    // A tangent has its one candidate here, and so has a line that misses, whose candidate then
    // fails the distance test.
    if (gap >= radius - tolerance) {
        return {std::nullopt, {nearest}};
    }
    // Half the chord by Pythagoras, turned into the line's parameter: radius 5 and gap 3 give 4 if
    // the line is square to the axis. A slanting line has a shorter heading and needs more
    // parameter for the same chord.
    const double halfChord = std::sqrt((radius - gap) * (radius + gap) / heading.lengthSquared());
    return {std::nullopt, {nearest - halfChord, nearest + halfChord}};
}

// Between two extremes of its distance a curve crosses at most once; at an extreme it may touch.
SurfaceHits searchForHits(const GCurve& curve, const Surface& surface, bool bounded, double tolerance) {
    const auto distance = [&](double param) { return surface.signedDistance(curve.evaluate(param)); };
    const Arr<double> samples = getSearchParams(curve, bounded ? Extent::Bounded : Extent::Unbounded);
    const double firstDistance = distance(samples.front());
    // A distance that is the same at all samples has no extremes to search between, so it gets a
    // verdict.
    if (std::ranges::all_of(samples,
                            [&](double param) { return almostEqual(distance(param), firstDistance, tolerance); })) {
        return atConstantDistance(firstDistance, tolerance);
    }
    Arr<double> extremes{samples.front(), samples.back()};
    // The second pass turns the slope round, so that maxima are found as minima.
    for (const double sign : {1.0, -1.0}) {
        const auto slope = [&](double param) {
            const CurveDerivatives at = curve.evaluateDerivatives(param);
            // The rate at which the signed distance changes: the part of the tangent along the
            // surface normal.
            return sign * surface.evaluateNormal(surface.projectPntToSurf(at.point).uv).dot(at.first);
        };
        std::ranges::copy(findLocalMinima(slope, samples, false), std::back_inserter(extremes));
    }
    std::ranges::sort(extremes);
    // The extremes are candidates themselves, since a touching curve changes no sign and would be
    // missed below.
    SurfaceHits hits{std::nullopt, extremes};
    for (std::size_t i = 1; i < extremes.size(); ++i) {
        const Interval distances = Interval::between(distance(extremes[i - 1]), distance(extremes[i]));
        // Only a clear change of side holds a crossing to look for; a distance within the
        // tolerance belongs to an extreme that is already in the list.
        if (distances.low < -tolerance && distances.high > tolerance) {
            hits.params.push_back(findSignChange(distance, extremes[i - 1], extremes[i]));
        }
    }
    return hits;
}

// Declared ahead because it and hitsOfSegments call each other.
SurfaceHits findHits(const Surface& surface, const GCurve& curve, bool bounded, double tolerance);

SurfaceHits hitsOfSegments(const GPolyLine& polyline, const Surface& surface, double tolerance) {
    Set<std::optional<SetComparisonResult>> verdicts;
    // The corners are candidates from the start, so a segment that lies in the surface beside
    // others that leave it still shows up, by its two corners.
    Arr<double> params = getSearchParams(polyline);
    for (const GLine& segment : polyline.getSegments()) {
        const SurfaceHits hits = findHits(surface, segment, true, tolerance);
        verdicts.insert(hits.verdict);
        std::ranges::copy(hits.params, std::back_inserter(params));
    }
    // A verdict holds for the polyline only if every segment gave the same one. An unset verdict
    // is a member of the set too, so one segment with parameters is enough to prevent it.
    return verdicts.size() == 1 && *verdicts.begin() ? SurfaceHits{*verdicts.begin(), {}} : SurfaceHits{{}, params};
}

SurfaceHits findHits(const Surface& surface, const GCurve& curve, bool bounded, double tolerance) {
    if (const auto* polyline = dynamic_cast<const GPolyLine*>(&curve)) {
        return hitsOfSegments(*polyline, surface, tolerance);
    }
    const auto* plane = dynamic_cast<const Plane*>(&surface);
    if (const auto* line = dynamic_cast<const GLine*>(&curve)) {
        return plane ? lineHitsPlane(*line, *plane, bounded, tolerance)
                     : lineHitsCylinder(*line, static_cast<const CylSurf&>(surface), tolerance);
    }
    if (const auto* conic = dynamic_cast<const GConic*>(&curve); conic && plane) {
        return conicHitsPlane(*conic, *plane, tolerance);
    }
    // What is left, a conic on a cylinder or a curve of another kind, has no formula here.
    return searchForHits(curve, surface, bounded, tolerance);
}

SurfaceIntersection alongRulings(std::span<const XYZ> points, const XYZ& direction) {
    SurfaceIntersection found;
    for (const XYZ& point : points) {
        found.curves.push_back(GLine::unbound(point, direction).copy());
        found.result = SetComparisonResult::Crossing;
    }
    return found;
}

SurfaceIntersection intersectPlanes(const Plane& first, const Plane& second) {
    SurfaceIntersection found;
    // Parallel planes have no line in common; coincident ones were answered before this call.
    if (const std::optional<GLine> line = lineWherePlanesMeet(first, second)) {
        found.curves.push_back(line->copy());
        found.result = SetComparisonResult::Crossing;
    }
    return found;
}

// A surface that runs along the cylinder's axis meets it in the rulings through the points where it cuts one circle.
SurfaceIntersection rulingsInSurface(const CylSurf& cylinder, const Surface& surface) {
    const GArc ring = GArc::circle(cylinder.getCenter(), cylinder.getRadius(), cylinder.getXVec(), cylinder.getYVec());
    Arr<XYZ> points;
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(surface, ring).points) {
        points.push_back(crossing.point);
    }
    // The circle is cut once for each ruling, so a tangent plane gives one and a plane through the
    // inside two.
    return alongRulings(points, cylinder.getAxis());
}

SurfaceIntersection intersectPlaneWithCylinder(const Plane& plane, const CylSurf& cylinder) {
    const XYZ normal = plane.getNorm();
    if (vecsAreOrthogonal(normal, cylinder.getAxis())) {
        return rulingsInSurface(cylinder, plane);
    }
    // Scaled so that one step of it raises the distance from the plane by exactly 1; the division
    // needs a plane that is not parallel to the axis, which the branch above has settled.
    const XYZ slide = cylinder.getAxis() / cylinder.getAxis().dot(normal);
    const auto diameter = [&](const XYZ& radial) {
        // Slides a radius along the axis until it lies in the plane. At a tilt of 45 degrees the
        // radius in the direction of the tilt grows by the square root of 2, and the one square to
        // it stays.
        return (radial - slide * radial.dot(normal)) * cylinder.getRadius();
    };
    const XYZ center = cylinder.getCenter() - slide * plane.signedDistance(cylinder.getCenter());
    SurfaceIntersection found{SetComparisonResult::Crossing, {}};
    // The two slid radii need not be square to each other, so the conic's own axes have to be
    // worked out from them.
    found.curves.push_back(
        conicFromDiameters(center, diameter(cylinder.getXVec()), diameter(cylinder.getYVec())).curve);
    return found;
}

}  // namespace

std::optional<GLine> lineWherePlanesMeet(const Plane& first, const Plane& second) {
    const XYZ direction = first.getNorm().cross(second.getNorm());
    if (vecIsNull(direction)) {
        return std::nullopt;
    }
    const XYZ towardsSecond = direction.cross(first.getNorm());
    // Walks from the first plane's origin, within that plane, until the second is reached. For z =
    // 0 about the origin and x = 4 the reach is 4 and the line passes through (4, 0, 0). The
    // divisor equals the squared length of the direction, which is not null here.
    const double reach = -second.signedDistance(first.getOrigin()) / towardsSecond.dot(second.getNorm());
    return GLine::unbound(first.getOrigin() + towardsSecond * reach, direction);
}

SurfaceCurveIntersection intersectSurfWithCurve(const Surface& surface, const GCurve& curve, Extent extent,
                                                double tolerance) {
    const bool bounded = extent == Extent::Bounded && curve.isBound();
    const SurfaceHits hits = findHits(surface, curve, bounded, tolerance);
    SurfaceCurveIntersection found{hits.verdict.value_or(SetComparisonResult::Failure), {}};
    for (const double candidate : hits.params) {
        const double adjusted = curve.adjustParamForPeriodicities(candidate);
        // Clamping may move a candidate off the surface, and the distance test below then drops
        // it: a hit at 12 on a segment from 0 to 10 is judged at 10, and counts only if that end
        // touches.
        const double param = bounded ? curve.getEndParams().clamp(adjusted) : adjusted;
        const XYZ point = curve.evaluate(param);
        const SurfaceProjection foot = surface.projectPntToSurf(point);
        const auto same = [&](const SurfaceCrossing& known) { return vecAlmostEqual(known.point, point, 1e-6); };
        // Far from the origin a point cannot be placed as finely as the tolerance asks.
        if (foot.distance <= std::max(tolerance, point.length() * 1e-14) && std::ranges::none_of(found.points, same)) {
            found.points.push_back({point, foot.uv, param});
            found.result = SetComparisonResult::Crossing;
        }
    }
    // Candidates come in no fixed order, as corners and extremes precede the crossings between
    // them.
    std::ranges::sort(found.points, {}, &SurfaceCrossing::param);
    return found;
}

SurfaceCurveIntersection intersectPlaneWithLine(const Plane& plane, const GLine& line, Extent extent,
                                                double tolerance) {
    return intersectSurfWithCurve(plane, line, extent, tolerance);
}

SurfaceIntersection intersectSurfaces(const Surface& first, const Surface& second) {
    // Must come first, as coincident planes also have parallel normals and would look like planes
    // apart.
    if (surfacesAreCoincident(first, second)) {
        return {SetComparisonResult::Contains, {}};
    }
    const auto* firstPlane = dynamic_cast<const Plane*>(&first);
    const auto* secondPlane = dynamic_cast<const Plane*>(&second);
    if (firstPlane && secondPlane) {
        return intersectPlanes(*firstPlane, *secondPlane);
    }
    if (firstPlane || secondPlane) {
        return intersectPlaneWithCylinder(firstPlane ? *firstPlane : *secondPlane,
                                          static_cast<const CylSurf&>(firstPlane ? second : first));
    }
    const auto& cylinder = static_cast<const CylSurf&>(first);
    // Cylinders with crossing or skew axes get no answer, for their common curve is in general no
    // conic.
    if (!vecsAreParallel(cylinder.getAxis(), static_cast<const CylSurf&>(second).getAxis())) {
        return {SetComparisonResult::Failure, {}};
    }
    // With parallel axes the second cylinder runs along the first, so their common rulings follow
    // from one circle.
    return rulingsInSurface(cylinder, second);
}

}  // namespace brelm
