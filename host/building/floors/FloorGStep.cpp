/*
 * Builds a floor's solid by extruding its sketch boundary straight up from the underside plane,
 * and reports a boundary that cannot be used as a sketch failure. The step depends on the floor's
 * definition atom, so a change that touches that atom, such as a new offset, leads to a new solid.
 */
#include "building/floors/FloorGStep.h"

#include "building/BuildingFailures.h"
#include "building/HostObjSolids.h"
#include "building/floors/Floor.h"
#include "database/failures/HostFailures.h"
#include "geometry/loops/CurveLoops.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"

namespace brelm {

const PersistentClass<FloorGStep, GeomStep> FloorGStep::kClass{"FloorGStep"};

namespace {

const FailureDefinition& errorOfSketch(Err error) {
    switch (error) {
        case Err::LoopsIntersect: return SketchFailures::LoopIntersectError;
        case Err::LinesOverlap: return SketchFailures::LinesOverlapError;
        case Err::OpenLoop: return SketchFailures::OpenLoopError;
        default: return SketchFailures::InvalidSketchError;
    }
}

}  // namespace

void FloorGStep::getParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::definition, getElementId());
}

Err FloorGStep::regen(Element& element) {
    const auto& floor = dynamic_cast<const Floor&>(element);
    const Plane underside = floor.getPlane(FloorSide::Bottom);
    OwnerArr<CurveLoop> loops;
    if (const Err error = floor.getAnalyticalBoundary(true, underside, loops); failed(error)) {
        return failToBuild(*this, errorOfSketch(error));
    }
    if (loops.empty()) {
        // A cantilever is too big, and the failure that says so has been posted.
        return Err::Ok;
    }
    // The loops have to be oriented to the underside's normal before the extrusion uses them.
    if (failed(checkAndFlipCurveLoops(loops, underside.getNorm()).error)) {
        return failToBuild(*this, BuildingFailures::CannotMakeSolid);
    }
    // Thickness is measured square to the slab but the extrusion is vertical: with a normal whose
    // z is 0.8, a thickness of 0.4 gives a height of 0.5.
    return addHostObjSolid(*this,
                           createExtrusion(loops, kZAxis * (floor.getDefaultThickness() / underside.getNorm().z)));
}

}  // namespace brelm
