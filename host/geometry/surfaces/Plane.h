// A plane: an origin and two unit axes at right angles, along which u and v are lengths.
#pragma once

#include <optional>
#include <span>

#include "geometry/surfaces/Surface.h"

namespace brelm {

class Plane final : public Surface {
public:
    static const PersistentClass<Plane, Surface> kClass;

    /// The XY plane.
    Plane() = default;
    /// Its x axis is horizontal, so the y axis of an upright plane points up; the normal may have any length.
    Plane(const XYZ& normal, const XYZ& origin) { setArbitraryPlane(normal, origin); }
    /// The axes may have any length; `yVec` is squared up to `xVec`.
    static Plane fromAxes(const XYZ& origin, const XYZ& xVec, const XYZ& yVec);
    void setArbitraryPlane(const XYZ& normal, const XYZ& origin);

    const XYZ& getOrigin() const { return m_origin; }
    const XYZ& getXVec() const { return m_xVec; }
    const XYZ& getYVec() const { return m_yVec; }
    XYZ getNorm() const { return m_xVec.cross(m_yVec); }
    /// Origin, axes and normal as a frame.
    Trf getVecs() const { return Trf::frame(m_origin, m_xVec, m_yVec, getNorm()); }
    /// The same plane with the opposite normal and y axis.
    Plane reversed() const { return fromAxes(m_origin, m_xVec, -m_yVec); }

    UV toUV(const XYZ& point) const { return {(point - m_origin).dot(m_xVec), (point - m_origin).dot(m_yVec)}; }
    XYZ projectPntToPlane(const XYZ& point) const { return point - getNorm() * signedDistance(point); }
    /// See projectCurveOnToPlane.
    Owner<GCurve> projectCurve(const GCurve& curve) const;
    using Surface::projectCurve;

    SurfaceType surfaceType() const override { return SurfaceType::Plane; }
    Owner<Surface> copy() const override { return std::make_unique<Plane>(*this); }
    XYZ evaluate(const UV& uv) const override { return m_origin + m_xVec * uv.u + m_yVec * uv.v; }
    XYZ evaluateNormal(const UV&) const override { return getNorm(); }
    SurfaceProjection projectPntToSurf(const XYZ& point) const override;
    double signedDistance(const XYZ& point) const override { return (point - m_origin).dot(getNorm()); }
    void transform(const Trf& trf) override;

private:
    XYZ m_origin;
    XYZ m_xVec = kXAxis;
    XYZ m_yVec = kYAxis;
};

/// Never negative.
inline double distPointToPlane(const XYZ& point, const Plane& plane) {
    return std::abs(plane.signedDistance(point));
}

bool curveLiesInPlane(const GCurve& curve, const Plane& plane, double tolerance = kEpsilon);

/// The plane through the points' centroid with the least squared distances. Points within kEpsilon of an upright plane
/// give a normal whose z is exactly 0. Nothing when they lie on one line.
std::optional<Plane> computeBestFitPlane(std::span<const XYZ> points);

}  // namespace brelm
