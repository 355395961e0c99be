// A circular cylinder. u is the angle from its x axis towards its y axis, and v the length along its axis.
#pragma once

#include "geometry/surfaces/Surface.h"

namespace brelm {

class GArc;

class CylSurf final : public Surface {
public:
    static const PersistentClass<CylSurf, Surface> kClass;

    CylSurf() = default;
    /// The normal points away from the axis when the three directions are right-handed, else towards it.
    CylSurf(const XYZ& center, const XYZ& xVec, const XYZ& yVec, const XYZ& axis, double radius);
    /// About the arc's normal, with the arc's parameter as u.
    explicit CylSurf(const GArc& arc);

    const XYZ& getCenter() const { return m_center; }
    const XYZ& getXVec() const { return m_xVec; }
    const XYZ& getYVec() const { return m_yVec; }
    const XYZ& getAxis() const { return m_axis; }
    double getRadius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    bool normalPointsOutward() const { return vecVolume(m_xVec, m_yVec, m_axis) > 0; }

    SurfaceType surfaceType() const override { return SurfaceType::Cylinder; }
    Owner<Surface> copy() const override { return std::make_unique<CylSurf>(*this); }
    XYZ evaluate(const UV& uv) const override { return m_center + radial(uv.u) * m_radius + m_axis * uv.v; }
    XYZ evaluateNormal(const UV& uv) const override { return normalPointsOutward() ? radial(uv.u) : -radial(uv.u); }
    /// u lies within half a turn of the envelope's middle, or in [0, 2π) without an envelope.
    SurfaceProjection projectPntToSurf(const XYZ& point) const override;
    double signedDistance(const XYZ& point) const override;
    void transform(const Trf& trf) override;

private:
    XYZ radial(double angle) const { return m_xVec * std::cos(angle) + m_yVec * std::sin(angle); }

    XYZ m_center;
    XYZ m_xVec = kXAxis;
    XYZ m_yVec = kYAxis;
    XYZ m_axis = kZAxis;
    double m_radius = 1;
};

}  // namespace brelm
