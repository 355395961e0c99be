// Bringing the project standards of one open project into another: its structural settings, its connection
// settings, and the kinds of type that go with them.
#pragma once

#include "app/Project.h"
#include "database/copying/TransferProjectStandards.h"

namespace trabeon {

/// What `source` offers to transfer, by class name.
Arr<StandardKind> transferableStandards(const Project& source);

/// One undo step of `target`. A standard of the target that is named alike and differs is overwritten or kept as
/// `existing` says; one that is the same is left alone. Throws ArgumentException for a kind that `source` does not
/// offer.
TransferResult transferProjectStandards(Project& target, const Project& source, const Arr<StandardKind>& kinds,
                                        ExistingStandard existing = ExistingStandard::overwrite);

}  // namespace trabeon
