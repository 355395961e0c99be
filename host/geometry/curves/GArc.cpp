/*
 * Builds circular arcs and gives them closed-form edits where the general curve code would have to
 * search or sample. Both factories go through the public constructor, which lays the frame in the
 * base class and then sets the bounds. The edits change only the frame, the radius and the
 * parameter range, which together fix every point of the arc.
 */
#include "geometry/curves/GArc.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GArc, GConic> GArc::kClass{"GArc", Version{1}, {field("m_radius", &GArc::m_radius)}};

GArc::GArc(const XYZ& center, double radius, double startAngle, double endAngle, const XYZ& xVec, const XYZ& yVec,
           int tag)
    : GConic(center, xVec, yVec, tag), m_radius(radius) {
    boundCurve(startAngle, endAngle);
}

GArc GArc::circle(const XYZ& center, double radius, const XYZ& xVec, const XYZ& yVec) {
    GArc whole(center, radius, 0, kTwoPi, xVec, yVec);
    // The constructor has just bound the full turn; this clears the bound flag again and leaves
    // the range at 0 to 2 pi.
    whole.makeUnbound();
    return whole;
}

std::optional<GArc> GArc::throughPoints(const XYZ& start, const XYZ& between, const XYZ& end) {
    const XYZ a = between - start;
    const XYZ b = end - start;
    if (vecIsNull(a) || vecIsNull(b) || vecsAreParallel(a, b) != 0 || !a.isFinite() || !b.isFinite()) {
        return std::nullopt;
    }
    const XYZ normal = a.cross(b);
    // Circumcentre, relative to start. For (0,0), (1,1), (2,0): a = (1,1), b = (2,0), normal =
    // (0,0,-2), the sum is (8,0,0) and the divisor 8, so the centre is (1,0).
    const XYZ toCenter =
        (b.cross(normal) * a.lengthSquared() + normal.cross(a) * b.lengthSquared()) / (2 * normal.lengthSquared());
    const XYZ axis = normal / normal.length();
    const double sweep = vecAngle(-toCenter, b - toCenter, axis);
    // The y axis is the x axis turned a quarter about the normal of a and b, so rising parameters
    // pass through the middle point.
    return GArc(start + toCenter, toCenter.length(), 0, sweep, -toCenter, toCenter.cross(axis));
}

void GArc::flip() {
    if (!isBound()) {
        setFrame(getCenter(), getXVec(), -getYVec());
        return;
    }
    // The new x axis points to the old end, and new parameter t is the old end parameter minus t.
    // An arc from 0 to 90 degrees swaps its axes and again runs from 0 to 90.
    const double cosine = std::cos(getEndParam(1));
    const double sine = std::sin(getEndParam(1));
    setFrame(getCenter(), vecLinCom(cosine, getXVec(), sine, getYVec()),
             vecLinCom(sine, getXVec(), -cosine, getYVec()));
    setParams({0, getEndParams().length()});
}

void GArc::transform(const Trf& trf) {
    transformFrame(trf);
    // Snapping a scale near 1 keeps repeated rigid moves from making the radius drift.
    m_radius *= almostEqual(trf.getScale(), 1) ? 1 : trf.getScale();
}

Owner<GCurve> GArc::offset(double distance, const XYZ& normal) const {
    const double facing = getPlaneNormal().dot(normal.unit());
    const double radius = m_radius + (facing > 0 ? distance : -distance);
    if (almostZero(facing) || radius <= kEpsilon) {
        return nullptr;
    }
    auto moved = std::make_unique<GArc>(*this);
    moved->m_radius = radius;
    return moved;
}

double GArc::findNearestParam(const XYZ& point, Extent extent) const {
    const UV radial{(point - getCenter()).dot(getXVec()), (point - getCenter()).dot(getYVec())};
    if (radial.length() <= kEpsilon) {
        return getEndParam(0);  // on the axis, where all points are equally near
    }
    // Shifting by whole turns towards the middle of the bounds makes the clamp pick the nearer
    // end. With bounds 0 to 90 degrees, an angle of -170 becomes 190 and clamps to 90, not to 0.
    const double angle = adjustParamForPeriodicities(std::atan2(radial.v, radial.u));
    return extent == Extent::Bounded ? getEndParams().clamp(angle) : angle;
}

}  // namespace brelm
