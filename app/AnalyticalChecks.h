// Commands that check the whole analytical model, whatever the automatic checks are set to. What they find stays with
// the document as warnings, and `Project::messages` has it too.
//
// Each needs a transaction of its own, since the trackers catch up with edits only at a commit: inside another one it
// throws InvalidOperationException.
#pragma once

#include "app/Project.h"

namespace trabeon {

// These two answer false when the project has no analytical trackers.

/// Warns of members that nothing holds up, and of members that hold each other up in a ring.
bool checkMemberSupports(Project& project);
/// Warns of instability, of gaps, and of analytical models that stray from their members.
bool checkAnalyticalConsistency(Project& project);

/// For developers: writes a journal comment for each place where the octree is not what the model would now give.
void checkAnalyticalOctree(Project& project);

}  // namespace trabeon
