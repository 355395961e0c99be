// The regeneration steps of autofix: one for each member and direction, which lets the member's cell choose its
// leaders, and the tracker's two, which find the leaders of changed members and drop chains that lost members.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Keyed by (412, member, 0) in plan or (412, member, 1) in height.
Owner<RegenStep> makeAutofixRegenStep(const Atom& key);
/// Keyed by the tracker's atom 413. It runs once the octree is up to date at the end of a transaction, and re-queues
/// what must move through an after-execution callback.
Owner<RegenStep> makeLeaderRegenStep(const Atom& key);
/// Keyed by the tracker's atom 1199.
Owner<RegenStep> makeChainUpdateStep(const Atom& key);

}  // namespace trabeon
