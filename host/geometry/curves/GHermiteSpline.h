// A smooth curve of cubic pieces through given points. It stands for what is neither straight nor a conic, such as
// the offset of an ellipse or an arc projected onto a cylinder.
#pragma once

#include "geometry/curves/GCurve.h"

namespace brelm {

class GHermiteSpline final : public GCurve {
public:
    static const PersistentClass<GHermiteSpline, GCurve> kClass;

    enum class Closure { Open, Periodic };

    GHermiteSpline() : GHermiteSpline({kOrigin, kXAxis}) {}
    /// The parameter is the length along the chords. A periodic spline returns to its first point by itself. Throws
    /// std::invalid_argument for fewer than two distinct points.
    explicit GHermiteSpline(const Arr<XYZ>& points, Closure closure = Closure::Open, int tag = kNoTag);
    /// An open spline with a given derivative at each point and rising parameters.
    GHermiteSpline(Arr<double> knots, Arr<XYZ> points, Arr<XYZ> derivatives);

    /// Follows a smooth path closely, passing through it at the given parameters, which it keeps.
    static GHermiteSpline following(const Arr<double>& params, const std::function<XYZ(double)>& path);

    const Arr<XYZ>& getPoints() const { return m_points; }

    CurveType curveType() const override { return CurveType::HermiteSpline; }
    Owner<GNode> copyNode() const override { return std::make_unique<GHermiteSpline>(*this); }
    double getPeriod() const override { return m_periodic ? getKnotRange().length() : 0; }
    CurveDerivatives evaluateDerivatives(double param) const override;
    Interval spanAlong(const XYZ& direction, const Interval& params) const override;
    Arr<double> getTessParams(const Interval& params, const TessellationTols& tols) const override;
    void rebind(Rebind cause) override;
    void flip() override;
    void transform(const Trf& trf) override;

private:
    Interval getNaturalParams() const override { return getKnotRange(); }
    Interval getKnotRange() const { return {m_knots.front(), m_knots.back()}; }
    /// The two parameters and the knots between them.
    Arr<double> getBreaks(const Interval& params) const;

    Arr<double> m_knots;
    Arr<XYZ> m_points;
    Arr<XYZ> m_derivatives;
    bool m_periodic = false;
};

}  // namespace brelm
