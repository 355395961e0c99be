// Trims a curved face of a floor's section graphics at its ends, so that its top and bottom borders run along the
// section there, as the deck drawing needs them.

#include "building/floors/Floor.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "deck/DeckGeometry.h"
#include "essentials/views/DBViewSection.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

bool DLLAccess_TrabeonImpl::fixDeckCutFaceBorder(const HostObj* floor, Face* face, Arr<const Face*>* topFaces,
                                                 Arr<const Face*>* bottomFaces, Geometry* geometry, double tol,
                                                 bool endFlags[2]) {
    const SlabDeckRunTimeData* data = floor ? floor->getSlabDeckRunTimeData_().get() : nullptr;
    if (!data || !data->getDBViewSection_() || !face || !geometry || !endFlags) {
        return false;
    }
    const Plane cutPlane = data->getDBViewSection_()->getCutPlane().value_or(Plane());
    Arr<const Face*>* const refFaces[2]{topFaces, bottomFaces};
    OwnerArr<CurveLoop> endBorders;
    if (failed(getCutFaceBorderLoops(face, refFaces, {}, cutPlane.getNorm(), &endBorders))) {
        return false;
    }
    const XYZ from = cutPlane.projectPntToPlane(endBorders[0]->getEnd(0));
    const XYZ to = cutPlane.projectPntToPlane(endBorders[1]->getEnd(0));
    const XYZ across{to.x - from.x, to.y - from.y, 0};
    if (vecIsNull(across)) {
        dbgWarn("Unappropriate CutFace border");
        return false;
    }
    OwnerArr<CurveLoop> borders;
    if (failed(getCutFaceBorderLoops(face, nullptr, endBorders, cutPlane.getNorm(), &borders))) {
        return false;
    }
    return trimFaceAtBorderEnds(face, geometry, across.unit(), &borders, tol, endFlags);
}

}  // namespace trabeon
