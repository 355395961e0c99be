// The base of all curves. A curve is a piece, between two rising parameters, of a geometry that goes on beyond its
// ends: a line without end, a whole circle or ellipse, the end tangents of a spline. An unbound curve is all of it.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "geometry/GNode.h"
#include "geometry/Interval.h"

namespace brelm {

enum class CurveType { Line = 1, Arc = 2, Ellipse = 3, HermiteSpline = 4, PolyLine = 7 };

/// Whether an operation keeps to a curve's ends or takes it as going on beyond them.
enum class Extent { Bounded, Unbounded };

struct CurveDerivatives {
    XYZ point;
    XYZ first;
    XYZ second;
};

/// The foot of a point on a curve.
struct CurveProjection {
    XYZ point;
    double param = 0;
    double distance = 0;
    bool within = false;  ///< the foot lies between the curve's ends
    int nearerEnd = 0;    ///< the end that is nearer to the foot along the curve
};

/// How closely a polyline follows a curve.
struct TessellationTols {
    double maxSag = 0.005;
    double maxTurn = kPi / 36;
};

/// The smallest flat that holds something: dimension 1 runs along the frame's x axis, 2 is normal to its z axis.
struct AffineSpan {
    int dimension = 0;
    Trf frame;
};

class GCurve : public GNode {
public:
    static const PersistentClass<GCurve, GNode> kClass;

    virtual CurveType curveType() const = 0;
    /// With tag, style and flags.
    Owner<GCurve> copy() const { return copyOf(*this); }

    // Parameters
    bool isBound() const { return hasFlag(NodeFlag::Bound); }
    /// The period of a curve that closes on itself, else 0.
    virtual double getPeriod() const { return 0; }
    bool isPeriodic() const { return getPeriod() > 0; }
    /// One whole period for an unbound closed curve, and ±kHuge for an unbound line.
    const Interval& getEndParams() const { return m_params; }
    double getEndParam(int end) const { return m_params[end]; }
    /// Nothing for a curve that runs to infinity.
    std::optional<Interval> getGeomParamRange() const;
    /// A normalised parameter is 0 at the start and 1 at the end.
    double normalizeParam(double param) const;
    double rawParam(double normalized) const { return m_params.at(normalized); }
    /// The parameter of the same point that lies within the bounds, or else nearest to them.
    double adjustParamForPeriodicities(double param, double tolerance = kEpsilon) const;
    bool isParamWithin(double param, double tolerance = kEpsilon) const;

    // Bounds can lengthen a curve as well as shorten it. All answer false, changing nothing, for parameters that fall
    // or are not finite, or that span more than a period.
    bool boundCurve(double start, double end);
    bool trim(const Interval& params) { return boundCurve(params.low, params.high); }
    bool trimNormalized(const Interval& fractions) {
        return boundCurve(rawParam(fractions.low), rawParam(fractions.high));
    }
    bool setEndParam(int end, double param);
    void makeUnbound();

    // Points and directions, also beyond the ends
    virtual CurveDerivatives evaluateDerivatives(double param) const = 0;
    virtual XYZ evaluate(double param) const { return evaluateDerivatives(param).point; }
    XYZ evaluateNormalized(double normalized) const { return evaluate(rawParam(normalized)); }
    /// Of unit length, in the curve's direction at both ends.
    XYZ getTangent(double param) const { return evaluateDerivatives(param).first.unit(); }
    XYZ getEndTangent(int end) const { return getTangent(m_params[end]); }
    XYZ getEnd(int end) const { return evaluate(m_params[end]); }
    std::array<XYZ, 2> getEnds() const { return {getEnd(0), getEnd(1)}; }
    XYZ getMidpoint() const { return evaluateNormalized(0.5); }

    // Lengths
    virtual double segmentLength(const Interval& params) const;
    double length() const { return segmentLength(m_params); }
    double exactLengthSlowlyComputed() const { return length(); }
    bool isTooShort(double tolerance = kShortCurveTolerance) const { return length() < tolerance; }
    /// The parameter that lies a distance further along the curve, or back for a negative one; also beyond the ends.
    virtual double findNextParamGivenDist(double param, double distance) const;

    // Nearest points
    /// Measures to the curve as it goes on beyond its ends, and tells whether the foot lies within them.
    CurveProjection projectPoint(const XYZ& point) const;
    CurveProjection closestPoint(const XYZ& point) const { return projectPoint(point); }
    /// Measures to the curve itself, so the foot may be an end.
    CurveProjection closestPointWithinBounds(const XYZ& point) const;
    double distanceTo(const XYZ& point) const { return closestPointWithinBounds(point).distance; }

    // Extent in space
    /// The least and greatest value of `direction.dot(point)` between two parameters.
    virtual Interval spanAlong(const XYZ& direction, const Interval& params) const = 0;
    Outline computeSegmentBBox(const Interval& params) const;
    /// Empty for a curve that runs to infinity.
    Outline computeOutline(const Trf& trf) const override;
    virtual AffineSpan findAffineSpan() const;
    /// The parameters, both ends included, of a polyline that follows the curve between two parameters.
    virtual Arr<double> getTessParams(const Interval& params, const TessellationTols& tols) const = 0;
    int getNumTessPnts(const TessellationTols& tols = {}) const;

    // Derived curves keep tag, style and flags
    /// Reverses the direction. The parameters still rise, those of a bound line or arc from 0.
    virtual void flip() = 0;
    Owner<GCurve> createReversed() const;
    /// The image under any affine transform, in which an arc may become an ellipse or a line. Null when only a point is
    /// left of a curve that was more.
    virtual Owner<GCurve> createTransformed(const Trf& trf) const;
    /// The curve at a distance to the right, seen from the tip of `normal`: outward for a counter-clockwise loop. Null
    /// when the curve runs along the normal, or its radius would fall to 0 or below.
    virtual Owner<GCurve> offset(double distance, const XYZ& normal = kZAxis) const;

    /// One line, with the ends if it has any.
    void dump(ADumpContext& dc) const override;

protected:
    explicit GCurve(int tag = kNoTag) : GNode(tag) {}

    /// The parameter of the nearest point of the whole geometry, or of the piece between the ends.
    virtual double findNearestParam(const XYZ& point, Extent extent) const;
    /// What the parameters run over when the curve is unbound.
    virtual Interval getNaturalParams() const;
    void setParams(const Interval& params);

private:
    CurveProjection describeFoot(const XYZ& point, double param) const;

    Interval m_params;
};

struct Tessellation {
    Arr<double> params;
    Arr<XYZ> points;
};

/// Empty for a curve that runs to infinity.
Tessellation tessellateCurve(const GCurve& curve, const TessellationTols& tols = {});

/// Whether two curves are of one kind and run through the same points in the same direction.
bool curvesAreAlmostEqual(const GCurve& a, const GCurve& b, double tolerance = kEpsilon);

AffineSpan findAffineSpanOf(const Arr<XYZ>& points, double tolerance = kEpsilon);

/// Of an array of owned curves, whatever holds it.
OwnerArr<GCurve> copyCurves(std::span<const Owner<GCurve>> curves);

}  // namespace brelm
