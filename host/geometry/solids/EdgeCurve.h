// The shape of an edge: a straight segment, or an arc of a circle or an ellipse. These are all the curves in which
// planes meet planes and cylinders, so a solid stays exact however often it is cut.
#pragma once

#include <optional>

#include "foundation/Containers.h"
#include "geometry/Outline.h"
#include "geometry/solids/HalfSpace.h"

namespace brelm {

class GCurve;
struct Trf;

/// Its parameter is a fraction, 0 at the start and 1 at the end. It keeps its ends as given, so that edges which
/// meet at a vertex agree on it to the last bit.
class EdgeCurve {
public:
    EdgeCurve() = default;
    static EdgeCurve line(const XYZ& start, const XYZ& end);
    /// The points `center + (start - center) cos a + quarter sin a` for a from 0 to `sweep`, a positive angle in
    /// radians.
    static EdgeCurve conic(const XYZ& start, const XYZ& end, const XYZ& center, const XYZ& quarter, double sweep);
    /// The circle on which `start` turns about a unit axis through `pivot`, by a positive angle in radians.
    static EdgeCurve turn(const XYZ& start, const XYZ& pivot, const XYZ& axis, double sweep);
    /// A bounded curve as edges: one for a line or an arc, two for a closed one, chords for a free-form curve.
    static Arr<EdgeCurve> from(const GCurve& curve);

    bool isLine() const { return m_sweep == 0; }
    bool isCircular() const;
    const XYZ& start() const { return m_start; }
    const XYZ& end() const { return m_end; }
    const XYZ& endPoint(int end) const { return end == 0 ? m_start : m_end; }
    const XYZ& center() const { return m_center; }
    /// From the centre to the start, and to the point a quarter turn on. At right angles only for a circle.
    XYZ toStart() const { return m_start - m_center; }
    const XYZ& toQuarter() const { return m_quarter; }
    double sweep() const { return m_sweep; }

    /// Fractions outside 0 to 1 continue the curve.
    XYZ pointAt(double fraction) const;
    XYZ derivativeAt(double fraction) const;
    double length() const;
    Outline box() const;
    /// The vector area that a string from `pole` sweeps when its other end runs along the curve.
    XYZ sweptArea(const XYZ& pole) const;
    /// The nearest point between the ends.
    double nearestFraction(const XYZ& point) const;
    /// Exactly the two ends of a line; three or more points on an arc, at most `maxAngle` apart.
    Arr<XYZ> points(double maxAngle = kPi / 32) const;

    /// 0, the fractions at which the curve turns back along the direction, and 1.
    Arr<double> monotoneBreaks(const XYZ& direction) const;
    /// Where it meets the plane between two neighbouring breaks that lie on different sides.
    double crossingBetween(double from, double to, const HalfSpace& space) const;
    /// Where it passes through the plane, ascending. Touching it, or ending on it, does not count.
    Arr<double> crossings(const HalfSpace& space) const;
    /// Where the curve, continued as far as needed, meets the plane nearest to the given end.
    std::optional<double> meetingNear(int end, const HalfSpace& space) const;
    /// The least and the greatest depth of its points.
    Interval depthsIn(const HalfSpace& space) const;

    [[nodiscard]] EdgeCurve reversed() const { return part(1, 0); }
    /// Runs backwards when `to` is less than `from`.
    [[nodiscard]] EdgeCurve part(double from, double to) const;
    /// The same curve with its ends put exactly on vertices that they all but touch.
    [[nodiscard]] EdgeCurve withEnds(const XYZ& start, const XYZ& end) const;
    /// Any affine transform will do, also a projection.
    [[nodiscard]] EdgeCurve transformed(const Trf& trf) const;
    /// A line, an arc or an ellipse that runs the same way.
    Owner<GCurve> toCurve() const;

private:
    /// The angles in [-π, π] about which, and by how much to either side, the whole conic meets the plane.
    struct Meeting {
        double middle;
        double spread;
    };
    Meeting conicMeeting(const HalfSpace& space) const;

    XYZ m_start;
    XYZ m_end;
    XYZ m_center;
    XYZ m_quarter;
    double m_sweep = 0;
};

}  // namespace brelm
