/*
 * Computes with edges in one form: a line, or a conic given by its centre and two vectors, with a
 * sweep of 0 marking the line. Most questions about a plane reduce to the depth of the curve,
 * which on a conic is a cosine of the angle. monotoneBreaks cuts the curve where that depth turns
 * round, so each piece crosses a plane at most once, and crossings, depthsIn and box build on
 * these pieces.
 */
#include "geometry/solids/EdgeCurve.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/GConic.h"
#include "geometry/curves/GLine.h"

namespace brelm {

EdgeCurve EdgeCurve::line(const XYZ& start, const XYZ& end) {
    return conic(start, end, {}, {}, 0);
}

EdgeCurve EdgeCurve::conic(const XYZ& start, const XYZ& end, const XYZ& center, const XYZ& quarter, double sweep) {
    EdgeCurve curve;
    curve.m_start = start;
    curve.m_end = end;
    curve.m_center = center;
    curve.m_quarter = quarter;
    curve.m_sweep = sweep;
    return curve;
}

// The axis must have unit length, so that `quarter` comes out as long as the radius. Turning
// (2,0,0) about the z axis by a quarter turn gives the centre (0,0,0), the quarter (0,2,0) and the
// end (0,2,0).
EdgeCurve EdgeCurve::turn(const XYZ& start, const XYZ& pivot, const XYZ& axis, double sweep) {
    const XYZ center = projectOnLine(start, pivot, axis);
    const XYZ quarter = axis.cross(start - center);
    const XYZ end = center + vecLinCom(std::cos(sweep), start - center, std::sin(sweep), quarter);
    return conic(start, end, center, quarter, sweep);
}

Arr<EdgeCurve> EdgeCurve::from(const GCurve& curve) {
    if (!curve.getGeomParamRange()) {
        return {};
    }
    if (const auto* round = dynamic_cast<const GConic*>(&curve)) {
        const Interval& angles = curve.getEndParams();
        // The derivative of `center + toStart cos a + quarter sin a` at a = 0 is `quarter`, so the
        // tangent at the low angle serves as that vector.
        const EdgeCurve whole = conic(curve.getEnd(0), curve.getEnd(1), round->getCenter(),
                                      curve.evaluateDerivatives(angles.low).first, angles.length());
        // A full turn would start and end at the same vertex; its halves have two distinct ends
        // and share the middle point exactly.
        return almostEqual(angles.length(), kTwoPi) ? Arr<EdgeCurve>{whole.part(0, 0.5), whole.part(0.5, 1)}
                                                    : Arr<EdgeCurve>{whole};
    }
    const Arr<XYZ> corners = tessellateCurve(curve).points;
    Arr<EdgeCurve> chords;
    for (size_t i = 1; i < corners.size(); ++i) {
        chords.push_back(line(corners[i - 1], corners[i]));
    }
    return chords;
}

Owner<GCurve> EdgeCurve::toCurve() const {
    if (isLine()) {
        return std::make_unique<GLine>(m_start, m_end);
    }
    auto [curve, phase] = conicFromDiameters(m_center, toStart(), m_quarter);
    // The new curve may count its angles from another direction than the start, and `phase` makes
    // up for that.
    curve->boundCurve(phase, phase + m_sweep);
    // A structured binding is not moved implicitly on return, and the owner cannot be copied.
    return std::move(curve);
}

bool EdgeCurve::isCircular() const {
    const double radius = toStart().length();
    // The dot product grows with the radius, so the tolerance is scaled by it.
    return !isLine() && almostEqual(radius, m_quarter.length(), kOnPlaneTolerance) &&
           almostZero(toStart().dot(m_quarter), kOnPlaneTolerance * radius);
}

XYZ EdgeCurve::pointAt(double fraction) const {
    // The stored ends are returned as they are, because the cosine and sine would bring in
    // rounding.
    if (fraction == 0 || fraction == 1) {
        return fraction == 0 ? m_start : m_end;
    }
    if (isLine()) {
        return m_start + (m_end - m_start) * fraction;
    }
    const double angle = fraction * m_sweep;
    return m_center + vecLinCom(std::cos(angle), toStart(), std::sin(angle), m_quarter);
}

XYZ EdgeCurve::derivativeAt(double fraction) const {
    if (isLine()) {
        return m_end - m_start;
    }
    const double angle = fraction * m_sweep;
    // The derivative is by fraction, not by angle, hence the factor of the sweep.
    return vecLinCom(-std::sin(angle), toStart(), std::cos(angle), m_quarter) * m_sweep;
}

double EdgeCurve::length() const {
    if (isLine() || isCircular()) {
        // The speed is constant here, so the speed at the start is the length: for radius 2 and a
        // quarter turn, 2 * π/2 = π.
        return derivativeAt(0).length();
    }
    // Simpson's rule; an ellipse has no closed form.
    constexpr int kSteps = 256;
    // The weights run 1, 4, 2, ..., 4, 1, which needs an even number of steps.
    double sum = derivativeAt(0).length() + derivativeAt(1).length();
    for (int i = 1; i < kSteps; ++i) {
        sum += (i % 2 == 0 ? 2 : 4) * derivativeAt(double(i) / kSteps).length();
    }
    return sum / (3 * kSteps);
}

Outline EdgeCurve::box() const {
    Outline box = Outline::around(m_start, m_end);
    if (!isLine()) {
        for (const XYZ& axis : {kXAxis, kYAxis, kZAxis}) {
            // A half circle from (1,0,0) over (0,1,0) to (-1,0,0) has its break along y at 0.5,
            // which adds the top that the ends miss.
            for (double fraction : monotoneBreaks(axis)) {
                box.addPoint(pointAt(fraction));
            }
        }
    }
    return box;
}

XYZ EdgeCurve::sweptArea(const XYZ& pole) const {
    const XYZ triangle = (m_start - pole).cross(m_end - pole) / 2;
    // The second term is the sliver between chord and arc. For a half circle it is π/2 times the
    // square of the radius, the whole half disc.
    return isLine() ? triangle : triangle + toStart().cross(m_quarter) * ((m_sweep - std::sin(m_sweep)) / 2);
}

double EdgeCurve::nearestFraction(const XYZ& point) const {
    if (isLine()) {
        const XYZ chord = m_end - m_start;
        // A line of no length answers 0 instead of dividing by zero.
        return chord.lengthSquared() > 0 ? std::clamp((point - m_start).dot(chord) / chord.lengthSquared(), 0., 1.) : 0;
    }
    if (isCircular()) {
        const XYZ ray = point - m_center;
        // Both dot products ignore the part of the ray across the circle's plane, and their common
        // scale cancels. On a quarter arc a point at 45 degrees gives 0.5; one beyond the sweep
        // gets the nearer end.
        const double angle = normalizeAngle(std::atan2(ray.dot(m_quarter), ray.dot(toStart())));
        return angle <= m_sweep ? angle / m_sweep : vecDist(point, m_start) <= vecDist(point, m_end) ? 0 : 1;
    }

    // The foot on an ellipse: the nearest of some samples, then bisection on the slope of the distance.
    constexpr int kSamples = 32;
    double nearest = 0;
    for (int i = 1; i <= kSamples; ++i) {
        if (vecDist(point, pointAt(double(i) / kSamples)) < vecDist(point, pointAt(nearest))) {
            nearest = double(i) / kSamples;
        }
    }
    Interval bracket = Interval{nearest, nearest}.widened(1. / kSamples).common({0, 1});
    for (int step = 0; step < 52; ++step) {
        const double middle = bracket.middle();
        // A positive slope means the distance already grows, so the foot lies before the middle.
        // If the nearest point is an end, the bracket shrinks onto it.
        bracket[(pointAt(middle) - point).dot(derivativeAt(middle)) > 0 ? 1 : 0] = middle;
    }
    return bracket.middle();
}

Arr<XYZ> EdgeCurve::points(double maxAngle) const {
    // The epsilon stops rounding from adding a step when the sweep is an exact multiple of
    // `maxAngle`.
    const int steps = isLine() ? 1 : std::max(2, int(std::ceil(m_sweep / maxAngle - kEpsilon)));
    Arr<XYZ> points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        points.push_back(pointAt(double(i) / steps));
    }
    return points;
}

Arr<double> EdgeCurve::monotoneBreaks(const XYZ& direction) const {
    Arr<double> breaks{0};
    if (!isLine()) {
        // Along the direction the conic goes as cos(angle - peak), so it turns at the peak and
        // every half turn from there. Angles at or before the start are skipped.
        const double peak = std::atan2(m_quarter.dot(direction), toStart().dot(direction));
        for (double angle = peak; angle < m_sweep - kEpsilon; angle += kPi) {
            if (angle > kEpsilon) {
                breaks.push_back(angle / m_sweep);
            }
        }
    }
    breaks.push_back(1);
    return breaks;
}

EdgeCurve::Meeting EdgeCurve::conicMeeting(const HalfSpace& space) const {
    const double a = toStart().dot(space.inward);
    const double b = m_quarter.dot(space.inward);
    const double amplitude = std::hypot(a, b);
    // Depth is that of the centre plus amplitude * cos(angle - middle). With amplitude 2 and
    // centre depth -1 the cosine is 0.5 and the spread 60 degrees. When the plane misses the
    // conic, clamping yields the closest approach instead, so callers have to check.
    const double cosine = amplitude > 0 ? std::clamp(-space.depthOf(m_center) / amplitude, -1., 1.) : 1;
    return {std::atan2(b, a), std::acos(cosine)};
}

double EdgeCurve::crossingBetween(double from, double to, const HalfSpace& space) const {
    const double fromDepth = space.depthOf(pointAt(from));
    const double toDepth = space.depthOf(pointAt(to));
    if (isLine()) {
        // Depths of 1 and -3 put the crossing a quarter of the way along. Equal depths would
        // divide by zero, so they must differ.
        return from + (to - from) * fromDepth / (fromDepth - toDepth);
    }
    // The depth rises towards the middle of the meeting and falls behind it.
    const Meeting meeting = conicMeeting(space);
    const double root = meeting.middle + (toDepth > fromDepth ? -meeting.spread : meeting.spread);
    const double halfway = (from + to) / 2 * m_sweep;
    // The root is known up to whole turns; the one nearest the middle of the piece is taken, as a
    // piece spans at most half a turn. Clamping keeps rounding from pushing it out.
    return std::clamp((halfway + std::remainder(root - halfway, kTwoPi)) / m_sweep, from, to);
}

Arr<double> EdgeCurve::crossings(const HalfSpace& space) const {
    if (isLine()) {
        const bool crosses = space.sideOf(m_start) * space.sideOf(m_end) < 0;
        return crosses ? Arr<double>{crossingBetween(0, 1, space)} : Arr<double>{};
    }
    Arr<double> fractions;
    const Arr<double> breaks = monotoneBreaks(space.inward);
    for (size_t i = 1; i < breaks.size(); ++i) {
        // A break that lies on the plane makes the product 0, which is why touching does not
        // count.
        if (space.sideOf(pointAt(breaks[i - 1])) * space.sideOf(pointAt(breaks[i])) < 0) {
            fractions.push_back(crossingBetween(breaks[i - 1], breaks[i], space));
        }
    }
    return fractions;
}

std::optional<double> EdgeCurve::meetingNear(int end, const HalfSpace& space) const {
    if (space.sideOf(endPoint(end)) == 0) {
        return end;
    }
    if (isLine()) {
        return vecsAreOrthogonal(m_end - m_start, space.inward) ? std::nullopt
                                                                : std::optional(crossingBetween(0, 1, space));
    }
    const Meeting meeting = conicMeeting(space);
    // Both meetings are measured from the angle of the given end, as the shorter way round. The
    // fraction may therefore fall outside 0 to 1.
    const double first = std::remainder(meeting.middle - meeting.spread - end * m_sweep, kTwoPi);
    const double second = std::remainder(meeting.middle + meeting.spread - end * m_sweep, kTwoPi);
    const double fraction = end + (std::abs(first) < std::abs(second) ? first : second) / m_sweep;
    // Rejects the closest approach that conicMeeting gives for a plane out of reach.
    return space.sideOf(pointAt(fraction)) == 0 ? std::optional(fraction) : std::nullopt;
}

Interval EdgeCurve::depthsIn(const HalfSpace& space) const {
    Interval depths = Interval::between(space.depthOf(m_start), space.depthOf(m_end));
    if (!isLine()) {
        for (double fraction : monotoneBreaks(space.inward)) {
            depths.add(space.depthOf(pointAt(fraction)));
        }
    }
    return depths;
}

EdgeCurve EdgeCurve::part(double from, double to) const {
    if (isLine()) {
        return line(pointAt(from), pointAt(to));
    }
    // Running backwards negates the tangent, so the sweep can stay positive. Reversing the quarter
    // circle from (1,0) to (0,1) gives the start (0,1) and the quarter (1,0).
    const XYZ quarter = derivativeAt(from) / (to < from ? -m_sweep : m_sweep);
    return conic(pointAt(from), pointAt(to), m_center, quarter, std::abs(to - from) * m_sweep);
}

EdgeCurve EdgeCurve::withEnds(const XYZ& start, const XYZ& end) const {
    return conic(start, end, m_center, m_quarter, m_sweep);
}

EdgeCurve EdgeCurve::transformed(const Trf& trf) const {
    const XYZ start = trf.transformPoint(m_start);
    const XYZ end = trf.transformPoint(m_end);
    // An affine map keeps the combination of centre and vectors, so the sweep is unchanged even
    // when a circle becomes an ellipse.
    return isLine() ? line(start, end)
                    : conic(start, end, trf.transformPoint(m_center), trf.transformVector(m_quarter), m_sweep);
}

}  // namespace brelm
