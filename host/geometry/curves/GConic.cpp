/*
 * Evaluates, measures, samples and transforms curves of the form centre + x cos t + y sin t, with
 * the radii asked of the derived class through virtual calls. Each change of frame goes through
 * setFrame, which restores unit axes at right angles. A transform has three outcomes: a conformal
 * one keeps the kind of curve, one that squashes the plane edge-on gives a line, and any other
 * yields a new arc or ellipse whose bounds are shifted by a phase.
 */
#include "geometry/curves/GConic.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GEllipse.h"
#include "geometry/curves/GLine.h"

namespace brelm {
namespace {

// A conic seen edge-on: the line over all that it covers, running the way that its end lies from its start.
Owner<GCurve> flattenedConic(const GConic& conic, const Trf& trf, const XYZ& direction) {
    // The transposed basis applied to the direction: its dot product with an original point, plus
    // a constant, equals the direction's with the image point. The span can thus be measured on
    // the untransformed conic.
    const XYZ pulledBack{direction.dot(trf.basis[0]), direction.dot(trf.basis[1]), direction.dot(trf.basis[2])};
    const Interval span = conic.spanAlong(pulledBack, conic.getEndParams());
    if (span.length() <= kEpsilon) {
        return nullptr;
    }
    // Chosen so that foot + direction * s is the image of whatever has the value s along
    // pulledBack; the centre maps back to its own image.
    const XYZ foot = trf.transformPoint(conic.getCenter()) - direction * pulledBack.dot(conic.getCenter());
    // A closed conic has coinciding ends, so the difference is about 0 and the line runs from the
    // low value to the high one.
    const int start = pulledBack.dot(conic.getEnd(1) - conic.getEnd(0)) < -kEpsilon ? 1 : 0;
    return std::make_unique<GLine>(foot + direction * span[start], foot + direction * span[1 - start]);
}

}  // namespace

const PersistentClass<GConic, GCurve> GConic::kClass{"GConic",
                                                     Version{1},
                                                     {
                                                         field("m_center", &GConic::m_center),
                                                         field("m_xVec", &GConic::m_xVec),
                                                         field("m_yVec", &GConic::m_yVec),
                                                     }};

GConic::GConic(const XYZ& center, const XYZ& xVec, const XYZ& yVec, int tag) : GCurve(tag) {
    setFrame(center, xVec, yVec);
    // Inside this constructor the virtual getNaturalParams resolves to the conic's own, 0 to 2 pi.
    // Derived constructors set bounds afterwards.
    makeUnbound();
}

void GConic::setFrame(const XYZ& center, const XYZ& xVec, const XYZ& yVec) {
    const XYZ x = vecUnit(xVec).value_or(kXAxis);
    // A y vector that is null or parallel to x leaves nothing across it, so a perpendicular is
    // made up. Otherwise y keeps its side of x, which preserves the sense of rotation.
    m_yVec = vecUnit(vecDecompose(yVec, x).across).value_or(vecPerpendicular(x));
    m_xVec = x;
    m_center = center;
}

void GConic::transformFrame(const Trf& trf) {
    setFrame(trf.transformPoint(m_center), trf.transformVector(m_xVec), trf.transformVector(m_yVec));
}

CurveDerivatives GConic::evaluateDerivatives(double param) const {
    const XYZ a = m_xVec * getRadiusX();
    const XYZ b = m_yVec * getRadiusY();
    const double cosine = std::cos(param);
    const double sine = std::sin(param);
    const XYZ radial = vecLinCom(cosine, a, sine, b);
    return {m_center + radial, vecLinCom(-sine, a, cosine, b), -radial};
}

Interval GConic::spanAlong(const XYZ& direction, const Interval& params) const {
    Interval span = Interval::between(direction.dot(evaluate(params.low)), direction.dot(evaluate(params.high)));
    const double a = direction.dot(m_xVec) * getRadiusX();
    const double b = direction.dot(m_yVec) * getRadiusY();
    // Along the direction the curve is a cos t + b sin t, a cosine wave of height hypot(a, b) that
    // peaks here. For radius 2 at the origin, from 0 to 90 degrees, along (1,1)/sqrt 2, both ends
    // give 1.414 and the peak at 45 degrees gives 2. The trough at 225 degrees is outside, so the
    // span is 1.414 to 2.
    const double peak = std::atan2(b, a);
    if (normalizeAngle(peak - params.low) <= params.length()) {
        span.add(direction.dot(m_center) + std::hypot(a, b));
    }
    if (normalizeAngle(peak + kPi - params.low) <= params.length()) {
        span.add(direction.dot(m_center) - std::hypot(a, b));
    }
    return span;
}

Arr<double> GConic::getTessParams(const Interval& params, const TessellationTols& tols) const {
    constexpr double kMaxSegments = 4096;
    const double major = std::max(getRadiusX(), getRadiusY());
    // An ellipse turns faster than its parameter at the tips, by the ratio of its radii.
    constexpr double kLeastRatio = 1.0 / 16;
    const double ratio = std::max(std::min(getRadiusX(), getRadiusY()) / major, kLeastRatio);
    // A chord over a small angle sags by about radius * step squared / 8, solved here for the
    // step. With the default tolerances radius 1 allows 0.2 by sag but 0.087 by turn, so a circle
    // gets 72 segments; at radius 100 the sag limit of 0.02 rules and gives 315.
    const double step = std::min(tols.maxTurn * ratio, std::sqrt(8 * tols.maxSag / major));
    const double wanted = std::ceil(params.length() / step - kEpsilon);
    // The cap comes before the cast, so a huge count cannot overflow int. At least two segments
    // keep a full turn from shrinking to one point given twice.
    const int segments = wanted > 2 ? static_cast<int>(std::min(wanted, kMaxSegments)) : 2;
    Arr<double> samples;
    samples.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        samples.push_back(params.at(static_cast<double>(i) / segments));
    }
    return samples;
}

Owner<GCurve> GConic::createTransformed(const Trf& trf) const {
    const XYZ a = trf.transformVector(m_xVec) * getRadiusX();
    const XYZ b = trf.transformVector(m_yVec) * getRadiusY();
    const XYZ& longer = a.lengthSquared() >= b.lengthSquared() ? a : b;
    Owner<GCurve> image;
    if (trf.isConformal()) {
        image = copy();
        image->transform(trf);
    } else if (a.cross(b).length() <= kEpsilon * longer.length()) {
        image = flattenedConic(*this, trf, longer.unit());
    } else {
        auto [conic, phase] = conicFromDiameters(trf.transformPoint(m_center), a, b);
        if (isBound()) {
            // Adding the phase to both ends keeps the same end points and the same sweep.
            conic->boundCurve(getEndParam(0) + phase, getEndParam(1) + phase);
        }
        image = std::move(conic);
    }
    if (image) {
        image->copyAttributesFrom(*this);
    }
    return image;
}

ConicFromDiameters conicFromDiameters(const XYZ& center, const XYZ& a, const XYZ& b) {
    if (almostEqual(a.length(), b.length()) && almostZero(a.dot(b.unit()))) {
        return {std::make_unique<GArc>(GArc::circle(center, a.length(), a, b)), 0};
    }
    // The parameter at which a cos t + b sin t is longest, from setting the derivative of its
    // squared length to 0. For a = (1,0) and b = (1,1) it is atan2(2, -1) / 2 = 1.017, giving
    // radii of 1.618 and 0.618. The new curve counts from that tip, hence the phase -tip.
    const double tip = std::atan2(2 * a.dot(b), a.lengthSquared() - b.lengthSquared()) / 2;
    const XYZ major = vecLinCom(std::cos(tip), a, std::sin(tip), b);
    const XYZ minor = vecLinCom(-std::sin(tip), a, std::cos(tip), b);
    return {std::make_unique<GEllipse>(center, major.length(), minor.length(), major, minor), -tip};
}

}  // namespace brelm
