// A circle or a piece of one. Its parameter is the angle from its x axis.
#pragma once

#include "geometry/curves/GConic.h"

namespace brelm {

class GArc final : public GConic {
public:
    static const PersistentClass<GArc, GConic> kClass;

    GArc() : GArc(circle(kOrigin, 1)) {}
    /// The angles must rise, by no more than a full turn; otherwise the arc stays a whole, unbound circle.
    GArc(const XYZ& center, double radius, double startAngle, double endAngle, const XYZ& xVec = kXAxis,
         const XYZ& yVec = kYAxis, int tag = kNoTag);
    /// Unbound.
    static GArc circle(const XYZ& center, double radius, const XYZ& xVec = kXAxis, const XYZ& yVec = kYAxis);
    /// From parameter 0 at `start`, by way of `between`. Nothing when the three points lie on a line.
    static std::optional<GArc> throughPoints(const XYZ& start, const XYZ& between, const XYZ& end);

    double getRadius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    double getRadiusX() const override { return m_radius; }
    double getRadiusY() const override { return m_radius; }

    CurveType curveType() const override { return CurveType::Arc; }
    Owner<GNode> copyNode() const override { return std::make_unique<GArc>(*this); }
    double segmentLength(const Interval& params) const override { return m_radius * params.length(); }
    double findNextParamGivenDist(double param, double distance) const override { return param + distance / m_radius; }
    void flip() override;
    void transform(const Trf& trf) override;
    Owner<GCurve> offset(double distance, const XYZ& normal = kZAxis) const override;

private:
    double findNearestParam(const XYZ& point, Extent extent) const override;

    double m_radius;
};

}  // namespace brelm
