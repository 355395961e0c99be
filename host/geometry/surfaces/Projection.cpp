/*
 * Casts curves along a direction onto a plane, by one transform of the whole curve, or onto a
 * cylinder, by casting samples and building a new curve through them. castOntoSurface chooses
 * between the two ways. For a cylinder, a reference point settles which of its two sides is hit,
 * and it stays the same for a whole loop.
 */
#include "geometry/surfaces/Projection.h"

#include <algorithm>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GHermiteSpline.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/GPolyLine.h"
#include "geometry/curves/Sampling.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

// The transform that slides every point along `direction` into the plane.
Trf slideIntoPlane(const Plane& plane, const XYZ& direction) {
    const XYZ normal = plane.getNorm();
    // Scaled so that slide · normal is 1; a point then moves by its height over the plane times
    // `slide`. The direction must not lie in the plane, or this divides by zero. For the plane z =
    // 2 and direction (1, 0, 1), the point (5, 0, 6) goes to (5, 0, 6) - 6 * (1, 0, 1) + (2, 0, 2)
    // = (1, 0, 2).
    const XYZ slide = direction / direction.dot(normal);
    Trf flatten = Trf::translation(slide * plane.getOrigin().dot(normal));
    for (XYZ& axis : flatten.basis) {
        axis -= slide * axis.dot(normal);
    }
    return flatten;
}

// Casts points onto one side of a cylinder: the one that is nearer to a given point.
class CylinderCast {
public:
    CylinderCast(const CylSurf& cylinder, const XYZ& direction, const XYZ& reference)
        : m_cylinder(cylinder), m_direction(direction) {
        // Positive when the reference lies beyond the axis as seen along the direction. With the
        // axis through the origin, direction +x and reference (3, 0, 0), the product is 3, so the
        // hit with the larger x is wanted.
        m_farSide = (reference - cylinder.getCenter()).dot(vecDecompose(direction, cylinder.getAxis()).across) > 0;
    }

    std::optional<XYZ> operator()(const XYZ& point) const {
        // The line is unbound, so hits behind the point count too. Taking the first or last one
        // relies on their order along the line; a single hit serves for both sides.
        const Arr<SurfaceCrossing> hits = intersectSurfWithCurve(m_cylinder, GLine::unbound(point, m_direction)).points;
        return hits.empty() ? std::nullopt : std::optional((m_farSide ? hits.back() : hits.front()).point);
    }

private:
    // Held by reference, so the cylinder must outlive the cast.
    const CylSurf& m_cylinder;
    XYZ m_direction;
    bool m_farSide;
};

Arr<double> subdividedSearchParams(const GCurve& curve) {
    constexpr std::size_t kLeastSegments = 64;
    const Arr<double> coarse = getSearchParams(curve);
    // Five coarse parameters make 4 segments, each cut into 64 / 4 + 1 = 17 parts, 68 in total.
    // The + 1 keeps at least one part when there are more than 64 segments. There must be at least
    // two coarse parameters.
    const std::size_t parts = kLeastSegments / (coarse.size() - 1) + 1;
    Arr<double> params{coarse.front()};
    for (std::size_t i = 1; i < coarse.size(); ++i) {
        for (std::size_t k = 1; k <= parts; ++k) {
            params.push_back(Interval{coarse[i - 1], coarse[i]}.at(static_cast<double>(k) / parts));
        }
    }
    return params;
}

// A flat image on a cylinder is part of the plane's circle or ellipse.
Owner<GCurve> conicThrough(const CylSurf& cylinder, const Plane& plane, const Arr<XYZ>& points) {
    OwnerArr<GCurve> section = intersectSurfaces(plane, cylinder).curves;
    // A plane along the axis cuts out straight lines, which are no use here; null lets the caller
    // build another kind of curve.
    if (section.size() != 1 || !section.front()->isPeriodic()) {
        return nullptr;
    }
    GCurve& conic = *section.front();
    const auto angleOf = [&](const XYZ& point) { return conic.projectPoint(point).param; };
    const XYZ& between = points[points.size() / 2];
    // The image must run the way the points do. If the first point is at 10° and the middle one at
    // 300°, the middle is 290° ahead, more than half a turn, so the conic runs the wrong way.
    if (normalizeAngle(angleOf(between) - angleOf(points.front())) > kPi) {
        conic.flip();
    }
    // Measured only now, because a flip changes the parameters.
    const double start = angleOf(points.front());
    const double sweep = normalizeAngle(angleOf(points.back()) - start);
    conic.boundCurve(start, start + sweep);
    const auto onConic = [&](const XYZ& point) { return conic.distanceTo(point) <= kVertexTolerance; };
    // Points can share the conic's plane and still leave the bounded part, so each sample is
    // checked before the conic is accepted.
    return std::ranges::all_of(points, onConic) ? std::move(section.front()) : nullptr;
}

// No image with `missed` false means that the curve shrank to a point, which a loop tolerates; a
// miss makes the whole loop fail.
struct CastCurve {
    Owner<GCurve> image;
    bool missed = false;
};

CastCurve castOntoCylinder(const CylSurf& cylinder, const GCurve& curve, const XYZ& direction, const XYZ& reference) {
    const CylinderCast cast(cylinder, direction, reference);
    const Arr<double> params = subdividedSearchParams(curve);
    Arr<XYZ> points;
    for (const double param : params) {
        const std::optional<XYZ> point = cast(curve.evaluate(param));
        if (!point) {
            return {nullptr, true};
        }
        points.push_back(*point);
    }
    const AffineSpan span = findAffineSpanOf(points);
    Owner<GCurve> image;
    if (span.dimension == 0) {
        return {};
    }
    if (span.dimension == 1) {
        image = std::make_unique<GLine>(points.front(), points.back());
    } else if (span.dimension == 2) {
        image = conicThrough(cylinder, Plane(span.frame.basis[2], span.frame.origin), points);
    }
    if (!image && curve.curveType() == CurveType::PolyLine) {
        image = std::make_unique<GPolyLine>(points);
    } else if (!image) {
        // The samples have all hit by now, so the curve's own point is a fallback just for other
        // parameters that may be asked for.
        const auto path = [&](double param) { return cast(curve.evaluate(param)).value_or(curve.evaluate(param)); };
        image = std::make_unique<GHermiteSpline>(GHermiteSpline::following(params, path));
    }
    image->copyAttributesFrom(curve);
    return {std::move(image)};
}

CastCurve castOntoSurface(const Surface& surface, const GCurve& curve, const XYZ& direction, const XYZ& reference) {
    if (const auto* plane = dynamic_cast<const Plane*>(&surface)) {
        // Such a direction never reaches the plane, and slideIntoPlane would divide by zero.
        if (vecsAreOrthogonal(direction, plane->getNorm())) {
            return {nullptr, true};
        }
        return {curve.createTransformed(slideIntoPlane(*plane, direction))};
    }
    if (!curve.getGeomParamRange()) {
        return {nullptr, true};
    }
    // The cast holds because planes and cylinders are the only surface types.
    return castOntoCylinder(static_cast<const CylSurf&>(surface), curve, direction, reference);
}

}  // namespace

Owner<GCurve> projectCurveOnToPlane(const GCurve& curve, const Plane& plane) {
    return curve.createTransformed(slideIntoPlane(plane, plane.getNorm()));
}

Owner<GCurve> projectCurveOnToPlane(const GCurve& curve, const XYZ& origin, const XYZ& normal) {
    // Checked here because Plane would quietly take the z axis for a null normal.
    return vecIsNull(normal) ? nullptr : projectCurveOnToPlane(curve, Plane(normal, origin));
}

Owner<GCurve> projectCurveOntoSurface(const Surface& surface, const GCurve& curve, const XYZ& direction) {
    // The curve's own midpoint picks the side, so curves cast one by one may land on opposite
    // sides of a cylinder; joined curves belong in projectCurveLoopOntoSurface.
    return castOntoSurface(surface, curve, direction, curve.getMidpoint()).image;
}

Owner<CurveLoop> projectCurveLoopOntoSurface(const Surface& surface, const CurveLoop& loop, const XYZ& direction) {
    // All curves go to the same side of a cylinder, or they would no longer join. An envelope tells which side is
    // meant.
    const XYZ reference =
        surface.isEnvelopeSet() ? surface.evaluate(surface.getEnvelope().center()) : loop.getOutline().center();
    auto images = std::make_unique<CurveLoop>();
    for (const GCurve& curve : loop) {
        auto [image, missed] = castOntoSurface(surface, curve, direction, reference);
        if (missed) {
            return nullptr;
        }
        // A curve that shrank to a point leaves no gap, since its neighbours' images meet there.
        if (image) {
            images->append(std::move(image));
        }
    }
    return images->isEmpty() ? nullptr : std::move(images);
}

}  // namespace brelm
