/*
 * Treats a chain of vertices as one curve measured by length, with m_lengths holding the running
 * length at each vertex. setPoints establishes both arrays, and evaluateDerivatives finds a
 * segment by searching the lengths. getTessParams lists the range's ends and the vertices between
 * them, which getSegments and spanAlong build on. Changes to the points must keep the lengths in
 * step, either by scaling them or by going through setPoints again.
 */
#include "geometry/curves/GPolyLine.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/PersistentClass.h"
#include "foundation/persistence/Archive.h"

namespace brelm {

const PersistentClass<GPolyLine, GCurve> GPolyLine::kClass{"GPolyLine",
                                                           Version{1},
                                                           {
                                                               field("m_points", &GPolyLine::m_points),
                                                               field("m_lengths", &GPolyLine::m_lengths),
                                                           }};

GPolyLine::GPolyLine(const Arr<XYZ>& points, int tag) : GCurve(tag) {
    setPoints(points);
}

void GPolyLine::setPoints(const Arr<XYZ>& points) {
    // Filled aside first, so that a throw leaves the polyline's own arrays untouched.
    Arr<XYZ> vertices;
    Arr<double> lengths;
    for (const XYZ& point : points) {
        if (vertices.empty() || !vecAlmostEqual(point, vertices.back())) {
            lengths.push_back(vertices.empty() ? 0 : lengths.back() + vecDist(point, vertices.back()));
            vertices.push_back(point);
        }
    }
    if (vertices.size() < 2) {
        throw std::invalid_argument("A polyline needs two distinct points.");
    }
    m_points = std::move(vertices);
    m_lengths = std::move(lengths);
    // This reads the total from m_lengths, so the new lengths must already be in place.
    setParams(getNaturalParams());
}

Arr<GLine> GPolyLine::getSegments() const {
    const Arr<double> breaks = getTessParams(getEndParams(), {});
    Arr<GLine> segments;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        const Interval params{breaks[i - 1], breaks[i]};
        const CurveDerivatives middle = evaluateDerivatives(params.middle());
        // The origin is moved back so that the line's parameters equal the polyline's. For
        // vertices (0,0), (4,0) and (4,3), the second segment has its middle at parameter 5.5 and
        // its origin at (4,-4), so parameter 4 falls on (4,0).
        segments.push_back(GLine::unbound(middle.point - middle.first * params.middle(), middle.first, getTag()));
        segments.back().trim(params);
    }
    return segments;
}

CurveDerivatives GPolyLine::evaluateDerivatives(double param) const {
    // A parameter at an inner vertex belongs to the segment after it, and one beyond either end to
    // the first or last segment. With lengths 0, 4 and 7, both 4 and 9 give segment 1.
    const std::size_t i = std::upper_bound(m_lengths.begin() + 1, m_lengths.end() - 1, param) - m_lengths.begin() - 1;
    const double length = m_lengths[i + 1] - m_lengths[i];
    return {interpolate(m_points[i], m_points[i + 1], (param - m_lengths[i]) / length),
            (m_points[i + 1] - m_points[i]) / length,
            {}};
}

Interval GPolyLine::spanAlong(const XYZ& direction, const Interval& params) const {
    Interval span = Interval::empty();
    for (const double param : getTessParams(params, {})) {
        span.add(direction.dot(evaluate(param)));
    }
    return span;
}

Arr<double> GPolyLine::getTessParams(const Interval& params, const TessellationTols&) const {
    Arr<double> breaks{params.low};
    // The outer vertices are left out because the chain does not bend there, and the negative
    // tolerance keeps a vertex at either end of the range from appearing twice. With lengths 0, 4
    // and 7, the range 1 to 4 gives just 1 and 4.
    std::copy_if(m_lengths.begin() + 1, m_lengths.end() - 1, std::back_inserter(breaks),
                 [&](double length) { return params.contains(length, -kEpsilon); });
    breaks.push_back(params.high);
    return breaks;
}

void GPolyLine::rebind(Rebind cause) {
    if (cause == Rebind::Loaded && (m_points.size() < 2 || m_lengths.size() != m_points.size())) {
        ArchiveReader::raiseCorruptDataException("a curve's points do not match its parameters");
    }
}

void GPolyLine::flip() {
    // Lengths are measured anew from the other end: 0, 4 and 7 become 0, 3 and 7, and bounds 1 to
    // 5 become 2 to 6.
    const double total = m_lengths.back();
    std::ranges::reverse(m_points);
    std::ranges::reverse(m_lengths);
    for (double& length : m_lengths) {
        length = total - length;
    }
    if (isBound()) {
        setParams({total - getEndParam(1), total - getEndParam(0)});
    }
}

void GPolyLine::transform(const Trf& trf) {
    // A scale that is 1 but for rounding is taken as exactly 1, so the lengths do not drift.
    const double scale = almostEqual(trf.getScale(), 1) ? 1 : trf.getScale();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i] = trf.transformPoint(m_points[i]);
        m_lengths[i] *= scale;
    }
    if (isBound()) {
        setParams({getEndParam(0) * scale, getEndParam(1) * scale});
    } else {
        makeUnbound();
    }
}

Owner<GCurve> GPolyLine::createTransformed(const Trf& trf) const {
    Arr<XYZ> points = getPoints();
    for (XYZ& point : points) {
        point = trf.transformPoint(point);
    }
    // A chain that collapses to a point must stop here, because setPoints throws without two
    // distinct points. Otherwise setPoints measures the lengths again, which suits a projection
    // that shortens segments unequally.
    if (findAffineSpanOf(points).dimension == 0) {
        return nullptr;
    }
    auto image = std::make_unique<GPolyLine>(*this);
    image->setPoints(points);
    return image;
}

Owner<GCurve> GPolyLine::offset(double distance, const XYZ& normal) const {
    const Arr<XYZ> points = getPoints();
    const std::size_t last = points.size() - 1;
    const auto sideOf = [&](std::size_t segment) {
        return (points[segment + 1] - points[segment]).cross(normal).unit();
    };
    Arr<XYZ> moved;
    for (std::size_t i = 0; i <= last; ++i) {
        const XYZ before = sideOf(i == 0 ? 0 : i - 1);
        const XYZ after = sideOf(i == last ? last - 1 : i);
        // A segment parallel to the normal has no side, and a chain that doubles back would make
        // the divisor below zero. Testing `after` is enough, since `before` was tested as `after`
        // on an earlier pass or is the same side.
        if (vecIsNull(after) || vecAlmostEqual(before, -after)) {
            return nullptr;
        }
        // Moves the vertex to where the two shifted segments meet. At a right angle the dot
        // product is 0, and the vertex moves by the sum of both sides times the distance.
        moved.push_back(points[i] + (before + after) * (distance / (1 + before.dot(after))));
        // An offset too large for a segment would reverse it. A segment of length 3 between two
        // right-angled turns to the same side keeps 1 when moved inwards by 1, but would get -1 at
        // 2, so the result is null.
        if (i > 0 && (moved[i] - moved[i - 1]).dot((points[i] - points[i - 1]).unit()) <= kEpsilon) {
            return nullptr;
        }
    }
    auto result = std::make_unique<GPolyLine>(*this);
    result->setPoints(moved);
    return result;
}

double GPolyLine::findNearestParam(const XYZ& point, Extent extent) const {
    const Arr<GLine> segments = getSegments();
    CurveProjection nearest{.point = {}, .distance = kHuge};
    for (const GLine& segment : segments) {
        const CurveProjection foot = segment.closestPointWithinBounds(point);
        nearest = foot.distance < nearest.distance ? foot : nearest;
    }
    // A point that lies beyond an end is measured to the end segment's own line.
    for (int end = 0; end < 2 && extent == Extent::Unbounded; ++end) {
        if (nearest.param == getEndParam(end)) {
            // For a chain along X from 0 to 5, a point at x = 7 has its bounded foot at 5, and the
            // last segment's line carries it on to 7.
            return (end == 0 ? segments.front() : segments.back()).projectPoint(point).param;
        }
    }
    return nearest.param;
}

}  // namespace brelm
