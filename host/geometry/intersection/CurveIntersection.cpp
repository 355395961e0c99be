/*
 * Finds where two curves meet and come nearest by proposing parameters and then measuring them.
 * One curve leads: formulas or a search give parameters along it, pairAt turns each into a point
 * and its foot on the other curve, and the distance between the two decides. Wrong or surplus
 * proposals thus do no harm, while a missed one is lost unless it lies at an end, since ends are
 * tested apart. Polylines are cut into segments that go back through the same functions. Pairs
 * return to the caller's order before they are kept, and parameters stay raw until the public
 * functions scale them.
 */
#include "geometry/intersection/CurveIntersection.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "foundation/InlineArr.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/GPolyLine.h"
#include "geometry/curves/Sampling.h"
#include "geometry/intersection/CurveRelations.h"

namespace brelm {
namespace {

// A curve together with how much of it counts.
struct Operand {
    // Borrowed, not owned: the curve must outlive the operand.
    const GCurve& curve;
    Extent extent;

    // A curve taken as Bounded may still have no ends, as a full circle or an endless line, so the
    // methods below ask this before they touch the end parameters.
    bool hasEnds() const { return extent == Extent::Bounded && curve.isBound(); }
    // Measured in the curve's parameter, which for an arc is an angle and not a length.
    bool isPoint() const { return hasEnds() && curve.getEndParams().length() <= kEpsilon; }
    CurveProjection foot(const XYZ& point) const {
        return hasEnds() ? curve.closestPointWithinBounds(point) : curve.projectPoint(point);
    }
    // The period comes before the clamp. On an arc from 6 to 7 the parameter 0.5 names the same
    // point as 6.783; clamped as it stands, it would land on the end at 6.
    double nearestOwnParam(double param) const {
        const double adjusted = curve.adjustParamForPeriodicities(param);
        return hasEnds() ? curve.getEndParams().clamp(adjusted) : adjusted;
    }
    /// Told by the curve's type, which each curve class answers alone, and a conic by either of its two: a cast that
    /// fails walks the class tree, and most curves here are lines asked whether they are polylines.
    template <class Curve>
    const Curve* as() const {
        const CurveType type = curve.curveType();
        bool matches = false;
        if constexpr (std::is_same_v<Curve, GLine>) {
            matches = type == CurveType::Line;
        } else if constexpr (std::is_same_v<Curve, GArc>) {
            matches = type == CurveType::Arc;
        } else if constexpr (std::is_same_v<Curve, GConic>) {
            matches = type == CurveType::Arc || type == CurveType::Ellipse;
        } else {
            static_assert(std::is_same_v<Curve, GPolyLine>, "Name the types of the curve class here.");
            matches = type == CurveType::PolyLine;
        }
        // This cast checks nothing, so a branch above may list a type only if its curves really
        // are of that class.
        return matches ? static_cast<const Curve*>(&curve) : nullptr;
    }
};

// The search runs along the less simple of two curves and measures to the other, for which that is easier.
bool searchesAlongFirst(const Operand& first, const Operand& second) {
    // The order of the CurveType values carries meaning here, and equal types leave the first
    // curve in the lead. The candidate functions below dereference casts of the other curve on the
    // strength of it: beside a leading line there must be a line, and beside a leading arc a line
    // or an arc.
    return first.curve.curveType() >= second.curve.curveType();
}

// A parameter beyond an end is moved onto that end before anything is measured: on a segment from
// 0 to 10 the candidate 12 gives the point at 10 and its distance, which the caller then judges.
// The lead's side always comes first in the pair.
CurvePointPair pairAt(const Operand& lead, double param, const Operand& other) {
    const double own = lead.nearestOwnParam(param);
    const XYZ point = lead.curve.evaluate(own);
    const CurveProjection foot = other.foot(point);
    return {point, foot.point, own, foot.param};
}

// Undoes the exchange of lead and other, so that kept pairs are in the caller's order.
CurvePointPair swapped(const CurvePointPair& pair) {
    return {pair.secondPoint, pair.firstPoint, pair.secondParam, pair.firstParam};
}

/// The pairs that one intersection weighs, in room of its own: two curves meet in a handful of points, and each
/// question asked them would take a block of the heap only to drop it.
using FewPairs = InlineArr<CurvePointPair, 4>;

// Two pairs are the same when they agree on both curves; one point of the first curve may be
// nearest to two places on the second. The pair that came first stays, so callers add their more
// exact pairs before the rest.
template <class Pairs>
void addIfApart(Pairs& pairs, const CurvePointPair& pair, double apart) {
    const auto same = [&](const CurvePointPair& known) {
        return vecAlmostEqual(known.firstPoint, pair.firstPoint, apart) &&
               vecAlmostEqual(known.secondPoint, pair.secondPoint, apart);
    };
    if (std::ranges::none_of(pairs, same)) {
        pairs.push_back(pair);
    }
}

// Each end of either curve with the nearest point of the other, at most four.
FewPairs pairsAtEnds(const Operand& first, const Operand& second) {
    const bool firstHasEnds = first.hasEnds();
    const bool secondHasEnds = second.hasEnds();
    FewPairs pairs;
    for (int end = 0; end < 2; ++end) {
        if (firstHasEnds) {
            pairs.push_back(pairAt(first, first.curve.getEndParam(end), second));
        }
        if (secondHasEnds) {
            // Measured from the second curve, hence swapped to match the pairs of the first.
            pairs.push_back(swapped(pairAt(second, second.curve.getEndParam(end), first)));
        }
    }
    return pairs;
}

// The parameter on `line` where it passes `other` most closely, found from their common normal.
// With `line` along x from the origin and `other` along y through (3, 0, 5), the normal is z, the
// volume is 3 and so is the parameter. Nothing comes back for parallel lines, and callers also use
// that as their test for parallels.
std::optional<double> paramNearestToLine(const GLine& line, const GLine& other) {
    const XYZ normal = line.getDirVec().cross(other.getDirVec());
    if (vecIsNull(normal)) {
        return std::nullopt;
    }
    return vecVolume(other.getOrigin() - line.getOrigin(), other.getDirVec(), normal) / normal.lengthSquared();
}

// A point of the conic is its centre plus X·rx·cos t plus Y·ry·sin t; its dot product with the
// normal must equal that of the plane's origin, which leaves a·cos t + b·sin t = c. For a circle
// of radius 2 about the origin and the plane x = 1 this is 2·cos t = 1, so t is 60 degrees either
// way.
Arr<double> paramsInPlane(const GConic& conic, const XYZ& origin, const XYZ& normal, double tolerance) {
    return solveCosSin(conic.getXVec().dot(normal) * conic.getRadiusX(),
                       conic.getYVec().dot(normal) * conic.getRadiusY(), (origin - conic.getCenter()).dot(normal),
                       tolerance);
}

Arr<double> concatenated(Arr<double> params, const Arr<double>& more) {
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

// A line is where two planes meet; the conic crosses at least one of them squarely enough.
Arr<double> paramsNearLine(const GConic& conic, const GLine& line, double tolerance) {
    // Normal to the line and lying in the conic's plane. A line that stands upright on that plane
    // gives no cross product, and the conic's X axis, then square to the line, takes its place.
    const XYZ across = vecUnit(line.getDirVec().cross(conic.getPlaneNormal())).value_or(conic.getXVec());
    // Both planes hold the line. If it lies in the conic's plane, the second of them is that very
    // plane and tells nothing, and the first does the work. Hits on one plane alone are off the
    // line and fall to the distance test.
    return concatenated(paramsInPlane(conic, line.getOrigin(), across, tolerance),
                        paramsInPlane(conic, line.getOrigin(), across.cross(line.getDirVec()), tolerance));
}

// A circle is where a sphere and a plane meet.
Arr<double> paramsNearCircle(const GArc& arc, const GArc& circle, double tolerance) {
    const XYZ toCenter = circle.getCenter() - arc.getCenter();
    const double own = arc.getRadius();
    const double other = circle.getRadius();
    // Setting the distance from the circle's centre to its radius gives an equation in squares;
    // divided by twice that radius, it is close to a plain distance, so the tolerance applies as a
    // length. Two unit circles with centres 1 apart give cos t = 0.5. The product (own - other) *
    // (own + other) loses less to rounding than a difference of squares.
    const Arr<double> onSphere =
        solveCosSin(toCenter.dot(arc.getXVec()) * own / other, toCenter.dot(arc.getYVec()) * own / other,
                    (toCenter.lengthSquared() + (own - other) * (own + other)) / (2 * other), tolerance);
    // The plane is needed where the sphere says nothing: two tilted circles with one centre and
    // one radius lie wholly on each other's sphere, and only the plane singles out their
    // crossings.
    return concatenated(onSphere, paramsInPlane(arc, circle.getCenter(), circle.getPlaneNormal(), tolerance));
}

Arr<double> searchAlong(const Operand& lead, const Operand& other) {
    // Half the derivative of the squared distance: the foot's own motion adds nothing, as it runs
    // square to the gap. It turns from negative to positive at a minimum.
    const auto slope = [&](double param) {
        const CurveDerivatives at = lead.curve.evaluateDerivatives(param);
        return (at.point - other.foot(at.point).point).dot(at.first);
    };
    const Extent extent = lead.hasEnds() ? Extent::Bounded : Extent::Unbounded;
    return findLocalMinima(slope, getSearchParams(lead.curve, extent), lead.hasEnds() || !lead.curve.isPeriodic());
}

// Where the other curve doubles back, the foot on it jumps and can hide a minimum that a search along it finds.
Arr<double> paramsOfLeastDistance(const Operand& lead, const Operand& other) {
    Arr<double> params = searchAlong(lead, other);
    // The foot on a straight line moves without jumps, so the second search can be spared.
    if (!other.as<GLine>()) {
        for (const double param : searchAlong(other, lead)) {
            // Found along the other curve, so the point is projected onto the lead to give a
            // parameter of the lead like the rest.
            params.push_back(lead.foot(other.curve.evaluate(param)).param);
        }
    }
    return params;
}

Arr<double> curvedCrossingCandidates(const Operand& lead, const Operand& other, double tolerance) {
    if (const auto* conic = lead.as<GConic>()) {
        if (const auto* line = other.as<GLine>()) {
            return paramsNearLine(*conic, *line, tolerance);
        }
    }
    if (const auto* arc = lead.as<GArc>()) {
        // The cast cannot fail: lines have been answered above, polylines are split before they
        // come here, and searchesAlongFirst puts a curve of a later type in the lead.
        return paramsNearCircle(*arc, *other.as<GArc>(), tolerance);
    }
    return paramsOfLeastDistance(lead, other);
}

// Gives `take` the parameters of `lead` among which are all at which it crosses the other curve; two lines, the most
// common question, have one or none, which need no list.
template <class Take>
void forEachCrossingCandidate(const Operand& lead, const Operand& other, double tolerance, const Take& take) {
    if (const auto* leadLine = lead.as<GLine>()) {
        // Parallel lines give no candidate; segments in one line that touch end to end are found
        // by pairsAtEnds.
        if (const std::optional<double> param = paramNearestToLine(*leadLine, *other.as<GLine>())) {
            take(*param);
        }
        return;
    }
    for (const double param : curvedCrossingCandidates(lead, other, tolerance)) {
        take(param);
    }
}

CurveIntersection crossingAt(std::span<const CurvePointPair> pairs, const Operand& first, const Operand& second) {
    CurveIntersection found;
    // A point on a line is free of the rounding that angles bring.
    const bool onSecond = second.as<GLine>() && !first.as<GLine>();
    // Without pairs the result stays Disjoint, its default.
    for (const CurvePointPair& pair : pairs) {
        found.points.push_back({onSecond ? pair.secondPoint : pair.firstPoint, pair.firstParam, pair.secondParam});
        found.result = SetComparisonResult::Crossing;
    }
    std::ranges::sort(found.points, {}, &CurveCrossing::firstParam);
    return found;
}

// Declared ahead because it and intersectBySegments call each other.
CurveIntersection intersectOperands(const Operand& first, const Operand& second, double tolerance);

// An unbounded polyline runs on along its first and last segments, which are stretched to a finite
// but remote parameter so that each piece still has ends. There must be at least one segment; with
// just one, both ends of it move. Callers use a segment's parameters as the polyline's own.
Arr<GLine> segmentsOf(const Operand& polyline) {
    constexpr double kFarBeyondAnyModel = 1e6;
    Arr<GLine> segments = polyline.as<GPolyLine>()->getSegments();
    if (!polyline.hasEnds()) {
        segments.front().setEndParam(0, -kFarBeyondAnyModel);
        segments.back().setEndParam(1, kFarBeyondAnyModel);
    }
    return segments;
}

CurveIntersection intersectBySegments(const Operand& first, const Operand& second, double tolerance) {
    // Of two polylines the first is split here and the second when each piece comes back through
    // intersectOperands, so the recursion ends at plain segments.
    const bool splitFirst = first.as<GPolyLine>();
    FewPairs pairs;
    for (const GLine& segment : segmentsOf(splitFirst ? first : second)) {
        const Operand piece{segment, Extent::Bounded};
        const CurveIntersection found =
            splitFirst ? intersectOperands(piece, second, tolerance) : intersectOperands(first, piece, tolerance);
        // Contains and Overlap both end the search as Overlap, and the crossings gathered so far
        // are dropped. An endless line along one segment contains that segment, yet not the whole
        // polyline.
        if (!found.crosses() && found.result != SetComparisonResult::Disjoint) {
            return {SetComparisonResult::Overlap, {}};
        }
        for (const CurveCrossing& crossing : found.points) {
            // A curve through a corner meets both segments there; the second hit is dropped.
            addIfApart(pairs, {crossing.point, crossing.point, crossing.firstParam, crossing.secondParam},
                       kVertexTolerance);
        }
    }
    return crossingAt(pairs, first, second);
}

CurveIntersection intersectOperands(const Operand& first, const Operand& second, double tolerance) {
    if (first.as<GPolyLine>() || second.as<GPolyLine>()) {
        return intersectBySegments(first, second, tolerance);
    }
    // A curve shrunk to a point has no direction to compare or to search along; it is judged by
    // its ends alone.
    const bool hasLength = !first.isPoint() && !second.isPoint();
    const bool coincident = hasLength && curvesAreCoincident(first.curve, second.curve, tolerance);
    // Coincident curves of which one has no ends: that one holds the other.
    if (coincident && (!first.hasEnds() || !second.hasEnds())) {
        return {SetComparisonResult::Contains, {}};
    }
    // Two arcs of one circle may still lie apart, so coincidence alone does not settle it. A
    // spline is asked even when not coincident, since it may run along the other curve for part of
    // its way.
    const bool mayShareStretch = coincident || first.curve.curveType() == CurveType::HermiteSpline ||
                                 second.curve.curveType() == CurveType::HermiteSpline;
    if (mayShareStretch && curvesOverlap(first.curve, second.curve, tolerance)) {
        return {SetComparisonResult::Overlap, {}};
    }

    constexpr double kSameCrossing = 1e-6;
    FewPairs pairs;
    // Coincident curves have no isolated crossing but where their ends touch: segments from 0 to 5
    // and from 5 to 9 on one line share no stretch and meet once, at 5.
    if (hasLength && !coincident) {
        const bool alongFirst = searchesAlongFirst(first, second);
        const Operand& lead = alongFirst ? first : second;
        const Operand& other = alongFirst ? second : first;
        forEachCrossingCandidate(lead, other, tolerance, [&](double param) {
            if (const CurvePointPair pair = pairAt(lead, param, other); pair.distance() <= tolerance) {
                // Two routes to the same crossing can differ by more than a fine tolerance, hence
                // the floor.
                addIfApart(pairs, alongFirst ? pair : swapped(pair), std::max(kSameCrossing, tolerance));
            }
        });
    }
    // Where curves meet at a very flat angle, rounding can put their crossing well beyond an end that does touch.
    for (const CurvePointPair& pair : pairsAtEnds(first, second)) {
        if (pair.distance() <= tolerance) {
            // The crossings found above are already in, so an end that lies beside one is dropped,
            // not reported as a second meeting.
            addIfApart(pairs, pair, std::max(kVertexTolerance, 2 * tolerance));
        }
    }
    return crossingAt(pairs, first, second);
}

ClosestPoints::Status compareForClosestPoints(const Operand& first, const Operand& second) {
    using Status = ClosestPoints::Status;
    if (first.as<GConic>() && second.as<GConic>() && curvesAreCoincident(first.curve, second.curve)) {
        return Status::Collinear;
    }
    // Extent plays no part: two bounded parallel segments also get a status without pairs.
    if (const GLine* a = first.as<GLine>(), *b = second.as<GLine>(); a && b && !paramNearestToLine(*a, *b)) {
        return a->pntLineDist(b->getOrigin()) <= kEpsilon ? Status::Collinear : Status::Parallel;
    }
    if (const GArc* a = first.as<GArc>(), *b = second.as<GArc>(); a && b) {
        // Normals parallel and centres apart along them at most, such as circles of radius 1 and 2
        // about one centre. Coincident circles have returned above.
        const bool oneAxis = vecsAreParallel(a->getPlaneNormal(), b->getPlaneNormal()) &&
                             vecIsNull(a->getPlaneNormal().cross(b->getCenter() - a->getCenter()));
        return oneAxis ? Status::Parallel : Status::Found;
    }
    return Status::Found;
}

// The distance between two lines has one minimum: where they pass each other, or else at an end.
CurvePointPair closestPairOfLines(const Operand& first, const Operand& second) {
    // The parameter 0 for parallel lines is a mere start. Segments of polylines reach this point
    // parallel, and their ends then improve on it.
    CurvePointPair best =
        pairAt(first, paramNearestToLine(*first.as<GLine>(), *second.as<GLine>()).value_or(0), second);
    for (const CurvePointPair& pair : pairsAtEnds(first, second)) {
        // An end must win by more than kEpsilon, so rounding does not push out an equally near
        // pair.
        best = pair.distance() < best.distance() - kEpsilon ? pair : best;
    }
    return best;
}

// Nearest first, and never empty. A polyline gives the nearest pairs of each of its segments.
Arr<CurvePointPair> findClosestPairs(const Operand& first, const Operand& second) {
    if (first.as<GLine>() && second.as<GLine>()) {
        return {closestPairOfLines(first, second)};
    }
    const bool alongFirst = searchesAlongFirst(first, second);
    const Operand& lead = alongFirst ? first : second;
    const Operand& other = alongFirst ? second : first;
    Arr<CurvePointPair> candidates;
    if (lead.as<GPolyLine>()) {
        for (const GLine& segment : segmentsOf(lead)) {
            // Each segment's pairs come back with the segment first, which is the lead's side, so
            // they need no swap here.
            std::ranges::copy(findClosestPairs({segment, Extent::Bounded}, other), std::back_inserter(candidates));
        }
    } else {
        // Crossings come first, since their formulas place a point of tangency better than a search can.
        for (const CurveCrossing& crossing : intersectOperands(lead, other, kEpsilon).points) {
            // Both points are the same, so the distance is exactly zero and the stable sort keeps
            // these ahead of searched pairs.
            candidates.push_back({crossing.point, crossing.point, crossing.firstParam, crossing.secondParam});
        }
        for (const double param : paramsOfLeastDistance(lead, other)) {
            candidates.push_back(pairAt(lead, param, other));
        }
    }
    if (candidates.empty()) {
        candidates.push_back(
            pairAt(lead, lead.curve.getEndParam(0), other));  // a circle about a line: any point will do
    }
    std::ranges::stable_sort(candidates, {}, &CurvePointPair::distance);
    Arr<CurvePointPair> pairs;
    for (const CurvePointPair& pair : candidates) {
        // Sorted by now, so of neighbours that count as one the nearest stays.
        addIfApart(pairs, alongFirst ? pair : swapped(pair), kShortCurveTolerance);
    }
    return pairs;
}

// Reorders just the leading run of pairs that are as near as the best, by how many of their two
// parameters lie outside: none, one, then both. The list must be sorted and not empty.
void preferPairsWithinBounds(Arr<CurvePointPair>& pairs, const GCurve& first, const GCurve& second) {
    const double least = pairs.front().distance();
    const auto further =
        std::ranges::find_if(pairs, [&](const auto& pair) { return pair.distance() > least + kEpsilon; });
    std::ranges::stable_sort(pairs.begin(), further, {}, [&](const CurvePointPair& pair) {
        return !first.isParamWithin(pair.firstParam) + !second.isParamWithin(pair.secondParam);
    });
}

double scaled(const GCurve& curve, ParamScale scale, double param) {
    return scale == ParamScale::Normalized ? curve.normalizeParam(param) : param;
}

}  // namespace

CurveIntersection intersectCurves(const GCurve& first, const GCurve& second, Extent firstExtent, Extent secondExtent,
                                  ParamScale firstScale, ParamScale secondScale, double tolerance) {
    // A NaN fails every distance test and could otherwise pass for Disjoint.
    if (!first.getMidpoint().isFinite() || !second.getMidpoint().isFinite()) {
        return {SetComparisonResult::Failure, {}};
    }
    CurveIntersection found = intersectOperands({first, firstExtent}, {second, secondExtent}, tolerance);
    for (CurveCrossing& crossing : found.points) {
        crossing.firstParam = scaled(first, firstScale, crossing.firstParam);
        crossing.secondParam = scaled(second, secondScale, crossing.secondParam);
    }
    return found;
}

std::optional<CurveCrossing> intersectCurvesNearPnt(const GCurve& first, const GCurve& second, const XYZ& near) {
    const CurveIntersection meeting = intersectCurves(first, second, Extent::Unbounded, Extent::Unbounded);
    const auto& points = meeting.points;
    // Also the case when the curves coincide, as such answers carry no points.
    if (points.empty()) {
        return std::nullopt;
    }
    return std::ranges::min(points, {}, [&](const CurveCrossing& crossing) { return vecDist(crossing.point, near); });
}

ClosestPoints closestPointsOnCurves(const GCurve& first, const GCurve& second, Extent firstExtent, Extent secondExtent,
                                    ParamScale firstScale, ParamScale secondScale) {
    const Operand a{first, firstExtent};
    const Operand b{second, secondExtent};
    ClosestPoints closest{compareForClosestPoints(a, b), {}};
    if (closest.status != ClosestPoints::Status::Found) {
        return closest;
    }
    closest.pairs = findClosestPairs(a, b);
    // Must come before the scaling below, for the bounds are tested on raw parameters.
    preferPairsWithinBounds(closest.pairs, first, second);
    for (CurvePointPair& pair : closest.pairs) {
        pair.firstParam = scaled(first, firstScale, pair.firstParam);
        pair.secondParam = scaled(second, secondScale, pair.secondParam);
    }
    return closest;
}

}  // namespace brelm
