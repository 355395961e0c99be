/*
 * Follows a ray through the graphics and keeps the nearest hit. `visit` sorts the nodes: with a
 * direction, edges, silhouettes and curves are sighted against the flattened ray; without one,
 * faces are pierced and curves touched in space. Both ways end in `offer`, which drops parameters
 * outside the reach and settles ties. The ray lies in the coordinates of the walk, while nodes lie
 * in their own, so each method brings one to the other by `getTrf`.
 */
#include "graphics/cutting/FirstRayIntersector.h"

#include <algorithm>
#include <cmath>

#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GScreenPlacer.h"

namespace brelm {
namespace {

constexpr int kRaySamples = 32;

/// A line goes on for ever. A curve that bends is followed for half as far again, and never round to its start.
Interval reachOf(const GCurve& ray) {
    const Interval& params = ray.getEndParams();
    if (ray.curveType() == CurveType::Line) {
        return {params.low, kHuge};
    }
    // Parameters from 0 to 10 are followed to 15. An arc of length 5 with a period of 6.28 would
    // go to 7.5 and is held to 6.28.
    return {params.low, params.low + std::min(1.5 * params.length(), ray.isPeriodic() ? ray.getPeriod() : kHuge)};
}

}  // namespace

// The base class is initialised before `m_options`, so `options.filter` is read before the options
// are moved from.
FirstRayIntersector::FirstRayIntersector(const GCurve& ray, RayOptions options)
    : GVisitor(options.filter), m_ray(ray), m_options(std::move(options)), m_reach(reachOf(ray)) {
    // Seen along itself a line would be a point.
    const std::optional<XYZ> direction = m_options.direction ? vecUnit(*m_options.direction) : std::nullopt;
    const bool isEndOn =
        direction && ray.curveType() == CurveType::Line && vecsAreParallel(*direction, ray.getEndTangent(0));
    m_options.direction = isEndOn ? std::nullopt : direction;
}

void FirstRayIntersector::visit(const GNode& node) {
    // An excluded style does not stop the descent through a group, since nodes below may have
    // styles of their own. The flags tested next do cut off all that lies below.
    const bool isExcluded = m_options.isStyleExcluded && m_options.isStyleExcluded(getGStyleId());
    if (!node.isDrawn() || node.hasFlag(NodeFlag::SeeThrough) || dynamic_cast<const GScreenPlacer*>(&node)) {
        return;
    }
    if (const auto* face = dynamic_cast<const Face*>(&node)) {
        if (!isExcluded && face->isActive() && face->getFirstLoop()) {
            // Added before any test for a hit, since the outline also covers what the ray misses.
            m_outline.add(face->computeOutline(getTrf()));
            m_options.direction ? sightFace(*face) : pierceFace(*face);
        }
    } else if (const auto* curve = dynamic_cast<const GCurve*>(&node); curve && !isExcluded) {
        m_outline.add(curve->computeOutline(getTrf()));
        if (!m_options.direction) {
            return touchCurve(*curve);
        }
        for (const EdgeCurve& piece : EdgeCurve::from(*curve)) {
            sightCurve(piece, nullptr);
        }
    } else {
        traverseSubnodes(node);
    }
}

void FirstRayIntersector::sightFace(const Face& face) {
    for (const Edge* edge : face.getEdges()) {
        sightCurve(edge->getCurve(), &face);
    }
    if (!face.isPlanar()) {
        // The outline of a curved face also runs where it turns away from the viewer, which need
        // not be an edge. The face works in its own coordinates, hence the inverse transform for
        // the direction.
        for (const EdgeCurve& line : face.silhouettes(getTrf().inverse().transformVector(*m_options.direction))) {
            sightCurve(line, &face);
        }
    }
}

void FirstRayIntersector::sightCurve(const EdgeCurve& local, const Face* face) {
    const EdgeCurve curve = local.transformed(getTrf());
    for (double fraction : candidateFractions(curve)) {
        // The same fraction is used on the transformed curve and on the local one: the sighting
        // needs walk coordinates, while `offer` needs the local point for the face's normal.
        const Sighting seen = sight(curve.pointAt(fraction));
        if (std::abs(seen.offset) <= m_options.tolerance + kOnPlaneTolerance) {
            offer(seen.param, local.pointAt(fraction), face);
        }
    }
}

/// The first point of a curve within the ray's reach is an end, a turning point, or on a border of that reach.
Arr<double> FirstRayIntersector::candidateFractions(const EdgeCurve& curve) const {
    const double borders[] = {-m_options.tolerance, m_options.tolerance};
    if (m_ray.curveType() == CurveType::Line) {
        const XYZ onward = flattened(m_ray.getEndTangent(0)).unit();
        const XYZ left = m_options.direction->cross(onward);
        Arr<double> fractions = curve.monotoneBreaks(onward);
        for (double border : borders) {
            // Where the curve enters the strip that the tolerance lays around the ray. With a
            // tolerance of 0 both borders coincide and the crossings come twice, which does not
            // change the hit.
            std::ranges::copy(curve.crossings({m_ray.getEnd(0) + left * border, left}), std::back_inserter(fractions));
        }
        return fractions;
    }

    const auto offsetAt = [&](double fraction) { return sight(curve.pointAt(fraction)).offset; };
    Arr<double> fractions{0};
    double before = offsetAt(0);
    for (int i = 1; i <= kRaySamples; ++i) {
        const Interval step{double(i - 1) / kRaySamples, double(i) / kRaySamples};
        const double after = offsetAt(step.high);
        fractions.push_back(step.high);
        for (double border : borders) {
            if ((before > border) != (after > border)) {
                Interval bracket = step;
                for (int halving = 0; halving < 40; ++halving) {
                    // Keeps the border between the two ends. With offsets of -0.3 before and 0.5
                    // after, a border at 0.1 and 0.2 in the middle, the middle lies on the side of
                    // `after` and becomes the high end.
                    bracket[(offsetAt(bracket.middle()) > border) == (after > border) ? 1 : 0] = bracket.middle();
                }
                fractions.push_back(bracket.middle());
            }
        }
        before = after;
    }
    return fractions;
}

FirstRayIntersector::Sighting FirstRayIntersector::sight(const XYZ& point) const {
    const auto gapAt = [&](double param) { return flattened(point - m_ray.evaluate(param)); };
    const bool isLine = m_ray.curveType() == CurveType::Line;
    double param = m_reach.low;
    double least = kHuge;
    // Starts from the nearest sample, so that the steps below do not settle on a farther bend of
    // the ray. A line needs no start, and its reach is too long to sample.
    for (int i = 0; i <= kRaySamples && !isLine; ++i) {
        const double sample = m_reach.at(double(i) / kRaySamples);
        if (const double gap = gapAt(sample).length(); gap < least) {
            least = gap;
            param = sample;
        }
    }

    // Steps along the tangent to the foot of the point, which for a line takes one.
    XYZ onward;
    for (int step = 0; step < (isLine ? 1 : 12); ++step) {
        onward = flattened(m_ray.evaluateDerivatives(param).first);
        if (!vecIsNull(onward)) {
            // Dividing by the squared length allows for foreshortening. If a line advances 0.6 per
            // unit of parameter as seen, a point 3 along it gives 3 * 0.6 / 0.36 = 5. Where the
            // ray runs along the direction the flattened tangent is null, and the step is left
            // out.
            param += gapAt(param).dot(onward) / onward.lengthSquared();
        }
        // A line is not clamped, so a point behind its start gets a parameter that `offer` turns
        // away. On a bent ray a point past the end is measured from that end, and the offset then
        // includes the distance beyond it.
        param = isLine ? param : m_reach.clamp(param);
    }
    const XYZ gap = gapAt(param);
    return {param, std::copysign(gap.length(), vecVolume(*m_options.direction, onward, gap))};
}

double FirstRayIntersector::paramOf(const XYZ& pointOnRay) const {
    const double param = m_ray.projectPoint(pointOnRay).param;
    // The projection may answer in an earlier turn than the reach. On an arc that starts at 5, a
    // point at 0.2 becomes 6.48. The epsilon keeps a point at the very start from being moved a
    // whole turn on.
    return m_ray.isPeriodic() && param < m_reach.low - kEpsilon ? param + m_ray.getPeriod() : param;
}

void FirstRayIntersector::pierceFace(const Face& face) {
    const Owner<GCurve> ray = m_ray.copy();
    ray->transform(getTrf().inverse());
    // The ray is taken without bounds because it is followed past its end; `offer` drops what lies
    // outside the reach. The crossings are local to the face, so the point is transformed back
    // before its parameter is asked.
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(face.getSurface(), *ray, Extent::Unbounded).points) {
        if (face.isPntWithinFace(crossing.uv, kOnPlaneTolerance).isWithin()) {
            offer(paramOf(getTrf().transformPoint(crossing.point)), crossing.point, &face);
        }
    }
}

void FirstRayIntersector::touchCurve(const GCurve& local) {
    const Owner<GCurve> curve = local.copy();
    curve->transform(getTrf());
    for (const auto& crossing : intersectCurves(m_ray, *curve, Extent::Unbounded, Extent::Bounded).points) {
        offer(paramOf(crossing.point), {}, nullptr);
    }
    // A curve that runs along the ray has no crossing, and is met at an end.
    for (int end = 0; end < 2 && curve->isBound(); ++end) {
        if (m_ray.projectPoint(curve->getEnd(end)).distance <= m_options.tolerance + kOnPlaneTolerance) {
            offer(paramOf(curve->getEnd(end)), {}, nullptr);
        }
    }
}

void FirstRayIntersector::offer(double param, const XYZ& localPoint, const Face* face) {
    if (!m_reach.contains(param)) {
        return;
    }
    const XYZ normal = face ? getTrf().transformVector(face->normalAt(localPoint)).unit() : XYZ{};
    const XYZ tangent = m_ray.getTangent(param);
    const double incidence = normal.dot(m_options.direction ? flattened(tangent).unit() : tangent);

    // Of the faces that meet at an edge, the one that the ray strikes most squarely is the one that it strikes.
    const bool ties = m_hit && almostEqual(param, m_hit->param, kOnPlaneTolerance);
    // At the same parameter a face with incidence -0.9 replaces one with 0.2. A curve has
    // incidence 0, so it gives way to a face struck at an angle and never displaces one by a tie.
    if (!m_hit || (ties ? std::abs(incidence) > std::abs(m_hit->incidence) + kEpsilon : param < m_hit->param)) {
        m_hit = RayHit{param, face, incidence};
    }
}

}  // namespace brelm
