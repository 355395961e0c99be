/*
 * Chooses the parameters at which curve searches start and solves one trigonometric equation
 * directly. The range sampled depends on whether the curve is bounded, periodic or endless.
 */
#include "geometry/curves/Sampling.h"

namespace brelm {

Arr<double> getSearchParams(const GCurve& curve, Extent extent) {
    const std::optional<Interval> range = curve.getGeomParamRange();
    if (!range) {
        return {0, 1};
    }
    if (extent == Extent::Bounded) {
        return curve.getTessParams(*range, kSearchTols);
    }
    if (curve.isPeriodic()) {
        constexpr double kHalfWithLap = 0.51;
        // The turn spans 1.02 periods, so an extreme at the seam still lies between two samples.
        const Interval turn = Interval{range->middle(), range->middle()}.widened(curve.getPeriod() * kHalfWithLap);
        return curve.getTessParams(turn, kSearchTols);
    }
    // Unbinding a copy reveals the natural range without touching the caller's curve; the search
    // then reaches one further length beyond it.
    const Owner<GCurve> whole = curve.copy();
    whole->makeUnbound();
    Interval reach = whole->getGeomParamRange().value_or(*range);
    reach.add(range->low);
    reach.add(range->high);
    return curve.getTessParams(reach.widened(reach.length()), kSearchTols);
}

Arr<XYZ> getSearchPoints(const GCurve& curve) {
    Arr<XYZ> points;
    for (const double param : getSearchParams(curve)) {
        points.push_back(curve.evaluate(param));
    }
    return points;
}

Arr<double> solveCosSin(double a, double b, double c, double tolerance) {
    const double amplitude = std::hypot(a, b);
    if (amplitude <= tolerance || std::abs(c) > amplitude + tolerance) {
        return {};
    }
    // The left side equals amplitude times cos(t - peak), so solutions lie evenly about the peak.
    // For a = 0, b = 2 and c = 1 the peak is 90 degrees and the spread 60, giving 30 and 150. The
    // angles are not normalized.
    const double peak = std::atan2(b, a);
    if (std::abs(c) >= amplitude - tolerance) {
        return {c > 0 ? peak : peak + kPi};
    }
    const double spread = std::acos(c / amplitude);
    return {peak - spread, peak + spread};
}

}  // namespace brelm
