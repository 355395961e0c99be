/*
 * Supplies what curves have in common, resting on the derivatives, spans and sample parameters
 * that each kind provides. Lengths are integrated between samples, and nearest points and equal
 * distances are found by bracketing on samples or steps and then solving. The parameter range and
 * the bound flag belong together: setParams and makeUnbound change both at once, and boundCurve is
 * the checked way in. Derived curves are made by copying and then changing the copy, or by fitting
 * a spline through moved samples.
 */
#include "geometry/curves/GCurve.h"

#include <algorithm>

#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"
#include "geometry/curves/GHermiteSpline.h"
#include "geometry/curves/Sampling.h"

namespace brelm {
namespace {

// Five-point Gauss-Legendre quadrature of the speed.
double lengthOfSmoothPiece(const GCurve& curve, const Interval& params) {
    // Nodes lie on -1 to 1 and the weights add up to 2, so scaling by half the interval gives the
    // length. The rule is accurate only where the speed is smooth, which is why the caller splits
    // the curve at its samples.
    static constexpr std::pair<double, double> kNodesAndWeights[] = {{0, 0.5688888888888889},
                                                                     {-0.5384693101056831, 0.4786286704993665},
                                                                     {0.5384693101056831, 0.4786286704993665},
                                                                     {-0.9061798459386640, 0.2369268850561891},
                                                                     {0.9061798459386640, 0.2369268850561891}};
    const double half = params.length() / 2;
    double sum = 0;
    for (const auto& [node, weight] : kNodesAndWeights) {
        sum += weight * curve.evaluateDerivatives(params.middle() + half * node).first.length();
    }
    return sum * half;
}

}  // namespace

const PersistentClass<GCurve, GNode> GCurve::kClass{"GCurve", Version{1}, {field("m_params", &GCurve::m_params)}};

std::optional<Interval> GCurve::getGeomParamRange() const {
    return m_params == Interval::everything() ? std::nullopt : std::optional(m_params);
}

double GCurve::normalizeParam(double param) const {
    // A range of no length maps everything to 0 instead of dividing by zero.
    return m_params.length() > 0 ? (param - m_params.low) / m_params.length() : 0;
}

double GCurve::adjustParamForPeriodicities(double param, double tolerance) const {
    const double period = getPeriod();
    // A parameter already inside must not be shifted: on a full circle from 0 to 2 pi, rounding
    // would turn 2 pi into 0 and the end into the start.
    if (period == 0 || m_params.contains(param, tolerance)) {
        return param;
    }
    // Takes off the whole periods that bring the parameter closest to the middle. With bounds 0 to
    // 1.57, a parameter of 6 becomes -0.283, just before the start.
    return param - period * std::round((param - m_params.middle()) / period);
}

bool GCurve::isParamWithin(double param, double tolerance) const {
    return !isBound() || m_params.contains(adjustParamForPeriodicities(param, tolerance), tolerance);
}

bool GCurve::boundCurve(double start, double end) {
    // The margin lets a full turn through when rounding makes it slightly longer than the period.
    // Equal start and end are accepted too.
    const bool overruns = isPeriodic() && end - start > getPeriod() + kEpsilon;
    if (!std::isfinite(start) || !std::isfinite(end) || end < start || overruns) {
        return false;
    }
    setParams({start, end});
    return true;
}

bool GCurve::setEndParam(int end, double param) {
    // Works on a copy, so a refused value leaves the curve as it was. An accepted one also binds a
    // curve that was unbound.
    Interval params = m_params;
    params[end] = param;
    return trim(params);
}

void GCurve::makeUnbound() {
    m_params = getNaturalParams();
    setFlag(NodeFlag::Bound, false);
}

Interval GCurve::getNaturalParams() const {
    return Interval::everything();
}

void GCurve::setParams(const Interval& params) {
    // Takes the range unchecked; callers must pass finite, rising parameters.
    m_params = params;
    setFlag(NodeFlag::Bound);
}

double GCurve::segmentLength(const Interval& params) const {
    const Arr<double> samples = getTessParams(params, kSearchTols);
    double sum = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        sum += lengthOfSmoothPiece(*this, {samples[i - 1], samples[i]});
    }
    return sum;
}

double GCurve::findNextParamGivenDist(double param, double distance) const {
    constexpr int kMaxDoublings = 40;
    // How much longer the step's stretch is than the distance wanted. The sign of the distance
    // sets the direction, so the search itself deals only in positive steps.
    const auto excess = [&](double step) {
        return segmentLength(Interval::between(param, param + std::copysign(step, distance))) - std::abs(distance);
    };
    if (distance == 0) {
        return param;
    }
    // Starts at 1/64 of the natural range, about 0.098 for a period of 2 pi, and doubles until the
    // stretch is long enough. That brackets the root, since the excess at 0 is minus the distance.
    // The limit on doublings ends the loop for a curve whose length stops growing.
    double reach = getNaturalParams().length() / 64;
    for (int doublings = 0; doublings < kMaxDoublings && excess(reach) < 0; ++doublings) {
        reach *= 2;
    }
    return param + std::copysign(findSignChange(excess, 0, reach), distance);
}

CurveProjection GCurve::projectPoint(const XYZ& point) const {
    // The search may answer with any turn of a closed curve; shifting it back lets the foot be
    // compared with the bounds.
    return describeFoot(point, adjustParamForPeriodicities(findNearestParam(point, Extent::Unbounded)));
}

CurveProjection GCurve::closestPointWithinBounds(const XYZ& point) const {
    return isBound() ? describeFoot(point, findNearestParam(point, Extent::Bounded)) : projectPoint(point);
}

CurveProjection GCurve::describeFoot(const XYZ& point, double param) const {
    const XYZ foot = evaluate(param);
    return {foot, param, vecDist(point, foot), isParamWithin(param), param > m_params.middle() ? 1 : 0};
}

double GCurve::findNearestParam(const XYZ& point, Extent extent) const {
    // Half the derivative of the squared distance. It is 0 at a foot and goes from negative to
    // positive where the distance is least.
    const auto slope = [&](double param) {
        const CurveDerivatives at = evaluateDerivatives(param);
        return (at.point - point).dot(at.first);
    };
    const Arr<double> samples = getSearchParams(*this, extent);
    // An end of the samples can be nearest without the slope being 0 there, but a closed curve
    // taken whole has no ends.
    const bool hasEnds = extent == Extent::Bounded || !isPeriodic();
    // Also the answer if no candidate is found.
    double nearest = m_params.low;
    double least = kHuge;
    for (double param : findLocalMinima(slope, samples, hasEnds)) {
        if (extent == Extent::Unbounded && hasEnds && (param == samples.front() || param == samples.back())) {
            // Beyond the samples the curve runs straight on.
            param -= slope(param) / std::max(evaluateDerivatives(param).first.lengthSquared(), kEpsilon);
        }
        // The small penalty settles ties in favour of a foot within the bounds.
        const double distance = vecDist(point, evaluate(param)) + (isParamWithin(param) ? 0 : kEpsilon);
        if (distance < least) {
            least = distance;
            nearest = param;
        }
    }
    return nearest;
}

Outline GCurve::computeSegmentBBox(const Interval& params) const {
    // Accepts the two parameters in either order, as spanAlong counts on a rising interval.
    const Interval rising = Interval::between(params.low, params.high);
    const Interval x = spanAlong(kXAxis, rising);
    const Interval y = spanAlong(kYAxis, rising);
    const Interval z = spanAlong(kZAxis, rising);
    return {{x.low, y.low, z.low}, {x.high, y.high, z.high}};
}

Outline GCurve::computeOutline(const Trf& trf) const {
    Outline box;
    if (!getGeomParamRange()) {
        return box;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // A row of the basis: its dot product with a point is the transformed coordinate before
        // the origin is added. Measuring the curve itself gives a tighter box than transforming an
        // existing box would.
        const Interval span = spanAlong({trf.basis[0][axis], trf.basis[1][axis], trf.basis[2][axis]}, m_params);
        box.min[axis] = trf.origin[axis] + span.low;
        box.max[axis] = trf.origin[axis] + span.high;
    }
    return box;
}

AffineSpan GCurve::findAffineSpan() const {
    return findAffineSpanOf(getSearchPoints(*this));
}

int GCurve::getNumTessPnts(const TessellationTols& tols) const {
    return getGeomParamRange() ? static_cast<int>(getTessParams(m_params, tols).size()) : 0;
}

Owner<GCurve> GCurve::createReversed() const {
    Owner<GCurve> reversed = copy();
    reversed->flip();
    return reversed;
}

Owner<GCurve> GCurve::createTransformed(const Trf& trf) const {
    Owner<GCurve> image = copy();
    image->transform(trf);
    // Null is kept for curves that the transform collapsed; one that was already this short still
    // gets its image.
    return image->isTooShort(kEpsilon) && !isTooShort(kEpsilon) ? nullptr : std::move(image);
}

Owner<GCurve> GCurve::offset(double distance, const XYZ& normal) const {
    // Tangent x and normal z give -y, the right-hand side.
    const auto side = [&](double param) { return getTangent(param).cross(normal).unit(); };
    const Arr<double> samples = getSearchParams(*this);
    auto moved = std::make_unique<GHermiteSpline>(
        GHermiteSpline::following(samples, [&](double param) { return evaluate(param) + side(param) * distance; }));
    // Offsetting towards the centre by more than the radius of curvature turns the tangent round.
    // Both curves are compared at the same parameter, and only at the samples.
    const auto foldsBack = [&](double param) {
        return vecIsNull(side(param)) || moved->getTangent(param).dot(getTangent(param)) <= 0;
    };
    moved->copyAttributesFrom(*this);
    return std::ranges::any_of(samples, foldsBack) ? nullptr : std::move(moved);
}

void GCurve::dump(ADumpContext& dc) const {
    GNode::dump(dc);
    if (isBound()) {
        const auto [start, end] = getEnds();
        dc.printf(" from (%.3f, %.3f, %.3f) to (%.3f, %.3f, %.3f)", start.x, start.y, start.z, end.x, end.y, end.z);
    }
    dc.print("\n");
}

Tessellation tessellateCurve(const GCurve& curve, const TessellationTols& tols) {
    Tessellation polyline;
    if (const std::optional<Interval> range = curve.getGeomParamRange()) {
        polyline.params = curve.getTessParams(*range, tols);
    }
    // The two arrays stay in step: each point belongs to the parameter at the same index.
    polyline.points.reserve(polyline.params.size());
    for (const double param : polyline.params) {
        polyline.points.push_back(curve.evaluate(param));
    }
    return polyline;
}

bool curvesAreAlmostEqual(const GCurve& a, const GCurve& b, double tolerance) {
    if (a.curveType() != b.curveType() || a.isBound() != b.isBound()) {
        return false;
    }
    const auto follows = [tolerance](const GCurve& one, const GCurve& other) {
        return std::ranges::all_of(getSearchParams(one), [&](double param) {
            // Bound curves are matched by fraction, so equal arcs may have different parameter
            // ranges. Unbound ones are matched by raw parameter, so two equal circles with
            // different x axes do not count as equal.
            const double same = one.isBound() ? other.rawParam(one.normalizeParam(param)) : param;
            return vecAlmostEqual(one.evaluate(param), other.evaluate(same), tolerance);
        });
    };
    // Checked both ways, because the samples of one curve can miss a detail that the other's
    // samples hit.
    return follows(a, b) && follows(b, a);
}

AffineSpan findAffineSpanOf(const Arr<XYZ>& points, double tolerance) {
    AffineSpan span;
    if (points.empty()) {
        return span;
    }
    // Each axis points to whatever the axes before it leave furthest out.
    std::array<XYZ, 3> axes{};
    // For (0,0,0), (4,0,0) and (1,2,0) the first axis is x, the second y from the remainder
    // (0,2,0), and the third pass finds nothing, so the dimension is 2.
    for (; span.dimension < 3; ++span.dimension) {
        XYZ furthest;
        for (const XYZ& point : points) {
            const XYZ rest = vecDecompose(vecDecompose(point - points.front(), axes[0]).across, axes[1]).across;
            furthest = rest.lengthSquared() > furthest.lengthSquared() ? rest : furthest;
        }
        // The floor at kEpsilon holds even for a tolerance of 0, so a null vector is not made into
        // an axis.
        if (vecIsNull(furthest, std::max(tolerance, kEpsilon))) {
            break;
        }
        axes[span.dimension] = furthest.unit();
    }
    const XYZ x = span.dimension > 0 ? axes[0] : kXAxis;
    // Axes that the points leave open are filled in, and z is always x cross y, so the frame is
    // complete and right-handed in every dimension.
    const XYZ y = span.dimension > 1 ? axes[1] : vecPerpendicular(x);
    span.frame = Trf::frame(points.front(), x, y, x.cross(y));
    return span;
}

OwnerArr<GCurve> copyCurves(std::span<const Owner<GCurve>> curves) {
    OwnerArr<GCurve> copies;
    copies.reserve(curves.size());
    for (const Owner<GCurve>& curve : curves) {
        // Null entries are kept, so indices match those of the source.
        copies.push_back(curve ? curve->copy() : nullptr);
    }
    return copies;
}

}  // namespace brelm
