// What the steps that build walls, floors and wall foundations have in common.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Err.h"

namespace brelm {

class FailureDefinition;
class GeomStep;
class Geometry;

/// Adds the solid to those of the step's element, with the material of its type and side faces whose tags follow their
/// histories. Without a solid it posts `BuildingFailures::CannotMakeSolid` and fails.
Err addHostObjSolid(GeomStep& step, Owner<Geometry> solid);

/// Posts the error for the step's element, offers to delete that, and answers `Err::Failed`.
Err failToBuild(const GeomStep& step, const FailureDefinition& error);

}  // namespace brelm
