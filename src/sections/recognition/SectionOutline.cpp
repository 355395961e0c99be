/*
 * Holds the outline geometry that recognition rests on: tolerant comparisons, clean-up,
 * containment and circle tests, and lookups by group. Shape::normalize() gives each outline a
 * standard form, without collinear points, counterclockwise and starting at the lowest, leftmost
 * corner, so that corners can be addressed by number. Run it before any code that counts on those
 * numbers.
 */
#include "sections/recognition/SectionOutline.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/GCurve.h"

namespace trabeon {

namespace SectionGeometry {

// The tolerance is relative to the size of the values: 100 and 100.0000001 differ by 1e-7, within
// 1e-9 * 200 = 2e-7, and count as equal. Near zero, where a ratio means little, everything below
// 1e-9 is equal.
bool areEqual(double a, double b) {
    const double size = std::abs(a) + std::abs(b);
    return size < 1e-9 || std::abs(a - b) <= 1e-9 * size;
}

// Squared lengths need squared tolerances, hence 1e-18. The tolerance grows with the distance from
// the origin.
bool areEqual(const XYZ& a, const XYZ& b) {
    const double size = a.lengthSquared() + b.lengthSquared();
    return size < 1e-18 || (a - b).lengthSquared() <= 1e-18 * size;
}

// The parameter comes from the first axis along which the segment extends by more than 0.0005; a
// shorter segment contains no point. A parameter of 1.0003 is let through and clamped to 1, but
// the point must then still equal the end b.
bool isPointOnSegment(const XYZ& point, const XYZ& a, const XYZ& b) {
    const XYZ along = b - a;
    std::optional<double> t;
    for (int axis = 0; axis < 3 && !t; ++axis) {
        if (std::abs(along[axis]) > 0.0005) {
            t = (point[axis] - a[axis]) / along[axis];
        }
    }
    if (!t || (*t <= 0 && std::abs(*t) >= 0.0005) || (*t >= 1 && std::abs(*t - 1) >= 0.0005)) {
        return false;
    }
    return areEqual(a + along * std::clamp(*t, 0.0, 1.0), point);
}

}  // namespace SectionGeometry

using SectionGeometry::areEqual;

namespace StructuralSectionsAnalysisUtils {

bool isPointOnShapeSegment2D(XYZ point, const GCurve* curve) {
    constexpr double kTolerance = 0.0005233832795;
    if (!curve) {
        return false;
    }
    // The point is moved to the level of the curve's start, so only its position in plan counts.
    point.z = curve->getEnd(0).z;
    const CurveProjection foot = curve->projectPoint(point);
    if (!std::isfinite(foot.distance) || foot.distance > kTolerance) {
        return false;
    }
    // A foot beyond the curve still counts when the point lies within the tolerance of one of the
    // curve's ends.
    return foot.within || vecDist(point, curve->getEnd(0)) <= kTolerance ||
           vecDist(point, curve->getEnd(1)) <= kTolerance;
}

}  // namespace StructuralSectionsAnalysisUtils

namespace {

void dropCollinearPoints(Arr<ShapePoint>& points) {
    using SectionGeometry::isPointOnSegment;
    if (points.size() < 4) {
        return;
    }
    Arr<ShapePoint> kept{points[0], points[1]};
    for (std::size_t i = 2; i < points.size(); ++i) {
        ShapePoint next = points[i];
        // The last kept point is points[i - 1] at this stage, so popping it removes exactly the
        // corner tested. From (0,0), (5,0), (10,0), the middle one goes.
        if (isPointOnSegment(points[i - 1].point, points[i - 2].point, points[i].point)) {
            // A rounding of the dropped corner passes on, where the next corner has none of its own.
            if (next.radius <= 1e-9) {
                next.radius = kept.back().radius;
            }
            kept.pop_back();
        }
        kept.push_back(next);
    }
    // The loop never tests the seam between last and first point. This also removes a closing
    // point that repeats the first.
    if (kept.size() >= 3 && isPointOnSegment(kept.back().point, kept[kept.size() - 2].point, kept.front().point)) {
        kept.pop_back();
    }
    if (kept.size() >= 3 && isPointOnSegment(kept.front().point, kept.back().point, kept[1].point)) {
        kept.erase(kept.begin());
    }
    points = std::move(kept);
}

}  // namespace

void Shape::normalize() {
    // Collinear points must go first: at a straight corner the turn is zero and isClockwise()
    // could not tell the direction. Reversing changes the numbering, so the start is sought last.
    dropCollinearPoints(points);
    if (isClockwise()) {
        reverse();
    }
    if (points.empty()) {
        return;
    }
    int start = 0;
    for (int i = 1; i < size(); ++i) {
        const XYZ& candidate = at(i);
        const XYZ& best = at(start);
        if (areEqual(candidate.y, best.y) ? candidate.x < best.x : candidate.y < best.y) {
            start = i;
        }
    }
    rotateToStart(start);
}

bool Shape::isClockwise() const {
    int count = size();
    if (count < 3) {
        return false;
    }
    if (areEqual(at(0), at(count - 1))) {
        --count;
    }
    int top = 0;
    for (int i = 1; i < count; ++i) {
        if (areEqual(at(i).y, at(top).y) ? at(i).x > at(top).x : at(i).y > at(top).y) {
            top = i;
        }
    }
    // The topmost corner, the rightmost of equals, is convex, so its turn gives the direction of
    // the whole outline. Arriving by (10,0) and leaving by (0,-10) gives -100, which is clockwise.
    const XYZ a = at(top) - at((top + count - 1) % count);
    const XYZ b = at((top + 1) % count) - at(top);
    const double turn = a.x * b.y - a.y * b.x;
    return std::abs(turn) > 1e-9 && turn < 0;
}

void Shape::reverse() {
    // Each point keeps its roundingStart and roundingEnd unswapped, so their readers must accept
    // either order.
    std::ranges::reverse(points);
}

void Shape::rotateToStart(int start) {
    if (start > 0 && start < size()) {
        std::rotate(points.begin(), points.begin() + start, points.end());
    }
}

// Radii are not scaled, so the transform has to preserve lengths.
void Shape::transform(const Trf& trf) {
    for (ShapePoint& point : points) {
        point.point = trf.transformPoint(point.point);
        point.roundingStart = trf.transformPoint(point.roundingStart);
        point.roundingEnd = trf.transformPoint(point.roundingEnd);
    }
}

bool Shape::isPointInside(const ShapePoint* shapePoint) const {
    const XYZ& p = shapePoint->point;
    bool inside = false;
    for (int i = 0, j = size() - 1; i < size(); j = i++) {
        const XYZ& a = at(i);
        const XYZ& b = at(j);
        // Counting one end strictly below and the other at or above makes a corner at the height
        // of p count once, and rules out a zero divisor below. An odd number of crossings to the
        // left means inside.
        const bool straddles = (a.y < p.y && b.y >= p.y) || (b.y < p.y && a.y >= p.y);
        if (straddles && (a.x <= p.x || b.x <= p.x) && a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) < p.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool Shape::isContourInside(const Shape* other) const {
    return std::ranges::all_of(other->points, [this](const ShapePoint& point) { return isPointInside(&point); });
}

bool Shape::isContourTheSame(const Shape* other) const {
    const int count = size();
    if (count != other->size()) {
        return false;
    }
    const auto matchesFromSomeStart = [&](const Arr<ShapePoint>& theirs) {
        // At least one shift is tried, so two empty outlines are the same.
        for (int shift = 0; shift < std::max(count, 1); ++shift) {
            bool same = true;
            for (int i = 0; i < count && same; ++i) {
                same = areEqual(at(i), theirs[(i + shift) % count].point);
            }
            if (same) {
                return true;
            }
        }
        return false;
    };
    Arr<ShapePoint> reversed = other->points;
    std::ranges::reverse(reversed);
    return matchesFromSomeStart(other->points) || matchesFromSomeStart(reversed);
}

bool Shape::validateCircle(double* rad, XYZ* center) const {
    const int count = size();
    if (count < 9) {
        return false;
    }
    const XYZ& a = at(0);
    // Points a third of the list apart define the circle, such as 0, 4 and 8 of 12; nearly
    // collinear ones are refused before the division.
    const XYZ& b = at(count / 3);
    const XYZ& c = at(2 * count / 3);
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Half of the triangle's area, which is itself half of the cross product.
    if (std::abs(cross / 4) <= 0.0005) {
        return false;
    }
    const double aa = a.x * a.x + a.y * a.y;
    const double bb = b.x * b.x + b.y * b.y;
    const double cc = c.x * c.x + c.y * c.y;
    const double d = 2 * cross;
    const XYZ middle{(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
                     (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d, a.z};
    const double radius = std::hypot(c.x - middle.x, c.y - middle.y);
    for (const ShapePoint& point : points) {
        const double distance = std::hypot(point.point.x - middle.x, point.point.y - middle.y);
        // Squares are compared, so the permitted deviation shrinks with size: about 1e-5 at a
        // radius of 0.5, but 1e-6 at 5.
        if (std::abs(radius * radius - distance * distance) > 1e-5) {
            return false;
        }
    }
    *rad = radius;
    *center = middle;
    return true;
}

Envelope2D boundingBoxOf(const Arr<ShapePoint>& points, const Trf& trf) {
    Envelope2D box;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const XYZ p = trf.transformPoint(points[i].point);
        if (i == 0) {
            box = {p.x, p.y, p.x, p.y};
            continue;
        }
        if (p.x < box.minX - 1e-9) {
            box.minX = p.x;
        }
        if (p.x > box.maxX + 1e-9) {
            box.maxX = p.x;
        }
        if (p.y < box.minY - 1e-9) {
            box.minY = p.y;
        }
        if (p.y > box.maxY + 1e-9) {
            box.maxY = p.y;
        }
    }
    return box;
}

void Section::transform(const Trf& trf) {
    outer.transform(trf);
    for (Shape& hole : holes) {
        hole.transform(trf);
    }
}

void ShapePattern::setRadiusGroup(int group) {
    if (!segments.empty()) {
        segments.back().radiusGroup = group;
    }
}

void ShapePattern::setAngleGroup(int group) {
    if (!segments.empty()) {
        segments.back().angleGroup = group;
    }
}

double SectionDimensions::getRadius(int group) const {
    const auto found = radiusByGroup.find(group);
    // A group without an entry reads as 0, which the analysers take as a sharp corner.
    return found == radiusByGroup.end() ? 0 : found->second;
}

double SectionDimensions::getAngle(int group) const {
    const auto found = angleByGroup.find(group);
    return found == angleByGroup.end() ? 0 : found->second;
}

}  // namespace trabeon
