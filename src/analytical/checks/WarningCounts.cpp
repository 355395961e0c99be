/*
 * Forwards each request to the document's support tracker, looked up anew on every call, so no
 * count or pointer is held here.
 */
#include "analytical/checks/WarningCounts.h"

#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"

namespace trabeon::AnalyticalUtil {

int getWarningCount(const ADocument& doc, WarningType type) {
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    // A 0 can mean either no tracker or a tracker that counts none of this type.
    return tracker ? tracker->getWarningCount(type) : 0;
}

void incrementWarningCount(ADocument& doc, WarningType type) {
    // Without a tracker the increment is dropped, not saved for one that appears later.
    if (AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)) {
        tracker->incrementWarningCount(type);
    }
}

void decrementWarningCount(ADocument& doc, WarningType type) {
    if (AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)) {
        tracker->decrementWarningCount(type);
    }
}

void clearWarningCount(ADocument& doc, WarningType type) {
    if (AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)) {
        tracker->clearWarningCount(type);
    }
}

}  // namespace trabeon::AnalyticalUtil
