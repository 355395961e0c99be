// Whether a member's solid is cleaned where it is joined to others. Concrete beams, braces and columns are cast
// together, so their solids are merged at a join; other members are cut back or mitered there, and keep their ends.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class StructJoinCleanup {
public:
    /// A beam, brace or column of concrete. Precast members are made apart, and are not.
    static bool shouldHaveJoinGeometryCleaned(const FamilyInstance& instance);
};

}  // namespace trabeon
