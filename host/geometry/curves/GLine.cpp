/*
 * Keeps a straight line as an origin and a unit direction, so that a parameter is a length and the
 * nearest point is a plain dot product. Code that stretches the direction, as transform does, must
 * bring it back to unit length and rescale the end parameters to match. An unbound line has its
 * origin and direction but no ends to rescale.
 */
#include "geometry/curves/GLine.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GLine, GCurve> GLine::kClass{"GLine",
                                                   Version{1},
                                                   {
                                                       field("m_origin", &GLine::m_origin),
                                                       field("m_dirVec", &GLine::m_dirVec),
                                                   }};

GLine::GLine(const XYZ& start, const XYZ& end, int tag) : GCurve(tag) {
    setEnds(start, end);
}

GLine GLine::unbound(const XYZ& origin, const XYZ& direction, int tag) {
    GLine line(origin, origin, tag);
    line.m_dirVec = vecUnit(direction).value_or(kXAxis);
    line.makeUnbound();
    return line;
}

void GLine::setEnds(const XYZ& start, const XYZ& end) {
    const double length = vecDist(start, end);
    // Coinciding points give no direction, so X stands in and nothing is divided by zero.
    m_dirVec = length > 0 ? (end - start) / length : kXAxis;
    m_origin = start;
    setParams({0, length});
}

void GLine::setEnd(int end, const XYZ& point) {
    std::array<XYZ, 2> ends = getEnds();
    ends[end] = point;
    setEnds(ends[0], ends[1]);
}

void GLine::assignGeometryAndGTag(const GLine& other) {
    m_origin = other.m_origin;
    m_dirVec = other.m_dirVec;
    setParams(other.getEndParams());
    setFlag(NodeFlag::Bound, other.isBound());
    setTag(other.getTag());
}

Interval GLine::spanAlong(const XYZ& direction, const Interval& params) const {
    return Interval::between(direction.dot(evaluate(params.low)), direction.dot(evaluate(params.high)));
}

AffineSpan GLine::findAffineSpan() const {
    const XYZ across = vecPerpendicular(m_dirVec);
    return {1, Trf::frame(m_origin, m_dirVec, across, m_dirVec.cross(across))};
}

Arr<double> GLine::getTessParams(const Interval& params, const TessellationTols&) const {
    return {params.low, params.high};
}

void GLine::flip() {
    if (isBound()) {
        // The end is read while origin and direction are still the old ones. A line along X from
        // origin 0 with parameters 2 to 5 gets origin 5 and parameters 0 to 3.
        m_origin = getEnd(1);
        setParams({0, length()});
    }
    m_dirVec = XYZ{} - m_dirVec;  // unlike negation, this leaves no negative zeros for atan2 to trip over
}

void GLine::transform(const Trf& trf) {
    constexpr double kRounding = 1e-14;
    m_origin = trf.transformPoint(m_origin);
    m_dirVec = trf.transformVector(m_dirVec);
    const double scale = m_dirVec.length();
    if (almostEqual(scale, 1, kRounding)) {
        return;
    }
    m_dirVec = vecUnit(m_dirVec).value_or(kXAxis);
    if (isBound()) {
        // Parameters are lengths, so under a scale of 2 the range 2 to 5 becomes 4 to 10.
        setParams({getEndParam(0) * scale, getEndParam(1) * scale});
    }
}

Owner<GCurve> GLine::createTransformed(const Trf& trf) const {
    return vecIsNull(trf.transformVector(m_dirVec)) ? nullptr : GCurve::createTransformed(trf);
}

Owner<GCurve> GLine::offset(double distance, const XYZ& normal) const {
    // For a line along X and a normal along Z, a positive distance moves it towards -Y. A normal
    // parallel to the line defines no side, and the result is null.
    const std::optional<XYZ> side = vecUnit(m_dirVec.cross(normal.unit()));
    if (!side) {
        return nullptr;
    }
    auto moved = std::make_unique<GLine>(*this);
    moved->m_origin += *side * distance;
    return moved;
}

double GLine::findNearestParam(const XYZ& point, Extent extent) const {
    const double param = (point - m_origin).dot(m_dirVec);
    // With parameters 2 to 5 along X from 0, a point at x = 7 gives 5 when bounded and 7
    // otherwise.
    return extent == Extent::Bounded ? getEndParams().clamp(param) : param;
}

}  // namespace brelm
