// An ellipse or a piece of one: what a slanted plane cuts from a cylinder, or an arc seen at an angle.
#pragma once

#include "geometry/curves/GConic.h"

namespace brelm {

class GEllipse final : public GConic {
public:
    static const PersistentClass<GEllipse, GConic> kClass;

    GEllipse() : GEllipse(kOrigin, 1, 1) {}
    /// Unbound, until boundCurve gives it ends.
    GEllipse(const XYZ& center, double radiusX, double radiusY, const XYZ& xVec = kXAxis, const XYZ& yVec = kYAxis,
             int tag = kNoTag);

    double getRadiusX() const override { return m_radiusX; }
    double getRadiusY() const override { return m_radiusY; }

    CurveType curveType() const override { return CurveType::Ellipse; }
    Owner<GNode> copyNode() const override { return std::make_unique<GEllipse>(*this); }
    void flip() override;
    void transform(const Trf& trf) override;

private:
    double m_radiusX;
    double m_radiusY;
};

}  // namespace brelm
