// The numerical tools with which curves are searched where no formula gives the answer.
#pragma once

#include <utility>

#include "geometry/curves/GCurve.h"

namespace brelm {

/// So fine that a distance measured along a curve has at most one extreme between two samples.
inline constexpr TessellationTols kSearchTols{kHuge, kPi / 72};

/// Rising parameters over all that a search of the curve covers. For an unbounded closed curve they lap over its seam;
/// for an unbound line they are 0 and 1.
Arr<double> getSearchParams(const GCurve& curve, Extent extent = Extent::Bounded);
Arr<XYZ> getSearchPoints(const GCurve& curve);

/// Where, between two arguments at which it has opposite signs, a function changes its sign.
template <class Function>
double findSignChange(const Function& function, double low, double high) {
    constexpr int kMantissaBits = 53;
    const bool negativeAtLow = function(low) < 0;
    for (int step = 0; step < kMantissaBits; ++step) {
        const double middle = (low + high) / 2;
        ((function(middle) < 0) == negativeAtLow ? low : high) = middle;
    }
    return (low + high) / 2;
}

/// The arguments of a function's local minima, given its slope and rising samples. With `includeEnds`, so is the first
/// or last sample when the function rises away from it.
template <class Slope>
Arr<double> findLocalMinima(const Slope& slope, const Arr<double>& samples, bool includeEnds) {
    Arr<double> minima;
    bool falling = slope(samples.front()) < 0;
    if (includeEnds && !falling) {
        minima.push_back(samples.front());
    }
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool wasFalling = std::exchange(falling, slope(samples[i]) < 0);
        if (wasFalling && !falling) {
            minima.push_back(findSignChange(slope, samples[i - 1], samples[i]));
        }
    }
    if (includeEnds && falling) {
        minima.push_back(samples.back());
    }
    return minima;
}

/// The angles at which `a cos t + b sin t = c`: two, none, or one where the two sides touch within the tolerance.
Arr<double> solveCosSin(double a, double b, double c, double tolerance);

}  // namespace brelm
