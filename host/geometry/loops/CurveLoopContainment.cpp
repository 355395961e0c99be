// Whether a point lies inside a loop: a ray is sent from it and its crossings with the exact curves are counted.
#include <algorithm>

#include "geometry/Polygon.h"
#include "geometry/curves/GConic.h"
#include "geometry/curves/Sampling.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {
namespace {

// `view` has the point in question as its origin.
bool passesThroughOrigin(const GCurve& curve, const Plane& view, double tolerance) {
    if (curve.curveType() == CurveType::Line) {
        return pntOnPolygon({}, std::array{view.toUV(curve.getEnd(0)), view.toUV(curve.getEnd(1))}, tolerance);
    }
    const Owner<GCurve> image = projectCurveOnToPlane(curve, view);
    return image && image->distanceTo(view.getOrigin()) <= tolerance;
}

// The curve's end parameters, and those between at which it turns back in the direction `up`.
Arr<double> monotoneBreaks(const GCurve& curve, const XYZ& up) {
    const auto* conic = dynamic_cast<const GConic*>(&curve);
    if (!conic) {
        return getSearchParams(curve);
    }
    const Interval range = curve.getEndParams();
    const double peak =
        std::atan2(up.dot(conic->getYVec()) * conic->getRadiusY(), up.dot(conic->getXVec()) * conic->getRadiusX());
    Arr<double> breaks{range.low};
    for (double turn = peak + kPi * std::ceil((range.low - peak) / kPi); turn < range.high; turn += kPi) {
        breaks.push_back(turn);
    }
    breaks.push_back(range.high);
    return breaks;
}

// The ray runs along +u. A piece counts when exactly one of its ends lies above the ray, so a corner on the ray counts
// once where the loop crosses there, and twice or never where it only touches.
class RayCrossings {
public:
    RayCrossings(const Plane& view, const XYZ& start) : m_view(view), m_at(view.toUV(start)) {}

    void lineTo(const XYZ& point) {
        const UV to = m_view.toUV(point);
        m_odd ^= straddlesRay(to) && (m_at.cross(to) > 0) == (to.v > 0);
        m_at = to;
    }

    void follow(const GCurve& curve) {
        lineTo(curve.getEnd(0));
        if (curve.curveType() == CurveType::Line) {
            lineTo(curve.getEnd(1));
            return;
        }
        const auto seen = [&](double param) { return m_view.toUV(curve.evaluate(param)); };
        const auto depth = [&](double param) { return -seen(param).v; };
        const Arr<double> breaks = monotoneBreaks(curve, m_view.getYVec());
        for (std::size_t i = 1; i < breaks.size(); ++i) {
            const UV to = seen(breaks[i]);
            m_odd ^= straddlesRay(to) && seen(findSignChange(depth, breaks[i - 1], breaks[i])).u > 0;
            m_at = to;
        }
    }

    bool isOdd() const { return m_odd; }

private:
    bool straddlesRay(const UV& to) const { return (m_at.v > 0) != (to.v > 0); }

    const Plane& m_view;
    UV m_at;
    bool m_odd = false;
};

}  // namespace

Containment CurveLoop::classifyPoint(const XYZ& point, const XYZ& normal, double tolerance) const {
    if (isEmpty()) {
        return Containment::Outside;
    }
    const Plane view(normal, point);
    RayCrossings crossings(view, getEnd(1));
    for (const GCurve& curve : *this) {
        if (passesThroughOrigin(curve, view, tolerance)) {
            return Containment::OnBoundary;
        }
        crossings.follow(curve);
    }
    return crossings.isOdd() ? Containment::Inside : Containment::Outside;
}

}  // namespace brelm
