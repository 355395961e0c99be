// Asks a member's analytical cell what its model is to move onto.
#pragma once

#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace brelm {
class AnalyticalAutodetectTarget;
class AnalyticalHelper;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// Only `Ok` leaves a usable target. `BadArguments` for a helper without an element, `NothingToDo` without a cell or
/// for a target that the cell then rejects, and otherwise the cell's own answer.
Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target);

}  // namespace trabeon::AnalyticalUtil
