// Registers one of the four analytical trackers. A missing one is recovered together with the others, from the
// analytical models of the document, and only while the old analytical model is in use.
#pragma once

#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/DebugModes.h"
#include "shared/UniqueTracker.h"

namespace trabeon {

class AnalyticalTrackerHelper final : public UniqueTrackerHelper {
public:
    AnalyticalTrackerHelper(const ARuntimeClass& trackerClass, UniqueKey key, const char* nameResource)
        : UniqueTrackerHelper(trackerClass, key, nameResource, AnalyticalTrackUtil::initAnalyticalTrackers) {}

    bool isRequiredInProjects() const override { return DebugModes::EnableOldAnalyticalModel.isEnabled(); }
};

}  // namespace trabeon
