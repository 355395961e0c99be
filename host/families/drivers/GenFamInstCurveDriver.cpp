/*
 * Handles the line or arc that places a family instance, passing changes of curve, level and work
 * plane on to the instance. A new curve goes to the base class first, and the instance is updated
 * only if that succeeds.
 */
#include "families/drivers/GenFamInstCurveDriver.h"

#include "database/ADocument.h"
#include "essentials/datums/SketchPlane.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GArc.h"

namespace brelm {

const PersistentClass<GenFamInstCurveDriver, CurveDriver> GenFamInstCurveDriver::kClass{"GenFamInstCurveDriver"};

FamilyInstance& GenFamInstCurveDriver::getInstance() const {
    return static_cast<FamilyInstance&>(*getElement());
}

Plane GenFamInstCurveDriver::getComputedSketchPlaneParams() const {
    if (const auto* arc = classCast<const GArc*>(getDriveCurve())) {
        const XYZ normal = arc->getPlaneNormal();
        // A normal of (0, 0, -1) is flipped to (0, 0, 1); that of an upright arc, with z near
        // zero, is kept.
        return {normal.z < -kEpsilon ? -normal : normal, getStart()};
    }
    // A line along X gives +Z, as Z is already square to it.
    return {vecUnit(vecDecompose(kZAxis, getTangAtEnd(0)).across).value_or(kYAxis), getStart()};
}

bool GenFamInstCurveDriver::dissociateFromSketchPlane() {
    // Read before the id is cleared, which would change the answer.
    const bool hadPlane = !getInstance().hasComputedSketchPlane();
    getInstance().setAssocSketchPlaneId(kInvalidId);
    return hadPlane;
}

void GenFamInstCurveDriver::setRefLevelId(ElementId levelId) {
    getInstance().setRefLevel(0, levelId);
    getInstance().setRefLevel(1, levelId);
    getInstance().measureOffsets();
}

bool GenFamInstCurveDriver::allowCurveType(CurveType type) const {
    return type == CurveType::Line || type == CurveType::Arc;
}

Err GenFamInstCurveDriver::setCurve(Owner<GCurve> curve) {
    // An unchanged curve returns early, so the instance is not updated.
    if (curve && curvesAreAlmostEqual(*curve, *getDriveCurve())) {
        return Err::Ok;
    }
    // Taken before the base class replaces the curve.
    const std::array<XYZ, 2> oldEnds = getEnds();
    const Err err = CurveDriver::setCurve(std::move(curve));
    if (succeeded(err)) {
        getInstance().updateForNewCurve(oldEnds);
    }
    return err;
}

std::optional<XYZ> GenFamInstCurveDriver::getNormal() const {
    const auto* plane = getDocument().get<SketchPlane>(getInstance().getAssocSketchPlaneId());
    return plane ? plane->getZVector() : getComputedSketchPlaneParams().getNorm();
}

}  // namespace brelm
