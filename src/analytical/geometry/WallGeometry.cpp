/*
 * Finds the surface that carries a wall's analytical model and hands it, or the wall's path, to
 * the outline functions. The face of an existing model comes first; otherwise the surface follows
 * from the projection settings in the wall's analytical cell. There an autodetected wall follows
 * the leader of its chain, then a datum is tried, and last the wall's path with an offset. Each
 * surface is returned as an owned object.
 */
#include "analytical/geometry/WallGeometry.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "essentials/datums/DatumPlane.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon::AnalyticalUtil {
namespace {

AnalyticalProjection readPlanProjection(const AnalyticalCell& cell) {
    constexpr AnalyticalDirection kPlan = AnalyticalDirection::Horizontal;
    const AnalyticalProjectionType type = cell.getAnalyticalProjectionType(kPlan);
    if (AnalyticalModel::useNewProjectionParameters()) {
        const AnalyticalAlignmentMethod method = cell.getAlignmentMethod(kPlan);
        // This result carries no datum, so a datum stored in the cell plays no part when the
        // method is Autodetect. The same holds for the methods other than Projection below.
        if (method == AnalyticalAlignmentMethod::Autodetect) {
            return {AnalyticalProjectionType::Autodetect};
        }
        if (method != AnalyticalAlignmentMethod::Projection) {
            return {type};
        }
    }
    return {type, cell.getAnalyticalProjectionDatumPlane(kPlan)};
}

/// Nothing for a wall that is in no chain.
std::optional<ElementId> findChainLeaderId(const VWall& wall, const AnalyticalCell& cell) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(wall.getDocument());
    // The chain is looked up by the element of the cell where it has one, and by the wall itself
    // otherwise.
    const ElementId id = cell.getElement() ? cell.getElementId() : wall.getId();
    const AnalyticalChain* chain = tracker ? tracker->getChain(tracker->getChainId(id)) : nullptr;
    return chain ? std::optional(chain->getLeaderId()) : std::nullopt;
}

Owner<Surface> getLeaderSurface(const Element* leader) {
    // The cast gives null both for a missing leader and for one that is no wall, and either ends
    // without a surface.
    const AnalyticalCell* cell = dynamic_cast<const VWall*>(leader) ? AnalyticalCell::getCell(leader) : nullptr;
    Owner<Surface> surface;
    return cell && succeeded(cell->getAnalyticalSurface(surface)) ? std::move(surface) : nullptr;
}

Owner<Surface> makeSurfaceAlongPath(const VWall& wall, AnalyticalProjectionType type) {
    // Half the width, with its sign turned for a flipped wall. An unflipped wall 0.4 wide has
    // offsets of 0.2 for SideOne and -0.2 for SideTwo; other types stay on the path.
    const double toSideOne = (wall.isFlipped() ? -1 : 1) * wall.getWidth() / 2;
    const double offset = type == AnalyticalProjectionType::SideOne   ? toSideOne
                          : type == AnalyticalProjectionType::SideTwo ? -toSideOne
                                                                      : 0;
    if (const auto* arc = dynamic_cast<const GArc*>(&wall.getPathCurve())) {
        auto cylinder = std::make_unique<CylSurf>(*arc);
        cylinder->setRadius(arc->getRadius() - offset);
        return cylinder;
    }
    if (const auto* line = dynamic_cast<const GLine*>(&wall.getPathCurve())) {
        // For a path along +X this is (0,-1,0), so an offset of 0.2 puts the plane at 0.2 towards
        // -Y. The offset is a true distance only for a level path, where this vector has unit
        // length.
        const XYZ right = line->getDirVec().cross(kZAxis);
        return std::make_unique<Plane>(right, line->getEnd(0) + right * offset);
    }
    return nullptr;
}

}  // namespace

Owner<Surface> getWallProjectionSurface(const VWall& wall) {
    const AnalyticalCell* cell = AnalyticalCell::getCell(&wall);
    if (!cell) {
        return nullptr;
    }
    const ADocument& doc = wall.getDocument();
    const AnalyticalProjection projection = readPlanProjection(*cell);
    if (projection.type == AnalyticalProjectionType::Autodetect) {
        if (const std::optional<ElementId> leaderId = findChainLeaderId(wall, *cell)) {
            // The chain's leader may be a model, so it is exchanged for its parent before it is
            // compared with the wall.
            const Element* leader = AnalyticalModel::getAnalyticalModelParent(doc.getElement(*leaderId));
            if (leader != &wall) {
                // A leader without a surface gives null here, with no fallback to the wall's own
                // path. A wall that leads its chain, or is in none, goes on to its own projection.
                return getLeaderSurface(leader);
            }
        }
    }
    if (const auto* datum = doc.get<DatumPlane>(projection.datumId)) {
        return datum->getSurface();
    }
    return makeSurfaceAlongPath(wall, projection.type);
}

Owner<Surface> getWallAnalyticalSurface(const VWall& wall) {
    const AnalyticalModel* model = wall.getAnalyticalModel();
    const Face* face = model ? model->getFace() : nullptr;
    // The surface belongs to the face, so the caller gets a copy that it may keep or change.
    return face ? face->getSurface().copy() : getWallProjectionSurface(wall);
}

std::optional<BaseAndTopCurves> getBaseAndTopWallCurves(const VWall& wall, const OwnerArr<GCurve>& curves, double tol) {
    const Owner<Surface> surface = getWallAnalyticalSurface(wall);
    return surface ? getBaseAndTopWallCurves(*surface, curves, tol) : std::nullopt;
}

std::optional<WallEndCurves> findEndCurves(const VWall& wall, const OwnerArr<CurveLoop>& loops) {
    // The wall must have a curve driver. The normal of its path's plane serves as the upward
    // direction for finding the end curves.
    const CurveDriver& driver = *wall.getCurveDriver();
    const std::optional<XYZ> up = driver.getNormal();
    return up ? std::optional(findEndCurves(loops, driver.getStart(), driver.getEnd(), *up)) : std::nullopt;
}

}  // namespace trabeon::AnalyticalUtil
