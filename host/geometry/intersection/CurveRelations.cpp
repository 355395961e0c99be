/*
 * Tells whether two curves lie on one another, share a stretch or lie in one plane. Pairs of lines
 * and pairs of arcs are compared by their defining values; other curves by points taken along one
 * and measured to the other, so such an answer is as fine as the sampling. The overlap test builds
 * on this: it cuts one curve wherever a shared stretch could begin or end and measures the pieces
 * one by one.
 */
#include "geometry/intersection/CurveRelations.h"

#include <algorithm>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/Sampling.h"

namespace brelm {
namespace {

bool endsLieOnLine(const GLine& piece, const GLine& line, double tolerance) {
    // An endless line has no ends to test and passes; the caller sees to it that at least one of
    // its two lines is bound.
    if (!piece.isBound()) {
        return true;
    }
    return line.pntLineDist(piece.getEnd(0)) <= tolerance && line.pntLineDist(piece.getEnd(1)) <= tolerance;
}

bool stretchLiesOn(const GCurve& curve, const Interval& params, const GCurve& other, Extent extent, double tolerance) {
    const auto liesOnOther = [&](double param) {
        const XYZ point = curve.evaluate(param);
        return (extent == Extent::Bounded ? other.distanceTo(point) : other.projectPoint(point).distance) <= tolerance;
    };
    // The middle goes first, as it often settles a stretch whose ends merely touch the other
    // curve.
    return liesOnOther(params.middle()) && std::ranges::all_of(curve.getTessParams(params, {}), liesOnOther);
}

bool liesOnWholeOf(const GCurve& curve, const GCurve& other, double tolerance) {
    const std::optional<Interval> range = curve.getGeomParamRange();
    return range && stretchLiesOn(curve, *range, other, Extent::Unbounded, tolerance);
}

// Where a stretch that the curve shares with another can begin or end: at their ends and corners.
Arr<double> findPartingParams(const GCurve& curve, const GCurve& other) {
    const auto cornersOf = [](const GCurve& c) {
        return c.curveType() == CurveType::PolyLine ? getSearchParams(c)
                                                    : Arr<double>{c.getEndParam(0), c.getEndParam(1)};
    };
    Arr<double> params = cornersOf(curve);
    if (other.getGeomParamRange()) {
        for (const double corner : cornersOf(other)) {
            // A corner far from the curve just adds a cut that changes nothing. For segments from
            // 0 to 10 and from 4 to 15 on one line the sorted parameters are 0, 4, 10, 10, and the
            // stretch from 4 to 10 is the shared one.
            params.push_back(curve.closestPointWithinBounds(other.evaluate(corner)).param);
        }
    }
    std::ranges::sort(params);
    return params;
}

}  // namespace

bool linesAreCoincidentUnbounded(const GLine& a, const GLine& b, double tolerance) {
    if (!a.isBound() && !b.isBound()) {
        return vecsAreParallel(a.getDirVec(), b.getDirVec()) && a.pntLineDist(b.getOrigin()) <= tolerance;
    }
    // The looser test of direction is enough here, because the distances of the ends decide.
    return vecsAreParallelApprox(a.getDirVec(), b.getDirVec()) && endsLieOnLine(a, b, tolerance) &&
           endsLieOnLine(b, a, tolerance);
}

bool arcsAreCoincidentUnbounded(const GArc& a, const GArc& b, double tolerance) {
    // The cross product is a tilt; times the radius it becomes the shift at the rim, comparable
    // with a length. At radius 100 a tilt of 1e-9 moves the rim by 1e-7. Opposite normals pass
    // too.
    return vecAlmostEqual(a.getCenter(), b.getCenter(), tolerance) &&
           almostEqual(a.getRadius(), b.getRadius(), tolerance) &&
           vecIsNull(a.getPlaneNormal().cross(b.getPlaneNormal()) * a.getRadius(), tolerance);
}

bool curvesAreCoincident(const GCurve& a, const GCurve& b, double tolerance) {
    if (a.curveType() == CurveType::Line && b.curveType() == CurveType::Line) {
        return linesAreCoincidentUnbounded(static_cast<const GLine&>(a), static_cast<const GLine&>(b), tolerance);
    }
    if (a.curveType() == CurveType::Arc && b.curveType() == CurveType::Arc) {
        return arcsAreCoincidentUnbounded(static_cast<const GArc&>(a), static_cast<const GArc&>(b), tolerance);
    }
    const bool aIsConic = dynamic_cast<const GConic*>(&a);
    const bool bIsConic = dynamic_cast<const GConic*>(&b);
    if (aIsConic && bIsConic) {
        // The whole round is measured, wherever the arcs themselves end.
        return stretchLiesOn(a, {0, kTwoPi}, b, Extent::Unbounded, tolerance);
    }
    if ((aIsConic && b.curveType() == CurveType::Line) || (bIsConic && a.curveType() == CurveType::Line)) {
        return false;
    }
    return liesOnWholeOf(a, b, tolerance) || liesOnWholeOf(b, a, tolerance);
}

bool curvesOverlap(const GCurve& a, const GCurve& b, double tolerance) {
    if (!a.getGeomParamRange()) {
        // The swap happens at most once, since the curve that then comes first has a range.
        return b.getGeomParamRange() ? curvesOverlap(b, a, tolerance) : curvesAreCoincident(a, b, tolerance);
    }
    const Arr<double> params = findPartingParams(a, b);
    for (std::size_t i = 1; i < params.size(); ++i) {
        const Interval stretch{params[i - 1], params[i]};
        // The length test keeps out repeated cuts and mere touching.
        if (a.segmentLength(stretch) > tolerance && stretchLiesOn(a, stretch, b, Extent::Bounded, tolerance)) {
            return true;
        }
    }
    return false;
}

std::optional<CommonPlane> curvesAreCoplanar(const GCurve& a, const GCurve& b, double tolerance) {
    Arr<XYZ> points = getSearchPoints(a);
    std::ranges::copy(getSearchPoints(b), std::back_inserter(points));
    const AffineSpan span = findAffineSpanOf(points, tolerance);
    if (span.dimension == 3) {
        return std::nullopt;
    }
    // Points on one line leave the normal free, which the flag tells the caller.
    return CommonPlane{Plane(span.frame.basis[2], span.frame.origin), span.dimension < 2};
}

}  // namespace brelm
