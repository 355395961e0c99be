/*
 * Measures loops of edges on planes and cylinders. Ranges and areas on a cylinder come from
 * following the loop edge by edge and adding up how far each one turns, which avoids jumps where u
 * wraps round. Where direction matters, edges are taken as their loop runs them, side 1 being
 * reversed; ranges and crossings use the edge's own curve, since direction makes no difference
 * there.
 */
#include "geometry/solids/EdgeLoop.h"

#include <cmath>

#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {
namespace {

/// By how much u grows along a curve on the cylinder.
double turnAlong(const EdgeCurve& curve, const CylSurf& cylinder) {
    // u grows from the X vector towards the Y vector, so their cross product sets the sign.
    const XYZ turnAxis = cylinder.getXVec().cross(cylinder.getYVec());
    if (!curve.isLine()) {
        // Seen along the axis, a conic on the cylinder is a circle, so even an ellipse turns by
        // exactly its sweep.
        return std::copysign(curve.sweep(), vecVolume(curve.toStart(), curve.toQuarter(), turnAxis));
    }
    const XYZ from = vecDecompose(curve.start() - cylinder.getCenter(), turnAxis).across;
    const XYZ to = vecDecompose(curve.end() - cylinder.getCenter(), turnAxis).across;
    // A line along the axis has the same `from` and `to`, and so a turn of 0.
    return std::atan2(vecVolume(from, to, turnAxis), from.dot(to));
}

/// The mean of v over the turn of a curve on the cylinder.
double meanHeightAlong(const EdgeCurve& curve, const CylSurf& cylinder) {
    const double sweep = curve.sweep();
    // The factors are the means of cosine and sine over the sweep. For a line the mean is its
    // midpoint.
    const XYZ mean = curve.isLine() ? midpoint(curve.start(), curve.end())
                                    : curve.center() + vecLinCom(std::sin(sweep) / sweep, curve.toStart(),
                                                                 (1 - std::cos(sweep)) / sweep, curve.toQuarter());
    return (mean - cylinder.getCenter()).dot(cylinder.getAxis());
}

Interval spanOfLoop(const EdgeLoop& loop, const XYZ& origin, const XYZ& direction) {
    Interval span = Interval::empty();
    for (const EdgeUse& use : loop) {
        const Interval depths = use.edge().getCurve().depthsIn({origin, direction});
        span.add(depths.low);
        span.add(depths.high);
    }
    return span;
}

Interval turnSpanOfLoop(const EdgeLoop& loop, const CylSurf& cylinder) {
    // Reads the first edge, so the loop must not be empty.
    double u = cylinder.projectPntToSurf(loop[0].start()).uv.u;
    Interval span{u, u};
    for (const EdgeUse& use : loop) {
        u += turnAlong(use.curve(), cylinder);
        span.add(u);
    }
    const double home = cylinder.isEnvelopeSet() ? cylinder.getEnvelope().center().u : kPi;
    // Moves the span by whole turns to where the surface's envelope is, or near π without one. A
    // span from 6 to 7 has its middle at 6.5 and shifts by one turn, to about -0.28 to 0.72.
    const double shift = kTwoPi * std::round((home - span.middle()) / kTwoPi);
    return {span.low + shift, span.high + shift};
}

Envelope envelopeOfSpans(const Interval& u, const Interval& v) {
    return {{u.low, v.low}, {u.high, v.high}};
}

}  // namespace

Owner<GCurve> EdgeUse::convertToCrv() const {
    Owner<GCurve> curve = m_edge->convertToCrv();
    if (m_side == 1) {
        curve->flip();
    }
    return curve;
}

EdgeLoop EdgeLoop::opposite() const {
    EdgeLoop loop;
    // Reversing needs both: the uses in reverse order and each one turned, or consecutive edges
    // would no longer meet.
    for (int i = size() - 1; i >= 0; --i) {
        loop.append(m_uses[i].opposite());
    }
    return loop;
}

XYZ EdgeLoop::areaVector() const {
    XYZ sum;
    for (const EdgeUse& use : m_uses) {
        // For a closed loop any pole gives the same sum; a point of the loop keeps the terms
        // small. An empty loop never gets here.
        const XYZ swept = use.edge().getCurve().sweptArea(m_uses[0].start());
        sum += use.side() == 0 ? swept : -swept;
    }
    return sum;
}

double EdgeLoop::signedArea(const Surface& surface) const {
    const auto* cylinder = dynamic_cast<const CylSurf*>(&surface);
    if (!cylinder) {
        return areaVector().dot(surface.evaluateNormal({}));
    }
    double area = 0;
    for (const EdgeUse& use : m_uses) {
        const EdgeCurve curve = use.curve();
        // The area is minus the integral of v du, times the radius. A patch with u from 0 to 1 and
        // v from 0 to 2 gets nothing from its bottom and uprights, and -(2 * -1) = 2 from its top;
        // radius 3 makes it 6.
        area -= meanHeightAlong(curve, *cylinder) * turnAlong(curve, *cylinder);
    }
    return area * cylinder->getRadius();
}

Envelope EdgeLoop::envelopeOn(const Surface& surface) const {
    if (isEmpty()) {
        return {};
    }
    if (const auto* cylinder = dynamic_cast<const CylSurf*>(&surface)) {
        return envelopeOfSpans(turnSpanOfLoop(*this, *cylinder),
                               spanOfLoop(*this, cylinder->getCenter(), cylinder->getAxis()));
    }
    // What is not a cylinder is taken to be a plane, unchecked, so a new kind of surface needs its
    // own branch here and in addCrossings.
    const auto& plane = static_cast<const Plane&>(surface);
    return envelopeOfSpans(spanOfLoop(*this, plane.getOrigin(), plane.getXVec()),
                           spanOfLoop(*this, plane.getOrigin(), plane.getYVec()));
}

void EdgeLoop::addCrossings(const Surface& surface, double u, Arr<double>& crossings) const {
    const auto* cylinder = dynamic_cast<const CylSurf*>(&surface);
    const XYZ foot = surface.evaluate({u, 0});
    const XYZ along = cylinder ? cylinder->getAxis() : static_cast<const Plane&>(surface).getYVec();
    // The plane that holds the line of constant u and the surface normal there. Crossing it means
    // passing that u.
    const HalfSpace ahead{foot, along.cross(surface.evaluateNormal({u, 0}))};

    for (const EdgeUse& use : m_uses) {
        const EdgeCurve& curve = use.edge().getCurve();
        const Arr<double> breaks = curve.monotoneBreaks(ahead.inward);
        for (size_t i = 1; i < breaks.size(); ++i) {
            // No tolerance here: a vertex on the line counts as behind it for both its edges, so it is met once.
            if ((ahead.depthOf(curve.pointAt(breaks[i - 1])) > 0) == (ahead.depthOf(curve.pointAt(breaks[i])) > 0)) {
                continue;
            }
            const XYZ point = curve.pointAt(curve.crossingBetween(breaks[i - 1], breaks[i], ahead));
            // On a cylinder this plane runs through the axis and cuts the far side too, at u plus
            // half a turn; those points are dropped.
            const bool onFarSide = cylinder && (point - cylinder->getCenter()).dot(foot - cylinder->getCenter()) < 0;
            if (!onFarSide) {
                // The distance from the foot at v = 0 is the v of the crossing. Values are
                // appended in loop order, not sorted.
                crossings.push_back((point - foot).dot(along));
            }
        }
    }
}

CurveLoop convertEdgeLoopToCurveLoop(const EdgeLoop& loop) {
    CurveLoop curves;
    for (const EdgeUse& use : loop) {
        // Each curve already runs the loop's way, so it starts where the one before it ended.
        curves.append(use.convertToCrv());
    }
    return curves;
}

}  // namespace brelm
