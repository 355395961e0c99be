// Finds members that rest on one another in a ring, by walking down from some through their best supporters. This is
// the quick search that follows an edit; `AnalyticalSupportTracker::checkSupportCycle` is the one on demand.
#pragma once

#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalSupportTracker;

/// Two members that rest on each other, as beams that meet end to end do, are no ring.
inline constexpr std::size_t kSmallestSupportCycle = 3;

namespace AnalyticalUtil {

/// Whether a ring can pass through the member: it is not processed yet, is no foundation, and both rests on something
/// and carries something.
bool analyticalFilterElementForSupportChain(const AnalyticalSupportTracker& tracker, const IdSet& processed,
                                            ElementId id);

/// Warns of each ring of fewer than ten members that leads back to one of the given ones. No member is walked through
/// twice; `processed` gains those that are met.
void analyticalCheckSupportChain(const AnalyticalSupportTracker& tracker, const IdSet& ids, IdSet& processed);

}  // namespace AnalyticalUtil
}  // namespace trabeon
