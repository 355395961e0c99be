/*
 * Compares curves by their ends and then their course, and points by distance.
 */
#include "analytical/geometry/CurveComparison.h"

#include <algorithm>

#include "geometry/curves/GCurve.h"
#include "geometry/intersection/CurveRelations.h"

namespace trabeon::AnalyticalUtil {

bool compareCurveEnds(const GCurve& a, const GCurve& b, double tol) {
    return vecDist(a.getEnd(0), b.getEnd(0)) <= tol && vecDist(a.getEnd(1), b.getEnd(1)) <= tol;
}

bool analyticalModelCurvesEqual(const GCurve* a, const GCurve* b) {
    // Matching ends are not enough, since an arc and its chord share both.
    return a && b && compareCurveEnds(*a, *b, kEpsilon) && curvesAreCoincident(*a, *b);
}

bool analyticalIsCurvePeriodic(const GCurve* curve) {
    return curve && curve->isPeriodic();
}

bool analyticalDuplicatePoint(const Arr<XYZ>& points, const XYZ& point, double tol) {
    // The added epsilon lets coincident points match at a tolerance of 0, despite the strict
    // comparison.
    return std::ranges::any_of(points, [&](const XYZ& other) { return vecDist(other, point) < tol + kEpsilon; });
}

}  // namespace trabeon::AnalyticalUtil
