/*
 * Measures polygons and lines by the sign and size of cross products, walking the edges from each
 * corner to the next.
 */
#include "geometry/Polygon.h"

#include <algorithm>

namespace brelm {
namespace {

const UV& nextCorner(std::span<const UV> polygon, std::size_t index) {
    // Wraps from the last corner to the first; the callers' loops never get here with an empty
    // polygon.
    return polygon[(index + 1) % polygon.size()];
}

}  // namespace

double polygonArea(std::span<const UV> polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // Sums a fan of triangles from corner 0; a counter-clockwise unit square gives 0, 1, 1, 0,
        // hence area 1.
        twice += (polygon[i] - polygon[0]).cross(nextCorner(polygon, i) - polygon[0]);
    }
    return twice / 2;
}

bool pntInsidePolygon(const UV& point, std::span<const UV> polygon) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UV a = polygon[i] - point;
        const UV b = nextCorner(polygon, i) - point;
        // Counts edges crossing the ray towards greater u. A corner level with the point counts as
        // below, so a boundary passing through it crosses once.
        if ((a.v > 0) != (b.v > 0) && (a.cross(b) > 0) == (b.v > 0)) {
            inside = !inside;
        }
    }
    return inside;
}

bool pntOnPolygon(const UV& point, std::span<const UV> polygon, double tolerance) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UV& start = polygon[i];
        const UV& end = nextCorner(polygon, i);
        // A zero-length edge falls back to position 0, its start.
        const double position = projectPointToLine2d(point, start, end).value_or(LineFoot2d{}).position;
        if ((start + (end - start) * std::clamp(position, 0.0, 1.0) - point).length() <= tolerance) {
            return true;
        }
    }
    return false;
}

std::optional<LineFoot2d> projectPointToLine2d(const UV& point, const UV& start, const UV& end) {
    const UV along = end - start;
    const double length = along.length();
    if (length <= kEpsilon) {
        return std::nullopt;
    }
    // Position is unclamped: for (1, 2) on the line (0, 0) to (4, 0) it is 4/16, and the distance
    // 8/4.
    return LineFoot2d{along.dot(point - start) / along.dot(along), along.cross(point - start) / length};
}

}  // namespace brelm
