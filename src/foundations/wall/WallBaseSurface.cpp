/*
 * Finds the surface that fixes the height of a wall's base for analysis, by trying sources in a
 * fixed order. A datum plane chosen on the wall's model comes first, then the plane of a
 * structural floor at the base, then autodetection if the model asks for it. The caller owns the
 * surface it gets, and null tells it to leave the height alone.
 */
#include "foundations/wall/WallBaseSurface.h"

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/geometry/AutodetectTarget.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/datums/DatumPlane.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

Owner<Surface> surfaceOfDatum(const ADocument& doc, ElementId datumId) {
    const auto* datum = doc.get<DatumPlane>(datumId);
    return datum ? datum->getSurface() : nullptr;
}

/// Null unless it is a structural floor that its own projection keeps in place.
Owner<Surface> fixedPlaneOfFloor(const Floor* floor) {
    constexpr AnalyticalDirection vertical = AnalyticalDirection::Vertical;
    const AnalyticalModel* model = floor && floor->isStructuralFloor() ? floor->getAnalyticalModel() : nullptr;
    // The alignment method counts only under the new projection parameters; without them the
    // projection type alone decides.
    if (!model || (AnalyticalModel::useNewProjectionParameters() &&
                   model->getAlignmentMethod(vertical) != AnalyticalAlignmentMethod::Projection)) {
        return nullptr;
    }
    const AnalyticalProjectionType type = model->getProjectionType(vertical);
    if (type == AnalyticalProjectionType::DatumPlane) {
        return surfaceOfDatum(floor->getDocument(), model->getProjectionDatumPlane(vertical));
    }
    if (floor->getTopOrBottomFaces(FloorSide::Top).empty()) {
        return nullptr;
    }
    const bool isDefault = type == AnalyticalProjectionType::Default;
    // A default projection depends on the floor's shape: a horizontal floor takes the plane of its
    // level, while any other is treated below as if `Top` had been chosen. Both need the floor to
    // have top faces, as tested above.
    if (isDefault && floor->isHorizontal()) {
        return surfaceOfDatum(floor->getDocument(), floor->getAssocLevelId());
    }
    if (!model->getMainGeomStep()) {
        return nullptr;
    }
    return DLLAccess_LoadwiseDB::getInstance().getFloorProjectionPlane(
        *floor, isDefault ? AnalyticalProjectionType::Top : type);
}

Owner<Surface> autodetectBase(const VWall& wall, const AnalyticalModel& model) {
    const Owner<AnalyticalHelper> helper = AnalyticalHelper::newAnalyticalHelper(
        wall.getDocument(), wall.getId(), model.copyCurves(AnalyticalCurveType::Main));
    if (!helper) {
        dbgWarn("Can't create analytical helper for continuous footing");
        return nullptr;
    }
    auto target = AnalyticalAutodetectTarget::inHeight();
    const bool found = succeeded(AnalyticalUtil::getAutodetectTarget(*helper, target)) && target.getSurface();
    // The surface belongs to the local `target`, so the caller is given a copy that outlives it.
    return found ? target.getSurface()->copy() : nullptr;
}

}  // namespace

Owner<Surface> resolveBottomProjectionSurface(const VWall& wall) {
    const ADocument& doc = wall.getDocument();
    const AnalyticalModel* model = wall.getAnalyticalModel();
    if (!model) {
        return nullptr;
    }
    const AnalyticalProjectionType type = model->getProjectionType(AnalyticalDirection::Bottom);
    // An explicit datum ends the search even when its plane can't be found: the result is then
    // null, and neither the floor nor autodetection is tried.
    if (type == AnalyticalProjectionType::DatumPlane) {
        return surfaceOfDatum(doc, model->getProjectionDatumPlane(AnalyticalDirection::Bottom));
    }
    // The base may be attached to nothing or to something other than a structural floor;
    // `fixedPlaneOfFloor` takes a null floor and answers null, which lets the search go on.
    if (Owner<Surface> plane = fixedPlaneOfFloor(doc.get<Floor>(wall.getAttachedElemId(WallEdge::Base)))) {
        return plane;
    }
    return type == AnalyticalProjectionType::Autodetect ? autodetectBase(wall, *model) : nullptr;
}

}  // namespace trabeon
