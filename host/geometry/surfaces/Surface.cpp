/*
 * Holds what planes and cylinders share: the envelope and its scaling, the feet of a curve's
 * points, and the dump. It also builds surfaces from swept curves and compares them. The shared
 * methods reach the concrete surface through its virtual functions, while the two free functions
 * need to know the types.
 */
#include "geometry/surfaces/Surface.h"

#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

const PersistentClass<Surface, AObject> Surface::kClass{
    "Surface", Version{1}, {field("m_envelope", &Surface::m_envelope)}};

Arr<ProjectedCurvePoint> Surface::projectCurve(const GCurve& curve, const Interval& params) const {
    Arr<ProjectedCurvePoint> feet;
    for (const double param : curve.getTessParams(params, {})) {
        feet.push_back({param, projectPntToSurf(curve.evaluate(param)).uv});
    }
    return feet;
}

void Surface::scaleEnvelope(const UV& factors) {
    for (int axis = 0; axis < 2 && isEnvelopeSet(); ++axis) {
        // Factors close to 1 are skipped, so that moves and rotations don't make the envelope
        // drift by rounding. Factors must be positive, or min and max would change places.
        if (!almostEqual(factors[axis], 1)) {
            m_envelope.min[axis] *= factors[axis];
            m_envelope.max[axis] *= factors[axis];
        }
    }
}

void Surface::dump(ADumpContext& dc) const {
    AObject::dump(dc);
    const XYZ point = evaluate({});
    const XYZ normal = evaluateNormal({});
    dc.printf(" through (%.3f, %.3f, %.3f) with normal (%.3f, %.3f, %.3f)\n", point.x, point.y, point.z, normal.x,
              normal.y, normal.z);
}

Owner<Surface> createSurfaceFromCurves(const GCurve& profile, const GLine& ruling) {
    const XYZ& along = ruling.getDirVec();
    // A line swept along itself covers no area, so it ends at the null below.
    if (const auto* line = dynamic_cast<const GLine*>(&profile); line && !vecsAreParallel(line->getDirVec(), along)) {
        return std::make_unique<Plane>(Plane::fromAxes(line->getOrigin(), line->getDirVec(), along));
    }
    if (const auto* arc = dynamic_cast<const GArc*>(&profile); arc && vecsAreParallel(arc->getPlaneNormal(), along)) {
        // The axis takes the ruling's direction, not that of the arc's normal, so reversing the
        // ruling turns the surface normal between outward and inward.
        return std::make_unique<CylSurf>(arc->getCenter(), arc->getXVec(), arc->getYVec(), along, arc->getRadius());
    }
    return nullptr;
}

bool surfacesAreCoincident(const Surface& a, const Surface& b, double tolerance) {
    if (a.surfaceType() != b.surfaceType()) {
        return false;
    }
    if (a.surfaceType() == SurfaceType::Plane) {
        // With parallel normals, one point of `b` on `a` is enough.
        return vecsAreParallel(a.evaluateNormal({}), b.evaluateNormal({})) &&
               almostZero(a.signedDistance(b.evaluate({})), tolerance);
    }
    const auto& first = static_cast<const CylSurf&>(a);
    const auto& second = static_cast<const CylSurf&>(b);
    // Centres may differ along the axis: for a z axis, (0, 0, 0) and (0, 0, 5) have no offset
    // across it and describe the same cylinder.
    return vecsAreParallel(first.getAxis(), second.getAxis()) &&
           almostEqual(first.getRadius(), second.getRadius(), tolerance) &&
           vecIsNull(vecDecompose(second.getCenter() - first.getCenter(), first.getAxis()).across, tolerance);
}

}  // namespace brelm
