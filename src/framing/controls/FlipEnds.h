// Reverses a beam or brace, so that its start becomes its end.
#pragma once

#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

// Not yet available: the flipping of ends

inline bool canFlipStructFramingEnds(const FamilyInstance&) {
    return false;
}

inline Err flipStructFramingEnds(FamilyInstance&) {
    return Err::Failed;
}

}  // namespace trabeon
