// Moves the analytical geometry of a wall or a floor onto a target. A move that is beyond the target's tolerance, or
// that would spoil a loop, is left undone.
#pragma once

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalShape.h"
#include "foundation/FunctionRef.h"

namespace brelm {

/// In plan the whole wall moves; in height its top or its base, as the target says.
void moveWallOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target);

/// Up or down onto the target's plane.
void moveFloorOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target);

/// `move` gets each edge as it lies in plan, and answers its new place or null. The edges are then made to meet again.
void moveFloorEdges(AnalyticalShape& shape, FunctionRef<Owner<GCurve>(const GCurve& edge)> move);

}  // namespace brelm
