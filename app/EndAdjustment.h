// The command that takes one end of a member's analytical model onto something that the user has picked.
#pragma once

#include "app/Project.h"

namespace brelm {
class Pick;
}

namespace trabeon {

/// For a beam, a brace, a column, a footing or a wall, which itself stays where it is. The pick names a curve of
/// another analytical model, or an end of one. Answers the adjustment that the member's structural data found, in
/// feet; throws ArgumentException for a member without an analytical model, an end other than 0 or 1, or when it
/// found none.
XYZ adjustAnalyticalEnd(Project& project, ElementId memberId, int end, const Pick& pick);

}  // namespace trabeon
