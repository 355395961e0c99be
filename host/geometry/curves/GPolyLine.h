// A chain of straight segments that acts as one curve. Its parameter is the length from its first vertex.
#pragma once

#include "geometry/curves/GLine.h"

namespace brelm {

class GPolyLine final : public GCurve {
public:
    static const PersistentClass<GPolyLine, GCurve> kClass;

    GPolyLine() : GPolyLine({kOrigin, kXAxis}) {}
    /// A vertex that repeats the one before is dropped. Throws std::invalid_argument when fewer than two are left.
    explicit GPolyLine(const Arr<XYZ>& points, int tag = kNoTag);

    /// The two ends and the vertices between them.
    Arr<XYZ> getPoints() const { return tessellateCurve(*this).points; }
    /// The segments between the ends, each with the parameters that it has on the polyline.
    Arr<GLine> getSegments() const;

    CurveType curveType() const override { return CurveType::PolyLine; }
    Owner<GNode> copyNode() const override { return std::make_unique<GPolyLine>(*this); }
    CurveDerivatives evaluateDerivatives(double param) const override;
    double segmentLength(const Interval& params) const override { return params.length(); }
    double findNextParamGivenDist(double param, double distance) const override { return param + distance; }
    Interval spanAlong(const XYZ& direction, const Interval& params) const override;
    Arr<double> getTessParams(const Interval& params, const TessellationTols& tols) const override;
    void rebind(Rebind cause) override;
    void flip() override;
    void transform(const Trf& trf) override;
    Owner<GCurve> createTransformed(const Trf& trf) const override;
    Owner<GCurve> offset(double distance, const XYZ& normal = kZAxis) const override;

private:
    double findNearestParam(const XYZ& point, Extent extent) const override;
    Interval getNaturalParams() const override { return {0, m_lengths.back()}; }
    void setPoints(const Arr<XYZ>& points);

    Arr<XYZ> m_points;
    Arr<double> m_lengths;
};

}  // namespace brelm
