// A straight line. Its parameter is the length from its origin.
#pragma once

#include "geometry/curves/GCurve.h"

namespace brelm {

class GLine final : public GCurve {
public:
    static const PersistentClass<GLine, GCurve> kClass;

    GLine() : GLine(kOrigin, kOrigin) {}
    /// From parameter 0 at `start`. The two points may coincide; the line then points along X.
    GLine(const XYZ& start, const XYZ& end, int tag = kNoTag);
    /// The direction may have any length; getDirVec is of unit length all the same.
    static GLine unbound(const XYZ& origin, const XYZ& direction, int tag = kNoTag);

    const XYZ& getOrigin() const { return m_origin; }
    const XYZ& getDirVec() const { return m_dirVec; }
    /// The distance of a point from the line without ends.
    double pntLineDist(const XYZ& point) const { return vecDist(point, projectOnLine(point, m_origin, m_dirVec)); }

    /// Both start the parameters afresh at 0.
    void setEnds(const XYZ& start, const XYZ& end);
    void setEnd(int end, const XYZ& point);
    /// Keeps this line's style and flags.
    void assignGeometryAndGTag(const GLine& other);

    CurveType curveType() const override { return CurveType::Line; }
    Owner<GNode> copyNode() const override { return std::make_unique<GLine>(*this); }
    XYZ evaluate(double param) const override { return m_origin + m_dirVec * param; }
    CurveDerivatives evaluateDerivatives(double param) const override { return {evaluate(param), m_dirVec, {}}; }
    double segmentLength(const Interval& params) const override { return params.length(); }
    double findNextParamGivenDist(double param, double distance) const override { return param + distance; }
    Interval spanAlong(const XYZ& direction, const Interval& params) const override;
    AffineSpan findAffineSpan() const override;
    Arr<double> getTessParams(const Interval& params, const TessellationTols& tols) const override;
    void flip() override;
    void transform(const Trf& trf) override;
    Owner<GCurve> createTransformed(const Trf& trf) const override;
    Owner<GCurve> offset(double distance, const XYZ& normal = kZAxis) const override;

private:
    double findNearestParam(const XYZ& point, Extent extent) const override;

    XYZ m_origin;
    XYZ m_dirVec = kXAxis;
};

}  // namespace brelm
