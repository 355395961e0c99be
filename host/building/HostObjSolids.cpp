/*
 * Completes a solid that a geometry step has built and hands it to the step's element, or turns a
 * failed build into a posted failure and an error code.
 */
#include "building/HostObjSolids.h"

#include "building/BuildingFailures.h"
#include "building/HostObj.h"
#include "building/types/HostObjTypes.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/GeomStepList.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

Err addHostObjSolid(GeomStep& step, Owner<Geometry> solid) {
    if (!solid) {
        return failToBuild(step, BuildingFailures::CannotMakeSolid);
    }
    auto& hostObj = step.getDocument().require<HostObj>(step.getElementId());
    const HostObjType* type = hostObj.getType();
    // A side face takes the tag kept for its history, so it stays the same face after a rebuild;
    // caps get the material alone.
    for (Face* face : solid->getFaces()) {
        face->setRenderStyleId(type ? type->getStructuralMaterialId() : kInvalidId);
        if (face->getHistory().kind == FaceOrigin::Side) {
            face->setTag(step.updateForFace(face->getHistory()));
        }
    }
    solid->compact();
    hostObj.getGeomStepsForWrite().getSolidsForWrite().emplace_back(std::move(solid));
    return Err::Ok;
}

// The fixed answer lets a step post and leave in one return statement.
Err failToBuild(const GeomStep& step, const FailureDefinition& error) {
    step.getDocument().postFailure(FailureMessage{error, step.getElementId()}.addDeleteResolution());
    return Err::Failed;
}

}  // namespace brelm
