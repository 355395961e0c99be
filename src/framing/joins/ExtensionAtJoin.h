// The user's request to extend a beam end into its join, or to draw it back.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// Extending miters the end with the one other extended beam, or retracts that where they cannot be mitered, and
/// retracts extended columns. Nothing happens at a wall, at a join that allows no extension, or beside two extended
/// beams. Not inside a pass.
void adjustExtensionAtJoin(FamilyInstance& beam, int end, bool extend);

}  // namespace trabeon
