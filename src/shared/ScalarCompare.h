// The comparison of two doubles that the whole module shares.
#pragma once

#include <cmath>

#include "geometry/Tolerances.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Relative to their size; two values that are both next to zero are equal.
inline bool scalarAlmostEqual(double a, double b) {
    const double size = std::abs(a) + std::abs(b);
    return size < kEpsilon || std::abs(a - b) <= kEpsilon * size;
}

}  // namespace trabeon
