// Turns between the host's picks and the members of steel connections.
#pragma once

#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace trabeon {

namespace SteelSubElementUtl {

/// The member that a pick names: a whole element, or a part of a steel connection. The default id, with a debug
/// warning, when the pick names neither.
InputMemberId convert(const ADocument& doc, const Pick& pick);

}  // namespace SteelSubElementUtl

}  // namespace trabeon
