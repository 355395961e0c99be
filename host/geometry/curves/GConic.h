// What arcs and ellipses share: a centre, two unit axes at right angles, and an angle as parameter, which turns from
// the x axis to the y axis.
#pragma once

#include "geometry/curves/GCurve.h"

namespace brelm {

class GConic : public GCurve {
public:
    static const PersistentClass<GConic, GCurve> kClass;

    const XYZ& getCenter() const { return m_center; }
    const XYZ& getXVec() const { return m_xVec; }
    const XYZ& getYVec() const { return m_yVec; }
    /// The curve runs counter-clockwise about it.
    XYZ getPlaneNormal() const { return m_xVec.cross(m_yVec); }
    /// Centre, axes and normal as a frame.
    Trf getVecs() const { return Trf::frame(m_center, m_xVec, m_yVec, getPlaneNormal()); }
    virtual double getRadiusX() const = 0;
    virtual double getRadiusY() const = 0;

    double getPeriod() const override { return kTwoPi; }
    CurveDerivatives evaluateDerivatives(double param) const override;
    Interval spanAlong(const XYZ& direction, const Interval& params) const override;
    AffineSpan findAffineSpan() const override { return {2, getVecs()}; }
    Arr<double> getTessParams(const Interval& params, const TessellationTols& tols) const override;
    Owner<GCurve> createTransformed(const Trf& trf) const override;

protected:
    /// Unbound. The axes may have any length; `yVec` is squared up to `xVec`.
    GConic(const XYZ& center, const XYZ& xVec, const XYZ& yVec, int tag);

    void setFrame(const XYZ& center, const XYZ& xVec, const XYZ& yVec);
    void transformFrame(const Trf& trf);
    Interval getNaturalParams() const override { return {0, kTwoPi}; }

private:
    XYZ m_center;
    XYZ m_xVec;
    XYZ m_yVec;
};

/// The unbound arc or ellipse that `center + a cos t + b sin t` draws, for any two vectors that are not parallel.
/// `phase` is what to add to t to get the new curve's parameter.
struct ConicFromDiameters {
    Owner<GConic> curve;
    double phase = 0;
};
ConicFromDiameters conicFromDiameters(const XYZ& center, const XYZ& a, const XYZ& b);

}  // namespace brelm
