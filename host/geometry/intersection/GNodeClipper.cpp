/*
 * Clips a curve by cutting it at its crossings with the planes and asking one point inside each
 * stretch whether it is kept. Between neighbouring cuts the curve changes sides of no plane, so
 * that point speaks for the whole stretch. Kept stretches then become trimmed copies.
 */
#include "geometry/intersection/GNodeClipper.h"

#include <algorithm>

#include "geometry/intersection/SurfaceIntersection.h"

namespace brelm {
namespace {

// A parameter inside a stretch, which stays near the finite end of one that runs to infinity.
double paramInside(const Interval& stretch) {
    if (stretch.low == -kHuge) {
        return stretch.high == kHuge ? 0 : stretch.high - 1;
    }
    return stretch.high == kHuge ? stretch.low + 1 : stretch.middle();
}

}  // namespace

GNodeClipper::GNodeClipper(const Outline& box) {
    for (const XYZ& axis : {kZAxis, kYAxis, kXAxis}) {
        m_planes.emplace_back(axis, box.min);
        // Both normals of an axis point into the box, as contains demands.
        m_planes.emplace_back(-axis, box.max);
    }
}

bool GNodeClipper::contains(const XYZ& point) const {
    return std::ranges::all_of(m_planes, [&](const Plane& plane) { return plane.signedDistance(point) >= -kEpsilon; });
}

Arr<Interval> GNodeClipper::findKeptRanges(const GCurve& curve) const {
    const Interval whole = curve.getEndParams();
    // The far end is always a cut, so the loop below closes the last stretch.
    Arr<double> cuts{whole.high};
    for (const Plane& plane : m_planes) {
        for (const SurfaceCrossing& crossing : intersectSurfWithCurve(plane, curve).points) {
            // The negative tolerance leaves out crossings at the ends, which would cut off
            // slivers.
            if (whole.contains(crossing.param, -kEpsilon)) {
                cuts.push_back(crossing.param);
            }
        }
    }
    std::ranges::sort(cuts);
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return almostEqual(a, b); }), cuts.end());

    Arr<Interval> kept;
    double start = whole.low;
    for (const double cut : cuts) {
        if (contains(curve.evaluate(paramInside({start, cut})))) {
            // Neighbouring kept stretches are joined: with 0 to 2 and 2 to 5 both inside, the
            // second only moves the end to 5. The comparison may be exact, as both values are
            // copies of one cut.
            if (kept.empty() || kept.back().high != start) {
                kept.push_back({start, cut});
            }
            kept.back().high = cut;
        }
        start = cut;
    }
    return kept;
}

ClippedCurve GNodeClipper::clipGNode(const GCurve& curve) const {
    const Arr<Interval> kept = findKeptRanges(curve);
    if (kept.empty() || kept.front() == curve.getEndParams()) {
        return {kept.empty() ? NodeClipStatus::Outside : NodeClipStatus::Untouched, {}};
    }
    ClippedCurve clipped{NodeClipStatus::Clipped, {}};
    for (const Interval& params : kept) {
        // The caller's curve stays as it is; the trimming is done on a copy.
        clipped.pieces.push_back(curve.copy());
        clipped.pieces.back()->trim(params);
    }
    return clipped;
}

}  // namespace brelm
