// Choosing among the points where one thing meets another.
#pragma once

#include <optional>
#include <span>

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Of the points, the one nearest to `from`; a later one wins only when it is nearer by more than the tolerance.
inline std::optional<XYZ> nearestTo(const XYZ& from, std::span<const XYZ> points) {
    std::optional<XYZ> best;
    for (const XYZ& point : points) {
        if (!best || vecDist(point, from) < vecDist(*best, from) - kEpsilon) {
            best = point;
        }
    }
    return best;
}

}  // namespace trabeon
