// Moves the analytical geometry of a wall or a floor onto a target. A move that is beyond the target's tolerance, or
// that would spoil a loop, is left undone.
#pragma once

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalShape.h"
#include "foundation/FunctionRef.h"

namespace brelm {

/// In plan the whole wall moves; in height its top or its base, as the target says.
void moveWallOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target);

/// Takes the corners that lie nearest to one end of the wall's path, in plan, to the point. The wall turns with them.
void moveWallEnd(AnalyticalShape& shape, const XYZ& pathEnd, const XYZ& otherPathEnd, const XYZ& point);

/// Up or down onto the target's plane.
void moveFloorOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target);

/// `move` gets each edge as it lies in plan, and answers its new place or null. The edges are then made to meet again.
void moveFloorEdges(AnalyticalShape& shape, FunctionRef<Owner<GCurve>(const GCurve& edge)> move);

}  // namespace brelm
