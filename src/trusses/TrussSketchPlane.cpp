// The plane that a truss lies on: the sketch plane it was drawn on, or the plane of its own that holds its base line
// and is as near level as can be. And the base line itself, which stays on that plane.

#include "database/ADocument.h"
#include "essentials/datums/SketchPlane.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/Plane.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"

namespace trabeon {

// Gives the plane of the sketch plane element, for a truss that has one; a truss on a computed
// plane gets NothingToDo. Either output may be null. The normal is turned so that it never points
// down: (0, 0, -1) comes back as (0, 0, 1).
Err TrussElement::getSketchPlaneParams(XYZ* origin, XYZ* normal) const {
    if (hasComputedSketchPlane()) {
        dbgWarn("Attempting to get SketchPlaneParams of an Truss that doesn't have a real SketchPlane");
        return Err::NothingToDo;
    }
    const auto* plane = getDocument().get<SketchPlane>(m_assocSketchPlaneId);
    if (!dbgAssert(plane != nullptr)) {
        return Err::Failed;
    }
    const Trf frame = plane->getFrameFromPlaneRef();
    if (origin) {
        *origin = frame.origin;
    }
    if (normal) {
        *normal = frame.basis[2].z < 0 ? -frame.basis[2] : frame.basis[2];
    }
    return Err::Ok;
}

Err TrussElement::getSketchPlaneParents(Arr<Atom>& atoms) const {
    // Without a sketch plane element there is nothing to depend on. Unlike in
    // getSketchPlaneParams, this is an ordinary answer and gives no warning.
    if (hasComputedSketchPlane()) {
        return Err::NothingToDo;
    }
    const auto* plane = getDocument().get<SketchPlane>(m_assocSketchPlaneId);
    if (!dbgAssert(plane != nullptr)) {
        return Err::Failed;
    }
    plane->getPlaneRefParents(atoms);
    return Err::Ok;
}

Err TrussElement::apiDetachSketchPlane() {
    // Clearing the id leaves the base line where it is. A truss already without a sketch plane
    // isn't touched at all, and the call still gives Ok.
    if (m_assocSketchPlaneId.isValid()) {
        preTouchElement();
        m_assocSketchPlaneId = kInvalidId;
    }
    return Err::Ok;
}

Err TrussElement::apiSetBaseCurve(ADocument* doc, const GCurve* curve) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    if (!curve) {
        dbgWarn("Need base curve!");
        return Err::Failed;
    }
    const std::array<XYZ, 2> ends = curve->getEnds();
    // Without a sketch plane the curve is free in height but needs some length in plan, since a
    // vertical one has no near level plane. With a sketch plane, both ends must lie on it.
    if (hasComputedSketchPlane()) {
        if (vecDist2d(ends[0], ends[1]) <= kEpsilon) {
            return Err::Failed;
        }
    } else {
        XYZ origin;
        XYZ normal;
        if (failed(getSketchPlaneParams(&origin, &normal))) {
            return Err::Failed;
        }
        const Plane plane(normal, origin);
        if (std::ranges::any_of(ends,
                                [&](const XYZ& end) { return std::abs(distPointToPlane(end, plane)) > kEpsilon; })) {
            return Err::Failed;
        }
    }
    TrussCurveDriver* driver = getTrussCurveDriverFW();
    if (!driver) {
        return Err::Failed;
    }
    // The element is pre-touched once the checks have passed and before the driver changes, so a
    // refused curve leaves the truss untouched.
    preTouchElement();
    return driver->setCurve(curve->copy());
}

// Makes its checks from a document and a plane id alone, so it needs no truss. The curve must be a
// straight line with some length in plan; an invalid plane id means there is no plane to test
// against.
Err checkBaseCurveOnSketchPlane(const ADocument* doc, const GCurve* curve, ElementId sketchPlaneId) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    if (!curve) {
        dbgWarn("Need input curve!");
        return Err::Failed;
    }
    const auto* line = dynamic_cast<const GLine*>(curve);
    if (!line || vecDist2d(line->getEnd(0), line->getEnd(1)) < kEpsilon) {
        return Err::Failed;
    }
    if (!sketchPlaneId.isValid()) {
        return Err::Ok;
    }
    const auto* sketchPlane = doc->get<SketchPlane>(sketchPlaneId);
    if (!sketchPlane) {
        return Err::Failed;
    }
    const Plane plane = sketchPlane->getPlane();
    const bool onPlane = std::ranges::all_of(
        line->getEnds(), [&](const XYZ& end) { return std::abs(distPointToPlane(end, plane)) <= kEpsilon; });
    return onPlane ? Err::Ok : Err::Failed;
}

namespace TrussCreationUtil {

bool resetAppropriateSketchPlaneForTruss(TrussElement& truss, const SketchPlane& sketchPlane) {
    // A plane whose normal has some vertical part can hold the truss, so its association stays.
    if (std::abs(sketchPlane.getNormFromPlaneRef().z) > kEpsilon) {
        return true;
    }
    const GLine* line = truss.getBaseLine();
    TrussCurveDriver* driver = truss.getTrussCurveDriverFW();
    if (!line || !driver) {
        return false;
    }
    // For a unit direction this is 1 when the line is vertical. No near level plane holds such a
    // line, so it is refused. A slope of (0.6, 0, 0.8) gives 0.8 and passes.
    const double upward = std::abs(line->getDirVec().dot(kZAxis));
    if (upward > kEpsilon && almostEqual(upward, 1.0)) {
        return false;
    }
    // An upright sketch plane holds a truss only edgewise: the truss takes a plane of its own.
    truss.setAssocSketchPlaneId(kInvalidId);
    truss.preTouchElement();
    driver->setRefLevelId(truss, kInvalidId, true);
    return true;
}

}  // namespace TrussCreationUtil

}  // namespace trabeon
