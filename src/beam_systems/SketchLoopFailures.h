// Which failure a beam system reports when its sketch gives no usable boundary: while the user sketches, the one that
// quits sketching; once the system regenerates, the one that offers to delete it.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace trabeon {

enum class SketchLoopPhase { sketching, regenerating };

/// For a code of the boundary loops that is not `Err::Ok`. A code without a failure of its own is an invalid sketch.
const FailureDefinition& getSketchLoopFailure(Err code, SketchLoopPhase phase);

}  // namespace trabeon
