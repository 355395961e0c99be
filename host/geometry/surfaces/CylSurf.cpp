/*
 * Describes a cylinder by a point on its axis, two directions across it and its radius. A point on
 * it is given by the angle from m_xVec towards m_yVec and the distance along the axis, and
 * projection, distance and transformation all rest on this frame.
 */
#include "geometry/surfaces/CylSurf.h"

#include "foundation/PersistentClass.h"
#include "geometry/curves/GArc.h"

namespace brelm {

const PersistentClass<CylSurf, Surface> CylSurf::kClass{"CylSurf",
                                                        Version{1},
                                                        {
                                                            field("m_center", &CylSurf::m_center),
                                                            field("m_xVec", &CylSurf::m_xVec),
                                                            field("m_yVec", &CylSurf::m_yVec),
                                                            field("m_axis", &CylSurf::m_axis),
                                                            field("m_radius", &CylSurf::m_radius),
                                                        }};

// The directions are brought to unit length, but the radius is taken as given.
CylSurf::CylSurf(const XYZ& center, const XYZ& xVec, const XYZ& yVec, const XYZ& axis, double radius)
    : m_center(center), m_xVec(xVec.unit()), m_yVec(yVec.unit()), m_axis(axis.unit()), m_radius(radius) {}

CylSurf::CylSurf(const GArc& arc)
    : CylSurf(arc.getCenter(), arc.getXVec(), arc.getYVec(), arc.getPlaneNormal(), arc.getRadius()) {}

SurfaceProjection CylSurf::projectPntToSurf(const XYZ& point) const {
    const XYZ offset = point - m_center;
    double angle = normalizeAngle(std::atan2(offset.dot(m_yVec), offset.dot(m_xVec)));
    if (isEnvelopeSet() && !getEnvelope().span(0).contains(angle)) {
        // Whole turns are added to bring the angle near the envelope. For an envelope from 5.5 to
        // 7, an angle of 0.2 becomes about 6.48.
        angle -= kTwoPi * std::round((angle - getEnvelope().center().u) / kTwoPi);
    }
    const UV uv{angle, offset.dot(m_axis)};
    return {evaluate(uv), uv, std::abs(signedDistance(point))};
}

double CylSurf::signedDistance(const XYZ& point) const {
    const double outward = std::hypot((point - m_center).dot(m_xVec), (point - m_center).dot(m_yVec)) - m_radius;
    // With radius 2, a point 5 from the axis gives 3, or -3 when the normal points inward.
    return normalPointsOutward() ? outward : -outward;
}

void CylSurf::transform(const Trf& trf) {
    m_center = trf.transformPoint(m_center);
    for (XYZ* direction : {&m_xVec, &m_yVec, &m_axis}) {
        *direction = trf.transformVector(*direction).unit();
    }
    m_radius *= almostEqual(trf.getScale(), 1) ? 1 : trf.getScale();
    // Scaling stretches the distance along the axis but leaves angles alone.
    scaleEnvelope({1, trf.getScale()});
}

}  // namespace brelm
