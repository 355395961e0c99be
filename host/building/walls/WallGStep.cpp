/*
 * Builds a wall's solid in one of two ways and names what it is built from. A wall with an
 * elevation sketch has its loops extruded across its width; another has its plan outline, fitted
 * to its neighbours, extruded upwards. The neighbours come from getJoinedWalls both when parents
 * are listed and when the plan is fitted, so the two go by the same joins.
 */
#include "building/walls/WallGStep.h"

#include "building/Band.h"
#include "building/BuildingFailures.h"
#include "building/HostObjSolids.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"

namespace brelm {

const PersistentClass<WallGStep, GeomStep> WallGStep::kClass{"WallGStep"};

namespace {

Band bandOf(const VWall& wall) {
    return {wall.getPathCurve(), wall.getWidth(), wall.getHeightRange()};
}

Owner<Geometry> extrudeProfile(const VWall& wall) {
    // The loops lie in the wall's centre plane, so they start half a width back: a width of 0.3
    // runs from -0.15 to 0.15.
    const XYZ across = wall.getPathCurve().getEndTangent(0).cross(kZAxis) * wall.getWidth();
    OwnerArr<CurveLoop> loops = wall.getCenterLoops();
    for (const Owner<CurveLoop>& loop : loops) {
        loop->move(-across / 2);
    }
    return createExtrusion(loops, across);
}

Owner<Geometry> extrudePlan(const VWall& wall) {
    std::array<Arr<Band>, 2> neighbours;
    for (const int end : {0, 1}) {
        for (const VWall* other : getJoinedWalls(wall, end)) {
            // A wall with a profile keeps its ends as they were drawn, so it cannot be relied on to fill a corner.
            if (!other->hasElevationSketch()) {
                neighbours[end].push_back(bandOf(*other));
            }
        }
    }
    std::optional<CurveLoop> outline = outlineOfBand(bandOf(wall), neighbours);
    // Without an outline the answer is null, which regen hands on to addHostObjSolid.
    if (!outline) {
        return nullptr;
    }
    outline->move(kZAxis * wall.getBaseElevation());
    return createExtrusion(*outline, kZAxis * wall.getHeight());
}

}  // namespace

Arr<const VWall*> getJoinedWalls(const VWall& wall, int end) {
    Arr<const VWall*> walls;
    for (const EndInfo& joined : wall.getCurveDriver()->getElemsAtControlJoin(end)) {
        // The join may hold elements of other classes, for which get answers null, and the wall
        // itself.
        if (const auto* other = wall.getDocument().get<VWall>(joined.id); other && other != &wall) {
            walls.push_back(other);
        }
    }
    return walls;
}

void WallGStep::getParents(Arr<Atom>& parents) const {
    const auto& wall = getDocument().require<VWall>(getElementId());
    parents.emplace_back(AtomKind::definition, wall.getId());
    for (const int end : {0, 1}) {
        // The join is a parent in its own right, beside the curves of the walls now in it, so that
        // a change in who is joined counts too.
        parents.emplace_back(AtomKind::endJoin, wall.getId(), end);
        for (const VWall* other : getJoinedWalls(wall, end)) {
            parents.emplace_back(AtomKind::curve, other->getId());
        }
    }
}

Err WallGStep::regen(Element& element) {
    const auto& wall = dynamic_cast<const VWall&>(element);
    // Tested before either way of building, since both need a wall with some height.
    if (wall.getHeightRange().length() < kShortCurveTolerance) {
        return failToBuild(*this, BuildingFailures::WallHasNoHeight);
    }
    return addHostObjSolid(*this, wall.hasElevationSketch() ? extrudeProfile(wall) : extrudePlan(wall));
}

}  // namespace brelm
