// Measures on polygons and lines in a parameter plane. A polygon closes by itself; repeating its first corner is
// harmless.
#pragma once

#include <optional>
#include <span>

#include "geometry/XYZ.h"

namespace brelm {

/// Positive when the corners run counter-clockwise.
double polygonArea(std::span<const UV> polygon);
/// A point on the boundary may count either way; ask pntOnPolygon where that matters.
bool pntInsidePolygon(const UV& point, std::span<const UV> polygon);
bool pntOnPolygon(const UV& point, std::span<const UV> polygon, double tolerance = kEpsilon);

struct LineFoot2d {
    double position = 0;  ///< 0 at the line's start and 1 at its end
    double distance = 0;  ///< positive on its left
};
/// Nothing when the line's two points coincide.
std::optional<LineFoot2d> projectPointToLine2d(const UV& point, const UV& start, const UV& end);

}  // namespace brelm
