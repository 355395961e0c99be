// Moves the end releases that older documents kept with beams, braces and columns to their analytical models.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructRelease;

class MoveReleasestoAMUpgrader {
public:
    /// Keeps those that are not null until the member's model is upgraded.
    // Not yet available: the upgrade that takes the releases
    static void detachStickElementReleases(const ClassUpgradeContext&, ElementId /*memberId*/,
                                           const StructRelease* /*start*/, const StructRelease* /*end*/) {}
};

}  // namespace trabeon
