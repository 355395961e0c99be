// The third stage: decides for each queued member whether its records hold it up, and warns of those that they do not.

#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/checks/SupportChains.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/MemberSupports.h"
#include "analytical/tracking/AnalyticalSetTracker.h"

namespace trabeon {

// Returns the members for which runSupportTest answered true.
IdSet AnalyticalSupportTracker::updateAnalyticalSupport(const SharedIdSet& members) {
    IdSet changed;
    for (const ElementId id : SharedIdSet(members)) {
        if (runSupportTest(getDocument(), id)) {
            changed.insert(id);
        }
    }
    // Runs once, after the last test, even when no member changed.
    indexMentions();
    return changed;
}

Err AnalyticalSupportTracker::processElemIdsForSupportCheck(const AnalyticalSetTracker* setTracker) {
    if (!setTracker) {
        return Err::BadArguments;
    }
    const IdSet changed = updateAnalyticalSupport(setTracker->getElemIdsForSupportCheck());
    // Warnings already posted are left as they are, and no ring is sought.
    if (changed.empty()) {
        return Err::NothingToDo;
    }
    ADocument& doc = getDocument();
    for (const ElementId id : changed) {
        // A member without support data has its warning neither raised nor withdrawn. Otherwise
        // the negated state is passed, so a member that is now supported passes false.
        if (const AnalyticalSupportData* data = getAnalyticalSupportData(id)) {
            AnalyticalModelWarning(id, WarningType::mayNotBeSupported).updateWarning(doc, !data->isSupported());
        }
    }
    if (AnalyticalUtil::isSupportChainEnabled(doc)) {
        // Starts empty on each call, so members walked after an earlier edit can be walked again.
        // Only changed members serve as starts.
        IdSet processed;
        AnalyticalUtil::analyticalCheckSupportChain(*this, changed, processed);
    }
    return Err::Ok;
}

}  // namespace trabeon
